#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class PopupController;
class TournamentBarUI;

// The screens of the solo tournament: its menu bar, its popup and the popup's row.
struct RankingScreens {
  static constexpr const char* kTournamentPopup = "Popups/TournamentPopup";
  static constexpr const char* kTournamentItem = "Rankings/TournamentItem";

  // Registers the tournament popup's and row's templates and names the popup on `popups`.
  static void RegisterTournamentPopup(PopupController& popups);
  // Builds the tournament bar's faces, badges and star layer into `slot` (a 150 x 150 image of the
  // menu's left column) and binds its button.
  static TournamentBarUI* BuildTournamentBar(engine::GameObject* slot, GoldBarUI* goldBar);
};

}  // namespace orvane
