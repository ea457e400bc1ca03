/*
 * Creates the menu scene's object tree in code: camera, canvas, page strip, tab bar, top bar,
 * flying-icon layer, the five pages, and the scene controller. Each helper builds one part,
 * collects pointers to its children in that component's SceneReferences, and returns what later
 * parts need. The order of the calls matters twice: a part must exist before another takes its
 * pointer, and later siblings are drawn over earlier ones. The pager is created early because the
 * tabs and pages point at it, but gets its own references after they are built. The controller
 * comes last and receives references gathered from several helpers.
 */
#include "game/menu/MenuSceneBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/UiBuilder.h"
#include "game/core/UiLists.h"
#include "game/core/UltraWideScreenScaler.h"
#include "game/gameplay/map/LevelMapBuilder.h"
#include "game/gameplay/map/LevelMapUI.h"
#include "game/gameplay/powerups/PowerUpCollectItemCollector.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/LifeMenuPage.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/MainMenuPage.h"
#include "game/menu/MenuPrefabs.h"
#include "game/menu/MenuSceneController.h"
#include "game/menu/MenuScroll.h"
#include "game/menu/MenuScrollItemUI.h"
#include "game/menu/MenuUI.h"
#include "game/menu/PiggyBankBarUI.h"
#include "game/menu/PlayButtonAnimator.h"
#include "game/menu/QuestWidgetParts.h"
#include "game/monetisation/OfferContent.h"
#include "game/monetisation/StoreMenuPage.h"
#include "game/monetisation/StorePopupTemplates.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/RankingScreens.h"
#include "game/rankings/RankingsContent.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/screens/TeamEventScreens.h"
#include "game/teams/screens/TeamScreensBuilder.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent, with (0, 0) at the bottom left, and a position is the
// offset from the anchor. Something hung from a top anchor therefore has a negative y, and
// something hung from a right anchor a negative x.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
constexpr int kMenuCanvasOrder = 0;
// The bars and the play area are laid out in small local units and scaled up.
constexpr float kTopBarScale = 2.4f;
constexpr float kPlayAreaScale = 2.2f;
// Applied to a side button's holder, so icon and caption grow together: the 60-unit icon becomes
// 132 canvas units wide.
constexpr float kSideButtonScale = 2.2f;
// The tab bar's selection marker sits at +-83.1 local units; this scale puts it under the store
// and main tabs (at +-W / 4.0136 on a 1080-wide canvas).
constexpr float kIndicatorScale = 1080.0f / 4.0136f / 83.1f;
// The bar, the tabs' centres and the selection marker's holder all derive from this height. The
// tabs are 176 high and centred at 100, so 12 units stay free above and below them. A lower bar
// would need smaller tabs.
constexpr float kTabBarHeight = 200.0f;
// The level map fits between the main page's side buttons.
constexpr float kLevelMapWidth = 620.0f;
// The logo stays between the top bar's shop and settings buttons.
constexpr float kLogoWidth = 640.0f;
// Faded, so the page's own buttons and texts read over it.
constexpr float kLevelMapAlpha = 0.55f;
const engine::Color kCaption = engine::Color::FromBytes(255, 255, 255);
const engine::Color kDim = engine::Color::FromBytes(200, 210, 240);
const engine::Color kOnYellow = engine::Color::FromBytes(74, 46, 0);

// An empty object that fills its parent. The helpers use it to put one look or one state under a
// single object, so that it can be switched on or off as a whole.
GameObject* Group(const std::string& name, engine::Transform* parent) {
  return UiBuilder::Stretched(name, parent)->GetGameObject();
}

// A side button of the main page: a round icon with a caption under it, clear of the icon.
constexpr float kCaptionY = -35.0f;
// In the holder's units the icon is centred at 6 and 60 high, so it ends at -24, and the caption
// is centred at -35 and 20 high, so it starts at -25. One unit stays between them. The caption
// belongs to the holder and not to the returned button, so hiding only the button leaves the
// caption on the screen.
engine::Button* SideButton(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 position,
                           const std::string& sprite, const std::string& caption) {
  RectTransform* holder = UiBuilder::Rect(name + "Holder", parent, anchor, position, {76, 72});
  holder->SetLocalScale(engine::Vec3(kSideButtonScale));
  engine::Button* button = UiBuilder::Button(name, holder, kCentre, {0, 6}, {60, 60}, sprite);
  UiBuilder::Label("Caption", holder, kCentre, {0, kCaptionY}, {90, 20}, caption, 14, TextAnchor::MiddleCenter,
                   kCaption);
  return button;
}

// ---- Top bar ----------------------------------------------------------------------------------

