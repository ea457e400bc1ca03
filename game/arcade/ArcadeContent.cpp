/*
 * Builds in code the prefabs and the two arcade scenes, a brick breaker and a side scroller.
 * RegisterArcadeContent ties each prefab name to a builder function, which assembles child
 * objects, colliders, sprites and animators on the root it is given and then hands the pieces to
 * the game component. The scene builders work the same way on fresh objects and pass prefabs on by
 * name, so registration has to come before anything is spawned by those names. Block kinds are
 * driven by BlockType: the registration loop picks a builder, and for bricks LookOf turns the kind
 * into shape, size and motion.
 */
#include "game/arcade/ArcadeContent.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/WorldText.h"
#include "engine/ui/Animator.h"
#include "game/arcade/AdjacentDestroyer.h"
#include "game/arcade/BallController.h"
#include "game/arcade/BlockPrefabController.h"
#include "game/arcade/BrickBreakerLevelController.h"
#include "game/arcade/BrickCollisionWrapper.h"
#include "game/arcade/BrickController.h"
#include "game/arcade/CreatePaletteBuilder.h"
#include "game/arcade/FixedBlockController.h"
#include "game/arcade/HitHelperRotater.h"
#include "game/arcade/Laser.h"
#include "game/arcade/LaserBlockController.h"
#include "game/arcade/LevelDestroyer.h"
#include "game/arcade/LineDestroyer.h"
#include "game/arcade/PlayerController.h"
#include "game/arcade/RandomBlockController.h"
#include "game/arcade/SideScrollerLevelController.h"
#include "game/arcade/TargetLineDisplayer.h"
#include "game/arcade/crowd/CrowdRunnerContent.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The names are shared keys: RegisterArcadeContent registers builders under them, while brick,
// laser block and scene references carry the same constants, so a rename stays consistent on both
// sides.
constexpr const char* kBallPrefab = "Arcade/Ball";
constexpr const char* kMiniTargetBallPrefab = "Arcade/MiniTargetBall";
constexpr const char* kLaserPrefab = "Arcade/Laser";
constexpr const char* kLineDestroyerPrefab = "Arcade/LineDestroyer";
constexpr const char* kAdjacentDestroyerPrefab = "Arcade/AdjacentDestroyer";
constexpr const char* kLevelDestroyerPrefab = "Arcade/LevelDestroyer";
// Side of a one-cell brick in world units. Cells lie 0.9 apart (BuildBrick shifts by 0.45 for half
// a cell), which leaves a gap of 0.1 between neighbours.
constexpr float kBrickSize = 0.8f;
constexpr float kPi = 3.14159265f;

// The position is local to the parent, unlike in Zone, which places its object in world space.
GameObject* Child(GameObject& parent, const std::string& name, Vec3 local = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name, parent.GetTransform());
  go->GetTransform()->SetLocalPosition(local);
  return go;
}

// Returns the renderer so that callers can go on to set a drawn size or store it in a component's
// references. Higher orders draw on top: here tracks use -1, bricks 0, locks 2, effects 3 and the
// ball 4.
engine::SpriteRenderer* Sprite(GameObject& go, const std::string& sprite, engine::Color color, int order = 0) {
  auto* s = go.AddComponent<engine::SpriteRenderer>();
  s->SetSprite(sprite);
  s->SetColor(color);
  s->SetSortingOrder(order);
  return s;
}

// A kinematic body is moved by code and is not pushed by contacts or gravity, so a ball can bounce
// off a block without shifting it.
engine::Rigidbody2D* KinematicBody(GameObject& go) {
  auto* rb = go.AddComponent<engine::Rigidbody2D>();
  rb->SetIsKinematic(true);
  return rb;
}

