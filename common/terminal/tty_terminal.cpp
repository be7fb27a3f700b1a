#include "common/terminal/tty_terminal.h"

// Function forms only: the curses macros (move, erase, timeout...) would clash with C++ names.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>

#include "common/file_system.h"
#include "common/terminal/glyphs.h"
#include "common/terminal/terminal.h"

// Declared by <term.h>, which is not included: its capability macros (bell, lines, columns...)
// would take over ordinary names.
extern "C" int tputs(const char* str, int affcnt, int (*putc)(int));

namespace kv {

namespace tty {

ColorDepth colorDepth(bool hasColors, int colors, int colorPairs) {
  if (!hasColors || colors < 8 || colorPairs < 64) return ColorDepth::Mono;
  if (colors >= 16 && colorPairs > 128) return ColorDepth::Sixteen;
  if (colorPairs > 64) return ColorDepth::Eight;
  return ColorDepth::EightShared;
}

int cursesColor(int pc) {
  // PC:     black blue green cyan red magenta brown white
  // curses: 0     4    2     6    1   5       3     7
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[pc & 7] + (pc & 8);
}

namespace {
constexpr int kWhiteOnBlack = 7;  // fg 7 + 8 x bg 0 among the 64 eight-colour combinations
}  // namespace

CellStyle cellStyle(uint8_t attr, ColorDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::Sixteen:
      s.pair = 1 + fg + 16 * bg;
      break;
    case ColorDepth::Eight:
      s.pair = 1 + (fg & 7) + 8 * bg;
      s.bold = (fg & 8) != 0;
      break;
    case ColorDepth::EightShared: {
      int combination = (fg & 7) + 8 * bg;
      s.pair = combination == kWhiteOnBlack  ? 0
               : combination < kWhiteOnBlack ? combination + 1
                                             : combination;
      s.bold = (fg & 8) != 0;
      break;
    }
    case ColorDepth::Mono:
      s.bold = (fg & 8) != 0;
      s.reverse = bg > (fg & 7);
      break;
  }
  return s;
}

int pairsUsed(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::Sixteen:
      return 128;
    case ColorDepth::Eight:
      return 64;
    case ColorDepth::EightShared:
      return 63;
    case ColorDepth::Mono:
      break;
  }
  return 0;
}

std::pair<int, int> pairColors(int pair, ColorDepth depth) {
  int fg = 0;
  int bg = 0;
  switch (depth) {
    case ColorDepth::Sixteen:
      fg = (pair - 1) % 16;
      bg = (pair - 1) / 16;
      break;
    case ColorDepth::Eight:
      fg = (pair - 1) % 8;
      bg = (pair - 1) / 8;
      break;
    case ColorDepth::EightShared: {
      int combination = pair <= kWhiteOnBlack ? pair - 1 : pair;
      fg = combination % 8;
      bg = combination / 8;
      break;
    }
    case ColorDepth::Mono:
      break;
  }
  return {cursesColor(fg), cursesColor(bg)};
}

namespace {

std::string scanKey(char scanCode) {
  return std::string(1, '\0') + scanCode;
}

std::string utf8Of(unsigned cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The code point of a glyph's UTF-8 text (every glyph of the table is one character).
unsigned codePointOf(const char* utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((s[0] & 0xF0) == 0xE0) return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
}

}  // namespace

std::string keyString(unsigned code, bool keyCode) {
  if (keyCode) {
    // The PC's scan codes: F1-F10 are 59-68, F11 and F12 133 and 134.
    if (code >= static_cast<unsigned>(KEY_F(1)) && code <= static_cast<unsigned>(KEY_F(10)))
      return scanKey(static_cast<char>(59 + (code - KEY_F(1))));
    switch (code) {
      case KEY_F(11):
        return scanKey('\x85');
      case KEY_F(12):
        return scanKey('\x86');
      case KEY_UP:
        return keys::Up;
      case KEY_DOWN:
        return keys::Down;
      case KEY_LEFT:
        return keys::Left;
      case KEY_RIGHT:
        return keys::Right;
      case KEY_PPAGE:
      case KEY_A3:
        return keys::PgUp;
      case KEY_NPAGE:
      case KEY_C3:
        return keys::PgDn;
      case KEY_HOME:
      case KEY_A1:
      case KEY_FIND:  // some terminal descriptions call the Home key's ESC [ 1 ~ "find"
        return keys::Home;
      case KEY_END:
      case KEY_C1:
      case KEY_SELECT:  // ... and the End key's ESC [ 4 ~ "select"
        return keys::End;
      case KEY_IC:
        return scanKey('R');
      case KEY_DC:
        return scanKey('S');
      case KEY_BTAB:
        return scanKey('\x0F');
      case KEY_BACKSPACE:
        return keys::Backspace;
      case KEY_ENTER:
        return keys::Enter;
      default:
        return "";
    }
  }
  switch (code) {
    case '\r':
    case '\n':
      return keys::Enter;
    case 8:
    case 127:
      return keys::Backspace;
    case 27:
      return keys::Esc;
    case 0:
      return "";
    default:
      break;
  }
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return "";
  return utf8ToCp437(utf8Of(code));
}

std::string sizeProblem(int cols, int rows) {
  if (cols >= kCols && rows >= kRows) return "";
  return "This terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
         "; the back office needs at least " + std::to_string(kCols) + " columns and " +
         std::to_string(kRows) + " rows.";
}

}  // namespace tty

