// The binary search of the daily financial file that finds the current business day and the
// first day of the previous accounting period. It walks one step per call, exactly as the
// extract always has, so that the record it ends on is the same for every file, including files
// whose keys are not in the order the search expects.
#pragma once

#include <string>
#include <utility>

namespace kv {

/// One search over records lo..hi for `target`. The caller reads record `rec` after every step
/// that leaves `done` false and passes that record's key to the next step.
struct RecordSearch {
  explicit RecordSearch(std::string searchTarget, long first = 1, long last = 450)
      : target(std::move(searchTarget)), lo(first), hi(last) {}

  std::string target;
  long lo;
  long hi;
  long rec = 0;  // 0 before the first step
  bool done = false;

  /// One step. The first step only picks the middle record; every later one compares the target
  /// with `key`, the key of record `rec` (plain byte order): equal ends the search on `rec`,
  /// otherwise the bounds close in and `rec` moves to the middle of what is left (1 when that
  /// gives 0). A step that finds the bounds crossed ends the search.
  void step(const std::string& key) {
    if (rec == 0) {
      rec = (lo + hi) / 2;
      return;
    }
    if (lo > hi) {
      done = true;
      return;
    }
    const int order = target.compare(key);
    if (order == 0) {
      done = true;
      return;
    }
    if (order > 0) {
      lo = rec + 1;
    } else {
      hi = rec - 1;
    }
    rec = (lo + hi) / 2;
    if (rec == 0) rec = 1;
  }
};

/// Runs a search to its end, `keyOf(n)` giving the key of record n. Returns the record it ends
/// on: the record whose key equals the target, or, when none does, the last record whose key
/// sorts below it (record 1 when none does).
template <class KeyOf>
long runRecordSearch(const std::string& target, KeyOf&& keyOf, long first = 1, long last = 450) {
  RecordSearch search(target, first, last);
  search.step("");
  while (!search.done) search.step(keyOf(search.rec));
  return search.rec;
}

}  // namespace kv
