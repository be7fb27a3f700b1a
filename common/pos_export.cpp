/*
 * Turns the bytes of a day's three CSV files into one DayExport, or stops at the first fault with
 * an ExportError that says where it is. readDay takes the sales file first, because payment and
 * detail lines are attached to its checks through a map from receipt number to check index. Each
 * file gets its own ExportReader, which matches the header to columns once and then hands out
 * records one by one. Payments and details add their cents and hashes to their check, so its
 * totals are complete only after the third file.
 */
#include "common/pos_export.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "common/csv_reader.h"
#include "common/dates.h"

namespace kv::pos {

namespace {

struct ColumnInfo {
  Column column;
  const char* name;
  const char* other;  // a second spelling many points of sale use, or nullptr
};
// infoOf indexes this table by the enum's integer value, so the rows must stay in the order of
// Column. A new column needs its row at the same position, and room in ExportReader's index_.
constexpr ColumnInfo kColumns[] = {
    {Column::kReceipt, "Receipt Number", "Receipt"},
    {Column::kClosed, "Closed", "Date Closed"},
    {Column::kServiceType, "Service Type", "Order Type"},
    {Column::kTax, "Tax", "Tax Amount"},
    {Column::kTip, "Tip", "Tips"},
    {Column::kGuests, "Guests", "Guest Count"},
    {Column::kVoid, "Void", "Voided"},
    {Column::kPaymentType, "Payment Type", "Tender"},
    {Column::kAmount, "Amount", nullptr},
    {Column::kMenuItem, "Menu Item", "Item"},
    {Column::kQuantity, "Quantity", "Qty"},
    {Column::kCategory, "Category", nullptr},
};

const ColumnInfo& infoOf(Column c) {
  return kColumns[static_cast<int>(c)];
}

// FNV-1a over the bytes of one field. The result is passed in as `h` for the next field, so the
// order of fields within a line matters.
uint64_t fnv(uint64_t h, std::string_view s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return (h ^ 0xFF) * 1099511628211ull;  // a field's end, so "AB","C" differs from "A","BC"
}

// headerKey folds case, so "yes" counts as YES. Empty text is false, which also covers a file
// without the column, since field() then gives an empty string.
bool trueText(std::string_view s) {
  const std::string k = csv::headerKey(s);
  return k == "Y" || k == "YES" || k == "TRUE" || k == "1";
}

// One file of the day: its text, its header's columns, and its records one at a time.
class ExportReader {
 public:
  ExportReader(const std::string& name, const std::string& bytes, DayExport* day)
      : name_(name), text_(csv::decode(bytes)), reader_(text_.cp437) {
    if (text_.windows1252) day->notes.push_back(name + " is not UTF-8: read as Windows-1252");
    if (text_.replaced > 0)
      day->notes.push_back(name + ": " + std::to_string(text_.replaced) +
                           " characters the screen cannot show made \"?\"");
  }

