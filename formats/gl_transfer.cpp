#include "formats/gl_transfer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/run_error.h"

namespace kv {

// ---- Transfer account definitions -----------------------------------------------------------

const Layout& transferAccountLayout() {
  static const Layout layout{"transfer-accounts",
                             "KVDDFINA.",
                             NameRule::PerStore,
                             transfer_accounts::kRecordLength,
                             fieldDefs(transfer_accounts::kFields),
                             "Transfer account definitions: record r says whether and where "
                             "amount r of the daily financial file goes to the ledger"};
  return layout;
}

std::vector<TransferAccount> transferredAccounts(TransferAccountFile& file) {
  std::vector<TransferAccount> accounts;
  for (int r = 1; r <= transfer_accounts::kRecords; ++r) {
    const TransferAccountDef def = file.read(r);
    if (def.transferred())
      accounts.push_back({def.description(), def.side(), def.accountText(), r});
  }
  return accounts;
}

// ---- The transfer file ----------------------------------------------------------------------

namespace {

[[noreturn]] void notInFormat(int error, size_t lineNo, const std::string& why) {
  throw RunError(error, 0, "transfer file line " + std::to_string(lineNo) + ": " + why);
}

// The reader walks its short fields byte by byte: a library search per field (or per byte,
// for a set of characters) costs more than the field.
std::string_view trimBlanks(std::string_view s) {
  size_t first = 0, last = s.size();
  while (first < last && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == ' ') --last;
  return s.substr(first, last - first);
}

// Whether `s` holds the character `c`, looked for eight bytes at a time.
bool holds(std::string_view s, char c) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    w ^= pattern;  // a zero byte where `c` stands
    if (((w - kOnes) & ~w & kHighs) != 0) return true;
  }
  for (; i < s.size(); ++i)
    if (s[i] == c) return true;
  return false;
}

/// The fields of one line that the reader looks at: the first four, and how many the line has
/// (counted up to five: a header takes three, an account line four, more is never read).
struct LineFields {
  static constexpr size_t kKept = 4;
  std::string_view field[kKept];
  size_t count = 0;
};

/// The comma-separated fields of one line, as views of the line.
void splitFields(std::string_view line, LineFields& out) {
  out.count = 0;
  const char* p = line.data();
  const size_t n = line.size();
  size_t i = 0;
  for (;;) {
    while (i < n && p[i] == ' ') ++i;
    std::string_view value;
    if (i < n && p[i] == '"') {
      size_t close = i + 1;
      while (close < n && p[close] != '"') ++close;
      value = std::string_view(p + i + 1, close - i - 1);  // an unclosed quote: the rest
      i = close < n ? close + 1 : n;
      // Whatever stands between the closing quote and the next comma is not part of the field.
      while (i < n && p[i] != ',') ++i;
    } else {
      size_t end = i;
      while (end < n && p[end] != ',') ++end;
      size_t last = end;  // blanks before the field are passed already; those after are cut
      while (last > i && p[last - 1] == ' ') --last;
      value = std::string_view(p + i, last - i);
      i = end;
    }
    if (out.count < LineFields::kKept) out.field[out.count] = value;
    if (++out.count > LineFields::kKept) break;  // too many for any line
    if (i >= n) break;
    ++i;  // past the comma: another field follows, empty if the line ends here
  }
}

/// The fields of an account line exactly as the extract writes it, without walking them:
/// `"` description (20) `","` side (1) `","` account (10) `",` amount. False, with nothing
/// read, for any other line; the general splitting reads those (and gives these the same
/// fields: no quote inside the texts, no comma and no quote in the amount).
bool extractAccountFields(std::string_view line, LineFields& out) {
  constexpr size_t kSide = 24, kAccount = 28, kAmount = 40;
  if (line.size() < kAmount || line[0] != '"' || line.compare(21, 3, "\",\"") != 0 ||
      line.compare(25, 3, "\",\"") != 0 || line.compare(38, 2, "\",") != 0)
    return false;
  const std::string_view description = line.substr(1, 20);
  const std::string_view account = line.substr(kAccount, 10);
  const std::string_view amount = line.substr(kAmount);
  if (holds(description, '"') || line[kSide] == '"' || holds(account, '"') || holds(amount, '"') ||
      holds(amount, ','))
    return false;
  out.field[0] = description;
  out.field[1] = line.substr(kSide, 1);
  out.field[2] = account;
  out.field[3] = trimBlanks(amount);
  out.count = 4;
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Whether `text` is all one number as the amounts are written: a sign, digits with at most
/// one point, an optional exponent ("E" or "D").
bool isNumberText(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (i < text.size() && isDigit(text[i])) ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool expDigits = false;
    while (i < text.size() && isDigit(text[i])) ++i, expDigits = true;
    if (!expDigits) return false;
  }
  return i == text.size();
}

}  // namespace

