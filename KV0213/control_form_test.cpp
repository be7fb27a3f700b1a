#include "KV0213/control_form.h"

#include <gtest/gtest.h>

#include <string>

#include "common/printer.h"
#include "common/report.h"
#include "common/temp_dir_test_util.h"
#include "common/terminal/glyphs.h"

namespace kv {
namespace {

FryerSlot factors(float original, float crispy, float both) {
  FryerSlot f;
  f.rec.setNum(fryer::kOriginal, original);
  f.rec.setNum(fryer::kCrispy, crispy);
  f.rec.setNum(fryer::kHalfEach, both);
  return f;
}

TEST(ControlForm, ProjectedQuantitiesOfAHalfHour) {
  struct Case {
    float trans;
    float original, crispy, both;  // quantities per transaction of the slot
    float wantOriginal, wantCrispy;
  } cases[] = {
      // Half of 90 transactions x 2 pieces, in batches of 9: 10 in each half hour.
      {90, 2, 0, 0, 10, 0},
      {90, 0, 2, 0, 0, 10},
      // The product that counts to both: 5 batches, half to each column.
      {90, 0, 0, 1, 2.5f, 2.5f},
      {90, 2, 1, 1, 12.5f, 7.5f},
      // A fraction of 0.1 or less is not cooked: 1 x 1 x 0.5 / 9 = 0.056.
      {1, 1, 1, 1, 0, 0},
      // A fraction above 0.1 is a batch more: 9 x 2.5 x 0.5 / 9 = 1.25.
      {9, 2.5f, 0, 0, 2, 0},
      // Whole batches stay as they are: 18 x 1 x 0.5 / 9 = 1.
      {18, 1, 0, 0, 1, 0},
      {0, 2, 2, 2, 0, 0},
      {200, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SlotQuantities q = slotQuantities(c.trans, factors(c.original, c.crispy, c.both));
    EXPECT_EQ(q.original, c.wantOriginal)
        << c.trans << " transactions, factors " << c.original << " " << c.crispy << " " << c.both;
    EXPECT_EQ(q.crispy, c.wantCrispy)
        << c.trans << " transactions, factors " << c.original << " " << c.crispy << " " << c.both;
  }
}

TEST(ControlForm, SlotLinesRunFromTenInTheMorning) {
  struct Case {
    int line, slot;
    std::string label;
  } cases[] = {
      {1, 20, "10:00"}, {2, 21, "10:30"}, {28, 47, "23:30"}, {29, 48, "24:00"},
      {30, 1, "00:30"}, {31, 2, "01:00"}, {48, 19, "09:30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slotOfLine(c.line), c.slot) << "line " << c.line;
    EXPECT_EQ(slotTableLine(c.slot, {}).substr(1, 5), c.label) << "slot " << c.slot;
  }
}

TEST(ControlForm, SlotLineShowsHalvesRoundedAwayFromZero) {
  EXPECT_EQ(cp437ToUtf8(slotTableLine(40, {12.5f, 2.5f})),
            "│20:00 │    13  ______  ______│     3  ______  ______│ ");
  EXPECT_EQ(cp437ToUtf8(slotTableLine(1, {0, 7.5f})),
            "│00:30 │     0  ______  ______│     8  ______  ______│ ");
  // More than the four positions: the numeric field rule marks the overflow.
  EXPECT_EQ(cp437ToUtf8(slotTableLine(20, {12345, 0})),
            "│10:00 │  %12345  ______  ______│     0  ______  ______│ ");
}

TEST(ControlForm, GridsBesideTheTable) {
  // Every grid line is code page 437 box characters; the box rows of the temperature checks
  // and the cooking record are as wide as their headings.
  for (int i = 1; i <= control_form::kGridLines; ++i) {
    const std::string& g = gridLine(i);
    EXPECT_EQ(g.find('?'), std::string::npos) << "grid line " << i;
    const size_t want = i <= 12 ? 80 + 2 : i <= 16 ? 80 : 0;
    if (want != 0) {
      EXPECT_GE(g.size(), want) << "grid line " << i;
    }
  }
  EXPECT_EQ(gridLine(54), "");
  EXPECT_EQ(gridLine(55), "");
  EXPECT_EQ(gridLine(16).size(), 80u);  // the temperature box's bottom, nothing after it
  EXPECT_EQ(gridLine(53).size(), 79u);  // the cooking record's bottom
  EXPECT_EQ(static_cast<unsigned char>(gridLine(2)[0]), 218);   // ┌
  EXPECT_EQ(static_cast<unsigned char>(gridLine(53)[0]), 192);  // └
}

TEST(ControlForm, HeadingCentresInSixtyFourColumns) {
  testing::TempDir dir;
  testing::ScopedEnv env{"KV_PRINTER", dir.file("lpt.prn")};
  Printer printer;
  Report report{printer};
  report.setPage(1);
  printFormHeading(report, {std::string(1, '\xFF'), "002", "  002-ELM", "22-12-26", "09:05",
                            " Wednesday", "23-12-26"});
  report.end();
  const std::string product = "T a b u l o r i x  S y s t e m  R e p o r t";
  EXPECT_EQ(dir.get("lpt.prn"),
            std::string(37 + 7, ' ') + product + std::string(6 + 6, ' ') + "STORE: 002" +
                std::string(10, ' ') + "PAGE NO. 1\r\n" +
                // " -   002-ELM" is 12 characters: 26 blanks.
                "PROCESS DATE : 22-12-26  09:05" + std::string(3 + 26, ' ') + " -   002-ELM\r\n" +
                // 33 characters: CINT(15.5) = 16 blanks (a half goes to the even number).
                std::string(33 + 16, ' ') + "MANAGEMENT PROJECTION AND CONTROL\r\n" +
                // 35 characters: CINT(14.5) = 14 blanks.
                std::string(33 + 14, ' ') + "PROJECTION FOR  Wednesday, 23-12-26\r\n");
}

}  // namespace
}  // namespace kv
