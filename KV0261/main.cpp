/*
 * Hands one KV0261 object to runProgram and exits with its result.
 */
#include "KV0261/transfer_posting.h"

int main() {
  kv::KV0261 p;
  return kv::runProgram({"KV0261", "6.0:001"}, p);
}
