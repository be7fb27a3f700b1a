// The invoice register: the invoices of a day or a range of days (not the deleted ones), each
// with its vendor, number, dates, terms, total and distribution by bucket, credit memos marked;
// then the totals per bucket and per vendor.
#include <algorithm>
#include <map>

#include "KV0240/invoice_entry.h"
#include "common/run_error.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "common/screen.h"
#include "formats/layout_file.h"

namespace kv {

namespace {

constexpr int kPageLines = 55;

const char* const kTitleFormat =
    "REPORT  KV0240          KVT VENDOR INVOICE REGISTER             STORE \\ \\ PAGE \\   \\";
const char* const kColumns =
    "S VEN VENDOR NAME      INVOICE #  INV DATE DUE DATE T      TOTAL";
const char* const kRule =
    "- --- ---------------- ---------- -------- -------- - ----------";
// The distribution under the invoice: bucket label and amount.
constexpr int kBucketCol = 9;
constexpr size_t kLabelWidth = 24;

// Text already wider than the column is returned whole, not cut, so large amounts shift what
// follows and lose no digits.
std::string rightIn(const std::string& s, size_t n) {
  return std::string(s.size() < n ? n - s.size() : 0, ' ') + s;
}

std::string amount(long cents) {
  return rightIn(centsText(cents), 10);
}

// Takes the three pairs at positions 0, 3 and 6, so "07/04/25" becomes "070425". The text must be
// a complete date, which is why the caller first checks that both entries were taken.
std::string mmddyyOf(const EnteredDate& e) {
  return e.text.substr(0, 2) + e.text.substr(3, 2) + e.text.substr(6, 2);
}

}  // namespace

void InvoiceEntry::invoiceRegister() {
  setCurrentLine(600);
  paintTitle(titleBar("KVT Vendor Invoice Register"));
  screen().printAt(24, 2, "[F1] Back");
  const clock::DateTime t = clock::now();
  const std::string today = dates::zeroPadded(t.month, 2) + "/" + dates::zeroPadded(t.day, 2) + "/" +
                            dates::zeroPadded(dates::twoDigitYear(t.year), 2);
  DateEntry how;
  how.row = 8;
  how.col = 20;
  how.prompt = "Invoices from : ";
  how.dayFirst = dates::dayFirstDates(common.OptionFlags);
  how.preset = today;
  const EnteredDate from = enterDate(how);
  // Leaving either date question ends the register before anything is printed.
  if (!from.taken()) return;
  how.row = 10;
  how.prompt = "         to   : ";
  // The first day is proposed as the last, so accepting the proposal prints a single day.
  how.preset = from.text;
  // The same day is accepted, and the test compares day numbers because the texts, with the year
  // at the end, would not sort by date.
  how.accept = [&](const EnteredDate& e) { return e.dayNumber() >= from.dayNumber(); };
  how.error = "THE LAST DAY COMES BEFORE THE FIRST";
  const EnteredDate to = enterDate(how);
  if (!to.taken()) return;
  brightBlinkColor();
  screen().printAt(24, 1, padded(" Printing the invoice register. Please stand by...", 80));
  normalColor();
  screen().show();
  printRegister(mmddyyOf(from), mmddyyOf(to));
}

void InvoiceEntry::registerHeading(Report& r, const std::string& from, const std::string& to) {
  r.line(printUsing(kTitleFormat, {common.StoreNo, dates::zeroPadded(r.page(), 5)}));
  r.line("DATE " + clock::systemDateText() + "   INVOICES FROM " + slashDate(from) + " TO " +
         slashDate(to) + "         TIME " + clock::systemTimeText().substr(0, 5));
  r.line();
  r.line(kColumns);
  r.line(kRule);
  // The five lines printed above are the title, the date line, a blank, the column names and the
  // rule. The count must follow when the heading gains or loses a line.
  r.setLineCount(5);
}

void InvoiceEntry::printRegisterTotals(Report& r, const std::array<long, kInvoiceBuckets>& byBucket,
                                       const std::map<std::string, VendorTotal>& byVendor,
                                       long grand, int invoices) {
  // Counts the buckets that will get a line, by the same test for zero as the loop below. The two
  // added lines are the title and the blank after the block.
  const auto used = std::count_if(byBucket.begin(), byBucket.end(), [](long c) { return c != 0; });
  r.breakUnlessFits(static_cast<int>(used) + 2, kPageLines);
  r.line("TOTALS BY CATEGORY");
  r.count();
  for (int b = 1; b <= kInvoiceBuckets; ++b) {
    if (byBucket[static_cast<size_t>(b - 1)] == 0) continue;
    r.printAt(kBucketCol, padded(bucketLabel(b, categoryNames_, kLabelWidth), kLabelWidth) + " " +
                              amount(byBucket[static_cast<size_t>(b - 1)]));
    r.line();
    r.count();
  }
  r.line();
  // The three extra lines are the title, the blank and the ALL VENDORS line.
  r.breakUnlessFits(static_cast<int>(byVendor.size()) + 3, kPageLines);
  r.line("TOTALS BY VENDOR");
  for (const auto& [code, v] : byVendor) {
    r.line("  " + padded(code, 3) + " " + padded(v.name, 20) + rightIn(std::to_string(v.count), 4) +
           " INVOICES " + amount(v.cents));
  }
  r.line();
  // Thirteen characters of text and thirteen blanks make 26, the width of indent, code and name in
  // the vendor lines, so the counts and amounts stand under each other.
  r.line("  ALL VENDORS" + std::string(13, ' ') + rightIn(std::to_string(invoices), 4) +
         " INVOICES " + amount(grand));
}

void InvoiceEntry::printRegister(const std::string& from, const std::string& to) {
  setCurrentLine(610);
  // Both ends become day numbers, and the range includes both days.
  const double first = invoiceDay(from), last = invoiceDay(to);
  std::vector<InvoiceDraft> chosen;
  {
    LayoutFile invoices = openInvoiceFile(currentInstallation());
    const long n = invoiceCount(invoices);
    for (long r = 1; r <= n; ++r) {
      const Invoice inv(invoices.read(r));
      const double day = invoiceDay(inv.invoiceDate());
      if ((inv.status() == kOpenInvoice || inv.status() == kTransferredInvoice) && day >= first &&
          day <= last)
        chosen.push_back(readDraft(r));
    }
  }
  // The invoices were gathered in record order, and the stable sort keeps that order within a day.
  std::stable_sort(chosen.begin(), chosen.end(), [](const InvoiceDraft& a, const InvoiceDraft& b) {
    return invoiceDay(a.date) < invoiceDay(b.date);
  });

  Report r;
  r.setTitle("Vendor invoice register, " + slashDate(from) + " to " + slashDate(to));
  // The heading refers to the two dates held by the caller and not to copies, so the report has to
  // be finished before this method returns, as it is by the end call below.
  r.setHeading([&](Report& rep) { registerHeading(rep, from, to); });
  r.startPage();
  std::array<long, kInvoiceBuckets> byBucket{};
  std::map<std::string, VendorTotal> byVendor;
  long grand = 0;
  for (const InvoiceDraft& d : chosen) {
    int lines = 1;
    // Each bucket in use adds one line to the invoice's own. With three buckets the invoice takes
    // 4 lines, and 5 with the blank that closes it, so it moves to a new page as a whole.
    for (long c : d.buckets) lines += c != 0;
    r.breakUnlessFits(lines + 1, kPageLines);
    r.line(std::string(1, d.record.status()) + " " + padded(d.vendor, 3) + " " +
           padded(d.vendorName, 16) + " " + padded(d.number, 10) + " " + slashDate(d.date) + " " +
           slashDate(d.dueDate) + " " + std::string(1, d.terms) + " " + amount(d.totalCents) +
           (d.credit() ? " CREDIT MEMO" : ""));
    for (int b = 1; b <= kInvoiceBuckets; ++b) {
      const long c = d.buckets[static_cast<size_t>(b - 1)];
      if (c == 0) continue;
      r.printAt(kBucketCol,
                padded(bucketLabel(b, categoryNames_, kLabelWidth), kLabelWidth) + " " + amount(c));
      r.line();
      // Amounts keep their sign, so credit memos lower the totals of their buckets, of their
      // vendor and of the register.
      byBucket[static_cast<size_t>(b - 1)] += c;
    }
    r.line();
    // The same number that was tested for the page break is counted here, once for the whole
    // invoice; the two must stay equal.
    r.count(lines + 1);
    // The first invoice of a vendor creates its entry with zero count and amount. The map is keyed
    // by the vendor code, so the totals print in code order, under the name taken from the last
    // invoice printed.
    VendorTotal& v = byVendor[d.vendor];
    v.name = d.vendorName;
    ++v.count;
    v.cents += d.totalCents;
    grand += d.totalCents;
  }

  // With no invoice in the range the totals still print, with a count of zero.
  printRegisterTotals(r, byBucket, byVendor, grand, static_cast<int>(chosen.size()));
  r.formFeed();
  r.end();
}

}  // namespace kv
