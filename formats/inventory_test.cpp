/*
 * Checks the byte layouts of inventory item, vendor and category records and the code that reads,
 * changes and stores them. Item tests start from itemBytes or newBlankItem, then compare
 * accessors, setters, blankItem and resetCycle with raw slices of the record; the filler and
 * distinct values in itemBytes reveal which bytes a call read or touched. The vendor lookup and
 * category file tests work on whole files: a DataDir comes first, because the LayoutFile opened
 * through currentInstallation must find its contents there.
 */
#include "formats/inventory.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::hexOf;
using testing::mbf;
using testing::slice;

// ---- Item layout -----------------------------------------------------------------------------

TEST(InventoryItemLayout, FieldTable) {
  // Runs of like fields are given by their first and last member, so a wrong width or run length
  // shows up as a shifted offset: three vendor codes of 3 bytes from 18 put the third at 24. The
  // six count blocks are sampled at a few places.
  testing::expectFields(inventoryItemLayout(), {
                                                   {"Description", 0, 18, Enc::TextLeft},
                                                   {"VendorCode1", 18, 3, Enc::TextLeft},
                                                   {"VendorCode3", 24, 3, Enc::TextLeft},
                                                   {"StockNo1", 27, 6, Enc::TextLeft},
                                                   {"StockNo3", 39, 6, Enc::TextLeft},
                                                   {"PurchasePrice1", 45, 4, Enc::MbfSingle},
                                                   {"PurchasePrice3", 53, 4, Enc::MbfSingle},
                                                   {"PurchaseUnit1", 57, 2, Enc::TextLeft},
                                                   {"PurchaseUnit3", 61, 2, Enc::TextLeft},
                                                   {"PackageSize1", 63, 4, Enc::MbfSingle},
                                                   {"PackageSize3", 71, 4, Enc::MbfSingle},
                                                   {"CountingUnit", 75, 2, Enc::TextLeft},
                                                   {"ServingUnit", 77, 2, Enc::TextLeft},
                                                   {"ServingsPerCount", 79, 4, Enc::MbfSingle},
                                                   {"OnOrder", 83, 4, Enc::MbfSingle},
                                                   {"OrderQty", 87, 4, Enc::MbfSingle},
                                                   {"UsageReplacement", 91, 4, Enc::MbfSingle},
                                                   {"OrderedUnit", 95, 2, Enc::TextLeft},
                                                   {"PostingInterval", 97, 5, Enc::TextLeft},
                                                   {"Category", 102, 1, Enc::TextLeft},
                                                   {"Text103", 103, 4, Enc::TextLeft},
                                                   {"Text107", 107, 5, Enc::TextLeft},
                                                   {"Cycle1", 112, 4, Enc::MbfSingle},
                                                   {"Cycle4", 124, 4, Enc::MbfSingle},
                                                   {"OnHand", 128, 4, Enc::MbfSingle},
                                                   {"ProjectedUsage", 132, 4, Enc::MbfSingle},
                                                   {"KeptQuantity", 136, 4, Enc::MbfSingle},
                                                   {"B1BeginCount", 140, 4, Enc::MbfSingle},
                                                   {"B1EndCount", 144, 4, Enc::MbfSingle},
                                                   {"B1Posted", 172, 4, Enc::MbfSingle},
                                                   {"B2BeginCount", 176, 4, Enc::MbfSingle},
                                                   {"B3BeginCount", 212, 4, Enc::MbfSingle},
                                                   {"B6BeginCount", 320, 4, Enc::MbfSingle},
                                                   {"B6RawWaste", 340, 4, Enc::MbfSingle},
                                                   {"PrepUsage1", 344, 4, Enc::MbfSingle},
                                                   {"PrepUsage7", 368, 4, Enc::MbfSingle},
                                                   {"Unused372", 372, 8, Enc::Raw},
                                               });
  EXPECT_EQ(inventoryItemLayout().recordLength, 380);
  // 85 numbered fields, 7 PrepUsage fields and the unused tail make 93. The total catches a field
  // added or dropped among those the table does not list.
  EXPECT_EQ(inventoryItemLayout().fields.size(), 93u);
}