namespace {

using namespace tty;

// Escape sequences that some terminals send for the keys the suite uses although their terminal
// description does not name them (the Linux console's F1 is ESC [ [ A, a terminal multiplexer
// sends ESC O P for it under any TERM; cursor keys come in normal and application form).
struct ExtraKey {
  const char* sequence;
  int code;
};
const ExtraKey kExtraKeys[] = {
    {"\033OP", KEY_F(1)},   {"\033[11~", KEY_F(1)}, {"\033[[A", KEY_F(1)},  {"\033OQ", KEY_F(2)},
    {"\033[12~", KEY_F(2)}, {"\033[[B", KEY_F(2)},  {"\033OR", KEY_F(3)},   {"\033[13~", KEY_F(3)},
    {"\033[[C", KEY_F(3)},  {"\033OS", KEY_F(4)},   {"\033[14~", KEY_F(4)}, {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},  {"\033[15~", KEY_F(5)}, {"\033[A", KEY_UP},     {"\033OA", KEY_UP},
    {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
    {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[F", KEY_END},    {"\033OF", KEY_END},
    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
};

constexpr int kEscDelayMs = 25;    // a lone Esc counts as the Esc key after this long
constexpr size_t kKeyBuffer = 15;  // keys kept during a timed pause, as the PC's buffer
constexpr double kTicksPerSecond = 18.2;
constexpr double kLongestToneSeconds = 5;

// --- giving the terminal back on a crash ---------------------------------------------------

std::atomic<bool> g_cursesActive{false};
// Every signal whose default action ends the program and that a crash, a kill or a closed
// terminal can bring (SIGPIPE stays with the printer, which ignores it while it writes; SIGXFSZ
// with the program frame, which makes a write past the file-size limit a failed write).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
                                 SIGQUIT, SIGTERM, SIGINT, SIGHUP, SIGXCPU};
struct sigaction g_previous[NSIG];
bool g_handlersInstalled = false;

extern "C" void restoreTerminalAndReraise(int sig) {
  if (g_cursesActive.exchange(false)) endwin();
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);  // delivered with the previous disposition once this handler returns
}

// Installed before curses starts, so that curses keeps its own hands off these signals. A signal
// the user's shell ignores (SIGHUP under nohup) stays ignored.
void installCrashHandlers() {
  if (g_handlersInstalled) return;
  g_handlersInstalled = true;
  for (int sig : kFatalSignals) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    g_previous[sig] = previous;
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = restoreTerminalAndReraise;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

// --- start-up helpers ----------------------------------------------------------------------

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character type is taken from the user's locale: number formatting must stay "C" for
// the suite's own number texts.
bool chooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (localeIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return localeIsUtf8();
}

// A glyph as one terminal cell. Without a UTF-8 locale only ASCII can be shown: line drawing
// becomes + - | and shading #.
wchar_t cellChar(uint8_t code, bool utf8) {
  unsigned cp = codePointOf(glyphUtf8(code));
  if (utf8) {
    auto wc = static_cast<wchar_t>(cp);
    return wcwidth(wc) == 1 ? wc : L'?';
  }
  if (cp >= 0x20 && cp < 0x7F) return static_cast<wchar_t>(cp);
  if (cp == 0x2500 || cp == 0x2550) return L'-';
  if (cp == 0x2502 || cp == 0x2551) return L'|';
  if (cp > 0x2500 && cp < 0x2580) return L'+';
  if (cp >= 0x2580 && cp < 0x25A0) return L'#';
  if (cp == 0xA0) return L' ';
  return L'?';
}

std::string g_controlOutput;
extern "C" int collectOutput(int ch) {
  g_controlOutput += static_cast<char>(ch);
  return ch;
}

// Appends a capability string of the loaded terminal description (with its padding).
void appendCapability(const char* name, std::string& out) {
  char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<char*>(-1)) return;
  g_controlOutput.clear();
  tputs(s, 1, collectOutput);
  out += g_controlOutput;
}

// Makes a capability of the loaded terminal description empty, so curses never sends it.
void blankCapability(const char* name) {
  char* s = tigetstr(name);
  if (s && s != reinterpret_cast<char*>(-1)) s[0] = '\0';
}

// A terminal that takes nothing more is left as it is.
void writeAll(int fd, const std::string& bytes) {
  (void)kv::writeAll(fd, bytes.data(), bytes.size(), -1);
}

// --- the backend ---------------------------------------------------------------------------

class TtyTerminal : public Terminal {
 public:
  TtyTerminal();
  ~TtyTerminal() override;

  std::string waitKey(const ScreenImage& image) override;
  std::string pollKey(const ScreenImage& image) override;
  std::string waitKeyFor(const ScreenImage& image, double seconds) override;
  void pause(const ScreenImage& image, double seconds) override;
  void tone(int freq, double ticks) override;
  void bell() override;
  void show(const ScreenImage& image) override { present(image); }
  void release(const ScreenImage& image) override;
  void releaseCleared(const ScreenImage& image) override;

 private:
  enum class Input { None, Key, Resize };

  void start();
  void keepOldPicture();
  void setUpColors();
  void present(const ScreenImage& image);
  void paint();
  void onResize();
  Input readInput(int timeoutMs, std::string& key);
  /// The next key: one typed during a pause first, else one read from the terminal; waits for
  /// ever when `seconds` < 0, only looks when it is 0; "" when the time runs out.
  std::string readKey(const ScreenImage& image, double seconds);
  void checkInputAlive();

  SCREEN* screen_ = nullptr;
  FILE* out_ = nullptr;
  int outFd_ = -1;
  bool utf8_ = true;
  ColorDepth depth_ = ColorDepth::Mono;
  wchar_t glyphs_[256] = {};

  ScreenImage current_;  // the picture the program last asked for
  ScreenImage drawn_;    // what stands in the curses window
  bool drawnValid_ = false;
  int cursorShown_ = -1;  // curs_set state last set, -1 unknown
  bool tooSmall_ = false;
  bool released_ = false;
  std::deque<std::string> typedAhead_;
};

TtyTerminal::TtyTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw PlatformError("the back office needs a terminal");
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    std::string problem = sizeProblem(ws.ws_col, ws.ws_row);
    if (!problem.empty()) throw PlatformError(problem);
  }
  utf8_ = chooseUtf8Locale();
  for (int c = 0; c < 256; ++c) glyphs_[c] = cellChar(static_cast<uint8_t>(c), utf8_);
  installCrashHandlers();
  start();
}