  // The header: false (with the error) when there is none or a wanted column is missing.
  bool header(const HeaderAliases& aliases, std::initializer_list<Column> required,
              std::initializer_list<Column> optional, ExportError* error) {
    if (!reader_.next(&fields_)) {
      // The reader returns false both at the end and on a malformed record; only its error text
      // tells them apart.
      if (!reader_.error().empty()) return failRecord(error);
      *error = {name_, 0, "", "the file is empty: not even a header line"};
      return false;
    }
    width_ = fields_.size();
    // The names are kept apart from fields_, which later records overwrite, so that failRecord can
    // still name a column.
    for (const std::string& f : fields_) {
      const size_t a = f.find_first_not_of(' ');
      headerNames_.push_back(a == std::string::npos ? f : f.substr(a, f.find_last_not_of(' ') - a + 1));
    }
    // An alias replaces the key before it is stored, so its target must itself be in key form.
    // emplace keeps the first entry: of two columns with the same key, the leftmost is used.
    std::unordered_map<std::string, size_t> at;
    for (size_t i = 0; i < fields_.size(); ++i) {
      std::string key = csv::headerKey(fields_[i]);
      if (const auto a = aliases.find(key); a != aliases.end()) key = a->second;
      at.emplace(key, i);
    }
    // The standard name is tried before the second spelling, so a file with both "Receipt Number"
    // and "Receipt" is read by the former.
    auto find = [&](Column c) -> std::optional<size_t> {
      const ColumnInfo& info = infoOf(c);
      for (const char* n : {info.name, info.other}) {
        if (n == nullptr) continue;
        if (const auto f = at.find(csv::headerKey(n)); f != at.end()) return f->second;
      }
      return std::nullopt;
    };
    for (Column c : required) {
      const auto i = find(c);
      if (!i) {
        *error = {name_, reader_.line(), columnName(c), "no such column in the header"};
        return false;
      }
      index_[static_cast<int>(c)] = *i;
    }
    for (Column c : optional) index_[static_cast<int>(c)] = find(c).value_or(kAbsent);
    return true;
  }

  // The next line: false at the end or at a malformed one (then `error` says why).
  bool next(ExportError* error, bool* failed) {
    *failed = false;
    if (!reader_.next(&fields_)) {
      if (reader_.error().empty()) return false;
      *failed = true;
      return failRecord(error);
    }
    // An unquoted comma would shift the later values into the wrong columns, so the count must
    // match exactly: `1001,Cash,12,5O` has 4 fields under a header of 3.
    if (fields_.size() != width_) {
      *failed = true;
      *error = {name_, reader_.line(), "",
                std::to_string(fields_.size()) + " fields where the header has " +
                    std::to_string(width_)};
      return false;
    }
    return true;
  }

  bool has(Column c) const { return index_[static_cast<int>(c)] != kAbsent; }
  // The reference points into fields_ and its text changes with the next record, so callers copy
  // what they keep.
  const std::string& field(Column c) const { return has(c) ? fields_[index_[static_cast<int>(c)]] : empty_; }
  const std::vector<std::string>& fields() const { return fields_; }

  // The result is false in every case, so a caller can fill the error and fail in one return
  // statement.
  bool refuse(Column c, const std::string& reason, ExportError* error) const {
    *error = {name_, reader_.line(), columnName(c), reason + " (" + field(c) + ")"};
    return false;
  }
  bool refuseLine(const std::string& reason, ExportError* error) const {
    *error = {name_, reader_.line(), "", reason};
    return false;
  }

  // A missing or blank tax or tip counts as 0. A blank Amount goes on to parseCents instead, which
  // refuses it, because a payment or detail line without its amount means nothing.
  bool cents(Column c, long* out, ExportError* error) const {
    if (!has(c) || (field(c).find_first_not_of(' ') == std::string::npos && c != Column::kAmount)) {
      *out = 0;
      return true;
    }
    return parseCents(field(c), out) || refuse(c, "not an amount of money", error);
  }

  // Hashes all fields of the record, including extra columns the import does not read, so a change
  // there also changes the fingerprint.
  uint64_t fingerprint(uint64_t h) const {
    for (const std::string& f : fields_) h = fnv(h, f);
    return h;
  }

 private:
  static constexpr size_t kAbsent = static_cast<size_t>(-1);
  bool failRecord(ExportError* error) const {
    std::string column;
    // errorField counts from 1. When the header itself is malformed headerNames_ is still empty,
    // and the message falls back to "field N".
    if (reader_.errorField() >= 1 && static_cast<size_t>(reader_.errorField()) <= headerNames_.size())
      column = headerNames_[static_cast<size_t>(reader_.errorField()) - 1];
    *error = {name_, reader_.line(), column.empty() ? "field " + std::to_string(reader_.errorField()) : column,
              reader_.error()};
    return false;
  }

