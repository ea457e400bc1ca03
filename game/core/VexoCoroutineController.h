#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/VexoSingleton.h"

namespace orvane {

// The persistent host of delayed actions: waits here survive scene changes and are tied to no
// requester, so an action that touches its requester must cope with it being gone.
class VexoCoroutineController : public VexoSingleton<VexoCoroutineController> {
 public:
  static constexpr std::string_view kTypeName = "VexoCoroutineController";
  using Action = std::function<void()>;
  using RoutineFactory = std::function<engine::Routine()>;

  // Runs the action after `waitTime` seconds of scaled time (never inside this call).
  static void DoAfterGivenTime(float waitTime, Action actionToInvoke);
  // The same with the fixed time step as read now.
  static void DoAfterFixedUpdate(Action actionToInvoke);
  // Starts the routine on the host, then runs the action once it has finished.
  static void ProcessChildCoroutine(engine::Routine routine, Action actionToInvoke);
  // Runs the routines one after another on the host, then the action.
  static void ProcessMultipleChildCoroutines(std::vector<RoutineFactory> routines, Action actionToInvoke);
  static engine::Coroutine StartChildCoroutine(engine::Routine routine);
  // Starts the host routine registered under `methodName`.
  static engine::Coroutine StartChildCoroutine(const std::string& methodName);
  // Stops the routine and clears the caller's handle; an empty handle does nothing.
  static void StopChildCoroutine(engine::Coroutine& handle);
  static void StopChildCoroutine(const std::string& methodName);

  // Named routines the host can start by name.
  static void RegisterNamedRoutine(const std::string& methodName, RoutineFactory factory);

  engine::Routine WaitCoroutine(float waitTime, Action actionToInvoke);
  engine::Routine ProcessCoroutine(engine::Routine routine, Action actionToInvoke);
  engine::Routine ProcessMultipleCoroutines(std::vector<RoutineFactory> routines, Action actionToInvoke);
};

}  // namespace orvane
