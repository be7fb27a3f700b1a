/*
 * Finds a vendor's order files in the data directory by the shape of their names, and reads the
 * item lines of one such file by fixed columns. The listing opens no order for its contents; the
 * reader takes a path, such as one from that list.
 */
#include "formats/order_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/numbers.h"
#include "common/paths.h"
#include "common/text_file.h"

namespace kv {

namespace {

// Column of each value in an order line (from 0) and its width.
constexpr size_t kPriceAt = 29, kPriceWidth = 7;
constexpr size_t kQuantityAt = 37, kQuantityWidth = 4;
constexpr size_t kItemAt = 42, kItemWidth = 3;

bool sameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<VendorOrder> vendorOrders(const Installation& inst, const std::string& vendorCode) {
  std::vector<VendorOrder> orders;
  if (!paths::isPlainName(vendorCode) || vendorCode.size() != 3) return orders;
  // The name has room for two store characters, so store "001" matches files ending in "01".
  const std::string store =
      inst.storeNo.size() > 2 ? inst.storeNo.substr(inst.storeNo.size() - 2) : inst.storeNo;
  const std::filesystem::path folder(paths::resolve(paths::toPosix(inst.dataPath.empty() ? "./" : inst.dataPath)));
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    // letter, code (3), MMDD, ".", kind, store (2)
    if (name.size() != 12 || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    // The length of 12 checked above keeps these positions in range: "XABC0305.P01" is vendor ABC,
    // month 03, day 05.
    if (!sameLetters(name.substr(1, 3), vendorCode) || !digits(name.substr(4, 4))) continue;
    if (name[8] != '.' || !sameLetters(name.substr(10), store)) continue;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(name[9])));
    if ((kind != 'P' && kind != 'Y') || fileLength(e.path().string()) <= 1) continue;
    orders.push_back({name, e.path().string(), name.substr(4, 2), name.substr(6, 2)});
  }
  std::sort(orders.begin(), orders.end(), [](const VendorOrder& a, const VendorOrder& b) {
    // Two-digit parts compare correctly as text, latest first; with no year in the name, "1231"
    // comes before "0102".
    if (a.month + a.day != b.month + b.day) return a.month + a.day > b.month + b.day;
    return a.name > b.name;
  });
  return orders;
}

std::vector<OrderedItem> readOrderFile(const std::string& path) {
  std::vector<OrderedItem> items;
  for (std::string line : readLines(path)) {
    // Shorter lines have no item column; one ending inside it is still read, since substr stops at
    // the end.
    if (line.size() < kItemAt + 1) continue;
    OrderedItem item;
    item.itemNo = static_cast<long>(val(line.substr(kItemAt, kItemWidth)));
    item.quantity = static_cast<float>(val(line.substr(kQuantityAt, kQuantityWidth)));
    item.price = static_cast<float>(val(line.substr(kPriceAt, kPriceWidth)));
    // Lines without a positive item number are dropped.
    if (item.itemNo > 0) items.push_back(item);
  }
  return items;
}

}  // namespace kv
