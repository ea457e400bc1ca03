#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "game/core/PopupArgs.h"

namespace orvane {

// The kind of result the level-end popup shows.
ORVANE_ENUM(LevelEndPopupType, std::int32_t, LevelFail = 0, LevelSuccess = 1, LevelComing = 2);

// The level-end popup's record: the won level (0 for a failure), the kind, and a next action the
// record carries for its popup.
struct LevelResultPopupArgs : PopupArgs {
  LevelResultPopupArgs() = default;
  LevelResultPopupArgs(int level, orvane::LevelEndPopupType levelEndPopupType, Action onNext, Action onPopupOpen,
                       Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        LevelEndPopupType(levelEndPopupType),
        OnNext(std::move(onNext)) {}

  int Level = 0;
  orvane::LevelEndPopupType LevelEndPopupType = orvane::LevelEndPopupType::LevelFail;
  Action OnNext;
};

}  // namespace orvane
