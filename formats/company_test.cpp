/*
 * Checks the field table of the company layout and what readCompany() returns from a file of known
 * bytes and from a directory without one.
 */
#include "formats/company.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;

TEST(CompanyLayout, FieldTable) {
  testing::expectFields(companyLayout(), {
                                             {"CompanyName", 0, 30, Enc::TextLeft},
                                             {"Unused30", 30, 111, Enc::Raw},
                                             {"ModeFlag", 141, 1, Enc::TextLeft},
                                             {"Unused142", 142, 114, Enc::Raw},
                                         });
  EXPECT_EQ(companyLayout().recordLength, 256);
  EXPECT_STREQ(companyLayout().baseName, "KVD010");
}

TEST(CompanyRecord, NameAndModeFromRecordOne) {
  static const struct {
    const char* flag;
    bool projection;
  } cases[] = {{"P", true}, {"p", false}, {"O", false}, {" ", false}};
  for (const auto& c : cases) {
    DataDir dir;
    // Record 1 is filled with # so that reading a neighbouring byte shows, and record 2 carries P,
    // so projection mode for the other flags would mean that the wrong record was read. Lower-case
    // p counts as order mode.
    dir.put(
        "KVD010",
        Bytes(256, '#').put(0, Bytes(30).put(0, "KVT  FOODS INC").str()).put(141, c.flag).str() +
            Bytes(256).put(0, "SECOND RECORD").put(141, "P").str());
    const CompanyRecord company = readCompany(currentInstallation());
    EXPECT_EQ(company.companyName(), "KVT  FOODS INC");
    EXPECT_EQ(company.modeFlag(), c.flag);
    EXPECT_EQ(company.projectionMode(), c.projection) << c.flag;
  }
}

TEST(CompanyRecord, AMissingFileGivesAnEmptyNameAndOrderMode) {
  DataDir dir;
  const CompanyRecord company = readCompany(currentInstallation());
  EXPECT_EQ(company.companyName(), "");
  EXPECT_FALSE(company.projectionMode());
  // The name must come back with no blanks at all; padding to its 30 characters would push the
  // rest of the line to the right.
  EXPECT_EQ(company.companyName() + " - " + "  001-MAIN ST", " -   001-MAIN ST");
}

}  // namespace
}  // namespace kv
