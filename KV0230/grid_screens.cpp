#include "KV0230/store_setup.h"

namespace kv {
void editFryerAverages(const Installation&) {}
void editTransferMap(const Installation&) {}
void editLaborStandards(const Installation&) {}
}  // namespace kv