double roundToCents(double amount) {
  // Each step is stored, so the product is rounded to double before the constant is added,
  // exactly as the amounts have always been rounded (no fused multiply-add).
  volatile double times100 = amount * 100.0;
  volatile double shifted = times100 + kCentsRounding;
  return std::floor(shifted) / 100.0;
}

std::string transferFileName(const Installation& inst) {
  return inst.storeFile("Transfer");
}

std::string transferDateText(float dayNumber) {
  const int year = dates::yearOf(dayNumber);
  const int dayOfYear = dates::dayOfYear(dayNumber);
  const int month = dates::monthOf(dayOfYear, year);
  const int day = dates::dayOfMonth(dayOfYear, month, year);
  return dates::zeroPadded(month, 2) + "/" + dates::zeroPadded(day, 2) + "/" +
         dates::zeroPadded(dates::twoDigitYear(year), 2);
}

namespace {

void appendHeaderLine(std::string& line, const std::string& date, const std::string& storeNo) {
  line += "\"*\",\"";
  line += date;
  line += "\",\"";
  line += storeNo;
  line += '"';
}

/// A text field cut or padded to `width`, quoted, and the comma after it.
void appendField(std::string& line, const std::string& text, size_t width) {
  const size_t n = std::min(width, text.size());
  line += '"';
  line.append(text, 0, n);
  line.append(width - n, ' ');
  line += "\",";
}

/// Below 2^46 in size a double's neighbours lie less than half a cent away.
constexpr double kExactCentsLimit = 70368744177664.0;

/// The amount's text and its blank when the amount is a whole number of cents q / 100 below
/// kExactCentsLimit: every rounded day amount, and the totals that add up without a remainder.
/// There the shortest decimal that reads back as the amount is q's own digits with the point
/// two places in, which is what the standard decimal text shows, so the digits are written
/// straight from q. False, with nothing written, for any other amount.
bool appendCentsText(std::string& line, double amount) {
  if (!(std::fabs(amount) < kExactCentsLimit)) return false;
  const double cents = std::nearbyint(amount * 100.0);
  if (cents / 100.0 != amount) return false;
  const auto q = static_cast<uint64_t>(std::fabs(cents));
  const uint64_t dollars = q / 100;
  const auto rest = static_cast<unsigned>(q % 100);
  char text[32];
  char* end = text;
  *end++ = amount < 0 ? '-' : ' ';
  // No zero before the point of an amount below one dollar, no point in a whole amount.
  if (dollars != 0 || rest == 0) end = std::to_chars(end, text + sizeof text, dollars).ptr;
  if (rest != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) *end++ = static_cast<char>('0' + rest % 10);
  }
  *end++ = ' ';
  line.append(text, static_cast<size_t>(end - text));
  return true;
}

void appendAccountFields(std::string& line, const std::string& description, const std::string& side,
                         const std::string& account) {
  appendField(line, description, 20);
  appendField(line, side, 1);
  appendField(line, account, 10);
}

void appendAmount(std::string& line, double amount) {
  if (!appendCentsText(line, amount)) line += plainPrintDouble(amount);
}

}  // namespace

std::string transferHeaderLine(const std::string& date, const std::string& storeNo) {
  std::string line;
  appendHeaderLine(line, date, storeNo);
  return line;
}

std::string transferAccountLine(const std::string& description, const std::string& side,
                                const std::string& account, double amount) {
  std::string line;
  line.reserve(64);
  appendAccountFields(line, description, side, account);
  appendAmount(line, amount);
  return line;
}

