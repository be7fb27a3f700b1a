// Vendor invoice entry: the manager keys each vendor invoice as it arrives, splits its total
// over the 32 distribution buckets (the 26 invoice categories, tax, five miscellaneous) until
// the difference is nothing, and may count its goods into stock (receiving). The invoices wait
// in the store's invoice file for the payables transfer; until then they can be changed or
// deleted from the invoice list, and the invoice register prints them for a range of days.
//
// Modules: invoice_entry.cpp (start, menu, the save), invoice_screen.cpp (the invoice screen
// and its distribution grid), receiving_screen.cpp (receiving into stock), invoice_list.cpp
// (the list and its changes), invoice_register.cpp (the printed register).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/grid.h"
#include "common/program.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/receiving.h"

namespace kv {

class Report;

/// One receiving line as the screen holds it.
struct DraftLine {
  long itemNo = 0;
  int slot = 1;
  float quantity = 0;  // in the slot's purchase units
  float price = 0;     // of one purchase unit
  float priceNow = 0;  // the slot's price on file, shown when the delivery changes it
  std::string description, unit;
  int bucket = 0;
  long cents() const { return deliveryCents(quantity, price); }
};

/// The invoice on the screen.
struct InvoiceDraft {
  long recordNo = 0;  // its record in the invoice file; 0 for a new invoice
  Invoice record;     // as read (the bytes the screen does not set are kept)
  std::string vendor, vendorName, payablesNo;
  std::string number;
  std::string date;  // MMDDYY
  char terms = ' ';  // the terms code; blank: no terms
  std::string termsDescription;
  int termsDays = -1;   // the terms' days to the due date; -1: none known
  std::string dueDate;  // MMDDYY
  long totalCents = 0;
  std::array<long, kInvoiceBuckets> buckets{};
  std::vector<DraftLine> lines;  // receiving
  bool receivingLocked = false;  // a count has closed the period of its receiving

  long distributed() const;
  long difference() const { return totalCents - distributed(); }
  bool credit() const { return totalCents < 0; }
};

/// A vendor's line of the register's totals.
struct VendorTotal {
  std::string name;
  int count = 0;
  long cents = 0;
};

class InvoiceEntry : public Program {
 public:
  static ProgramInfo programInfo();
  void run() override;

 private:
  // Start, menu and save (invoice_entry.cpp).
  void loadNames();
  int menuSelection();
  /// Writes the invoice, its receiving lines and the items they change in one save.
  void saveInvoice(InvoiceDraft& d);
  /// Marks the invoice deleted and takes its receiving back, in one save.
  void deleteInvoice(InvoiceDraft& d);
  void storeDraft(const InvoiceDraft& d, Invoice& inv) const;
  /// Another invoice of the same vendor whose number has the same numeric value: its date.
  std::optional<std::string> duplicateOf(const InvoiceDraft& d) const;
  InvoiceDraft readDraft(long recordNo);

  // The invoice screen (invoice_screen.cpp).
  /// Enters or changes `d`; true when it was saved.
  bool invoiceScreen(InvoiceDraft& d);
  void paintInvoiceScreen(const InvoiceDraft& d);
  void showHeader(const InvoiceDraft& d);
  void showBucket(const InvoiceDraft& d, int b);
  void showDifference(const InvoiceDraft& d);
  /// The header fields in turn; false when F1 asked to leave.
  bool enterHeader(InvoiceDraft& d);
  int askVendor(InvoiceDraft& d);
  int askNumber(InvoiceDraft& d);
  int askDate(InvoiceDraft& d);
  int askTerms(InvoiceDraft& d);
  int askDueDate(InvoiceDraft& d);
  int askTotal(InvoiceDraft& d);
  void setTerms(InvoiceDraft& d, char code);
  void computeDueDate(InvoiceDraft& d);
  std::string chooseVendor();
  char chooseTerms();
  char vendorDefaultTerms(const std::string& payablesNo);
  void distributionGrid(InvoiceDraft& d);
  /// Whether the invoice may be saved; shows why not.
  bool readyToSave(const InvoiceDraft& d);
  bool askLeave();

  // Receiving (receiving_screen.cpp).
  void receivingScreen(InvoiceDraft& d);
  /// One cell of a receiving line: item, quantity or price (grid rule).
  FormStep takeReceivingCell(InvoiceDraft& d, Grid& grid, int line, int cell, const Answer& a);
  /// The item of line i + 1: a new line, another item, or 0 to remove the line.
  FormStep takeReceivingItem(InvoiceDraft& d, Grid& grid, size_t i, const Answer& a);
  void paintReceiving(const InvoiceDraft& d);
  void showReceivingLine(const InvoiceDraft& d, size_t i);
  void proposeOrder(InvoiceDraft& d);
  std::optional<DraftLine> lineOfItem(const InvoiceDraft& d, long itemNo);
  long chooseItem(const InvoiceDraft& d);
  /// Puts the receiving lines' amounts into the category buckets: the buckets move by what
  /// the lines add or lose, so amounts typed for goods not received stay.
  void applyLinesToBuckets(InvoiceDraft& d, const std::vector<DraftLine>& before);

  // The invoice list (invoice_list.cpp).
  void invoiceList();
  void viewInvoice(InvoiceDraft& d);

  // The register (invoice_register.cpp).
  void invoiceRegister();
  void printRegister(const std::string& from, const std::string& to);
  void registerHeading(Report& r, const std::string& from, const std::string& to);
  void printRegisterTotals(Report& r, const std::array<long, kInvoiceBuckets>& byBucket,
                           const std::map<std::string, VendorTotal>& byVendor, long grand,
                           int invoices);

  std::array<std::string, kCategoryCount> categoryNames_{};
  std::string company_;
  // The pick lists, each reopening where it was left.
  PickList vendorList_{{3, 30, 18, 28}};
  PickList termsList_{{3, 20, 18, 30}};
  PickList itemList_{{3, 30, 18, 24}};
  PickList orderList_{{8, 20, 10, 34}};
  PickList invoiceList_{{2, 8, 20, 60}};
};

/// `s` blank-padded or cut to `n` characters.
std::string padded(std::string s, size_t n);
/// MMDDYY as "MM/DD/YY"; blanks for a date not given.
std::string slashDate(const std::string& mmddyy);
/// The day number of an MMDDYY date (the year through the suite's window), 0 for no date: the
/// invoices are listed and printed by it.
double invoiceDay(const std::string& mmddyy);

/// The label of bucket b on the screen and in the register: letter and category name, "TAX",
/// "MISC 1".."MISC 5", cut to `width` characters (14 on the screen).
std::string bucketLabel(int b, const std::array<std::string, kCategoryCount>& names,
                        size_t width = 14);

}  // namespace kv
