/*
 * Builds the whole interface tree in code in one pass and gathers pointers to the parts the
 * controller works with in one SceneReferences value, handed over at the very end. Taps travel the
 * other way: the buttons' click events are subscribed to methods of the controller, so no
 * behaviour lives here. Siblings are created back to front, with the background first and the
 * corner buttons and bottom bar last. Positions are offsets from an anchor given as a fraction of
 * the parent, x growing to the right and y upwards, in a layout 1080 units wide.
 */
#include "game/monetisation/CrossPromotionOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/monetisation/CrossPromotionController.h"
#include "platform/ads/VideoClips.h"
#include "platform/ads/VideoPlayer.h"

namespace orvane {
namespace {

// Above the popups and the information text, below the loading screen's fade and the update
// blocker.
constexpr int kOverlayCanvasOrder = 400;
// The promotion clips packaged with this build, by id, with their lengths in seconds.
struct PackagedClip {
  const char* id;
  double lengthSeconds;
};
// An id becomes the last part of the name its clip is registered under, so it has to equal the
// videoId a configuration uses for that clip.
constexpr PackagedClip kPackagedClips[] = {{"orvane_garden_trailer", 15.0}, {"orvane_city_trailer", 20.0}};

// Gets the rect where UiBuilder returns an Image or a Button. There is no null check, so the
// component must already sit on an object.
engine::RectTransform* RectOf(engine::Component* c) { return c->GetGameObject()->GetRectTransform(); }

}  // namespace

void BuildCrossPromotionOverlay(engine::GameObject& registryObject, CrossPromotionController& controller) {
  for (const PackagedClip& clip : kPackagedClips) {
    // The key is the folder, a slash and the id: the first entry becomes kVideoFolder +
    // "/orvane_garden_trailer" with 15 seconds. The folder is the controller's own constant, not a
    // copy kept here.
    platform::VideoClips::Register(std::string(CrossPromotionController::kVideoFolder) + "/" + clip.id,
                                   clip.lengthSeconds);
  }
  CrossPromotionController::SceneReferences r;
  engine::Canvas* canvas =
      UiBuilder::Canvas("CrossPromotionCanvas", registryObject.GetTransform(), kOverlayCanvasOrder);
  engine::RectTransform* root = UiBuilder::Stretched("CrossPromotion", canvas->GetTransform());
  // This is the stretched root below the canvas, not the canvas object itself. The canvas group
  // goes on the same object, so its alpha applies to everything built underneath.
  r._canvasTransformParent = root;
  r._canvasGroup = root->GetGameObject()->AddComponent<engine::CanvasGroup>();
  r._backgroundImage = UiBuilder::Image("Background", root, {0.5f, 0.5f}, {0, 0}, {1080, 2400}, "",
                                        engine::Color::FromBytes(12, 14, 24, 255));

  // The video surface: a panel the player draws on; a tap on it lights or dims the play button.
  engine::Button* surface = UiBuilder::Button("VideoRawImage", root, {0.5f, 0.5f}, {0, 120}, {1080, 1440}, "");
  surface->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color::FromBytes(32, 40, 70, 255));
  surface->OnClick().Subscribe(&controller, &CrossPromotionController::OnVideoClicked);
  r._videoRawImageTransform = RectOf(surface);
  UiBuilder::Label("VideoTitle", RectOf(surface), {0.5f, 0.5f}, {0, 0}, {900, 200}, "Orvane", 96);
  engine::GameObject* playerObject = engine::GameObject::Create("CrossPromotionVideoPlayer", root);
  // The player has an object of its own beside the surface, but still under the root, so
  // deactivating the root takes the player with it.
  r._crossPromotionVideoPlayer = playerObject->AddComponent<platform::VideoPlayer>();

  // The progress bar under the video.
  engine::RectTransform* progress =
      RectOf(UiBuilder::Image("VideoProgress", root, {0.5f, 0.5f}, {0, -610}, {1080, 16}, "BarBackground"));
  // The surface is centred at y 120 and 1440 high, so its lower edge is at 120 - 720 = -600. The
  // bar, centred at -610 and 16 high, starts at -602, just below it.
  r._videoProgressParentTransform = progress;
  r._videoProgressFillImage = UiBuilder::FillBar("VideoProgressFill", progress, "BarFill", {0, 0}, {1080, 16});

