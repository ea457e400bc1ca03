/*
 * Builds the interface of the team events in code: the popups, the rows of their lists and two
 * menu bar buttons. Register ties each prefab name to a builder and gives the popup names to the
 * PopupController; the row names reach the popups as item templates instead. A builder adds its
 * component to the root before making the buttons that subscribe to it, then creates the children
 * and, where the component takes scene references, moves them over in one piece at the end.
 * BuildMenuBars is a separate path that fills slots which already exist.
 */
#include "game/teams/screens/TeamEventScreens.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/Material.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/PopupController.h"
#include "game/core/UiBuilder.h"
#include "game/core/UiLists.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/menu/MenuUI.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/screens/GoldHelpPopup.h"
#include "game/teams/screens/GuildChestMemberItem.h"
#include "game/teams/screens/GuildJoinStarChestPopup.h"
#include "game/teams/screens/GuildJoinStarTournamentPopup.h"
#include "game/teams/screens/GuildStarChestBarUI.h"
#include "game/teams/screens/GuildStarChestPopup.h"
#include "game/teams/screens/GuildStarChestRewardPopup.h"
#include "game/teams/screens/GuildTournamentBarUI.h"
#include "game/teams/screens/GuildTournamentMemberItem.h"
#include "game/teams/screens/GuildTournamentPopup.h"
#include "game/teams/screens/GuildTournamentTeamItem.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent, with x from its left and y from its bottom. A position is
// an offset from the anchor, so children of kTop go down with negative y and children of kRight go
// left with negative x.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
// The chest and tournament popups are laid out at twice the reference resolution and shown at
// half size, so their list positions and sizes read in those units.
constexpr Vec2 kDoubleResolution{2160, 3840};
const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130);
const engine::Color kGoldText = engine::Color::FromBytes(255, 214, 90);
const engine::Color kShadow = engine::Color(0, 0, 0, 0.35f);
// The index is the rank minus one: gold, silver and bronze for ranks 1, 2 and 3.
const engine::Color kMedals[] = {engine::Color::FromBytes(255, 200, 40), engine::Color::FromBytes(200, 205, 215),
                                 engine::Color::FromBytes(205, 127, 50)};

// Makes a node stretched over its parent, so a child anchored inside it has the same coordinates
// as one placed directly in the parent. This lets a set of parts be shown or hidden through one
// object without changing the layout numbers.
GameObject* Group(const std::string& name, engine::Transform* parent) {
  return UiBuilder::Stretched(name, parent)->GetGameObject();
}

// The content of a popup drawn at twice the reference resolution.
RectTransform* DoubleContent(GameObject& root) {
  // The 2160 by 3840 area scaled by 0.5 covers 1080 by 1920 units of the root. The scale sits on
  // this child, so parts placed directly under the root would not be halved.
  RectTransform* content = UiBuilder::Rect("Content", root.GetTransform(), kCentre, {0, 0}, kDoubleResolution);
  content->SetLocalScale(engine::Vec3(0.5f));
  return content;
}

// Serves the two double-size popups, which place it from the top edge; the other popups make their
// own close button from the centre.
engine::Button* CloseButton(RectTransform* parent, Vec2 position, float size) {
  return UiBuilder::Button("CloseButton", parent, kTop, position, {size, size}, "CloseButton");
}

// Starts hidden. The callers build it after the lists and buttons, so it is a later sibling and
// draws over them.
GameObject* Preloader(RectTransform* parent, float size) {
  GameObject* go = UiBuilder::Image("Preloader", parent, kCentre, {0, 0}, {size, size}, "Preloader")->GetGameObject();
  go->SetActive(false);
  return go;
}

struct Warning {
  GameObject* parent;
  engine::Text* text;
};
// The panel and text sizes follow from the width: 1400 gives a panel of 1400 by 560 with a text
// box of 1260 by 490. The text starts empty, and the whole panel starts hidden.
Warning BuildWarning(RectTransform* parent, float width, int fontSize) {
  GameObject* warning =
      UiBuilder::Image("Warning", parent, kCentre, {0, 0}, {width, width * 0.4f}, "InfoPanel")->GetGameObject();
  engine::Text* text =
      UiBuilder::Label("WarningText", warning->GetTransform(), kCentre, {0, 0}, {width * 0.9f, width * 0.35f}, "",
                       fontSize, TextAnchor::MiddleCenter, kDarkText);
  warning->SetActive(false);
  return {warning, text};
}

// A vertical list: a masked viewport anchored at the top of `parent` (its pivot at its top) whose
// content grows with its rows.
struct List {
  engine::ScrollRect* scroll;
  RectTransform* rect;
  RectTransform* content;
};
// The width passed to the content is that of the viewport, so a caller sets both with one size.
// The returned pointers are not owned by the List; the objects belong to the scene tree under the
// parent.
List BuildList(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size, float spacing) {
  RectTransform* view = UiBuilder::Rect(name, parent, kTop, position, size);
  // With the pivot on the top edge, the position names where the list starts and a change of
  // height moves only its bottom. At y -1110 and height 2300, the list ends at y -3410.
  view->SetPivot({0.5f, 1.0f});
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  // Black at 15 percent opacity gives the viewport a faint tint behind its rows.
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.15f));
  const VerticalListParts listParts = BuildVerticalListContent(view, size.x, spacing, {10, 10, 10, 10});
  RectTransform* content = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  return {scroll, view, content};
}

