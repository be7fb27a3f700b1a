// The payables transfer report: a page heading that says whether the run posts or only
// reviews, and per invoice a block of five header lines with its distribution lines beside
// them, the lines beyond five under them, and the totals line.
//
// Step numbers (line labels of the error log):
//   400  page heading
//   410  invoice block
#include "KV0262/payables_transfer.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "common/run_error.h"

namespace kv {

namespace {

// A page takes invoices up to this many lines.
constexpr int kPageLines = 55;
// The heading's lines as the page's line count holds them.
constexpr int kHeadingLines = 10;
// Invoices of fewer lines take as many lines as five.
constexpr int kHeaderLines = 5;

const char* const kTitleFormat =
    "REPORT  KV0RPAP         KVT ACCOUNTS PAYABLE TRANSFER      STORE \\ \\ PAGE \\    \\";
const char* const kDateFormat = "DATE \\        \\      ";
const char* const kTimeFormat = "               TIME \\   \\";
const char* const kColumns =
    "REF #                                   ACCT ACCOUNT DESCRIPTION   DIST. AMOUNT";
const char* const kSeparator =
    "------ ------------------------------ ------ -------------------- -------------";
const char* const kHeaderFormats[kHeaderLines] = {
    "###### INV: \\        \\ C/D: \\       \\",
    "       \\ \\: \\       \\ DATE: \\       \\",
    "       VEN: \\      \\                 ",
    "       DEP: \\\\      Terms: !         ",
    "       DUE: \\       \\                ",
};
const char* const kLineFormat = " \\     \\\\                    \\ ########.##";
const char* const kTotalsFormat =
    "       DISCOUNT:    #####.## PARTIAL PAID:       #####.##  TOTAL:     ######.##";

// Distribution lines past the fifth start under the header lines' distribution column.
constexpr std::string_view kUnderHeader = "                                     ";
static_assert(kUnderHeader.size() == 37);

// MM/DD/YY of an MMDDYY text (each part what the text holds of it), built in place: every
// invoice prints two.
class Slashed {
 public:
  explicit Slashed(std::string_view mmddyy) {
    for (const size_t at : {size_t{0}, size_t{2}, size_t{4}}) {
      if (at > 0) text_[size_++] = '/';
      const std::string_view part = at < mmddyy.size() ? mmddyy.substr(at, 2) : "";
      for (const char c : part) text_[size_++] = c;
    }
  }
  std::string_view view() const { return {text_, size_}; }

 private:
  char text_[8] = {};
  size_t size_ = 0;
};

}  // namespace

void PayablesTransfer::pageHeading() {
  setCurrentLine(400);
  Report& r = *report_;
  r.line(printUsing(kTitleFormat, {common.StoreNo, dates::zeroPadded(r.page(), 5)}));
  r.print(printUsing(kDateFormat, {clock::systemDateText()}));
  r.print(posting_ ? "ACCOUNTS PAYABLE TRANSFER POSTING" : " ACCOUNTS PAYABLE TRANSFER REVIEW");
  r.line(printUsing(kTimeFormat, {clock::systemTimeText().substr(0, 5)}));
  r.line();
  r.line(kColumns);
  r.setLineCount(kHeadingLines);
}

void PayablesTransfer::startReport() {
  report_.emplace();
  report_->setTitle(posting_ ? "Payables transfer posting" : "Payables transfer review");
  departmentText_ = dates::zeroPadded(static_cast<int>(val(common.StoreNo)), 2);
  report_->setHeading([this](Report&) { pageHeading(); });
  // The first invoice starts a page.
  report_->setLineCount(70);
}

void PayablesTransfer::endReport() {
  // A run that printed an invoice ends its report with a form feed.
  if (report_->page() > 0) {
    report_->formFeed();
    report_->end();
  }
  report_.reset();
}

void PayablesTransfer::printInvoice(const InvoiceBlock& block) {
  setCurrentLine(410);
  Report& r = *report_;
  const int lines = static_cast<int>(block.lines.size());
  if (r.breakUnlessFits(lines, kPageLines)) setCurrentLine(410);
  r.line(kSeparator);
  // Distribution line k, without its line end.
  auto distributionLine = [&r, &block](int k) {
    const DistributionLine& l = block.lines[static_cast<size_t>(k)];
    r.printUsing(kLineFormat, {l.account, l.description, l.amount});
  };
  // Each header line, with the invoice's distribution line beside it; beside the header lines
  // only lines of the invoice's own side are printed (positive amounts of an invoice, negative
  // ones of a credit memo, which goes to the package as a credit).
  const bool credit = block.total < 0;
  auto beside = [&](int k) {
    const double amount = k < lines ? block.lines[static_cast<size_t>(k)].amount : 0;
    if (credit ? amount < 0 : amount > 0) distributionLine(k);
    r.line();
  };
  r.printUsing(kHeaderFormats[0], {static_cast<double>(block.transactionNo), block.invoiceNoField,
                                   credit ? "CREDIT" : "DEBIT"});
  beside(0);
  r.printUsing(kHeaderFormats[1], {"PO#", " ", Slashed(block.invoiceDate).view()});
  beside(1);
  r.printUsing(kHeaderFormats[2], {block.vendorCode});
  beside(2);
  r.printUsing(kHeaderFormats[3], {departmentText_, std::string_view(&block.termsCode, 1)});
  beside(3);
  r.printUsing(kHeaderFormats[4], {Slashed(block.dueDate).view()});
  beside(4);
  for (int k = kHeaderLines; k < lines; ++k) {
    r.print(kUnderHeader);
    distributionLine(k);
    r.line();
  }
  // The separator, empty and totals lines are not counted.
  r.count(lines > kHeaderLines ? lines : kHeaderLines);
  r.line();
  r.lineUsing(kTotalsFormat, {block.discount, 0, block.total});
  // What kept the invoice from the package, or what it lacked, under its totals.
  for (const std::string& note : block.notes) {
    r.line("       *** " + note);
    r.count();
  }
}

}  // namespace kv
