// The tty backend on a real terminal: programs run in a detached terminal multiplexer session
// (tmux) of 80 x 25 under several TERM values; the test reads the pane back as text and as
// escape sequences, sends keys, resizes the window and watches the bytes the program writes.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario.h"

namespace kvtest {
namespace {

bool tmuxInstalled() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Polls until `done`; the limit only matters when something is wrong, so it is generous enough
// for a loaded machine running sanitized builds.
bool waitUntil(const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size()))
    s.replace(i, from.size(), to);
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every parameter of every SGR sequence (ESC [ ... m) in the text.
std::set<std::string> sgrParameters(const std::string& text) {
  std::set<std::string> params;
  for (size_t i = text.find("\x1b["); i != std::string::npos; i = text.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';'))
      ++j;
    if (j >= text.size() || text[j] != 'm') continue;
    std::string body = text.substr(i + 2, j - i - 2);
    size_t start = 0;
    for (;;) {
      size_t semi = body.find(';', start);
      params.insert(body.substr(start, semi - start));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
  }
  return params;
}

// One program run in its own tmux server (its socket in the scenario directory). The pane runs a
// small script that waits for the test to start watching the output, notes the terminal modes, runs
// the program in the scenario directory (recording its pid, stderr and exit status; an error log or
// printer spool lands there too), notes the modes again and then stays, so that the last picture
// can be read after the program ended.
class PaneRun {
 public:
  struct Options {
    std::string term = "xterm-256color";
    std::string program = "kvframe_probe";
    std::string extraEnv = "";  // "NAME=value ..." for env
    int cols = 80;
    int rows = 25;
    bool next = true;           // KV_NEXT set: hand-overs are written down instead of carried out
    bool ignoreHangUp = false;  // the program starts with SIGHUP ignored, as under nohup
  };

  PaneRun(Scenario& s, const Options& o) : s_(s), socket_((s.dir / "tmux.sock").string()) {
    s.common.save((s.dir / "COMMON.BLK").string());
    std::string dir = s.dir.string();
    std::string env = "env -u KV_KEYS -u KV_SCREEN -u KV_NEXT TERM=" + o.term +
                      " KV_COMMON=" + dir + "/COMMON.BLK " +
                      (o.next ? "KV_NEXT=" + dir + "/next.txt " : "") + o.extraEnv + " ";
    std::string script = R"(cd {DIR}
while [ ! -e {DIR}/go ]; do sleep 0.02; done
stty -g > {DIR}/stty.before
sh -c '{TRAP}echo $$ > {DIR}/pid; exec "$@"' sh {ENV} {PROGRAM} 2> {DIR}/err
echo $? > {DIR}/status
stty -g > {DIR}/stty.tmp && mv {DIR}/stty.tmp {DIR}/stty.after
exec sleep 120
)";
    replaceAll(script, "{TRAP}", o.ignoreHangUp ? "trap \"\" HUP; " : "");
    replaceAll(script, "{ENV}", env);
    replaceAll(script, "{PROGRAM}", std::string(KV_BIN_DIR) + "/" + o.program);
    replaceAll(script, "{DIR}", dir);
    writeFile(s.dir / "run.sh", script);
    tmux("new-session -d -s kv -x " + std::to_string(o.cols) + " -y " + std::to_string(o.rows) +
         " 'sh " + dir + "/run.sh'");
    tmux("pipe-pane -t kv -o 'cat > " + dir + "/output.raw'");
    writeFile(s.dir / "go", "");
  }
  ~PaneRun() { tmux("kill-server"); }

  bool tmux(const std::string& args) const {
    return std::system(
               ("tmux -u -S " + socket_ + " -f /dev/null " + args + " >/dev/null 2>&1").c_str()) ==
           0;
  }
  void keys(const std::string& names) const { tmux("send-keys -t kv " + names); }

