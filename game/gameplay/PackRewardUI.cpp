/*
 * Logs that the screen is unavailable, then runs the close callback a frame later; the coroutine
 * owns the moved callback, so it outlives the caller's copy.
 */
#include "game/gameplay/PackRewardUI.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void PackRewardUI::ShowPackRewardUI(Action onPackRewardUIClosed) {
  engine::Debug::Log("PackRewardUI: ShowPackRewardUI is not available");
  StartCoroutine(CloseInTheNextFrame(std::move(onPackRewardUIClosed)));
}

engine::Routine PackRewardUI::CloseInTheNextFrame(Action onPackRewardUIClosed) {
  co_await engine::NextFrame{};
  VexoActionExtension::SafeInvoke(onPackRewardUIClosed);
}

}  // namespace orvane
