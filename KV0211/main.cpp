/*
 * Runs one labor standards calculation under runProgram, whose result becomes the exit status.
 */
#include "KV0211/labor_standards.h"

int main() {
  kv::LaborStandardsCalculation program;
  return kv::runProgram({"KV0211-Labor Standards (P)", "4.0:001"}, program);
}
