#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// The view-team bubble of a tab: shown at a tapped row, above or below it by the row's height on
// the list; the next touch that begins elsewhere hides it.
class LeaderboardOperationsItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _operationsItem;
    engine::Ref<engine::RectTransform> _operationsContent;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::GameObject> _topArrow;
    engine::Ref<engine::GameObject> _bottomArrow;
    engine::Ref<engine::Button> _viewTeamButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  const engine::Vec2 _showItemTopOffset{74.7f, -74.0f};
  const engine::Vec2 _showItemBottomOffset{74.7f, 20.0f};
  static constexpr float kShowSeconds = 0.32f;

  bool IsShown() const;
  void Update() override;
  void OnDestroy() override;

 protected:
  explicit LeaderboardOperationsItem(std::string buttonTag) : _buttonTag(std::move(buttonTag)) {}
  void Show(const engine::Vec3& leaderboardItemPosition, std::function<void()> onViewTeam);
  void Hide();
  void ViewTeam();

 private:
  SceneReferences _sceneReferences;
  std::string _buttonTag;
  std::function<void()> _onViewTeam;
  // The running show animation.
  engine::Sequence _showSequence;
};

}  // namespace orvane
