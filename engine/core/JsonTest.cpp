/*
 * Checks that JSON text is parsed, mapped to records and written by the same rules whichever path
 * is taken. Records declared with ORVANE_JSON are read straight from the text (ReadJsonText) and
 * through the document (ReadJsonDocumentText), and the two results are compared as written text.
 * The nlohmann library's own parse and dump are the reference for the tokenizer and the text
 * writer. GrammarTexts and kTypedCases are shared between tests, so an entry added there runs
 * through several readers. The defaults of the record types matter, since a member absent from the
 * text keeps them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonTokenizer.h"

using namespace engine;

namespace {

// The mapping writes an enum as its underlying number, so Big stands as 7 in the text expected
// below.
enum class Kind { None = 0, Big = 7 };
// The defaults of id and name are neither zero nor empty, which tells a member that was absent
// from one that was read as 0 or "".
struct Record {
  int id = 1;
  std::string name = "default";
  Kind kind = Kind::None;
  std::vector<int> values;
};
// The order of this list is the order in which members are written, and the exact text expected
// from ToJson depends on it.
ORVANE_JSON(Record, id, name, kind, values)

TEST(JsonTest, MappingKeepsOrderDefaultsAndIgnoresUnknownMembers) {
  Record r{5, "x", Kind::Big, {1, 2}};
  EXPECT_EQ(ToJson(r), R"({"id":5,"name":"x","kind":7,"values":[1,2]})");
  // The text leaves out id, which keeps its default 1, and no field is called extra, so that
  // member is passed over.
  auto back = FromJson<Record>(R"({"name":"y","extra":true})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 1);
  EXPECT_EQ(back->name, "y");
  // Three kinds of failure end the same way, in an empty result and no exception: text that is not
  // JSON, a member of the wrong type, and a root that is not an object.
  EXPECT_FALSE(FromJson<Record>("{not json").has_value());
  EXPECT_FALSE(FromJson<Record>(R"({"id":"text"})").has_value());
  EXPECT_FALSE(FromJson<Record>("[1,2]").has_value());
}

// Gives arrays nested to the asked depth with nothing in the innermost: Nested(3) is [[[]]], of
// depth 3 and with 3 values. Nested(0) is the empty text, which is not JSON.
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTest, ParsingIsBoundedInDepthSizeAndValues) {
  JsonLimits limits;
  limits.maxDepth = 5;
  limits.maxBytes = 64;
  limits.maxValues = 10;
  struct Case {
    std::string text;
    const char* error;  // null: parses
  };
  // Cases sit on both sides of each limit. A scalar adds no depth, so the chain of five objects
  // ending in 1 passes, while {} in its place opens a sixth level. Nine numbers and their list
  // make 10 values, ten numbers make 11. Sixty-four spaces and a digit are 65 bytes, one more than
  // maxBytes.
  const std::vector<Case> cases = {
      {Nested(5), nullptr},
      {Nested(6), "nested deeper than 5 levels"},
      {R"({"a":{"b":{"c":{"d":{"e":1}}}}})", nullptr},
      {R"({"a":{"b":{"c":{"d":{"e":{}}}}}})", "nested deeper than 5 levels"},
      {"[1,2,3,4,5,6,7,8,9]", nullptr},
      {"[1,2,3,4,5,6,7,8,9,10]", "more than 10 values"},
      {std::string(64, ' ') + "1", "more than 64"},
      {"[1,2", "syntax error"},
      {"1 2", "syntax error"},
      {"", "syntax error"},
      {"[1e400]", "number overflow"},
      {"\"\xff\"", "ill-formed UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    const std::optional<Json> json = ParseJson(c.text, &error, limits);
    if (c.error == nullptr) {
      EXPECT_TRUE(json.has_value()) << error;
    } else {
      EXPECT_FALSE(json.has_value());
      // Only a part of the message is looked for, so the rest of its wording can change without
      // breaking the test.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(JsonTest, ADocumentNestedBeyondTheDefaultDepthIsRefusedWithoutExhaustingTheStack) {
  // Two hundred thousand levels once crashed every start when the preferences were written back.
  std::string error;
  // The text has about 400,000 bytes and 200,001 values, both within the default limits, so the
  // nesting is the one limit that can refuse it.
  EXPECT_FALSE(ParseJson("{\"x\":" + Nested(200'000) + "}", &error).has_value());
  EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
  // The bound is inclusive: exactly 64 levels parse, and dump writes them all back.
  const std::optional<Json> deepest = ParseJson(Nested(JsonLimits::kDefaultMaxDepth));
  ASSERT_TRUE(deepest);
  EXPECT_EQ(deepest->dump(), Nested(JsonLimits::kDefaultMaxDepth));
}

TEST(JsonTest, ANameGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
  // Small objects are searched in place, large ones through an index: both behave alike.
  for (int extra : {0, 40}) {
    // The second a and b replace values in place while c is appended, so the order is a, b, the m
    // members, c. That makes 3 members without the extras and 43 with 40 of them.
    std::string text = R"({"a":1,"b":2)";
    for (int i = 0; i < extra; ++i) text += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
    text += R"(,"a":3,"c":4,"b":5})";
    const std::optional<Json> json = ParseJson(text);
    ASSERT_TRUE(json);
    ASSERT_EQ(json->size(), static_cast<std::size_t>(3 + extra));
    auto it = json->begin();
    EXPECT_EQ(it.key(), "a");
    EXPECT_EQ(it.value(), 3);
    ++it;
    EXPECT_EQ(it.key(), "b");
    EXPECT_EQ(it.value(), 5);
    // c is last although b follows it in the text, because the second b went back to its first
    // place.
    EXPECT_EQ(json->back(), 4);
    const JsonMembers members(*json);
    ASSERT_NE(members.Find("c"), nullptr);
    EXPECT_EQ(*members.Find("c"), 4);
    EXPECT_EQ(members.Find("missing"), nullptr);
  }
}

TEST(JsonTest, AnObjectOfManyMembersParsesAndIsFoundByName) {
  // An object of a hundred thousand members took 18 s to load when each member searched the ones
  // before it; its cost is now linear (see bench_engine's JSON benchmark).
  std::string text = "{";
  // The comma goes before each name but the first, so id can be appended below in the same way.
  for (int i = 0; i < 100'000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += ",\"id\":9}";
  const std::optional<Json> json = ParseJson(text);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->size(), 100'001u);
  // id stands behind 100,000 members that Record does not know, each of which has to be skipped.
  // With the object itself the text holds 100,002 values, within the default limit of a million.
  const auto record = FromJson<Record>(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->id, 9);
}

// The range check goes by the underlying byte and not by the named values: 255 is accepted below
// though no enumerator has it, and 256 is refused.
enum class Small : std::uint8_t { A = 1 };
struct Sub {
  int n = 0;
};
ORVANE_JSON(Sub, n)
struct Typed {
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  Small small = Small::A;
  bool flag = false;
  float f = 0;
  double d = 0;
  std::string text;
  std::vector<Sub> subs;
  Vec3 v{0, 0, 0};
};
ORVANE_JSON(Typed, i32, u32, i64, small, flag, f, d, text, subs, v)

struct TypedCase {
  const char* json;
  const char* error;  // null: accepted
};
// An error is the path to the failing value followed by the reason: "subs: [1]: n:" names the
// member, the index in the list and the member of that element. 4294967297 is 2^32 + 1, which
// would turn into 1 if it were narrowed to 32 bits unchecked. 1e20 counts as a fraction because
// its exponent makes it a floating-point number, whatever its value. For f, 3.4e38 is just below
// the largest float and 3.5e38 just above. A null v is accepted and leaves the field as it was.
const TypedCase kTypedCases[] = {
    {R"({"i32":2147483647,"u32":4294967295,"i64":-9223372036854775808,"small":255})", nullptr},
    {R"({"i32":-2147483648,"f":3.4e38,"d":1e300,"text":"","subs":[],"v":null})", nullptr},
    {R"({"i32":2147483648})", "i32: the whole number 2147483648 is out of range"},
    {R"({"i32":4294967297})", "i32: the whole number 4294967297 is out of range"},
    {R"({"i32":-2147483649})", "i32: the whole number -2147483649 is out of range"},
    {R"({"i32":1.5})", "i32: expected a whole number, got a fraction"},
    {R"({"i32":1e20})", "i32: expected a whole number, got a fraction"},
    {R"({"i32":true})", "i32: expected a whole number, got boolean"},
    {R"({"i32":"7"})", "i32: expected a whole number, got string"},
    {R"({"u32":-1})", "u32: the whole number -1 is out of range"},
    {R"({"i64":18446744073709551615})", "i64: the whole number 18446744073709551615 is out of range"},
    {R"({"small":256})", "small: the whole number 256 is out of range"},
    {R"({"small":-1})", "small: the whole number -1 is out of range"},
    {R"({"flag":1})", "flag: expected a boolean, got number"},
    {R"({"f":3.5e38})", "f: the number 3.5e+38 is out of range"},
    {R"({"f":-1e39})", "f: the number -1e+39 is out of range"},
    {R"({"f":"1"})", "f: expected a number, got string"},
    {R"({"text":5})", "text: expected a text, got number"},
    {R"({"subs":{}})", "subs: expected a list, got object"},
    {R"({"subs":[{"n":1},{"n":"x"}]})", "subs: [1]: n: expected a whole number, got string"},
    {R"({"subs":[null]})", "subs: [0]: expected an object, got null"},
    {R"({"v":{"x":1,"y":1e39}})", "v: y: the number 1e+39 is out of range"},
    {R"({"v":[1,2,3]})", "v: expected a vector object, got array"},
};

TEST(JsonTest, EveryMemberIsCheckedForTypeAndRange) {
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.json);
    std::string error;
    const std::optional<Typed> typed = FromJson<Typed>(c.json, &error);
    if (c.error == nullptr) {
      EXPECT_TRUE(typed.has_value()) << error;
    } else {
      EXPECT_FALSE(typed.has_value());
      // The whole message is compared here, path included, so a change of wording in the mapping
      // has to be made in the table too.
      EXPECT_EQ(error, c.error);
    }
  }
  // v names only z, so x and y stay at the zeros that Typed starts with.
  const auto typed = FromJson<Typed>(R"({"i32":-5,"u32":7,"small":1,"flag":true,"f":0.25,"v":{"z":2}})");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->i32, -5);
  EXPECT_EQ(typed->u32, 7u);
  EXPECT_TRUE(typed->flag);
  // 0.25 is exact in binary, so the comparison needs no tolerance.
  EXPECT_EQ(typed->f, 0.25f);
  EXPECT_EQ(typed->v, Vec3(0, 0, 2));

  // Optional records: null empties them, anything else must be the record.
  std::optional<Sub> maybe = Sub{1};
  ReadJsonValue(Json(nullptr), maybe);
  EXPECT_FALSE(maybe);
  // maybe is empty at this point, so the read has to create the record before filling it.
  ReadJsonValue(*ParseJson(R"({"n":3})"), maybe);
  ASSERT_TRUE(maybe);
  EXPECT_EQ(maybe->n, 3);
  // An empty list is neither null nor an object. At this level the refusal is an exception, where
  // FromJson gives an empty result.
  EXPECT_THROW(ReadJsonValue(Json::array(), maybe), nlohmann::json::exception);
}

// Texts at the edges of the grammar, taken and refused.
std::vector<std::string> GrammarTexts() {
  // The entries hold no verdict: their users compare two readers, so a new text needs only to be
  // added. Entries with a NUL inside pass their length to std::string, because a plain literal
  // would be cut at the NUL; the length must match the bytes, as 5 does for quote, a, NUL, b,
  // quote. The long integers straddle the 64-bit ranges: 18446744073709551615 is the largest
  // unsigned value and the next entry is one past it.
  return {
      "{}",
      "[]",
      " \t\r\n[ 1 , 2 ]\n",
      "\xEF\xBB\xBF{\"a\":1}",
      "\xEF\xBB{}",
      "\xEF{}",
      "{\"a\":1}\xEF\xBB\xBF",
      "0",
      "-0",
      "-0.0",
      "01",
      "1.",
      ".5",
      "1.5e",
      "1e+",
      "1E-2",
      "-",
      "--1",
      "+1",
      "1e400",
      "-1e400",
      "1e-400",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "123456789012345678901234567890",
      "0.1",
      "2.5e-3",
      "1x",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\"}",
      "{\"a\":}",
      "{1:2}",
      "[1 2]",
      "{\"a\":1 \"b\":2}",
      "true",
      "tru",
      "truex",
      "null",
      "nul",
      "false",
      "[true,false,null]",
      "",
      "   ",
      "[",
      "]",
      "{",
      "\"abc",
      "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"",
      "\"\\x\"",
      "\"\\u00e9\\u20AC\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"",
      "\"\\ud83dx\"",
      "\"\\ude00\"",
      "\"\\ud83d\\u0041\"",
      "\"\\u12\"",
      "\"\\u0000\"",
      std::string("\"a\0b\"", 5),
      "\"tab\there\"",
      "\"\x7f\"",
      "\"\xc3\xa9\"",
      "\"\xc3\"",
      "\"\xc0\x80\"",
      "\"\xe0\x80\x80\"",
      "\"\xed\xa0\x80\"",
      "\"\xef\xbf\xbf\"",
      "\"\xf0\x9f\x98\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xf5\x80\x80\x80\"",
      "\"\xff\"",
      "\"\x80\"",
      "{\"a\":{\"b\":[{\"c\":[]}]}}",
      "{\"a\":1,\"a\":2}",
      "[1]  x",
      "// c\n1",
      "/* c */ 1",
      std::string("{\"a\":1}\0 \x1fx", 11),
      std::string("[1\0]", 4),
      std::string("\0", 1),
      std::string(" 1 \0", 4),
      "[1e5,1E5,-1.25e+2]",
      "\"\xe2\x82\"",
      "\"\x1f\"",
      "\"\x01\"",
      "\"\x20\"",
      "[1,\n2]\r\n",
      "\x0c[]",
      "[\"\\u001F\"]",
  };
}

