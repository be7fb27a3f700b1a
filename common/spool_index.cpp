/*
 * Appends one line per printed report to a text index and reads the index back as a gap-free list
 * of byte ranges of the spool. Reading runs from viewableReports to spooledReports, which parses
 * each line with readIndexLine and fills holes through unknownBytes; printsSomething then filters
 * the result. Fields are separated by blanks, so the program and store handed to addSpooledReport
 * must be single words such as spoolWord makes.
 */
#include "common/spool_index.h"

#include "common/printer_stream.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kv {

// A dot counts as an extension only after the last separator: "out.d/SPOOL" gives
// "out.d/SPOOL.IDX", not "out.IDX".
std::string spoolIndexPath(const std::string& spoolPath) {
  const size_t slash = spoolPath.find_last_of("/\\");
  const size_t dot = spoolPath.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? spoolPath.substr(0, dot) : spoolPath) + ".IDX";
}

std::string spoolWord(const std::string& text, const char* none) {
  std::string word;
  for (const char c : text)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) word += c;
  return word.empty() ? none : word;
}

std::string reportFileStem(const std::string& program, const std::string& store,
                           const std::string& printedAt) {
  // "2026-12-22 08:30:05" -> "20261222-083005"
  std::string digits = spoolWord(printedAt, "");
  // Only a full date and time has 14 digits to split after the eighth; a bare "2026-12-22" stays
  // "20261222".
  if (digits.size() == 14) digits.insert(8, "-");
  std::string stem = spoolWord(program, "KVT") + "-" + spoolWord(store, "store");
  if (!digits.empty()) stem += "-" + digits;
  return stem;
}

bool addSpooledReport(const std::string& spoolPath, const SpooledReport& r) {
  FILE* f = std::fopen(spoolIndexPath(spoolPath).c_str(), "ab");
  if (f == nullptr) return false;
  // The title stays on its line: no control character of it reaches the index.
  std::string title;
  // The cast keeps bytes above 0x7F, which would be negative, and so below a blank, where char is
  // signed.
  for (char c : r.title)
    if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) title += c;
  if (!title.empty()) title.insert(0, " ");
  const int n = std::fprintf(f, "%ld %ld %s %s %s%s\r\n", r.offset, r.length, r.program.c_str(),
                             r.store.c_str(), r.printedAt.c_str(), title.c_str());
  // Closing comes first so that the file is closed even after a failed print, and because buffered
  // bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && n > 0;
}

namespace {

bool readIndexLine(const std::string& line, SpooledReport& r) {
  std::istringstream in(line);
  std::string date, time;
  if (!(in >> r.offset >> r.length >> r.program >> r.store >> date >> time)) return false;
  r.printedAt = date + " " + time;
  // Drops just the separating blank, so further leading blanks stay part of the title.
  if (in.peek() == ' ') in.get();
  std::getline(in, r.title);
  return r.offset >= 0 && r.length > 0;
}

SpooledReport unknownBytes(long offset, long length) {
  return {offset, length, "?", "?", "", ""};
}

}  // namespace

// With a spool of 100 bytes and lines "10 20" and "25 30", the result is unknown 0-9, the report
// at 10-29 and unknown 30-99: the second line starts below `covered` (30) and is skipped. Without
// an index the whole spool is one unknown report; an empty spool gives none.
std::vector<SpooledReport> spooledReports(const std::string& spoolPath, long spoolSize) {
  std::vector<SpooledReport> reports;
  std::ifstream in(spoolIndexPath(spoolPath), std::ios::binary);
  std::string line;
  long covered = 0;  // bytes of the spool accounted for so far
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SpooledReport r;
    if (!readIndexLine(line, r) || r.offset < covered || r.offset + r.length > spoolSize) continue;
    if (r.offset > covered) reports.push_back(unknownBytes(covered, r.offset - covered));
    reports.push_back(r);
    covered = r.offset + r.length;
  }
  if (spoolSize > covered) reports.push_back(unknownBytes(covered, spoolSize - covered));
  return reports;
}

bool printsSomething(std::string_view bytes) {
  bool prints = false;
  readPrinterStream(bytes, [&](const PrinterEvent& e) {
    switch (e.kind) {
      case PrinterEvent::kText:
      case PrinterEvent::kTab:
      case PrinterEvent::kCarriageReturn:
      case PrinterEvent::kLineFeed:
        prints = true;
        break;
      default:
        break;
    }
  });
  return prints;
}

// `bytes` must be the whole spool, since offsets count from its start; spooledReports keeps each
// range inside that size, so substr cannot throw.
std::vector<SpooledReport> viewableReports(const std::string& spoolPath, std::string_view bytes) {
  std::vector<SpooledReport> viewable;
  for (SpooledReport& r : spooledReports(spoolPath, static_cast<long>(bytes.size())))
    if (printsSomething(bytes.substr(static_cast<size_t>(r.offset), static_cast<size_t>(r.length))))
      viewable.push_back(std::move(r));
  return viewable;
}

}  // namespace kv
