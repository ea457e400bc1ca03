/*
 * Builds the settings-related popups, the settings bar and the star-rating overlay entirely in
 * code, widget by widget. Register hands the builders to the resource system under their prefab
 * names, and a builder then fills the root object it is given. A popup builder prepares the root,
 * adds the popup component, lays out the frame and its widgets and wires taps to the component's
 * handlers; where the component needs widgets later, they are collected in a SceneReferences
 * struct and handed over at the end. The star-rating overlay is the exception: it is built by a
 * direct call and creates its own canvas.
 */
#include "game/menu/SettingsPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/menu/ContactUsPopup.h"
#include "game/menu/GDPRPopup.h"
#include "game/menu/HelpAndSupportPopup.h"
#include "game/menu/NicknamePopup.h"
#include "game/menu/RateUsPopup.h"
#include "game/menu/RateUsUI.h"
#include "game/menu/SettingsBarUI.h"
#include "game/menu/SettingsPopup.h"
#include "game/menu/SettingsPopupAB.h"
#include "game/menu/SwitchAccountPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
// Anchoring at the parent's top edge makes y offsets negative going down, so a widget keeps its
// distance from the title when the frame's height changes.
constexpr Vec2 kTop{0.5f, 1.0f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// The popup's root, a half-scale content holder (popups are laid out at twice their size) and the
// frame with its shadow, both pinned at their top so a shorter frame shortens from the bottom.
struct Frame {
  // Half-scale parent of frame and shadow. Its origin lies on the frame's top edge, so things
  // placed on it directly are measured from there too, but do not follow the frame's height.
  RectTransform* content;
  // The visible frame; widgets placed on it use full-size layout units, twice what ends up on the
  // root.
  RectTransform* background;
  // Sibling of the frame, not its child, so a change to the frame's size does not reach it by
  // itself.
  RectTransform* shadow;
};

// The root must already carry its canvas group (UiBuilder::PopupRoot) when the popup is added.
Frame BuildFrame(GameObject& root, Vec2 size, const std::string& title) {
  // Lifting the holder by a quarter of the layout height centres the popup. A frame 2000 high is
  // drawn 1000 high at half scale; its top edge sits at 2000 / 4 = 500 above the root's centre and
  // its foot at 500 below. Changing the 0.5 scale means changing this divisor as well.
  RectTransform* content = UiBuilder::Rect("Content", root.GetRectTransform(), kCentre, {0, size.y / 4}, {0, 0});
  content->SetLocalScale(engine::Vec3(0.5f));
  engine::Image* shadow = UiBuilder::Image("Shadow", content, kCentre, {0, -18}, size, "PopupShadow");
  RectTransform* shadowRect = shadow->GetGameObject()->GetRectTransform();
  shadowRect->SetPivot({0.5f, 1.0f});
  // Created after the shadow, with the same size and pivot, so the shadow lies beneath it and
  // shows as an 18-unit strip along the foot. Both pivots must stay at the top edge, or the
  // centring above no longer holds.
  engine::Image* frame = UiBuilder::Image("Background", content, kCentre, {0, 0}, size, "PopupBackground");
  RectTransform* bg = frame->GetGameObject()->GetRectTransform();
  bg->SetPivot({0.5f, 1.0f});
  engine::Image* header = UiBuilder::Image("Header", bg, kTop, {0, -130}, {1700, 200}, "PopupHeader");
  UiBuilder::Label("HeaderText", header->GetTransform(), kCentre, {0, 0}, {1500, 180}, title, 96);
  return {content, bg, shadowRect};
}

// Takes the base Popup pointer, so the tap reaches the concrete popup's override of the virtual
// handler. Popups that want an explicit choice, such as the account switch, are built without this
// button.
engine::Button* CloseButton(RectTransform* bg, Popup* popup) {
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {850, -70}, {170, 170}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  return close;
}

// Returned in the active state, so the popup that owns it has to hide it when it opens. It takes
// no taps itself; blocking the buttons is the work of the popup's canvas group.
GameObject* Preloader(RectTransform* parent) {
  GameObject* preloader =
      UiBuilder::Image("Preloader", parent, kCentre, {0, 0}, {260, 260}, "Preloader")->GetGameObject();
  preloader->GetComponent<engine::Image>()->SetRaycastTarget(false);
  return preloader;
}

// Wires the text entry by hand: the box image carries the input field, and two labels of equal
// size lie on top of each other inside it, one for the typed text and one for the hint. The field
// must be told which is which, as it gets both by pointer. The done button is wired here but not
// handed to the popup as a reference.
void BuildNicknamePopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<NicknamePopup>();
  const Frame f = BuildFrame(root, {1890, 1100}, "Nickname");
  CloseButton(f.background, popup);
  NicknamePopup::SceneReferences r;
  engine::Image* box = UiBuilder::Image("NicknameInputField", f.background, kTop, {0, -480}, {1400, 220}, "InputBox");
  auto* field = box->GetGameObject()->AddComponent<engine::InputField>();
  RectTransform* boxRect = box->GetGameObject()->GetRectTransform();
  engine::Text* text =
      UiBuilder::Label("Text", boxRect, kCentre, {0, 0}, {1300, 200}, "", 96, TextAnchor::MiddleCenter, kDarkText);
  engine::Text* placeholder =
      UiBuilder::Label("Placeholder", boxRect, kCentre, {0, 0}, {1300, 200}, "Enter your nickname", 84,
                       TextAnchor::MiddleCenter, engine::Color::FromBytes(150, 140, 160));
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  // The limit comes from the popup class, so the field and the popup's own code share one number.
  field->SetCharacterLimit(NicknamePopup::kNicknameCharacterLimit);
  // The new text is dropped on purpose from the call: the handler takes no argument, and the popup
  // holds the field through its references.
  field->OnValueChanged().Subscribe(popup, [popup](const std::string&) { popup->OnNicknameInputFieldValueChanged(); });
  r._nicknameInputField = field;
  // Starts empty and keeps its place between the box and the button, so a warning can appear
  // without moving the layout.
  r._warningText = UiBuilder::Label("WarningText", f.background, kTop, {0, -640}, {1400, 100}, "", 64,
                                    TextAnchor::MiddleCenter, engine::Color::FromBytes(200, 60, 60));
  engine::Button* done =
      UiBuilder::Button("DoneButton", f.background, kTop, {0, -860}, {900, 240}, "ButtonGreen", "OK");
  done->OnClick().Subscribe(popup, [popup] { popup->OnDoneClicked(); });
  popup->SetSceneReferences(std::move(r));
}

