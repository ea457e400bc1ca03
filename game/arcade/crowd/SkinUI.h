#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/arcade/crowd/SkinRarityTypes.h"
#include "game/core/VexoLogController.h"

namespace engine {
class Button;
class GameObject;
class HorizontalScrollSnap;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class AudioController;
class CrowdRunLevelController;
class GoldBarUI;
class InformationTextController;
class SkinBinder;
class SkinController;
class SkinGroupUI;
class SkinItemUI;
class TimeController;
class UserController;

// The crowd runner's skin shop: a full-screen panel over the run with one page per rarity (Common,
// Rare, Legendary) in a snapping page view, a 3D preview of the worn skin, the page's random-unlock
// price and button, and a button that pays 1500 gold for a rewarded video. While it is shown the
// run's camera is off.
//
// Opening (the panel enabled) binds the worn skin to the preview, initialises every page and cell,
// arranges the worn skin's page and, one physics step later, has the pager go there; each page the
// pager lands on is arranged and becomes the current page. Until the pager has reported a page the
// handlers use the page the shop opened on. The unlock charges the price only once the pick has
// landed; a forced unlock without the gold, or on a page without a locked cell, logs and does
// nothing. Closing destroys the preview model, releases unreferenced assets and ends an ad wait; a
// pick cut short by the closing charges nothing.
class SkinUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<CrowdRunLevelController> _gamePlaySceneController;
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<engine::HorizontalScrollSnap> _hammerHorizontalScrollSnap;
    engine::Ref<SkinBinder> _skinBinderPreview;
    engine::Ref<engine::RectTransform> _goldBarTransform;
    engine::Ref<engine::Text> _skinRarityText;
    engine::Ref<engine::Image> _skinRarityBackgroundImage;
    engine::Ref<engine::Text> _unlockSkinAmountText;
    engine::Ref<engine::Button> _unlockSkinButton;
    engine::Ref<engine::Button> _earnCurrencyButton;
    engine::Ref<engine::Text> _earnCurrencyAmountText;
    engine::Ref<engine::GameObject> _earnCurrencyAdIcon;
    engine::Ref<engine::GameObject> _earnCurrencyPreloader;
    // Common, Rare, Legendary.
    std::vector<engine::Ref<SkinGroupUI>> _skinGroupUIList;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* _previewAnimationKey = "HammerPreviewAnimation";
  static constexpr engine::Vec2 _goldBarInitialAnchoredPosition{-38.0f, -45.0f};
  static constexpr std::int32_t kEarnCurrencyAmount = 1500;
  static constexpr const char* kEarnCurrencyPlacement = "EarnGoldSkin";
  static constexpr const char* kAdNotReadyText = "广告未填充,请稍候重试";
  static constexpr float kInfoTextStartY = -80.0f;
  static constexpr float kInfoTextRise = 30.0f;
  static constexpr int kAdCheckTries = 6;
  static constexpr float kAdCheckWaitSeconds = 1.0f;
  // Extra price of a Rare unlock once one Rare is owned, of a Common one from the second owned.
  static constexpr std::int32_t kRareOwnedSurcharge = 2500;
  static constexpr std::int32_t kCommonOwnedSurcharge = 2000;
  static engine::Color RarityColor(SkinRarityTypes rarity);

  SkinUI();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void ShowSkinUI();
  void HideSkinUI();
  // Shown: the run's camera off and the panel on; hidden: the reverse.
  void SetSkinUIStatus(bool status);
  void ResetUI();

  void OnCloseButtonClicked();
  void OnUnlockSkinButtonClicked();
  void OnEarnCurrencyButtonClicked();

  void UnlockSkin(SkinRarityTypes skinRarityType);
  static std::int32_t CalculateAppropriateDiamondCost(const SkinRarityConfig& skinRarityConfig,
                                                      int unavailableSkinItemCount);
  void ArrangeAppropriateGroupUI(SkinGroupUI* selectedSkinGroupUI);
  void SkinItemEquipped(const SkinConfig& equippedSkinConfig);
  void UnselectAllSkinBorderImages();
  void SetAdButtonInteractableStatus(bool interactable);
  void StartAdCheckCoroutine(std::function<void()> onAdLoad);
  void StopAdCheckCoroutine();

  // The page the handlers act on: the last one the pager reported, else the one the shop opened on.
  int CurrentPageIndex() const { return _currentPageIndex >= 0 ? _currentPageIndex : _openedPageIndex; }
  int ReportedPageIndex() const { return _currentPageIndex; }
  SkinGroupUI* CurrentPage() const;
  bool IsUnlockSkinInProgress() const { return _unlockSkinInProgress; }
  bool IsAdCheckRunning() const { return _adCheckCoroutine.IsRunning(); }
  const std::vector<engine::Ref<SkinItemUI>>& SkinItems() const { return _skinItemUIList; }

 private:
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void OnPageChanged(int pageIndex);
  void ListenToPager(bool on);
  void PlayButtonSound();
  std::int32_t PriceOf(const SkinGroupUI& page, SkinRarityTypes rarity, bool& known) const;
  engine::Routine AdCheckRoutine(std::function<void()> onAdLoad);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<SkinController> _skinController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<InformationTextController> _informationTextController;

  std::vector<engine::Ref<SkinItemUI>> _skinItemUIList;
  bool _watchRewardedSuccess = false;
  bool _unlockSkinInProgress = false;
  bool _listening = false;
  int _currentPageIndex = -1;
  int _openedPageIndex = 0;
  engine::Coroutine _adCheckCoroutine;
  VexoLogController _logger;
};

}  // namespace orvane
