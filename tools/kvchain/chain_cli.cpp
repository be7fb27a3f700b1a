/*
 * Turns a command line into one of two jobs: pushing an installation's figures into a chain
 * database, or reading one week back out as a printed report with optional CSV and HTML files.
 * runChainCommand picks the job and is where a DbError or RunError that escapes becomes a message
 * and exit status 1. A push reads one store at a time into memory, closes the store's files, then
 * hands the figures to pushStore, so one refused store doesn't undo the others. A report checks
 * its arguments and the schema version before it reads or prints anything.
 */
#include "tools/kvchain/chain_cli.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/clock.h"
#include "common/printer.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/run_error.h"
#include "tools/kvchain/chain_db.h"
#include "tools/kvchain/chain_report.h"
#include "tools/kvchain/chain_schema.h"
#include "tools/kvchain/store_figures.h"

namespace kv::chain {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: kvchain push DIR [--to DEST] [--progress]\n"
    "       kvchain report --from DEST --week DATE [--rank labor|foodcost|projection]\n"
    "                      [--csv FILE] [--html FILE]\n"
    "DEST: sqlite:PATH, or a PostgreSQL connection string; DATE: YYYY-MM-DD or MM/DD/YY\n";

std::string nowText() {
  const clock::DateTime t = clock::now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// A day as ISO text from "YYYY-MM-DD" or "MM/DD/YY" (the two-digit-year window); nullopt when
// it is neither.
std::optional<std::string> isoOfEntry(const std::string& s) {
  int y = 0, m = 0, d = 0;
  char buf[16];
  // The length is tested first because sscanf alone would accept shorter text or ignore what
  // follows the day. "2024-1-5" has 8 characters, so it goes to the second pattern, fails at the
  // missing slash and gives nullopt.
  if (s.size() == 10 && std::sscanf(s.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3) {
  } else if (s.size() == 8 && std::sscanf(s.c_str(), "%2d/%2d/%2d", &m, &d, &y) == 3) {
    // Two-digit years from 84 up belong to the 1900s and the rest to the 2000s: 84 gives 1984, 83
    // gives 2083.
    y = y >= 84 ? 1900 + y : 2000 + y;
  } else {
    return std::nullopt;
  }
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return std::string(buf);
}

// The value of `--name VALUE` in args; "" when not given.
std::string option(const std::vector<std::string>& args, const std::string& name) {
  // The bound leaves room for a value, so a name that ends the line counts as not given. The first
  // occurrence wins.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return "";
}

bool writeFile(const std::string& path, const std::string& bytes, std::ostream& err) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
  // The stream buffers, so a full disk might show only when the bytes are pushed out; testing
  // after flush catches that. A failed open ends here too, since the stream stays in its failed
  // state.
  if (!f.flush()) {
    err << "kvchain: cannot write " << path << "\n";
    return false;
  }
  return true;
}

int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string dest = option(args, "--from");
  const auto day = isoOfEntry(option(args, "--week"));
  const std::string rankName = option(args, "--rank").empty() ? "labor" : option(args, "--rank");
  const auto rank = rankOfName(rankName);
  // An unreadable date or unknown rank is a wrong command line, settled before the destination is
  // opened.
  if (dest.empty() || !day || !rank) {
    err << kUsage;
    return 2;
  }
  auto db = openChainDb(dest);
  // Opening an SQLite destination creates a missing file, so a mistyped path arrives here as an
  // empty database, not as an open error.
  if (schemaVersion(*db) == 0) {
    err << "kvchain: " << describeDestination(dest) << " holds no chain figures yet\n";
    return 1;
  }
  const ChainWeek week = readChainWeek(*db, *day, *rank);
  setPrinterPromptless(true);
  // Listed among the printed reports as the chain's, not as bytes printed earlier.
  setToolProgramName("kvchain");
  Report report(printer());
  printChainWeek(report, week);
  report.end();
  // The files come after the printed report, and a CSV that can't be written ends the command
  // before the HTML is tried.
  if (const std::string csv = option(args, "--csv"); !csv.empty())
    if (!writeFile(csv, chainWeekCsv(week), err)) return 1;
  if (const std::string html = option(args, "--html"); !html.empty())
    if (!writeFile(html, chainWeekHtml(week), err)) return 1;
  out << "kvchain: week holding " << *day << ": " << week.stores.size() << " stores, ranked by "
      << rankName << "\n";
  return 0;
}

}  // namespace

