#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/monetisation/ShowStoreLocations.h"
#include "game/monetisation/StoreTypes.h"
#include "game/profile/InAppOfferTypes.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class PurchaseController;
class FreeGoldController;
class UserController;
class SessionDataController;

// The rows of the store list and what the store screens do with them alike: reset them, order the
// bundles by descending price, show a layout, fill the price labels. The rows are children of one
// list content; the screens only show, hide and move them.
struct StoreRows {
  // The product identifiers of the store page's 15 price labels, by label index.
  static constexpr std::array<const char*, 15> kPriceProductIds = {
      "orvane.beginnerbundle", "orvane.masterbundle",    "orvane.superbundle", "orvane.megabundle",
      "orvane.giantbundle",    "orvane.legendarybundle", "orvane.gold150",     "orvane.gold500",
      "orvane.gold1000",       "orvane.gold2000",        "orvane.gold4000",    "orvane.gold8000",
      "orvane.beginnerbundle", "orvane.removeadsoffer",  "orvane.removeads"};
  static constexpr int kFreeGoldAdBasicStoreSiblingIndex = 14;
  static constexpr int kFreeGoldAdAdvancedStoreSiblingIndex = 12;

  engine::Ref<engine::ScrollRect> _storeScrollRect;
  engine::Ref<engine::RectTransform> _storeScrollRectTransform;
  engine::Ref<engine::GameObject> _starterOfferParent;
  engine::Ref<engine::GameObject> _removeAdsOfferParent;
  engine::Ref<engine::GameObject> _beginnerBundleParent;
  engine::Ref<engine::GameObject> _masterBundleParent;
  engine::Ref<engine::GameObject> _superBundleParent;
  engine::Ref<engine::GameObject> _megaBundleParent;
  engine::Ref<engine::GameObject> _giantBundleParent;
  engine::Ref<engine::GameObject> _legendaryBundleParent;
  engine::Ref<engine::GameObject> _removeAdsParent;
  engine::Ref<engine::GameObject> _surveyParent;
  engine::Ref<engine::GameObject> _gold150Parent;
  engine::Ref<engine::GameObject> _gold500Parent;
  engine::Ref<engine::GameObject> _gold1000Parent;
  engine::Ref<engine::GameObject> _gold2000Parent;
  engine::Ref<engine::GameObject> _gold4000Parent;
  engine::Ref<engine::GameObject> _gold8000Parent;
  engine::Ref<engine::GameObject> _moreOfferParent;
  engine::Ref<engine::GameObject> _subscriptionParent;
  engine::Ref<engine::GameObject> _freeGoldParent;
  engine::Ref<engine::GameObject> _freeGoldAdParent;
  // The free gold row.
  engine::Ref<engine::Button> _freeGoldButton;
  engine::Ref<engine::Text> _freeGoldTimeText;
  engine::Ref<engine::Text> _freeGoldClaimText;
  engine::Ref<engine::Text> _freeGoldAmountText;
  engine::Ref<engine::RectTransform> _freeGoldWarning;
  // The video row.
  engine::Ref<engine::Button> _freeGoldAdButton;
  engine::Ref<engine::Image> _freeGoldAdRewardedImage;
  engine::Ref<engine::Text> _freeGoldAdTimeText;
  engine::Ref<engine::Text> _freeGoldAdAmountText;
  engine::Ref<engine::GameObject> _freeGoldAdPreloader;
  engine::Ref<engine::GameObject> _freeGoldAdRewardedVideoLimitUI;
  // Labels the screens never write.
  engine::Ref<engine::Text> _subscriptionPriceText;
  engine::Ref<engine::Text> _starterOfferTimerText;
  engine::Ref<engine::Text> _removeAdsOfferTimerText;
  // The price labels, by the index of kPriceProductIds.
  std::vector<engine::Ref<engine::Text>> _goldPriceTextList;
  // Icons of the bundle rows and their sprites in the lives and in the energy look.
  std::vector<engine::Ref<engine::Image>> _goldImages;
  std::vector<std::string> _lifeSprites;
  std::vector<std::string> _energySprites;
  std::vector<engine::Ref<engine::GameObject>> _lifeParents;
  std::vector<engine::Ref<engine::GameObject>> _energyParents;
};

// What decides a layout besides the layout itself.
struct StoreLayoutInputs {
  ShowStoreLocations location = ShowStoreLocations::MainMenu;
  bool descending = false;
  InAppOfferTypes currentInAppOffer = InAppOfferTypes::None;
  bool starterOfferFinished = false;
  bool removeAdsOfferFinished = false;
  bool adsRemoved = false;
};

struct StoreRowRules {
  // The free gold row may show at this location.
  static bool IsFreeGoldLocation(ShowStoreLocations location) {
    return location == ShowStoreLocations::MainMenu || location == ShowStoreLocations::LifeMainMenu;
  }
  // Hides every row but the subscription row and both look groups, then puts on the lives or the
  // energy look (icons and groups).
  static void CloseAllBundlesParent(const StoreRows& rows, bool energy);
  // Orders the six bundle rows legendary ... beginner from the beginner row's position on.
  static void ListBundleParentsInDescendingOrder(const StoreRows& rows);
  // Shows the rows of `storeType` (on top of the reset), moves the video row to its position,
  // sets the list's movement and scrolls it to the top. The free gold row is shown, not
  // initialised: the screen does that.
  static void ArrangeRows(const StoreRows& rows, StoreTypes storeType, const StoreLayoutInputs& inputs);
  // Label i shows the price of product i of `ids`; a missing id or label leaves it empty.
  static void UpdatePriceTexts(const std::vector<engine::Ref<engine::Text>>& labels, const char* const* ids,
                               std::size_t count, const PurchaseController& purchases);

  // The free gold button claimable (on, claim text) or waiting (off, time text).
  static void SetFreeGoldButtonClaimable(const StoreRows& rows, bool claimable);
  // Writes the remaining time as "HH:MM:SS" (or "MM:SS" under an hour).
  static void WriteFreeGoldTime(const StoreRows& rows, const FreeGoldController& freeGold);
  // The video button usable (image shown, small spinner hidden) or checking (the reverse).
  static void SetVideoButtonEnabled(const StoreRows& rows, bool enabled);
  // The video row with videos left today (button on, image, no time) or without (the reverse).
  static void SetVideoLimitAvailable(const StoreRows& rows, bool available);
  // Stops the badge's animations, shrinks it to 0 in 0.25 s (OutQuad, real time) and hides it.
  static void ShrinkBadge(engine::RectTransform* badge);
  // The free gold row's state: claimable (the claim look, and the warning badge from the second
  // session or menu visit on) or waiting (the time left, with `countdown` started on `owner`
  // unless it runs, ticking `refresh` every real second).
  static void InitializeFreeGold(const StoreRows& rows, const FreeGoldController* freeGold, const UserController* user,
                                 const SessionDataController* session, engine::Component& owner,
                                 engine::Coroutine& countdown, std::function<void()> refresh);
  // One refresh of the free gold row: the time left, or, once claimable, the claim look with
  // `countdown` stopped.
  static void UpdateFreeGold(const StoreRows& rows, const FreeGoldController* freeGold, engine::Component& owner,
                             engine::Coroutine& countdown);
  // Waits the fractional part of the real time since the start, then runs `tick` every real
  // second until stopped.
  static engine::Routine CountdownRoutine(std::function<void()> tick);
};

}  // namespace orvane
