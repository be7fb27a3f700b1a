#include "formats/field_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// A list with each kind of line: a field, a numbered run, a run numbered from 11 under the
// same name, a field whose name ends in a number, and a run named one by one.
inline constexpr const char* kNames[] = {"first", "second"};
inline constexpr FieldRun kList[] = {
    oneField("code", 0, 3, Enc::TextLeft),
    fieldRun("amount", 3, 3, 8, Enc::MbfDouble),
    fieldRun("amount", 2, 27, 4, Enc::MbfSingle, 11),
    oneField("unused35", 35, 1, Enc::Raw),
    namedRun(kNames, 36, 2, Enc::Int16),
};

// The indexes are constants: an index taken by a name not in the list does not build.
static_assert(fieldCount(kList) == 9);
static_assert(fieldIndex(kList, "code") == 0);
static_assert(fieldIndex(kList, "amount1") == 1);
static_assert(fieldIndex(kList, "amount3") == 3);
static_assert(fieldIndex(kList, "amount11") == 4);
static_assert(fieldIndex(kList, "amount12") == 5);
static_assert(fieldIndex(kList, "unused35") == 6);
static_assert(fieldIndex(kList, "first") == 7);
static_assert(fieldIndex(kList, "second") == 8);

// Names a run does not hold, and names that only begin like one, are not found.
TEST(FieldList, NamesOutsideTheListAreNotFound) {
  for (const char* name : {"amount", "amount0", "amount4", "amount10", "amount13", "amount01",
                           "amount1x", "cod", "codes", "unused3", "third", ""}) {
    EXPECT_EQ(fieldIndex(kList, name), -1) << name;
  }
}

// Each field as "name offset width encoding", in table order.
std::vector<std::string> table(const std::vector<FieldDef>& fields) {
  std::vector<std::string> out;
  for (const FieldDef& f : fields) {
    out.push_back(std::string(f.name) + " " + std::to_string(f.offset) + " " +
                  std::to_string(f.width) + " " + std::to_string(static_cast<int>(f.enc)));
  }
  return out;
}

TEST(FieldList, TableInListOrderWithNumberedNames) {
  const int text = static_cast<int>(Enc::TextLeft), dbl = static_cast<int>(Enc::MbfDouble),
            single = static_cast<int>(Enc::MbfSingle), raw = static_cast<int>(Enc::Raw),
            i16 = static_cast<int>(Enc::Int16);
  auto row = [](const char* name, int offset, int width, int enc) {
    return std::string(name) + " " + std::to_string(offset) + " " + std::to_string(width) + " " +
           std::to_string(enc);
  };
  EXPECT_EQ(table(fieldDefs(kList)),
            (std::vector<std::string>{row("code", 0, 3, text), row("amount1", 3, 8, dbl),
                                      row("amount2", 11, 8, dbl), row("amount3", 19, 8, dbl),
                                      row("amount11", 27, 4, single),
                                      row("amount12", 31, 4, single), row("unused35", 35, 1, raw),
                                      row("first", 36, 2, i16), row("second", 38, 2, i16)}));
}

// A run in blocks: role r of block b is name + b + role, the last block cut after its roles
// given; names past that end, of block 0 or of another role are not in the list.
inline constexpr const char* kRoles[] = {"In", "Out", "Left"};
inline constexpr FieldRun kBlocks[] = {
    oneField("code", 0, 2, Enc::TextLeft),
    blockRun("B", kRoles, 3, 2, 2, 4, Enc::MbfSingle),
    oneField("B3Left", 34, 1, Enc::Raw),
};
static_assert(fieldCount(kBlocks) == 10);
static_assert(fieldIndex(kBlocks, "B1In") == 1);
static_assert(fieldIndex(kBlocks, "B2Left") == 6);
static_assert(fieldIndex(kBlocks, "B3Out") == 8);
static_assert(fieldIndex(kBlocks, "B3Left") == 9);  // the field after the cut block
static_assert(roleIndex(kRoles, "Left") == 2);

TEST(FieldList, BlocksNameTheirFieldsByBlockAndRole) {
  for (const char* name : {"B0In", "B4In", "B1", "B1in", "B01In", "BIn", "B1Inx", "B10In"})
    EXPECT_EQ(fieldIndex(kBlocks, name), -1) << name;
  const std::vector<std::string> rows = table(fieldDefs(kBlocks));
  const int single = static_cast<int>(Enc::MbfSingle);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[1], "B1In 2 4 " + std::to_string(single));
  EXPECT_EQ(rows[6], "B2Left 22 4 " + std::to_string(single));
  EXPECT_EQ(rows[8], "B3Out 30 4 " + std::to_string(single));
  EXPECT_EQ(rows[9], "B3Left 34 1 " + std::to_string(static_cast<int>(Enc::Raw)));
}

// Entries: every field of entry e at e - 1 strides, called by its name + e; a numbered field
// inside an entry by its name + e + "_" + its number.
TEST(FieldList, EntriesRepeatTheirFieldsWithTheEntryNumber) {
  static constexpr FieldRun kEntry[] = {
      oneField("limit", 0, 2, Enc::Int16),
      fieldRun("staff", 2, 2, 2, Enc::Int16),
  };
  const std::string i16 = " 2 " + std::to_string(static_cast<int>(Enc::Int16));
  EXPECT_EQ(table(entryFieldDefs(kEntry, 2, 6)),
            (std::vector<std::string>{"limit1 0" + i16, "staff1_1 2" + i16, "staff1_2 4" + i16,
                                      "limit2 6" + i16, "staff2_1 8" + i16, "staff2_2 10" + i16}));
}

}  // namespace
}  // namespace kv
