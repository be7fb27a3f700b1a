/*
 * Converts between what is typed or shown on a form and the bytes of a record field, as each
 * TableField directs. Showing decodes the bytes and formats the number; checking runs a typed
 * number through that same formatting, so an entry is refused exactly when its display would
 * overflow the mask. Storing repeats none of these checks, so checkTableEntry has to come first.
 */
#include "formats/field_table.h"

#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"

namespace kv {

namespace {

// The number a field holds, decoded by the entry's type from the field's bytes (whatever
// encoding the layout gives the field).
double numberOf(const TableField& f, const Record& rec) {
  const FieldDef& def = rec.layout().fields[static_cast<size_t>(f.field)];
  const uint8_t* bytes = rec.bytes().data() + def.offset;
  const int needs = f.type == FieldType::Integer ? 2 : f.type == FieldType::Single ? 4 : 8;
  // The decoders below read 2, 4 or 8 bytes straight from the record, so a narrower field has to
  // be stopped here. NumberText is exempt because it goes through rec.text instead.
  if (f.type != FieldType::NumberText && def.width < needs)
    throw RunError(err::kIllegalFunctionCall, 0, "field too narrow for its type");
  switch (f.type) {
    case FieldType::Integer:
      return decodeInt16(bytes);
    case FieldType::Single:
      return decodeMbfSingle(bytes);
    case FieldType::Double:
      return decodeMbfDouble(bytes);
    default:
      return val(rec.text(f.field));
  }
}

std::string formatted(const TableField& f, double x) {
  if (f.format.empty()) return f.type == FieldType::Double ? numTextDouble(x) : numText(float(x));
  return printUsing(f.format, {UsingValue(x)});
}

// The value a typed number becomes in its field's precision.
double typedValue(const TableField& f, std::string_view entry) {
  // Rounding comes before the range check in checkTableEntry: 32767.4 becomes 32767 and passes,
  // while 32767.5 becomes 32768 and is refused.
  const double x = val(entry);
  switch (f.type) {
    case FieldType::Double:
      return x;
    case FieldType::Integer:
      return std::nearbyint(x);  // CINT's rounding, halves to even
    default:
      return static_cast<float>(x);
  }
}

}  // namespace

std::string tableFieldText(const TableField& f, const Record& rec) {
  switch (f.type) {
    case FieldType::Text:
      return rec.text(f.field);
    case FieldType::RightText: {
      const std::string t = rtrim(rec.text(f.field));
      const size_t w = static_cast<size_t>(f.width);
      // Trailing blanks were cut first so that the text itself meets the right edge; text longer
      // than the entry's width loses its right end.
      return t.size() >= w ? t.substr(0, w) : std::string(w - t.size(), ' ') + t;
    }
    default: {
      // A value too wide for its format shows in full after its "%", as print using gives it.
      return formatted(f, numberOf(f, rec));
    }
  }
}

EntryCheck checkTableEntry(const TableField& f, std::string_view entry) {
  if (!f.isNumber()) return EntryCheck::Ok;
  if (!readsAsNumber(entry)) return EntryCheck::NotANumber;
  const double x = typedValue(f, entry);
  if (f.type == FieldType::Integer && (x < -32768 || x > 32767)) return EntryCheck::TooLarge;
  if (f.type == FieldType::NumberText &&
      numText(static_cast<float>(x)).size() > static_cast<size_t>(f.width))
    return EntryCheck::TooLarge;
  // The mask is applied to the rounded value, so 9999.995 under "####.##" would become 10000.00,
  // overflow and be refused.
  if (!f.format.empty() && formatted(f, x).front() == '%') return EntryCheck::TooLarge;
  return EntryCheck::Ok;
}

void storeTableEntry(const TableField& f, std::string_view entry, Record& rec) {
  const FieldDef& def = rec.layout().fields[static_cast<size_t>(f.field)];
  uint8_t* bytes = rec.bytes().data() + def.offset;
  // The layout's width bounds the write, not the entry's f.width, which serves only for checking
  // and showing.
  const size_t width = static_cast<size_t>(def.width);
  switch (f.type) {
    case FieldType::Text:
      putText(bytes, width, entry);
      break;
    case FieldType::RightText:
      putText(bytes, width, entry, true);
      break;
    case FieldType::NumberText:
      putText(bytes, width, numText(static_cast<float>(val(entry))), true);
      break;
    case FieldType::Integer: {
      uint8_t enc[2];
      encodeCint16(val(entry), enc);
      putEncoded(bytes, width, enc, 2);
      break;
    }
    case FieldType::Single: {
      uint8_t enc[4];
      encodeMbfSingle(static_cast<float>(val(entry)), enc);
      putEncoded(bytes, width, enc, 4);
      break;
    }
    case FieldType::Double: {
      uint8_t enc[8];
      encodeMbfDouble(val(entry), enc);
      putEncoded(bytes, width, enc, 8);
      break;
    }
  }
}

}  // namespace kv
