// A business day of the store's point-of-sale exports: three CSV files the point of sale writes
// for back-office systems, per location and day.
//   Sales_<location>_<MMDDYYYY>.csv          one line per check: receipt number, date and time
//                                            closed, service type, tax, tip, guests (a "Void"
//                                            column, when there is one, marks voided checks)
//   SalesPayments_<location>_<MMDDYYYY>.csv  receipt number, date and time, payment type (a
//                                            tender, or a discount, promo or comp), amount
//   SalesDetails_<location>_<MMDDYYYY>.csv   receipt number, menu item, quantity, amount,
//                                            category
// Columns are found by their header names (case and surrounding blanks ignored, any order,
// extra columns ignored); a store whose point of sale calls a column otherwise gives the name
// as an alias. Money is kept in cents.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv::pos {

/// The three files of a day.
enum class ExportFile { kSales, kPayments, kDetails };
/// "Sales", "SalesPayments", "SalesDetails".
const char* filePrefix(ExportFile file);
/// "Sales_<location>_<MMDDYYYY>.csv" for a day (month, day, four-digit year).
std::string exportFileName(ExportFile file, const std::string& location, int year, int month,
                           int day);

/// The columns the import reads, by their standard header names.
enum class Column {
  kReceipt,      // "Receipt Number"
  kClosed,       // "Closed": the date and time the check was closed
  kServiceType,  // "Service Type"
  kTax,          // "Tax"
  kTip,          // "Tip"
  kGuests,       // "Guests"
  kVoid,         // "Void": Y, YES, TRUE or 1 on a voided check (optional)
  kPaymentType,  // "Payment Type"
  kAmount,       // "Amount"
  kMenuItem,     // "Menu Item"
  kQuantity,     // "Quantity"
  kCategory,     // "Category"
};
const char* columnName(Column column);

/// Header names a store's point of sale uses instead of the standard ones: the header's key
/// (csv::headerKey) -> the standard name's key.
using HeaderAliases = std::map<std::string, std::string>;

struct Check {
  std::string receipt;
  float closedDay = 0;   // day number of the close date
  int closedMinute = 0;  // minutes after midnight
  std::string serviceType;
  long taxCents = 0;
  long tipCents = 0;
  int guests = 0;
  bool voided = false;
  long itemCents = 0;     // its detail lines' amounts
  long paymentCents = 0;  // its payment lines' amounts, tenders and discounts alike
  uint64_t fingerprint = 0;  // of its lines in the three files, to tell a changed check
};
struct Payment {
  int check;  // index in the day's checks
  std::string type;
  long cents;
};
struct Detail {
  int check;
  std::string menuItem;
  double quantity;
  long cents;
  std::string category;
};

/// One day's files as read.
struct DayExport {
  std::vector<Check> checks;
  std::vector<Payment> payments;
  std::vector<Detail> details;
  std::vector<std::string> notes;  // a file read as Windows-1252, characters replaced
};

/// Where and why an export was refused: "SalesDetails_12_01052027.csv line 14, Amount: not
/// a number (12,5O)".
struct ExportError {
  std::string file;
  int line = 0;            // 0: the file as a whole
  std::string column;      // "" when no column is to blame
  std::string reason;
  std::string message() const;
};

/// The bytes of a day's three files and their names (for the messages).
struct DayFiles {
  std::string salesName, paymentsName, detailsName;
  std::string sales, payments, details;
};

/// Reads a day's files: false with the first fault in `error`. A file holding only its header
/// is a day without sales; an empty file (not even a header) is refused.
bool readDay(const DayFiles& files, const HeaderAliases& aliases, DayExport* day,
             ExportError* error);

/// A close date and time as the exports write it: "MM/DD/YYYY HH:MM[:SS][ AM|PM]" or
/// "YYYY-MM-DD[ T]HH:MM[:SS]"; false when it is no date and time.
bool parseDateTime(std::string_view text, float* dayNumber, int* minute);
/// An amount of money ("12.5", "-3.25", "$1,024.00") in cents; false when it is no number.
bool parseCents(std::string_view text, long* cents);

}  // namespace kv::pos