// Creates a new material on each call and sets its outline colour alone; sharing between rows is
// done by Materials.
std::shared_ptr<engine::Material> TextMaterial(const std::string& name, const engine::Color& outline) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor("_OutlineColor", outline);
  return material;
}

// ---- Star chest --------------------------------------------------------------------------------

void BuildGuildChestMemberItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  // The row is 100 units narrower than the 1900 wide list that holds it.
  rt->SetSizeDelta({1800, 170});
  auto* item = root.AddComponent<GuildChestMemberItem>();
  GuildChestMemberItem::SceneReferences r;
  r._backgroundImage = UiBuilder::Image("Background", rt, kCentre, {0, 0}, {1800, 170}, "White");
  r._rankText = UiBuilder::Label("RankText", rt, kLeft, {110, 0}, {160, 120}, "", 70);
  // The medals stand at the same point as the rank text, so a row needs either a medal or the
  // number. They are stored in rank order: _rankImages[0] carries the label 1, and _rankImages[2]
  // the label 3.
  for (int i = 0; i < 3; ++i) {
    engine::Image* medal =
        UiBuilder::Image("Medal" + std::to_string(i + 1), rt, kLeft, {110, 0}, {120, 120}, "Circle", kMedals[i]);
    // The number is a child of the medal, so it is hidden and shown together with it.
    UiBuilder::Label("Rank", medal->GetTransform(), kCentre, {0, 0}, {120, 110}, std::to_string(i + 1), 64,
                     TextAnchor::MiddleCenter, kDarkText);
    medal->GetGameObject()->SetActive(false);
    r._rankImages.emplace_back(medal);
  }
  engine::Text* nickname =
      UiBuilder::Label("NicknameText", rt, kLeft, {279.6f, 0}, {900, 90}, "", 64, TextAnchor::MiddleLeft);
  // A pivot on the left edge makes x 279.6 the start of the name instead of its middle. The box
  // then runs to 1179.6, short of the star icon placed at 1800 - 330 = 1470.
  nickname->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  r._nicknameText = nickname;
  // The two titles share one place below the name, so showing both at once would print them over
  // each other. Both groups start hidden.
  GameObject* leader = Group("LeaderParent", rt);
  engine::Text* leaderTitle = UiBuilder::Label("LeaderTitle", leader->GetTransform(), kLeft, {279.6f, -45}, {600, 60},
                                               "Leader", 44, TextAnchor::MiddleLeft);
  leaderTitle->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  leader->SetActive(false);
  GameObject* coLeader = Group("CoLeaderParent", rt);
  engine::Text* coLeaderTitle = UiBuilder::Label("CoLeaderTitle", coLeader->GetTransform(), kLeft, {279.6f, -45},
                                                 {600, 60}, "Co-Leader", 44, TextAnchor::MiddleLeft);
  coLeaderTitle->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  coLeader->SetActive(false);
  r._leaderParent = leader;
  r._coLeaderParent = coLeader;
  r._leaderTitleText = leaderTitle;
  r._coLeaderTitleText = coLeaderTitle;
  // This icon is the same for each member, so it is not among the references; the count beside it
  // is.
  UiBuilder::Image("StarIcon", rt, kRight, {-330, 0}, {110, 110}, "StarIcon");
  r._collectedStarCountText =
      UiBuilder::Label("StarCountText", rt, kRight, {-150, 0}, {240, 100}, "0", 64, TextAnchor::MiddleCenter);
  // The references are moved out here, so r must not be used after this line.
  item->SetSceneReferences(std::move(r));
}

