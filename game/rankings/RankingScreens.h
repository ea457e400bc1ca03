#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class TournamentBarUI;

// The screens of the rankings that live in other scenes: the solo tournament's menu bar.
struct RankingScreens {
  // Builds the tournament bar's faces, badges and star layer into `slot` (a 150 x 150 image of the
  // menu's left column) and binds its button.
  static TournamentBarUI* BuildTournamentBar(engine::GameObject* slot, GoldBarUI* goldBar);
};

}  // namespace orvane