  std::string name_;
  // Must stay declared before reader_, which is constructed from text_.cp437: members are
  // initialised in declaration order.
  csv::Text text_;
  csv::Reader reader_;
  std::vector<std::string> fields_;
  std::vector<std::string> headerNames_;
  size_t width_ = 0;
  // Starts as zeros, not kAbsent, so has() and field() are meaningful only for columns passed to
  // header() as required or optional.
  std::array<size_t, 12> index_{};
  std::string empty_;
};

bool readSales(const DayFiles& files, const HeaderAliases& aliases, DayExport* day,
               std::unordered_map<std::string, int>* byReceipt, ExportError* error) {
  ExportReader in(files.salesName, files.sales, day);
  if (!in.header(aliases, {Column::kReceipt, Column::kClosed, Column::kTax},
                 {Column::kServiceType, Column::kTip, Column::kGuests, Column::kVoid}, error))
    return false;
  bool failed = false;
  while (in.next(error, &failed)) {
    Check c;
    c.receipt = in.field(Column::kReceipt);
    if (!parseDateTime(in.field(Column::kClosed), &c.closedDay, &c.closedMinute))
      return in.refuse(Column::kClosed, "not a date and time", error);
    c.serviceType = in.field(Column::kServiceType);
    if (!in.cents(Column::kTax, &c.taxCents, error) || !in.cents(Column::kTip, &c.tipCents, error))
      return false;
    const std::string& guests = in.field(Column::kGuests);
    if (guests.find_first_not_of(' ') != std::string::npos) {
      const char* end = guests.data() + guests.size();
      const auto r = std::from_chars(guests.data() + guests.find_first_not_of(' '), end, c.guests);
      // from_chars stops at the first character that is no digit, and only blanks may follow: "3 "
      // is 3, "2.5" is refused. A blank field leaves guests at 0.
      if (r.ec != std::errc() || std::string_view(r.ptr, end - r.ptr).find_first_not_of(' ') !=
                                     std::string_view::npos)
        return in.refuse(Column::kGuests, "not a whole number", error);
    }
    c.voided = trueText(in.field(Column::kVoid));
    c.fingerprint = in.fingerprint(14695981039346656037ull);
    // size() is the index the check will get from the push_back below, so the two must stay
    // together. emplace fails on a known receipt, which would leave it unclear which check its
    // payments belong to.
    if (!byReceipt->emplace(c.receipt, static_cast<int>(day->checks.size())).second)
      return in.refuse(Column::kReceipt, "a receipt number given twice", error);
    day->checks.push_back(std::move(c));
  }
  // The loop ends in the same way at the end of the file and at a malformed record; `failed`
  // separates the two.
  return !failed;
}

bool readPayments(const DayFiles& files, const HeaderAliases& aliases, DayExport* day,
                  const std::unordered_map<std::string, int>& byReceipt, ExportError* error) {
  ExportReader in(files.paymentsName, files.payments, day);
  if (!in.header(aliases, {Column::kReceipt, Column::kPaymentType, Column::kAmount}, {}, error))
    return false;
  bool failed = false;
  while (in.next(error, &failed)) {
    const auto check = byReceipt.find(in.field(Column::kReceipt));
    if (check == byReceipt.end())
      return in.refuse(Column::kReceipt, "a receipt no line of the sales file has", error);
    Payment p{check->second, in.field(Column::kPaymentType), 0};
    if (!in.cents(Column::kAmount, &p.cents, error)) return false;
    Check& c = day->checks[static_cast<size_t>(p.check)];
    c.paymentCents += p.cents;
    // Adding the line hashes, instead of chaining them, makes the order of lines irrelevant. The
    // start value 1 here and 2 for details keeps equal text in the two files from adding the same
    // hash.
    c.fingerprint += in.fingerprint(1);
    day->payments.push_back(std::move(p));
  }
  return !failed;
}

bool readDetails(const DayFiles& files, const HeaderAliases& aliases, DayExport* day,
                 const std::unordered_map<std::string, int>& byReceipt, ExportError* error) {
  ExportReader in(files.detailsName, files.details, day);
  if (!in.header(aliases, {Column::kReceipt, Column::kMenuItem, Column::kQuantity, Column::kAmount},
                 {Column::kCategory}, error))
    return false;
  bool failed = false;
  while (in.next(error, &failed)) {
    const auto check = byReceipt.find(in.field(Column::kReceipt));
    if (check == byReceipt.end())
      return in.refuse(Column::kReceipt, "a receipt no line of the sales file has", error);
    Detail d{check->second, in.field(Column::kMenuItem), 0, 0, in.field(Column::kCategory)};
    const std::string& q = in.field(Column::kQuantity);
    const size_t a = q.find_first_not_of(' ');
    const size_t b = q.find_last_not_of(' ');
    const auto r = a == std::string::npos
                       ? std::from_chars_result{q.data(), std::errc::invalid_argument}
                       : std::from_chars(q.data() + a, q.data() + b + 1, d.quantity);
    // The number must fill the field between its outer blanks. isfinite is needed because
    // from_chars also accepts "inf" and "nan". For a blank field the error code is tested first
    // and decides.
    if (r.ec != std::errc() || r.ptr != q.data() + b + 1 || !std::isfinite(d.quantity))
      return in.refuse(Column::kQuantity, "not a number", error);
    if (!in.cents(Column::kAmount, &d.cents, error)) return false;
    Check& c = day->checks[static_cast<size_t>(d.check)];
    c.itemCents += d.cents;
    c.fingerprint += in.fingerprint(2);
    day->details.push_back(std::move(d));
  }
  return !failed;
}

int digitsAt(std::string_view s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (size_t k = at; k < at + n; ++k) {
    if (s[k] < '0' || s[k] > '9') return -1;
    v = v * 10 + (s[k] - '0');
  }
  return v;
}

// A run of 1..max digits at `at`; -1 when none.
int numberAt(std::string_view s, size_t* at, size_t max) {
  // Takes at most `max` digits and leaves `at` unmoved when there is none. With max 2, "123" gives
  // 12 and stops at the 3, where the caller's test for a separator then fails.
  size_t n = 0;
  while (*at + n < s.size() && n < max && s[*at + n] >= '0' && s[*at + n] <= '9') ++n;
  if (n == 0) return -1;
  const int v = digitsAt(s, *at, n);
  *at += n;
  return v;
}

// `month` indexes the table, so it must already be known to be 1 to 12. February has 29 days in
// 2028 and 2000, but 28 in 2100.
int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : kDays[month - 1];
}

}  // namespace

