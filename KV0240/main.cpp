/*
 * Runs invoice entry and returns runProgram's result as the exit status.
 */
#include "KV0240/invoice_entry.h"

int main() {
  kv::InvoiceEntry program;
  return kv::runProgram(kv::InvoiceEntry::programInfo(), program);
}
