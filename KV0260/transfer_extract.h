// KV0260, the general-ledger transfer extract: takes a range of business days from the store's
// daily financial file, writes their ledger amounts to the transfer file and hands control to
// the transfer posting KV0261. Started by the main menu with MenuFunc 1 (posting: every day
// written is marked "P" so the next run proposes the day after it) or another value (review:
// nothing is marked).
#pragma once

#include <string>
#include <vector>

#include "common/program.h"
#include "formats/financial.h"
#include "formats/gl_transfer.h"

namespace kv {

class KV0260 : public Program {
 public:
  void run() override;

 private:
  /// An amount that goes to the ledger, with the day's rounded amount and the run's total.
  struct Account {
    kv::TransferAccount def;
    std::string fields;  // the start of its lines in the transfer file (transferAccountFields)
    double dayAmount = 0;
    double total = 0;
  };

  // Checking dates.
  void searchDates();
  // Default dates and date entry.
  /// The proposed dates; false when every day up to today is already marked as posted.
  bool findDefaultDates();
  void allDaysTransferred();
  void enterDates();
  std::string editDate(const std::string& prompt, int row, int col, std::string dateText);
  [[noreturn]] void leaveToMainMenu();
  // Extraction.
  void extractTransfer();
  void buildAccountTable();

  /// The day of record n: its own date, or, when it holds no full date, the day its place in
  /// the file stands for (the records are consecutive days from BaseDay).
  float recordDay(const kv::FinancialDay& day, long n) const;
  /// A day number as MM/DD/YY; "00/00/00" for day number 0 (no day).
  static std::string dateText(float dayNumber);
  /// The day number of an MM/DD/YY text, the year through the two-digit-year window.
  static float dayOfText(const std::string& dateText);

  kv::FinancialFile file1_{kv::dailyFinancialLayout()};

  float BaseDay = 0;          // day of record 1; record n holds day BaseDay + n - 1
  float CurrentDay = 0;       // day of the record marked "A"
  int CurrentPeriod = 0;      // its accounting period
  float PrevPeriodStart = 0;  // first day of the period before it; 0 when not found
  float BeginDay = 0, EndDay = 0;
  std::string BeginText, EndText;  // MM/DD/YY as shown and edited

  std::vector<Account> accounts_;
};

}  // namespace kv
