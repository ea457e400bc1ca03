#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/teams/screens/GuildListPage.h"

namespace engine {
class InputField;
}

namespace orvane {

// The Search tab: teams whose names match a typed text (at least three letters, digits or blanks).
// The typed text and the last results stay while the player moves between tabs; joining a team
// clears both.
class GuildSearchPage : public GuildListPage {
 public:
  struct SceneReferences {
    GuildBasePage::SceneReferences _base;
    GuildListPage::ListReferences _list;
    engine::Ref<engine::InputField> _searchGuildsInputField;
  };
  void SetSceneReferences(SceneReferences references) {
    SetBaseReferences(references._base);
    _list = std::move(references._list);
    _searchGuildsInputField = references._searchGuildsInputField;
  }

  void Start() override;
  void OnDestroy() override;

  void ShowPage() { SetContentActive(true); }
  void HidePage() { SetContentActive(false); }
  void UpdatePage() {}

  engine::InputField* SearchGuildsInputField() const;

  void OnSearchGuildNameInputFieldValueChanged();
  void OnClearButtonClicked();
  void OnSearchGuildsButtonClicked();

 private:
  void ResetUI();
  void OnGuildJoin() { ResetUI(); }

  engine::Ref<engine::InputField> _searchGuildsInputField;
};

}  // namespace orvane