  /// The pane's rows as text (trailing blanks kept).
  std::vector<std::string> rows() const {
    return Scenario::lines(
        commandOutput("tmux -u -S " + socket_ + " -f /dev/null capture-pane -p -N -t kv"));
  }
  std::string row(int r) const {
    auto all = rows();
    return r >= 1 && r <= static_cast<int>(all.size()) ? all[r - 1] : "";
  }
  /// The pane with its colour and video attributes as escape sequences.
  std::string withEscapes() const {
    return commandOutput("tmux -u -S " + socket_ + " -f /dev/null capture-pane -p -e -t kv");
  }
  /// Whether row `r` (0: any row) shows the text.
  bool shows(int r, const std::string& text) const {
    if (r > 0) return row(r).find(text) != std::string::npos;
    for (const std::string& line : rows())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  bool waitForText(int r, const std::string& text) const {
    return waitUntil([&] { return shows(r, text); });
  }
  /// Waits for the program to end; its exit status, or -1 when it did not end in time.
  int status() const {
    if (!waitUntil([&] { return fs::exists(s_.dir / "stty.after"); })) return -1;
    return std::stoi("0" + readFile(s_.dir / "status"));
  }
  pid_t pid() const {
    waitUntil([&] { return !readFile(s_.dir / "pid").empty(); });
    return static_cast<pid_t>(std::stol("0" + readFile(s_.dir / "pid")));
  }
  std::string errors() const { return readFile(s_.dir / "err"); }
  /// A value of the pane that tmux knows by name, such as "#{cursor_x}".
  std::string display(const std::string& format) const {
    std::string out =
        commandOutput("tmux -u -S " + socket_ + " -f /dev/null display -p -t kv '" + format + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string output() const { return readFile(s_.dir / "output.raw"); }
  bool modesRestored() const {
    std::string before = readFile(s_.dir / "stty.before");
    return !before.empty() && before == readFile(s_.dir / "stty.after");
  }

 private:
  Scenario& s_;
  std::string socket_;
};

#define REQUIRE_TMUX() \
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed"

// The probe's screens as the script backend shows them: at its key wait, and after F1.
struct ProbeScreens {
  std::vector<std::string> waiting;
  std::vector<std::string> afterExit;
};
const ProbeScreens& probeScreens() {
  static const ProbeScreens screens = [] {
    ProbeScreens p;
    Scenario s;
    EXPECT_EQ(s.run("kvframe_probe", ""), 3);
    p.waiting = s.screen();
    EXPECT_EQ(s.run("kvframe_probe", "<F1>"), 0);
    EXPECT_EQ(s.next(), "KV0000");
    p.afterExit = s.screen();
    return p;
  }();
  return screens;
}

void expectSameScreen(const std::vector<std::string>& expected, const PaneRun& pane,
                      const std::string& what) {
  auto shown = pane.rows();
  ASSERT_GE(shown.size(), 25u) << what;
  ASSERT_EQ(expected.size(), 25u) << what;
  for (int r = 0; r < 25; ++r)
    EXPECT_EQ(rtrim(shown[r]), rtrim(expected[r])) << what << ", row " << r + 1;
}

struct TermCase {
  const char* term;
  const char* locale;       // LC_ALL for the program ("" = as inherited)
  const char* brightParam;  // how bright white shows: its own colour, or bold
};
const TermCase kTerms[] = {
    {"xterm-256color", "", "97"},
    {"tmux-256color", "", "97"},
    {"screen", "", "1"},
    {"linux", "C", "1"},  // no UTF-8 locale: the backend switches to C.UTF-8 itself
};

void PrintTo(const TermCase& t, std::ostream* os) {
  *os << t.term;
}

std::string localeEnv(const TermCase& t) {
  return *t.locale ? std::string("LC_ALL=") + t.locale : "";
}

class TtyTerm : public ::testing::TestWithParam<TermCase> {};

INSTANTIATE_TEST_SUITE_P(Terms, TtyTerm, ::testing::ValuesIn(kTerms), [](const auto& info) {
  std::string name = info.param.term;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST_P(TtyTerm, ProbeShowsItsScreenAndLeavesWithTheStandardExit) {
  REQUIRE_TMUX();
  const ProbeScreens& expected = probeScreens();
  Scenario s;
  PaneRun pane(s, {.term = GetParam().term, .extraEnv = localeEnv(GetParam())});
  ASSERT_TRUE(pane.waitForText(0, "Press Enter to go on, F1 to leave")) << pane.errors();
  EXPECT_NE(pane.row(1).find("FRAME PROBE"), std::string::npos);
  EXPECT_TRUE(pane.shows(0, "╔═══") && pane.shows(0, "═╗") && pane.shows(0, "╚═══"));
  expectSameScreen(expected.waiting, pane, "at the key wait");

  // Normal colours 7 on 1 (blue background: curses colour 4, never 1 which is red) and the
  // title in reverse, 0 on 7.
  std::set<std::string> params = sgrParameters(pane.withEscapes());
  EXPECT_TRUE(params.count("44")) << "blue background";
  EXPECT_FALSE(params.count("41")) << "red instead of blue";
  EXPECT_TRUE(params.count("30") && params.count("47")) << "title in black on white";

  pane.keys("F1");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(pane.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│");
  expectSameScreen(expected.afterExit, pane, "after the program ended");
  // The wait mark is bright and blinking; the last picture stays on the terminal and the
  // terminal modes are back as they were.
  auto escapedRows = Scenario::lines(pane.withEscapes());
  ASSERT_GE(escapedRows.size(), 25u);
  std::set<std::string> waitParams = sgrParameters(escapedRows[24]);
  EXPECT_TRUE(waitParams.count("5")) << "blinking";
  EXPECT_TRUE(waitParams.count(GetParam().brightParam)) << "bright";
  EXPECT_TRUE(pane.modesRestored());
  EXPECT_EQ(pane.output().find("\x1b[?1049"), std::string::npos) << "alternate screen used";
}

TEST_P(TtyTerm, KeysArriveAsTheSuitesKeyStrings) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.term = GetParam().term,
                   .program = "kvkeyecho",
                   .extraEnv = localeEnv(GetParam()),
                   .next = false});
  ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
  // Tmux sends the keys as the terminals do: cursor keys in application or normal form, F1 as
  // ESC O P also where the terminal description knows another string for it.
  pane.keys("Up Down Left Right PPage NPage Home End F1 F2 BSpace Enter C-h Tab a Z é");
  ASSERT_TRUE(pane.waitForText(18, "82")) << pane.row(18);
  // "P" pauses a second; a key typed meanwhile arrives after it. After "Q" the key is polled.
  pane.keys("P");
  ASSERT_TRUE(pane.waitForText(19, "50"));  // shown as the pause begins
  pane.keys("x Q");
  ASSERT_TRUE(pane.waitForText(21, "51"));  // shown as the polling begins
  pane.keys("y");
  ASSERT_TRUE(pane.waitForText(22, "poll")) << pane.row(22);
  pane.keys("Escape");  // Esc alone: arrives as Esc once the short escape delay is over
  EXPECT_EQ(pane.status(), 0) << pane.errors();

  const char* const expected[] = {
      "00 48", "00 50", "00 4B", "00 4D",   "00 49", "00 51", "00 47", "00 4F",
      "00 3B", "00 3C", "08",    "0D",      "08",    "09",    "61",    "5A",
      "82",  // é typed as UTF-8 becomes code page 437 0x82
      "50",    "78",    "51",    "poll 79", "1B",
  };
  auto shown = pane.rows();
  ASSERT_GE(shown.size(), 25u);
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(rtrim(shown[i + 1]), expected[i]) << "key " << i + 1;
  EXPECT_EQ(rtrim(shown[std::size(expected) + 1]), "");
  EXPECT_TRUE(pane.modesRestored());
}

// A hand-over starts the next program in the same terminal: neither program may clear the
// terminal or switch to the alternate screen, so the user never sees an empty screen between
// them. The main menu here is a script that notes its start and runs the probe again.
TEST_P(TtyTerm, HandOverNeitherClearsNorSwitchesScreens) {
  REQUIRE_TMUX();
  Scenario s;
  fs::create_directories(s.dir / "prog");
  s.common.ProgPath = (s.dir / "prog").string() + "/";
  writeFile(s.dir / "prog" / "KV0000", "#!/bin/sh\ntouch " + (s.dir / "second").string() +
                                           "\nKV_NEXT=" + (s.dir / "next.txt").string() +
                                           " exec " KV_BIN_DIR "/kvframe_probe\n");
  fs::permissions(s.dir / "prog" / "KV0000", fs::perms::owner_all);
  PaneRun pane(s, {.term = GetParam().term, .extraEnv = localeEnv(GetParam()), .next = false});
  ASSERT_TRUE(pane.waitForText(0, "Press Enter to go on")) << pane.errors();
  pane.keys("F1");
  ASSERT_TRUE(waitUntil([&] { return fs::exists(s.dir / "second"); })) << pane.errors();
  // The second probe repaints over the first one's last picture (the wait mark goes).
  ASSERT_TRUE(waitUntil([&] {
    return pane.row(25).find("WAIT") == std::string::npos && pane.shows(0, "Press Enter");
  }));
  expectSameScreen(probeScreens().waiting, pane, "second program");
  pane.keys("Enter");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
  EXPECT_EQ(s.next(), "kv0261");

  std::string out = pane.output();
  EXPECT_FALSE(out.empty());
  for (const char* forbidden : {"\x1b[?1049", "\x1b[?47", "\x1b[2J", "\x1b[H\x1b[J"})
    EXPECT_EQ(out.find(forbidden), std::string::npos)
        << "terminal cleared or switched: " << forbidden + 1;
  EXPECT_TRUE(pane.modesRestored());
}

// The graphic state (colours, bold, blinking) of every cell of a pane captured with its escape
// sequences, row by row; an SGR sequence holds until the next one, across rows.
struct Sgr {
  std::string fg = "39";
  std::string bg = "49";
  bool bold = false;
  bool blink = false;
  bool operator==(const Sgr&) const = default;
};
std::vector<std::vector<Sgr>> cellStates(const std::string& escaped) {
  std::vector<std::vector<Sgr>> rows(1);
  Sgr state;
  for (size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c == '\n') {
      rows.emplace_back();
    } else if (c == '\x1b' && i + 1 < escaped.size() && escaped[i + 1] == '[') {
      size_t end = escaped.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) break;
      if (escaped[end] == 'm') {
        std::vector<std::string> params;
        std::string body = escaped.substr(i + 2, end - i - 2);
        for (size_t start = 0;;) {
          size_t semi = body.find(';', start);
          params.push_back(body.substr(start, semi - start));
          if (semi == std::string::npos) break;
          start = semi + 1;
        }
        for (size_t k = 0; k < params.size(); ++k) {
          const std::string& p = params[k];
          int n = p.empty() ? 0 : std::stoi(p);
          if (n == 0)
            state = Sgr{};
          else if (n == 1)
            state.bold = true;
          else if (n == 22)
            state.bold = false;
          else if (n == 5)
            state.blink = true;
          else if (n == 25)
            state.blink = false;
          else if ((n >= 30 && n <= 37) || n == 39 || (n >= 90 && n <= 97))
            state.fg = p;
          else if ((n >= 40 && n <= 47) || n == 49 || (n >= 100 && n <= 107))
            state.bg = p;
          else if ((n == 38 || n == 48) && k + 2 < params.size() && params[k + 1] == "5") {
            (n == 38 ? state.fg : state.bg) = "5;" + params[k + 2];
            k += 2;
          }
        }
      }
      i = end;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      rows.back().push_back(state);  // one cell per character (UTF-8 continuation bytes skipped)
    }
  }
  return rows;
}

// The real chain on the real terminal: the main menu starts the projection update, which stops
// at once (an empty data folder has no payroll weekday for the store) and hands control back to
// the main menu; F1 there ends the suite. Every hand-over is a real exec in the same terminal.
TEST_P(TtyTerm, MainMenuToAProgramAndBackLeavesTheTerminalAsItWas) {
  REQUIRE_TMUX();
  // The main menu's first picture, as the script backend draws it.
  std::vector<std::string> menuScreen;
  {
    Scenario s;
    ASSERT_EQ(s.run("KV0000", ""), 3);
    menuScreen = s.screen();
  }
  Scenario s;
  ASSERT_EQ(s.common.ProgPath, std::string(KV_BIN_DIR) + "/");
  PaneRun pane(s, {.term = GetParam().term,
                   .program = "KV0000",
                   .extraEnv = localeEnv(GetParam()),
                   .next = false});
  ASSERT_TRUE(pane.waitForText(0, "Main Menu")) << pane.errors();
  ASSERT_TRUE(pane.waitForText(0, " Sales and labor"));
  expectSameScreen(menuScreen, pane, "main menu");
  // No field is being typed: the cursor is not left on the menu's title or bars.
  EXPECT_EQ(pane.display("#{cursor_flag}"), "0");

  pane.keys("Enter Down Enter");  // sales and labor, its second line: the projection update
  const std::string stop =
      "Day to decode payroll not set in the comm. parameters..Press enter to continue";
  ASSERT_TRUE(pane.waitForText(10, stop)) << pane.row(10) << pane.errors();
  EXPECT_EQ(pane.row(10).find(stop), 0u);
  EXPECT_FALSE(pane.shows(0, "Main Menu"));
  pane.keys("Enter");

  // Back in a new main menu, in the job's menu with the bar on the projection update (KV0206's
  // screen gone); F1 there gives the same first picture.
  ASSERT_TRUE(waitUntil([&] {
    return pane.shows(0, "Sales and labor") && pane.shows(0, "Back to the main menu") &&
           !pane.shows(0, "Day to");
  })) << pane.errors();
  ASSERT_TRUE(pane.waitForText(24, "[F1] leave"));
  pane.keys("F1");
  ASSERT_TRUE(waitUntil([&] { return !pane.shows(0, "Back to the main menu"); })) << pane.errors();
  expectSameScreen(menuScreen, pane, "main menu again");

  pane.keys("F1");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
  EXPECT_EQ(pane.errors(), "");
  EXPECT_TRUE(pane.modesRestored());
  // The terminal as the user had it: every cell blank in the terminal's own colours, the
  // cursor at the top left.
  const auto cells = cellStates(pane.withEscapes());
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < cells[r].size(); ++c)
      ASSERT_EQ(cells[r][c], Sgr{}) << "row " << r + 1 << " column " << c + 1;
  for (const std::string& row : pane.rows())
    EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << row;
  EXPECT_EQ(pane.display("#{cursor_x},#{cursor_y}"), "0,0");
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG")) << readFile(s.dir / "KVDELOG");
  EXPECT_EQ(pane.output().find("\x1b[?1049"), std::string::npos) << "alternate screen used";
  // The suite left the main menu's common block behind, the store still in use.
  kv::CommonBlock left;
  left.load((s.dir / "COMMON.BLK").string());
  EXPECT_EQ(left.StoreNo, "001");
  EXPECT_EQ(left.MenuStarted, 2);
}