// Builds the star chest popup in double-resolution units: badge and name at the top, then the
// progress bar, then the title or claim button, and the member list below. The sections are
// separate groups so the popup can switch them independently.
void BuildGuildStarChestPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* content = DoubleContent(root);
  auto* popup = root.AddComponent<GuildStarChestPopup>();
  // The panel is made first because siblings draw in creation order; made later, it would cover
  // the parts below.
  UiBuilder::Image("Panel", content, kCentre, {0, -60}, {2060, 3500}, "PopupBackground");
  GuildStarChestPopup::SceneReferences r;
  r._badgeImage = UiBuilder::Image("Badge", content, kTop, {0, -300}, {260, 260}, "GuildBadge1");
  r._guildNameText = UiBuilder::Label("GuildNameText", content, kTop, {0, -490}, {1500, 120}, "", 90,
                                      TextAnchor::MiddleCenter, kDarkText);

  // Holds the chest icon, the bar and its text, so one switch hides the whole progress section.
  GameObject* progress = Group("ProgressParent", content);
  UiBuilder::Image("StarChest", progress->GetTransform(), kTop, {-820, -650}, {200, 200}, "StarChestClosed");
  UiBuilder::Image("ProgressBack", progress->GetTransform(), kTop, {80, -650}, {1500, 110}, "PanelDark");
  // The fill is 20 units smaller than its background in each direction, which leaves a border of
  // 10 units around it when both share a centre.
  engine::Image* fill = UiBuilder::FillBar("ProgressFill", progress->GetTransform(), "TimerFill", {80, 0}, {1480, 90});
  // The fill is moved to the top anchor to line up with its background at (80, -650). The anchored
  // position is set last because its meaning depends on the anchors; with the old anchors the same
  // numbers would name another point.
  fill->GetGameObject()->GetRectTransform()->SetAnchorMin(kTop);
  fill->GetGameObject()->GetRectTransform()->SetAnchorMax(kTop);
  fill->GetGameObject()->GetRectTransform()->SetAnchoredPosition({80, -650});
  r._remainingProgressImage = fill;
  r._remainingProgressText =
      UiBuilder::Label("RemainingProgressText", progress->GetTransform(), kTop, {80, -650}, {1400, 100}, "", 70);
  r._progressParent = progress;

  // The title of the active state and the claim button below occupy the same band of the popup.
  // Neither group is hidden here, so choosing between them is left to the popup component.
  GameObject* active = Group("ActiveStateParent", content);
  UiBuilder::Label("Title", active->GetTransform(), kTop, {0, -830}, {1800, 110}, "Team Star Chest", 80,
                   TextAnchor::MiddleCenter, kDarkText);
  r._activeStateParent = active;
  GameObject* claim = Group("ClaimStateParent", content);
  engine::Button* claimButton =
      UiBuilder::Button("ClaimButton", claim->GetTransform(), kTop, {0, -880}, {760, 190}, "ButtonGreen");
  UiBuilder::Label("Caption", claimButton->GetTransform(), kCentre, {0, 0}, {700, 160}, "Claim", 90);
  // The handler is subscribed on the popup component, which is why the component is added before
  // any of its buttons.
  claimButton->OnClick().Subscribe(popup, &GuildStarChestPopup::OnClaimGuildStarChestRewardButtonClicked);
  r._claimGuildChestRewardButton = claimButton;
  r._claimStateParent = claim;

  // A plain white image tinted with black at 35 percent opacity. It is created before the two
  // progress texts so that it lies behind them.
  r._transparentShadow =
      UiBuilder::Image("TransparentShadow", content, kTop, {0, -1080}, {1900, 330}, "White", kShadow)->GetGameObject();
  r._progressText = UiBuilder::Label("ProgressText", content, kTop, {0, -990}, {1500, 120}, "", 84,
                                     TextAnchor::MiddleCenter, kDarkText);
  r._progressDescText = UiBuilder::Label("ProgressDescText", content, kTop, {0, -1170}, {1800, 110}, "", 66,
                                         TextAnchor::MiddleCenter, kDarkText);

  GameObject* members = Group("GuildChestMembersParent", content);
  // The list starts at y -1110 and is 2300 high. Both the scroll component and its rectangle are
  // kept as references, since one controls scrolling and the other the place and height of the
  // viewport.
  List list = BuildList("GuildChestMembers", members->GetRectTransform(), {0, -1110}, {1900, 2300}, 16);
  r._guildChestMembersParent = members;
  r._guildChestMembersScrollRect = list.scroll;
  r._guildChestMembersScrollRectTransform = list.rect;
  r._guildChestMembersContainer = list.content;
  // Only the prefab name of the row is stored, so no row exists in the list yet. The name must be
  // the one under which Register registers BuildGuildChestMemberItem.
  r._guildChestMemberItemTemplate = TeamEventScreens::kGuildChestMemberItem;

  CloseButton(content, {880, -240}, 180)->OnClick().Subscribe(popup, &GuildStarChestPopup::OnCloseButtonClicked);
  // The preloader and the warning come last so that they draw above the rest of the popup.
  r._preloader = Preloader(content, 260);
  Warning warning = BuildWarning(content, 1400, 80);
  r._warning = warning.parent;
  r._warningText = warning.text;
  popup->SetSceneReferences(std::move(r));
}

