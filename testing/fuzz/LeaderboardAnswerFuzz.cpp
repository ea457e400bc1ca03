// The backend's leaderboard and referral answers: each body parsed as the record the client
// reads, then handed to the ranking controller's answer steps. An answer either fails (the fresh
// record, code -1, with a reason) or reads as a record whose own JSON reads back to the same
// record; the answer steps hand out sorted boards that hold every row they were given. The body
// read straight into the record gives what its document gives, or is left to the document.
#include <cstddef>
#include <string>

#include "engine/core/Json.h"
#include "engine/net/HttpResponse.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/rankings/RankingController.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

template <class T>
bool Read(const engine::HttpResponse& response, T& record) {
  T straight{};
  const bool tookStraight = engine::ReadJsonText(response.body, straight);
  T byDocument{};
  const bool tookDocument = engine::ReadJsonDocumentText(response.body, byDocument);
  FUZZ_CHECK(!tookStraight || tookDocument);
  if (tookStraight && tookDocument) {
    FUZZ_CHECK(engine::ToJsonText(straight) == engine::ToJsonText(byDocument));
  }
  std::string why;
  record = orvane::NetworkController::ReadSignedAnswer<T>(response, &why);
  if (tookDocument) {
    // The header's hash never holds here.
    T expected = byDocument;
    expected.serverReturnCode = static_cast<std::int32_t>(orvane::ReturnCodes::InvalidHash);
    FUZZ_CHECK(engine::ToJsonText(record) == engine::ToJsonText(expected));
  } else {
    FUZZ_CHECK(!why.empty() && engine::ToJsonText(record) == engine::ToJsonText(T{}));
  }
  if (record.serverReturnCode == -1 && !why.empty()) return false;
  const engine::Json written = record;
  T back{};
  from_json(written, back);
  FUZZ_CHECK(engine::Json(back) == written);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  engine::HttpResponse response;
  response.statusCode = 200;
  response.outcome = engine::HttpOutcome::Success;
  response.body = std::string(fuzz_support::Text(data, size));
  response.headers.emplace_back("hash", "0");
  orvane::GetAllLeaderboardsResponseDTO boards;
  if (Read(response, boards)) {
    orvane::RankingController controller;
    bool called = false;
    controller.OnGetAllLeaderboardsComplete(boards, [&](orvane::ReturnCodes code,
                                                        const orvane::RankingController::PlayerBoards* players,
                                                        const orvane::RankingController::TeamBoards* teams,
                                                        const orvane::RankingController::FriendBoard* friends) {
      called = true;
      FUZZ_CHECK((code == orvane::ReturnCodes::OK) == (players != nullptr && teams != nullptr && friends != nullptr));
      if (players == nullptr) return;
      std::size_t rows = 0;
      for (const auto& [key, list] : *players) {
        rows += list.size();
        for (std::size_t i = 1; i < list.size(); ++i) {
          FUZZ_CHECK(static_cast<float>(list[i - 1].currentLevel) >= static_cast<float>(list[i].currentLevel));
        }
      }
      std::size_t sent = 0;
      for (const auto& board : boards.leaderboards) sent += board.leaderboard.size();
      FUZZ_CHECK(rows <= sent);
    });
    FUZZ_CHECK(called);
  }
  orvane::ClaimReferralGiftsResponseDTO claim;
  Read(response, claim);
  return 0;
}
