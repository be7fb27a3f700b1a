// The set-up files edited as one grid each: the fryer averages (48 half hours of three
// products), the transfer account map (85 amounts of the daily financial file, five pages)
// and the labor standards (the efficiency and six work stations). Each file is read whole,
// changed on the screen and saved whole through one save when the manager says so.
#include <cmath>
#include <memory>

#include "KV0230/store_setup.h"
#include "common/btrieve.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/screen.h"
#include "common/window.h"
#include "formats/financial.h"
#include "formats/gl_transfer.h"
#include "formats/labor.h"
#include "formats/payables.h"
#include "formats/projection.h"
#include "formats/store.h"

namespace kv {

namespace {

// The question line, one row above the key bar on row 24, shared by the save question and the
// balance question.
constexpr int kAskRow = 23;

// A number field without a prompt of its own, for grids whose headings name the columns. The mask
// has to fit both width and high: 9.9999 with "#.####" takes 6 columns.
EditField cell(int row, int col, int field, int width, double high, const char* mask) {
  return {.row = row,
          .col = col,
          .field = field,
          .width = width,
          .kind = EditKind::kNumber,
          .low = 0,
          .high = high,
          .mask = mask};
}

// Asks whether to save what the grid shows; saves it on Y.
void offerSave(const WholeFile& file, const Record& rec, const std::string& what) {
  // With noExit the question is meant to be answered Y or N.
  const Field ask{.row = kAskRow, .col = 1, .prompt = "Save the " + what + " (Y/N) ? ",
                  .length = 1, .noExit = true};
  // No answer counts as N, so the file stays as it was and the edits held in rec are dropped.
  if (askYesNo(ask).value_or(false)) file.save(rec);
}

// Clears the whole screen, so it has to run before anything else of the grid is painted. The
// character 0x18 is the up arrow of code page 437.
void paintTitleAndKeys(const std::string& title) {
  normalColor();
  screen().cls();
  paintTitle(titleBar(title));
  screen().printAt(24, 1, titleBar("[Enter] next   [" + std::string(1, '\x18') +
                                   "] back   [?] list   [F1] done"),
                   reverseAttr());
  normalColor();
}

// ---- Fryer averages ------------------------------------------------------------------------

constexpr int kFryerFirstRow = 5;
// 48 slots in blocks of 16 give three blocks side by side. The third starts at column 1 + 27 * 2 =
// 55 and its last cell at 55 + 6 + 14 = 75, which ends at column 80 with 6 digits.
constexpr int kFryerRowsPerBlock = 16;
constexpr int kFryerBlockWidth = 27;

std::string slotTime(int slot) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d:%02d", fryer::slotHour(slot), fryer::slotMinutes(slot));
  return b;
}

// ---- Transfer account map ------------------------------------------------------------------

constexpr int kMapLines = 85;
// 85 lines at 17 a page fill exactly five pages, on rows 5 to 21, which leaves rows 23 and 24 for
// the question and the keys.
constexpr int kMapPage = 17;
constexpr int kMapFirstRow = 5;

// The ledger accounts of the store's company, as the accounting package keeps them, for the
// account look-up: account (6), two blanks, description.
std::vector<std::string> ledgerAccountLines(const Installation& inst) {
  const std::string company = payablesCompanyCode(findStore(inst, inst.storeNo), inst.storeNo);
  Btrieve bt;
  // The slot is declared with its layout and company before it becomes the current one, as the
  // calls below work on the current slot.
  declarePayablesSlot(bt, inst, glAccountLayout(), company);
  bt.setCurrent(payables_slot::kLedgerAccount);
  std::vector<std::string> lines;
  int code = 0;
  // If the ledger cannot be opened the list is empty, and the manager can still type an account by
  // hand.
  if (bt.call("open", 0, &code) != bt::status::kOk) return lines;
  std::string key;
  // Walks the accounts in key order; the first status other than OK, normally the end of the file,
  // ends the list.
  for (int status = bt.call("get low", 1, key, &code); status == bt::status::kOk;
       status = bt.call("get next", 1, key, &code)) {
    const GlAccount a(slotRecord(bt.currentSlot(), glAccountLayout()));
    // The look-up cuts the account back out of the first 6 characters, so the account has to stay
    // at the front of the line.
    lines.push_back(a.account() + "  " + a.description());
  }
  bt.closeAll();
  return lines;
}

// The debit and credit totals of one day through the map, to the cent.
struct DayTotals {
  std::string date;
  double debit = 0, credit = 0;
};

// Rounds to the nearest cent, halves upward: 12.346 becomes floor(1234.6 + 0.5) / 100 = 12.35.
// Sums of doubles carry tiny binary remainders, which would otherwise make equal totals look
// different.
double cents(double x) {
  return std::floor(x * 100 + 0.5) / 100;
}

// Works on rec, the map as it stands on the screen, so a change can be tested before it is saved.
// The map file object serves here to find the field numbers.
std::vector<DayTotals> lastDaysThroughMap(const Installation& inst, const WholeFile& map,
                                          const Record& rec, int days) {
  FinancialFile fin = openFile<FinancialDay>(inst);
  std::vector<DayTotals> out;
  // Goes back from the newest record until enough days are found; n is signed so that an empty
  // file gives no turns.
  for (long n = static_cast<long>(fin.count()); n >= 1 && static_cast<int>(out.size()) < days;
       --n) {
    const FinancialDay day = fin.read(n);
    // Records without a date are passed over and do not use up one of the days asked for.
    if (!day.hasDate()) continue;
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", day.month(), day.day(), day.year());
    DayTotals t{date};
    // Map line i belongs to amount i of the day, so the two numberings have to stay the same.
    for (int i = 1; i <= kMapLines; ++i) {
      if (rec.text(map.index(i, transfer_accounts::kTransferFlag)) != "Y") continue;
      const std::string side = rec.text(map.index(i, transfer_accounts::kSide));
      // A line marked for transfer but with neither D nor C adds to neither total.
      if (side == "D") t.debit += day.amount(i);
      if (side == "C") t.credit += day.amount(i);
    }
    t.debit = cents(t.debit);
    t.credit = cents(t.credit);
    // Days are found newest first; putting each in front leaves the oldest at the top.
    out.insert(out.begin(), t);
  }
  return out;
}

// Shows the last days through the map; true when the manager leaves the map as it is.
bool balanceShown(const std::vector<DayTotals>& days) {
  // The four extra rows are the two frame rows, the heading and the verdict. Seven days give 11
  // rows, from row 7 to row 17, with the days on rows 9 to 15 and the verdict on row 16.
  const int rows = static_cast<int>(days.size()) + 4;
  const int top = 12 - rows / 2;
  openWindow(top, 16, top + rows - 1, 64);
  Screen& s = screen();
  s.printAt(top + 1, 18, "Day                 Debits        Credits");
  bool balanced = true;
  for (size_t i = 0; i < days.size(); ++i) {
    const DayTotals& d = days[i];
    // The difference is rounded again, since subtracting two rounded doubles can leave a remainder
    // far below a cent.
    const bool even = cents(d.debit - d.credit) == 0;
    balanced = balanced && even;
    s.printAt(top + 2 + static_cast<int>(i), 18,
              d.date + printUsing(" ###,###,###.## ###,###,###.##", {d.debit, d.credit}) +
                  (even ? "" : "  *"));
  }
  s.printAt(top + rows - 2, 18,
            days.empty() ? "No imported days to test the map on"
            : balanced   ? "Every day balances through the map"
                         : "* this day does not balance");
  const Field ask{.row = kAskRow, .col = 1, .prompt = "Leave the transfer map (Y/N) ? ",
                  .length = 1, .noExit = true};
  // No answer counts as leaving. An uneven day is a warning and does not keep the manager here.
  const bool leave = askYesNo(ask).value_or(true);
  closeWindow();
  return leave;
}

}  // namespace

