#include "outside/KV0000/guide_pages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "common/numbers.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

constexpr const char* kGuide = "USER_GUIDE.md";
constexpr const char* kInventoryPage = "KV0400.md";
constexpr size_t kWidth = 80;

// Each program's section of the guide: inventory maintenance has a page of its own.
const std::map<std::string, GuidePage>& programSections() {
  static const std::map<std::string, GuidePage> sections = {
      {"KV0400", {kInventoryPage, "Inventory maintenance (KV0400)", ""}},
      {"KV0410", {kGuide, "Count inventory (KV0410)", ""}},
      {"KV0206", {kGuide, "Projection update (KV0206)", ""}},
      {"KV0205", {kGuide, "Labor projection (KV0205)", ""}},
      {"KV0211", {kGuide, "Labor standards calculation (KV0211)", ""}},
      {"KV0210", {kGuide, "Labor control tables (KV0210)", ""}},
      {"KV0213", {kGuide, "Management control forms (KV0213)", ""}},
      {"KV0204", {kGuide, "Inventory order projection (KV0204)", ""}},
      {"KV0260", {kGuide, "General ledger transfer, review and posting (KV0260, KV0261)", ""}},
      {"KV0240", {kGuide, "Vendor invoices (KV0240)", ""}},
      {"KV0262", {kGuide, "Accounts payable transfer (KV0262)", ""}},
      {"KV0220", {kGuide, "Import point-of-sale sales (KV0220)", ""}},
      {"KV0230", {kGuide, "Store set-up (KV0230)", ""}},
      {"KV0270", {kGuide, "Push figures to the chain (KV0270, kvchain)", ""}},
      {"KV0250", {kGuide, "Cost and accuracy reports (KV0250, kvreport)", ""}},
  };
  return sections;
}

// The functions that have a part of their own in their program's page.
const std::map<std::pair<std::string, int>, GuidePage>& functionPages() {
  static const std::map<std::pair<std::string, int>, GuidePage> pages = {
      {{"KV0400", 1}, {kInventoryPage, "The item screen", ""}},
      {{"KV0400", 2}, {kInventoryPage, "The category names", ""}},
      {{"KV0400", 4}, {kInventoryPage, "Resetting the inventory cycle", ""}},
      {{"KV0210", 1}, {kGuide, "Labor control tables (KV0210)", "**System definitions.**"}},
      {{"KV0210", 2}, {kGuide, "Labor control tables (KV0210)", "**Fixed hours tables.**"}},
      {{"KV0210", 3}, {kGuide, "Labor control tables (KV0210)", "**Training hours tables.**"}},
      {{"KV0210", 4}, {kGuide, "Labor control tables (KV0210)", "**Training hours tables.**"}},
      {{"KV0210", 5}, {kGuide, "Labor control tables (KV0210)", "**Labor tables A, B, C.**"}},
      {{"KV0210", 6}, {kGuide, "Labor control tables (KV0210)", "**Labor tables A, B, C.**"}},
      {{"KV0210", 7}, {kGuide, "Labor control tables (KV0210)", "**Labor tables A, B, C.**"}},
      {{"KV0230", 1}, {kGuide, "Store set-up (KV0230)", "**The record screens.**"}},
      {{"KV0230", 2}, {kGuide, "Store set-up (KV0230)", "**The record screens.**"}},
      {{"KV0230", 3}, {kGuide, "Store set-up (KV0230)", "**The record screens.**"}},
      {{"KV0230", 4}, {kGuide, "Store set-up (KV0230)", "**The record screens.**"}},
      {{"KV0230", 5}, {kGuide, "Store set-up (KV0230)", "**Menu items.**"}},
      {{"KV0230", 6}, {kGuide, "Store set-up (KV0230)", "**Recipes, sub-recipes, batch recipes.**"}},
      {{"KV0230", 7}, {kGuide, "Store set-up (KV0230)", "**Recipes, sub-recipes, batch recipes.**"}},
      {{"KV0230", 8}, {kGuide, "Store set-up (KV0230)", "**Recipes, sub-recipes, batch recipes.**"}},
      {{"KV0230", 9}, {kGuide, "Store set-up (KV0230)", "**Prep tasks.**"}},
      {{"KV0230", 10}, {kGuide, "Store set-up (KV0230)", "**Fryer averages, transfer account map, labor standards.**"}},
      {{"KV0230", 11}, {kGuide, "Store set-up (KV0230)", "**Fryer averages, transfer account map, labor standards.**"}},
      {{"KV0230", 12}, {kGuide, "Store set-up (KV0230)", "**Fryer averages, transfer account map, labor standards.**"}},
      {{"KV0230", 13}, {kGuide, "Store set-up (KV0230)", "**Settings.**"}},
      {{"KV0230", 14}, {kGuide, "Store set-up (KV0230)", "**Printed lists.**"}},
      {{"KV0230", 15}, {kGuide, "Store set-up (KV0230)", "**A new store.**"}},
  };
  return pages;
}

