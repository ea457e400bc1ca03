#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/MathUtil.h"

namespace orvane {

// The game's static facade in front of the distribution channel's services (platform/channel):
// ad readiness and display per placement, the banner and the native feed ad, the channel's pages
// and exit dialog, the pay result and the lost orders. Its state (lost orders handled, the native
// rectangle) belongs to the running engine, so each run starts afresh.
//
// Pay results: a result is accepted for the order PurchaseController has outstanding (same pay
// code), or as the late answer of an order it released after its time-out; any other result, a
// repeated one included, is logged and ignored.
//
// Lost orders (paid, never delivered) are delivered once per run, at the first menu start with no
// order outstanding. A lost pay code is matched to its purchase-table row (pay codes are unique
// there) and the catalogue product of that row's id; a code that names no row or no catalogue
// product is logged and kept in the channel's list for a later run. A delivered code is cleared
// from the list after its delivery, so it is delivered once.
class SDKManager {
 public:
  static constexpr const char* kBannerPlacement = "banner";
  static constexpr const char* kNativePlacement = "load_msg";

  static bool IsAdReady(const std::string& adType);
  // Opens the rewarded placement when it is ready and answers `action` with whether the channel
  // reported success; a placement that is not ready answers false at once. A missing action is
  // no error.
  static void ShowVideo(const std::string& adType, std::function<void(bool)> action);
  // The channel's level gate for the placement.
  static bool CheckInterstitial(const std::string& name, int level);
  static void ShowInterstitial(const std::string& adType);
  static void ShowBanner();
  static void CloseBanner();
  static void ShowNative();
  // Opens "load_msg" at the native rectangle and logs it.
  static void OpenNativeAd();
  static void CloseNative();
  static void ShowPrivacy();
  static void ShowUserAgree();
  // Opens the channel's exit dialog when it has one; otherwise runs `callback`.
  static void ShowExitGame(const std::function<void()>& callback);

  // The payment result callback of every order: success keeps code 0 and failure code 111 in
  // PurchaseController::PurchaseResponse (cancel keeps what is there), then the purchase finishes.
  static void OnPaySuccess(int status, int payId, const std::string& userData);
  // Delivers the channel's lost orders; see the class comment.
  static void GetLostOrders();
  // Whether the lost orders were handled in this run.
  static bool LostOrderDealed();
  // The next GetLostOrders looks at the channel's list again (an order was released after its
  // time-out, and the channel may list it as lost).
  static void CheckLostOrdersAgain();

  // The native rectangle in screen pixels, computed from the screen at first use and kept.
  static engine::Vec2 NativeAdSize();
  static engine::Vec2 NativeAdPos();
  // Width (screen width / 10) × 9, height the width × 0.56, both truncated.
  static engine::Vec2 GetNativeAdSize();
  // x centres the width; y = screen height − (screen height / 10) × ratio − height, truncated.
  static engine::Vec2 GetNativeAdPos(float ratio);
  // {width, height, x, y} of the kept rectangle.
  static std::array<std::int32_t, 4> GetNativeAdPosAndSize();
};

}  // namespace orvane