void editFryerAverages(const Installation& inst) {
  const WholeFile file(fryerAveragesLayout(), layoutFileName(fryerAveragesLayout(), inst),
                       fryer::kSlots);
  Record rec = file.read();
  paintTitleAndKeys("FRYER AVERAGES OF STORE #" + inst.storeNo +
                    "  -  quantity per transaction");
  std::vector<EditField> fields;
  for (int slot = 1; slot <= fryer::kSlots; ++slot) {
    const int block = (slot - 1) / kFryerRowsPerBlock;
    const int row = kFryerFirstRow + (slot - 1) % kFryerRowsPerBlock;
    const int col = 1 + kFryerBlockWidth * block;
    screen().printAt(row, col, slotTime(slot));
    // The order of the three columns on the screen, which must match the headings painted below.
    const int fields3[] = {fryer::kOriginal, fryer::kCrispy, fryer::kHalfEach};
    for (int c = 0; c < 3; ++c)
      fields.push_back(cell(row, col + 6 + 7 * c, file.index(slot, fields3[c]), 6, 9.9999, "#.####"));
  }
  for (int block = 0; block < 3; ++block)
    screen().printAt(kFryerFirstRow - 1, 1 + kFryerBlockWidth * block, "Time   Orig. Crispy  Half",
                     brightAttr());
  normalColor();
  screen().printAt(kFryerFirstRow + kFryerRowsPerBlock + 1, 1,
                   "Half: counts half to the ORIGINAL and half to the CRISPY product");
  showFields(fields, rec);
  // The result is not used: whether the manager leaves early or passes the last field, the save
  // question follows.
  editFields(fields, rec);
  offerSave(file, rec, "fryer averages");
}

