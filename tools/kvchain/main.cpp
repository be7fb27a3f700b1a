// kvchain: the chain roll-up of the back office.
//   kvchain push DIR [--to DEST]
//   kvchain report --from DEST --week DATE [--rank labor|foodcost|projection]
//                  [--csv FILE] [--html FILE]
// DEST is "sqlite:PATH" or a PostgreSQL connection string; the push's default is the SQLite
// file KVCHAIN.DB beside the installation's folder. Exit status 0 when done, 1 with a message
// on stderr when a store or the report could not be done, 2 for a wrong command line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/kvchain/chain_cli.h"

int main(int argc, char** argv) {
  return kv::chain::runChainCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                    std::cerr);
}
