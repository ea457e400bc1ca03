/*
 * Builds the star tournament's interface in code: a list row, the popup with its panel, and the
 * tournament button of a menu slot. The row and popup builders are registered as prefabs under
 * their keys, and the popup controller is given the popup's key; the button is built straight into
 * the slot it is handed. Each builder creates its objects, collects the ones its component needs
 * in a SceneReferences value and moves that into the component once it is filled. The popup also
 * runs the row builder itself, for the sticky copy of the player's own row.
 */
#include "game/rankings/RankingScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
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
#include "game/rankings/PanelTournament.h"
#include "game/rankings/TournamentBarUI.h"
#include "game/rankings/TournamentItem.h"
#include "game/rankings/TournamentPopup.h"
#include "game/rewards/RewardPopupTemplates.h"

namespace orvane {
namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent's size, with y = 1 at the top edge, so positions under kTop
// go down with negative y and those under kRight go left with negative x.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
// The tournament popup is laid out at twice the reference resolution and shown at half size, so
// its positions and sizes read in those units.
constexpr Vec2 kDoubleResolution{2160, 3840};
// Shared by the row, its sticky copy, the header strip and the list width, so the columns stay in
// line when it changes.
constexpr Vec2 kRowSize{1860, 150};
const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130);
const engine::Color kGoldText = engine::Color::FromBytes(255, 214, 90);
// Row texts stay readable on both row backgrounds.
const engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);

// A state plate of the tournament button. The three states use the same spot, so two shown at once
// would cover each other. The plate takes no pointer hits itself.
RectTransform* Face(const std::string& name, RectTransform* parent) {
  engine::Image* face = UiBuilder::Image(name, parent, kCentre, {0, -62}, {170, 44}, "PanelDark");
  face->SetRaycastTarget(false);
  return face->GetGameObject()->GetRectTransform();
}
// An object that fills its parent and draws nothing: children anchor as if to the parent, yet can
// be shown or hidden together.
GameObject* Group(const std::string& name, engine::Transform* parent) {
  return UiBuilder::Stretched(name, parent)->GetGameObject();
}

engine::Text* LeftLabel(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size, int fontSize) {
  engine::Text* text = UiBuilder::Label(name, parent, kLeft, position, size, "", fontSize, TextAnchor::MiddleLeft);
  // With the pivot on the left edge, `position` is where the text starts. The nickname at x 300,
  // 780 wide, covers 300 to 1080; a centred pivot would have it start at -90, outside the row.
  text->GetGameObject()->GetRectTransform()->SetPivot({0.0f, 0.5f});
  return text;
}

// A prize block of a row or of the final block: an icon and its count.
GameObject* RewardBlock(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 position, float iconSize,
                        const std::string& icon, engine::Ref<engine::Text>& text, int fontSize, float textWidth,
                        engine::Color colour) {
  GameObject* block = Group(name, parent);
  UiBuilder::Image("Icon", block->GetTransform(), anchor, position, {iconSize, iconSize}, icon);
  // The text starts where the icon ends. In a row, the icon at -290 and 90 wide ends at -245; the
  // text's centre is -290 + 45 + 95 = -150, so its 190 units run from -245 to -55. The label is
  // handed back through `text`.
  text = UiBuilder::Label("Text", block->GetTransform(), anchor, {position.x + iconSize * 0.5f + textWidth * 0.5f, 0},
                          {textWidth, iconSize}, "", fontSize, TextAnchor::MiddleLeft, colour);
  // Blocks start hidden, because the gold and power-up blocks of one parent are built in the same
  // place.
  block->SetActive(false);
  return block;
}