// Builds the popup that opens the chest and shows what was in it. Unlike the chest popup it uses
// the root's own units, with no half-size content. The reward slots are made in advance and
// hidden, so showing a reward means filling in its amount and switching its holder on.
void BuildGuildStarChestRewardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* rt = root.GetRectTransform();
  auto* popup = root.AddComponent<GuildStarChestRewardPopup>();
  UiBuilder::Image("Panel", rt, kCentre, {0, 0}, {1000, 1560}, "PopupBackground");
  UiBuilder::Label("Title", rt, kCentre, {0, 620}, {900, 110}, "Team Star Chest", 70, TextAnchor::MiddleCenter,
                   kDarkText);
  GuildStarChestRewardPopup::SceneReferences r;
  r._chestImage = UiBuilder::Image("ChestImage", rt, kCentre, {0, 0}, {460, 460}, "StarChestClosed");
  // Both sprite names are handed over so the one chest image can change from closed to open.
  r._guildChestCloseSprite = "StarChestClosed";
  r._guildChestOpenSprite = "StarChestOpen";

  RectTransform* rewards = UiBuilder::Rect("Rewards", rt, kCentre, {0, 200}, {940, 560});
  // One CanvasGroup above the slots lets them fade together instead of one by one.
  auto* group = rewards->GetGameObject()->AddComponent<engine::CanvasGroup>();
  r._rewardsCanvasGroup = group;
  // Makes one hidden slot with an icon above its amount. The holder is returned, while the text
  // comes back through a pointer that must not be null; the image pointer may be null when the
  // caller has no need to change the icon.
  auto slot = [rewards](const std::string& name, Vec2 position, const std::string& sprite, engine::Text** text,
                        engine::Image** image) {
    RectTransform* holder = UiBuilder::Rect(name, rewards, kCentre, position, {200, 240});
    engine::Image* icon = UiBuilder::Image("Icon", holder, kCentre, {0, 30}, {170, 170}, sprite);
    *text =
        UiBuilder::Label("Amount", holder, kCentre, {0, -95}, {220, 70}, "", 56, TextAnchor::MiddleCenter, kDarkText);
    if (image != nullptr) *image = icon;
    holder->GetGameObject()->SetActive(false);
    return holder;
  };
  // This variable is reused by each slot call, so its value has to be stored in r before the next
  // call overwrites it.
  engine::Text* text = nullptr;
  r._lifeRewardRectTransform = slot("LifeReward", {-300, 150}, "HeartIcon", &text, nullptr);
  r._lifeRewardText = text;
  // The three fixed rewards stand in the upper row at x -300, 0 and 300; the power-ups fill the
  // row below.
  r._infiniteLifeRewardRectTransform = slot("InfiniteLifeReward", {0, 150}, "InfiniteBadge", &text, nullptr);
  r._infiniteLifeRewardText = text;
  r._goldRewardRectTransform = slot("GoldReward", {300, 150}, "GoldIcon", &text, nullptr);
  r._goldRewardText = text;
  // The start of -345 and the step of 230 give x -345, -115, 115 and 345 for the first four slots,
  // a row centred on 0. Slots are 200 wide, so 30 units stay between them. Another slot count
  // would need a new start value to stay centred.
  for (std::size_t i = 0; i < GuildStarChestRewardPopup::kPowerUpSlotCount; ++i) {
    engine::Image* image = nullptr;
    r._powerUpRewardsRectTransform[i] =
        slot("PowerUpReward" + std::to_string(i + 1), {-345.0f + 230.0f * static_cast<float>(i), -130}, "HintIcon",
             &text, &image);
    r._powerUpRewardsText[i] = text;
    // The power-up slots start with the same sprite, so the image is kept as well as the text to
    // allow a different icon for each.
    r._powerUpRewardsImage[i] = image;
  }
  engine::Button* button = UiBuilder::Button("ClaimRewardButton", rt, kCentre, {0, -665}, {520, 150}, "ButtonGreen");
  // The caption starts as "Open" and is kept as a reference, so the same button can carry another
  // word later.
  r._claimRewardText = UiBuilder::Label("Caption", button->GetTransform(), kCentre, {0, 0}, {480, 140}, "Open", 70);
  button->OnClick().Subscribe(popup, &GuildStarChestRewardPopup::OnClaimRewardButtonClicked);
  r._claimRewardButton = button;
  UiBuilder::Button("CloseButton", rt, kCentre, {430, 680}, {120, 120}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &GuildStarChestRewardPopup::OnCloseButtonClicked);
  popup->SetSceneReferences(std::move(r));
}

// Builds the popup shown in place of an event popup to a player without a team; both events share
// this layout and differ in title, description and component type. JoinPopup must offer
// OnJoinGuildButtonClicked and OnCloseJoinButtonClicked, or the instantiation does not compile. No
// scene references are set, because the texts are final once built.
template <class JoinPopup>
void BuildJoinPopup(GameObject& root, const std::string& title, const std::string& description) {
  UiBuilder::PopupRoot(root);
  RectTransform* rt = root.GetRectTransform();
  auto* popup = root.AddComponent<JoinPopup>();
  UiBuilder::Image("Panel", rt, kCentre, {0, 0}, {960, 1100}, "PopupBackground");
  UiBuilder::Label("Title", rt, kCentre, {0, 430}, {860, 110}, title, 68, TextAnchor::MiddleCenter, kDarkText);
  UiBuilder::Image("Icon", rt, kCentre, {0, 120}, {380, 380}, "JoinTeamIcon");
  UiBuilder::Label("Description", rt, kCentre, {0, -170}, {860, 160}, description, 48, TextAnchor::MiddleCenter,
                   kDarkText);
  // The button is a local: after the subscription nothing here needs it again.
  engine::Button* join = UiBuilder::Button("JoinButton", rt, kCentre, {0, -380}, {560, 150}, "ButtonBlue");
  UiBuilder::Label("Text", join->GetTransform(), kCentre, {0, 0}, {520, 130}, "Join Team", 60);
  join->OnClick().Subscribe(popup, &JoinPopup::OnJoinGuildButtonClicked);
  // The close button is bound to OnCloseJoinButtonClicked, not to the OnCloseButtonClicked used by
  // the other popups.
  UiBuilder::Button("CloseButton", rt, kCentre, {420, 490}, {120, 120}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &JoinPopup::OnCloseJoinButtonClicked);
}

// ---- Tournament --------------------------------------------------------------------------------

struct RowMaterials {
  // Rows of the player's own side use a brown outline and the others a nearly black one. Rank,
  // gold and star texts have separate materials even where the colours match, so one kind can be
  // changed without touching the other two.
  std::shared_ptr<engine::Material> selfRank = TextMaterial("SelfRankText", engine::Color::FromBytes(160, 110, 0));
  std::shared_ptr<engine::Material> selfGold = TextMaterial("SelfGoldText", engine::Color::FromBytes(160, 110, 0));
  std::shared_ptr<engine::Material> selfStar = TextMaterial("SelfStarText", engine::Color::FromBytes(160, 110, 0));
  std::shared_ptr<engine::Material> foreignRank = TextMaterial("ForeignRankText", engine::Color::FromBytes(20, 20, 20));
  std::shared_ptr<engine::Material> foreignGold = TextMaterial("ForeignGoldText", engine::Color::FromBytes(20, 20, 20));
  std::shared_ptr<engine::Material> foreignStar = TextMaterial("ForeignStarText", engine::Color::FromBytes(20, 20, 20));
};
const RowMaterials& Materials() {
  // Built at the first call and kept until the program ends. Both tournament row builders take
  // their materials from here, so a change to one of these materials shows in member rows and team
  // rows alike.
  static const RowMaterials materials;
  return materials;
}

