// The chain push from the main menu: the installation in use pushed by the chain tool (kvchain,
// beside the programs) to the chain's database (KV_CHAIN, else the SQLite file beside the
// installation), each store on a progress bar, then what each store did, until a key.
#pragma once

#include <string>
#include <vector>

#include "common/program.h"

namespace kv {

class ChainPushRun : public Program {
 public:
  void run() override;

 private:
  void paintScreen(const std::string& destination);
  void takeLine(const std::string& line);
  void showResult(int status, const std::string& errors);

  std::vector<std::string> storeLines_;  // the tool's line per store
};

/// The destination the menu's push writes to: KV_CHAIN when set, else "" (the tool's default).
std::string menuChainDestination();

}  // namespace kv
