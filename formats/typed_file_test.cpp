#include "formats/typed_file.h"

#include <gtest/gtest.h>

#include <set>

#include "formats/financial.h"
#include "formats/format_test_util.h"
#include "formats/gl_files.h"
#include "formats/gl_transfer.h"
#include "formats/projection.h"
#include "formats/recipe.h"
#include "formats/store_params.h"

namespace kv {
namespace {

using testing::DataDir;
using testing::errorNumberOf;

// Holds pointers to the layouts, which are used by identity and not copied.
const std::vector<const Layout*>& familyLayouts() {
  static const std::vector<const Layout*> layouts = {
      &weeklyProjectionLayout(), &averagesLayout(),         &volumeHistoryLayout(),
      &fryerAveragesLayout(),    &recipeLayout(),           &batchRecipeLayout(),
      &subRecipeLayout(),        &storeParamsLayout(),      &dailyFinancialLayout(),
      &transferAccountLayout(),  &glCompanyControlLayout(), &glUserControlLayout(),
      &glBatchHeaderLayout(),    &glBatchDetailLayout(),
  };
  return layouts;
}

TEST(FamilyLayouts, AreRegisteredAndFoundByName) {
  // An equal copy would not pass: the lookup must return the very object that the layout function
  // returns.
  for (const Layout* l : familyLayouts()) EXPECT_EQ(findLayout(l->name), l) << l->name;
}

// The names vary in more than the family: one is in lower case, one carries a directory, and the
// extensions differ, yet each must lead to its layout.
TEST(FamilyLayouts, FileNamesLeadToTheirLayouts) {
  static const struct {
    const char* file;
    const Layout& layout;
  } cases[] = {
      {"KVDPROJ.001", weeklyProjectionLayout()}, {"kvdavg.002", averagesLayout()},
      {"KVDAYSTK.001", volumeHistoryLayout()},   {"KVDFDAVG.001", fryerAveragesLayout()},
      {"KVDRECP.001", recipeLayout()},           {"KVDBRECP.001", batchRecipeLayout()},
      {"KVDSRECP.001", subRecipeLayout()},       {"/data/KVDPCT", storeParamsLayout()},
      {"KVDFIN.001", dailyFinancialLayout()},    {"KVDDFINA.001", transferAccountLayout()},
      {"GLW000", glCompanyControlLayout()},      {"GLD000.007", glUserControlLayout()},
  };
  for (const auto& c : cases) EXPECT_EQ(layoutForFile(c.file), &c.layout) << c.file;
}

TEST(TypedFile, BytesPastTheEndReadAsTheFill) {
  DataDir d;
  d.put("KVDPROJ.001", std::string(180, 'x') + "07");  // one record and two bytes of the next
  ProjectionFile zeros = openFile<ProjectionDay>(currentInstallation());
  EXPECT_EQ(zeros.read(1).rec.bytes(), std::vector<uint8_t>(180, 'x'));
  std::vector<uint8_t> partial(180, 0);
  partial[0] = '0';
  partial[1] = '7';
  EXPECT_EQ(zeros.read(2).rec.bytes(), partial);
  EXPECT_EQ(zeros.read(9).rec.bytes(), std::vector<uint8_t>(180, 0));

  TypedFile<StoreParams> blanks(storeParamsLayout());
  blanks.open(currentInstallation());
  EXPECT_EQ(blanks.read(3).rec.bytes(), std::vector<uint8_t>(128, ' '));
  EXPECT_EQ(errorNumberOf([&] { zeros.read(0); }), err::kBadRecordNumber);
}

TEST(TypedFile, WritingPastTheEndFillsTheGapWithFillRecords) {
  DataDir d;
  d.put("KVDAVG.001", "AB");  // a partial first record
  AveragesFile file = openFile<Averages>(currentInstallation());
  HourlyVolumes v;
  v.setTrans(1, 7);
  file.write(3, v);
  const std::string bytes = d.get("KVDAVG.001");
  ASSERT_EQ(bytes.size(), 3u * 256);
  EXPECT_EQ(bytes.substr(0, 2), "AB");
  EXPECT_EQ(bytes.substr(2, 2 * 256 - 2), std::string(2 * 256 - 2, '\0'));
  EXPECT_EQ(file.read(3).trans(1), 7);
  EXPECT_EQ(file.read(2).trans(1), 0);  // not the 8224 of a blank record
}

TEST(TypedFile, RefusesARecordOfAnotherLength) {
  DataDir d;
  ProjectionFile file = openFile<ProjectionDay>(currentInstallation());
  ProjectionDay day;
  day.rec.bytes().resize(100);
  EXPECT_EQ(errorNumberOf([&] { file.write(1, day); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([&] { file.write(0, ProjectionDay()); }), err::kBadRecordNumber);
}

// Files that share one record type are told apart by their family: each opens its own file.
TEST(OpenFile, FamiliesOfOneRecordTypeOpenTheirOwnFiles) {
  DataDir d;
  HourlyVolumes v;
  v.setTrans(1, 5);
  openFile<VolumeHistory>(currentInstallation()).write(1, v);
  openFile<SubRecipes>(currentInstallation()).write(2, RecipeRecord(Record(subRecipeLayout())));
  EXPECT_EQ(d.get("KVDAYSTK.001").size(), 256u);
  EXPECT_EQ(d.get("KVDSRECP.001").size(), 2 * subRecipeLayout().recordLength + 0u);
  EXPECT_FALSE(d.has("KVDAVG.001"));
  EXPECT_FALSE(d.has("KVDRECP.001"));
  EXPECT_EQ(openFile<VolumeHistory>(currentInstallation()).read(1).trans(1), 5);
}

TEST(OpenFile, AStagedFileChangesTheFamilysFileOnlyAtTheCommit) {
  DataDir d;
  d.put("KVDFIN.001", "");
  SaveSet save;
  FinancialFile staged = openStagedFile<FinancialDay>(save, currentInstallation());
  FinancialDay day;
  day.setDate(2026, 12, 31);
  staged.write(1, day);
  staged.close();
  EXPECT_EQ(d.get("KVDFIN.001"), "");
  save.commit();
  EXPECT_EQ(openFile<FinancialDay>(currentInstallation()).read(1).rec.bytes(), day.rec.bytes());
}

}  // namespace
}  // namespace kv
