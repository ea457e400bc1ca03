// The backend's answer to the profile upload (/app/updateUserData), read as the network controller
// reads it, beside the same body read through the JSON library's own parser: whatever the bytes,
// reading never throws, both readings take or refuse the answer alike and give the same record,
// and without a matching hash an answer that is read is -10, one that is not the fresh -1.
#include <string>

#include "game/profile/NetworkController.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  engine::HttpResponse response;
  response.outcome = engine::HttpOutcome::Success;
  response.statusCode = 200;
  response.body = std::string(fuzz_support::Text(data, size));
  std::string why;
  const auto answer = orvane::NetworkController::ReadSignedAnswer<orvane::UpdateUserDataResponseDTO>(response, &why);
  FUZZ_CHECK(!why.empty());  // no hash header: never taken as it is
  const bool read = why == "the answer's hash does not match";
  FUZZ_CHECK(answer.serverReturnCode == (read ? -10 : -1));

  bool libraryRead = false;
  orvane::UpdateUserDataResponseDTO byLibrary{};
  const engine::Json json = engine::Json::parse(response.body, nullptr, /*allow_exceptions=*/false);
  if (!json.is_discarded() && !response.body.empty()) {
    try {
      from_json(json, byLibrary);
      libraryRead = true;
    } catch (const nlohmann::json::exception&) {
    }
  }
  // The engine's reader refuses only more, through its limits (nesting, size, count of values).
  engine::JsonLimits unbounded;
  unbounded.maxDepth = 1 << 20;
  const bool withinLimits =
      engine::ParseJson(response.body).has_value() == engine::ParseJson(response.body, nullptr, unbounded).has_value();
  FUZZ_CHECK(read == libraryRead || (!read && !withinLimits));
  if (read) {
    byLibrary.serverReturnCode = answer.serverReturnCode;
    const auto text = [](const orvane::UpdateUserDataResponseDTO& record) {
      return engine::Json(record).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    };
    FUZZ_CHECK(text(answer) == text(byLibrary));
  }
  return 0;
}
