#include "KV0204/order_projection.h"

int main() {
  kv::OrderProjection program;
  kv::ProgramInfo info{"KV0204", "5.0:001"};
  info.testOrderInterface = true;
  return kv::runProgram(info, program);
}