const char* filePrefix(ExportFile file) {
  switch (file) {
    case ExportFile::kSales:
      return "Sales";
    case ExportFile::kPayments:
      return "SalesPayments";
    default:
      return "SalesDetails";
  }
}

std::string exportFileName(ExportFile file, const std::string& location, int year, int month,
                           int day) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d%02d%04d", month, day, year);
  return std::string(filePrefix(file)) + "_" + location + "_" + date + ".csv";
}

const char* columnName(Column column) {
  return infoOf(column).name;
}

std::string ExportError::message() const {
  std::string m = file;
  if (line > 0) m += " line " + std::to_string(line);
  if (!column.empty()) m += ", " + column;
  return m + ": " + reason;
}

// `day` is emptied first, so one object can be reused after a failed read. On false it still holds
// the lines accepted before the fault and should not be used.
bool readDay(const DayFiles& files, const HeaderAliases& aliases, DayExport* day,
             ExportError* error) {
  *day = DayExport{};
  std::unordered_map<std::string, int> byReceipt;
  return readSales(files, aliases, day, &byReceipt, error) &&
         readPayments(files, aliases, day, byReceipt, error) &&
         readDetails(files, aliases, day, byReceipt, error);
}

bool parseDateTime(std::string_view s, float* dayNumber, int* minute) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int year, month, day;
  size_t at = 0;
  // A '-' at index 4 selects the year-first form, with fixed positions; anything else is read as
  // month/day/year with one or two digits for month and day.
  if (s.size() >= 10 && s[4] == '-') {
    year = digitsAt(s, 0, 4);
    month = digitsAt(s, 5, 2);
    day = digitsAt(s, 8, 2);
    if (s[7] != '-') return false;
    at = 10;
  } else {
    month = numberAt(s, &at, 2);
    if (at >= s.size() || s[at++] != '/') return false;
    day = numberAt(s, &at, 2);
    if (at >= s.size() || s[at++] != '/') return false;
    const size_t start = at;
    year = numberAt(s, &at, 4);
    if (at - start != 4) return false;
  }
  // Also catches the -1 that the digit helpers return for a missing number. The month is tested
  // before daysInMonth uses it as an index.
  if (year < 1901 || year > 2083 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return false;
  if (at >= s.size() || (s[at] != ' ' && s[at] != 'T')) return false;
  ++at;
  int hour = numberAt(s, &at, 2);
  if (hour < 0 || at >= s.size() || s[at++] != ':') return false;
  const size_t m0 = at;
  const int min = numberAt(s, &at, 2);
  if (min < 0 || at - m0 != 2 || min > 59) return false;
  if (at < s.size() && s[at] == ':') {
    ++at;
    const size_t s0 = at;
    // Seconds are checked but dropped, since the result counts whole minutes.
    const int sec = numberAt(s, &at, 2);
    if (sec < 0 || at - s0 != 2 || sec > 59) return false;
  }
  std::string_view rest = s.substr(at);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty()) {
    const std::string k = csv::headerKey(rest);
    if ((k != "AM" && k != "PM") || hour < 1 || hour > 12) return false;
    // The remainder turns hour 12 into 0 before the afternoon's 12 is added: 12:30 AM gives minute
    // 30, 12:30 PM gives 750.
    hour = hour % 12 + (k == "PM" ? 12 : 0);
  }
  if (hour > 23) return false;
  *dayNumber = dates::dayNumber(year, month, day);
  *minute = hour * 60 + min;
  return true;
}

