/*
 * Builds the widget trees of the team screens in code: list rows, popups, chat items and the team
 * page of the menu. Register ties each prefab name to a builder function that fills an empty root
 * object, and lists and popups later refer to those templates by name. BuildGuildMenuPage adds its
 * tree to a page object that exists already and hands the sub-pages a pointer to their menu
 * component. The builders share one pattern: create the widgets, collect them in a SceneReferences
 * struct, subscribe the buttons to the component's methods, then move the struct into the
 * component. Showing, hiding and filling the widgets is left to those components, so many parts
 * start inactive or with empty text.
 */
#include "game/teams/screens/TeamScreensBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/GameConstants.h"
#include "game/core/UiBuilder.h"
#include "game/core/UiLists.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuScrollItemUI.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/chat/GuildHelpItem.h"
#include "game/teams/chat/GuildInfoChatItem.h"
#include "game/teams/chat/GuildUpdateChatItem.h"
#include "game/teams/screens/GuildAdvancedInfoPopup.h"
#include "game/teams/screens/GuildApplyItem.h"
#include "game/teams/screens/GuildBadgeItem.h"
#include "game/teams/screens/GuildBadgeSelectPopup.h"
#include "game/teams/screens/GuildBasicInfoPopup.h"
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"
#include "game/teams/screens/GuildCreatePage.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/GuildInfoMemberItem.h"
#include "game/teams/screens/GuildInfoPage.h"
#include "game/teams/screens/GuildLeaveTeamWarningPopup.h"
#include "game/teams/screens/GuildMemberItem.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"
#include "game/teams/screens/GuildQuestionPopup.h"
#include "game/teams/screens/GuildSearchItem.h"
#include "game/teams/screens/GuildSearchPage.h"
#include "game/teams/screens/GuildSuggestionPage.h"
#include "game/teams/screens/GuildUpdatePopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors as fractions of the parent, with y growing upwards. Positions are offsets from the
// anchor, so under kTop a negative y goes down, and under kRight a negative x goes left into the
// parent.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);
const engine::Color kDim = engine::Color::FromBytes(200, 210, 240);
// The page's layout: the team tabs below the menu's top bar, the sub-pages' header and list below.
constexpr float kTabsY = -470.0f;
// The header row is centred 170 below the centre of the tabs. The team header plate on the info
// and chat pages is taller than a title or a search field and is placed 20 lower still.
constexpr float kHeaderY = -640.0f;
constexpr float kListTop = -760.0f;
// With its top at -760 and this height the list ends at -1680. Lists are placed by their centre,
// so a page passes -760 - 460 = -1220. Pages that need a lower top shorten the list by the same
// amount to keep this bottom edge.
constexpr float kListHeight = 920.0f;
constexpr float kRowWidth = 960.0f;

// Text that comes from players or the backend (team names, descriptions, nicknames) shows as typed.
engine::Text* Plain(engine::Text* text) {
  // With rich text off, a name such as "<b>Bo</b>" shows its tags as letters and cannot restyle
  // the row. The same pointer comes back, so the call can wrap the one that creates the label.
  text->SetRichText(false);
  return text;
}

// A holder that fills its parent, so a whole state or sub-page can be switched on and off as one
// object.
GameObject* Group(const std::string& name, engine::Transform* parent) {
  return UiBuilder::Stretched(name, parent)->GetGameObject();
}

// A text box of the team screens; what players type shows in the field's text.
engine::InputField* TextInput(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                              const std::string& placeholder, int limit) {
  // The field component sits on the box image, and its two labels are children that are 40
  // narrower and 10 lower than the box, which keeps the letters off the edge.
  engine::Image* box = UiBuilder::Image(name, parent, anchor, position, size, "PanelDark");
  auto* field = box->GetGameObject()->AddComponent<engine::InputField>();
  RectTransform* rt = box->GetGameObject()->GetRectTransform();
  engine::Text* text =
      UiBuilder::Label("Text", rt, kCentre, {0, 0}, {size.x - 40, size.y - 10}, "", 44, TextAnchor::MiddleLeft);
  engine::Text* hint = UiBuilder::Label("Placeholder", rt, kCentre, {0, 0}, {size.x - 40, size.y - 10}, placeholder, 44,
                                        TextAnchor::MiddleLeft, kDim);
  // The typed text must show as it stands, so it goes through Plain. The placeholder is the
  // screen's own wording and does not need that.
  field->SetTextComponent(Plain(text));
  field->SetPlaceholder(hint);
  field->SetCharacterLimit(limit);
  return field;
}

struct ScrollList {
  // The view is the fixed window that clips, and the content is the taller holder inside it that
  // moves and takes the rows. The pointers do not own anything; the scene objects do.
  engine::ScrollRect* scroll = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
};

// A vertical list whose rows stack from the top of its content.
ScrollList VerticalList(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                        float spacing) {
  ScrollList list;
  list.view = UiBuilder::Rect(name, parent, anchor, position, size);
  // The mask on the view is what cuts off rows that scroll past its edges; without it they would
  // be drawn over the header and the buttons.
  list.view->GetGameObject()->AddComponent<engine::RectMask2D>();
  list.view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.12f));
  // The content is as wide as the view. With a padding of 10 on both sides, a view of 1000 leaves
  // 980 for rows that are 960 wide.
  const VerticalListParts listParts = BuildVerticalListContent(list.view, size.x, spacing, {10, 10, 10, 10});
  list.content = listParts.content;
  list.scroll = listParts.scroll;
  return list;
}

// ---- Rows -------------------------------------------------------------------------------------

GuildInfoItem* BuildGuildHeader(RectTransform* parent, Vec2 anchor, Vec2 position, float width) {
  // The text column is the plate's width less 520: 220 on the left for the badge and 300 on the
  // right for the member count. At a width of 1600 it is 1080 wide and centred at 220 + 540 = 760,
  // so it runs from 220 to 1300, and the count starts at 1370. At 960 it runs from 220 to 660 and
  // the count starts at 730. A width of 520 or less would leave no text column.
  engine::Image* plate = UiBuilder::Image("GuildInfoItem", parent, anchor, position, {width, 220}, "ListRow");
  RectTransform* rt = plate->GetGameObject()->GetRectTransform();
  auto* item = plate->GetGameObject()->AddComponent<GuildInfoItem>();
  GuildInfoItem::SceneReferences r;
  r._badgeImage = UiBuilder::Image("Badge", rt, kLeft, {110, 0}, {170, 170}, "GuildBadge1");
  r._guildNameText = Plain(UiBuilder::Label("GuildName", rt, kLeft, {220 + (width - 520) / 2, 50}, {width - 520, 70},
                                            "", 52, TextAnchor::MiddleLeft));
  r._guildDescriptionText = Plain(UiBuilder::Label("GuildDescription", rt, kLeft, {220 + (width - 520) / 2, -35},
                                                   {width - 520, 100}, "", 36, TextAnchor::UpperLeft, kDim));
  r._guildMembersCountText = UiBuilder::Label("MembersCount", rt, kRight, {-130, 50}, {200, 60}, "", 44);
  UiBuilder::Image("MembersIcon", rt, kRight, {-130, -20}, {60, 60}, "ButtonBlue");
  item->SetSceneReferences(std::move(r));
  return item;
}

// One row for both the suggestion list and the search list. The root's own size gives the row its
// height in the list, since the rows are stacked by the list's layout.
void BuildGuildSearchItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kRowWidth, 180});
  root.AddComponent<engine::Image>()->SetSprite("ListRow");
  auto* item = root.AddComponent<GuildSearchItem>();
  GuildSearchItem::SceneReferences r;
  r._badgeImage = UiBuilder::Image("Badge", rt, kLeft, {100, 0}, {140, 140}, "GuildBadge1");
  r._guildNameText =
      Plain(UiBuilder::Label("GuildName", rt, kLeft, {440, 25}, {460, 70}, "", 50, TextAnchor::MiddleLeft));
  r._guildMembersCountText =
      UiBuilder::Label("MembersCount", rt, kLeft, {440, -40}, {460, 56}, "", 40, TextAnchor::MiddleLeft, kDim);
  engine::Button* join = UiBuilder::Button("JoinButton", rt, kRight, {-150, 0}, {240, 120}, "ButtonGrey");
  r._joinButton = join;
  // The button's own image is handed over as well, so the row can change the look of the button
  // without searching for it. It starts grey.
  r._backgroundImage = join->GetGameObject()->GetComponent<engine::Image>();
  r._joinText = UiBuilder::Label("JoinText", join->GetTransform(), kCentre, {0, 0}, {230, 110}, "Join", 46);
  // The click is subscribed in the name of the item and calls back into it, so the pointer
  // captured here has to be the component on this same root.
  join->OnClick().Subscribe(item, [item] { item->OnJoinGuildButtonClicked(); });
  item->SetSceneReferences(std::move(r));
}