// Every colour combination of the attribute byte on the real terminal: 16 foregrounds (the bright
// ones as their own colours where the terminal has 16, else bold), 8 backgrounds, blinking.
TEST_P(TtyTerm, EveryAttributeShowsItsColours) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.term = GetParam().term,
                   .program = "kvkeyecho",
                   .extraEnv = localeEnv(GetParam()),
                   .next = false});
  ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
  pane.keys("C");
  ASSERT_TRUE(pane.waitForText(17, "XXXXXXXXXXXXXXXX")) << pane.row(17);
  const bool sixteen = std::string(GetParam().brightParam) == "97";
  const int curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour order in terminal colours
  auto rows = cellStates(pane.withEscapes());
  ASSERT_GE(rows.size(), 17u);
  for (int fg = 0; fg < 16; ++fg) {
    ASSERT_GE(rows[1 + fg].size(), 16u) << "row " << 2 + fg;
    for (int i = 0; i < 16; ++i) {
      int bg = i / 2;
      Sgr expected;
      expected.blink = i % 2 == 1;
      int base = curses[fg & 7];
      if (sixteen) {
        expected.fg = std::to_string((fg < 8 ? 30 : 90) + base);
      } else {
        expected.fg = std::to_string(30 + base);
        expected.bold = fg >= 8;
      }
      expected.bg = std::to_string(40 + curses[bg]);
      // With only 64 colour pairs, white on black is the terminal's own default colours.
      if (!sixteen && (fg & 7) == 7 && bg == 0) expected.fg = "39", expected.bg = "49";
      const Sgr& shown = rows[1 + fg][i];
      EXPECT_EQ(shown, expected) << "foreground " << fg << " background " << bg << " blink "
                                 << expected.blink << ": shown " << shown.fg << "/" << shown.bg
                                 << " bold " << shown.bold << " blink " << shown.blink;
    }
  }
  pane.keys("Escape");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
}

