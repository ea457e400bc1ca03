/*
 * Passes the game's requests for ads, legal pages, the exit dialog and payments to the channel
 * services, and brings their answers back. Pay results go through OnPaySuccess to the purchase
 * controller, which must be waiting for that code or have released it. GetLostOrders delivers paid
 * orders that the channel still lists, using the profile's list of delivered codes to avoid giving
 * one twice. A shared state record holds whether that work is done and the cached native ad
 * rectangle.
 */
#include "game/monetisation/SDKManager.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "platform/channel/ChannelAdService.h"
#include "platform/channel/ChannelCoreService.h"
#include "platform/channel/ChannelPaymentService.h"

namespace orvane {
namespace {

// Kept as a service of the engine instance, so the static methods of SDKManager share it. A size
// or position of (0, 0) means not computed yet.
struct SDKManagerState {
  bool lostOrderDealed = false;
  engine::Vec2 nativeSize{0, 0};
  engine::Vec2 nativePos{0, 0};
};

SDKManagerState& State() { return engine::Engine::Instance().Service<SDKManagerState>(); }

PurchaseController* Purchases() {
  ControllerManager* registry = ControllerManager::Instance();
  return registry != nullptr ? registry->PurchaseController.Get() : nullptr;
}

// The purchase-table row of a pay code, or null.
const PurchaseItem* FindRowOfPayCode(std::int32_t payCode) {
  for (const auto& [id, item] : CommonUtil::PurchaseItems()) {
    if (item.Code == payCode) return &item;
  }
  return nullptr;
}

int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

bool SDKManager::IsAdReady(const std::string& adType) { return platform::ChannelAdService::Current().IsReady(adType); }

void SDKManager::ShowVideo(const std::string& adType, std::function<void(bool)> action) {
  platform::ChannelAdService& ads = platform::ChannelAdService::Current();
  // The caller gets its answer in this case too: `action` receives false before ShowVideo returns.
  if (!ads.IsReady(adType)) {
    VexoActionExtension::SafeInvoke(action, false);
    return;
  }
  ads.Open(adType, [action = std::move(action)](std::int32_t result, const platform::ChannelAdParams&) {
    // Only the Success result counts as watched; other results give false.
    VexoActionExtension::SafeInvoke(action, result == platform::ChannelAdResult::Success);
  });
}

bool SDKManager::CheckInterstitial(const std::string& name, int level) {
  return platform::ChannelAdService::Current().IsOpenInLevel(name, level);
}

void SDKManager::ShowInterstitial(const std::string& adType) {
  platform::ChannelAdService::Current().Open(adType, nullptr);
}

void SDKManager::ShowBanner() { platform::ChannelAdService::Current().Open(kBannerPlacement, nullptr); }

void SDKManager::CloseBanner() { platform::ChannelAdService::Current().Close(kBannerPlacement); }

void SDKManager::ShowNative() { OpenNativeAd(); }

void SDKManager::OpenNativeAd() {
  const std::array<std::int32_t, 4> rect = GetNativeAdPosAndSize();
  platform::ChannelAdService::Current().OpenNative(kNativePlacement, rect[0], rect[1], rect[2], rect[3]);
  engine::Debug::Log(engine::Format("打开信息流,宽：{0}高{1}X坐标{2}Y坐标{3}", rect[0], rect[1], rect[2], rect[3]));
}

void SDKManager::CloseNative() { platform::ChannelAdService::Current().Close(kNativePlacement); }

void SDKManager::ShowPrivacy() { platform::ChannelCoreService::Current().OpenPrivacyPolicy(); }

void SDKManager::ShowUserAgree() { platform::ChannelCoreService::Current().OpenUserAgreementWebPage(); }

void SDKManager::ShowExitGame(const std::function<void()>& callback) {
  platform::ChannelPaymentService& payment = platform::ChannelPaymentService::Current();
  // A channel with an exit dialog of its own takes over the whole exit, and `callback` is not run.
  // It runs only when the channel has none.
  if (payment.SupportsExitDialog()) {
    payment.OpenExitDialog();
  } else {
    VexoActionExtension::SafeInvoke(callback);
  }
}

void SDKManager::OnPaySuccess(int status, int payId, const std::string& /*userData*/) {
  PurchaseController* purchases = Purchases();
  if (purchases == nullptr) {
    engine::Debug::LogError(
        engine::Format("SDKManager: a pay result ({0}) for pay code {1} with no purchase service", status, payId));
    return;
  }
  // An order still being waited for takes precedence. A released code is one the controller no
  // longer waits for but still remembers, so its late answer goes to a separate handler and leaves
  // PurchaseResponse alone.
  if (!purchases->IsAwaitingPayResult(payId) && purchases->IsReleasedOrder(payId)) {
    purchases->OnReleasedOrderAnswered(payId, status == 1);
    return;
  }
  if (!purchases->IsAwaitingPayResult(payId)) {
    engine::Debug::LogWarning(engine::Format(
        "SDKManager: a pay result ({0}) for pay code {1}, which no order waits for, is ignored", status, payId));
    return;
  }
  // The return code must be stored before OnVerifyPaymentFinished, which takes no argument. Status
  // 1 becomes OK and 0 becomes a failed validation.
  if (status == 1) {
    purchases->PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::OK);
  } else if (status == 0) {
    purchases->PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::PaymentValidationFailed);
  }
  purchases->OnVerifyPaymentFinished();
}

