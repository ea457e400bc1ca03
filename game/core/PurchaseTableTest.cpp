/*
 * Checks how CommonUtil::ReadXmlData turns Purchase.xml into a table, covering row order, child
 * order, faulty input and number formats. The fixture points an engine at fresh temporary folders;
 * a test writes the file there, calls ReadXmlData and then looks at PurchaseItems. Both are static
 * calls on one table that each read replaces, so a test must read again after every write. The
 * last test does without the fixture and compares the game's own table with a fixed list of
 * products.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/core/CommonUtil.h"
#include "testing/HeadlessWorld.h"
#include "testing/TempDir.h"

namespace {

using orvane::CommonUtil;

// An engine whose content folder holds only the purchase table a test writes.
class PurchaseTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    options.dataDir = data_.Path();
    options.assetsDir = assets_.Path();
    engine_ = std::make_unique<engine::Engine>(options);
  }
  void TearDown() override {
    // The engine goes while its two folders still exist, since the members are destroyed only
    // after TearDown.
    engine_.reset();
    engine::Settings::Reload();  // the settings cache may have been filled from the empty folder
  }

  // Truncating lets a test write a second table over the first, and the stream closes on return,
  // so the text is on disk before ReadXmlData runs.
  void WriteTable(const std::string& xml) {
    std::ofstream out(assets_.Path() / "Purchase.xml", std::ios::binary | std::ios::trunc);
    out << xml;
  }
  // The values go in unescaped and unchecked, so a test can pass padded, empty or malformed
  // numbers.
  static std::string Row(const std::string& id, const std::string& code, const std::string& price,
                         const std::string& desc = "d") {
    return "<feeinfo><ID>" + id + "</ID><code>" + code + "</code><price>" + price + "</price><desc>" + desc +
           "</desc></feeinfo>";
  }

  testing_support::TempDir data_{"orvane-purchase-data"};
  testing_support::TempDir assets_{"orvane-purchase-assets"};
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(PurchaseTableTest, ReadsRowsInDocumentOrder) {
  WriteTable("<?xml version=\"1.0\"?>\n<data>\n  <!-- gold -->\n" + Row("orvane.gold500", "15", "18.00", "500") +
             "\n  <note>skipped</note>\n" + Row("orvane.gold150", "10", " 6.5 ", "150") + "\n</data>");
  CommonUtil::ReadXmlData();
  const auto& table = CommonUtil::PurchaseItems();
  // ASSERT rather than EXPECT, because begin() is dereferenced next and an empty table has no
  // first row.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.begin()->first, "orvane.gold500");
  const orvane::PurchaseItem& gold150 = table.at("orvane.gold150");
  EXPECT_EQ(gold150.ID, "orvane.gold150");
  EXPECT_EQ(gold150.Code, 10);
  EXPECT_FLOAT_EQ(gold150.Price, 6.5f);
  EXPECT_EQ(gold150.Desc, "150");
  EXPECT_FLOAT_EQ(table.at("orvane.gold500").Price, 18.0f);
}

// Children are found by name, not position. Where one occurs twice the first wins: code 220 is
// kept over 999, and "first" over "second".
TEST_F(PurchaseTableTest, ChildrenInAnyOrderAndTheFirstOfTwinsCounts) {
  WriteTable(
      "<data><feeinfo><desc>reversed</desc><price>12.00</price><code>205</code><ID>orvane.removeadsoffer</ID>"
      "</feeinfo><feeinfo><ID>orvane.piggybank</ID><code>220</code><code>999</code><price>18</price>"
      "<desc>first</desc><desc>second</desc></feeinfo></data>");
  CommonUtil::ReadXmlData();
  const auto& table = CommonUtil::PurchaseItems();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at("orvane.removeadsoffer").Code, 205);
  EXPECT_FLOAT_EQ(table.at("orvane.removeadsoffer").Price, 12.0f);
  EXPECT_EQ(table.at("orvane.removeadsoffer").Desc, "reversed");
  EXPECT_EQ(table.at("orvane.piggybank").Code, 220);
  EXPECT_EQ(table.at("orvane.piggybank").Desc, "first");
}

// A well-formed document without usable rows is no error: the first case holds a valid row, but
// under a root other than data, so it is not read.
TEST_F(PurchaseTableTest, OtherRootOrEmptyRootGivesAnEmptyTable) {
  for (const std::string& xml : {"<table>" + Row("a", "1", "1") + "</table>", std::string("<data/>"),
                                 std::string("<data><!-- none --></data>")}) {
    WriteTable(xml);
    EXPECT_NO_THROW(CommonUtil::ReadXmlData()) << xml;
    EXPECT_TRUE(CommonUtil::PurchaseItems().empty()) << xml;
  }
}

// The second read leaves only c: rows a and b are dropped, not merged with the new ones.
TEST_F(PurchaseTableTest, ReadingAgainReplacesTheTable) {
  WriteTable("<data>" + Row("a", "1", "1") + Row("b", "2", "2") + "</data>");
  CommonUtil::ReadXmlData();
  WriteTable("<data>" + Row("c", "3", "3") + "</data>");
  CommonUtil::ReadXmlData();
  const auto& table = CommonUtil::PurchaseItems();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.begin()->first, "c");
}

// Each faulty row stands between a good one and a later one. The read must throw, keep "good" and
// never reach "later", which leaves exactly one row. The number 2147483648 is one more than a
// 32-bit signed integer can hold, and "twin" fails because its code 1 is already taken by "good".
TEST_F(PurchaseTableTest, FaultyRowStopsTheReadingAndKeepsEarlierRows) {
  const std::string faulty[] = {
      "<feeinfo><ID>x</ID><code>1</code><price>1</price></feeinfo>",         // no desc
      "<feeinfo><id>x</id><code>1</code><price>1</price><desc/></feeinfo>",  // names are case-sensitive
      Row("x", "12a", "1"),
      Row("x", "4.0", "1"),
      Row("x", "2147483648", "1"),
      Row("x", "1", "six"),
      Row("x", "1", ""),
      Row("x", "1", "1e39"),  // beyond a float
      Row("x", "1", "NaN"),
      Row("good", "9", "9"),  // the ID again
      Row("twin", "1", "9"),  // the code again
  };
  for (const std::string& bad : faulty) {
    WriteTable("<data>" + Row("good", "1", "1") + bad + Row("later", "2", "2") + "</data>");
    EXPECT_THROW(CommonUtil::ReadXmlData(), std::runtime_error) << bad;
    const auto& table = CommonUtil::PurchaseItems();
    ASSERT_EQ(table.size(), 1u) << bad;
    // For the repeated ID this shows that the first row survives: its code is still 1, not the 9
    // of the second.
    EXPECT_EQ(table.at("good").Code, 1) << bad;
  }
}

// Nothing has been written before the first read, so the file does not exist; the second read
// finds one whose tags are never closed.
TEST_F(PurchaseTableTest, MissingOrMalformedResourceIsAnError) {
  EXPECT_THROW(CommonUtil::ReadXmlData(), std::runtime_error);
  EXPECT_TRUE(CommonUtil::PurchaseItems().empty());
  WriteTable("<data><feeinfo>");
  EXPECT_THROW(CommonUtil::ReadXmlData(), std::runtime_error);
}

TEST_F(PurchaseTableTest, PricesIgnoreTheDeviceNumberFormat) {
  // A device set to a culture with a decimal comma must still read "6.00" as six.
  bool commaLocale = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    // A locale can be installed under its name and still not use a comma, so the decimal point
    // itself is checked before the search stops.
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      // The C locale is already switched here. The C++ one is set as well, since streams follow
      // it, but the std::locale constructor throws for a name it does not know, and the test can
      // go on without it.
      try {
        std::locale::global(std::locale(name));
      } catch (...) {
      }
      commaLocale = true;
      break;
    }
  }
  // In "1,018.50" the comma groups thousands, so the price is 1018.5 whatever the locale says.
  WriteTable("<data>" + Row("orvane.gold150", "10", "6.00") + Row("orvane.gold500", "15", "1,018.50") + "</data>");
  CommonUtil::ReadXmlData();
  // Both locales are put back before the checks, so that later tests in the process do not inherit
  // the comma.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  EXPECT_FLOAT_EQ(CommonUtil::PurchaseItems().at("orvane.gold150").Price, 6.0f);
  EXPECT_FLOAT_EQ(CommonUtil::PurchaseItems().at("orvane.gold500").Price, 1018.5f);
  if (!commaLocale)
    GTEST_SKIP()
        << "no comma-decimal locale is installed (scripts/setup generates de_DE.UTF-8); the parser alone was checked";
}

// The table shipped with the game covers the store catalogue, and each pay code is the number of
// the product type it sells.
TEST(ShippedPurchaseTable, CoversTheCatalogue) {
  testing_support::HeadlessWorld world;
  CommonUtil::ReadXmlData();
  const auto& table = CommonUtil::PurchaseItems();
  // clang-format off
  const std::pair<const char*, int> products[] = {
      {"orvane.gold150", 10},           {"orvane.gold500", 15},          {"orvane.gold1000", 20},
      {"orvane.gold2000", 25},          {"orvane.gold4000", 30},         {"orvane.gold8000", 35},
      {"orvane.beginnerbundle", 100},   {"orvane.masterbundle", 105},    {"orvane.superbundle", 110},
      {"orvane.megabundle", 115},       {"orvane.giantbundle", 120},     {"orvane.legendarybundle", 125},
      {"orvane.removeads", 200},        {"orvane.removeadsoffer", 205},  {"orvane.piggybank", 220},
      {"orvane.specialdayoffer", 230},  {"orvane.incrementaloffer1", 231}, {"orvane.incrementaloffer2", 232},
      {"orvane.incrementaloffer3", 233}, {"orvane.incrementaloffer4", 234}, {"orvane.incrementaloffer8", 238},
      {"orvane.incrementaloffer9", 239}, {"orvane.incrementaloffer10", 240}, {"orvane.incrementaloffer11", 241},
  };
  // clang-format on
  ASSERT_EQ(table.size(), std::size(products));
  // The table iterates in file order, so walking both lists by one index checks the order too. The
  // size assertion above keeps the index inside the array.
  std::size_t i = 0;
  for (const auto& [id, code] : table) {
    EXPECT_EQ(id, products[i].first);
    EXPECT_EQ(code.Code, products[i].second) << id;
    EXPECT_GT(code.Price, 0.0f) << id;
    ++i;
  }
  EXPECT_FLOAT_EQ(table.at("orvane.beginnerbundle").Price, 6.0f);
}

}  // namespace
