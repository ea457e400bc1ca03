/*
 * Fills one gift row from its LifeDTO and reports the tap on its button. Init stores the gift and
 * callback, then sets the texts and look by how the life was earned; OnUseLifeClicked hands the
 * row to its owner, which does the actual spending.
 */
#include "game/menu/LifeInventoryItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr char kLifeSent[] = "sent you a life!";
constexpr char kEnergySent[] = "sent you an energy!";
constexpr char kFreeLife[] = "free life!";
constexpr char kStarChest[] = "星星宝箱";
constexpr char kLevelChest[] = "等级宝箱";
constexpr engine::Color kLifeSentColor = engine::Color::FromBytes(240, 113, 113, 255);
constexpr engine::Color kEnergySentColor = engine::Color::FromBytes(255, 186, 0, 255);
}  // namespace

void LifeInventoryItem::Init(LifeDTO lifeDto, UseCallback onUseLifeInventoryItem) {
  engine::GameObject* lifeLook = _sceneReferences._lifeParent.Get();
  engine::GameObject* energyLook = _sceneReferences._energyParent.Get();
  // Both looks start hidden, and only a team gift turns one on; the chest gifts show neither.
  if (lifeLook != nullptr) lifeLook->SetActive(false);
  if (energyLook != nullptr) energyLook->SetActive(false);
  // The parameter is moved from here, so everything below reads the member.
  _lifeDto = std::move(lifeDto);
  _onUseLifeInventoryItem = std::move(onUseLifeInventoryItem);
  engine::Text* name = _sceneReferences._senderNameText.Get();
  engine::Text* desc = _sceneReferences._senderDescText.Get();
  ControllerManager* registry = ControllerManager::Instance();
  const UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  // Without a registry or user the row falls back to the lives wording.
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  switch (_lifeDto.lifeEarnType) {
    case LifeEarnTypes::GuildHelpRequest:
      if (name != nullptr) name->SetText(_lifeDto.senderName);
      if (desc != nullptr) {
        desc->SetText(energy ? kEnergySent : kLifeSent);
        // Only team gifts set a colour; the chest cases keep the text's own.
        desc->SetColor(energy ? kEnergySentColor : kLifeSentColor);
      }
      if (energy && energyLook != nullptr) energyLook->SetActive(true);
      if (!energy && lifeLook != nullptr) lifeLook->SetActive(true);
      break;
    case LifeEarnTypes::StarChest:
      if (name != nullptr) name->SetText(kStarChest);
      if (desc != nullptr) desc->SetText(kFreeLife);
      break;
    case LifeEarnTypes::LevelChest:
      if (name != nullptr) name->SetText(kLevelChest);
      if (desc != nullptr) desc->SetText(kFreeLife);
      break;
  }
}

void LifeInventoryItem::OnUseLifeClicked() {
  // The owner may destroy this row inside the call, so nothing should use the row's members after
  // it.
  if (_onUseLifeInventoryItem) _onUseLifeInventoryItem(this);
}

}  // namespace orvane
