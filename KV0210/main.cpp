/*
 * Runs one LaborTableSetup through runProgram and returns its result as exit code.
 */
#include "KV0210/table_setup.h"

int main() {
  kv::LaborTableSetup program;
  return kv::runProgram({"KV0210", "4.0:003"}, program);
}
