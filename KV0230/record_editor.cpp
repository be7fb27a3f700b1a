/*
 * Lists, edits, adds and deletes the records of a file, guided by the callbacks and fields that a
 * screen description supplies. The list is read afresh on each turn; a choice leads to the add or
 * the open step, where the fields are edited in memory until the description has no objection.
 * Typed text is checked and stored field by field, and the value is then redrawn from the record.
 * Nothing reaches the file until a save set is committed. For grids, a whole file is joined into
 * one long record, edited with the same fields and cut up again when saved.
 */
#include "KV0230/record_editor.h"

#include <algorithm>

#include "common/browser.h"
#include "common/cp437.h"
#include "common/form.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "formats/layout_file.h"

namespace kv {

namespace {

// The 18 rows from row 4 end at row 21, which leaves the command row and the key bar free below
// the list.
constexpr int kListTop = 3;  // the list's frame row; its lines from row 4
constexpr int kListRows = 18;
constexpr int kKeyRow = 24;
constexpr int kCommandRow = 23;

// Drops the leading blanks of the number text, so that a message reads "from 0 to 999" without a
// gap.
std::string numberWords(double x) {
  const std::string t = numTextDouble(x);
  return t.substr(t.find_first_not_of(' '));
}

// Showing and entering both build their field here, so a value is drawn exactly where it is typed.
Field entryField(const EditField& f) {
  return {.row = f.row,
          .col = f.col,
          .prompt = f.prompt,
          .length = f.width,
          .lookUp = static_cast<bool>(f.lookUp),
          .number = f.kind == EditKind::kNumber || f.kind == EditKind::kDigits};
}

void showValue(const EditField& f, const Record& rec) {
  const Field field = entryField(f);
  // Fitted to the full width, so that a shorter value wipes out what stood there before.
  screen().printAt(f.row, field.fieldCol(), fit(shownValue(f, rec), static_cast<size_t>(f.width)));
  if (f.note) {
    // Without a column of its own the note starts two columns after the field, and without a width
    // it runs to the edge of the screen.
    const int col = f.noteCol > 0 ? f.noteCol : field.fieldCol() + f.width + 2;
    const int width = f.noteWidth > 0 ? f.noteWidth : kCols - col + 1;
    if (col <= kCols) screen().printAt(f.row, col, fit(f.note(rec), static_cast<size_t>(width)));
  }
}

void paintList(const FamilyScreen& family, int left) {
  normalColor();
  screen().cls();
  paintTitle(titleBar(family.title));
  screen().printAt(kListTop - 1, left + 1, family.heading, brightAttr());
  screen().printAt(kKeyRow, 1,
                   titleBar("[Enter] choose   [?] search   [PgUp] [PgDn] scroll   [F1] back"),
                   reverseAttr());
  normalColor();
}

// Clears the screen first; the family's own additions come last and may be placed around the
// fields.
void paintRecord(const FamilyScreen& family, long n, const Record& rec, const std::string& head) {
  normalColor();
  screen().cls();
  paintTitle(titleBar(family.title + "  -  " + head));
  showFields(family.fields, rec);
  if (family.showMore) family.showMore(n, rec);
}

// The fields, then whatever else the family edits, until the record can be saved; false when
// the manager left.
bool editRecord(const FamilyScreen& family, long n, Record& rec) {
  // A refused record goes round again with the values typed so far, so the manager corrects it and
  // does not start over.
  for (;;) {
    if (!editFields(family.fields, rec)) return false;
    if (family.editMore && !family.editMore(n, rec)) return false;
    // The check sees the record as a whole, after its fields have passed one by one; a family
    // without a check accepts it.
    const std::string why = family.refusal ? family.refusal(n, rec) : "";
    if (why.empty()) return true;
    refuse(Answer{}, why);
  }
}

void addRecord(const FamilyScreen& family, long count, long listed) {
  // A limit of 0 means no limit. The records shown in the list are counted, so blank ones in the
  // file do not use it up.
  if (family.maxRecords > 0 && listed >= family.maxRecords) {
    refuse(Answer{}, "No more than " + std::to_string(family.maxRecords) + " " + family.what +
                         "s can be kept");
    return;
  }
  // Until it is saved the new record goes by number 0, which tells the callbacks that it has no
  // place on file.
  Record rec = family.newRecord();
  paintRecord(family, 0, rec, "new " + family.what);
  // Saved behind the last record: with 12 on file it becomes number 13.
  if (editRecord(family, 0, rec)) saveRecord(family, count + 1, rec);
}

void openRecord(const FamilyScreen& family, long n) {
  LayoutFile file(*family.layout);
  file.open(family.path);
  Record rec = file.read(n);
  // Closed before the manager is asked anything, so the file is not held open while the screen
  // waits.
  file.close();
  paintRecord(family, n, rec, family.what + " " + std::to_string(n));
  const bool deletes = family.deletion != DeleteRule::kNone;
  const Field command{.row = kCommandRow,
                      .col = 1,
                      .prompt = deletes ? "C)hange  D)elete  F1 back : " : "C)hange  F1 back : ",
                      .length = 1};
  // D is accepted only if the family allows deletion, matching the prompt.
  const std::optional<char> c = askCommand(command, deletes ? "CD" : "C");
  // Wipes the command before the fields are edited or another question takes its row.
  screen().printAt(kCommandRow, 1, std::string(kCols, ' '));
  if (!c) return;
  if (*c == 'C') {
    if (editRecord(family, n, rec)) saveRecord(family, n, rec);
    return;
  }
  // Asked before the confirmation, so the manager does not confirm a deletion that is then
  // refused.
  if (family.inUse) {
    if (const std::string who = family.inUse(n, rec); !who.empty()) {
      refuse(Answer{}, "Still used by " + who);
      return;
    }
  }
  const Field confirm{.row = kCommandRow, .col = 1, .prompt = "Delete this " + family.what + " (Y/N) ? ",
                      .length = 1};
  // No answer counts as N.
  if (askYesNo(confirm).value_or(false)) deleteRecord(family, n);
}

}  // namespace

std::string shownValue(const EditField& f, const Record& rec) {
  switch (f.kind) {
    case EditKind::kNumber:
      // Undoes the scale of the file: 1250 with scale 1000 is shown as 1.250.
      return printUsing(f.mask, {rec.num(f.field) / f.scale});
    default:
      return rec.text(f.field);
  }
}

// Returns the reason for a refusal, or an empty string once the value is stored. A refused value
// leaves the record unchanged.
std::string takeValue(const EditField& f, const std::string& typed, Record& rec) {
  switch (f.kind) {
    case EditKind::kText:
      rec.setText(f.field, typed);
      return "";
    case EditKind::kLetters: {
      const std::string_view letters(f.letters);
      // Exactly one of the listed letters is accepted, in the same case; for "YN" the message
      // reads "Type one of Y, N".
      if (typed.size() != 1 || letters.find(typed[0]) == std::string_view::npos) {
        std::string list;
        for (char c : letters) list += std::string(list.empty() ? "" : ", ") + c;
        return "Type one of " + list;
      }
      rec.setText(f.field, typed);
      return "";
    }
    case EditKind::kDigits: {
      // Text that is not a number becomes -1, which falls below a lower limit of 0 or more and so
      // gets the same message as a number out of range.
      const double x = readsAsNumber(typed) ? val(typed) : -1;
      if (x != basicInt(x) || x < f.low || x > f.high)
        return "A whole number from " + numberWords(f.low) + " to " + numberWords(f.high);
      std::string digits = std::to_string(static_cast<long>(x));
      const size_t width =
          static_cast<size_t>(rec.layout().fields[static_cast<size_t>(f.field)].width);
      // Filled with zeros on the left to the width in the file, not on the screen: 27 in a field
      // of 4 is stored as 0027.
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      rec.setText(f.field, digits);
      return "";
    }
    case EditKind::kNumber: {
      if (!readsAsNumber(typed)) return "Type a number";
      const double x = val(typed);
      // The limits apply to the number as typed, before scaling.
      if (x < f.low || x > f.high)
        return "A number from " + numberWords(f.low) + " to " + numberWords(f.high);
      // Stored in the unit of the file, so 1.25 with scale 1000 becomes 1250; shownValue divides
      // by the same scale.
      rec.setNum(f.field, x * f.scale);
      return "";
    }
  }
  return "";
}

void showFields(const std::vector<EditField>& fields, const Record& rec) {
  for (const EditField& f : fields) {
    showPrompt(entryField(f));
    showValue(f, rec);
  }
}

// The form's functions refer to the fields and the record themselves, so the list must not grow or
// shrink while the form runs. Returns what the form reports, which editRecord takes as false when
// the manager left.
bool editFields(const std::vector<EditField>& fields, Record& rec) {
  std::vector<FormField> form;
  for (const EditField& f : fields) {
    FormField ff{entryField(f), {}, [&f, &rec] {
                   // Runs ahead of the value, since it may repaint the whole screen, as the paged
                   // grid does.
                   if (f.before) f.before();
                   showValue(f, rec);
                 }};
    ff.take = [&f, &rec](const Answer& a) {
      if (a.exit()) return FormStep::leave();
      if (a.back()) {
        // Puts the stored value back over anything typed but not entered.
        showValue(f, rec);
        return FormStep::previous();
      }
      std::string typed = a.text;
      if (a.lookUp()) {
        const std::optional<std::string> chosen = f.lookUp();
        // Leaving the list without a choice returns to the same field.
        if (!chosen) return FormStep::again();
        typed = *chosen;
      }
      // An empty answer keeps the value and goes on. A choice from the list passes the same check
      // as typed text.
      if (!typed.empty()) {
        if (const std::string why = takeValue(f, typed, rec); !why.empty()) {
          refuse(a, why);
          return FormStep::again();
        }
      }
      // Redrawn from the record, so the manager sees the value in its mask and a note that fits
      // it.
      showValue(f, rec);
      return FormStep::next();
    };
    form.push_back(std::move(ff));
  }
  return runForm(form, FirstFieldBack::kStay);
}

void runFamilyScreen(const FamilyScreen& family) {
  const int width = family.listWidth;
  // Centers the list: a width of 50 on 80 columns gives 14.
  const int left = (kCols - width) / 2 - 1;
  PickList list({kListTop, left, kListRows, width});
  for (;;) {
    // Rebuilt on each turn, because an edit or a deletion can change the lines and the numbers of
    // the records.
    std::vector<long> numbers;
    std::vector<std::string> lines = {" <Add a new " + family.what + ">"};
    LayoutFile file(*family.layout);
    file.open(family.path);
    const long count = file.wholeRecords();
    for (long n = 1; n <= count; ++n) {
      const std::string line = family.listLine(n, file.read(n));
      if (line.empty()) continue;
      // Grows in step with the lines and keeps the record number of each, as skipped records make
      // line and record numbers differ.
      numbers.push_back(n);
      lines.push_back(line);
    }
    file.close();
    paintList(family, left);
    list.setLines(lines);
    const Pick pick = list.choose();
    if (pick.index == 0) return;
    // Picks count from 1 and the add line comes first: pick 3 gives i = 2 and opens the record in
    // numbers[1].
    const int i = pick.index - 1;  // 0: the add line
    if (i < 0 || i > static_cast<int>(numbers.size())) continue;
    if (i == 0)
      addRecord(family, count, static_cast<long>(numbers.size()));
    else
      openRecord(family, numbers[static_cast<size_t>(i - 1)]);
  }
}

void saveRecord(const FamilyScreen& family, long n, const Record& rec) {
  SaveSet save;
  LayoutFile file(*family.layout);
  // The write goes to the staged path; the file is closed before the commit so that all of it is
  // written out.
  file.open(save.stage(family.path));
  file.write(n, rec);
  file.close();
  // Other files the family changes join the same save set, so one commit covers them all.
  if (family.alsoSave) family.alsoSave(save, n, rec);
  save.commit();
}

void deleteRecord(const FamilyScreen& family, long n) {
  LayoutFile file(*family.layout);
  file.open(family.path);
  const long count = file.wholeRecords();
  // The records to keep are read before anything is staged, as the removal below rebuilds the file
  // from them.
  std::vector<Record> kept;
  for (long r = 1; r <= count; ++r)
    if (r != n) kept.push_back(file.read(r));
  Record rec = file.read(n);
  file.close();

  SaveSet save;
  if (family.deletion == DeleteRule::kRemove) {
    // Starts from an empty file and writes the remaining records from 1: when record 3 of 5 goes,
    // 4 becomes 3 and 5 becomes 4.
    file.open(save.stage(family.path, SaveSet::Start::kEmpty));
    // Removing the last record left leaves nothing to write, and the file stays empty.
    if (!kept.empty()) file.writeRecords(1, kept);
  } else {
    // Otherwise the record is blanked in its place, so the numbers of the others, which other
    // files may refer to, do not shift.
    if (family.blank)
      family.blank(rec);
    else
      rec = emptyRecord(*family.layout);
    file.open(save.stage(family.path));
    file.write(n, rec);
  }
  file.close();
  save.commit();
}

// Text becomes empty and numbers 0; raw fields keep their bytes, since they have no general blank
// value.
void blankFields(Record& rec) {
  const std::vector<FieldDef>& fields = rec.layout().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    switch (fields[i].enc) {
      case Enc::TextLeft:
      case Enc::TextRight:
        rec.setText(static_cast<int>(i), "");
        break;
      case Enc::Raw:
        break;
      default:
        rec.setNum(static_cast<int>(i), 0);
    }
  }
}