// Offers a choice between two accounts and has no close button, so the player leaves through Keep
// or Switch. The nickname and level labels are created empty and handed over, since their text
// depends on the saved game that was found. Both buttons are handed over too, along with the
// preloader.
void BuildSwitchAccountPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<SwitchAccountPopup>();
  const Frame f = BuildFrame(root, {1890, 1300}, "Switch Account");
  SwitchAccountPopup::SceneReferences r;
  UiBuilder::Label("Question", f.background, kTop, {0, -340}, {1600, 140}, "A saved game was found:", 72,
                   TextAnchor::MiddleCenter, kDarkText);
  r._nicknameText = UiBuilder::Label("NicknameText", f.background, kTop, {0, -500}, {1600, 160}, "", 110,
                                     TextAnchor::MiddleCenter, kDarkText);
  r._levelText = UiBuilder::Label("LevelText", f.background, kTop, {0, -650}, {1600, 120}, "", 84,
                                  TextAnchor::MiddleCenter, kDarkText);
  engine::Button* keep = UiBuilder::Button("NotSwitchAccountButton", f.background, kTop, {-420, -1030}, {760, 240},
                                           "ButtonYellow", "Keep");
  keep->OnClick().Subscribe(popup, [popup] { popup->OnNotSwitchAccountButtonClicked(); });
  engine::Button* sw =
      UiBuilder::Button("SwitchAccountButton", f.background, kTop, {420, -1030}, {760, 240}, "ButtonGreen", "Switch");
  sw->OnClick().Subscribe(popup, [popup] { popup->OnSwitchAccountButtonClicked(); });
  r._switchAccountButton = sw;
  r._notSwitchAccountButton = keep;
  r._preloader = Preloader(f.background);
  popup->SetSceneReferences(std::move(r));
}

