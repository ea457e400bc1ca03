#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arcade/crowd/BonusBarUI.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdCourses.h"
#include "game/arcade/crowd/CrowdEndlessFloor.h"
#include "game/arcade/crowd/CrowdTypes.h"
#include "game/arcade/crowd/FinishLine.h"
#include "game/arcade/crowd/GameProgressBarUI.h"
#include "game/arcade/crowd/LeaderIndicatorBarUI.h"
#include "game/arcade/crowd/LevelProgressBarUI.h"
#include "game/arcade/crowd/NicknameDisplayer.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/arcade/crowd/VagabondGroup.h"

namespace orvane {

// Drives one crowd run: lays out a course (checkpoints, vagabond rings prepared as members in the
// equipped skin, traffic lanes, diamonds, bonuses, the finish line), starts the crowd in the
// equipped skin and waits; the first touch releases the crowd and the traffic. A horizontal drag
// steers the leader (desired yaw and sideways velocity). Diamonds burst with the run's count,
// bonuses are collected (one more bonus in the profile, booster mode), the first finish plays the
// finish line's particles and hides its diamonds (the crowd may report the finish twice), and the
// death of the last member loses the run. The back key leads to the menu.
//
// The HUD: the leader's indicator with the member count and the player's nickname and flag, a
// "+N" where a ring joins, the course's step on the course bar and the level bar filled with the
// leader's distance from the start to the finish. Each bonus flies a hammer into the HUD's bar
// (frozen while it flies). A finished run opens the bonus room; leaving it lays out the next course.
//
// The endless course (when the session asks for it as the scene opens): the first course's
// checkpoints, rings, lanes, diamonds and bonuses repeated without end and without a finish line,
// each repeat's traffic faster and denser; the run lasts until the crowd is gone, its score is the
// diamonds collected, and it ends in the endless result popup (the score becomes the player's best
// when it beats it). It runs on the endless floor, whose segments follow the leader; each repeat
// is laid out kEndlessLayOutAhead before the crowd reaches it and taken away with the dead lying
// there once the floor behind has gone past its end, so what the run holds stays the same however
// far it goes. The level bar fills over the repeats that once fitted on the scene's floor.
class CrowdRunLevelController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Camera> Camera;
    engine::Ref<CrowdController> Crowd;
    engine::Ref<TrafficController> Traffic;
    engine::Ref<engine::Transform> CourseRoot;
    engine::Ref<BonusBarUI> BonusBar;
    engine::Ref<BonusUI> BonusRoom;
    engine::Ref<LeaderIndicatorBarUI> LeaderIndicator;
    engine::Ref<NicknameDisplayer> Nickname;
    engine::Ref<GameProgressBarUI> GameProgress;
    engine::Ref<LevelProgressBarUI> LevelProgress;
    engine::Ref<CrowdEndlessFloor> EndlessFloor;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  enum class State { Idle, Waiting, Running, Finished, Lost };
  static constexpr const char* kVagabondGroupPrefab = "Arcade/Crowd/VagabondGroup";
  static constexpr const char* kDiamondPrefab = "Arcade/Crowd/Diamond";
  static constexpr const char* kBonusPrefab = "Arcade/Crowd/Bonus";
  static constexpr const char* kFinishLinePrefab = "Arcade/Crowd/FinishLine";
  static constexpr float kLaneY = 0.0f;
  // Sideways speed of the leader per screen width of drag per second, and its cap.
  static constexpr float kSteerWorldPerScreen = 14.0f;
  static constexpr float kMaxSteerSpeed = 14.0f;
  static constexpr float kSteerYawPerSpeed = 3.0f;
  static constexpr float kMaxSteerYaw = 40.0f;
  // Each repeat of the endless course's traffic is this much faster and denser than the one before.
  static constexpr float kEndlessTrafficStep = 0.15f;
  // Each repeat's vagabond rings hold this share of the first repeat's fewer, so the crowd that
  // outruns the traffic stops growing and the run ends at last.
  static constexpr float kEndlessRingFade = 0.5f;
  // How far before the leader reaches a repeat of the endless course it is laid out.
  static constexpr float kEndlessLayOutAhead = 140.0f;
  // How far behind the leader the dead of the endless course lie before they go back to the pool.
  static constexpr float kEndlessDeadBehind = 40.0f;
  // How far below the floor a dead member thrown off the endless course falls before it goes.
  static constexpr float kEndlessDeadBelow = -20.0f;
  // Followers run a little faster than the leader; on a course without end they would string out
  // without bound, so one this far ahead of the leader drops back at this share of the leader's
  // speed until it is 10 closer.
  static constexpr float kEndlessMostAhead = 40.0f;
  static constexpr float kEndlessDropBack = 0.9f;
  // On the endless course the level bar runs over one repeat, from its number to the next; once
  // full it plays its finish and starts again for the next repeat this far into it.
  static constexpr float kEndlessBarRestartAfter = 10.0f;

