/*
 * Builds the leaderboard's user interface in code. RegisterRankingsContent ties prefab names to
 * builder functions that fill an empty root object, while the two page builders attach a menu page
 * component to a rect they are given. The builders share one pattern: create the widgets, add the
 * component that drives them, subscribe its handlers to the buttons, collect the widgets in a
 * SceneReferences struct and hand that over last. Lists receive the names of their row prefabs
 * rather than rows, so those names must be registered before a list makes rows from them.
 */
#include "game/rankings/RankingsContent.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/UiBuilder.h"
#include "game/core/UiLists.h"
#include "game/menu/GoldBarUI.h"
#include "game/profile/CountryFlagController.h"
#include "game/rankings/FriendListItem.h"
#include "game/rankings/InviteFriendsPopup.h"
#include "game/rankings/LeaderboardFriendItem.h"
#include "game/rankings/LeaderboardFriendPage.h"
#include "game/rankings/LeaderboardMenuPage.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardPlayerItem.h"
#include "game/rankings/LeaderboardPlayerOperationsItem.h"
#include "game/rankings/LeaderboardPlayerPage.h"
#include "game/rankings/LeaderboardPopup.h"
#include "game/rankings/LeaderboardTeamItem.h"
#include "game/rankings/LeaderboardTeamOperationsItem.h"
#include "game/rankings/LeaderboardTeamPage.h"
#include "game/rankings/PanelLeaderboard.h"
#include "game/rankings/RankingScreens.h"
#include "game/teams/GuildMenuPage.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent's rect, with x running from left to right and y from bottom
// to top. Positions given with an anchor are offsets from that point, so offsets from kTop go down
// with negative y and offsets from kRight go inwards with negative x.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
// Rows are laid out in half units and shown at twice their size.
constexpr Vec2 kRowSize{960, 130};
// RowFrame divides the row size by this and scales the content back up, so the two uses must stay
// equal. BuildBubble applies the same scale, which keeps the bubble's half units the same size as
// those of the rows it sits over.
constexpr float kRowScale = 2.0f;
// The lists fill the page between the title switch and the menu's tab bar.
constexpr Vec2 kListSize{1000, 950};
// Centre of the list measured from the page's top edge. With a height of 950 the list runs from
// -700 to -1650, which puts its upper edge 5 units below the title buttons centred at -650 and 90
// high. Changing the height alone moves both edges, so adjust this value with it.
constexpr float kListY = -1175;
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);
const engine::Color kCaption = engine::Color::FromBytes(230, 230, 240);

// ---- Rows -------------------------------------------------------------------------------------

// The row's root at full size, a half-size content holder and the background.
RectTransform* RowFrame(GameObject& root, engine::Image** background) {
  // The background sits on the root at 960 x 130, outside the scaled holder. The holder is 480 x
  // 65 and scaled by 2, so it covers the same area. Callers place widgets in its half units: an
  // offset of 36 from the left edge appears 72 units in.
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, kRowSize);
  *background = root.AddComponent<engine::Image>();
  (*background)->SetSprite("White");
  RectTransform* content = UiBuilder::Rect("Content", rt, kCentre, {0, 0}, kRowSize / kRowScale);
  content->SetLocalScale(engine::Vec3(kRowScale));
  return content;
}

// The rank: a number, and gold, silver and bronze medals for the first three.
LeaderboardItem::RankReferences RankParts(RectTransform* content, engine::Image* background) {
  // The number and the three medals share the spot at x = 36, so they are alternatives: a row
  // should show either the text or one medal. The medals start hidden and the text starts empty,
  // so a new row shows no rank until one is set.
  LeaderboardItem::RankReferences r;
  r._backgroundImage = background;
  r._rankText = UiBuilder::Label("RankText", content, kLeft, {36, 0}, {64, 40}, "", 24);
  const engine::Color medals[] = {engine::Color::FromBytes(255, 205, 40), engine::Color::FromBytes(200, 205, 215),
                                  engine::Color::FromBytes(205, 127, 50)};
  // The order of the images carries meaning: index 0 is the gold medal with the number 1, index 2
  // the bronze one with the number 3. A rank from 1 to 3 therefore belongs to index rank - 1, and
  // reordering the colours would change which medal a rank gets.
  for (int i = 0; i < 3; ++i) {
    engine::Image* medal =
        UiBuilder::Image("RankImage" + std::to_string(i + 1), content, kLeft, {36, 0}, {44, 44}, "Circle", medals[i]);
    // The digit is a child of the medal, so switching the medal's object on or off takes its
    // number along.
    UiBuilder::Label("Number", medal->GetTransform(), kCentre, {0, 0}, {44, 40}, std::to_string(i + 1), 24,
                     TextAnchor::MiddleCenter, kDarkText);
    medal->GetGameObject()->SetActive(false);
    r._rankImages.emplace_back(medal->GetGameObject());
  }
  return r;
}

engine::Text* LeftLabel(const std::string& name, RectTransform* content, Vec2 position, int size,
                        engine::Color color = engine::Color(1, 1, 1, 1)) {
  engine::Text* text =
      UiBuilder::Label(name, content, kLeft, position, {220, 28}, "", size, TextAnchor::MiddleLeft, color);
  // Moving the pivot to the left edge makes the position name where the text starts instead of the
  // middle of its 220-unit box. A nickname at x = 108 thus begins just right of a 30-unit flag
  // centred at 88, which ends at 103.
  text->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  return text;
}