// The screen numbers the programs put in HelpScreenNo, as the function whose page covers them.
const std::map<int, std::pair<std::string, int>>& helpScreens() {
  static const std::map<int, std::pair<std::string, int>> screens = {
      {18, {"KV0210", 1}},  // the system definitions
      {25, {"KV0210", 5}},  // labor table A
      {26, {"KV0210", 6}},  // labor tables B and C
      {29, {"KV0400", 1}},  // the item screen's command keys
  };
  return screens;
}

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

size_t indentOf(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? s.size() : a;
}

// "## Title" -> level 2; 0 for a line that is no heading.
int headingLevel(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && line[n] == '#') ++n;
  return n > 0 && n < line.size() && line[n] == ' ' ? static_cast<int>(n) : 0;
}

bool isFence(std::string_view line) {
  return trimmed(line).rfind("```", 0) == 0;
}

// The width of a list item's mark ("- ", "1. "), 0 when the text starts no list item.
size_t listMark(std::string_view text) {
  if (text.rfind("- ", 0) == 0 || text.rfind("* ", 0) == 0) return 2;
  size_t d = 0;
  while (d < text.size() && std::isdigit(static_cast<unsigned char>(text[d]))) ++d;
  return d > 0 && text.substr(d, 2) == ". " ? d + 2 : 0;
}

bool isTableRow(std::string_view line) {
  return trimmed(line).rfind('|', 0) == 0;
}

// A table's rule under its header: "|---|:--|".
bool isTableRule(std::string_view line) {
  const std::string t = trimmed(line);
  return !t.empty() && t.find_first_not_of("|-: ") == std::string::npos;
}

bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// UTF-8 text in code page 437: two marks the code page lacks are spelt out, the rest goes
// through the glyph table.
std::string toScreen(std::string_view utf8) {
  std::string mended;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 3, "\xE2\x80\x94") == 0) {  // em dash
      mended += '-';
      i += 2;
    } else if (utf8.compare(i, 3, "\xE2\x80\xA6") == 0) {  // ellipsis
      mended += "...";
      i += 2;
    } else {
      mended += utf8[i];
    }
  }
  return utf8ToCp437(mended);
}

// Whether a mark of `width` stars after `from` can close one opened there: it follows a word.
bool closerAhead(std::string_view text, size_t from, size_t width) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != '*') continue;
    size_t run = 1;
    while (i + run < text.size() && text[i + run] == '*') ++run;
    if (run == width && text[i - 1] != ' ') return true;
    i += run - 1;
  }
  return false;
}