// The cursor stands where the picture puts it and is hidden and shown as the picture says.
TEST_P(TtyTerm, CursorFollowsThePicture) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.term = GetParam().term,
                   .program = "kvkeyecho",
                   .extraEnv = localeEnv(GetParam()),
                   .next = false});
  ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
  const std::string where = "#{cursor_x} #{cursor_y} #{cursor_flag}";
  EXPECT_TRUE(waitUntil([&] { return pane.display(where) == "8 0 1"; })) << pane.display(where);
  pane.keys("V");  // hidden, at row 12 column 40
  EXPECT_TRUE(waitUntil([&] { return pane.display(where) == "39 11 0"; })) << pane.display(where);
  pane.keys("V");
  EXPECT_TRUE(waitUntil([&] { return pane.display(where) == "39 11 1"; })) << pane.display(where);
  pane.keys("Escape");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
  EXPECT_EQ(pane.display("#{cursor_flag}"), "1") << "cursor left hidden";
}

// Processor time (clock ticks) a process has used so far, or -1 when it is gone.
long cpuTicks(pid_t pid) {
  std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::vector<std::string> fields;
  size_t start = paren + 2;
  for (size_t space; (space = stat.find(' ', start)) != std::string::npos; start = space + 1)
    fields.push_back(stat.substr(start, space - start));
  if (fields.size() < 13 || fields[0] == "Z") return -1;  // state, then utime and stime at 12, 13
  return std::stol(fields[11]) + std::stol(fields[12]);
}