// Corners run counter-clockwise from startDegrees, around the origin. With 4 sides, radius 0.4 and
// a start of 45 degrees the first corner is about (0.28, 0.28), so the square stands with its
// edges level.
std::vector<Vec2> RegularPolygon(int sides, float radius, float startDegrees) {
  std::vector<Vec2> points;
  for (int i = 0; i < sides; ++i) {
    const float a = (startDegrees + 360.0f * i / sides) * kPi / 180.0f;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

// A quarter of a disc filling one corner of the cell (quadrant 0 bottom-left .. 3 top-left).
std::vector<Vec2> QuarterDisc(int quadrant) {
  const float h = kBrickSize * 0.5f;
  // Quadrants 1 and 2 take the right edge and 2 and 3 the top edge, so quadrant 1 has its corner
  // at (0.4, -0.4).
  const Vec2 corner{quadrant == 1 || quadrant == 2 ? h : -h, quadrant >= 2 ? h : -h};
  const float start = 90.0f * ((quadrant + 2) % 4) - 90.0f;
  std::vector<Vec2> points{corner};
  for (int i = 0; i <= 6; ++i) {
    const float a = (start + 90.0f * i / 6.0f) * kPi / 180.0f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    points.push_back(corner + dir * kBrickSize);
  }
  // Box2D keeps at most eight points: the corner and seven along the arc.
  return points;
}

// Half of the cell's square, with the right angle at the given corner (0 bottom-left,
// counter-clockwise to 3 top-left). The opposite corner is dropped: for corner 0 the index is 2,
// so (0.4, 0.4) goes and the other three remain in counter-clockwise order.
std::vector<Vec2> Triangle(int corner) {
  const float h = kBrickSize * 0.5f;
  std::vector<Vec2> square{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  square.erase(square.begin() + ((corner + 2) % 4));
  return square;
}

// Selects the collider type in AddShape and, for Circle, the round sprite in BuildBrick.
enum class Shape { Square, Circle, Polygon };

// What sets one brick kind apart from another. The defaults describe a still, one-cell square, so
// LookOf writes just the differences. The points matter for Shape::Polygon alone and stay empty
// for the other shapes.
struct BrickLook {
  Shape shape = Shape::Square;
  std::vector<Vec2> points;
  float scale = 1.0f;  // 2 for the two-by-two kinds
  MoveAxis move = MoveAxis::None;
  // Turning direction: -1 for the left kinds, 1 for the right kinds, 0 for a brick that does not
  // turn.
  int rotate = 0;
};

// Kinds without a case, such as the lockable ones, fall through to the default and get the plain
// square look.
BrickLook LookOf(BlockType type) {
  BrickLook look;
  switch (type) {
    case BlockType::TriBrick1:
    case BlockType::TriBrick2:
    case BlockType::TriBrick3:
    case BlockType::TriBrick4:
      look.shape = Shape::Polygon;
      // The distance from the first kind gives the corner number, so TriBrick1 to TriBrick4 must
      // stay consecutive in the enum: TriBrick3 gives 2, the top-right corner. The CircleBrick
      // kinds below depend on their order in the same way.
      look.points = Triangle(static_cast<int>(type) - static_cast<int>(BlockType::TriBrick1));
      break;
    case BlockType::CircleBrick1:
    case BlockType::CircleBrick2:
    case BlockType::CircleBrick3:
    case BlockType::CircleBrick4:
      look.shape = Shape::Polygon;
      look.points = QuarterDisc(static_cast<int>(type) - static_cast<int>(BlockType::CircleBrick1));
      break;
    case BlockType::FullCircleBrick: look.shape = Shape::Circle; break;
    case BlockType::FullCircleBrickHorizontalMove:
      look.shape = Shape::Circle;
      look.move = MoveAxis::Horizontal;
      break;
    case BlockType::SquareBrickHorizontalMove: look.move = MoveAxis::Horizontal; break;
    case BlockType::TriangleLeftRotate:
    case BlockType::TriangleRightRotate:
      look.shape = Shape::Polygon;
      // A start of 90 degrees puts the first corner straight up, at a height of 0.44.
      look.points = RegularPolygon(3, kBrickSize * 0.55f, 90.0f);
      look.rotate = type == BlockType::TriangleLeftRotate ? -1 : 1;
      break;
    case BlockType::SquareLeftRotate:
    case BlockType::SquareRightRotate:
      look.shape = Shape::Polygon;
      look.points = RegularPolygon(4, kBrickSize * 0.5f, 45.0f);
      look.rotate = type == BlockType::SquareLeftRotate ? -1 : 1;
      break;
    case BlockType::HexagonLeftRotate:
    case BlockType::HexagonRightRotate:
      look.shape = Shape::Polygon;
      look.points = RegularPolygon(6, kBrickSize * 0.5f, 0.0f);
      look.rotate = type == BlockType::HexagonLeftRotate ? -1 : 1;
      break;
    case BlockType::SquareBrick2By2:
    case BlockType::UltimateBomb2By2: look.scale = 2.0f; break;
    case BlockType::FullCircleBrick2By2:
      look.shape = Shape::Circle;
      look.scale = 2.0f;
      break;
    default: break;
  }
  return look;
}

// Adds the one collider that matches the look and then sets its trigger flag, so the three shapes
// share that last step.
void AddShape(GameObject& go, const BrickLook& look, bool trigger) {
  engine::Collider2D* collider = nullptr;
  // A double brick also covers the gap between its cells: 0.8 * 2 + 0.1 = 1.7, which is two bricks
  // of 0.8 and the 0.1 between them. A single one stays at 0.8.
  const float size = kBrickSize * look.scale + (look.scale > 1.0f ? 0.1f : 0.0f);
  switch (look.shape) {
    case Shape::Square: {
      auto* box = go.AddComponent<engine::BoxCollider2D>();
      box->SetSize({size, size});
      collider = box;
      break;
    }
    case Shape::Circle: {
      auto* circle = go.AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(size * 0.5f);
      collider = circle;
      break;
    }
    case Shape::Polygon: {
      auto* polygon = go.AddComponent<engine::PolygonCollider2D>();
      // Polygon points are taken as they are, without size or scale. That fits the current looks,
      // since no polygon kind has a scale of 2; a larger one would need larger points.
      polygon->SetPoints(look.points);
      collider = polygon;
      break;
    }
  }
  collider->SetIsTrigger(trigger);
}

// The root carries the BrickController, while the collider and the kinematic body sit on the child
// Body. That lets the body be offset, moved or turned by itself, with the text, locks and track
// staying where they are under the root.
void BuildBrick(GameObject& root, BlockType type) {
  const BrickLook look = LookOf(type);
  // Two-by-two bricks sit over four cells: their centre is half a cell right of and below the
  // cell they are placed on.
  const Vec3 bodyOffset = look.scale > 1.0f ? Vec3{0.45f, -0.45f, 0} : Vec3{0, 0, 0};
  GameObject* body = Child(root, "Body", bodyOffset);
  body->SetLayer(BrickEffect::kBrickLayer);
  AddShape(*body, look, false);
  KinematicBody(*body);
  body->AddComponent<BrickCollisionWrapper>();
  const std::string spriteName = look.shape == Shape::Circle ? "Circle" : "White";
  GameObject* picture = Child(*body, "Sprite");
  // The scale is put on the picture's own object, so Body keeps a scale of 1 and the collider
  // sizes from AddShape are not multiplied by it.
  picture->GetTransform()->SetLocalScale({kBrickSize * look.scale, kBrickSize * look.scale, 1});
  auto* sprite = Sprite(*picture, spriteName, engine::Color(1, 1, 1, 1));
  // The text is a sibling of Body, so it stays upright when Body alone is turned. It repeats
  // Body's offset to sit at the centre of a double brick, and z -0.01 brings it slightly towards
  // the camera at z -10.
  GameObject* text = Child(root, "HeathText", bodyOffset + Vec3{0, 0, -0.01f});
  auto* heath = text->AddComponent<engine::WorldText>();
  heath->SetColor(engine::Color(1, 1, 1, 1));

  auto* brick = root.AddComponent<BrickController>();
  brick->BlockType = type;
  brick->MoveAxis = look.move;
  brick->RotateDirection = look.rotate;
  // The block reference is Body and not the root, since Body holds the brick's collider and
  // picture.
  brick->SetBlockReferences({body->GetTransform()});
  BrickController::SceneReferences refs;
  refs.HeathText = heath;
  refs.SpriteRenderer = sprite;
  // The lock sprites are filled in for the two lockable kinds; for other bricks these references
  // keep their defaults.
  if (type == BlockType::LockableOpen || type == BlockType::LockableClose) {
    // The halves' drawn sizes are in the lock sprite's units: a quarter of a world unit each.
    GameObject* left = Child(root, "LeftLock", {-0.2f, 0, -0.02f});
    GameObject* right = Child(root, "RightLock", {0.2f, 0, -0.02f});
    left->GetTransform()->SetLocalScale({0.25f, 0.5f, 1});
    right->GetTransform()->SetLocalScale({0.25f, 0.5f, 1});
    refs.LeftLockSprite = Sprite(*left, "White", engine::Color::FromBytes(90, 90, 110), 2);
    refs.RightLockSprite = Sprite(*right, "White", engine::Color::FromBytes(90, 90, 110), 2);
  }
  // The two end marks and the line between them hang under the root, so they stay in place while
  // Body travels. The ends lie along x, which suits the horizontal kinds LookOf produces; a
  // vertical kind would need them along y.
  if (look.move != MoveAxis::None) {
    GameObject* from = Child(root, "MoveFrom", {-1.8f, 0, 0});
    GameObject* to = Child(root, "MoveTo", {1.8f, 0, 0});
    refs.MoveFromTransform = from->GetTransform();
    refs.MoveToTransform = to->GetTransform();
    GameObject* track = Child(root, "MoveLine", {0, 0, 0.01f});
    auto* line = Sprite(*track, "White", engine::Color(1, 1, 1, 0.35f), -1);
    // The line's length is the distance between the marks, from -1.8 to 1.8, so the three numbers
    // have to change together.
    line->SetSize({3.6f, 0.08f});
    refs.MoveLineSprites.emplace_back(line);
  }
  // Effects are passed as prefab names, so the brick holds no objects for them until they are
  // spawned.
  refs.LineDestroyerPrefab = kLineDestroyerPrefab;
  refs.AdjacentDestroyer = kAdjacentDestroyerPrefab;
  refs.LevelDestroyer = kLevelDestroyerPrefab;
  refs.GreenExplodeParticle = std::string(GameplayEffectPrefabs::kGreenExplodeParticle);
  refs.PurpleExplodeParticle = std::string(GameplayEffectPrefabs::kPurpleExplodeParticle);
  refs.RedExplodeParticle = std::string(GameplayEffectPrefabs::kRedExplodeParticle);
  brick->SetSceneReferences(std::move(refs));
}

// Laser blocks have everything on the root, without a separate Body. The collider is a trigger, so
// a ball passes through and causes an overlap instead of bouncing, and the layer after the bricks'
// keeps these blocks out of a query limited to the brick layer.
void BuildLaserBlock(GameObject& root, BlockType type) {
  root.SetLayer(BrickEffect::kBrickLayer + 1);
  auto* circle = root.AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.3f);
  circle->SetIsTrigger(true);
  KinematicBody(root);
  auto* sprite = Sprite(root, "Circle", engine::Color::FromBytes(255, 200, 60));
  // The drawn scale of 0.6 is twice the collider's radius of 0.3, so the two should be changed
  // together. BuildRandomBlock and BuildBall pair their numbers in the same way.
  root.GetTransform()->SetLocalScale({0.6f, 0.6f, 1});
  GameObject* vertical = Child(root, "VerticalSpawn");
  // BuildBeam lays its beam along the local x axis, so the upright direction needs this quarter
  // turn; the horizontal spawn point needs none.
  vertical->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* horizontal = Child(root, "HorizontalSpawn");
  auto* block = root.AddComponent<LaserBlockController>();
  block->BlockType = type;
  // The kind is split into three independent settings. FullLaserLeftRotate, for example, gives
  // Vertical and Horizontal both true and a direction of -1, while VerticalLaser gives Vertical
  // alone and 0.
  const bool full =
      type == BlockType::FullLaser || type == BlockType::FullLaserLeftRotate || type == BlockType::FullLaserRightRotate;
  block->Vertical = full || type == BlockType::VerticalLaser;
  block->Horizontal = full || type == BlockType::HorizontalLaser || type == BlockType::HorizontalLaserLeftRotate ||
                      type == BlockType::HorizontalLaserRightRotate;
  block->RotateDirection = (type == BlockType::HorizontalLaserLeftRotate || type == BlockType::FullLaserLeftRotate) ? -1
                           : (type == BlockType::HorizontalLaserRightRotate || type == BlockType::FullLaserRightRotate)
                               ? 1
                               : 0;
  block->SetBlockReferences({root.GetTransform()});
  block->SetSceneReferences({sprite, kLaserPrefab, vertical->GetTransform(), horizontal->GetTransform()});
}

// Built like a laser block, as a trigger on the layer after the bricks'. The tag is the one the
// booster zone in BuildBrickBreakerScene carries, so code that checks the tag treats both alike.
void BuildRandomBlock(GameObject& root) {
  root.SetTag("RandomBooster");
  root.SetLayer(BrickEffect::kBrickLayer + 1);
  auto* circle = root.AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.3f);
  circle->SetIsTrigger(true);
  KinematicBody(root);
  auto* sprite = Sprite(root, "Circle", engine::Color::FromBytes(80, 200, 255));
  root.GetTransform()->SetLocalScale({0.6f, 0.6f, 1});
  auto* block = root.AddComponent<RandomBlockController>();
  block->BlockType = BlockType::Randomizer;
  block->SetBlockReferences({root.GetTransform()});
  block->SetSceneReferences({sprite});
}

// A solid block that looks like a grey brick, but its Body gets neither the brick layer nor a
// BrickCollisionWrapper, and there is no health text. Queries limited to the brick layer therefore
// pass it by.
void BuildFixedBlock(GameObject& root) {
  GameObject* body = Child(root, "Body");
  auto* box = body->AddComponent<engine::BoxCollider2D>();
  box->SetSize({kBrickSize, kBrickSize});
  KinematicBody(*body);
  GameObject* picture = Child(*body, "Sprite");
  picture->GetTransform()->SetLocalScale({kBrickSize, kBrickSize, 1});
  Sprite(*picture, "White", engine::Color::FromBytes(120, 120, 130));
  auto* block = root.AddComponent<FixedBlockController>();
  block->BlockType = BlockType::SquareBlockFixed;
  block->SetBlockReferences({body->GetTransform()});
}

// Decides which kinds go to BuildLaserBlock. A new laser kind has to be listed here as well as in
// the flags there; if it is left out here, the registration falls through and builds a plain
// brick.
bool IsLaserBlock(BlockType t) {
  switch (t) {
    case BlockType::HorizontalLaser:
    case BlockType::VerticalLaser:
    case BlockType::FullLaser:
    case BlockType::HorizontalLaserLeftRotate:
    case BlockType::HorizontalLaserRightRotate:
    case BlockType::FullLaserLeftRotate:
    case BlockType::FullLaserRightRotate: return true;
    default: return false;
  }
}

// An animation state of an effect: the sprite's scale along `scale` keys, and the clip event at
// `eventTime`.
engine::AnimatorState EffectState(const std::string& name, float length, float eventTime,
                                  std::vector<engine::Keyframe> scale) {
  engine::AnimatorState state;
  state.name = name;
  state.length = length;
  // Key times, length and eventTime are seconds on one clock. The callers put the last key at the
  // end of the state and the event on the second key, the moment the first burst of growth is
  // over.
  state.tracks.push_back({engine::AnimatedProperty::Scale, engine::AnimationCurve(std::move(scale))});
  // The event is matched by this name, so it must agree with the handler's name on the effect's
  // side.
  state.events.push_back({eventTime, "OnAnimationVisualAppear"});
  return state;
}

// Builds both beams, which differ in colour and in the component that does the work. The cast's
// two ends are children of the root and not of Beam, so the animated scale does not move them.
void BuildBeam(GameObject& root, bool laser) {
  GameObject* start = Child(root, "RaycastStart", {-8, 0, 0});
  GameObject* end = Child(root, "RaycastEnd", {8, 0, 0});
  GameObject* beam = Child(root, "Beam");
  Sprite(*beam, "White",
         laser ? engine::Color::FromBytes(255, 80, 80, 200) : engine::Color::FromBytes(255, 255, 255, 220), 3)
      ->SetSize({16.0f, 0.12f});
  auto* animator = beam->AddComponent<engine::Animator>();
  // At 0.05 s the scale reaches 1, so the beam is drawn at its full 16 units, the distance from -8
  // to 8 between the cast's ends, just as the event fires.
  animator->AddState(EffectState("LaserAnimation", 0.2f, 0.05f, {{0, 0.2f}, {0.05f, 1}, {0.2f, 0.6f}}));
  if (laser) {
    auto* effect = root.AddComponent<Laser>();
    effect->SetEffectReferences({animator});
    effect->SetSceneReferences({start->GetTransform(), end->GetTransform()});
  } else {
    auto* effect = root.AddComponent<LineDestroyer>();
    effect->SetEffectReferences({animator});
    effect->SetSceneReferences({start->GetTransform(), end->GetTransform()});
  }
}

void BuildAdjacentDestroyer(GameObject& root) {
  GameObject* blast = Child(root, "Blast");
  Sprite(*blast, "Circle", engine::Color::FromBytes(255, 170, 60, 200), 3);
  auto* animator = blast->AddComponent<engine::Animator>();
  // The name and the length of 0.2 s match those that AdjacentDestroyer passes to BrickEffect. The
  // scale reaches 1.6 when the event fires at 0.05 s, the same number as the side of the box that
  // is searched for bricks.
  animator->AddState(EffectState("BombAnimation", 0.2f, 0.05f, {{0, 0.2f}, {0.05f, 1.6f}, {0.2f, 1.8f}}));
  auto* effect = root.AddComponent<AdjacentDestroyer>();
  effect->SetEffectReferences({animator});
  // The centre is the root, which the animation leaves alone because it scales the Blast child.
  effect->SetSceneReferences({root.GetTransform()});
}

void BuildLevelDestroyer(GameObject& root) {
  GameObject* blast = Child(root, "Blast");
  auto* sprite = Sprite(*blast, "Circle", engine::Color::FromBytes(255, 230, 120, 200), 3);
  auto* animator = blast->AddComponent<engine::Animator>();
  // The blast grows over its life; the box that destroys grows with it.
  animator->AddState(EffectState("UltimateBombAnimation", 0.6f, 0.1f, {{0, 0.5f}, {0.1f, 1.0f}, {0.6f, 5.0f}}));
  auto* effect = root.AddComponent<LevelDestroyer>();
  effect->SetEffectReferences({animator});
  // The growth happens on Blast and not on the root, so the effect gets the sprite as well as the
  // centre.
  effect->SetSceneReferences({root.GetTransform(), sprite});
}

// The ball is the one dynamic body built here; the blocks and the side scroller's player are
// kinematic.
void BuildBall(GameObject& root) {
  root.SetTag("Ball");
  root.SetLayer(BallController::kBallLayer);
  auto* circle = root.AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.12f);
  // No friction and full bounce, so a bounce neither slows the ball nor bends its path through
  // drag along the surface.
  circle->SetMaterial({0.0f, 1.0f});
  auto* rb = root.AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  // Continuous detection stops a small, fast ball from skipping through a thin collider, such as a
  // wall 0.2 thick, between two physics steps.
  rb->SetContinuous(true);
  rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
  root.GetTransform()->SetLocalScale({0.24f, 0.24f, 1});
  auto* sprite = Sprite(root, "Circle", engine::Color(1, 1, 1, 1), 4);
  auto* ball = root.AddComponent<BallController>();
  ball->SetSceneReferences({sprite});
}

