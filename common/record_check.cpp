#include "common/record_check.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "common/btrieve.h"
#include "common/paths.h"

namespace kv::bt {

int quickCheck(const std::string& name, std::string* why) {
  const std::string path = paths::resolve(paths::toPosix(name));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return status::kOk;
  sqlite3* db = nullptr;
  // Opened for writing, as the posting will: a journal a stopped program left is played back
  // first, and the pages are checked as the posting finds them.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string answer;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    const int step = rc == SQLITE_OK ? sqlite3_step(check) : rc;
    if (step == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    } else {
      answer = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if ((step & 0xFF) == SQLITE_NOTADB) {
      sqlite3_close(db);
      return status::kOk;  // not one of the record manager's files at all: the open says so
    }
    if ((step & 0xFF) == SQLITE_BUSY || (step & 0xFF) == SQLITE_LOCKED) {
      sqlite3_close(db);
      if (why != nullptr) *why = answer;
      return status::kFileInUse;  // another program holds it: not damaged, only in use
    }
  } else {
    answer = db != nullptr ? sqlite3_errmsg(db) : "cannot be opened";
  }
  sqlite3_close(db);
  if (answer == "ok") return status::kOk;
  if (why != nullptr) *why = answer;
  return status::kIoError;
}

}  // namespace kv::bt
