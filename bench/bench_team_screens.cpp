// The team screens: building a list of fifty team rows (the search and suggestion lists share the
// row and its build), and a frame of the badge picker scrolled one row a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/screens/GuildBadgeSelectPopup.h"
#include "game/teams/screens/GuildSuggestionPage.h"
#include "testing/ShippedGame.h"

namespace {

using orvane::ControllerManager;

bool StartGame(testing_support::ShippedGame& game, benchmark::State& state) {
  engine::PersistentFiles::SetDurableWrites(false);
  engine::Preferences::Store().SetDurable(false);
  if (game.Start()) return true;
  state.SkipWithError("the game did not reach the menu");
  return false;
}

orvane::GuildMenuPage* TeamPage() {
  engine::GameObject* go = engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/GuildMenuPage");
  return go != nullptr ? go->GetComponent<orvane::GuildMenuPage>() : nullptr;
}

std::vector<orvane::GuildInfoDTO> Teams(int count) {
  std::vector<orvane::GuildInfoDTO> teams(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    orvane::GuildInfoDTO& t = teams[static_cast<std::size_t>(i)];
    t.guildId = "team-" + std::to_string(i);
    t.guild.guildName = "Team Number " + std::to_string(i);
    t.guild.badgeId = 1 + i % 80;
    t.guild.status = i % 2;
    t.guild.members.resize(static_cast<std::size_t>(1 + i % 50));
  }
  return teams;
}

// Fifty rows replace fifty rows: the old ones destroyed, each new one made from its template and
// filled, and the list laid out and scrolled to the top.
void BM_BuildFiftySearchRows(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!StartGame(game, state)) return;
  ControllerManager::Instance()->UserController->SetUserLevel(20);
  orvane::GuildMenuPage* page = TeamPage();
  if (page == nullptr) {
    state.SkipWithError("no team page");
    return;
  }
  page->ArrangeAppropriateUI();
  orvane::GuildSuggestionPage& list = *page->GetSceneReferences().GuildSuggestionPage;
  const std::vector<orvane::GuildInfoDTO> teams = Teams(50);
  list.ShowPage(teams);
  game.World().Step(1);
  for (auto _ : state) {
    list.UpdatePage(teams);
    benchmark::DoNotOptimize(list.Rows().size());
    state.PauseTiming();
    game.World().Step(1);  // the old rows' memory is freed at the end of the frame
    state.ResumeTiming();
  }
  if (list.Rows().size() != 50) state.SkipWithError("the list does not hold fifty rows");
}

// One frame of the badge picker while its list moves one row a frame, back and forth over its
// sixteen rows, so a row is recycled and bound anew in (nearly) every frame.
void BM_BadgePickerScrolledOneRowPerFrame(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!StartGame(game, state)) return;
  orvane::PopupController& popups = *ControllerManager::Instance()->PopupController;
  popups.ShowGuildBadgeSelectPopup(std::make_shared<orvane::GuildBadgeSelectPopupArgs>(1, nullptr, nullptr, nullptr));
  game.World().StepSeconds(1.0);
  auto* picker = dynamic_cast<orvane::GuildBadgeSelectPopup*>(popups.GetCurrentActivePopup());
  if (picker == nullptr) {
    state.SkipWithError("the badge picker did not open");
    return;
  }
  orvane::VexoVerticalScrollRectPoolController& pool = *picker->GetSceneReferences()._selectBadgeScrollRect;
  engine::ScrollRect& scroll = *pool.GetSceneReferences()._scrollRect;
  scroll.SetDecelerationRate(1.0f);
  const float rowPerFrame = pool.GetTotalItemHeight() * 60.0f;
  int frame = 0;
  for (auto _ : state) {
    const bool down = (frame++ / 10) % 2 == 0;
    scroll.SetVelocity({0.0f, down ? rowPerFrame : -rowPerFrame});
    game.World().Step(1);
  }
}

}  // namespace

BENCHMARK(BM_BuildFiftySearchRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadgePickerScrolledOneRowPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