// The look shared by the rows of the info page and of the team popup. Rank and nickname are placed
// from the left edge, level and help count from the width, so wider rows keep the two number
// columns near the right edge. At 960 the columns are centred at 630 and 830, at 1500 at 1170 and
// 1370.
GuildMemberRowLook BuildMemberLook(RectTransform* rt, float width) {
  GuildMemberRowLook look;
  look._backgroundImage = rt->GetGameObject()->AddComponent<engine::Image>();
  look._backgroundImage->SetSprite("ListRow");
  look._rankText = UiBuilder::Label("Rank", rt, kLeft, {70, 0}, {100, 80}, "", 48);
  // The three pictures lie on the same spot as the rank number and start hidden, so a row without
  // a picture still shows its number. Their order in the list is their rank: index 0 holds tier 1.
  for (int i = 0; i < 3; ++i) {
    GameObject* picture = UiBuilder::Image("RankImage" + std::to_string(i + 1), rt, kLeft, {70, 0}, {90, 90},
                                           "CrownRushTier" + std::to_string(i + 1))
                              ->GetGameObject();
    picture->SetActive(false);
    look._rankImages.emplace_back(picture);
  }
  look._nicknameText =
      Plain(UiBuilder::Label("Nickname", rt, kLeft, {340, 0}, {360, 70}, "", 46, TextAnchor::MiddleLeft));
  // The leader and co-leader titles share one place under the nickname. Both start hidden, and
  // showing both at once would draw one over the other.
  GameObject* leader = UiBuilder::Rect("Leader", rt, kLeft, {340, -40}, {300, 40})->GetGameObject();
  look._leaderParent = leader;
  look._leaderTitleText = UiBuilder::Label("LeaderTitle", leader->GetRectTransform(), kCentre, {0, 0}, {300, 40},
                                           "Leader", 30, TextAnchor::MiddleLeft);
  leader->SetActive(false);
  GameObject* coLeader = UiBuilder::Rect("CoLeader", rt, kLeft, {340, -40}, {300, 40})->GetGameObject();
  look._coLeaderParent = coLeader;
  look._coLeaderTitleText = UiBuilder::Label("CoLeaderTitle", coLeader->GetRectTransform(), kCentre, {0, 0}, {300, 40},
                                             "Co-leader", 30, TextAnchor::MiddleLeft);
  coLeader->SetActive(false);
  look._currentLevelTitleText = UiBuilder::Label("LevelTitle", rt, kLeft, {width - 330, 28}, {150, 40}, "Level", 30);
  look._currentLevelText = UiBuilder::Label("Level", rt, kLeft, {width - 330, -22}, {150, 56}, "", 42);
  look._helpCountTitleText = UiBuilder::Label("HelpTitle", rt, kLeft, {width - 130, 28}, {180, 40}, "Help", 30);
  look._helpCountText = UiBuilder::Label("Help", rt, kLeft, {width - 130, -22}, {180, 56}, "", 42);
  return look;
}

void BuildGuildMemberItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kRowWidth, 140});
  GuildMemberItem::SceneReferences r;
  // This call also adds the background image to the root, so the row must not add a second one of
  // its own.
  r._look = BuildMemberLook(rt, kRowWidth);
  auto* item = root.AddComponent<GuildMemberItem>();
  // The whole row is the button, so a tap on the name, the rank or the numbers has the same
  // effect.
  auto* button = root.AddComponent<engine::Button>();
  button->OnClick().Subscribe(item, [item] { item->OnMemberItemClicked(); });
  item->SetSceneReferences(std::move(r));
}

// The row of the team popup. It is larger than the page's row because popup content is laid out at
// twice its size, and it has no button, so tapping a member here does nothing.
void BuildGuildInfoMemberItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {1500, 200});
  GuildInfoMemberItem::SceneReferences r;
  r._look = BuildMemberLook(rt, 1500);
  // The shared look sets sizes between 42 and 48, meant for the page. Under the popup's half scale
  // 64 shows as 32, so the values a player reads are raised here while the column titles keep
  // their size.
  for (auto* text : {r._look._rankText.Get(), r._look._nicknameText.Get(), r._look._currentLevelText.Get(),
                     r._look._helpCountText.Get()})
    text->SetFontSize(64);
  root.AddComponent<GuildInfoMemberItem>()->SetSceneReferences(std::move(r));
}

void BuildGuildBadgeItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  // The anchor and the pivot are at the top, unlike the rows of the other lists, because this cell
  // is placed by the pool of the badge popup and not by a layout group. Its 260 by 260 must stay
  // equal to the item size given to that pool.
  rt->Set(kTop, kTop, {0.5f, 1.0f}, {0, 0}, {260, 260});
  auto* item = root.AddComponent<GuildBadgeItem>();
  auto* button = root.AddComponent<engine::Button>();
  root.AddComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0.08f));
  GuildBadgeItem::SceneReferences r;
  r._badgeImage = UiBuilder::Image("Badge", rt, kCentre, {0, 0}, {220, 220}, "GuildBadge1");
  // The picture lies over the root, which carries the button. Taking it out of the touch test lets
  // the tap reach that button.
  r._badgeImage->SetRaycastTarget(false);
  r._badgeItemButton = button;
  button->OnClick().Subscribe(item, [item] { item->OnBadgeItemButtonClicked(); });
  item->SetSceneReferences(std::move(r));
}

// ---- Popups -----------------------------------------------------------------------------------

struct Frame {
  // Popups hang their widgets on the background, so their positions count from the frame and in
  // its doubled units. The title is handed back for a popup that sets its own heading.
  RectTransform* background = nullptr;
  engine::Text* title = nullptr;
};

// The frame of a team popup, laid out at twice its size under a half-scale holder.
Frame BuildFrame(GameObject& root, Vec2 size, const std::string& title) {
  // The background hangs down from this point with its pivot at the top, and at half scale it is
  // drawn size.y / 2 high. Raising the point by a quarter of the height therefore centres the
  // popup. For a height of 1300 the holder sits at 325 and the frame runs from 325 to -325.
  RectTransform* content = UiBuilder::Rect("Content", root.GetRectTransform(), kCentre, {0, size.y / 4}, {0, 0});
  content->SetLocalScale(engine::Vec3(0.5f));
  // Created before the background so that it lies behind it. It is 18 lower, which shows as 9
  // after scaling.
  UiBuilder::Image("Shadow", content, kCentre, {0, -18}, size, "PopupShadow")
      ->GetGameObject()
      ->GetRectTransform()
      ->SetPivot({0.5f, 1.0f});
  RectTransform* bg = UiBuilder::Image("Background", content, kCentre, {0, 0}, size, "PopupBackground")
                          ->GetGameObject()
                          ->GetRectTransform();
  bg->SetPivot({0.5f, 1.0f});
  engine::Image* header = UiBuilder::Image("Header", bg, kTop, {0, -130}, {size.x - 190, 200}, "PopupHeader");
  Frame f;
  f.background = bg;
  f.title = UiBuilder::Label("HeaderText", header->GetTransform(), kCentre, {0, 0}, {size.x - 390, 180}, title, 92);
  return f;
}

// Works for any popup class that has OnCloseButtonClicked. The button is anchored at the top
// centre, so its x is taken from the frame's width: for 1890 it is centred at 850 and reaches from
// 765 to 935, just inside the frame's right edge at 945.
template <class P>
void CloseButton(RectTransform* bg, P* popup, float width) {
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {width / 2 - 95, -70}, {170, 170}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
}

// Starts hidden and lets touches through, so showing it does not by itself block the buttons
// beneath. A component that must refuse a second tap has to do that on its own.
GameObject* Preloader(RectTransform* parent, Vec2 position = {0, 0}) {
  engine::Image* image = UiBuilder::Image("Preloader", parent, kCentre, position, {260, 260}, "Preloader");
  image->SetRaycastTarget(false);
  image->GetGameObject()->SetActive(false);
  return image->GetGameObject();
}

// Two of these with the default width sit side by side at x -380 and 380: their centres are 760
// apart and each is 640 wide, which leaves a gap of 120. A wider pair needs new positions.
engine::Button* WideButton(const std::string& name, RectTransform* parent, Vec2 position, const std::string& sprite,
                           const std::string& caption, float width = 640) {
  engine::Button* button = UiBuilder::Button(name, parent, kTop, position, {width, 220}, sprite);
  UiBuilder::Label("Text", button->GetTransform(), kCentre, {0, 0}, {width - 40, 200}, caption, 84);
  return button;
}

// Four equal columns, each with a title and its value 80 below. For a width of 1600 a column is
// 400 wide and the centres fall at -600, -200, 200 and 600; the half added to the index moves each
// one from the column's edge to its middle.
GuildFigures BuildFigures(RectTransform* parent, float y, float width) {
  GuildFigures f;
  const std::array<const char*, 4> titles = {"Total Score", "Weekly Help", "Required Level", "Team Status"};
  std::array<engine::Text*, 4> values{};
  const float column = width / 4;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const float x = -width / 2 + column * (static_cast<float>(i) + 0.5f);
    UiBuilder::Label(std::string("Title") + std::to_string(i), parent, kTop, {x, y}, {column, 70}, titles[i], 48,
                     TextAnchor::MiddleCenter, kDarkText);
    values[i] = UiBuilder::Label(std::string("Value") + std::to_string(i), parent, kTop, {x, y - 80}, {column, 80}, "",
                                 60, TextAnchor::MiddleCenter, kDarkText);
  }
  // The values are matched to the fields by index, so this order has to follow the order of the
  // titles above. Swapping two titles alone would put a figure under the wrong heading.
  f._guildTotalScoreText = values[0];
  f._guildWeeklyHelpText = values[1];
  f._guildRequiredLevelText = values[2];
  f._guildTeamStatusText = values[3];
  return f;
}

void BuildGuildBasicInfoPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildBasicInfoPopup>();
  // Popup sizes are in the frame's doubled units, so this one shows as 945 by 650.
  const Vec2 size{1890, 1300};
  const Frame f = BuildFrame(root, size, "My Team");
  CloseButton(f.background, popup, size.x);
  GuildBasicInfoPopup::SceneReferences r;
  r._guildInfoItem = BuildGuildHeader(f.background, kTop, {0, -400}, 1600);
  // Enlarges plate, badge and text together without another layout: 1600 becomes 1760, which still
  // fits the frame's 1890.
  r._guildInfoItem->GetGameObject()->GetRectTransform()->SetLocalScale(engine::Vec3(1.1f));
  r._figures = BuildFigures(f.background, -640, 1600);
  r._updateGuildButton = WideButton("UpdateButton", f.background, {-380, -1060}, "ButtonGreen", "Settings");
  r._leaveGuildButton = WideButton("LeaveButton", f.background, {380, -1060}, "ButtonRed", "Leave");
  r._updateGuildButton->OnClick().Subscribe(popup, [popup] { popup->OnUpdateGuildButtonClicked(); });
  r._leaveGuildButton->OnClick().Subscribe(popup, [popup] { popup->OnLeaveGuildButtonClicked(); });
  popup->SetSceneReferences(std::move(r));
}

void BuildGuildAdvancedInfoPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildAdvancedInfoPopup>();
  const Vec2 size{1890, 2900};
  const Frame f = BuildFrame(root, size, "Team");
  CloseButton(f.background, popup, size.x);
  GuildAdvancedInfoPopup::SceneReferences r;
  GameObject* info = UiBuilder::Rect("GuildInfo", f.background, kTop, {0, -400}, {1600, 240})->GetGameObject();
  // Header, figures and member list each have their own parent here, so the popup can show or hide
  // them as groups, for instance while the team is still being loaded.
  r._guildInfoParent = info;
  r._guildInfoItem = BuildGuildHeader(info->GetRectTransform(), kCentre, {0, 0}, 1600);
  r._guildInfoItem->GetGameObject()->GetRectTransform()->SetLocalScale(engine::Vec3(1.1f));
  GameObject* desc = UiBuilder::Rect("GuildDesc", f.background, kTop, {0, -640}, {1600, 200})->GetGameObject();
  r._guildDescParent = desc;
  r._figures = BuildFigures(desc->GetRectTransform(), -40, 1600);
  // The list's height follows the screen's shape (set when the popup starts).
  GameObject* members = UiBuilder::Rect("GuildMembers", f.background, kTop, {0, -860}, {1600, 0})->GetGameObject();
  r._guildMembersParent = members;
  ScrollList list = VerticalList("MembersScrollView", members->GetTransform(), kTop, {0, 0}, {1560, 1500}, 16);
  // With the pivot at the top, a new height stretches the list downwards and its upper edge stays
  // under the figures. Around a centre pivot the list would grow up over them.
  list.view->SetPivot({0.5f, 1.0f});
  r._guildMembersScrollRect = list.scroll;
  // The view's rectangle is passed besides the scroll component because the popup changes its
  // height. The 1500 given above is just the height it is built with.
  r._guildMembersScrollRectTransform = list.view;
  r._guildMembersContainer = list.content;
  // The popup gets the name of the row template and not an object, so that name must be registered
  // before the popup fills its list.
  r._guildInfoMemberItemTemplate = std::string(TeamScreensBuilder::kGuildInfoMemberItem);
  r._joinGuildButton = WideButton("JoinButton", f.background, {0, -2760}, "ButtonGreen", "Join", 800);
  r._joinGuildButton->OnClick().Subscribe(popup, [popup] { popup->OnJoinGuildButtonClicked(); });
  r._preloader = Preloader(f.background, {0, -1300});
  GameObject* warning = UiBuilder::Label("Warning", f.background, kTop, {0, -1300}, {1500, 200}, "", 64,
                                         TextAnchor::MiddleCenter, kDarkText)
                            ->GetGameObject();
  r._warning = warning;
  popup->SetSceneReferences(std::move(r));
}

// The two directions use different sprites, so neither has to be turned or mirrored. The caller
// subscribes the click, since one arrow changes a number and another the status.
engine::Button* Arrow(const std::string& name, RectTransform* parent, Vec2 position, bool left) {
  engine::Button* b = UiBuilder::Button(name, parent, kTop, position, {150, 150}, left ? "ArrowLeft" : "LevelMapArrow");
  return b;
}

// The settings of a team that exists already. The name is a label and not an input field, so this
// popup offers no way to rename the team; description, level limit and status can be changed.
void BuildGuildUpdatePopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildUpdatePopup>();
  const Vec2 size{1890, 1900};
  const Frame f = BuildFrame(root, size, "Team Settings");
  CloseButton(f.background, popup, size.x);
  GuildUpdatePopup::SceneReferences r;
  r._badgeImage = UiBuilder::Image("Badge", f.background, kTop, {-600, -420}, {260, 260}, "GuildBadge1");
  r._updateGuildNameText = Plain(UiBuilder::Label("GuildName", f.background, kTop, {150, -420}, {1100, 140}, "", 80,
                                                  TextAnchor::MiddleLeft, kDarkText));
  r._updateGuildDescriptionInputField =
      TextInput("DescriptionInputField", f.background, kTop, {0, -700}, {1500, 180}, "Description", 60);
  // The shared helper sets 44, which is meant for the page. Inside the half-scale frame 60 shows
  // as 30.
  r._updateGuildDescriptionInputField->GetTextComponent()->SetFontSize(60);
  r._updateGuildDescriptionInputField->OnValueChanged().Subscribe(
      popup, [popup](const std::string&) { popup->OnUpdateGuildDescriptionInputFieldValueChanged(); });
  UiBuilder::Label("LevelTitle", f.background, kTop, {-400, -940}, {700, 110}, "Required Level", 64,
                   TextAnchor::MiddleLeft, kDarkText);
  // The number stands between its arrows: the arrows reach from 155 to 305 and from 555 to 705,
  // which leaves 320 to 540 for the 220 wide number.
  r._updateGuildMinLevelRequirementLeftButton = Arrow("LevelLeft", f.background, {230, -940}, true);
  r._updateGuildMinLevelRequirementText = UiBuilder::Label("Level", f.background, kTop, {430, -940}, {220, 110}, "0",
                                                           72, TextAnchor::MiddleCenter, kDarkText);
  r._updateGuildMinLevelRequirementRightButton = Arrow("LevelRight", f.background, {630, -940}, false);
  // Both arrows call one method and differ in the sign they pass. How far a step goes and where
  // the range ends is decided in the popup.
  r._updateGuildMinLevelRequirementLeftButton->OnClick().Subscribe(
      popup, [popup] { popup->OnUpdateGuildMinLevelRequirementArrowButtonClicked(-1); });
  r._updateGuildMinLevelRequirementRightButton->OnClick().Subscribe(
      popup, [popup] { popup->OnUpdateGuildMinLevelRequirementArrowButtonClicked(1); });
  UiBuilder::Label("StatusTitle", f.background, kTop, {-400, -1140}, {700, 110}, "Team Status", 64,
                   TextAnchor::MiddleLeft, kDarkText);
  // One arrow and no direction, so a tap moves the status on to the next value. Unlike the level
  // arrows it is not kept in the references.
  engine::Button* status = Arrow("StatusArrow", f.background, {630, -1140}, false);
  status->OnClick().Subscribe(popup, [popup] { popup->OnUpdateGuildStatusArrowButtonClicked(); });
  r._updateGuildStatusText = UiBuilder::Label("Status", f.background, kTop, {350, -1140}, {360, 110}, "Open", 72,
                                              TextAnchor::MiddleCenter, kDarkText);
  r._updateGuildButton = WideButton("UpdateButton", f.background, {0, -1600}, "ButtonGreen", "Save", 700);
  r._updateGuildButton->OnClick().Subscribe(popup, [popup] { popup->OnUpdateGuildButtonClicked(); });
  r._preloader = Preloader(f.background, {0, -1350});
  popup->SetSceneReferences(std::move(r));
}

// The one list here that is not stacked by a layout group. A pool creates a limited number of
// cells and moves them as the player scrolls, so a grid of many badges needs few objects.
void BuildGuildBadgeSelectPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildBadgeSelectPopup>();
  const Vec2 size{1890, 2300};
  const Frame f = BuildFrame(root, size, "Select Badge");
  CloseButton(f.background, popup, size.x);
  RectTransform* view = UiBuilder::Rect("BadgeScrollView", f.background, kTop, {0, -1250}, {1620, 1800});
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.12f));
  // Built with no height, since the number of badges is not known here. The pivot at the top makes
  // the content grow downwards from the upper edge of the view.
  RectTransform* content = UiBuilder::Rect("Content", view, kTop, {0, 0}, {1620, 0});
  content->SetPivot({0.5f, 1.0f});
  auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  // The two marks lie 300 outside the view, above and below. That equals one row with its gap, 260
  // + 40, so a row that has just left the view is still short of the mark.
  RectTransform* top = UiBuilder::Rect("TopCheck", view, kTop, {0, 300}, {10, 10});
  RectTransform* bottom = UiBuilder::Rect("BottomCheck", view, {0.5f, 0.0f}, {0, -300}, {10, 10});
  auto* pool = view->GetGameObject()->AddComponent<VexoVerticalScrollRectPoolController>();
  // The order is scroll, content, top mark, bottom mark. The two marks have the same type, so the
  // compiler would not notice them being swapped.
  pool->SetSceneReferences({scroll, content, top, bottom});
  pool->_scrollItemPrefab = std::string(TeamScreensBuilder::kGuildBadgeItem);
  // These numbers describe the grid to the pool and have to agree with the cell template. Five
  // cells of 260 with four gaps of 50 take 1500, and with the left padding of 35 they end at 1535,
  // inside the view's 1620. A sixth column would not fit.
  pool->_itemSize = {260, 260};
  pool->_itemSpacing = {50, 40};
  pool->_itemSizePerColumn = 5;
  pool->_groupBufferSize = 1;
  pool->_topPadding = 30;
  pool->_bottomPadding = 30;
  pool->_leftPadding = 35;
  popup->SetSceneReferences({pool});
}

void BuildGuildLeaveTeamWarningPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildLeaveTeamWarningPopup>();
  const Vec2 size{1890, 1200};
  const Frame f = BuildFrame(root, size, "Leave Team?");
  CloseButton(f.background, popup, size.x);
  UiBuilder::Label("Description", f.background, kTop, {0, -520}, {1600, 300}, "Do you really want to\nleave your team?",
                   76, TextAnchor::MiddleCenter, kDarkText);
  // Green marks the choice that changes nothing and red the one that leaves the team. Staying has
  // a handler of its own, apart from the one of the close button.
  engine::Button* stay = WideButton("StayButton", f.background, {-380, -960}, "ButtonGreen", "Stay");
  engine::Button* leave = WideButton("LeaveButton", f.background, {380, -960}, "ButtonRed", "Leave");
  stay->OnClick().Subscribe(popup, [popup] { popup->OnNotLeaveGuildButtonClicked(); });
  leave->OnClick().Subscribe(popup, [popup] { popup->OnLeaveGuildButtonClicked(); });
  popup->SetSceneReferences({Preloader(f.background, {0, -700})});
}

void BuildGuildChangeTeamWarningPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildChangeTeamWarningPopup>();
  const Vec2 size{1890, 1500};
  const Frame f = BuildFrame(root, size, "Change Team?");
  CloseButton(f.background, popup, size.x);
  GuildChangeTeamWarningPopup::SceneReferences r;
  UiBuilder::Label("Description", f.background, kTop, {0, -380}, {1600, 200},
                   "You will leave your team\nto join the new one.", 68, TextAnchor::MiddleCenter, kDarkText);
  // The current team stands on the left and the new one on the right, with the arrow between them
  // showing the direction of the move. Both names come from teams, so they are shown without
  // reading markup.
  r._guildCurrentBadgeImage =
      UiBuilder::Image("CurrentBadge", f.background, kTop, {-450, -700}, {260, 260}, "GuildBadge1");
  r._guildCurrentNameText = Plain(UiBuilder::Label("CurrentName", f.background, kTop, {-450, -900}, {700, 110}, "", 64,
                                                   TextAnchor::MiddleCenter, kDarkText));
  UiBuilder::Image("Arrow", f.background, kTop, {0, -700}, {160, 160}, "LevelMapArrow")->SetColor(kDarkText);
  r._guildNewBadgeImage = UiBuilder::Image("NewBadge", f.background, kTop, {450, -700}, {260, 260}, "GuildBadge1");
  r._guildNewNameText = Plain(UiBuilder::Label("NewName", f.background, kTop, {450, -900}, {700, 110}, "", 64,
                                               TextAnchor::MiddleCenter, kDarkText));
  // Here red is the button that declines and green the one that goes on with the join, the other
  // way round from the popup for leaving a team. The handlers follow the captions, so check both
  // when copying a pair.
  engine::Button* stay = WideButton("NotJoinButton", f.background, {-380, -1250}, "ButtonRed", "Stay");
  engine::Button* join = WideButton("JoinButton", f.background, {380, -1250}, "ButtonGreen", "Join");
  stay->OnClick().Subscribe(popup, [popup] { popup->OnNotJoinGuildButtonClicked(); });
  join->OnClick().Subscribe(popup, [popup] { popup->OnJoinGuildButtonClicked(); });
  r._preloader = Preloader(f.background, {0, -1050});
  popup->SetSceneReferences(std::move(r));
}

// Has no close button, so the player answers with one of the two buttons. The title and the text
// are empty in the template because each question brings its own.
void BuildGuildQuestionPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GuildQuestionPopup>();
  const Vec2 size{1890, 1200};
  const Frame f = BuildFrame(root, size, "");
  GuildQuestionPopup::SceneReferences r;
  r._titleText = f.title;
  // Rich text is not switched off here, since a question may colour parts of its text. A nickname
  // put into such a text therefore has to be escaped first, as GuildTextRules::AsTyped does by
  // wrapping each opening bracket in noparse tags.
  r._descriptionText = UiBuilder::Label("Description", f.background, kTop, {0, -540}, {1600, 420}, "", 72,
                                        TextAnchor::MiddleCenter, kDarkText);
  engine::Button* no = WideButton("DeclineButton", f.background, {-380, -1000}, "ButtonRed", "No");
  engine::Button* yes = WideButton("AcceptButton", f.background, {380, -1000}, "ButtonGreen", "Yes");
  no->OnClick().Subscribe(popup, [popup] { popup->OnDeclineButtonClicked(); });
  yes->OnClick().Subscribe(popup, [popup] { popup->OnAcceptButtonClicked(); });
  popup->SetSceneReferences(std::move(r));
}

// ---- The page ---------------------------------------------------------------------------------

// A sub-page: a stretched holder with its header and content areas.
GuildBasePage::SceneReferences SubPage(GameObject* holder, GuildPages page, GuildMenuPage* menu, RectTransform*& header,
                                       RectTransform*& content) {
  // Header and content are handed back through the reference parameters, so the caller passes
  // empty pointers and fills both areas afterwards. The canvas group on the holder covers the two
  // together.
  RectTransform* rt = holder->GetRectTransform();
  auto* group = holder->AddComponent<engine::CanvasGroup>();
  header = UiBuilder::Stretched("Header", rt);
  content = UiBuilder::Stretched("Content", rt);
  // Both areas start hidden, so a page shows nothing until it is opened, even though its holder
  // stays active.
  header->GetGameObject()->SetActive(false);
  content->GetGameObject()->SetActive(false);
  // The fields are filled by position, with content before header, while the parameters name the
  // header first. Both are rectangles, so a swap would compile.
  return {page, menu, group, rt, content, header};
}

// A press shrinks the look to 0.9 in the first 0.1 seconds and brings it back to 1 at 0.24. The
// state's length equals the time of the last key; a shorter one would end the animation before the
// full size is back.
engine::Animator* PressedAnimator(GameObject* look) {
  auto* animator = look->AddComponent<engine::Animator>();
  engine::AnimatorState pressed;
  pressed.name = "Pressed";
  pressed.length = 0.24f;
  engine::AnimationTrack scale;
  scale.property = engine::AnimatedProperty::Scale;
  scale.curve = engine::AnimationCurve({{0.0f, 1.0f}, {0.1f, 0.9f}, {0.24f, 1.0f}});
  pressed.tracks.push_back(std::move(scale));
  animator->AddState(std::move(pressed));
  return animator;
}

// The page a player without a team can join from. The parts common to the sub-pages go into
// r._base, and just the title and the list are its own.
GuildSuggestionPage* BuildSuggestionPage(RectTransform* parent, GuildMenuPage* menu) {
  GameObject* holder = Group("GuildSuggestionPage", parent);
  auto* page = holder->AddComponent<GuildSuggestionPage>();
  RectTransform* header = nullptr;
  RectTransform* content = nullptr;
  GuildSuggestionPage::SceneReferences r;
  r._base = SubPage(holder, GuildPages::GuildJoin, menu, header, content);
  UiBuilder::Label("Title", header, kTop, {0, kHeaderY}, {900, 90}, "Suggested Teams", 58);
  ScrollList list = VerticalList("SuggestedGuildsScrollView", content, kTop, {0, kListTop - kListHeight / 2},
                                 {kRowWidth + 40, kListHeight}, 16);
  // Content, scroll and the name of the row template, in this order. The search page passes the
  // same template, so a change to that row shows in both lists.
  r._list = {list.content, list.scroll, std::string(TeamScreensBuilder::kGuildSearchItem)};
  page->SetSceneReferences(std::move(r));
  return page;
}

GuildSearchPage* BuildSearchPage(RectTransform* parent, GuildMenuPage* menu) {
  GameObject* holder = Group("GuildSearchPage", parent);
  auto* page = holder->AddComponent<GuildSearchPage>();
  RectTransform* header = nullptr;
  RectTransform* content = nullptr;
  GuildSearchPage::SceneReferences r;
  r._base = SubPage(holder, GuildPages::GuildSearch, menu, header, content);
  // Field, clear button and search button share the header row without touching: the field reaches
  // from -470 to 170, the clear button from 175 to 265 and the search button from 280 to 480. The
  // limit of 20 equals the one for a new team's name.
  engine::InputField* field =
      TextInput("SearchInputField", header, kTop, {-150, kHeaderY}, {640, 110}, "Team name", 20);
  // The page is told about every change of the text and reads the field itself, which is why the
  // new string is ignored here.
  field->OnValueChanged().Subscribe(page,
                                    [page](const std::string&) { page->OnSearchGuildNameInputFieldValueChanged(); });
  r._searchGuildsInputField = field;
  engine::Button* clear = UiBuilder::Button("ClearButton", header, kTop, {220, kHeaderY}, {90, 90}, "CloseButton");
  clear->OnClick().Subscribe(page, [page] { page->OnClearButtonClicked(); });
  engine::Button* search = UiBuilder::Button("SearchButton", header, kTop, {380, kHeaderY}, {200, 110}, "ButtonGreen");
  UiBuilder::Label("Text", search->GetTransform(), kCentre, {0, 0}, {190, 100}, "Search", 42);
  search->OnClick().Subscribe(page, [page] { page->OnSearchGuildsButtonClicked(); });
  ScrollList list = VerticalList("SearchGuildsScrollView", content, kTop, {0, kListTop - kListHeight / 2},
                                 {kRowWidth + 40, kListHeight}, 16);
  r._list = {list.content, list.scroll, std::string(TeamScreensBuilder::kGuildSearchItem)};
  page->SetSceneReferences(std::move(r));
  return page;
}