// Creates a box without a rigidbody, which makes it a static collider. The position is in world
// space whatever the parent is, and an empty tag leaves the object untagged.
GameObject* Zone(const std::string& name, const std::string& tag, Vec2 position, Vec2 size, bool trigger,
                 engine::Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  if (!tag.empty()) go->SetTag(tag);
  go->GetTransform()->SetPosition({position.x, position.y, 0});
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return go;
}

}  // namespace

// The one source of block prefab names: the registration and the scene's prefab table both call
// it, so their strings cannot drift apart.
std::string BlockTemplateName(BlockType type) { return "Arcade/Blocks/" + ToString(type); }

void RegisterArcadeContent() {
  RegisterCrowdRunnerContent();
  engine::Resources::RegisterPrefab(kBallPrefab, BuildBall);
  engine::Resources::RegisterPrefab(kMiniTargetBallPrefab, [](GameObject& root) {
    root.GetTransform()->SetLocalScale({0.12f, 0.12f, 1});
    Sprite(root, "Circle", engine::Color(1, 1, 1, 0.8f), 3);
  });
  engine::Resources::RegisterPrefab(kLaserPrefab, [](GameObject& root) { BuildBeam(root, true); });
  engine::Resources::RegisterPrefab(kLineDestroyerPrefab, [](GameObject& root) { BuildBeam(root, false); });
  engine::Resources::RegisterPrefab(kAdjacentDestroyerPrefab, BuildAdjacentDestroyer);
  engine::Resources::RegisterPrefab(kLevelDestroyerPrefab, BuildLevelDestroyer);
  // One prefab per block kind, including those without a builder of their own, which end up in
  // BuildBrick. Empty has no object, so it is skipped here and in the scene's table; skipping it
  // in one place alone would leave the two out of step.
  for (const auto& member : engine::EnumMembers<BlockType>()) {
    const BlockType type = member.value;
    if (type == BlockType::Empty) continue;
    // The kind is captured by copy because the stored builder can run long after this iteration's
    // variable is gone.
    engine::Resources::RegisterPrefab(BlockTemplateName(type), [type](GameObject& root) {
      if (IsLaserBlock(type)) {
        BuildLaserBlock(root, type);
      } else if (type == BlockType::Randomizer) {
        BuildRandomBlock(root);
      } else if (type == BlockType::SquareBlockFixed) {
        BuildFixedBlock(root);
      } else {
        BuildBrick(root, type);
      }
    });
  }
}

