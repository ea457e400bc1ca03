/*
 * Fills the plain row from its own references through Init, and offers ArrangeRank to derived
 * rows, which pass in their own rank parts.
 */
#include "game/rankings/LeaderboardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardRowParts.h"

namespace orvane {

using namespace leaderboard_rows;

engine::RectTransform* LeaderboardItem::Rect() const { return GetGameObject()->GetRectTransform(); }

void LeaderboardItem::Init(std::int32_t rank, const std::string& nickname, const std::string& countryCode,
                           std::int32_t currentLevel, std::int32_t highScore, bool isMe) {
  Rank = rank;
  IsMe = isMe;
  const SceneReferences& r = _sceneReferences;
  SetText(r._rankText, std::to_string(rank) + ".");
  SetText(r._nicknameText, nickname);
  SetText(r._currentLevelText, std::to_string(currentLevel));
  SetText(r._highScoreText, std::to_string(highScore));
  if (engine::Image* highlight = r._highlightImage.Get()) highlight->GetGameObject()->SetActive(isMe);
  if (engine::Image* flag = r._flagImage.Get()) flag->SetSprite(FlagOf(countryCode, isMe));
  SetActive(r._highScoreParent, currentLevel > kHighScoreHiddenUpToLevel);
}

// Not virtual: LeaderboardFriendItem declares its own, so a call through a base pointer lands here
// and writes to the base's text.
void LeaderboardItem::SetNickname(const std::string& text) { SetText(_sceneReferences._nicknameText, text); }

// With three images, rank 2 lights image index 1 and hides the number; rank 4, or a rank below 1,
// shows the number alone.
void LeaderboardItem::ArrangeRank(const RankReferences& r, std::int32_t rank, bool isMe) const {
  const auto images = static_cast<std::int32_t>(r._rankImages.size());
  const bool withImage = rank >= 1 && rank <= images;
  // Visits all images, not just the wanted one, so a row filled again drops its earlier image.
  for (std::int32_t i = 0; i < images; ++i)
    SetActive(r._rankImages[static_cast<std::size_t>(i)], withImage && i == rank - 1);
  if (engine::Text* text = r._rankText.Get()) {
    text->SetText(std::to_string(rank));
    text->GetGameObject()->SetActive(!withImage);
  }
  if (engine::Image* background = r._backgroundImage.Get()) {
    background->SetColor(isMe ? _selfBackgroundColor : _foreignBackgroundColor);
  }
}

}  // namespace orvane
