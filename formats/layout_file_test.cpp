#include "formats/layout_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/format_test_util.h"
#include "formats/inventory.h"
#include "formats/labor.h"
#include "formats/projection.h"
#include "formats/store.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::slice;

TEST(LayoutTables, FileNamesFindTheirLayouts) {
  static const struct {
    const char* file;
    const char* layout;
  } cases[] = {
      {"KVD050", "store"},
      {"KVDINVT.001", "inventory"},
      {"kvdvend", "vendor"},
      {"KVD410", "category"},
      {"KVDEMP.001", "labortable"},
      {"KVDFIXED.002", "fixedhours"},
      {"KVDITEM.001", "salesitem"},
      {"KVDRING.001", "ring"},
      {"labstd.001", "labstd"},
      {"KVDPREP.001", "preptask"},
      {"/data/KVD010", "company"},
      // The accounting package's files carry their code straight after the base.
      {"GLW100.T01", "gl-batch-header"},
      {"glw101.t01", "gl-batch-detail"},
  };
  for (const auto& c : cases) {
    const Layout* l = layoutForFile(c.file);
    ASSERT_NE(l, nullptr) << c.file;
    EXPECT_STREQ(l->name, c.layout) << c.file;
  }
}

TEST(LayoutFileName, SharedPerStoreAndCurrentDirectory) {
  DataDir dir;
  EXPECT_EQ(layoutFileName(storeLayout(), currentInstallation()), dir.path() + "/KVD050");
  EXPECT_EQ(layoutFileName(inventoryItemLayout(), currentInstallation()),
            dir.path() + "/KVDINVT.001");
  EXPECT_EQ(layoutFileName(laborStandardsLayout(), currentInstallation()), "labstd.001");
}

TEST(LayoutFileName, RefusesAStoreNumberThatLeavesTheDirectory) {
  DataDir dir;
  for (const char* storeNo : {"../x", "a/b", ".."}) {
    common.StoreNo = storeNo;
    EXPECT_EQ(errorNumberOf([] { layoutFileName(inventoryItemLayout(), currentInstallation()); }),
              err::kBadFileName)
        << storeNo;
    EXPECT_EQ(errorNumberOf([] { layoutFileName(laborStandardsLayout(), currentInstallation()); }),
              err::kBadFileName)
        << storeNo;
  }
}

TEST(LayoutFile, BytesBeyondTheEndReadAsTheLayoutsFill) {
  DataDir dir;
  // Two whole records of 12 bytes and 5 bytes of a third: numbers of the labor standards read
  // zeros beyond the end.
  dir.put("labstd.001", std::string(12, 'a') + std::string(12, 'b') + "ccccc");
  LayoutFile f = openLayoutFile(laborStandardsLayout(), currentInstallation());
  EXPECT_EQ(f.wholeRecords(), 2);
  EXPECT_EQ(bytesOf(f.read(2)), std::string(12, 'b'));
  EXPECT_EQ(bytesOf(f.read(3)), "ccccc" + std::string(7, '\0'));
  EXPECT_EQ(bytesOf(f.read(4)), std::string(12, '\0'));
  // The store control file is text: blanks.
  LayoutFile stores = openLayoutFile(storeLayout(), currentInstallation());
  EXPECT_EQ(bytesOf(stores.read(1)),
            std::string(static_cast<size_t>(storeLayout().recordLength), ' '));
}

TEST(LayoutFile, ZeroNumbersFillIsZeroNumbersInBlanks) {
  // The system definitions record: its numbers zero, the work station names and the bytes of
  // no field blank.
  const Record empty = emptyRecord(systemDefinitionsLayout());
  EXPECT_EQ(slice(empty, 0, 2), std::string(2, '\0'));       // WorkStationCount
  EXPECT_EQ(slice(empty, 2, 20), std::string(20, ' '));      // WorkStationName1
  EXPECT_EQ(slice(empty, 126, 1), " ");                      // VolumeMeasure
  EXPECT_EQ(slice(empty, 127, 4), std::string(4, '\0'));     // CrewRate
  EXPECT_EQ(slice(empty, 139, 169), std::string(169, ' '));  // not used
  EXPECT_EQ(bytesOf(emptyRecord(weeklyProjectionLayout())), std::string(180, '\0'));
}