LifeBarUI* BuildLifeBar(RectTransform* topBar, RectTransform* flyLayer) {
  // The bar is 150 by 44 local units, or 360 by 105.6 after scaling. Centred 215 from the left and
  // 70 from the top, it covers 35 to 395 across and 17.2 to 122.8 down.
  RectTransform* bar = UiBuilder::Rect("LifeBarUI", topBar, kTopLeft, {215, -70}, {150, 44});
  bar->SetLocalScale(engine::Vec3(kTopBarScale));
  UiBuilder::Image("Background", bar, kCentre, {8, 0}, {134, 36}, "TopBarBackground");
  auto* lifeBar = bar->GetGameObject()->AddComponent<LifeBarUI>();
  LifeBarUI::SceneReferences r;
  // This holder carries both the heart and the bolt. Its rect is the one handed to the bar, so the
  // position stays the same whichever of the two is shown.
  RectTransform* heart = UiBuilder::Rect("LifeImage", bar, kCentre, {-58, 0}, {48, 48});
  r._lifeImageRectTransform = heart;
  GameObject* lifeLook = UiBuilder::Image("LifeLook", heart, kCentre, {0, 0}, {48, 48}, "HeartIcon")->GetGameObject();
  r._lifeParent = lifeLook;
  // The count and the infinite badge are children of the look, so they disappear with it. The
  // digit here is a placeholder that the component can replace through the reference.
  r._lifeAmountText = UiBuilder::Label("LifeAmount", lifeLook->GetTransform(), kCentre, {0, 1}, {40, 30}, "5", 22);
  r._lifeInfiniteImage =
      UiBuilder::Image("LifeInfinite", lifeLook->GetTransform(), kCentre, {0, 1}, {34, 34}, "InfiniteBadge");
  UiBuilder::Label("Infinity", r._lifeInfiniteImage->GetTransform(), kCentre, {0, 0}, {34, 30}, "∞", 24);
  GameObject* energyLook =
      UiBuilder::Image("EnergyLook", heart, kCentre, {0, 0}, {48, 48}, "EnergyIcon")->GetGameObject();
  r._energyParent = energyLook;
  // Dark on the yellow bolt, so the count reads.
  r._energyAmountText = UiBuilder::Label("EnergyAmount", energyLook->GetTransform(), kCentre, {0, 0}, {40, 30}, "10",
                                         20, TextAnchor::MiddleCenter, kOnYellow);
  r._energyInfiniteImage =
      UiBuilder::Image("EnergyInfinite", energyLook->GetTransform(), kCentre, {0, 0}, {34, 34}, "InfiniteBadge");
  UiBuilder::Label("Infinity", r._energyInfiniteImage->GetTransform(), kCentre, {0, 0}, {34, 30}, "∞", 24);
  engine::Text* desc = UiBuilder::Label("LifeDesc", bar, kCentre, {6, 0}, {65, 32}, "", 17);
  r._lifeDescText = desc;
  r._lifeDescTextTran = desc->GetGameObject()->GetRectTransform();
  // In this bar just the plus is a button, while in the gold bar the whole bar is one.
  engine::Button* add = UiBuilder::Button("LifeAddButton", bar, kCentre, {60, 0}, {30, 30}, "AddButtonBack");
  add->OnClick().Subscribe(
      lifeBar, [lifeBar] { lifeBar->OnLifeButtonClicked(static_cast<int>(ShowLifePopupLocations::MainMenu)); });
  r._lifeAddButton = add;
  r._addImage = UiBuilder::Image("AddImage", add->GetTransform(), kCentre, {0, 0}, {30, 30}, "AddButton");
  engine::Text* label = UiBuilder::Label("CollectLifeAmount", bar, kCentre, {0, 0}, {120, 30}, "", 22);
  // The amount text starts hidden, and the bar keeps a reference to it for when something is
  // collected.
  label->GetGameObject()->SetActive(false);
  r._collectLifeAmountText = label;
  // The flying lives are parented to the fly layer and not to the bar. They are therefore not
  // enlarged by the bar's scale and are drawn over the pages.
  GameObject* parent = Group("CollectLifeItems", flyLayer);
  r._collectLifeItemParent = parent;
  r._collectLifeItemContainer = UiBuilder::Rect("Container", parent->GetTransform(), kCentre, {0, 0}, {0, 0});
  // The bar gets template names, not objects. They must be the constants that
  // MenuPrefabs::Register used, because the link between the two is the string alone.
  r._collectLifeItemTemplate = std::string(MenuPrefabs::kLifeCollectItem);
  r._collectInfiniteLifeItemTemplate = std::string(MenuPrefabs::kInfiniteLifeCollectItem);
  r._collectEnergyItemTemplate = std::string(MenuPrefabs::kEnergyCollectItem);
  r._collectInfiniteEnergyItemTemplate = std::string(MenuPrefabs::kInfiniteEnergyCollectItem);
  lifeBar->SetSceneReferences(std::move(r));
  return lifeBar;
}

// Mirrors the life bar at the right edge, with the same size, scale and distance from the corner.
// The root is itself the button, and the component sits on that same object.
GoldBarUI* BuildGoldBar(RectTransform* topBar, RectTransform* flyLayer) {
  engine::Button* barButton = UiBuilder::Button("GoldBarUI", topBar, kTopRight, {-215, -70}, {150, 44}, "");
  // The button's own image is made fully transparent, so what the player sees is the background,
  // coin and plus drawn as its children. The plus is a plain image and has no click of its own.
  barButton->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
  RectTransform* bar = barButton->GetGameObject()->GetRectTransform();
  bar->SetLocalScale(engine::Vec3(kTopBarScale));
  UiBuilder::Image("Background", bar, kCentre, {8, 0}, {134, 36}, "TopBarBackground");
  auto* goldBar = bar->GetGameObject()->AddComponent<GoldBarUI>();
  barButton->OnClick().Subscribe(
      goldBar, [goldBar] { goldBar->OnGoldButtonClicked(static_cast<int>(ShowStoreLocations::MainMenu)); });
  GoldBarUI::SceneReferences r;
  r._goldImage =
      UiBuilder::Image("GoldImage", bar, kCentre, {-58, 0}, {48, 48}, "GoldIcon")->GetGameObject()->GetRectTransform();
  r._goldAmountText = UiBuilder::Label("GoldAmount", bar, kCentre, {6, 0}, {80, 32}, "0", 20);
  UiBuilder::Image("Plus", bar, kCentre, {60, 0}, {30, 30}, "AddButton");
  engine::Text* label = UiBuilder::Label("GoldCollectAmount", bar, kCentre, {0, 0}, {120, 30}, "", 22);
  label->GetGameObject()->SetActive(false);
  r._goldCollectAmountText = label;
  // As with the lives, the flying coins get a full-size parent in the fly layer and an empty
  // container at its centre.
  GameObject* parent = Group("CollectGoldItems", flyLayer);
  r._goldCollectItemParent = parent;
  r._goldCollectItemContainer = UiBuilder::Rect("Container", parent->GetTransform(), kCentre, {0, 0}, {0, 0});
  r._goldCollectItemTemplate = std::string(MenuPrefabs::kGoldCollectItem);
  goldBar->SetSceneReferences(std::move(r));
  return goldBar;
}

