/*
 * Builds the menu's reusable objects in code: Register gives the engine's resources a name and a
 * builder function for each template, and the builder fills the root object it receives. The popup
 * and gift-row builders add their component, create the children while collecting pointers to them
 * in a SceneReferences value, wire the clicks, and hand the collected value over as the last step.
 * Texts that depend on the player's state are created empty. The lives look and the energy look
 * are both built on the same spot, and the component receives references to both.
 */
#include "game/menu/MenuPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/map/LevelMapBuilder.h"
#include "game/menu/LifeInventoryItem.h"
#include "game/menu/LifePopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Anchors are fractions of the parent's size, with (0, 0) at the bottom left. Positions are
// offsets from the anchor, so a child at kTop needs a negative y to lie inside its parent.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// Stretches a popup's root over its whole parent: the anchors run from 0 to 1 with no offset and
// no extra size. A root without a RectTransform gets the layer and nothing else.
void PrepareUiRoot(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  if (RectTransform* rt = root.GetRectTransform()) rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Registers one icon template. The lambda captures the sprite, size and label by value, because
// the resources may run it after this call has returned and its arguments are gone.
void FlyingIcon(const std::string& name, const std::string& sprite, Vec2 size, const std::string& label = {}) {
  engine::Resources::RegisterPrefab(
      name,
      [sprite, size, label](GameObject& root) {
        root.SetLayer(UiBuilder::kUiLayer);
        RectTransform* rt = root.GetRectTransform();
        rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, size);
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite(sprite);
        // The icon crosses other controls, so it must not take the touches meant for them.
        image->SetRaycastTarget(false);
        // The font size follows the icon's height: 72 * 0.6 = 43.2, cut to 43 by the cast. An
        // empty label creates no text object.
        if (!label.empty())
          UiBuilder::Label("Label", rt, kCentre, {0, 0}, size, label, static_cast<int>(size.y * 0.6f));
      },
      true);
}