// The form for a new team. Badge, level limit and status are picked with buttons, name and
// description are typed, and the page reads them when the create button is tapped.
GuildCreatePage* BuildCreatePage(RectTransform* parent, GuildMenuPage* menu) {
  GameObject* holder = Group("GuildCreatePage", parent);
  auto* page = holder->AddComponent<GuildCreatePage>();
  RectTransform* header = nullptr;
  RectTransform* content = nullptr;
  GuildCreatePage::SceneReferences r;
  r._base = SubPage(holder, GuildPages::GuildCreate, menu, header, content);
  UiBuilder::Label("Title", header, kTop, {0, kHeaderY}, {900, 90}, "Create a Team", 58);
  engine::Image* badgeButton = UiBuilder::Image("BadgeButton", content, kTop, {-330, -880}, {220, 220}, "PanelDark");
  auto* select = badgeButton->GetGameObject()->AddComponent<engine::Button>();
  select->OnClick().Subscribe(page, [page] { page->OnSelectGuildBadgeButtonClicked(); });
  r._badgeImage = UiBuilder::Image("Badge", badgeButton->GetGameObject()->GetRectTransform(), kCentre, {0, 0},
                                   {190, 190}, "GuildBadge1");
  // The badge covers most of the button under it, so it must let the tap through to that button.
  r._badgeImage->SetRaycastTarget(false);
  // A name may have 20 characters and a description 60. The settings popup uses the same 60, and
  // the two limits should stay equal, or a description made here could not be edited there at its
  // full length.
  r._createGuildNameInputField = TextInput("NameInputField", content, kTop, {120, -820}, {620, 110}, "Team name", 20);
  r._createGuildNameInputField->OnValueChanged().Subscribe(
      page, [page](const std::string&) { page->OnCreateGuildNameInputFieldValueChanged(); });
  r._createGuildDescriptionInputField =
      TextInput("DescriptionInputField", content, kTop, {120, -950}, {620, 110}, "Description", 60);
  r._createGuildDescriptionInputField->OnValueChanged().Subscribe(
      page, [page](const std::string&) { page->OnCreateGuildDescriptionInputFieldValueChanged(); });
  UiBuilder::Label("LevelTitle", content, kTop, {-220, -1110}, {500, 90}, "Required Level", 46, TextAnchor::MiddleLeft);
  engine::Button* left = UiBuilder::Button("LevelLeft", content, kTop, {130, -1110}, {100, 100}, "ArrowLeft");
  r._createGuildMinLevelRequirementText = UiBuilder::Label("Level", content, kTop, {260, -1110}, {150, 90}, "0", 52);
  engine::Button* right = UiBuilder::Button("LevelRight", content, kTop, {390, -1110}, {100, 100}, "LevelMapArrow");
  left->OnClick().Subscribe(page, [page] { page->OnCreateGuildMinLevelRequirementArrowButtonClicked(-1); });
  right->OnClick().Subscribe(page, [page] { page->OnCreateGuildMinLevelRequirementArrowButtonClicked(1); });
  // The arrows are kept in the references as well as subscribed, so the page can change them, for
  // instance at an end of the range. The status arrow needs no such handling and is not passed on.
  r._createGuildMinLevelRequirementLeftButton = left;
  r._createGuildMinLevelRequirementRightButton = right;
  UiBuilder::Label("StatusTitle", content, kTop, {-220, -1240}, {500, 90}, "Team Status", 46, TextAnchor::MiddleLeft);
  r._createGuildStatusText = UiBuilder::Label("Status", content, kTop, {230, -1240}, {240, 90}, "Open", 52);
  engine::Button* status = UiBuilder::Button("StatusArrow", content, kTop, {390, -1240}, {100, 100}, "LevelMapArrow");
  status->OnClick().Subscribe(page, [page] { page->OnCreateGuildStatusArrowButtonClicked(); });
  engine::Button* create = UiBuilder::Button("CreateButton", content, kTop, {0, -1440}, {560, 160}, "ButtonGrey");
  create->OnClick().Subscribe(page, [page] { page->OnCreateGuildButtonClicked(); });
  r._createGuildButton = create;
  // The create button starts grey, and its image is handed over so that the page can recolour it
  // to fit what has been entered.
  r._backgroundImage = create->GetGameObject()->GetComponent<engine::Image>();
  RectTransform* createRect = create->GetGameObject()->GetRectTransform();
  UiBuilder::Label("Text", createRect, kCentre, {-70, 0}, {300, 140}, "Create", 56);
  r._goldImage = UiBuilder::Image("GoldIcon", createRect, kCentre, {130, 0}, {80, 80}, "GoldIcon");
  r._createGuildGoldAmountText = UiBuilder::Label("GoldAmount", createRect, kCentre, {220, 0}, {120, 100}, "", 48);
  // The two sprites are given by name, so the page can swap the icon in place; nothing here loads
  // or checks them.
  r._goldActiveSprite = "GoldIcon";
  r._goldInactiveSprite = "GoldIconInactive";
  page->SetSceneReferences(std::move(r));
  return page;
}

// The small menu with kick, promote and demote. The page has a single one of these for all its
// rows, built hidden; the outer rectangle is the part that is moved and the content hangs from it
// by its top edge.
GuildMemberOperationsItem* BuildMemberOperations(RectTransform* parent) {
  RectTransform* anchor = UiBuilder::Rect("GuildMemberOperationsItem", parent, kRight, {-330, 0}, {10, 10});
  auto* item = anchor->GetGameObject()->AddComponent<GuildMemberOperationsItem>();
  GuildMemberOperationsItem::SceneReferences r;
  r._itemRectTransform = anchor;
  RectTransform* content = UiBuilder::Rect("Content", anchor, kCentre, {0, 0}, {218, 197});
  content->SetPivot({0.5f, 1.0f});
  r._contentRectTransform = content;
  // Laid out at twice its size and halved below: 436 by 394 shows as 218 by 197, exactly the size
  // of the content. A change to one pair has to be made in the other too.
  engine::Image* background = UiBuilder::Image("Background", content, kTop, {0, 0}, {436, 394}, "PanelDark");
  RectTransform* bg = background->GetGameObject()->GetRectTransform();
  bg->SetPivot({0.5f, 1.0f});
  bg->SetLocalScale(engine::Vec3(0.5f));
  r._backgroundRectTransform = bg;
  r._arrowTopRectTransform =
      UiBuilder::Image("ArrowTop", content, kTop, {0, 10}, {40, 24}, "PanelDark")->GetGameObject()->GetRectTransform();
  r._arrowBottomRectTransform = UiBuilder::Image("ArrowBottom", content, kTop, {0, -210}, {40, 24}, "PanelDark")
                                    ->GetGameObject()
                                    ->GetRectTransform();
  auto button = [&](const std::string& name, float y, const std::string& sprite, const std::string& caption) {
    engine::Button* b = UiBuilder::Button(name, content, kTop, {0, y}, {190, 60}, sprite);
    // The tag marks the three buttons as part of this menu, so code that handles a touch can tell
    // them from the rest of the screen.
    b->GetGameObject()->SetTag(GuildMemberOperationsItem::kGuildMemberOperationsButtonTag);
    UiBuilder::Label("Text", b->GetTransform(), kCentre, {0, 0}, {180, 56}, caption, 30);
    return b;
  };
  r._kickButton = button("KickButton", -40, "ButtonRed", "Kick");
  // Promote and demote lie on the same spot, because a member is offered one or the other. The
  // item has to hide one of them before it is shown.
  r._promoteButton = button("PromoteButton", -110, "ButtonGreen", "Promote");
  r._demoteButton = button("DemoteButton", -110, "ButtonYellow", "Demote");
  r._kickButton->OnClick().Subscribe(item, [item] { item->OnKickButtonClicked(); });
  r._promoteButton->OnClick().Subscribe(item, [item] { item->OnPromoteButtonClicked(); });
  r._demoteButton->OnClick().Subscribe(item, [item] { item->OnDemoteButtonClicked(); });
  item->SetSceneReferences(std::move(r));
  // The order counts: the references go in first, then the reset brings the menu to its starting
  // state, and the whole object is switched off last.
  item->ResetUI();
  anchor->GetGameObject()->SetActive(false);
  return item;
}

GuildInfoPage* BuildInfoPage(RectTransform* parent, GuildMenuPage* menu) {
  GameObject* holder = Group("GuildInfoPage", parent);
  auto* page = holder->AddComponent<GuildInfoPage>();
  RectTransform* header = nullptr;
  RectTransform* content = nullptr;
  GuildInfoPage::SceneReferences r;
  r._base = SubPage(holder, GuildPages::GuildInfo, menu, header, content);
  GameObject* info =
      UiBuilder::Rect("GuildInfoParent", header, kTop, {0, kHeaderY - 20}, {kRowWidth, 200})->GetGameObject();
  r._guildInfoParent = info;
  r._guildInfoItem = BuildGuildHeader(info->GetRectTransform(), kCentre, {0, 0}, kRowWidth);
  // Created after the header plate, so it lies over the plate's upper right corner and gets the
  // tap there.
  engine::Button* infoButton =
      UiBuilder::Button("GuildInfoButton", info->GetRectTransform(), kRight, {-40, 70}, {80, 80}, "RoundButton", "i");
  infoButton->OnClick().Subscribe(page, [page] { page->OnGuildInfoButtonClicked(); });
  // The header plate reaches down to -770, below the usual list top of -760, so this list starts
  // 80 lower at -840. Its height is cut by the same 80 to 840, which leaves the bottom at -1680
  // like the other pages.
  ScrollList list = VerticalList("GuildMembersScrollView", content, kTop, {0, kListTop - 80 - (kListHeight - 80) / 2},
                                 {kRowWidth + 40, kListHeight - 80}, 12);
  r._guildInfoMembersScrollRect = list.scroll;
  r._guildInfoMembersContainer = list.content;
  r._guildMemberItemTemplate = std::string(TeamScreensBuilder::kGuildMemberItem);
  // Built after the list and beside it under the content, so the menu is drawn over the rows and
  // is not clipped by the list's mask.
  r._guildMemberOperationsItem = BuildMemberOperations(content);
  page->SetSceneReferences(std::move(r));
  return page;
}

