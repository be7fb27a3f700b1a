// The store look-up before a store's screens: the selected store (common.StoreNo) is found in
// the store control file "KVD050" to get its name and its first business hour; a store that is
// not there is asked for again on the spot, over the screen as it stands, instead of going back
// to the main menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// What F1 at the store-number prompt does; it also chooses the prompt's text.
struct StorePromptExit {
  /// Empty: "[F1] TO RETURN TO MAIN MENU  : ", and F1 closes all files and takes the standard
  /// exit to the main menu. A program name: "[F1] TO EXIT THIS SECTION    : ", and F1 closes
  /// all files and hands control to that program (the running one, to start it afresh).
  std::string handsOverTo{};
};

/// Looks the selected store up. Found: common.StoreRec = its record number, common.StoreName =
/// two blanks + StoreNo + "-" + the store's name without trailing blanks, nothing painted;
/// returns the store's first hour slot (1-24). Not found: the "Invalid selection" error box,
/// then "ENTER STORE NUMBER OR" on row 6 and a 2-character store-number field on row 7; the
/// entry becomes StoreNo as three digits (7 and 07 give "007") and the look-up starts again,
/// until a store is found or F1 leaves (see StorePromptExit; does not return then).
int lookUpStore(StorePromptExit exit);

/// StoreName as the look-up sets it: "  " + storeNo + "-" + the name without trailing blanks.
std::string storeTitleName(std::string_view storeNo, std::string_view nameField);

/// StoreNo for a typed store number: the last three characters of NumText(VAL(entry) + 1000).
std::string storeNoFromEntry(std::string_view entry);

}  // namespace kv