  // The end card: a scrolling page about the promoted game, under the buttons.
  engine::RectTransform* endCard =
      RectOf(UiBuilder::Image("EndCard", root, {0.5f, 0.5f}, {0, 180}, {960, 1300}, "PopupBackground"));
  r._endCardTransform = endCard;
  // The viewport is 60 units smaller than the 960 x 1300 card in both directions, which leaves a
  // border of 30 on each side.
  engine::RectTransform* viewport = UiBuilder::Rect("Viewport", endCard, {0.5f, 0.5f}, {0, 0}, {900, 1240});
  engine::RectTransform* content = UiBuilder::Rect("Content", viewport, {0.5f, 1}, {0, 0}, {900, 1240});
  // With anchor and pivot both at the top centre, offset 0 puts the page's top edge on the
  // viewport's. A centred pivot would push the upper 620 units out of view.
  content->SetPivot({0.5f, 1});
  UiBuilder::Image("Screenshot", content, {0.5f, 1}, {0, -380}, {820, 680}, "",
                   engine::Color::FromBytes(70, 120, 90, 255));
  UiBuilder::Label("Title", content, {0.5f, 1}, {0, -820}, {820, 120}, "Orvane Garden", 72,
                   engine::TextAnchor::MiddleCenter, engine::Color::FromBytes(58, 76, 130, 255));
  UiBuilder::Label("Description", content, {0.5f, 1}, {0, -1000}, {820, 260}, "在花园里配对三件相同的物品!", 48,
                   engine::TextAnchor::MiddleCenter, engine::Color::FromBytes(58, 76, 130, 255));
  auto* scroll = endCard->GetGameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  r._endCardScrollRect = scroll;

  // Top right: the skip countdown, then the skip (interstitial) or close button in its place.
  engine::RectTransform* loader = UiBuilder::Rect("SkipLoader", root, {1, 1}, {-90, -150}, {110, 110});
  r._skipLoaderParentTransform = loader;
  UiBuilder::Image("SkipLoaderBackground", loader, {0.5f, 0.5f}, {0, 0}, {110, 110}, "Circle",
                   engine::Color(0, 0, 0, 0.4f));
  engine::Image* loaderFill = UiBuilder::Image("SkipLoaderFill", loader, {0.5f, 0.5f}, {0, 0}, {110, 110}, "Circle",
                                               engine::Color(1, 1, 1, 0.8f));
  // The fill method and amount only matter for a Filled image, so the type is set with them. An
  // amount of 1 draws the full disc.
  loaderFill->SetType(engine::Image::Type::Filled);
  loaderFill->SetFillMethod(engine::Image::FillMethod::Radial360);
  loaderFill->SetFillAmount(1.0f);
  r._skipLoaderFillImage = loaderFill;
  r._skipProgressButton = UiBuilder::Button("SkipButton", root, {1, 1}, {-130, -150}, {200, 90}, "RoundButton", "跳过");
  r._skipProgressButton->OnClick().Subscribe(&controller, &CrossPromotionController::OnSkipButtonClicked);
  // Same anchor, offset and size as the countdown, so it covers exactly that spot. The wider skip
  // button is shifted to -130 to keep its right edge, at -30, near this one's at -35.
  r._closeButton = UiBuilder::Button("CloseButton", root, {1, 1}, {-90, -150}, {110, 110}, "CloseButton");
  r._closeButton->OnClick().Subscribe(&controller, &CrossPromotionController::OnCloseButtonClicked);

  // The bottom bar: the promoted game's texts and the play button.
  engine::RectTransform* bar =
      RectOf(UiBuilder::Image("BottomBar", root, {0.5f, 0}, {0, 0}, {1080, 360}, "", engine::Color(0, 0, 0, 0.6f)));
  // The pivot moves to the bottom edge so that offset 0 rests the bar on the screen's lower
  // border; with a centred pivot half of its 360 units would hang below it.
  bar->SetPivot({0.5f, 0});
  r._bottomBarParentTransform = bar;
  // Centred at x 288 and 480 wide, the texts span 48 to 528. The play button, 340 wide and 220
  // from the right, spans 690 to 1030 of 1080, so the two stay apart.
  engine::RectTransform* info = UiBuilder::Rect("GameInfo", bar, {0, 0}, {288, 124}, {480, 200});
  r._gameInfoParentTransform = info;
  r._topDescText = UiBuilder::Label("TopDesc", info, {0.5f, 0.5f}, {0, 50}, {480, 80}, "Orvane Garden", 52,
                                    engine::TextAnchor::MiddleLeft);
  r._bottomDescText = UiBuilder::Label("BottomDesc", info, {0.5f, 0.5f}, {0, -40}, {480, 80}, "免费下载", 40,
                                       engine::TextAnchor::MiddleLeft);
  r._playButton = UiBuilder::Button("PlayButton", bar, {1, 0}, {-220, 150}, {340, 130}, "RoundButton");
  // The image on the button's own object is its face; the label is a separate child, so the two
  // can be changed independently.
  r._playButtonBackgroundImage = r._playButton->GetGameObject()->GetComponent<engine::Image>();
  r._playButtonText = UiBuilder::Label("PlayButtonText", r._playButton->GetTransform(), {0.5f, 0.5f}, {0, 0},
                                       {300, 110}, "开始游戏", 56);
  r._playButton->OnClick().Subscribe(&controller, &CrossPromotionController::OnPlayGameClicked);

  // The references are moved out, so every field must be filled before this line and r must not be
  // read after it.
  controller.SetSceneReferences(std::move(r));
  // Hiding comes last, once the tree is complete. Only the root is switched off; the canvas object
  // above it stays active.
  root->GetGameObject()->SetActive(false);
}

}  // namespace orvane
