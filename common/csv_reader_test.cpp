/*
 * Checks the CSV code against tables of literal inputs and the exact results expected. The
 * readAll() helper runs a Reader until it stops, so the same loop serves the tests of good records
 * and of refused ones. Decoding is tested apart from the Reader, on raw bytes, and header keys on
 * single names.
 */
#include "common/csv_reader.h"

#include <gtest/gtest.h>

namespace kv::csv {
namespace {

std::vector<std::vector<std::string>> readAll(std::string_view text, std::string* error = nullptr,
                                              int* line = nullptr, int* field = nullptr) {
  Reader r(text);
  std::vector<std::vector<std::string>> records;
  // next() reuses these strings, so each record is copied into the result before the following
  // call.
  std::vector<std::string> fields;
  while (r.next(&fields)) records.push_back(fields);
  // next() returns false at the end of the text and at a malformed record alike; only error()
  // tells the two apart.
  if (error) *error = r.error();
  if (line) *line = r.line();
  if (field) *field = r.errorField();
  return records;
}

TEST(CsvReader, RecordsAsRfc4180HasThem) {
  using Records = std::vector<std::vector<std::string>>;
  static const struct {
    const char* text;
    Records records;
  } cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},  // LF, no line end after the last record
      {"\"x, y\",\"say \"\"hi\"\"\",\n", {{"x, y", "say \"hi\"", ""}}},
      {"\"two\r\nlines\",z\n", {{"two\r\nlines", "z"}}},
      {"a,,\n\n\n b ,\"\"\n", {{"a", "", ""}, {" b ", ""}}},  // blank lines are no records
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(readAll(c.text), c.records) << c.text;
}

TEST(CsvReader, AMalformedRecordNamesItsLineAndField) {
  static const struct {
    const char* text;
    int line, field;
    const char* error;
  } cases[] = {
      {"a,b\n1,x\"y\n", 2, 2, "a quote inside a field that is not quoted"},
      {"a\n\"q\"x,2\n", 2, 1, "text after the closing quote of a field"},
      {"a,b\n\"multi\nline\",ok\n3,\"open\n", 4, 2,
       "a quoted field is not closed before the end of the file"},
  };
  for (const auto& c : cases) {
    std::string error;
    int line = 0, field = 0;
    readAll(c.text, &error, &line, &field);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(field, c.field) << c.text;
  }
}

// The count is of characters, not bytes: the euro sign's three UTF-8 bytes give one "?". The
// byte-order mark has a literal of its own because the C after it would be taken as one more hex
// digit.
TEST(CsvDecode, Utf8AndWindows1252BecomeCodePage437) {
  static const struct {
    std::string bytes;
    std::string cp437;
    bool windows1252;
    long replaced;
  } cases[] = {
      {"plain", "plain", false, 0},
      {"\xEF\xBB\xBF" "Caf\xC3\xA9", "Caf\x82", false, 0},  // byte-order mark dropped
      {"Caf\xE9 \x80", "Caf\x82 ?", true, 1},                // é as 1252; the euro sign is not in 437
      {"\xE2\x82\xAC 5", "? 5", false, 1},                   // the euro sign as UTF-8
      {"Jalape\xF1o \x81", "Jalape\xA4o ?", true, 1},        // 0x81 is undefined in 1252
      {"\xC3", "?", true, 1},  // a cut sequence is no UTF-8: Windows-1252's Ã, not in 437
  };
  for (const auto& c : cases) {
    const Text t = decode(c.bytes);
    EXPECT_EQ(t.windows1252, c.windows1252) << c.bytes;
    EXPECT_EQ(t.replaced, c.replaced) << c.bytes;
    EXPECT_EQ(t.cp437, c.cp437) << c.bytes;
  }
}

TEST(CsvHeaderKey, BlanksAroundDroppedLettersUpperCased) {
  EXPECT_EQ(headerKey("  Receipt Number\t"), "RECEIPT NUMBER");
  EXPECT_EQ(headerKey(""), "");
  EXPECT_EQ(headerKey("   "), "");
}

}  // namespace
}  // namespace kv::csv