// One row of the settings popup: a button of `sprite` with a caption, at `y` from the frame's top.
engine::Button* Row(RectTransform* bg, const std::string& name, float x, float y, float width,
                    const std::string& sprite, engine::Text** caption, const std::string& text) {
  // The height is fixed at 200, so callers that stack rows 240 apart get a gap of 40 between them.
  engine::Button* button = UiBuilder::Button(name, bg, kTop, {x, y}, {width, 200}, sprite);
  // The caption is 60 narrower than its button, which leaves a margin of 30 on both sides: a
  // 1500-wide row has 1440 for its text.
  engine::Text* label = UiBuilder::Label("Text", button->GetGameObject()->GetRectTransform(), kCentre, {0, 0},
                                         {width - 60, 180}, text, 72);
  // Callers with a fixed caption pass null; those that change the text later receive the label
  // here.
  if (caption != nullptr) *caption = label;
  return button;
}

// Lays out the full settings screen from the top down: round icon buttons, nickname, sign-in rows,
// restore, page links, testers' buttons and version. Several rows overlap by design or are hidden
// later, so a change to one y position has to be checked against the states the popup can show,
// not just against the neighbouring line here.
void BuildSettingsPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<SettingsPopup>();
  const Frame f = BuildFrame(root, {1890, 2000}, "Settings");
  RectTransform* bg = f.background;
  CloseButton(bg, popup);
  SettingsPopup::SceneReferences r;
  // Frame and shadow are handed over as a pair, because a new height has to be set on both to keep
  // the shadow's edge in step.
  r.PopupBackgroundTransform = bg;
  r.ShadowTransform = f.shadow;

  // Sound, vibration and the support mail.
  engine::Button* audio = UiBuilder::Button("AudioButton", bg, kTop, {-500, -380}, {260, 260}, "RoundButton");
  r.MuteImage = UiBuilder::Image("MuteImage", audio->GetGameObject()->GetRectTransform(), kCentre, {0, 0}, {180, 180},
                                 SettingsPopup::kUnMuteSprite);
  // The icon covers most of its button, so it must let taps through to the button underneath. The
  // same holds for the other icons on round buttons.
  r.MuteImage->SetRaycastTarget(false);
  audio->OnClick().Subscribe(popup, [popup] { popup->OnAudioClicked(); });
  engine::Button* vibration = UiBuilder::Button("VibrationButton", bg, kTop, {0, -380}, {260, 260}, "RoundButton");
  r.VibrationStatusImage = UiBuilder::Image("VibrationStatusImage", vibration->GetGameObject()->GetRectTransform(),
                                            kCentre, {0, 0}, {180, 180}, SettingsPopup::kVibrationActiveStatusSprite);
  r.VibrationStatusImage->SetRaycastTarget(false);
  vibration->OnClick().Subscribe(popup, [popup] { popup->OnVibrationStatusChangeButtonClicked(); });
  engine::Button* support = UiBuilder::Button("SupportButton", bg, kTop, {500, -380}, {260, 260}, "RoundButton");
  UiBuilder::Image("SupportIcon", support->GetGameObject()->GetRectTransform(), kCentre, {0, 0}, {180, 180}, "MailIcon")
      ->SetRaycastTarget(false);
  support->OnClick().Subscribe(popup, [popup] { popup->OnSupportClicked(); });

  // The nickname.
  engine::Text* nickname = nullptr;
  engine::Button* nicknameButton = Row(bg, "NicknameButton", 0, -660, 1500, "ButtonBlue", &nickname, "");
  r.NicknameText = nickname;
  r.NicknameButton = nicknameButton;
  nicknameButton->OnClick().Subscribe(popup, [popup] { popup->OnChangeNicknameButtonClicked(); });

  // The sign-in buttons (the Apple and Google ones are hidden when the popup opens).
  engine::Text* text = nullptr;
  // Row overwrites `text` on each call, so the label has to be stored in the references before the
  // next row is made; otherwise two references would end up on the same label.
  engine::Button* facebook = Row(bg, "FacebookButton", 0, -900, 1500, "ButtonBlue", &text, "");
  r.FacebookButton = facebook;
  r.FacebookText = text;
  facebook->OnClick().Subscribe(popup, [popup] { popup->OnFacebookButtonClicked(); });
  // The Apple, Google and restore rows all sit at y -1140. They share one slot, so no two of them
  // can be visible at once without overlapping.
  engine::Button* apple = Row(bg, "AppleButton", 0, -1140, 1500, "ButtonDark", &text, "");
  r.AppleButton = apple;
  r.AppleText = text;
  apple->OnClick().Subscribe(popup, [popup] { popup->OnAppleButtonClicked(); });
  engine::Button* google = Row(bg, "GoogleButton", 0, -1140, 1500, "ButtonGreen", &text, "");
  r.GoogleButton = google;
  r.GoogleText = text;
  google->OnClick().Subscribe(popup, [popup] { popup->OnGoogleButtonClicked(); });

  // Restore and the channel's pages (privacy's listener is added by the popup when it starts).
  engine::Button* restore =
      Row(bg, "RestorePurchaseButton", 0, -1140, 1500, "ButtonYellow", nullptr, "Restore Purchases");
  r.RestorePurchaseButton = restore;
  restore->OnClick().Subscribe(popup, [popup] { popup->OnRestoreButtonClicked(); });
  // Two half rows side by side: 730 wide with centres 760 apart leaves a gap of 30, and together
  // they span 1490, close to the 1500 of a full row.
  r.PrivacyButton = Row(bg, "PrivacyButton", -380, -1380, 730, "ButtonGrey", nullptr, "Privacy Policy");
  // Despite its name this button is captioned as the user agreement. In the AB variant a button of
  // the same name is the help entry, so a search by name finds two different functions.
  engine::Button* agreement = Row(bg, "HelpAndSupportButton", 380, -1380, 730, "ButtonGrey", nullptr, "User Agreement");
  r.HelpAndSupportButton = agreement;
  agreement->OnClick().Subscribe(popup, [popup] { popup->OnHelpAndSupportButtonClicked(); });

  // The testers' buttons (shown only with their setting) and the version.
  engine::Button* reset = Row(bg, "LevelEditorButton", -380, -1620, 730, "ButtonRed", nullptr, "Reset");
  reset->OnClick().Subscribe(popup, [popup] { popup->OnResetButtonClicked(); });
  // The reference named LevelEditorButton holds the reset button. The object is stored rather than
  // the button component, so the popup can switch the whole row on or off.
  r.LevelEditorButton = reset->GetGameObject();
  engine::Button* resetLevel = Row(bg, "ResetLevelButton", 380, -1620, 730, "ButtonRed", nullptr, "Reset Level");
  resetLevel->OnClick().Subscribe(popup, [popup] { popup->OnResetLevelButtonClicked(); });
  r.ResetLevelButton = resetLevel->GetGameObject();
  // At the frame's foot, so it follows the frame's height.
  r.VersionText = UiBuilder::Label("VersionText", bg, {0.5f, 0.0f}, {0, 80}, {800, 100}, "", 60,
                                   TextAnchor::MiddleCenter, kDarkText);
  r._preloader = Preloader(bg);
  popup->SetSceneReferences(std::move(r));
}

