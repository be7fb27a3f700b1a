// A simulated chain for the roll-up: N store installations, each holding only the files the
// chain push reads (store control, store parameters and settings, labor set-up, the four
// projection weeks with their scheduled labor, the actual hourly sales of the days sold so
// far, vendors, invoices and the order log), with figures that differ from store to store:
// sales level and weekly shape, payroll weekday, crew rate, how well the manager projects and
// schedules. A thousand full installations would fill tens of gigabytes; these take a few
// kilobytes each.
//
// Layout of DIR: DIR/S0001 ... DIR/SNNNN, each an installation (COMMON.BLK, data/) of one
// store "001" known to the chain as "S0001" ...
#pragma once

#include <string>

namespace kv::demo {

/// Makes the N installations in `dir`, which must not exist; the figures are the same for the
/// same system date (KV_CLOCK) and N. False with the reason in `why` when `dir` exists.
bool makeChainInstallations(const std::string& dir, int stores, std::string* why);

/// The folder of chain store i (1..N) in `dir`.
std::string chainStoreFolder(const std::string& dir, int i);

}  // namespace kv::demo
