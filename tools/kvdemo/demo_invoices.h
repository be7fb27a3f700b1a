// The demo's delivery invoices entered in the store with their receiving: three weeks of the
// poultry and broadline deliveries, each counted into stock as the invoice entry does it.
#pragma once

#include <functional>
#include <string>

#include "common/installation.h"

namespace kv::demo {

/// Appends the deliveries to the store's invoice file (after the invoices already there) and
/// puts their goods into stock: the receiving lines file and the items' received quantities,
/// on order and prices, through the same rule as the invoice entry. `dateOf(n)` is the MMDDYY
/// date n days before the demo's date; quantities follow the store's `scale`. The deliveries
/// of more than a week ago are marked transferred.
void writeReceivedInvoices(const Installation& inst, const std::function<std::string(int)>& dateOf,
                           double scale);

}  // namespace kv::demo
