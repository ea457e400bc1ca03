/*
 * Gives the team sub-pages their shared helpers: TakeControllers fills the controller references,
 * and the sound and message helpers then work through them. An empty reference turns its helper
 * into a no-op, so a call made without a registry has no effect.
 */
#include "game/teams/GuildBasePage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/teams/GuildMenuPage.h"

namespace orvane {

void GuildBasePage::TakeControllers() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _audioController = registry->AudioController;
  _guildController = registry->GuildController;
  _timeController = registry->TimeController;
  _chatController = registry->ChatController;
  _guildBadgeController = registry->GuildBadgeController;
  _informationTextController = registry->InformationTextController;
}

void GuildBasePage::PlayClickButtonAudio() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

// Looks at the page's own object, so a page whose areas SetContentActive has hidden can still
// count as open.
bool GuildBasePage::IsPageClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy();
}

void GuildBasePage::ResetScrollRect(engine::ScrollRect* scrollView) {
  if (scrollView == nullptr) return;
  // The position is a share of the scrollable height, 1 at the top and 0 at the bottom, so the
  // list needs its new size before it is set.
  engine::Canvas::ForceUpdateCanvases();
  scrollView->SetVerticalNormalizedPosition(1.0f);
}

void GuildBasePage::ResetScrollRectReverse(engine::ScrollRect* scrollView) {
  if (scrollView == nullptr) return;
  engine::Canvas::ForceUpdateCanvases();
  scrollView->SetVerticalNormalizedPosition(0.0f);
}

orvane::GuildMenuPage* GuildBasePage::MenuPage() const { return _base._guildMenuPage.Get(); }

void GuildBasePage::SetContentActive(bool active) {
  // The two areas are checked apart, so a page without a header still switches its content.
  if (engine::RectTransform* content = _base._contentRectTransform.Get()) content->GetGameObject()->SetActive(active);
  if (engine::RectTransform* header = _base._headerContentRectTransform.Get())
    header->GetGameObject()->SetActive(active);
}

void GuildBasePage::ShowInfo(const std::string& text, float startPosY) const {
  if (InformationTextController* info = _informationTextController.Get())
    info->ShowInfoText(text, startPosY, 30.0f, false);
}

}  // namespace orvane
