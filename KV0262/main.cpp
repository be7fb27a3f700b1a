/*
 * Program entry: hands a PayablesTransfer and its options to the frame.
 */
#include "KV0262/payables_transfer.h"

int main() {
  kv::PayablesTransfer p;
  return kv::runProgram(kv::PayablesTransfer::programInfo(), p);
}
