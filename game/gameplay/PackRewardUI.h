#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace orvane {

// The full-screen pack reward of the gameplay scene's end-game interface. Only the operation the
// level course calls is here; until the screen is built it grants nothing, logs, and closes in the
// next frame without a choice, running the close callback then.
class PackRewardUI : public engine::Component {
 public:
  using Action = std::function<void()>;

  void ShowPackRewardUI(Action onPackRewardUIClosed);

 private:
  engine::Routine CloseInTheNextFrame(Action onPackRewardUIClosed);
};

}  // namespace orvane
