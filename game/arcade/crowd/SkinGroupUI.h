#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/arcade/crowd/SkinItemUI.h"
#include "game/arcade/crowd/SkinRarityTypes.h"

namespace orvane {

class SkinController;
class UserController;

// One page of the skin shop: the cells of one rarity. It knows which of its cells are still locked
// (available to a random unlock) and runs the random pick: a highlight that jumps over the locked
// cells, slowing down, and stops on the one unlocked. Initialised by the shop each time it opens;
// while enabled it drops a bought skin's cell from the locked ones, and enabling or disabling the
// page stops a running pick (its callback never comes).
class SkinGroupUI : public engine::Component {
 public:
  using SkinItemCallback = std::function<void(SkinItemUI*)>;

  struct SceneReferences {
    std::vector<engine::Ref<SkinItemUI>> _skinItemUIList;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // Which rarity the page shows (scene value).
  SkinRarityTypes SkinRarityType = SkinRarityTypes::Common;
  // The first wait between two jumps of the highlight; every jump waits one physics step longer.
  static constexpr float kFirstJumpWait = 0.16f;
  static constexpr int kJumpsPerLockedCell = 3;

  void InitializeSkinGroupUI();
  // Stops a running pick, then starts one; see StartSelectRandomSkinCoroutine.
  void SelectRandomSkin(SkinItemCallback onRandomSkinSelected);
  // Starts the pick without stopping one that runs. With one locked cell it is the result at
  // once; with none the pick logs and ends without a result.
  void StartSelectRandomSkinCoroutine(SkinItemCallback onRandomSkinSelected);
  void StopSelectRandomSkinCoroutine();
  bool IsSelectingRandomSkin() const { return _selectRandomSkinCoroutine.IsRunning(); }

  int GetAvailableSkinItemCount() const { return static_cast<int>(_availableSkinItemUIList.size()); }
  // The owned cells (a cell without a configured skin is neither owned nor available).
  int GetUnavailableSkinItemCount() const;
  std::vector<SkinItemUI*> GetSkinItemUIList() const;
  // The cells the highlight visited in the running or last pick, in order.
  std::vector<SkinItemUI*> HighlightJumps() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine SelectRandomSkinRoutine(SkinItemCallback onRandomSkinSelected);
  void Listen(bool on);
  void OnSkinBought(SkinTypes skinType);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<SkinController> _skinController;
  std::vector<engine::Ref<SkinItemUI>> _availableSkinItemUIList;
  std::vector<engine::Ref<SkinItemUI>> _highlightJumps;
  engine::Coroutine _selectRandomSkinCoroutine;
  bool _listening = false;
};

}  // namespace orvane