// ---- Pages ------------------------------------------------------------------------------------

// A page of the strip: as wide as the canvas, 1.02 page widths from the next.
RectTransform* PageRect(const std::string& name, RectTransform* strip, MenuPages page) {
  // The anchors place the page by fractions of the strip, so the spacing follows the canvas width
  // without further code. LifeMenu is -1 and gets the range -1.02 to -0.02, MainMenu gets 0 to 1,
  // and GuildMenu 1.02 to 2.02. The gap of 0.02 is 21.6 units on a 1080-wide strip.
  RectTransform* rt = UiBuilder::Stretched(name, strip);
  const float offset = 1.02f * static_cast<float>(static_cast<int>(page));
  rt->SetAnchorMin({offset, 0.0f});
  rt->SetAnchorMax({offset + 1.0f, 1.0f});
  // PageReferences looks this group up again, so a page rect has to be made by this function.
  rt->GetGameObject()->AddComponent<engine::CanvasGroup>();
  return rt;
}

// Bundles what the page classes share: which page it is, the pager, the page's canvas group and
// its rect. The rect must come from PageRect, which adds the group.
BaseMenuPage::SceneReferences PageReferences(MenuPages page, MenuUI* pager, RectTransform* rt) {
  return {page, pager, rt->GetGameObject()->GetComponent<engine::CanvasGroup>(), rt};
}

// A page whose feature is not in this build: its title only.
template <class Page>
Page* BuildEmptyPage(const std::string& name, RectTransform* strip, MenuPages page, MenuUI* pager,
                     const std::string& title, const std::string& icon) {
  RectTransform* rt = PageRect(name, strip, page);
  UiBuilder::Label("Title", rt, kTop, {0, -300}, {900, 110}, title, 72);
  UiBuilder::Image("Icon", rt, kCentre, {0, 80}, {420, 420}, icon);
  auto* component = rt->GetGameObject()->AddComponent<Page>();
  component->SetSceneReferences({PageReferences(page, pager, rt)});
  return component;
}

// Carries what BuildMenuScene still needs after the main page is built. The scene controller does
// not exist at that point, so its references are gathered here half filled. The rate button
// travels separately from them because it only needs its click connected.
struct MainPageParts {
  MainMenuPage* page = nullptr;
  MenuSceneController::SceneReferences scene;
  PowerUpCollectItemCollector* playButtonCollector = nullptr;
  engine::Button* rateButton = nullptr;
};

