// The invoice screen: vendor, number, dates, terms and total at the top, the 32 distribution
// buckets in three columns below with the running difference between the total and what is
// distributed, and the command line. An invoice is saved only when its distribution adds up to
// its total to the cent.
#include <filesystem>
#include <memory>

#include "KV0240/invoice_entry.h"
#include "common/run_error.h"
#include "common/browser.h"
#include "common/btrieve.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/grid.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/screen.h"
#include "common/text_file.h"
#include "common/typed_entry.h"
#include "formats/layout_file.h"
#include "formats/payables.h"
#include "formats/payables_terms.h"

namespace kv {

namespace {

// What a header field's answer does.
constexpr int kLeave = 0, kNext = 1, kBack = -1;

// The prompts start in column 2 and are 17 characters long, so the values begin in column 19. A
// prompt of another length would be overwritten or leave a gap.
constexpr int kFieldCol = 19;  // where the header's values stand
const Field kVendorField{3, 2, "Vendor         : ", 3, false, false, true};
const Field kNumberField{4, 2, "Invoice number : ", 10};
constexpr int kDateRow = 5;
const Field kTermsField{6, 2, "Terms          : ", 1, false, false, true};
constexpr int kDueRow = 7;
const Field kTotalField{8, 2, "Total          : ", 10, false, false, false, true};
const Field kCommandField{24, 2, "[S]ave [D]istribution [H]eader [R]eceiving [F1] Leave : ", 1};

// The grid: buckets 1-11, 12-22 and 23-32 down three columns of rows 11-21.
constexpr int kGridRow = 11, kGridRows = 11;
// The columns stand 26 apart: a label of 14, a blank, an amount of 10 and one blank before the
// next column.
constexpr int kColumnCols[] = {2, 28, 54};
constexpr int kAmountOffset = 15, kAmountWidth = 10;

// Buckets count from 1. Bucket 14 gives (14 - 1) % 11 = 2, so row 13, and (14 - 1) / 11 = 1, so
// the second column, at 28.
int bucketRow(int b) { return kGridRow + (b - 1) % kGridRows; }
int bucketCol(int b) { return kColumnCols[(b - 1) / kGridRows]; }

std::string amountText(long cents) {
  const std::string t = centsText(cents);
  return std::string(t.size() < kAmountWidth ? kAmountWidth - t.size() : 0, ' ') + t;
}

std::string mmddyyOf(const EnteredDate& e) {
  return e.text.substr(0, 2) + e.text.substr(3, 2) + e.text.substr(6, 2);
}

std::string today() {
  const clock::DateTime t = clock::now();
  return dates::zeroPadded(t.month, 2) + dates::zeroPadded(t.day, 2) + dates::zeroPadded(dates::twoDigitYear(t.year), 2);
}

// Whether the typed number is all digits; the transfer reads any other number by its value.
bool wholeNumberText(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void InvoiceEntry::paintInvoiceScreen(const InvoiceDraft& d) {
  paintTitle(titleBar("KVT Vendor Invoice Entry"));
  Screen& s = screen();
  // The labels are painted first and the values over them, so this method alone restores the full
  // screen after another screen has covered it.
  for (const Field* f : {&kVendorField, &kNumberField, &kTermsField, &kTotalField})
    s.printAt(f->row, f->col, f->prompt);
  s.printAt(kDateRow, 2, "Invoice date   : ");
  s.printAt(kDueRow, 2, "Due date       : ");
  s.printAt(10, 2, "Distribution");
  for (int b = 1; b <= kInvoiceBuckets; ++b)
    s.printAt(bucketRow(b), bucketCol(b), bucketLabel(b, categoryNames_));
  showHeader(d);
  for (int b = 1; b <= kInvoiceBuckets; ++b) showBucket(d, b);
  showDifference(d);
}

// Values are padded to fixed widths so that a shorter one wipes out what stood there before;
// without that, the end of a long vendor name would stay behind a short one.
void InvoiceEntry::showHeader(const InvoiceDraft& d) {
  Screen& s = screen();
  normalColor();
  s.printAt(3, kFieldCol, padded(d.vendor, 3) + "  " + padded(d.vendorName, 20));
  s.printAt(4, kFieldCol, padded(d.number, 10));
  s.printAt(kDateRow, kFieldCol, slashDate(d.date));
  s.printAt(6, kFieldCol,
            d.terms == ' ' ? padded("", 24) : padded(std::string(1, d.terms) + "  " + d.termsDescription, 24));
  s.printAt(kDueRow, kFieldCol, slashDate(d.dueDate) + (d.termsDays >= 0 ? "  from the terms" : "                "));
  // A new invoice shows a blank total until one is entered, while an invoice on file shows its
  // amount even if it is zero.
  s.printAt(8, kFieldCol, d.totalCents == 0 && d.recordNo == 0 ? padded("", 10) : amountText(d.totalCents));
  s.printAt(3, 50, d.recordNo == 0 ? "New invoice         " : "Invoice on file     ");
  s.printAt(4, 50, d.credit() ? "CREDIT MEMO" : "           ");
  s.printAt(5, 50, d.lines.empty() ? padded("", 22)
                                   : padded("Received lines: " + std::to_string(d.lines.size()), 22));
}

void InvoiceEntry::showBucket(const InvoiceDraft& d, int b) {
  normalColor();
  screen().printAt(bucketRow(b), bucketCol(b) + kAmountOffset,
                   amountText(d.buckets[static_cast<size_t>(b - 1)]));
}

void InvoiceEntry::showDifference(const InvoiceDraft& d) {
  normalColor();
  screen().printAt(23, 2,
                   "Total " + amountText(d.totalCents) + "    Distributed " +
                       amountText(d.distributed()) + "    Difference " + amountText(d.difference()));
}

// ---- The header ----------------------------------------------------------------------------

bool InvoiceEntry::enterHeader(InvoiceDraft& d) {
  setCurrentLine(200);
  int step = 0;
  // Remembers which way the user is moving, so that a field which is not asked can be passed in
  // the same direction.
  int direction = kNext;
  while (step < 6) {
    int r = kNext;
    switch (step) {
      case 0: r = askVendor(d); break;
      case 1: r = askNumber(d); break;
      case 2: r = askDate(d); break;
      case 3: r = askTerms(d); break;
      // With terms that give the days, the due date is computed and not asked. Going back from the
      // total (step 5) arrives here with direction -1 and goes on to the terms (step 3); a fixed
      // step forward would return to the total and trap the user.
      case 4: r = d.termsDays >= 0 ? direction : askDueDate(d); break;
      default: r = askTotal(d); break;
    }
    if (r == kLeave) return false;
    direction = r;
    // The answers double as step widths, 1 forward and -1 back, so their values matter. The floor
    // keeps the step at the first field.
    step = std::max(0, step + r);
  }
  return true;
}

int InvoiceEntry::askVendor(InvoiceDraft& d) {
  if (d.recordNo != 0 && !d.lines.empty()) return kNext;  // its receiving names the vendor's slots
  for (;;) {
    const Answer a = enter(kVendorField);
    if (a.exit()) return kLeave;
    std::string code = a.text;
    if (a.back() || (code.empty() && !d.vendor.empty())) {
      showHeader(d);
      // This is the first field, so going back has nowhere to go and asks again.
      if (a.back()) continue;
      return kNext;
    }
    if (a.lookUp()) {
      code = chooseVendor();
      showHeader(d);
      if (code.empty()) continue;
    }
    LayoutFile vendors = openLayoutFile(vendorLayout(), currentInstallation());
    const std::optional<FoundVendor> found = findVendor(vendors, padded(code, 3));
    vendors.close();
    if (!found) {
      refuse(Answer{code}, "VENDOR NOT ON FILE");
      showHeader(d);
      continue;
    }
    // Compared before the code is overwritten, since the proposal of terms below depends on
    // whether the vendor is another one.
    const bool changed = d.vendor != found->vendor.code();
    d.vendor = found->vendor.code();
    d.vendorName = found->vendor.name();
    d.payablesNo = found->vendor.payablesVendorNo();
    showHeader(d);
    // This is only a warning; the vendor is kept and the entry goes on.
    if (d.payablesNo.find_first_not_of(' ') == std::string::npos)
      refuse(Answer{d.vendor}, "NO PAYABLES NUMBER: THE TRANSFER SKIPS THIS VENDOR");
    // Terms are proposed only for a new invoice and a new choice of vendor, so passing through
    // this field again does not replace terms the user has picked.
    if (changed && d.recordNo == 0) {
      // The vendor's own terms in the package are proposed.
      const char proposed = vendorDefaultTerms(d.payablesNo);
      // A vendor without usable terms gives a blank, which fails this test and leaves the terms as
      // they are.
      if (proposed >= 'A' && proposed <= 'Z') setTerms(d, proposed);
      showHeader(d);
    }
    return kNext;
  }
}

int InvoiceEntry::askNumber(InvoiceDraft& d) {
  for (;;) {
    const Answer a = enter(kNumberField);
    if (a.exit()) return kLeave;
    if (a.back()) {
      showHeader(d);
      return kBack;
    }
    // The number is tried on a copy, so a refused duplicate leaves the draft with its earlier
    // number.
    InvoiceDraft tried = d;
    if (a.typed()) tried.number = a.text;
    if (tried.number.empty()) {
      refuse(a, "ENTER THE INVOICE NUMBER");
      continue;
    }
    if (const std::optional<std::string> first = duplicateOf(tried)) {
      refuse(Answer{tried.number}, "ALREADY ENTERED FOR THIS VENDOR ON " + slashDate(*first));
      showHeader(d);
      continue;
    }
    d.number = tried.number;
    showHeader(d);
    // The warning comes only for a number just typed, not each time the user passes the field.
    // "12A" or "10-5" brings it up; the number is kept as typed in either case.
    if (a.typed() && !wholeNumberText(d.number)) {
      const double value = val(d.number);
      refuse(Answer{d.number}, value == 0 ? "NOT A NUMBER: THE TRANSFER GIVES IT A NUMBER OF ITS OWN"
                                          : "NOT A WHOLE NUMBER: THE TRANSFER READS IT AS" +
                                                numTextDouble(value));
    }
    return kNext;
  }
}

int InvoiceEntry::askDate(InvoiceDraft& d) {
  DateEntry how;
  how.row = kDateRow;
  how.col = 2;
  how.prompt = "Invoice date   : ";
  how.dayFirst = dates::dayFirstDates(common.OptionFlags);
  how.preset = slashDate(d.date.empty() ? today() : d.date);
  const EnteredDate e = enterDate(how);
  if (e.ending == Ending::kExit) return kLeave;
  if (e.ending == Ending::kBack) {
    showHeader(d);
    return kBack;
  }
  d.date = mmddyyOf(e);
  // Must follow the new date, which it reads. With known terms days the due date moves along;
  // otherwise it stays as it was.
  computeDueDate(d);
  showHeader(d);
  return kNext;
}

int InvoiceEntry::askTerms(InvoiceDraft& d) {
  for (;;) {
    const Answer a = enter(kTermsField);
    if (a.exit()) return kLeave;
    if (a.back()) {
      showHeader(d);
      return kBack;
    }
    // Enter alone keeps the present terms, and so does leaving the pick list, which returns a
    // blank.
    char code = a.typed() ? a.text[0] : d.terms;
    if (a.lookUp()) {
      code = chooseTerms();
      if (code == ' ') code = d.terms;
    }
    if (code == '0') {
      // No terms: the due date is typed.
      d.terms = ' ';
      d.termsDescription.clear();
      // The value -1 makes the header ask for the due date next, where the earlier one is
      // proposed.
      d.termsDays = -1;
    } else if (code != ' ') {
      const char before = d.terms;
      setTerms(d, code);
      // setTerms reports nothing, but it sets the code only when it found the terms. A code that
      // differs from the one asked for therefore means that a new code was not found.
      if (d.terms != code) {
        d.terms = before;
        showHeader(d);
        refuse(a, "TERMS NOT IN THE PAYABLES PACKAGE");
        continue;
      }
    }
    showHeader(d);
    return kNext;
  }
}

int InvoiceEntry::askDueDate(InvoiceDraft& d) {
  DateEntry how;
  how.row = kDueRow;
  how.col = 2;
  how.prompt = "Due date       : ";
  how.dayFirst = dates::dayFirstDates(common.OptionFlags);
  // Without a due date the invoice date is proposed.
  how.preset = slashDate(d.dueDate.empty() ? d.date : d.dueDate);
  const EnteredDate e = enterDate(how);
  if (e.ending == Ending::kExit) return kLeave;
  if (e.ending == Ending::kBack) {
    showHeader(d);
    return kBack;
  }
  d.dueDate = mmddyyOf(e);
  showHeader(d);
  return kNext;
}

int InvoiceEntry::askTotal(InvoiceDraft& d) {
  for (;;) {
    const Answer a = enter(kTotalField);
    if (a.exit()) return kLeave;
    if (a.back()) {
      showHeader(d);
      return kBack;
    }
    // Enter alone keeps a total already given; a total of zero counts as not given and has to be
    // typed.
    if (!a.typed() && d.totalCents != 0) {
      showHeader(d);
      return kNext;
    }
    const std::optional<long> cents = parseCents(a.text);
    if (!cents || *cents == 0) {
      // Zero is refused because it also marks an invoice without a total, which cannot be saved.
      refuse(a, "ENTER THE TOTAL IN DOLLARS AND CENTS");
    } else if (!singleHoldsCents(*cents)) {
      refuse(a, "TOO LARGE TO BE KEPT TO THE CENT");
    } else {
      // The sign decides the kind of invoice: below zero it is a credit memo, and the grid then
      // takes no positive amounts.
      d.totalCents = *cents;
      showHeader(d);
      showDifference(d);
      return kNext;
    }
    showHeader(d);
  }
}

void InvoiceEntry::setTerms(InvoiceDraft& d, char code) {
  const Installation inst = currentInstallation();
  // A missing or empty terms file leaves the draft untouched, as does each other return before the
  // code is set.
  if (fileLength(paths::toPosix(inst.accountingFile("APD020." + company_))) <= 0) return;
  LayoutFile file = openApTermsFile(inst, company_);
  const std::optional<ApTerms> terms = readApTerms(file, termsRecordOf(code));
  file.close();
  // The record is found by a position worked out from the code, so the code stored in it is
  // compared before it is believed.
  if (!terms || terms->termsCode() != code) return;
  d.terms = code;
  std::string description = terms->description();
  while (!description.empty() && description.back() == ' ') description.pop_back();
  d.termsDescription = description;
  d.termsDays = static_cast<int>(terms->dueDays());
  // Needs the days set just above.
  computeDueDate(d);
}

void InvoiceEntry::computeDueDate(InvoiceDraft& d) {
  // Terms proposed with the vendor of a new invoice usually come before its date; nothing is
  // computed then, and askDate calls this again once the date is known.
  if (d.termsDays < 0 || d.date.empty()) return;
  // Terms of 30 days turn 012525 into 022425. If no date can be worked out, the earlier due date
  // stays.
  if (const std::optional<std::string> due = mmddyyPlusDays(d.date, d.termsDays)) d.dueDate = *due;
}

std::string InvoiceEntry::chooseVendor() {
  LayoutFile vendors = openLayoutFile(vendorLayout(), currentInstallation());
  const std::vector<std::string> lines = vendorLookupLines(vendors);
  // The lines are already in memory, so the file need not stay open while the user looks through
  // the list.
  vendors.close();
  vendorList_.setLines(lines);
  const Pick pick = vendorList_.choose();
  // The first three characters of a line are taken as the vendor code, so the lookup lines must
  // begin with it. No choice gives an empty text.
  return pick.index > 0 ? pick.line.substr(0, 3) : "";
}

char InvoiceEntry::chooseTerms() {
  const Installation inst = currentInstallation();
  std::vector<std::string> lines;
  if (fileLength(paths::toPosix(inst.accountingFile("APD020." + company_))) > 0) {
    LayoutFile file = openApTermsFile(inst, company_);
    for (long r = 1; r <= file.wholeRecords(); ++r) {
      const ApTerms t(file.read(r));
      // The code stands right after the five characters of "Term ", at index 5, where the choice
      // below picks it up. Changing this text means changing that index.
      lines.push_back(std::string("Term ") + t.termsCode() + " " + t.description());
    }
    file.close();
  }
  if (lines.empty()) {
    screen().bell();
    // The blank tells askTerms to keep what it has.
    return ' ';
  }
  termsList_.setLines(lines);
  const Pick pick = termsList_.choose();
  return pick.index > 0 && pick.line.size() > 5 ? pick.line[5] : ' ';
}

char InvoiceEntry::vendorDefaultTerms(const std::string& payablesNo) {
  // Whatever stops the lookup, from a blank number to a vendor that is not found, ends in a blank
  // code. The entry of the invoice goes on without a proposal.
  if (payablesNo.find_first_not_of(' ') == std::string::npos) return ' ';
  const std::string path =
      paths::resolve(paths::toPosix(lombFileName(currentInstallation(), apVendorLayout(), company_)));
  if (!std::filesystem::exists(path)) return ' ';
  std::unique_ptr<bt::File> file;
  if (bt::File::open(path, true, &file) != bt::status::kOk) return ' ';
  std::string record, key;
  // The number is padded to seven characters for an exact match on the key.
  if (file->get(bt::op::kGetEqual, 0, padded(payablesNo, 7), &record, &key) != bt::status::kOk)
    return ' ';
  return ApVendor(Record(apVendorLayout(), std::vector<uint8_t>(record.begin(), record.end())))
      .defaultTermsCode();
}

// ---- The distribution and the command line ------------------------------------------------------

void InvoiceEntry::distributionGrid(InvoiceDraft& d) {
  setCurrentLine(210);
  Grid grid;
  grid.lines = kInvoiceBuckets;
  // One line per bucket with a single cell each, so the grid's line number is the bucket number.
  grid.columns = {{1, kAmountWidth}};
  grid.wrap = false;
  grid.startBack = LineStartBack::kPreviousLine;
  grid.place = [](int b, int) {
    Field f{bucketRow(b), bucketCol(b) + kAmountOffset, "", kAmountWidth};
    f.number = true;
    return f;
  };
  grid.take = [&](int b, int, const Answer& a) {
    if (a.exit()) return FormStep::leave();
    // Enter without typing skips the checks and leaves the amount as it is.
    if (a.typed()) {
      const std::optional<long> cents = parseCents(a.text);
      if (!cents) {
        refuse(a, "ENTER DOLLARS AND CENTS");
        return FormStep::again();
      }
      if (!singleHoldsCents(*cents)) {
        refuse(a, "TOO LARGE TO BE KEPT TO THE CENT");
        return FormStep::again();
      }
      // The transfer writes the amounts without their sign, under the invoice's side.
      if ((d.credit() && *cents > 0) || (!d.credit() && *cents < 0)) {
        refuse(a, d.credit() ? "A CREDIT MEMO TAKES NEGATIVE AMOUNTS"
                             : "A NEGATIVE AMOUNT GOES ON A CREDIT MEMO");
        showBucket(d, b);
        return FormStep::again();
      }
      // Reached only with an amount that can be kept and whose sign fits the invoice. On a credit
      // memo -20.00 is taken and 20.00 refused; zero passes on both kinds and so clears a bucket.
      d.buckets[static_cast<size_t>(b - 1)] = *cents;
    }
    showBucket(d, b);
    // The difference is shown again after each cell, so the user sees how much is still to be
    // distributed.
    showDifference(d);
    return a.back() ? FormStep::previous() : FormStep::next();
  };
  runGrid(grid);
}

bool InvoiceEntry::readyToSave(const InvoiceDraft& d) {
  // Terms and due date are not required here.
  if (d.vendor.empty() || d.number.empty() || d.date.empty() || d.totalCents == 0) {
    refuse(Answer{}, "THE INVOICE IS NOT COMPLETE");
    return false;
  }
  // Both sides are whole cents, so the test is exact: a total of 100.00 with 60.00 and 39.99
  // distributed leaves 0.01 and is refused.
  if (d.difference() != 0) {
    refuse(Answer{centsText(d.difference())}, "THE DISTRIBUTION DOES NOT ADD UP TO THE TOTAL");
    return false;
  }
  // Tested again although askNumber did so, because the vendor may have been changed after the
  // number was entered.
  if (const std::optional<std::string> first = duplicateOf(d)) {
    refuse(Answer{d.number}, "ALREADY ENTERED FOR THIS VENDOR ON " + slashDate(*first));
    return false;
  }
  return true;
}

bool InvoiceEntry::askLeave() {
  Field f{24, 2, "Leave without saving (Y/N) ? ", 1};
  f.noExit = true;
  screen().printAt(24, 1, std::string(80, ' '));
  const std::optional<bool> yes = askYesNo(f);
  screen().printAt(24, 1, std::string(80, ' '));
  // Without an answer the user stays on the invoice, so nothing entered is lost by accident.
  return yes.value_or(false);
}

bool InvoiceEntry::invoiceScreen(InvoiceDraft& d) {
  paintInvoiceScreen(d);
  const bool isNew = d.recordNo == 0;
  if (isNew) {
    if (!enterHeader(d)) {
      // Without a vendor there is nothing worth asking about. If the user decides to stay, the
      // half-filled invoice goes on to the command line, where H leads back to the header.
      if (d.vendor.empty() || askLeave()) return false;
    } else {
      distributionGrid(d);
    }
  }
  for (;;) {
    setCurrentLine(220);
    screen().printAt(24, 1, std::string(80, ' '));
    const std::optional<char> command = askCommand(kCommandField, "SDHR");
    screen().printAt(24, 1, std::string(80, ' '));
    if (!command) {
      if (askLeave()) return false;
      continue;
    }
    switch (*command) {
      case 'S':
        if (readyToSave(d)) {
          saveInvoice(d);
          return true;
        }
        // After a refusal the grid opens, whatever the reason was; a missing header field is
        // reached from the command line with H.
        showDifference(d);
        distributionGrid(d);
        break;
      case 'D':
        distributionGrid(d);
        break;
      case 'H':
        // The result is not needed: F1 in the header only returns to the command line, and fields
        // already changed stay changed.
        enterHeader(d);
        break;
      default:
        receivingScreen(d);
        // Receiving has its own screen and can move the buckets, so everything is painted again
        // from the draft.
        paintInvoiceScreen(d);
        break;
    }
  }
}

}  // namespace kv
