// kvimport: the sales import for a nightly job.
//   kvimport DIR --store NNN [--day MM/DD/YYYY]... [--all]
// Imports from the export folder DIR, for the store NNN of the installation the common block
// names (KV_COMMON), every day whose export is new or changed since its import (--all: every
// day found, posted ones refused; --day: the days named). One line per day on standard output,
// the import report to the printer destination. Exit status 0 when every day tried was
// imported, 3 when a day was refused, 4 when another session held the installation for the
// store's nightly wait, 2 for a wrong command line, 1 when the system failed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "KV0220/nightly_import.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kv::nightlyImport(args, std::cout, std::cerr);
}
