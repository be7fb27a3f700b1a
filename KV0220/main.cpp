/*
 * Runs the KV0220 program object through runProgram, whose result is the exit status.
 */
#include "KV0220/import_program.h"

int main() {
  kv::SalesImportProgram program;
  return kv::runProgram({"KV0220", "1.0:001"}, program);
}