// ---- The chat page and its items ----------------------------------------------------------------

// The chat list's items are as wide as the list; a bubble's plate takes part of it, on the right
// for the player's own messages, on the left for the others'.
constexpr float kChatItemWidth = kRowWidth - 20;
// Narrower than the 940 of a whole item, so 160 stays free on the side away from the sender, and
// that tells own messages from others' at a glance.
constexpr float kBubbleWidth = 780;
// A message lays out at kMessageFontSize in kMessageWidth, then shows scaled by kMessageScale (the
// bubble's height multiplier), so the measuring text is the same text unscaled.
constexpr int kMessageFontSize = 60;
// Used both for the message's scale and for its layout width. Anyone turning a measured height
// into a shown one has to use the same factor.
constexpr float kMessageScale = 0.6f;
// The shown text is to be 740 wide, the bubble less 20 on each side. Dividing by the scale gives
// the layout width: 740 / 0.6 is about 1233, and 1233 shrunk to 0.6 is 740 again.
constexpr float kMessageWidth = (kBubbleWidth - 40) / kMessageScale;

// One builder for both kinds of bubble. Own messages hang from the upper right corner, others'
// from the upper left, and the offsets are mirrored by a sign, so a change to the layout reaches
// both.
void BuildUpdateChatItem(GameObject& root, bool own) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kChatItemWidth, 120});
  auto* item = root.AddComponent<GuildUpdateChatItem>();
  GuildUpdateChatItem::SceneReferences r;
  r._guildChatItemRectTransform = rt;
  // The corner serves as anchor and as pivot of the plate, the content and the texts. When the
  // item is given a new height for a long message, they keep their place at the top and on the
  // sender's side.
  const Vec2 corner = own ? Vec2{1.0f, 1.0f} : Vec2{0.0f, 1.0f};
  // Points from the chosen corner into the bubble: -1 at the right edge, 1 at the left. An inset
  // of 20 thus becomes x = -20 for own messages and 20 for others'.
  const float side = own ? -1.0f : 1.0f;
  // The plate is drawn at 1 / the background multiplier, so its size is given multiplied.
  const float k = item->_backgroundSizeMultiplier;
  engine::Image* plate = UiBuilder::Image("Background", rt, corner, {0, 0}, {kBubbleWidth * k, 120 * k}, "PanelDark",
                                          own ? engine::Color::FromBytes(120, 170, 90) : engine::Color(1, 1, 1, 1));
  plate->SetRaycastTarget(false);
  RectTransform* plateRect = plate->GetGameObject()->GetRectTransform();
  plateRect->SetPivot(corner);
  // Undoes the multiplied size, so the plate shows at the bubble's real measures. With a
  // multiplier of 2 it would be 1560 by 240 units, drawn at half scale as 780 by 120. Code that
  // resizes the plate later has to multiply by the same factor.
  plateRect->SetLocalScale(engine::Vec3(1.0f / k));
  r._guildChatBackgroundImage = plate;
  RectTransform* content = UiBuilder::Rect("Content", rt, corner, {0, 0}, {kBubbleWidth, 120});
  content->SetPivot(corner);
  r._guildChatMessageContent = content->GetGameObject();
  const float x = side * 20;
  engine::Text* name =
      UiBuilder::Label("SenderName", content, corner, {x, -4}, {kBubbleWidth - 200, 30}, "", 26,
                       own ? TextAnchor::UpperRight : TextAnchor::UpperLeft, engine::Color::FromBytes(255, 226, 140));
  name->GetGameObject()->GetRectTransform()->SetPivot(corner);
  r._guildChatSenderNameText = Plain(name);
  // The time goes to the corner opposite the name. The name leaves 200 of the bubble free for it,
  // and the time with its inset takes exactly 180 + 20.
  const Vec2 other{own ? 0.0f : 1.0f, 1.0f};
  engine::Text* time = UiBuilder::Label("Time", content, other, {-side * 20, -4}, {180, 30}, "", 22,
                                        own ? TextAnchor::UpperLeft : TextAnchor::UpperRight, kDim);
  time->GetGameObject()->GetRectTransform()->SetPivot(other);
  r._guildChatTimeText = time;
  // Starts right under the name, which runs from -4 to -34. The text is scaled around the pivot
  // set below, so its upper corner stays at this point while it shrinks to 740 wide. It reads from
  // the left in both kinds of bubble.
  engine::Text* message = UiBuilder::Label("Message", content, corner, {x, -34}, {kMessageWidth, 100}, "",
                                           kMessageFontSize, TextAnchor::UpperLeft);
  RectTransform* messageRect = message->GetGameObject()->GetRectTransform();
  messageRect->SetPivot(corner);
  messageRect->SetLocalScale(engine::Vec3(kMessageScale));
  r._guildChatMessageText = Plain(message);
  item->SetSceneReferences(std::move(r));
}

// The registration takes a function of the root alone, so the flag that tells own from others' is
// fixed in these two small wrappers.
void BuildOwnUpdateChatItem(GameObject& root) { BuildUpdateChatItem(root, true); }
void BuildOtherUpdateChatItem(GameObject& root) { BuildUpdateChatItem(root, false); }

// A notice in the chat, centred and belonging to neither side. Its text may hold nicknames and so
// goes through Plain; the plate lets touches pass to what is behind it.
void BuildInfoChatItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kChatItemWidth, 64});
  auto* item = root.AddComponent<GuildInfoChatItem>();
  GuildInfoChatItem::SceneReferences r;
  engine::Image* plate = UiBuilder::Image("Background", rt, kCentre, {0, 0}, {kChatItemWidth - 120, 56}, "");
  plate->SetRaycastTarget(false);
  r._backgroundImage = plate;
  r._infoMessageText = Plain(
      UiBuilder::Label("InfoMessage", plate->GetTransform(), kCentre, {0, 0}, {kChatItemWidth - 160, 50}, "", 34));
  item->SetSceneReferences(std::move(r));
}

void BuildGuildHelpItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kChatItemWidth, 190});
  root.AddComponent<engine::Image>()->SetSprite("ListRow");
  auto* item = root.AddComponent<GuildHelpItem>();
  GuildHelpItem::SceneReferences r;
  // Both icons take the same place and both are active in the template, so the item has to switch
  // off the one that does not fit the kind of request.
  GameObject* life = UiBuilder::Image("LifeIcon", rt, kLeft, {90, 0}, {120, 120}, "HeartIcon")->GetGameObject();
  GameObject* energy = UiBuilder::Image("EnergyIcon", rt, kLeft, {90, 0}, {120, 120}, "EnergyIcon")->GetGameObject();
  r._lifeParent = life;
  r._energyParent = energy;
  r._senderNameText =
      Plain(UiBuilder::Label("SenderName", rt, kLeft, {400, 58}, {420, 56}, "", 44, TextAnchor::MiddleLeft));
  r._senderDescText = UiBuilder::Label("SenderDesc", rt, kLeft, {400, 12}, {420, 44}, "", 34, TextAnchor::MiddleLeft);
  r._helpReceivedDescText =
      UiBuilder::Label("HelpReceivedDesc", rt, kLeft, {400, -32}, {420, 36}, "", 28, TextAnchor::MiddleLeft, kDim);
  // The bar's two places, on the player's own card and on others', are given inside this holder.
  RectTransform* sliderHolder = UiBuilder::Rect("SliderHolder", rt, kCentre, {0, -45}, {10, 10});
  // Measured from the holder, which is 45 below the centre of the card, so the bar ends up at
  // about -66.6 and covers -86.6 to -46.6. The card reaches down to -95, so the bar stays inside.
  RectTransform* slider = UiBuilder::Rect("Slider", sliderHolder, kCentre, {-16, -21.6f}, {380, 40});
  UiBuilder::Image("Back", slider, kCentre, {0, 0}, {380, 40}, "PanelDark")->SetRaycastTarget(false);
  r._remainingFillImage = UiBuilder::FillBar("Fill", slider, "ButtonGreen", {0, 0}, {372, 32});
  // Created after the fill, so the figures stay readable on top of the bar at every fill level.
  r._remainingText = UiBuilder::Label("Remaining", slider, kCentre, {0, 0}, {360, 36}, "", 30);
  r._sliderRectTransform = slider;
  // The two looks sit under the help button's touch area, so an inactive look shows without it.
  GameObject* active = UiBuilder::Image("Active", rt, kRight, {-130, 0}, {220, 120}, "ButtonGreen")->GetGameObject();
  UiBuilder::Label("Text", active->GetTransform(), kCentre, {0, 0}, {210, 110}, "Help", 46);
  GameObject* inactive = UiBuilder::Image("Inactive", rt, kRight, {-130, 0}, {220, 120}, "ButtonGrey")->GetGameObject();
  UiBuilder::Label("Text", inactive->GetTransform(), kCentre, {0, 0}, {210, 110}, "Help", 46, TextAnchor::MiddleCenter,
                   kDim);
  // Neither look takes touches, so a tap on the plate goes to the button laid over both, whichever
  // of the two is shown.
  for (GameObject* look : {active, inactive}) look->GetComponent<engine::Image>()->SetRaycastTarget(false);
  r._activeState = active;
  r._inactiveState = inactive;
  // Same place and size as the two looks and created after them. All three have to be moved
  // together, or the area that can be tapped would no longer match what the player sees.
  engine::Button* help = UiBuilder::Button("HelpButton", rt, kRight, {-130, 0}, {220, 120}, "");
  // Full transparency hides the button's image without removing it, so the touch area remains
  // while the look beneath shows through.
  help->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
  r._helpButton = help;
  help->OnClick().Subscribe(item, [item] { item->OnSendHelpButtonClicked(); });
  item->SetSceneReferences(std::move(r));
}

