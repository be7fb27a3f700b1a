// The guide's pages as the main menu's help shows them: which page each entry opens, and the
// Markdown of a section turned into screen lines.
#include "outside/KV0000/guide_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "outside/KV0000/main_menu.h"

namespace kv {
namespace {

// A small guide with every kind of block the real one has.
const char* const kGuide =
    "# Guide\n"
    "\n"
    "## Keys\n"
    "\n"
    "| key | what it does |\n"
    "|---|---|\n"
    "| **F1** | leaves |\n"
    "| `\\|lp` | a command |\n"
    "\n"
    "## The main menu\n"
    "\n"
    "Move the bar to a *program* and press **Enter**; `*` stays.\r\n"
    "See [Printing](#printing) \xE2\x80\x94 done\xE2\x80\xA6\n"
    "\n"
    "- **Change store**: type the store number, or `?` for the list of stores and a long text\n"
    "  that goes past the eightieth column of the screen.\n"
    "- **Exit**: ends.\n"
    "\n"
    "```\n"
    "# not a heading\n"
    "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n"
    "```\n"
    "\n"
    "### A sub part\n"
    "\n"
    "Text.\n"
    "\n"
    "## Printing\n"
    "\n"
    "Other.\n";

std::vector<std::string> texts(const GuideText& t) {
  std::vector<std::string> out;
  for (const GuideLine& l : t.lines) out.push_back(l.text);
  return out;
}

TEST(GuidePages, ASectionIsReflowedToTheScreenWithoutItsMarks) {
  const GuideText t = guideText(kGuide, {"USER_GUIDE.md", "The main menu", "- **Change store**"});
  EXPECT_TRUE(t.found);
  EXPECT_EQ(t.title, "The main menu");
  // The section ends at the next heading of its level, not at the "#" of the fenced block; a
  // list item hangs under its text; the fenced picture stays as drawn (code page 437).
  const std::vector<std::string> expected = {
      "Move the bar to a program and press Enter; * stays. See Printing - done...",
      "",
      "- Change store: type the store number, or ? for the list of stores and a long",
      "  text that goes past the eightieth column of the screen.",
      "- Exit: ends.",
      "",
      "# not a heading",
      "\xC9\xCD\xBB",
      "",
      "A sub part",
      "",
      "Text.",
  };
  EXPECT_EQ(texts(t), expected);
  EXPECT_EQ(t.start, 2);  // the paragraph the page opens at
  for (size_t i = 0; i < t.lines.size(); ++i) EXPECT_EQ(t.lines[i].heading, i == 9) << i;
}

// Marks pair up: a star that pairs with nothing is text, and quoted screen texts keep their
// blanks.
TEST(GuidePages, MarksPairUpAndQuotedSpacingStays) {
  static const struct {
    const char* markdown;
    const char* shown;
  } cases[] = {
      {"\"* * * P R I N T E R   N O T   R E A D Y * * *\" and beeps.",
       "\"* * * P R I N T E R   N O T   R E A D Y * * *\" and beeps."},
      {"says \"** Not enough room **\"; press", "says \"** Not enough room **\"; press"},
      {"**A**dd, *Week*, a * b, `*` all, *Main* \xE2\x86\x92 *Items*",
       "Add, Week, a * b, * all, Main \x1A Items"},
      {"- **\"Program KV0xxx\"**: that program", "- \"Program KV0xxx\": that program"},
      {"a line\nwith  two blanks", "a line with  two blanks"},
  };
  for (const auto& c : cases) {
    const GuideText t = guideText(std::string("## S\n\n") + c.markdown + "\n", {"g", "S", ""});
    ASSERT_EQ(t.lines.size(), 1u) << c.markdown;
    EXPECT_EQ(t.lines[0].text, c.shown) << c.markdown;
  }
}

TEST(GuidePages, TablesLineUpTheirColumns) {
  const GuideText t = guideText(kGuide, {"USER_GUIDE.md", "Keys", ""});
  const std::vector<std::string> expected = {" key  what it does", " F1   leaves",
                                             " |lp  a command"};
  EXPECT_EQ(texts(t), expected);
  EXPECT_EQ(t.start, 0);

  // A last column too long for the line wraps under itself.
  const std::string wide =
      "## T\n\n| a | " + std::string(50, 'x') + " " + std::string(40, 'y') + " |\n";
  const GuideText w = guideText(wide, {"USER_GUIDE.md", "T", ""});
  const std::vector<std::string> wrapped = {" a  " + std::string(50, 'x'),
                                            "    " + std::string(40, 'y')};
  EXPECT_EQ(texts(w), wrapped);

  // Leading cells wider than half the screen: the last column goes under them, nothing cut.
  const std::string first = "\"UNPOSTED TRANSACTIONS ON DISK - CONTINUE? Y=YES, N=NO\"";
  const GuideText stacked =
      guideText("## T\n\n| on the screen | what it means |\n|---|---|\n| " + first + " | stop |\n",
                {"USER_GUIDE.md", "T", ""});
  const std::vector<std::string> under = {" on the screen", "     what it means", " " + first,
                                          "     stop"};
  EXPECT_EQ(texts(stacked), under);
}

TEST(GuidePages, AMissingSectionShowsTheWholeGuide) {
  const GuideText t = guideText(kGuide, {"USER_GUIDE.md", "Nowhere", ""});
  EXPECT_FALSE(t.found);
  ASSERT_FALSE(t.lines.empty());
  EXPECT_EQ(t.lines[0].text, "Guide");
  EXPECT_TRUE(t.lines[0].heading);
  EXPECT_EQ(t.lines.back().text, "Other.");
}

TEST(GuidePages, EachEntryHasItsPage) {
  static const struct {
    const char* program;
    int function;  // -1: the program's line in the main menu
    int helpScreenNo;
    GuidePage page;
  } cases[] = {
      {"KV0206", -1, 0, {"USER_GUIDE.md", "Projection update (KV0206)", ""}},
      {"KV0206", 0, 0, {"USER_GUIDE.md", "Projection update (KV0206)", ""}},
      {"KV0210", -1, 0, {"USER_GUIDE.md", "Labor control tables (KV0210)", ""}},
      // The screen a program named when it came back opens its line's page there ...
      {"KV0210",
       -1,
       25,
       {"USER_GUIDE.md", "Labor control tables (KV0210)", "**Labor tables A, B, C.**"}},
      {"KV0210",
       -1,
       18,
       {"USER_GUIDE.md", "Labor control tables (KV0210)", "**System definitions.**"}},
      {"KV0400", -1, 29, {"KV0400.md", "The item screen", ""}},
      {"KV0210", -1, 29, {"USER_GUIDE.md", "Labor control tables (KV0210)", ""}},  // not its own
      // ... while a function's line opens the function's part.
      {"KV0210",
       2,
       25,
       {"USER_GUIDE.md", "Labor control tables (KV0210)", "**Fixed hours tables.**"}},
      {"KV0400", 2, 29, {"KV0400.md", "The category names", ""}},
      {"KV0400", -1, 0, {"KV0400.md", "Inventory maintenance (KV0400)", ""}},
      {"KV0260",
       1,
       0,
       {"USER_GUIDE.md", "General ledger transfer, review and posting (KV0260, KV0261)", ""}},
      {"KV0270", 0, 0, {"USER_GUIDE.md", "Push figures to the chain (KV0270, kvchain)", ""}},
      {"KV0250", 0, 0, {"USER_GUIDE.md", "Cost and accuracy reports (KV0250, kvreport)", ""}},
  };
  for (const auto& c : cases) {
    const GuidePage p = programPage(c.program, c.function, c.helpScreenNo);
    EXPECT_EQ(p.file, c.page.file) << c.program << " " << c.function << " " << c.helpScreenNo;
    EXPECT_EQ(p.section, c.page.section) << c.program << " " << c.function << " " << c.helpScreenNo;
    EXPECT_EQ(p.from, c.page.from) << c.program << " " << c.function << " " << c.helpScreenNo;
  }
  EXPECT_EQ(ownEntryPage(" Change store").from, "- **Change store**");
  EXPECT_EQ(ownEntryPage(" View printed reports").section, "Printing");
  EXPECT_EQ(ownEntryPage(" Exit the back office").section, "The main menu");
}

// The guide as the build installs it beside the programs has a page, and the paragraph it
// opens at, for every entry of the main menu and every function.
TEST(GuidePages, TheInstalledGuideHasEveryPage) {
  auto read = [](const std::string& file) {
    std::ifstream in(std::filesystem::path(KV_BIN_DIR) / "help" / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  std::vector<GuidePage> pages;
  for (const MainMenuLine& line : suitePrograms()) {
    pages.push_back(programPage(line.functions.front().program, -1, 0));
    for (const MenuFunction& f : line.functions)
      pages.push_back(programPage(f.program, f.menuFunc, 0));
  }
  for (int screenNo : {18, 25, 26, 29})
    for (const char* program : {"KV0210", "KV0400"})
      pages.push_back(programPage(program, -1, screenNo));
  for (const char* own : {" Change store", " View printed reports", " Exit the back office"})
    pages.push_back(ownEntryPage(own));
  for (const GuidePage& p : pages) {
    const std::string markdown = read(p.file);
    ASSERT_FALSE(markdown.empty()) << p.file << " is not installed in " << KV_BIN_DIR << "/help";
    const GuideText t = guideText(markdown, p);
    EXPECT_TRUE(t.found) << p.section;
    std::string from;
    for (char c : p.from)
      if (c != '*') from += c;
    ASSERT_LT(t.start, static_cast<int>(t.lines.size())) << p.section;
    EXPECT_EQ(t.lines[t.start].text.rfind(from, 0), 0u) << p.section << ": " << p.from;
  }
}

}  // namespace
}  // namespace kv