// Builds the tournament row for one member. It resembles the star chest row but has a gold reward,
// no medals, and two sets of text materials for the player's own row and the others.
void BuildGuildTournamentMemberItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->SetSizeDelta({1800, 170});
  auto* item = root.AddComponent<GuildTournamentMemberItem>();
  GuildTournamentMemberItem::SceneReferences r;
  r._backgroundImage = UiBuilder::Image("Background", rt, kCentre, {0, 0}, {1800, 170}, "White");
  r._rankText = UiBuilder::Label("RankText", rt, kLeft, {100, 0}, {160, 120}, "", 70);
  engine::Text* nickname =
      UiBuilder::Label("NicknameText", rt, kLeft, {224, 0}, {900, 90}, "", 64, TextAnchor::MiddleLeft);
  // The name starts at x 224 and is 900 wide, so it ends at 1124, before the gold icon placed at
  // 1800 - 620 = 1180.
  nickname->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  r._nicknameText = nickname;
  // As in the chest row, the leader and co-leader titles share one position and start hidden.
  GameObject* leader = Group("LeaderParent", rt);
  engine::Text* leaderTitle = UiBuilder::Label("LeaderTitle", leader->GetTransform(), kLeft, {224, -45}, {600, 60},
                                               "Leader", 44, TextAnchor::MiddleLeft);
  leaderTitle->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  leader->SetActive(false);
  GameObject* coLeader = Group("CoLeaderParent", rt);
  engine::Text* coLeaderTitle = UiBuilder::Label("CoLeaderTitle", coLeader->GetTransform(), kLeft, {224, -45},
                                                 {600, 60}, "Co-Leader", 44, TextAnchor::MiddleLeft);
  coLeaderTitle->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  coLeader->SetActive(false);
  r._leaderParent = leader;
  r._coLeaderParent = coLeader;
  r._leaderTitleText = leaderTitle;
  r._coLeaderTitleText = coLeaderTitle;
  // The icon and amount are grouped and start hidden, so a row without a reward shows neither. The
  // star count does not move into the free space, because its position is measured from the right
  // edge.
  GameObject* goldSlot = Group("GoldRewardParent", rt);
  UiBuilder::Image("GoldIcon", goldSlot->GetTransform(), kRight, {-620, 0}, {100, 100}, "GoldIcon");
  r._goldRewardText =
      UiBuilder::Label("GoldRewardText", goldSlot->GetTransform(), kRight, {-470, 0}, {200, 90}, "", 56);
  goldSlot->SetActive(false);
  r._goldRewardParent = goldSlot;
  UiBuilder::Image("StarIcon", rt, kRight, {-330, 0}, {110, 110}, "StarIcon");
  r._collectedStarCountText = UiBuilder::Label("StarCountText", rt, kRight, {-150, 0}, {240, 100}, "0", 64);
  const RowMaterials& m = Materials();
  // The row receives both sets of materials and sets none of them on its texts here, since the
  // template does not know whose row it will become.
  r._selfRankTextMaterial = m.selfRank;
  r._selfGoldTextMaterial = m.selfGold;
  r._selfStarTextMaterial = m.selfStar;
  r._foreignRankTextMaterial = m.foreignRank;
  r._foreignGoldTextMaterial = m.foreignGold;
  r._foreignStarTextMaterial = m.foreignStar;
  item->SetSceneReferences(std::move(r));
}

// Builds the tournament row for one team. It is 190 high, 20 more than a member row, with a badge
// in place of the leader titles; the gold, star and material parts follow the member row.
void BuildGuildTournamentTeamItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->SetSizeDelta({1800, 190});
  auto* item = root.AddComponent<GuildTournamentTeamItem>();
  GuildTournamentTeamItem::SceneReferences r;
  r._backgroundImage = UiBuilder::Image("Background", rt, kCentre, {0, 0}, {1800, 190}, "White");
  r._rankText = UiBuilder::Label("RankText", rt, kLeft, {100, 0}, {160, 120}, "", 70);
  // The shadow is a circle 10 units larger than the badge and 6 units lower. It is made first so
  // that the badge covers it and just the lower rim stands out.
  r._badgeShadowImage = UiBuilder::Image("BadgeShadow", rt, kLeft, {300, -6}, {170, 170}, "Circle");
  r._badgeImage = UiBuilder::Image("Badge", rt, kLeft, {300, 0}, {160, 160}, "GuildBadge1");
  engine::Text* name =
      UiBuilder::Label("GuildNameText", rt, kLeft, {420, 0}, {800, 90}, "", 64, TextAnchor::MiddleLeft);
  // The left pivot fixes the start of the team name at x 420, right of the badge, whatever its
  // length.
  name->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  r._guildNameText = name;
  GameObject* goldSlot = Group("GoldRewardParent", rt);
  UiBuilder::Image("GoldIcon", goldSlot->GetTransform(), kRight, {-620, 0}, {100, 100}, "GoldIcon");
  r._goldRewardText =
      UiBuilder::Label("GoldRewardText", goldSlot->GetTransform(), kRight, {-470, 0}, {200, 90}, "", 56);
  goldSlot->SetActive(false);
  r._goldRewardParent = goldSlot;
  UiBuilder::Image("StarIcon", rt, kRight, {-330, 0}, {110, 110}, "StarIcon");
  r._collectedStarCountText = UiBuilder::Label("StarCountText", rt, kRight, {-150, 0}, {240, 100}, "0", 64);
  const RowMaterials& m = Materials();
  r._selfRankTextMaterial = m.selfRank;
  r._selfGoldTextMaterial = m.selfGold;
  r._selfStarTextMaterial = m.selfStar;
  r._foreignRankTextMaterial = m.foreignRank;
  r._foreignGoldTextMaterial = m.foreignGold;
  r._foreignStarTextMaterial = m.foreignStar;
  item->SetSceneReferences(std::move(r));
}

