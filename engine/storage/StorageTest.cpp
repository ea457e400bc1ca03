#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using testing_support::TempDir;
using testing_support::WorldOptions;

namespace {

TEST(PreferencesTest, TypedValuesSurviveARestart) {
  TempDir dir;
  {
    HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
    Preferences::SetInt("LastUpdateTimestamp", 1767225600);
    Preferences::SetFloat("volume", 0.5f);
    Preferences::SetFloat("whole", 2.0f);
    Preferences::SetString("LastUpdateVersion", "1.0.0");
    Preferences::SetString("unicode", "Ünïcødé 中文");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
  }  // the engine's shutdown flushes the store
  HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
  EXPECT_EQ(Preferences::GetInt("LastUpdateTimestamp"), 1767225600);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetString("LastUpdateVersion"), "1.0.0");
  EXPECT_EQ(Preferences::GetString("unicode"), "Ünïcødé 中文");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  // A value read as another type reads as the default.
  EXPECT_EQ(Preferences::GetInt("LastUpdateVersion", -1), -1);
  EXPECT_EQ(Preferences::GetString("volume", "none"), "none");
  EXPECT_FLOAT_EQ(Preferences::GetFloat("LastUpdateTimestamp", 3.0f), 3.0f);
}

// Setting what the store already holds changes nothing, so the next save writes no file; the same
// number of another kind is a change (it must read back as that kind).
TEST(PreferencesTest, SettingAnEqualValueLeavesNothingToWrite) {
  TempDir dir;
  PreferenceStore store(dir.Path() / "preferences.json");
  store.SetInt("count", 5);
  store.SetString("name", "Stored");
  ASSERT_TRUE(store.Save());
  store.SetInt("count", 5);
  store.SetString("name", "Stored");
  EXPECT_FALSE(store.IsDirty());
  store.SetFloat("count", 5.0f);
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FLOAT_EQ(store.GetFloat("count"), 5.0f);
  store.SetString("name", "Renamed");
  EXPECT_TRUE(store.IsDirty());
}

TEST(PreferencesTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Broken text, and valid JSON beyond the engine's limits: nested too deep (it once crashed every
  // start when the store was written back) and too large.
  const std::string deep = "{\"a\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  const std::string large = "{\"a\":\"" + std::string(JsonLimits::kDefaultMaxBytes, 'x') + "\"}";
  for (const std::string& damaged : {std::string("{\"a\":1,\"b\":"), std::string(), std::string("[1,2,3]"),
                                     std::string("\x01\x02garbage"), deep, large}) {
    SCOPED_TRACE(damaged.substr(0, 20));
    TempDir dir;
    {
      std::ofstream out(dir.Path() / "preferences.json", std::ios::binary);
      out << damaged;
    }
    HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "preferences.json.corrupt"));
    EXPECT_EQ(*ReadWholeFile(dir.Path() / "preferences.json.corrupt"), damaged);
    EXPECT_EQ(world.CountLog(LogType::Error, "preferences.json"), 1);
    Preferences::SetInt("fresh", 1);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(*ReadWholeFile(dir.Path() / "preferences.json"), "{\"fresh\":1}");
  }
}

// Whatever the store writes it reads back: a value that would take the file past the limit is
// refused, the stored value stays, and the next start reads the file whole. Escaped characters
// count as written (a quote takes two bytes in the file).
TEST(PreferencesTest, AValueThatWouldMakeTheFileUnreadableIsRefusedAndThePreviousOneStays) {
  const std::size_t limit = JsonLimits::kDefaultMaxBytes;
  struct Case {
    const char* name;
    std::string value;
    bool stored;
  };
  const Case cases[] = {
      {"plain text just within", std::string(limit - 64, 'x'), true},
      {"plain text beyond", std::string(limit, 'x'), false},
      {"quotes that fit unescaped but not escaped", std::string(limit / 2 + 16, '"'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
      Preferences::SetString("current_user", "previous");
      Preferences::SetInt("other", 3);
      ASSERT_TRUE(Preferences::Save());
      EXPECT_EQ(Preferences::SetString("current_user", c.value), c.stored);
      EXPECT_EQ(Preferences::GetString("current_user") == "previous", !c.stored);
      EXPECT_EQ(world.CountLog(LogType::Warning, "refused the value of \"current_user\""), c.stored ? 0 : 1);
      ASSERT_TRUE(Preferences::Save());
    }
    HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "preferences.json.corrupt"));
    EXPECT_EQ(Preferences::GetString("current_user") == c.value, c.stored);
    EXPECT_EQ(Preferences::GetInt("other"), 3);
  }
}

