#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/rankings/LeaderboardBasePage.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace orvane {

class GuildMenuPage;
class LeaderboardItem;
struct GuildInfoDTO;

// What the players tab and the teams tab share: a list of rows built from a template, with a
// separator between rows 10 and 11, frozen while the pager drags; and the view-team step that a
// row's bubble runs (the team details popup, and a join onto the menu's team page).
class LeaderboardRowsPage : public LeaderboardBasePage {
 public:
  struct ListReferences {
    engine::Ref<orvane::GuildMenuPage> _guildMenuPage;
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::ScrollRect> _scrollView;
    // Prefab names.
    std::string _itemTemplate;
    std::string _separatorTemplate;
  };

  // Rows before the separator.
  static constexpr std::size_t kRowsBeforeSeparator = 10;

  void Start() override;
  void OnDestroy() override;

  void OnScrollPageStart();
  void OnScrollPageEnd();

  // The view-team action of both tabs: the click, then the details popup of `teamId` with its
  // four outcomes. `row` is taken away when the team no longer exists.
  void ViewTeam(const std::string& teamId, engine::Ref<LeaderboardItem> row);
  // The join step: the team page takes the team, the chat leaves the old team, the pager goes to
  // the team page.
  void JoinGuild(const GuildInfoDTO* guildInfo);

  engine::GameObject* Separator() const { return _separator.Get(); }

 protected:
  void SetListReferences(ListReferences references) { AssignSceneReferences(_list, std::move(references)); }
  // Destroys every row and the separator.
  void DestroyRows();
  // The row object for entry `index` (0-based) from the template, the separator first before the
  // 11th; null (logged) when the template cannot be made.
  engine::GameObject* CreateRowObject(std::size_t index);
  void ShowList();
  virtual void RemoveRow(const engine::Ref<LeaderboardItem>& row) = 0;

  ListReferences _list;
  std::vector<engine::Ref<engine::GameObject>> _rowObjects;
  engine::Ref<engine::GameObject> _separator;

 private:
  void ShowInfo(const std::string& text);
};

}  // namespace orvane