// A request to join the team, shown as a card in the chat list. The two answers sit next to each
// other on the right with 15 between them, and each has its own handler in the item.
void BuildGuildApplyItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {kChatItemWidth, 160});
  root.AddComponent<engine::Image>()->SetSprite("ListRow");
  auto* item = root.AddComponent<GuildApplyItem>();
  GuildApplyItem::SceneReferences r;
  r._senderNameText =
      Plain(UiBuilder::Label("SenderName", rt, kLeft, {250, 25}, {440, 60}, "", 44, TextAnchor::MiddleLeft));
  UiBuilder::Label("Desc", rt, kLeft, {250, -30}, {440, 44}, "wants to join!", 32, TextAnchor::MiddleLeft, kDim);
  r._acceptButton = UiBuilder::Button("AcceptButton", rt, kRight, {-330, 0}, {200, 110}, "ButtonGreen", "Accept");
  r._rejectButton = UiBuilder::Button("RejectButton", rt, kRight, {-115, 0}, {200, 110}, "ButtonRed", "Reject");
  r._acceptButton->OnClick().Subscribe(item, [item] { item->OnAcceptButtonClicked(); });
  r._rejectButton->OnClick().Subscribe(item, [item] { item->OnRejectButtonClicked(); });
  item->SetSceneReferences(std::move(r));
}

// One variant's request button: its plate, the ask look and the countdown look.
struct RequestButtonParts {
  // A bundle of plain pointers that just carries the parts to the chat page, which stores them
  // under different names for lives and for energy.
  engine::Button* button = nullptr;
  GameObject* active = nullptr;
  GameObject* inactive = nullptr;
  engine::Image* background = nullptr;
  engine::Text* remaining = nullptr;
};
// The ask look and the countdown look share one spot to the right of the icon. The template starts
// with the ask look shown and the countdown hidden; whoever starts a countdown has to switch both.
RequestButtonParts BuildRequestButton(const std::string& name, RectTransform* parent, const std::string& icon,
                                      const std::string& caption) {
  RequestButtonParts p;
  p.button = UiBuilder::Button(name, parent, kRight, {-200, 0}, {380, 140}, "ButtonGrey");
  p.background = p.button->GetGameObject()->GetComponent<engine::Image>();
  engine::Transform* t = p.button->GetTransform();
  UiBuilder::Image("Icon", t, kLeft, {70, 0}, {100, 100}, icon)->SetRaycastTarget(false);
  p.active = UiBuilder::Rect("ActiveState", t, kCentre, {50, 0}, {260, 130})->GetGameObject();
  UiBuilder::Label("Text", p.active->GetTransform(), kCentre, {0, 0}, {260, 120}, caption, 44);
  p.inactive = UiBuilder::Rect("InactiveState", t, kCentre, {50, 0}, {260, 130})->GetGameObject();
  p.remaining = UiBuilder::Label("RemainingTime", p.inactive->GetTransform(), kCentre, {0, 0}, {260, 120}, "", 44);
  p.inactive->SetActive(false);
  return p;
}

GuildChatPage* BuildChatPage(RectTransform* parent, GuildMenuPage* menu, GoldBarUI* goldBar) {
  GameObject* holder = Group("GuildChatPage", parent);
  auto* page = holder->AddComponent<GuildChatPage>();
  RectTransform* header = nullptr;
  RectTransform* content = nullptr;
  GuildChatPage::SceneReferences r;
  r._base = SubPage(holder, GuildPages::GuildChat, menu, header, content);
  // The same plate as on the info page and at the same height, so changing between the two tabs
  // does not make the header jump.
  r._guildInfoItem = BuildGuildHeader(header, kTop, {0, kHeaderY - 20}, kRowWidth);
  r._goldBarUI = goldBar;

  // The members online, over the list's top right corner.
  GameObject* online =
      UiBuilder::Image("OnlineUserCount", content, kTop, {kRowWidth / 2 - 110, kListTop - 40}, {220, 60}, "PanelDark")
          ->GetGameObject();
  // The count's parent is kept as a group with its dot, so hiding it takes away the plate, the dot
  // and the number together.
  UiBuilder::Image("OnlineDot", online->GetRectTransform(), kLeft, {34, 0}, {28, 28}, "ButtonGreen")
      ->SetRaycastTarget(false);
  r._guildChatOnlineUserCountText =
      UiBuilder::Label("Count", online->GetRectTransform(), kCentre, {20, 0}, {160, 54}, "", 38);
  r._guildChatOnlineUserCountParent = online;

  // The list leaves room under it for the buttons row, above the menu's bottom bar.
  const float listHeight = kListHeight - 250;
  // The list is 920 - 250 = 670 high and starts 80 below the usual top, so it runs from -840 to
  // -1510. The row of buttons is centred at -1595 and covers -1520 to -1670, just above the -1680
  // where the other pages' lists end.
  ScrollList list = VerticalList("GuildChatScrollView", content, kTop, {0, kListTop - 80 - listHeight / 2},
                                 {kRowWidth, listHeight}, 14);
  r._guildChatScrollRect = list.scroll;
  r._guildChatContent = list.content;
  // Fetched from the list's content, where the shared list helper is expected to have put it. The
  // page gets it directly so that it can control when the content is resized.
  r._guildChatContentSizeFitter = list.content->GetGameObject()->GetComponent<engine::ContentSizeFitter>();
  // A hidden text for finding a message's height before its bubble exists. Width, font size and
  // alignment have to equal those of the message label in the bubble, or lines would break at
  // other places. A measured height of 200 shows as 200 * 0.6 = 120.
  engine::Text* measure = UiBuilder::Label("MeasureText", content, kTop, {0, 0}, {kMessageWidth, 100}, "",
                                           kMessageFontSize, TextAnchor::UpperLeft);
  r._measureText = Plain(measure);
  measure->GetGameObject()->SetActive(false);

  // The send button and the request buttons, under the list.
  GameObject* buttons =
      UiBuilder::Rect("Buttons", content, kTop, {0, kListTop - 80 - listHeight - 85}, {kRowWidth, 150})
          ->GetGameObject();
  r._buttonsParent = buttons;
  // It looks like a text field but is a button: typing starts in the page's click handler. It
  // covers 10 to 550 of the row, and the request button takes 570 to 950.
  engine::Button* send =
      UiBuilder::Button("SendChatMessageButton", buttons->GetRectTransform(), kLeft, {280, 0}, {540, 140}, "PanelDark");
  UiBuilder::Label("Text", send->GetTransform(), kCentre, {0, 0}, {500, 120}, "Type a message...", 42,
                   TextAnchor::MiddleLeft, kDim);
  send->OnClick().Subscribe(page, [page] { page->OnChatMessageButtonClicked(); });
  r._sendChatMessageButton = send;
  RequestButtonParts lives = BuildRequestButton("RequestHelpButton", buttons->GetRectTransform(), "HeartIcon", "Ask");
  r._requestHelpButton = lives.button;
  r._requestLiveActiveStateParent = lives.active;
  r._requestLiveInactiveStateParent = lives.inactive;
  r._requestButtonBackgroundImage = lives.background;
  r._requestLiveRemainingTimeText = lives.remaining;
  // Lies in exactly the same place as the button for lives. Both are switched off below, and the
  // page is to show the one that fits.
  RequestButtonParts energy =
      BuildRequestButton("RequestEnergyButton", buttons->GetRectTransform(), "EnergyIcon", "Ask");
  r._requestEnergyButton = energy.button;
  r._requestEnergyActiveStateParent = energy.active;
  r._requestEnergyInactiveStateParent = energy.inactive;
  r._requestEnergyButtonBackgroundImage = energy.background;
  r._requestEnergyRemainingTimeText = energy.remaining;
  // Both buttons call the same method without saying which was tapped, so the page has to know by
  // itself whether lives or energy are being asked for.
  for (engine::Button* b : {lives.button, energy.button}) {
    b->OnClick().Subscribe(page, [page] { page->OnRequestHelpButtonClicked(); });
    b->GetGameObject()->SetActive(false);
  }
  // The count, the buttons and the list start hidden, so the chat page comes up with just its
  // header until the page switches them on.
  online->SetActive(false);
  buttons->SetActive(false);
  list.view->GetGameObject()->SetActive(false);

  // The chat mixes five kinds of item in one list and creates them by these names. Own and others'
  // bubbles are separate templates, so the side is chosen by picking the name.
  r._guildInfoChatItemTemplate = std::string(TeamScreensBuilder::kGuildInfoChatItem);
  r._ownGuildUpdateChatItemTemplate = std::string(TeamScreensBuilder::kOwnGuildUpdateChatItem);
  r._otherGuildUpdateChatItemTemplate = std::string(TeamScreensBuilder::kOtherGuildUpdateChatItem);
  r._guildHelpItemTemplate = std::string(TeamScreensBuilder::kGuildHelpItem);
  r._guildApplyItemTemplate = std::string(TeamScreensBuilder::kGuildApplyItem);
  page->SetSceneReferences(std::move(r));
  return page;
}

// The marks of one look of the team tab button: a count and a warning.
void TabMarks(GameObject* look, engine::Ref<GameObject>& countParent, engine::Ref<engine::Text>& countText,
              engine::Ref<GameObject>& warningParent) {
  // The tab button has a selected and a plain look, and this is called once for each, since a mark
  // placed in one of them would vanish when the other is shown. The three references are filled
  // for the caller.
  RectTransform* rt = look->GetRectTransform();
  GameObject* count =
      UiBuilder::Image("HelpRequestCount", rt, kCentre, {50, 55}, {64, 64}, "CountBadge")->GetGameObject();
  countText = UiBuilder::Label("Count", count->GetRectTransform(), kCentre, {0, 0}, {64, 54}, "", 34);
  count->SetActive(false);
  countParent = count;
  // Takes the same corner as the count. Both start hidden, and a look should show one of them at a
  // time, because the later one covers the other.
  GameObject* warning = UiBuilder::Image("HelpRequestWarning", rt, kCentre, {50, 55}, {64, 64}, "ButtonRed",
                                         engine::Color(1, 0.35f, 0.3f))
                            ->GetGameObject();
  UiBuilder::Label("Mark", warning->GetRectTransform(), kCentre, {0, 0}, {64, 54}, "!", 38);
  warning->SetActive(false);
  warningParent = warning;
}

}  // namespace

