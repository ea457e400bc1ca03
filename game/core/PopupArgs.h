#pragma once
#include <functional>
#include <string>
#include <utility>

namespace orvane {

// The base of every popup's argument record. The caller fills the callbacks and whatever its
// popup's own record adds; the show operation sets the template; the new popup reads the record
// in ArrangePopup.
struct PopupArgs {
  using Action = std::function<void()>;

  PopupArgs() = default;
  PopupArgs(Action onPopupOpen, Action onPopupClose)
      : OnPopupOpen(std::move(onPopupOpen)), OnPopupClose(std::move(onPopupClose)) {}
  virtual ~PopupArgs() = default;

  // Carried with the record; the framework never calls it.
  Action OnPopupOpen;
  // Runs after the popup's hide animation, when the popup closes itself with it.
  Action OnPopupClose;
  // The name of the popup template (a prefab whose root carries the Popup), set by the show
  // operation, not by the caller.
  std::string PopupPrefab;
  // When true the popup only fades in, at full size.
  bool ShowWithoutScale = false;
};

}  // namespace orvane
