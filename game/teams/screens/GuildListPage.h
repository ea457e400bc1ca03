#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/GuildBasePage.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace orvane {

class GuildSearchItem;

// What the suggestion and search pages share: a list of team rows built from the template, the
// join button of a row opening the team's details popup, and the page's reaction to the popup's
// outcome (switch into the joined team, "Waiting" after an application, the refusal messages, the
// row of a team that no longer exists removed). Each popup callback holds the row it was made for.
// The list does not scroll vertically while the menu pager is dragged.
class GuildListPage : public GuildBasePage {
 public:
  struct ListReferences {
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::string _rowTemplate;
  };

  void Start() override;
  void OnDestroy() override;

  // The row objects, in list order.
  const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _rows; }

  void OnJoinGuildButtonClicked(GuildSearchItem& row);
  // The switch of the menu into the given team (none after a failed join).
  void JoinGuild(const std::optional<GuildInfoDTO>& guildInfo);

 protected:
  void BuildRows(const std::vector<GuildInfoDTO>& guilds);
  void ClearRows();

  ListReferences _list;

 private:
  void OnScrollPageStart();
  void OnScrollPageEnd();

  std::vector<engine::Ref<engine::GameObject>> _rows;
};

}  // namespace orvane