// A program waiting for a key, with or without a time limit (the printer-not-ready prompt's
// one-second beat), sleeps: it uses next to no processor time, and a limited wait lasts its time.
TEST(TtySmoke, WaitingForAKeyUsesNoProcessorTime) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.program = "kvkeyecho", .next = false});
  ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
  pid_t pid = pane.pid();
  ASSERT_GT(pid, 0);
  const long hz = sysconf(_SC_CLK_TCK);
  auto ticksOver = [&](double seconds) {
    long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));  // a measuring window
    return cpuTicks(pid) - before;
  };
  EXPECT_LT(ticksOver(1.0), hz / 5) << "busy while waiting for a key";

  auto start = std::chrono::steady_clock::now();
  pane.keys("W");
  ASSERT_TRUE(pane.waitForText(3, "waits 1"));
  EXPECT_LT(ticksOver(1.0), hz / 5) << "busy in a wait with a time limit";
  ASSERT_TRUE(pane.waitForText(3, "waits 4"));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 1.9) << "four half-second waits ran out early";
  pane.keys("a");
  ASSERT_TRUE(pane.waitForText(3, "waited 61")) << pane.row(3);
  pane.keys("Escape");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
}

// A terminal that goes away while the program waits with a time limit (SIGHUP ignored, as under
// nohup) ends the program instead of leaving it spinning through one timed wait after another.
TEST(TtySmoke, ClosedTerminalEndsATimedWait) {
  REQUIRE_TMUX();
  Scenario s;
  pid_t pid = 0;
  {
    // The sanitizers' leak check at the program's exit stops every thread through ptrace,
    // which on a loaded machine takes longer than this test's wait: the test times how soon
    // the program ends, so the check is left to the programs' other runs.
    PaneRun pane(s, {.program = "kvkeyecho",
                     .extraEnv = "ASAN_OPTIONS=detect_leaks=0",
                     .next = false,
                     .ignoreHangUp = true});
    ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
    pid = pane.pid();
    ASSERT_GT(pid, 0);
    pane.keys("W");
    ASSERT_TRUE(pane.waitForText(3, "waits 1"));
  }  // the terminal closes
  bool ended = waitUntil([&] { return cpuTicks(pid) < 0; });
  if (!ended) kill(pid, SIGKILL);
  EXPECT_TRUE(ended) << "still running after its terminal closed";
  EXPECT_EQ(readFile(s.dir / "err"), "keyecho: the terminal was closed\n");
}

