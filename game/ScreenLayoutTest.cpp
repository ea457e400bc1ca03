// The screens as a player sees them, at the window sizes the game serves: every visible text and
// button of the menu, the level's HUD and its popups lies on the screen and inside its panel, no
// two buttons overlap, no caption lies under another button, and every text fits its box on the
// lines it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/map/LevelMapItem.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelResultPopupArgs.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/menu/MenuTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::Rect;
using testing_support::GameWorld;

struct WindowSize {
  int width;
  int height;
};
// The phone shapes served (9:16, 9:19.5, 9:21) and the tablet.
constexpr WindowSize kWindowSizes[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048}};

// Parts of a screen the checks leave out: the menu's other pages (off the screen beside the main
// one until the pager brings them), the level map's cells (they scroll behind the main page and are
// checked against what covers them on their own), and the layers of flying icons.
const std::set<std::string> kNotLaidOut = {"StoreMenuPage", "LifeMenuPage", "GuildMenuPage",    "LeaderboardMenuPage",
                                           "LevelMap",      "CollectItems", "CollectStarItems", "CollectPowerUpItems"};

constexpr float kSlack = 1.0f;  // screen pixels

bool Visible(GameObject* go) {
  for (engine::Transform* t = go->GetTransform(); t != nullptr; t = t->GetParent()) {
    if (auto* group = t->GetGameObject()->GetComponent<engine::CanvasGroup>()) {
      if (group->GetAlpha() <= 0.01f) return false;
    }
  }
  return go->ActiveInHierarchy();
}

