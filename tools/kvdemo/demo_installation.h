// A demo installation: two stores, 001 and 002, with every data file the programs read, the
// accounting package's ledger and payables files, a common block for the main menu and an
// empty printer spool, so that every function of every program has something to work on when
// the suite is first started.
//
// The installation is the same bytes every time for the same system date: the only "random"
// variation comes from a fixed-seed generator, and every date is counted from the system
// date (KV_CLOCK when set), so that the weeks, periods and invoices lie around today.
//
// Layout of DIR:
//   COMMON.BLK           the common block for the main menu (store 001 selected)
//   print/PRINTER.PRN    the printer spool, empty
//   labstd.001, .002     labor standards (the programs' current directory is DIR)
//   bterrors.dat         texts of the record manager's statuses
//   data/                the suite's data files (DataPath)
//   acct/                the accounting package's files (AcctPath)
#pragma once

#include <string>

#include "tools/kvdemo/max_installation.h"

namespace kv::demo {

/// The directory of the running executable (from /proc/self/exe), ending in '/'; the demo's
/// ProgPath, where the main menu and the programs live.
std::string executableDirectory();

/// Makes the installation in `dir` with `progPath` as the common block's ProgPath. `dir` must
/// not exist: when it does, nothing is written and false comes back with the reason in `why`.
/// The installation is built beside `dir` and renamed into place, so a failure (RunError,
/// filesystem_error) never leaves half an installation under the name `dir`.
bool makeDemoInstallation(const std::string& dir, const std::string& progPath, std::string* why);

/// The same, with store 001's files then grown to the largest installation of `size`
/// (max_installation.h).
bool makeMaxInstallation(const std::string& dir, const std::string& progPath, const MaxSize& size,
                         std::string* why);

}  // namespace kv::demo
