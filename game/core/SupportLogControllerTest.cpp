/*
 * Drives SupportLogController inside a headless world and checks what reaches support.log and its
 * Base64 export. Log calls fill a buffer, and a save, whether asked for or set off by focus loss,
 * a scene load or quitting, hands the buffered lines to the disk writer. The fixture's tests share
 * one controller, a clock that stands still and a simulated free-space figure. The controller
 * needs one frame after it is added before it listens to engine events, so the setups step the
 * world first. Several tests write the log file themselves to put it just below or above the
 * 22000-line limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "platform/device/SimulatedDiskSpace.h"
#include "testing/FileEventCounter.h"
#include "testing/HeadlessWorld.h"
#include "testing/TempDir.h"

using engine::PersistentFiles;
using orvane::SupportLogController;
using orvane::SupportLogType;
using testing_support::HeadlessWorld;

namespace {

// A world whose wall clock moves only when the test moves it.
testing_support::WorldOptions FrozenClock() {
  testing_support::WorldOptions options;
  options.clockFollowsFrames = false;
  return options;
}

// Has no content: typeid of it gives log entries a class name, and the expected text shows it as
// [SampleCaller], without the enclosing namespace.
struct SampleCaller {};

// A missing file reads as an empty string, the same as an empty file, so tests that care about the
// difference ask PersistentFiles::Exists instead.
std::string FileText(const char* name = SupportLogController::kLogFileName) {
  return PersistentFiles::ReadAllText(name).value_or("");
}

// Counts newline characters, so a last line without one is not counted and a message with a line
// break inside counts as two.
std::size_t LineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Numbering starts at 0, so after the oldest lines are cut the number on the first remaining line
// equals how many were dropped.
std::string NumberedLines(std::size_t count, const std::string& prefix = "old ") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

// Tells an append from a replacement: appending keeps the file's inode, while putting a new file
// in its place changes it. Gives 0 when the path cannot be read by stat.
ino_t Inode(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Fixture with a running world and one subscribed controller. Durable writes are a process-wide
// switch, turned off for the test and back on in the destructor so that later tests find it on.
class SupportLogControllerTest : public ::testing::Test {
 protected:
  SupportLogControllerTest() {
    engine::PersistentFiles::SetDurableWrites(false);
    log = engine::GameObject::Create("Registry")->AddComponent<SupportLogController>();
    world.Step();  // subscribes before its first frame
    disk = platform::SimulatedDiskSpace::Current();
    // Far above the 200 MB at which the history is dropped, so a test that does not set the disk
    // space keeps its file.
    disk->SetFreeMegabytes(10'000);
  }
  ~SupportLogControllerTest() override { engine::PersistentFiles::SetDurableWrites(true); }

  // Declared first, so the world is already running when the constructor body creates the registry
  // object in it.
  HeadlessWorld world{FrozenClock()};
  SupportLogController* log = nullptr;
  platform::SimulatedDiskSpace* disk = nullptr;
};

TEST_F(SupportLogControllerTest, LinesCarryUtcTimeTypeClassAndMessage) {
  // 1767225600 is 2026-01-01 00:00:00 UTC. Adding 3 days, 13 hours, 5 minutes and 9.750 seconds
  // gives 4 January 13:05:09. The expected stamp puts the month first and drops the 750
  // milliseconds.
  world.Clock().SetUtcMilliseconds(1767225600000LL + 3 * 86400000LL + 13 * 3600000LL + 5 * 60000 + 9000 + 750);
  log->Log("Session count: 5", typeid(SampleCaller), SupportLogType::INFO);
  log->Log("Purchase failed\nsecond line", typeid(SupportLogController), SupportLogType::ERROR);
  EXPECT_FALSE(PersistentFiles::Exists(SupportLogController::kLogFileName)) << "logging alone never writes";
  log->SaveLog();
  // The line break inside the second message is kept as it is, and the text after it gets no time
  // or type of its own.
  EXPECT_EQ(FileText(),
            "01/04/2026 13:05:09 INFO [SampleCaller] Session count: 5\n"
            "01/04/2026 13:05:09 ERROR [SupportLogController] Purchase failed\nsecond line\n");
  EXPECT_EQ(log->GetProgressDataPath(), (world.DataDir() / "support.log").string());
}

TEST_F(SupportLogControllerTest, OnlyEngineErrorsAreCapturedAndWithoutTheirNativeFrames) {
  engine::Debug::Log("a plain message");
  engine::Debug::LogWarning("a warning");
  engine::Debug::LogException("an exception");
  engine::Debug::LogError("disk on fire");
  log->SaveLog();
  const std::string text = FileText();
  EXPECT_EQ(text.find("plain message"), std::string::npos);
  EXPECT_EQ(text.find("a warning"), std::string::npos);
  EXPECT_EQ(text.find("an exception"), std::string::npos);
  // A captured engine error has no calling type, so it is filed under the controller's own class
  // name.
  const std::string entry = " ERROR [SupportLogController] disk on fire\n";
  const auto at = text.find(entry);
  ASSERT_NE(at, std::string::npos) << text;
  // The stamp "MM/DD/YYYY HH:MM:SS" is 10 + 1 + 8 = 19 characters, so the entry's leading space
  // sits at index 19 when nothing was written before it.
  EXPECT_EQ(at, 19u) << "one entry, at the start";
  EXPECT_EQ(text.size(), at + entry.size()) << "nothing follows the message: no frames, no paths";
  // A native stack frame would name the running test binary, so its file name must not appear in
  // the log.
  EXPECT_EQ(text.find(std::filesystem::read_symlink("/proc/self/exe").filename().string()), std::string::npos);

  // Once destroyed, the controller stops listening.
  engine::Destroy(log->GetGameObject());
  // Runs a frame after Destroy, so the test does not demand that listening stops at the very
  // moment of the call.
  world.Step();
  engine::Debug::LogError("after the end");
  EXPECT_EQ(FileText().find("after the end"), std::string::npos);
}

TEST_F(SupportLogControllerTest, SavedOnFocusLossAndSceneLoad) {
  log->Log("before focus loss", typeid(SampleCaller), SupportLogType::INFO);
  // Gaining focus must not save; the save belongs to the change to false below.
  world.Focus(true);
  EXPECT_FALSE(PersistentFiles::Exists(SupportLogController::kLogFileName));
  world.Focus(false);
  EXPECT_NE(FileText().find("before focus loss"), std::string::npos);

  // Lets the controller outlive the scene load, so the line it buffered is saved by a controller
  // that carries on.
  engine::DontDestroyOnLoad(log->GetGameObject());
  log->Log("before scene load", typeid(SampleCaller), SupportLogType::INFO);
  world.LoadScene("MenuScene", [](const engine::Scene&) {});
  EXPECT_NE(FileText().find("before scene load"), std::string::npos);
  EXPECT_EQ(LineCount(FileText()), 2u) << "appended, not rewritten";
}

// A run that ends without a focus loss (a headless one) still keeps its last scene's lines.
TEST(SupportLogQuitTest, TheLastLinesAreSavedWhenTheApplicationQuits) {
  // Declared outside the inner block so the directory outlives the world. The world's end at the
  // closing brace is the quit under test, and the file is read after it.
  testing_support::TempDir dir;
  {
    HeadlessWorld world({.dataDir = dir.Path().string()});
    auto* log = engine::GameObject::Create("Registry")->AddComponent<SupportLogController>();
    world.Step();
    log->Log("the last scene's line", typeid(SampleCaller), SupportLogType::INFO);
  }
  // Read by its full path, because the world that was given this data directory no longer exists.
  const std::string text = engine::ReadWholeFile(dir.Path() / SupportLogController::kLogFileName).value_or("");
  EXPECT_NE(text.find("the last scene's line"), std::string::npos) << text;
}

// Checks the limit from both sides. 21998 + 2 is exactly 22000, so the lines are appended and the
// inode stays. 21999 + 2 is one too many, so the file is replaced and starts at "old 1". 30000 + 1
// drops 8001 lines and starts at "old 8001".
TEST_F(SupportLogControllerTest, TheFileKeepsItsLast22000Lines) {
  struct Case {
    std::size_t before;
    std::size_t added;
    bool rewritten;
  };
  for (const Case c : {Case{21998, 2, false}, Case{21999, 2, true}, Case{30000, 1, true}}) {
    // Replaces the file behind the controller's back in each round, so a line count remembered
    // from the round before must not be trusted.
    ASSERT_TRUE(PersistentFiles::WriteAllText(SupportLogController::kLogFileName, NumberedLines(c.before)));
    // Taken after the file is seeded, since seeding may itself change the inode.
    const ino_t inode = Inode(PersistentFiles::Path(SupportLogController::kLogFileName));
    for (std::size_t i = 0; i < c.added; ++i)
      log->Log("new " + std::to_string(i), typeid(SampleCaller), SupportLogType::INFO);
    log->SaveLog();
    const std::string text = FileText();
    EXPECT_EQ(LineCount(text), std::min<std::size_t>(c.before + c.added, 22000)) << c.before;
    EXPECT_EQ(Inode(PersistentFiles::Path(SupportLogController::kLogFileName)) != inode, c.rewritten) << c.before;
    const std::size_t dropped = c.before + c.added > 22000 ? c.before + c.added - 22000 : 0;
    // rfind with position 0 tests only the start of the text. The newline in the searched string
    // keeps "old 1" from matching "old 10".
    EXPECT_EQ(text.rfind("old " + std::to_string(dropped) + "\n", 0), 0u) << "the oldest lines go first";
    EXPECT_NE(text.find("new " + std::to_string(c.added - 1) + "\n"), std::string::npos);
  }
}

// The controller keeps count of the file's lines: a save reads the file back only the first time
// (to count it), when something else changed the file, or to cut it.
TEST_F(SupportLogControllerTest, SavesCountTheFileWithoutReadingItBack) {
  testing_support::FileEventCounter files(world.DataDir());
  // Without a working watch the read counts below would mean nothing, so the test stops here.
  ASSERT_TRUE(files.Watching());
  ASSERT_TRUE(PersistentFiles::WriteAllText(SupportLogController::kLogFileName, NumberedLines(21990)));
  // Forgets the events caused by seeding the file, leaving those of the saves.
  files.Reset();
  // Three saves of three lines take the file from 21990 to 21999 lines, one short of the limit, so
  // none of them has to cut.
  for (int save = 0; save < 3; ++save) {
    for (int i = 0; i < 3; ++i) log->Log("line", typeid(SampleCaller), SupportLogType::INFO);
    log->SaveLog();
    engine::DiskWriter::Instance().WaitIdle();  // each save written on its own
  }
  // Must come before FileText, which is itself a read of the file. The counter is reset afterwards
  // for the same reason.
  EXPECT_EQ(files.Reads(SupportLogController::kLogFileName), 1) << "counted once";
  EXPECT_EQ(LineCount(FileText()), 21999u);
  files.Reset();
  // Crossing the limit cuts the file, which reads it once more.
  log->Log("first over the limit", typeid(SampleCaller), SupportLogType::INFO);
  log->Log("second over the limit", typeid(SampleCaller), SupportLogType::INFO);
  log->SaveLog();
  // The cut has to be finished before its reads are counted. Tests that just look at the text call
  // FileText straight after SaveLog.
  engine::DiskWriter::Instance().WaitIdle();
  EXPECT_EQ(files.Reads(SupportLogController::kLogFileName), 1);
  std::string text = FileText();
  EXPECT_EQ(LineCount(text), 22000u);
  // 21999 + 2 is 22001 lines, so a single line, "old 0", was dropped.
  EXPECT_EQ(text.rfind("old 1\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("second over the limit\n"));
  // Full: each save cuts what it adds.
  files.Reset();
  log->Log("newest", typeid(SampleCaller), SupportLogType::INFO);
  log->SaveLog();
  text = FileText();
  EXPECT_EQ(LineCount(text), 22000u);
  // The file was full, so one new line pushes out one old line, "old 1".
  EXPECT_EQ(text.rfind("old 2\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("newest\n"));
}

TEST_F(SupportLogControllerTest, AnEmptyBufferWritesAndTrimsNothing) {
  log->SaveLog();
  EXPECT_FALSE(PersistentFiles::Exists(SupportLogController::kLogFileName));
  // 22005 lines is over the limit, yet the save below must leave them: trimming happens only as
  // part of writing new lines.
  ASSERT_TRUE(PersistentFiles::WriteAllText(SupportLogController::kLogFileName, NumberedLines(22005)));
  log->SaveLog();
  EXPECT_EQ(LineCount(FileText()), 22005u);
}

TEST_F(SupportLogControllerTest, LowDiskSpaceDropsTheHistoryAtTheNextSave) {
  struct Case {
    long long freeMegabytes;
    bool dropped;
  };
  // 200 MB is the highest figure that drops the history; 201 keeps it. An unknown figure must not
  // count as low, or a device that cannot report its space would lose its log at each save.
  for (const Case c : {Case{201, false}, Case{platform::DiskSpace::kUnknown, false}, Case{200, true}, Case{0, true}}) {
    ASSERT_TRUE(PersistentFiles::WriteAllText(SupportLogController::kLogFileName, "history\n"));
    disk->SetFreeMegabytes(c.freeMegabytes);
    log->Log("fresh", typeid(SampleCaller), SupportLogType::INFO);
    log->SaveLog();
    const std::string text = FileText();
    EXPECT_EQ(text.find("history") == std::string::npos, c.dropped) << c.freeMegabytes;
    // Low space costs the old lines only; the line just logged is still written.
    EXPECT_NE(text.find("fresh"), std::string::npos) << c.freeMegabytes;
  }
  // With nothing to write the file is still dropped.
  disk->SetFreeMegabytes(100);
  // The last round left "fresh" in the file and the buffer is empty, so the space check cannot
  // depend on there being lines to write.
  log->SaveLog();
  EXPECT_FALSE(PersistentFiles::Exists(SupportLogController::kLogFileName));
}

// The append is the disk writer's: its failure is logged in the next frame, and the lines it
// could not write are written by the next save, before that save's own.
TEST_F(SupportLogControllerTest, AFailedSaveKeepsTheBufferedLines) {
  // A directory in the log file's place makes the append fail.
  std::filesystem::create_directories(PersistentFiles::Path(SupportLogController::kLogFileName));  // not a file
  log->Log("kept", typeid(SampleCaller), SupportLogType::INFO);
  log->SaveLog();
  // Waits until the write has failed, so that the frame below can log the failure.
  engine::DiskWriter::Instance().WaitIdle();
  world.Step();
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "support.log failed"), 1);
  // Frees the path again, so the next save can create a regular file there.
  std::filesystem::remove(PersistentFiles::Path(SupportLogController::kLogFileName));
  log->Log("next", typeid(SampleCaller), SupportLogType::INFO);
  log->SaveLog();
  const std::string text = FileText();
  ASSERT_NE(text.find("kept"), std::string::npos) << text;
  EXPECT_LT(text.find("kept"), text.find("next")) << "in the order they were logged";
}

TEST_F(SupportLogControllerTest, ExportIsBase64OfHeaderAndLog) {
  engine::Preferences::SetInt("LastUpdateTimestamp", 1767225600 + 86400 * 31 + 3600 + 61);  // 2026-02-01 01:01:01
  log->Log("line one", typeid(SampleCaller), SupportLogType::INFO);
  // Despite its name the call returns the path of the export file, not the encoded text.
  const std::string path = log->GetBase64ProgressData();
  EXPECT_EQ(path, (world.DataDir() / "support64.log").string());

  const std::string base64 = FileText(SupportLogController::kExportFileName);
  EXPECT_EQ(base64.find('\n'), std::string::npos);
  std::optional<std::string> text = engine::Base64Decode(base64);
  ASSERT_TRUE(text.has_value());
  // The header ends with eight underscores and a newline, hence the 9 characters added to the
  // position found.
  const std::string header = text->substr(0, text->find("________\n") + 9);
  EXPECT_EQ(header.rfind("Model: ", 0), 0u);
  // Nothing here sets an id, a user name or a level, so these are expected empty or 0. The blank
  // lines around a value pin it whole; OS is matched by its label alone because its value depends
  // on the machine.
  for (const char* field : {"\n\nOS: ", "\n\nGame: Orvane\n\n", "\n\nId: \n\n", "\n\nUsername: \n\n",
                            "\n\nLevel: 0\n\n", "\n\nATT Status: NotDetermined\n\n",
                            "\n\nUpdate Date: Sunday, 01 February 2026\n\n", "\n\nUpdate Time: 01:01:01\n\n"}) {
    EXPECT_NE(header.find(field), std::string::npos) << field;
  }
  EXPECT_NE(header.find("\n\nVersion: " + engine::Application::Version() + "\n\n________\n"), std::string::npos);
  EXPECT_EQ(text->substr(header.size()), FileText()) << "the whole log follows the header";
  EXPECT_NE(FileText().find("line one"), std::string::npos) << "the export saves first";

  // A second export replaces the first whole.
  log->Log("line two", typeid(SampleCaller), SupportLogType::INFO);
  log->GetBase64ProgressData();
  std::optional<std::string> again = engine::Base64Decode(FileText(SupportLogController::kExportFileName));
  ASSERT_TRUE(again.has_value());
  // The first and last match are the same one, so the second export was not appended to the first.
  EXPECT_EQ(again->find("Model: "), again->rfind("Model: "));
  EXPECT_NE(again->find("line two"), std::string::npos);
}

TEST_F(SupportLogControllerTest, ExportWithoutALogFileHoldsTheHeader) {
  // Nothing was logged, so there is no log file to add, but the export is written all the same.
  const std::string path = log->GetBase64ProgressData();
  std::optional<std::string> text = engine::Base64Decode(FileText(SupportLogController::kExportFileName));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->rfind("Model: ", 0), 0u);
  EXPECT_TRUE(text->ends_with("________\n"));
  EXPECT_NE(text->find("Update Date: Thursday, 01 January 2026"), std::string::npos) << "defaults to now";
  // 7 bytes are two groups of three plus one byte over, which Base64 pads with two equals signs.
  EXPECT_EQ(SupportLogController::Base64Encode("support"), "c3VwcG9ydA==");
}

}  // namespace
