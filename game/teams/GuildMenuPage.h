#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/menu/BaseMenuPage.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/GuildBasePage.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

class GuildController;
class GuildSuggestionPage;
class GuildChatPage;
class GuildCreatePage;
class GuildInfoPage;
class GuildSearchPage;

enum class GuildTabs : std::uint8_t { Tab1 = 1, Tab2 = 2, Tab3 = 3 };
enum class GuildMenuStates : std::uint8_t { Active = 0, Inactive = 1, NoInternet = 2 };

// The team page of the menu pager. It decides whether teams can be shown at all (level and
// network), uploads the profile before the first team request, looks at pending applications, and
// hosts five sub-pages behind three tabs: in a team Chat, My Team and Search; without one Teams,
// Create and Search. It keeps the caches the sub-pages share (own team, suggestions, search
// results), their preloader and warnings, and the notification marks of the menu's team tab.
//
// Requests: every answer that arrives after the page was closed (its object inactive) is dropped,
// except a creation's: the backend has made the team and the controller stored it, so the price
// is taken whatever the page's state, and only the cache and the tab switch need an open page.
// Each fetch hands its answer to the callback given with that call.
class GuildMenuPage : public BaseMenuPage {
 public:
  using GuildInfoCallback = std::function<void(const GuildInfoDTO&)>;
  using GuildsCallback = std::function<void(const std::vector<GuildInfoDTO>&)>;

  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    engine::Ref<orvane::GuildSuggestionPage> GuildSuggestionPage;
    engine::Ref<orvane::GuildChatPage> GuildChatPage;
    engine::Ref<orvane::GuildCreatePage> GuildCreatePage;
    engine::Ref<orvane::GuildInfoPage> GuildInfoPage;
    engine::Ref<orvane::GuildSearchPage> GuildSearchPage;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
    engine::Ref<engine::Text> _warningText;
    engine::Ref<engine::GameObject> _noGuildsWarning;
    engine::Ref<engine::Text> _selectHelpRequestCountText;
    engine::Ref<engine::Text> _unselectHelpRequestCountText;
    engine::Ref<engine::GameObject> _selectHelpRequestCountParent;
    engine::Ref<engine::GameObject> _unselectHelpRequestCountParent;
    engine::Ref<engine::GameObject> _selectHelpRequestWarningParent;
    engine::Ref<engine::GameObject> _unselectHelpRequestWarningParent;
    engine::Ref<engine::GameObject> _activeStateParent;
    engine::Ref<engine::GameObject> _inactiveStateParent;
    engine::Ref<engine::GameObject> _noConnectionState;
    engine::Ref<engine::GameObject> _tabsParent;
    // Element i is tab i + 1.
    std::vector<engine::Ref<engine::GameObject>> _tabSelectButtons;
    std::vector<engine::Ref<engine::GameObject>> _tabUnselectButtons;
    std::vector<engine::Ref<engine::Animator>> _tabSelectAnimators;
    std::vector<engine::Ref<engine::Text>> _tabSelectTexts;
    std::vector<engine::Ref<engine::Text>> _tabUnselectTexts;
    std::vector<engine::Ref<engine::GameObject>> _getFreeLivesParents;
    std::vector<engine::Ref<engine::GameObject>> _getFreeEnergyParents;
  };
  void SetSceneReferences(SceneReferences references);
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kTabJoinedGuildTitles[3] = {"Chat", "My Team", "Search"};
  static constexpr const char* kTabNotJoinedGuildTitles[3] = {"Teams", "Create", "Search"};

  void Start() override;
  void OnDestroy() override;

  void ShowPage() override;
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }

  // Opens the first tab: the chat in a team, the suggested teams otherwise.
  void ShowGuildFirstTab();
  void OnGuildTabButtonClicked(int tab);
  void OpenGuildTab(bool isUserJoinedGuild, GuildTabs tab);

  // The own team, cached or fetched (with the preloader; a failure shows the warning).
  void GetGuildInfo(GuildInfoCallback callback);
  // Refreshes the own team without preloader or warning and hands it to the current sub-page.
  void GetGuildInfoSilence();
  void UpdateGuildInfoSilence(const GuildInfoDTO& guildInfo);
  void GetSuggestedGuilds(GuildsCallback callback, bool force);
  // Always fetches; `force` is kept for the callers.
  void SearchGuilds(const std::string& pattern, GuildsCallback callback, bool force);
  void CreateGuild(const std::string& name, const std::string& description, std::int32_t minLevelRequirement,
                   std::int32_t badgeId, std::int32_t status, GuildInfoCallback callback);

  void SetGuildInfo(std::optional<GuildInfoDTO> guildInfo) { GuildInfo = std::move(guildInfo); }
  void SetSuggestedGuilds(std::optional<std::vector<GuildInfoDTO>> guilds) { SuggestedGuilds = std::move(guilds); }
  void SetSearchedGuilds(std::vector<GuildInfoDTO> guilds) { SearchedGuilds = std::move(guilds); }

  void ArrangeAppropriateUI();
  void ArrangeNotificationUI();
  void ShowPreLoader();
  void HidePreLoader();
  void SetWarningStatus(bool active);
  void SetNoGuildsWarningStatus(bool active);
  void InitializeVariables();

  bool IsJoinToNewGuild = false;
  GuildTabs CurrentGuildTab = GuildTabs::Tab1;
  GuildPages CurrentGuildPage = GuildPages::GuildJoin;
  GuildMenuStates CurrentGuildMenuState = GuildMenuStates::Active;
  std::optional<GuildInfoDTO> GuildInfo;
  std::optional<std::vector<GuildInfoDTO>> SuggestedGuilds;
  std::vector<GuildInfoDTO> SearchedGuilds;

  bool IsSyncCompleted() const { return _isSyncCompleted; }
  bool IsSyncInProgress() const { return _isSyncInProgress; }

 private:
  void ShowGuildPage(GuildPages page);
  void HideGuildPage(GuildPages page);
  void CheckAppliedGuildsThenOpen(bool onlyWhileOpen);
  void OnSyncSuccess();
  void OnSyncFail();
  void StopListeningToSync();
  void OnNetworkConnectivityChanged(bool connected);
  void OnGuildEventForMarks();
  void SetTabsActive(bool active);
  static void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

  SceneReferences _sceneReferences;
  engine::Ref<GuildController> _guildController;
  bool _isScrollRestricted = false;
  bool _isSyncInProgress = false;
  bool _isSyncCompleted = false;
  // The last request of each kind; an answer to an older one of the same kind is still handed to
  // the callback given with it.
  GuildInfoCallback _onCreateGuild;
  GuildInfoCallback _onGetSelfGuildInfo;
  GuildsCallback _onGetSuggestedGuilds;
  GuildsCallback _onGetAppropriateSearchedGuilds;
};

}  // namespace orvane
