// Field entry: every answer the manager types, from a menu number to a vendor name, goes
// through one routine. The field is shown in reverse colours while it is typed, letters come
// back in upper case, "?" typed first asks for a lookup list, Left/Up/Backspace on an empty
// field steps back to the previous field, and F1 hands the caller the request to leave.
//
// The `Entry*` parameters and fieldEntry() are the routine as the suite has always had it;
// screens describe their fields and call enter() (typed_entry.h), which is what sets the
// parameters. The data-entry error box shows a refused entry and waits for Esc.
#pragma once

#include <string>
#include <string_view>

namespace kv {

/// The field-entry parameters and results, shared by all callers.
struct EntryVars {
  std::string EntryPrompt;  // shown before the field; may be empty
  int EntryPos = 0;         // screen position number where the prompt starts
  int EntryMax = 0;         // field length: the most characters accepted
  int EntryNoExit = 0;      // 1 = F1 is ignored in this field
  int EntryHidden = 0;      // 1 = echo typed characters as code 254; reset by every entry
  int EntryShowOnly = 0;    // 1 = only show the prompt, take no input
  std::string Entry;        // result: typed text (upper case), "", "?" or the F1 key string
  int EntryBack = 0;        // result: 1 = the user asked for the previous field
  std::string EntryError;   // message for the error box; empty = "Invalid selection"
};

inline EntryVars entry;

/// Takes one field entry with the `entry` parameters. Returns with `Entry` and `EntryBack`
/// set, `EntryHidden` 0 and the normal colours. Ends on Enter, Right or Down, on a full field,
/// on "?" typed first, on Left/Up/Backspace typed first (EntryBack 1) and, unless EntryNoExit
/// is 1, at once on F1 (Entry = the F1 key string, the field left as it stands). Except after
/// F1, the field is left showing `Entry` followed by blanks in the normal colours.
void fieldEntry();

/// Whether the last entry was ended by F1 (the request to leave).
bool entryIsExit();

/// Shows the data-entry error box for the faulty `entry.Entry` with `entry.EntryError` (or
/// "Invalid selection"), sounds the error tones, waits for Esc (every other key is ignored),
/// restores the screen under the box and returns with `EntryError` empty and normal colours.
void entryErrorBox();

/// Shorthand: sets `EntryError` to `message` and shows the error box.
void entryErrorBox(std::string_view message);

/// The error box for `faulty` (what the box shows as the refused entry) with `message` ("" =
/// "Invalid selection").
void entryErrorBox(std::string_view faulty, std::string_view message);

}  // namespace kv
