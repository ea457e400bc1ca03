#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"
#include "game/rewards/DailyReward.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class DailyRewardController;
class NetworkController;
class PopupController;
class SupportLogController;

// The daily chest's popup: three closed chests breathe; a tap on one claims today's chest at the
// backend (preloader on the chest, every button dead while it waits); on OK the tapped chest opens
// on the granted reward (ChestReveal) and collect hands it to the menu and closes. Any other
// answer closes the popup. Without network the tap closes the popup (the dim stays) and a message
// says so. The close button shows only before a tap; the back key closes at any moment. A popup
// that told the menu a claim started and ends without a reward tells it once with none, so the
// gold bar thaws. An answer after the popup is gone touches nothing of it (the controller still
// grants).
class DailyRewardPopup : public Popup {
 public:
  static constexpr int kChestCount = 3;
  static constexpr float kBreathScale = 0.925f;
  static constexpr float kBreathSeconds = 0.5f;
  static constexpr const char* kNoNetworkText = "网络未连接!";
  static constexpr const char* kServerFailText = "连接服务器失败!\n请稍候重试";

  struct Chest {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> image;
    std::string openSprite;
    std::string closedSprite;
  };
  struct SceneReferences {
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _claimButton;
    std::array<Chest, kChestCount> _chests;
    engine::Ref<engine::RectTransform> _rewardCardRectTransform;
    engine::Ref<engine::CanvasGroup> _rewardCardCanvasGroup;
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::Text> _tutorialText;
    engine::Ref<engine::Text> _congratulationsText;
    engine::Ref<engine::RectTransform> _preloader;
    std::string _goldSprite;
    std::string _timeSprite;
    std::string _magnetSprite;
    std::string _hintSprite;
    std::string _shuffleSprite;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnCloseButtonClicked() override;

  // A tap on chest 0, 1 or 2.
  void OnChestClicked(int chest);
  void OnClaimButtonClicked();

  bool IsChestOpened() const { return _isChestOpened; }
  const std::optional<DailyReward>& GetReward() const { return _dailyReward; }

 private:
  // The laid-out positions and scales the opening returns to.
  void RememberLayout();
  void SetPreloader(bool waiting);
  void OnClaimDailyReward(int code, const std::optional<DailyReward>& reward);
  void OpenChest();
  void CloseWithMessage();
  bool IsPopupClosed() const;
  void FinishPendingStart();

  SceneReferences _sceneReferences;
  engine::Ref<DailyRewardController> _dailyRewardController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<SupportLogController> _supportLogController;

  std::function<void()> _onStart;
  std::function<void(const DailyReward*)> _onSuccess;
  Action _onClose;
  bool _isChestOpened = false;
  bool _startPending = false;
  std::optional<DailyReward> _dailyReward;
  int _tappedChest = -1;
  engine::Vec2 _preloaderPosition{0.0f};
  std::array<engine::Vec2, kChestCount> _chestPositions{};
  std::array<engine::Vec3, kChestCount> _chestScales{};
  std::array<engine::Tween, kChestCount> _breathing;
  engine::Sequence _opening;
};

}  // namespace orvane