// Fills a player row. RowFrame has to run first, because RankParts needs both the holder it
// returns and the background it writes through its out parameter.
void BuildPlayerItem(GameObject& root) {
  engine::Image* background = nullptr;
  RectTransform* content = RowFrame(root, &background);
  auto* item = root.AddComponent<LeaderboardPlayerItem>();
  auto* button = root.AddComponent<engine::Button>();
  // The handler keeps a plain pointer to the item. Button and item are components of the same
  // root, so they live and go together; moving the button to another object would break that
  // pairing.
  button->OnClick().Subscribe(item, [item] { item->OnTeamItemClicked(); });
  LeaderboardPlayerItem::SceneReferences r;
  r._rank = RankParts(content, background);
  r._flagImage = UiBuilder::Image("Flag", content, kLeft, {88, 0}, {30, 20}, "UnknownFlag");
  r._nicknameText = LeftLabel("NicknameText", content, {108, 0}, 22);
  r._teamNameText = LeftLabel("TeamNameText", content, {108, -14}, 15);
  // The team name starts hidden, and the nickname sits on the row's middle line meanwhile. Code
  // that shows the team name has to account for the nickname's place, since their 28-unit boxes
  // are only 14 units apart.
  r._teamNameText->GetGameObject()->SetActive(false);
  r._levelCaptionText = UiBuilder::Label("LevelCaption", content, kRight, {-50, 13}, {90, 18}, "Level", 14);
  r._levelText = UiBuilder::Label("LevelText", content, kRight, {-50, -6}, {90, 26}, "", 22);
  // The struct is moved from here, so a reference filled in after this call would never reach the
  // item. The same holds for the other builders that end this way.
  item->SetSceneReferences(std::move(r));
}

// Fills a team row on the same frame as a player row, with a badge in place of the flag and a
// score in place of the level. The badge is 40 wide and centred at 88, so it ends at 108 and the
// name starts further right, at 116 instead of 108.
void BuildTeamItem(GameObject& root) {
  engine::Image* background = nullptr;
  RectTransform* content = RowFrame(root, &background);
  auto* item = root.AddComponent<LeaderboardTeamItem>();
  auto* button = root.AddComponent<engine::Button>();
  button->OnClick().Subscribe(item, [item] { item->OnTeamItemClicked(); });
  LeaderboardTeamItem::SceneReferences r;
  r._rank = RankParts(content, background);
  r._badgeImage = UiBuilder::Image("Badge", content, kLeft, {88, 0}, {40, 40}, "GuildBadge1");
  r._teamNameText = LeftLabel("TeamNameText", content, {116, 0}, 22);
  r._scoreCaptionText = UiBuilder::Label("ScoreCaption", content, kRight, {-55, 13}, {100, 18}, "Score", 14);
  r._totalScoreText = UiBuilder::Label("TotalScoreText", content, kRight, {-55, -6}, {100, 26}, "", 22);
  item->SetSceneReferences(std::move(r));
}

// Fills a friend row, which has two click targets: the row itself and a collect button lying over
// its right end. Each goes to its own handler on the item.
void BuildFriendItem(GameObject& root) {
  engine::Image* background = nullptr;
  RectTransform* content = RowFrame(root, &background);
  auto* item = root.AddComponent<LeaderboardFriendItem>();
  auto* rowButton = root.AddComponent<engine::Button>();
  rowButton->OnClick().Subscribe(item, [item] { item->OnFriendItemClicked(); });
  LeaderboardFriendItem::SceneReferences r;
  r._rank = RankParts(content, background);
  r._flagImage = UiBuilder::Image("Flag", content, kLeft, {88, 0}, {30, 20}, "UnknownFlag");
  r._nicknameText = LeftLabel("NicknameText", content, {108, 0}, 22);
  r._teamNameText = LeftLabel("TeamNameText", content, {108, -14}, 15);
  r._teamNameText->GetGameObject()->SetActive(false);
  // Caption and number get a parent of their own so that the level can be switched as one. It
  // spans 5 to 95 half units from the right edge and the collect button spans 6 to 118, so showing
  // both at once would draw one over the other.
  RectTransform* level = UiBuilder::Rect("Level", content, kRight, {-50, 0}, {90, 50});
  r._levelParent = level->GetGameObject();
  r._levelCaptionText = UiBuilder::Label("LevelCaption", level, kCentre, {0, 13}, {90, 18}, "Level", 14);
  r._levelText = UiBuilder::Label("LevelText", level, kCentre, {0, -6}, {90, 26}, "", 22);
  engine::Button* collect = UiBuilder::Button("CollectButton", content, kRight, {-62, 0}, {112, 48}, "ButtonGreen");
  collect->OnClick().Subscribe(item, [item] { item->OnCollectButtonClicked(); });
  UiBuilder::Image("GoldIcon", collect->GetTransform(), kCentre, {-28, 0}, {30, 30}, "GoldIcon");
  r._giftGoldCountText = UiBuilder::Label("GoldCount", collect->GetTransform(), kCentre, {14, 0}, {60, 30}, "", 22);
  r._collectButton = collect;
  GameObject* preloader =
      UiBuilder::Image("Preloader", collect->GetTransform(), kCentre, {0, 0}, {40, 40}, "Preloader")->GetGameObject();
  // The preloader covers the middle of the collect button. With raycasts off it does not catch
  // touches meant for the button beneath it, so blocking a second tap while it spins is a matter
  // for the button or its handler, not for this image.
  preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
  preloader->SetActive(false);
  r._preloader = preloader;
  item->SetSceneReferences(std::move(r));
}

