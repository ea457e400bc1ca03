#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/teams/GuildBasePage.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace orvane {

// The Create tab of a player without a team: name, description, minimum level, badge and open or
// closed status, checked here and sent through the team page (which takes the price on success).
// Every show starts a fresh form: a half-filled one is lost when the player changes tab.
class GuildCreatePage : public GuildBasePage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    engine::Ref<engine::InputField> _createGuildNameInputField;
    engine::Ref<engine::InputField> _createGuildDescriptionInputField;
    engine::Ref<engine::Text> _createGuildStatusText;
    engine::Ref<engine::Text> _createGuildMinLevelRequirementText;
    engine::Ref<engine::Text> _createGuildGoldAmountText;
    engine::Ref<engine::Button> _createGuildMinLevelRequirementLeftButton;
    engine::Ref<engine::Button> _createGuildMinLevelRequirementRightButton;
    engine::Ref<engine::Button> _createGuildButton;
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _goldImage;
    std::string _goldActiveSprite;
    std::string _goldInactiveSprite;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color kCreateButtonActiveColor = engine::Color::FromBytes(140, 176, 66);
  static constexpr engine::Color kCreateButtonInactiveColor = engine::Color::FromBytes(113, 127, 140);

  void Start() override;

  void ShowPage();
  void HidePage() { SetContentActive(false); }
  void UpdatePage() {}

  void OnCreateGuildNameInputFieldValueChanged();
  void OnCreateGuildDescriptionInputFieldValueChanged();
  void OnCreateGuildStatusArrowButtonClicked();
  void OnCreateGuildMinLevelRequirementArrowButtonClicked(int changeValue);
  void OnSelectGuildBadgeButtonClicked();
  void OnCreateGuildButtonClicked();

  bool GuildCreateStatus() const { return _guildCreateStatus; }
  std::int32_t GuildCreateBadgeId() const { return _guildCreateBadgeId; }
  std::int32_t GuildCreateMinLevelRequirement() const { return _guildCreateMinLevelRequirement; }

 private:
  void ResetUI();
  void ArrangeAppropriateUI();
  bool IsCreateGuildRequirementsAppropriate(const std::string& guildName);
  void CreateGuild();
  void ShowBadge();
  void ShowStatus();

  SceneReferences _sceneReferences;
  bool _guildCreateStatus = true;
  std::int32_t _guildCreateBadgeId = 1;
  std::int32_t _guildCreateMinLevelRequirement = 0;
};

}  // namespace orvane
