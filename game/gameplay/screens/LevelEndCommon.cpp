/*
 * Drives the crown rush and cross-promotion panels of the result popups and the way on to the next
 * level. The crown rush panel is first set to the session's tier, then slides in, and only when
 * the slide completes do the fill, text, particles and picture move to the user's tier. Leaving a
 * level either opens the menu scene or closes the popup, whose close callback queues the pre-level
 * popup; that popup's play callback opens the gameplay scene. Controllers are mostly looked up
 * through ControllerManager at the time of each call, and a missing one ends the step early.
 */
#include "game/gameplay/screens/LevelEndCommon.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/Popup.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// Both the text and the fill fraction divide by this count. The factor 3.02f in the text update
// below is tied to it by hand, so the two must change together.
constexpr int kCrownRushTierCount = 3;

std::string TierText(int tier) { return std::to_string(tier) + "/" + std::to_string(kCrownRushTierCount); }

// Returns null for a tier outside the vector as well as for an empty reference, so callers need a
// single null check and a short picture list is harmless.
engine::Image* TierImage(const CrownRushPanelReferences& panel, int tier) {
  if (tier < 0 || tier >= static_cast<int>(panel._crownRushTierImages.size())) return nullptr;
  return panel._crownRushTierImages[static_cast<std::size_t>(tier)].Get();
}

void SetTierImageShown(const CrownRushPanelReferences& panel, int tier, bool shown) {
  if (engine::Image* image = TierImage(panel, tier)) image->GetGameObject()->SetActive(shown);
}

}  // namespace

bool LevelEndCommon::ShouldReturnToMainMenu(const SessionDataController* sessionData, std::int32_t level) {
  const bool chestWaits = sessionData != nullptr && sessionData->ShouldReturnMainMenuForChest;
  // Either condition is enough, and a null session leaves only the level rule. Level 4 gives 5 and
  // returns to the menu, level 5 gives 6 and does not. The sum is done in 64 bits because level +
  // 1 would overflow for the largest 32-bit level.
  return chestWaits || (std::int64_t{level} + 1) % 5 == 0;
}

void LevelEndCommon::ShowCrownRushPanel(Popup& owner, const CrownRushPanelReferences& panel, float targetY,
                                        float moveSeconds) {
  engine::RectTransform* panelRect = panel._crownRushPanel.Get();
  // A panel that is already active is left alone, so a second call cannot restart the slide or
  // reset the bar. All the checks up to the availability test come before the first change, so an
  // early return leaves the panel untouched.
  if (panelRect == nullptr || panelRect->GetGameObject()->ActiveSelf()) return;
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  const CrownRushController* crownRush = registry->CrownRushController.Get();
  const UserController* user = registry->UserController.Get();
  const SessionDataController* session = registry->SessionDataController.Get();
  if (crownRush == nullptr || !crownRush->IsCrownRushAvailable() || user == nullptr || session == nullptr) return;

  // Any picture may be active at this point, so all are switched off before the one for the
  // previous tier is shown.
  for (const auto& image : panel._crownRushTierImages) {
    if (engine::Image* picture = image.Get()) picture->GetGameObject()->SetActive(false);
  }
  const int current = static_cast<int>(user->GetCrownRushTier());
  const int previous = static_cast<int>(session->CurrentCrownRushTier);
  SetTierImageShown(panel, previous, true);
  if (engine::Text* text = panel._crownRushTierText.Get()) text->SetText(TierText(previous));
  if (engine::Image* fill = panel._crownRushFillImage.Get()) {
    // The cast makes this a float division: tier 1 fills about 0.333, where an integer division
    // would give 0.
    fill->SetFillAmount(static_cast<float>(previous) / kCrownRushTierCount);
  }
  // Activated only after picture, text and fill hold the previous tier, so the panel never appears
  // with stale content.
  panelRect->GetGameObject()->SetActive(true);

  engine::Ref<Popup> ownerRef(&owner);
  // OutBack runs slightly past targetY before settling. Unscaled time keeps the slide going when
  // the game's time scale is zero, and the link ties it to the popup. The callback copies the
  // panel's references because the caller's struct may be gone by the time it runs.
  engine::Tween::AnchorPosY(panelRect, targetY, moveSeconds)
      .SetEase(engine::Ease::OutBack)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(&owner)
      .OnComplete([ownerRef, panel, current, previous] {
        Popup* popup = ownerRef.Get();
        // With an unchanged tier the bar already shows the final state, so there is no fill,
        // effect or picture swap.
        if (popup == nullptr || current == previous) return;
        if (engine::Image* fill = panel._crownRushFillImage.Get()) {
          engine::Ref<engine::Image> fillRef(fill);
          engine::Ref<engine::Text> textRef = panel._crownRushTierText;
          engine::Tween::To(
              fill, [fill] { return fill->GetFillAmount(); }, [fill](float amount) { fill->SetFillAmount(amount); },
              static_cast<float>(current) / kCrownRushTierCount, 0.8f)
              .SetEase(engine::Ease::OutQuad)
              .SetUpdate(engine::UpdateType::Unscaled)
              .SetLink(popup)
              .OnUpdate([fillRef, textRef] {
                engine::Image* image = fillRef.Get();
                engine::Text* text = textRef.Get();
                if (image == nullptr || text == nullptr) return;
                // The text follows the moving fill. From tier 1 to 2 the product goes from about
                // 1.007 to 2.013, so "2/3" appears just before the fill arrives. The factor is a
                // little above 3 so that float rounding cannot leave a finished tier just under
                // its whole number, which floor would turn into the tier below.
                text->SetText(TierText(static_cast<int>(std::floor(image->GetFillAmount() * 3.02f))));
              })
              .OnComplete([fillRef, textRef, current] {
                // Sets the exact end values, whatever the last update step wrote.
                if (engine::Text* text = textRef.Get()) text->SetText(TierText(current));
                if (engine::Image* image = fillRef.Get()) {
                  image->SetFillAmount(static_cast<float>(current) / kCrownRushTierCount);
                }
              });
        } else if (engine::Text* text = panel._crownRushTierText.Get()) {
          // Without a fill image there is nothing to animate, so the text jumps straight to the
          // new tier.
          text->SetText(TierText(current));
        }
        // Started beside the fill tween, not after it: at normal time scale the particles come at
        // 0.2 s and the picture swap at 0.3 s, while the 0.8 s fill is still running.
        popup->StartCoroutine(popup->InvokeActionAfterGivenTime(0.2f, [ownerRef, panel, current, previous] {
          Popup* later = ownerRef.Get();
          if (later == nullptr) return;
          if (engine::ParticleSystem* particles = panel._crownRushParticleSystem.Get()) {
            particles->GetGameObject()->SetActive(true);
            particles->Play();
          }
          later->StartCoroutine(later->InvokeActionAfterGivenTime(0.1f, [panel, current, previous] {
            // The old picture goes first, so if the new tier has no picture, none is left showing.
            SetTierImageShown(panel, previous, false);
            engine::Image* picture = TierImage(panel, current);
            if (picture == nullptr) return;
            // The scale is set before activation, so the picture first appears slightly enlarged
            // and then eases to 1 along the panel's own curve.
            picture->GetTransform()->SetLocalScale(engine::Vec3(1.02f));
            picture->GetGameObject()->SetActive(true);
            engine::Tween::Scale(picture->GetTransform(), 1.0f, 0.6f)
                .SetEase(panel._crownRushImageAnimationCurve)
                .SetUpdate(engine::UpdateType::Unscaled);
          }));
        }));
      });
}

