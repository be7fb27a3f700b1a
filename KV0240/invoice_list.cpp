// The invoice list: every invoice of the store, the newest first, with its status. An invoice
// not yet transferred can be changed or deleted; a transferred or deleted one is only shown.
// The browser's search ("?") finds a vendor, a number or a date anywhere in the lines.
#include <algorithm>

#include "KV0240/invoice_entry.h"
#include "common/run_error.h"
#include "common/browser.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/layout_file.h"

namespace kv {

namespace {

// A status other than open or transferred is listed as deleted, with its stored character in
// front.
std::string statusWord(char status) {
  if (status == kOpenInvoice) return "U open";
  if (status == kTransferredInvoice) return "D transferred";
  return std::string(1, status) + " deleted";
}

struct ListedInvoice {
  long recordNo;
  double day;
  std::string line;
};

std::string listLine(const Invoice& inv) {
  const std::string d = inv.invoiceDate();
  const std::string date = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
  const std::string total = centsText(centsOfStored(inv.total()));
  // The total is set right in ten columns: a text of six characters gets four blanks before it. A
  // longer one is not cut and pushes the status to the right.
  return date + "  " + inv.vendorNo() + "  " + padded(inv.invoiceNo(), 10) + " " +
         std::string(total.size() < 10 ? 10 - total.size() : 0, ' ') + total + "  " +
         padded(statusWord(inv.status()), 14);
}

}  // namespace

void InvoiceEntry::invoiceList() {
  // Each pass reads the invoice file again, so a change or deletion made below shows in the list
  // when it reopens.
  for (;;) {
    setCurrentLine(500);
    std::vector<ListedInvoice> listed;
    {
      // The inner block ends this file object's life before the list waits for a key and before a
      // draft is read, changed or deleted.
      LayoutFile invoices = openInvoiceFile(currentInstallation());
      const long n = invoiceCount(invoices);
      for (long r = 1; r <= n; ++r) {
        const Invoice inv(invoices.read(r));
        listed.push_back({r, invoiceDay(inv.invoiceDate()), listLine(inv)});
      }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const ListedInvoice& a, const ListedInvoice& b) {
      // Later days come first, and on one day the higher record number: records 4 and 9 of the
      // same day are listed 9, 4. Invoices without a date have day 0 and sink to the end.
      return a.day != b.day ? a.day > b.day : a.recordNo > b.recordNo;
    });
    std::vector<std::string> lines;
    // The lines keep the order of the sorted records, because the pick's index, counted from 1, is
    // turned back into a record number through that order.
    for (const ListedInvoice& l : listed) lines.push_back(l.line);
    paintTitle(titleBar("KVT Vendor Invoices"));
    screen().printAt(24, 2, "[Enter] Choose   [?] Search a vendor, number or date   [F1] Back");
    invoiceList_.setLines(lines);
    const Pick pick = invoiceList_.choose();
    if (pick.index < 1 || pick.index > static_cast<int>(listed.size())) return;
    InvoiceDraft d = readDraft(listed[static_cast<size_t>(pick.index - 1)].recordNo);
    if (d.record.status() != kOpenInvoice) {
      viewInvoice(d);
      continue;
    }
    paintInvoiceScreen(d);
    // F1 gives no letter, so neither branch below is taken and the loop returns to the list.
    const std::optional<char> what =
        askCommand(Field{24, 2, "[C]hange  [D]elete  [F1] Back : ", 1}, "CD");
    if (what == 'C') {
      invoiceScreen(d);
    } else if (what == 'D') {
      screen().printAt(24, 1, std::string(80, ' '));
      const std::optional<bool> yes = askYesNo(Field{24, 2, "Delete this invoice (Y/N) ? ", 1});
      // Only a clear yes deletes; leaving the question counts as no.
      if (yes.value_or(false)) {
        deleteInvoice(d);
        if (d.receivingLocked)
          refuse(Answer{}, "A COUNT HAS CLOSED ITS DELIVERY'S PERIOD: THE GOODS STAY IN STOCK");
      }
    }
  }
}

void InvoiceEntry::viewInvoice(InvoiceDraft& d) {
  paintInvoiceScreen(d);
  screen().printAt(24, 2,
                   d.record.status() == kTransferredInvoice
                       ? "Transferred to the payables package: shown only.  Press any key"
                       : "Deleted: shown only.  Press any key");
  screen().waitKey();
}

}  // namespace kv