// The store measures its file without writing it, and writes it in one pass: both must give
// exactly what the library's dump writes, or the size limits would refuse or let through the
// wrong values and the file would change from one build to the next.
TEST(JsonTextTest, SizeAndTextAreExactlyTheLibrarysDump) {
  const auto bytes = [](std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
  };
  struct Case {
    const char* name;
    Json value;
  };
  const Case cases[] = {
      {"empty text", ""},
      {"plain text longer than a word", "the quick brown fox jumps over the lazy dog"},
      {"short escapes", "\"quoted\" back\\slash \b\f\n\r\t"},
      {"other control bytes", bytes({0x00, 0x01, 0x1f, 0x7f, 'a'})},
      {"two, three and four byte UTF-8", "é € 𝄞 ß日本"},
      {"escapes after eight plain bytes", "abcdefgh\"abcdefgh\\"},
      {"a stray continuation byte", bytes({'a', 0x80, 'b'})},
      {"a lead that begins nothing", bytes({0xc0, 0xaf, 0xf5, 0xff, 'z'})},
      {"a sequence cut by a plain byte", bytes({0xe2, 0x82, 'x', 0xf0, 0x9f, 0x98})},
      {"a sequence cut by another lead", bytes({0xe2, 0xe2, 0x82, 0xac})},
      {"an overlong form and a surrogate", bytes({0xe0, 0x80, 0x80, 0xed, 0xa0, 0x80})},
      {"beyond U+10FFFF", bytes({0xf4, 0x90, 0x80, 0x80})},
      {"cut at the end", bytes({'o', 'k', 0xf0, 0x9f, 0x98})},
      {"whole numbers",
       Json::array({0, 7, -1, 42, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                    std::numeric_limits<std::uint64_t>::max()})},
      {"fractions", Json::array({0.5, -0.1, 1.0, 1e20, 1e-7, 3.4028234663852886e38, 0.30000000000000004,
                                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})},
      {"literals", Json::array({true, false, nullptr})},
      {"empty containers", Json::array({Json::array(), Json::object()})},
      {"nested, with keys that need escapes",
       Json{{"a\"b", {{"list", {1, "two", Json::object({{"é\n", bytes({0xff})}})}}}}, {"", 3.5}}},
      {"a stored profile entry", Json{{"current_user", R"({"Nickname":"Ann \"A\"","Gold":5,"Tags":["x","y"]})"},
                                      {"current_user_hash", std::string(64, 'f')},
                                      {"volume", 0.75}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dumped = c.value.dump(-1, ' ', false, Json::error_handler_t::replace);
    EXPECT_EQ(JsonTextSize(c.value), dumped.size());
    EXPECT_EQ(CompactJsonText(c.value), dumped);
    if (c.value.is_string()) {
      EXPECT_EQ(JsonStringTextSize(c.value.get_ref<const std::string&>()), dumped.size());
    }
  }

  // Random strings over the bytes where UTF-8 goes wrong, measured and written the same way.
  std::mt19937 random(7);
  const int alphabet[] = {'a',  '"',  '\\', 0x01, 0x7f, 0x80, 0x8f, 0x9f, 0xa0, 0xbf, 0xc0,
                          0xc2, 0xdf, 0xe0, 0xe1, 0xed, 0xef, 0xf0, 0xf1, 0xf4, 0xf5, 0xff};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(alphabet[random() % std::size(alphabet)]));
    const Json value = s;
    const std::string dumped = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    ASSERT_EQ(JsonTextSize(value), dumped.size()) << ::testing::PrintToString(s);
    ASSERT_EQ(CompactJsonText(value), dumped) << ::testing::PrintToString(s);
  }
}

TEST(PreferencesTest, AStoredNumberBeyondItsTypeReadsAsTheFallback) {
  TempDir dir;
  std::ofstream(dir.Path() / "preferences.json", std::ios::binary)
      << R"({"big":1e300,"small":-1e39,"wide":4294967297,"fine":0.5,"whole":7})";
  HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
  EXPECT_FLOAT_EQ(Preferences::GetFloat("big", 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("small", 3.0f), 3.0f);
  EXPECT_EQ(Preferences::GetInt("wide", 4), 4);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("fine", 3.0f), 0.5f);
  EXPECT_EQ(Preferences::GetInt("whole", 4), 7);
}