// Builds the shorter variant, 1500 high against 2000, with a single help row where the other has
// its sign-in rows. Nothing here shares a slot: nickname, help and restore stand at -660, -900 and
// -1140.
void BuildSettingsPopupAB(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<SettingsPopupAB>();
  const Frame f = BuildFrame(root, {1890, 1500}, "Settings");
  RectTransform* bg = f.background;
  CloseButton(bg, popup);
  SettingsPopupAB::SceneReferences r;
  engine::Button* audio = UiBuilder::Button("AudioButton", bg, kTop, {-500, -380}, {260, 260}, "RoundButton");
  // The sprites given here and to the vibration icon are just a starting state;
  // ArrangePopupVariables replaces them from the controllers when the popup starts.
  r.MuteImage = UiBuilder::Image("MuteImage", audio->GetGameObject()->GetRectTransform(), kCentre, {0, 0}, {180, 180},
                                 SettingsPopup::kUnMuteSprite);
  r.MuteImage->SetRaycastTarget(false);
  audio->OnClick().Subscribe(popup, [popup] { popup->OnAudioClicked(); });
  engine::Button* vibration = UiBuilder::Button("VibrationButton", bg, kTop, {0, -380}, {260, 260}, "RoundButton");
  r.VibrationStatusImage = UiBuilder::Image("VibrationStatusImage", vibration->GetGameObject()->GetRectTransform(),
                                            kCentre, {0, 0}, {180, 180}, SettingsPopup::kVibrationActiveStatusSprite);
  r.VibrationStatusImage->SetRaycastTarget(false);
  vibration->OnClick().Subscribe(popup, [popup] { popup->OnVibrationStatusChangeButtonClicked(); });
  engine::Button* support = UiBuilder::Button("SupportButton", bg, kTop, {500, -380}, {260, 260}, "RoundButton");
  support->OnClick().Subscribe(popup, [popup] { popup->OnSupportClicked(); });
  engine::Text* nickname = nullptr;
  engine::Button* nicknameButton = Row(bg, "NicknameButton", 0, -660, 1500, "ButtonBlue", &nickname, "");
  r.NicknameText = nickname;
  r.NicknameButton = nicknameButton;
  nicknameButton->OnClick().Subscribe(popup, [popup] { popup->OnChangeNicknameButtonClicked(); });
  engine::Button* help = Row(bg, "HelpAndSupportButton", 0, -900, 1500, "ButtonGreen", nullptr, "Help & Support");
  help->OnClick().Subscribe(popup, [popup] { popup->OnHelpAndSupportButtonClicked(); });
  engine::Button* restore =
      Row(bg, "RestorePurchaseButton", 0, -1140, 1500, "ButtonYellow", nullptr, "Restore Purchases");
  r.RestorePurchaseButton = restore;
  restore->OnClick().Subscribe(popup, [popup] { popup->OnRestoreButtonClicked(); });
  // This label hangs on the content holder, not on the frame as in the other variant. Its 1400 is
  // counted from the frame's top edge, which puts it 100 above the foot of the 1500-high frame; a
  // new frame height needs a new offset here.
  r.VersionText = UiBuilder::Label("VersionText", f.content, kCentre, {0, -1400}, {800, 100}, "", 60);
  r._preloader = Preloader(bg);
  popup->SetSceneReferences(std::move(r));
}