  engine::Event<bool> OnRunEnded;  // true when the crowd finished

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Lays out the course and prepares the crowd; false (logged) for an unknown course.
  bool StartCourse(std::int32_t courseId);
  // Lays out the endless course.
  bool StartEndlessCourse();
  bool IsEndless() const { return _endless; }
  // Repeat `repeat` (from 0) of the endless course: the first course's checkpoints after its start
  // and what lies along it, moved on by `repeat` lengths, the traffic faster and denser and the
  // rings of new members thinner (none from the third repeat on).
  CrowdCourse EndlessRepeat(int repeat) const;
  // From the first course's start to its last checkpoint.
  float EndlessRepeatLength() const;
  // Repeats laid out so far, and those still on the course.
  int EndlessRepeatsLaidOut() const { return _nextEndlessRepeat; }
  int EndlessRepeatsKept() const { return static_cast<int>(_endlessParts.size()); }
  CrowdEndlessFloor* GetEndlessFloor() const { return _sceneReferences.EndlessFloor.Get(); }
  // Lays out the course after the current one in the list (the first after the last).
  bool StartNextCourse();
  // Releases the crowd and the traffic (the first touch does this).
  void ReleaseRun();
  // The horizontal drag this frame, in screen pixels.
  void Steer(float dragPixels);

  State GetState() const { return _state; }
  const CrowdCourses& Courses() const { return _courses; }
  const CrowdCourse* CurrentCourse() const { return _endless ? &_endlessCourse : _courses.Find(_courseId); }
  std::int32_t CollectedDiamonds() const { return _collectedDiamonds; }
  std::int32_t CollectedBonuses() const { return _collectedBonuses; }
  int FinishCount() const { return _finishCount; }
  double RunSeconds() const { return _runSeconds; }
  CrowdController* Crowd() const { return _sceneReferences.Crowd.Get(); }
  TrafficController* Traffic() const { return _sceneReferences.Traffic.Get(); }
  FinishLine* GetFinishLine() const { return _finishLine.Get(); }
  engine::Camera* GetCamera() const { return _sceneReferences.Camera.Get(); }
  // The run's camera, which screens over the run (the skin shop) turn off while they are shown.
  engine::Camera* GameCamera() const { return GetCamera(); }
  BonusBarUI* GetBonusBar() const { return _sceneReferences.BonusBar.Get(); }
  BonusUI* GetBonusRoom() const { return _sceneReferences.BonusRoom.Get(); }
  LeaderIndicatorBarUI* GetLeaderIndicator() const { return _sceneReferences.LeaderIndicator.Get(); }
  NicknameDisplayer* GetNickname() const { return _sceneReferences.Nickname.Get(); }
  GameProgressBarUI* GetGameProgress() const { return _sceneReferences.GameProgress.Get(); }
  LevelProgressBarUI* GetLevelProgress() const { return _sceneReferences.LevelProgress.Get(); }
  static constexpr float kCountTextHeight = 2.2f;
  static constexpr engine::Color kIndicatorColor = engine::Color::FromBytes(40, 120, 235);
  const std::vector<engine::Ref<engine::Transform>>& Checkpoints() const { return _checkpoints; }
  const std::vector<engine::Ref<VagabondGroup>>& Rings() const { return _rings; }
  const std::vector<engine::Ref<engine::GameObject>>& Diamonds() const { return _diamonds; }
  const std::vector<engine::Ref<engine::GameObject>>& Bonuses() const { return _bonuses; }
  // The gate of moving hazards across the course (rebuilt with every course).
  engine::GameObject* HazardGate() const { return _hazardGate.Get(); }

