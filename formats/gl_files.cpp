/*
 * Describes the ledger files used by the transfer: their record layouts, the paths they are found
 * under, the number texts they hold, and the batch header and detail entries packed several to a
 * record. The emptying functions fill a work file with placeholder entries; setHeader() and
 * setDetail() then overwrite single entries of a record in memory, which reaches the file only
 * when it is written back.
 */
#include "formats/gl_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_error.h"

namespace kv {

namespace {

// Entries count from 1. The entry number selects the fields, so without this check entry 7 of a
// six-entry header record would ask for fields past the end of the layout.
void requireEntry(int entry, int entries) {
  if (entry < 1 || entry > entries)
    throw RunError(
        err::kIllegalFunctionCall, 0,
        "work file entry " + std::to_string(entry) + " outside 1.." + std::to_string(entries));
}

/// Stores a number text into a field, refusing a text that the field would cut.
void putNumberText(Record& rec, int field, const std::string& text) {
  const FieldDef& f = rec.layout().fields[static_cast<size_t>(field)];
  // The check comes before setText() because a number cut short would still look like a valid
  // number. A text of exactly the field's width passes.
  if (static_cast<int>(text.size()) > f.width)
    throw RunError(err::kOverflow, 0,
                   std::string("\"") + text + "\" does not fit the " + f.name + " field");
  rec.setText(field, text);
}

/// Upper-cased with "/" as "\", for finding the package's directory names in a path.
std::string dosForm(const std::string& path) {
  std::string out = path;
  // Characters are replaced one for one, so a position found in the result also holds in the
  // original path; lombProgDir() relies on this.
  for (char& c : out) {
    if (c == '/') c = '\\';
    // The cast to unsigned char keeps toupper() defined for bytes above 127.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

// ---- Layouts --------------------------------------------------------------------------------

const Layout& glCompanyControlLayout() {
  // Built on the first call and kept for the rest of the run, so callers may hold on to the
  // reference. The other layouts here work the same way.
  static const Layout layout{"gl-company-control",
                             "GLW000",
                             NameRule::Accounting,
                             gl_files::kRecordLength,
                             fieldDefs(gl_company::kFields),
                             "Ledger company control: record = company number"};
  return layout;
}

const Layout& glUserControlLayout() {
  static const Layout layout{"gl-user-control",
                             "GLD000.",
                             NameRule::Accounting,
                             gl_files::kRecordLength,
                             fieldDefs(gl_user::kFields),
                             "Ledger user control: record 1 (file per ledger user number)"};
  return layout;
}

const Layout& glBatchHeaderLayout() {
  // The field table is one entry's table repeated, unlike those of the control files: 6 x 42 = 252
  // bytes of a record hold entries.
  static const Layout layout{
      "gl-batch-header",
      "GLW100.T",
      NameRule::Accounting,
      gl_files::kRecordLength,
      entryFieldDefs(gl_header::kEntry, gl_files::kHeaderEntries, gl_files::kHeaderEntryLength),
      "Ledger batch header work file: six 42-byte entries per record "
      "(name GLW100.T + company number)"};
  return layout;
}

const Layout& glBatchDetailLayout() {
  // Here 13 x 19 = 247 bytes of a record hold entries.
  static const Layout layout{
      "gl-batch-detail",
      "GLW101.T",
      NameRule::Accounting,
      gl_files::kRecordLength,
      entryFieldDefs(gl_detail::kEntry, gl_files::kDetailEntries, gl_files::kDetailEntryLength),
      "Ledger batch detail work file: thirteen 19-byte entries per record "
      "(name GLW101.T + company number)"};
  return layout;
}

const Layout& glAccountLayout() {
  // The record length is this file's own, not the one shared by the four layouts above.
  static const Layout layout{"gl-account",
                             "gld010.",
                             NameRule::RecordManager,
                             292,
                             fieldDefs(gl_account::kFields),
                             "Accounting package ledger accounts (record manager, slot 4; name "
                             "gld010. + company code)"};
  return layout;
}

// ---- Names ----------------------------------------------------------------------------------

std::string lombProgDir(const std::string& acctPath) {
  const std::string dos = dosForm(acctPath);
  // Both directory names must follow each other and end in a separator; any other path comes back
  // unchanged.
  if (dos.find("\\LOMBRUN\\DATA\\") == std::string::npos) return acctPath;
  // The search runs on the upper-cased copy but the cut is made in the original, so case and
  // slashes survive: "C:/lombrun/data/" gives "C:/lombrun/".
  return acctPath.substr(0, dos.find("\\DATA\\") + 1);
}

std::string glCompanyControlFileName(const Installation& inst) {
  // This file is looked for in the program directory, while the others below go through
  // accountingFile(). Its name carries no company, so glCompanyRecordNo() picks the company's
  // record instead.
  return paths::join(lombProgDir(inst.acctPath), "GLW000");
}

std::string glUserControlFileName(const Installation& inst, const std::string& glUserNo) {
  return inst.accountingFile("GLD000." + glUserNo);
}

std::string glBatchHeaderFileName(const Installation& inst, const std::string& company) {
  return inst.accountingFile("GLW100.T" + company);
}

std::string glBatchDetailFileName(const Installation& inst, const std::string& company) {
  return inst.accountingFile("GLW101.T" + company);
}

long glCompanyRecordNo(const std::string& company) {
  return cintLong(val(company));
}

// ---- Numbers --------------------------------------------------------------------------------

std::string glNumberText(double n) {
  const std::string text = numTextDouble(n);
  // A number that is not negative comes with a leading blank, which is dropped: " 12" becomes
  // "12". A minus sign stays.
  return text[0] == ' ' ? text.substr(1) : text;
}

std::string glCentsText(double wholeCents) {
  // The leading blank is kept here, so 12345 becomes " 12345" and needs one character more of the
  // cents field than its digits.
  return numTextDouble(wholeCents);
}

double glWholeCents(double cents) {
  // Rounds up unless the fraction is about 0.1 or less: 100.25 gives 101, 100.05 gives 100. The
  // single 0.9f is slightly below 0.9, so 100.1 stays at 100; a double 0.9 would carry it to 101.
  return std::floor(cents + static_cast<double>(0.9f));
}

// ---- Work file entries ----------------------------------------------------------------------

void GlBatchHeaderRecord::setEmpty(int entry) {
  requireEntry(entry, gl_files::kHeaderEntries);
  using namespace gl_header;
  // An unused entry is not blank: it carries batch number 9999, period 999 and status "E".
  rec.setText(field(entry, kBatchNo), "9999");
  rec.setText(field(entry, kDescription), "");
  rec.setText(field(entry, kDateMmDdYy), "000000");
  rec.setText(field(entry, kDateMmDd), "0000");
  rec.setText(field(entry, kPeriod), "999");
  rec.setText(field(entry, kStatus), "E");
  rec.setText(field(entry, kCode), "03");
  rec.setText(field(entry, kSpare), "");
}

// Leaves the code and spare fields as they are, so the "03" must already be there from setEmpty();
// empty an entry once before filling it.
void GlBatchHeaderRecord::setHeader(int entry, const GlBatchHeader& header) {
  requireEntry(entry, gl_files::kHeaderEntries);
  using namespace gl_header;
  // If this number or the period does not fit, the error leaves the entry partly filled in memory,
  // so the record should not be written after it.
  putNumberText(rec, field(entry, kBatchNo), glNumberText(header.batchNo));
  rec.setText(field(entry, kDescription), header.description);
  rec.setText(field(entry, kDateMmDdYy), header.dateMmDdYy);
  rec.setText(field(entry, kDateMmDd), header.dateMmDd);
  putNumberText(rec, field(entry, kPeriod), glNumberText(header.period));
  rec.setText(field(entry, kStatus), "T");
}

std::string GlBatchHeaderRecord::entryText(int entry, gl_header::EntryField f) const {
  requireEntry(entry, gl_files::kHeaderEntries);
  return rec.text(gl_header::field(entry, f));
}

void GlBatchDetailRecord::setEmpty(int entry) {
  requireEntry(entry, gl_files::kDetailEntries);
  using namespace gl_detail;
  // These are the same four fields that setDetail() stores, so filling an entry leaves nothing of
  // its earlier content behind.
  rec.setText(field(entry, kBatchNo), "9999");
  rec.setNum(field(entry, kAccount), gl_files::kEmptyAccount);
  rec.setText(field(entry, kSide), "D");
  rec.setText(field(entry, kCents), "0000000000");
}

void GlBatchDetailRecord::setDetail(int entry, const GlBatchDetail& detail) {
  requireEntry(entry, gl_files::kDetailEntries);
  using namespace gl_detail;
  putNumberText(rec, field(entry, kBatchNo), glNumberText(detail.batchNo));
  rec.setNum(field(entry, kAccount), detail.account);
  rec.setText(field(entry, kSide), std::string(1, detail.side));
  putNumberText(rec, field(entry, kCents), glCentsText(detail.wholeCents));
}

std::string GlBatchDetailRecord::entryText(int entry, gl_detail::EntryField f) const {
  requireEntry(entry, gl_files::kDetailEntries);
  return rec.text(gl_detail::field(entry, f));
}

float GlBatchDetailRecord::account(int entry) const {
  requireEntry(entry, gl_files::kDetailEntries);
  // The account is stored with setNum(), unlike the other detail fields, so it is read back as a
  // number and not through entryText().
  return static_cast<float>(rec.num(gl_detail::field(entry, gl_detail::kAccount)));
}

void emptyBatchHeaderFile(GlBatchHeaderFile& file) {
  for (long r = 1; r <= gl_files::kWorkRecords; ++r) {
    // The record is read and changed, not built anew, so bytes outside the entry fields keep their
    // values. Records past kWorkRecords are not touched.
    GlBatchHeaderRecord record = file.read(r);
    for (int k = 1; k <= gl_files::kHeaderEntries; ++k) record.setEmpty(k);
    file.write(r, record);
  }
}

void emptyBatchDetailFile(GlBatchDetailFile& file) {
  for (long r = 1; r <= gl_files::kWorkRecords; ++r) {
    // The same read, change and write pass as for the headers, with the detail file's own entry
    // count.
    GlBatchDetailRecord record = file.read(r);
    for (int k = 1; k <= gl_files::kDetailEntries; ++k) record.setEmpty(k);
    file.write(r, record);
  }
}

}  // namespace kv
