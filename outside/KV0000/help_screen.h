// The main menu's help: the user guide's page for the entry under the bar, on the full screen,
// until Esc or F1 gives the menu back exactly as it stood.
#pragma once

#include <string>

#include "outside/KV0000/guide_pages.h"

namespace kv {

/// The guide's file as installed: ProgPath + "help/" + `file` ("" when ProgPath is on an
/// unmapped drive).
std::string installedGuideFile(const std::string& file);

/// Shows the page, scrolled with the arrows, PgUp, PgDn, Home and End (and the keypad's 8 2 9 3
/// 7 1), until Esc or F1; then every cell, the cursor and the colour are as they were. A guide
/// that is not installed gets a notice instead.
void showGuidePage(const GuidePage& page);

/// The help of the program on main-menu line `mainLine` (1..the number of programs): its page,
/// opened at the screen the program named in HelpScreenNo when it came back.
void showProgramHelp(int mainLine);

/// The help of line `choice` of the own menu of the program on main-menu line `mainLine` (its
/// functions, then the way back to the main menu).
void showFunctionHelp(int mainLine, int choice);

}  // namespace kv
