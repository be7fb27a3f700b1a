// The general-ledger transfer file "Transfer." + store: the store's daily ledger amounts, as
// the extract writes them for the posting program. A text file of CR LF lines, rewritten whole
// on every extract, made of sections: one per day that has a transferred amount other than
// zero, in date order, then always a totals section. Each section is a header line and one
// account line per transferred account, all of them, zero amounts included:
//
//   "*","12/21/89","001"
//   "CASH SALES          ","D","1010      ", 1234.56 (and one blank)
//   ...
//   "*","Totals","001"
//
// Text fields are a double quote, the text, a double quote; fields are separated by commas
// with no blanks. The amount is unquoted: the standard decimal text of a double (a blank
// before a value >= 0, "-" before a negative one, up to 16 digits, ".25" without a zero before
// the point, no point for whole numbers) followed by one blank.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/installation.h"
#include "common/text_file.h"

namespace kv {

/// The rounding constant of ledger amounts, just below one half.
inline constexpr double kCentsRounding = 0.49999998882412910;

/// An amount rounded to cents: INT(amount x 100 + c) / 100 in double precision, INT the floor.
/// 12.3456 -> 12.35, -12.3456 -> -12.35, 0.125 -> 0.12, -0.125 -> -0.13.
double roundToCents(double amount);

/// The transfer file of the installation's store: DataPath + "Transfer." + StoreNo.
std::string transferFileName(const Installation& inst);

/// The date of a day number as the transfer file writes it, "MM/DD/YY" (zero-filled, the
/// year as its last two digits).
std::string transferDateText(float dayNumber);

/// A header line (without its CR LF): "*", the date or "Totals", the store number.
std::string transferHeaderLine(const std::string& date, const std::string& storeNo);
/// An account line (without its CR LF): description (20), side (1), account (10), each padded
/// or cut to its width, and the amount's decimal text with one trailing blank.
std::string transferAccountLine(const std::string& description, const std::string& side,
                                const std::string& account, double amount);

/// Writes a transfer file whole: lines go to a temporary file that commit() puts in place of
/// the old file. Without commit() (a run that stops early) the old file stays as it was.
class TransferFileWriter {
 public:
  explicit TransferFileWriter(const std::string& path) : out_(path) {}
  void header(const std::string& date, const std::string& storeNo) {
    out_.writeLine(transferHeaderLine(date, storeNo));
  }
  void account(const std::string& description, const std::string& side, const std::string& account,
               double amount) {
    out_.writeLine(transferAccountLine(description, side, account, amount));
  }
  void commit() { out_.commit(); }

 private:
  TextWriter out_;
};

/// An account line as read back.
struct TransferLine {
  std::string description;
  std::string side;
  std::string account;
  double amount = 0;
};

/// A header and its account lines.
struct TransferSection {
  std::string date;  // "MM/DD/YY" or "Totals"
  std::string storeNo;
  std::vector<TransferLine> lines;
  bool isTotals() const { return date == "Totals"; }
};

/// Reads the text of a transfer file. Fields are comma-separated; a quoted field is the text
/// between its quotes (blanks inside kept; anything between the closing quote and the next
/// comma is ignored); an unquoted field is trimmed of blanks. A line whose first field is "*"
/// is a header with exactly two more fields (date, store); any other line is an account line
/// with exactly three more (side, account, amount). Blank lines are skipped; a Ctrl-Z ends the
/// text. A text not in this form raises RunError: 62 for a line with too few or too many
/// fields or an account line before the first header, 13 for an amount that is not a number.
std::vector<TransferSection> parseTransferText(const std::string& text);

/// The smallest transfer file the posting program accepts.
inline constexpr size_t kMinTransferFileBytes = 10;

/// The posting program's reading: the file is created empty when missing, then read whole.
/// nullopt when it holds fewer than kMinTransferFileBytes bytes ("Transfer File Not Valid");
/// RunError when it is not in the transfer format.
std::optional<std::vector<TransferSection>> loadTransferFile(const std::string& path);

}  // namespace kv