void BuildSeparator(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  // The separator is laid out at full size without RowFrame, so its numbers are not doubled: it is
  // as wide as a row but 40 high, and its dots are 16 units across and 60 apart. It has no
  // component, button or text, so there is nothing to fill in after it is made.
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kRowSize.x, 40});
  for (float x : {-60.0f, 0.0f, 60.0f}) {
    UiBuilder::Image("Dot", rt, kCentre, {x, 0}, {16, 16}, "Circle", engine::Color::FromBytes(200, 200, 210));
  }
}

// The row of the older one-board screens: the own row's highlight under the content, the rank
// "{0}.", flag, nickname, level and the high-score block.
void BuildOlderItem(GameObject& root) {
  engine::Image* background = nullptr;
  RectTransform* content = RowFrame(root, &background);
  // The root keeps the colour of a foreign row permanently as far as this builder goes; the own
  // row is marked by turning on the highlight that covers it.
  background->SetColor(LeaderboardRowLook::ForeignBackground());
  // The highlight hangs on the root, not on the scaled holder, so it takes the full kRowSize.
  // Under the holder the same size would come out twice as large as the row.
  engine::Image* highlight = UiBuilder::Image("Highlight", root.GetRectTransform(), kCentre, {0, 0}, kRowSize, "White",
                                              LeaderboardRowLook::SelfBackground());
  highlight->SetRaycastTarget(false);
  highlight->GetGameObject()->SetActive(false);
  // RowFrame has already created the content, so a highlight added now would be drawn over it.
  // Index 0 moves it in front of the content in sibling order, which means it is drawn first and
  // the texts stay readable.
  highlight->GetTransform()->SetSiblingIndex(0);
  auto* item = root.AddComponent<LeaderboardItem>();
  LeaderboardItem::SceneReferences r;
  r._highlightImage = highlight;
  r._rankText = UiBuilder::Label("RankText", content, kLeft, {36, 0}, {64, 40}, "", 24);
  r._flagImage = UiBuilder::Image("Flag", content, kLeft, {88, 0}, {30, 20}, "UnknownFlag");
  r._nicknameText = LeftLabel("NicknameText", content, {108, 0}, 22);
  UiBuilder::Label("LevelCaption", content, kRight, {-50, 13}, {90, 18}, "Level", 14);
  r._currentLevelText = UiBuilder::Label("CurrentLevelText", content, kRight, {-50, -6}, {90, 26}, "", 22);
  // The score block has its own parent so that caption and number are switched together. It takes
  // 100 to 200 half units from the right edge, just left of the level's 5 to 95, so both can be
  // shown side by side. It starts hidden.
  RectTransform* highScore = UiBuilder::Rect("HighScore", content, kRight, {-150, 0}, {100, 50});
  UiBuilder::Label("HighScoreCaption", highScore, kCentre, {0, 13}, {100, 18}, "Score", 14);
  r._highScoreText = UiBuilder::Label("HighScoreText", highScore, kCentre, {0, -6}, {100, 26}, "", 22);
  highScore->GetGameObject()->SetActive(false);
  r._highScoreParent = highScore->GetGameObject();
  item->SetSceneReferences(std::move(r));
}

// A row of an older friend list (nothing in the game makes one).
void BuildFriendListItem(GameObject& root) {
  engine::Image* background = nullptr;
  RectTransform* content = RowFrame(root, &background);
  background->SetColor(LeaderboardRowLook::ForeignBackground());
  GameObject* highlighter = UiBuilder::Image("Highlighter", root.GetRectTransform(), kCentre, {0, 0}, kRowSize, "White",
                                             LeaderboardRowLook::SelfBackground())
                                ->GetGameObject();
  highlighter->GetComponent<engine::Image>()->SetRaycastTarget(false);
  highlighter->SetActive(false);
  // As in BuildOlderItem, the highlighter is created after the content and must go to index 0, or
  // it would cover the texts when shown.
  highlighter->GetTransform()->SetSiblingIndex(0);
  auto* item = root.AddComponent<FriendListItem>();
  FriendListItem::SceneReferences r;
  r.Highlighter = highlighter;
  r.OrderText = UiBuilder::Label("OrderText", content, kLeft, {36, 0}, {64, 40}, "", 24);
  r.ProfileImage = UiBuilder::Image("ProfileImage", content, kLeft, {96, 0}, {48, 48}, "");
  r.NickNameText = LeftLabel("NickNameText", content, {130, 0}, 22);
  UiBuilder::Image("TrophyIcon", content, kRight, {-110, 0}, {30, 30}, "StarIcon");
  r.TrophyText = UiBuilder::Label("TrophyText", content, kRight, {-50, 0}, {90, 26}, "", 22);
  item->SetSceneReferences(std::move(r));
}

// ---- Invite popup -----------------------------------------------------------------------------

void BuildInviteFriendsPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<InviteFriendsPopup>();
  RectTransform* content = UiBuilder::Rect("Content", root.GetRectTransform(), kCentre, {0, 0}, {0, 0});
  // The popup is laid out in double units and shown at half size, the reverse of the rows: the
  // 1800 x 1300 background appears as 900 x 650, and a font size of 96 looks like 48. Sizes copied
  // from the unscaled leaderboard popup must be doubled here.
  content->SetLocalScale(engine::Vec3(0.5f));
  RectTransform* bg = UiBuilder::Image("Background", content, kCentre, {0, 0}, {1800, 1300}, "PopupBackground")
                          ->GetGameObject()
                          ->GetRectTransform();
  engine::Image* header = UiBuilder::Image("Header", bg, kTop, {0, -130}, {1600, 200}, "PopupHeader");
  UiBuilder::Label("HeaderText", header->GetTransform(), kCentre, {0, 0}, {1500, 180}, "Invite Friends", 96);
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {800, -70}, {170, 170}, "CloseButton");
  // The subscription goes through the popup component, which sits on the root above the button, so
  // the plain pointer refers to an ancestor's component.
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  UiBuilder::Image("GiftIcon", bg, kCentre, {0, 180}, {320, 320}, "GiftIcon");
  UiBuilder::Label("Description", bg, kCentre, {0, -70}, {1500, 140}, "Get gold for every friend who joins!", 68,
                   TextAnchor::MiddleCenter, kDarkText);
  UiBuilder::Image("GoldIcon", bg, kCentre, {-90, -220}, {110, 110}, "GoldIcon");
  InviteFriendsPopup::SceneReferences r;
  // The amount starts empty and is left-aligned, so its digits grow to the right, away from the
  // gold icon centred at -90. Its box is 200 wide around 90 and begins at -10, and the icon ends
  // at -35.
  r._inviteFriendsGoldCountText =
      UiBuilder::Label("GoldCount", bg, kCentre, {90, -220}, {200, 110}, "", 84, TextAnchor::MiddleLeft, kDarkText);
  engine::Button* invite =
      UiBuilder::Button("InviteButton", bg, kCentre, {0, -440}, {800, 220}, "ButtonGreen", "Invite");
  invite->OnClick().Subscribe(popup, [popup] { popup->OnInviteFriendsButtonClicked(); });
  r._inviteFriendsButton = invite;
  GameObject* preloader =
      UiBuilder::Image("Preloader", invite->GetTransform(), kCentre, {0, 0}, {160, 160}, "Preloader")->GetGameObject();
  // The spinner lies on the invite button and lets touches through. It starts hidden and is handed
  // over apart from the button, so the two can be switched independently.
  preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
  preloader->SetActive(false);
  r._inviteButtonPreloader = preloader;
  popup->SetSceneReferences(std::move(r));
}

// ---- Older one-board screens ------------------------------------------------------------------

// The list, the two tab buttons, the flag, the preloader and the warning of an older screen in
// `parent`, the list stretched between `top` below the parent's top edge and its bottom.
// `onTab` runs a tab button's title.
RankingBoard::SceneReferences BuildRankingBoard(RectTransform* parent, float top,
                                                const std::function<void(RankingTitles)>& onTab,
                                                engine::Ref<engine::Text>* warningText) {
  // The result is returned by value and the caller stores it in its own references. This function
  // adds no board component and does not keep the struct, so the objects stay unconnected until
  // the caller passes them on.
  RankingBoard::SceneReferences r;
  r._rankingItemPrefab = RankingsPrefabs::kOlderItem;
  r._rankingSeperatorPrefab = RankingsPrefabs::kSeparator;
  auto tabButton = [&](const std::string& name, float x, RankingTitles title, const std::string& caption) {
    // Button positions follow from top. With top = 280 the centre is 210 below the parent's edge
    // and the 90-high button ends at 255, above the list. At x = -215 and 215 the 420-wide buttons
    // leave a gap of 10 between them.
    engine::Button* button = UiBuilder::Button(name, parent, kTop, {x, -top + 70}, {420, 90}, "White");
    UiBuilder::Label("Text", button->GetTransform(), kCentre, {0, 0}, {400, 80}, caption, 44);
    // Both tabs start in the unselected colour taken from the references' own default, so neither
    // looks chosen until a title is set.
    button->GetGameObject()->GetComponent<engine::Image>()->SetColor(r._unSelectedColor);
    // onTab is captured by value on purpose. The parameter is a reference to the caller's function
    // object, which is gone once the board is built, while the click comes much later; capturing
    // it by reference would leave the handler dangling.
    button->OnClick().Subscribe(button, [onTab, title] { onTab(title); });
    return button->GetGameObject()->GetComponent<engine::Image>();
  };
  r._globalButtonImage = tabButton("GlobalButton", -215, RankingTitles::global, "World");
  r._localButtonImage = tabButton("LocalButton", 215, RankingTitles::local, "Country");
  r._localFlagImage =
      UiBuilder::Image("LocalFlag", r._localButtonImage->GetTransform(), kLeft, {50, 0}, {54, 36}, "UnknownFlag");

  RectTransform* view = UiBuilder::Stretched("RankingScrollView", parent);
  // The rect is stretched, so the size delta is added to the parent's size and the position moves
  // its middle. With top = 280 and a parent 1560 high, the height is 1560 - 300 = 1260 and the
  // middle sits 140 lower, so the list runs from 290 below the top edge to 10 above the bottom.
  // Change both lines together, or an edge will drift.
  view->SetSizeDelta({-40, -top - 20});
  view->SetAnchoredPosition({0, -(top + 20) / 2 + 10});
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.15f));
  const VerticalListParts listParts = BuildVerticalListContent(view, kRowSize.x, 12.0f, {0, 0, 12, 12});
  RectTransform* content = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  r._rankingScrollView = scroll;
  r._rankingContainer = content;

  engine::Image* warning = UiBuilder::Image("Warning", parent, kCentre, {0, -100}, {860, 320}, "Panel");
  // Warning and preloader start hidden and are created after the list, so they are drawn over it
  // when shown.
  warning->GetGameObject()->SetActive(false);
  r._warning = warning->GetGameObject();
  // The text is handed back through a pointer because it is not part of the board's references. A
  // caller that passes null gets a warning panel without a label, so pass a target whenever a
  // message has to be shown in it.
  if (warningText != nullptr) {
    *warningText = UiBuilder::Label("Text", warning->GetTransform(), kCentre, {0, 0}, {820, 280}, "", 56);
  }
  GameObject* preloader =
      UiBuilder::Image("Preloader", parent, kCentre, {0, -100}, {200, 200}, "Preloader")->GetGameObject();
  preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
  preloader->SetActive(false);
  r._preloader = preloader;
  return r;
}

