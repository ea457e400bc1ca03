// The backend's solo tournament answer: each body parsed as the get-data answer the client reads.
// An answer either fails (the fresh record, code -1, with a reason) or reads as a record whose own
// JSON reads back to the same record.
#include <string>

#include "engine/net/HttpResponse.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  engine::HttpResponse response;
  response.statusCode = 200;
  response.outcome = engine::HttpOutcome::Success;
  response.body = std::string(fuzz_support::Text(data, size));
  response.headers.emplace_back("hash", "0");
  std::string why;
  const auto record = orvane::NetworkController::ReadSignedAnswer<orvane::GetTournamentResponseDTO>(response, &why);
  if (record.serverReturnCode == -1 && !why.empty()) {
    FUZZ_CHECK(record.tournament.empty() && record.tournamentRewards.empty());
    FUZZ_CHECK(record.tournamentData == orvane::TournamentDataDTO());
    return 0;
  }
  const engine::Json written = record;
  orvane::GetTournamentResponseDTO back{};
  from_json(written, back);
  FUZZ_CHECK(engine::Json(back) == written);
  return 0;
}
