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

/// The help of the job on main-menu line `mainLine` (1..the number of jobs): its section.
void showJobHelp(int mainLine);

/// The help of line `choice` of the menu of the job on main-menu line `mainLine` (its
/// functions, then the way back to the main menu, which shows the job's section): the
/// function's part of its program's page, or, given a `helpScreenNo` of that program (the
/// screen it named when it came back), that screen's part.
void showFunctionHelp(int mainLine, int choice, int helpScreenNo);

}  // namespace kv
