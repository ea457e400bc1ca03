#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class AudioController;
class GuildController;
class TimeController;
class ChatController;
class GuildBadgeController;
class InformationTextController;
class GuildMenuPage;

// The sub-pages of the team page, by the value the team page keeps in CurrentGuildPage.
enum class GuildPages : std::uint8_t { GuildJoin = 0, GuildChat = 1, GuildCreate = 2, GuildInfo = 3, GuildSearch = 4 };

// The base of the five sub-pages of the team page (suggestions, chat, creation, own team, search).
// A sub-page object stays active while the team page's active state shows; the sub-page's own
// content and header areas are what its ShowPage and HidePage turn on and off. The collaborators
// are taken from the registry when the object wakes.
class GuildBasePage : public engine::Component {
 public:
  struct SceneReferences {
    GuildPages CurrentGuildPage = GuildPages::GuildJoin;
    engine::Ref<orvane::GuildMenuPage> _guildMenuPage;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _contentRectTransform;
    engine::Ref<engine::RectTransform> _headerContentRectTransform;
  };
  void SetBaseReferences(SceneReferences references) { AssignSceneReferences(_base, std::move(references)); }

  void Awake() override { TakeControllers(); }

  GuildPages CurrentGuildPage() const { return _base.CurrentGuildPage; }
  // The shared button sound.
  void PlayClickButtonAudio();
  // True when the page object is gone or not active in the scene.
  bool IsPageClosed() const;
  // Lays the list out at once, then scrolls it to the top.
  static void ResetScrollRect(engine::ScrollRect* scrollView);
  // The same, to the bottom.
  static void ResetScrollRectReverse(engine::ScrollRect* scrollView);

 protected:
  virtual void TakeControllers();
  // Shows or hides the content and header areas together.
  void SetContentActive(bool active);
  orvane::GuildMenuPage* MenuPage() const;
  // A message of the team screens: "{0}" in `text` is a line break, {1} and {2} the values.
  void ShowInfo(const std::string& text, float startPosY = -80.0f) const;

  SceneReferences _base;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<ChatController> _chatController;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  engine::Ref<InformationTextController> _informationTextController;
};

}  // namespace orvane
