/*
 * Reads one row per store from the week_store view into a WeekLine, sorts the rows by the figure
 * asked and adds a totals line, then writes the result as printed lines, CSV or an HTML page.
 * readChainWeek comes first: the three writers work from the ChainWeek it returns and do not query
 * the database. A figure that is not given travels as an empty optional from the query to the
 * output, so it shows as missing and not as zero.
 */
#include "tools/kvchain/chain_report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "common/report.h"

namespace kv::chain {

namespace {

namespace chr = std::chrono;

// A database NULL arrives as monostate and becomes an empty optional, which keeps "not given"
// apart from a real 0 in the totals, the ranking and the output.
std::optional<double> optionalNumber(const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  return valueNumber(v);
}

// Goes through sys_days, so the subtraction crosses months and years: "2027-01-05" less 6 days is
// "2026-12-30". The zero padding matters because the result is compared with dates kept as text on
// SQLite. Expects a valid YYYY-MM-DD date.
std::string isoMinusDays(const std::string& iso, int days) {
  int y = 0, m = 0, d = 0;
  std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d);
  const chr::year_month_day ymd{chr::sys_days{chr::year{y} / m / d} - chr::days(days)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()));
  return buf;
}

// MM/DD/YY of an ISO date, as the suite prints dates.
std::string shortDate(const std::string& iso) {
  // Text too short to be a full date is returned unchanged; substr would throw on a start past its
  // end.
  if (iso.size() < 10) return iso;
  return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(2, 2);
}

// The figure a week is ranked by; larger is worse.
std::optional<double> rankFigure(const WeekLine& l, Rank rank) {
  // The sign counts: a store 2 hours under earned has -2 and ranks after one at 0, not beside one
  // at +2.
  switch (rank) {
    case Rank::kLabor: return l.hoursOverEarned;
    case Rank::kFoodCost: return l.foodCostVariancePct;
    case Rank::kProjection: return l.projectionErrorPct;
  }
  return std::nullopt;
}

// Lower case because the HTML heading uses it in mid-sentence; the printed heading raises it to
// capitals.
const char* rankTitle(Rank rank) {
  switch (rank) {
    case Rank::kLabor: return "labor hours over earned";
    case Rank::kFoodCost: return "food cost variance";
    case Rank::kProjection: return "projection error";
  }
  return "";
}

// Reads the columns by position, so the indexes must follow the SELECT list in readChainWeek: a
// column added or moved there has to be moved here too.
WeekLine lineOfRow(const Row& r) {
  WeekLine l;
  l.storeCode = valueText(r[0]);
  l.storeName = valueText(r[1]);
  l.weekStart = valueText(r[2]);
  l.days = static_cast<int>(valueNumber(r[3]));
  l.netSales = valueNumber(r[4]);
  l.projectedSales = valueNumber(r[5]);
  l.projectionErrorPct = optionalNumber(r[6]);
  l.scheduledHours = optionalNumber(r[7]);
  l.earnedHours = optionalNumber(r[8]);
  l.hoursOverEarned = optionalNumber(r[9]);
  l.laborDollars = optionalNumber(r[10]);
  l.laborPct = optionalNumber(r[11]);
  l.foodCostPct = optionalNumber(r[12]);
  l.theoreticalFoodCostPct = optionalNumber(r[13]);
  l.foodCostVariancePct = optionalNumber(r[14]);
  l.purchases = optionalNumber(r[15]);
  return l;
}

// Adds `v` into `sum` when given (the chain's figure is given when any store's is).
void addTo(std::optional<double>& sum, const std::optional<double>& v, double weight = 1) {
  // The first given value turns an empty sum into a number; if no store gives one, the sum stays
  // empty and the total prints as missing.
  if (v) sum = sum.value_or(0) + *v * weight;
}