// Builds the middle page and fills the part of the scene controller's references that lives on it.
// Clicks handled by the page are connected here, and those handled by the controller are connected
// later in BuildMenuScene.
MainPageParts BuildMainPage(RectTransform* strip, MenuUI* pager, GoldBarUI* goldBar) {
  MainPageParts parts;
  RectTransform* rt = PageRect("MainMenuPage", strip, MenuPages::MainMenu);
  auto* page = rt->GetGameObject()->AddComponent<MainMenuPage>();
  parts.page = page;
  MenuSceneController::SceneReferences& s = parts.scene;

  // The level map scrolls behind the rest of the page, between the side buttons, and follows the
  // page's height.
  LevelMapUI* map = LevelMapBuilder::Build(rt, kCentre, {0, 0}, kLevelMapWidth, rt);
  map->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(kLevelMapAlpha);

  // The play area: the level badge over the play button, the quest widgets beside them.
  UiBuilder::Label("Logo", rt, kTop, {0, -330}, {kLogoWidth, 150}, "ORVANE", 120, TextAnchor::MiddleCenter,
                   engine::Color::FromBytes(255, 214, 90));
  // The area is laid out in small units: the play button of 170 by 66 appears as 374 by 145.2 on
  // the canvas.
  RectTransform* area = UiBuilder::Rect("PlayArea", rt, kCentre, {0, -40}, {400, 400});
  area->SetLocalScale(engine::Vec3(kPlayAreaScale));
  // The badge, both quest holders and the play button are all created at the area's centre. Their
  // rects are handed on as references, so code that holds them can move them apart.
  RectTransform* badge = UiBuilder::Rect("LevelProgressContainer", area, kCentre, {0, 0}, {150, 150});
  s._levelProgressContainer = badge;
  UiBuilder::Image("Glow", badge, kCentre, {0, 0}, {170, 170}, "LevelGlow");
  UiBuilder::Image("Ring", badge, kCentre, {0, 0}, {140, 140}, "LevelRing");
  engine::Image* fill = UiBuilder::Image("Progress", badge, kCentre, {0, 0}, {140, 140}, "LevelRingFill");
  // The fill is as large as the ring under it and is drawn as a part of a circle, so the level's
  // progress shows as an arc lying exactly on the ring.
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillMethod(engine::Image::FillMethod::Radial360);
  fill->SetFillOrigin(2);
  s._levelCountProgressImage = fill;
  UiBuilder::Image("Inner", badge, kCentre, {0, 0}, {112, 112}, "LevelRingInner");
  UiBuilder::Label("Caption", badge, kCentre, {0, 26}, {100, 24}, "关卡", 18, TextAnchor::MiddleCenter, kDim);
  s._levelCountText = UiBuilder::Label("LevelCount", badge, kCentre, {0, -6}, {110, 50}, "1", 40);
  // The two quest holders are empty here. BuildMenuScene passes them to BuildQuestWidgets once the
  // play button's animator and both top bars exist.
  GameObject* reachQuest = UiBuilder::Rect("ReachLevelQuest", area, kCentre, {0, 0}, {70, 70})->GetGameObject();
  s._reachLevelQuestUI = reachQuest;
  s._reachLevelQuestRectTransform = reachQuest->GetRectTransform();
  GameObject* starQuest = UiBuilder::Rect("CollectStarQuest", area, kCentre, {0, 0}, {70, 70})->GetGameObject();
  s._collectStarQuestUI = starQuest;
  // The star quest's rect is stored under this differently named field. Look here when following
  // the field back to its object.
  s._destroyBricksQuestRectTransform = starQuest->GetRectTransform();
  engine::Button* play = UiBuilder::Button("PlayButton", area, kCentre, {0, 0}, {170, 66}, "PlayButtonPlain");
  UiBuilder::Label("PlayText", play->GetTransform(), kCentre, {0, 2}, {160, 50}, "开始", 34);
  play->OnClick().Subscribe(page, [page] { page->OnPlayButtonClicked(); });
  s._playButton = play->GetGameObject()->GetRectTransform();
  s._playButtonAnimator = play->GetGameObject()->AddComponent<PlayButtonAnimator>();
  // The same collector is returned in parts and stored in the scene references, so the pager and
  // the scene controller work on one object.
  parts.playButtonCollector = play->GetGameObject()->AddComponent<PowerUpCollectItemCollector>();
  s._mainMenuPlayButtonUI = parts.playButtonCollector;

  // The page's own buttons, on the left.
  engine::Button* freeGold = SideButton("FreeGoldAdButton", rt, kLeft, {110, 470}, "FreeGoldButton", "+100");
  freeGold->OnClick().Subscribe(page, [page] { page->OnFreeGoldAdButtonClicked(); });
  // The video badge and the preloader are children of the button, so they scale and hide with it.
  // The page gets both references.
  GameObject* rewarded =
      UiBuilder::Image("RewardedImage", freeGold->GetTransform(), kCentre, {20, 20}, {28, 28}, "VideoBadge")
          ->GetGameObject();
  GameObject* preloader =
      UiBuilder::Image("Preloader", freeGold->GetTransform(), kCentre, {0, 0}, {40, 40}, "Preloader")->GetGameObject();
  // The left column's shop and settings buttons call the page. The two buttons in the top bar that
  // serve the same ends call the scene controller instead.
  engine::Button* store = SideButton("StoreButton", rt, kLeft, {110, 270}, "ShopButton", "商店");
  store->OnClick().Subscribe(page, [page] { page->OnStoreButtonClicked(); });
  engine::Button* settings = SideButton("ProfileButton", rt, kLeft, {110, 70}, "ProfileButton", "设置");
  settings->OnClick().Subscribe(page, [page] { page->OnSettingButtonClicked(); });

  // The side bars of offers and events: left column for offers, right column for the team events,
  // the piggy bank and the remove-ads holder.
  RectTransform* left = UiBuilder::Rect("LeftSideBars", rt, kLeft, {110, -170}, {170, 400});
  // Creates a hidden plain image as the root of a side bar. The content is added to it later by
  // the offer and ranking builders, which BuildMenuScene calls with these objects.
  auto offerBar = [left](const std::string& name, float y, const std::string& sprite) {
    GameObject* go = UiBuilder::Image(name, left, kCentre, {0, y}, {150, 150}, sprite)->GetGameObject();
    go->SetActive(false);
    return go;
  };
  // Two bars share the place at 120 and two the place at -60, so a pair would overlap if both were
  // shown. All four start hidden.
  s._inAppOfferBarUI = offerBar("InAppOfferBarUI", 120, "OfferButton");
  s._inAppOfferRemoveUI = offerBar("InAppOfferRemoveUI", 120, "OfferButton");
  s._specialOfferBarUI = offerBar("SpecialOfferBarUI", -60, "OfferButton");
  s._incrementalOfferBarUI = offerBar("IncrementalOfferBarUI", -60, "OfferButton");
  // The solo tournament's bar under the offers' three slots (placed by the offer content); it
  // shows itself.
  s._tournamentBarUI = offerBar("TournamentBarUI", -405, "EventButton");
  // The helper above hides what it creates, so this bar has to be switched on again.
  s._tournamentBarUI->SetActive(true);

  // The column's centre is 270 above the middle of the page. The leaderboard button at 200 inside
  // it is therefore at 470, level with the free gold button on the left.
  RectTransform* right = UiBuilder::Rect("RightSideBars", rt, kRight, {-110, 270}, {170, 640});
  auto eventBar = [right](const std::string& name, float y, const std::string& sprite) {
    GameObject* go = UiBuilder::Image(name, right, kCentre, {0, y}, {150, 150}, sprite)->GetGameObject();
    go->SetActive(false);
    return go;
  };
  // The team event bars sit above the leaderboard button, clear of it.
  s._guildStarChestBarUI = eventBar("GuildStarChestBarUI", 365, "EventButton");
  // Both team events use the one place at 365. A bar is 150 high and ends at 290, while the
  // leaderboard button's icon reaches up to 200 + 36 * 2.2 = 279.2, so about 11 units stay free.
  s._guildTournamentBarUI = eventBar("GuildTournamentBarUI", 365, "EventButton");
  s._piggyBankBarUI = eventBar("PiggyBankBarUI", 20, "PiggyBankButton");
  {
    // The helper made just a hidden image. The button and the bar component are added to that same
    // object, so the image is what the button shows and all of it is switched together.
    GameObject* piggyBank = s._piggyBankBarUI.Get();
    auto* button = piggyBank->AddComponent<engine::Button>();
    auto* bar = piggyBank->AddComponent<PiggyBankBarUI>();
    bar->SetSceneReferences({button, piggyBank->GetComponent<engine::Image>(), goldBar});
    button->OnClick().Subscribe(bar, &PiggyBankBarUI::OnPiggyBankButtonClicked);
  }
  engine::Button* leaderboard = SideButton("LeaderboardButton", right, kCentre, {0, 200}, "LeaderboardButton", "排行");
  // Stored without a click handler. BuildMenuScene connects it once the controller exists.
  s._leaderboardButton = leaderboard;
  RectTransform* removeAdsHolder = UiBuilder::Rect("RemoveAds", right, kCentre, {0, -190}, {76, 72});
  removeAdsHolder->SetLocalScale(engine::Vec3(kSideButtonScale));
  s._removeAdsRectTransform = removeAdsHolder;
  // Built by hand and not with SideButton, because its caption has to hang from the button. The
  // button itself sits 6 above the holder's centre, so the caption is placed at -35 - 6 = -41 to
  // end up on the same height as the other captions.
  engine::Button* removeAds =
      UiBuilder::Button("RemoveAdsButton", removeAdsHolder, kCentre, {0, 6}, {60, 60}, "RemoveAdsButton");
  // The caption goes with its button: hidden together once the ads are removed.
  UiBuilder::Label("Caption", removeAds->GetTransform(), kCentre, {0, kCaptionY - 6}, {90, 20}, "去广告", 14,
                   TextAnchor::MiddleCenter, kCaption);
  s._removeAdsButton = removeAds;
  // Under them, the button that rates the game on its store page.
  parts.rateButton = SideButton("RateButton", right, kCentre, {0, -390}, "RateButton", "评分");

  MainMenuPage::SceneReferences r;
  r._page = PageReferences(MenuPages::MainMenu, pager, rt);
  r._goldBarUI = goldBar;
  r._freeGoldAdButton = freeGold;
  r._freeGoldAdRewardedImage = rewarded;
  r._freeGoldAdPreloader = preloader;
  page->SetSceneReferences(std::move(r));
  return parts;
}