// Builds the rows from a table of name, caption and member-function pointer, so a new topic needs
// one more entry. The frame must grow with the table: six rows run from y -400 to -1600 inside a
// height of 1900, and a seventh at -1840 would stick out below. The popup gets no scene
// references.
void BuildHelpAndSupportPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<HelpAndSupportPopup>();
  const Frame f = BuildFrame(root, {1890, 1900}, "Help & Support");
  CloseButton(f.background, popup);
  struct Topic {
    const char* name;
    const char* caption;
    void (HelpAndSupportPopup::*handler)();
  };
  const Topic topics[] = {
      {"GameplayGuideButton", "Gameplay Guide", &HelpAndSupportPopup::OnGameplayGuideButtonClicked},
      {"TeamGuideButton", "Team Guide", &HelpAndSupportPopup::OnTeamGuideButtonClicked},
      {"EventsButton", "Events", &HelpAndSupportPopup::OnEventsButtonClicked},
      {"CoinsPurchasesButton", "Coins & Purchases", &HelpAndSupportPopup::OnCoinsPurchasesButtonClicked},
      {"AccountManagementButton", "Account Management", &HelpAndSupportPopup::OnAccountManagementButtonClicked},
      {"ReachUsButton", "Reach Us", &HelpAndSupportPopup::OnReachUsButtonClicked},
  };
  float y = -400;
  for (const Topic& t : topics) {
    engine::Button* button = Row(f.background, t.name, 0, y, 1500, "ButtonBlue", nullptr, t.caption);
    // The handler pointer is copied into the lambda because the table is a local array, gone by
    // the time a button is tapped.
    button->OnClick().Subscribe(popup, [popup, handler = t.handler] { (popup->*handler)(); });
    y -= 240;
  }
}