TEST(TtySmoke, TooSmallTerminalIsRefusedWithoutTouchingIt) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.cols = 70, .rows = 20});
  EXPECT_EQ(pane.status(), 1);
  EXPECT_EQ(pane.errors(),
            "PROBE: This terminal is 70 x 20; the back office needs at least 80 columns and "
            "25 rows.\n");
  EXPECT_TRUE(pane.modesRestored());
  for (const std::string& r : pane.rows()) EXPECT_EQ(rtrim(r), "");
}

TEST(TtySmoke, ResizeBelowTheScreenShowsANoticeThenRedraws) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {});
  ASSERT_TRUE(pane.waitForText(0, "Press Enter to go on")) << pane.errors();
  pane.tmux("resize-window -t kv -x 70 -y 20");
  ASSERT_TRUE(pane.waitForText(1, "Please make the terminal at least 80 x 25 (now 70 x 20)"))
      << pane.row(1);
  pane.keys("F1");  // not seen by the program: the user cannot see what it would do
  pane.tmux("resize-window -t kv -x 90 -y 30");
  ASSERT_TRUE(pane.waitForText(0, "Press Enter to go on")) << pane.row(1);
  EXPECT_EQ(readFile(s.dir / "status"), "");
  std::vector<std::string> expected = probeScreens().waiting;
  auto shown = pane.rows();
  ASSERT_GE(shown.size(), 26u);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(rtrim(shown[r]), rtrim(expected[r])) << "row " << r + 1;
  EXPECT_EQ(rtrim(shown[25]), "");  // below the screen: blank
  pane.keys("F1");
  EXPECT_EQ(pane.status(), 0);
  EXPECT_EQ(s.next(), "KV0000");
}

