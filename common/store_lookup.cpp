/*
 * Finds a store's record by reading the store file from its first record on, and turns its fields
 * into what programs keep about the current store. The interactive look-up repeats search, error
 * box and prompt until a number is found or the manager leaves. Its results go into the shared
 * `common` block, while the opening hour is returned as a slot from 1 to 24. The plain search by
 * path touches neither `common` nor the screen.
 */
#include "common/store_lookup.h"

#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"

namespace kv {

namespace {

// The store control record, as far as the look-up reads it: 256 bytes, offsets from 0.
//   0   3  store number, three digits ("007")
//  38  30  store name, blank-padded
// 138   2  first business hour of the store, "00".."23"
namespace store_record {
constexpr const char* kFileName = "KVD050";
constexpr int kLength = 256;
struct Text {
  size_t offset;
  size_t width;
  std::string of(const std::vector<uint8_t>& record) const {
    return getText(record.data() + offset, width);
  }
};
constexpr Text kStoreNo{0, 3};
constexpr Text kName{38, 30};
constexpr Text kFirstHour{138, 2};
}  // namespace store_record

constexpr int kPromptRow = 6;
constexpr int kEntryPos = 560;  // row 7, column 1
constexpr int kStoreNoDigits = 2;
constexpr const char* kAskStore = "ENTER STORE NUMBER OR                  ";
constexpr const char* kPromptMainMenu = "[F1] TO RETURN TO MAIN MENU  : ";
constexpr const char* kPromptSection = "[F1] TO EXIT THIS SECTION    : ";

// Reads the store's record into `file`'s buffer; its record number, or 0 when absent.
long readStoreRecord(RecordFile& file, std::string_view storeNo) {
  const double count = file.count();
  for (long r = 1; r <= count; ++r) {
    file.read(r);
    if (store_record::kStoreNo.of(file.buffer()) == storeNo) return r;
  }
  return 0;
}

}  // namespace

std::optional<long> findStoreRecord(const std::string& path, std::string_view storeNo) {
  RecordFile file;
  file.open(path, store_record::kLength);
  long r = readStoreRecord(file, storeNo);
  file.close();
  if (r == 0) return std::nullopt;
  return r;
}

int firstHourSlot(std::string_view firstHourField) {
  // "07" gives slot 8 and "23" gives 24; "24" would give 25, out of range, and falls back to slot
  // 1.
  int slot = cint(val(firstHourField) + 1);
  return slot < 1 || slot > 24 ? 1 : slot;
}

std::string storeTitleName(std::string_view storeNo, std::string_view nameField) {
  return "  " + std::string(storeNo) + "-" + rtrim(nameField);
}

std::string storeNoFromEntry(std::string_view entryText) {
  // Adding 1000 supplies the leading zeros: 7 becomes 1007, whose last three characters are "007".
  std::string text = numText(static_cast<float>(val(entryText) + 1000));
  return text.size() > 3 ? text.substr(text.size() - 3) : text;
}

// Expects common.StoreNo to be set beforehand. The file is opened anew on each pass and closed
// before the prompt, so it is not held open while the manager types.
int lookUpStore(StorePromptExit exit) {
  const char* prompt = exit == StorePromptExit::kMainMenu ? kPromptMainMenu : kPromptSection;
  for (;;) {
    RecordFile file;
    file.open(dataFileName(store_record::kFileName, false), store_record::kLength);
    if (long r = readStoreRecord(file, common.StoreNo); r != 0) {
      // A reference into the file's buffer, so both fields are taken from it before the file is
      // closed.
      const std::vector<uint8_t>& record = file.buffer();
      common.StoreRec = static_cast<float>(r);
      common.StoreName = storeTitleName(common.StoreNo, store_record::kName.of(record));
      int slot = firstHourSlot(store_record::kFirstHour.of(record));
      file.close();
      return slot;
    }
    file.close();

    // Not in the file: the manager types another store number over the screen as it is.
    entryErrorBox("Invalid selection");
    Screen& s = screen();
    s.printAt(kPromptRow, 1, kAskStore);
    // `entry` is shared by all fields; clearing its switches keeps an earlier field's settings out
    // of this one.
    entry.EntryNoExit = 0;
    entry.EntryHidden = 0;
    entry.EntryShowOnly = 0;
    askField(kEntryPos, prompt, kStoreNoDigits);
    if (entryIsExit()) {
      closeAllFiles();
      if (exit == StorePromptExit::kMainMenu) standardExit();
      handOver("KV0210");
    }
    common.StoreNo = storeNoFromEntry(entry.Entry);
    // Shows the padded number where the typed one stood. Both prompts are 31 characters long, so
    // it lands in the same column for either exit.
    s.printAt(positionRow(kEntryPos),
              positionCol(kEntryPos) + static_cast<int>(std::string_view(prompt).size()),
              common.StoreNo);
  }
}

}  // namespace kv