// Makes one row for each contact topic. The topic text serves as object name, caption and handler
// argument at once, so rewording it changes what the handler receives. The frame has room for five
// rows, the fifth at y -1360; a sixth at -1600 would fall below its height of 1500.
void BuildContactUsPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<ContactUsPopup>();
  const Frame f = BuildFrame(root, {1890, 1500}, "Contact Us");
  CloseButton(f.background, popup);
  float y = -400;
  for (const char* topic : SettingsPrefabs::kContactTopics) {
    engine::Button* button = Row(f.background, std::string(topic) + "Button", 0, y, 1500, "ButtonBlue", nullptr, topic);
    // The lambda owns a copy of the title, so the argument does not depend on the loop variable
    // when the tap comes.
    button->OnClick().Subscribe(popup, [popup, title = std::string(topic)] { popup->OnReachUsButtonClicked(title); });
    y -= 240;
  }
}

// Has no close button: the three answers are the ways out offered here, and each has its own
// handler on the popup.
void BuildRateUsPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<RateUsPopup>();
  const Frame f = BuildFrame(root, {1890, 1200}, "Do you like the game?");
  engine::Button* like = Row(f.background, "LikeButton", -420, -600, 760, "ButtonGreen", nullptr, "Yes!");
  like->OnClick().Subscribe(popup, [popup] { popup->OnLikeButtonClicked(); });
  engine::Button* dislike = Row(f.background, "DislikeButton", 420, -600, 760, "ButtonRed", nullptr, "Not really");
  dislike->OnClick().Subscribe(popup, [popup] { popup->OnDislikeButtonClicked(); });
  engine::Button* later = Row(f.background, "LaterButton", 0, -900, 900, "ButtonGrey", nullptr, "Later");
  later->OnClick().Subscribe(popup, [popup] { popup->OnLaterButtonClicked(); });
}

void BuildGDPRPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<GDPRPopup>();
  const Frame f = BuildFrame(root, {1890, 1300}, "Your Data");
  UiBuilder::Label("Notice", f.background, kTop, {0, -480}, {1600, 300},
                   "We use your data to run the game and to improve it.", 64, TextAnchor::MiddleCenter, kDarkText);
  engine::Button* terms = Row(f.background, "TermsOfServiceButton", -420, -760, 760, "ButtonGrey", nullptr, "Terms");
  terms->OnClick().Subscribe(popup, [popup] { popup->OnTermsOfServiceclicked(); });
  engine::Button* privacy = Row(f.background, "PrivacyPolicyButton", 420, -760, 760, "ButtonGrey", nullptr, "Privacy");
  privacy->OnClick().Subscribe(popup, [popup] { popup->OnPrivacyPolicyClicked(); });
  engine::Button* accept = Row(f.background, "AcceptButton", 0, -1040, 900, "ButtonGreen", nullptr, "OK");
  // Accepting is the same as closing: OK calls the popup's close handler, so whatever acceptance
  // has to do belongs there. The frame has no separate close button.
  accept->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
}

