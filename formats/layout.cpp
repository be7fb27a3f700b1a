/*
 * Turns fixed-length record bytes into field values and back, driven by the tables in Layout. A
 * Record pairs a byte buffer with a pointer to its layout; the accessors look up a field's offset,
 * width and encoding there and work on the buffer in place. The layout must therefore outlive its
 * records, and the buffer must keep the layout's record length, since field offsets are not
 * checked against it. The lookups at the end search allLayouts() by layout name or by file name.
 */
#include "formats/layout.h"

#include <algorithm>
#include <cctype>

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal would read past a shorter b. The
  // casts matter because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A base ending in "." names per-store files only: the base alone is not such a file.
bool perStoreOnly(std::string_view base) {
  return !base.empty() && base.back() == '.';
}

}  // namespace

int Layout::fieldIndex(std::string_view fieldName) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fieldName == fields[i].name) return static_cast<int>(i);
  return -1;
}

Record::Record(const Layout& layout)
    : layout_(&layout), bytes_(static_cast<size_t>(layout.recordLength), ' ') {}

Record::Record(const Layout& layout, std::vector<uint8_t> bytes)
    : layout_(&layout), bytes_(std::move(bytes)) {
  // Short input is padded with blanks and long input is cut, so field offsets stay within the
  // buffer.
  bytes_.resize(static_cast<size_t>(layout.recordLength), ' ');
}

Record emptyRecord(const Layout& layout) {
  if (layout.fill == Fill::Zeros)
    return Record(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
  Record rec(layout);
  // Starts from blanks and zeroes only the binary number fields; Digits fields stay blank.
  if (layout.fill == Fill::ZeroNumbers) {
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const Enc e = layout.fields[i].enc;
      if (e == Enc::Int16 || e == Enc::MbfSingle || e == Enc::MbfDouble)
        rec.setNum(static_cast<int>(i), 0);
    }
  }
  return rec;
}

int Record::index(std::string_view name) const {
  int i = layout_->fieldIndex(name);
  // Stops an unknown name here, before -1 can be used as a field index.
  if (i < 0) throw RunError(err::kIllegalFunctionCall, 0, "no field " + std::string(name));
  return i;
}

double Record::num(int i) const {
  const FieldDef& f = layout_->fields.at(static_cast<size_t>(i));
  const uint8_t* p = bytes_.data() + f.offset;
  switch (f.enc) {
    case Enc::Int16:
      // A field too narrow for its encoding reads as 0 instead of taking bytes from the next
      // field.
      return f.width >= 2 ? decodeInt16(p) : 0;
    case Enc::MbfSingle: {
      uint8_t b[4] = {' ', ' ', ' ', ' '};
      std::copy(p, p + std::min(f.width, 4), b);
      if (f.width < 4) return 0;
      return decodeMbfSingle(b);
    }
    case Enc::MbfDouble:
      return f.width >= 8 ? decodeMbfDouble(p) : 0;
    default:
      return val(getText(p, static_cast<size_t>(f.width)));
  }
}

std::string Record::text(int i) const {
  const FieldDef& f = layout_->fields.at(static_cast<size_t>(i));
  return getText(bytes_.data() + f.offset, static_cast<size_t>(f.width));
}

void Record::setNum(int i, double value) {
  const FieldDef& f = layout_->fields.at(static_cast<size_t>(i));
  uint8_t* p = bytes_.data() + f.offset;
  size_t w = static_cast<size_t>(f.width);
  switch (f.enc) {
    case Enc::Int16: {
      uint8_t enc[2];
      encodeCint16(value, enc);
      putEncoded(p, w, enc, 2);
      break;
    }
    case Enc::MbfSingle: {
      uint8_t enc[4];
      encodeMbfSingle(static_cast<float>(value), enc);
      putEncoded(p, w, enc, 4);
      break;
    }
    case Enc::MbfDouble: {
      uint8_t enc[8];
      encodeMbfDouble(value, enc);
      putEncoded(p, w, enc, 8);
      break;
    }
    case Enc::Digits: {
      long v = cintLong(value);
      std::string digits = std::to_string(v < 0 ? -v : v);
      // Pads or keeps the low digits, without the sign: in width 2, 7 gives "07" and -123 gives
      // "23".
      if (digits.size() < w) digits.insert(0, w - digits.size(), '0');
      putText(p, w, digits.substr(digits.size() - w));
      break;
    }
    case Enc::TextRight:
      putText(p, w, numText(static_cast<float>(value)), true);
      break;
    default:
      putText(p, w, numText(static_cast<float>(value)));
      break;
  }
}

void Record::setText(int i, std::string_view value) {
  const FieldDef& f = layout_->fields.at(static_cast<size_t>(i));
  putText(bytes_.data() + f.offset, static_cast<size_t>(f.width), value, f.enc == Enc::TextRight);
}

const Layout* findLayout(std::string_view name) {
  for (const Layout* l : allLayouts())
    if (equalNoCase(name, l->name)) return l;
  return nullptr;
}

const Layout* layoutForFile(std::string_view fileName) {
  size_t slash = fileName.find_last_of("/\\");
  // Only the last path component is matched: "/data/KVD010" becomes "KVD010".
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const Layout* best = nullptr;
  size_t bestLen = 0;
  for (const Layout* l : allLayouts()) {
    std::string_view base = l->baseName;
    // Per-store files end their base in "."; the accounting package's files may add a company
    // or user code straight after the base ("GLW100.T" + "01").
    bool suffixed = (!base.empty() && base.back() == '.') || l->rule == NameRule::Accounting;
    // "KVDINVT.001" matches base "KVDINVT." by its first 8 characters; "KVDINVT." alone does not
    // match, as a suffix is required.
    bool match = (!perStoreOnly(base) && equalNoCase(fileName, base)) ||
                 (suffixed && fileName.size() > base.size() &&
                  equalNoCase(fileName.substr(0, base.size()), base));
    // The longest matching base wins, whatever the table order; on equal lengths the earlier
    // layout stays. An empty base can't win.
    if (match && base.size() > bestLen) {
      best = l;
      bestLen = base.size();
    }
  }
  return best;
}

}  // namespace kv
