/*
 * Tracks which cells of a page are still locked and runs the random pick over them. Initialisation
 * fills the locked list from the cells' state, and SkinBought events then shrink it while the page
 * is enabled. The pick is a coroutine that reads this same list at each jump, so cells may leave
 * it while the highlight is moving. It hands the last highlighted cell to the callback and does
 * not buy anything itself.
 */
#include "game/arcade/crowd/SkinGroupUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void SkinGroupUI::InitializeSkinGroupUI() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _skinController = registry->SkinController;
  }
  _availableSkinItemUIList.clear();
  // The cells are initialised in a loop of their own first, because the filter below asks for
  // ownership and configuration that InitializeSkinItemUI reads.
  for (const auto& ref : _sceneReferences._skinItemUIList) {
    if (SkinItemUI* item = ref.Get()) item->InitializeSkinItemUI();
  }
  for (const auto& ref : _sceneReferences._skinItemUIList) {
    SkinItemUI* item = ref.Get();
    // A cell without a configured skin is never unlocked.
    if (item != nullptr && !item->IsSkinBought() && item->GetSkinConfig() != nullptr) {
      _availableSkinItemUIList.push_back(ref);
    }
  }
  // OnEnable may have run before the controller was known, in which case its Listen call did
  // nothing. This call makes up for it and has no effect if the page already listens.
  if (IsActiveAndEnabled()) Listen(true);
}

void SkinGroupUI::OnEnable() {
  StopSelectRandomSkinCoroutine();
  Listen(true);
}

void SkinGroupUI::OnDisable() {
  StopSelectRandomSkinCoroutine();
  Listen(false);
}

void SkinGroupUI::Listen(bool on) {
  SkinController* skins = _skinController.Get();
  // The flag changes only when a controller is there, so a call made too early can be repeated
  // later, and a repeated call cannot subscribe twice.
  if (skins == nullptr || on == _listening) return;
  _listening = on;
  if (on) {
    skins->SkinBought.Subscribe(this, &SkinGroupUI::OnSkinBought);
  } else {
    skins->SkinBought.Unsubscribe(this, &SkinGroupUI::OnSkinBought);
  }
}

void SkinGroupUI::OnSkinBought(SkinTypes skinType) {
  if (skinType == SkinTypes::None) return;
  std::erase_if(_availableSkinItemUIList, [skinType](const engine::Ref<SkinItemUI>& ref) {
    const SkinItemUI* item = ref.Get();
    // References to destroyed cells are dropped along with the bought one.
    return item == nullptr || item->GetSkinType() == skinType;
  });
}

int SkinGroupUI::GetUnavailableSkinItemCount() const {
  int owned = 0;
  for (const auto& ref : _sceneReferences._skinItemUIList) {
    const SkinItemUI* item = ref.Get();
    if (item != nullptr && item->IsSkinBought()) ++owned;
  }
  return owned;
}

std::vector<SkinItemUI*> SkinGroupUI::GetSkinItemUIList() const {
  std::vector<SkinItemUI*> out;
  for (const auto& ref : _sceneReferences._skinItemUIList) {
    if (SkinItemUI* item = ref.Get()) out.push_back(item);
  }
  return out;
}

std::vector<SkinItemUI*> SkinGroupUI::HighlightJumps() const {
  std::vector<SkinItemUI*> out;
  for (const auto& ref : _highlightJumps) {
    if (SkinItemUI* item = ref.Get()) out.push_back(item);
  }
  return out;
}

void SkinGroupUI::SelectRandomSkin(SkinItemCallback onRandomSkinSelected) {
  StopSelectRandomSkinCoroutine();
  StartSelectRandomSkinCoroutine(std::move(onRandomSkinSelected));
}

void SkinGroupUI::StartSelectRandomSkinCoroutine(SkinItemCallback onRandomSkinSelected) {
  _highlightJumps.clear();
  std::erase_if(_availableSkinItemUIList, [](const engine::Ref<SkinItemUI>& ref) { return ref.Get() == nullptr; });
  if (_availableSkinItemUIList.empty()) {
    engine::Debug::LogWarning("SkinGroupUI: the " + ToString(SkinRarityType) +
                              " page has no locked skin; there is nothing to pick");
    return;
  }
  if (_availableSkinItemUIList.size() < 2) {
    // The callback runs before this method returns. No coroutine starts, and HighlightJumps stays
    // empty.
    if (onRandomSkinSelected) onRandomSkinSelected(_availableSkinItemUIList.front().Get());
    return;
  }
  _selectRandomSkinCoroutine = StartCoroutine(SelectRandomSkinRoutine(std::move(onRandomSkinSelected)));
}

void SkinGroupUI::StopSelectRandomSkinCoroutine() {
  if (_selectRandomSkinCoroutine.IsRunning()) StopCoroutine(_selectRandomSkinCoroutine);
  _selectRandomSkinCoroutine = {};
}

engine::Routine SkinGroupUI::SelectRandomSkinRoutine(SkinItemCallback onRandomSkinSelected) {
  float wait = kFirstJumpWait;
  // Fixed at the start: four locked cells give 12 jumps, even if some leave the list on the way.
  const int jumps = kJumpsPerLockedCell * static_cast<int>(_availableSkinItemUIList.size());
  engine::Ref<SkinItemUI> highlighted;
  for (int jump = 0; jump < jumps; ++jump) {
    // The list may have changed during the wait. If it runs empty, the loop ends and the last
    // highlighted cell, if it still exists, is the result.
    std::erase_if(_availableSkinItemUIList, [](const engine::Ref<SkinItemUI>& ref) { return ref.Get() == nullptr; });
    const int count = static_cast<int>(_availableSkinItemUIList.size());
    if (count == 0) break;
    engine::Ref<SkinItemUI> next = _availableSkinItemUIList.front();
    // With a single cell left the redraw is skipped, since it could never find a different one.
    if (count > 1) {
      do {
        next = _availableSkinItemUIList[static_cast<std::size_t>(engine::Random::Range(0, count))];
      } while (next.Get() == highlighted.Get());
    }
    if (SkinItemUI* previous = highlighted.Get()) previous->UnselectSkinBorderImage();
    next->SelectSkinBorderImage();
    highlighted = next;
    _highlightJumps.push_back(next);
    // The wait grows before it is used. With a physics step of 0.02 s the first waits are 0.18 s
    // and 0.20 s.
    wait += engine::Time::FixedDeltaTime();
    co_await engine::WaitForSeconds{wait};
  }
  // Cleared before the callback, so that IsSelectingRandomSkin no longer reports this pick and a
  // new pick started from the callback keeps its own handle.
  _selectRandomSkinCoroutine = {};
  if (SkinItemUI* result = highlighted.Get(); result != nullptr && onRandomSkinSelected) onRandomSkinSelected(result);
}

}  // namespace orvane
