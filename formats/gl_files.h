// The accounting package's general-ledger files that the transfer posting reads and writes:
// a control file per company, a control file per ledger user, and the two work files that
// receive one batch of journal entries (its header and its detail lines). All are record
// files of 256-byte records; every byte not listed belongs to the package and is kept as read.
//
// Company control ProgDir + "GLW000", record = the company number's value (1 for "01"):
//   ... last sending user (3, text) at 13, unposted flag (1, "0" none / "1" batch waiting) at 18
// User control AcctPath + "GLD000." + the store's ledger user number, record 1:
//   ... period (3, decimal text) at 6, last batch number (4, decimal text) at 9,
//   user number (3, text) at 13, unposted flag (1) at 18
// Batch header work file AcctPath + "GLW100.T" + company, records 1..10, six 42-byte entries
// at 42 x (k - 1) (bytes 252..255 untouched):
//   batch number (4, right-justified) description (20) date MMDDYY (6) date MMDD (4)
//   period (3, right-justified) status (1, "T" header / "E" empty) code (2) spare (2)
// Batch detail work file AcctPath + "GLW101.T" + company, records 1..10, thirteen 19-byte
// entries at 19 x (k - 1) (bytes 247..255 untouched):
//   batch number (4, right-justified) account (4, MBF single) side (1, "D"/"C")
//   amount in cents (10, decimal text with its leading blank, left-justified)
// Empty entries: header "9999", 20 blanks, "000000", "0000", "999", "E", "03", 2 blanks;
// detail "9999", MBF 999999, "D", "0000000000".
//
// Ledger accounts "gld010." + company, 292-byte records kept through the record manager (the
// payables transfer's slot 4, formats/payables.h): account (6) at 0, description (20) at 7,
// department (2, "00" = company-wide) at 29; keys 1/6 unique, 7/7 duplicates.
#pragma once

#include <string>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

namespace gl_files {
inline constexpr int kRecordLength = 256;
inline constexpr int kWorkRecords = 10;
inline constexpr int kHeaderEntries = 6;
inline constexpr int kHeaderEntryLength = 42;
inline constexpr int kDetailEntries = 13;
inline constexpr int kDetailEntryLength = 19;
/// The account number of an empty detail entry.
inline constexpr float kEmptyAccount = 999999.0f;
}  // namespace gl_files

/// Field indexes of the company control layout.
namespace gl_company {
inline constexpr FieldRun kFields[] = {
    oneField("lastUser", 13, 3, Enc::TextLeft),
    oneField("unposted", 18, 1, Enc::TextLeft),
};
enum Field : int {
  kLastUser = fieldIndex(kFields, "lastUser"),
  kUnposted = fieldIndex(kFields, "unposted"),
};
}
/// Field indexes of the user control layout.
namespace gl_user {
inline constexpr FieldRun kFields[] = {
    oneField("period", 6, 3, Enc::TextRight),
    oneField("lastBatch", 9, 4, Enc::TextRight),
    oneField("userNo", 13, 3, Enc::TextLeft),
    oneField("unposted", 18, 1, Enc::TextLeft),
};
enum Field : int {
  kPeriod = fieldIndex(kFields, "period"),
  kLastBatch = fieldIndex(kFields, "lastBatch"),
  kUserNo = fieldIndex(kFields, "userNo"),
  kUnposted = fieldIndex(kFields, "unposted"),
};
}
/// Field indexes of the batch header layout: entry k's field f at field(k, f). The fields of
/// one entry, at their offsets in the entry; entry k's are called by their name + k.
namespace gl_header {
inline constexpr FieldRun kEntry[] = {
    oneField("batchNo", 0, 4, Enc::TextRight),
    oneField("description", 4, 20, Enc::TextLeft),
    oneField("dateMmDdYy", 24, 6, Enc::TextLeft),
    oneField("dateMmDd", 30, 4, Enc::TextLeft),
    oneField("period", 34, 3, Enc::TextRight),
    oneField("status", 37, 1, Enc::TextLeft),
    oneField("code", 38, 2, Enc::TextLeft),
    oneField("spare", 40, 2, Enc::TextLeft),
};
enum EntryField : int {
  kBatchNo = fieldIndex(kEntry, "batchNo"),
  kDescription = fieldIndex(kEntry, "description"),
  kDateMmDdYy = fieldIndex(kEntry, "dateMmDdYy"),
  kDateMmDd = fieldIndex(kEntry, "dateMmDd"),
  kPeriod = fieldIndex(kEntry, "period"),
  kStatus = fieldIndex(kEntry, "status"),
  kCode = fieldIndex(kEntry, "code"),
  kSpare = fieldIndex(kEntry, "spare"),
  kEntryFields = fieldCount(kEntry),
};
constexpr int field(int entry, EntryField f) {
  return (entry - 1) * kEntryFields + f;
}
}  // namespace gl_header
/// Field indexes of the batch detail layout: entry k's field f at field(k, f).
namespace gl_detail {
inline constexpr FieldRun kEntry[] = {
    oneField("batchNo", 0, 4, Enc::TextRight),
    oneField("account", 4, 4, Enc::MbfSingle),
    oneField("side", 8, 1, Enc::TextLeft),
    oneField("cents", 9, 10, Enc::TextLeft),
};
enum EntryField : int {
  kBatchNo = fieldIndex(kEntry, "batchNo"),
  kAccount = fieldIndex(kEntry, "account"),
  kSide = fieldIndex(kEntry, "side"),
  kCents = fieldIndex(kEntry, "cents"),
  kEntryFields = fieldCount(kEntry),
};
constexpr int field(int entry, EntryField f) {
  return (entry - 1) * kEntryFields + f;
}
}  // namespace gl_detail