// Needs the life bar, the team page and the lives tab to exist already. The header's decorations
// are also appended to the last two lists, through which the caller passes them to the pager.
LifeMenuPage* BuildLifePage(RectTransform* strip, MenuUI* pager, LifeBarUI* lifeBar, GuildMenuPage* guildPage,
                            RectTransform* tabBadgeParent, std::vector<engine::Ref<GameObject>>& lifeParents,
                            std::vector<engine::Ref<GameObject>>& energyParents) {
  RectTransform* rt = PageRect("LifeMenuPage", strip, MenuPages::LifeMenu);
  auto* page = rt->GetGameObject()->AddComponent<LifeMenuPage>();
  LifeMenuPage::SceneReferences r;
  r._page = PageReferences(MenuPages::LifeMenu, pager, rt);
  r._lifeBarUI = lifeBar;
  r._guildMenuPage = guildPage;
  r._lifeInventoryItemPrefab = std::string(MenuPrefabs::kLifeInventoryItem);

  // The header (below the scene's top buttons), its decorations of both looks and the gift count.
  RectTransform* header =
      UiBuilder::Image("Header", rt, kTop, {0, -375}, {940, 150}, "PageHeader")->GetGameObject()->GetRectTransform();
  r._headerText = UiBuilder::Label("HeaderText", header, kCentre, {0, 0}, {640, 120}, "", 62);
  // One pass for each end of the header. Each adds a heart and a bolt on the same spot and files
  // them in separate lists, so one look can be shown at both ends and the other hidden.
  for (float x : {-390.0f, 390.0f}) {
    r._getFreeLivesParents.emplace_back(
        UiBuilder::Image("LivesDecoration", header, kCentre, {x, 0}, {100, 100}, "HeartIcon")->GetGameObject());
    r._getFreeEnergyParents.emplace_back(
        UiBuilder::Image("EnergyDecoration", header, kCentre, {x, 0}, {100, 100}, "EnergyIcon")->GetGameObject());
  }
  GameObject* countParent =
      UiBuilder::Image("SelectLifeCount", header, kCentre, {300, 50}, {80, 80}, "CountBadge")->GetGameObject();
  r._selectLifeCountParent = countParent;
  r._selectLifeCountText = UiBuilder::Label("Count", countParent->GetTransform(), kCentre, {0, 0}, {80, 70}, "", 42);
  // The second count badge hangs on the lives tab and not on this page, so it stays in the tab bar
  // when the strip moves the page away. At 45 from the tab's centre and 60 wide it reaches to 75,
  // inside the tab's half width of 88.
  GameObject* tabCount =
      UiBuilder::Image("UnselectLifeCount", tabBadgeParent, kCentre, {45, 45}, {60, 60}, "CountBadge")->GetGameObject();
  r._unselectLifeCountParent = tabCount;
  r._unselectLifeCountText = UiBuilder::Label("Count", tabCount->GetTransform(), kCentre, {0, 0}, {60, 50}, "", 34);

  // No gift, in a team: ask the team.
  GameObject* empty = Group("EmptyLifeState", rt);
  // This state, the two join states and the gift list are full-page groups lying on each other.
  // None is hidden here. The page gets a reference to each of the four, so it can show the one
  // that applies.
  r._emptyLifeStateParent = empty;
  UiBuilder::Image("Icon", empty->GetTransform(), kCentre, {0, 250}, {380, 380}, "EmptyLivesIcon");
  r._emptyLifeStateDescriptionText =
      UiBuilder::Label("Description", empty->GetTransform(), kCentre, {0, -60}, {900, 200}, "", 48);
  r._askLivesButton =
      UiBuilder::Button("AskLivesButton", empty->GetTransform(), kCentre, {0, -290}, {560, 150}, "ButtonGreen");
  UiBuilder::Label("Text", r._askLivesButton->GetTransform(), kCentre, {0, 0}, {520, 130}, "Ask Lives", 56);
  r._askEnergyButton =
      UiBuilder::Button("AskEnergyButton", empty->GetTransform(), kCentre, {0, -290}, {560, 150}, "ButtonGreen");
  UiBuilder::Label("Text", r._askEnergyButton->GetTransform(), kCentre, {0, 0}, {520, 130}, "Ask Energy", 56);
  r._askLivesButton->OnClick().Subscribe(page, [page] { page->OnAskLivesButtonClicked(); });
  // The lives button and the energy button are on the same spot and call the same handler, so that
  // handler serves both looks.
  r._askEnergyButton->OnClick().Subscribe(page, [page] { page->OnAskLivesButtonClicked(); });

  // No gift, not in a team: join one (with the first-join gold, or without).
  auto joinState = [page, rt](const std::string& name) {
    // Builds what the two join states have in common. Each call makes its own icon and button, and
    // both buttons lead to the same handler.
    GameObject* state = Group(name, rt);
    UiBuilder::Image("Icon", state->GetTransform(), kCentre, {0, 250}, {380, 380}, "JoinTeamIcon");
    engine::Button* join =
        UiBuilder::Button("JoinButton", state->GetTransform(), kCentre, {0, -290}, {560, 150}, "ButtonBlue");
    UiBuilder::Label("Text", join->GetTransform(), kCentre, {0, 0}, {520, 130}, "Join Team", 56);
    join->OnClick().Subscribe(page, [page] { page->OnJoinGuildButtonClicked(); });
    return state;
  };
  GameObject* withGold = joinState("NotJoinedWithGoldState");
  r._notJoinedWithGoldStateParent = withGold;
  // The description is added to the state with gold, and its reference is the one the page
  // receives. The other state has just its icon and button.
  r._notJoinedStateDescriptionText =
      UiBuilder::Label("Description", withGold->GetTransform(), kCentre, {0, -60}, {900, 200}, "", 48);
  GameObject* withoutGold = joinState("NotJoinedWithoutGoldState");
  r._notJoinedWithoutGoldStateParent = withoutGold;

  // Gifts: the list.
  GameObject* enough = Group("EnoughLifeState", rt);
  r._enoughLifeStateParent = enough;
  RectTransform* view =
      UiBuilder::Rect("LifeInventoryScrollView", enough->GetTransform(), kCentre, {0, -60}, {920, 1080});
  // Clips the rows to the view while the list scrolls under it.
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.12f));
  // The content is 900 wide with 10 of padding at each side, which leaves 880, the width of the
  // gift row in MenuPrefabs. Change the two together.
  const VerticalListParts listParts = BuildVerticalListContent(view, 900, 20.0f, {10, 10, 10, 10});
  RectTransform* content = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  r._lifeInventoryScrollView = scroll;
  r._lifeInventoryContainer = content;

  // The decorations are copied to the caller's lists before r is moved into the page, because
  // afterwards r no longer holds them. The page and the pager then refer to the same objects.
  for (const auto& go : r._getFreeLivesParents) lifeParents.push_back(go);
  for (const auto& go : r._getFreeEnergyParents) energyParents.push_back(go);
  page->SetSceneReferences(std::move(r));
  return page;
}

