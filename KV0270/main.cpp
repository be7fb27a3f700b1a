// KV0270: the chain push of the installation in use, from the main menu.
#include "KV0270/chain_push_run.h"

int main() {
  kv::ChainPushRun run;
  return kv::runProgram(kv::ProgramInfo{"KV0270", "1.0:001"}, run);
}
