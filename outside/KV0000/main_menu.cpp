// Steps of the main menu (line labels for the error log):
//   100  start: key strings, the store in use, the first screen
//   200  the main menu
//   300  a program's own functions (the second menu)
//   400  starting a program: installed test, common block, hand-over
//   500  store change: entry, list, look-up
//   600  printed reports: the printer spool in the viewer
//   700  leaving the suite
#include "outside/KV0000/main_menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/browser.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/text_file.h"
#include "common/typed_entry.h"
#include "common/window.h"
#include "formats/store.h"
#include "formats/typed_file.h"
#include "lookups/store_lookup.h"
#include "outside/KV0000/help_screen.h"
#include "outside/KV0000/spool_viewer.h"

namespace kv {

namespace {

constexpr const char* kTitle = "KVT Back Office  -  Main Menu";
const std::string kKeyLine = std::string{cp437::kArrowUp, cp437::kArrowDown} +
                             " choose     [Enter] start     [F2] help     [F1] leave";
constexpr const char* kMainTitle = "Main Menu";
constexpr const char* kBackLine = " Back to the main menu";
constexpr int kStoreRow = 3;
constexpr int kKeyRow = 24;
constexpr int kPrintedRow = 22;
// Carried through the started program's hand-overs back to the main menu: the spool's size
// when the program started and the main menu line it was started from.
constexpr const char* kSpoolSeen = "KV_SPOOL_SEEN";

// The menu's own entries after the programs.
enum OwnLine { kChangeStore = 1, kPrintedReports, kExit };
const std::vector<std::string>& ownLines() {
  static const std::vector<std::string> lines = {" Change store", " View printed reports",
                                                 " Exit the back office"};
  return lines;
}

// Every line padded to the longest, so that the centred menu stands where its widest line
// needs it (the centring goes by the length of line 1).
std::vector<std::string> padded(std::vector<std::string> lines, size_t atLeast = 0) {
  size_t width = atLeast;
  for (const auto& l : lines) width = std::max(width, l.size() + 2);
  for (auto& l : lines) l = fit(l, width);
  return lines;
}

std::vector<std::string> mainLines() {
  std::vector<std::string> lines;
  for (const auto& p : suitePrograms()) lines.push_back(p.line);
  for (const auto& l : ownLines()) lines.push_back(l);
  return padded(lines);
}

// A program's name and the function's line, for messages ("KV0400, Inventory items").
std::string trimmed(const std::string& line) {
  std::string t = rtrim(line);
  size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : t.substr(first);
}

// Whether the typed store number is digits only (the list's "?" is taken before).
bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The last `n` characters of a long path, marked as cut.
std::string tail(const std::string& text, size_t n) {
  if (text.size() <= n) return text;
  return "..." + text.substr(text.size() - (n - 3));
}

// The main menu's key line is taken off row 24 while something else has the keys (a notice,
// the store prompt, the list of stores) and put back as it was afterwards.
class KeyLineAway {
 public:
  KeyLineAway() {
    for (int c = 1; c <= kCols; ++c) saved_[c - 1] = screen().cell(kKeyRow, c);
    screen().printAt(kKeyRow, 1, std::string(kCols, ' '), normalAttr());
  }
  void putBack() const {
    for (int c = 1; c <= kCols; ++c) screen().setCell(kKeyRow, c, saved_[c - 1]);
  }