// Describes a short press effect: the scale goes from 1.0 to 0.92 after 0.1 seconds and back to
// 1.0 at 0.2. It starts and ends at full size, so the tab does not jump when the effect stops. The
// keys derive from kLength, so changing the length keeps the shape.
engine::AnimatorState PressedState() {
  constexpr float kLength = 0.2f;
  return {"Pressed",
          kLength,
          false,
          {{engine::AnimatedProperty::Scale,
            engine::AnimationCurve({{0.0f, 1.0f}, {kLength * 0.5f, 0.92f}, {kLength, 1.0f}})}},
          {}};
}

// Builds the tournament popup in double-resolution units: two tabs, a description panel that
// differs between a running and a finished tournament, one list for teams and one for members, and
// a claim button. The tabs and both lists are built in advance, so changing tab is a matter of
// switching groups.
void BuildGuildTournamentPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* content = DoubleContent(root);
  auto* popup = root.AddComponent<GuildTournamentPopup>();
  UiBuilder::Image("Panel", content, kTop, {0, -1250}, {2060, 2300}, "PopupBackground");
  UiBuilder::Label("Title", content, kTop, {0, -280}, {1600, 130}, "Team Tournament", 96, TextAnchor::MiddleCenter,
                   kDarkText);
  GuildTournamentPopup::SceneReferences r;

  GameObject* tabs = Group("Tabs", content);
  r._tabsParent = tabs;
  const char* captions[] = {"Teams", "Members"};
  for (int i = 0; i < 2; ++i) {
    // With a width of 900 around x -470 and 470, the tabs leave a gap of 40 units in the middle.
    const float x = i == 0 ? -470.0f : 470.0f;
    engine::Button* button =
        UiBuilder::Button("TabButton" + std::to_string(i + 1), tabs->GetTransform(), kTop, {x, -470}, {900, 170}, "");
    // The button's own image is made fully transparent, since the visible face comes from the two
    // children below. The result of GetComponent is used unchecked, so UiBuilder::Button has to
    // put an Image on the button object itself.
    button->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
    // Each tab has two complete faces with their own caption, so selecting a tab swaps whole
    // objects and no colour or text has to change.
    GameObject* unselect =
        UiBuilder::Image("Unselect", button->GetTransform(), kCentre, {0, 0}, {900, 170}, "ButtonGrey")
            ->GetGameObject();
    UiBuilder::Label("Caption", unselect->GetTransform(), kCentre, {0, 0}, {860, 150}, captions[i], 72);
    engine::Image* select =
        UiBuilder::Image("Select", button->GetTransform(), kCentre, {0, 0}, {900, 170}, "ButtonYellow");
    UiBuilder::Label("Caption", select->GetTransform(), kCentre, {0, 0}, {860, 150}, captions[i], 72,
                     TextAnchor::MiddleCenter, kDarkText);
    // The animator sits on the selected face, so the press effect scales that face and leaves the
    // button object at its size.
    auto* animator = select->GetGameObject()->AddComponent<engine::Animator>();
    animator->AddState(PressedState());
    // The arrays count from 0 while the click handler counts from 1: the entries at index 0 belong
    // to tab 1, the teams.
    r._tabUnselectButtons[static_cast<std::size_t>(i)] = unselect;
    r._tabSelectButtons[static_cast<std::size_t>(i)] = select->GetGameObject();
    r._tabSelectAnimators[static_cast<std::size_t>(i)] = animator;
    // The lambda copies this constant, so each button keeps its own tab number after the loop has
    // moved on.
    const int tab = i + 1;
    button->OnClick().Subscribe(popup, [popup, tab] { popup->OnGuildTournamentTabButtonClicked(tab); });
  }

  GameObject* desc =
      UiBuilder::Image("DescParent", content, kTop, {0, -700}, {1900, 240}, "PanelDark")->GetGameObject();
  r._guildTournamentDescParent = desc;
  // The running and finished descriptions lie in the same panel as separate groups. The clock icon
  // belongs to the running one; rank and reward belong to the finished one.
  GameObject* activeDesc = Group("ActiveDesc", desc->GetTransform());
  UiBuilder::Image("ClockIcon", activeDesc->GetTransform(), kCentre, {-420, 0}, {150, 150}, "ClockIcon");
  r._activeGuildTournamentDescParent = activeDesc;
  GameObject* inactiveDesc = Group("InactiveDesc", desc->GetTransform());
  UiBuilder::Label("RankCaption", inactiveDesc->GetTransform(), kCentre, {-620, 50}, {500, 80}, "Team Rank", 56);
  r._tournamentRankText = UiBuilder::Label("RankText", inactiveDesc->GetTransform(), kCentre, {-620, -45}, {400, 110},
                                           "", 90, TextAnchor::MiddleCenter, kGoldText);
  // The reward amount and the "No reward" text use the same right-hand part of the panel, so one
  // of the two groups has to be off when the description is shown.
  GameObject* goldReward = Group("GoldRewardParent", inactiveDesc->GetTransform());
  UiBuilder::Image("GoldIcon", goldReward->GetTransform(), kCentre, {520, 0}, {150, 150}, "GoldIcon");
  r._goldRewardText = UiBuilder::Label("GoldRewardText", goldReward->GetTransform(), kCentre, {720, 0}, {260, 120}, "",
                                       90, TextAnchor::MiddleCenter, kGoldText);
  r._goldRewardParent = goldReward;
  GameObject* noReward = Group("NoRewardParent", inactiveDesc->GetTransform());
  r._noRewardText =
      UiBuilder::Label("NoRewardText", noReward->GetTransform(), kCentre, {600, 0}, {560, 120}, "No reward", 64);
  r._noRewardParent = noReward;
  r._inactiveGuildTournamentDescParent = inactiveDesc;
  // The timer text is a child of the panel and not of either description, so it stays when the
  // popup switches between them.
  r._tournamentTimerText = UiBuilder::Label("TimerText", desc->GetTransform(), kCentre, {0, 0}, {700, 140}, "", 96);

  GameObject* teamContent = Group("TeamContent", content);
  // Both lists have the same place and size, from y -860 down to y -2180, because each stands
  // behind its own tab. Neither is hidden here.
  List teams = BuildList("GuildTournamentTeams", teamContent->GetRectTransform(), {0, -860}, {1900, 1320}, 16);
  r._guildTournamentTeamContentParent = teamContent;
  r._guildTournamentTeamScrollRect = teams.scroll;
  r._guildTournamentTeamScrollRectTransform = teams.rect;
  r._guildTournamentTeamContainer = teams.content;
  GameObject* memberContent = Group("MemberContent", content);
  List members = BuildList("GuildTournamentMembers", memberContent->GetRectTransform(), {0, -860}, {1900, 1320}, 16);
  r._guildTournamentMemberContentParent = memberContent;
  r._guildTournamentMemberScrollRect = members.scroll;
  r._guildTournamentMemberScrollRectTransform = members.rect;
  r._guildTournamentMemberContainer = members.content;
  // The rows are named, not built: each list creates its own kind from the prefab registered under
  // that name.
  r._guildTournamentTeamItemTemplate = TeamEventScreens::kGuildTournamentTeamItem;
  r._guildTournamentMemberItemTemplate = TeamEventScreens::kGuildTournamentMemberItem;

  engine::Button* claim = UiBuilder::Button("ClaimRewardButton", content, kTop, {0, -2080}, {760, 200}, "ButtonGreen");
  // The caption starts empty and is kept as a reference, so the popup has to set it before the
  // button is shown.
  r._claimRewardButtonText = UiBuilder::Label("Caption", claim->GetTransform(), kCentre, {0, 0}, {700, 170}, "", 90);
  claim->OnClick().Subscribe(popup, &GuildTournamentPopup::OnClaimGuildTournamentRewardButtonClicked);
  r._claimRewardButton = claim;

  // The close button, preloader and warning use the same helpers and sizes as in the star chest
  // popup, so a change in a helper affects both popups.
  CloseButton(content, {880, -220}, 180)->OnClick().Subscribe(popup, &GuildTournamentPopup::OnCloseButtonClicked);
  r._preloader = Preloader(content, 260);
  Warning warning = BuildWarning(content, 1400, 80);
  r._warning = warning.parent;
  r._warningText = warning.text;
  popup->SetSceneReferences(std::move(r));
}