// Hours, dollars and sales are plain sums, while percents are rebuilt from sales-weighted sums.
// weekStart stays empty because the stores' weeks begin on different days, and the writers print a
// blank for it.
WeekLine chainTotal(const std::vector<WeekLine>& stores) {
  WeekLine t;
  t.storeCode = "CHAIN";
  t.storeName = "All stores";
  std::optional<double> errSum, foodSum, theoSum, varSum;
  double foodSales = 0;
  for (const WeekLine& l : stores) {
    t.days += l.days;
    t.netSales += l.netSales;
    t.projectedSales += l.projectedSales;
    addTo(errSum, l.projectionErrorPct, l.netSales);
    addTo(t.scheduledHours, l.scheduledHours);
    addTo(t.earnedHours, l.earnedHours);
    addTo(t.hoursOverEarned, l.hoursOverEarned);
    addTo(t.laborDollars, l.laborDollars);
    addTo(t.purchases, l.purchases);
    // Only stores with a food cost add to foodSales, so a store that counted nothing does not
    // dilute the percent: one store at 32 % on 3000 of sales, beside two without a figure, leaves
    // the chain at 32 %.
    if (l.foodCostPct) {
      foodSales += l.netSales;
      addTo(foodSum, l.foodCostPct, l.netSales);
      addTo(theoSum, l.theoreticalFoodCostPct, l.netSales);
      addTo(varSum, l.foodCostVariancePct, l.netSales);
    }
  }
  // Percents of the chain are weighted by each store's sales, as if one store sold it all.
  if (t.netSales != 0) {
    // With errors of 6.67 %, 20 % and 0 % on sales of 3000, 1500 and 500, this gives (20000 +
    // 30000 + 0) / 5000 = 10 %, where a plain average would give 8.9 %.
    if (errSum) t.projectionErrorPct = *errSum / t.netSales;
    if (t.laborDollars) t.laborPct = 100.0 * *t.laborDollars / t.netSales;
  }
  if (foodSales != 0) {
    if (foodSum) t.foodCostPct = *foodSum / foodSales;
    if (theoSum) t.theoreticalFoodCostPct = *theoSum / foodSales;
    if (varSum) t.foodCostVariancePct = *varSum / foodSales;
  }
  return t;
}

// A blank, then a number right-justified in `width` - 1 with `decimals`, or "--" when not
// given. A figure too wide for its column is shown as the suite shows overflow: "%" and the
// figure in full.
std::string cell(const std::optional<double>& v, int width, int decimals) {
  char buf[64];
  if (!v)
    std::snprintf(buf, sizeof buf, "%*s", width - 1, "--");
  else
    std::snprintf(buf, sizeof buf, "%*.*f", width - 1, decimals, *v);
  const std::string s = buf;
  // The blank or "%" stands before the width - 1 characters. In a column of width 7, 26.67 at one
  // decimal becomes "   26.7", while 12345.6 fills 7 characters, becomes "%12345.6" and pushes the
  // rest of the line one place right.
  return (static_cast<int>(s.size()) > width - 1 ? "%" : " ") + s;
}

// Cuts text longer than `width` as well as filling shorter text, so the columns after it stay
// aligned.
std::string padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  return out + std::string(width - out.size(), ' ');
}

// The printed columns after store, name and week: two heading lines and a width each.
struct Column {
  const char* head1;
  const char* head2;
  int width;
  int decimals;
};
// The order must match the values array in reportLine, which is read by the same index. Each
// heading must be no longer than its width, because headingLine subtracts its length in unsigned
// arithmetic.
constexpr Column kColumns[] = {
    {"NET SALES", "", 11, 2},     {"PROJECTED", "", 11, 2},  {"PROJ ERR", "%", 9, 1},
    {"SCHEDULED", "HOURS", 10, 1}, {"EARNED", "HOURS", 9, 1}, {"HRS OVER", "EARNED", 9, 1},
    {"LABOR", "%", 7, 1},         {"FOOD", "COST %", 7, 1},  {"THEOR.", "%", 7, 1},
    {"VAR.", "%", 7, 1},          {"PURCHASES", "", 11, 2},
};
constexpr size_t kName = 14;
// Comes to 34, the same as the 11 + 15 + 8 that headingLine pads its first three headings to.
constexpr size_t kLeft = 10 + 1 + kName + 1 + 8;  // store code, name, week of

// Formats a store's line and the totals line alike. Labor dollars are not among the printed
// columns; of the three outputs only the CSV carries them.
std::string reportLine(const WeekLine& l) {
  const std::optional<double> values[] = {
      l.netSales,    l.projectedSales, l.projectionErrorPct, l.scheduledHours,
      l.earnedHours, l.hoursOverEarned, l.laborPct,          l.foodCostPct,
      l.theoreticalFoodCostPct, l.foodCostVariancePct, l.purchases};
  std::string out = padded(l.storeCode, 10) + " " + padded(l.storeName, kName) + " " +
                    padded(l.weekStart.empty() ? "" : shortDate(l.weekStart), 8);
  for (size_t c = 0; c < std::size(kColumns); ++c)
    out += cell(values[c], kColumns[c].width, kColumns[c].decimals);
  return out;
}

