/*
 * Static access to the current engine's application state, with no state of its own. Settings and
 * flags are read and written directly in the engine's App() record, so they belong to that engine;
 * the paths and the seed come from the engine itself, and asset unloading is queued with its
 * scenes.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

// The reference points into the engine's state, so a later SetVersion changes the text seen
// through it.
const std::string& Application::Version() { return Engine::Instance().App().version; }
void Application::SetVersion(std::string version) { Engine::Instance().App().version = std::move(version); }
std::string Application::Platform() { return "Linux"; }
bool Application::IsFocused() { return Engine::Instance().App().focused; }
bool Application::IsPaused() { return Engine::Instance().App().paused; }
int Application::TargetFrameRate() { return Engine::Instance().App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Instance().App().targetFrameRate = fps; }
bool Application::RunInBackground() { return Engine::Instance().App().runInBackground; }
void Application::SetRunInBackground(bool run) { Engine::Instance().App().runInBackground = run; }
const std::filesystem::path& Application::PersistentDataPath() { return Engine::Instance().DataDir(); }
const std::filesystem::path& Application::AssetsPath() { return Engine::Instance().AssetsDir(); }
std::optional<std::uint32_t> Application::FixedRandomSeed() { return Engine::Instance().RandomSeed(); }
// Only raises a flag: code after the call still runs, and IsQuitRequested reports true from then
// on.
void Application::Quit() { Engine::Instance().App().quitRequested = true; }
bool Application::IsQuitRequested() { return Engine::Instance().App().quitRequested; }
int Application::AsyncUploadTimeSlice() { return Engine::Instance().App().asyncUploadTimeSlice; }
void Application::SetAsyncUploadTimeSlice(int ms) { Engine::Instance().App().asyncUploadTimeSlice = ms; }
AsyncOperationPtr Application::UnloadUnusedAssets() { return Engine::Instance().Scenes().QueueAssetUnload(); }

}  // namespace engine
