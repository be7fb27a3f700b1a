/*
 * Tests copying a store's set-up on real files in a temporary folder. The fixture writes small
 * files for store 001, filled with marker letters where the content does not matter, so a test can
 * tell copied bytes from changed ones. One test copies 001 to 003 and reads the results back,
 * partly as raw bytes and partly through the record classes; the other checks only the refusal
 * texts.
 */
#include "KV0230/store_copy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/temp_dir_test_util.h"
#include "formats/format_test_util.h"
#include "formats/inventory.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"

namespace kv {
namespace {

// A file that cannot be opened gives "", so a missing copy shows up as a failed comparison.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file when put
// returns.
void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Store 001 with a menu item file, an item counted and ordered, a projection and settings that
// name its export folder; store 002 exists already.
struct TwoStores : ::testing::Test {
  // Must stay ahead of inst, whose initializer uses the folder's path.
  testing::TempDir dir;
  Installation inst{dir.path() + "/", dir.path() + "/", "001"};

  TwoStores() {
    std::string stores;
    for (const char* no : {"001", "002"}) {
      // The filler lets the test see that bytes other than the number and name are carried over
      // unchanged.
      std::string r(256, 'u');
      r.replace(0, 3, no);
      r.replace(38, 30, std::string("MAIN ST") + std::string(23, ' '));
      stores += r;
    }
    put(dir.file("KVD050"), stores);
    // Only store 001 has a parameter record, so a successful copy makes the file grow from one
    // record to two.
    std::string params(128, 'p');
    params.replace(35, 3, "001");
    params.replace(59, 1, "3");
    put(dir.file("KVDPCT"), params);
    put(dir.file("KVDITEM.001"), std::string(200, 'm'));
    put(dir.file("KVDPROJ.001"), std::string(64, 'w'));

    InventoryItem item = newBlankItem();
    item.rec.setText(item_field::Description, "BEEF PATTY");
    item.rec.setNum(item_field::PurchasePrice1, 48);
    // The count and the order belong to the inventory cycle and must be gone from the copy, while
    // the description and price must stay.
    item.setCountValue(1, CountRole::EndCount, 12);
    item.setOnOrder(3);
    put(dir.file("KVDINVT.001"), std::string(item.rec.bytes().begin(), item.rec.bytes().end()));

    StoreSettings settings;
    // The folder and the chain code name the store itself and must come out empty; historyWeeks
    // stands for the settings that are kept.
    settings.exportFolder = "/pos/001";
    settings.chainStoreCode = "OH-001";
    settings.historyWeeks = 6;
    writeStoreSettings(inst, settings);
  }
};

TEST_F(TwoStores, NewStoreGetsTheSetUpWithoutItsHistory) {
  ASSERT_EQ(storeCopyRefusal(inst, "001", "003"), "");
  copyStoreSetup(inst, "001", "003", "RIVER ROAD");

  EXPECT_EQ(bytesOf(dir.file("KVDITEM.003")), std::string(200, 'm'));
  EXPECT_FALSE(std::ifstream(dir.file("KVDPROJ.003")).good()) << "projections are not copied";

  LayoutFile items = openLayoutFile(inventoryItemLayout(), Installation{inst.dataPath, inst.acctPath, "003"});
  const InventoryItem copy(items.read(1));
  EXPECT_EQ(copy.description(), "BEEF PATTY        ");
  EXPECT_FLOAT_EQ(copy.purchasePrice(1), 48);
  // A fresh cycle marks the count as missing instead of setting it to 0, whereas the quantity on
  // order does become 0.
  EXPECT_FLOAT_EQ(copy.countValue(1, CountRole::EndCount), kMissingCount);
  EXPECT_FLOAT_EQ(copy.onOrder(), 0);

  const StoreSettings settings = readStoreSettings(Installation{inst.dataPath, inst.acctPath, "003"});
  EXPECT_EQ(settings.historyWeeks, 6);
  EXPECT_EQ(settings.exportFolder, "");
  EXPECT_EQ(settings.chainStoreCode, "");

  const std::string stores = bytesOf(dir.file("KVD050"));
  // An ASSERT, because the substr(512) below throws when the file is shorter than 512 bytes.
  ASSERT_EQ(stores.size(), 3u * 256);
  // The new record is the third, at byte 2 * 256 = 512, and must equal the first but for its
  // number and name.
  std::string expected = stores.substr(0, 256);
  expected.replace(0, 3, "003");
  expected.replace(38, 30, std::string("RIVER ROAD") + std::string(20, ' '));
  EXPECT_EQ(stores.substr(512), expected) << "the new store keeps the old one's other bytes";

  const std::string params = bytesOf(dir.file("KVDPCT"));
  ASSERT_EQ(params.size(), 2u * 128);
  EXPECT_EQ(params.substr(128 + 35, 3), "003");
  EXPECT_EQ(params.substr(128 + 59, 1), "3");
}

TEST_F(TwoStores, RefusesANumberThatCannotBeTheNewStore) {
  // "03" is refused because padding with zeros is left to the screen, and "0A3" and "../" show
  // that three characters are not enough. The last case uses a free, well-formed target, so that
  // only the source can be the reason.
  static const struct {
    const char* from;
    const char* to;
    const char* why;
  } cases[] = {
      {"001", "03", "A store number is three digits"},
      {"001", "0A3", "A store number is three digits"},
      {"001", "../", "A store number is three digits"},
      {"001", "002", "Store 002 is already on file"},
      {"009", "003", "Store 009 is not on file"},
  };
  for (const auto& c : cases) EXPECT_EQ(storeCopyRefusal(inst, c.from, c.to), c.why) << c.to;
}

}  // namespace
}  // namespace kv