// The text without the marks of bold, italics, code and links, in code page 437. What stands
// between backticks is kept as it is (a "*" there is what to type).
std::string plain(std::string_view text) {
  std::string out;
  bool code = false, bold = false, italics = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '`') {
      code = !code;
      continue;
    }
    if (code) {
      if (c == '\\' && i + 1 < text.size() && text[i + 1] == '|') continue;
      out += c;
      continue;
    }
    if (c == '\\' && i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
      out += text[++i];
      continue;
    }
    if (c == '*') {
      // Bold ("**") and italics ("*") marks come in pairs: one opens before a word and a later
      // one closes after a word. A "*" that pairs with nothing is text ("* * *", "** Note **").
      const size_t width = i + 1 < text.size() && text[i + 1] == '*' ? 2 : 1;
      bool& open = width == 2 ? bold : italics;
      const char before = i > 0 ? text[i - 1] : ' ';
      const char after = i + width < text.size() ? text[i + width] : ' ';
      const bool closes = open && before != ' ';
      const bool opens =
          !open && after != ' ' && !wordChar(before) && closerAhead(text, i + width, width);
      if (opens || closes) {
        open = opens;
        i += width - 1;
        continue;
      }
    }
    if (c == ']' && i + 1 < text.size() && text[i + 1] == '(') {  // [text](target): the text
      const size_t close = text.find(')', i + 2);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (c == '[' && text.find("](", i) != std::string_view::npos) continue;
    out += c;
  }
  return toScreen(out);
}

// Word-wraps `text` into lines of at most 80 columns: the first after `first` blanks, the
// others after `hang` blanks. A word longer than a line is cut.
void wrap(const std::string& text, size_t first, size_t hang, std::vector<GuideLine>* out) {
  std::string line(first, ' ');
  size_t lineStart = first;
  auto flush = [&] {
    out->push_back({line.substr(0, kWidth), false});
    line.assign(hang, ' ');
    lineStart = hang;
  };
  // The blanks between two words stay as many as they are (screen texts are quoted with
  // their spacing); at a line's start they go.
  size_t i = text.find_first_not_of(' ');
  while (i != std::string::npos && i < text.size()) {
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, end - i);
    const size_t next = text.find_first_not_of(' ', end);
    const size_t gap = next == std::string::npos ? 0 : next - end;
    if (line.size() + word.size() > kWidth && line.size() > lineStart) {
      line = rtrim(line);
      flush();
    }
    line += word;
    if (gap > 0) line.append(gap, ' ');
    i = next;
  }
  line = rtrim(line);
  if (line.size() > lineStart) flush();
}

// A table's rows with the columns lined up; the last column wraps under itself.
void tableLines(const std::vector<std::string>& rows, std::vector<GuideLine>* out) {
  std::vector<std::vector<std::string>> cells;
  for (const std::string& row : rows) {
    std::vector<std::string> cols;
    std::string t = trimmed(row);
    if (!t.empty() && t.front() == '|') t.erase(0, 1);
    if (!t.empty() && t.back() == '|' && (t.size() < 2 || t[t.size() - 2] != '\\')) t.pop_back();
    std::string cell;
    bool code = false;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '`') code = !code;
      if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == '|') {
        cell += "\\|";
        ++i;
      } else if (t[i] == '|' && !code) {
        cols.push_back(plain(trimmed(cell)));
        cell.clear();
      } else {
        cell += t[i];
      }
    }
    cols.push_back(plain(trimmed(cell)));
    cells.push_back(std::move(cols));
  }
  size_t columns = 0;
  for (const auto& r : cells) columns = std::max(columns, r.size());
  std::vector<size_t> width(columns, 0);
  for (const auto& r : cells)
    for (size_t c = 0; c + 1 < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
  // Lined up when the leading columns leave the last one half the screen; otherwise each row
  // is its leading cells, then the last one indented under them, so that nothing is cut.
  size_t leadWidth = 1;
  for (size_t c = 0; c + 1 < columns; ++c) leadWidth += width[c] + 2;
  const bool lined = leadWidth <= kWidth / 2;
  for (const auto& r : cells) {
    std::string lead = " ";
    for (size_t c = 0; c + 1 < r.size(); ++c) {
      std::string cell = r[c];
      if (lined) cell.resize(width[c], ' ');
      lead += cell + "  ";
    }
    const std::string last = r.empty() ? "" : r.back();
    if (!lined) {
      if (r.size() > 1) wrap(rtrim(lead), 1, 1, out);
      wrap(last, 5, 5, out);
      continue;
    }
    std::vector<GuideLine> wrapped;
    wrap(last, lead.size(), lead.size(), &wrapped);
    if (wrapped.empty()) wrapped.push_back({lead, false});
    wrapped.front().text = rtrim(lead + wrapped.front().text.substr(lead.size()));
    out->insert(out->end(), wrapped.begin(), wrapped.end());
  }
}

}  // namespace

