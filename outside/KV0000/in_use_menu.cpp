// The main menu while another session holds the installation (step 800 for the error log):
// a notice says who holds it, and the menu offers only the printed reports, which are looked
// at and not changed. Nothing is written: no data file, and not the common block either,
// which the other session may be handing from program to program.
#include <algorithm>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/cp437.h"
#include "common/menu.h"
#include "common/program.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/session_lock.h"
#include "common/window.h"
#include "outside/KV0000/main_menu.h"

namespace kv {

namespace {

constexpr const char* kInUseTitle = "KVT Back Office  -  Printed Reports Only";
constexpr const char* kInUseMenuTitle = "In Use";
constexpr int kHolderRow = 3;
constexpr int kKeyRow = 24;

std::string said(const std::string& value) {
  return value.empty() ? "unknown" : value;
}

void paintInUseScreen(const SessionHolder& holder) {
  paintTitle(titleBar(kInUseTitle));
  std::string line = "In use: " + holderInWords(holder);
  if (line.size() > 78) line.resize(78);
  screen().printAt(kHolderRow, 1, titleBar(line), brightAttr());
  const std::string keyLine =
      std::string{cp437::kArrowUp, cp437::kArrowDown} + " choose     [Enter] start     [F1] leave";
  screen().printAt(kKeyRow, 1, titleBar(keyLine), reverseAttr());
  normalColor();
}

// The holder's three facts as one block in the centred notice: the lines padded to one
// width, so that they stand under each other.
std::vector<std::string> inUseNotice(const SessionHolder& holder) {
  std::vector<std::string> facts = {"Terminal  " + said(holder.terminal),
                                    "User      " + said(holder.user),
                                    "Since     " + said(holder.since)};
  size_t width = 0;
  for (const auto& f : facts) width = std::max(width, f.size());
  for (auto& f : facts) f.resize(width, ' ');
  std::vector<std::string> lines = {"The back office is in use on this installation", ""};
  lines.insert(lines.end(), facts.begin(), facts.end());
  lines.push_back("");
  lines.push_back("Until that session ends only the printed reports can be looked at");
  return lines;
}

}  // namespace

void MainMenu::runWhileInUse(const SessionHolder& holder) {
  setCurrentLine(800);
  paintInUseScreen(holder);
  showNotice(inUseNotice(holder));
  const std::vector<std::string> lines = {" View printed reports  ", " Exit the back office  "};
  int choice = 1;
  for (;;) {
    choice = Menu{lines, 5, choice, kInUseMenuTitle}.choose();
    if (choice != 1) break;
    viewPrintedReports();
    paintInUseScreen(holder);
  }
  closeAllWindows();
  normalColor();
  screen().cls();
  endSuite();  // the common block stays as the other session has it
}

}  // namespace kv