TEST(LayoutFile, AWritePastTheEndCompletesTheFileWithFillRecords) {
  DataDir dir;
  dir.put("labstd.001", "ccccc");
  LayoutFile f = openLayoutFile(laborStandardsLayout(), currentInstallation());
  f.write(3, Bytes(12, 'x').record(laborStandardsLayout()));
  f.close();
  EXPECT_EQ(dir.get("labstd.001"), "ccccc" + std::string(19, '\0') + std::string(12, 'x'));
  // A record of another length is refused, not cut.
  LayoutFile g = openLayoutFile(laborStandardsLayout(), currentInstallation());
  const Record other(storeLayout());
  EXPECT_EQ(errorNumberOf([&] { g.write(1, other); }), err::kIllegalFunctionCall);
}

TEST(LayoutFile, WriteExtendsAndRewritesWholeRecords) {
  DataDir dir;
  LayoutFile f(laborStandardsLayout());
  f.open(currentInstallation());
  f.write(1, Bytes(12, 'x').record(laborStandardsLayout()));
  f.write(3, Bytes(12, 'y').record(laborStandardsLayout()));
  f.close();
  // The record skipped over is a fill record: zero numbers, where blanks would read as a tiny
  // efficiency.
  EXPECT_EQ(dir.get("labstd.001"),
            std::string(12, 'x') + std::string(12, '\0') + std::string(12, 'y'));
}

// A run of records written at once leaves the file as the same records written one by one:
// over whole records, over a partial last one, and past the end (the gap takes fill records).
TEST(LayoutFile, RecordsWrittenAtOnceAreTheBytesOfOneWriteEach) {
  const Layout& layout = laborStandardsLayout();
  struct Case {
    std::string before;
    long first;
    int records;
  } cases[] = {{std::string(36, 'a'), 2, 2}, {"ccccc", 1, 3}, {"ccccc", 4, 2}, {"", 1, 1}};
  for (const Case& c : cases) {
    std::vector<Record> recs;
    for (int i = 0; i < c.records; ++i) recs.push_back(Bytes(12, char('p' + i)).record(layout));
    DataDir dir;
    dir.put("labstd.001", c.before);
    LayoutFile one = openLayoutFile(layout, currentInstallation());
    for (int i = 0; i < c.records; ++i) one.write(c.first + i, recs[i]);
    one.close();
    const std::string oneByOne = dir.get("labstd.001");
    dir.put("labstd.001", c.before);
    LayoutFile all = openLayoutFile(layout, currentInstallation());
    all.writeRecords(c.first, recs);
    EXPECT_EQ(bytesOf(all.read(c.first + c.records - 1)), bytesOf(recs.back())) << c.before;
    all.close();
    EXPECT_EQ(dir.get("labstd.001"), oneByOne) << c.before << " " << c.first;
  }
  DataDir dir;
  dir.put("labstd.001", "ccccc");
  LayoutFile f = openLayoutFile(layout, currentInstallation());
  f.writeRecords(3, {Bytes(12, 'x').record(layout), Bytes(12, 'y').record(layout)});
  f.close();
  EXPECT_EQ(dir.get("labstd.001"), "ccccc" + std::string(19, '\0') + std::string(12, 'x') +
                                       std::string(12, 'y'));
  // Nothing is written for a record of another length or a record number below 1.
  LayoutFile g = openLayoutFile(layout, currentInstallation());
  EXPECT_EQ(errorNumberOf([&] { g.writeRecords(5, {Bytes(12, 'x').record(layout), Record(storeLayout())}); }),
            err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([&] { g.writeRecords(0, {Bytes(12, 'x').record(layout)}); }),
            err::kBadRecordNumber);
  g.close();
  EXPECT_EQ(dir.get("labstd.001").size(), 48u);
}

}  // namespace
}  // namespace kv
