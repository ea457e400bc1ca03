/*
 * Runs delayed and chained work as coroutines on one persistent host component. The static methods
 * fetch the host through Instance() and start on it either a member coroutine or a routine
 * supplied by the caller. When there is no host, the work is dropped and its action does not run.
 * Routines known by name sit in a process-wide table apart from the host, so registrations do not
 * depend on it existing.
 */
#include "game/core/VexoCoroutineController.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace orvane {
namespace {
// Holds factories rather than routines, so each start by name asks for a new one. The
// function-local static is built on first use, which lets registration happen at any point, even
// during static initialisation.
std::map<std::string, VexoCoroutineController::RoutineFactory>& NamedRoutines() {
  static std::map<std::string, VexoCoroutineController::RoutineFactory> routines;
  return routines;
}
}  // namespace

// The action is taken by value so that it lives in the coroutine's frame during the wait; a
// reference could dangle once the starter has returned.
engine::Routine VexoCoroutineController::WaitCoroutine(float waitTime, Action actionToInvoke) {
  co_await engine::WaitForSeconds(waitTime);
  if (actionToInvoke) actionToInvoke();
}

engine::Routine VexoCoroutineController::ProcessCoroutine(engine::Routine routine, Action actionToInvoke) {
  co_await std::move(routine);
  if (actionToInvoke) actionToInvoke();
}

engine::Routine VexoCoroutineController::ProcessMultipleCoroutines(std::vector<RoutineFactory> routines,
                                                                   Action actionToInvoke) {
  for (auto& factory : routines) {
    // A factory is called only when its turn comes, after the previous routine has finished. Empty
    // factories are skipped, and an empty list goes straight to the action.
    if (factory) co_await factory();
  }
  if (actionToInvoke) actionToInvoke();
}

void VexoCoroutineController::DoAfterGivenTime(float waitTime, Action actionToInvoke) {
  auto* host = Instance();
  if (host) host->StartCoroutine(host->WaitCoroutine(waitTime, std::move(actionToInvoke)));
}

void VexoCoroutineController::DoAfterFixedUpdate(Action actionToInvoke) {
  DoAfterGivenTime(engine::Time::FixedDeltaTime(), std::move(actionToInvoke));
}

void VexoCoroutineController::ProcessChildCoroutine(engine::Routine routine, Action actionToInvoke) {
  auto* host = Instance();
  if (host) host->StartCoroutine(host->ProcessCoroutine(std::move(routine), std::move(actionToInvoke)));
}

void VexoCoroutineController::ProcessMultipleChildCoroutines(std::vector<RoutineFactory> routines,
                                                             Action actionToInvoke) {
  auto* host = Instance();
  if (host) host->StartCoroutine(host->ProcessMultipleCoroutines(std::move(routines), std::move(actionToInvoke)));
}

engine::Coroutine VexoCoroutineController::StartChildCoroutine(engine::Routine routine) {
  auto* host = Instance();
  return host ? host->StartCoroutine(std::move(routine)) : engine::Coroutine();
}

engine::Coroutine VexoCoroutineController::StartChildCoroutine(const std::string& methodName) {
  auto it = NamedRoutines().find(methodName);
  auto* host = Instance();
  if (it == NamedRoutines().end() || !host) {
    engine::Debug::LogError("Coroutine '" + methodName + "' couldn't be started!");
    return engine::Coroutine();
  }
  // Started under its name, which is what the stop by name refers to.
  return host->StartCoroutine(methodName, it->second());
}

void VexoCoroutineController::StopChildCoroutine(engine::Coroutine& handle) {
  // Returning here first avoids creating the host through Instance() merely to stop nothing.
  if (!handle.State()) return;
  if (auto* host = Instance()) host->StopCoroutine(handle);
  handle.Reset();
}

void VexoCoroutineController::StopChildCoroutine(const std::string& methodName) {
  if (auto* host = Instance()) host->StopCoroutine(methodName);
}

void VexoCoroutineController::RegisterNamedRoutine(const std::string& methodName, RoutineFactory factory) {
  // Registering a name again replaces its factory; routines already started are not touched.
  NamedRoutines()[methodName] = std::move(factory);
}

}  // namespace orvane
