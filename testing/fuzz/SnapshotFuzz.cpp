// The in-level snapshot file "current_progress": parsed and checked against a board as the level
// course restores it. A snapshot that loads must write a text that loads back the same.
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/profile/SaveProgressController.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

// Three item kinds (Acorn, Airplane, Apple), independent of the shipped catalogue.
const orvane::PairMatchItemCatalog& Catalog() {
  static const orvane::PairMatchItemCatalog catalog = [] {
    std::string text = "[";
    for (int kind : {0, 1, 3}) {
      if (text.size() > 1) text += ',';
      text += R"({"PairMatchPack":1,"PairMatchItemType":)" + std::to_string(kind) +
              R"(,"PairMatchCategory":9,"PairMatchItemPrefabName":"Item)" + std::to_string(kind) +
              R"(","Shape":{"mass":1,"parts":[{"primitive":"box","size":{"x":1,"y":1,"z":1}}]}})";
    }
    return orvane::PairMatchItemCatalog::Parse(text + "]", "fuzz");
  }();
  return catalog;
}

bool Known(orvane::PairMatchItemTypes type) { return Catalog().Contains(type); }

std::string Stored(const orvane::Progress& progress) {
  return engine::Json(progress).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  std::string why;
  const std::optional<orvane::Progress> progress =
      orvane::SaveProgressController::ParseProgress(fuzz_support::Text(data, size), &why);
  if (!progress) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(progress->ProgressItems.size() <=
             static_cast<std::size_t>(orvane::SaveProgressController::kMaxProgressItems));
  const std::string fits = orvane::SaveProgressController::ValidateProgress(*progress, 7, Known);
  const std::string stored = Stored(*progress);
  const std::optional<orvane::Progress> back = orvane::SaveProgressController::ParseProgress(stored, &why);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(Stored(*back) == stored);
  FUZZ_CHECK(orvane::SaveProgressController::ValidateProgress(*back, 7, Known) == fits);
  return 0;
}