// The lives popup, laid out at twice its size under a half-scale content holder; the frame is
// pinned at its top, so hiding the gold offer shortens it from the bottom.
void BuildLifePopup(GameObject& root) {
  PrepareUiRoot(root);
  root.AddComponent<engine::CanvasGroup>();
  auto* popup = root.AddComponent<LifePopup>();
  RectTransform* screen = root.GetRectTransform();
  // The holder has no size of its own and serves as the point the frame hangs from, 420 above the
  // screen's centre. The frame is 1700 high at half scale, which is 850, so it reaches from 420
  // above the centre to 430 below it.
  RectTransform* content = UiBuilder::Rect("Content", screen, kCentre, {0, 420}, {0, 0});
  content->SetLocalScale(engine::Vec3(0.5f));

  LifePopup::SceneReferences r;
  // The shadow is created before the frame so that it is drawn under it. It is the frame's
  // sibling, not its child, so it does not follow a change of the frame's height. That is why it
  // has the same top pivot and a reference of its own.
  engine::Image* shadow = UiBuilder::Image("Shadow", content, kCentre, {0, -18}, {1889.7f, 1696.0f}, "PopupShadow");
  shadow->GetGameObject()->GetRectTransform()->SetPivot({0.5f, 1.0f});
  r._shadowTransform = shadow->GetGameObject()->GetRectTransform();
  engine::Image* frame =
      UiBuilder::Image("Background", content, kCentre, {0, 0}, {1890.0f, 1700.0f}, "PopupBackground");
  RectTransform* bg = frame->GetGameObject()->GetRectTransform();
  bg->SetPivot({0.5f, 1.0f});
  r._backgroundTransform = bg;

  // The header and the rows below it are anchored to the frame's top edge, so they keep their
  // places when the frame's height changes.
  engine::Image* header = UiBuilder::Image("Header", bg, kTop, {0, -130}, {1700, 200}, "PopupHeader");
  r._headerText = UiBuilder::Label("HeaderText", header->GetTransform(), kCentre, {0, 0}, {1500, 180}, "", 96);
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {850, -70}, {170, 170}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });

  // The lives and the time to the next life.
  RectTransform* lives = UiBuilder::Rect("Lives", bg, kTop, {0, -470}, {420, 420});
  // The heart and the bolt lie on the same spot and neither is hidden here. Each amount text is a
  // child of its own look, so switching a look off takes its number with it.
  GameObject* lifeLook = UiBuilder::Image("LifeLook", lives, kCentre, {0, 0}, {400, 400}, "HeartIcon")->GetGameObject();
  r._lifeParent = lifeLook;
  r._lifeAmountText = UiBuilder::Label("LifeAmount", lifeLook->GetTransform(), kCentre, {0, 10}, {300, 200}, "", 150);
  GameObject* energyLook =
      UiBuilder::Image("EnergyLook", lives, kCentre, {0, 0}, {400, 400}, "EnergyIcon")->GetGameObject();
  r._energyParent = energyLook;
  r._energyAmountText = UiBuilder::Label("EnergyAmount", energyLook->GetTransform(), kCentre, {0, -40}, {300, 200}, "",
                                         130, TextAnchor::MiddleCenter, engine::Color::FromBytes(74, 63, 96));
  UiBuilder::Image("ClockIcon", bg, kTop, {-190, -760}, {110, 110}, "ClockIconDark");
  r._lifeDescText =
      UiBuilder::Label("LifeDesc", bg, kTop, {60, -760}, {420, 130}, "", 90, TextAnchor::MiddleLeft, kDarkText);

  // One life for a video.
  engine::Button* ad = UiBuilder::Button("GetWithAd", bg, kTop, {0, -1020}, {1400, 280}, "ButtonGreen");
  r._lifeGetWithAd = ad->GetGameObject();
  r._lifeGetWithAdButton = ad;
  ad->OnClick().Subscribe(popup, [popup] { popup->OnGetWithAdButtonClicked(); });
  RectTransform* adRect = ad->GetGameObject()->GetRectTransform();
  // The video badge and the preloader share the place left of the text and would overlap if both
  // were shown, so the popup gets a reference to each.
  r._rewardedImage =
      UiBuilder::Image("RewardedImage", adRect, kCentre, {-470, 0}, {190, 190}, "VideoBadge")->GetGameObject();
  r._preloader = UiBuilder::Image("Preloader", adRect, kCentre, {-470, 0}, {170, 170}, "Preloader")->GetGameObject();
  UiBuilder::Label("AdText", adRect, kCentre, {-40, 0}, {520, 200}, "免费获取", 96);
  // What the video gives is built twice on one spot, as a heart and as a bolt, each under its own
  // parent so that the icon and its "+1" are switched together.
  GameObject* adLife = UiBuilder::Rect("LifeGetWithAd", adRect, kCentre, {430, 0}, {300, 200})->GetGameObject();
  r._lifeGetWithAdParent = adLife;
  UiBuilder::Image("Heart", adLife->GetTransform(), kCentre, {-60, 0}, {170, 170}, "HeartIcon");
  UiBuilder::Label("Amount", adLife->GetTransform(), kCentre, {90, 0}, {160, 170}, "+1", 90);
  GameObject* adEnergy = UiBuilder::Rect("EnergyGetWithAd", adRect, kCentre, {430, 0}, {300, 200})->GetGameObject();
  r._energyGetWithAdParent = adEnergy;
  UiBuilder::Image("Bolt", adEnergy->GetTransform(), kCentre, {-60, 0}, {170, 170}, "EnergyIcon");
  UiBuilder::Label("Amount", adEnergy->GetTransform(), kCentre, {90, 0}, {160, 170}, "+1", 90);

  // All lives for gold (shown only while the lives are empty).
  engine::Button* gold = UiBuilder::Button("GetWithGold", bg, kTop, {0, -1380}, {1400, 280}, "ButtonYellow");
  // The gold offer spans 1240 to 1520 below the frame's top, while the video offer above it ends
  // at 1160. The frame can therefore lose its lower part without cutting into the video offer.
  r._lifeGetWithGold = gold->GetGameObject();
  gold->OnClick().Subscribe(popup, [popup] { popup->OnGetWithGoldButtonClicked(); });
  RectTransform* goldRect = gold->GetGameObject()->GetRectTransform();
  GameObject* goldLife = UiBuilder::Rect("LifeGetWithGold", goldRect, kCentre, {-400, 0}, {400, 200})->GetGameObject();
  r._lifeGetWithGoldParent = goldLife;
  UiBuilder::Image("Heart", goldLife->GetTransform(), kCentre, {-90, 0}, {170, 170}, "HeartIcon");
  r._lifeGetWithGoldEarnAmountText = UiBuilder::Label("Earn", goldLife->GetTransform(), kCentre, {90, 0}, {200, 170},
                                                      "", 90, TextAnchor::MiddleCenter, kDarkText);
  GameObject* goldEnergy =
      UiBuilder::Rect("EnergyGetWithGold", goldRect, kCentre, {-400, 0}, {400, 200})->GetGameObject();
  r._energyGetWithGoldParent = goldEnergy;
  UiBuilder::Image("Bolt", goldEnergy->GetTransform(), kCentre, {-90, 0}, {170, 170}, "EnergyIcon");
  r._energyGetWithGoldEarnAmountText = UiBuilder::Label("Earn", goldEnergy->GetTransform(), kCentre, {90, 0},
                                                        {200, 170}, "", 90, TextAnchor::MiddleCenter, kDarkText);
  UiBuilder::Image("Coin", goldRect, kCentre, {200, 0}, {170, 170}, "GoldIcon");
  r._lifeGetWithGoldAmountText =
      UiBuilder::Label("Price", goldRect, kCentre, {430, 0}, {300, 170}, "", 96, TextAnchor::MiddleLeft, kDarkText);
  // The references are moved out of r here, so each field has to be filled before this line.
  popup->SetSceneReferences(std::move(r));
}