// These are full-size units, since this popup has no scaled holder. The height feeds into the
// list's height, because the panel is stretched over the background and the list over the panel.
constexpr Vec2 kLeaderboardPopupSize{1020, 1560};

void BuildLeaderboardPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<LeaderboardPopup>();
  RectTransform* bg =
      UiBuilder::Image("Background", root.GetRectTransform(), kCentre, {0, 0}, kLeaderboardPopupSize, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  engine::Image* header = UiBuilder::Image("Header", bg, kTop, {0, -70}, {900, 110}, "PopupHeader");
  UiBuilder::Label("HeaderText", header->GetTransform(), kCentre, {0, 0}, {860, 100}, "Leaderboard", 56);
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {450, -40}, {100, 100}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });

  RectTransform* panelRect = UiBuilder::Stretched("PanelLeaderboard", bg);
  auto* panel = panelRect->GetGameObject()->AddComponent<PanelLeaderboard>();
  // The board's handlers are subscribed with the tab button, not with the panel, so they go
  // through a Ref and check it at the click. A click that finds the panel gone does nothing.
  engine::Ref<PanelLeaderboard> panelRef(panel);
  PanelLeaderboard::SceneReferences r;
  // The out pointer leads into the same struct whose _board is being assigned. That works because
  // the label is written to a different field, and r stays in place until it is moved below.
  r._board = BuildRankingBoard(
      panelRect, 280,
      [panelRef](RankingTitles title) {
        if (PanelLeaderboard* p = panelRef.Get()) p->OnRankingTabButtonClicked(title);
      },
      &r._warningText);
  panel->SetSceneReferences(std::move(r));
}

// ---- Page -------------------------------------------------------------------------------------

GameObject* Group(const std::string& name, engine::Transform* parent) {
  // A group has no image; it exists to be switched as a whole. It fills its parent, so nested
  // groups keep the page's rect and a kTop offset deep inside still counts from the page's top
  // edge. Giving one a smaller size would shift what is inside it.
  return UiBuilder::Stretched(name, parent)->GetGameObject();
}

// Carries what a page needs from BuildList: the parent for the rows and the scroll component. The
// pointers do not own anything; the objects belong to the scene tree.
struct ListParts {
  RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

// Builds a fixed-size list hung from the parent's top edge, unlike the board's list, which
// stretches with its parent. The y value is the middle of the view, so a caller that shortens the
// list must also raise y to keep the upper edge in place.
ListParts BuildList(RectTransform* parent, Vec2 size, float y) {
  RectTransform* view = UiBuilder::Rect("ScrollView", parent, kTop, {0, y}, size);
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.15f));
  const VerticalListParts listParts = BuildVerticalListContent(view, kRowSize.x, 12.0f, {0, 0, 12, 12});
  RectTransform* content = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  return {content, scroll};
}

// The view-team bubble on a list: its button carries `tag`, so a touch on it does not hide it.
template <class Bubble>
Bubble* BuildBubble(RectTransform* view, const char* tag) {
  // The item has no size of its own and serves as the point that is moved about, while the content
  // around it carries the visible 150 x 56 panel, shown at 300 x 112 by the scale.
  RectTransform* item = UiBuilder::Rect("OperationsItem", view, kCentre, {250, 0}, {0, 0});
  item->SetLocalScale(engine::Vec3(kRowScale));
  // The component goes on the list's view and not on the item, because the item is switched off at
  // the end of this function. On the item it would be inactive together with the bubble it has to
  // bring up.
  auto* bubble = view->GetGameObject()->AddComponent<Bubble>();
  LeaderboardOperationsItem::SceneReferences r;
  r._operationsItem = item;
  RectTransform* content = UiBuilder::Rect("Content", item, kCentre, {0, 0}, {150, 56});
  r._operationsContent = content;
  r._backgroundImage = UiBuilder::Image("Background", content, kCentre, {0, 0}, {150, 56}, "Panel");
  // One arrow is placed at the top edge and one at the bottom, both 40 left of the middle, for a
  // bubble below or above its row. Both are left on here, so choosing between them is up to the
  // component.
  r._topArrow = UiBuilder::Image("TopArrow", content, kTop, {-40, 4}, {18, 12}, "Panel")->GetGameObject();
  r._bottomArrow =
      UiBuilder::Image("BottomArrow", content, {0.5f, 0.0f}, {-40, -4}, {18, 12}, "Panel")->GetGameObject();
  engine::Button* view_ = UiBuilder::Button("ViewTeamButton", content, kCentre, {0, 0}, {136, 42}, "ButtonBlue");
  UiBuilder::Label("Text", view_->GetTransform(), kCentre, {0, 0}, {130, 36}, "View Team", 20);
  view_->GetGameObject()->SetTag(tag);
  view_->OnClick().Subscribe(bubble, [bubble] { bubble->OnViewTeamButtonClicked(); });
  r._viewTeamButton = view_;
  bubble->SetSceneReferences(std::move(r));
  // Both levels are switched off. An object is visible only when its parents are active too, so
  // showing the bubble takes activating the item as well as the content.
  content->GetGameObject()->SetActive(false);
  item->GetGameObject()->SetActive(false);
  return bubble;
}