// A resize in the middle of a timed pause redraws the screen but neither ends the pause early
// nor loses the key typed during it.
TEST(TtySmoke, ResizeDuringAPauseKeepsThePause) {
  REQUIRE_TMUX();
  Scenario s;
  PaneRun pane(s, {.program = "kvkeyecho", .next = false});
  ASSERT_TRUE(pane.waitForText(1, "KEYECHO")) << pane.errors();
  auto start = std::chrono::steady_clock::now();
  pane.keys("P");
  ASSERT_TRUE(pane.waitForText(2, "50"));
  pane.tmux("resize-window -t kv -x 90 -y 28");
  pane.keys("x");
  ASSERT_TRUE(pane.waitForText(3, "78"));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 0.95) << "the one-second pause ended early";
  EXPECT_EQ(rtrim(pane.row(1)), "KEYECHO");
  EXPECT_EQ(rtrim(pane.row(2)), "50");
  pane.keys("Escape");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
}

// A crash or a kill still gives the terminal back: cooked mode, echo, the picture left.
TEST(TtySmoke, FatalSignalsRestoreTheTerminal) {
  REQUIRE_TMUX();
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    Scenario s;
    PaneRun pane(s, {});
    ASSERT_TRUE(pane.waitForText(0, "Press Enter to go on")) << pane.errors();
    pid_t pid = pane.pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    int status = pane.status();
    // A sanitized build reports the faults itself and exits with status 1.
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE;
    EXPECT_TRUE(status == 128 + sig || (fault && status == 1))
        << "signal " << sig << ": " << status;
    EXPECT_TRUE(pane.modesRestored()) << "signal " << sig;
    EXPECT_NE(pane.row(1).find("FRAME PROBE"), std::string::npos) << "signal " << sig;
  }
}