// One gift of the lives page: the sender, what was sent and the use button.
void BuildLifeInventoryItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  // The row is 880 wide. The icon covers 40 to 150 from the left and the texts 180 to 580. The
  // button hangs from the right edge and covers 645 to 855, which leaves 65 between it and the
  // texts.
  rt->Set(kCentre, kCentre, {0.5f, 0.5f}, {0, 0}, {880, 170});
  auto* background = root.AddComponent<engine::Image>();
  background->SetSprite("ListRow");
  auto* item = root.AddComponent<LifeInventoryItem>();
  LifeInventoryItem::SceneReferences r;
  r._lifeParent = UiBuilder::Image("LifeIcon", rt, {0, 0.5f}, {95, 0}, {110, 110}, "HeartIcon")->GetGameObject();
  r._energyParent = UiBuilder::Image("EnergyIcon", rt, {0, 0.5f}, {95, 0}, {110, 110}, "EnergyIcon")->GetGameObject();
  r._senderNameText =
      UiBuilder::Label("SenderName", rt, {0, 0.5f}, {380, 28}, {400, 70}, "", 48, TextAnchor::MiddleLeft);
  r._senderDescText = UiBuilder::Label("SenderDesc", rt, {0, 0.5f}, {380, -32}, {400, 60}, "", 38,
                                       TextAnchor::MiddleLeft, engine::Color::FromBytes(210, 220, 255));
  engine::Button* use = UiBuilder::Button("UseButton", rt, {1, 0.5f}, {-130, 0}, {210, 110}, "ButtonGreen");
  UiBuilder::Label("UseText", use->GetTransform(), kCentre, {0, 0}, {200, 100}, "使用", 48);
  use->OnClick().Subscribe(item, [item] { item->OnUseLifeClicked(); });
  item->SetSceneReferences(std::move(r));
}

}  // namespace

// The names are string_view constants, so each is turned into a std::string for the resources.
// Code that creates one of these objects has to use the same constant.
void MenuPrefabs::Register() {
  engine::Resources::RegisterPrefab(std::string(kLifePopup), BuildLifePopup, true);
  engine::Resources::RegisterPrefab(std::string(kLifeInventoryItem), BuildLifeInventoryItem, true);
  FlyingIcon(std::string(kGoldCollectItem), "GoldIcon", {64, 64});
  FlyingIcon(std::string(kLifeCollectItem), "HeartIcon", {64, 64});
  // The two infinite icons reuse the plain sprites and differ by their larger size and the sign
  // drawn over them.
  FlyingIcon(std::string(kInfiniteLifeCollectItem), "HeartIcon", {72, 72}, "∞");
  FlyingIcon(std::string(kEnergyCollectItem), "EnergyIcon", {64, 64});
  FlyingIcon(std::string(kInfiniteEnergyCollectItem), "EnergyIcon", {72, 72}, "∞");
  // The level map's templates are registered here too, so the menu needs no separate call for
  // them.
  LevelMapBuilder::Register();
}

}  // namespace orvane
