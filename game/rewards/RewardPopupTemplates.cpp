/*
 * Builds the object trees of the star popup, the piggy-bank collect popup and the two small icons
 * that fly in them. Register gives the engine's resources one builder function per prefab name,
 * and a builder fills the root object it receives. A popup builder adds the popup component,
 * creates the children, collects pointers to them in a local SceneReferences and hands that over
 * as its last step. The popups know their flying icons only by prefab name, so those names have to
 * be registered as well before a popup can spawn them.
 */
#include "game/rewards/RewardPopupTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/rewards/PiggyBankCollectPopup.h"
#include "game/rewards/StarPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130, 255);

// The zones of the multiplier track, from the right end: x2 ... x5 ... x2.
struct Zone {
  // Both edges are x positions measured from the middle of the track, with from as the left edge
  // and to as the right one.
  float from;
  float to;
  int multiplier;
};
// Neighbours share an edge, so the zones cover 630 to -630 without a hole. The inner edges have to
// equal the thresholds in StarPopup::ClaimMultiplierAt; if only one side changes, the colour under
// the indicator no longer matches the multiplier that is paid.
constexpr Zone kZones[] = {{555, 630, 2},   {368, 555, 3},   {138, 368, 4},  {-142, 138, 5},
                           {-372, -142, 4}, {-555, -372, 3}, {-630, -555, 2}};

void BuildStarPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* panel =
      UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1100}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  // The component is added before the buttons exist because their click subscriptions below need
  // its pointer.
  auto* popup = root.AddComponent<StarPopup>();
  StarPopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 480}, {800, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 480}, {760, 120}, "收集星星", 64);
  r._starIconRectTransform = UiBuilder::Image("StarIcon", panel, {0.5f, 0.5f}, {-90, 250}, {200, 200}, "StarIcon")
                                 ->GetGameObject()
                                 ->GetRectTransform();
  r._starCountText = UiBuilder::Label("StarCountText", panel, {0.5f, 0.5f}, {110, 250}, {260, 160}, "0", 90,
                                      engine::TextAnchor::MiddleCenter, kDarkText);

  // The track, centred where the indicator swings (anchored x 630 to -630 at y -109.5 in the
  // popup).
  RectTransform* track = UiBuilder::Rect("MultiplierTrack", root.GetTransform(), {0.5f, 0.5f}, {0, -30}, {1260, 90});
  for (const Zone& zone : kZones) {
    // Zone 368 to 555 gives centre 461.5 and width 187. Track and indicator both hang centred
    // under the root, so these x values can be compared directly with the indicator's.
    const float centre = (zone.from + zone.to) * 0.5f;
    const float width = zone.to - zone.from;
    const engine::Color colour = zone.multiplier == 5   ? engine::Color::FromBytes(229, 83, 75, 255)
                                 : zone.multiplier == 4 ? engine::Color::FromBytes(255, 200, 61, 255)
                                 : zone.multiplier == 3 ? engine::Color::FromBytes(76, 194, 107, 255)
                                                        : engine::Color::FromBytes(63, 124, 217, 255);
    // The part is drawn 4 units narrower than its zone, which leaves a thin gap between
    // neighbours; the 187 wide zone shows as 183. The multiplier rule itself has no such gap.
    engine::Image* part = UiBuilder::Image("Zone" + std::to_string(zone.multiplier), track, {0.5f, 0.5f}, {centre, 0},
                                           {width - 4, 80}, "White", colour);
    UiBuilder::Label("ZoneText", part->GetTransform(), {0.5f, 0.5f}, {0, 0}, {width, 80},
                     "x" + std::to_string(zone.multiplier), 36);
  }
  // It starts at the right end, in an x2 zone, which agrees with the "x2" that the claim label is
  // built with.
  r._gamificationIndicatorRectTransform =
      UiBuilder::Image("Indicator", root.GetTransform(), {0.5f, 0.5f},
                       {StarPopup::kIndicatorRightX, StarPopup::kIndicatorY}, {70, 90}, "Indicator")
          ->GetGameObject()
          ->GetRectTransform();
  r._gamificationIndicatorRectTransform->SetLocalEulerAngles({0, 0, -90});

  r._claimX3Button = UiBuilder::Button("ClaimX3Button", panel, {0.5f, 0.5f}, {0, -260}, {560, 170}, "ButtonGreen");
  r._rewardedImage = UiBuilder::Image("RewardedImage", r._claimX3Button.Get()->GetTransform(), {0.5f, 0.5f}, {-170, 0},
                                      {110, 110}, "VideoIcon");
  r._claimMultiplierText = UiBuilder::Label("ClaimMultiplierText", r._claimX3Button.Get()->GetTransform(), {0.5f, 0.5f},
                                            {60, 0}, {300, 140}, "x2", 72);
  r._claimX3Button->OnClick().Subscribe(popup, &StarPopup::OnClaimX3StarButtonClicked);
  r._claimX1Button =
      UiBuilder::Button("ClaimX1Button", panel, {0.5f, 0.5f}, {0, -450}, {360, 120}, "ButtonGrey", "领取");
  r._claimX1Button->OnClick().Subscribe(popup, &StarPopup::OnClaimX1StarButtonClicked);
  // The continue button: enabled together with the claims; it takes the stars as they are.
  r._continueButton = UiBuilder::Button("ContinueButton", panel, {0.5f, 0.5f}, {440, 510}, {110, 110}, "CloseButton");
  r._continueButton->OnClick().Subscribe(popup, &StarPopup::OnClaimX1StarButtonClicked);
  r._preloader = UiBuilder::Image("Preloader", r._claimX3Button.Get()->GetTransform(), {0.5f, 0.5f}, {230, 0}, {80, 80},
                                  "ClockIcon")
                     ->GetGameObject();
  // Hidden until StarPopup::SetAdButtonInteractable turns the ad button off.
  r._preloader->SetActive(false);

  // The flying stars get their own container under the root, apart from the panel's children.
  r._collectStarItemContainer = UiBuilder::Stretched("CollectStarItems", root.GetTransform());
  // The panel sits at the root's centre, so (0, -260) is also where the ClaimX3 button lies: the
  // stars seem to come out of that button.
  r._collectStarReferenceTransform =
      UiBuilder::Rect("CollectStarReference", root.GetTransform(), {0.5f, 0.5f}, {0, -260}, {10, 10});
  r._collectStarItemPrefab = RewardPopupTemplates::kCollectStarItem;
  // The references are moved, so r must not be used after this; a reference that is set later
  // would never reach the popup.
  popup->SetSceneReferences(std::move(r));
}

void BuildPiggyBankCollectPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  RectTransform* panel =
      UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 1000}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  auto* popup = root.AddComponent<PiggyBankCollectPopup>();
  PiggyBankCollectPopup::SceneReferences r;
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 430}, {760, 140}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 430}, {720, 120}, "存钱罐", 64);
  r._piggyBankImageRectTransform = UiBuilder::Image("PiggyBank", panel, {0.5f, 0.5f}, {0, 40}, {460, 380}, "PiggyBank")
                                       ->GetGameObject()
                                       ->GetRectTransform();
  // Progress and mask are children of the bank's image, so they follow when the popup moves or
  // scales the bank. The alpha of 140 lets the bank show through the progress circle.
  r._piggyBankProgressRectTransform =
      UiBuilder::Image("PiggyBankProgress", r._piggyBankImageRectTransform.Get(), {0.5f, 0.5f}, {0, -20}, {300, 260},
                       "Circle", engine::Color::FromBytes(255, 200, 61, 140))
          ->GetGameObject()
          ->GetRectTransform();
  r._piggyBankMaskImageRectTransform =
      UiBuilder::Image("PiggyBankMask", r._piggyBankImageRectTransform.Get(), {0.5f, 0.5f}, {0, 190}, {160, 40},
                       "Circle", engine::Color::FromBytes(30, 42, 74, 255))
          ->GetGameObject()
          ->GetRectTransform();
  r._totalCollectedGoldCountText = UiBuilder::Label("TotalCollectedGold", panel, {0.5f, 0.5f}, {0, -300}, {600, 120},
                                                    "0", 72, engine::TextAnchor::MiddleCenter, kDarkText);
  r._totalCollectedGoldCountRectTransform = r._totalCollectedGoldCountText->GetGameObject()->GetRectTransform();
  // Placed up and to the left under the root, beyond the top of the panel, which ends at 500.
  r._goldCollectItemContainer =
      UiBuilder::Rect("GoldCollectItems", root.GetTransform(), {0.5f, 0.5f}, {-380, 650}, {10, 10});
  r._goldCollectItemPrefab = RewardPopupTemplates::kPiggyBankCoin;
  // The bank is centred at 40 and is 380 high, so its top edge is at 40 + 190 = 230. This point
  // lies on that edge, in the middle of the mask; the deny point is 30 higher.
  r._collectRectTransform = UiBuilder::Rect("CollectPoint", panel, {0.5f, 0.5f}, {0, 230}, {10, 10});
  r._denyRectTransform = UiBuilder::Rect("DenyPoint", panel, {0.5f, 0.5f}, {0, 260}, {10, 10});
  // Lies under the root at -700, outside the panel, whose left edge is at -450.
  r._denyLeftRectTransform =
      UiBuilder::Rect("DenyLeftPoint", root.GetTransform(), {0.5f, 0.5f}, {-700, -200}, {10, 10});
  popup->SetSceneReferences(std::move(r));
}

// Turns the root itself into a square icon without children. A root that has no RectTransform
// keeps its size, but still gets the image.
void BuildIcon(GameObject& root, const char* sprite, float size) {
  root.SetLayer(UiBuilder::kUiLayer);
  if (RectTransform* rect = root.GetRectTransform()) rect->SetSizeDelta({size, size});
  auto* image = root.AddComponent<engine::Image>();
  image->SetSprite(sprite);
  // An icon flying over a button must not catch the clicks meant for it.
  image->SetRaycastTarget(false);
}

}  // namespace

void RewardPopupTemplates::Register() {
  engine::Resources::RegisterPrefab(kStarPopup, BuildStarPopup, true);
  engine::Resources::RegisterPrefab(kPiggyBankCollectPopup, BuildPiggyBankCollectPopup, true);
  // A builder receives only the root, so the lambdas supply the sprite and the size for the shared
  // BuildIcon.
  engine::Resources::RegisterPrefab(
      kCollectStarItem, [](GameObject& root) { BuildIcon(root, "StarIcon", 90); }, true);
  engine::Resources::RegisterPrefab(
      kPiggyBankCoin, [](GameObject& root) { BuildIcon(root, "GoldIcon", 90); }, true);
}

}  // namespace orvane
