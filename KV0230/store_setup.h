// KV0230, the store set-up: where the manager keeps the files the other programs only read —
// the stores, the company, the store parameters, the vendors, the menu (sales) items with their
// product mix and station seconds, the recipes, sub-recipes and batch recipes, the prep tasks,
// the fryer averages, the transfer account map, the labor standards and the store's settings —
// prints their lists, and sets up a new store as a copy of an existing one. Started from the
// main menu with MenuFunc 0 it offers its functions in a menu of its own until the manager goes
// back; started with a function's number in MenuFunc it runs that one function and goes back.
#pragma once

#include <string>
#include <vector>

#include "KV0230/record_editor.h"
#include "common/installation.h"
#include "common/program.h"

namespace kv {

/// The functions of the store set-up, as the main menu starts them (MenuFunc).
enum SetupFunction : int {
  kStores = 1,
  kCompany,
  kStoreParams,
  kVendors,
  kSalesItems,
  kRecipes,
  kSubRecipes,
  kBatchRecipes,
  kPrepTasks,
  kFryerAverages,
  kTransferMap,
  kLaborStandards,
  kSettings,
  kPrintedLists,
  kCopyStore,
};

/// The sales import's mapping screen, reached from the set-up's menu by hand-over: KV0220 with
/// this MenuFunc.
inline constexpr const char* kImportProgram = "KV0220";
inline constexpr int kImportMappingFunc = 2;

// The record screens of the families (setup_families.cpp, recipe_screens.cpp), for the
// installation as the common block names it.
FamilyScreen storesScreen(const Installation& inst);
FamilyScreen companyScreen(const Installation& inst);
FamilyScreen storeParamsScreen(const Installation& inst);
FamilyScreen vendorsScreen(const Installation& inst);
FamilyScreen salesItemsScreen(const Installation& inst);
FamilyScreen prepTasksScreen(const Installation& inst);
FamilyScreen recipesScreen(const Installation& inst);
FamilyScreen subRecipesScreen(const Installation& inst);
FamilyScreen batchRecipesScreen(const Installation& inst);
FamilyScreen settingsScreen(const Installation& inst);

// The grids (grid_screens.cpp).
void editFryerAverages(const Installation& inst);
void editTransferMap(const Installation& inst);
void editLaborStandards(const Installation& inst);

class StoreSetup : public Program {
 public:
  void run() override;

 private:
  void runFunction(int function);
  /// The set-up's own menu, until the manager goes back.
  void setupMenu();
  void printedLists();
  void copyStore();
};

}  // namespace kv
