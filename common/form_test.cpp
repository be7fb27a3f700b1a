/*
 * Drives runForm with scripted keys and checks its result and the path it took. The fixture's
 * fields log every answer in `asked` and keep typed text in `values`, which the tests then
 * compare.
 */
#include "common/form.h"

#include <gtest/gtest.h>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

class FormTest : public testing::UiTest {
 protected:
  // Three fields of two characters on rows 5-7; each taken text is kept, an "X" refused.
  std::vector<FormField> fields() {
    std::vector<FormField> out;
    for (int i = 0; i < 3; ++i) {
      // `i` is captured by value because this runs after the loop has ended; logging before the
      // refusal makes a refused answer count too.
      out.push_back({{.row = 5 + i, .col = 10, .length = 2}, [this, i](const Answer& a) {
                       asked.push_back(i);
                       if (a.text == "X") {
                         refuse(a);
                         return FormStep::again();
                       }
                       if (a.typed()) values[i] = a.text;
                       return usualStep(a);
                     }});
    }
    return out;
  }
  std::vector<int> asked;
  std::string values[3];
};

TEST_F(FormTest, MovesForwardBackAndAgain) {
  // "abcd" fills fields 0 and 1 without Enter; two <Left> lead from field 2 back to 0, where X is
  // refused and EF then replaces AB.
  keys("abcd<Left><Left>x<Enter><Esc>ef<Enter>gh");
  EXPECT_TRUE(runForm(fields()));
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 1, 0, 0, 1, 2}));
  EXPECT_EQ(values[0], "EF");
  EXPECT_EQ(values[1], "CD");  // an empty entry kept it
  EXPECT_EQ(values[2], "GH");
}

TEST_F(FormTest, FirstFieldBackAndLeaving) {
  keys("<Left>ab<F1>");
  EXPECT_FALSE(runForm(fields()));  // back from the first stays, F1 leaves
  EXPECT_EQ(asked, (std::vector<int>{0, 0, 1}));

  asked.clear();
  keys("<Left>");
  EXPECT_FALSE(runForm(fields(), FirstFieldBack::kLeave));
  EXPECT_EQ(asked, (std::vector<int>{0}));

  asked.clear();
  keys("ab");
  EXPECT_TRUE(runForm(fields(), FirstFieldBack::kStay, 2));  // a form may start further on
  EXPECT_EQ(asked, (std::vector<int>{2}));
}

TEST_F(FormTest, StepsToAFieldAndFinishesEarly) {
  int before = 0;
  std::vector<FormField> f = {
      {{.row = 5, .col = 1, .length = 1},
       [](const Answer& a) { return a.typed() ? FormStep::finish() : FormStep::next(); },
       [&before] { ++before; }},
      {{.row = 6, .col = 1, .length = 1},
       [](const Answer& a) { return a.back() ? FormStep::goTo(0) : FormStep::next(); }},
  };
  // <Enter> goes on to field 1, <Left> jumps back to 0, and "y" finishes there with field 1 still
  // ahead.
  keys("<Enter><Left>y");
  EXPECT_TRUE(runForm(f));
  EXPECT_EQ(before, 2);
  EXPECT_EQ(fake().waits.size(), 3u);
}

}  // namespace
}  // namespace kv
