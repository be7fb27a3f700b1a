/*
 * Turns the bytes sent to a printer into a PDF file. The stream's events move a print position
 * over sheets, which collect characters with their place and width; one geometry is then fitted to
 * all sheets together, and each sheet is drawn as a page. Cairo is loaded at run time, so
 * loadCairo must have returned non-null before anything calls cairo(). Output goes to a temporary
 * file that takes the final name only after drawing and closing have succeeded.
 */
#include "common/print_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/printer_stream.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

// The drawing calls the page drawing makes.
#define KV_CAIRO_CALLS \
  KV_CAIRO_CALL(clip) \
  KV_CAIRO_CALL(create) \
  KV_CAIRO_CALL(destroy) \
  KV_CAIRO_CALL(fill) \
  KV_CAIRO_CALL(line_to) \
  KV_CAIRO_CALL(matrix_init_scale) \
  KV_CAIRO_CALL(move_to) \
  KV_CAIRO_CALL(pdf_surface_create_for_stream) \
  KV_CAIRO_CALL(rectangle) \
  KV_CAIRO_CALL(restore) \
  KV_CAIRO_CALL(save) \
  KV_CAIRO_CALL(select_font_face) \
  KV_CAIRO_CALL(set_font_matrix) \
  KV_CAIRO_CALL(set_line_width) \
  KV_CAIRO_CALL(set_source_rgb) \
  KV_CAIRO_CALL(set_source_rgba) \
  KV_CAIRO_CALL(show_page) \
  KV_CAIRO_CALL(show_text) \
  KV_CAIRO_CALL(stroke) \
  KV_CAIRO_CALL(surface_destroy) \
  KV_CAIRO_CALL(surface_finish) \
  KV_CAIRO_CALL(surface_status)

// Cairo, the drawing library, is loaded when the first PDF is drawn rather than with every
// program: it and the libraries it needs are most of what a program start maps in, and only
// the PDF destination and the viewer's "save as PDF" use it.
struct CairoCalls {
// decltype only reads the type from cairo's header and calls nothing, so the program needs no link
// to the library. A call missing from the list above has no member here and does not compile.
#define KV_CAIRO_CALL(name) decltype(&::cairo_##name) name = nullptr;
  KV_CAIRO_CALLS
#undef KV_CAIRO_CALL
};

// The calls, or nullptr when the library cannot be loaded (tried once).
const CairoCalls* loadCairo() {
  // The static is initialised once, even with several threads, and a failure is kept as well:
  // later calls get nullptr without another dlopen.
  static const CairoCalls* loaded = []() -> const CairoCalls* {
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a page. The handle is
    // kept open because the pointers are valid only while the library is loaded.
    void* lib = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static CairoCalls calls;
    bool all = true;
// #name turns the member into its symbol, so clip is looked up as "cairo_clip". One missing symbol
// rejects the whole table, so callers need not test single pointers.
#define KV_CAIRO_CALL(name)                                                          \
  calls.name = reinterpret_cast<decltype(calls.name)>(::dlsym(lib, "cairo_" #name)); \
  all = all && calls.name != nullptr;
    KV_CAIRO_CALLS
#undef KV_CAIRO_CALL
    return all ? &calls : nullptr;
  }();
  return loaded;
}

// The loaded calls; used only after printerStreamToPdf has found them.
const CairoCalls& cairo() {
  return *loadCairo();
}


// Letter paper and its quarter-inch margin, in points.
constexpr double kLetterShort = 612;
constexpr double kLetterLong = 792;
constexpr double kMargin = 18;
// Narrower than a third of the pitch is no longer legible: past it the line is cut.
constexpr double kNarrowest = 1.0 / 3;
// Closer than a quarter of the line pitch the lines would run into each other.
constexpr double kClosestLines = kLinePitch / 4;
// DejaVu Sans Mono advances 1233/2048 of its size from one character to the next.
constexpr double kFontAdvance = 1233.0 / 2048;
// Goes with kFontAdvance: a font with another advance would no longer fill the character cells
// exactly.
constexpr const char* kFont = "DejaVu Sans Mono";
constexpr double kRuleWidth = 0.6;

// The arms of a box-drawing character: 0 none, 1 single line, 2 double line.
struct Arms {
  uint8_t up, down, left, right;
};

// Codes 179..218 of code page 437.
constexpr Arms kBoxArms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0},  // 179 │ ┤ ╡ ╢ ╖
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0},  // 184 ╕ ╣ ║ ╗ ╝
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1},  // 189 ╜ ╛ ┐ └ ┴
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // 194 ┬ ├ ─ ┼ ╞
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2},  // 199 ╟ ╚ ╔ ╩ ╦
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // 204 ╠ ═ ╬ ╧ ╨
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},  // 209 ╤ ╥ ╙ ╘ ╒
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // 214 ╓ ╫ ╪ ┘ ┌
};
// drawBox indexes kBoxArms with code - kFirstBox, so these bounds must match the table's 40
// entries.
constexpr unsigned char kFirstBox = 179;
constexpr unsigned char kLastBox = 218;

