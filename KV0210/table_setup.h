// The labor control table set-up: where the store manager keeps the labor set-up of the
// selected store. The main menu starts it with the wanted function in MenuFunc; it runs that
// one function and goes back to the main menu:
//   1 system definitions (work stations, table hours, volume measure, crew rate, ceiling on
//     the weekly fixed hours); 2 fixed hours tables; 3 training hours tables; 4 zero the
//     training hours; 5, 6, 7 the hand-kept labor tables A, B and C.
#pragma once

#include <array>
#include <string>

#include "common/form.h"
#include "common/typed_entry.h"
#include "common/program.h"
#include "formats/labor.h"
#include "formats/layout_file.h"

namespace kv {

class LaborTableSetup : public Program {
 public:
  LaborTableSetup();
  void run() override;

 private:
  // Start and dispatch (table_setup.cpp).
  void openFiles();
  void runFunction(int function);

  // System definitions (system_definitions.cpp).
  void systemDefinitions();
  void showDefinitionValue(int field, const SystemDefinitions& defs);

  // Labor tables A, B, C (labor_table_editor.cpp).
  void laborTable(long record, const std::string& title);
  void paintLaborTable(const LaborTable& table, const std::string& title, int stations);
  /// The line the manager picked (1..20), or 0 for F1.
  int pickTableLine();

  // Fixed and training hours (hours_editor.cpp).
  void hoursTables(bool training);
  void editHours(bool training, int choice);
  void paintHours(bool training, int choice);
  void loadHoursLines(const HoursRecord& rec);
  HoursRecord hoursFromLines(bool training) const;
  FormStep takeHoursCell(bool training, int line, int cell, const Answer& answer);
  void showHoursCell(bool training, int line, int cell);
  /// The labor of the 20 lines on screen (hours x people; hours only for training).
  float screenHours(bool training) const;
  /// Fixed hours: the week's total with the lines on screen; false when over the ceiling.
  bool fixedTotalFits();
  void drawFixedBox(float total);
  void drawTrainingBox();
  void zeroTrainingHours();

  LayoutFile definitions_;
  LayoutFile hours_;
  int workStationCount_ = 0;

  // The hours table being edited: its record, the other records' sum, and its 20 lines as the
  // texts of their cells.
  long hoursRecord_ = 0;
  float otherHours_ = 0;
  float fixedLimit_ = 0;
  std::array<std::array<std::string, 7>, kHoursLines> cellText_{};
};

}  // namespace kv