engine::AnimatorState PressedState() {
  // The keys shrink the holder from 1 to 0.9 within 0.08 seconds and bring it back to 1 at 0.2,
  // the same moment the state ends. Ending on 1 matters: another last value would leave the tab at
  // the wrong size after a press.
  engine::AnimationCurve scale({{0.0f, 1.0f, 0.0f, 0.0f}, {0.08f, 0.9f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}});
  return engine::AnimatorState{
      LeaderboardMenuPageAB::kPressedState, 0.2f, false, {{engine::AnimatedProperty::Scale, std::move(scale)}}, {}};
}

}  // namespace

// Has to run before a popup or a list asks for these names. Registering stores the builder under
// its name and does not build anything here; the two assignments tell the popup controller which
// names to open.
void RegisterRankingsContent(PopupController& popups) {
  engine::Resources::RegisterPrefab(RankingsPrefabs::kPlayerItem, BuildPlayerItem, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kTeamItem, BuildTeamItem, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kFriendItem, BuildFriendItem, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kSeparator, BuildSeparator, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kInviteFriendsPopup, BuildInviteFriendsPopup, true);
  popups._inviteFriendsPopup = RankingsPrefabs::kInviteFriendsPopup;
  // The tournament popup and its row bring their own registration, which also sets their name on
  // popups, so no assignment follows here.
  RankingScreens::RegisterTournamentPopup(popups);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kOlderItem, BuildOlderItem, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kFriendListItem, BuildFriendListItem, true);
  engine::Resources::RegisterPrefab(RankingsPrefabs::kLeaderboardPopup, BuildLeaderboardPopup, true);
  popups._leaderboardPopup = RankingsPrefabs::kLeaderboardPopup;
}

