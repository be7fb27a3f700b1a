// The record editor of the store set-up: one screen over a family's records, made from a short
// table of fields. The manager picks a record from a list (the browser: scroll, "?" search by
// name) or the add line on top of it; the record's fields stand on the screen and are changed
// in one form (the present value kept on an empty entry, "?" look-ups where a field names a
// record of another file); a delete blanks the record in place, or takes it out of the file
// where no other file counts the records, and is refused while another record still refers to
// it, naming that record. Every save goes through the save set: the file is never left half
// written, and a save that also changes another file changes both or neither.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/save_set.h"
#include "common/typed_entry.h"
#include "formats/layout.h"

namespace kv {

/// How a field is typed and kept.
enum class EditKind {
  kText,     // any text, kept left-justified and blank-padded
  kNumber,   // a number in `low`..`high` (readsAsNumber), shown through `mask`
  kLetters,  // one of the characters of `letters` (an empty entry keeps the value)
  kDigits,   // a whole number in `low`..`high` kept as digits with leading zeros ("001")
};

/// One field of a record screen.
struct EditField {
  int row = 1, col = 1;
  std::string prompt{};
  int field = 0;  // the field's index in the family's layout
  int width = 1;  // characters typed
  EditKind kind = EditKind::kText;
  double low = 0, high = 0;  // kNumber: the range the readers take
  const char* mask = "";     // kNumber: how the value is shown ("###.##")
  double scale = 1;          // kNumber: stored = typed x scale (quantities in thousandths)
  const char* letters = "";  // kLetters
  /// "?" typed first: the value chosen from a list, as it is typed (nullopt: none chosen).
  std::function<std::optional<std::string>()> lookUp = {};
  /// Shown after the value (what a number names: the item, the recipe), on the field's row.
  std::function<std::string(const Record&)> note = {};
  /// Run before the field is asked (a grid of several pages shows the field's page).
  std::function<void()> before = {};
  int noteCol = 0;    // where the note starts; 0: two columns after the field
  int noteWidth = 0;  // how wide it is shown; 0: to the end of the row
};

/// The text a field shows for the value `rec` holds.
std::string shownValue(const EditField& f, const Record& rec);
/// Takes a typed answer into `rec`: "" when taken, else the message the error box shows.
std::string takeValue(const EditField& f, const std::string& typed, Record& rec);
/// Paints the prompts and values of `fields` (and their notes).
void showFields(const std::vector<EditField>& fields, const Record& rec);
/// Runs the form over `fields` on `rec`, each field preset with its value; true when the
/// manager went through to the last field, false when F1 left it (rec may hold changes then:
/// the caller drops it).
bool editFields(const std::vector<EditField>& fields, Record& rec);

/// How a family's records are deleted.
enum class DeleteRule {
  kNone,    // no delete
  kBlank,   // blanked in place: other files count the records
  kRemove,  // taken out, the records after it moving up: nothing counts them
};

/// One family's record screen.
struct FamilyScreen {
  std::string title;     // the title bar ("VENDORS")
  std::string what;      // one record, for the add line and messages ("vendor")
  std::string path;      // the family's file
  const Layout* layout = nullptr;
  std::vector<EditField> fields;
  std::string heading;   // the list's column heading
  /// The list line of record n ("" = a blanked record, not listed).
  std::function<std::string(long n, const Record&)> listLine;
  /// A new record before its fields are typed.
  std::function<Record()> newRecord;
  DeleteRule deletion = DeleteRule::kBlank;
  /// kBlank: what a deleted record becomes (the layout's empty record when not given).
  std::function<void(Record&)> blank = {};
  /// Who still refers to record n ("" = nobody): a delete is refused naming them.
  std::function<std::string(long n, const Record&)> inUse = {};
  /// Why record n (0: a new one) cannot be saved as it stands ("" = it can).
  std::function<std::string(long n, const Record&)> refusal = {};
  /// Extra lines of the record screen (a recipe's cost), painted with the fields.
  std::function<void(long n, const Record&)> showMore = {};
  /// Further edits after the fields (a recipe's lines): false when the manager left.
  std::function<bool(long n, Record&)> editMore = {};
  /// What else a save of record n writes, in the same save (a prep task's usage rates).
  std::function<void(SaveSet&, long n, const Record&)> alsoSave = {};
  long maxRecords = 0;  // 0: no limit
  int listWidth = 60;
};

/// Runs the screen until the manager leaves the list.
void runFamilyScreen(const FamilyScreen& family);

/// Writes record n (count + 1 adds it) of `path` through one save, with `alsoSave`'s changes.
void saveRecord(const FamilyScreen& family, long n, const Record& rec);
/// Deletes record n by the family's rule, through one save.
void deleteRecord(const FamilyScreen& family, long n);

/// A record with every text field blank, every number 0 and every byte of no meaning here kept:
/// a deleted record that the readers skip (blank bytes would read as a tiny number or 8224).
void blankFields(Record& rec);

/// The family's record n alone, painted and changed in one form (a file of one record).
void editOneRecord(const FamilyScreen& family, long n);

/// A file of a fixed number of records seen as one record, for the screens that edit a whole
/// file as one grid (fryer averages, transfer map, labor standards): field i of record r is
/// field index (r - 1) x fields + i of the whole, at offset (r - 1) x record length + its own.
struct WholeFile {
  WholeFile(const Layout& layout, std::string path, int records);
  WholeFile(const WholeFile&) = delete;  // its records point at `whole`
  const Layout& layout;
  std::string path;
  int records;
  Layout whole;

  /// Index in the whole of field `field` of record r (from 1).
  int index(int r, int field) const {
    return (r - 1) * static_cast<int>(layout.fields.size()) + field;
  }
  /// Records 1..records as the file holds them (past its end: the layout's fill).
  Record read() const;
  /// Writes records 1..records through one save.
  void save(const Record& rec) const;
};

/// A list to choose from in the browser; the chosen line's first `keyWidth` characters, cut of
/// their blanks (nullopt: none chosen).
std::optional<std::string> chooseFromList(const std::vector<std::string>& lines, int keyWidth,
                                          int width = 40);

}  // namespace kv
