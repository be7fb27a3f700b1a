#include "KV0204/order_projection.h"

int main() {
  kv::OrderProjection program;
  kv::ProgramInfo info{"KV0204", "5.0:001"};
  // The ordering interface of the distributor PYA is installed when its program is there.
  info.programFilesTested = {"kv0pyaor.exe"};
  return kv::runProgram(info, program);
}