// Has to run before a popup is opened or a list filled, as both look their templates up by these
// names. A new row or popup needs its builder and a line here; the name constants and not the
// strings are used, so a misspelt name fails to compile.
void TeamScreensBuilder::Register() {
  engine::Resources::RegisterPrefab(std::string(kGuildSearchItem), BuildGuildSearchItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildMemberItem), BuildGuildMemberItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildInfoMemberItem), BuildGuildInfoMemberItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildBadgeItem), BuildGuildBadgeItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildBasicInfoPopup), BuildGuildBasicInfoPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildAdvancedInfoPopup), BuildGuildAdvancedInfoPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildUpdatePopup), BuildGuildUpdatePopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildBadgeSelectPopup), BuildGuildBadgeSelectPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildLeaveTeamWarningPopup), BuildGuildLeaveTeamWarningPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildChangeTeamWarningPopup), BuildGuildChangeTeamWarningPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildQuestionPopup), BuildGuildQuestionPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGuildInfoChatItem), BuildInfoChatItem, true);
  engine::Resources::RegisterPrefab(std::string(kOwnGuildUpdateChatItem), BuildOwnUpdateChatItem, true);
  engine::Resources::RegisterPrefab(std::string(kOtherGuildUpdateChatItem), BuildOtherUpdateChatItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildHelpItem), BuildGuildHelpItem, true);
  engine::Resources::RegisterPrefab(std::string(kGuildApplyItem), BuildGuildApplyItem, true);
}

// Turns an existing page object into the team page. The gold bar is just passed on to the chat
// page, and guildTab may be null, in which case the tab button gets no marks.
GuildMenuPage* TeamScreensBuilder::BuildGuildMenuPage(RectTransform* pageRect, BaseMenuPage::SceneReferences pageRefs,
                                                      MenuScrollItemUI* guildTab, GoldBarUI* goldBar) {
  GameObject* pageObject = pageRect->GetGameObject();
  // Added before anything else because the sub-pages and the tab buttons below store this pointer.
  // Its own references are set at the very end, so nothing built in between may call into it yet.
  auto* menu = pageObject->AddComponent<GuildMenuPage>();
  GuildMenuPage::SceneReferences r;
  r._page = std::move(pageRefs);

  // Teams locked: the level to reach, and what a team gives.
  GameObject* inactive = Group("InactiveState", pageRect);
  // The locked, offline and active states are three holders that each fill the page. None is
  // switched off here, so the page component has to choose one before the player sees them on top
  // of each other.
  r._inactiveStateParent = inactive;
  UiBuilder::Image("Icon", inactive->GetTransform(), kCentre, {0, 250}, {420, 420}, "GuildPageIcon");
  // The unlock level is the first one at which teams are open, so the level to pass is one lower:
  // if teams open at 6, the text says 5. It is written once while building and does not change
  // afterwards.
  UiBuilder::Label("Title", inactive->GetTransform(), kCentre, {0, -60}, {900, 120},
                   "Pass level " + std::to_string(GameConstants::TOKEN_GUILD_UNLOCK_LEVEL - 1) + " to join a team!",
                   58);
  GameObject* lives = UiBuilder::Label("GetFreeLives", inactive->GetTransform(), kCentre, {0, -180}, {900, 90},
                                       "Get free lives from your team!", 44, TextAnchor::MiddleCenter, kDim)
                          ->GetGameObject();
  GameObject* energy = UiBuilder::Label("GetFreeEnergy", inactive->GetTransform(), kCentre, {0, -180}, {900, 90},
                                        "Get free energy from your team!", 44, TextAnchor::MiddleCenter, kDim)
                           ->GetGameObject();
  // Both hints share one line of the page and are both active, so one has to be hidden. They are
  // kept in lists, which lets the page switch any number of such hints in the same way.
  r._getFreeLivesParents.emplace_back(lives);
  r._getFreeEnergyParents.emplace_back(energy);

  GameObject* offline = Group("NoConnectionState", pageRect);
  r._noConnectionState = offline;
  UiBuilder::Image("Icon", offline->GetTransform(), kCentre, {0, 250}, {420, 420}, "GuildPageIcon");
  UiBuilder::Label("Title", offline->GetTransform(), kCentre, {0, -60}, {900, 120}, "No Connection", 64);

  GameObject* active = Group("ActiveState", pageRect);
  r._activeStateParent = active;
  RectTransform* activeRect = active->GetRectTransform();
  // Five sub-pages lie over each other in the active state. Each keeps its header and content
  // hidden until it is opened, so the order of building does not decide which one shows.
  r.GuildSuggestionPage = BuildSuggestionPage(activeRect, menu);
  r.GuildCreatePage = BuildCreatePage(activeRect, menu);
  r.GuildSearchPage = BuildSearchPage(activeRect, menu);
  r.GuildInfoPage = BuildInfoPage(activeRect, menu);
  r.GuildChatPage = BuildChatPage(activeRect, menu, goldBar);

  // The tab bar of the page: each tab a selected and a plain look, both pressed as the tab.
  GameObject* tabs = UiBuilder::Rect("Tabs", activeRect, kTop, {0, kTabsY}, {kRowWidth, 120})->GetGameObject();
  r._tabsParent = tabs;
  for (int i = 0; i < 3; ++i) {
    // The three tabs are centred at -320, 0 and 320. Each is 320 - 12 = 308 wide, so a gap of 12
    // stays between neighbours.
    const float x = -kRowWidth / 3 + kRowWidth / 3 * static_cast<float>(i);
    RectTransform* tab = UiBuilder::Rect("Tab" + std::to_string(i + 1), tabs->GetRectTransform(), kCentre, {x, 0},
                                         {kRowWidth / 3 - 12, 110});
    engine::Button* unselect =
        UiBuilder::Button("Unselect", tab, kCentre, {0, 0}, {kRowWidth / 3 - 12, 110}, "ButtonGrey");
    engine::Button* select = UiBuilder::Button("Select", tab, kCentre, {0, 0}, {kRowWidth / 3 - 12, 110}, "ButtonBlue");
    // Texts, buttons and animators are kept in parallel lists, so index 0 belongs to tab 1 in each
    // of them. The loop has to add exactly one entry to every list per tab to keep them in step.
    r._tabUnselectTexts.emplace_back(
        UiBuilder::Label("Text", unselect->GetTransform(), kCentre, {0, 0}, {kRowWidth / 3 - 30, 100}, "", 44));
    r._tabSelectTexts.emplace_back(
        UiBuilder::Label("Text", select->GetTransform(), kCentre, {0, 0}, {kRowWidth / 3 - 30, 100}, "", 46));
    r._tabUnselectButtons.emplace_back(unselect->GetGameObject());
    r._tabSelectButtons.emplace_back(select->GetGameObject());
    r._tabSelectAnimators.emplace_back(PressedAnimator(select->GetGameObject()));
    // Every tab starts in its plain look. The page switches between the two buttons, which have
    // the same place and size.
    select->GetGameObject()->SetActive(false);
    // Tabs are numbered from 1 for the menu, while the lists count from 0. The lambdas copy this
    // constant, so each button keeps its own number after the loop has moved on.
    const int number = i + 1;
    unselect->OnClick().Subscribe(menu, [menu, number] { menu->OnGuildTabButtonClicked(number); });
    select->OnClick().Subscribe(menu, [menu, number] { menu->OnGuildTabButtonClicked(number); });
  }
  tabs->SetActive(false);

  GameObject* warning =
      UiBuilder::Image("Warning", activeRect, kCentre, {0, -100}, {860, 300}, "PanelDark")->GetGameObject();
  // The warning, the text for no teams and the preloader are built after the sub-pages and so lie
  // over them. They belong to the page as a whole, and the sub-pages reach them through their menu
  // pointer instead of having copies.
  r._warning = warning;
  r._warningText = UiBuilder::Label("Text", warning->GetRectTransform(), kCentre, {0, 0}, {820, 260}, "", 54);
  warning->SetActive(false);
  GameObject* noGuilds =
      UiBuilder::Label("NoGuildsWarning", activeRect, kCentre, {0, -100}, {860, 200}, "No teams found!", 54)
          ->GetGameObject();
  r._noGuildsWarning = noGuilds;
  noGuilds->SetActive(false);
  r._preloader = Preloader(activeRect, {0, -100});

  // The marks go onto the button in the menu's bottom bar, outside this page's own tree. A missing
  // tab or a missing look is skipped and leaves its references empty, so the page must be ready
  // for marks that do not exist.
  if (guildTab != nullptr) {
    const MenuScrollItemUI::SceneReferences& tab = guildTab->GetSceneReferences();
    if (GameObject* look = tab._selectParent.Get())
      TabMarks(look, r._selectHelpRequestCountParent, r._selectHelpRequestCountText, r._selectHelpRequestWarningParent);
    if (GameObject* look = tab._unselectParent.Get())
      TabMarks(look, r._unselectHelpRequestCountParent, r._unselectHelpRequestCountText,
               r._unselectHelpRequestWarningParent);
  }
  // Comes last, since the struct is moved out here and must be complete. A widget added to r after
  // this line would not reach the page.
  menu->SetSceneReferences(std::move(r));
  return menu;
}

}  // namespace orvane
