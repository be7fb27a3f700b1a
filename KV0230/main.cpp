/*
 * Runs the set-up program and returns its result as exit code.
 */
#include "KV0230/store_setup.h"

int main() {
  kv::StoreSetup program;
  return kv::runProgram({"KV0230", "1.0:001"}, program);
}