// ---- Gold help ---------------------------------------------------------------------------------

void BuildGoldHelpPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* rt = root.GetRectTransform();
  auto* popup = root.AddComponent<GoldHelpPopup>();
  UiBuilder::Image("Panel", rt, kCentre, {0, 0}, {900, 960}, "PopupBackground");
  UiBuilder::Label("Title", rt, kCentre, {0, 380}, {800, 110}, "Team Help", 68, TextAnchor::MiddleCenter, kDarkText);
  UiBuilder::Label("Description", rt, kCentre, {0, 240}, {800, 120}, "Your team-mates thanked you with gold!", 44,
                   TextAnchor::MiddleCenter, kDarkText);
  // The icon at x -110 and the amount at x 110 stand as a pair around the centre.
  UiBuilder::Image("GoldIcon", rt, kCentre, {-110, 20}, {200, 200}, "GoldIcon");
  GoldHelpPopup::SceneReferences r;
  r._goldHelpText = UiBuilder::Label("GoldHelpText", rt, kCentre, {110, 20}, {260, 140}, "0", 96,
                                     TextAnchor::MiddleCenter, kDarkText);
  engine::Button* claim = UiBuilder::Button("ClaimButton", rt, kCentre, {0, -300}, {520, 150}, "ButtonGreen");
  UiBuilder::Label("Caption", claim->GetTransform(), kCentre, {0, 0}, {480, 130}, "Claim", 64);
  // Claiming and closing lead to different handlers, so the component can tell whether the player
  // took the gold or just left.
  claim->OnClick().Subscribe(popup, &GoldHelpPopup::OnClaimGoldHelpButtonClicked);
  r._claimGoldHelpButton = claim;
  UiBuilder::Button("CloseButton", rt, kCentre, {390, 420}, {120, 120}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &GoldHelpPopup::OnCloseButtonClicked);
  popup->SetSceneReferences(std::move(r));
}