void TtyTerminal::start() {
  // curses writes to its own copy of the terminal's descriptor: that lets the start below be
  // sent to nowhere, and the copy is not handed on to the next program.
  outFd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (outFd_ < 0) throw PlatformError("cannot set up the terminal");
  out_ = fdopen(outFd_, "w");
  if (!out_) {
    ::close(outFd_);
    throw PlatformError("cannot set up the terminal");
  }
  screen_ = newterm(nullptr, out_, stdin);
  if (!screen_) {
    std::fclose(out_);
    const char* term = std::getenv("TERM");
    throw PlatformError(std::string("cannot use the terminal type \"") + (term ? term : "") +
                        "\" (set TERM to the terminal's type)");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // finish every picture even while keys come in
  set_escdelay(kEscDelayMs);
  setUpColors();
  keepOldPicture();
  keypad(stdscr, TRUE);
  for (const ExtraKey& k : kExtraKeys) define_key(k.sequence, k.code);
  g_cursesActive = true;

  std::string problem = sizeProblem(COLS, LINES);
  if (!problem.empty()) {
    g_cursesActive = false;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    std::fclose(out_);
    out_ = nullptr;
    throw PlatformError(problem);
  }
}

// curses begins by switching to the terminal's alternate screen and clearing it. Neither may
// reach the terminal: the alternate screen would take the final picture away at the end, and
// a clear between two programs flashes. So curses' start-up output goes to /dev/null, together
// with a picture the suite never draws (underlined x everywhere): curses then believes that
// picture to be on the terminal and repaints every cell with the first real screen, over what
// the previous program left. The switch capabilities are emptied for the rest of the run.
void TtyTerminal::keepOldPicture() {
  int nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int ttyFd = fcntl(outFd_, F_DUPFD_CLOEXEC, 3);
  if (nullFd >= 0 && ttyFd >= 0 && dup3(nullFd, outFd_, O_CLOEXEC) >= 0) {
    for (int y = 0; y < LINES; ++y)
      for (int x = 0; x < COLS; ++x) mvwaddch(stdscr, y, x, 'x' | A_UNDERLINE);
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
    dup3(ttyFd, outFd_, O_CLOEXEC);
  }
  if (nullFd >= 0) ::close(nullFd);
  if (ttyFd >= 0) ::close(ttyFd);
  blankCapability("smcup");
  blankCapability("rmcup");
  werase(stdscr);

  // What curses sent to nowhere and relies on: full-screen scrolling region, plain video,
  // cursor at the top-left.
  std::string reset;
  if (char* csr = tigetstr("csr"); csr && csr != reinterpret_cast<char*>(-1)) {
    g_controlOutput.clear();
    tputs(tparm(csr, 0L, static_cast<long>(LINES - 1), 0L, 0L, 0L, 0L, 0L, 0L, 0L), 1,
          collectOutput);
    reset += g_controlOutput;
  }
  appendCapability("sgr0", reset);
  appendCapability("op", reset);
  if (char* cup = tigetstr("cup"); cup && cup != reinterpret_cast<char*>(-1)) {
    g_controlOutput.clear();
    tputs(tparm(cup, 0L, 0L, 0L, 0L, 0L, 0L, 0L, 0L, 0L), 1, collectOutput);
    reset += g_controlOutput;
  } else {
    appendCapability("home", reset);
  }
  writeAll(outFd_, reset);
}

void TtyTerminal::setUpColors() {
  depth_ = ColorDepth::Mono;
  if (has_colors() && start_color() == OK) {
    use_default_colors();  // also keeps curses from blanking the bottom row at the end
    depth_ = colorDepth(true, COLORS, COLOR_PAIRS);
  }
  for (int pair = 1; pair <= pairsUsed(depth_); ++pair) {
    auto [fg, bg] = pairColors(pair, depth_);
    init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
  }
}

TtyTerminal::~TtyTerminal() {
  if (!screen_) return;
  if (!released_) {
    g_cursesActive = false;
    endwin();
  }
  delscreen(screen_);
  if (out_) std::fclose(out_);
}

void TtyTerminal::present(const ScreenImage& image) {
  current_ = image;
  if (released_) {
    released_ = false;  // curses takes the terminal again at this refresh
    cursorShown_ = -1;
    g_cursesActive = true;
  }
  paint();
  wrefresh(stdscr);
}

void TtyTerminal::paint() {
  if (tooSmall_) {
    werase(stdscr);
    std::string notice = "Please make the terminal at least " + std::to_string(kCols) + " x " +
                         std::to_string(kRows) + " (now " + std::to_string(COLS) + " x " +
                         std::to_string(LINES) + ")";
    mvwaddnstr(stdscr, 0, 0, notice.c_str(), COLS);
    drawnValid_ = false;
    return;
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = current_.cells[r][c];
      if (drawnValid_ && cell == drawn_.cells[r][c]) continue;
      CellStyle style = cellStyle(cell.attr, depth_);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      if (style.reverse) attrs |= A_REVERSE;
      wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
      cchar_t cc;
      setcchar(&cc, text, attrs, static_cast<short>(style.pair), nullptr);
      mvwadd_wch(stdscr, r, c, &cc);  // the bottom-right cell reports ERR but is kept
    }
  }
  drawn_ = current_;
  drawnValid_ = true;
  int visible = current_.cursorVisible ? 1 : 0;
  if (visible != cursorShown_) {
    curs_set(visible);
    cursorShown_ = visible;
  }
  int row = std::min(std::max(current_.cursorRow, 1), kRows);
  int col = std::min(std::max(current_.cursorCol, 1), kCols);
  wmove(stdscr, row - 1, col - 1);
}

