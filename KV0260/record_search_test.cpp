#include "KV0260/record_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// Keys of records 1..n given as one string per record; records past the end have key "".
struct Keys {
  std::vector<std::string> keys;
  mutable std::vector<long> reads;
  std::string operator()(long n) const {
    reads.push_back(n);
    return n >= 1 && n <= static_cast<long>(keys.size()) ? keys[n - 1] : "";
  }
};

std::vector<std::string> repeat(const std::vector<std::pair<std::string, int>>& runs) {
  std::vector<std::string> out;
  for (const auto& [key, count] : runs) out.insert(out.end(), count, key);
  return out;
}

TEST(RecordSearch, EndsOnTheMatchOrTheLastRecordBelowTheTarget) {
  static const struct {
    const char* name;
    std::vector<std::pair<std::string, int>> runs;
    const char* target;
    long ends;
  } cases[] = {
      {"current day", {{" ", 5}, {"A", 1}, {"Z", 4}}, "A", 6},
      {"current day first", {{"A", 1}, {"Z", 9}}, "A", 1},
      {"current day last", {{" ", 9}, {"A", 1}}, "A", 10},
      {"no current day, all below", {{" ", 10}}, "A", 10},
      {"no current day, all above", {{"Z", 10}}, "A", 1},
      {"no current day, in between", {{" ", 4}, {"Z", 6}}, "A", 4},
      // The ".5" targets sit between two periods and are never found.
      {"end of period 1", {{" 1", 3}, {" 2", 4}, {" 3", 3}}, " 1.5", 3},
      {"end of period 2", {{" 1", 3}, {" 2", 4}, {" 3", 3}}, " 2.5", 7},
      {"end of the last period", {{" 1", 3}, {" 2", 4}, {" 3", 3}}, " 3.5", 10},
      {"no record below the target", {{" 1", 3}, {" 2", 7}}, " 0.5", 1},
      {"two-digit periods", {{" 9", 2}, {"10", 5}, {"11", 3}}, " 9.5", 2},
  };
  for (const auto& c : cases) {
    Keys keys{repeat(c.runs), {}};
    EXPECT_EQ(runRecordSearch(c.target, keys, 1, static_cast<long>(keys.keys.size())), c.ends)
        << c.name;
  }
}

TEST(RecordSearch, StepsOverTheWholeRangeOf450) {
  // Every key below the target: the search climbs to record 450, reading it twice (the step
  // that finds the bounds crossed comes after one more read).
  Keys below{std::vector<std::string>(450, " "), {}};
  EXPECT_EQ(runRecordSearch("A", below), 450);
  EXPECT_EQ(below.reads, (std::vector<long>{225, 338, 394, 422, 436, 443, 447, 449, 450, 450}));

  // Every key above: down to record 1 (a middle of 0 becomes 1).
  Keys above{std::vector<std::string>(450, "Z"), {}};
  EXPECT_EQ(runRecordSearch("A", above), 1);
  EXPECT_EQ(above.reads, (std::vector<long>{225, 112, 56, 28, 14, 7, 3, 1, 1}));

  // A match in the middle is read once.
  Keys middle{repeat({{" ", 224}, {"A", 1}, {"Z", 225}}), {}};
  EXPECT_EQ(runRecordSearch("A", middle), 225);
  EXPECT_EQ(middle.reads, std::vector<long>{225});
}

TEST(RecordSearch, ComparesBytesUnsigned) {
  // Keys are compared as plain bytes: 0xE0 sorts above "A", "\0" below it.
  Keys keys{{std::string(1, '\0'), "A", std::string(1, '\xE0')}, {}};
  EXPECT_EQ(runRecordSearch("A", keys, 1, 3), 2);
  Keys high{{std::string(1, '\xE0'), std::string(1, '\xE0'), std::string(1, '\xE0')}, {}};
  EXPECT_EQ(runRecordSearch("A", high, 1, 3), 1);
}

}  // namespace
}  // namespace kv
