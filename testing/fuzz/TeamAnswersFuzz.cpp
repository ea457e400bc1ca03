// The backend's team answers: each body parsed as every team answer record the client reads. An
// answer either fails (the fresh record, code -1, with a reason) or reads as a record whose own
// JSON reads back to the same record.
#include <string>

#include "engine/net/HttpResponse.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

template <class T>
void Check(const engine::HttpResponse& response) {
  std::string why;
  const T record = orvane::NetworkController::ReadSignedAnswer<T>(response, &why);
  if (record.serverReturnCode == -1 && !why.empty()) return;
  const engine::Json written = record;
  T back{};
  from_json(written, back);
  FUZZ_CHECK(engine::Json(back) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  engine::HttpResponse response;
  response.statusCode = 200;
  response.outcome = engine::HttpOutcome::Success;
  response.body = std::string(fuzz_support::Text(data, size));
  response.headers.emplace_back("hash", "0");
  Check<orvane::GuildInfoDTO>(response);
  Check<orvane::GetGuildsResponseDTO>(response);
  Check<orvane::CheckAppliedGuildsResponseDTO>(response);
  Check<orvane::RequestGuildHelpResponseDTO>(response);
  Check<orvane::SendGuildHelpResponseDTO>(response);
  Check<orvane::GetGuildStarChestResponseDTO>(response);
  Check<orvane::ClaimGuildStarChestResponseDTO>(response);
  Check<orvane::GetGuildTournamentResponseDTO>(response);
  Check<orvane::GetActiveGuildEventResponseDTO>(response);
  Check<orvane::UpdateEventsProgressResponseDTO>(response);
  return 0;
}
