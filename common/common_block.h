// The common block: the one record of shared state that the main menu hands to a program and
// that every program hands on to the next. Fields of the programs outside the suite are kept
// in place, byte for byte.
//
// File form: one field per line, "Name=Value", in the block's order. Bytes below 0x20, from
// 0x7F up, and the backslash are written "\xHH"; everything else as itself. Number fields hold
// a decimal number (single precision).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

class CommonBlock {
 public:
  CommonBlock();

  // Fields the suite reads or writes, in the block's order.
  std::string EntryCode;
  std::string ProgRev;
  float MenuStarted = 0;
  std::string KeyExit;
  std::string KeyHelp;
  float MenuFunc = 0;
  std::string DataPath;
  std::string AcctPath;
  std::string ProgPath;
  float ColorFg = 7;
  float ColorBg = 0;
  float ColorRevFg = 0;
  float ColorRevBg = 7;
  float ColorWinFg = 0;
  float ColorWinBg = 0;
  float ColorFrameFg = 0;
  float ColorFrameBg = 0;
  std::string StoreNo;
  std::string StoreName;
  float StoreRec = 0;
  float HelpScreenNo = 0;
  std::string BrandCode;
  std::string HistoryMode;
  std::string PrinterCodes;
  std::string ReviewStatus;
  std::string OptionFlags;
  std::string ChainName;
  std::string ReturnProg;
  std::string OrderPark[14];
  std::string PrinterSetup;

  /// Reads the block from its file form. Throws CommonBlockError naming the line of a corrupt
  /// entry. Fields missing from the text keep their defaults and are written in their place.
  void parse(const std::string& text);
  /// The file form: every field in order, unknown fields where they were, unchanged values
  /// exactly as they were read.
  std::string serialize() const;

  /// Loads from a file; a missing file leaves the empty block (MenuStarted 0).
  void load(const std::string& path);
  /// Writes the block to a file (whole-file replacement).
  void save(const std::string& path) const;

  /// Text field by name, for generic callers (tests, the main menu); nullptr when unknown or
  /// a number field.
  std::string* text(const std::string& name);
  float* number(const std::string& name);

 private:
  struct Entry {
    std::string name;
    int known = -1;      // index into the field table, -1 for a field of an outside program
    std::string raw;     // the value exactly as read (escaped form)
    std::string loaded;  // decoded value as read (text fields) or its number text
  };
  std::vector<Entry> entries_;
  bool crlf_ = false;  // the file came with CR LF line ends; keep them
};

class CommonBlockError : public std::runtime_error {
 public:
  CommonBlockError(int line, const std::string& what)
      : std::runtime_error("common block line " + std::to_string(line) + ": " + what),
        line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

/// Escapes a value for the file form; unescape reverses it (returns false on a bad escape).
std::string escapeCommonValue(const std::string& value);
bool unescapeCommonValue(const std::string& raw, std::string& value);

/// The common block of the running program.
inline CommonBlock common;

}  // namespace kv