// A curve that stays at `value` for the whole pass.
engine::AnimationCurve Flat(float length, float from, float to) {
  // Both keys carry the slope of the straight line between them, so the value changes at a
  // constant rate without easing. From 0 to 1 over 0.25 the slope is 4, and from 1 to 0 it is -4.
  // The length must not be zero, since it is the divisor.
  const float slope = (to - from) / length;
  return engine::AnimationCurve({{0, from, slope, slope}, {length, to, slope, slope}});
}

// The settings bar: its button, and the panel it opens (the panel's animator scales it in and out).
void BuildSettingsBarUI(GameObject& root) {
  // The bar is no popup, so it does not go through PopupRoot and sets its layer and rectangle
  // itself.
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {140, 140});
  auto* bar = root.AddComponent<SettingsBarUI>();
  engine::Button* settings = UiBuilder::Button("SettingsButton", rt, kCentre, {0, 0}, {120, 120}, "SettingsButton");
  settings->OnClick().Subscribe(bar, [bar] { bar->OnSettingsButtonClicked(); });
  RectTransform* panel = UiBuilder::Rect("SettingsContent", rt, {0.5f, 0.0f}, {0, -170}, {140, 300});
  // With the pivot at the top edge, the vertical scaling rolls the panel out downwards from a
  // fixed line; a centred pivot would make it grow both ways.
  panel->SetPivot({0.5f, 1.0f});
  // Lets the panel and the buttons on it fade as one through a single alpha.
  panel->GetGameObject()->AddComponent<engine::CanvasGroup>();
  auto* animator = panel->GetGameObject()->AddComponent<engine::Animator>();
  constexpr float kLength = 0.25f;
  animator->AddState({"SettingsAnimOpen",
                      kLength,
                      false,
                      {{engine::AnimatedProperty::ScaleY, Flat(kLength, 0, 1)},
                       {engine::AnimatedProperty::Alpha, Flat(kLength, 0, 1)}},
                      {}});
  // Mirrors the opening state with the same length, so closing retraces the opening in reverse.
  animator->AddState({"SettingsAnimClose",
                      kLength,
                      false,
                      {{engine::AnimatedProperty::ScaleY, Flat(kLength, 1, 0)},
                       {engine::AnimatedProperty::Alpha, Flat(kLength, 1, 0)}},
                      {}});
  // Starts the closing state at its end, where scale and alpha are both 0. The bar thus appears
  // with its panel already shut, without playing the closing movement.
  animator->Play("SettingsAnimClose", 0, 1.0f);
  SettingsBarUI::SceneReferences r;
  r._settingsContentAnimator = animator;
  engine::Button* vibration = UiBuilder::Button("VibrationButton", panel, kTop, {0, -70}, {120, 120}, "RoundButton");
  r._vibrationStatusChangeButton = vibration;
  r._vibrationStatusImage = UiBuilder::Image("VibrationStatusImage", vibration->GetGameObject()->GetRectTransform(),
                                             kCentre, {0, 0}, {90, 90}, SettingsPopup::kVibrationActiveStatusSprite);
  r._vibrationStatusImage->SetRaycastTarget(false);
  vibration->OnClick().Subscribe(bar, [bar] { bar->OnVibrationStatusChangeButtonClicked(); });
  engine::Button* restore =
      UiBuilder::Button("RestorePurchaseButton", panel, kTop, {0, -210}, {120, 120}, "RoundButton");
  r._restorePurchaseButton = restore;
  restore->OnClick().Subscribe(bar, [bar] { bar->OnRestorePurchaseButtonClicked(); });
  bar->SetSceneReferences(std::move(r));
}

}  // namespace

