// Steps of KV0220 (line labels for the error log):
//   100  start: the export folder and its days
//   200  the menu
//   300  choosing the days
//   400  importing (the steps of one day are 2100..2700, sales_import.cpp)
//   500  the import report
//   600  the mapping
//   700  the recomputation
#include "KV0220/import_program.h"

#include <algorithm>
#include <cstdio>

#include "KV0220/import_report.h"
#include "KV0220/recompute.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/report.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "common/window.h"
#include "formats/gl_transfer.h"
#include "formats/layout_file.h"
#include "formats/pos_mapping.h"

namespace kv {

namespace {

constexpr const char* kTitle = "KVT Point-of-Sale Sales Import";
// The values count from 1 in the order of kMenuLines, so a line added to one has to be added at
// the same place in the other.
enum MenuLine : int { kImportNew = 1, kImportChosen, kMapping, kRecompute, kExit };
const std::vector<std::string> kMenuLines = {
    " Import the new and changed days", " Import the days you choose", " Point-of-sale mapping",
    " Recompute the history and mix", " Exit to menu"};
constexpr int kBarRow = 21;
// The bar takes columns 15 to 64, and the count beside it the 15 columns from 65 to 79.
constexpr int kBarWidth = 50;

// Pads with blanks or cuts to exactly n characters. The padding also wipes what a longer text left
// on the same row.
std::string fitted(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

void paintFrame(const std::string& title, const std::string& keys) {
  normalColor();
  screen().cls();
  screen().printAt(1, 1, titleBar(title), reverseAttr());
  screen().printAt(24, 1, titleBar(keys), reverseAttr());
  normalColor();
}

// A message on row 23 until the next key.
void say(const std::string& text) {
  screen().printAt(23, 1, fitted(" " + text, 80), brightAttr());
  screen().waitKey();
  screen().printAt(23, 1, std::string(80, ' '), normalAttr());
}

// `done` has to lie between 0 and `total`, or one of the two bar lengths would be negative. With 3
// of 7 days done, 3 * 50 / 7 gives 21 full blocks and 29 light ones; a total of 0 shows a full bar
// and avoids the division.
void progress(int done, int total, const std::string& what) {
  const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
  screen().printAt(kBarRow - 1, 15, fitted(what, 50), normalAttr());
  screen().printAt(kBarRow, 15,
                   std::string(static_cast<size_t>(filled), cp437::kFullBlock) +
                       std::string(static_cast<size_t>(kBarWidth - filled), cp437::kLightShade),
                   brightAttr());
  char count[24];
  std::snprintf(count, sizeof count, " %d of %d", done, total);
  screen().printAt(kBarRow, 15 + kBarWidth, fitted(count, 15), normalAttr());
  // Nothing waits for a key while days are imported, so the screen is brought up to date here.
  screen().show();
}

// The kind decides which field of the line holds its target: the parts for I, the drive-through
// mark for S, the column for H and the amount field for the others. A menu item of two parts reads
// like "#12 x1, #7 x0.5".
std::string mappingLineText(const MappingLine& l) {
  std::string target;
  switch (l.kind) {
    case 'I':
      for (const auto& [item, qty] : l.parts) {
        char part[32];
        std::snprintf(part, sizeof part, "%s#%d x%g", target.empty() ? "" : ", ", item, qty);
        target += part;
      }
      if (target.empty()) target = "not mapped";
      break;
    case 'S':
      target = l.driveThru ? "drive-through" : "not drive-through";
      break;
    case 'H':
      target = l.column.empty() ? "not mapped" : "column " + l.column;
      break;
    default:
      target = l.amountField > 0 ? "amount " + std::to_string(l.amountField) : "not mapped";
  }
  return std::string(1, l.kind) + " " + fitted(l.name, 30) + " " + target;
}

// Writes the whole mapping anew into a staged file that starts empty, so a shorter list leaves no
// old records behind it. The file is closed before the commit, so that all its records are in what
// is committed.
void writeMapping(const std::vector<MappingLine>& lines) {
  SaveSet save;
  LayoutFile file(posMappingLayout());
  file.open(save.stage(layoutFileName(posMappingLayout(), currentInstallation()), SaveSet::Start::kEmpty));
  std::vector<Record> recs;
  for (const MappingLine& l : lines) recs.push_back(l.record());
  file.writeRecords(1, recs);
  file.close();
  save.commit();
}

// A number typed in a field, or `keep` when nothing was typed; nullopt on F1.
std::optional<double> askNumber(int row, const std::string& prompt, int length, double keep) {
  const Answer a = enter({.row = row, .col = 5, .prompt = prompt, .length = length, .number = true});
  if (a.ending == Ending::kExit) return std::nullopt;
  // An empty answer keeps the old value, while a typed 0 counts as an answer. Callers rely on the
  // difference, as 0 means "none" to them.
  return a.text.empty() ? keep : val(a.text);
}

}  // namespace

std::string dayLine(float day, DayState state) {
  return dateText(day) + " " + dates::dayName(day) + "  " + dayStateText(state);
}

// Each turn of the menu paints the folder's state, takes a choice and carries it out. With
// kMappingFunction the menu is passed over and the program ends after the mapping screen.
void SalesImportProgram::run() {
  setCurrentLine(100);
  import_ = std::make_unique<SalesImport>(currentInstallation());
  if (static_cast<int>(common.MenuFunc) == kMappingFunction) {
    mappingScreen();
    return;
  }
  for (;;) {
    setCurrentLine(200);
    paintScreen();
    const int choice = Menu{kMenuLines, 5, kImportNew}.choose();
    switch (choice) {
      case kImportNew:
        importDays(daysToImport(false));
        break;
      case kImportChosen:
        importDays(daysToImport(true));
        break;
      case kMapping:
        mappingScreen();
        break;
      case kRecompute:
        recomputeScreen();
        break;
      // The exit line has no case of its own: it and any other value end the program here.
      default:
        return;
    }
    // The import object is made again after each action, so that the next painting and the next
    // import do not work from one built before the mapping or the days changed.
    import_ = std::make_unique<SalesImport>(currentInstallation());
  }
}

void SalesImportProgram::paintScreen() {
  paintFrame(kTitle, "Press [F1] to exit");
  const std::string folder = import_->folder();
  screen().printAt(3, 3, "Store " + common.StoreNo + "   Export folder: " +
                             (folder.empty() ? "not set (store set-up)" : folder.substr(0, 50)));
  // The counts are indexed by the value of DayState, and the text below names them in that order:
  // new, imported, changed, posted, refused. Another state needs another place here and in the
  // text.
  int counts[5] = {};
  for (const auto& [day, files] : import_->days()) ++counts[static_cast<int>(import_->stateOf(day))];
  char line[100];
  std::snprintf(line, sizeof line, "Days found %zu:  new %d   imported %d   changed since %d   posted %d   refused %d",
                import_->days().size(), counts[0], counts[1], counts[2], counts[3], counts[4]);
  screen().printAt(5, 3, line);
}

// Gives the days for importDays, in the order in which the import lists them. `days` and `states`
// run side by side, so one index serves both. An empty result means there is nothing to do, and
// importDays then returns at once.
std::vector<float> SalesImportProgram::daysToImport(bool chooseThem) {
  setCurrentLine(300);
  std::vector<float> days;
  std::vector<DayState> states;
  for (const auto& [day, files] : import_->days()) {
    days.push_back(day);
    states.push_back(import_->stateOf(day));
  }
  // Without a choice only new and changed days are taken. In the list below a day of any state can
  // be marked, so that is the way to ask for an imported, posted or refused day again.
  if (!chooseThem) {
    std::vector<float> wanted;
    for (size_t i = 0; i < days.size(); ++i)
      if (states[i] == DayState::kNew || states[i] == DayState::kChanged) wanted.push_back(days[i]);
    if (wanted.empty()) say("No new or changed days in the export folder. Press any key");
    return wanted;
  }
  if (days.empty()) {
    say("No exports in the export folder. Press any key");
    return {};
  }
  // Enter marks a day (or takes the mark away); Esc or F1 ends the choice.
  std::vector<char> marked(days.size(), 0);
  PickList list({7, 20, 12, 40}, PickKeys{true, true});
  screen().printAt(23, 1, fitted(" [Enter] mark a day   [Esc] import the days marked", 80), brightAttr());
  for (;;) {
    // The lines are built again after every key, because the mark is part of a line's text.
    std::vector<std::string> lines;
    for (size_t i = 0; i < days.size(); ++i)
      lines.push_back(std::string(marked[i] ? "* " : "  ") + dayLine(days[i], states[i]));
    list.setLines(lines);
    const Pick p = list.choose();
    if (p.index == 0) break;
    // The list counts its lines from 1 and gives 0 for leaving, hence the - 1. The exclusive or
    // turns a mark on or off; with vector<bool> in place of the chars this would not compile.
    marked[static_cast<size_t>(p.index - 1)] ^= 1;
  }
  std::vector<float> wanted;
  for (size_t i = 0; i < days.size(); ++i)
    if (marked[i]) wanted.push_back(days[i]);
  return wanted;
}

// Imports the days one after another, then prints one report for all of them and shows the same
// results on the screen. A refused day does not end the loop: its result is kept beside the others
// and its reason is reported.
void SalesImportProgram::importDays(const std::vector<float>& days) {
  if (days.empty()) return;
  setCurrentLine(400);
  paintFrame(kTitle, "Importing: please stand by");
  std::vector<DayResult> results;
  for (size_t i = 0; i < days.size(); ++i) {
    // The count is of the days already finished, so the first of three days shows 0 of 3. The call
    // after the loop fills the bar.
    progress(static_cast<int>(i), static_cast<int>(days.size()), "Importing " + dateText(days[i]));
    results.push_back(import_->importDay(days[i]));
  }
  progress(static_cast<int>(days.size()), static_cast<int>(days.size()), "Printing the import report");
  setCurrentLine(500);
  Report report;
  printImportReport(report, "Store " + common.StoreNo + "   exports of " + import_->folder(), results,
                    import_->settings().dayStartHour);
  // The last page is sent out and the report ended here, since printImportReport leaves it open.
  report.formFeed();
  report.end();
  showResults(results);
}

void SalesImportProgram::showResults(const std::vector<DayResult>& results) {
  paintFrame(kTitle, "The import report is printed.   [Esc] back to the menu");
  std::vector<std::string> lines;
  for (const DayResult& r : results) {
    // Each summary in lines of up to 72 columns, broken between words.
    std::string rest = daySummary(r);
    for (bool first = true; !rest.empty(); first = false) {
      // Later lines are indented by 4, so 68 characters of text make the same 72 columns as the
      // first line.
      const size_t room = first ? 72 : 68;
      // The search begins at position `room` itself, so a word that ends exactly at the edge stays
      // on the line. With 100 characters and the last fitting blank at position 70, the first line
      // gets 70 characters, the blank is dropped and 29 go on the next.
      size_t cut = rest.size() <= room ? rest.size() : rest.rfind(' ', room);
      // Without a usable blank the text is cut at the edge. The cut is then at least 1, so `rest`
      // gets shorter on each turn and the loop ends.
      if (cut == std::string::npos || cut == 0) cut = std::min(room, rest.size());
      lines.push_back((first ? "" : "    ") + rest.substr(0, cut));
      rest.erase(0, cut);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    }
  }
  PickList list({3, 3, 18, 76}, PickKeys{true, true});
  list.setLines(lines);
  // The list is only for reading, so the line picked is of no interest.
  list.choose();
}

// The lines are changed in memory and written together when the list is left. Every way out of the
// list saves, so there is no leaving without keeping the edits.
void SalesImportProgram::mappingScreen() {
  setCurrentLine(600);
  std::vector<MappingLine> lines = readMappingLines(currentInstallation());
  if (lines.empty()) {
    paintFrame("KVT Point-of-Sale Mapping", "Press [F1] to exit");
    say("The mapping is written from the first export imported. Press any key");
    return;
  }
  PickList list({3, 3, 18, 76}, PickKeys{true, true});
  bool changed = false;
  for (;;) {
    paintFrame("KVT Point-of-Sale Mapping",
               "[Enter] change the line   [Esc] save and leave   I item P pay D disc C cat S svc");
    std::vector<std::string> shown;
    for (const MappingLine& l : lines) shown.push_back(mappingLineText(l));
    list.setLines(shown);
    const Pick p = list.choose();
    if (p.index == 0) break;
    list.showPosition();
    editMappingLine(lines[static_cast<size_t>(p.index - 1)]);
    closeWindow();
    // This is set even when the edit was given up with F1; the unchanged lines are then simply
    // written again.
    changed = true;
  }
  if (changed) writeMapping(lines);
}

// Changes the line in place, with questions that depend on its kind. F1 at a number ends the edit
// with the line as it stood before that question.
void SalesImportProgram::editMappingLine(MappingLine& l) {
  constexpr int kRow = 22;
  screen().printAt(kRow - 1, 1, fitted(" " + mappingLineText(l), 80), brightAttr());
  normalColor();
  if (l.kind == 'I') {
    // The new parts are gathered apart and take the place of the old ones only when the questions
    // are finished, so F1 halfway leaves the old list whole.
    std::vector<std::pair<int, float>> parts;
    for (int k = 0; k < pos_mapping::kParts; ++k) {
      // Past the old parts the value offered is item 0, so an empty answer there ends the list.
      const auto old = static_cast<size_t>(k) < l.parts.size() ? l.parts[static_cast<size_t>(k)]
                                                              : std::pair<int, float>{0, 1};
      const auto item = askNumber(kRow, "Sales item " + std::to_string(k + 1) + " (0 = none): ", 5, old.first);
      if (!item) return;
      // Ends the list at this part and drops the old ones from here on: 0 at the second question
      // leaves one part, and 0 at the first leaves the item not mapped.
      if (*item < 1) break;
      const auto qty = askNumber(kRow, "Quantity of sales item " + std::to_string(static_cast<int>(*item)) + ": ", 6, old.second);
      if (!qty) return;
      parts.emplace_back(static_cast<int>(*item), static_cast<float>(*qty));
    }
    l.parts = parts;
  } else if (l.kind == 'S') {
    const auto yes = askYesNo({.row = kRow, .col = 5, .prompt = "Drive-through (Y/N): ", .length = 1});
    if (yes) l.driveThru = *yes;
  } else if (l.kind == 'H') {
    const Answer a = enter({.row = kRow, .col = 5, .prompt = "Standard column name: ", .length = 20});
    // An empty answer leaves the column as it was. The name is kept in the form mappingKey gives
    // it.
    if (a.ending == Ending::kTaken && !a.text.empty()) l.column = mappingKey(a.text);
  } else {
    auto defs = openFile<TransferAccountDef>(currentInstallation());
    for (;;) {
      const auto field = askNumber(kRow, "Amount field (1-85, 0 = none): ", 2, l.amountField);
      if (!field) return;
      // A number outside 0 to 85 is asked for again; an empty answer gives back the present field.
      if (*field < 0 || *field > 85) continue;
      l.amountField = static_cast<int>(*field);
      break;
    }
    // 0 stands for no amount field, so there is no description to read for it.
    if (l.amountField > 0)
      screen().printAt(kRow + 1, 5, fitted("Field " + std::to_string(l.amountField) + ": " +
                                               defs.read(l.amountField).description(), 70));
    if (l.kind == 'P' || l.kind == 'D') {
      const auto yes = askYesNo({.row = kRow, .col = 50, .prompt = "A discount (Y/N): ", .length = 1});
      // Whether a payment name is a discount is kept in the kind itself, so the answer turns P
      // into D or back. With no answer the kind stays.
      if (yes) l.kind = *yes ? 'D' : 'P';
    }
  }
}

// Computes and prints first and writes only after a Y. The Recomputation that was shown and
// printed is the one written, so the paper agrees with the files.
void SalesImportProgram::recomputeScreen() {
  setCurrentLine(700);
  const Recomputation r = recompute(currentInstallation());
  paintFrame("KVT History and Mix Recomputation", "Press [F1] to exit");
  char line[100];
  std::snprintf(line, sizeof line, "The last %d weeks of actual sales up to %s; days flagged unusual left out",
                r.weeks, r.lastDay > 0 ? dateText(r.lastDay).c_str() : "--");
  screen().printAt(3, 3, line);
  screen().printAt(5, 3, "Day       History before    History after   Days");
  for (int d = 1; d <= 7; ++d) {
    // The history is in transactions or in dollars, as `transactions` says; before and after have
    // to be read in the same unit to be compared.
    const double before = r.transactions ? r.before[static_cast<size_t>(d - 1)].dayTrans()
                                         : r.before[static_cast<size_t>(d - 1)].dayDollars();
    const double after = r.transactions ? r.after[static_cast<size_t>(d - 1)].dayTrans()
                                        : r.after[static_cast<size_t>(d - 1)].dayDollars();
    // Day numbers 0 to 6 serve here only to get the names of the weekdays, in the order of the
    // arrays. The rows are 6 to 12 on the screen.
    std::snprintf(line, sizeof line, "%-6s %17.2f %16.2f %6d", dates::dayName(static_cast<float>(d - 1)).c_str(),
                  before, after, r.daysUsed[static_cast<size_t>(d - 1)]);
    screen().printAt(5 + d, 3, line);
  }
  int changedItems = 0;
  for (const auto& m : r.mixes)
    if (m.after != m.before) ++changedItems;
  std::snprintf(line, sizeof line, "Sales items whose product mix changes: %d of %zu", changedItems, r.mixes.size());
  screen().printAt(14, 3, line);
  // The before and after are printed whether or not they are written.
  Report report;
  printRecomputation(report, r);
  report.formFeed();
  report.end();
  const auto yes = askYesNo({.row = 17, .col = 3, .prompt = "Write the new history and mix (Y/N)? ", .length = 1});
  if (yes && *yes) {
    writeRecomputation(currentInstallation(), r);
    say("The history and the product mix are written. Press any key");
  }
}

}  // namespace kv
