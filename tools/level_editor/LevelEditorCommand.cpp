/*
 * Turns a list of words into calls on one LevelCreator: an optional --file, then actions from left
 * to right, each working on the fields the one before left. Values given as text pass through
 * SetField and its parsers, which change a field only once the whole text is understood. ExitOf
 * turns the creator's results into exit codes, and the first failure ends the run. Only `save`
 * writes the level file, so what was set before a failure is lost unless a save came earlier. The
 * creator speaks through the engine log, which is passed on to `err` for the length of the call.
 */
#include "tools/level_editor/LevelEditorCommand.h"

#include <functional>
#include <map>
#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/text/NumberText.h"
#include "tools/level_editor/LevelCreator.h"

namespace orvane {
namespace {

// The start values and exit codes are spelled out by hand here, so a change to LevelCreator's
// fields or to LevelEditorExit has to be repeated in this text.
constexpr const char* kUsage =
    "usage: orvane-level-editor [--file PATH] ACTION...\n"
    "Edits one level record of a level file. The actions run in order on one set of fields, which\n"
    "start as a new level's (LevelId 0, rows 8, columns 5, pairs 2, 360 s, item scale 1.25).\n"
    "  load ID           copy the record of level ID into the fields\n"
    "  set FIELD=VALUE   change a field: LevelId, RowCount, ColumnCount, PairCount, LevelTime\n"
    "                    (whole numbers); PairMatchCategoryPrimary, PairMatchCategorySecondary\n"
    "                    (a number or a name such as Animals); ItemScale (x,y,z);\n"
    "                    IsTutorialLevel (true or false); TutorialItems, TutorialSteps (JSON arrays)\n"
    "  reset             clear every field\n"
    "  show              print the fields as one level record (JSON)\n"
    "  save              write the fields into the file as the record of LevelId\n"
    "The file is Levels/Levels-Creator.json of the game's content unless --file names another; a\n"
    "save never creates it, and follows a symbolic link to the file it names. Exit codes: 0 done,\n"
    "2 bad command line, 3 no level to load or a save field not above 0, 4 the file is missing,\n"
    "empty, not a regular file, larger than the game reads, not a level file or holds one level\n"
    "twice, 5 the game would refuse the level, 6 the file could not be written.\n";

// There is no default case, so a compiler can warn when a new Result is not handled. The return
// after the switch covers a value outside the enumeration.
int ExitOf(LevelCreator::Result result) {
  switch (result) {
    case LevelCreator::Result::Done: return kLevelEditorDone;
    case LevelCreator::Result::LevelIdEmpty:
    case LevelCreator::Result::LevelNotExist: return kLevelEditorNoLevel;
    case LevelCreator::Result::FileUnusable: return kLevelEditorFileUnusable;
    case LevelCreator::Result::Refused: return kLevelEditorRefused;
    case LevelCreator::Result::WriteFailed: return kLevelEditorWriteFailed;
  }
  return kLevelEditorWriteFailed;
}

// Elements are gathered in a local list that is moved over only when all have converted, so a bad
// element such as {"showHand":1} leaves the field as it was. The conversion reports a wrong type
// by throwing, which becomes false here. An empty array is valid and clears the list.
template <class T>
bool ParseJsonList(const std::string& text, std::vector<T>& into) {
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json || !json->is_array()) return false;
  try {
    std::vector<T> list;
    for (const auto& element : *json) {
      T value;
      from_json(element, value);
      list.push_back(value);
    }
    into = std::move(list);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The name is tried first, then a whole number. Any 32-bit number is accepted, even one without a
// category such as 99; that is left for SaveLevel to refuse.
bool ParseCategory(const std::string& text, PairMatchCategories& into) {
  if (auto byName = ParsePairMatchCategories(text)) {
    into = *byName;
    return true;
  }
  auto number = engine::ParseInt32(text);
  if (!number) return false;
  into = static_cast<PairMatchCategories>(*number);
  return true;
}

bool ParseScale(const std::string& text, engine::Vec3& into) {
  engine::Vec3 v;
  std::size_t start = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const std::size_t comma = text.find(',', start);
    // A comma must follow the first two numbers and none may follow the third: "1,2" fails at the
    // second number, "1,2,3,4" at the third.
    if ((axis < 2) == (comma == std::string::npos)) return false;
    auto value = engine::ParseFloat(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!value) return false;
    v[axis] = *value;
    // After the third number comma is npos and the sum wraps to 0, but the loop ends there and
    // start is not read again.
    start = comma + 1;
  }
  into = v;
  return true;
}

// Sets one field from its text; false when the field or the value is not understood.
bool SetField(LevelCreator& creator, const std::string& name, const std::string& value) {
  auto integer = [&](int& field) {
    auto number = engine::ParseInt32(value);
    if (number) field = *number;
    return number.has_value();
  };
  // The table is built anew for each call because its entries refer to this call's creator and
  // value. It must not outlive them.
  const std::map<std::string, std::function<bool()>> setters = {
      {"LevelId", [&] { return integer(creator.LevelId); }},
      {"RowCount", [&] { return integer(creator.RowCount); }},
      {"ColumnCount", [&] { return integer(creator.ColumnCount); }},
      {"PairCount", [&] { return integer(creator.PairCount); }},
      {"LevelTime", [&] { return integer(creator.LevelTime); }},
      {"PairMatchCategoryPrimary", [&] { return ParseCategory(value, creator.PairMatchCategoryPrimary); }},
      {"PairMatchCategorySecondary", [&] { return ParseCategory(value, creator.PairMatchCategorySecondary); }},
      {"ItemScale", [&] { return ParseScale(value, creator.ItemScale); }},
      {"IsTutorialLevel",
       [&] {
         if (value != "true" && value != "false") return false;
         creator.IsTutorialLevel = value == "true";
         return true;
       }},
      {"TutorialItems", [&] { return ParseJsonList(value, creator.TutorialItems); }},
      {"TutorialSteps", [&] { return ParseJsonList(value, creator.TutorialSteps); }},
  };
  auto setter = setters.find(name);
  // The test for end() has to come first, since an unknown name leaves no setter to call.
  return setter != setters.end() && setter->second();
}

}  // namespace

int RunLevelEditor(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // The creator's messages are the tool's messages.
  engine::Debug::SetConsoleEcho(engine::Debug::Echo::None);
  engine::Subscription echo = engine::Debug::LogMessageReceived().Subscribe(
      [&err](const std::string& message, const std::string&, engine::LogType) {
        err << "orvane-level-editor: " << message << "\n";
      });
  // The callback above refers to `err`, so it must be gone when this function ends. A destructor
  // does that on each of the many returns; otherwise a later log message would write to a stream
  // that may no longer exist.
  struct Unsubscribe {
    engine::Subscription s;
    ~Unsubscribe() { engine::Debug::LogMessageReceived().Unsubscribe(s); }
  } unsubscribe{echo};

  auto bad = [&](const std::string& why) {
    err << "orvane-level-editor: " << why << "\n" << kUsage;
    return kLevelEditorBadCommandLine;
  };
  std::size_t i = 0;
  std::filesystem::path file = LevelCreator::DefaultWorkingFile();
  // Help is recognised only as the first word. Further on, "--help" is taken as an action or a
  // value like any other word.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kUsage;
    return kLevelEditorDone;
  }
  if (i < arguments.size() && arguments[i] == "--file") {
    if (i + 1 >= arguments.size()) return bad("--file needs a path");
    file = arguments[i + 1];
    i += 2;
  }
  if (i >= arguments.size()) return bad("no action given");

