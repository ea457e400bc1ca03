#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace orvane {

enum class GuildMemberOperationTypes : std::uint8_t { Kick = 0, KickPromote = 1, KickDemote = 2 };

// The small bubble of member operations beside a tapped member row of the own team's list: kick,
// and promote or demote for the leader. It scales in over 0.32 s; a button runs its callback and
// hides the bubble; a touch that begins anywhere but on one of its buttons (tagged
// "GuildMemberOperationsButton") hides it.
class GuildMemberOperationsItem : public engine::Component {
 public:
  using Action = std::function<void()>;

  struct SceneReferences {
    engine::Ref<engine::RectTransform> _itemRectTransform;
    engine::Ref<engine::RectTransform> _contentRectTransform;
    engine::Ref<engine::RectTransform> _backgroundRectTransform;
    engine::Ref<engine::RectTransform> _arrowTopRectTransform;
    engine::Ref<engine::RectTransform> _arrowBottomRectTransform;
    engine::Ref<engine::Button> _kickButton;
    engine::Ref<engine::Button> _promoteButton;
    engine::Ref<engine::Button> _demoteButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kGuildMemberOperationsButtonTag = "GuildMemberOperationsButton";
  static constexpr engine::Vec2 kShowItemTopOffset{74.7f, -72.0f};
  static constexpr engine::Vec2 kShowItemBottomOneButtonOffset{74.7f, 21.5f};
  static constexpr engine::Vec2 kShowItemBottomTwoButtonOffset{74.7f, 60.0f};
  static constexpr engine::Vec2 kBackgroundOneButtonSize{436.0f, 256.0f};
  static constexpr engine::Vec2 kBackgroundTwoButtonSize{436.0f, 394.0f};
  static constexpr float kShowSeconds = 0.32f;

  void ShowGuildMemberOperations(GuildMemberOperationTypes type, engine::Vec3 rowWorldPosition, Action onKickMember,
                                 Action onPromoteMember, Action onDemoteMember);
  void HideGuildMemberOperations();
  void ResetUI();
  void OnKickButtonClicked() { RunAndHide(_onKickMember); }
  void OnPromoteButtonClicked() { RunAndHide(_onPromoteMember); }
  void OnDemoteButtonClicked() { RunAndHide(_onDemoteMember); }

  bool IsShown() const;

  void Update() override;
  void OnDestroy() override { _showSequence.Kill(); }

 private:
  void RunAndHide(const Action& action);

  SceneReferences _sceneReferences;
  Action _onKickMember;
  Action _onPromoteMember;
  Action _onDemoteMember;
  engine::Sequence _showSequence;
};

}  // namespace orvane
