#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"

namespace engine {

// How an exchange ended. Callers tell a server that answered with an error status apart from one
// that could not be reached or did not answer in time.
// clang-format off
ORVANE_ENUM(HttpOutcome, int,
  Success,         // an answer with a status below 400
  TransportError,  // no answer: refused, reset, name not found, TLS verification failed, bad request
  Timeout,         // the connection phase or the whole exchange took longer than allowed
  HttpError,       // an answer with a status of 400 or more (its body and headers are kept)
);
// clang-format on

// What came back from one exchange.
struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::TransportError;
  int statusCode = 0;  // 0 when no answer arrived
  std::string body;    // raw bytes as received
  // Headers of the final answer in the order they arrived (names as the server wrote them).
  std::vector<std::pair<std::string, std::string>> headers;
  std::string error;  // what went wrong, for the log; empty on success

  bool IsSuccess() const { return outcome == HttpOutcome::Success; }
  // The first value of the header `name` (compared ignoring case); empty when there is none.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
};

}  // namespace engine