bool isBox(unsigned char c) {
  return c >= kFirstBox && c <= kLastBox;
}
// The shades 176..178 and the blocks 219..223.
bool isBlock(unsigned char c) {
  return (c >= 176 && c <= 178) || (c >= 219 && c <= 223);
}

// Follows the print position through the stream: line_ counts lines from the top of the sheet, x_
// is the distance from the left edge in points. The position and the compressed mode persist
// between events, so events must be taken in stream order.
class SheetReader {
 public:
  std::vector<PrintedSheet> sheets;

  void take(const PrinterEvent& e) {
    const double pitch = compressed_ ? kCompressedPitch : kNormalPitch;
    switch (e.kind) {
      case PrinterEvent::kText:
        // Characters are appended in the order printed, not by position. After a carriage return
        // or backspace a second character can lie on the same place, and both are kept, as with
        // overstriking on paper.
        line().push_back({e.code, x_, pitch});
        x_ += pitch;
        break;
      case PrinterEvent::kCarriageReturn:
        x_ = 0;
        break;
      case PrinterEvent::kLineFeed:
        // Opens the sheet before moving down, so a stream that begins with line feeds still has a
        // page. x_ stays as it is: only a carriage return or form feed takes it back to 0.
        sheet();
        ++line_;
        break;
      case PrinterEvent::kFormFeed:
        // A form feed with no open sheet yields a blank page. One that ends a printed sheet only
        // closes it, so a form feed at the end of the stream adds no extra page. The compressed
        // mode carries over.
        sheet();
        open_ = false;
        line_ = 0;
        x_ = 0;
        break;
      case PrinterEvent::kTab:
        // Stops lie every 8 columns of the current pitch: from column 3 to 8, from column 8 to 16.
        // The 1e-9 keeps a position that rounding left just below a stop from being sent to that
        // same stop.
        x_ = (std::floor(x_ / (8 * pitch) + 1e-9) + 1) * 8 * pitch;
        break;
      case PrinterEvent::kBackspace:
        x_ = std::max(0.0, x_ - pitch);
        break;
      case PrinterEvent::kCompressedOn:
        compressed_ = true;
        break;
      case PrinterEvent::kCompressedOff:
        compressed_ = false;
        break;
    }
  }
  // Becomes true at one sheet over the limit; that extra sheet is how printerStreamToPdf
  // recognises an overlong job.
  bool tooMany() const { return sheets.size() > static_cast<size_t>(kMaxPdfPages); }

 private:
  // The sheet being printed, started by its first line feed, character or form feed.
  PrintedSheet& sheet() {
    if (!open_) {
      sheets.emplace_back();
      open_ = true;
    }
    return sheets.back();
  }
  std::vector<PrintedChar>& line() {
    PrintedSheet& s = sheet();
    // Lines are created only when a character lands on them, with empty ones filled in above.
    // Trailing line feeds thus never count as lines when the geometry is fitted.
    if (s.size() <= static_cast<size_t>(line_)) s.resize(line_ + 1);
    return s[line_];
  }

  bool open_ = false;
  bool compressed_ = false;
  int line_ = 0;
  double x_ = 0;
};

double widest(const std::vector<PrintedSheet>& sheets) {
  double w = 0;
  for (const auto& s : sheets)
    for (const auto& l : s)
      for (const auto& c : l) w = std::max(w, c.x + c.width);
  return w;
}

// Only adds to the current path; drawBox strokes it. A double arm is two parallel lines, moved by
// the gap to either side, so vertical arms pass a gapX and horizontal ones a gapY.
void drawArm(cairo_t* cr, uint8_t kind, double x0, double y0, double x1, double y1, double gapX,
             double gapY) {
  if (kind == 0) return;
  if (kind == 1) {
    cairo().move_to(cr, x0, y0);
    cairo().line_to(cr, x1, y1);
    return;
  }
  for (const double side : {-1.0, 1.0}) {
    cairo().move_to(cr, x0 + side * gapX, y0 + side * gapY);
    cairo().line_to(cr, x1 + side * gapX, y1 + side * gapY);
  }
}

