/*
 * Runs the labor projection under runProgram, whose result becomes the exit status.
 */
#include "KV0205/labor_projection.h"

int main() {
  kv::LaborProjection program;
  return kv::runProgram({"KV0205", "5.0:006"}, program);
}
