/*
 * Builds the twenty skin characters out of primitive solids and registers each one as a high and a
 * low detail prefab. Registration hands over one callback per prefab; the callback takes the
 * skin's row from the look table, creates the parts under the root it is given, binds the
 * materials and adds the animation clips. The clips find the parts by path and the parts find
 * their colours by slot number, so object names and the order of the materials must agree between
 * the functions here. Both detail levels of a skin share one set of materials, which stays cached
 * after its first use.
 */
#include "game/arcade/crowd/SkinModels.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/mesh/SkinnedMeshRenderer.h"
#include "engine/particles/Material.h"
#include "engine/ui/Animator.h"

namespace orvane {
namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

// How one skin looks: its four colours and the solids and proportions of its parts.
struct SkinLook {
  // The table fills this struct by position, and SkinMaterials turns these four colours into
  // material slots 0 to 3 in the same order.
  Color clothes, skin, hat, trousers;
  PrimitiveType bodyShape;
  PrimitiveType headShape;
  PrimitiveType hatShape;
  // Absolute size: BuildModel scales the limbs by the height but takes this and bodyWidth as they
  // are.
  Vec3 hatSize;
  float bodyWidth;  // shoulders
  float height;     // of the whole figure, about 2
};

// Splits 0xRRGGBB into bytes: 0xE8573A gives 232, 87, 58.
Color Hex(unsigned rgb) { return Color::FromBytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Row i belongs to the skin with enum value i + 1, so reordering rows changes what existing skins
// look like. The array length must stay equal to the loop count in RegisterSkinModels; a missing
// row would still compile and leave a zero-filled look.
const std::array<SkinLook, 20>& Looks() {
  using P = PrimitiveType;
  // Built on the first call and kept for the whole run, so references into it stay valid.
  static const std::array<SkinLook, 20> looks = {{
      {Hex(0xE8573A),
       Hex(0xF5CBA7),
       Hex(0x2C3E50),
       Hex(0x34495E),
       P::Box,
       P::Sphere,
       P::Cylinder,
       {0.42f, 0.12f, 0.42f},
       0.60f,
       2.0f},
      {Hex(0x3A8FE8),
       Hex(0xE0AC69),
       Hex(0xF1C40F),
       Hex(0x2C3E50),
       P::Capsule,
       P::Sphere,
       P::Cone,
       {0.40f, 0.40f, 0.40f},
       0.58f,
       1.9f},
      {Hex(0x4CC26B),
       Hex(0xF5CBA7),
       Hex(0x1E8449),
       Hex(0x6E4B2A),
       P::Box,
       P::Box,
       P::Box,
       {0.46f, 0.10f, 0.50f},
       0.64f,
       2.0f},
      {Hex(0xF2C12E),
       Hex(0x8D5524),
       Hex(0xC0392B),
       Hex(0x1B2631),
       P::Cylinder,
       P::Sphere,
       P::Sphere,
       {0.30f, 0.30f, 0.30f},
       0.56f,
       1.95f},
      {Hex(0x9B59D0),
       Hex(0xF5CBA7),
       Hex(0xECF0F1),
       Hex(0x4A235A),
       P::Box,
       P::Sphere,
       P::Cone,
       {0.50f, 0.30f, 0.50f},
       0.62f,
       2.05f},
      {Hex(0xE87AB8),
       Hex(0xE0AC69),
       Hex(0xFDFEFE),
       Hex(0x7B241C),
       P::Capsule,
       P::Box,
       P::Cylinder,
       {0.30f, 0.30f, 0.30f},
       0.55f,
       1.85f},
      {Hex(0x2EC4C4),
       Hex(0xF5CBA7),
       Hex(0x0E6655),
       Hex(0x17202A),
       P::Box,
       P::Sphere,
       P::Box,
       {0.20f, 0.36f, 0.20f},
       0.66f,
       2.1f},
      {Hex(0x8C6A4A),
       Hex(0xC68642),
       Hex(0x5D4037),
       Hex(0x3E2723),
       P::Cylinder,
       P::Box,
       P::Cone,
       {0.44f, 0.22f, 0.44f},
       0.60f,
       2.0f},
      {Hex(0x5A6275),
       Hex(0xF5CBA7),
       Hex(0xE74C3C),
       Hex(0x212F3D),
       P::Box,
       P::Sphere,
       P::Sphere,
       {0.18f, 0.18f, 0.18f},
       0.63f,
       1.9f},
      {Hex(0xF28C28),
       Hex(0x8D5524),
       Hex(0x1F618D),
       Hex(0x154360),
       P::Capsule,
       P::Sphere,
       P::Cylinder,
       {0.46f, 0.08f, 0.46f},
       0.57f,
       2.0f},
      {Hex(0xC0392B),
       Hex(0xF5CBA7),
       Hex(0xF4D03F),
       Hex(0x641E16),
       P::Box,
       P::Box,
       P::Cone,
       {0.30f, 0.50f, 0.30f},
       0.70f,
       2.15f},
      {Hex(0x1ABC9C),
       Hex(0xE0AC69),
       Hex(0xFFFFFF),
       Hex(0x0B5345),
       P::Cylinder,
       P::Sphere,
       P::Box,
       {0.50f, 0.08f, 0.30f},
       0.58f,
       1.95f},
      {Hex(0x2C3E90),
       Hex(0xC68642),
       Hex(0xD4AC0D),
       Hex(0x1B2631),
       P::Box,
       P::Sphere,
       P::Cylinder,
       {0.34f, 0.40f, 0.34f},
       0.66f,
       2.1f},
      {Hex(0xD35400),
       Hex(0xF5CBA7),
       Hex(0x27AE60),
       Hex(0x6E2C00),
       P::Capsule,
       P::Box,
       P::Sphere,
       {0.40f, 0.20f, 0.40f},
       0.60f,
       2.0f},
      {Hex(0x7F8C8D),
       Hex(0x8D5524),
       Hex(0xF39C12),
       Hex(0x2E4053),
       P::Box,
       P::Sphere,
       P::Cone,
       {0.24f, 0.60f, 0.24f},
       0.62f,
       2.0f},
      {Hex(0x16A085),
       Hex(0xF5CBA7),
       Hex(0x8E44AD),
       Hex(0x0E6251),
       P::Cylinder,
       P::Box,
       P::Cylinder,
       {0.50f, 0.12f, 0.50f},
       0.64f,
       2.05f},
      {Hex(0x8E44AD),
       Hex(0xE0AC69),
       Hex(0x17A589),
       Hex(0x4A235A),
       P::Box,
       P::Sphere,
       P::Box,
       {0.44f, 0.26f, 0.44f},
       0.60f,
       1.9f},
      {Hex(0xF1C40F),
       Hex(0xF5CBA7),
       Hex(0xE74C3C),
       Hex(0x7D6608),
       P::Capsule,
       P::Sphere,
       P::Cone,
       {0.56f, 0.56f, 0.56f},
       0.72f,
       2.25f},
      {Hex(0xE74C3C),
       Hex(0xC68642),
       Hex(0x111111),
       Hex(0x111111),
       P::Box,
       P::Box,
       P::Cylinder,
       {0.60f, 0.10f, 0.60f},
       0.74f,
       2.3f},
      {Hex(0x00BCD4),
       Hex(0xF5CBA7),
       Hex(0xFFD700),
       Hex(0x004D40),
       P::Cylinder,
       P::Sphere,
       P::Sphere,
       {0.36f, 0.36f, 0.36f},
       0.70f,
       2.2f},
  }};
  return looks;
}

// Makes a smooth curve from (time, value) pairs, which must be in ascending time order. Each key
// gets the slope between its two neighbours as both tangents; the first and last key use
// themselves in place of the missing neighbour. Swing(0.5, -45, 45) has keys at 0, 0.25 and 0.5,
// with slopes 360, 0 and -360, so the motion eases through its turning point.
AnimationCurve Keys(std::vector<std::pair<float, float>> keys) {
  std::vector<engine::Keyframe> frames;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const float prevT = i > 0 ? keys[i - 1].first : keys[i].first;
    const float nextT = i + 1 < keys.size() ? keys[i + 1].first : keys[i].first;
    const float prevV = i > 0 ? keys[i - 1].second : keys[i].second;
    const float nextV = i + 1 < keys.size() ? keys[i + 1].second : keys[i].second;
    // A lone key, or neighbours at the same time, would divide by zero; they get a flat tangent
    // instead.
    const float slope = nextT > prevT ? (nextV - prevV) / (nextT - prevT) : 0.0f;
    frames.push_back({keys[i].first, keys[i].second, slope, slope});
  }
  return AnimationCurve(std::move(frames));
}

// A swing from `a` to `b` and back over `length` seconds.
AnimationCurve Swing(float length, float a, float b) { return Keys({{0, a}, {length * 0.5f, b}, {length, a}}); }

// Adds the clips shared by all skins. The Body height tracks hold absolute local positions, so
// `bodyY` must be the rest height BuildModel gave that part; another value would lift the torso
// off the legs or sink it into them. Tracks that swing from 0 to 0 hold a part at zero rotation
// for the length of the clip.
void AddStates(engine::Animator& animator, float bodyY) {
  using P = AnimatedProperty;
  animator.AddState({"idle",
                     1.6f,
                     true,
                     {{P::PositionY, Swing(1.6f, bodyY, bodyY + 0.03f), "Body"},
                      {P::RotationX, Swing(1.6f, 0, 0), "Body/ArmL"},
                      {P::RotationX, Swing(1.6f, 0, 0), "Body/ArmR"},
                      {P::RotationX, Swing(1.6f, 0, 0), "LegL"},
                      {P::RotationX, Swing(1.6f, 0, 0), "LegR"},
                      {P::RotationX, Swing(1.6f, 0, 0), "Body"}},
                     {}});
  // The wave turns ArmR about Z from 10 to 160 degrees and back, reaching the top at 1.1 s, half
  // of the clip.
  animator.AddState({"idle2",
                     2.2f,
                     true,
                     {{P::PositionY, Swing(2.2f, bodyY, bodyY + 0.05f), "Body"},
                      {P::RotationZ, Swing(2.2f, 10, 160), "Body/ArmR"},
                      {P::RotationX, Swing(2.2f, 0, 0), "Body/ArmL"},
                      {P::RotationX, Swing(2.2f, 0, 0), "LegL"},
                      {P::RotationX, Swing(2.2f, 0, 0), "LegR"},
                      {P::RotationX, Swing(2.2f, 0, 0), "Body"}},
                     {}});
  // The body bobs twice per cycle, highest at 0.125 and 0.375 s. It is lowest at 0 and 0.25 s,
  // just when the legs are at their widest, and the "Step" events sit on those two moments. Each
  // arm swings against the leg on its own side. The constant 8 degree lean on Body carries the
  // head, hat and arms along, but not the legs, which hang from the root.
  animator.AddState(
      {"run",
       0.5f,
       true,
       {{P::PositionY,
         Keys({{0, bodyY}, {0.125f, bodyY + 0.08f}, {0.25f, bodyY}, {0.375f, bodyY + 0.08f}, {0.5f, bodyY}}), "Body"},
        {P::RotationX, Swing(0.5f, -45, 45), "Body/ArmL"},
        {P::RotationX, Swing(0.5f, 45, -45), "Body/ArmR"},
        {P::RotationX, Swing(0.5f, 40, -40), "LegL"},
        {P::RotationX, Swing(0.5f, -40, 40), "LegR"},
        {P::RotationX, Swing(0.5f, 8, 8), "Body"}},
       {{0.0f, "Step"}, {0.25f, "Step"}}});
  // The arms are raised by mirrored Z angles, 150 to 120 on the left and -150 to -120 on the
  // right, so a change to one side needs the opposite sign on the other.
  animator.AddState({"dance",
                     0.8f,
                     true,
                     {{P::PositionY, Swing(0.8f, bodyY, bodyY + 0.25f), "Body"},
                      {P::RotationZ, Swing(0.8f, 150, 120), "Body/ArmL"},
                      {P::RotationZ, Swing(0.8f, -150, -120), "Body/ArmR"},
                      {P::RotationX, Swing(0.8f, 0, 0), "LegL"},
                      {P::RotationX, Swing(0.8f, 0, 0), "LegR"},
                      {P::RotationY, Swing(0.8f, -20, 20), "Body"}},
                     {}});
  // The skin shop's showcase: a slow turn with a wave.
  animator.AddState({"HammerPreviewAnimation",
                     2.4f,
                     true,
                     {{P::PositionY, Swing(2.4f, bodyY, bodyY + 0.06f), "Body"},
                      {P::RotationY, Keys({{0, -25}, {1.2f, 25}, {2.4f, -25}}), "Body"},
                      {P::RotationZ, Swing(2.4f, 20, 150), "Body/ArmR"},
                      {P::RotationX, Swing(2.4f, 0, 0), "Body/ArmL"},
                      {P::RotationX, Swing(2.4f, 0, 0), "LegL"},
                      {P::RotationX, Swing(2.4f, 0, 0), "LegR"}},
                     {}});
  // The only state whose flag is false. "Fell" sits at 0.5 s, on the last key, where Body has
  // reached its full -80 degrees; if the length changes, the event and the last keys must move
  // with it.
  animator.AddState({"die",
                     0.5f,
                     false,
                     {{P::RotationX, Keys({{0, 0}, {0.5f, -80}}), "Body"},
                      {P::RotationZ, Keys({{0, 0}, {0.5f, 70}}), "Body/ArmL"},
                      {P::RotationZ, Keys({{0, 0}, {0.5f, -70}}), "Body/ArmR"}},
                     {{0.5f, "Fell"}}});
}

// The four shared materials of one skin (clothes, skin, hat, trousers).
std::vector<std::shared_ptr<engine::Material>> SkinMaterials(int index, const SkinLook& look) {
  // Keyed by skin index, so high and low models of a skin get the same material objects. Changing
  // a colour on one of them therefore shows on every model that uses it, and `look` matters only
  // on the first call for an index.
  static std::map<int, std::vector<std::shared_ptr<engine::Material>>> cache;
  auto& materials = cache[index];
  if (materials.empty()) {
    const Color colors[4] = {look.clothes, look.skin, look.hat, look.trousers};
    const char* names[4] = {"Clothes", "Skin", "Hat", "Trousers"};
    for (int i = 0; i < 4; ++i) {
      // The name counts from 1 like the skins do: index 0 gives "Skin1Clothes".
      auto m = std::make_shared<engine::Material>(std::string("Skin") + std::to_string(index + 1) + names[i]);
      m->SetColor("_Color", colors[i]);
      m->SetColor("_EmissionColor", Color(0, 0, 0, 1));
      materials.push_back(std::move(m));
    }
  }
  // Copies the list but not the materials: the pointers are shared with the cache, which keeps
  // them alive.
  return materials;
}

// Creates one named child with its own mesh and returns its renderer, ready for AddPart. The size
// goes into the mesh, so the transform keeps its scale and `local` alone places the solid relative
// to its joint.
engine::MeshRenderer* Solid(GameObject& parent, const std::string& name, PrimitiveType type, const Vec3& size,
                            const Vec3& local, int segments) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  go->GetTransform()->SetLocalPosition(local);
  go->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Create(type, size, segments)));
  return go->AddComponent<engine::MeshRenderer>();
}

