/*
 * Filters a name as it is typed, judges it again on Done, and hands an accepted one to the
 * profile. Awake must run before Start, because Start reads the user controller that Awake looked
 * up. Typing and Done share one pattern test, but only Done enforces the minimum length, since a
 * name still being typed is naturally too short. Both ways of closing end in Close, which passes
 * on the callback kept by ArrangePopup.
 */
#include "game/menu/NicknamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
// The nickname pattern ^[a-zA-Z0-9]+$: one or more ASCII letters and digits.
bool MatchesNicknamePattern(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Plain ASCII ranges keep the answer independent of the locale. The bytes of a multi-byte
    // character lie outside them whether char is signed or not.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;
constexpr std::size_t kMinimumLength = 3;
}  // namespace

void NicknamePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _informationTextController = registry->InformationTextController;
  }
}

void NicknamePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (popupArgs) _onClose = popupArgs->OnPopupClose;
}

void NicknamePopup::Start() {
  if (engine::Text* warning = _sceneReferences._warningText.Get()) warning->GetGameObject()->SetActive(false);
  engine::InputField* field = _sceneReferences._nicknameInputField.Get();
  if (field == nullptr) return;
  field->SetCharacterLimit(kNicknameCharacterLimit);
  const UserController* user = _userController.Get();
  // A generated default name is never offered for editing.
  field->SetTextWithoutNotify(user != nullptr && user->IsNicknameChanged() ? user->GetNickname() : std::string());
}

void NicknamePopup::OnNicknameInputFieldValueChanged() {
  engine::InputField* field = _sceneReferences._nicknameInputField.Get();
  if (field == nullptr) return;
  std::string text = field->GetText();
  // Empty text has to leave here: the pattern refuses it, and size() - 1 below would wrap around.
  if (text.empty() || MatchesNicknamePattern(text)) return;
  // Drop the last code point (a typed accent or non-Latin letter is more than one byte).
  std::size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // For "An" plus a two-byte accented letter, cut starts at 3, steps back over the continuation
  // byte to 2, and "An" remains.
  text.erase(cut);
  field->SetTextWithoutNotify(text);
}

bool NicknamePopup::CheckNicknameRequirements(const std::string& nicknameToCheck) {
  const char* failure = nullptr;
  // The first failing test picks the message, so an empty name is not called short, and "a!" is
  // reported as short rather than invalid.
  if (nicknameToCheck.empty()) {
    failure = kEmptyText;
  } else if (nicknameToCheck.size() < kMinimumLength) {
    failure = kShortText;
  } else if (!MatchesNicknamePattern(nicknameToCheck)) {
    failure = kInvalidText;
  }
  if (failure == nullptr) return true;
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(failure, kInfoTextStartY, kInfoTextRise, false);
  }
  return false;
}

void NicknamePopup::OnDoneClicked() {
  const engine::InputField* field = _sceneReferences._nicknameInputField.Get();
  // Without a field the text is empty, so the check refuses it and the popup stays open.
  const std::string text = field != nullptr ? field->GetText() : std::string();
  if (!CheckNicknameRequirements(text)) return;
  if (UserController* user = _userController.Get()) user->SetNickname(text);
  PlayClickButtonAudio();
  Close();
}

void NicknamePopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  Close();
}

void NicknamePopup::Close() { ClosePopup(true, _onClose); }

}  // namespace orvane