// Turns a bare object into one tournament row. It serves both as the prefab's builder and for the
// sticky row, and it sets the root's own anchors and size, so a caller wanting another place must
// set it afterwards.
void BuildTournamentItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, kRowSize);
  auto* item = root.AddComponent<TournamentItem>();
  TournamentItem::SceneReferences r;
  engine::Image* background = root.AddComponent<engine::Image>();
  background->SetSprite("White");
  background->SetColor(TournamentItem::ForeignBackgroundColor());
  r._backgroundImage = background;
  // From the left edge of the 1860 wide row, the columns are rank 15 to 165, flag 185 to 275, name
  // 300 to 1080, star 1175 to 1265, amount 1275 to 1465, then the separator at 1490 and the prize
  // from 1525. Widening one means moving its neighbours.
  r._rankText = UiBuilder::Label("RankText", rt, kLeft, {90, 0}, {150, 110}, "", 64);
  r._flagImage = UiBuilder::Image("Flag", rt, kLeft, {230, 0}, {90, 60}, "UnknownFlag");
  r._nicknameText = LeftLabel("NicknameText", rt, {300, 0}, {780, 100}, 60);
  UiBuilder::Image("StarIcon", rt, kRight, {-640, 0}, {90, 90}, "StarIcon");
  // _brickAmountText is the count beside the star icon.
  r._brickAmountText = UiBuilder::Label("StarAmountText", rt, kRight, {-490, 0}, {190, 100}, "", 60);
  r._rewardSeparator =
      UiBuilder::Image("RewardSeparator", rt, kRight, {-370, 0}, {6, 110}, "White", engine::Color(1, 1, 1, 0.5f))
          ->GetGameObject();
  r._rewardSeparator->SetActive(false);
  r._goldRewardParent =
      RewardBlock("GoldRewardParent", rt, kRight, {-290, 0}, 90, "GoldIcon", r._goldRewardText, 56, 190, kWhite);
  r._powerUpRewardParent =
      RewardBlock("PowerUpRewardParent", rt, kRight, {-290, 0}, 90, "HintIcon", r._powerUpRewardText, 56, 190, kWhite);
  // Stands in the prize column in place of a prize block; like those it starts hidden.
  GameObject* none = Group("NoRewardParent", rt);
  UiBuilder::Label("Text", none->GetTransform(), kRight, {-180, 0}, {260, 100}, "-", 56);
  none->SetActive(false);
  r._noRewardParent = none;
  item->SetSceneReferences(std::move(r));
}

void BuildTournamentPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  // Halving 2160 by 3840 gives 1080 by 1920 on screen. Everything placed under this object, the
  // rows included, is therefore measured in the doubled units.
  RectTransform* content = UiBuilder::Rect("Content", root.GetTransform(), kCentre, {0, 0}, kDoubleResolution);
  content->SetLocalScale(engine::Vec3(0.5f));
  // Added before the panel, because the panel's references take a pointer to it.
  auto* popup = root.AddComponent<TournamentPopup>();
  // Later siblings are drawn over earlier ones, so the background comes first. Centred at -1570
  // and 2800 high, it reaches from 170 to 2970 below the top.
  UiBuilder::Image("Panel", content, kTop, {0, -1570}, {2060, 2800}, "PopupBackground");
  UiBuilder::Label("Title", content, kTop, {0, -300}, {1600, 130}, "Star Tournament", 96, TextAnchor::MiddleCenter,
                   kDarkText);

  RectTransform* panelRect = UiBuilder::Stretched("PanelTournament", content);
  // Lets input be switched for the whole panel at once. It goes on the object before
  // PanelTournament does.
  panelRect->GetGameObject()->AddComponent<engine::CanvasGroup>();
  auto* panel = panelRect->GetGameObject()->AddComponent<PanelTournament>();
  PanelTournament::SceneReferences r;
  r._tournamentPopup = popup;

  // The description: the countdown while running, the final rank and prize once ended.
  GameObject* desc =
      UiBuilder::Image("TournamentDescParent", panelRect, kTop, {0, -540}, {1900, 240}, "PanelDark")->GetGameObject();
  r._tournamentDescParent = desc;
  // This group and the inactive one below fill the same plate, so only one of them can be read at
  // a time; both are handed to the panel.
  GameObject* active = Group("ActiveTournamentDesc", desc->GetTransform());
  UiBuilder::Image("ClockIcon", active->GetTransform(), kCentre, {-420, 0}, {150, 150}, "ClockIcon");
  r._tournamentTimerText = UiBuilder::Label("TimerText", active->GetTransform(), kCentre, {80, 0}, {760, 140}, "", 96);
  r._activeTournamentDescParent = active;
  GameObject* inactive = Group("InactiveTournamentDesc", desc->GetTransform());
  RectTransform* inactiveRect = inactive->GetRectTransform();
  UiBuilder::Label("RankCaption", inactiveRect, kCentre, {-560, 50}, {600, 80}, "Your Rank", 56);
  r._tournamentRankText = UiBuilder::Label("RankText", inactiveRect, kCentre, {-560, -45}, {500, 110}, "", 90,
                                           TextAnchor::MiddleCenter, kGoldText);
  UiBuilder::Label("RewardCaption", inactiveRect, kCentre, {440, 70}, {700, 70}, "Reward", 52);
  r._goldRewardParent = RewardBlock("GoldRewardParent", inactiveRect, kCentre, {330, -30}, 130, "GoldIcon",
                                    r._goldRewardText, 90, 300, kGoldText);
  r._powerUpRewardParent = RewardBlock("PowerUpRewardParent", inactiveRect, kCentre, {330, -30}, 130, "HintIcon",
                                       r._powerUpRewardText, 90, 300, kGoldText);
  GameObject* none = Group("NoRewardParent", inactiveRect);
  UiBuilder::Label("Text", none->GetTransform(), kCentre, {440, -30}, {700, 110}, "No reward", 72);
  none->SetActive(false);
  r._noRewardParent = none;
  r._inactiveTournamentDescParent = inactive;

  // As wide as a row and centred like the list, so an x here means the same as in a row: "Rank" at
  // 90 stands over the rank text, and "Stars" at -560 falls between the icon at -640 and the
  // amount at -490.
  GameObject* headers = UiBuilder::Rect("HeadersParent", panelRect, kTop, {0, -720}, {kRowSize.x, 80})->GetGameObject();
  RectTransform* headersRect = headers->GetRectTransform();
  UiBuilder::Label("RankHeader", headersRect, kLeft, {90, 0}, {200, 70}, "Rank", 48, TextAnchor::MiddleCenter,
                   kDarkText);
  UiBuilder::Label("PlayerHeader", headersRect, kLeft, {420, 0}, {400, 70}, "Player", 48, TextAnchor::MiddleCenter,
                   kDarkText);
  UiBuilder::Label("StarsHeader", headersRect, kRight, {-560, 0}, {260, 70}, "Stars", 48, TextAnchor::MiddleCenter,
                   kDarkText);
  UiBuilder::Label("RewardHeader", headersRect, kRight, {-180, 0}, {300, 70}, "Reward", 48, TextAnchor::MiddleCenter,
                   kDarkText);
  r._headersParent = headers;

  // The list hangs from the top edge of its frame, the width of the frame less 100, its height
  // set by the layout of the state.
  RectTransform* frame = UiBuilder::Rect("TournamentListFrame", panelRect, kTop, {0, -800}, {kRowSize.x + 140, 0});
  RectTransform* list = UiBuilder::Rect("TournamentScrollRect", frame, kTop, {0, 0}, {0, 0});
  // The anchors span the frame's width, so the x of the size is added to 2000 while the y is the
  // height itself. The values are read from the panel component, which must already exist.
  list->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 0}, panel->_activeTournamentScrollRectSizeDelta);
  // Clips the rows to the list's rectangle while they scroll.
  list->GetGameObject()->AddComponent<engine::RectMask2D>();
  list->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.15f));
  const VerticalListParts listParts = BuildVerticalListContent(list, kRowSize.x, 12.0f, {0, 0, 12, 12});
  RectTransform* container = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  // The list sits below the panel in the hierarchy, so the pointer held by the handler refers to
  // an object above the scroll view that calls it.
  scroll->OnValueChanged().Subscribe(panel, [panel](Vec2 position) { panel->OnScrollRectValueChanged(position); });
  list->GetGameObject()->SetActive(false);
  r._tournamentScrollRect = scroll;
  r._tournamentContainer = container;
  // A prefab key, not an object: rows can be made from it only once RegisterTournamentPopup has
  // registered the row builder.
  r._tournamentItemPrefab = RankingScreens::kTournamentItem;

  // The sticky copy of the own row stands at the bottom of the list, over the rows.
  RectTransform* sticky = UiBuilder::Rect("TempTournamentItem", list, kCentre, {0, 0}, kRowSize);
  BuildTournamentItem(*sticky->GetGameObject());
  // Must follow the row builder, which has just centred the row. Anchor and pivot are now at the
  // bottom middle, so the row covers 8 to 158 above the list's lower edge.
  sticky->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 8}, kRowSize);
  sticky->GetGameObject()->SetActive(false);
  r._tempTournamentItem = sticky->GetGameObject()->GetComponent<TournamentItem>();

  engine::Button* claim =
      UiBuilder::Button("ClaimRewardButton", panelRect, kTop, {0, -2650}, {760, 200}, "ButtonGreen");
  r._claimRewardButtonText = UiBuilder::Label("Caption", claim->GetTransform(), kCentre, {0, 0}, {700, 170}, "", 90);
  claim->OnClick().Subscribe(panel, &PanelTournament::OnClaimTournamentRewardButtonClicked);
  claim->GetGameObject()->SetActive(false);
  r._claimRewardButton = claim;

  // The preloader and the warning share the middle of the list area, are created after the list so
  // that they lie over it, and start hidden.
  GameObject* preloader =
      UiBuilder::Image("Preloader", panelRect, kTop, {0, -1500}, {260, 260}, "Preloader")->GetGameObject();
  preloader->SetActive(false);
  r._preloader = preloader;
  GameObject* warning =
      UiBuilder::Image("Warning", panelRect, kTop, {0, -1500}, {1400, 560}, "InfoPanel")->GetGameObject();
  r._warningText = UiBuilder::Label("WarningText", warning->GetTransform(), kCentre, {0, 0}, {1260, 490}, "", 80,
                                    TextAnchor::MiddleCenter, kDarkText);
  warning->SetActive(false);
  r._warning = warning;
  // Moves the references out, so anything the panel needs has to be put into `r` before this.
  panel->SetSceneReferences(std::move(r));

  // The close button lies over the panel, so the panel's input switch leaves it alone.
  engine::Button* close = UiBuilder::Button("CloseButton", content, kTop, {880, -250}, {180, 180}, "CloseButton");
  close->OnClick().Subscribe(popup, &TournamentPopup::OnCloseButtonClicked);
  popup->SetSceneReferences({close});
}

}  // namespace

