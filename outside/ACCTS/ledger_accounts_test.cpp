// The ledger account program end to end: the accounts of the store's company in account
// order, a new account that the record manager then finds, a changed description, and the way
// back through ReturnProg.
#include <memory>

#include "common/btrieve.h"
#include "formats/payables.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

constexpr int kLength = 292;

// A ledger account record: account at 0, description at 7, department at 29; the package's
// own bytes elsewhere (a "Z" at offset 100 stands for them).
std::string accountRecord(const std::string& account, const std::string& description,
                          const std::string& department) {
  // Each replace puts in as many characters as it takes out, so the record keeps its 292 bytes.
  std::string r(kLength, ' ');
  r.replace(0, account.size(), account);
  r.replace(7, description.size(), description);
  r.replace(29, department.size(), department);
  r[100] = 'Z';
  return r;
}

// The ledger of company 001 (store 001 is not in the store control file, so its number names
// the files) with two accounts, added out of order.
void writeLedger(const Scenario& s) {
  // The extension is the company code the program works out for store 001.
  const std::string path = s.acct("gld010.001").string();
  ASSERT_EQ(kv::bt::File::create(path, kv::recordManagerFileSpec(kv::glAccountLayout()), false), 0);
  std::unique_ptr<kv::bt::File> f;
  ASSERT_EQ(kv::bt::File::open(path, false, &f), 0);
  // The higher account goes in first, so a list in the order of insertion would fail the order
  // test.
  ASSERT_EQ(f->insert(accountRecord("401000", "FOOD SALES", "01"), 0), 0);
  ASSERT_EQ(f->insert(accountRecord("101000", "CASH ON HAND", "00"), 0), 0);
}

// The record of `account` as a "get =" on key 1 finds it; "" when the status is not 0.
std::string findAccount(const Scenario& s, const std::string& account) {
  // `account` must be given as stored, padded to six: "1010  ", not "1010".
  std::unique_ptr<kv::bt::File> f;
  if (kv::bt::File::open(s.acct("gld010.001").string(), true, &f) != 0) return "";
  std::string record, key;
  if (f->get(kv::bt::op::kGetEqual, 0, account, &record, &key) != 0) return "";
  return record;
}

const std::string kFrame = "║";
// Builds a full 80-column row: 21 + 1 + 35 + 1 + 22. `line` must be plain one-byte text of at most
// 35 characters, or the subtraction wraps round.
std::string listRow(const std::string& line) {
  return std::string(21, ' ') + kFrame + line + std::string(35 - line.size(), ' ') + kFrame +
         std::string(22, ' ');
}

TEST(LedgerAccounts, ListsTheAccountsInAccountOrder) {
  Scenario s;
  writeLedger(s);
  s.common.ReturnProg = "kv0262";
  // A run gives 3 when the keys end while the program still waits for one, and 0 when it has
  // handed over.
  ASSERT_EQ(s.run("ACCTS", ""), 3);
  EXPECT_NE(s.row(1).find("Ledger accounts  company 001"), std::string::npos);
  EXPECT_EQ(s.row(3),
            std::string(22, ' ') + " Acct    Description           Dp" + std::string(25, ' '));
  // The list's lines start on row 5, so its ninth line, the add line, is on row 13.
  EXPECT_EQ(s.row(13), listRow(" <Add a new account>"));
  EXPECT_EQ(s.row(14), listRow(" 101000  CASH ON HAND          00"));
  EXPECT_EQ(s.row(15), listRow(" 401000  FOOD SALES            01"));
  // Column 23 is the first inside the frame; its attribute shows that the bar opens on the add
  // line.
  EXPECT_EQ(s.attr(13, 23), 0x70);
}

TEST(LedgerAccounts, AddedAccountIsFoundByTheRecordManager) {
  // A field that is filled moves on by itself, so "205000" and "12" need no Enter while "1010"
  // does. The cases also cover "5" stored as "05", small letters stored as capitals, and an empty
  // department left at its preset "00".
  static const struct {
    std::string typed;
    std::string account;  // the key as stored
    std::string description, department;
  } cases[] = {
      {"205000ACCOUNTS PAYABLE<Enter>5<Enter>", "205000", "ACCOUNTS PAYABLE", "05"},
      {"1010<Enter>petty cash<Enter><Enter>", "1010  ", "PETTY CASH", "00"},
      // Stepping back from the department to the description.
      {"3<Enter>SALES TAX<Enter><Bksp>TAX PAYABLE<Enter>12", "3     ", "TAX PAYABLE", "12"},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeLedger(s);
    s.common.ReturnProg = "kv0262";
    // The first Enter picks the add line, where the bar starts; the last Esc leaves the list.
    ASSERT_EQ(s.run("ACCTS", "<Enter>" + c.typed + "<Esc>"), 0) << c.typed;
    EXPECT_EQ(s.next(), "kv0262") << c.typed;
    const std::string record = findAccount(s, c.account);
    ASSERT_EQ(record.size(), static_cast<size_t>(kLength)) << c.typed;
    // Blank throughout, with no "Z": a new record has nothing but its three fields.
    std::string expected(kLength, ' ');
    expected.replace(0, 6, c.account);
    expected.replace(7, c.description.size(), c.description);
    expected.replace(29, 2, c.department);
    EXPECT_EQ(record, expected) << c.typed;
    EXPECT_EQ(findAccount(s, "101000"), accountRecord("101000", "CASH ON HAND", "00"));
  }
}

