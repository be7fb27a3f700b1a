// Test helper: the small store of the cost and accuracy tests, worked out by hand.
//
// Items (cost per counting unit = slot 1 price / counting units per purchase unit):
//   1 CHICKEN   A  PC   $20 a case of 40 PC        0.50   serving = counting unit
//   2 BREADING  B  LB   $10 a bag of 20 LB         0.50   16 OZ servings a LB
//   3 FRIES     A  LB   $1 a LB                    1.00   count missing (the marker)
//   4 COLESLAW  A  LB   made here: a batch of 10 LB from 8 LB of item 5
//   5 CABBAGE   C  LB   $8 a case of 40 LB         0.20
//   6 SAUCE     C  EA   $0.10 each                 0.10   sold, never counted
// Sales items: 1 "2 PC MEAL" (recipe 1: 2 PC chicken and sub-recipe 1: 4 OZ breading),
// 2 "SLAW CUP" (recipe 2: 0.25 LB coleslaw, 1 sauce).
// The week 01/04/27 .. 01/10/27 (after count 1 of 01/03/27, up to count 2 of 01/10/27) sold
// 100 meals and 40 slaw cups, $1,000 a day.
// Theoretical: chicken 200 PC, breading 100 x 4 / 16 = 25 LB, coleslaw 10 LB -> one batch ->
// cabbage 8 LB, sauce 40.
// Count 2: chicken 100 + 200 received - 10 out - 60 counted = 230 (waste 5 + 3 = 8 within it);
// breading 20 + 20 - 15 = 25; cabbage 30 - 20 = 10; fries not counted.
// Actual cost 230 x .5 + 25 x .5 + 10 x .2 = 129.50; theoretical 100 + 12.50 + 1.60 = 114.10.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "formats/count_files.h"
#include "formats/inventory.h"
#include "formats/labor.h"
#include "formats/projection.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "formats/sales_actuals.h"
#include "formats/store.h"

