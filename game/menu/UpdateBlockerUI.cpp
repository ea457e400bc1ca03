/*
 * Builds the update screen in code and sends its button to the store page. The builder creates
 * canvas, background, component, label and button, then hides the result, so showing it is left to
 * whoever holds the returned object. Awake reads the addresses that a later click uses.
 */
#include "game/menu/UpdateBlockerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/UiBuilder.h"
#include "platform/device/SystemActions.h"

namespace orvane {

// The second argument of each lookup is the address used when the setting is absent. The audio
// controller may still be missing at this point.
void UpdateBlockerUI::Awake() {
  _playStoreUrl = engine::Settings::GetString(kPlayStoreSetting, "market://details?id=com.vexo.orvane");
  _itunesStoreUrl = engine::Settings::GetString(kItunesStoreSetting, "https://apps.apple.com/app/orvane");
  if (ControllerManager* registry = ControllerManager::Instance()) _audioController = registry->AudioController;
}

void UpdateBlockerUI::OnUpdateButtonClicked() {
  // The blocker is built with the registry, maybe before the audio controller is in it.
  if (!_audioController) {
    if (ControllerManager* registry = ControllerManager::Instance()) _audioController = registry->AudioController;
  }
  // The sound is optional: without an audio controller the click is silent and the store page
  // still opens.
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  platform::SystemActions::Current().OpenUrl(_playStoreUrl);
}

engine::GameObject* BuildUpdateBlockerUI(engine::Transform* parent, int canvasOrder) {
  engine::Canvas* canvas = UiBuilder::Canvas("UpdateBlockerCanvas", parent, canvasOrder);
  engine::RectTransform* blocker = UiBuilder::Stretched("UpdateBlocker", canvas->GetTransform());
  blocker->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0.1f, 0.1f, 0.12f, 1.0f));
  auto* ui = blocker->GetGameObject()->AddComponent<UpdateBlockerUI>();
  UiBuilder::Label("UpdateMessage", blocker, {0.5f, 0.5f}, {0, 120}, {900, 300},
                   "A new version of the game is available. Please update to keep playing.", 56);
  engine::Button* update =
      UiBuilder::Button("UpdateButton", blocker, {0.5f, 0.5f}, {0, -180}, {520, 150}, "ButtonGreen", "Update");
  update->OnClick().Subscribe(ui, [ui] { ui->OnUpdateButtonClicked(); });
  // Hidden last, once the component and its button are connected, so that activating the object is
  // enough to use it.
  blocker->GetGameObject()->SetActive(false);
  return blocker->GetGameObject();
}

}  // namespace orvane
