#include "common/typed_entry.h"

#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/screen.h"

namespace kv {

namespace {

void describe(const Field& f) {
  entry.EntryPrompt = f.prompt;
  entry.EntryPos = positionNumber(f.row, f.col);
  entry.EntryMax = f.length;
  entry.EntryNoExit = f.noExit ? 1 : 0;
  entry.EntryHidden = f.hidden ? 1 : 0;
  entry.EntryShowOnly = 0;
}

Answer enterOnce(const Field& field) {
  describe(field);
  fieldEntry();
  // A field that forbids F1 does so for itself only.
  entry.EntryNoExit = 0;
  if (entryIsExit()) return {"", Ending::kExit};
  if (entry.EntryBack == 1) return {"", Ending::kBack};
  if (field.lookUp && entry.Entry == "?") return {"?", Ending::kLookUp};
  return {entry.Entry, Ending::kTaken};
}

}  // namespace

Answer enter(const Field& field) {
  if (!field.number) return enterOnce(field);
  // Letters typed into a number would read as 0 (or as the digits before them) and be stored:
  // the field's old value is kept on screen and the entry is asked for again.
  Screen& s = screen();
  std::string before;
  for (int i = 0; i < field.length; ++i)
    before += static_cast<char>(s.readChar(field.row, field.fieldCol() + i));
  for (;;) {
    const Answer a = enterOnce(field);
    if (!a.typed() || readsAsNumber(a.text)) return a;
    refuse(a);
    s.printAt(field.row, field.fieldCol(), before);
  }
}

void showPrompt(const Field& field) {
  describe(field);
  entry.EntryShowOnly = 1;
  fieldEntry();
  // Reset so that a later fieldEntry() takes input again.
  entry.EntryShowOnly = 0;
}

void refuse(const Answer& answer, std::string_view message) {
  entryErrorBox(answer.text, message);
}

std::optional<bool> askYesNo(const Field& field) {
  for (;;) {
    const Answer a = enter(field);
    if (a.exit()) return std::nullopt;
    if (a.text == "Y" || a.text == "N") return a.text == "Y";
    refuse(a);
  }
}

std::optional<char> askCommand(const Field& field, std::string_view letters,
                               std::string_view message) {
  for (;;) {
    const Answer a = enter(field);
    if (a.exit()) return std::nullopt;
    // The size test also keeps a[0] off empty text.
    if (a.text.size() == 1 && letters.find(a.text[0]) != std::string_view::npos) return a.text[0];
    refuse(a, message);
  }
}

}  // namespace kv
