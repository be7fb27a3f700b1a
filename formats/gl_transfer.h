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
//
// Transfer account definitions "KVDDFINA." + store, 42-byte records 1..85, record r for
// amount r of the daily financial file (formats/financial.h):
//   description (20) transfer flag (1, "Y" = transfer) side (1, "D"/"C") account (10, its
//   leading number is the ledger account) not used (4) not fielded (6)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/installation.h"
#include "common/text_file.h"
#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

// ---- Transfer account definitions -----------------------------------------------------------

namespace transfer_accounts {
inline constexpr int kRecordLength = 42;
inline constexpr int kRecords = 85;
inline constexpr FieldRun kFields[] = {
    oneField("description", 0, 20, Enc::TextLeft),
    oneField("transferFlag", 20, 1, Enc::TextLeft),
    oneField("side", 21, 1, Enc::TextLeft),
    oneField("account", 22, 10, Enc::TextLeft),
    oneField("unused32", 32, 4, Enc::TextLeft),
};
/// Field indexes of the transfer account definitions layout.
enum Field : int {
  kDescription = fieldIndex(kFields, "description"),
  kTransferFlag = fieldIndex(kFields, "transferFlag"),
  kSide = fieldIndex(kFields, "side"),
  kAccount = fieldIndex(kFields, "account"),
  kUnused32 = fieldIndex(kFields, "unused32"),
};
}  // namespace transfer_accounts

const Layout& transferAccountLayout();

/// One record of the transfer account definitions.
struct TransferAccountDef {
  static const Layout& layout() { return transferAccountLayout(); }
  Record rec;
  explicit TransferAccountDef(Record r) : rec(std::move(r)) {}

  /// The 20-character description, trailing blanks included.
  std::string description() const { return rec.text(transfer_accounts::kDescription); }
  /// True only for "Y" in the transfer flag ("y" is not transferred).
  bool transferred() const { return rec.text(transfer_accounts::kTransferFlag) == "Y"; }
  /// The 1-character side, "D" or "C".
  std::string side() const { return rec.text(transfer_accounts::kSide); }
  /// The 10-character account field, trailing blanks included.
  std::string accountText() const { return rec.text(transfer_accounts::kAccount); }
  /// The ledger account: the account field's leading number (VAL).
  double accountNumber() const { return rec.num(transfer_accounts::kAccount); }
};

using TransferAccountFile = TypedFile<TransferAccountDef>;

/// An amount that goes to the ledger: its definition's texts and the amount field it takes.
struct TransferAccount {
  std::string description;  // 20 characters
  std::string side;         // 1 character
  std::string account;      // 10 characters
  int field = 0;            // amount field 1..85 = definitions record number
};

/// The transferred accounts: records 1..85 of the definitions with "Y" in their transfer flag,
/// in record order (records past the end of the file transfer nothing).
std::vector<TransferAccount> transferredAccounts(TransferAccountFile& file);

// ---- The transfer file ----------------------------------------------------------------------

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

/// The start of an account's lines, the same on every day: description, side and account as
/// transferAccountLine writes them, each quoted and followed by its comma.
std::string transferAccountFields(const std::string& description, const std::string& side,
                                  const std::string& account);

/// Writes a transfer file whole: lines go to a temporary file that commit() puts in place of
/// the old file. Without commit() (a run that stops early) the old file stays as it was.
class TransferFileWriter {
 public:
  explicit TransferFileWriter(const std::string& path) : out_(path) {}
  /// A header line, as transferHeaderLine, and its CR LF.
  void header(const std::string& date, const std::string& storeNo);
  /// An account line, as transferAccountLine, and its CR LF.
  void account(const std::string& description, const std::string& side, const std::string& account,
               double amount);
  /// An account line made of the account's transferAccountFields and the amount, and its CR LF.
  void account(std::string_view fields, double amount);
  void commit() { out_.commit(); }

 private:
  TextWriter out_;
};

/// An account line as read back. Its texts are views of the text it was read from, which the
/// sections it belongs to keep (TransferSections).
struct TransferLine {
  std::string_view description;
  std::string_view side;
  std::string_view account;
  double amount = 0;
};

/// A header and its account lines.
struct TransferSection {
  std::string date;  // "MM/DD/YY" or "Totals"
  std::string storeNo;
  std::vector<TransferLine> lines;
  bool isTotals() const { return date == "Totals"; }
};

/// The sections of a transfer file together with the text they were read from: the account
/// lines point into that text instead of holding a copy of every field (a 450-day transfer has
/// some 38,000 of them). Copies share the text, which is never changed.
class TransferSections {
 public:
  TransferSections() = default;
  /// `text` holds the bytes the lines point into (a string, or a file's bytes as read).
  TransferSections(std::shared_ptr<const void> text, std::vector<TransferSection> sections)
      : text_(std::move(text)), sections_(std::move(sections)) {}

  using const_iterator = std::vector<TransferSection>::const_iterator;
  const_iterator begin() const { return sections_.begin(); }
  const_iterator end() const { return sections_.end(); }
  size_t size() const { return sections_.size(); }
  bool empty() const { return sections_.empty(); }
  const TransferSection& operator[](size_t i) const { return sections_[i]; }

 private:
  std::shared_ptr<const void> text_;
  std::vector<TransferSection> sections_;
};

/// Reads the text of a transfer file. Fields are comma-separated; a quoted field is the text
/// between its quotes (blanks inside kept; anything between the closing quote and the next
/// comma is ignored); an unquoted field is trimmed of blanks. A line whose first field is "*"
/// is a header with exactly two more fields (date, store); any other line is an account line
/// with exactly three more (side, account, amount). Blank lines are skipped; a Ctrl-Z ends the
/// text. A text not in this form raises RunError: 62 for a line with too few or too many
/// fields or an account line before the first header, 13 for an amount that is not a number.
/// The whole text is read before the sections are returned, so a line not in the form is found
/// before anything is done with the others.
TransferSections parseTransferText(std::string text);

/// The smallest transfer file the posting program accepts.
inline constexpr size_t kMinTransferFileBytes = 10;

/// The posting program's reading: the file is created empty when missing, then read whole.
/// nullopt when it holds fewer than kMinTransferFileBytes bytes ("Transfer File Not Valid");
/// RunError when it is not in the transfer format.
std::optional<TransferSections> loadTransferFile(const std::string& path);

}  // namespace kv
