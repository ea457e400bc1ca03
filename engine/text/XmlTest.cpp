#include <gtest/gtest.h>

#include "engine/text/Xml.h"

namespace {

TEST(Xml, ReadsElementsByNameAndTheirText) {
  std::string error;
  auto doc = engine::XmlDocument::Parse(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<data>\n"
      "  <!-- a comment -->\n"
      "  <item><ID>a &amp; b</ID><ID>second</ID><note><![CDATA[<raw>]]> and <b>bold</b></note></item>\n"
      "  <other/>\n"
      "  <item><ID>  spaced  </ID></item>\n"
      "</data>",
      &error);
  ASSERT_TRUE(doc.has_value()) << error;
  engine::XmlElement root = doc->DocumentElement();
  EXPECT_EQ(root.Name(), "data");
  const auto children = root.ChildElements();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].Name(), "item");
  EXPECT_EQ(children[1].Name(), "other");
  EXPECT_EQ(children[0].FirstChild("ID").InnerText(), "a & b");
  EXPECT_EQ(children[0].FirstChild("note").InnerText(), "<raw> and bold");
  EXPECT_EQ(children[2].FirstChild("ID").InnerText(), "  spaced  ");
  EXPECT_TRUE(children[0].FirstChild("id").IsNone());  // names are case-sensitive
  EXPECT_EQ(children[1].InnerText(), "");
}

TEST(Xml, ElementsOutliveTheirDocumentObject) {
  engine::XmlElement item;
  {
    auto doc = engine::XmlDocument::Parse("<a><b>kept</b></a>");
    ASSERT_TRUE(doc.has_value());
    item = doc->DocumentElement().FirstChild("b");
  }
  EXPECT_EQ(item.InnerText(), "kept");
}

TEST(Xml, MalformedTextGivesNoDocument) {
  for (const char* bad : {"", "<a>", "<a></b>", "not xml at all", "<a x='1></a>"}) {
    std::string error;
    EXPECT_FALSE(engine::XmlDocument::Parse(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Xml, NoneElementIsEmpty) {
  engine::XmlElement none;
  EXPECT_TRUE(none.IsNone());
  EXPECT_FALSE(static_cast<bool>(none));
  EXPECT_EQ(none.Name(), "");
  EXPECT_TRUE(none.ChildElements().empty());
  EXPECT_TRUE(none.FirstChild("x").IsNone());
  EXPECT_EQ(none.InnerText(), "");
}

}  // namespace

namespace {

std::string NestedElements(int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

TEST(Xml, ParsingIsBoundedInDepthSizeAndNodes) {
  engine::XmlLimits limits;
  limits.maxDepth = 4;
  limits.maxNodes = 6;
  limits.maxBytes = 100;
  struct Case {
    std::string text;
    const char* error;  // null: parses
  };
  // clang-format off
  const Case cases[] = {
      {NestedElements(4, "x"), nullptr},           // the text node is the fourth level below the root
      {NestedElements(5, "x"), "nested deeper than 4 levels"},
      {"<r><a/><b/><c/><d/><e/></r>", nullptr},
      {"<r><a/><b/><c/><d/><e/><f/></r>", "more than 6 nodes"},
      {"<r>" + std::string(100, ' ') + "</r>", "more than 100"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto doc = engine::XmlDocument::Parse(c.text, &error, limits);
    if (c.error == nullptr) {
      EXPECT_TRUE(doc.has_value()) << error;
    } else {
      EXPECT_FALSE(doc.has_value());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // Deep nesting is refused by default, and reading text never recurses, however deep it is.
  std::string error;
  EXPECT_FALSE(engine::XmlDocument::Parse(NestedElements(100'000, "x"), &error).has_value());
  EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
  limits = engine::XmlLimits{};
  limits.maxDepth = 200'000;
  const auto deep = engine::XmlDocument::Parse("<r>1" + NestedElements(100'000, "2") + "3</r>", &error, limits);
  ASSERT_TRUE(deep.has_value()) << error;
  EXPECT_EQ(deep->DocumentElement().InnerText(), "123");
}

}  // namespace