LeaderboardMenuPageAB* BuildLeaderboardMenuPage(RectTransform* rt, BaseMenuPage::SceneReferences page,
                                                GoldBarUI* goldBar, GuildMenuPage* guildPage, RectTransform* tabItem) {
  // The component is added first because the click handlers below capture it, but it receives its
  // references only at the very end. Until then it must not be asked to show anything.
  auto* component = rt->GetGameObject()->AddComponent<LeaderboardMenuPageAB>();
  LeaderboardMenuPageAB::SceneReferences r;
  r._page = std::move(page);

  UiBuilder::Image("Header", rt, kTop, {0, -375}, {940, 150}, "PageHeader");
  UiBuilder::Label("HeaderText", rt, kTop, {0, -375}, {640, 120}, "Leaderboard", 62);

  // What depends on a connection hangs under this group, while the offline state is its sibling
  // under rt. That lets the one be hidden while the other is shown.
  GameObject* active = Group("ActiveState", rt);
  r._activeStateParent = active;
  RectTransform* activeRect = active->GetRectTransform();

  // The three tabs: a plain and a chosen button each, with the press animation on their holder.
  GameObject* tabs = Group("Tabs", activeRect);
  r._tabsParent = tabs;
  const char* captions[] = {"Players", "Teams", "Friends"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* holder = UiBuilder::Rect("Tab" + std::to_string(i + 1), tabs->GetTransform(), kTop,
                                            {-330.0f + 330.0f * i, -520}, {310, 120});
    auto* animator = holder->GetGameObject()->AddComponent<engine::Animator>();
    // The animator sits on the holder, so a press scales the plain and the chosen button alike and
    // the effect carries on when one is swapped for the other in the middle of it.
    animator->AddState(PressedState());
    r._tabAnimators[static_cast<std::size_t>(i)] = animator;
    engine::Button* plain =
        UiBuilder::Button("UnselectButton", holder, kCentre, {0, 0}, {310, 120}, "ButtonGrey", captions[i]);
    engine::Button* chosen =
        UiBuilder::Button("SelectButton", holder, kCentre, {0, 0}, {310, 120}, "ButtonBlue", captions[i]);
    // Tabs are numbered from 1 for the handler, but the arrays start at 0: "Teams" has i = 1, is
    // stored at index 1 and reports tab 2. The handlers copy this number, as the loop variable has
    // moved on by the time of a click.
    const int tab = i + 1;
    plain->OnClick().Subscribe(component, [component, tab] { component->OnLeaderboardTabButtonClicked(tab); });
    chosen->OnClick().Subscribe(component, [component, tab] { component->OnLeaderboardTabButtonClicked(tab); });
    // Both buttons fill the same spot, so one of the pair has to be off. Every tab starts as not
    // chosen, and the component must turn on the chosen button and turn off the plain one
    // together.
    chosen->GetGameObject()->SetActive(false);
    r._unselectButtons[static_cast<std::size_t>(i)] = plain->GetGameObject();
    r._selectButtons[static_cast<std::size_t>(i)] = chosen->GetGameObject();
  }

  // The title switch: world and country.
  GameObject* titles = Group("Titles", tabs->GetTransform());
  r._titlesParent = titles;
  // The two output parameters are references into r, so the lambda fills the page's fields
  // directly. Only component and title go into the click handler, both by value, since the rest
  // ends with this function. The texts start empty and are left to the component.
  auto titleButton = [&](const std::string& name, float x, int title, engine::Ref<engine::Image>& background,
                         engine::Ref<engine::Text>& text) {
    engine::Button* button = UiBuilder::Button(name, titles->GetTransform(), kTop, {x, -650}, {420, 90}, "White");
    background = button->GetGameObject()->GetComponent<engine::Image>();
    text = UiBuilder::Label("Text", button->GetTransform(), kCentre, {0, 0}, {400, 80}, "", 44);
    button->OnClick().Subscribe(component, [component, title] { component->OnRankingTitleButtonClicked(title); });
  };
  titleButton("WorldButton", -215, static_cast<int>(RankingTitles::global), r._worldTitleBackground, r._worldTitleText);
  titleButton("CountryButton", 215, static_cast<int>(RankingTitles::local), r._countryTitleBackground,
              r._countryTitleText);

  // Makes the frame of one tab's page. The outer object stays active so that the page component
  // added to it is not switched off, while its content and header start hidden and can be shown
  // separately.
  auto subPage = [&](const std::string& name) {
    GameObject* go = Group(name, tabs->GetTransform());
    GameObject* content = Group("Content", go->GetTransform());
    GameObject* header = Group("Header", go->GetTransform());
    content->SetActive(false);
    header->SetActive(false);
    // Three pointers of the same type are returned, so the compiler will not notice a swap. The
    // order is page object, content, header, and the bindings below must keep it.
    return std::tuple<GameObject*, GameObject*, GameObject*>{go, content, header};
  };

  {
    auto [go, content, header] = subPage("LeaderboardPlayerPage");
    auto* tab = go->AddComponent<LeaderboardPlayerPage>();
    ListParts list = BuildList(content->GetRectTransform(), kListSize, kListY);
    LeaderboardPlayerPage::SceneReferences pr;
    pr._base = {component, content, header};
    // The list gets the row and separator prefabs by name and the guild page as it was passed in;
    // guildPage is not checked for null here.
    pr._list = {guildPage, list.content, list.scroll, RankingsPrefabs::kPlayerItem, RankingsPrefabs::kSeparator};
    // The bubble is built after the list and on the object that holds its ScrollRect. Each page
    // uses its own bubble type and button tag, so a touch on one page's button is not taken for
    // the other's.
    pr._leaderboardPlayerOperationsItem = BuildBubble<LeaderboardPlayerOperationsItem>(
        list.scroll->GetGameObject()->GetRectTransform(), LeaderboardPlayerOperationsItem::kButtonTag);
    tab->SetSceneReferences(std::move(pr));
    r._leaderboardPlayerPage = tab;
  }
  {
    auto [go, content, header] = subPage("LeaderboardTeamPage");
    auto* tab = go->AddComponent<LeaderboardTeamPage>();
    ListParts list = BuildList(content->GetRectTransform(), kListSize, kListY);
    LeaderboardTeamPage::SceneReferences tr;
    tr._base = {component, content, header};
    tr._list = {guildPage, list.content, list.scroll, RankingsPrefabs::kTeamItem, RankingsPrefabs::kSeparator};
    tr._leaderboardTeamOperationsItem = BuildBubble<LeaderboardTeamOperationsItem>(
        list.scroll->GetGameObject()->GetRectTransform(), LeaderboardTeamOperationsItem::kButtonTag);
    tab->SetSceneReferences(std::move(tr));
    r._leaderboardTeamPage = tab;
  }
  {
    auto [go, content, header] = subPage("LeaderboardFriendPage");
    auto* tab = go->AddComponent<LeaderboardFriendPage>();
    LeaderboardFriendPage::SceneReferences fr;
    fr._base = {component, content, header};
    GameObject* board = Group("Leaderboard", content->GetTransform());
    fr._leaderboardParent = board;
    // This holder is off from the start and stays off here, so whatever is placed under it remains
    // invisible even if its own object is active.
    GameObject* hidden = Group("Hidden", content->GetTransform());
    hidden->SetActive(false);
    fr._hiddenParent = hidden;
    // The friend list gives up 160 units of height for the invite button. Raising the middle by
    // half of that, 80, keeps the upper edge at -700, level with the other tabs; the list then
    // ends at -1490, and the button, 140 high around -1570, starts at -1500.
    const Vec2 friendList{kListSize.x, kListSize.y - 160};
    ListParts list = BuildList(board->GetRectTransform(), friendList, kListY + 80);
    fr._container = list.content;
    fr._scrollView = list.scroll;
    engine::Button* invite =
        UiBuilder::Button("InviteButton", board->GetRectTransform(), kTop, {0, -1570}, {640, 140}, "ButtonGreen");
    UiBuilder::Label("Text", invite->GetTransform(), kCentre, {-80, 0}, {360, 120}, "Invite", 56);
    UiBuilder::Image("GoldIcon", invite->GetTransform(), kCentre, {140, 0}, {70, 70}, "GoldIcon");
    fr._inviteGoldCountText =
        UiBuilder::Label("GoldCount", invite->GetTransform(), kCentre, {240, 0}, {120, 80}, "", 48);
    GameObject* preloader =
        UiBuilder::Image("Preloader", invite->GetTransform(), kCentre, {0, 0}, {110, 110}, "Preloader")
            ->GetGameObject();
    preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
    preloader->SetActive(false);
    fr._invitePreloader = preloader;
    // The handler belongs to the tab page and not to the menu page component, so inviting is
    // handled where the button's preloader and gold count are known.
    invite->OnClick().Subscribe(tab, [tab] { tab->OnInviteButtonClicked(); });
    fr._inviteButton = invite;
    fr._itemTemplate = RankingsPrefabs::kFriendItem;
    fr._goldBarUI = goldBar;
    tab->SetSceneReferences(std::move(fr));
    r._leaderboardFriendPage = tab;
  }

  // The warning, the preloader and the offline state.
  engine::Image* warning = UiBuilder::Image("WarningPanel", activeRect, kCentre, {0, -100}, {860, 320}, "Panel");
  r._warningPanel = warning->GetGameObject();
  r._warningText = UiBuilder::Label("Text", warning->GetTransform(), kCentre, {0, 0}, {820, 280}, "", 56);
  GameObject* preloader =
      UiBuilder::Image("Preloader", activeRect, kCentre, {0, -100}, {200, 200}, "Preloader")->GetGameObject();
  preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
  r._preloader = preloader;
  GameObject* offline = Group("NoConnectionState", rt);
  UiBuilder::Image("Icon", offline->GetTransform(), kCentre, {0, 120}, {300, 300}, "LeaderboardPageIcon");
  UiBuilder::Label("Text", offline->GetTransform(), kCentre, {0, -120}, {900, 120}, "No Connection", 64,
                   TextAnchor::MiddleCenter, kCaption);
  r._noConnectionState = offline;

  // The badges on the menu's tab item.
  if (tabItem != nullptr) {
    GameObject* gift =
        UiBuilder::Image("LeaderboardGiftBadge", tabItem, kCentre, {50, 50}, {64, 64}, "GiftIcon")->GetGameObject();
    // The badges lie on the menu's tab item, so raycasts are turned off to let touches through to
    // the tab below. Both start hidden.
    gift->GetComponent<engine::Image>()->SetRaycastTarget(false);
    gift->SetActive(false);
    r._unselectLeaderboardWarningParent = gift;
    RectTransform* rankUp = UiBuilder::Image("LeaderboardRankUp", tabItem, kCentre, {-50, 50}, {56, 56}, "StarIcon")
                                ->GetGameObject()
                                ->GetRectTransform();
    rankUp->GetGameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    rankUp->GetGameObject()->SetActive(false);
    r._leaderboardRankUp = rankUp;
  }
  component->SetSceneReferences(std::move(r));
  return component;
}