bool SDKManager::LostOrderDealed() { return State().lostOrderDealed; }

// Lets the next GetLostOrders call ask the channel again.
void SDKManager::CheckLostOrdersAgain() { State().lostOrderDealed = false; }

// Settles the channel's lost orders, at most once until CheckLostOrdersAgain. It splits the listed
// codes into those already delivered and those still owed, delivers the latter, saves the
// deliveries with their record, and only then asks the channel to clear them. The exits for a
// missing service, a missing profile or an order in progress leave the done flag unset, so a later
// call tries again.
void SDKManager::GetLostOrders() {
  SDKManagerState& state = State();
  if (state.lostOrderDealed) return;
  PurchaseController* purchases = Purchases();
  if (purchases == nullptr) {
    engine::Debug::LogWarning("SDKManager: no purchase service; the lost orders wait");
    return;
  }
  if (purchases->IsOrderOutstanding()) {
    engine::Debug::Log("SDKManager: an order is in progress; the lost orders wait for the next menu start");
    return;
  }
  platform::ChannelPaymentService& payment = platform::ChannelPaymentService::Current();
  const std::optional<std::vector<std::int32_t>> codes = payment.LostPayCodes();
  ControllerManager* registry = ControllerManager::Instance();
  UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  if (codes && codes->empty() && user != nullptr && user->GetDeliveredPayCodes().empty()) {
    // Nothing lost and nothing recorded: there is no delivery, record or clearing to order on the
    // disk, so the start does not wait for it.
    state.lostOrderDealed = true;
    return;
  }
  if (codes && user != nullptr) {
    // Orders the profile records as delivered are not delivered again: the channel still lists
    // them because its clearing was not kept (a kill before it, or a list that could not be
    // written). They are cleared now; a recorded code the channel no longer lists is done.
    std::unordered_map<std::int32_t, std::size_t> delivered;
    // Codes are counted, not just looked up, because the same product can be lost more than once.
    // With 3 recorded once and the channel listing 3, 3, 5, the first 3 is cleared and the second
    // 3 and the 5 are delivered.
    for (const std::int32_t code : user->GetDeliveredPayCodes()) ++delivered[code];
    std::vector<std::int32_t> toClear;
    std::vector<std::int32_t> toDeliver;
    for (const std::int32_t code : *codes) {
      if (auto it = delivered.find(code); it != delivered.end() && it->second > 0) {
        // Uses up one recorded delivery, so it cannot excuse a second order with the same code.
        --it->second;
        toClear.push_back(code);
      } else {
        toDeliver.push_back(code);
      }
    }
    if (!toClear.empty()) {
      engine::Debug::Log(engine::Format(
          "SDKManager: {0} lost order(s) were delivered before; they are cleared without a second delivery",
          toClear.size()));
    }
    // Every delivery of the batch and its record go to disk in one save, before the channel is
    // asked to forget the orders: a kill at any point leaves them either undelivered and listed,
    // or delivered and recorded.
    std::vector<std::int32_t> record = toClear;
    purchases->BeginLostOrderBatch();
    for (const std::int32_t code : toDeliver) {
      const PurchaseItem* row = FindRowOfPayCode(code);
      const StoreProduct* product = row != nullptr ? purchases->FindStoreProductFromProductId(row->ID) : nullptr;
      if (product == nullptr) {
        engine::Debug::LogError(
            engine::Format("SDKManager: the lost pay code {0} names no product; it stays with the channel", code));
        // Left out of the record, so the channel is not asked to clear an order that gave the
        // player nothing.
        continue;
      }
      // A refused delivery also stays out of the record and remains listed by the channel.
      if (!purchases->HandleLostOrder(product->ProductType)) continue;
      // The order is settled now, so it must not go on counting as a released one that awaits its
      // answer.
      purchases->ForgetReleasedOrder(code);
      record.push_back(code);
    }
    // Replaces the old list with the codes cleared or delivered in this run, which drops recorded
    // codes the channel no longer lists. It has to come before the save so that the deliveries and
    // their record are written together.
    user->SetDeliveredPayCodes(record);
    user->SaveUserDataToLocal(true);
    purchases->EndLostOrderBatch();
    if (payment.ClearAll(record)) {
      // At once: a record left behind would make a later payment of the same product look
      // delivered.
      user->SetDeliveredPayCodes({});
      user->SaveUserDataToLocal(false);
      user->FlushPendingSave();
    } else {
      engine::Debug::LogError(
          "SDKManager: the channel did not keep the clearing of the delivered lost orders; the profile remembers "
          "them, so they are not delivered again");
    }
  } else if (codes) {
    engine::Debug::LogWarning("SDKManager: no profile store; the lost orders wait");
    return;
  }
  // Also reached when the clearing failed, since the saved record guards those orders, and when
  // the channel returned no list at all.
  state.lostOrderDealed = true;
}