// The texts the game reads are taken or refused exactly as the JSON library's strict parser takes
// or refuses them, and read to the same document.
TEST(JsonTest, TheTokenizerTakesAndRefusesWhatTheLibraryDoes) {
  const std::vector<std::string> texts = GrammarTexts();
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // Without exceptions the library marks a bad text as discarded, which lets both verdicts be
    // compared as booleans.
    const Json library = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::string error;
    const std::optional<Json> ours = ParseJson(text, &error);
    ASSERT_EQ(ours.has_value(), !library.is_discarded()) << error;
    if (ours) {
      EXPECT_EQ(ours->dump(), library.dump());
      // Numbers can print alike and still be stored differently, as a signed and an unsigned 1 do,
      // so equal dumps alone would not show a difference in type.
      EXPECT_EQ(ours->type(), library.type());
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// std::vector<bool> hands out proxies and not references to bool, so its elements cannot be read
// in place as those of other lists can.
struct Inner {
  std::string name;
  std::vector<bool> flags;
};
ORVANE_JSON(Inner, name, flags)
struct Outer {
  std::string text;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  Small small = Small::A;
  float f = 0;
  double d = 0;
  std::vector<Inner> inner;
  std::vector<std::string> texts;
  Vec3 v{0, 0, 0};
  // Holds any JSON value as a document, and null until it is set.
  Json any;
};
ORVANE_JSON(Outer, text, big, huge, small, f, d, inner, texts, v, any)

// Signed bodies are written straight to text: byte for byte what the library's dump of the mapped
// object gives, so a signature over one is a signature over the other.
TEST(JsonTest, TheTextWriterWritesWhatTheLibraryWrites) {
  std::string controls;
  // Collects the 32 control characters, NUL included, which a JSON string can carry only as
  // escapes.
  for (char c = 0; c < 0x20; ++c) controls.push_back(c);
  const std::vector<std::string> texts = {"",
                                          "plain",
                                          "\"quoted\" \\back\\ /slash/",
                                          controls,
                                          "\x7f",
                                          "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe4\xb8\xad\xe6\x96\x87",
                                          "\xef\xbf\xbf\xf4\x8f\xbf\xbf",
                                          std::string("nul\0inside", 10)};
  // NaN and infinity have no form in JSON; the library's dump writes them as null and the writer
  // has to do the same. The others include the negative zero, the smallest subnormal and the
  // largest finite double.
  const std::vector<double> numbers = {0.0,
                                       -0.0,
                                       0.1,
                                       1.0,
                                       -2.5,
                                       1e20,
                                       1e21,
                                       1e-7,
                                       123456.789,
                                       5e-324,
                                       1.7976931348623157e308,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity()};
  // Starts with one record left at its defaults, so empty members are compared as well.
  std::vector<Outer> records(1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Outer o;
    o.text = texts[i];
    o.big = i % 2 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // These values lie above the signed 64-bit range, so they come out right only when written as
    // unsigned.
    o.huge = std::numeric_limits<std::uint64_t>::max() - i;
    // 200 to 207 fit the byte but match no enumerator, and must appear as plain numbers and not as
    // characters.
    o.small = static_cast<Small>(200 + i);
    o.f = 0.1f * static_cast<float>(i);
    o.d = numbers[i % numbers.size()];
    o.inner = {{texts[(i + 1) % texts.size()], {true, false}}, {"", {}}};
    o.texts = texts;
    o.v = Vec3(0.25f, -1e-3f, static_cast<float>(i));
    o.any = i % 2 ? Json::parse(R"({"k":[1,"\u00e9",null,{}]})") : Json();
    records.push_back(o);
  }
  // The loop above takes one number per text and so reaches only the first 8 of the 13; this one
  // goes through all of them.
  for (double d : numbers) {
    Outer o;
    o.d = d;
    o.f = static_cast<float>(d);
    records.push_back(o);
  }
  for (const Outer& o : records) {
    // The last argument makes the trace escape everything outside ASCII, while the dump compared
    // below keeps the UTF-8 bytes.
    SCOPED_TRACE(Json(o).dump(-1, ' ', true));
    EXPECT_EQ(ToJsonText(o), Json(o).dump());
  }

  // A text that is not UTF-8 is refused with the library's own error, as its dump refuses it.
  for (const char* bad : {"\xff", "a\xc3", "\xed\xa0\x80", "\xc0\xaf"}) {
    // The four texts are a byte that UTF-8 never uses, a sequence cut short, an encoded surrogate
    // and an overlong slash.
    Outer o;
    o.text = bad;
    EXPECT_THROW((void)Json(o).dump(), nlohmann::json::type_error);
    EXPECT_THROW((void)ToJsonText(o), nlohmann::json::type_error);
  }
}

// ---- The direct reader ------------------------------------------------------------------------

struct Base {
  int a = 0;
};
ORVANE_JSON(Base, a)
// A record whose mapping is written by hand, derived from one that has a generated reader.
struct Derived : Base {
  int b = 0;
};
void to_json(Json& j, const Derived& o) { j = Json{{"a", o.a}, {"b", o.b}}; }
// A Derived converts to Base, so a function written for Base would accept one and leave out b.
// This overload writes the record through its own document, which has both members.
void write_json(JsonWriter& w, const Derived& o) { WriteJsonValue(w, Json(o)); }
void from_json(const Json& j, Derived& o) {
  RequireJsonObject(j, "an object");
  const JsonMembers members(j);
  ReadJsonMember(members, "a", o.a);
  ReadJsonMember(members, "b", o.b);
}

// Gathers the member kinds that are read in different ways: narrow integers, lists of lists,
// generated records, the vector and colour of JsonMath.h, a free document and the hand-mapped
// Derived.
struct Everything {
  Small small = Small::A;
  std::uint8_t byte = 0;
  std::int16_t shortNumber = 0;
  unsigned long long big = 0;
  float f = 0;
  std::vector<std::vector<Sub>> grid;
  std::vector<std::string> texts;
  Inner inner;
  std::vector<Inner> inners;
  Vec3 v{0, 0, 0};
  Color colour;
  Json any;
  Derived derived;
};
ORVANE_JSON(Everything, small, byte, shortNumber, big, f, grid, texts, inner, inners, v, colour, any, derived)

// A tokenizer handler that finds a name given twice in one object, at any depth.
struct NameGivenTwiceFinder {
  // The names met so far, one list for each object still open, innermost last.
  std::vector<std::vector<std::string>> objects;
  bool twice = false;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(std::int64_t) { return true; }
  bool number_unsigned(std::uint64_t) { return true; }
  bool number_float(double) { return true; }
  bool string(std::string&) { return true; }
  bool start_object() {
    objects.emplace_back();
    return true;
  }
  bool key(std::string& name) {
    // Only the innermost open object is searched, so {"d":{"d":2}} does not count as a repeat.
    auto& names = objects.back();
    if (std::find(names.begin(), names.end(), name) != names.end()) twice = true;
    names.push_back(name);
    return true;
  }
  bool end_object() {
    objects.pop_back();
    return true;
  }
  bool start_array() { return true; }
  bool end_array() { return true; }
};

// The outcome of Parse is not looked at. For a broken text the answer covers only the part that
// was scanned, which is enough because ExpectReadAlike asks only about texts that the document
// took.
bool NameGivenTwice(const std::string& text) {
  NameGivenTwiceFinder finder;
  JsonTokenizer<NameGivenTwiceFinder> tokenizer(text, finder);
  tokenizer.Parse();
  return finder.twice;
}

// Reads the text straight and through its document, from the same start: the direct reader takes
// only what the document takes, to the same value, and takes everything the document takes but a
// name given twice. FromJson, which tries the direct reader first, gives the document's value or
// its error text.
template <class T>
void ExpectReadAlike(const std::string& text, const T& start = T{}) {
  SCOPED_TRACE(::testing::PrintToString(text.substr(0, 160)));
  // Both readers begin from copies of the same start, so a member that one keeps and the other
  // resets shows up in the comparison.
  T direct = start;
  const bool directTook = ReadJsonText(text, direct);
  T document = start;
  std::string why;
  const bool documentTook = ReadJsonDocumentText(text, document, &why);
  // When the direct reader refuses, its record is not compared: fields are filled as the text is
  // read, so it may hold a part of them.
  if (directTook) {
    EXPECT_TRUE(documentTook) << "the direct reader took a text the document refuses: " << why;
    if (documentTook) {
      EXPECT_EQ(ToJsonText(direct), ToJsonText(document));
    }
  }
  // The excuse is wider than the refusal. A repeat among unknown members, as in
  // {"extra":1,"extra":2}, is skipped by the direct reader without complaint, yet it is excused
  // here too.
  if (documentTook && !NameGivenTwice(text)) {
    EXPECT_TRUE(directTook) << "the direct reader passed over a good text";
  }

  std::string fromWhy;
  const std::optional<T> read = FromJson<T>(text, &fromWhy);
  T fresh{};
  std::string freshWhy;
  // FromJson starts from a fresh T and not from start, so its result is held against this second
  // document read.
  const bool freshTook = ReadJsonDocumentText(text, fresh, &freshWhy);
  ASSERT_EQ(read.has_value(), freshTook) << freshWhy;
  if (read) {
    EXPECT_EQ(ToJsonText(*read), ToJsonText(fresh));
  } else {
    // The direct reader gives no error text, so equal messages show that the refusal was decided
    // by the document's reading.
    EXPECT_EQ(fromWhy, freshWhy);
  }
}

// small stands first with 9 and again at the very end with 10. The direct reader therefore gets
// through every other member before it refuses the whole, while the document takes the text and
// keeps 10.
const char* const kRichText = R"({"small":9,"byte":255,"shortNumber":-32768,"big":18446744073709551615,"f":-0.5,)"
                              R"("grid":[[{"n":1},{"n":-2}],[],[{"n":3,"m":[{}]}]],"texts":["a","\u00e9\ud83d\ude00",)"
                              R"("<b>x</b>\n\"q\""],"inner":{"name":"in","flags":[true,false]},"inners":[{"name":"",)"
                              R"("flags":[]},{"flags":[true]}],"v":{"x":1,"z":1e-3},"colour":{"r":0.5,"a":1},)"
                              R"("any":{"k":[1,"t",null,{"d":{"d":2}}],"k":7},"derived":{"a":4,"b":5},"unknown":)"
                              R"({"deep":[[[[{"x":null}]]]],"n":1.5e300},"small":10})";

TEST(JsonTest, TheDirectReaderReadsWhatTheDocumentReads) {
  // The edges of the grammar, as the value itself and inside the members of records.
  for (const std::string& text : GrammarTexts()) {
    ExpectReadAlike<Json>(text);
    ExpectReadAlike<Record>(text);
    ExpectReadAlike<std::vector<int>>(text);
    ExpectReadAlike<std::string>(text);
    ExpectReadAlike<std::int64_t>(text);
    ExpectReadAlike<std::uint8_t>(text);
    ExpectReadAlike<bool>(text);
    ExpectReadAlike<double>(text);
    ExpectReadAlike<float>(text);
    ExpectReadAlike<std::optional<Sub>>(text);
    ExpectReadAlike<Everything>(text);
    // The text is put in as it is, without quoting, so one that is no single value breaks the
    // object around it. " 1 \0" is good alone, because the NUL ends the text after the value, but
    // here the NUL comes before the closing brace and the object is left open.
    ExpectReadAlike<Record>(R"({"id":2,"extra":)" + text + "}");
    ExpectReadAlike<Record>(R"({"values":)" + text + R"(,"id":3})");
    ExpectReadAlike<Record>(R"({"name":)" + text + "}");
    ExpectReadAlike<Everything>(R"({"any":)" + text + R"(,"small":3})");
    ExpectReadAlike<Everything>(R"({"v":)" + text + "}");
    ExpectReadAlike<std::vector<std::optional<int>>>("[1," + text + ",null]");
  }

  // Every member type, right and wrong, from a fresh record and from one filled before.
  Typed filled;
  // These values differ from the defaults of Typed, so a case such as "v":null shows whether (1,
  // 2, 3) is kept.
  filled.i32 = 9;
  filled.text = "kept";
  filled.subs = {Sub{4}};
  filled.v = Vec3(1, 2, 3);
  for (const TypedCase& c : kTypedCases) {
    ExpectReadAlike<Typed>(c.json);
    ExpectReadAlike<Typed>(c.json, filled);
  }
  Everything before;
  before.inner.name = "kept";
  before.derived.b = 8;
  before.any = Json::array({1});
  // Each text is read as both record types, and a name that one of them lacks is skipped:
  // {"byte":256} is out of range for Everything but an unknown member for Record. Where id is
  // given twice the last value decides, so "x" and then 7 reads as 7, while 7 and then "x" is
  // refused. That is why the direct reader leaves repeats to the document.
  const std::vector<std::string> members = {
      kRichText,
      R"({})",
      R"({"id":null,"name":null,"kind":null,"values":null})",
      R"({"values":[1,null]})",
      R"({"values":[1,2.0]})",
      R"({"kind":-1})",
      R"({"id":"7"})",
      R"({"id":7,"id":"x"})",
      R"({"id":"x","id":7})",
      R"({"id":7,"id":null})",
      R"({"extra":1,"extra":{"a":1,"a":2}})",
      R"({"inner":{"name":"x","name":"y"}})",
      R"({"inner":{"flags":[true,1]}})",
      R"({"inner":null,"derived":{"b":"x"}})",
      R"({"derived":{"b":6}})",
      R"({"derived":[]})",
      R"({"grid":[[{"n":1}],[{"n":"1"}]]})",
      R"({"grid":[null]})",
      R"({"byte":256})",
      R"({"shortNumber":32768})",
      R"({"big":-1})",
      R"({"f":1e39})",
      R"({"v":{"x":true}})",
      R"({"colour":{"r":1e39}})",
      R"({"texts":["ok",5]})",
      R"({"texts":"<i>not a list</i>"})",
      "[]",
      "null",
      "  {\"small\":2}  ",
      "{\"small\":2}\n\0trailing",
  };
  for (const std::string& text : members) {
    ExpectReadAlike<Record>(text);
    ExpectReadAlike<Everything>(text);
    ExpectReadAlike<Everything>(text, before);
  }

  // Every cut of a rich text, and every byte of it replaced by bytes that break or bend it.
  const std::string rich = kRichText;
  // The cuts run from the empty text to the one lacking only its last brace; the whole text is
  // already among the members above.
  for (std::size_t n = 0; n < rich.size(); ++n) ExpectReadAlike<Everything>(rich.substr(0, n));
  for (std::size_t i = 0; i < rich.size(); ++i) {
    // A quote opens or ends a string, the brace and comma shift the structure, 1 changes a number
    // or a name, and 0xFF is invalid in UTF-8 wherever it stands.
    for (char replacement : {'"', '}', '1', ',', '\xff'}) {
      std::string bent = rich;
      bent[i] = replacement;
      ExpectReadAlike<Everything>(bent, before);
    }
  }
}

TEST(JsonTest, TheDirectReaderKeepsTheDefaultLimits) {
  const int deepest = JsonLimits::kDefaultMaxDepth;
  // Inside a record, depth 63 makes 64 levels and is taken, and depth 64 makes 65 and is refused.
  // Both readers have to draw the line at the same place.
  for (int depth : {deepest - 1, deepest}) {
    // One level for the record's own object.
    ExpectReadAlike<Record>(R"({"extra":)" + Nested(depth) + "}");
    ExpectReadAlike<Everything>(R"({"any":)" + Nested(depth) + "}");
    // With no record around it, the text needs one more level to meet the same limit.
    ExpectReadAlike<Json>(Nested(depth + 1));
  }
  std::string error;
  EXPECT_FALSE(FromJson<Record>(R"({"extra":)" + Nested(deepest) + "}", &error));
  EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;

  // A list of values up to the count and one past it (the list itself counts).
  for (std::size_t zeros : {JsonLimits::kDefaultMaxValues - 2, JsonLimits::kDefaultMaxValues - 1}) {
    // The record's object counts as well as the list, so 999,998 zeros make exactly a million
    // values and one more goes past. At about two million bytes the text stays within the size
    // limit.
    std::string text = R"({"values":[0)";
    for (std::size_t i = 1; i < zeros; ++i) text += ",0";
    text += "]}";
    ExpectReadAlike<Record>(text);
  }
  // A text up to the size and one byte past it.
  for (std::size_t size : {JsonLimits::kDefaultMaxBytes, JsonLimits::kDefaultMaxBytes + 1}) {
    // head has 9 bytes and the closing quote and brace are 2, so the run of x fills the text to
    // exactly size bytes.
    const std::string head = R"({"name":")";
    ExpectReadAlike<Record>(head + std::string(size - head.size() - 2, 'x') + "\"}");
  }

  // A record derived from one with a generated reader reads through its own mapping.
  const auto derived = FromJson<Derived>(R"({"a":1,"b":2})");
  ASSERT_TRUE(derived);
  EXPECT_EQ(derived->b, 2);
  // The same record as a member, where the generated reader of Everything has to hand it on to the
  // mapping of Derived for b to be read.
  const auto inside = FromJson<Everything>(R"({"derived":{"a":1,"b":2}})");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->derived.b, 2);
}

}  // namespace