 private:
  std::array<Cell, kCols> saved_;
};

bool isHelpKey(const std::string& key) {
  return key == (common.KeyHelp.empty() ? keys::F2 : common.KeyHelp);
}

}  // namespace

// A new program adds its line to its job's list here (the lines left as comments are the places
// kept for the programs still to come).
const std::vector<MainMenuLine>& suitePrograms() {
  static const std::vector<MainMenuLine> programs = {
      {" Sales and labor",
       "Sales and labor",
       {
           {" Import point-of-sale sales", "KV0220", 0},
           {" Projection update", "KV0206", 0},
           {" Labor projection", "KV0205", 0},
           {" Labor standards calculation", "KV0211", 0},
           {" Management control forms", "KV0213", 0},
           {" Cost and accuracy reports", "KV0250", 0},
       }},
      {" Inventory and purchasing",
       "Inventory and purchasing",
       {
           {" Inventory items", "KV0400", 1},
           {" Inventory categories", "KV0400", 2},
           {" Reset inventory cycle", "KV0400", 4},
           {" Inventory order projection", "KV0204", 0},
           {" Enter vendor invoices", "KV0240", 0},
           {" Count inventory", "KV0410", 0},
       }},
      {" Accounting",
       "Accounting",
       {
           {" Review the ledger transfer", "KV0260", 0},
           {" Post the ledger transfer", "KV0260", 1},
           {" Accounts payable transfer", "KV0262", 0},
           {" Push figures to the chain", "KV0270", 0},
       }},
      {" Set-up",
       "Set-up",
       {
           {" Store set-up", "KV0230", 0},
           {" System definitions", "KV0210", 1},
           {" Fixed hours tables", "KV0210", 2},
           {" Training hours tables", "KV0210", 3},
           {" Zero training hours", "KV0210", 4},
           {" Labor table A", "KV0210", 5},
           {" Labor table B", "KV0210", 6},
           {" Labor table C", "KV0210", 7},
       }},
  };
  return programs;
}

void showNotice(const std::vector<std::string>& lines) {
  const KeyLineAway keyLine;
  std::vector<std::string> shown = lines;
  shown.push_back("");
  shown.push_back("Press any key to return to the menu");
  size_t width = 0;
  for (const auto& l : shown) width = std::max(width, l.size());
  width = std::min<size_t>(width + 4, 76);
  const int rows = static_cast<int>(shown.size()) + 2;
  const int top = 12 - rows / 2;
  const int left = 41 - static_cast<int>(width) / 2;
  openWindow(top, left, top + rows - 1, left + static_cast<int>(width) - 1);
  win.WinLines.clear();
  win.WinLines.push_back("");
  for (const auto& l : shown) {
    const std::string cut = l.substr(0, width);
    win.WinLines.push_back(std::string((width - cut.size()) / 2, ' ') + cut);
  }
  winOp(WindowOp::kWriteLines);
  screen().bell();
  screen().waitKey();
  closeWindow();
  keyLine.putBack();
  normalColor();
}

void MainMenu::run() {
  setCurrentLine(100);
  // The main menu is where the key strings of F1 and the help key come from.
  if (common.KeyExit.empty()) common.KeyExit = keys::F1;
  if (common.KeyHelp.empty()) common.KeyHelp = keys::F2;
  if (const auto& holder = installationInUse()) runWhileInUse(*holder);
  checkStoreInUse();
  // A hand-over that could not be made as asked (a full disk) came back here: its reason is
  // said in place of what was printed.
  const std::string notice = takeHandOverNotice();
  printedLine_ = printedSinceStart();
  if (!notice.empty()) printedLine_ = notice;
  paintScreen();

  const int programCount = static_cast<int>(suitePrograms().size());
  if (backFunction_ > 0) {  // back from a program: its job's menu again, the bar on it
    offerFunctions(lastMainLine_, backFunction_);
    printedLine_.clear();
    screen().printAt(kPrintedRow, 1, std::string(kCols, ' '));
  }
  for (;;) {
    const int line = chooseMainLine();
    if (!printedLine_.empty()) {  // said once, until the manager goes on
      printedLine_.clear();
      screen().printAt(kPrintedRow, 1, std::string(kCols, ' '));
    }
    if (line <= programCount) {
      offerFunctions(line);
      continue;
    }
    switch (line - programCount) {
      case kChangeStore:
        changeStore();
        break;
      case kPrintedReports:
        viewPrintedReports();
        paintScreen();
        break;
      default:
        quit();
    }
  }
}

void MainMenu::paintScreen() {
  paintTitle(titleBar(kTitle));
  paintStoreLine();
  screen().printAt(kKeyRow, 1, titleBar(kKeyLine), reverseAttr());
  if (!printedLine_.empty()) screen().printAt(kPrintedRow, 1, titleBar(printedLine_), brightAttr());
  normalColor();
}

namespace {

// The program of the last report with lines printed into the spool from byte `from` on, as the
// spool's index names it; "" when the index names none.
std::string lastProgramPrinting(const std::string& spoolPath, std::string_view bytes, long from) {
  std::string program;
  for (const SpooledReport& r : viewableReports(spoolPath, bytes))
    if (r.offset >= from && r.program != "?") program = r.program;
  return program;
}

// The first line of the jobs' menus that starts `program`; nullptr when the main menu does not
// start it itself.
const MenuFunction* firstFunctionOf(const std::string& program) {
  if (program.empty()) return nullptr;
  for (const MainMenuLine& job : suitePrograms())
    for (const MenuFunction& f : job.functions)
      if (f.program == program) return &f;
  return nullptr;
}

}  // namespace

// The program the main menu started printed while it ran: the manager is told, since the
// report went to the spool without a word on the screen.
std::string MainMenu::printedSinceStart() {
  const char* seen = std::getenv(kSpoolSeen);
  if (seen == nullptr) return "";
  long before = -1;
  int mainLine = 0, function = 0;
  const int parts = std::sscanf(seen, "%ld %d %d", &before, &mainLine, &function);
  ::unsetenv(kSpoolSeen);
  // Back from a program, the bar stands on its line again, as it does after a program's menu.
  const auto& jobs = suitePrograms();
  const bool onJob = parts >= 2 && mainLine >= 1 && mainLine <= static_cast<int>(jobs.size());
  if (onJob) lastMainLine_ = mainLine;
  const bool onFunction = onJob && parts == 3 && function >= 1 &&
                          function <= static_cast<int>(jobs[mainLine - 1].functions.size());
  if (onFunction) backFunction_ = function;
  const PrinterSpool spool = printerSpool();
  if (parts < 2 || spool.state != PrinterSpool::kFile || before < 0) return "";
  const std::string bytes = readWholeFile(spool.path);
  if (static_cast<long>(bytes.size()) <= before) return "";
  const size_t lines = spoolLines(std::string_view(bytes).substr(before)).size();
  if (lines == 0) return "";  // printer codes alone (a printer reset) print no line
  std::string what = "A program";
  // The program that printed, from the spool's index: the one started may have handed over
  // to another that printed (the labor standards calculation to the labor projection).
  const MenuFunction* printed = onFunction ? &jobs[mainLine - 1].functions[function - 1] : nullptr;
  const std::string printedBy = lastProgramPrinting(spool.path, bytes, before);
  if (!printedBy.empty() && (printed == nullptr || printed->program != printedBy))
    printed = firstFunctionOf(printedBy);
  if (printed != nullptr) {
    what = trimmed(printed->line);
  } else if (onJob) {
    what = trimmed(jobs[mainLine - 1].line);
  }
  return what + " printed " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         ": View printed reports";
}

void MainMenu::notePrinting(int mainLine, int function) {
  const std::string where = " " + std::to_string(mainLine) + " " + std::to_string(function);
  const PrinterSpool spool = printerSpool();
  if (spool.state != PrinterSpool::kFile && spool.state != PrinterSpool::kMissing) {
    // No spool to look at afterwards: only the line goes along, for the bar.
    ::setenv(kSpoolSeen, ("-1" + where).c_str(), 1);
    return;
  }
  std::error_code ec;
  const auto size =
      spool.state == PrinterSpool::kFile ? std::filesystem::file_size(spool.path, ec) : 0;
  ::setenv(kSpoolSeen, (std::to_string(size) + where).c_str(), 1);
}

// The store the common block brings is looked up in the store control file: found, its name
// and record number are taken from there; not there, the store line says so until another
// store is chosen. A store control file that cannot be found (missing, empty, a data folder on
// an unmapped drive) is not opened here: an error at this point would only start the menu
// again, and again.
void MainMenu::checkStoreInUse() {
  storeUnknown_ = false;
  if (rtrim(common.StoreNo).empty()) return;  // the store line says none is chosen
  std::optional<FoundStore> found;
  try {
    if (!recordFileExists(layoutFileName(storeLayout(), currentInstallation()))) return;
    found = findStore(currentInstallation(), common.StoreNo);
  } catch (const RunError&) {
    return;
  }
  if (!found) {
    storeUnknown_ = true;
    return;
  }
  common.StoreName = storeTitleName(common.StoreNo, found->store.storeName());
  common.StoreRec = static_cast<float>(found->recordNo);
}

void MainMenu::paintStoreLine() {
  std::string line;
  if (storeUnknown_) {
    line = "Store " + common.StoreNo + " is not in the store control file: choose Change store";
  } else {
    std::string store = common.StoreName.empty() ? "  " + common.StoreNo : common.StoreName;
    if (rtrim(store).empty()) store = "  none chosen";
    line = "Store in use:" + store;
  }
  screen().printAt(kStoreRow, 1, titleBar(line), brightAttr());
  normalColor();
}

int MainMenu::chooseMainLine() {
  setCurrentLine(200);
  const auto help = [](const std::string& key, int line) {
    if (!isHelpKey(key)) return;
    const int programs = static_cast<int>(suitePrograms().size());
    if (line <= programs) {
      showJobHelp(line);
    } else {
      showGuidePage(ownEntryPage(ownLines()[line - programs - 1]));
    }
  };
  lastMainLine_ = Menu{mainLines(), 5, lastMainLine_, kMainTitle, help}.choose();
  return lastMainLine_;
}

void MainMenu::offerFunctions(int mainLine, int bar) {
  setCurrentLine(300);
  const MainMenuLine& program = suitePrograms()[mainLine - 1];
  if (program.functions.size() == 1) {
    startProgram(program.functions.front(), trimmed(program.line), 1);
    return;
  }

  // The program's own menu takes the main menu's place, the program's name on its frame.
  const std::string title = trimmed(program.line);
  std::vector<std::string> lines;
  for (const auto& f : program.functions) lines.push_back(f.line);
  lines.push_back(kBackLine);
  // The screen the program that came back named opens the page of the line it came back to.
  const int screenNo = static_cast<int>(common.HelpScreenNo);
  const int backTo = backFunction_;
  backFunction_ = 0;
  // A function that is not installed gets its notice, and this menu comes back on it.
  for (;;) {
    const auto help = [mainLine, screenNo, backTo](const std::string& key, int line) {
      if (isHelpKey(key)) showFunctionHelp(mainLine, line, line == backTo ? screenNo : 0);
    };
    bar = Menu{padded(lines, title.size() + 2), 5, bar, title, help}.choose();
    if (bar < 1 || bar > static_cast<int>(program.functions.size())) return;
    if (startProgram(program.functions[bar - 1], title + ": " + trimmed(lines[bar - 1]), bar))
      return;
  }
}

bool MainMenu::startProgram(const MenuFunction& function, const std::string& what, int line) {
  setCurrentLine(400);
  if (!programInstalled(function.program)) {
    const std::string folder = common.ProgPath.empty() ? "the current folder" : common.ProgPath;
    showNotice({what, "Program " + function.program + " is not installed in the program folder",
                tail(folder, 70)});
    return false;
  }
  common.MenuStarted = 2;
  common.HelpScreenNo = 0;  // what the program names there when it comes back is its own
  common.EntryCode = "";
  common.MenuFunc = static_cast<float>(function.menuFunc);
  common.ReviewStatus = "";
  notePrinting(lastMainLine_, line);
  closeAllWindows();
  normalColor();
  screen().cls();
  handOver(function.program);
  return true;
}

void MainMenu::changeStore() {
  setCurrentLine(500);
  const KeyLineAway keyLine;
  const std::optional<FoundStore> found = askForStore();
  keyLine.putBack();
  if (!found) return;
  common.StoreNo = found->store.storeNo();
  common.StoreName = storeTitleName(common.StoreNo, found->store.storeName());
  common.StoreRec = static_cast<float>(found->recordNo);
  storeUnknown_ = false;
  paintStoreLine();
}

// A refused number is asked again after its error box, until a store is taken or the prompt
// is left (F1, an empty entry, Esc in the list).
std::optional<FoundStore> MainMenu::askForStore() {
  constexpr int kRow = 12;
  constexpr int kCol = 18;
  const std::string prompt = "Store number (? for the list of stores) : ";
  for (;;) {
    openWindow(kRow - 1, kCol - 2, kRow + 1, kCol + static_cast<int>(prompt.size()) + 4);
    const Answer typed =
        enter({.row = kRow, .col = kCol, .prompt = prompt, .length = 3, .lookUp = true});
    closeWindow();
    if (!typed.typed() && !typed.lookUp()) return std::nullopt;

    std::string storeNo;
    if (typed.lookUp()) {
      storeNo = chooseStoreFromList();
      if (storeNo.empty()) return std::nullopt;
    } else if (!allDigits(typed.text)) {
      refuse(typed, "A store number is digits only");
      continue;
    } else {
      storeNo = storeNoFromEntry(typed.text);
    }

    std::optional<FoundStore> found = findStore(currentInstallation(), storeNo);
    if (found) return found;
    refuse(typed, "Store " + storeNo + " is not in the store control file");
  }
}

std::string MainMenu::chooseStoreFromList() {
  setCurrentLine(510);
  std::vector<std::string> list;
  auto file = openFile<StoreRecord>(currentInstallation());
  const long count = file.wholeRecords();
  for (long r = 1; r <= count; ++r) {
    const StoreRecord store(file.read(r));
    if (rtrim(store.storeNo()).empty()) continue;
    list.push_back(store.storeNo() + "  " + rtrim(store.storeName()));
  }
  file.close();
  if (list.empty()) {
    showNotice({"The store control file holds no stores"});
    return "";
  }
  PickList stores({5, 22, 10, 36});
  stores.setLines(list);
  const Pick pick = stores.choose();
  return pick.line.size() >= 3 ? pick.line.substr(0, 3) : "";
}

void MainMenu::viewPrintedReports() {
  setCurrentLine(600);
  const PrinterSpool spool = printerSpool();
  // A report the printer did not take after its program's files had changed (a ledger batch
  // listing) is kept in the suite's own spool: when the printer is not a file to look at, the
  // reports are shown from there.
  if (spool.state != PrinterSpool::kFile) {
    const std::string own = ownSpoolPath();
    if (fileLength(own) > 0) {
      const std::string bytes = readWholeFile(own);
      SpoolView view = spoolView(bytes, spooledReports(own, static_cast<long>(bytes.size())));
      SpoolViewer viewer(own, bytes, std::move(view));
      viewer.run();
      return;
    }
  }
  switch (spool.state) {
    case PrinterSpool::kCommand:
      showNotice({"The printer is the command", tail(spool.path, 70),
                  "Printed reports are not kept where they can be shown"});
      return;
    case PrinterSpool::kNotAFile:
      showNotice({"The printer is " + tail(spool.path, 56) + ", not a file:",
                  "printed reports cannot be shown"});
      return;
    case PrinterSpool::kMissing:
      showNotice({"Nothing has been printed yet", tail(spool.path, 70) + " does not exist"});
      return;
    case PrinterSpool::kPdf:
      showNotice({"Every report is printed as a PDF file in", tail(spool.path, 70)});
      return;
    case PrinterSpool::kFile:
      break;
  }
  const std::string bytes = readWholeFile(spool.path);
  if (bytes.empty()) {
    showNotice({"Nothing has been printed yet", tail(spool.path, 70) + " is empty"});
    return;
  }
  SpoolView view = spoolView(bytes, spooledReports(spool.path, static_cast<long>(bytes.size())));
  SpoolViewer viewer(spool.path, bytes, std::move(view));
  viewer.run();
}

void MainMenu::quit() {
  setCurrentLine(700);
  closeAllWindows();
  normalColor();
  screen().cls();
  keepCommonBlock();
  endSuite();
}

}  // namespace kv
