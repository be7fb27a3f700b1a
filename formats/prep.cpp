/*
 * Formats the labor projection's weekday figures as history lines, and stores a whole summary as
 * text that a later run can reload. laborSummaryLines fixes the order of the lines and
 * readLaborSummary walks the same order by position, so the two must change together. The prep
 * task layout is defined here as well.
 */
#include "formats/prep.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/record_file.h"
#include "common/text_file.h"

namespace kv {

const Layout& prepTaskLayout() {
  static const Layout layout{"preptask", "KVDprep.", NameRule::PerStore, 128,
                             fieldDefs(prep_field::kFields), "Prep tasks"};
  return layout;
}

// ---- Labor history ---------------------------------------------------------------------------

std::string laborHistoryLine(const std::string& label, const SummaryColumn& figures,
                             const std::string& optionFlags) {
  const std::string tail = label.size() > 8 ? label.substr(label.size() - 8) : label;
  // Picks two digits at a time past the separators: "07/04/89" gives 07, 04 and 89. The bound
  // check yields an empty part for a short label, where substr could throw.
  auto part = [&](size_t from) { return from < tail.size() ? tail.substr(from, 2) : ""; };
  const std::string date = dates::displayDate(part(0) + part(3) + part(6), optionFlags);
  // The values follow the mask's order, which differs from that of SummaryFigure.
  return printUsing("\\    \\#####.## #####.## ###.## ####.## ####.## ####.##",
                    {date, figures[kSales], figures[kTransactions], figures[kManagementHours],
                     figures[kCrewHours], figures[kFixedHours], figures[kCrewRate]});
}

std::string laborHistoryFileName(const Installation& inst) {
  return inst.storeFile("KVDHIST");
}

void appendLaborHistory(const Installation& inst, const std::string& line) {
  appendLine(laborHistoryFileName(inst), line);
}

// ---- Labor summary file ----------------------------------------------------------------------

std::string laborSummaryFileName(const Installation& inst) {
  return inst.storeFile("laborsum");
}

std::vector<std::string> laborSummaryLines(const LaborSummary& summary) {
  std::vector<std::string> lines;
  lines.reserve(kSummaryLines);
  lines.push_back(summary.date);
  // Figure f of column c, both counted from 0, lands at index 1 + 9c + f: the second column's
  // sales (c = 1, f = 6) at 16. Labels start at 73.
  for (const SummaryColumn& column : summary.figures)
    for (float x : column) lines.push_back(plainPrint(x));
  for (const std::string& label : summary.labels) lines.push_back(label);
  return lines;
}

void writeLaborSummary(const std::string& path, const LaborSummary& summary) {
  TextWriter out(path);
  for (const std::string& line : laborSummaryLines(summary)) out.writeLine(line);
  out.commit();
}

std::optional<LaborSummary> readLaborSummary(const std::string& path, const std::string& today) {
  {
    // The check opens the file for appending, which leaves an empty file when it was missing.
    RecordFile touch;
    // The enclosing block destroys touch before readLines opens the same path.
    touch.open(path, 1);
  }
  const std::vector<std::string> lines = readLines(path);
  // The size test must come first: a file just created has no lines[0], and the unchecked indexing
  // below relies on all the lines being there.
  if (lines.size() < static_cast<size_t>(kSummaryLines) || lines[0] != today) return std::nullopt;
  LaborSummary summary;
  summary.date = lines[0];
  // Runs on through both loops, 1 to 72 for figures and 73 to 80 for labels.
  size_t i = 1;
  for (SummaryColumn& column : summary.figures)
    for (float& x : column) x = static_cast<float>(val(lines[i++]));
  for (std::string& label : summary.labels) label = lines[i++];
  return summary;
}

}  // namespace kv
