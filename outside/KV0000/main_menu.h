// The main menu of the back office: the store in use, every program of the suite named by
// what it does for the manager, and a viewer for the printed reports. Choosing a function
// hands the common block to its program (MenuStarted 2, the function in MenuFunc); every
// program hands control back here when it is done.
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

/// A line of the main menu: a program with one function (started at once) or with several
/// (offered in a menu of their own); or one of the menu's own entries (no functions).
struct MainMenuLine {
  std::string line;
  std::vector<MenuFunction> functions;
};

/// The programs of the suite, in the order of the main menu.
const std::vector<MainMenuLine>& suitePrograms();

class MainMenu : public Program {
 public:
  void run() override;

 private:
  void paintScreen();
  void paintStoreLine();
  void checkStoreInUse();
  int chooseMainLine();
  void offerFunctions(int mainLine);
  // False when the program is not installed (its notice was shown).
  bool startProgram(const MenuFunction& function, const std::string& what);
  void changeStore();
  std::optional<FoundStore> askForStore();
  std::string chooseStoreFromList();
  void viewPrintedReports();
  void notePrinting(int mainLine);
  std::string printedSinceStart();
  [[noreturn]] void quit();
  [[noreturn]] void runWhileInUse(const SessionHolder& holder);  // in_use_menu.cpp

  int lastMainLine_ = 1;       // the bar comes back to the line last chosen
  bool storeUnknown_ = false;  // the store in use is not in the store control file
  std::string printedLine_;    // what the program that came back printed, until the next key
};

/// A notice in a window over the screen: the lines centred, a bell, any key closes it.
void showNotice(const std::vector<std::string>& lines);

}  // namespace kv