const Layout& glCompanyControlLayout();
const Layout& glUserControlLayout();
const Layout& glBatchHeaderLayout();
const Layout& glBatchDetailLayout();

// ---- Names ----------------------------------------------------------------------------------

/// The package's program directory: when `acctPath` contains "\LOMBRUN\DATA\", the part of it
/// up to and including the first separator of its first "\DATA\" ("C:\LOMBRUN\DATA\" ->
/// "C:\LOMBRUN\"); otherwise `acctPath` itself. "/" counts as a separator as "\" does, and
/// letter case does not matter.
std::string lombProgDir(const std::string& acctPath);
/// ProgDir + "GLW000", from the installation's AcctPath.
std::string glCompanyControlFileName(const Installation& inst);
/// AcctPath + "GLD000." + the ledger user number.
std::string glUserControlFileName(const Installation& inst, const std::string& glUserNo);
/// AcctPath + "GLW100.T" + company number, AcctPath + "GLW101.T" + company number.
std::string glBatchHeaderFileName(const Installation& inst, const std::string& company);
std::string glBatchDetailFileName(const Installation& inst, const std::string& company);
/// Record of a company in the company control file: the company number's value ("01" -> 1).
long glCompanyRecordNo(const std::string& company);

// ---- Control files --------------------------------------------------------------------------

struct GlCompanyControl {
  static const Layout& layout() { return glCompanyControlLayout(); }
  Record rec;
  explicit GlCompanyControl(Record r) : rec(std::move(r)) {}
  /// The unposted flag byte: '0' no batch waiting, '1' a batch written and not yet posted.
  char unposted() const { return rec.text(gl_company::kUnposted)[0]; }
  void setUnposted(char flag) { rec.setText(gl_company::kUnposted, std::string(1, flag)); }
  std::string lastUser() const { return rec.text(gl_company::kLastUser); }
  void setLastUser(const std::string& user) { rec.setText(gl_company::kLastUser, user); }
};

struct GlUserControl {
  static const Layout& layout() { return glUserControlLayout(); }
  Record rec;
  explicit GlUserControl(Record r) : rec(std::move(r)) {}
  /// Current period and last batch number as numbers (blanks read as 0).
  double period() const { return rec.num(gl_user::kPeriod); }
  double lastBatch() const { return rec.num(gl_user::kLastBatch); }
  std::string userNo() const { return rec.text(gl_user::kUserNo); }
  void setUserNo(const std::string& user) { rec.setText(gl_user::kUserNo, user); }
  char unposted() const { return rec.text(gl_user::kUnposted)[0]; }
  void setUnposted(char flag) { rec.setText(gl_user::kUnposted, std::string(1, flag)); }
};

