/*
 * Hands a ManagementControl to runProgram, whose result becomes the exit status.
 */
#include "KV0213/management_control.h"

int main() {
  kv::ManagementControl program;
  return kv::runProgram({"KV0213", "4.1:002"}, program);
}