// Right-justifies each heading over its figures, then drops trailing blanks. The second line has
// nothing over store, name and week, so it starts with kLeft blanks.
std::string headingLine(bool first) {
  std::string out = first ? padded("STORE", 11) + padded("NAME", kName + 1) + padded("WEEK OF", 8)
                          : std::string(kLeft, ' ');
  for (const Column& c : kColumns) {
    const std::string t = first ? c.head1 : c.head2;
    out += std::string(c.width - t.size(), ' ') + t;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The left part's 34 plus the column widths' 98 makes 132 characters, used for the rule above the
// totals and to place the page number.
size_t lineWidth() {
  size_t w = kLeft;
  for (const Column& c : kColumns) w += c.width;
  return w;
}

// Works one character at a time, so the "&" of an entity it has just written is not escaped again.
// The double quote is covered because barChart also puts the title inside an attribute.
std::string escapeHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes:
// OAK "A" becomes "OAK ""A""".
std::string csvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A missing figure becomes an empty field, which a reader can tell from 0.00.
std::string csvNumber(const std::optional<double>& v, int decimals) {
  if (!v) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

// A horizontal bar chart of one figure per store: the bars from a zero line, negative to
// the left, each labelled with its store code and value.
std::string barChart(const std::string& title, const std::vector<WeekLine>& stores,
                     const std::function<std::optional<double>(const WeekLine&)>& figure,
                     int decimals) {
  const int rowH = 18, labelW = 90, barW = 420, top = 28;
  // Both limits start at 0, so the zero line lies inside the chart even when every figure has the
  // same sign.
  double lo = 0, hi = 0;
  for (const WeekLine& l : stores)
    if (auto v = figure(l)) {
      lo = std::min(lo, *v);
      hi = std::max(hi, *v);
    }
  // When every figure is 0 or missing the range is empty, and 1 stands in to avoid dividing by
  // zero.
  const double span = hi - lo > 0 ? hi - lo : 1;
  // For figures 10, 3 and -2 the span is 12 and the zero line falls at 90 + 420 * 2 / 12 = 160.
  // The bar for -2 then runs from 90 to 160, and the bar for 3 from 160 to 265.
  const double zeroX = labelW + barW * (-lo / span);
  const int height = top + rowH * static_cast<int>(stores.size()) + 10;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "role=\"img\" aria-label=\"%s\">\n<text x=\"0\" y=\"16\" class=\"t\">%s</text>\n",
                labelW + barW + 80, height, escapeHtml(title).c_str(), escapeHtml(title).c_str());
  std::string svg = buf;
  for (size_t i = 0; i < stores.size(); ++i) {
    const auto v = figure(stores[i]);
    const int y = top + rowH * static_cast<int>(i);
    std::snprintf(buf, sizeof buf, "<text x=\"0\" y=\"%d\">%s</text>\n", y + 13,
                  escapeHtml(stores[i].storeCode).c_str());
    svg += buf;
    // A store without the figure keeps its row and label but gets no bar or value.
    if (!v) continue;
    const double x = labelW + barW * ((std::min(*v, 0.0) - lo) / span);
    const double w = barW * (std::fabs(*v) / span);
    // A bar is at least 1 wide, so a figure of 0 still shows a mark. Larger is worse for each
    // ranked figure, hence "bad" above 0 and "good" at 0 or below. The values stand in one column
    // to the right of the bars.
    std::snprintf(buf, sizeof buf,
                  "<rect x=\"%.1f\" y=\"%d\" width=\"%.1f\" height=\"%d\" class=\"%s\"/>"
                  "<text x=\"%.1f\" y=\"%d\">%.*f</text>\n",
                  x, y + 2, std::max(w, 1.0), rowH - 5, *v > 0 ? "bad" : "good",
                  labelW + barW + 6.0, y + 13, decimals, *v);
    svg += buf;
  }
  std::snprintf(buf, sizeof buf,
                "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" class=\"zero\"/>\n</svg>\n",
                zeroX, top - 4, zeroX, height - 6);
  return svg + buf;
}

}  // namespace

// The match is exact and case-sensitive, so "Labor" gives nullopt.
std::optional<Rank> rankOfName(const std::string& name) {
  if (name == "labor") return Rank::kLabor;
  if (name == "foodcost") return Rank::kFoodCost;
  if (name == "projection") return Rank::kProjection;
  return std::nullopt;
}

// For 2027-01-05 the window is 2026-12-30 to 2027-01-05, both ends included. Those are seven
// possible starting days, so weeks that begin seven days apart give one row per store, whatever
// weekday each store starts on. No match leaves the stores empty and the totals at zero.
ChainWeek readChainWeek(ChainDb& db, const std::string& isoDate, Rank rank) {
  ChainWeek week;
  week.date = isoDate;
  week.rank = rank;
  // The payroll week that holds the day begins on it or up to six days before it.
  const auto rows = db.query(
      "SELECT store_code, store_name, week_start, days, net_sales, projected_sales,"
      " projection_error_pct, scheduled_hours, earned_hours, hours_over_earned, labor_dollars,"
      " labor_pct, food_cost_pct, theoretical_food_cost_pct, food_cost_variance_pct, purchases"
      " FROM week_store WHERE week_start >= ?1 AND week_start <= ?2 ORDER BY store_code",
      {isoMinusDays(isoDate, 6), isoDate});
  for (const Row& r : rows) week.stores.push_back(lineOfRow(r));
  // Stores with the figure come first, largest first. Two stores that both lack it compare as
  // equal, as the sort requires, and the stable sort then keeps them, like ties, in the query's
  // store code order.
  std::stable_sort(week.stores.begin(), week.stores.end(),
                   [rank](const WeekLine& a, const WeekLine& b) {
                     const auto fa = rankFigure(a, rank), fb = rankFigure(b, rank);
                     if (fa.has_value() != fb.has_value()) return fa.has_value();
                     return fa && *fa > *fb;
                   });
  week.total = chainTotal(week.stores);
  return week;
}

// The heading has to be set before startPage, and compressed print is on from before the first
// page until after the last line, as the lines are 132 characters wide.
void printChainWeek(Report& report, const ChainWeek& week) {
  constexpr int kLinesPerPage = 56;
  // The heading runs again for each page and holds `week` by reference, so `week` must outlive
  // every page started with it.
  report.setHeading([&week](Report& r) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "CHAIN WEEKLY REPORT   WEEK HOLDING %s   RANKED BY %s",
                  shortDate(week.date).c_str(), rankTitle(week.rank));
    std::string title = buf;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(buf, sizeof buf, "PAGE %d", r.page());
    const std::string page = buf;
    // Pads the title so that the page number ends at the right edge; a title too long for that
    // still gets one blank before the number.
    const size_t room = lineWidth() - page.size();
    r.line(title + std::string(title.size() < room ? room - title.size() : 1, ' ') + page);
    r.line();
    r.line(headingLine(true));
    r.line(headingLine(false));
    r.line();
    // Matches the five lines just written; change it with them, or the page breaks move.
    r.setLineCount(5);
  });
  report.compressedOn();
  report.startPage();
  for (const WeekLine& l : week.stores) {
    report.breakUnlessFits(1, kLinesPerPage);
    report.line(reportLine(l));
    report.count();
  }
  // Asks room for three lines at once, so the rule, the totals and the store count stay together
  // on one page.
  report.breakUnlessFits(3, kLinesPerPage);
  report.line(std::string(lineWidth(), '-'));
  report.line(reportLine(week.total));
  report.line(std::to_string(week.stores.size()) + " stores");
  report.compressedOff();
  report.formFeed();
}

