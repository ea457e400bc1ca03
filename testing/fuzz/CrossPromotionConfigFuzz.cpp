// The cross-promotion configuration (a remote setting): read into its record as the controller
// reads it. Whatever the bytes, reading never throws; a video id the controller takes is a plain
// name, so the clip path stays in its resource folder and the cache file in the data folder.
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/CrossPromotionDTO.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::optional<orvane::CrossPromotionDTO> record =
      engine::FromJson<orvane::CrossPromotionDTO>(fuzz_support::Text(data, size));
  if (!record || !orvane::CrossPromotionController::IsPlainVideoId(record->videoId)) return 0;
  const std::string& id = record->videoId;
  FUZZ_CHECK(!id.empty() && id.size() <= orvane::CrossPromotionController::kMaxVideoIdLength);
  FUZZ_CHECK(id.find('/') == std::string::npos && id.find('\\') == std::string::npos && id.front() != '.');
  const std::filesystem::path file(orvane::CrossPromotionController::CachedVideoFileName(id));
  FUZZ_CHECK(!file.has_parent_path() && file.is_relative());
  return 0;
}