bool Inside(const Rect& inner, const Rect& outer, float slack = kSlack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool IsAncestor(GameObject* ancestor, GameObject* go) {
  for (engine::Transform* t = go->GetTransform(); t != nullptr; t = t->GetParent()) {
    if (t->GetGameObject() == ancestor) return true;
  }
  return false;
}

std::string PathOf(GameObject* go) {
  std::string path = go->GetName();
  for (engine::Transform* t = go->GetTransform()->GetParent(); t != nullptr; t = t->GetParent()) {
    path = t->GetGameObject()->GetName() + "/" + path;
  }
  return path;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
  return s.str();
}

// The nearest ancestor that draws a panel (a visible image smaller than the screen), if any.
GameObject* PanelOf(GameObject* go, const Rect& screen) {
  for (engine::Transform* t = go->GetTransform()->GetParent(); t != nullptr; t = t->GetParent()) {
    GameObject* a = t->GetGameObject();
    // A button's picture is the button, not a panel: a caption may stand under its icon.
    if (a->GetComponent<engine::Button>() != nullptr) continue;
    const auto* image = a->GetComponent<engine::Image>();
    if (image == nullptr || image->GetColor().a < 0.05f) continue;
    const Rect r = engine::RectLayout::GetWorldRect(a->GetRectTransform());
    if (r.width >= screen.width - kSlack && r.height >= screen.height - kSlack) return nullptr;
    return a;
  }
  return nullptr;
}

struct Element {
  GameObject* go;
  Rect rect;
  int order;  // in drawing order
};

void Collect(GameObject* go, std::vector<Element>& texts, std::vector<Element>& buttons, int& order) {
  if (!go->ActiveSelf() || kNotLaidOut.count(go->GetName()) != 0) return;
  ++order;
  if (go->GetRectTransform() != nullptr && Visible(go)) {
    const Rect rect = engine::RectLayout::GetWorldRect(go->GetRectTransform());
    if (auto* text = go->GetComponent<engine::Text>();
        text != nullptr && !text->GetText().empty() && text->GetColor().a > 0.05f) {
      texts.push_back({go, rect, order});
    }
    if (auto* button = go->GetComponent<engine::Button>(); button != nullptr && button->IsActiveAndEnabled()) {
      buttons.push_back({go, rect, order});
    }
  }
  for (engine::Transform* child : go->GetTransform()->Children()) {
    Collect(child->GetGameObject(), texts, buttons, order);
  }
}

// Every fault of the screen under `root`, one line each.
std::vector<std::string> LayoutFaults(GameObject* root) {
  std::vector<std::string> faults;
  const Rect screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  std::vector<Element> texts;
  std::vector<Element> buttons;
  int order = 0;
  Collect(root, texts, buttons, order);
  // Collected in drawing order. What lies wholly under a button drawn later is hidden by it (the
  // tab bar keeps its resting tabs under the others) and not on the screen for the player.
  auto hidden = [&](const Element& e) {
    for (const Element& b : buttons) {
      if (b.order > e.order && !IsAncestor(b.go, e.go) && !IsAncestor(e.go, b.go) && Inside(e.rect, b.rect, 4.0f)) {
        return true;
      }
    }
    return false;
  };
  std::erase_if(texts, hidden);
  std::erase_if(buttons, hidden);
  auto placed = [&](const Element& e, const char* kind) {
    if (!Inside(e.rect, screen))
      faults.push_back(std::string(kind) + " off the screen: " + PathOf(e.go) + Describe(e.rect));
    if (GameObject* panel = PanelOf(e.go, screen)) {
      const Rect p = engine::RectLayout::GetWorldRect(panel->GetRectTransform());
      if (!Inside(e.rect, p)) {
        faults.push_back(std::string(kind) + " out of its panel: " + PathOf(e.go) + Describe(e.rect) + " in " +
                         Describe(p));
      }
    }
  };
  for (const Element& t : texts) {
    placed(t, "text");
    // The text on its lines fits its box (in its own units).
    auto* text = t.go->GetComponent<engine::Text>();
    const Rect local = engine::RectLayout::GetRect(t.go->GetRectTransform());
    const std::string& s = text->GetText();
    const bool oneLine = s.find('\n') == std::string::npos;
    if (oneLine && text->GetPreferredWidth() > local.width + 1.0f) {
      faults.push_back("text wider than its box: " + PathOf(t.go) + " \"" + s + "\" " +
                       std::to_string(text->GetPreferredWidth()) + " > " + std::to_string(local.width));
    }
    for (const Element& b : buttons) {
      if (b.order < t.order || IsAncestor(b.go, t.go) || !Overlap(t.rect, b.rect)) continue;
      faults.push_back("text under a button: " + PathOf(t.go) + " \"" + s + "\" under " + PathOf(b.go));
    }
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    placed(buttons[i], "button");
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      if (IsAncestor(buttons[i].go, buttons[j].go) || IsAncestor(buttons[j].go, buttons[i].go)) continue;
      if (Overlap(buttons[i].rect, buttons[j].rect)) {
        faults.push_back("buttons overlap: " + PathOf(buttons[i].go) + Describe(buttons[i].rect) + " and " +
                         PathOf(buttons[j].go) + Describe(buttons[j].rect));
      }
    }
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  return all;
}

GameObject* ObjectOf(const char* path) { return GameObject::Find(path); }

void ExpectLaidOut(GameObject* root) {
  const std::vector<std::string> faults = LayoutFaults(root);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// "#RRGGBB" or "#RRGGBBAA".
engine::Color HexColor(const std::string& hex) {
  auto byte = [&hex](std::size_t i) { return static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)); };
  return engine::Color::FromBytes(byte(1), byte(3), byte(5), hex.size() >= 9 ? byte(7) : 255);
}

float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The text stands out from the drawing of the picture under it (light on dark or dark on light):
// the sprite's icon colour, or its shape's colour when it has no icon.
void ExpectReadsOn(const engine::Text& text, const GameObject& under) {
  const std::string sprite = under.GetComponent<engine::Image>()->GetSprite();
  std::ifstream file(std::string(ORVANE_ASSETS_DIR) + "/ui/sprites.json");
  const nlohmann::json sprites = nlohmann::json::parse(file);
  ASSERT_TRUE(sprites["sprites"].contains(sprite)) << sprite;
  const nlohmann::json& entry = sprites["sprites"][sprite];
  const engine::Color drawn = HexColor(entry.value("iconColor", entry.value("color", std::string("#FFFFFF"))));
  EXPECT_GT(std::abs(Luminance(drawn) - Luminance(text.GetColor())), 0.4f)
      << "\"" << text.GetText() << "\" does not stand out from " << sprite;
}

