#pragma once
// The records of the level editor's admin exchanges ("/adminPanel"): unsigned, carrying the
// admin-panel key instead.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "game/profile/BackendJson.h"
#include "game/profile/BaseResponseDTO.h"

namespace orvane {

// The base of the admin requests: `key` is the admin-panel key from the settings.
struct AdminRequestBaseDTO {
  std::string key;
};
ORVANE_JSON(AdminRequestBaseDTO, key)

// One level of the editor; the level's JSON travels Base64-encoded.
struct LevelEditorSaveDTO {
  LevelEditorSaveDTO() = default;
  LevelEditorSaveDTO(std::int32_t levelNumber, std::string_view levelJson)
      : level(levelNumber), levelData(engine::Base64Encode(levelJson)) {}

  std::int32_t level = 0;
  std::string levelData;

  // The level's JSON text; empty when `levelData` is not Base64.
  std::string GetLevelJson() const { return engine::Base64Decode(levelData).value_or(std::string()); }
};
ORVANE_JSON(LevelEditorSaveDTO, level, levelData)

// The editor's save request; the load request leaves `data` unset (null).
struct SaveEditorLevelRequestDTO : AdminRequestBaseDTO {
  std::string username;
  std::optional<std::vector<LevelEditorSaveDTO>> data;
};

ORVANE_JSON_WRITER(SaveEditorLevelRequestDTO) {
  ORVANE_JSON_WRITE_FIELDS(key, username)
  backend_json::WriteOptional(j, "data", o.data);
}

inline void from_json(const engine::Json& j, SaveEditorLevelRequestDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(key, username)
  backend_json::ReadOptional(members, "data", o.data);
}

// The editor's stored levels (not a backend envelope).
struct GetEditorLevelResponseDTO {
  bool success = false;
  std::vector<LevelEditorSaveDTO> levelArray;
};
ORVANE_JSON(GetEditorLevelResponseDTO, success, levelArray)

}  // namespace orvane