 private:
  // One repeat of the endless course on the course: its objects under one root.
  struct EndlessPart {
    int repeat = 0;
    engine::Ref<engine::GameObject> root;
    std::size_t checkpoints = 0;
    std::size_t lanes = 0;
    std::size_t diamonds = 0;
    std::size_t bonuses = 0;
    std::size_t rings = 0;
  };

  void ClearCourse();
  void BeginRun(std::int32_t courseId);
  bool LayOutCourse(const CrowdCourse& course);
  std::vector<engine::Ref<engine::Transform>> LayOutCheckpoints(const std::vector<CrowdCoursePoint>& points,
                                                                engine::Transform* parent);
  std::vector<TrafficLineConfig> LayOutLanes(const std::vector<CrowdCourseLane>& lanes, engine::Transform* parent);
  void LayOutPickups(const CrowdCourse& course, engine::Transform* parent);
  void LayOutRings(const std::vector<CrowdCourseRing>& rings, const SkinConfig& skin);
  void AddEndlessRepeat();
  void RemoveEndlessRepeat();
  void AdvanceEndlessCourse();
  void KeepCrowdTogether();
  // The root of the endless repeat the ring belongs to (null on a course with an end).
  engine::Transform* PartOfRing(std::size_t ring) const;
  void EndEndlessRun();
  void HandleHitSupport(SupportTypes type, engine::GameObject* support);
  void HandleFinish();
  void HandleAllDie();
  void HandleLeaderChange();
  void HandleCrowdCount();
  void ShowHud();
  // The leader's distance into the level bar's span, starting the bar again for a new repeat.
  void FillLevelBar(float leaderZ);
  void ShowJoinedRings();
  engine::GameObject* CourseObject(const std::string& name, const engine::Vec3& position,
                                   engine::Transform* parent = nullptr);

  SceneReferences _sceneReferences;
  CrowdCourses _courses;
  std::int32_t _courseId = 0;
  State _state = State::Idle;
  std::int32_t _collectedDiamonds = 0;
  std::int32_t _collectedBonuses = 0;
  int _finishCount = 0;
  double _runSeconds = 0.0;
  bool _steeredLastFrame = false;
  bool _bonusBarPrepared = false;
  float _startZ = 0.0f;
  bool _endless = false;
  int _endlessBarRepeat = 0;  // the repeat the level bar runs over
  CrowdCourse _endlessCourse;
  int _nextEndlessRepeat = 0;
  std::deque<EndlessPart> _endlessParts;
  int _checkpointsLaidOut = 0;
  std::vector<bool> _ringJoined;
  std::vector<engine::Ref<engine::Transform>> _checkpoints;
  std::vector<engine::Ref<VagabondGroup>> _rings;
  std::vector<engine::Ref<engine::GameObject>> _diamonds;
  std::vector<engine::Ref<engine::GameObject>> _bonuses;
  std::vector<engine::Ref<engine::GameObject>> _courseObjects;
  engine::Ref<FinishLine> _finishLine;
  engine::Ref<engine::GameObject> _hazardGate;
  struct LayerPair {
    int a;
    int b;
    bool ignored;
  };
  std::vector<LayerPair> _savedLayerPairs;
};

}  // namespace orvane
