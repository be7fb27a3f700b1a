// The consolidated weekly report over a hand-made chain database of three stores whose
// payroll weeks begin on different weekdays: each figure against the hand-worked values, the
// printed report, the CSV and the HTML page against reviewed goldens, and the page as headless
// Chromium shows it against a reviewed screenshot.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/pdf_test_util.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/temp_dir_test_util.h"
#include "tests/scenario.h"
#include "tools/kvchain/chain_cli.h"
#include "tools/kvchain/chain_db.h"
#include "tools/kvchain/chain_report.h"
#include "tools/kvchain/chain_schema.h"

namespace kv::chain {
namespace {

namespace fs = std::filesystem;
using kv::testing::ScopedEnv;
using kv::testing::TempDir;

// Store S0001 (payroll week from Friday 01/01/27): two days, net 1000 + 2000 against 1100 +
// 1900 projected (errors 100 + 100 = 6.67 %), 30 + 50 hours scheduled against 25 + 52 earned
// (3 over), $800 of labor (26.67 %), a count period of $960 actual and $900 theoretical food
// cost on $3000 (32 %, 30 %, 2 %), $1234.56 of invoices.
// Store S0002 (from Monday 01/04/27): one day, 1500 against 1200 (20 %), 40 against 30 hours
// (10 over), $420 (28 %). Store S0003 (from Wednesday 12/30/26): 500 against 500, 10 against
// 12 hours (2 under), $100 (20 %).
void fillChain(ChainDb& db) {
  ensureSchema(db);
  db.copyRows("chain_store",
              {"store_code", "installation_id", "store_no", "store_name", "volume_measure",
               "payroll_weekday", "last_push"},
              {{"S0001", "i1", "001", "MAPLE AVENUE", "D", std::int64_t{1}, "2027-01-05 06:00:00"},
               {"S0002", "i2", "001", "RIVERSIDE PLAZA", "D", std::int64_t{4}, "x"},
               {"S0003", "i3", "001", "OAK HILL", "D", std::int64_t{6}, "x"}});
  db.copyRows("store_day",
              {"store_code", "business_day", "week_start", "net_sales", "transactions", "earned_hours"},
              {{"S0001", "2027-01-01", "2027-01-01", 1000.0, 100.0, 25.0},
               {"S0001", "2027-01-02", "2027-01-01", 2000.0, 200.0, 52.0},
               {"S0002", "2027-01-04", "2027-01-04", 1500.0, 160.0, 30.0},
               {"S0003", "2026-12-30", "2026-12-30", 500.0, 50.0, 12.0},
               {"S0001", "2026-12-31", "2026-12-25", 9999.0, 1.0, 1.0}});  // the week before
  db.copyRows("day_projection",
              {"store_code", "business_day", "week_start", "projected_sales", "scheduled_hours",
               "labor_dollars"},
              {{"S0001", "2027-01-01", "2027-01-01", 1100.0, 30.0, 300.0},
               {"S0001", "2027-01-02", "2027-01-01", 1900.0, 50.0, 500.0},
               {"S0001", "2027-01-07", "2027-01-01", 1800.0, 45.0, 400.0},  // not sold yet
               {"S0002", "2027-01-04", "2027-01-04", 1200.0, 40.0, 420.0},
               {"S0003", "2026-12-30", "2026-12-30", 500.0, 10.0, 100.0}});
  db.copyRows("count_period",
              {"store_code", "period_end", "period_start", "week_start", "net_sales",
               "actual_cost", "theoretical_cost"},
              {{"S0001", "2027-01-03", "2026-12-28", "2027-01-01", 3000.0, 960.0, 900.0}});
  db.copyRows("invoice",
              {"store_code", "invoice_key", "vendor_code", "vendor_name", "invoice_no",
               "invoice_date", "week_start", "status", "total"},
              {{"S0001", "a", "FDS", "FOOD", "1", "2027-01-02", "2027-01-01", "U", 1000.0},
               {"S0001", "b", "PRD", "PRODUCE", "2", "2027-01-03", "2027-01-01", "D", 234.56},
               {"S0001", "c", "PRD", "PRODUCE", "3", "2027-01-03", "2027-01-01", "X", 50.0}});
}

void near(const std::optional<double>& v, double expected, const std::string& what) {
  ASSERT_TRUE(v.has_value()) << what;
  EXPECT_NEAR(*v, expected, 0.005) << what;
}

TEST(ChainReport, EveryStoresWeekAndTheChainsTotalsAgainstTheHandWorkedFigures) {
  TempDir tmp;
  auto db = openChainDb("sqlite:" + tmp.file("c.db"));
  fillChain(*db);
  const ChainWeek w = readChainWeek(*db, "2027-01-05", Rank::kLabor);
  ASSERT_EQ(w.stores.size(), 3u);
  // Ranked by hours over earned: S0002 (10), S0001 (3), S0003 (-2).
  EXPECT_EQ(w.stores[0].storeCode, "S0002");
  EXPECT_EQ(w.stores[1].storeCode, "S0001");
  EXPECT_EQ(w.stores[2].storeCode, "S0003");
  const WeekLine& a = w.stores[1];
  EXPECT_EQ(a.weekStart, "2027-01-01");
  EXPECT_EQ(a.days, 2);
  EXPECT_DOUBLE_EQ(a.netSales, 3000);
  EXPECT_DOUBLE_EQ(a.projectedSales, 3000);  // the day not sold yet is not compared
  near(a.projectionErrorPct, 200.0 / 3000 * 100, "S0001 projection error");
  near(a.scheduledHours, 80, "S0001 scheduled");
  near(a.earnedHours, 77, "S0001 earned");
  near(a.hoursOverEarned, 3, "S0001 over");
  near(a.laborPct, 800.0 / 3000 * 100, "S0001 labor %");
  near(a.foodCostPct, 32, "S0001 food cost");
  near(a.theoreticalFoodCostPct, 30, "S0001 theoretical");
  near(a.foodCostVariancePct, 2, "S0001 variance");
  near(a.purchases, 1234.56, "S0001 purchases (the deleted invoice left out)");
  near(w.stores[0].projectionErrorPct, 20, "S0002 error");
  EXPECT_FALSE(w.stores[0].foodCostPct.has_value());
  EXPECT_FALSE(w.stores[0].purchases.has_value());
  near(w.stores[2].hoursOverEarned, -2, "S0003 under");

  const WeekLine& t = w.total;
  EXPECT_DOUBLE_EQ(t.netSales, 5000);
  EXPECT_DOUBLE_EQ(t.projectedSales, 4700);
  near(t.projectionErrorPct, 10, "chain error: (200 + 300 + 0) / 5000");
  near(t.hoursOverEarned, 11, "chain over");
  near(t.laborPct, 1320.0 / 5000 * 100, "chain labor %");
  near(t.foodCostPct, 32, "chain food cost: S0001's alone");

  // Ranked by projection error instead.
  const ChainWeek p = readChainWeek(*db, "2027-01-05", Rank::kProjection);
  EXPECT_EQ(p.stores[0].storeCode, "S0002");
  EXPECT_EQ(p.stores[2].storeCode, "S0003");
  // A day outside every store's week finds nothing.
  EXPECT_TRUE(readChainWeek(*db, "2026-06-01", Rank::kLabor).stores.empty());
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden file tests/golden/NAME, written anew with KV_UPDATE_GOLDENS set.
void expectGolden(const std::string& bytes, const std::string& name) {
  kvtest::expectGolden(bytes, "golden/" + name);
}

TEST(ChainReport, ThePrintedReportTheCsvAndThePageMatchTheirGoldens) {
  TempDir tmp;
  {
    auto db = openChainDb("sqlite:" + tmp.file("c.db"));
    fillChain(*db);
  }
  ScopedEnv printer("KV_PRINTER", tmp.file("PRINTER.PRN"));
  std::ostringstream out, err;
  ASSERT_EQ(runChainCommand({"report", "--from", "sqlite:" + tmp.file("c.db"), "--week",
                             "01/05/27", "--csv", tmp.file("w.csv"), "--html", tmp.file("w.html")},
                            out, err),
            0)
      << err.str();
  closeAllFiles();
  expectGolden(readAll(tmp.file("PRINTER.PRN")), "kvchain_week_report.prn");
  // Listed among the printed reports as the chain's (its stores are many: no store word).
  const std::string index = readAll(tmp.file("PRINTER.IDX"));
  EXPECT_EQ(index.rfind("0 ", 0), 0u) << index;
  EXPECT_NE(index.find(" kvchain ? "), std::string::npos) << index;
  expectGolden(readAll(tmp.file("w.csv")), "kvchain_week.csv");
  const std::string html = readAll(tmp.file("w.html"));
  expectGolden(html, "kvchain_week.html");
  // Self-contained: nothing fetched, no script.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));
  EXPECT_EQ(html.find("https://"), std::string::npos);
}

TEST(ChainReport, AWrongCommandLineAndAnEmptyDatabaseSaySo) {
  TempDir tmp;
  std::ostringstream out, err;
  EXPECT_EQ(runChainCommand({"report", "--from", "sqlite:" + tmp.file("c.db"), "--week", "13/45/27"},
                            out, err),
            2);
  EXPECT_EQ(runChainCommand({"report", "--from", "sqlite:" + tmp.file("c.db"), "--week", "2027-01-05"},
                            out, err),
            1);
  EXPECT_NE(err.str().find("holds no chain figures yet"), std::string::npos) << err.str();
}

// ---- The page in a browser ---------------------------------------------------------------

std::string findChromium() {
  if (const char* c = std::getenv("KV_CHROMIUM"); c && *c) return c;
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (fs::exists(p)) return p;
  return "";
}

struct Grey {
  int width = 0, height = 0;
  std::vector<int> px;
};

Grey readPng(const std::string& path) {
  Grey g;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    g.width = cairo_image_surface_get_width(s);
    g.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const unsigned char* p = data + y * stride + 4 * x;
        g.px.push_back((p[0] + p[1] + p[2]) / 3);
      }
  }
  cairo_surface_destroy(s);
  return g;
}

TEST(ChainReport, ThePageInHeadlessChromiumLooksAsTheReviewedScreenshot) {
  const std::string chromium = findChromium();
  ASSERT_FALSE(chromium.empty()) << "Chromium is not installed (./kvt installs it)";
  TempDir tmp;
  {
    auto db = openChainDb("sqlite:" + tmp.file("c.db"));
    fillChain(*db);
    std::ofstream(tmp.file("w.html")) << chainWeekHtml(readChainWeek(*db, "2027-01-05", Rank::kLabor));
  }
  // The user's browsers run sandboxed; root (CI) cannot start one so.
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const std::string cmd =
      chromium + " --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --hide-scrollbars --force-device-scale-factor=1 --window-size=1100,700" + sandbox +
      " --user-data-dir=" + tmp.file("profile") + " --screenshot=" + tmp.file("shot.png") +
      " file://" + tmp.file("w.html") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const fs::path golden = fs::path(KV_SOURCE_DIR) / "tests" / "golden" / "kvchain_week_page.png";
  if (const char* u = std::getenv("KV_UPDATE_GOLDENS"); u && *u) {
    fs::copy_file(tmp.file("shot.png"), golden, fs::copy_options::overwrite_existing);
    return;
  }
  const Grey shot = readPng(tmp.file("shot.png")), want = readPng(golden.string());
  ASSERT_EQ(shot.width, want.width);
  ASSERT_EQ(shot.height, want.height);
  ASSERT_GT(shot.width, 0);
  // A small tolerance for the browser's anti-aliasing: few pixels differ, and little.
  long differing = 0;
  for (size_t i = 0; i < shot.px.size(); ++i)
    if (std::abs(shot.px[i] - want.px[i]) > 48) ++differing;
  EXPECT_LT(differing, static_cast<long>(shot.px.size() / 200))
      << differing << " of " << shot.px.size() << " pixels differ from " << golden;
  // And the page has ink where the table and the charts are.
  long dark = 0;
  for (int v : shot.px) dark += v < 128;
  EXPECT_GT(dark, 2000);
}

}  // namespace
}  // namespace kv::chain