// Assembles one model under `root`. Body, the arms and the legs are empty joints with their solids
// hung below them, so turning a joint swings the limb from its end. `index` must be 0 to 19, as
// the table is read without a check. The parts come first, then the materials for their slots,
// then the clips, and "idle" starts once its state exists.
void BuildModel(GameObject& root, int index, bool high) {
  const SkinLook& look = Looks()[static_cast<std::size_t>(index)];
  // The only difference between the detail levels; parts, colours and clips are the same.
  const int segments = high ? 16 : 6;
  // Proportions are written for a figure 2 units tall. A height of 2.3 gives 1.15, so legs of 0.92
  // and a torso of 0.805.
  const float s = look.height / 2.0f;
  const float legLength = 0.8f * s;
  const float bodyHeight = 0.7f * s;
  // The torso's centre, with its lower edge level with the hips. For height 2 that is 0.8 + 0.35 =
  // 1.15.
  const float bodyY = legLength + bodyHeight * 0.5f;
  auto* skinned = root.AddComponent<engine::SkinnedMeshRenderer>();

  GameObject* body = GameObject::Create("Body", root.GetTransform());
  body->GetTransform()->SetLocalPosition({0, bodyY, 0});
  skinned->AddPart(Solid(*body, "Torso", look.bodyShape, {look.bodyWidth, bodyHeight, 0.36f}, {0, 0, 0}, segments), 0);
  GameObject* head = GameObject::Create("Head", body->GetTransform());
  head->GetTransform()->SetLocalPosition({0, bodyHeight * 0.5f + 0.24f * s, 0});
  skinned->AddPart(Solid(*head, "Face", look.headShape, Vec3(0.42f * s), {0, 0, 0}, segments), 1);
  // Just past the front of the face, which makes +Z the direction the model looks in.
  skinned->AddPart(Solid(*head, "Nose", PrimitiveType::Box, {0.08f, 0.08f, 0.08f}, {0, 0, 0.22f * s}, segments), 1);
  GameObject* hat = GameObject::Create("Hat", body->GetTransform());
  // Rests the hat on the head: the head's centre is 0.24 s above the torso and its half size 0.21
  // s, together 0.45 s, and half the hat's height is added. The hat hangs from Body, not Head, so
  // it would not follow a head animation.
  hat->GetTransform()->SetLocalPosition({0, bodyHeight * 0.5f + 0.45f * s + look.hatSize.y * 0.5f, 0});
  skinned->AddPart(Solid(*hat, "HatShape", look.hatShape, look.hatSize, {0, 0, 0}, segments), 2);
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -1.0f : 1.0f);
    GameObject* arm = GameObject::Create(side == 0 ? "ArmL" : "ArmR", body->GetTransform());
    // Half the torso plus 0.09 leaves a gap of 0.01 beside the sleeve, whose half width is 0.08.
    arm->GetTransform()->SetLocalPosition({x * (look.bodyWidth * 0.5f + 0.09f), bodyHeight * 0.45f, 0});
    skinned->AddPart(Solid(*arm, "Sleeve", PrimitiveType::Box, {0.16f, 0.6f * s, 0.16f}, {0, -0.3f * s, 0}, segments),
                     0);
    skinned->AddPart(Solid(*arm, "Hand", PrimitiveType::Sphere, Vec3(0.17f), {0, -0.62f * s, 0}, segments), 1);
    GameObject* leg = GameObject::Create(side == 0 ? "LegL" : "LegR", root.GetTransform());
    // The legs are 0.2 wide, so they stay apart only while bodyWidth * 0.22 exceeds 0.1. The
    // narrowest skin, 0.55, gives 0.121.
    leg->GetTransform()->SetLocalPosition({x * look.bodyWidth * 0.22f, legLength, 0});
    skinned->AddPart(
        Solid(*leg, "Trouser", PrimitiveType::Box, {0.2f, legLength, 0.22f}, {0, -legLength * 0.5f, 0}, segments), 3);
  }
  skinned->SetMaterials(SkinMaterials(index, look));
  auto* animator = root.AddComponent<engine::Animator>();
  AddStates(*animator, bodyY);
  animator->Play("idle");
}

}  // namespace

// Used for registration, and needed by whoever loads a model, so that both sides form the same
// name.
std::string SkinModelName(SkinTypes skin) { return ToString(skin) + "Model"; }

void RegisterSkinModels() {
  for (int i = 0; i < 20; ++i) {
    const std::string name = SkinModelName(static_cast<SkinTypes>(i + 1));
    // `i` is captured by value because the callback outlives this loop; a reference would dangle.
    // For i = 6 the name is "Skin7Model" and row 6 of the table is used.
    engine::Resources::RegisterPrefab("Skins/High/" + name, [i](GameObject& root) { BuildModel(root, i, true); });
    engine::Resources::RegisterPrefab("Skins/Low/" + name, [i](GameObject& root) { BuildModel(root, i, false); });
  }
}

}  // namespace orvane
