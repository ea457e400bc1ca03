#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class UserController;

// The like / dislike / later prompt. Like and dislike mark the game rated (like also opens the
// store page). With ClosePopupBeforeFireEvent the popup closes first (with the dim overlay) and,
// once closed, runs the close callback and then the button's; otherwise the button's callback
// runs at once and the popup stays for its caller to close. Missing callbacks are skipped.
class RateUsPopup : public Popup {
 public:
  static constexpr const char* kStorePage = "market://details?id=com.vexo.orvane";

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnLikeButtonClicked();
  void OnDislikeButtonClicked();
  void OnLaterButtonClicked();

  void Awake() override;

 private:
  void Deliver(const std::function<void()>& callback);

  engine::Ref<UserController> _userController;
  bool _closePopupBeforeFireEvent = false;
  std::function<void()> _onRateLikeButtonClicked;
  std::function<void()> _onRateDislikeButtonClicked;
  std::function<void()> _onRateLaterButtonClicked;
  Action _onClose;
};

}  // namespace orvane