GuidePage programPage(const std::string& program, int function, int helpScreenNo) {
  if (function >= 0) {
    const auto f = functionPages().find({program, function});
    if (f != functionPages().end()) return f->second;
  } else if (const auto s = helpScreens().find(helpScreenNo);
             s != helpScreens().end() && s->second.first == program) {
    return functionPages().at(s->second);
  }
  const auto p = programSections().find(program);
  return p != programSections().end() ? p->second : GuidePage{kGuide, "The main menu", ""};
}

GuidePage jobPage(const std::string& section) {
  return {kGuide, section, ""};
}

GuidePage ownEntryPage(const std::string& line) {
  const std::string entry = trimmed(line);
  if (entry == "Change store") return {kGuide, "The main menu", "- **Change store**"};
  if (entry == "View printed reports") return {kGuide, "Printing", "**The spool file.**"};
  return {kGuide, "The main menu", ""};
}

GuideText guideText(std::string_view markdown, const GuidePage& page) {
  std::vector<std::string> source;
  for (size_t at = 0; at <= markdown.size();) {
    size_t end = markdown.find('\n', at);
    if (end == std::string_view::npos) end = markdown.size();
    std::string line(markdown.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    source.push_back(std::move(line));
    at = end + 1;
  }

  // The section: from its heading to the next heading of its level or above (a "#" inside a
  // fenced block is a shell comment, not a heading).
  GuideText text;
  size_t first = 0, last = source.size();
  bool fenced = false;
  int level = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    if (isFence(source[i])) fenced = !fenced;
    const int h = fenced ? 0 : headingLevel(source[i]);
    if (h == 0) continue;
    if (!text.found && trimmed(source[i].substr(h)) == page.section) {
      text.found = true;
      first = i;
      level = h;
    } else if (text.found && h <= level) {
      last = i;
      break;
    }
  }
  if (!text.found) last = source.size();
  text.title = plain(text.found ? page.section : std::string("KVT back office: user guide"));

  std::vector<GuideLine>& out = text.lines;
  std::string paragraph;
  size_t firstIndent = 0, hang = 0;
  std::vector<std::string> table;
  bool startMarked = page.from.empty();
  auto blankLine = [&] {
    if (!out.empty() && !out.back().text.empty()) out.push_back({"", false});
  };
  auto endBlock = [&] {
    if (!paragraph.empty()) wrap(plain(paragraph), firstIndent, hang, &out);
    paragraph.clear();
    if (!table.empty()) tableLines(table, &out);
    table.clear();
  };
  auto markStart = [&](const std::string& line) {
    if (!startMarked && trimmed(line).rfind(page.from, 0) == 0) {
      text.start = static_cast<int>(out.size());
      startMarked = true;
    }
  };

  fenced = false;
  for (size_t i = text.found ? first + 1 : 0; i < last; ++i) {  // the title bar names it
    const std::string& line = source[i];
    if (isFence(line)) {
      endBlock();
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      out.push_back({rtrim(toScreen(line).substr(0, kWidth)), false});
      continue;
    }
    const std::string t = trimmed(line);
    if (t.empty()) {
      endBlock();
      blankLine();
      continue;
    }
    if (const int h = headingLevel(line); h > 0) {
      endBlock();
      blankLine();
      out.push_back({plain(trimmed(line.substr(h))).substr(0, kWidth), true});
      continue;
    }
    if (isTableRow(line)) {
      if (!paragraph.empty()) endBlock();
      markStart(line);
      if (!isTableRule(line)) table.push_back(line);
      continue;
    }
    if (!table.empty()) endBlock();
    const size_t mark = listMark(t);
    if (mark > 0 || paragraph.empty()) {
      endBlock();
      markStart(line);
      firstIndent = indentOf(line);
      hang = firstIndent + mark;
      paragraph = t;
    } else {
      paragraph += " " + t;
    }
  }
  endBlock();
  while (!out.empty() && out.back().text.empty()) out.pop_back();
  return text;
}

}  // namespace kv
