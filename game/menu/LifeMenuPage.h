#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/menu/BaseMenuPage.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/WaitingHelpDTO.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class LifeBarUI;
class LifeInventoryItem;
class GuildMenuPage;
class LifeController;
class ChatController;
class GuildController;
struct GetWaitingHelpsResponseDTO;

// The lives page of the menu pager: the player's gifted lives, one row per gift with its sender
// and a use button that turns it into lives at once with the life bar's fly-in (refused with a
// message while the lives are full or infinite). With no gift it says how to get lives: ask the
// team, or join one (100 coins for the first join). Its state follows three facts: gifts or none,
// in a team or not, ever in a team or not.
//
// Gifts that came while the player was away: when the profile says a help is waiting, the page
// asks the backend once per start, adds each new help as a gift (a help whose id is already there
// is not credited twice) and asks the backend to clear every gift's id; a failed answer changes
// nothing, so the next start asks again. Helps read from the team chat join the same way. While the
// pager drags sideways the list does not scroll.
class LifeMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Text> _emptyLifeStateDescriptionText;
    engine::Ref<engine::Text> _notJoinedStateDescriptionText;
    engine::Ref<engine::Text> _selectLifeCountText;
    engine::Ref<engine::Text> _unselectLifeCountText;
    engine::Ref<engine::GameObject> _selectLifeCountParent;
    engine::Ref<engine::GameObject> _unselectLifeCountParent;
    engine::Ref<engine::GameObject> _emptyLifeStateParent;
    engine::Ref<engine::GameObject> _notJoinedWithGoldStateParent;
    engine::Ref<engine::GameObject> _notJoinedWithoutGoldStateParent;
    engine::Ref<engine::GameObject> _enoughLifeStateParent;
    engine::Ref<engine::ScrollRect> _lifeInventoryScrollView;
    engine::Ref<engine::RectTransform> _lifeInventoryContainer;
    engine::Ref<engine::Button> _askLivesButton;
    engine::Ref<engine::Button> _askEnergyButton;
    std::vector<engine::Ref<engine::GameObject>> _getFreeLivesParents;
    std::vector<engine::Ref<engine::GameObject>> _getFreeEnergyParents;
    // The row template (a prefab name).
    std::string _lifeInventoryItemPrefab;
    engine::Ref<orvane::LifeBarUI> _lifeBarUI;
    engine::Ref<orvane::GuildMenuPage> _guildMenuPage;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(references._page);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr int kFirstGuildJoinGold = 100;

  void ShowPage() override {}
  void HidePage() override {}
  bool IsScrollRestricted() override;

  void UseLife(LifeInventoryItem* lifeInventoryItem);
  void OnAskLivesButtonClicked();
  void OnJoinGuildButtonClicked();
  void OnLifeInventoryUpdated();
  void OnGuildJoin();
  void OnGuildLeave();
  void OnSendHelpMessageReceive(const std::string& helpUserId, const WaitingHelpDTO& waitingHelp);
  void OnScrollPageStart();
  void OnScrollPageEnd();
  void ArrangeAppropriateUI();

  std::size_t RowCount() const { return _instantiatedLifeInventoryItems.size(); }
  LifeInventoryItem* RowAt(std::size_t index) const;

  void Start() override;
  void OnDestroy() override;

 private:
  void GetWaitingHelpsIfNecessary();
  void OnGetWaitingHelps(const GetWaitingHelpsResponseDTO& response);
  void AddWaitingHelp(const WaitingHelpDTO& waitingHelp);
  void ClearWaitingHelps();
  void RemoveAllRows();
  void AddRow(const LifeDTO& lifeDto);
  bool IsEnergyLook() const;
  void OpenGuildPage();

  SceneReferences _sceneReferences;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<ChatController> _chatController;
  engine::Ref<GuildController> _guildController;
  std::vector<engine::Ref<LifeInventoryItem>> _instantiatedLifeInventoryItems;
  bool _isScrollRestricted = false;
};

}  // namespace orvane