TEST(LedgerAccounts, NewAccountShowsInTheListAtOnce) {
  Scenario s;
  writeLedger(s);
  // The bar is still on the add line after the add, so two Downs pass 101000 and stop on 205000.
  // The list has moved up two rows under the fixed bar, taking the add line from row 13 to row 11.
  ASSERT_EQ(s.run("ACCTS", "<Enter>205000ACCOUNTS PAYABLE<Enter><Enter><Down><Down>"), 3);
  EXPECT_EQ(s.row(11), listRow(" <Add a new account>"));
  EXPECT_EQ(s.row(12), listRow(" 101000  CASH ON HAND          00"));
  EXPECT_EQ(s.row(13), listRow(" 205000  ACCOUNTS PAYABLE      00"));  // on the bar
  EXPECT_EQ(s.row(14), listRow(" 401000  FOOD SALES            01"));
}

// "101000" fills its field and is refused without an Enter. The closing keys get past the refusal,
// out of the account form and out of the list.
TEST(LedgerAccounts, RefusedAccountNumbers) {
  static const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"101000", "Account 101000 is already on file"},
      {"ABC<Enter>", "An account number is digits, above 0"},
      {"0<Enter>", "An account number is digits, above 0"},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeLedger(s);
    ASSERT_EQ(s.run("ACCTS", std::string("<Enter>") + c.typed + "<Esc><F1><Esc>"), 0) << c.typed;
    // The message is gone by the end of the run, so all the screens shown are searched, not just
    // the last.
    EXPECT_NE(s.screens().find(c.message), std::string::npos) << c.typed;
    EXPECT_EQ(findAccount(s, "101000"), accountRecord("101000", "CASH ON HAND", "00"));
    // The padded key is the form in which a wrongly accepted 0 would have been stored.
    EXPECT_EQ(findAccount(s, "0     "), "");
  }
}

// accountRecord puts the "Z" at offset 100 in the expected record as well, so a change that
// rebuilt the record from blanks would fail. "PETTY CASH" is shorter than "CASH ON HAND", which
// shows that the old ending is blanked out.
TEST(LedgerAccounts, ChangedDescriptionAndDepartmentKeepTheOtherBytes) {
  static const struct {
    std::string typed;
    const char* description;
    const char* department;
  } cases[] = {
      {"PETTY CASH<Enter><Enter>", "PETTY CASH", "00"},
      {"<Enter>7<Enter>", "CASH ON HAND", "07"},
      {"<Enter>X7<Enter><Esc><F1>", "CASH ON HAND", "00"},  // refused, then left unchanged
      {"<F1>", "CASH ON HAND", "00"},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeLedger(s);
    // One Down from the add line reaches 101000, the first account in key order.
    ASSERT_EQ(s.run("ACCTS", "<Down><Enter>" + c.typed + "<Esc>"), 0) << c.typed;
    EXPECT_EQ(findAccount(s, "101000"), accountRecord("101000", c.description, c.department))
        << c.typed;
    EXPECT_EQ(findAccount(s, "401000"), accountRecord("401000", "FOOD SALES", "01"));
  }
}

TEST(LedgerAccounts, CompanyWithoutALedgerGetsAnEmptyOne) {
  Scenario s;
  // No ledger is written first, so opening it has to create the file before the account can be
  // added.
  ASSERT_EQ(s.run("ACCTS", "<Enter>101000CASH<Enter><Enter><Esc>"), 0);
  // The account fills offsets 0 to 5, offset 6 is blank and the description starts at 7, hence 11
  // characters.
  EXPECT_EQ(findAccount(s, "101000").substr(0, 11), "101000 CASH");
}

// An empty or blank ReturnProg goes to KV0000 without a message; a name with a path in it goes
// there after one.
TEST(LedgerAccounts, LeavingHandsControlToReturnProg) {
  static const struct {
    const char* returnProg;
    const char* next;
    bool refused;
  } cases[] = {
      {"kv0262", "kv0262", false},    {"", "KV0000", false},          {"   ", "KV0000", false},
      {"..\\KV0262", "KV0000", true}, {"bin/kv0262", "KV0000", true}, {"..", "KV0000", true},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeLedger(s);
    s.common.ReturnProg = c.returnProg;
    // The refusal message waits for a key, so those cases need one more after Esc.
    ASSERT_EQ(s.run("ACCTS", c.refused ? "<Esc>x" : "<Esc>"), 0) << c.returnProg;
    EXPECT_EQ(s.next(), c.next) << c.returnProg;
    // The fallback to KV0000 must not be written back into the common block.
    EXPECT_EQ(s.after.ReturnProg, c.returnProg) << c.returnProg;
    EXPECT_EQ(s.screens().find("is not a program name") != std::string::npos, c.refused)
        << c.returnProg;
  }
}

}  // namespace
}  // namespace kvtest