std::string transferAccountFields(const std::string& description, const std::string& side,
                                  const std::string& account) {
  std::string fields;
  appendAccountFields(fields, description, side, account);
  return fields;
}

// The extract writes a line per account and day: each is made in place in the file's pending
// bytes.
void TransferFileWriter::header(const std::string& date, const std::string& storeNo) {
  out_.writeMade([&](std::string& bytes) {
    appendHeaderLine(bytes, date, storeNo);
    bytes += "\r\n";
  });
}

void TransferFileWriter::account(const std::string& description, const std::string& side,
                                 const std::string& account, double amount) {
  out_.writeMade([&](std::string& bytes) {
    appendAccountFields(bytes, description, side, account);
    appendAmount(bytes, amount);
    bytes += "\r\n";
  });
}

void TransferFileWriter::account(std::string_view fields, double amount) {
  out_.writeMade([&](std::string& bytes) {
    bytes += fields;
    appendAmount(bytes, amount);
    bytes += "\r\n";
  });
}

namespace {

// Reads the sections of `text`, which `kept` holds for as long as the sections are kept: their
// lines are views of it.
TransferSections parseKeptText(std::shared_ptr<const void> kept, std::string_view text) {
  std::vector<TransferSection> sections;
  std::string_view body = text;
  body = body.substr(0, body.find('\x1A'));  // Ctrl-Z ends a DOS text file
  LineFields fields;
  size_t lineNo = 0;
  // The next CR and the next LF, each looked for again only once the reading is past it: every
  // byte is looked at once for each, whatever the lines end in.
  size_t nextCr = body.find('\r');
  size_t nextLf = body.find('\n');
  for (size_t at = 0; at < body.size();) {
    if (nextCr < at) nextCr = body.find('\r', at);
    if (nextLf < at) nextLf = body.find('\n', at);
    const size_t end = std::min({nextCr, nextLf, body.size()});
    const std::string_view line = body.substr(at, end - at);
    at = end;
    if (at < body.size() && body[at] == '\r') ++at;
    if (at < body.size() && body[at] == '\n') ++at;
    ++lineNo;
    if (trimBlanks(line).empty()) continue;

    if (!extractAccountFields(line, fields)) splitFields(line, fields);
    const std::string_view* f = fields.field;
    if (f[0] == "*") {
      if (fields.count != 3)
        notInFormat(err::kInputPastEnd, lineNo, "a header needs a date and a store number");
      // Every day of a transfer has the same accounts: room for as many lines as the last.
      const size_t room = sections.empty() ? 0 : sections.back().lines.size();
      sections.push_back({std::string(f[1]), std::string(f[2]), {}});
      sections.back().lines.reserve(room);
      continue;
    }
    if (sections.empty()) notInFormat(err::kInputPastEnd, lineNo, "account line before a header");
    if (fields.count != 4)
      notInFormat(err::kInputPastEnd, lineNo, "an account line needs four fields");
    const std::string_view amount = trimBlanks(f[3]);
    if (!isNumberText(amount))
      notInFormat(err::kTypeMismatch, lineNo,
                  "amount \"" + std::string(f[3]) + "\" is not a number");
    sections.back().lines.push_back({f[0], f[1], f[2], val(amount)});
  }
  return TransferSections(std::move(kept), std::move(sections));
}

}  // namespace

TransferSections parseTransferText(std::string text) {
  auto kept = std::make_shared<const std::string>(std::move(text));
  const std::string_view body = *kept;
  return parseKeptText(std::move(kept), body);
}

std::optional<TransferSections> loadTransferFile(const std::string& path) {
  {
    RecordFile create;  // the posting program makes sure the file exists before reading it
    create.open(path, 1);
  }
  // Read into memory of its own, not cleared ahead of the read (a large transfer is megabytes).
  auto bytes = std::make_shared<const FileBytes>(readFileBytes(path));
  if (bytes->size() < kMinTransferFileBytes) return std::nullopt;
  const std::string_view text = bytes->view();
  return parseKeptText(std::move(bytes), text);
}

}  // namespace kv
