// The user guide as the main menu's help shows it: which page of the guide belongs to each
// entry of the main menu and of the programs' own menus, and a page's Markdown turned into the
// 80-column code page 437 lines of the help screen. The guide is installed with the programs,
// in the folder "help" of the program folder (ProgPath).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// Where a help page is: a file of the guide, the heading of its section, and (when not empty)
/// the start of the line the page opens at, the title of the paragraph about one screen.
struct GuidePage {
  std::string file;     // "USER_GUIDE.md"
  std::string section;  // the heading's text, without its "#" marks
  std::string from;     // "**Labor tables A, B, C.**"; "" = the section's heading
};

/// The page of a program's entry in the main menu (`function` -1) or of one of its functions
/// (`function` = the MenuFunc the main menu starts it with). `helpScreenNo` is the screen a
/// program named in the common block when it came back (HelpScreenNo, 0 = none): the main menu
/// entry of that program opens at that screen's paragraph.
GuidePage programPage(const std::string& program, int function, int helpScreenNo);

/// The page of one of the manager's jobs of the main menu: its section of the user guide.
GuidePage jobPage(const std::string& section);

/// The page of one of the main menu's own entries: " Change store", " View printed reports",
/// " Exit the back office" (as the menu shows them); any other line gets the main menu's page.
GuidePage ownEntryPage(const std::string& line);

/// A line of the help screen.
struct GuideLine {
  std::string text;      // code page 437, at most 80 columns
  bool heading = false;  // shown bright
};

/// A section of the guide as the help screen shows it.
struct GuideText {
  std::string title;             // the section's heading (code page 437)
  std::vector<GuideLine> lines;  // from the heading to the next heading of its level or above
  int start = 0;                 // the line the page opens at (the `from` paragraph)
  bool found = false;            // false: the guide has no such section; `lines` is all of it
};

/// The page's section of `markdown` (UTF-8). Paragraphs and list items are re-flowed to 80
/// columns (list items hang under their text), tables have their columns lined up, fenced
/// blocks (pictures of screens) stay as they are, cut at 80; the marks of bold, italics, code
/// and links are left out.
GuideText guideText(std::string_view markdown, const GuidePage& page);

}  // namespace kv