// Builds the one-board page from BuildRankingBoard, with a list whose rows are made from the older
// row prefab. It has no sub-pages or bubble, and rankUpParent may be null, in which case there is
// no rank-up badge.
LeaderboardMenuPage* BuildOlderLeaderboardMenuPage(RectTransform* rt, BaseMenuPage::SceneReferences page,
                                                   RectTransform* rankUpParent) {
  auto* component = rt->GetGameObject()->AddComponent<LeaderboardMenuPage>();
  LeaderboardMenuPage::SceneReferences r;
  r._page = std::move(page);
  UiBuilder::Image("Header", rt, kTop, {0, -375}, {940, 150}, "PageHeader");
  UiBuilder::Label("HeaderText", rt, kTop, {0, -375}, {640, 120}, "Leaderboard", 62);
  // As in the popup, the tab handlers outlive this function and check the page through a Ref
  // before calling it.
  engine::Ref<LeaderboardMenuPage> pageRef(component);
  r._board = BuildRankingBoard(
      rt, 560,
      [pageRef](RankingTitles title) {
        if (LeaderboardMenuPage* p = pageRef.Get()) p->OnRankingTabButtonClicked(title);
      },
      nullptr);
  // These two are taken from the board just built, so they have to follow the call above; before
  // it the board has no scroll view to read.
  r._rankingScrollRect = r._board._rankingScrollView;
  r._rankingScrollRectTransform = r._board._rankingScrollView->GetGameObject()->GetRectTransform();
  // The flag controller comes from the registry, so the registry should exist before the page is
  // built. If it does not, the reference keeps its default and is not looked up again here.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    r._countryFlagController = registry->CountryFlagController;
  }
  if (rankUpParent != nullptr) {
    RectTransform* rankUp =
        UiBuilder::Image("LeaderboardRankUp", rankUpParent, kCentre, {-50, 50}, {56, 56}, "StarIcon")
            ->GetGameObject()
            ->GetRectTransform();
    rankUp->GetGameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    rankUp->GetGameObject()->SetActive(false);
    r._leaderboardRankUp = rankUp;
  }
  component->SetSceneReferences(std::move(r));
  return component;
}

}  // namespace orvane
