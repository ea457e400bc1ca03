/*
 * Builds small scenes in a headless world, runs FrameBuilder over them and checks the FrameData
 * that comes out, so what would be drawn is tested without an OpenGL context. A test creates its
 * objects, steps the world so that components can update, then calls Build for a 1080 by 1920
 * screen. The checks read the result as plain data: mesh batches and their instances, camera
 * passes, UI vertices with their scissor commands, and the light's shadow settings. Some tests
 * build again with the same builder after changing the world or its settings, to see what follows
 * the change and what stays.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/mesh/GraphicsSettings.h"
#include "engine/mesh/Light.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/Outlinable.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FrameBuilder.h"
#include "engine/sprite/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// Creates an object whose mesh comes from PrimitiveMesh::Create. The renderer is returned, so a
// test can go on to disable it or outline it, and reach the object through it.
MeshRenderer* Solid(const std::string& name, PrimitiveType type, Vec3 size, Vec3 position, Color color, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<MeshFilter>()->SetMesh(std::make_shared<const Mesh>(PrimitiveMesh::Create(type, size)));
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetColor(color);
  return r;
}

// The camera stands ten units back on z and keeps its default rotation, so solids near the origin
// are in front of it. The depth decides its place among the frame's cameras, not the order of
// creation.
Camera* MakeCamera(float depth = 0) {
  GameObject* go = GameObject::Create("Camera");
  go->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->depth = depth;
  return camera;
}

// Counts instances over the shared batches of one shape, opaque and transparent together. A mesh
// with a batch of its own is left out even if its geometry is a box.
std::size_t Instances(const std::vector<MeshBatch>& batches, PrimitiveType type) {
  std::size_t n = 0;
  for (const MeshBatch& b : batches) n += b.shared && b.solid.type == type ? b.instances.size() : 0;
  return n;
}

TEST(FrameBuilderTest, SolidsOfEverySizeShareOneBatchPerShape) {
  HeadlessWorld world;
  MakeCamera();
  // Fifty different sizes, from 0.2 up to 0.69, of two shapes. If size took part in the batching,
  // this loop alone would give a hundred batches instead of two.
  for (int i = 0; i < 50; ++i) {
    const float s = 0.2f + 0.01f * static_cast<float>(i);
    Solid("Box", PrimitiveType::Box, {s, 2 * s, 3 * s}, {0, 0, 0}, Color(1, 0, 0));
    Solid("Ball", PrimitiveType::Sphere, Vec3(s), {1, 0, 0}, Color(0, 1, 0));
  }
  // A capsule has no batch of its own: it is expected as two balls and one cylinder, which is why
  // the sphere count below is 50 + 2.
  Solid("Capsule", PrimitiveType::Capsule, {0.5f, 2.0f, 0.5f}, {2, 0, 0}, Color(0, 0, 1));
  // Alpha 0.5 makes this box see-through, so it needs a batch apart from the opaque boxes.
  Solid("Glass", PrimitiveType::Box, Vec3(1), {3, 0, 0}, Color(1, 1, 1, 0.5f));
  Solid("Hidden", PrimitiveType::Box, Vec3(1), {0, 0, 0}, Color(1, 1, 1), 7)
      ->GetGameObject()
      ->GetComponent<MeshRenderer>();
  Solid("Off", PrimitiveType::Box, Vec3(1), {0, 0, 0}, Color(1, 1, 1))->SetEnabled(false);
  Camera::Main();
  // Clears bit 7 and leaves the other bits set, so the solid on layer 7 drops out while those on
  // layer 0 stay.
  world.Engine().FindObjectOfType<Camera>()->cullingMask = ~(1u << 7);
  auto own = std::make_shared<Mesh>(PrimitiveMesh::Box(Vec3(1)));
  // Without its primitive source the mesh can't be recognised as a unit box, so it must be drawn
  // from its own geometry in a batch that is not shared.
  own->primitive.reset();
  GameObject* custom = GameObject::Create("Custom");
  custom->AddComponent<MeshFilter>()->SetMesh(own);
  custom->AddComponent<MeshRenderer>();
  world.Step();

  // The braces matter: with round brackets, FrameBuilder builder(SpriteTable()) would declare a
  // function instead of an object.
  FrameBuilder builder{SpriteTable()};
  const FrameData& frame = builder.Build(world.Engine(), 1080, 1920);
  ASSERT_EQ(frame.cameras.size(), 1u);
  const CameraPass& pass = frame.cameras[0];
  // Boxes, balls (with the capsule's two), the capsule's tube, the see-through box, the own mesh.
  EXPECT_EQ(pass.batches.size(), 5u);
  // The fifty opaque boxes and the glass one. The box on the masked layer, the disabled one and
  // the custom mesh are not among them.
  EXPECT_EQ(Instances(pass.batches, PrimitiveType::Box), 51u);
  EXPECT_EQ(Instances(pass.batches, PrimitiveType::Sphere), 52u);
  EXPECT_EQ(Instances(pass.batches, PrimitiveType::Cylinder), 1u);
  // 105 instances in all: the last 1 is the custom mesh, which Instances does not count.
  EXPECT_EQ(frame.MeshInstanceCount(), 51u + 52u + 1u + 1u);
  int transparent = 0;
  for (const MeshBatch& b : pass.batches) transparent += b.transparent ? 1 : 0;
  EXPECT_EQ(transparent, 1);
  // A unit solid scaled to the mesh's size: the first box is 0.2 x 0.4 x 0.6.
  for (const MeshBatch& b : pass.batches) {
    // The glass box is passed over because it has size 1 and sits in a batch of its own.
    if (!b.shared || b.solid.type != PrimitiveType::Box || b.transparent) continue;
    // The length of a matrix column is the scale along that axis, whatever the rotation: column 0
    // gives x, 0.2, and column 2 gives z, 3 * 0.2 = 0.6. Instance 0 is expected to be the box
    // created first.
    EXPECT_NEAR(glm::length(Vec3(b.instances[0].model[0])), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(Vec3(b.instances[0].model[2])), 0.6f, 1e-5f);
  }
}

TEST(FrameBuilderTest, OutlinesParticlesAndCamerasInDepthOrder) {
  HeadlessWorld world;
  // The camera with the higher depth is created first, so the test fails if the passes merely
  // follow creation order.
  Camera* late = MakeCamera(5);
  late->backgroundColor = Color(1, 0, 0);
  Camera* early = MakeCamera(-1);
  early->backgroundColor = Color(0, 0, 1);
  MeshRenderer* r = Solid("Item", PrimitiveType::Sphere, Vec3(1), {0, 0, 0}, Color(1, 1, 0));
  auto* outline = r->GetGameObject()->AddComponent<Outlinable>();
  outline->AddTarget(r);
  outline->GetOutlineParameters().color = Color(1, 1, 1);
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  // One burst of twelve at time zero and no steady rate, so the expected count is exactly 12
  // however long the world runs.
  ps->bursts = {{0.0f, 12}};
  ps->rateOverTime = 0;
  ps->Play();
  world.Step(3);

  FrameBuilder builder{SpriteTable()};
  const FrameData& frame = builder.Build(world.Engine(), 1080, 1920);
  ASSERT_EQ(frame.cameras.size(), 2u);
  // Blue is the background of the camera at depth -1, which proves that it comes first. It clears
  // the picture, and the camera at depth 5 draws over what is there.
  EXPECT_EQ(frame.cameras[0].background, Color(0, 0, 1));
  EXPECT_TRUE(frame.cameras[0].clearColor);
  EXPECT_FALSE(frame.cameras[1].clearColor);
  ASSERT_EQ(frame.cameras[0].outlines.size(), 1u);
  EXPECT_GE(frame.cameras[0].outlines[0].outlineWidth, 2.0f);
  EXPECT_EQ(frame.cameras[0].outlines[0].instances[0].color, Vec4(1, 1, 1, 1));
  ASSERT_EQ(frame.cameras[0].particles.size(), 1u);
  const auto& sparks = frame.cameras[0].particles[0].instances;
  ASSERT_EQ(sparks.size(), 12u);
  EXPECT_NE(sparks[0].position, sparks[1].position);  // each particle flies its own way

  // The same particle keeps its direction from frame to frame.
  const Vec3 before = sparks[3].position;
  world.Step();
  const auto& later = builder.Build(world.Engine(), 1080, 1920).cameras[0].particles[0].instances;
  // The emitter is never moved from its default place, so a particle's position also serves as its
  // direction of flight. A positive dot product means the two directions are less than 90 degrees
  // apart.
  EXPECT_GT(glm::dot(later[3].position, before), 0.0f);
}

TEST(FrameBuilderTest, TheUiDrawsShapesGlyphsMasksAndPressedTints) {
  HeadlessWorld world;
  Canvas* canvas = testing_support::MakeCanvas();
  Image* button = testing_support::MakeImage("Play", canvas->GetTransform(), {0, 0}, {300, 120});
  button->SetSprite("PlayButton");
  button->GetGameObject()->AddComponent<Button>();
  // The mask is 200 pixels wide and centred on a screen 1080 wide, so its left edge lies at 540 -
  // 100 = 440, the scissor x checked below. The label inside is 400 wide, so a scissor of 200 can
  // only come from the mask.
  RectTransform* viewport = testing_support::MakeRect("Viewport", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                      {0.5f, 0.5f}, {0, 400}, {200, 100});
  viewport->GetGameObject()->AddComponent<RectMask2D>();
  auto* text =
      testing_support::MakeRect("Label", viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100})
          ->GetGameObject()
          ->AddComponent<Text>();
  // Two Chinese characters, a space and two digits: four visible glyphs. Treating the UTF-8 bytes
  // as separate characters would give a different count.
  text->SetText("关卡 12");
  text->SetFontSize(40);
  world.Step();

  // The sprite has a rounded shape and an icon, so the one button image yields two quads: a panel
  // with corner radius 20 and a glyph on top of it.
  FrameBuilder builder(SpriteTable::Parse(R"({"icons": {"play": "f04b"},
      "sprites": {"PlayButton": {"shape": "rounded", "color": "#40C060", "radius": 20, "icon": "play"}}})",
                                          "test"));
  const FrameData& frame = builder.Build(world.Engine(), 1080, 1920);
  // The button's panel and its symbol, then four glyphs (the space has none).
  ASSERT_EQ(frame.uiVertices.size(), 6u * (2 + 4));
  EXPECT_FLOAT_EQ(frame.uiVertices[0].params.x, 0.0f);   // a shape
  EXPECT_FLOAT_EQ(frame.uiVertices[0].params.y, 20.0f);  // its corner radius
  EXPECT_FLOAT_EQ(frame.uiVertices[6].params.x, 1.0f);   // a glyph
  // A change of scissor state starts a new command: the button is drawn unclipped, and the label
  // under the mask is clipped.
  ASSERT_EQ(frame.uiCommands.size(), 2u);
  EXPECT_FALSE(frame.uiCommands[0].scissor);
  EXPECT_TRUE(frame.uiCommands[1].scissor);
  EXPECT_EQ(frame.uiCommands[1].width, 200);
  EXPECT_EQ(frame.uiCommands[1].x, 440);
  const Vec4 normal = frame.uiVertices[0].color;

  // Held down, the button is drawn darker; released, it is itself again.
  Input::PressFinger(0, {540, 960});
  world.Step();
  const Vec4 held = builder.Build(world.Engine(), 1080, 1920).uiVertices[0].color;
  // The tint scales the colour but not the alpha, so a pressed button gets darker without turning
  // see-through.
  EXPECT_NEAR(held.g, normal.g * FrameBuilder::kPressedTint, 1e-5f);
  EXPECT_FLOAT_EQ(held.a, normal.a);
  Input::ReleaseFinger(0, {540, 960});
  world.Step(2);
  EXPECT_EQ(builder.Build(world.Engine(), 1080, 1920).uiVertices[0].color, normal);
}

// A world text is drawn where the camera sees its object, as tall as its size there, under the UI;
// one behind the camera or on a layer the camera leaves out is not drawn.
TEST(FrameBuilderTest, WorldTextsStandOnTheirObjectsUnderTheUi) {
  HeadlessWorld world;
  Camera* camera = MakeCamera();
  camera->cullingMask = ~(1u << 7);
  // The texts differ only in place and layer, so the position or the mask must be what removes two
  // of them.
  auto place = [](const char* name, Vec3 at, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(at);
    auto* text = go->AddComponent<WorldText>();
    text->SetText("12");
    text->SetSize(1.0f);
    return text;
  };
  WorldText* shown = place("Shown", {2, 1, 0}, 0);
  // The camera stands at z -10 and looks towards positive z, so z -20 is behind it.
  place("Behind", {0, 0, -20}, 0);
  // In plain view at the origin, so the layer alone keeps this one out.
  place("Culled", {0, 0, 0}, 7);
  Canvas* canvas = testing_support::MakeCanvas();
  testing_support::MakeImage("Panel", canvas->GetTransform(), {0, 0}, {300, 120});
  world.Step();

  FrameBuilder builder;
  const FrameData& frame = builder.Build(world.Engine(), 1080, 1920);
  ASSERT_EQ(frame.uiVertices.size(), 6u * (2 + 1)) << "two glyphs, then the panel";
  EXPECT_FLOAT_EQ(frame.uiVertices[12].params.x, 0.0f) << "the panel comes after the text";
  // The bounds start inside out, so the first vertex replaces both. The loop stops at 12 because
  // the panel's vertices follow the two glyphs.
  Vec2 low(1e9f), high(-1e9f);
  for (std::size_t i = 0; i < 12; ++i) {
    low = glm::min(low, frame.uiVertices[i].position);
    high = glm::max(high, frame.uiVertices[i].position);
  }
  const Vec3 centre = camera->WorldToScreenPoint(shown->GetTransform()->GetPosition());
  // Projects a point one unit above the text's position and takes the difference in height, so the
  // tolerances below scale with the view instead of being fixed pixel counts.
  const float unit = camera->WorldToScreenPoint({2, 2, 0}).y - centre.y;  // one world unit, in pixels
  EXPECT_NEAR((low.x + high.x) * 0.5f, centre.x, unit * 0.1f);
  EXPECT_NEAR((low.y + high.y) * 0.5f, centre.y, unit * 0.25f);
  // The size is one world unit, but the boxes of the digits need not fill the full text height,
  // hence a range instead of an exact value.
  EXPECT_GT(high.y - low.y, unit * 0.4f);
  EXPECT_LT(high.y - low.y, unit * 1.1f);
  EXPECT_EQ(frame.uiVertices[0].color, Vec4(1, 1, 1, 1));
}

// The sun's shadow map follows the active pipeline asset and the light's own settings, and the
// map's view takes in every caster.
TEST(FrameBuilderTest, TheSunCastsItsShadowMapWhereTheAssetAndTheLightHaveShadows) {
  HeadlessWorld world;
  Camera* camera = MakeCamera();
  camera->GetTransform()->SetPositionAndRotation({0, 17, 8}, EulerToQuat({62, 0, 0}));
  camera->orthographic = true;
  camera->orthographicSize = 10;
  std::vector<Vec3> casters;
  // Spreads the spheres over x from -4 to 3.7, y from 0.5 to 1.4 and z from 12 to 16, so the
  // light's view has to fit a volume and not a single point.
  for (int i = 0; i < 12; ++i) {
    casters.push_back({-4.0f + 0.7f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i % 4),
                       12.0f + static_cast<float>(i % 5)});
    Solid("Item", PrimitiveType::Sphere, Vec3(0.8f), casters.back(), Color(1, 0, 0));
  }
  Solid("Ground", PrimitiveType::Box, {12, 0.2f, 12}, {0, -0.1f, 15}, Color(0.8f, 0.8f, 0.8f));
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->GetTransform()->SetRotation(EulerToQuat({56, 38, 0}));
  auto* sun = sunObject->AddComponent<Light>();
  sun->shadowStrength = 0.9f;
  world.Step();

  // One row of settings and the shadow values expected from them. Soft shadows need both the asset
  // and the light to ask for them. The resolution falls to 0 when the asset has shadows off, when
  // the light has none, or when the strength is zero.
  struct Case {
    RenderPipelineAsset asset;
    LightShadows shadows;
    float strength;
    int resolution;
    bool soft;
  };
  const Case cases[] = {
      {{"High", true, 2048, true}, LightShadows::Soft, 0.9f, 2048, true},
      {{"Medium", true, 1024, false}, LightShadows::Soft, 0.9f, 1024, false},
      {{"High", true, 2048, true}, LightShadows::Hard, 0.9f, 2048, false},
      {{"Low", false, 1024, false}, LightShadows::Soft, 0.9f, 0, false},
      {{"High", true, 2048, true}, LightShadows::None, 0.9f, 0, false},
      {{"High", true, 2048, true}, LightShadows::Soft, 0.0f, 0, false},
  };
  FrameBuilder builder{SpriteTable()};
  // The world is not stepped between cases, so Build has to read the pipeline asset and the light
  // afresh at each call.
  for (const Case& c : cases) {
    GraphicsSettings::SetRenderPipeline(c.asset);
    sun->shadows = c.shadows;
    sun->shadowStrength = c.strength;
    const FrameData& frame = builder.Build(world.Engine(), 1080, 1920);
    const std::string name = c.asset.name + " " + std::to_string(static_cast<int>(c.shadows));
    EXPECT_EQ(frame.light.shadowResolution, c.resolution) << name;
    EXPECT_EQ(frame.light.softShadows, c.soft) << name;
    // The light shines along its forward axis and the frame stores the way back to it. For unit
    // vectors a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(frame.light.directionToLight, -sun->GetTransform()->Forward()), 1.0f, 1e-4f) << name;
    // With no shadow map there is no view of it to check.
    if (c.resolution == 0) continue;
    EXPECT_FLOAT_EQ(frame.light.shadowStrength, 0.9f);
    for (const Vec3& p : casters) {
      // Dividing by w gives the map's normalised coordinates, where -1 to 1 is inside on each
      // axis, depth included. The test covers the centres of the spheres, not their radii.
      const Vec4 clip = frame.light.shadowViewProjection * Vec4(p, 1.0f);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT(std::abs(clip[axis] / clip.w), 1.0f) << name << " caster at " << p.x << ", " << p.z;
      }
    }
  }
}

}  // namespace
}  // namespace engine