void LevelEndCommon::HideCrownRushPanel(const CrownRushPanelReferences& panel) {
  if (engine::RectTransform* rect = panel._crownRushPanel.Get()) rect->GetGameObject()->SetActive(false);
}

void LevelEndCommon::ShowCrossPromotionPanel(const CrossPromotionPanelReferences& panel, const ConfigController* config,
                                             std::int32_t level) {
  engine::RectTransform* rect = panel._crossPromotionPanel.Get();
  if (rect == nullptr || rect->GetGameObject()->ActiveSelf() || config == nullptr) return;
  const CrossPromotionLevelEndDTO& promotion = config->CrossPromotionLevelEndConfig;
  // The minimum level is inclusive: a level equal to minLevelToShow shows the panel.
  if (!promotion.shouldShowCrossPromotionVideo || level < promotion.minLevelToShow) return;
  rect->GetGameObject()->SetActive(true);
  // Ratios under 0.6 place the panel lower: 0.5625 gives -400, 0.75 gives -305. Only y is set
  // here; the current x is kept as the start of the slide to 0.
  const float y = CommonUtil::AspectRatio() < 0.6f ? -400.0f : -305.0f;
  rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, y});
  engine::Tween::AnchorPosX(rect, 0.0f, 0.2f).SetEase(engine::Ease::OutQuad).SetUpdate(engine::UpdateType::Unscaled);
}

void LevelEndCommon::HideCrossPromotionPanel(const CrossPromotionPanelReferences& panel) {
  if (engine::RectTransform* rect = panel._crossPromotionPanel.Get()) rect->GetGameObject()->SetActive(false);
}

void LevelEndCommon::OpenCrossPromotionLink(const ConfigController* config) {
  if (config == nullptr) return;
  // No link opener is part of this build; the address is logged.
  engine::Debug::Log("LevelEndCommon: cross promotion link " + config->CrossPromotionLevelEndConfig.googlePlayURL);
}

void LevelEndCommon::GoToNextLevel(Popup& popup, bool returnToMainMenu, AdvertisementController* ads) {
  if (returnToMainMenu) {
    OpenScene(GameConstants::TOKEN_SCENE_NAME_MENU);
  } else {
    // The pre-level popup is queued from the close callback rather than beside the close. The
    // callback captures nothing, so it does not depend on this popup still existing.
    popup.ClosePopup(false, [] { QueuePreLevelPopup(); });
  }
  if (ads != nullptr) ads->CloseNative();
}

void LevelEndCommon::QueuePreLevelPopup() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  PopupController* popups = registry->PopupController.Get();
  const UserController* user = registry->UserController.Get();
  if (popups == nullptr) return;
  // A missing user falls back to level 0 instead of blocking the popup. The play callback captures
  // nothing and looks up the scene loader only when it is pressed.
  popups->ShowPreLevelPowerUpPopup(std::make_shared<PreLevelPowerUpPopupArgs>(
      user != nullptr ? user->GetUserLevel() : 0, false, ShowPreLevelPowerUpLocations::InGame,
      [] { OpenScene(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY); }, nullptr, nullptr));
}

void LevelEndCommon::OpenScene(std::string_view sceneName) {
  ControllerManager* registry = ControllerManager::Instance();
  SceneLoadingController* loader = registry != nullptr ? registry->SceneLoadingController.Get() : nullptr;
  // Without a registry or a loader the player stays in the current scene, and the warning is the
  // only trace.
  if (loader == nullptr) {
    engine::Debug::LogWarning("LevelEndCommon: no scene loader; \"" + std::string(sceneName) + "\" is not opened");
    return;
  }
  loader->OpenScene(std::string(sceneName), true);
}

}  // namespace orvane
