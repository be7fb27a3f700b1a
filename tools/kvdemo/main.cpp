// kvdemo: makes a demo installation of the back office for stores 001 and 002.
//   kvdemo DIR
// DIR must not exist yet. The programs' ProgPath is the directory of this executable, where the
// main menu and the programs are built. Exit status 0 when made, 1 with a message on stderr
// when not, 2 for a wrong command line.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/run_error.h"
#include "tools/kvdemo/demo_installation.h"

int main(int argc, char** argv) {
  // A leading "-" is an option nobody meant as a folder name ("--help").
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    std::cerr << "usage: kvdemo DIR   (makes a demo installation in DIR, which must not exist)\n";
    return 2;
  }
  try {
    std::string why;
    if (!kv::demo::makeDemoInstallation(argv[1], kv::demo::executableDirectory(), &why)) {
      std::cerr << "kvdemo: " << why << "\n";
      return 1;
    }
    std::filesystem::path made = std::filesystem::absolute(argv[1]).lexically_normal();
    if (!made.has_filename()) made = made.parent_path();
    std::cout << "kvdemo: demo installation for stores 001 and 002 made in " << made.string()
              << "\n";
    return 0;
  } catch (const kv::RunError& e) {
    std::cerr << "kvdemo: error " << e.number() << ": " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "kvdemo: " << e.what() << "\n";
  }
  return 1;
}