// Hands over the builder functions and the popup's key. It has to run before the popup is opened,
// since the popup and its rows are both found by key.
void RankingScreens::RegisterTournamentPopup(PopupController& popups) {
  engine::Resources::RegisterPrefab(kTournamentItem, BuildTournamentItem, true);
  engine::Resources::RegisterPrefab(kTournamentPopup, BuildTournamentPopup, true);
  popups._tournamentPopup = kTournamentPopup;
}

// Dresses an existing slot as the tournament button and returns the component, which belongs to
// the slot; a null slot gives null. Every call adds new components and children, so call it once
// for a slot. `goldBar` is passed on unchecked.
TournamentBarUI* RankingScreens::BuildTournamentBar(GameObject* slot, GoldBarUI* goldBar) {
  if (slot == nullptr) return nullptr;
  RectTransform* rt = slot->GetRectTransform();
  // The button sits on the slot itself, and the icon takes no hits.
  auto* button = slot->AddComponent<engine::Button>();
  UiBuilder::Image("Icon", rt, kCentre, {0, 10}, {120, 120}, "StarIcon")->SetRaycastTarget(false);

  TournamentBarUI::SceneReferences r;
  r._tournamentBarButton = button;
  RectTransform* active = Face("ActiveState", rt);
  r._activeStateRectTransform = active;
  r._activeStateText = UiBuilder::Label("TimerText", active, kCentre, {0, 0}, {166, 40}, "", 28);
  RectTransform* inactive = Face("InactiveState", rt);
  r._inactiveStateRectTransform = inactive;
  r._inactiveStateText = UiBuilder::Label("StateText", inactive, kCentre, {0, 0}, {166, 40}, "Join", 28);
  RectTransform* locked = Face("LockedState", rt);
  r._lockedStateRectTransform = locked;
  // This caption is not handed to the bar, so its text is fixed here, unlike those of the other
  // two states.
  UiBuilder::Label("LockedText", locked, kCentre, {0, 0}, {166, 40}, "Locked", 28);

  // The two badges mirror each other at the upper corners. Each is 44 wide and centred 55 from the
  // middle, so they leave 66 units free between them.
  GameObject* warning = UiBuilder::Image("Warning", rt, kCentre, {55, 55}, {44, 44}, "CountBadge")->GetGameObject();
  UiBuilder::Label("Mark", warning->GetTransform(), kCentre, {0, 0}, {40, 40}, "!", 30);
  warning->SetActive(false);
  r._tournamentWarning = warning;
  GameObject* rankUp = UiBuilder::Image("RankUp", rt, kCentre, {-55, 55}, {44, 44}, "CountBadge")->GetGameObject();
  rankUp->SetActive(false);
  r._tournamentRankUp = rankUp;

  // Hiding the layer hides the container inside it as well, so showing the layer is enough to
  // bring up both.
  RectTransform* layer = UiBuilder::Rect("CollectStarLayer", rt, kCentre, {0, 0}, {10, 10});
  layer->GetGameObject()->SetActive(false);
  r._collectStarItemParent = layer->GetGameObject();
  r._collectStarItemContainer = UiBuilder::Rect("CollectStarContainer", layer, kCentre, {0, -300}, {10, 10});
  r._collectStarItemPrefab = RewardPopupTemplates::kCollectStarItem;
  r._goldBarUI = goldBar;

  auto* bar = slot->AddComponent<TournamentBarUI>();
  bar->SetSceneReferences(std::move(r));
  // Subscribed after the references are set, so a click cannot reach the bar before it has them.
  button->OnClick().Subscribe(bar, &TournamentBarUI::OnTournamentButtonClicked);
  return bar;
}

}  // namespace orvane
