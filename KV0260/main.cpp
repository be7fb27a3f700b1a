/*
 * Hands one KV0260 object to runProgram, whose result becomes the exit status.
 */
#include "KV0260/transfer_extract.h"

int main() {
  kv::KV0260 program;
  return kv::runProgram({"KV0260", "4.0:012 DIF2(256)"}, program);
}
