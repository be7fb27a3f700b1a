/*
 * Runs readDay on small files held in memory and checks the joined result, the fingerprints, the
 * header aliases, the notes and the exact text of refusals. Most tests start from aDay() and
 * replace one of its files, so a difference in the outcome comes from that change. The last test
 * calls parseDateTime and parseCents directly with tables of accepted and refused texts.
 */
#include "common/pos_export.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace kv::pos {
namespace {

// A day of two checks and a voided one, as a point of sale that names its columns its own way
// writes it: other names, another order, extra columns, a quoted comma, CR LF.
DayFiles aDay() {
  DayFiles f;
  f.salesName = "Sales_12_01052027.csv";
  f.paymentsName = "SalesPayments_12_01052027.csv";
  f.detailsName = "SalesDetails_12_01052027.csv";
  // The three lines cover the 24-hour, year-first and PM forms of the time. Check 1002 closes at
  // 01:30 on the following date, so its day number differs from that of the other two.
  f.sales =
      "Terminal, Receipt ,Closed,Order Type,Tax,Tips,Guests,Void\r\n"
      "T1,1001,01/05/2027 12:05,Drive Thru,0.72,0,1,\r\n"
      "T2,1002,2027-01-06 01:30:00,\"Dine In, Patio\",1.44,2.00,3,N\r\n"
      "T1,1003,01/05/2027 01:15 PM,Take Out,0.00,0,1,Y\r\n";
  // Receipt 1002 has a tender and a discount, to show that both are added up. Receipt 1003 has no
  // line here or in the details, which is accepted.
  f.payments =
      "receipt number,PAYMENT TYPE,Amount,Date\n"
      "1001,Cash,10.00,01/05/2027 12:05\n"
      "1002,Visa,21.44,01/06/2027 01:30\n"
      "1002,Employee Discount,2.00,01/06/2027 01:30\n";
  f.details =
      "Qty,Item,Amount,Category,Receipt Number\n"
      "1,Cheeseburger,5.99,Food,1001\n"
      "1,\"Fries, large\",3.29,Food,1001\n"
      "2,Combo #1,20.00,Combos,1002\n";
  return f;
}

TEST(PosExport, ADayReadByItsHeaderNames) {
  DayExport day;
  ExportError error;
  ASSERT_TRUE(readDay(aDay(), {}, &day, &error)) << error.message();
  ASSERT_EQ(day.checks.size(), 3u);
  const Check& first = day.checks[0];
  EXPECT_EQ(first.receipt, "1001");
  EXPECT_EQ(first.closedDay, dates::dayNumber(2027, 1, 5));
  EXPECT_EQ(first.closedMinute, 12 * 60 + 5);
  EXPECT_EQ(first.serviceType, "Drive Thru");
  EXPECT_EQ(first.taxCents, 72);
  // The two detail lines of receipt 1001: 5.99 + 3.29 = 9.28.
  EXPECT_EQ(first.itemCents, 928);
  EXPECT_EQ(first.paymentCents, 1000);
  const Check& second = day.checks[1];
  EXPECT_EQ(second.serviceType, "Dine In, Patio");
  EXPECT_EQ(second.closedDay, dates::dayNumber(2027, 1, 6));
  EXPECT_EQ(second.closedMinute, 90);
  EXPECT_EQ(second.tipCents, 200);
  EXPECT_EQ(second.guests, 3);
  EXPECT_FALSE(second.voided);
  // 21.44 by Visa plus the 2.00 discount: paymentCents does not tell tenders from discounts.
  EXPECT_EQ(second.paymentCents, 2344);
  EXPECT_TRUE(day.checks[2].voided);
  EXPECT_EQ(day.checks[2].closedMinute, 13 * 60 + 15);
  ASSERT_EQ(day.details.size(), 3u);
  EXPECT_EQ(day.details[1].menuItem, "Fries, large");
  EXPECT_EQ(day.details[2].quantity, 2);
  // An index into day.checks, not a receipt number: 1 is the second check, receipt 1002.
  EXPECT_EQ(day.details[2].check, 1);
  EXPECT_EQ(day.payments[2].type, "Employee Discount");
  EXPECT_TRUE(day.notes.empty());
}

// A changed line changes its check's fingerprint; the order of the lines does not.
TEST(PosExport, FingerprintsFollowTheChecksLines) {
  DayExport a, b, c;
  ExportError e;
  DayFiles files = aDay();
  ASSERT_TRUE(readDay(files, {}, &a, &e));
  DayFiles reordered = files;
  reordered.payments =
      "receipt number,PAYMENT TYPE,Amount,Date\n"
      "1002,Employee Discount,2.00,01/06/2027 01:30\n"
      "1002,Visa,21.44,01/06/2027 01:30\n"
      "1001,Cash,10.00,01/05/2027 12:05\n";
  ASSERT_TRUE(readDay(reordered, {}, &b, &e));
  DayFiles late = files;
  // Adds a line to receipt 1001 alone, so the fingerprint of check 0 has to change while that of
  // check 1 stays the same.
  late.details += "1,Shake,2.50,Drinks,1001\n";
  ASSERT_TRUE(readDay(late, {}, &c, &e));
  EXPECT_EQ(a.checks[1].fingerprint, b.checks[1].fingerprint);
  EXPECT_NE(a.checks[0].fingerprint, c.checks[0].fingerprint);
  EXPECT_EQ(a.checks[1].fingerprint, c.checks[1].fingerprint);
}

TEST(PosExport, HeaderAliasesOfTheMappingNameTheColumns) {
  DayFiles f = aDay();
  f.details = "Qty,Product,Amount,Category,Receipt Number\n1,Cheeseburger,5.99,Food,1001\n";
  DayExport day;
  ExportError error;
  // "Product" is neither the standard "Menu Item" nor its second spelling "Item", so without an
  // alias the required column is not found.
  EXPECT_FALSE(readDay(f, {}, &day, &error));
  EXPECT_EQ(error.message(),
            "SalesDetails_12_01052027.csv line 1, Menu Item: no such column in the header");
  // Both sides of the alias are written as header keys, in capitals, although the file says
  // "Product". The same `day` is used again after the failed read, which readDay allows by
  // emptying it first.
  ASSERT_TRUE(readDay(f, {{"PRODUCT", "MENU ITEM"}}, &day, &error)) << error.message();
  EXPECT_EQ(day.details[0].menuItem, "Cheeseburger");
}

TEST(PosExport, BadInputIsRefusedWithFileLineColumnAndReason) {
  // The two amount cases differ only in quoting. Unquoted, the comma in 12,5O splits the field and
  // the field count is refused; quoted, the text reaches parseCents and the Amount column is
  // named.
  static const struct {
    const char* what;
    ExportFile file;
    std::string text;
    const char* message;
  } cases[] = {
      {"wrong number of fields", ExportFile::kDetails,
       "Qty,Item,Amount,Category,Receipt Number\n1,Cheeseburger,5.99,Food\n",
       "SalesDetails_12_01052027.csv line 2: 4 fields where the header has 5"},
      {"an amount not a number", ExportFile::kPayments,
       "Receipt Number,Payment Type,Amount\r\n1001,Cash,12,5O\r\n",
       "SalesPayments_12_01052027.csv line 2: 4 fields where the header has 3"},
      {"an amount not a number", ExportFile::kPayments,
       "Receipt Number,Payment Type,Amount\r\n1001,Cash,\"12,5O\"\r\n",
       "SalesPayments_12_01052027.csv line 2, Amount: not an amount of money (12,5O)"},
      {"a date not a date", ExportFile::kSales,
       "Receipt Number,Closed,Tax\n1001,02/30/2027 12:00,0\n",
       "Sales_12_01052027.csv line 2, Closed: not a date and time (02/30/2027 12:00)"},
      {"a receipt no sales line has", ExportFile::kDetails,
       "Qty,Item,Amount,Category,Receipt Number\n1,Cheeseburger,5.99,Food,9999\n",
       "SalesDetails_12_01052027.csv line 2, Receipt Number: a receipt no line of the sales "
       "file has (9999)"},
      {"a quantity not a number", ExportFile::kDetails,
       "Qty,Item,Amount,Category,Receipt Number\nx,Cheeseburger,5.99,Food,1001\n",
       "SalesDetails_12_01052027.csv line 2, Quantity: not a number (x)"},
      {"an empty file", ExportFile::kPayments, "",
       "SalesPayments_12_01052027.csv: the file is empty: not even a header line"},
      {"a missing column", ExportFile::kSales, "Receipt Number,Tax\n",
       "Sales_12_01052027.csv line 1, Closed: no such column in the header"},
      {"a broken quote", ExportFile::kSales,
       "Receipt Number,Closed,Tax\n1001,\"01/05/2027 12:00,0\n",
       "Sales_12_01052027.csv line 2, Closed: a quoted field is not closed before the end of "
       "the file"},
  };
  for (const auto& c : cases) {
    DayFiles f = aDay();
    (c.file == ExportFile::kSales      ? f.sales
     : c.file == ExportFile::kPayments ? f.payments
                                       : f.details) = c.text;
    // The sales text of these cases no longer holds the receipts of aDay(), so the other two files
    // are cut down to their headers. The refusal can then come only from the sales file.
    if (c.file == ExportFile::kSales) {
      f.payments = "Receipt Number,Payment Type,Amount\n";
      f.details = "Qty,Item,Amount,Category,Receipt Number\n";
    }
    DayExport day;
    ExportError error;
    EXPECT_FALSE(readDay(f, {}, &day, &error)) << c.what;
    // Comparing the whole message pins the file, line, column and reason together, and also that
    // line and column are left out when there is none to name.
    EXPECT_EQ(error.message(), c.message) << c.what;
  }
}

TEST(PosExport, FilesHoldingOnlyTheirHeadersAreADayWithoutSales) {
  DayFiles f = aDay();
  f.sales = "Receipt Number,Closed,Tax\r\n";
  f.payments = "Receipt Number,Payment Type,Amount\r\n";
  f.details = "Qty,Item,Amount,Category,Receipt Number\r\n";
  DayExport day;
  ExportError error;
  // No record follows the header in any of the files, so each reading loop ends at once without a
  // failure.
  ASSERT_TRUE(readDay(f, {}, &day, &error)) << error.message();
  EXPECT_TRUE(day.checks.empty());
}

TEST(PosExport, AWindows1252FileIsSaid) {
  DayFiles f = aDay();
  // The byte F1 followed by a plain "o" is not valid UTF-8, which brings on the Windows-1252
  // reading. The escape ends before the "o" because that is no hexadecimal digit.
  f.details = "Qty,Item,Amount,Category,Receipt Number\n1,Jalape\xF1o Burger,5.99,Food,1001\n";
  DayExport day;
  ExportError error;
  ASSERT_TRUE(readDay(f, {}, &day, &error)) << error.message();
  EXPECT_EQ(day.details[0].menuItem, "Jalape\xA4o Burger");  // ñ in code page 437
  ASSERT_EQ(day.notes.size(), 1u);
  EXPECT_EQ(day.notes[0], "SalesDetails_12_01052027.csv is not UTF-8: read as Windows-1252");
}

TEST(PosExport, DatesTimesAndAmounts) {
  // The minute counts from midnight: 9:07 is 9 * 60 + 7 = 547. 13:30 PM is refused because an hour
  // with AM or PM must be 1 to 12, and 02/29 passes in 2028 but not in 2027.
  static const struct {
    const char* text;
    bool ok;
    int minute;
  } times[] = {
      {"01/05/2027 00:00", true, 0},        {"1/5/2027 9:07", true, 547},
      {"2027-01-05T23:59:59", true, 1439},  {"01/05/2027 12:30 AM", true, 30},
      {"01/05/2027 12:30 pm", true, 750},   {"01/05/2027 13:30 PM", false, 0},
      {"01/05/27 10:00", false, 0},         {"2027-13-01 10:00", false, 0},
      {"02/29/2028 10:00", true, 600},      {"02/29/2027 10:00", false, 0},
      {"01/05/2027", false, 0},             {"01/05/2027 10:60", false, 0},
  };
  for (const auto& c : times) {
    float day = 0;
    int minute = -1;
    EXPECT_EQ(parseDateTime(c.text, &day, &minute), c.ok) << c.text;
    // The minute is compared only for accepted texts, since parseDateTime leaves its outputs
    // untouched when it refuses.
    if (c.ok) {
      EXPECT_EQ(minute, c.minute) << c.text;
    }
  }
  // "0.125" shows the rounding of a half cent up to 13. "12,50" is refused because a comma must be
  // followed by groups of three digits, and "--1" because a single sign is taken off.
  static const struct {
    const char* text;
    bool ok;
    long cents;
  } amounts[] = {
      {"12.5", true, 1250},  {"-3.25", true, -325}, {"$1,024.00", true, 102400}, {" 7 ", true, 700},
      {".99", true, 99},     {"0.125", true, 13},   {"12,5O", false, 0},         {"", false, 0},
      {"1e5", false, 0},     {"--1", false, 0},     {"12,50", false, 0},         {"1,234,567", true, 123456700},
  };
  for (const auto& c : amounts) {
    long cents = 0;
    EXPECT_EQ(parseCents(c.text, &cents), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(cents, c.cents) << c.text;
    }
  }
}

}  // namespace
}  // namespace kv::pos