// ---- Menu bars ---------------------------------------------------------------------------------

struct BarParts {
  engine::Button* button;
  GameObject* timer;
  engine::Text* text;
};
// Turns an existing slot into a button with an icon and a small timer plate. It subscribes no
// click handler, because the two bars have different component types; the caller does that once
// the bar exists.
BarParts BuildBarParts(GameObject* slot, const std::string& icon) {
  RectTransform* rt = slot->GetRectTransform();
  auto* button = slot->AddComponent<engine::Button>();
  // The button is on the slot itself. Turning off raycasts on the icon and the timer plate keeps
  // these images from taking the tap that is meant for it.
  UiBuilder::Image("Icon", rt, kCentre, {0, 10}, {120, 120}, icon)->SetRaycastTarget(false);
  engine::Image* timerImage = UiBuilder::Image("TimerParent", rt, kCentre, {0, -62}, {170, 44}, "PanelDark");
  timerImage->SetRaycastTarget(false);
  GameObject* timer = timerImage->GetGameObject();
  engine::Text* text = UiBuilder::Label("TimerText", timer->GetTransform(), kCentre, {0, 0}, {166, 40}, "", 28);
  // The timer starts hidden with its text inside it, so the bar can fill in the time before
  // showing it.
  timer->SetActive(false);
  return {button, timer, text};
}

}  // namespace

// Has to run before a popup or row is created by name. A new popup needs two entries, the builder
// registered under its name and the name stored in the PopupController; a new row needs the first,
// plus a popup that uses it as a template.
void TeamEventScreens::Register(PopupController& popups) {
  engine::Resources::RegisterPrefab(kGuildStarChestPopup, BuildGuildStarChestPopup, true);
  engine::Resources::RegisterPrefab(kGuildStarChestRewardPopup, BuildGuildStarChestRewardPopup, true);
  engine::Resources::RegisterPrefab(
      kGuildJoinStarChestPopup,
      [](GameObject& root) {
        // The lambda supplies the title and description, since a prefab builder receives just the
        // root object.
        BuildJoinPopup<GuildJoinStarChestPopup>(root, "Team Star Chest",
                                                "Join a team to open the\nTeam Star Chest together!");
      },
      true);
  engine::Resources::RegisterPrefab(kGuildTournamentPopup, BuildGuildTournamentPopup, true);
  engine::Resources::RegisterPrefab(
      kGuildJoinStarTournamentPopup,
      [](GameObject& root) {
        BuildJoinPopup<GuildJoinStarTournamentPopup>(root, "Team Tournament",
                                                     "Join a team to play in the\nTeam Tournament!");
      },
      true);
  engine::Resources::RegisterPrefab(kGoldHelpPopup, BuildGoldHelpPopup, true);
  // Rows are registered like popups but get no field in the PopupController; the list popups carry
  // these names in their template references.
  engine::Resources::RegisterPrefab(kGuildChestMemberItem, BuildGuildChestMemberItem, true);
  engine::Resources::RegisterPrefab(kGuildTournamentMemberItem, BuildGuildTournamentMemberItem, true);
  engine::Resources::RegisterPrefab(kGuildTournamentTeamItem, BuildGuildTournamentTeamItem, true);
  popups._guildStarChestPopup = kGuildStarChestPopup;
  popups._guildStarChestRewardPopup = kGuildStarChestRewardPopup;
  popups._guildJoinStarChestPopup = kGuildJoinStarChestPopup;
  popups._guildTournamentPopup = kGuildTournamentPopup;
  popups._guildJoinStarTournamentPopup = kGuildJoinStarTournamentPopup;
  popups._goldHelpPopup = kGoldHelpPopup;
}

// Adds the star chest and tournament bars to slots of a menu that is already built. Each slot is
// optional: a null one skips its bar and leaves the other unaffected.
void TeamEventScreens::BuildMenuBars(GameObject* starChestSlot, GameObject* tournamentSlot, MenuUI* pager,
                                     GuildMenuPage* guildPage, GoldBarUI* goldBar, LifeBarUI* lifeBar) {
  if (starChestSlot != nullptr) {
    BarParts parts = BuildBarParts(starChestSlot, "StarChestClosed");
    auto* bar = starChestSlot->AddComponent<GuildStarChestBarUI>();
    // The references are given by position, so their order must follow the field order of the
    // bar's SceneReferences. The bar is added after its parts but before the click subscription,
    // which needs it as the target.
    bar->SetSceneReferences({pager, guildPage, parts.button, parts.timer, parts.text, goldBar, lifeBar});
    parts.button->OnClick().Subscribe(bar, &GuildStarChestBarUI::OnGuildStarChestButtonClicked);
  }
  if (tournamentSlot != nullptr) {
    // The same steps as for the star chest, with another icon and bar type. The two bars share the
    // pager, page, gold bar and life bar but have their own button and timer.
    BarParts parts = BuildBarParts(tournamentSlot, "LeaderboardButton");
    auto* bar = tournamentSlot->AddComponent<GuildTournamentBarUI>();
    bar->SetSceneReferences({pager, guildPage, parts.button, parts.timer, parts.text, goldBar, lifeBar});
    parts.button->OnClick().Subscribe(bar, &GuildTournamentBarUI::OnGuildTournamentButtonClicked);
  }
}

// A free function that forwards to Register, so content can be registered through either name with
// the same result.
void RegisterTeamEventContent(PopupController& popups) { TeamEventScreens::Register(popups); }

}  // namespace orvane
