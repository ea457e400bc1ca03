/*
 * Gives the leaderboard tabs their shared plumbing. Awake copies the controllers from the registry
 * into Refs, which stay empty when there is no registry, so users of them check for null.
 * Questions about the pager go from the tab to its menu page and on to that page's MenuUI, and a
 * missing link reads as no pager.
 */
#include "game/rankings/LeaderboardBasePage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/MenuUI.h"
#include "game/rankings/LeaderboardMenuPageAB.h"

namespace orvane {

void LeaderboardBasePage::Awake() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _audioController = registry->AudioController;
  _networkController = registry->NetworkController;
  _guildController = registry->GuildController;
  _rankingController = registry->RankingController;
  _timeController = registry->TimeController;
  _appsFlyerController = registry->AppsFlyerController;
  _guildBadgeController = registry->GuildBadgeController;
  _informationTextController = registry->InformationTextController;
}

void LeaderboardBasePage::PlayClickButtonAudio() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

bool LeaderboardBasePage::IsPageClosed() const {
  const engine::GameObject* go = GetGameObject();
  // ActiveInHierarchy also turns false when a parent is hidden, so a tab counts as closed even if
  // its own active flag is still set.
  return go == nullptr || !go->ActiveInHierarchy();
}

void LeaderboardBasePage::ResetScrollRect(engine::ScrollRect* view) {
  if (view == nullptr) return;
  // The layout must be current before the position is set, because a normalized position depends
  // on the content's height. StopMovement keeps leftover scrolling from carrying the view away
  // from the top, which is 1.
  engine::Canvas::ForceUpdateCanvases();
  view->StopMovement();
  view->SetVerticalNormalizedPosition(1.0f);
}

LeaderboardMenuPageAB* LeaderboardBasePage::MenuPage() const { return _base._leaderboardMenuPage.Get(); }

orvane::MenuUI* LeaderboardBasePage::MenuUI() const {
  const LeaderboardMenuPageAB* page = MenuPage();
  return page != nullptr ? page->MenuUI() : nullptr;
}

bool LeaderboardBasePage::IsPagerDragging() const {
  const orvane::MenuUI* pager = MenuUI();
  return pager != nullptr && pager->IsDraging();
}

void LeaderboardBasePage::SetContentActive(bool active) {
  if (engine::GameObject* content = _base._content.Get()) content->SetActive(active);
  if (engine::GameObject* header = _base._header.Get()) header->SetActive(active);
}

}  // namespace orvane
