// The main menu of the back office: the store in use, the manager's jobs (sales and labor,
// inventory and purchasing, accounting, set-up), each a menu of the programs that serve it
// named by what they do for the manager, and a viewer for the printed reports. Choosing a
// function hands the common block to its program (MenuStarted 2, the function in MenuFunc);
// every program hands control back here when it is done, and its job's menu opens again with
// the bar on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/program.h"
#include "formats/store.h"

namespace kv {

/// One function of a program as the main menu starts it.
struct MenuFunction {
  std::string line;     // the menu line
  std::string program;  // the program handed control ("KV0400")
  int menuFunc = 0;     // MenuFunc as the program expects it
};

/// A line of the main menu: one of the manager's jobs, with the functions that serve it
/// (offered in a menu of their own; a job of one function starts it at once).
struct MainMenuLine {
  std::string line;
  std::string page;  // the section of the user guide that F2 shows for the job
  std::vector<MenuFunction> functions;
};

/// The manager's jobs with their programs' functions, in the order of the main menu.
const std::vector<MainMenuLine>& suitePrograms();

class MainMenu : public Program {
 public:
  void run() override;

 private:
  void paintScreen();
  void paintStoreLine();
  void checkStoreInUse();
  int chooseMainLine();
  // The job's menu with the bar on line `bar`.
  void offerFunctions(int mainLine, int bar = 1);
  // False when the program is not installed (its notice was shown).
  // `line`: the function's line in its job's menu, for the way back.
  bool startProgram(const MenuFunction& function, const std::string& what, int line);
  void changeStore();
  std::optional<FoundStore> askForStore();
  std::string chooseStoreFromList();
  void viewPrintedReports();
  void notePrinting(int mainLine, int function);
  std::string printedSinceStart();
  [[noreturn]] void quit();
  [[noreturn]] void runWhileInUse(const SessionHolder& holder);  // in_use_menu.cpp

  int lastMainLine_ = 1;       // the bar comes back to the line last chosen
  int backFunction_ = 0;       // the function of that line the last program was started as
  bool storeUnknown_ = false;  // the store in use is not in the store control file
  std::string printedLine_;    // what the program that came back printed, until the next key
};

/// A notice in a window over the screen: the lines centred, a bell, any key closes it.
void showNotice(const std::vector<std::string>& lines);

}  // namespace kv
