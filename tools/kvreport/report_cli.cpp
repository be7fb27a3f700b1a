/*
 * Turns a command line into one printed report and, when asked, a CSV file of the same figures.
 * The report's name is checked first; then the installation is found, the program name, store and
 * printer are set, and the figures are worked out and printed. Wrong options and an unwritable CSV
 * come back as a status, while a RunError thrown on the way is caught in one place and becomes
 * status 1. The program name and store number are process-wide state, set before the Report is
 * made.
 */
#include "tools/kvreport/report_cli.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/run_error.h"
#include "formats/cost_reports.h"
#include "formats/store.h"
#include "tools/kvreport/cost_print.h"

namespace kv::cost {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: kvreport avt [--dir DIR] [--store NNN] [--from COUNT --to COUNT] [--by-variance]"
    " [--csv FILE]\n"
    "       kvreport accuracy|labor [--dir DIR] [--store NNN] [--from YYYY-MM-DD --to YYYY-MM-DD]"
    " [--csv FILE]\n";

// The word after the first `name`, or "" when there is none. The search starts at 1 because
// args[0] is the report, and stops one short of the end, so an option standing last without a
// value counts as not given.
std::string option(const std::vector<std::string>& args, const std::string& name) {
  for (size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return "";
}

bool has(const std::vector<std::string>& args, const std::string& name) {
  for (const std::string& a : args)
    if (a == name) return true;
  return false;
}

// YYYY-MM-DD as YYYYMMDD; 0 when it is not one.
long dayOf(const std::string& s) {
  int y = 0, m = 0, d = 0;
  if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return 0;
  // 2027-01-04 becomes 2027 * 10000 + 1 * 100 + 4 = 20270104, a number that sorts in date order.
  // No accepted month and day can yield 0 for a year of 1 or later, which leaves 0 free to mean a
  // refusal.
  return m >= 1 && m <= 12 && d >= 1 && d <= 31 ? y * 10000L + m * 100L + d : 0;
}

// --dir names the folder that holds COMMON.BLK, while KV_COMMON names the block file itself.
// --store is applied after the block is loaded, so it wins over the block's store number.
Installation installationOfDir(const std::vector<std::string>& args) {
  std::string dir = option(args, "--dir");
  CommonBlock block;
  if (dir.empty()) {
    const char* c = std::getenv("KV_COMMON");
    if (!c) throw RunError(err::kFileNotFound, 0, "no installation: give --dir DIR");
    block.load(c);
  } else {
    block.load((fs::path(dir) / "COMMON.BLK").string());
  }
  Installation inst = installationOf(block);
  if (const std::string s = option(args, "--store"); !s.empty()) inst.storeNo = s;
  inst.storeFile("KVDINVT");  // refuses a store number that is not a plain name
  return inst;
}

// True when there is nothing to write, so a run without --csv succeeds. Binary mode leaves the
// text's own line ends alone. The flush comes before the test because a full disk may show only
// when the buffer is written out.
bool writeCsv(const std::vector<std::string>& args, const std::string& text, std::ostream& err) {
  const std::string path = option(args, "--csv");
  if (path.empty()) return true;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  if (f.flush()) return true;
  err << "kvreport: cannot write " << path << "\n";
  return false;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Installation inst = installationOfDir(args);
  // The reports are listed among the printed reports as the cost reports' of the store asked for.
  setToolProgramName("KV0250");
  common.StoreNo = inst.storeNo;
  // A store that findStore does not know still gets its report, with the name left blank.
  ReportStore store{inst.storeNo, ""};
  if (const auto found = findStore(inst, inst.storeNo)) store.name = rtrim(found->store.storeName());
  setPrinterPromptless(true);
  Report report(printer());
  if (args[0] == "avt") {
    const auto counts = closedFullCounts(inst);
    // atoi gives 0 for a missing or non-numeric option, so 0 stands for "not given". With neither
    // count given, the last two closed full counts are taken: a list ending 4, 7 gives from 4 to
    // 7. With only one given, the other stays 0 and the check below refuses it.
    int from = std::atoi(option(args, "--from").c_str()), to = std::atoi(option(args, "--to").c_str());
    if (from == 0 && to == 0 && counts.size() >= 2) {
      from = counts[counts.size() - 2].first;
      to = counts.back().first;
    }
    if (from == 0 || to == 0 || from >= to) {
      err << "kvreport: the food cost needs two closed full counts (--from and --to)\n";
      return 1;
    }
    const FoodCostPeriod p = foodCost(inst, from, to, has(args, "--by-variance"));
    report.setTitle("Actual against theoretical food cost");
    printFoodCost(report, store, p);
    report.end();
    out << "kvreport: food cost of counts " << from << " to " << to << ": "
        << p.lines.size() + p.noTheoretical.size() << " items counted, "
        << p.notCounted.size() << " not counted\n";
    return writeCsv(args, foodCostCsv(p), err) ? 0 : 1;
  }
  // A missing date opens the range on that side; a date that is given but unreadable becomes 0 and
  // ends in the usage text with status 2.
  const long from = option(args, "--from").empty() ? 19840101 : dayOf(option(args, "--from"));
  const long to = option(args, "--to").empty() ? 20831231 : dayOf(option(args, "--to"));
  if (from == 0 || to == 0) {
    err << kUsage;
    return 2;
  }
  // Both reports draw on these same weeks, and the CSV is the same for either; only the title and
  // the print function differ.
  const AccuracyWeeks w = accuracy(inst, from, to);
  const bool labor = args[0] == "labor";
  report.setTitle(labor ? "Scheduled against earned labor" : "Projection against actual sales");
  (labor ? printLabor : printAccuracy)(report, store, w);
  report.end();
  out << "kvreport: " << args[0] << ": " << w.days.size() << " days\n";
  return writeCsv(args, accuracyCsv(w), err) ? 0 : 1;
}

}  // namespace

// The name check guarantees that args[0] exists and is one of the three reports, which run relies
// on. It happens before any file is opened, so that exit has nothing to close; the other exits
// close the files, after a RunError too.
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || (args[0] != "avt" && args[0] != "accuracy" && args[0] != "labor")) {
    err << kUsage;
    return 2;
  }
  try {
    const int status = run(args, out, err);
    closeAllFiles();
    return status;
  } catch (const RunError& e) {
    err << "kvreport: error " << e.number() << ": " << e.what() << "\n";
  }
  closeAllFiles();
  return 1;
}

}  // namespace kv::cost
