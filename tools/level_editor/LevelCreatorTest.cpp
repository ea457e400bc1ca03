/*
 * Drives LevelCreator and RunLevelEditor against real files in a temporary folder and checks the
 * result code, the logged message and what is left on disk. The fixture ties together a path, a
 * creator bound to that path and a recorder of the engine log. A typical test writes a file, sets
 * public fields of the creator, calls LoadLevel or SaveLevel and reads the file back. The
 * creator's fields carry over from step to step within a test, so the order of the steps matters:
 * a later check often relies on values an earlier step left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/gameplay/levels/LevelData.h"
#include "testing/TempDir.h"
#include "tools/level_editor/LevelCreator.h"
#include "tools/level_editor/LevelEditorCommand.h"

using namespace orvane;
using testing_support::TempDir;

namespace {

// One normal level in the file's own form.
std::string Record(int id, int rows, int time) {
  // The member order and the lack of spaces count, because tests compare saved files with this
  // text byte for byte. The item scale of 1.3 differs from the 1.25 a new creator starts with, so
  // an untouched record can be told from a rewritten one.
  return R"({"levelId":)" + std::to_string(id) +
         R"(,"pairMatchCategoryPrimary":1,"pairMatchCategorySecondary":0,"rowCount":)" + std::to_string(rows) +
         R"(,"columnCount":5,"pairCount":2,"levelTime":)" + std::to_string(time) +
         R"(,"itemScale":{"x":1.3,"y":1.3,"z":1.3},"isTutorialLevel":false,"tutorialItems":[],"tutorialSteps":[]})";
}

// Every entry of the engine log while it lives.
struct LogRecorder {
  // The callback holds `this`, so the recorder has to stay at one address while subscribed; a copy
  // would leave the callback filling the first object.
  LogRecorder() {
    subscription = engine::Debug::LogMessageReceived().Subscribe(
        [this](const std::string& message, const std::string&, engine::LogType type) {
          entries.push_back({type, message});
        });
  }
  // The destructor body runs before the members are destroyed, so no message can arrive once the
  // list is gone.
  ~LogRecorder() { engine::Debug::LogMessageReceived().Unsubscribe(subscription); }
  // Matches a part of the message, not the whole. Entries pile up, so an old message can satisfy a
  // later check unless the test clears the list in between.
  bool Has(engine::LogType type, const std::string& text) const {
    for (const auto& e : entries) {
      if (e.first == type && e.second.find(text) != std::string::npos) return true;
    }
    return false;
  }
  engine::Subscription subscription;
  std::vector<std::pair<engine::LogType, std::string>> entries;
};

// Members are built in the order they are declared: the folder, the path inside it, then the
// creator that takes the path. Moving one up would use another before it exists. The fixture
// writes no level file itself, so a test that needs one calls Write first.
class LevelCreatorTest : public ::testing::Test {
 protected:
  // A failed ASSERT in a helper leaves only the helper. The test is marked as failed but carries
  // on with the next statement.
  void Write(const std::string& text) { ASSERT_TRUE(engine::WriteFileAtomically(file_, text)); }
  // A file that cannot be read comes back as a marker text, so a test can compare "no file" like
  // any other content.
  std::string Read() const { return engine::ReadWholeFile(file_).value_or("<missing>"); }
  // Keeps the order Parse returns, so an expected list checks the sorting as well as the members.
  // If the file does not parse, value() throws and the test fails.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    const std::optional<LevelsDTO> levels = LevelData::Parse(Read());
    for (const auto& l : levels.value().levels) ids.push_back(l.levelId);
    return ids;
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "Levels-Creator.json";
  LevelCreator creator_{file_};
  LogRecorder log_;
};

TEST_F(LevelCreatorTest, SavingReplacesTheLevelSortsTheFileAndWritesItCompactly) {
  // The input is indented and runs 9, 7, 3, so neither the compact form nor the rising order of
  // the result can come from copying the text through.
  Write("{\n  \"version\": 4,\n  \"levels\": [" + Record(9, 4, 100) + ", " + Record(7, 4, 100) + ", " +
        Record(3, 4, 100) + "]\n}");
  // Nothing is loaded first, so the fields not set here keep the values of a new level: 5 columns,
  // 2 pairs and a scale of 1.25.
  creator_.LevelId = 7;
  creator_.RowCount = 6;
  creator_.LevelTime = 200;
  creator_.PairMatchCategorySecondary = PairMatchCategories::Food;
  ASSERT_EQ(creator_.SaveLevel(), LevelCreator::Result::Done);

  const std::string saved = Read();
  // The old record is replaced as a whole, not merged: its primary category 1 becomes 0 and its
  // scale 1.3 becomes 1.25. Food is stored as its number, 4.
  const std::string new7 = R"({"levelId":7,"pairMatchCategoryPrimary":0,"pairMatchCategorySecondary":4,"rowCount":6,)"
                           R"("columnCount":5,"pairCount":2,"levelTime":200,"itemScale":{"x":1.25,"y":1.25,"z":1.25},)"
                           R"("isTutorialLevel":false,"tutorialItems":[],"tutorialSteps":[]})";
  EXPECT_EQ(saved, R"({"version":4,"levels":[)" + Record(3, 4, 100) + "," + new7 + "," + Record(9, 4, 100) + "]}");
  EXPECT_EQ(Ids(), (std::vector<int>{3, 7, 9}));

  // A level the file does not hold yet is added in its place.
  creator_.LevelId = 5;
  // Only LevelId changed since the last save, so level 5 gets the same other values as level 7 and
  // lands between 3 and 7.
  ASSERT_EQ(creator_.SaveLevel(), LevelCreator::Result::Done);
  EXPECT_EQ(Ids(), (std::vector<int>{3, 5, 7, 9}));
}

TEST_F(LevelCreatorTest, LoadingCopiesEveryFieldOfTheLevelsRecord) {
  LevelDTO tutorial;
  tutorial.levelId = 2;
  tutorial.pairMatchCategoryPrimary = 3;
  tutorial.rowCount = 3;
  tutorial.columnCount = 3;
  tutorial.pairCount = 1;
  tutorial.levelTime = 600;
  tutorial.itemScale = {1.5f, 1.5f, 1.5f};
  tutorial.isTutorialLevel = true;
  tutorial.tutorialItems = {{1, 3, {0, 1.5f, 15}, {0, 180, 0}, {1.3f, 1.3f, 1.3f}}};
  tutorial.tutorialSteps = {{1, 1, true}};
  // Level 1 stands before level 2 with other values, so a load that took the first record instead
  // of searching by id would be noticed.
  Write(R"({"version":1,"levels":[)" + Record(1, 9, 50) + "," + engine::ToJson(tutorial) + "]}");

  creator_.LevelId = 2;
  ASSERT_EQ(creator_.LoadLevel(), LevelCreator::Result::Done);
  // Comparing the JSON text covers the nested tutorial lists and the scale in one check.
  EXPECT_EQ(engine::ToJson(creator_.ToLevelData()), engine::ToJson(tutorial));

  creator_.LevelId = 8;
  EXPECT_EQ(creator_.LoadLevel(), LevelCreator::Result::LevelNotExist);
  EXPECT_TRUE(log_.Has(engine::LogType::Warning, "Level Not Exist!"));
  // The 3 comes from level 2, loaded above: a load that finds nothing must not touch the fields.
  EXPECT_EQ(creator_.RowCount, 3);  // unchanged

  // A reset gives zeros, not the start values of a new level. LevelId is then 0 too, which is why
  // the next load ends with LevelIdEmpty before any record is looked up.
  creator_.ResetFields();
  EXPECT_EQ(engine::ToJson(creator_.ToLevelData()),
            R"({"levelId":0,"pairMatchCategoryPrimary":0,"pairMatchCategorySecondary":0,"rowCount":0,"columnCount":0,)"
            R"("pairCount":0,"levelTime":0,"itemScale":{"x":0.0,"y":0.0,"z":0.0},"isTutorialLevel":false,)"
            R"("tutorialItems":[],"tutorialSteps":[]})");
  EXPECT_EQ(creator_.LoadLevel(), LevelCreator::Result::LevelIdEmpty);
  EXPECT_TRUE(log_.Has(engine::LogType::Warning, "Level Id empty! Level Id: 0"));
  EXPECT_EQ(creator_.RowCount, 0);
}

TEST_F(LevelCreatorTest, AFileThatIsMissingEmptyOrNoLevelFileIsNeverWritten) {
  // nullopt stands for no file at all and "" for a file of no bytes. The last case is well-formed
  // JSON whose padding alone is kMaxFileBytes long, so the rest of the text takes it over the
  // limit and only its size is wrong.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"not JSON", "{\"levels\": ["},
      {"no levels", "{\"version\":1}"},
      {"wrong member types", R"({"version":1,"levels":[{"levelId":"seven"}]})"},
      // The game would play the first record of level 4 and never the second.
      {"one level twice",
       R"({"version":1,"levels":[)" + Record(4, 4, 100) + "," + Record(5, 4, 100) + "," + Record(4, 6, 90) + "]}"},
      {"larger than the loader reads", R"({"version":1,"levels":[)" + Record(4, 4, 100) + "]," + R"("pad":")" +
                                           std::string(LevelCreator::kMaxFileBytes, 'x') + "\"}"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    // Each case starts without a file, so the "missing" case and the ones after it inherit
    // nothing.
    std::filesystem::remove(file_);
    if (content) Write(*content);
    // With id 7 and the other fields at their start values, the creator's own fields are fit to
    // save, which leaves the file as the reason for the result.
    creator_.LevelId = 7;
    EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::FileUnusable);
    EXPECT_TRUE(log_.Has(engine::LogType::Error, "Save level data to resources error -> "));
    // In the "missing" case both sides are the marker text, which proves that the save created no
    // file.
    EXPECT_EQ(Read(), content.value_or("<missing>"));
    EXPECT_EQ(creator_.LoadLevel(), LevelCreator::Result::FileUnusable);
    EXPECT_TRUE(log_.Has(engine::LogType::Error, "Load level data from resources error -> "));
    // Without this, the errors of one case would satisfy the checks of the next.
    log_.entries.clear();
  }
}

TEST_F(LevelCreatorTest, ARecordTheGameWouldLeaveOutIsNeverWritten) {
  const std::string original = R"({"version":1,"levels":[)" + Record(1, 4, 100) + "]}";
  Write(original);
  creator_.LevelId = 2;
  // LevelIdEmpty also stands for a row count of 0, although the id is 2 and the message speaks
  // only of the id.
  creator_.RowCount = 0;  // not above 0: nothing to save
  EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::LevelIdEmpty);
  EXPECT_TRUE(log_.Has(engine::LogType::Warning, "Level Id empty! Level Id: 2"));
  creator_.RowCount = 25;  // above the game's board limit
  EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::Refused);
  EXPECT_TRUE(log_.Has(engine::LogType::Error, "level 2 would be left out by the game: row count out of range"));
  // The row count is put right before the category is spoiled, so the second refusal can only come
  // from the category.
  creator_.RowCount = 4;
  creator_.PairMatchCategoryPrimary = static_cast<PairMatchCategories>(99);
  EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::Refused);
  EXPECT_EQ(Read(), original);

  // A bad record already in the file is named, and blocks the save until it is mended.
  Write(R"({"version":1,"levels":[)" + Record(1, 4, 100) + "," + Record(3, 4, 0) + "]}");
  // Level 2 is now valid again; the refusal comes from level 3, whose time is 0. A save judges
  // every record of the result, not just the one being written.
  creator_.PairMatchCategoryPrimary = PairMatchCategories::Random;
  EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::Refused);
  EXPECT_TRUE(log_.Has(engine::LogType::Error, "level 3 would be left out by the game: level time out of range"));
  // Saving level 3 itself replaces the bad record, so the result passes and the file is usable
  // again. Level 2 was never written, which leaves 1 and 3.
  creator_.LevelId = 3;
  creator_.LevelTime = 90;
  EXPECT_EQ(creator_.SaveLevel(), LevelCreator::Result::Done);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
}

TEST_F(LevelCreatorTest, ARoundTripOfTheShippedLevelFileKeepsEveryRecord) {
  const std::string shipped =
      engine::ReadWholeFile(std::filesystem::path(ORVANE_ASSETS_DIR) / "Levels/Levels.json").value();
  Write(shipped);
  // One level is loaded and saved unchanged, so apart from order and spacing the whole file should
  // come out as it went in.
  creator_.LevelId = 5;
  ASSERT_EQ(creator_.LoadLevel(), LevelCreator::Result::Done);
  ASSERT_EQ(creator_.SaveLevel(), LevelCreator::Result::Done);

  const auto before = LevelData::Parse(shipped);
  const auto after = LevelData::Parse(Read());
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->version, before->version);
  // The save sorts the file, so the shipped records are sorted as well before the two lists are
  // compared index by index.
  const auto sorted = LevelData::SortLevelDataByLevelId(before->levels);
  ASSERT_EQ(after->levels.size(), sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(engine::ToJson(after->levels[i]), engine::ToJson(sorted[i])) << "level " << sorted[i].levelId;
  }
  // A float widened to double shows its rounding error: 0.1f would print as 0.10000000149011612,
  // with the seven zeros searched for here.
  EXPECT_EQ(Read().find("0000000"), std::string::npos);  // floats keep their short form
}

TEST_F(LevelCreatorTest, ASaveKeepsTheMembersItDoesNotKnow) {
  std::string level3 = Record(3, 4, 100);
  // size() - 1 is the place of the closing brace, so the note becomes the last member of the
  // record.
  level3.insert(level3.size() - 1, R"(,"designerNote":"keep the apples low")");
  Write(R"({"version":2,"author":"studio","levels":[)" + level3 + "," + Record(5, 4, 100) + "]}");
  creator_.LevelId = 3;
  ASSERT_EQ(creator_.LoadLevel(), LevelCreator::Result::Done);
  creator_.LevelTime = 150;
  ASSERT_EQ(creator_.SaveLevel(), LevelCreator::Result::Done);

  // Members are looked up by name, so the test does not fix where in the record the note ends up.
  const engine::Json saved = engine::ParseJson(Read()).value();
  EXPECT_EQ(saved["author"], "studio");
  EXPECT_EQ(saved["version"], 2);
  EXPECT_EQ(saved["levels"][0]["designerNote"], "keep the apples low");
  EXPECT_EQ(saved["levels"][0]["levelTime"], 150);
  EXPECT_EQ(Ids(), (std::vector<int>{3, 5}));
}

TEST_F(LevelCreatorTest, ALinkIsFollowedAndOnlyARegularFileIsRead) {
  // A save through a symbolic link replaces the file it names and leaves the link in place.
  const std::string original = R"({"version":1,"levels":[)" + Record(1, 4, 100) + "]}";
  Write(original);
  const std::filesystem::path link = dir_.Path() / "link.json";
  std::filesystem::create_symlink(file_, link);
  LevelCreator viaLink(link);
  viaLink.LevelId = 2;
  ASSERT_EQ(viaLink.SaveLevel(), LevelCreator::Result::Done);
  // Renaming a new file over the link's own path would turn the link into a regular file, and this
  // check would fail.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));

  // A folder, a device and a pipe are refused at once, never read (a pipe without a writer would
  // block a read for ever, a device such as /dev/zero never ends).
  const std::filesystem::path fifo = dir_.Path() / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {dir_.Path(), std::filesystem::path("/dev/zero"), fifo}) {
    SCOPED_TRACE(path.string());
    LevelCreator creator(path);
    // An id of 0 would end the load with LevelIdEmpty and hide the answer about the file.
    creator.LevelId = 1;
    EXPECT_EQ(creator.LoadLevel(), LevelCreator::Result::FileUnusable);
    EXPECT_TRUE(log_.Has(engine::LogType::Error, "is not a regular file"));
    EXPECT_EQ(creator.SaveLevel(), LevelCreator::Result::FileUnusable);
    log_.entries.clear();
  }
  // A save that replaced the path would have left a regular file where the pipe was.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(LevelCreatorTest, TheCommandLineRunsItsActionsInOrderAndAnswersWithExitCodes) {
  Write(R"({"version":1,"levels":[)" + Record(1, 4, 100) + "," + Record(2, 4, 100) + "]}");
  const std::string f = file_.string();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunLevelEditor({"--file", f, "load", "2", "set", "RowCount=6", "set", "PairMatchCategoryPrimary=Toys",
                            "set", "ItemScale=1.5,1.5,2", "set", "IsTutorialLevel=false", "show", "save"},
                           out, err),
            kLevelEditorDone)
      << err.str();
  // Toys is shown as its number, 5, and the row count is the one just set, so `show` prints the
  // edited fields and not the record in the file.
  EXPECT_NE(out.str().find(R"("levelId":2,"pairMatchCategoryPrimary":5,"pairMatchCategorySecondary":0,"rowCount":6,)"),
            std::string::npos);
  EXPECT_NE(out.str().find(R"("itemScale":{"x":1.5,"y":1.5,"z":2.0})"), std::string::npos);
  EXPECT_NE(out.str().find("Saved level 2"), std::string::npos);
  EXPECT_EQ(LevelData::Parse(Read())->levels[1].rowCount, 6);

  // One run of the tool: its arguments, the exit code expected and a part of the text expected on
  // the error stream. The runs share one file, so none of them may change it.
  struct Case {
    std::vector<std::string> arguments;
    int exit;
    const char* message;
  };
  const std::string missing = (dir_.Path() / "none.json").string();
  const std::string twice = (dir_.Path() / "twice.json").string();
  ASSERT_TRUE(engine::WriteFileAtomically(
      twice, R"({"version":1,"levels":[)" + Record(1, 4, 100) + "," + Record(1, 5, 100) + "]}"));
  // clang-format off
  const Case cases[] = {
      {{"--file", f}, kLevelEditorBadCommandLine, "no action given"},
      {{"--file"}, kLevelEditorBadCommandLine, "--file needs a path"},
      {{"--file", f, "frobnicate"}, kLevelEditorBadCommandLine, "unknown action: frobnicate"},
      {{"--file", f, "set", "Colour=red"}, kLevelEditorBadCommandLine, "cannot set Colour=red"},
      {{"--file", f, "set", "RowCount=six"}, kLevelEditorBadCommandLine, "cannot set RowCount=six"},
      {{"--file", f, "set", "ItemScale=1,2"}, kLevelEditorBadCommandLine, "cannot set ItemScale=1,2"},
      {{"--file", f, "set", "TutorialSteps=[{\"showHand\":1}]"}, kLevelEditorBadCommandLine, "cannot set"},
      {{"--file", f, "load"}, kLevelEditorBadCommandLine, "load needs a value"},
      {{"--file", f, "load", "0"}, kLevelEditorNoLevel, "Level Id empty! Level Id: 0"},
      {{"--file", f, "load", "8"}, kLevelEditorNoLevel, "Level Not Exist!"},
      {{"--file", f, "reset", "save"}, kLevelEditorNoLevel, "a save needs LevelId, RowCount"},
      {{"--file", missing, "set", "LevelId=3", "save"}, kLevelEditorFileUnusable, "Save level data to resources error"},
      {{"--file", twice, "load", "1"}, kLevelEditorFileUnusable, "holds level 1 twice"},
      {{"--file", "/dev/zero", "load", "1"}, kLevelEditorFileUnusable, "is not a regular file"},
      {{"--file", f, "set", "LevelId=3", "set", "PairCount=99", "save"}, kLevelEditorRefused, "pair count out of range"},
      {{"--file", f, "load", "1", "set", "LevelId=3", "set", "RowCount=1", "set", "ColumnCount=2", "save"}, kLevelEditorRefused, "rowCount 1 x columnCount 2 is an empty board"},
      {{"--file", f, "load", "1", "set", "LevelId=3", "set", "ItemScale=9.9,9.9,9.9", "save"}, kLevelEditorRefused, "itemScale (9.9, 9.9, 9.9) is outside 0.5 to 3"},
      {{"--file", f, "load", "1", "set", "LevelId=3", "set", "ItemScale=0.01,0.01,0.01", "save"}, kLevelEditorRefused, "itemScale (0.01, 0.01, 0.01) is outside 0.5 to 3"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // New streams for each run keep the message of one case from passing another.
    std::ostringstream caseOut;
    std::ostringstream caseErr;
    EXPECT_EQ(RunLevelEditor(c.arguments, caseOut, caseErr), c.exit);
    EXPECT_NE(caseErr.str().find(c.message), std::string::npos) << caseErr.str();
  }
  // The table contains saves that were meant to fail; the ids show that none added level 3, and
  // the next check that no missing file was created.
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