void drawBox(cairo_t* cr, unsigned char code, double left, double top, double w, double h) {
  const Arms a = kBoxArms[code - kFirstBox];
  const double cx = left + w / 2, cy = top + h / 2;
  const double g = std::min(w, h) / 6;  // half the gap between the two lines of a double arm
  // A double arm runs into the centre far enough to meet the arms across it.
  const double reachX = (a.up == 2 || a.down == 2) ? g : 0;
  const double reachY = (a.left == 2 || a.right == 2) ? g : 0;
  // For code 201, a double corner with arms down and right, in a cell 6 wide and 12 high, g is 1:
  // the down arm starts 1 above the centre and the right arm 1 left of it, so the outer lines
  // meet.
  drawArm(cr, a.up, cx, top, cx, cy + reachY, g, 0);
  drawArm(cr, a.down, cx, cy - reachY, cx, top + h, g, 0);
  drawArm(cr, a.left, left, cy, cx + reachX, cy, 0, g);
  drawArm(cr, a.right, cx - reachX, cy, left + w, cy, 0, g);
  cairo().stroke(cr);
}

void drawBlock(cairo_t* cr, unsigned char code, double left, double top, double w, double h) {
  switch (code) {
    case 176:
    case 177:
    case 178:
      // Gives 25, 50 and 75 percent black for 176, 177 and 178.
      cairo().set_source_rgba(cr, 0, 0, 0, 0.25 * (code - 175));
      cairo().rectangle(cr, left, top, w, h);
      break;
    case 219:
      cairo().rectangle(cr, left, top, w, h);
      break;
    case 220:
      cairo().rectangle(cr, left, top + h / 2, w, h / 2);
      break;
    case 221:
      cairo().rectangle(cr, left, top, w / 2, h);
      break;
    case 222:
      cairo().rectangle(cr, left + w / 2, top, w / 2, h);
      break;
    case 223:
      cairo().rectangle(cr, left, top, w, h / 2);
      break;
  }
  cairo().fill(cr);
  // Undoes the shade's transparency; otherwise the boxes and text drawn next would be grey too.
  cairo().set_source_rgb(cr, 0, 0, 0);
}

// Draws the text characters of one line, a run of equal pitch at a time so that the PDF's
// text reads back as the printed line.
void drawText(cairo_t* cr, const std::vector<PrintedChar>& line, const PdfGeometry& g,
              double baseline, double glyphHeight) {
  size_t i = 0;
  while (i < line.size()) {
    // Box and block characters are drawn as shapes by drawSheet, so here they only end a run.
    if (isBox(line[i].code) || isBlock(line[i].code)) {
      ++i;
      continue;
    }
    const double width = line[i].width;
    std::string utf8;
    size_t j = i;
    double next = line[i].x;
    // next is where the following character must start to belong to the run. A tab, an overstrike
    // or a change of pitch breaks it and starts another run at its own position.
    while (j < line.size() && line[j].width == width && std::fabs(line[j].x - next) < 1e-6 &&
           !isBox(line[j].code) && !isBlock(line[j].code)) {
      utf8 += glyphUtf8(line[j].code);
      next += width;
      ++j;
    }
    cairo_matrix_t m;
    // Scales width and height separately so that one advance equals one cell: a 6 point cell gives
    // 6 / 0.602, about 9.97, and the advance is 6 again. Narrowed text thus keeps its height.
    cairo().matrix_init_scale(&m, width * g.scaleX / kFontAdvance, glyphHeight);
    cairo().set_font_matrix(cr, &m);
    cairo().move_to(cr, g.cellLeft(line[i].x), baseline);
    cairo().show_text(cr, utf8.c_str());
    i = j;
  }
}

void drawSheet(cairo_t* cr, const PrintedSheet& sheet, const PdfGeometry& g) {
  const double glyphHeight = std::min(g.linePitch, kLinePitch) * 0.95;
  cairo().save(cr);
  // Cuts off what still passes the margins once the narrowest scale or closest line pitch is
  // reached. The save and restore around it keep the clip from outlasting this sheet.
  cairo().rectangle(cr, kMargin, kMargin, g.pageWidth - 2 * kMargin, g.pageHeight - 2 * kMargin);
  cairo().clip(cr);
  for (size_t n = 0; n < sheet.size(); ++n) {
    const double top = g.lineTop(static_cast<int>(n));
    for (const PrintedChar& c : sheet[n]) {
      const double left = g.cellLeft(c.x), w = c.width * g.scaleX;
      // Shapes get the full line pitch as height, so vertical rules join from one line to the next
      // even when lines are squeezed together.
      if (isBox(c.code)) drawBox(cr, c.code, left, top, w, g.linePitch);
      if (isBlock(c.code)) drawBlock(cr, c.code, left, top, w, g.linePitch);
    }
    drawText(cr, sheet[n], g, top + g.linePitch * 0.78, glyphHeight);
  }
  cairo().restore(cr);
}

