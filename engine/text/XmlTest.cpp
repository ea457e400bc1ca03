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