std::string defaultDestination(const std::string& dir) {
  fs::path p = fs::absolute(dir).lexically_normal();
  // A trailing slash leaves an empty last component, which would make parent_path() below return
  // the folder itself. "/srv/shop/" becomes "/srv/shop" here, and the result is
  // sqlite:/srv/KVCHAIN.DB.
  if (!p.has_filename()) p = p.parent_path();
  // The main menu's push names the installation by its common block: the file beside the
  // installation's folder is the same one the nightly push of that folder writes.
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) p = p.parent_path();
  return "sqlite:" + (p.parent_path() / "KVCHAIN.DB").string();
}

int pushInstallation(const std::string& dir, const std::string& destination, std::ostream& out,
                     std::ostream& err, const std::function<void(int, int)>& progress) {
  const InstallationStores inst = readInstallationStores(dir);
  if (inst.stores.empty()) {
    err << "kvchain: " << dir << " holds no stores (no store control file)\n";
    return 1;
  }
  auto db = openChainDb(destination);
  ensureSchema(*db);
  // The id and the time are taken once, so the stores of one push share them.
  const std::string id = installationId(inst.inst);
  const std::string now = nowText();
  int status = 0, done = 0;
  for (const std::string& storeNo : inst.stores) {
    Installation store = inst.inst;
    store.storeNo = storeNo;
    const std::string code = chainStoreCode(store);
    // A DbError is charged to this store alone and the loop goes on, with status 1 kept for the
    // end. A RunError isn't caught here and ends the whole push.
    try {
      if (code.empty())
        throw DbError("no chain store code; set one in the store set-up");
      const StoreFigures figures = readStoreFigures(store, code);
      // The figures are in memory by now, so the store's files needn't stay open while the
      // database work waits on another process.
      closeAllFiles();
      const PushCounts c = pushStore(*db, figures, id, now);
      out << "store " << storeNo << " as " << code << ": " << figures.keys.size() << " keys, "
          << c.keysChanged << " changed, " << c.rowsWritten << " rows written\n";
    } catch (const DbError& e) {
      err << "kvchain: store " << storeNo << ": " << e.what() << "\n";
      status = 1;
    }
    // This stands outside the try, so a refused store counts too and done still reaches the total.
    if (progress) progress(++done, static_cast<int>(inst.stores.size()));
  }
  return status;
}

int runChainCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // The dash test keeps an option from being taken for DIR: "push --to X" gets the usage text.
    if (args.size() >= 2 && args[0] == "push" && args[1][0] != '-') {
      const std::string to = option(args, "--to");
      // For a program that shows the push's progress: "progress DONE TOTAL" after each store.
      const bool progress = std::find(args.begin(), args.end(), "--progress") != args.end();
      return pushInstallation(args[1], to.empty() ? defaultDestination(args[1]) : to, out, err,
                              [&](int done, int total) {
                                if (progress) out << "progress " << done << " " << total << std::endl;
                              });
    }
    if (!args.empty() && args[0] == "report") return reportCommand(args, out, err);
    err << kUsage;
    return 2;
  } catch (const DbError& e) {
    err << "kvchain: " << e.what() << "\n";
  } catch (const RunError& e) {
    err << "kvchain: error " << e.number() << ": " << e.what() << "\n";
  }
  // Reached only after a caught error, which may have left store files open partway through
  // reading.
  closeAllFiles();
  return 1;
}

}  // namespace kv::chain
