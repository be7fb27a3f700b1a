#include "lookups/store_lookup.h"

#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/store.h"

namespace kv {

namespace {

constexpr int kPromptRow = 6;
constexpr int kStoreNoDigits = 2;
constexpr const char* kAskStore = "ENTER STORE NUMBER OR                  ";
constexpr const char* kPromptMainMenu = "[F1] TO RETURN TO MAIN MENU  : ";
constexpr const char* kPromptSection = "[F1] TO EXIT THIS SECTION    : ";

}  // namespace

std::string storeTitleName(std::string_view storeNo, std::string_view nameField) {
  return "  " + std::string(storeNo) + "-" + rtrim(nameField);
}

std::string storeNoFromEntry(std::string_view entryText) {
  // Adding 1000 supplies the leading zeros: 7 becomes 1007 and gives "007"; an empty entry gives
  // "000".
  std::string text = numText(static_cast<float>(val(entryText) + 1000));
  return text.size() > 3 ? text.substr(text.size() - 3) : text;
}

int lookUpStore(StorePromptExit exit) {
  const bool toMainMenu = exit.handsOverTo.empty();
  const char* prompt = toMainMenu ? kPromptMainMenu : kPromptSection;
  for (;;) {
    if (auto found = findStore(currentInstallation(), common.StoreNo)) {
      common.StoreRec = static_cast<float>(found->recordNo);
      common.StoreName = storeTitleName(common.StoreNo, found->store.storeName());
      return found->store.firstHourSlot();
    }

    // Not in the file: the manager types another store number over the screen as it is.
    entryErrorBox("Invalid selection");
    Screen& s = screen();
    s.printAt(kPromptRow, 1, kAskStore);
    const Field field{.row = kPromptRow + 1,
                      .col = 1,
                      .prompt = prompt,
                      .length = kStoreNoDigits,
                      .number = true};
    const Answer typed = enter(field);
    if (typed.exit()) {
      closeAllFiles();
      if (toMainMenu) standardExit();
      handOver(exit.handsOverTo);
    }
    common.StoreNo = storeNoFromEntry(typed.text);
    s.printAt(field.row, field.fieldCol(), common.StoreNo);
  }
}

}  // namespace kv