TEST(TtySmoke, NeedsATerminal) {
  Scenario s;
  s.common.save((s.dir / "COMMON.BLK").string());
  pid_t pid = fork();
  if (pid == 0) {
    FILE* in = std::freopen("/dev/null", "r", stdin);
    FILE* out = std::freopen((s.dir / "out").c_str(), "w", stdout);
    FILE* err = std::freopen((s.dir / "err").c_str(), "w", stderr);
    if (!in || !out || !err) _exit(126);
    unsetenv("KV_KEYS");
    unsetenv("KV_NEXT");
    setenv("KV_COMMON", (s.dir / "COMMON.BLK").c_str(), 1);
    execl(KV_BIN_DIR "/kvframe_probe", "kvframe_probe", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(s.dir / "err"), "PROBE: the back office needs a terminal\n");
  EXPECT_EQ(readFile(s.dir / "out"), "");
}

// An inventory item of 380 bytes with only its description set: texts blank, numbers zero, the
// eleven counts not yet taken.
std::string describedItem(const std::string& description) {
  std::string r(380, '\0');
  auto blank = [&](size_t at, size_t n) { r.replace(at, n, std::string(n, ' ')); };
  blank(0, 45);
  blank(57, 6);
  blank(75, 4);
  blank(101, 11);
  blank(344, 36);
  for (size_t off : {140, 144, 176, 180, 212, 216, 248, 252, 284, 288, 320})
    r.replace(off, 4, "\x17\xB7\xD1\x73");
  std::string text = description;
  text.resize(18, ' ');
  return r.replace(0, 18, text);
}

// The item screen keeps the item file open. Another program changes an item and adds one while
// the screen waits for a key: the next items shown are the file as it is then.
TEST(TtySmoke, ItemsChangedElsewhereDuringAKeyWaitAreShownAsTheyAreNow) {
  REQUIRE_TMUX();
  Scenario s;
  s.common.MenuFunc = 1;
  writeFile(s.data("KVDINVT.001"),
            describedItem("ALPHA") + describedItem("BRAVO") + describedItem("CHARLIE"));
  PaneRun pane(s, {.program = "KV0400"});
  ASSERT_TRUE(pane.waitForText(0, "ALPHA")) << pane.errors();
  // Rewritten in place, as another program writing its records would leave it.
  writeFile(s.data("KVDINVT.001"), describedItem("ALPHA") + describedItem("BRAVISSIMO") +
                                       describedItem("CHARLIE") + describedItem("DELTA"));
  pane.keys("N");
  EXPECT_TRUE(pane.waitForText(0, "BRAVISSIMO")) << pane.errors();
  pane.keys("N");
  EXPECT_TRUE(pane.waitForText(0, "CHARLIE")) << pane.errors();
  pane.keys("N");  // the fourth item, added while the screen waited
  EXPECT_TRUE(pane.waitForText(0, "DELTA")) << pane.errors();
  pane.keys("F1");
  EXPECT_EQ(pane.status(), 0) << pane.errors();
}

}  // namespace
}  // namespace kvtest