// ---- Tab bar ----------------------------------------------------------------------------------

struct TabSpec {
  std::string name;
  std::string icon;
  std::string caption;
  // A pointer to the pager's method, so the tabs can be listed as a table and one function can
  // connect them all.
  void (MenuUI::*onClick)();
};

// Builds one tab and returns its item. The last two parameters are optional outputs: pass null for
// a tab whose caption or rect nobody needs.
MenuScrollItemUI* BuildTab(RectTransform* bar, MenuUI* pager, const TabSpec& spec, engine::Text** captionOut,
                           RectTransform** badgeHolder) {
  // Opaque, so a tab resting on another hides it.
  engine::Button* button =
      UiBuilder::Button(spec.name, bar, {0.5f, 0.0f}, {0, kTabBarHeight / 2}, {176, 176}, "TabPlate");
  RectTransform* rt = button->GetGameObject()->GetRectTransform();
  auto* item = rt->GetGameObject()->AddComponent<MenuScrollItemUI>();
  MenuScrollItemUI::SceneReferences r;
  r._rectTransform = rt;
  // The two looks are stacked groups. The unselected one has a dimmed icon of 96, the selected one
  // a plate and an icon of 118. The caption below them belongs to neither, so it is shown in both
  // states.
  GameObject* plain = Group("Unselect", rt);
  UiBuilder::Image("Icon", plain->GetTransform(), kCentre, {0, 14}, {96, 96}, spec.icon, kDim);
  GameObject* selected = Group("Select", rt);
  UiBuilder::Image("Plate", selected->GetTransform(), kCentre, {0, 8}, {168, 168}, "TabSelected");
  RectTransform* icon = UiBuilder::Image("Icon", selected->GetTransform(), kCentre, {0, 22}, {118, 118}, spec.icon)
                            ->GetGameObject()
                            ->GetRectTransform();
  engine::Text* caption = UiBuilder::Label("Caption", rt, kCentre, {0, -60}, {176, 44}, spec.caption, 32,
                                           TextAnchor::MiddleCenter, kCaption);
  r._selectParent = selected;
  r._unselectParent = plain;
  r._selectIcon = icon;
  item->SetSceneReferences(std::move(r));
  // The method pointer is copied so that the click handler does not refer to spec, which belongs
  // to an array local to BuildMenuScene and is gone when the player taps.
  auto method = spec.onClick;
  button->OnClick().Subscribe(pager, [pager, method] { (pager->*method)(); });
  if (captionOut != nullptr) *captionOut = caption;
  if (badgeHolder != nullptr) *badgeHolder = rt;
  return item;
}

}  // namespace

