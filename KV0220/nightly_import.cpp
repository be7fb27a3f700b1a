/*
 * Runs the sales import with no one at the screen: the arguments are parsed, the common block is
 * loaded, the installation is taken, and the chosen days are imported one at a time, with one
 * report over them all. SalesImport does the work of a day, and a refused day does not stop those
 * after it. A recomputation, when asked for, follows the days. Standard exceptions thrown once the
 * arguments are parsed end as one message and the failed status.
 */
#include "KV0220/nightly_import.h"

#include <unistd.h>

#include <cstdlib>

#include "KV0220/import_report.h"
#include "KV0220/recompute.h"
#include "KV0220/sales_import.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/paths.h"
#include "common/printer.h"
#include "common/report.h"
#include "common/run_error.h"
#include "common/session_lock.h"
#include "common/terminal/terminal.h"

namespace kv {

namespace {

constexpr const char* kUsage =
    "usage: kvimport DIR --store NNN [--day MM/DD/YYYY]... [--all] [--recompute]\n";

// Takes exactly ten characters, so "1/5/2027" is refused, and checks the digits first so that stoi
// cannot throw. *day is set only on success.
bool parseDay(const std::string& text, float* day) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int m = std::stoi(text.substr(0, 2)), d = std::stoi(text.substr(3, 2)),
            y = std::stoi(text.substr(6, 4));
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1984 || y > 2083) return false;
  *day = dates::dayNumber(y, m, d);
  return true;
}

struct Options {
  std::string folder, store;
  std::vector<float> days;
  bool all = false;
  bool recompute = false;
};

bool parseOptions(const std::vector<std::string>& args, Options* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // As the last argument, with no value after it, --store or --day drops through to the usage
    // message. A repeated --store keeps the last value, while each --day adds a day.
    if ((a == "--store" || a == "--day") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--store") {
        o->store = v;
      } else {
        float day = 0;
        if (!parseDay(v, &day)) {
          err << "kvimport: not a date MM/DD/YYYY: " << v << "\n";
          return false;
        }
        o->days.push_back(day);
      }
    } else if (a == "--all") {
      o->all = true;
    } else if (a == "--recompute") {
      o->recompute = true;
    } else if (!a.empty() && a[0] != '-' && o->folder.empty()) {
      o->folder = a;
    } else {
      err << kUsage;
      return false;
    }
  }
  if (o->folder.empty() || o->store.empty()) {
    err << kUsage;
    return false;
  }
  // Short numbers get leading zeros, "7" becoming "007"; a store with other characters stays as
  // typed.
  if (o->store.size() < 3 && o->store.find_first_not_of("0123456789") == std::string::npos)
    o->store = std::string(3 - o->store.size(), '0') + o->store;
  if (!paths::isPlainName(o->store)) {
    err << "kvimport: not a store number: " << o->store << "\n";
    return false;
  }
  return true;
}

// Takes the installation, waiting up to the store's nightly wait while another session holds
// it; false (with the message) when it is still held.
bool takeInstallation(const Installation& inst, int waitSeconds, std::ostream& err) {
  // The lock is tried before each wait: with waitSeconds 2 at 0, 1 and 2 seconds, with 0 just
  // once.
  for (int waited = 0;; ++waited) {
    const SessionLock lock = takeSessionLock(inst);
    if (lock.state != SessionLockState::HeldElsewhere) return true;
    if (waited >= waitSeconds) {
      err << "kvimport: the back office is in use on this installation (" << holderInWords(lock.holder)
          << "); waited " << waitSeconds << " seconds\n";
      return false;
    }
    ::sleep(1);
  }
}

}  // namespace

int nightlyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (!parseOptions(args, &o, err)) return kNightlyUsage;
  try {
    if (const char* path = std::getenv("KV_COMMON")) common.load(path);
    setPrinterPromptless(true);  // no one at the printer prompt at night: its error ends the run
    // Set after the load, so that the command line's store is the one in force, and before the
    // installation is derived.
    common.StoreNo = o.store;
    const Installation inst = currentInstallation();
    // Made before the lock is taken, because the length of the wait comes from the settings it
    // reads.
    SalesImport run(inst, o.folder);
    if (!takeInstallation(inst, run.settings().nightlyWaitSeconds, err)) return kNightlyInUse;
    // Days named on the command line go to importDay in the order given, without a look at their
    // state.
    std::vector<float> days = o.days;
    if (days.empty()) {
      for (const auto& [day, files] : run.days()) {
        const DayState state = run.stateOf(day);
        // A faulty day is tried too, so that its refusal is printed and gives exit status 3.
        // Posted and unchanged days come in only with --all.
        if (o.all || state == DayState::kNew || state == DayState::kChanged || state == DayState::kFaulty)
          days.push_back(day);
      }
    }
    std::vector<DayResult> results;
    bool refused = false;
    for (float day : days) {
      results.push_back(run.importDay(day));
      out << daySummary(results.back()) << "\n";
      refused = refused || !results.back().imported;
    }
    if (results.empty()) out << "No new or changed days in " << run.folder() << "\n";
    if (!results.empty()) {
      Report report;
      printImportReport(report, "Store " + inst.storeNo + "   exports of " + run.folder(), results,
                        run.settings().dayStartHour);
      report.formFeed();
      report.end();
    }
    if (o.recompute) {  // after the days, so that it averages them too
      const Recomputation r = recompute(inst);
      Report report;
      printRecomputation(report, r);
      report.formFeed();
      report.end();
      // Written after the printing, so an error thrown by the printer leaves the history and mix
      // as they were; the days imported above stay.
      writeRecomputation(inst, r);
      out << "History and product mix recomputed from the last " << r.weeks << " weeks\n";
    }
    // Each day's commit leaves its folder sync for later; this completes the last one.
    finishSaves();
    return refused ? kNightlyDayRefused : kNightlyDone;
  } catch (const RunError& e) {
    err << "kvimport: error " << e.number() << ": " << e.what() << "\n";
    return kNightlyFailed;
  } catch (const std::exception& e) {
    err << "kvimport: " << e.what() << "\n";
    return kNightlyFailed;
  }
}

}  // namespace kv
