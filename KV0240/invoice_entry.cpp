// KV0240, vendor invoice entry: start, the program's menu, and the save of an invoice with its
// receiving.
//
// Step labels (the LINE of an error-log line):
//   100  start: category names, company code
//   110  menu
//   200  invoice screen: header
//   210  invoice screen: distribution grid
//   220  invoice screen: command line
//   300  receiving screen
//   310  receiving: an order proposed
//   400  save: the invoice, its receiving lines and items
//   410  delete
//   500  invoice list
//   600  register: dates
//   610  register: printing
#include "KV0240/invoice_entry.h"

#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/menu.h"
#include "formats/layout_file.h"
#include "formats/store.h"

namespace kv {

namespace {

enum MenuLine : int { kBlank = 1, kEnter, kList, kRegister, kExit };

const std::vector<std::string> kMenuLines = {
    " ", "    Enter an invoice", "      Invoice list", " Print invoice register",
    "     Exit to menu",
};

bool sameLines(const std::vector<DraftLine>& a, const std::vector<std::pair<long, ReceivingLine>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const ReceivingLine& l = b[i].second;
    if (a[i].itemNo != l.itemNo() || a[i].slot != l.slot() || a[i].quantity != l.quantity() ||
        a[i].price != l.price())
      return false;
  }
  return true;
}

// What an invoice put into stock comes out, the last line first, so that each item is back
// exactly as it was before the line before is undone.
void takeBackLines(std::vector<std::pair<long, ReceivingLine>>& old, ReceivingFile& lines,
                   TypedFile<InventoryItem>& items) {
  const long itemCount = items.file().wholeRecords();
  for (auto it = old.rbegin(); it != old.rend(); ++it) {
    const long k = it->second.itemNo();
    if (k < 1 || k > itemCount) {
      // A line naming no item on file (a damaged line) has nothing to take back.
      it->second.rec.setText(receiving_field::kStatus, std::string(1, kLineTakenBack));
      lines.write(it->first, it->second);
      continue;
    }
    InventoryItem item = items.read(k);
    takeBack(item, it->second);
    items.write(k, item);
    lines.write(it->first, it->second);
  }
}

}  // namespace

long InvoiceDraft::distributed() const {
  long sum = 0;
  for (long c : buckets) sum += c;
  return sum;
}

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string slashDate(const std::string& mmddyy) {
  if (mmddyy.size() < 6 || mmddyy.substr(0, 6) == "      ") return "        ";
  return mmddyy.substr(0, 2) + "/" + mmddyy.substr(2, 2) + "/" + mmddyy.substr(4, 2);
}

double invoiceDay(const std::string& mmddyy) {
  if (mmddyy.size() < 6 || val(mmddyy) == 0) return 0;
  const int yy = static_cast<int>(val(mmddyy.substr(4, 2)));
  return dates::dayNumber(dates::fullYear(yy), static_cast<int>(val(mmddyy.substr(0, 2))),
                          static_cast<int>(val(mmddyy.substr(2, 2))));
}

std::string bucketLabel(int b, const std::array<std::string, kCategoryCount>& names,
                        size_t width) {
  if (b == kTaxBucket) return "TAX";
  if (b > kTaxBucket) return "MISC " + std::to_string(b - kTaxBucket);
  std::string name = names[static_cast<size_t>(b - 1)];
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return (std::string(1, bucketLetter(b)) + " " + name).substr(0, width);
}

ProgramInfo InvoiceEntry::programInfo() {
  ProgramInfo info;
  info.name = "KV0240";
  info.revision = "1.0:001";
  return info;
}

void InvoiceEntry::run() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  loadNames();
  for (;;) {
    switch (menuSelection()) {
      case kEnter: {
        InvoiceDraft d;
        while (invoiceScreen(d)) d = InvoiceDraft{};  // the next invoice of the pile
        break;
      }
      case kList:
        invoiceList();
        break;
      case kRegister:
        invoiceRegister();
        break;
      case kExit:
        closeAllFiles();
        standardExit();
      default:
        break;
    }
  }
}

void InvoiceEntry::loadNames() {
  LayoutFile file = openLayoutFile(categoryLayout(), currentInstallation());
  categoryNames_ = readCategoryNames(file);
  file.close();
  company_ = payablesCompanyCode(findStore(currentInstallation(), common.StoreNo), common.StoreNo);
}

int InvoiceEntry::menuSelection() {
  setCurrentLine(110);
  normalColor();
  screen().cls();
  reverseColor();
  screen().printAt(1, 1, titleBar("KVT Vendor Invoices"));
  screen().printAt(24, 1, titleBar("Press [F1] to exit"));
  normalColor();
  return Menu{kMenuLines, 5, kEnter}.choose();
}

// ---- Reading and saving ------------------------------------------------------------------------