// Builds the star overlay on a canvas of its own. The component sits on the canvas object, while
// the canvas group sits on the panel below it, and this split is what lets the panel be switched
// off without switching off the component.
void BuildRateUsUI() {
  engine::Canvas* canvas = UiBuilder::Canvas("RateUsCanvas", nullptr, 400);
  RectTransform* screen = canvas->GetGameObject()->GetRectTransform();
  auto* ui = canvas->GetGameObject()->AddComponent<RateUsUI>();
  RectTransform* panel = UiBuilder::Stretched("RateUsPanel", screen);
  auto* group = panel->GetGameObject()->AddComponent<engine::CanvasGroup>();
  // A black sheet at 60 percent opacity, stretched over the screen, dims whatever is behind the
  // rating frame.
  panel->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.6f));
  RateUsUI::SceneReferences r;
  r._rateUsCanvasGroup = group;
  RectTransform* frame = UiBuilder::Image("Frame", panel, kCentre, {0, 0}, {900, 620}, "PopupBackground")
                             ->GetGameObject()
                             ->GetRectTransform();
  UiBuilder::Label("Title", frame, kTop, {0, -90}, {800, 100}, "Rate us!", 64, TextAnchor::MiddleCenter, kDarkText);
  // The five stars are 160 apart and centred on the frame: x runs -320, -160, 0, 160, 320. The
  // array index counts from 0, but the handler gets the rating from 1 to 5, so the third star is
  // stored at index 2 and reports 3.
  for (int i = 0; i < 5; ++i) {
    engine::Button* star = UiBuilder::Button("Star" + std::to_string(i + 1), frame, kTop,
                                             {static_cast<float>(-320 + 160 * i), -260}, {140, 140}, "StarIcon");
    // The stored image is the star button's own, so a change to its look needs no extra overlay
    // object.
    r._fillStars[static_cast<std::size_t>(i)] = star->GetGameObject()->GetComponent<engine::Image>();
    star->OnClick().Subscribe(ui, [ui, i] { ui->OnStarButtonClicked(i + 1); });
  }
  engine::Button* later =
      UiBuilder::Button("LaterButton", frame, kTop, {-200, -480}, {340, 130}, "ButtonGrey", "Later");
  later->OnClick().Subscribe(ui, [ui] { ui->OnLaterButtonClicked(); });
  engine::Button* rate = UiBuilder::Button("RateButton", frame, kTop, {200, -480}, {340, 130}, "ButtonGreen", "Rate");
  rate->OnClick().Subscribe(ui, [ui] { ui->OnRateButtonClicked(); });
  r._laterButton = later;
  r._rateButton = rate;
  ui->SetSceneReferences(std::move(r));
  // Hidden until shown, as its reset leaves it.
  rate->SetInteractable(false);
  group->SetAlpha(0.0f);
  // Switches off the panel alone; the canvas and the component stay active and can bring it back.
  // To show the overlay, both the object and its alpha have to be restored.
  group->GetGameObject()->SetActive(false);
}

// Has to run before anything asks for these prefabs by name. The builders are private to this
// source file, so these entries are the way to reach them from elsewhere; a new builder stays out
// of reach until it is added here.
void SettingsPrefabs::Register() {
  engine::Resources::RegisterPrefab(std::string(kSettingsPopup), BuildSettingsPopup, true);
  engine::Resources::RegisterPrefab(std::string(kNicknamePopup), BuildNicknamePopup, true);
  engine::Resources::RegisterPrefab(std::string(kSwitchAccountPopup), BuildSwitchAccountPopup, true);
  engine::Resources::RegisterPrefab(std::string(kSettingsPopupAB), BuildSettingsPopupAB, true);
  engine::Resources::RegisterPrefab(std::string(kHelpAndSupportPopup), BuildHelpAndSupportPopup, true);
  engine::Resources::RegisterPrefab(std::string(kContactUsPopup), BuildContactUsPopup, true);
  engine::Resources::RegisterPrefab(std::string(kRateUsPopup), BuildRateUsPopup, true);
  engine::Resources::RegisterPrefab(std::string(kGDPRPopup), BuildGDPRPopup, true);
  engine::Resources::RegisterPrefab(std::string(kSettingsBarUI), BuildSettingsBarUI, true);
}

}  // namespace orvane
