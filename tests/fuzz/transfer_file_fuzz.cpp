// The transfer-file reader: any text is read or refused with a RunError (62 or 13). Sections
// read are written back with the extract's own line writers and read again to the same texts
// when their fields fit the widths the writers use.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_error.h"
#include "formats/gl_transfer.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// A field the writers keep as it stands: of its width, with no quote, comma, line end, Ctrl-Z.
bool plain(std::string_view s, size_t width) {
  return s.size() == width && s.find_first_of("\",\r\n\x1A") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TransferSections sections;
  try {
    sections = parseTransferText(text);
  } catch (const RunError& e) {
    fuzz::check(e.number() == err::kInputPastEnd || e.number() == err::kTypeMismatch ||
                    e.number() == err::kOverflow,
                "refused as not a transfer file", e.what());
    return 0;
  }
  std::string again;
  std::vector<TransferSection> kept;
  for (const TransferSection& s : sections) {
    if (s.date.find_first_of("\",\r\n\x1A") != std::string::npos ||
        s.storeNo.find_first_of("\",\r\n\x1A") != std::string::npos)
      return 0;
    again += transferHeaderLine(s.date, s.storeNo) + "\r\n";
    for (const TransferLine& l : s.lines) {
      if (!plain(l.description, 20) || !plain(l.side, 1) || !plain(l.account, 10) ||
          !std::isfinite(l.amount) || l.description.find_first_not_of(' ') == std::string::npos)
        return 0;
      again += transferAccountLine(std::string(l.description), std::string(l.side),
                                   std::string(l.account), l.amount) +
               "\r\n";
    }
  }
  TransferSections reread;
  try {
    reread = parseTransferText(again);
  } catch (const RunError& e) {
    fuzz::fail("written sections read back", e.what() + std::string("\n") + again);
  }
  fuzz::check(reread.size() == sections.size(), "same sections", again);
  for (size_t i = 0; i < reread.size(); ++i) {
    fuzz::check(reread[i].date == sections[i].date && reread[i].storeNo == sections[i].storeNo,
                "same header", again);
    fuzz::check(reread[i].lines.size() == sections[i].lines.size(), "same lines", again);
    for (size_t k = 0; k < reread[i].lines.size(); ++k) {
      const TransferLine& a = reread[i].lines[k];
      const TransferLine& b = sections[i].lines[k];
      fuzz::check(a.description == b.description && a.side == b.side && a.account == b.account,
                  "same account texts", again);
    }
  }
  return 0;
}