InvoiceDraft InvoiceEntry::readDraft(long recordNo) {
  const Installation inst = currentInstallation();
  LayoutFile invoices = openInvoiceFile(inst);
  InvoiceDraft d;
  d.recordNo = recordNo;
  d.record = Invoice(invoices.read(recordNo));
  invoices.close();
  const Invoice& inv = d.record;
  d.vendor = inv.vendorNo();
  LayoutFile vendors = openLayoutFile(vendorLayout(), inst);
  if (const auto found = findVendor(vendors, d.vendor)) {
    d.vendorName = found->vendor.name();
    d.payablesNo = found->vendor.payablesVendorNo();
  }
  vendors.close();
  d.number = inv.invoiceNo();
  while (!d.number.empty() && d.number.back() == ' ') d.number.pop_back();
  d.date = inv.invoiceDate();
  if (const std::optional<char> code = inv.termsCode(); code && *code >= 'A' && *code <= 'Z') {
    d.terms = *code;
    d.termsDescription = inv.termsText().substr(7);
    while (!d.termsDescription.empty() && d.termsDescription.back() == ' ')
      d.termsDescription.pop_back();
  }
  d.dueDate = inv.effectiveDueDate();
  // The terms' days as the package holds them now: the transfer works the due date out again.
  if (d.terms != ' ') setTerms(d, d.terms);
  d.totalCents = centsOfStored(inv.total());
  const std::array<float, kInvoiceBuckets> amounts = inv.buckets();
  for (int b = 0; b < kInvoiceBuckets; ++b) d.buckets[static_cast<size_t>(b)] = centsOfStored(amounts[static_cast<size_t>(b)]);

  ReceivingFile lines = openFile<ReceivingLine>(inst);
  TypedFile<InventoryItem> items = openFile<InventoryItem>(inst);
  for (const auto& [r, line] : linesOfInvoice(lines, recordNo)) {
    const InventoryItem item = items.read(line.itemNo());
    DraftLine l;
    l.itemNo = line.itemNo();
    l.slot = line.slot();
    l.quantity = line.quantity();
    l.price = line.price();
    l.priceNow = line.price();
    l.description = item.description();
    l.unit = item.purchaseUnit(l.slot);
    l.bucket = line.bucket() >= 1 && line.bucket() <= kInvoiceBuckets ? line.bucket()
                                                                       : deliveryBucket(item);
    if (periodClosed(item, line)) d.receivingLocked = true;
    d.lines.push_back(l);
  }
  lines.close();
  items.close();
  return d;
}

void InvoiceEntry::storeDraft(const InvoiceDraft& d, Invoice& inv) const {
  inv.setStatus(kOpenInvoice);
  inv.setInvoiceDate(d.date);
  inv.setInvoiceNo(d.number);
  inv.setVendorNo(d.vendor);
  inv.setTotalCents(d.totalCents);
  for (int b = 1; b <= kInvoiceBuckets; ++b)
    inv.setBucketCents(b, d.buckets[static_cast<size_t>(b - 1)]);
  inv.setTermsText(d.terms == ' ' ? "" : std::string("Term ") + d.terms + " " + d.termsDescription);
  // A due date on the invoice date is left blank: the transfer reads a blank as that date.
  inv.setDueDate(d.dueDate == d.date ? "" : d.dueDate);
}

std::optional<std::string> InvoiceEntry::duplicateOf(const InvoiceDraft& d) const {
  const double value = val(d.number);
  if (value == 0) return std::nullopt;  // numbered by the transfer: never the same as another
  LayoutFile invoices = openInvoiceFile(currentInstallation());
  const long n = invoiceCount(invoices);
  for (long r = 1; r <= n; ++r) {
    if (r == d.recordNo) continue;
    const Invoice other(invoices.read(r));
    if (other.status() != kOpenInvoice && other.status() != kTransferredInvoice) continue;
    if (other.vendorNo() == d.vendor && val(other.invoiceNo()) == value) return other.invoiceDate();
  }
  return std::nullopt;
}

void InvoiceEntry::saveInvoice(InvoiceDraft& d) {
  setCurrentLine(400);
  const Installation inst = currentInstallation();
  // The invoice, its receiving lines and the items they change go in together: a kill on the
  // way leaves all of them as they were or all of them saved.
  SaveSet save;
  TypedFile<Invoice> invoices = openStagedFile<Invoice>(save, inst);
  const long recordNo = d.recordNo != 0 ? d.recordNo : invoiceCount(invoices.file()) + 1;
  Invoice inv = d.recordNo != 0 ? invoices.read(recordNo) : newInvoice();
  storeDraft(d, inv);
  invoices.write(recordNo, inv);

  std::vector<std::pair<long, ReceivingLine>> old;
  if (d.recordNo != 0) {
    ReceivingFile lines = openFile<ReceivingLine>(inst);
    old = linesOfInvoice(lines, recordNo);
    lines.close();
  }
  if (!d.receivingLocked && !sameLines(d.lines, old)) {
    ReceivingFile lines = openStagedFile<ReceivingLine>(save, inst);
    TypedFile<InventoryItem> items = openStagedFile<InventoryItem>(save, inst);
    // What the invoice put into stock before comes out first.
    takeBackLines(old, lines, items);
    for (const DraftLine& l : d.lines) {
      InventoryItem item = items.read(l.itemNo);
      Delivery delivery{recordNo, d.number, d.vendor, d.date, l.itemNo, l.slot, l.quantity,
                        l.price, l.cents(), l.bucket};
      const ReceivingLine line = receive(item, delivery);
      items.write(l.itemNo, item);
      lines.write(lines.file().wholeRecords() + 1, line);
    }
  }
  save.commit();
  d.recordNo = recordNo;
}

void InvoiceEntry::deleteInvoice(InvoiceDraft& d) {
  setCurrentLine(410);
  const Installation inst = currentInstallation();
  SaveSet save;
  TypedFile<Invoice> invoices = openStagedFile<Invoice>(save, inst);
  Invoice inv = invoices.read(d.recordNo);
  // Marked, not removed: the transfer passes over any mark but "U" and "D", and the record
  // numbers of the invoices after it (which their receiving lines name) stay.
  inv.setStatus(kDeletedInvoice);
  invoices.write(d.recordNo, inv);
  if (!d.receivingLocked && !d.lines.empty()) {
    ReceivingFile lines = openStagedFile<ReceivingLine>(save, inst);
    TypedFile<InventoryItem> items = openStagedFile<InventoryItem>(save, inst);
    std::vector<std::pair<long, ReceivingLine>> old = linesOfInvoice(lines, d.recordNo);
    takeBackLines(old, lines, items);
  }
  save.commit();
}

}  // namespace kv