// Call order to keep: the tabs before the pages that put something on them, the top bars before
// the pages that take them, the team page before the leaderboard and lives pages, and the
// references of the pager and controller after all of these.
void BuildMenuScene(const engine::Scene&) {
  GameObject* camera = GameObject::Create("MenuCamera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();

  engine::Canvas* canvas = UiBuilder::Canvas("MenuCanvas", nullptr, kMenuCanvasOrder);
  RectTransform* canvasRect = canvas->GetGameObject()->GetRectTransform();
  auto* canvasScaler = canvas->GetGameObject()->AddComponent<UltraWideScreenScaler>();
  canvasScaler->SetSceneReferences({canvas});
  canvasScaler->_ultraWideReferenceResolution = UltraWideScreenScaler::kGameUltraWideReferenceResolution;
  // This group covers the whole canvas, unlike the groups of the single pages, and is handed to
  // the scene controller.
  auto* canvasGroup = canvas->GetGameObject()->AddComponent<engine::CanvasGroup>();
  UiBuilder::Stretched("Background", canvasRect)
      ->GetGameObject()
      ->AddComponent<engine::Image>()
      ->SetSprite("MenuBackground");
  UiBuilder::Image("BackgroundGlow", canvasRect, kCentre, {0, 150}, {1500, 1500}, "MenuBackgroundGlow");
  // The background and its glow are children of the canvas, so they fill the whole screen. The
  // strip and the bars go under this rect and keep to the safe area.
  RectTransform* safe = UiBuilder::Stretched("SafeArea", canvasRect);
  safe->GetGameObject()->AddComponent<engine::SafeArea>();

  // The page strip under everything else of the menu.
  RectTransform* strip = UiBuilder::Stretched("PageStrip", safe);
  // The pager sits on an object of its own outside the canvas. Tabs and pages keep its pointer
  // from now on, though its references are not set until they are all built.
  GameObject* pagerObject = GameObject::Create("MenuUI");
  auto* pager = pagerObject->AddComponent<MenuUI>();
  pagerObject->AddComponent<MenuScroll>()->SetSceneReferences({camera->GetComponent<engine::Camera>()});

  // The tab bar, built first so the lives page can put its count on the lives tab.
  RectTransform* bottomBar = UiBuilder::Rect("BottomBar", safe, {0.5f, 0.0f}, {0, 0}, {0, kTabBarHeight});
  // The anchors span the parent's width, so the size of 0 means no extra width and the bar is as
  // wide as the safe area. With the pivot at the bottom, the height grows upwards from the edge.
  bottomBar->SetAnchorMin({0.0f, 0.0f});
  bottomBar->SetAnchorMax({1.0f, 0.0f});
  bottomBar->SetPivot({0.5f, 0.0f});
  UiBuilder::Stretched("Background", bottomBar)
      ->GetGameObject()
      ->AddComponent<engine::Image>()
      ->SetSprite("TabBarBackground");
  // The marker's holder puts the marker's resting height (26 local units) at the bar's top edge.
  RectTransform* indicatorHolder = UiBuilder::Rect("IndicatorHolder", bottomBar, {0.5f, 0.0f},
                                                   {0, kTabBarHeight - 26.0f * kIndicatorScale - 6.0f}, {0, 0});
  // The scale is 1080 / 4.0136 / 83.1, about 3.238. The holder is at 200 - 84.2 - 6 = 109.8, and
  // the marker 26 local units above it is centred at 194. Its scaled height of 11.3 makes it end
  // just under the bar's top at 200.
  indicatorHolder->SetLocalScale(engine::Vec3(kIndicatorScale));
  RectTransform* indicator =
      UiBuilder::Image("Indicator", indicatorHolder, kCentre, {83.1f, 26.0f}, {50, 3.5f}, "TabIndicator")
          ->GetGameObject()
          ->GetRectTransform();
  engine::Text* lifeTabCaption = nullptr;
  RectTransform* lifeTab = nullptr;
  RectTransform* leaderboardTab = nullptr;
  // The order is that of the page list: a tab's index is its MenuPages value plus 2, so the store
  // is 0 and the main page 2. The loop below and the use of tabItems[3] rely on these indices.
  const std::array<TabSpec, 5> tabs = {{
      {"StoreTab", "TabIconShop", "Shop", &MenuUI::OnStoreMenuPageButtonClicked},
      {"LifeTab", "TabIconLives", "Lifes", &MenuUI::OnLifeMenuPageButtonClicked},
      {"MainTab", "TabIconHome", "Home", &MenuUI::OnMainMenuPageButtonClicked},
      {"GuildTab", "TabIconTeam", "Team", &MenuUI::OnGuildMenuPageButtonClicked},
      {"LeaderboardTab", "TabIconRanks", "Ranks", &MenuUI::OnLeaderboardMenuPageButtonClicked},
  }};
  // Sized in advance, because the loop fills it by index and not from front to back.
  std::vector<engine::Ref<MenuScrollItemUI>> tabItems(tabs.size());
  // Drawn in this order, so the tabs that rest on the store and main tabs lie under them.
  for (std::size_t i : {1u, 3u, 4u, 0u, 2u}) {
    // The lives tab and the leaderboard tab give out their rects, because those two pages put
    // something on their tab. The lives tab also gives out its caption, which goes to the pager.
    RectTransform** badgeHolder = i == 1 ? &lifeTab : i == 4 ? &leaderboardTab : nullptr;
    tabItems[i] = BuildTab(bottomBar, pager, tabs[i], i == 1 ? &lifeTabCaption : nullptr, badgeHolder);
  }

  // The top bar and the layer the flying icons cross, above the pages.
  RectTransform* topBar = UiBuilder::Stretched("TopBar", safe);
  // A child of the canvas created after the safe area, so the icons are drawn over the pages and
  // both bars and are not bound to the safe area.
  RectTransform* flyLayer = UiBuilder::Stretched("CollectItems", canvasRect);
  LifeBarUI* lifeBar = BuildLifeBar(topBar, flyLayer);
  GoldBarUI* goldBar = BuildGoldBar(topBar, flyLayer);
  RectTransform* powerUpItems = UiBuilder::Stretched("CollectPowerUpItems", flyLayer);

  // The pages, in list-index order.
  RectTransform* storeRect = PageRect("StoreMenuPage", strip, MenuPages::StoreMenu);
  auto* storePage = StorePopupTemplates::BuildStoreMenuPage(
      storeRect, PageReferences(MenuPages::StoreMenu, pager, storeRect), goldBar);
  // The team page is built before the leaderboard and lives pages, as both take its pointer. It
  // also takes the team tab's item, so the tab loop must have run.
  RectTransform* guildRect = PageRect("GuildMenuPage", strip, MenuPages::GuildMenu);
  auto* guildPage = TeamScreensBuilder::BuildGuildMenuPage(
      guildRect, PageReferences(MenuPages::GuildMenu, pager, guildRect), tabItems[3].Get(), goldBar);
  RectTransform* leaderboardRect = PageRect("LeaderboardMenuPage", strip, MenuPages::LeaderboardMenu);
  auto* leaderboardPage =
      BuildLeaderboardMenuPage(leaderboardRect, PageReferences(MenuPages::LeaderboardMenu, pager, leaderboardRect),
                               goldBar, guildPage, leaderboardTab);
  std::vector<engine::Ref<GameObject>> lifeParents;
  std::vector<engine::Ref<GameObject>> energyParents;
  LifeMenuPage* lifePage = BuildLifePage(strip, pager, lifeBar, guildPage, lifeTab, lifeParents, energyParents);
  MainPageParts main = BuildMainPage(strip, pager, goldBar);
  // Fills the two empty quest holders of the main page. They get the bars and the play button's
  // animator, which is why this follows both.
  BuildQuestWidgets(main.scene._reachLevelQuestUI.Get(), main.scene._collectStarQuestUI.Get(), goldBar, lifeBar,
                    main.scene._playButtonAnimator.Get());

  // The scene's settings button, under the gold bar.
  engine::Button* settings =
      UiBuilder::Button("SettingsButton", topBar, kTopRight, {-90, -200}, {120, 120}, "SettingsButton");
  // The shop and settings buttons are centred 200 from the top and 120 high, so they start at 140,
  // just below the top bars, which end at 122.8.
  engine::Button* shop = UiBuilder::Button("ShopButton", topBar, kTopLeft, {90, -200}, {120, 120}, "BundleButton");

  MenuUI::SceneReferences pagerRefs;
  pagerRefs._scrollRectTransform = strip;
  pagerRefs._canvasRectTransform = canvasRect;
  pagerRefs._bottomBarRectTransform = bottomBar;
  pagerRefs._indicatorRectTransform = indicator;
  // The list has to follow the MenuPages values from store to leaderboard, since a page's index is
  // its value plus 2. The order in which the pages were created above is a different one and does
  // not matter here.
  pagerRefs._menuPageList = {storePage, lifePage, main.page, guildPage, leaderboardPage};
  pagerRefs._menuScrollItemUIList = tabItems;
  pagerRefs._lifeMenuScrollItemText = lifeTabCaption;
  pagerRefs._lifeParents = lifeParents;
  pagerRefs._energyParents = energyParents;
  pagerRefs._collectItemsParent = powerUpItems;
  // The pager gets two collectors: this one on the layer for power-up items, and the play button's
  // own, made with the main page.
  pagerRefs._mainMenuPageButtonUI = powerUpItems->GetGameObject()->AddComponent<PowerUpCollectItemCollector>();
  pagerRefs._mainMenuPlayButtonUI = main.playButtonCollector;
  pager->SetSceneReferences(std::move(pagerRefs));

  auto* controller = GameObject::Create("MenuSceneController")->AddComponent<MenuSceneController>();
  // Starts from the references gathered by the main page and adds those that belong to the rest of
  // the scene.
  MenuSceneController::SceneReferences s = main.scene;
  s._shopButton = shop;
  s._settingsButton = settings;
  s._canvasGroup = canvasGroup;
  s._goldBarUI = goldBar;
  s._lifeBarUI = lifeBar;
  s._menuUI = pager;
  shop->OnClick().Subscribe(controller,
                            [controller] { controller->OnStoreButtonClicked(ShowStoreLocations::MainMenu); });
  settings->OnClick().Subscribe(controller, [controller] { controller->OnSettingButtonClicked(); });
  // These three buttons were built with the main page, but their handlers are methods of the
  // controller, so they are connected here.
  s._leaderboardButton->OnClick().Subscribe(controller, [controller] { controller->OnLeaderboardClicked(); });
  s._removeAdsButton->OnClick().Subscribe(controller, [controller] { controller->OnRemoveAdsButtonClicked(); });
  main.rateButton->OnClick().Subscribe(controller, [controller] { controller->OnRateusButtonClicked(); });
  // The side bars were hidden images until now. The offer, team event and tournament builders
  // receive them together with the top bars and the pages they depend on.
  OfferContent::BuildSideBars({s._inAppOfferBarUI.Get(), s._inAppOfferRemoveUI.Get(), s._specialOfferBarUI.Get(),
                               s._incrementalOfferBarUI.Get()},
                              goldBar, lifeBar);
  OfferContent::BuildSubscriptionBar(topBar, flyLayer, goldBar, lifeBar);
  TeamEventScreens::BuildMenuBars(s._guildStarChestBarUI.Get(), s._guildTournamentBarUI.Get(), pager, guildPage,
                                  goldBar, lifeBar);
  RankingScreens::BuildTournamentBar(s._tournamentBarUI.Get(), goldBar);
  // This has to stay last, because the calls above still read the bars and buttons from s and the
  // move takes its contents away.
  controller->SetSceneReferences(std::move(s));
}

}  // namespace orvane