engine::Vec2 SDKManager::GetNativeAdSize() {
  // The division comes first and drops the remainder: a width of 1085 gives 108 * 9 = 972, the
  // same as 1080. The height is then 972 * 0.56 = 544.32, cut to 544.
  const int width = (engine::Screen::Width() / 10) * 9;
  const int height = Truncate(static_cast<float>(width) * 0.56f);
  return {static_cast<float>(width), static_cast<float>(height)};
}

// Centres the ad horizontally and keeps `ratio` tenths of the screen height free beyond it. On a
// 1080 by 1920 screen with ratio 1, x is (1080 - 972) / 2 = 54 and y is 1920 - 192 - 544 = 1184.
engine::Vec2 SDKManager::GetNativeAdPos(float ratio) {
  const int screenWidth = engine::Screen::Width();
  const int screenHeight = engine::Screen::Height();
  engine::Debug::Log("屏幕宽度:" + std::to_string(screenWidth));
  engine::Debug::Log("屏幕高度:" + std::to_string(screenHeight));
  const engine::Vec2 size = NativeAdSize();
  const int x = Truncate((static_cast<float>(screenWidth) - size.x) * 0.5f);
  const int y = Truncate(static_cast<float>(screenHeight) - static_cast<float>(screenHeight / 10) * ratio - size.y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 SDKManager::NativeAdSize() {
  SDKManagerState& state = State();
  // Computed on first use and then kept, so a later change of screen size does not alter it. The
  // position is cached the same way and builds on this size.
  if (state.nativeSize == engine::Vec2(0, 0)) state.nativeSize = GetNativeAdSize();
  return state.nativeSize;
}

engine::Vec2 SDKManager::NativeAdPos() {
  SDKManagerState& state = State();
  if (state.nativePos == engine::Vec2(0, 0)) state.nativePos = GetNativeAdPos(1.0f);
  return state.nativePos;
}

std::array<std::int32_t, 4> SDKManager::GetNativeAdPosAndSize() {
  const engine::Vec2 size = NativeAdSize();
  const engine::Vec2 pos = NativeAdPos();
  // The order is width, height, x, y; OpenNativeAd passes the elements on by index, so both must
  // change together.
  return {static_cast<std::int32_t>(size.x), static_cast<std::int32_t>(size.y), static_cast<std::int32_t>(pos.x),
          static_cast<std::int32_t>(pos.y)};
}

}  // namespace orvane