// Field numbers run from 1 to 85 and stop before the PrepUsage fields, so 86 is refused although
// the layout itself has more fields.
TEST(InventoryItemLayout, FieldNumbersGiveTheirOffsets) {
  static const struct {
    int fieldNo;
    int offset;
  } cases[] = {
      {1, 0},    {2, 18},   {4, 24},   {5, 27},   {7, 39},   {8, 45},   {10, 53},  {11, 57},
      {13, 61},  {14, 63},  {16, 71},  {17, 75},  {18, 77},  {19, 79},  {20, 83},  {21, 87},
      {22, 91},  {23, 95},  {24, 97},  {25, 102}, {26, 103}, {27, 107}, {28, 112}, {31, 124},
      {32, 128}, {33, 132}, {34, 136}, {35, 140}, {44, 176}, {80, 320}, {85, 340},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inventoryItemLayout().fields[itemFieldIndex(c.fieldNo)].offset, c.offset)
        << "field " << c.fieldNo;
  // The count values follow each other in 4-byte steps without gaps. Field 44 is at 140 + 4 x 9 =
  // 176, where block 2 starts, which makes a block nine values or 36 bytes long.
  for (int k = 35; k <= 85; ++k)
    EXPECT_EQ(inventoryItemLayout().fields[itemFieldIndex(k)].offset, 140 + 4 * (k - 35));
  EXPECT_EQ(errorNumberOf([] { itemFieldIndex(0); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([] { itemFieldIndex(86); }), err::kIllegalFunctionCall);
}

// Bytes that no put covers stay '#', here 103..111 and 344..379, so a test can tell untouched
// bytes from ones that were blanked or zeroed.
Bytes itemBytes() {
  Bytes b(380, '#');
  // One string fills three neighbouring fields here: "SYSPYAAB " is three vendor codes of 3
  // characters, the last ending in a blank, and the digits are three stock numbers of 6.
  b.put(0, "FRENCH FRIES      ").put(18, "SYSPYAAB ").put(27, "100001200002300003");
  b.put(45, mbf(12.5f)).put(49, mbf(13.5f)).put(53, mbf(14.5f)).put(57, "CSBXBG");
  b.put(63, mbf(6)).put(67, mbf(12)).put(71, mbf(24)).put(75, "LB").put(77, "OZ");
  b.put(79, mbf(16)).put(83, mbf(2)).put(87, mbf(3)).put(91, mbf(50)).put(95, "CS");
  b.put(97, "W    ").put(102, "F").put(128, mbf(1.5f)).put(132, mbf(7.25f));
  b.put(136, mbf(42));
  for (int off = 112; off < 128; off += 4) b.put(off, mbf(9));
  // Every count value equals its own offset, so an accessor that reads the wrong place returns a
  // number that names the place it read.
  for (int off = 140; off < 344; off += 4) b.put(off, mbf(static_cast<float>(off)));
  return b;
}

TEST(InventoryItem, AccessorsReadTheirBytes) {
  const InventoryItem item(itemBytes().record(inventoryItemLayout()));
  EXPECT_EQ(item.description(), "FRENCH FRIES      ");
  EXPECT_EQ(item.vendorCode(1), "SYS");
  EXPECT_EQ(item.vendorCode(2), "PYA");
  EXPECT_EQ(item.vendorCode(3), "AB ");
  // The codes are joined at full width with one blank between them, so the third keeps its
  // trailing blank: 3 + 1 + 3 + 1 + 3 = 11 characters.
  EXPECT_EQ(item.vendorCodeList(), "SYS PYA AB ");
  EXPECT_EQ(item.stockNo(2), "200002");
  EXPECT_EQ(item.purchasePrice(3), 14.5f);
  EXPECT_EQ(item.purchaseUnit(2), "BX");
  EXPECT_EQ(item.packageSize(3), 24);
  EXPECT_EQ(item.countingUnit(), "LB");
  EXPECT_EQ(item.servingUnit(), "OZ");
  EXPECT_EQ(item.servingsPerCount(), 16);
  EXPECT_EQ(item.onOrder(), 2);
  EXPECT_EQ(item.orderQty(), 3);
  EXPECT_EQ(item.usageReplacement(), 50);
  EXPECT_EQ(item.orderedUnit(), "CS");
  EXPECT_EQ(item.postingInterval(), "W    ");
  EXPECT_EQ(item.category(), "F");
  EXPECT_EQ(item.onHand(), 1.5f);
  EXPECT_EQ(item.projectedUsage(), 7.25f);
  // The expected numbers are addresses: a block starts at 140 + 36 x (block - 1) and Received lies
  // 28 bytes in, so block 3 gives 212 + 28 = 240.
  EXPECT_EQ(item.countValue(1, CountRole::EndCount), 144);
  EXPECT_EQ(item.countValue(2, CountRole::BeginCount), 176);
  EXPECT_EQ(item.countValue(3, CountRole::Received), 240);
  EXPECT_EQ(item.countValue(6, CountRole::RawWaste), 340);
  // Slots run from 1 to 3. Without the check, slot 4 would come out at 18 + 3 x 3 = 27 and return
  // stock number characters as a vendor code.
  for (int slot : {0, 4})
    EXPECT_EQ(errorNumberOf([&] { item.vendorCode(slot); }), err::kIllegalFunctionCall);
  // The sixth block ends at offset 344: its last three values are not in the record.
  EXPECT_EQ(errorNumberOf([&] { item.countValue(6, CountRole::FinishedWaste); }),
            err::kIllegalFunctionCall);
  // Block 0 would start at 140 - 36 = 104, inside the text fields, so the lower end has to be
  // refused as well.
  EXPECT_EQ(errorNumberOf([&] { item.countValue(0, CountRole::BeginCount); }),
            err::kIllegalFunctionCall);
}

TEST(InventoryItem, OrderResultsAreWrittenInPlace) {
  InventoryItem item(itemBytes().record(inventoryItemLayout()));
  item.setOrderQty(8);
  item.setOnHand(1.6667f);
  item.setProjectedUsage(10.8333f);
  item.setOrderedUnit("BG");
  item.setOnOrder(10);
  // The setters are checked against raw bytes and not through the getters, because a setter and
  // getter sharing one wrong offset would still agree with each other.
  EXPECT_EQ(slice(item.rec, 87, 4), mbf(8));
  EXPECT_EQ(slice(item.rec, 128, 4), mbf(1.6667f));
  EXPECT_EQ(slice(item.rec, 132, 4), mbf(10.8333f));
  EXPECT_EQ(slice(item.rec, 95, 2), "BG");
  EXPECT_EQ(slice(item.rec, 83, 4), mbf(10));
}

TEST(InventoryItem, BlockStockFollowsTheSignsOfTheBlock) {
  InventoryItem item = newBlankItem();
  // begin 100 + received 30 - usage 20 - (raw 3 + finished 2) - out 5 + in 4 = 104
  static const struct {
    CountRole role;
    float x;
  } values[] = {
      {CountRole::BeginCount, 100},  {CountRole::EndCount, 999},  {CountRole::Usage, 20},
      {CountRole::TransferIn, 4},    {CountRole::TransferOut, 5}, {CountRole::RawWaste, 3},
      {CountRole::FinishedWaste, 2}, {CountRole::Received, 30},   {CountRole::Posted, 777}};
  // All nine roles are filled with different amounts. The end count and the posted value are
  // large, so either one slipping into the sum would be obvious.
  for (const auto& v : values) item.setCountValue(2, v.role, v.x);
  EXPECT_EQ(item.blockStock(2), 104);
  // These two also fix the places of roles within block 2: the beginning count opens it at 176 and
  // Received is at 176 + 28 = 204.
  EXPECT_EQ(slice(item.rec, 176, 4), mbf(100));
  EXPECT_EQ(slice(item.rec, 204, 4), mbf(30));
  // The end count of a fresh block holds the marker too but takes no part in the sum, and the
  // other terms are zero, so the result is exactly one marker and not twice its value.
  EXPECT_EQ(item.blockStock(3), kMissingCount);  // a fresh block: its beginning count marker
}

// ---- Blanking and reset ----------------------------------------------------------------------

TEST(InventoryItem, BlankItemBytes) {
  // An MBF single is stored with its exponent byte last. The next check ties this literal to
  // kMissingCount, so the raw comparisons below do not depend on the encoder alone.
  const std::string marker = "\x17\xB7\xD1\x73";
  EXPECT_EQ(hexOf(mbf(kMissingCount)), "17 B7 D1 73");
  InventoryItem item(itemBytes().record(inventoryItemLayout()));
  blankItem(item);
  // Built from a length and a character, because a string made from a literal of NULs would stop
  // at the first one and be empty.
  const std::string zero4(4, '\0');
  static const struct {
    int offset;
    int width;
    const char* what;
  } blanks[] = {{0, 45, "description, vendors, stock numbers"},
                {57, 6, "purchase units"},
                {75, 4, "counting and serving units"},
                {102, 10, "category, texts"}};
  // Text fields are blanked, while the numeric fields checked next become four zero bytes, the MBF
  // form of 0. The two kinds must not be mixed up when a field is added.
  for (const auto& b : blanks)
    EXPECT_EQ(slice(item.rec, b.offset, b.width), std::string(b.width, ' ')) << b.what;
  for (int off : {45, 49, 53, 63, 67, 71, 79, 83, 87, 91, 112, 116, 120, 124, 128, 132, 136})
    EXPECT_EQ(slice(item.rec, off, 4), zero4) << "offset " << off;
  // The ordered unit departs from the other unit fields: it is cleared to NUL bytes and not to
  // blanks, and resetCycle does the same.
  EXPECT_EQ(slice(item.rec, 95, 2), std::string(2, '\0'));
  // Four of the five bytes become NUL and the last a blank, so comparing the posting interval of a
  // blanked item with five blanks would fail.
  EXPECT_EQ(slice(item.rec, 97, 5), zero4 + " ");
  // Beginning and end counts of blocks 1 to 5 take the marker. In block 6 the beginning count at
  // 320 takes it, but the end count at 324 is zeroed.
  const std::vector<int> marked = {140, 144, 176, 180, 212, 216, 248, 252, 284, 288, 320};
  for (int off = 140; off < 344; off += 4) {
    const bool isMarked = std::find(marked.begin(), marked.end(), off) != marked.end();
    EXPECT_EQ(slice(item.rec, off, 4), isMarked ? marker : zero4) << "offset " << off;
  }
  // The bytes after the count blocks are not the suite's: a delete leaves them.
  EXPECT_EQ(slice(item.rec, 344, 36), std::string(36, '#'));
  EXPECT_EQ(newBlankItem().rec.bytes().size(), 380u);
  // A new item has no earlier contents to preserve, so its tail is blank, whereas blankItem on an
  // existing record leaves the tail as it was.
  EXPECT_EQ(slice(newBlankItem().rec, 344, 36), std::string(36, ' '));
}

TEST(InventoryItem, AFreshItemReadsBackTheMissingCountMarker) {
  DataDir dir;
  LayoutFile f(inventoryItemLayout());
  f.open(currentInstallation());
  f.write(1, newBlankItem().rec);
  const InventoryItem back(f.read(1));
  // Exact equality holds because an MBF single and an IEEE float both carry 24 significant bits,
  // so the marker comes back from the file unrounded.
  EXPECT_EQ(back.countValue(1, CountRole::EndCount), -0.0001f);
  EXPECT_NE(back.countValue(1, CountRole::EndCount), 0);
  EXPECT_EQ(back.countValue(6, CountRole::EndCount), 0);  // field 81 is not marked
  // The size is taken while f is still open, so the written record must have reached the file
  // without waiting for a close.
  EXPECT_EQ(dir.get("KVDINVT.001").size(), 380u);
}

TEST(InventoryItem, ResetClearsTheCycleAndKeepsTheItem) {
  const Bytes before = itemBytes();
  InventoryItem item(before.record(inventoryItemLayout()));
  resetCycle(item);
  const std::string was = before.str();
  // The gaps between these ranges are what a reset clears: the order figures at 83 and 87, the
  // ordered unit at 95, and 112 to 135. Field 34 sits between cleared fields yet keeps its value
  // here, where blankItem zeroes it.
  static const struct {
    int offset;
    int width;
    const char* what;
  } kept[] = {{0, 83, "description .. servings per count"},
              {91, 4, "usage replacement"},
              {97, 15, "posting interval, category, texts 26 and 27"},
              {136, 4, "field 34"},
              {344, 36, "bytes after the count blocks"}};
  for (const auto& k : kept)
    EXPECT_EQ(slice(item.rec, k.offset, k.width), was.substr(k.offset, k.width)) << k.what;
  EXPECT_EQ(item.onOrder(), 0);
  EXPECT_EQ(item.orderQty(), 0);
  EXPECT_EQ(slice(item.rec, 95, 2), std::string(2, '\0'));
  // Samples from the cleared part: 148 and 184 are the third values of blocks 1 and 2, 324 is the
  // unmarked end count of block 6, and 340 is the last count value in the record.
  for (int off : {112, 128, 132, 148, 184, 324, 340})
    EXPECT_EQ(slice(item.rec, off, 4), std::string(4, '\0')) << "offset " << off;
  // These are the same eleven offsets that blankItem marks, so a reset item and a blanked item
  // show missing counts in the same places.
  for (int off : {140, 144, 176, 180, 212, 216, 248, 252, 284, 288, 320})
    EXPECT_EQ(slice(item.rec, off, 4), "\x17\xB7\xD1\x73") << "offset " << off;
  EXPECT_EQ(static_cast<float>(item.rec.num(item_field::KeptQuantity)), 42);
}

// ---- Vendors ---------------------------------------------------------------------------------

TEST(VendorLayout, FieldTable) {
  testing::expectFields(vendorLayout(), {
                                            {"VendorName", 0, 20, Enc::TextLeft},
                                            {"VendorCode", 20, 3, Enc::TextLeft},
                                            {"Address", 23, 30, Enc::TextLeft},
                                            {"CityStateZip", 53, 30, Enc::TextLeft},
                                            {"Unused83", 83, 20, Enc::TextLeft},
                                            {"Contact", 103, 20, Enc::TextLeft},
                                            {"PayablesVendorNo", 123, 7, Enc::TextLeft},
                                            {"Unused130", 130, 30, Enc::Raw},
                                        });
  // The fields above leave no gap: the last one starts at 130 and its 30 bytes end the record at
  // 160.
  EXPECT_EQ(vendorLayout().recordLength, 160);
}

// Returns plain bytes, so that several records can be joined into a whole vendor file. Whatever
// the puts leave uncovered stays blank.
std::string vendorBytes(const std::string& code, const std::string& name) {
  Bytes b(160);
  b.put(0, name).put(20, code).put(23, "12 MILL ROAD").put(53, "SPRINGTOWN ST 12345");
  b.put(103, "PAT").put(123, "V000123");
  return b.str();
}

TEST(VendorRecord, AccessorsAndLookupLine) {
  const VendorRecord v(
      Bytes(160).put(0, vendorBytes("SYS", "SYSTEM FOODS")).record(vendorLayout()));
  EXPECT_EQ(v.code(), "SYS");
  EXPECT_EQ(v.name(), "SYSTEM FOODS        ");
  EXPECT_EQ(v.address(), "12 MILL ROAD" + std::string(18, ' '));
  EXPECT_EQ(v.cityStateZip().substr(0, 19), "SPRINGTOWN ST 12345");
  EXPECT_EQ(v.contact(), "PAT" + std::string(17, ' '));
  EXPECT_EQ(v.payablesVendorNo(), "V000123");
  // The line is the code, three blanks and the name at full width, 3 + 3 + 20 = 26 characters. The
  // padding of the name is kept, so the length does not vary with the name.
  EXPECT_EQ(v.lookupLine(), "SYS   SYSTEM FOODS        ");
  EXPECT_EQ(v.lookupLine().size(), 26u);
}

TEST(FindVendor, TheCodeIsComparedExactly) {
  DataDir dir;
  // The order of the records matters. Near matches stand before the wanted one, and two records
  // share the code AB1, so the answer shows both that case counts and that the first match wins,
  // as record 3 counted from 1.
  dir.put("KVDVEND", vendorBytes("ab1", "LOWER") + vendorBytes("AB ", "SHORT") +
                         vendorBytes("AB1", "FIRST") + vendorBytes("AB1", "SECOND"));
  LayoutFile f(vendorLayout());
  f.open(currentInstallation());
  auto found = findVendor(f, "AB1");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->recordNo, 3);
  EXPECT_EQ(rtrim(found->vendor.name()), "FIRST");
  // The key is neither padded nor trimmed: "AB" differs from the stored "AB ", so a caller has to
  // pass the code at its full three characters.
  EXPECT_FALSE(findVendor(f, "AB"));
  EXPECT_FALSE(findVendor(f, " AB"));
  EXPECT_FALSE(findVendor(f, "XYZ"));
  EXPECT_EQ(findVendor(f, "AB ")->recordNo, 2);
}

// ---- Categories ------------------------------------------------------------------------------

TEST(CategoryLayout, FieldTableAndLetters) {
  testing::expectFields(categoryLayout(), {{"CategoryName", 0, 30, Enc::TextLeft}});
  EXPECT_EQ(categoryLayout().recordLength, 30);
  EXPECT_EQ(categoryRecord('A'), 1);
  EXPECT_EQ(categoryRecord('Z'), 26);
  // Record numbers start at 1, which leaves 0 free to mean that the character has no category.
  // Lower case is not folded to upper case.
  EXPECT_EQ(categoryRecord('a'), 0);
  EXPECT_EQ(categoryRecord(' '), 0);
}

// Creation leaves 26 blank records, 26 x 30 = 780 bytes. The two rules part ways for a file of
// exactly one record: AtMostOneRecord replaces it, so the name in it is lost, and NoRecord keeps
// it.
TEST(CategoryFile, CreatedWhenShortByEachProgramsRule) {
  const std::string blanks(26 * 30, ' ');
  const std::string one = Bytes(30).put(0, "MEATS").str();
  static const struct {
    int records;  // -1: no file
    CategoryCreate rule;
    bool created;
  } cases[] = {
      {-1, CategoryCreate::AtMostOneRecord, true}, {0, CategoryCreate::AtMostOneRecord, true},
      {1, CategoryCreate::AtMostOneRecord, true},  {2, CategoryCreate::AtMostOneRecord, false},
      {-1, CategoryCreate::NoRecord, true},        {0, CategoryCreate::NoRecord, true},
      {1, CategoryCreate::NoRecord, false},        {2, CategoryCreate::NoRecord, false},
  };
  for (const auto& c : cases) {
    DataDir dir;
    std::string content;
    for (int i = 0; i < c.records; ++i) content += one;
    // For -1 the loop above does not run and nothing is put, which sets a missing file apart from
    // one that exists with no bytes in it.
    if (c.records >= 0) dir.put("KVD410", content);
    LayoutFile f(categoryLayout());
    f.open(currentInstallation());
    prepareCategoryFile(f, c.rule);
    // Closed first, so that the comparison sees the finished file.
    f.close();
    EXPECT_EQ(dir.get("KVD410"), c.created ? blanks : content)
        << c.records << " records, rule " << static_cast<int>(c.rule);
  }
}

TEST(CategoryFile, NamesOfAShortOrLongFile) {
  DataDir dir;
  dir.put("KVD410", Bytes(30).put(0, "MEATS").str() + Bytes(30).put(0, "PAPER").str());
  LayoutFile f(categoryLayout());
  f.open(currentInstallation());
  // Two records are already more than this rule replaces, so the short file goes through
  // unchanged.
  prepareCategoryFile(f, CategoryCreate::AtMostOneRecord);
  CategoryNames names = readCategoryNames(f);
  EXPECT_EQ(names[0], "MEATS" + std::string(25, ' '));
  EXPECT_EQ(names[1], "PAPER" + std::string(25, ' '));
  // The file ends after B, and a letter without a record reads as 30 blanks, so all 26 entries can
  // be used whatever the file's length.
  EXPECT_EQ(names[25], std::string(30, ' '));
  EXPECT_EQ(f.count(), 2);  // reading does not extend the file
  names[25] = "ZZ TOP SUPPLIES AND MORE THAN THIRTY";
  writeCategoryNames(f, names);
  // Record 27 lies past Z. Reading must stop at 26, so the entry for Z still has to be its own
  // name, cut to the 30 characters of the field.
  f.write(27, Bytes(30).put(0, "BEYOND Z").record(categoryLayout()));
  EXPECT_EQ(readCategoryNames(f)[25], "ZZ TOP SUPPLIES AND MORE THAN ");
  f.close();
  const std::string file = dir.get("KVD410");
  // Writing stores all 26 names although the file held two, and record 27 follows them. The letter
  // C, which had no record before, now has a blank one at offset 60.
  ASSERT_EQ(file.size(), 27u * 30);
  EXPECT_EQ(file.substr(30, 30), "PAPER" + std::string(25, ' '));
  EXPECT_EQ(file.substr(60, 30), std::string(30, ' '));
}

}  // namespace
}  // namespace kv
