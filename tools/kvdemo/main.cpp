// kvdemo: makes a demo installation of the back office for stores 001 and 002.
//   kvdemo DIR
//   kvdemo --max [--scale 1/4|1/2|1] DIR   the same, store 001 grown to the largest store
//   kvdemo --chain N DIR                    N one-store installations for the chain roll-up
// DIR must not exist yet. The programs' ProgPath is the directory of this executable, where the
// main menu and the programs are built. Exit status 0 when made, 1 with a message on stderr
// when not, 2 for a wrong command line.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "tools/kvdemo/demo_chain.h"
#include "tools/kvdemo/demo_installation.h"
#include "tools/kvdemo/demo_sales_exports.h"

namespace {

int usage() {
  std::cerr << "usage: kvdemo DIR                               (a demo installation in DIR)\n"
               "       kvdemo --max [--scale 1/4|1/2|1] DIR   (the largest store's installation)\n"
               "       kvdemo --chain N DIR                    (N stores' files for the chain roll-up)\n"
               "DIR must not exist.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  bool max = false;
  int chain = 0;
  kv::demo::MaxSize size;
  std::string dir;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--max") {
      max = true;
    } else if (args[i] == "--scale" && max && i + 1 < args.size()) {
      const std::string& s = args[++i];
      size.quarters = s == "1/4" ? 1 : s == "1/2" ? 2 : s == "1" ? 4 : 0;
      if (size.quarters == 0) return usage();
    } else if (args[i] == "--chain" && i + 1 < args.size()) {
      chain = std::atoi(args[++i].c_str());
      if (chain < 1 || chain > 100000) return usage();
    } else if (args[i].empty() || args[i][0] == '-' || !dir.empty()) {
      // A leading "-" is an option nobody meant as a folder name ("--help").
      return usage();
    } else {
      dir = args[i];
    }
  }
  if (dir.empty()) return usage();
  try {
    std::string why;
    if (chain > 0) {
      if (!kv::demo::makeChainInstallations(dir, chain, &why)) {
        std::cerr << "kvdemo: " << why << "\n";
        return 1;
      }
      std::cout << "kvdemo: " << chain << " chain store installations made in " << dir << "\n";
      return 0;
    }
    const bool made = max ? kv::demo::makeMaxInstallation(dir, kv::demo::executableDirectory(),
                                                          size, &why)
                          : kv::demo::makeDemoInstallation(dir, kv::demo::executableDirectory(),
                                                           &why);
    if (!made) {
      std::cerr << "kvdemo: " << why << "\n";
      return 1;
    }
    std::filesystem::path where = std::filesystem::absolute(dir).lexically_normal();
    if (!where.has_filename()) where = where.parent_path();
    // The demo's first import fills the files the programs read from the stores' exports.
    if (!max && !kv::demo::runFirstImport(where.string(), kv::demo::executableDirectory()))
      std::cerr << "kvdemo: the first import of the point-of-sale exports did not run "
                   "(kvimport is not built beside kvdemo)\n";
    std::cout << "kvdemo: " << (max ? "largest " : "demo ")
              << "installation for stores 001 and 002 made in " << where.string() << "\n";
    return 0;
  } catch (const kv::RunError& e) {
    std::cerr << "kvdemo: error " << e.number() << ": " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "kvdemo: " << e.what() << "\n";
  }
  return 1;
}