void TtyTerminal::onResize() {
  tooSmall_ = !sizeProblem(COLS, LINES).empty();
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  if (tooSmall_) {
    curs_set(0);
    cursorShown_ = 0;
  }
  paint();
  wrefresh(stdscr);
}

// A read that fails before its time is up means the terminal is gone (hung up while SIGHUP is
// ignored); waiting on, or beeping on at the printer prompt, would spin.
void TtyTerminal::checkInputAlive() {
  struct pollfd p {};
  p.fd = STDIN_FILENO;
  p.events = POLLIN;
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
    throw PlatformError("the terminal was closed");
}

TtyTerminal::Input TtyTerminal::readInput(int timeoutMs, std::string& key) {
  key.clear();
  wtimeout(stdscr, timeoutMs);
  wint_t code = 0;
  int kind = wget_wch(stdscr, &code);
  if (kind == ERR) {
    if (timeoutMs != 0) checkInputAlive();
    return Input::None;
  }
  if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
    onResize();
    return Input::Resize;
  }
  if (!tooSmall_) key = keyString(static_cast<unsigned>(code), kind == KEY_CODE_YES);
  return Input::Key;
}

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point deadlineAfter(double seconds) {
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(std::min(seconds, 86400.0)));
}

// Milliseconds from now to `end`, 0 once it has passed.
int millisecondsLeft(SteadyClock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

std::string TtyTerminal::readKey(const ScreenImage& image, double seconds) {
  present(image);
  if (!typedAhead_.empty()) {
    std::string key = typedAhead_.front();
    typedAhead_.pop_front();
    return key;
  }
  const auto end = deadlineAfter(std::max(seconds, 0.0));
  std::string key;
  for (;;) {
    const int timeout = seconds < 0 ? -1 : millisecondsLeft(end);
    const Input in = readInput(timeout, key);
    if (in == Input::Key && !key.empty()) return key;
    if (in == Input::None && seconds >= 0 && millisecondsLeft(end) == 0) return "";
  }
}

std::string TtyTerminal::waitKey(const ScreenImage& image) {
  return readKey(image, -1);
}

std::string TtyTerminal::pollKey(const ScreenImage& image) {
  return readKey(image, 0);
}

// Waits at most `seconds` for a key (the printer prompt's one-second beat between beeps).
std::string TtyTerminal::waitKeyFor(const ScreenImage& image, double seconds) {
  return readKey(image, seconds);
}

void TtyTerminal::pause(const ScreenImage& image, double seconds) {
  present(image);
  if (!(seconds > 0)) return;
  const auto end = deadlineAfter(seconds);
  std::string key;
  for (int left = millisecondsLeft(end); left > 0; left = millisecondsLeft(end)) {
    if (readInput(left, key) == Input::Key && !key.empty() && typedAhead_.size() < kKeyBuffer)
      typedAhead_.push_back(key);
  }
}

void TtyTerminal::tone(int freq, double ticks) {
  // A terminal has no tone generator: the bell stands for it. Frequencies out of the tone
  // range (32767 is the classic "rest") stay silent but still take their time.
  if (freq >= 37 && freq < 32767) beep();
  double seconds = ticks / kTicksPerSecond;
  if (seconds > 0) napms(static_cast<int>(std::min(seconds, kLongestToneSeconds) * 1000));
}

void TtyTerminal::bell() {
  beep();
}

void TtyTerminal::release(const ScreenImage& image) {
  present(image);
  g_cursesActive = false;
  endwin();
  released_ = true;
}

void TtyTerminal::releaseCleared(const ScreenImage& image) {
  if (released_) {
    current_ = image;
  } else {
    g_cursesActive = false;
    endwin();
    released_ = true;
  }
  // The terminal's own colours first: a clear takes the colours in force, and the suite's
  // last colours (white on blue) would be left on every row.
  std::string reset;
  appendCapability("sgr0", reset);
  appendCapability("op", reset);
  appendCapability("clear", reset);
  writeAll(outFd_, reset);
}

}  // namespace

std::unique_ptr<Terminal> makeTtyTerminal() {
  return std::make_unique<TtyTerminal>();
}

}  // namespace kv
