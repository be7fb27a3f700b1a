#include "common/btrieve_errors.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/paths.h"

namespace kv {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

/// Reads the message file's fields the way the old data-file input did: numbers end at a blank,
/// comma or line end; texts at a comma or line end, or run between quotes.
class FieldReader {
 public:
  explicit FieldReader(std::string text) : t_(std::move(text)) {
    size_t eof = t_.find('\x1a');  // end-of-file mark of files written on a PC
    if (eof != std::string::npos) t_.resize(eof);
  }

  bool number(double* value) {
    while (i_ < t_.size() && isBlankOrEnd(t_[i_])) ++i_;
    if (i_ >= t_.size()) return false;
    size_t start = i_;
    while (i_ < t_.size() && t_[i_] != ',' && !isBlankOrEnd(t_[i_])) ++i_;
    *value = std::strtod(t_.substr(start, i_ - start).c_str(), nullptr);
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    endField();
    return true;
  }

  bool text(std::string* value) {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    if (i_ >= t_.size()) return false;
    value->clear();
    if (t_[i_] == '"') {
      size_t close = t_.find('"', i_ + 1);
      if (close == std::string::npos) close = t_.size();
      *value = t_.substr(i_ + 1, close - i_ - 1);
      i_ = close + 1;
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n') ++i_;
    } else {
      size_t start = i_;
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n') ++i_;
      *value = t_.substr(start, i_ - start);
      while (!value->empty() && (value->back() == ' ' || value->back() == '\t')) value->pop_back();
    }
    endField();
    return true;
  }

 private:
  static bool isBlankOrEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void endField() {
    if (i_ >= t_.size()) return;
    if (t_[i_] == ',') {
      ++i_;
    } else if (t_[i_] == '\r') {
      ++i_;
      if (i_ < t_.size() && t_[i_] == '\n') ++i_;
    } else if (t_[i_] == '\n') {
      ++i_;
    }
  }
  std::string t_;
  size_t i_ = 0;
};

/// A whole number as the system writes it in a text: a leading blank, or the minus sign.
std::string numberText(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace

std::string btrieveErrorText(int status, const std::string& errorsFile) {
  const std::string path = paths::resolve(paths::toPosix(errorsFile));
  if (!exists(path)) {
    std::ofstream create(path, std::ios::binary);  // the file is made empty the first time
  }
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FieldReader reader(std::move(content));
  double number = 0;
  std::string text;
  while (reader.number(&number)) {
    if (!reader.text(&text)) text.clear();
    if (number == status) return text;
    if (number == 99) break;
  }
  // Also at the end of the file: an empty or short message file must not stop the display.
  return "Not Found";
}

BtrieveFatalScreen btrieveFatalScreen(int status, int opCode, const std::string& errorsFile) {
  BtrieveFatalScreen screen;
  screen.message = btrieveErrorText(status, errorsFile) + " Operation=" + numberText(opCode) +
                   " Error=" + numberText(status);
  return screen;
}

void btrieveFatalStatus(Btrieve& bt, int status, int opCode,
                        const std::function<void(const BtrieveFatalScreen&)>& showAndWait,
                        const std::string& errorsFile) {
  const BtrieveFatalScreen screen = btrieveFatalScreen(status, opCode, errorsFile);
  if (showAndWait) showAndWait(screen);
  bt.closeAll();
}

}  // namespace kv