namespace kv::cost::testing {

inline void writeAll(const Layout& layout, const Installation& inst, const std::vector<Record>& recs) {
  LayoutFile f(layout);
  f.open(layoutFileName(layout, inst));
  f.writeRecords(1, recs);
  f.close();
}

inline Record item(const char* name, const char* cat, const char* unit, float price, float pack,
            float servings) {
  InventoryItem i = newBlankItem();
  namespace f = item_field;
  i.rec.setText(f::Description, name);
  i.rec.setText(f::Category, cat);
  i.rec.setText(f::CountingUnit, unit);
  i.rec.setNum(f::PurchasePrice1, price);
  i.rec.setNum(f::PackageSize1, pack);
  i.rec.setNum(f::ServingsPerCount, servings);
  return i.rec;
}

inline Record list(const Layout& layout, std::vector<std::pair<int, int>> lines) {
  Record r(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
  for (size_t e = 0; e < lines.size(); ++e) {
    r.setNum(recipe::kIngredient1 + static_cast<int>(e), lines[e].first);
    r.setNum(recipe::kQuantity1 + static_cast<int>(e), lines[e].second);
  }
  return r;
}

inline Record countLine(int countNo, const char* date, long itemNo, float begin, float received,
                 float out, float raw, float finished, float counted) {
  Record r(countHistoryLayout(), std::vector<uint8_t>(280, 0));
  namespace h = history_field;
  r.setNum(h::CountNo, countNo);
  r.setText(h::CloseDate, date);
  r.setText(h::Kind, "F");
  r.setText(h::State, "C");
  r.setNum(h::ItemNo, itemNo);
  r.setNum(h::Counted, counted);
  r.setNum(h::Begin, begin);
  r.setNum(h::Received, received);
  r.setNum(h::TransferIn, 0);
  r.setNum(h::TransferOut, out);
  r.setNum(h::RawWaste, raw);
  r.setNum(h::FinishedWaste, finished);
  return r;
}

class CostStore : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAll(inventoryItemLayout(), inst,
             {item("CHICKEN", "A", "PC", 20, 40, 1), item("BREADING", "B", "LB", 10, 20, 16),
              item("FRIES", "A", "LB", 1, 1, 1), item("COLESLAW", "A", "LB", 0, 1, 1),
              item("CABBAGE", "C", "LB", 8, 40, 1), item("SAUCE", "C", "EA", 0.10f, 1, 1)});
    std::vector<Record> cats;
    for (const char* n : {"MEAT", "DRY GOODS", "PRODUCE"}) {
      Record c(categoryLayout());
      c.setText(0, n);
      cats.push_back(c);
    }
    writeAll(categoryLayout(), inst, cats);
    std::vector<Record> sales;
    for (int recipeNo : {1, 2}) {
      SalesItem s;
      s.rec.setNum(sales_field::RecipeRecord, recipeNo);
      sales.push_back(s.rec);
    }
    writeAll(salesItemLayout(), inst, sales);
    writeAll(recipeLayout(), inst,
             {list(recipeLayout(), {{1, 2000}, {-1, 1000}}),
              list(recipeLayout(), {{4, 250}, {6, 1000}})});
    writeAll(subRecipeLayout(), inst, {list(subRecipeLayout(), {{2, 4000}})});
    Record batch = list(batchRecipeLayout(), {{5, 8000}});
    batch.setNum(recipe::kProducedItem, 4);
    batch.setNum(recipe::kBatchYield, 10);
    writeAll(batchRecipeLayout(), inst, {batch});
    writeAll(countHistoryLayout(), inst,
             {countLine(1, "01/03/27", 1, 0, 0, 0, 0, 0, 100),
              countLine(2, "01/10/27", 1, 100, 200, 10, 5, 3, 60),
              countLine(2, "01/10/27", 2, 20, 20, 0, 0, 0, 15),
              countLine(2, "01/10/27", 3, 5, 0, 0, 0, 0, kMissingCount),
              countLine(2, "01/10/27", 5, 30, 0, 0, 0, 0, 20)});
    std::vector<Record> days, itemSales;
    for (long d = 20270103; d <= 20270111; ++d) {
      ActualDay a;
      a.setDate(d);
      a.setImported(true);
      a.setHour(12, 1000, 100);
      days.push_back(a.rec);
    }
    writeAll(actualHoursLayout(), inst, days);
    // The week's sales, and a day on either side that is not the period's.
    itemSales.push_back(actualItemSaleRecord({20270103, 1, 500, 0}));
    itemSales.push_back(actualItemSaleRecord({20270104, 1, 60, 0}));
    itemSales.push_back(actualItemSaleRecord({20270109, 1, 40, 0}));
    itemSales.push_back(actualItemSaleRecord({20270110, 2, 40, 0}));
    itemSales.push_back(actualItemSaleRecord({20270111, 2, 500, 0}));
    writeAll(actualItemSalesLayout(), inst, itemSales);
    writeProjectionAndLabor();
    closeAllFiles();
  }
  void TearDown() override { closeAllFiles(); }

  // The week of 01/04/27 projected at $900 a day, all in hour 12 with 10 hours scheduled;
  // one station, table A all day: $1 to $2,000 an hour takes 2 people, so each day sold
  // ($1,000) earned 2 hours; the crew rate $10.
  void writeProjectionAndLabor() {
    std::vector<Record> days(28, ProjectionDay().rec);
    for (int n = 0; n < 7; ++n) {
      ProjectionDay d;
      d.setDate(dates::dayNumber(2027, 1, 4) + static_cast<float>(n));
      d.setProj(900);
      d.setHourSales(12, 900);
      d.setHourLabor(12, 1000);
      days[static_cast<size_t>(n)] = d.rec;
    }
    writeAll(weeklyProjectionLayout(), inst, days);
    SystemDefinitions defs = emptyDefinitions();
    defs.rec.setNum(sysdef_field::WorkStationCount, 1);
    defs.rec.setNum(sysdef_field::TableABegin, 1);
    defs.rec.setNum(sysdef_field::TableAEnd, 24);
    defs.rec.setText(sysdef_field::VolumeMeasure, "D");
    defs.rec.setNum(sysdef_field::CrewRate, 10);
    LaborTable a = zeroLaborTable();
    a.setRowLimit(1, 1);
    a.setRowLimit(2, 2000);
    a.setStaff(2, 1, 2);
    writeAll(systemDefinitionsLayout(), inst,
             {a.rec, zeroLaborTable().rec, defs.rec, zeroLaborTable().rec});
    StoreRecord store;
    store.rec.setText(store_field::StoreNo, "001");
    store.rec.setText(store_field::StoreName, "MAPLE AVENUE");
    writeAll(storeLayout(), inst, {store.rec});
  }

  kv::testing::TempDir dir;
  Installation inst{dir.path() + "/", dir.path() + "/", "001"};
};

}  // namespace kv::cost::testing