void editOneRecord(const FamilyScreen& family, long n) {
  LayoutFile file(*family.layout);
  file.open(family.path);
  // A record not yet on file starts as the family's new record (the defaults of the settings).
  Record rec = n > file.wholeRecords() && family.newRecord ? family.newRecord() : file.read(n);
  // The file is closed before editing, and saveRecord opens it again.
  file.close();
  paintRecord(family, n, rec, family.what);
  if (editRecord(family, n, rec)) saveRecord(family, n, rec);
}

namespace {

// Repeats the fields once for each record, moved on by the record length: with records of 20
// bytes, a field at offset 4 lies at 44 in the third. The number added to the name keeps the
// copies apart.
Layout wholeLayout(const Layout& layout, int records) {
  std::vector<FieldDef> fields;
  for (int r = 1; r <= records; ++r)
    for (const FieldDef& f : layout.fields)
      fields.push_back({keptName(std::string(f.name) + "_" + std::to_string(r)),
                        (r - 1) * layout.recordLength + f.offset, f.width, f.enc});
  return Layout{layout.name, layout.baseName, layout.rule, layout.recordLength * records,
                std::move(fields), layout.description, layout.fill};
}

}  // namespace

WholeFile::WholeFile(const Layout& l, std::string p, int n)
    : layout(l), path(std::move(p)), records(n), whole(wholeLayout(l, n)) {}

