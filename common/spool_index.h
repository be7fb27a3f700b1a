// The index of the printer spool file: one line for every report the suite printed into it,
// saying where its bytes lie and which program printed it for which store and when, so that
// the viewer of printed reports can list the reports and one report can be drawn as a PDF.
//
// The index is a text file beside the spool, named as the spool with the extension ".IDX"
// ("print/PRINTER.PRN" has "print/PRINTER.IDX"). Each line, ending in CR LF:
//   OFFSET LENGTH PROGRAM STORE YYYY-MM-DD HH:MM:SS [TITLE]
// TITLE, the rest of the line after one blank, is the name the program gave its report (lines
// written before reports had titles end after the time).
// Bytes of the spool that no line covers (printed by something else, or before the index
// was kept) are a report of their own with the program "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct SpooledReport {
  long offset = 0;
  long length = 0;
  std::string program;    // ProgName of the program that printed it, "?" when not known
  std::string store;      // StoreNo at the time, "?" when not known
  std::string printedAt;  // "YYYY-MM-DD HH:MM:SS", empty when not known
  std::string title;      // what the program named its report ("Ledger transfer review"), or ""
};

/// Whether a report's bytes print anything to look at: a character, a tab or a line end (a
/// report of printer codes alone, such as a printer reset, does not).
bool printsSomething(std::string_view bytes);

/// A name as one word of the index or of a file name: its letters and digits only, `none`
/// when it has none (a store number from the common block never steers a path).
std::string spoolWord(const std::string& text, const char* none);

/// The name a report's PDF file is given, without ".pdf": program, store and the time it was
/// printed ("KV0261-001-20261222-083000"), letters and digits only in the program and store.
std::string reportFileStem(const std::string& program, const std::string& store,
                           const std::string& printedAt);

/// The index file of a spool file.
std::string spoolIndexPath(const std::string& spoolPath);

/// Adds a report's line to the index of `spoolPath`. Returns false when the index cannot be
/// written (the report itself is printed all the same).
bool addSpooledReport(const std::string& spoolPath, const SpooledReport& report);

/// The reports of a spool of `spoolSize` bytes, oldest first, covering every byte once. Index
/// lines that are damaged, overlap an earlier report or reach past the spool's end are passed
/// over (their bytes become part of a report of unknown program).
std::vector<SpooledReport> spooledReports(const std::string& spoolPath, long spoolSize);

/// The reports of the spool `bytes` (the file `spoolPath`) that print something
/// (printsSomething), oldest first: the reports the viewer lists and `kvfile reports` numbers.
std::vector<SpooledReport> viewableReports(const std::string& spoolPath, std::string_view bytes);

}  // namespace kv