bool parseCents(std::string_view s, long* cents) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!s.empty() && s.front() == '$') s.remove_prefix(1);
  long whole = 0;
  int digits = 0;
  int group = -1;  // digits since the last thousands comma; -1 before the first comma
  size_t i = 0;
  for (; i < s.size() && s[i] != '.'; ++i) {
    if (s[i] == ',') {  // thousands: "1,024" but not "12,50", which is a decimal comma
      // The first comma may follow one to three digits, later ones exactly three. "1,234,567"
      // passes; "12,50" gets past its comma but ends with a group of 2 and is refused after the
      // loop.
      if (digits == 0 || (group >= 0 && group != 3) || (group < 0 && digits > 3)) return false;
      group = 0;
      continue;
    }
    // Allows up to 13 digits, which keeps whole * 100 well within a 64-bit long.
    if (s[i] < '0' || s[i] > '9' || digits > 12) return false;
    whole = whole * 10 + (s[i] - '0');
    ++digits;
    if (group >= 0) ++group;
  }
  if (group >= 0 && group != 3) return false;
  long fraction = 0;
  int places = 0;
  if (i < s.size()) {  // the decimal point: up to four places, rounded to cents
    for (++i; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9' || places == 4) return false;
      fraction = fraction * 10 + (s[i] - '0');
      ++places;
    }
  }
  if (digits == 0 && places == 0) return false;
  // Scales the fraction to four places, then rounds half up: "0.125" becomes 1250, and (1250 + 50)
  // / 100 is 13 cents. "0.995" gives 100, which carries into the whole part. The sign comes last,
  // so "-0.125" is -13.
  for (int p = places; p < 4; ++p) fraction *= 10;
  const long value = whole * 100 + (fraction + 50) / 100;
  *cents = negative ? -value : value;
  return true;
}

}  // namespace kv::pos
