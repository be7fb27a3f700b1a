/*
 * Hands the inventory maintenance to runProgram and returns its exit status.
 */
#include "KV0400/inventory_maintenance.h"

int main() {
  kv::InventoryMaintenance program;
  kv::ProgramInfo info{"KV0400", "4.1:003"};
  info.errorWord = kv::ErrorWord::Abend;
  return kv::runProgram(info, program);
}