// The level map's cell of the player's level, if it is on the screen.
GameObject* CurrentLevelCell(int level) {
  GameObject* map = ObjectOf("MenuCanvas/SafeArea/PageStrip/MainMenuPage/LevelMap");
  if (map == nullptr) return nullptr;
  for (LevelMapItem* item : map->GetComponentsInChildren<LevelMapItem>(false)) {
    if (item->GetLevel() == level) return item->GetGameObject();
  }
  return nullptr;
}

class ScreenLayout : public ::testing::TestWithParam<WindowSize> {
 protected:
  static testing_support::WorldOptions Options(const WindowSize& size, const std::string& dataDir = "") {
    testing_support::WorldOptions options;
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    options.dataDir = dataDir;
    return options;
  }
};

TEST_P(ScreenLayout, TheMenuAtLevelOneAtLevelFiveAndWithoutAdsLeavesNothingCoveredCutOffOrDead) {
  GameWorld game(Options(GetParam()));
  ASSERT_TRUE(game.started);
  struct Case {
    const char* state;
    int level;
    bool adsRemoved;
    int infiniteSeconds;
  };
  const Case cases[] = {
      {"level 1", 1, false, 0},
      {"level 5", 5, false, 0},
      {"ads removed, infinite lives", 5, true, 2 * 3600 + 4 * 60 + 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    game.User().SetUserLevel(c.level);
    game.User().SetAdsRemoved(c.adsRemoved);
    game.User().SetInfiniteLifeTimestamp(c.infiniteSeconds > 0 ? game.Now() + c.infiniteSeconds : 0);
    ASSERT_TRUE(game.OpenScene("MenuScene"));
    game.world.StepSeconds(1.0);
    GameObject* canvas = ObjectOf("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    ExpectLaidOut(canvas);

    // The current level's cell is readable: neither the logo nor the play button covers it.
    GameObject* cell = CurrentLevelCell(c.level);
    ASSERT_NE(cell, nullptr) << "the map shows the player's level";
    const Rect cellRect = engine::RectLayout::GetWorldRect(cell->GetRectTransform());
    for (const char* cover : {"MenuCanvas/SafeArea/PageStrip/MainMenuPage/Logo",
                              "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/PlayButton",
                              "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/LevelProgressContainer"}) {
      const Rect r = engine::RectLayout::GetWorldRect(ObjectOf(cover)->GetRectTransform());
      EXPECT_FALSE(Overlap(cellRect, r)) << cover << " covers the cell of level " << c.level;
    }
    if (c.infiniteSeconds > 0) {
      // The infinite lives' time is among the texts measured above.
      auto* desc = ObjectOf("MenuCanvas/SafeArea/TopBar/LifeBarUI/LifeDesc")->GetComponent<engine::Text>();
      EXPECT_EQ(desc->GetText().size(), 8u) << desc->GetText();
      EXPECT_EQ(desc->GetText().rfind("02:04:", 0), 0u) << desc->GetText();
    }
    // Without ads, the remove-ads button and its caption are gone together.
    GameObject* removeAds = ObjectOf("MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/RemoveAds");
    ASSERT_NE(removeAds, nullptr);
    bool captionShown = false;
    for (engine::Text* t : removeAds->GetComponentsInChildren<engine::Text>(false)) {
      captionShown = captionShown || t->GetText() == "去广告";
    }
    EXPECT_EQ(captionShown, !c.adsRemoved);
  }
}

TEST_P(ScreenLayout, TheLifeBarInTheEnergyLookFitsAndItsCountReads) {
  testing_support::StoredProfile stored([](User& u) { u.EnergyABStatus = 1; });
  GameWorld game(Options(GetParam(), stored.dir.Path().string()));
  ASSERT_TRUE(game.started);
  GameObject* bar = ObjectOf("MenuCanvas/SafeArea/TopBar/LifeBarUI");
  ASSERT_NE(bar, nullptr);
  ExpectLaidOut(bar);
  // The count on the energy icon stands out from the icon's drawing (light on dark or dark on light).
  GameObject* look = GameWorld::Find(bar, "EnergyLook");
  ASSERT_TRUE(look != nullptr && look->ActiveInHierarchy());
  ExpectReadsOn(*GameWorld::Find(look, "EnergyAmount")->GetComponent<engine::Text>(), *look);
}

TEST_P(ScreenLayout, TheHudAndItsPopupsLeaveNothingCoveredOrCutOff) {
  GameWorld game(Options(GetParam()));
  ASSERT_TRUE(game.started);
  game.User().SetUserLevel(2);  // both power-ups locked
  ASSERT_TRUE(game.OpenScene("GameplayScene"));
  game.world.StepSeconds(1.0);
  GameObject* hud = ObjectOf("GameplayCanvas");
  ASSERT_NE(hud, nullptr);
  ExpectLaidOut(hud);

  // The star icon sits inside its panel; the power-up buttons' tutorial hands stay on the screen
  // at the largest of their pulse (0.2 from their resting 0.17).
  const Rect screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  EXPECT_TRUE(Inside(engine::RectLayout::GetWorldRect(GameWorld::Find(hud, "StarIcon")->GetRectTransform()),
                     engine::RectLayout::GetWorldRect(GameWorld::Find(hud, "StarBar")->GetRectTransform())));
  for (const char* name : {"HintPowerUpItemUI", "ShufflePowerUpItemUI"}) {
    const Rect hand = engine::RectLayout::GetWorldRect(
        GameWorld::Find(GameWorld::Find(hud, name), "TutorialHand")->GetRectTransform());
    const float grow = 0.2f / 0.17f;
    const Rect pulsed{hand.x + hand.width * (1 - grow) / 2, hand.y + hand.height * (1 - grow) / 2, hand.width * grow,
                      hand.height * grow};
    EXPECT_TRUE(Inside(pulsed, screen)) << name << " hand " << Describe(pulsed);
  }
  // The locked buttons' unlock levels read on their slots.
  for (const char* name : {"HintPowerUpItemUI", "ShufflePowerUpItemUI"}) {
    GameObject* button = GameWorld::Find(hud, name);
    ExpectReadsOn(*GameWorld::Find(button, "PowerUpRequiredLevelText")->GetComponent<engine::Text>(), *button);
  }
  // The power-up buttons keep a margin from the screen's side edges.
  const float margin = 12.0f * static_cast<float>(engine::Screen::Width()) / 1080.0f;
  for (const char* name : {"HintPowerUpItemUI", "ShufflePowerUpItemUI"}) {
    const Rect r = engine::RectLayout::GetWorldRect(GameWorld::Find(hud, name)->GetRectTransform());
    EXPECT_GE(r.x, margin) << name;
    EXPECT_LE(r.x + r.width, static_cast<float>(engine::Screen::Width()) - margin) << name;
  }

  // The pause popup with its warning, and the failed popup with the UFO Rush bar.
  game.User().SetUserLevel(8);
  game.Config().PauseOneMoreChanceABStatus = 1;
  game.Session().CurrentCrownRushTier = CrownRushTiers::Tier2;
  game.world.SetTimeScale(0.0f);
  game.Popups().ShowPauseGamePopup(std::make_shared<PausePopupArgs>(nullptr, nullptr, nullptr, nullptr, 12));
  PauseGamePopup* pause = game.StepUntilShown<PauseGamePopup>();
  ASSERT_NE(pause, nullptr);
  game.world.StepSeconds(1.0);
  ExpectLaidOut(pause->GetGameObject());
  // Home with a UFO Rush tier at stake brings in the warning that guards it.
  ASSERT_TRUE(game.Tap(pause, "HomeButton"));
  game.world.StepSeconds(1.0);
  GameObject* warning = GameWorld::Find(pause->GetGameObject(), "OneMoreChancePanel");
  ASSERT_TRUE(warning != nullptr && warning->ActiveInHierarchy());
  const Rect home =
      engine::RectLayout::GetWorldRect(GameWorld::Find(pause->GetGameObject(), "HomeButton")->GetRectTransform());
  const Rect panel = engine::RectLayout::GetWorldRect(warning->GetRectTransform());
  EXPECT_FALSE(Overlap(panel, home)) << "the warning's panel " << Describe(panel) << " covers the Home button "
                                     << Describe(home);
  EXPECT_TRUE(
      Inside(panel, {0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())}))
      << "the warning's panel " << Describe(panel) << " is on the screen";
  ExpectLaidOut(pause->GetGameObject());
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.world.SetTimeScale(1.0f);

  game.Popups().ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(
      0, LevelEndPopup::LevelEndPopupType::LevelFail, nullptr, nullptr, nullptr));
  if (game.User().GetUserLevel() > 4) {
    ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  }
  LevelEndPopup* failed = game.StepUntilShown<LevelEndPopup>();
  ASSERT_NE(failed, nullptr);
  game.world.StepSeconds(1.5);
  GameObject* rush = GameWorld::Find(failed->GetGameObject(), "CrownRushPanel");
  ASSERT_TRUE(rush != nullptr && rush->ActiveInHierarchy());
  const Rect header =
      engine::RectLayout::GetWorldRect(GameWorld::Find(failed->GetGameObject(), "Header")->GetRectTransform());
  EXPECT_FALSE(Overlap(engine::RectLayout::GetWorldRect(rush->GetRectTransform()), header))
      << "the UFO Rush bar covers the header";
  ExpectLaidOut(failed->GetGameObject());
}