// Figures keep two decimals here, against one for hours and percents in the other outputs. Lines
// end in CR LF.
std::string chainWeekCsv(const ChainWeek& week) {
  std::string out =
      "store_code,store_name,week_start,days,net_sales,projected_sales,projection_error_pct,"
      "scheduled_hours,earned_hours,hours_over_earned,labor_dollars,labor_pct,food_cost_pct,"
      "theoretical_food_cost_pct,food_cost_variance_pct,purchases\r\n";
  // The fields must follow the order of the header line above. Only the code and the name can need
  // quoting: the rest are dates and numbers, and the total's week is an empty field.
  auto add = [&out](const WeekLine& l) {
    out += csvField(l.storeCode) + "," + csvField(l.storeName) + "," + l.weekStart + "," +
           std::to_string(l.days) + "," + csvNumber(l.netSales, 2) + "," +
           csvNumber(l.projectedSales, 2) + "," + csvNumber(l.projectionErrorPct, 2) + "," +
           csvNumber(l.scheduledHours, 2) + "," + csvNumber(l.earnedHours, 2) + "," +
           csvNumber(l.hoursOverEarned, 2) + "," + csvNumber(l.laborDollars, 2) + "," +
           csvNumber(l.laborPct, 2) + "," + csvNumber(l.foodCostPct, 2) + "," +
           csvNumber(l.theoreticalFoodCostPct, 2) + "," + csvNumber(l.foodCostVariancePct, 2) +
           "," + csvNumber(l.purchases, 2) + "\r\n";
  };
  for (const WeekLine& l : week.stores) add(l);
  add(week.total);
  return out;
}

