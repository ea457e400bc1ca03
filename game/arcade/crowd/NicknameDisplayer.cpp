/*
 * Keeps a name label transparent until its text has a measurable width, then centres and shows it.
 * InitUser fills in the text and flag and starts Reveal, which asks NameWidth frame by frame;
 * `_revealed` carries the outcome to Start.
 */
#include "game/arcade/crowd/NicknameDisplayer.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/CountryFlagController.h"

namespace orvane {

void NicknameDisplayer::Start() {
  // InitUser may have finished its reveal before Start runs; hiding the group then would leave the
  // name invisible.
  if (_revealed) return;
  if (engine::CanvasGroup* group = _sceneReferences.CanvasGroup.Get()) group->SetAlpha(0.0f);
}

float NicknameDisplayer::NameWidth() const {
  const engine::Text* name = _sceneReferences.NameText.Get();
  return name != nullptr ? name->GetPreferredWidth() : 0.0f;
}

void NicknameDisplayer::InitUser(const std::string& nickname, const std::string& countryCode) {
  if (engine::Text* name = _sceneReferences.NameText.Get()) name->SetText(nickname);
  ControllerManager* registry = ControllerManager::Instance();
  const CountryFlagController* flags = registry != nullptr ? registry->CountryFlagController.Get() : nullptr;
  if (engine::Image* flag = _sceneReferences.FlagImage.Get(); flag != nullptr && flags != nullptr) {
    flag->SetSprite(flags->GetCountryFlag(countryCode));
  }
  // Stops a reveal still waiting on the previous name, so that two do not run side by side.
  if (_reveal.IsRunning()) StopCoroutine(_reveal);
  _revealed = false;
  _reveal = StartCoroutine(Reveal());
}

// A width of 1 or less counts as not laid out yet, and so does a missing text (width 0).
engine::Routine NicknameDisplayer::Reveal() {
  while (NameWidth() <= 1.0f) co_await engine::NextFrame{};
  const float width = NameWidth();
  char line[96];
  std::snprintf(line, sizeof line, "NicknameDisplayer: the name is %.2f wide", width);
  engine::Debug::Log(line);
  if (engine::RectTransform* parent = _sceneReferences.Parent.Get()) {
    // A name 83.03 wide gives x = -10, one 43.03 wide gives x = 10.
    parent->SetAnchoredPosition({(width - kLabelWidth) * -0.5f, 0.0f});
  }
  if (engine::CanvasGroup* group = _sceneReferences.CanvasGroup.Get()) group->SetAlpha(1.0f);
  _revealed = true;
}

}  // namespace orvane