TEST(AtomicFileTest, AReadIsBoundedAndSaysWhyItRefuses) {
  HeadlessWorld world;
  TempDir dir;
  const auto path = dir.Path() / "file";
  std::ofstream(path, std::ios::binary) << std::string(100'000, 'x');
  EXPECT_EQ(ReadWholeFile(path, 100'000)->size(), 100'000u);
  EXPECT_FALSE(ReadWholeFile(path, 99'999).has_value());
  EXPECT_EQ(world.CountLog(LogType::Warning, "more than 99999 bytes"), 1);
  EXPECT_EQ(ReadWholeFile(path)->size(), 100'000u);
  EXPECT_FALSE(ReadWholeFile(dir.Path() / "absent").has_value());
}

TEST(PersistentFilesTest, FilesLiveInTheDataFolderAndNamesCannotLeaveIt) {
  HeadlessWorld world;
  EXPECT_FALSE(PersistentFiles::Exists("current_progress"));
  EXPECT_TRUE(PersistentFiles::WriteAllText("current_progress", "{}"));
  EXPECT_EQ(PersistentFiles::ReadAllText("current_progress").value(), "{}");
  EXPECT_TRUE(PersistentFiles::AppendAllText("support.log", "one\n"));
  EXPECT_TRUE(PersistentFiles::AppendAllText("support.log", "two\r\n"));
  EXPECT_EQ(PersistentFiles::ReadAllLines("support.log").value(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(PersistentFiles::WriteAllLines("lines", {"a", "b"}));
  EXPECT_EQ(PersistentFiles::ReadAllText("lines").value(), "a\nb\n");
  EXPECT_TRUE(PersistentFiles::Delete("current_progress"));
  EXPECT_FALSE(PersistentFiles::ReadAllText("current_progress").has_value());
  for (const char* bad : {"../outside", "/etc/passwd", "a/../../b", ""}) {
    EXPECT_FALSE(PersistentFiles::WriteAllText(bad, "x")) << bad;
    EXPECT_FALSE(PersistentFiles::ReadAllText(bad).has_value()) << bad;
  }
  EXPECT_GT(PersistentFiles::FreeSpaceMegabytes(), 0);
  // No temporary files are left behind.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(world.DataDir()))
    entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
}

TEST(StorageErrorsTest, FailuresGiveTheirReason) {
  HeadlessWorld world;
  // A folder with something in it stands where the file belongs.
  std::filesystem::create_directories(world.DataDir() / "profile" / "x");
  std::string error;
  EXPECT_FALSE(PersistentFiles::WriteAllText("profile", "text", &error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(PersistentFiles::Delete("profile", &error));
  EXPECT_NE(error.find("Directory not empty"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(PersistentFiles::Delete("missing", &error));
  EXPECT_TRUE(error.empty()) << "nothing to delete is no failure";
  EXPECT_FALSE(PersistentFiles::WriteAllText("../outside", "text", &error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
}

// A save the disk writer cannot write (here a folder stands where its temporary file goes) keeps
// the previous copy, is logged once with its reason on the main thread, and is written again by
// the next save even when no value changed since.
TEST(StorageErrorsTest, AFailedBackgroundSaveKeepsThePreviousCopyAndTheNextSaveWritesIt) {
  HeadlessWorld world;
  const auto file = world.DataDir() / "prefs.json";
  const auto blocker = world.DataDir() / ".prefs.json.tmp";
  PreferenceStore store(file);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  world.Step();
  ASSERT_EQ(*ReadWholeFile(file), "{\"a\":1}");

  std::filesystem::create_directories(blocker / "x");
  store.SetInt("a", 2);
  EXPECT_TRUE(store.Save()) << "the save is the writer's now; the frame goes on";
  world.Step(3);
  EXPECT_EQ(*ReadWholeFile(file), "{\"a\":1}");
  EXPECT_EQ(world.CountLog(LogType::Error, "Is a directory"), 1);
  EXPECT_EQ(world.CountLog(LogType::Error, "the previous copy stays"), 1);

  std::filesystem::remove_all(blocker);
  EXPECT_TRUE(store.Save());
  world.Step();
  EXPECT_EQ(*ReadWholeFile(file), "{\"a\":2}");
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(world.CountLog(LogType::Error, "prefs.json"), 1);
}

// A log file appended on the writer's thread: appends that wait are joined in their order and
// never replaced by a save of the file, the file keeps its last lines, and the text of an append
// that failed is written first by the next one.
TEST(DiskWriterTest, AppendsJoinInOrderKeepTheLastLinesAndAFailedOneIsWrittenByTheNext) {
  HeadlessWorld world;
  DiskWriter& writer = DiskWriter::Instance();
  const auto log = world.DataDir() / "log.txt";
  {
    DiskWriter::Hold hold;
    writer.Append(log, "1\n2\n", 4, false);
    writer.Append(log, "3\n", 4, false);
    writer.Append(log, "4\n", 4, false);
    world.Step();
    EXPECT_FALSE(std::filesystem::exists(log)) << "held";
  }
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(*ReadWholeFile(log), "1\n2\n3\n4\n");
  writer.Append(log, "5\n6\n", 4, false);
  EXPECT_EQ(*ReadWholeFile(log), "3\n4\n5\n6\n") << "the oldest lines go";
  // Changed behind the writer: counted afresh.
  ASSERT_TRUE(WriteFileAtomically(log, "a\nb\nc\nd\ne\n", false));
  writer.Append(log, "f\n", 4, false);
  EXPECT_EQ(*ReadWholeFile(log), "c\nd\ne\nf\n");

  std::filesystem::remove(log);
  std::filesystem::create_directories(log);  // not a file
  writer.Append(log, "lost?\n", 4, false);
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
  world.Step();
  EXPECT_EQ(world.CountLog(LogType::Error, "log.txt failed"), 1);
  EXPECT_TRUE(writer.TakeFailed(log));
  std::filesystem::remove(log);
  writer.Append(log, "next\n", 4, false);
  EXPECT_EQ(*ReadWholeFile(log), "lost?\nnext\n");
}

// Saves asked for while a hold lives wait, a newer one of a file replacing the older, and are
// written once each when it ends; a wait for the disk (a read, WaitIdle) goes through the hold.
TEST(DiskWriterTest, HeldSavesWaitReplaceOneAnotherAndAWaitForTheDiskGoesThrough) {
  HeadlessWorld world;
  DiskWriter& writer = DiskWriter::Instance();
  const auto a = world.DataDir() / "a.json";
  const auto b = world.DataDir() / "b.json";
  const std::uint64_t before = writer.Written();
  std::optional<DiskWriter::Hold> hold(std::in_place);
  EXPECT_TRUE(writer.Held());
  writer.Save(a, "1", true);
  writer.Save(b, "x", true);
  writer.Save(a, "2", true);
  world.Step(5);
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_FALSE(std::filesystem::exists(b));
  EXPECT_EQ(writer.Written(), before);

  // A read waits for the file's saves, and the writer writes through the hold meanwhile.
  EXPECT_EQ(*ReadWholeFile(b), "x");
  hold.reset();
  EXPECT_FALSE(writer.Held());
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(*ReadWholeFile(a), "2");
  EXPECT_EQ(writer.Written(), before + 2) << "the replaced save of a.json is never written";

  // A quit's or a purchase's wait for the disk does not wait for a hold to end.
  DiskWriter::Hold second;
  writer.Save(a, "3", true);
  EXPECT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(*ReadWholeFile(a), "3");
  second.Release();
  second.Release();
  EXPECT_FALSE(writer.Held());
}

// A hold holds back only what is asked for after it began: a save asked for before it is written
// while it lives, and so is a newer save that replaces one not yet written (it carries the older
// one's content), with everything in line before it; what follows is held again.
TEST(DiskWriterTest, AHoldHoldsOnlyTheSavesAskedForAfterItBegan) {
  HeadlessWorld world;
  DiskWriter& writer = DiskWriter::Instance();
  const auto a = world.DataDir() / "a.json";
  const auto b = world.DataDir() / "b.json";
  const auto c = world.DataDir() / "c.json";
  auto onDisk = [](const std::filesystem::path& p) -> std::string {
    if (!std::filesystem::exists(p)) return "(none)";
    std::ifstream in(p, std::ios::binary);  // past the engine, which would wait for the writer
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  {
    // A hold begun while another lives frees nothing the first one holds.
    DiskWriter::Hold early;
    writer.Save(a, "before", true);
    DiskWriter::Hold levelEnd;
    early.Release();
    writer.Save(b, "held", true);
    ASSERT_TRUE(writer.WaitUnheld(std::chrono::seconds(10)));
    EXPECT_EQ(onDisk(a), "(none)") << "asked for while a hold lived";
  }
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));

  for (const auto& p : {a, b, c}) std::filesystem::remove(p);
  std::optional<DiskWriter::Hold> blocker(std::in_place);  // the line is made before anything starts
  writer.Save(b, std::string(1 << 20, 'x'), true);
  writer.Save(a, "1", true);
  blocker.reset();
  {
    DiskWriter::Hold hold;  // begun while both wait to be written, or are being written
    writer.Save(a, "2", true);
    writer.Save(c, "held", true);
    ASSERT_TRUE(writer.WaitUnheld(std::chrono::seconds(10)));
    EXPECT_EQ(onDisk(b).size(), std::size_t{1} << 20) << "asked for before the hold";
    // The newer save of a.json replaced the older one if that one had not started, and is then
    // written as the older one would have been; otherwise it is held.
    const std::string first = onDisk(a);
    EXPECT_TRUE(first == "2" || first == "1") << first;
    EXPECT_EQ(onDisk(c), "(none)") << "asked for after everything that was free";
    writer.Save(b, "later", true);
    ASSERT_TRUE(writer.WaitUnheld(std::chrono::seconds(10)));
    EXPECT_EQ(onDisk(b).size(), std::size_t{1} << 20) << "held";
  }
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(onDisk(a), "2");
  EXPECT_EQ(onDisk(b), "later");
  EXPECT_EQ(onDisk(c), "held");
  ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
}

// The content of version v: a header line and a large body of one repeated letter.
std::string Version(int v) {
  std::string body(1 << 20, static_cast<char>('a' + v % 26));
  return "version " + std::to_string(v) + "\n" + body;
}

bool IsSomeVersion(const std::string& content) {
  if (content.rfind("version ", 0) != 0) return false;
  auto nl = content.find('\n');
  if (nl == std::string::npos) return false;
  int v = std::stoi(content.substr(8, nl - 8));
  return content == Version(v);
}

TEST(AtomicFileTest, AKilledWriterLeavesTheOldOrTheNewContentNeverATornFile) {
  TempDir dir;
  const auto path = dir.Path() / "current_user";
  ASSERT_TRUE(WriteFileAtomically(path, Version(0), false));
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      for (int v = 1;; ++v) {
        WriteFileAtomically(path, Version(v), false);
        char c = 'w';
        if (write(pipeFds[1], &c, 1) != 1) _exit(1);
      }
    }
    close(pipeFds[1]);
    int waitFor = 1 + static_cast<int>(rng() % 3);
    char c;
    for (int i = 0; i < waitFor; ++i) ASSERT_EQ(read(pipeFds[0], &c, 1), 1);
    // Land the kill at a varying point of the next rewrite.
    volatile unsigned spin = 0;
    unsigned spins = rng() % 3'000'000;
    for (unsigned i = 0; i < spins; ++i) spin = spin + i;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    auto content = ReadWholeFile(path);
    ASSERT_TRUE(content.has_value()) << "round " << round;
    ASSERT_TRUE(IsSomeVersion(*content)) << "round " << round << ": torn file of " << content->size() << " bytes";
  }
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0xffff;
  return st.st_mode & 0777;
}

// What the game stores is the player's: the preference store and the data folder's files are
// created owner-only, and a file (or a temporary file left by a killed write) that an earlier
// build made readable by others is owner-only once rewritten.
TEST(AtomicFileTest, StoredFilesAreTheOwnersAlone) {
  TempDir dir;
  HeadlessWorld world(WorldOptions{.dataDir = dir.Path().string()});
  Preferences::SetString("current_user", "{}");
  ASSERT_TRUE(Preferences::Save());
  world.Step();  // the disk writer has written the frame's saves when it ends
  EXPECT_EQ(ModeOf(Preferences::Store().File()), 0600u);
  ASSERT_TRUE(PersistentFiles::WriteAllText("current_user", "{}"));
  EXPECT_EQ(ModeOf(PersistentFiles::Path("current_user")), 0600u);

  const auto loose = dir.Path() / "loose";
  const auto staleTemp = dir.Path() / ".loose.tmp";
  for (const auto& file : {loose, staleTemp}) {
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  }
  ASSERT_TRUE(WriteFileAtomically(loose, "new", false));
  EXPECT_EQ(ModeOf(loose), 0600u);
  EXPECT_EQ(ReadWholeFile(loose), "new");
  EXPECT_FALSE(std::filesystem::exists(staleTemp));
}

}  // namespace
