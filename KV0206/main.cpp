/*
 * Hands one ProjectionUpdate to runProgram, whose result becomes the process exit status.
 */
#include "KV0206/projection_update.h"

int main() {
  kv::ProjectionUpdate program;
  return kv::runProgram({"KV0206", "5.0:002"}, program);
}