// Cairo calls this with each piece of the PDF. A short write becomes an error that the surface
// keeps, which printerStreamToPdf reads after finishing it.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::vector<PrintedSheet> printedSheets(std::string_view bytes) {
  SheetReader reader;
  readPrinterStream(bytes, [&](const PrinterEvent& e) {
    // Past the limit events are dropped, so a runaway stream cannot pile up sheets without end.
    if (!reader.tooMany()) reader.take(e);
  });
  // The move is needed: a member of a local object is not moved on return by itself, and all
  // sheets would be copied.
  return std::move(reader.sheets);
}

// One geometry serves all sheets, so a single wide line turns and narrows every page, and the
// fullest sheet sets the line pitch for all.
PdfGeometry pdfGeometry(const std::vector<PrintedSheet>& sheets) {
  PdfGeometry g{};
  const double wide = widest(sheets);
  // Portrait leaves 612 - 36 = 576 points. The 1e-6 lets a line of exactly that width stay
  // portrait despite rounding in the summed positions.
  g.landscape = wide > kLetterShort - 2 * kMargin + 1e-6;
  g.pageWidth = g.landscape ? kLetterLong : kLetterShort;
  g.pageHeight = g.landscape ? kLetterShort : kLetterLong;
  g.left = kMargin;
  g.top = kMargin;
  const double room = g.pageWidth - 2 * kMargin;
  g.scaleX = wide > room ? std::max(kNarrowest, room / wide) : 1.0;
  size_t lines = 0;
  for (const auto& s : sheets) lines = std::max(lines, s.size());
  const double height = g.pageHeight - 2 * kMargin;
  g.linePitch = kLinePitch;
  // The condition cannot hold with 0 lines, so the division has a divisor above zero.
  if (lines * kLinePitch > height) g.linePitch = std::max(kClosestLines, height / lines);
  return g;
}

PdfOutcome printerStreamToPdf(std::string_view bytes, const std::string& path) {
  PdfOutcome out;
  const std::vector<PrintedSheet> sheets = printedSheets(bytes);
  // Empty and overlong jobs are answered before the library or the disk is touched, so an existing
  // file at path stays as it was.
  if (sheets.empty()) {
    out.status = PdfOutcome::kNothingPrinted;
    out.error = "nothing was printed";
    return out;
  }
  if (sheets.size() > static_cast<size_t>(kMaxPdfPages)) {
    out.status = PdfOutcome::kTooManyPages;
    out.error = "more than " + std::to_string(kMaxPdfPages) + " pages";
    return out;
  }
  const PdfGeometry g = pdfGeometry(sheets);
  if (loadCairo() == nullptr) {
    out.error = "cannot draw " + path + ": the drawing library libcairo.so.2 is not installed";
    return out;
  }

  // Written beside the target so that the rename stays within one directory and replaces an older
  // PDF in one step; until then the older one remains whole.
  const std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    out.error = "cannot write " + path;
    return out;
  }
  cairo_surface_t* surface =
      cairo().pdf_surface_create_for_stream(writeToFile, file, g.pageWidth, g.pageHeight);
  cairo_t* cr = cairo().create(surface);
  // Font, colour and line width are set once for all pages; drawSheet restores the state it saved,
  // and drawBlock puts the black back itself.
  cairo().select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo().set_source_rgb(cr, 0, 0, 0);
  cairo().set_line_width(cr, kRuleWidth);
  for (const PrintedSheet& sheet : sheets) {
    drawSheet(cr, sheet, g);
    cairo().show_page(cr);
  }
  cairo().destroy(cr);
  // Finishing writes the rest of the PDF through writeToFile, so the file must still be open here,
  // and the status is read only afterwards and before the surface is released.
  cairo().surface_finish(surface);
  const cairo_status_t status = cairo().surface_status(surface);
  cairo().surface_destroy(surface);
  // Closing flushes buffered bytes, so a full disk may show only here. It is done ahead of the
  // test below so that the file is closed on failure too.
  const bool closed = std::fclose(file) == 0;
  if (status != CAIRO_STATUS_SUCCESS || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    out.error = "cannot write " + path;
    return out;
  }
  out.status = PdfOutcome::kWritten;
  out.ok = true;
  out.pages = static_cast<int>(sheets.size());
  return out;
}

}  // namespace kv