// The screen rectangle that the active row of match tiles (its tray and its tiles) covers, seen
// through the board camera.
Rect ProjectedRowRect(engine::Camera& camera) {
  GameObject* row = nullptr;
  for (const char* name : {"MatchPoint", "MatchPoint5", "MatchPoint6"}) {
    GameObject* go = ObjectOf(name);
    if (go != nullptr && go->ActiveInHierarchy()) row = go;
  }
  if (row == nullptr) return {};
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (engine::MeshRenderer* renderer : row->GetComponentsInChildren<engine::MeshRenderer>()) {
    const auto* filter = renderer->GetGameObject()->GetComponent<engine::MeshFilter>();
    if (filter == nullptr || filter->GetMesh() == nullptr) continue;
    const engine::Vec3 lo = filter->GetMesh()->BoundsMin();
    const engine::Vec3 hi = filter->GetMesh()->BoundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      const engine::Vec3 p = camera.WorldToScreenPoint(renderer->GetTransform()->TransformPoint(local));
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_P(ScreenLayout, ThePowerUpButtonsLeaveTheRowOfTilesUncovered) {
  struct Case {
    const char* state;
    int adaptiveBanner;
  };
  const Case cases[] = {
      {"with the banner", 0},
      {"with the adaptive banner", 1},
  };
  GameWorld game(Options(GetParam()));
  ASSERT_TRUE(game.started);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    game.User().SetUserLevel(2);
    game.User().SetAdaptiveBannerLatestABStatus(c.adaptiveBanner);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    game.world.StepSeconds(1.0);
    GameObject* cameraObject = ObjectOf("GameCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const Rect row = ProjectedRowRect(*camera);
    ASSERT_GT(row.width, 0.0f) << "the row is drawn";
    GameObject* hud = ObjectOf("GameplayCanvas");
    ASSERT_NE(hud, nullptr);
    for (const char* name : {"HintPowerUpItemUI", "ShufflePowerUpItemUI"}) {
      const Rect button = engine::RectLayout::GetWorldRect(GameWorld::Find(hud, name)->GetRectTransform());
      EXPECT_FALSE(Overlap(row, button)) << name << " " << Describe(button) << " covers the row " << Describe(row);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreenLayout, ::testing::ValuesIn(kWindowSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace orvane
