#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// One option of the testers' debug panel: where it is listed (category, display name, sort) and
// what it does. A button acts when pressed; a field reads its value each time the panel draws it
// and acts when the tester changes it. An action answers an empty text when it acted, else why it
// did nothing ("no level is being played").
struct DebugEntry {
  enum class Kind { Button, IntegerField, YesNoField, PackField };
  std::string category;
  std::string displayName;
  int sort = 0;
  Kind kind = Kind::Button;
  std::function<std::string()> press;     // buttons
  std::function<int()> read;              // fields (a yes/no field reads 0 or 1; a pack its value)
  std::function<std::string(int)> write;  // fields

  bool IsField() const { return kind != Kind::Button; }
  // "Category/Display name".
  std::string Path() const { return category + "/" + displayName; }
};

// The game's options for testers: levels, the level countdown, power-ups, gold, lives, the piggy
// bank, the banner A/B value, item packs, ads, a test notification, event stars and a forced
// error. It holds no state: every option looks its controllers up in ControllerManager::Instance()
// at the moment it acts, on the main thread, and does nothing (saying why) when the one it needs
// is not there. Log lines go to the engine log at warning level (the failed user deletion at error
// level), never to the support log.
class SROptions {
 public:
  // The one shared instance, created the first time it is used.
  static SROptions& Current();

  // Every entry in declaration order.
  const std::vector<DebugEntry>& Entries() const { return _entries; }

  // The clear-user sequence: the team left first (a refused leave ends it silently), then the
  // backend deletes the user; only on its OK are the preferences, the "current_progress" file and
  // the profile cleared and "MenuScene" opened with the fade. A refused deletion logs
  // "------> Cant Delete User!" and keeps every local datum.
  std::string ClearUser();

  // "Crash Game": throws an error with the message "Test Crash" that nothing of the game catches.
  [[noreturn]] static void CrashGame();

 private:
  SROptions();
  std::vector<DebugEntry> _entries;
};

}  // namespace orvane