// Joins the bytes of the records in file order, which must match the offsets in wholeLayout.
Record WholeFile::read() const {
  LayoutFile file(layout);
  file.open(path);
  std::vector<uint8_t> bytes;
  for (long r = 1; r <= records; ++r) {
    const Record rec = file.read(r);
    bytes.insert(bytes.end(), rec.bytes().begin(), rec.bytes().end());
  }
  return Record(whole, std::move(bytes));
}

// Reverses read: record r, counted from 0, is the stretch of bytes from r * length up to (r + 1) *
// length.
void WholeFile::save(const Record& rec) const {
  std::vector<Record> recs;
  const auto& bytes = rec.bytes();
  const size_t length = static_cast<size_t>(layout.recordLength);
  for (size_t r = 0; r < static_cast<size_t>(records); ++r)
    recs.emplace_back(layout, std::vector<uint8_t>(bytes.begin() + static_cast<long>(r * length),
                                                   bytes.begin() + static_cast<long>((r + 1) * length)));
  SaveSet save;
  LayoutFile file(layout);
  file.open(save.stage(path));
  // All records go out in one write and one commit, so a grid is not saved in part by separate
  // saves.
  file.writeRecords(1, recs);
  file.close();
  save.commit();
}

std::optional<std::string> chooseFromList(const std::vector<std::string>& lines, int keyWidth,
                                          int width) {
  const int rows = 12;
  const int left = (kCols - width) / 2 - 1;
  PickList list({6, left, rows, width});
  list.setLines(lines);
  const Pick pick = list.choose();
  // Leaving the list and choosing a blank line both count as no choice.
  if (pick.index == 0 || rtrim(pick.line).empty()) return std::nullopt;
  // The key is the front of the line without its blanks: "  12 Beef" with a key width of 4 gives
  // "12".
  std::string key = rtrim(pick.line.substr(0, static_cast<size_t>(keyWidth)));
  const size_t first = key.find_first_not_of(' ');
  // A line whose key columns are blank gives no choice either, though text follows them.
  return first == std::string::npos ? std::nullopt : std::optional(key.substr(first));
}

}  // namespace kv
