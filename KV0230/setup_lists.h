// The printed lists of the store set-up: the vendor list, the menu item list with its product
// mix and station seconds, the recipe book with every recipe's lines and cost, and the
// transfer account map. Each list is its lines (made here, from the files) printed in pages
// of the report writer under a heading of the list, the store and the date.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"

namespace kv {

struct SetupList {
  std::string title;                 // "VENDOR LIST"
  std::vector<std::string> heading;  // the column heading lines of every page
  std::vector<std::string> lines;
};

SetupList vendorList(const Installation& inst);
SetupList menuItemList(const Installation& inst);
SetupList recipeBook(const Installation& inst);
SetupList transferMapList(const Installation& inst);

/// Prints the list on the program's printer: pages of 60 lines, each with the list's title,
/// the store, the date and the page number, then the column heading.
void printSetupList(const SetupList& list, const std::string& storeNo);

}  // namespace kv
