/*
 * Builds the static scenery of the board from coloured boxes made by one helper. The floor and rim
 * are derived from the scene's bounds and hang under one new root, while trays and slots hang
 * under the rows and tiles that already exist. Sizes are computed once, so the bounds must be set
 * and the tiles parented before the build.
 */
#include "game/gameplay/course/GameplayBoardLook.h"

#include <memory>
#include <string>

#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "game/gameplay/board/MatchTile.h"

namespace orvane {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

const Color kBackground = Color::FromBytes(31, 43, 77);
const Color kFloor = Color::FromBytes(176, 196, 228);
const Color kFloorBeyond = Color::FromBytes(44, 60, 104);
const Color kRim = Color::FromBytes(63, 86, 148);
const Color kTray = Color::FromBytes(37, 51, 88);
const Color kSlot = Color::FromBytes(226, 234, 248);

constexpr float kRimHeight = 0.5f;
constexpr float kRimWidth = 0.35f;
// Share of a tile's spacing that its slot covers; the other 0.14 leaves the tray showing between
// neighbours.
constexpr float kSlotShare = 0.86f;

void Look(const std::string& name, engine::Transform* parent, const Vec3& localPosition, const Vec3& size,
          const Color& color, engine::PrimitiveType type = engine::PrimitiveType::Box) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform()->SetLocalPosition(localPosition);
  go->AddComponent<engine::MeshFilter>()->SetMesh(
      std::make_shared<const engine::Mesh>(engine::PrimitiveMesh::Create(type, size)));
  go->AddComponent<engine::MeshRenderer>()->SetColor(color);
}

void RowLook(const MatchPoint& row) {
  const auto tiles = row.GetMatchTiles();
  // An empty row gives a null parent and returns here, before the division by the tile count.
  engine::Transform* parent = tiles.empty() ? nullptr : tiles.front()->GetTransform()->GetParent();
  if (parent == nullptr) return;
  const float spacing = GameplayBoardLayout::kTileParentWidth / static_cast<float>(tiles.size());
  // For unscaled tiles at their parent's height, the tray's top is at -0.53 and a slot spans -0.54
  // to -0.46, so it sinks 0.01 into the tray and leaves no gap.
  Look("RowTray", parent, {0, -0.62f, 0}, {GameplayBoardLayout::kTileParentWidth + 0.25f, 0.18f, spacing + 0.3f},
       kTray);
  for (MatchTile* tile : tiles) {
    Look("Slot", tile->GetTransform(), {0, -0.5f, 0}, {spacing * kSlotShare, 0.08f, spacing * kSlotShare}, kSlot);
  }
}

}  // namespace

void BuildGameplayBoardLook(const GameplayScene& board) {
  if (engine::Camera* camera = board.GameCamera.Get()) camera->backgroundColor = kBackground;
  GameObject* root = GameObject::Create("BoardLook");
  engine::Transform* t = root->GetTransform();
  const float width = board.Bounds.rightBorder - board.Bounds.leftBorder;
  const float depth = board.Bounds.topBorder - board.Bounds.bottomBorder;
  const float cx = (board.Bounds.leftBorder + board.Bounds.rightBorder) * 0.5f;
  const float cz = (board.Bounds.topBorder + board.Bounds.bottomBorder) * 0.5f;
  const float y = GameplayBoardLayout::kGroundY;
  // Its top is at y - 0.07, under the floor's top at y, so the two surfaces don't flicker where
  // they overlap.
  Look("FloorBeyond", t, {cx, y - 0.12f, cz},
       {GameplayBoardLayout::kWallLength, 0.1f, GameplayBoardLayout::kWallLength}, kFloorBeyond);
  Look("Floor", t, {cx, y - 0.05f, cz}, {width, 0.1f, depth}, kFloor);
  // Half a rim width outwards puts the inner face on the border, and the box spans y - 0.1 to y +
  // 0.4. The two extra rim widths of length close the corners.
  Look("RimLeft", t, {board.Bounds.leftBorder - kRimWidth * 0.5f, y + kRimHeight * 0.5f - 0.1f, cz},
       {kRimWidth, kRimHeight, depth + 2 * kRimWidth}, kRim);
  Look("RimRight", t, {board.Bounds.rightBorder + kRimWidth * 0.5f, y + kRimHeight * 0.5f - 0.1f, cz},
       {kRimWidth, kRimHeight, depth + 2 * kRimWidth}, kRim);
  Look("RimTop", t, {cx, y + kRimHeight * 0.5f - 0.1f, board.Bounds.topBorder + kRimWidth * 0.5f},
       {width + 2 * kRimWidth, kRimHeight, kRimWidth}, kRim);
  Look("RimBottom", t, {cx, y + kRimHeight * 0.5f - 0.1f, board.Bounds.bottomBorder - kRimWidth * 0.5f},
       {width + 2 * kRimWidth, kRimHeight, kRimWidth}, kRim);
  for (const engine::Ref<MatchPoint>& row : {board.MatchPoint7, board.MatchPoint5, board.MatchPoint6}) {
    if (const MatchPoint* r = row.Get()) RowLook(*r);
  }
}

}  // namespace orvane