// Assembles the playing field from the outside in: camera, walls and zones, prefab table, aiming
// aids, and then the level controller, which takes references to the earlier pieces.
void BuildBrickBreakerScene(const engine::Scene& /*scene*/) {
  GameObject* cameraObject = GameObject::Create("BrickCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 0.2f, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Half of the visible height: with the camera at y 0.2 the view runs from -5.4 to 5.8, just
  // beyond the side walls' ends at -5.3 and 5.7.
  camera->orthographicSize = 5.6f;

  GameObject* field = GameObject::Create("BrickField");
  engine::Transform* f = field->GetTransform();
  // The walls are 0.2 thick, so their inner faces are at x -3.15 and 3.15. That leaves 6.3 units,
  // the width of the fail and warning areas and room for seven cells of 0.9.
  Zone("LeftWall", "Wall", {-3.25f, 0.2f}, {0.2f, 11.0f}, false, f);
  Zone("RightWall", "Wall", {3.25f, 0.2f}, {0.2f, 11.0f}, false, f);
  Zone("TopWall", "Wall", {0, 5.35f}, {6.7f, 0.2f}, false, f);
  // Bottom is solid, like the walls, so a ball strikes it; its tag is what tells it from a wall.
  Zone("Bottom", "Bottom", {0, -4.8f}, {6.7f, 0.2f}, false, f);
  // A trigger that reaches from y -3.45 to -3.15. The warning area above it spans -3.05 to -1.45,
  // so a block coming down overlaps the warning area first.
  Zone("FailArea", "FailArea", {0, -3.3f}, {6.3f, 0.3f}, true, f);
  Zone("WarningArea", "WarningArea", {0, -2.25f}, {6.3f, 1.6f}, true, f);
  GameObject* booster = Zone("RandomBooster", "RandomBooster", {-2.4f, 4.9f}, {0.5f, 0.3f}, true, f);
  Sprite(*booster, "White", engine::Color::FromBytes(80, 200, 255, 120), -1)->SetSize({0.5f, 0.3f});
  GameObject* blocks = GameObject::Create("Blocks", f);

  auto* prefabs = field->AddComponent<BlockPrefabController>();
  for (const auto& member : engine::EnumMembers<BlockType>()) {
    const BlockType type = member.value;
    if (type != BlockType::Empty) prefabs->BlockPrefabs.push_back({type, BlockTemplateName(type)});
  }
  // Called once the list is complete, as a table built earlier would lack the entries added later.
  prefabs->BuildTable();
  // The registry may be absent, in which case the scene is still built and the level controller
  // gets the prefabs directly.
  if (ControllerManager* registry = ControllerManager::Instance()) registry->BlockPrefabController = prefabs;

  GameObject* aim = GameObject::Create("TargetLine", f);
  GameObject* targetBall = GameObject::Create("TargetBall", aim->GetTransform());
  targetBall->GetTransform()->SetLocalScale({0.3f, 0.3f, 1});
  Sprite(*targetBall, "Circle", engine::Color(1, 1, 1, 0.9f), 3);
  // The marker starts hidden; the line displayer holds its transform and can still reach it while
  // it is inactive.
  targetBall->SetActive(false);
  auto* line = aim->AddComponent<TargetLineDisplayer>();
  line->SetSceneReferences({targetBall->GetTransform(), kMiniTargetBallPrefab});
  GameObject* helper = GameObject::Create("HitHelper", f);
  helper->GetTransform()->SetPosition({0, BallController::kRestY, 0});
  auto* rotater = helper->AddComponent<HitHelperRotater>();

  auto* controller = field->AddComponent<BrickBreakerLevelController>();
  // These references are matched by position, so their order must follow the struct's fields.
  controller->SetSceneReferences({camera, blocks->GetTransform(), prefabs, line, rotater, kBallPrefab});
  BuildCreatePalette(*field);
}

// Builds the ground, an empty parent for crates and the player, and then the level controller that
// ties them together. Everything except the camera hangs under one world object.
void BuildSideScrollerScene(const engine::Scene& /*scene*/) {
  GameObject* cameraObject = GameObject::Create("SideScrollerCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 3.0f, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 6.0f;

  GameObject* world = GameObject::Create("SideScroller");
  GameObject* ground = GameObject::Create("Ground", world->GetTransform());
  ground->SetLayer(SideScrollerLevelController::kGroundLayer);
  // The ground is 1 unit high and centred at -0.5, which puts its upper surface at y 0.
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({40.0f, 1.0f});
  Sprite(*ground, "White", engine::Color::FromBytes(70, 140, 70))->SetSize({40.0f, 1.0f});
  for (int i = 0; i < 10; ++i) {
    // Stripes run from x -10 to 8 in steps of 2, each 1 wide, so stripe and gap are equal. As
    // children of the ground they move along with it and make its motion visible.
    GameObject* stripe = Child(*ground, "Stripe", {-10.0f + 2.0f * i, 0.3f, -0.01f});
    Sprite(*stripe, "White", engine::Color::FromBytes(90, 170, 90), 1)->SetSize({1.0f, 0.2f});
  }
  GameObject* crates = GameObject::Create("Crates", world->GetTransform());

  GameObject* player = GameObject::Create("Player", world->GetTransform());
  auto* capsule = player->AddComponent<engine::CapsuleCollider2D>();
  capsule->SetSize({0.6f, 1.2f});
  capsule->SetMaterial({0.0f, 0.0f});
  // Gravity does not move a kinematic body, so the player's jumps and falls have to come from
  // code.
  player->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
  // The picture is a child, so the animator's stretching changes what is drawn and leaves the
  // player's capsule at its own size.
  GameObject* look = Child(*player, "Look");
  Sprite(*look, "White", engine::Color::FromBytes(240, 200, 80), 2)->SetSize({0.6f, 1.2f});
  auto* animator = look->AddComponent<engine::Animator>();
  engine::AnimatorState air;
  air.name = "air_blendtree";
  air.length = 0.6f;
  // The first and last keys are both 1.0, so the loop restarts without a jump; in between, the
  // figure stretches by 6 percent at 0.3 s.
  air.loop = true;
  air.tracks.push_back(
      {engine::AnimatedProperty::ScaleY, engine::AnimationCurve({{0, 1.0f}, {0.3f, 1.06f}, {0.6f, 1.0f}})});
  animator->AddState(std::move(air));
  auto* controller = player->AddComponent<PlayerController>();
  controller->SetSceneReferences({animator});

  auto* level = world->AddComponent<SideScrollerLevelController>();
  level->SetSceneReferences({camera, controller, ground->GetTransform(), crates->GetTransform()});
}

}  // namespace orvane