using GlCompanyControlFile = TypedFile<GlCompanyControl>;
using GlUserControlFile = TypedFile<GlUserControl>;
// A missing user control file reads as blanks, period 0 and last batch 0.

// ---- Work files -----------------------------------------------------------------------------

/// A batch header as the posting writes it.
struct GlBatchHeader {
  double batchNo = 0;
  std::string description;  // left-justified in 20
  std::string dateMmDdYy;   // "MMDDYY"
  std::string dateMmDd;     // "MMDD"
  double period = 0;
};

/// A journal line as the posting writes it.
struct GlBatchDetail {
  double batchNo = 0;
  float account = 0;
  char side = 'D';
  double wholeCents = 0;  // the amount in cents, a whole number
};

/// A record of the batch header work file: six entries.
struct GlBatchHeaderRecord {
  static const Layout& layout() { return glBatchHeaderLayout(); }
  Record rec;
  explicit GlBatchHeaderRecord(Record r) : rec(std::move(r)) {}
  /// Entry 1..6 set to the empty-entry values.
  void setEmpty(int entry);
  /// Entry 1..6 set to a batch header with status "T"; its code and spare bytes are kept.
  /// A batch number above 4 or a period above 3 characters: RunError(6).
  void setHeader(int entry, const GlBatchHeader& header);
  std::string entryText(int entry, gl_header::EntryField f) const;
};

/// A record of the batch detail work file: thirteen entries.
struct GlBatchDetailRecord {
  static const Layout& layout() { return glBatchDetailLayout(); }
  Record rec;
  explicit GlBatchDetailRecord(Record r) : rec(std::move(r)) {}
  /// Entry 1..13 set to the empty-entry values.
  void setEmpty(int entry);
  /// Entry 1..13 set to a journal line. A batch number above 4 characters or a cents text
  /// above 10 characters (9 digits) raises RunError(6) rather than store a cut number.
  void setDetail(int entry, const GlBatchDetail& detail);
  std::string entryText(int entry, gl_detail::EntryField f) const;
  float account(int entry) const;
};

using GlBatchHeaderFile = TypedFile<GlBatchHeaderRecord>;
using GlBatchDetailFile = TypedFile<GlBatchDetailRecord>;

/// Empties a work file before a batch is written: every entry of records 1..10 takes the
/// empty-entry values and all ten records are written (bytes outside the entries as read).
void emptyBatchHeaderFile(GlBatchHeaderFile& file);
void emptyBatchDetailFile(GlBatchDetailFile& file);

/// A decimal number text without its leading blank (batch and period numbers: 18 -> "18").
std::string glNumberText(double n);
/// The amount text of a detail entry: the decimal text with its leading blank (12345 ->
/// " 12345").
std::string glCentsText(double wholeCents);
/// Whole cents of a totals amount in cents: INT(cents + 0.9), where 0.9 is the single-precision
/// constant widened to double (0.8999999762).
double glWholeCents(double cents);

// ---- Ledger accounts ------------------------------------------------------------------------

const Layout& glAccountLayout();
namespace gl_account {
inline constexpr FieldRun kFields[] = {
    oneField("account", 0, 6, Enc::TextLeft),
    oneField("description", 7, 20, Enc::TextLeft),
    oneField("department", 29, 2, Enc::TextLeft),
};
enum Field : int {
  kAccount = fieldIndex(kFields, "account"),
  kDescription = fieldIndex(kFields, "description"),
  kDepartment = fieldIndex(kFields, "department"),
};
}

struct GlAccount {
  static const Layout& layout() { return glAccountLayout(); }
  Record rec;
  explicit GlAccount(Record r) : rec(std::move(r)) {}
  std::string account() const { return rec.text(gl_account::kAccount); }
  std::string description() const { return rec.text(gl_account::kDescription); }
  std::string department() const { return rec.text(gl_account::kDepartment); }
  /// A company-wide account: department "00".
  bool companyWide() const { return department() == "00"; }
};

}  // namespace kv
