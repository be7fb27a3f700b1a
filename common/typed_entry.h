// Typed field entry: a field described by where it stands and what it takes, entered through
// the one field-entry routine, and the answer as the text with how the entry ended. This is
// the one place that sets the `Entry*` parameters; screens describe their fields in rows and
// columns and never touch those parameters themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// One field on the screen: the prompt starts at (row, col), the field right after it.
struct Field {
  int row = 1, col = 1;  // where the prompt starts (row 1-25, column 1-80)
  std::string prompt{};  // shown before the field in the current colours; may be empty
  int length = 1;        // the most characters the field takes
  bool noExit = false;   // F1 is ignored in this field (the question must be answered)
  bool hidden = false;   // typed characters show as small squares
  bool lookUp = false;   // "?" typed first asks for a list (otherwise it is ordinary text)
  bool number = false;   // a numeric field: only an entry that reads as a number is taken

  /// The column where the field itself begins.
  int fieldCol() const { return col + static_cast<int>(prompt.size()); }
};

/// How an entry ended.
enum class Ending {
  kTaken,   // Enter, Right, Down or a full field: the text (possibly empty) is the answer
  kBack,    // Left, Up or Backspace on an empty field: the previous field is asked for
  kExit,    // F1: the request to leave
  kLookUp,  // "?" typed first in a field that offers a list
};

/// The answer to one field.
struct Answer {
  std::string text{};  // the typed text, letters in upper case; "" unless taken ("?" for a look-up)
  Ending ending = Ending::kTaken;

  bool taken() const { return ending == Ending::kTaken; }
  /// Taken with something typed: what a field that keeps its value on an empty entry changes.
  bool typed() const { return taken() && !text.empty(); }
  bool back() const { return ending == Ending::kBack; }
  bool exit() const { return ending == Ending::kExit; }
  bool lookUp() const { return ending == Ending::kLookUp; }
};

/// Takes one field entry (field entry rules: reverse colours while typed, upper case, the field
/// left showing the text and blanks in the normal colours; after F1 the field stays as it was).
/// A numeric field (`field.number`) takes only an empty entry or one that reads whole as a
/// number (readsAsNumber, numbers.h): any other text ("12AB", "1,000") is refused with the
/// data-entry error box, the field shows again what it showed before, and it is asked again.
Answer enter(const Field& field);

/// Only shows the field's prompt at its place; no input is taken.
void showPrompt(const Field& field);

/// Shows the data-entry error box for a refused answer, with `message` ("" = "Invalid
/// selection"), and waits for Esc.
void refuse(const Answer& answer, std::string_view message = {});

/// Asks `field` until the answer is "Y" or "N"; every other answer (an empty one, a step back)
/// is refused with the error box and asked again. F1 leaves (nullopt) unless field.noExit.
std::optional<bool> askYesNo(const Field& field);

/// Asks a one-letter command: returns the letter typed when it is one of `letters`; every other
/// answer is refused with the error box (`message`, "" = "Invalid selection") and asked again.
/// F1 leaves (nullopt) unless field.noExit.
std::optional<char> askCommand(const Field& field, std::string_view letters,
                               std::string_view message = {});

}  // namespace kv
