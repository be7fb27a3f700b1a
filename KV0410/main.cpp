/*
 * Runs a StockCount as program KV0410 and returns runProgram's result to the system.
 */
#include "KV0410/stock_count.h"

int main() {
  kv::StockCount program;
  return kv::runProgram({"KV0410", "1.0:001"}, program);
}