void editTransferMap(const Installation& inst) {
  const WholeFile file(transferAccountLayout(), layoutFileName(transferAccountLayout(), inst),
                       kMapLines);
  Record rec = file.read();
  // Shared by the copies of showPage in all the fields, so that they agree on which page is on the
  // screen; 0 means none is.
  auto page = std::make_shared<int>(0);
  std::vector<EditField> fields;
  using namespace transfer_accounts;
  for (int i = 1; i <= kMapLines; ++i) {
    const int row = kMapFirstRow + (i - 1) % kMapPage;
    const int p = (i - 1) / kMapPage + 1;
    EditField d{.row = row, .col = 1, .prompt = printUsing("## ", {static_cast<double>(i)}),
                .field = file.index(i, kDescription), .width = 20};
    EditField y{.row = row, .col = 25, .field = file.index(i, kTransferFlag), .width = 1,
                .kind = EditKind::kLetters, .letters = "YN"};
    EditField s{.row = row, .col = 30, .field = file.index(i, kSide), .width = 1,
                .kind = EditKind::kLetters, .letters = "DC"};
    EditField a{.row = row, .col = 35, .field = file.index(i, kAccount), .width = 10};
    a.lookUp = [inst] { return chooseFromList(ledgerAccountLines(inst), 6, 32); };
    // Runs before a field is shown for entry and repaints when that field is on another page, in
    // either direction. It holds fields and rec by reference, so both must outlive the editing,
    // and fields must be complete by then.
    auto showPage = [page, p, &fields, &rec, inst] {
      if (*page == p) return;
      *page = p;
      paintTitleAndKeys("TRANSFER ACCOUNT MAP OF STORE #" + inst.storeNo + "  -  page " +
                        std::to_string(p) + " of 5");
      screen().printAt(kMapFirstRow - 1, 1, "## Description          Trans. Side  Account",
                       brightAttr());
      normalColor();
      // Four fields make up a line, so page 2 is fields 68 to 135. Adding a field to a line means
      // changing the 4 here as well.
      std::vector<EditField> shown(fields.begin() + (p - 1) * kMapPage * 4,
                                   fields.begin() + std::min(p * kMapPage, kMapLines) * 4);
      showFields(shown, rec);
    };
    // The hook is set before the field is copied into the list; this order is also the order of
    // entry.
    for (EditField* f : {&d, &y, &s, &a}) {
      f->before = showPage;
      fields.push_back(*f);
    }
  }
  // Editing and the balance test repeat until the manager leaves the map. Setting the page to 0
  // makes the first field repaint page 1, though the last page or the test was on the screen
  // before.
  for (;;) {
    *page = 0;
    editFields(fields, rec);
    if (balanceShown(lastDaysThroughMap(inst, file, rec, 7))) break;
  }
  offerSave(file, rec, "transfer account map");
}

void editLaborStandards(const Installation& inst) {
  const WholeFile file(laborStandardsLayout(), layoutFileName(laborStandardsLayout(), inst),
                       static_cast<int>(kStandardsRecords));
  Record rec = file.read();
  paintTitleAndKeys("LABOR STANDARDS OF STORE #" + inst.storeNo);
  using namespace standards_field;
  // Record 1 holds the efficiency factor and record k + 1 holds station k, so the same field is
  // the factor in the first record and the drive-through mark in the others.
  std::vector<EditField> fields = {
      {.row = 4, .col = 3, .prompt = "Labor efficiency factor (0 = 1) : ",
       .field = file.index(1, EfficiencyOrKind), .width = 5, .kind = EditKind::kNumber,
       .low = 0, .high = 9.99, .mask = "#.###"}};
  screen().printAt(7, 3, "Station  Drive-through  Seconds per      Least people", brightAttr());
  screen().printAt(8, 3, "         (1 = yes)      transaction      above row 1", brightAttr());
  normalColor();
  for (int k = 1; k <= kWorkStations; ++k) {
    const int row = 9 + k;
    screen().printAt(row, 3, printUsing("   #", {static_cast<double>(k)}));
    fields.push_back(cell(row, 17, file.index(k + 1, EfficiencyOrKind), 1, 9, "#"));
    fields.push_back(cell(row, 30, file.index(k + 1, StationSeconds), 6, 9999.9, "####.#"));
    fields.push_back(cell(row, 48, file.index(k + 1, LeastPeople), 3, 99, "##"));
  }
  showFields(fields, rec);
  editFields(fields, rec);
  offerSave(file, rec, "labor standards");
}

}  // namespace kv
