#include "formats/payables_terms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kv {
namespace {

ApTerms terms(const std::string& code, const std::string& percent, const std::string& dueDays,
              const std::string& discountDays) {
  Record r(apTermsLayout());
  r.setText(ap_terms::kTermsCode, code);
  r.setText(ap_terms::kDescription, "TERMS " + code);
  r.setText(ap_terms::kDiscountPercent, percent);
  r.setText(ap_terms::kDueDays, dueDays);
  r.setText(ap_terms::kUnread29, discountDays);
  return ApTerms(r);
}

TEST(MmddyyPlusDays, CountsDaysAcrossMonthsYearsAndTheCenturyWindow) {
  static const struct {
    const char* date;
    int days;
    const char* want;  // "" = not a date
  } cases[] = {
      {"122826", 10, "010727"},  // into the next year
      {"010126", 0, "010126"},   // the discount date of terms without discount days
      {"010126", -1, "123125"},
      {"022824", 1, "022924"},  // 2024 is a leap year
      {"022825", 1, "030125"},
      {"123199", 1, "010100"},  // 1999 into 2000: the window, not 1900 + YY
      {"120126", 30, "123126"},
      {"013126", 30, "030226"},
      {"123183", 1, "010184"},  // the window's last day: the year keeps its last two digits
      {"", 0, ""},
      {"      ", 0, ""},
      {"13 126", 0, ""},
      {"130126", 0, ""},
      {"000126", 0, ""},
      {"010026", 0, ""},
      {"013226", 0, ""},
      {"01012", 0, ""},
      {"0101261", 0, ""},
  };
  for (const auto& c : cases) {
    const auto got = mmddyyPlusDays(c.date, c.days);
    EXPECT_EQ(got.value_or(""), c.want) << "'" << c.date << "' + " << c.days;
    // The date check alone gives the same answer.
    EXPECT_EQ(isMmddyyDate(c.date), *c.want != '\0') << "'" << c.date << "'";
  }
}

TEST(InvoiceTermsCode, TermsTextOrTheVendorsDefault) {
  static const struct {
    const char* text;
    char vendorDefault;
    char want;
  } cases[] = {
      {"Term C 2% 10 NET 30", 'A', 'C'},  // the invoice's own terms win over the default
      {"Term B NET 10", 'C', 'B'},
      {"", 'B', 'B'},
      {"NET 30", 'B', 'B'},
      {"term C", 'B', 'B'},     // "Term" exactly
      {"Terms 30", 'B', 'A'},   // the sixth character is a blank: record 0 or less is A
      {"Term 5 days", 'B', 'A'},
      {"Term", 'B', 'A'},       // no sixth character
      {"", ' ', 'A'},           // a vendor without a default
      {"Term c", 'B', 'c'},     // kept: it names no record of the terms file
      {"Term Z", 'B', 'Z'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(invoiceTermsCode(c.text, c.vendorDefault), c.want)
        << "'" << c.text << "' default " << c.vendorDefault;
  }
  EXPECT_TRUE(termsCodeInRange('A'));
  EXPECT_TRUE(termsCodeInRange('Z'));
  EXPECT_FALSE(termsCodeInRange('c'));
  EXPECT_FALSE(termsCodeInRange('['));
}

TEST(DiscountDays, AWholeNumberAtOffset29OrNone) {
  static const struct {
    const char* field;
    int want;
  } cases[] = {
      {"10", 10}, {" 5", 5}, {"5 ", 5}, {"  ", 0}, {"1A", 0}, {"-1", 0}, {"1.", 0}, {"00", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(discountDays(terms("C", "2", "30", c.field)), c.want) << "'" << c.field << "'";
  }
}

TEST(ApplyTerms, DiscountDueDateAndDiscountDate) {
  static const struct {
    std::optional<ApTerms> terms;
    const char* invoiceDate;
    const char* dueDate;
    double total;
    bool found;
    double discount;
    const char* wantDue;
    const char* wantDiscountDate;
  } cases[] = {
      // 2 % of 150.00 is 3.00; due 30 days after the invoice, discount date 10 days after.
      {terms("C", " 2", "30", "10"), "120126", "120126", 150.00, true, 3.00, "123126", "121126"},
      // 2 % of 19.99 is 0.3998 (the record keeps 39 cents).
      {terms("C", " 2", "30", "10"), "120126", "120126", 19.99, true, 19.99 * 2 / 100, "123126",
       "121126"},
      // No discount days: the discount date is the invoice date.
      {terms("A", " 0", "30", "  "), "121526", "121526", 100.00, true, 0, "011427", "121526"},
      // A credit invoice gets a negative discount, as the terms give it.
      {terms("C", " 2", "30", "10"), "120126", "120126", -45.10, true, -45.10 * 2 / 100, "123126",
       "121126"},
      // No terms record: no discount, the invoice's own due date, discount date "0".
      {std::nullopt, "120126", "010527", 150.00, false, 0, "010527", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    const auto t = applyTerms(c.terms, c.invoiceDate, c.dueDate, c.total);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->termsFound, c.found);
    EXPECT_DOUBLE_EQ(t->discount, c.discount);
    EXPECT_EQ(t->dueDate, c.wantDue);
    EXPECT_EQ(t->discountDate, c.wantDiscountDate);
  }
  // Terms on an invoice whose date is not a date: no dates can be worked out.
  EXPECT_FALSE(applyTerms(terms("C", " 2", "30", "10"), "      ", "      ", 10).has_value());
}

}  // namespace
}  // namespace kv
