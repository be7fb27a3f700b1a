/*
 * Checks how order files are named, which letter is chosen when some files already exist, and how
 * the page headings are laid out. The file tests run in a data folder filled for the case at hand
 * and compare what is chosen with what was put there. The heading test compares finished lines
 * character by character, so a changed template shows up as a failed text.
 */
#include "KV0204/order_report.h"

#include <gtest/gtest.h>

#include "common/common_block.h"
#include "common/run_error.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

// The three store numbers cover the cut to two characters ("001" and "123") and a number too short
// to be cut ("7").
TEST(OrderFile, NameFromVendorDateKindAndStore) {
  static const struct {
    char letter;
    const char* vendor;
    const char* month;
    const char* day;
    char kind;
    const char* store;
    const char* name;
  } cases[] = {
      {'A', "PYA", "12", "21", 'P', "001", "APYA1221.P01"},
      {'C', "MDC", "01", "05", 'Y', "123", "CMDC0105.Y23"},
      {'B', "PYA", "12", "21", 'O', "7", "BPYA1221.O7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(orderFileName(c.letter, c.vendor, c.month, c.day, c.kind, c.store), c.name);
}

// The expected names end in 01, so the test depends on the store number in the common block ending
// in 01.
TEST(OrderFile, TheFirstFreeLetter) {
  static const struct {
    const char* what;
    std::vector<std::pair<const char*, std::string>> present;
    bool interface;
    const char* chosen;
    const char* freeReserved;  // the free "O" file the save removes
  } cases[] = {
      {"none yet", {}, false, "APYA1222.P01", ""},
      {"A and B taken",
       {{"APYA1222.P01", "x\r\n"}, {"BPYA1222.P01", "y\r\n"}},
       false,
       "CPYA1222.P01",
       ""},
      {"a file of one byte is free", {{"APYA1222.P01", "\x1A"}}, false, "APYA1222.P01", ""},
      {"another day's order", {{"APYA1221.P01", "x\r\n"}}, false, "APYA1222.P01", ""},
      {"interface: kind Y", {{"APYA1222.P01", "x\r\n"}}, true, "APYA1222.Y01", ""},
      {"interface: a reserved O name takes the letter",
       {{"APYA1222.O01", "x\r\n"}},
       true,
       "BPYA1222.Y01",
       ""},
      {"interface: an empty O file is removed by the save",
       {{"APYA1222.O01", ""}},
       true,
       "APYA1222.Y01",
       "APYA1222.O01"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, or the files of one case would take letters in the next.
    testing::DataDir dir;
    for (const auto& [name, bytes] : c.present) dir.put(name, bytes);
    const OrderFileChoice choice = chooseOrderFile("PYA", "12", "22", c.interface);
    EXPECT_EQ(choice.path, dir.file(c.chosen)) << c.what;
    // An empty expected name means that no O file is reported, so it is compared as empty text and
    // not turned into a path.
    EXPECT_EQ(choice.freeReserved, *c.freeReserved ? dir.file(c.freeReserved) : "") << c.what;
    // Choosing changes nothing: an order stopped before its save leaves no file behind.
    bool chosenWasThere = false;
    for (const auto& [name, bytes] : c.present) {
      EXPECT_TRUE(dir.has(name)) << c.what << ": " << name;
      chosenWasThere = chosenWasThere || name == std::string(c.chosen);
    }
    // The chosen file may exist afterwards only if the case put it there, as the one-byte file
    // does.
    EXPECT_EQ(dir.has(c.chosen), chosenWasThere) << c.what;
  }
}

TEST(OrderFile, AllLettersTaken) {
  testing::DataDir dir;
  // Two bytes is the shortest length that makes a letter count as taken.
  for (char l = 'A'; l <= 'Z'; ++l) dir.put(std::string(1, l) + "PYA1222.P01", "xx");
  EXPECT_EQ(testing::errorNumberOf([] { chooseOrderFile("PYA", "12", "22", false); }), 67);
}

TEST(OrderReportHeading, FirstAndLaterPages) {
  OrderHeading h;
  h.processDate = "12/22/2026";
  // The leading spaces belong to the name and must come through to the title line.
  h.storeName = "  001-MAPLE AVENUE";
  h.begin[0] = "12", h.begin[1] = "22", h.begin[2] = "26";
  h.end[0] = "01", h.end[1] = "04", h.end[2] = "27";
  h.addDays = 3;
  h.vendorCode = "PYA";
  h.vendorName = "PELHAM YARDS FOODS";
  h.address = "2200 DISTRIBUTION PKWY";
  h.cityStateZip = "STRONGSVILLE, OH 44136";
  h.contact = "RAY OKAFOR";
  const std::vector<std::string> first = firstHeading(h, 1);
  ASSERT_EQ(first.size(), 11u);
  EXPECT_EQ(first[0],
            "Process date 12/22/2026              INVENTORY ORDER           Store   001-MAPLE "
            "AVENUE           Page  1");
  EXPECT_EQ(first[1],
            "Projection is for 12/22/26 thru 01/04/27 allowing for  3 day(s) additional supply");
  EXPECT_EQ(first[2], "Vendor code........ PYA");
  // The field is 30 characters wide, so the 18 characters of the name are followed by 12 spaces.
  EXPECT_EQ(first[3], "Vendor name........  PELHAM YARDS FOODS            ");
  EXPECT_EQ(first[6], "Contact............  RAY OKAFOR                    ");
  EXPECT_EQ(first[7], std::string(124, '='));
  EXPECT_EQ(first[8].substr(first[8].size() - 12), "    Extended");
  EXPECT_EQ(first[9].substr(first[9].size() - 12), "       Cost ");

  // The same heading is switched to a day-first projection while its date parts stay month first,
  // so the swap in the expected period line comes from the formatting alone.
  h.orderMode = false;
  h.dayFirst = true;
  h.processDate = "22-12-2026";
  // A two-digit page fills both places of the page field, where page 1 above is padded with a
  // space.
  const std::vector<std::string> later = continuationHeading(h, 12);
  ASSERT_EQ(later.size(), 6u);
  EXPECT_EQ(later[0],
            "Process date 22-12-2026             INVENTORY PROJECTION       Store   001-MAPLE "
            "AVENUE           Page 12");
  EXPECT_EQ(later[1],
            "Projection is for 22-12-26 thru 04-01-27 allowing for  3 day(s) additional supply");
  // In projection mode the line ends at "Last", without the extended cost head.
  EXPECT_EQ(later[3],
            "Item    Item                  Vendor                        Projected      On      "
            "   On       Quantity     Last");
  // The column heads stand between two equal rules.
  EXPECT_EQ(later[2], later[5]);
}

}  // namespace
}  // namespace kv
