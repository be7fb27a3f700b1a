#include "formats/gl_transfer.h"

#include <algorithm>
#include <cmath>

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

TransferAccountFile openTransferAccountFile(const Installation& inst) {
  return openTypedFile<TransferAccountDef>(transferAccountLayout(), inst);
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

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

[[noreturn]] void notInFormat(int error, size_t lineNo, const std::string& why) {
  throw RunError(error, 0, "transfer file line " + std::to_string(lineNo) + ": " + why);
}

std::string_view trimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

/// The comma-separated fields of one line, into `fields` (views of the line; a list kept
/// between lines, so that reading a file makes no list per line).
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string_view value;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        value = line.substr(i + 1);
        i = line.size();
      } else {
        value = line.substr(i + 1, close - i - 1);
        i = close + 1;
      }
      // Whatever stands between the closing quote and the next comma is not part of the field.
      const size_t comma = line.find(',', i);
      i = comma == std::string_view::npos ? line.size() : comma;
    } else {
      const size_t comma = line.find(',', i);
      const size_t end = comma == std::string_view::npos ? line.size() : comma;
      value = trimBlanks(line.substr(i, end - i));
      i = end;
    }
    fields.push_back(value);
    if (i >= line.size()) break;
    ++i;  // past the comma: another field follows, empty if the line ends here
  }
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
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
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

std::string transferHeaderLine(const std::string& date, const std::string& storeNo) {
  return quoted("*") + "," + quoted(date) + "," + quoted(storeNo);
}

std::string transferAccountLine(const std::string& description, const std::string& side,
                                const std::string& account, double amount) {
  // Built in one string: the extract writes a line per account and day.
  std::string line;
  line.reserve(64);
  auto field = [&line](const std::string& text, size_t width) {
    const size_t n = std::min(width, text.size());
    line += '"';
    line.append(text, 0, n);
    line.append(width - n, ' ');
    line += "\",";
  };
  field(description, 20);
  field(side, 1);
  field(account, 10);
  line += plainPrintDouble(amount);
  return line;
}

std::vector<TransferSection> parseTransferText(const std::string& text) {
  std::vector<TransferSection> sections;
  std::string_view body = text;
  body = body.substr(0, body.find('\x1A'));  // Ctrl-Z ends a DOS text file
  std::vector<std::string_view> fields;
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
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;

    splitFields(line, fields);
    if (fields[0] == "*") {
      if (fields.size() != 3)
        notInFormat(err::kInputPastEnd, lineNo, "a header needs a date and a store number");
      // Every day of a transfer has the same accounts: room for as many lines as the last.
      const size_t room = sections.empty() ? 0 : sections.back().lines.size();
      sections.push_back({std::string(fields[1]), std::string(fields[2]), {}});
      sections.back().lines.reserve(room);
      continue;
    }
    if (sections.empty()) notInFormat(err::kInputPastEnd, lineNo, "account line before a header");
    if (fields.size() != 4)
      notInFormat(err::kInputPastEnd, lineNo, "an account line needs four fields");
    const std::string_view amount = trimBlanks(fields[3]);
    if (!isNumberText(amount))
      notInFormat(err::kTypeMismatch, lineNo,
                  "amount \"" + std::string(fields[3]) + "\" is not a number");
    sections.back().lines.push_back(
        {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), val(amount)});
  }
  return sections;
}

std::optional<std::vector<TransferSection>> loadTransferFile(const std::string& path) {
  {
    RecordFile create;  // the posting program makes sure the file exists before reading it
    create.open(path, 1);
  }
  const std::string text = readWholeFile(path);
  if (text.size() < kMinTransferFileBytes) return std::nullopt;
  return parseTransferText(text);
}

}  // namespace kv