// Builds the page as one string, with the styles and the SVG inline. Store codes and names are the
// only texts from the database, and both pass through escapeHtml.
std::string chainWeekHtml(const ChainWeek& week) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Chain weekly report, week holding " + shortDate(week.date) + "</title>\n"
      "<style>\nbody{font:13px/1.35 \"DejaVu Sans\",sans-serif;margin:16px;color:#111}\n"
      "h1{font-size:18px}table{border-collapse:collapse;margin:12px 0}\n"
      "th,td{border:1px solid #bbb;padding:2px 6px}td.n{text-align:right}\n"
      "tr.total td{font-weight:bold;background:#eee}\n"
      "svg text{font:11px \"DejaVu Sans\",sans-serif}svg .t{font-weight:bold;font-size:12px}\n"
      "rect.bad{fill:#c0392b}rect.good{fill:#2e7d32}line.zero{stroke:#333}\n"
      ".charts{display:flex;flex-wrap:wrap;gap:24px}\n</style>\n</head>\n<body>\n";
  h += "<h1>Chain weekly report &mdash; week holding " + shortDate(week.date) +
       ", ranked by " + rankTitle(week.rank) + "</h1>\n";
  h += "<table>\n<tr><th>Store</th><th>Name</th><th>Week of</th><th>Net sales</th>"
       "<th>Projected</th><th>Proj. error %</th><th>Scheduled hrs</th><th>Earned hrs</th>"
       "<th>Hrs over</th><th>Labor %</th><th>Food cost %</th><th>Theoretical %</th>"
       "<th>Variance %</th><th>Purchases</th></tr>\n";
  auto row = [&h](const WeekLine& l, bool total) {
    // A missing figure shows as a dash, not as the empty text csvNumber would give.
    auto num = [](const std::optional<double>& v, int d) {
      return "<td class=\"n\">" + (v ? csvNumber(v, d) : std::string("&ndash;")) + "</td>";
    };
    h += std::string(total ? "<tr class=\"total\">" : "<tr>") + "<td>" +
         escapeHtml(l.storeCode) + "</td><td>" + escapeHtml(l.storeName) + "</td><td>" +
         (l.weekStart.empty() ? "" : shortDate(l.weekStart)) + "</td>" + num(l.netSales, 2) +
         num(l.projectedSales, 2) + num(l.projectionErrorPct, 1) + num(l.scheduledHours, 1) +
         num(l.earnedHours, 1) + num(l.hoursOverEarned, 1) + num(l.laborPct, 1) +
         num(l.foodCostPct, 1) + num(l.theoreticalFoodCostPct, 1) +
         num(l.foodCostVariancePct, 1) + num(l.purchases, 2) + "</tr>\n";
  };
  for (const WeekLine& l : week.stores) row(l, false);
  row(week.total, true);
  h += "</table>\n<div class=\"charts\">\n";
  // A chain of a thousand stores charts its worst: the first stores of each figure's ranking.
  constexpr size_t kCharted = 15;
  // Sorts a copy by the chart's own figure, so the table keeps the order asked for. Ties stay in
  // the table's order. With more than 15 stores the list is cut after sorting and the title says
  // so; stores without the figure sort last and are cut first.
  auto chart = [&](const std::string& title, Rank rank) {
    std::vector<WeekLine> lines = week.stores;
    std::stable_sort(lines.begin(), lines.end(), [rank](const WeekLine& a, const WeekLine& b) {
      const auto fa = rankFigure(a, rank), fb = rankFigure(b, rank);
      return fa.has_value() != fb.has_value() ? fa.has_value() : fa && *fa > *fb;
    });
    const bool cut = lines.size() > kCharted;
    if (cut) lines.resize(kCharted);
    h += barChart(cut ? title + ", the " + std::to_string(kCharted) + " highest" : title, lines,
                  [rank](const WeekLine& l) { return rankFigure(l, rank); }, 1);
  };
  chart("Labor hours over earned", Rank::kLabor);
  chart("Food cost variance, % of sales", Rank::kFoodCost);
  chart("Projection error, %", Rank::kProjection);
  h += "</div>\n</body>\n</html>\n";
  return h;
}

}  // namespace kv::chain