  LevelCreator creator(file);
  while (i < arguments.size()) {
    const std::string& action = arguments[i++];
    if (action == "load" || action == "set") {
      if (i >= arguments.size()) return bad(action + " needs a value");
      const std::string& value = arguments[i++];
      if (action == "load") {
        auto id = engine::ParseInt32(value);
        if (!id) return bad("not a level number: " + value);
        creator.LevelId = *id;
        if (int code = ExitOf(creator.LoadLevel()); code != kLevelEditorDone) return code;
      } else {
        // Splits at the first equals sign, so the value may hold more of them, for example inside
        // JSON text.
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos) return bad("set needs FIELD=VALUE: " + value);
        if (!SetField(creator, value.substr(0, equals), value.substr(equals + 1))) {
          return bad("cannot set " + value);
        }
      }
    } else if (action == "reset") {
      creator.ResetFields();
    } else if (action == "show") {
      out << LevelCreator::CompactJson(creator.ToLevelData()) << "\n";
    } else if (action == "save") {
      if (int code = ExitOf(creator.SaveLevel()); code != kLevelEditorDone) {
        // The creator's own message names only the level id, even when another field is the one at
        // 0, so this line lists all five.
        if (code == kLevelEditorNoLevel) {
          err << "orvane-level-editor: a save needs LevelId, RowCount, ColumnCount, PairCount and LevelTime above 0\n";
        }
        return code;
      }
      out << "Saved level " << creator.LevelId << " to " << creator.WorkingFile().string() << "\n";
    } else {
      return bad("unknown action: " + action);
    }
  }
  return kLevelEditorDone;
}

}  // namespace orvane
