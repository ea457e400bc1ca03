#pragma once
#include <mutex>
#include <string>
#include <utility>

#include "testing/LocalHttpServer.h"

namespace testing_support {

// The survey service's status API on loopback: GET /v1/assessment/user/status answers the scripted
// response when the request carries "Authorization: Bearer <apiKey>", else 401 with an empty body.
class SurveyStatusServer {
 public:
  static constexpr const char* kPath = "/v1/assessment/user/status";

  explicit SurveyStatusServer(std::string apiKey) : apiKey_(std::move(apiKey)) {
    server_.Route("GET", kPath, [this](const RecordedRequest& request) {
      if (request.Header("Authorization") != "Bearer " + apiKey_) return ScriptedResponse{401, ""};
      std::lock_guard lock(mutex_);
      return next_;
    });
  }
  bool Start() { return server_.Start(); }
  std::string StatusUrl() const { return server_.Url(kPath); }
  // The answer of the next authorised requests.
  void Answer(ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    next_ = std::move(response);
  }
  LocalHttpServer& Server() { return server_; }

 private:
  std::string apiKey_;
  std::mutex mutex_;
  ScriptedResponse next_{200, "{}"};
  LocalHttpServer server_;
};

}  // namespace testing_support
