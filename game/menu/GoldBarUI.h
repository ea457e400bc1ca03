#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class AudioController;
class ConfigController;

// The gold counter of the menu's top bar. It follows every change of the player's gold, unless
// frozen, and plays the coin fly-in: up to five coins pop up, fly into the gold icon one after
// another (1 s each, InBack, unscaled time) and the counter counts up by the coin's share as each
// lands; the last coin unfreezes the bar and shows the gold stored when the fly-in began.
//
// A granter freezes the bar (SetGoldBarFreezeStatus(true)) before it adds the gold, so the counter
// keeps its old number while the reward is on screen, then calls CollectCoin with the amount; a
// grant that does not happen unfreezes it (or calls CollectCoin with 0). A second CollectCoin lands
// the coins of the first at once before it starts; a fly-in cut short before all its coins left
// never reaches its last landing, and the one that cut it clears the freeze. Lives with its scene;
// a tap on the bar opens the store.
class GoldBarUI : public engine::Component {
 public:
  using Action = std::function<void()>;

  struct SceneReferences {
    // The gold icon: target of every flight and of the landing shake.
    engine::Ref<engine::RectTransform> _goldImage;
    engine::Ref<engine::Text> _goldAmountText;
    engine::Ref<engine::Text> _goldCollectAmountText;
    // The layer of the flying coins, and the rectangle they are spawned in.
    engine::Ref<engine::GameObject> _goldCollectItemParent;
    engine::Ref<engine::RectTransform> _goldCollectItemContainer;
    // The pool template of one flying coin.
    std::string _goldCollectItemTemplate;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The scatter of the spawn point, in the container's local units.
  float _randomMinX = -60.0f;
  float _randomMaxX = 60.0f;
  float _randomMinY = -60.0f;
  float _randomMaxY = 60.0f;

  static constexpr int kMaxCoins = 5;

  void SetGoldBarFreezeStatus(bool freezeStatus) { _goldBarFreezed = freezeStatus; }
  bool IsGoldBarFreezed() const { return _goldBarFreezed; }
  // The fly-in of `coinAmount` gold already granted. `collectStartPos` is a world point, (0, 0)
  // for none (the coins start at the container's centre). An amount of 0 or less only unfreezes
  // the bar; the counter is not refreshed and `onCollectComplete` is not called.
  void CollectCoin(std::int32_t coinAmount, bool showCollectAmountText, engine::Vec2 collectStartPos,
                   Action onCollectComplete);
  // The bar's button: opens the store at the location bound to it (a ShowStoreLocations value).
  void OnGoldButtonClicked(int showStoreLocation);
  void OnGoldUpdated(std::int32_t deltaGold);
  void UpdateGoldText();
  // Lands every coin in flight at once (counter, shake); coins not yet launched are never
  // launched, and the fly-in ends as if they had landed: the counter shows the fly-in's final
  // amount, the bar unfreezes and the callback runs.
  void CompleteCollectGoldAnimationsImmediately();

  // Coins in flight, in launch order.
  std::size_t CollectingGoldCount() const { return _collectingGolds.size(); }
  bool IsCollectRunning() const { return _collectGoldCoroutine.IsRunning(); }

  void Start() override;
  void OnDestroy() override;

 private:
  struct Collect {
    int coinCount = 0;
    float sharePerCoin = 0.0f;
    std::int32_t shownAmount = 0;
    int launchedCount = 0;
    int landedCount = 0;
    std::int32_t finalAmount = 0;
    bool finished = false;
    Action onComplete;
  };

  engine::Routine StartCollectAfterFixedStep(std::int32_t coinAmount, bool showCollectAmountText,
                                             engine::Vec2 collectStartPos, Action onCollectComplete);
  engine::Routine CollectGoldRoutine(std::int32_t coinAmount, engine::Vec2 collectStartPos, Action onCollectComplete);
  void LaunchCoin(const std::shared_ptr<Collect>& collect, engine::Vec2 collectStartPos);
  void LandCoin(const engine::Ref<engine::GameObject>& coin, const std::shared_ptr<Collect>& collect);
  void FinishCollect(const std::shared_ptr<Collect>& collect);
  void StopCoinScale(const engine::Ref<engine::GameObject>& coin);
  void PlayCollectAmountText(std::int32_t coinAmount);
  std::int32_t ShownAmount() const;
  bool IsCollectPowerUpABActive() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<ConfigController> _configController;

  bool _goldBarFreezed = false;
  engine::Vec3 _initialGoldImageScale{1.0f};
  engine::Coroutine _collectGoldCoroutine;
  // The fly-in whose coins are being launched or are in flight.
  std::shared_ptr<Collect> _activeCollect;
  // One coin in flight: its object, its two-step scale and its flight to the icon.
  struct CoinFlight {
    engine::Ref<engine::GameObject> coin;
    engine::Sequence scale;
    engine::Tween move;
  };
  std::vector<CoinFlight> _collectingGolds;
  engine::Tween _collectAmountFadeTween;
};

}  // namespace orvane
