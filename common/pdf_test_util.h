// Test helper: what the command-line PDF tools say of a PDF file (pdfinfo, pdftotext), and a
// page rendered in grey (pdftoppm) to look at its ink.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace kv::testing {

/// What a command prints on its standard output.
inline std::string commandOutput(const std::string& command) {
  std::string text;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  ::pclose(p);
  return text;
}

/// The page count pdfinfo gives, -1 when it gives none.
inline int pdfPages(const std::string& pdf) {
  const std::string info = commandOutput("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

/// A page rendered in grey: width, height and one byte a pixel (0 black, 255 white).
struct Raster {
  int width = 0, height = 0;
  std::string pixels;
  int at(int x, int y) const { return static_cast<unsigned char>(pixels[y * width + x]); }
};

/// Page `page` (from 1) of a PDF rendered at `dpi`.
inline Raster renderPage(const std::string& pdf, int page, int dpi) {
  const std::string base = pdf + "-page";
  commandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" + base + "'");
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  Raster r;
  in >> magic >> r.width >> r.height >> maxval;
  in.get();
  r.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

}  // namespace kv::testing
