#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/rewards/TournamentReward.h"

namespace engine {
class Button;
}

namespace orvane {

class PopupController;
class TournamentController;

// The solo tournament popup that TournamentController::ShowTournamentPopup queues. Its content,
// PanelTournament, loads and lists the tournament and claims the prize; the popup holds the
// record's callbacks. The open callback runs as the popup shows and the close callback exactly
// once however the popup goes: its close button, the back key, the panel's close for the
// no-network message, or a close from outside (the bar's end of the countdown) or its destruction.
class TournamentPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _closeButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnCloseButtonClicked() override;

  void SetCloseButtonStatus(bool status);
  // Closes through Popup::ClosePopup; `onClose` runs after the hide.
  void CloseTournamentPopup(bool closeDark, Action onClose);
  // Remembers the prize and hands it to the record's claim callback, which grants it.
  void ClaimTournamentReward(const TournamentReward& reward);

  // The record's close callback the first time it is asked for, then nothing: every close passes
  // it on, so it runs once.
  Action TakeCloseCallback();
  // The record's claim callback, for a claim answered after the popup went.
  const std::function<void(const TournamentReward&)>& ClaimCallback() const { return _onClaimReward; }
  const TournamentReward& EarnedTournamentReward() const { return _earnedTournamentReward; }

 private:
  SceneReferences _sceneReferences;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TournamentController> _tournamentController;
  Action _onClose;
  bool _closeCallbackTaken = false;
  std::function<void(const TournamentReward&)> _onClaimReward;
  TournamentReward _earnedTournamentReward;
};

}  // namespace orvane
