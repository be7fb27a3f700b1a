/*
 * Creates and upgrades the chain database's tables and views on SQLite or PostgreSQL, and lists
 * the figure tables with their kinds and columns. ensureSchema runs in one transaction: it asks
 * schemaVersion what the database holds, refuses a newer schema, and for an older one runs the SQL
 * texts, adapted by forEngine, and records the new version. The tables are kept across upgrades
 * while the views are dropped and made again. A change to either SQL text therefore reaches an
 * existing database only when kSchemaVersion is raised.
 */
#include "tools/kvchain/chain_schema.h"

#include <string>

namespace kv::chain {

namespace {

// The tables, written once for both engines: {DATE}, {NUM}, {INT} become the engine's types
// (SQLite keeps a date as its ISO text, which sorts and compares as the date does).
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS schema_info (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS chain_store (
  store_code TEXT PRIMARY KEY,
  installation_id TEXT NOT NULL,
  store_no TEXT NOT NULL,
  store_name TEXT NOT NULL,
  volume_measure TEXT NOT NULL,
  payroll_weekday {INT} NOT NULL,
  last_push TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pushed_key (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  kind TEXT NOT NULL,
  key_value TEXT NOT NULL,
  digest TEXT NOT NULL,
  PRIMARY KEY (store_code, kind, key_value));
CREATE TABLE IF NOT EXISTS store_day (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  business_day {DATE} NOT NULL,
  week_start {DATE} NOT NULL,
  net_sales {NUM},
  transactions {NUM},
  guests {NUM},
  drive_thru_transactions {NUM},
  tax {NUM},
  earned_hours {NUM},
  PRIMARY KEY (store_code, business_day));
CREATE TABLE IF NOT EXISTS day_hour (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  business_day {DATE} NOT NULL,
  hour {INT} NOT NULL,
  actual_sales {NUM},
  actual_transactions {NUM},
  PRIMARY KEY (store_code, business_day, hour));
CREATE TABLE IF NOT EXISTS day_projection (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  business_day {DATE} NOT NULL,
  week_start {DATE} NOT NULL,
  projected_volume {NUM},
  projected_sales {NUM},
  scheduled_hours {NUM},
  labor_dollars {NUM},
  PRIMARY KEY (store_code, business_day));
CREATE TABLE IF NOT EXISTS hour_projection (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  business_day {DATE} NOT NULL,
  hour {INT} NOT NULL,
  projected_sales {NUM},
  scheduled_hours {NUM},
  PRIMARY KEY (store_code, business_day, hour));
CREATE TABLE IF NOT EXISTS day_amount (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  business_day {DATE} NOT NULL,
  amount_field {INT} NOT NULL,
  description TEXT NOT NULL,
  amount {NUM} NOT NULL,
  PRIMARY KEY (store_code, business_day, amount_field));
CREATE TABLE IF NOT EXISTS count_period (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  period_end {DATE} NOT NULL,
  period_start {DATE} NOT NULL,
  week_start {DATE} NOT NULL,
  net_sales {NUM},
  actual_cost {NUM},
  theoretical_cost {NUM},
  PRIMARY KEY (store_code, period_end));
CREATE TABLE IF NOT EXISTS item_variance (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  period_end {DATE} NOT NULL,
  chain_item TEXT NOT NULL,
  description TEXT NOT NULL,
  actual_units {NUM},
  theoretical_units {NUM},
  variance_dollars {NUM},
  PRIMARY KEY (store_code, period_end, chain_item));
CREATE TABLE IF NOT EXISTS invoice (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  invoice_key TEXT NOT NULL,
  vendor_code TEXT NOT NULL,
  vendor_name TEXT NOT NULL,
  invoice_no TEXT NOT NULL,
  invoice_date {DATE},
  due_date {DATE},
  week_start {DATE},
  status TEXT NOT NULL,
  total {NUM} NOT NULL,
  PRIMARY KEY (store_code, invoice_key));
CREATE TABLE IF NOT EXISTS invoice_bucket (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  invoice_key TEXT NOT NULL,
  bucket {INT} NOT NULL,
  amount {NUM} NOT NULL,
  PRIMARY KEY (store_code, invoice_key, bucket));
CREATE TABLE IF NOT EXISTS purchase_order (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  order_key TEXT NOT NULL,
  vendor_code TEXT NOT NULL,
  order_date {DATE},
  week_start {DATE},
  lines {INT} NOT NULL,
  PRIMARY KEY (store_code, order_key));
CREATE TABLE IF NOT EXISTS order_line (
  store_code TEXT NOT NULL REFERENCES chain_store (store_code),
  order_key TEXT NOT NULL,
  line_no {INT} NOT NULL,
  chain_item TEXT NOT NULL,
  description TEXT NOT NULL,
  quantity {NUM} NOT NULL,
  unit TEXT NOT NULL,
  PRIMARY KEY (store_code, order_key, line_no));
CREATE INDEX IF NOT EXISTS store_day_week ON store_day (week_start, store_code);
CREATE INDEX IF NOT EXISTS count_period_week ON count_period (week_start, store_code);
CREATE INDEX IF NOT EXISTS invoice_week ON invoice (week_start, store_code);
)sql";

// One view per figure of the consolidated report, then the report's own line per store and
// week. Percents are NULL where their base is 0.
constexpr const char* kViews = R"sql(
CREATE VIEW week_sales AS
  SELECT d.store_code, d.week_start, COUNT(*) AS days,
         SUM(d.net_sales) AS net_sales, SUM(p.projected_sales) AS projected_sales,
         SUM(d.transactions) AS transactions, SUM(d.guests) AS guests,
         SUM(d.drive_thru_transactions) AS drive_thru_transactions,
         100.0 * SUM(ABS(COALESCE(d.net_sales, 0) - COALESCE(p.projected_sales, 0)))
           / NULLIF(SUM(d.net_sales), 0) AS projection_error_pct,
         100.0 * (SUM(p.projected_sales) - SUM(d.net_sales)) / NULLIF(SUM(d.net_sales), 0)
           AS projection_bias_pct
  FROM store_day d
  LEFT JOIN day_projection p ON p.store_code = d.store_code AND p.business_day = d.business_day
  GROUP BY d.store_code, d.week_start;
CREATE VIEW week_labor AS
  SELECT d.store_code, d.week_start, SUM(p.scheduled_hours) AS scheduled_hours,
         SUM(d.earned_hours) AS earned_hours,
         SUM(p.scheduled_hours) - SUM(d.earned_hours) AS hours_over_earned,
         SUM(p.labor_dollars) AS labor_dollars,
         100.0 * SUM(p.labor_dollars) / NULLIF(SUM(d.net_sales), 0) AS labor_pct
  FROM store_day d
  LEFT JOIN day_projection p ON p.store_code = d.store_code AND p.business_day = d.business_day
  GROUP BY d.store_code, d.week_start;
CREATE VIEW week_food_cost AS
  SELECT store_code, week_start, SUM(net_sales) AS net_sales,
         SUM(actual_cost) AS actual_cost, SUM(theoretical_cost) AS theoretical_cost,
         100.0 * SUM(actual_cost) / NULLIF(SUM(net_sales), 0) AS actual_pct,
         100.0 * SUM(theoretical_cost) / NULLIF(SUM(net_sales), 0) AS theoretical_pct,
         100.0 * (SUM(actual_cost) - SUM(theoretical_cost)) / NULLIF(SUM(net_sales), 0)
           AS variance_pct
  FROM count_period GROUP BY store_code, week_start;
CREATE VIEW week_purchases AS
  SELECT store_code, week_start, COUNT(*) AS invoices, SUM(total) AS purchases
  FROM invoice WHERE week_start IS NOT NULL AND status IN ('U', 'D')
  GROUP BY store_code, week_start;
CREATE VIEW week_store AS
  SELECT s.store_code, s.store_name, w.week_start, w.days, w.net_sales, w.projected_sales,
         w.projection_error_pct, w.projection_bias_pct, l.scheduled_hours, l.earned_hours,
         l.hours_over_earned, l.labor_dollars, l.labor_pct, f.actual_pct AS food_cost_pct,
         f.theoretical_pct AS theoretical_food_cost_pct, f.variance_pct AS food_cost_variance_pct,
         p.purchases
  FROM chain_store s
  JOIN week_sales w ON w.store_code = s.store_code
  JOIN week_labor l ON l.store_code = w.store_code AND l.week_start = w.week_start
  LEFT JOIN week_food_cost f ON f.store_code = w.store_code AND f.week_start = w.week_start
  LEFT JOIN week_purchases p ON p.store_code = w.store_code AND p.week_start = w.week_start;
)sql";

// The order for dropping: week_store reads the other four, and PostgreSQL refuses to drop a view
// that another still uses. Every view in kViews must be named here, because its CREATE VIEW has no
// IF NOT EXISTS and would fail at the next upgrade if the old one were still there.
constexpr const char* kViewNames[] = {"week_store", "week_purchases", "week_food_cost",
                                      "week_labor", "week_sales"};

// The search resumes after the inserted text, so a replacement that contained `from` would not be
// replaced again without end. `from` must not be empty, as an empty string is found at every
// position.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Fills in the type markers by plain text replacement, wherever they stand in the SQL. Both number
// types hold 8-byte floating point: SQLite's REAL has that size, while PostgreSQL's REAL has only
// 4 bytes, hence DOUBLE PRECISION there. kViews has no markers and passes through unchanged.
std::string forEngine(const char* sql, Engine engine) {
  const bool pg = engine == Engine::kPostgres;
  std::string s = replaceAll(sql, "{DATE}", pg ? "DATE" : "TEXT");
  s = replaceAll(s, "{NUM}", pg ? "DOUBLE PRECISION" : "REAL");
  return replaceAll(s, "{INT}", pg ? "INTEGER" : "INTEGER");
}

}  // namespace

// Each entry gives a table, the kind of pushed key it belongs to, the column that holds the key,
// and its columns. A kind can span several tables: "day" covers store_day, day_hour and
// day_amount. chain_store, pushed_key and schema_info are left out because they hold no pushed
// figures.
const std::vector<TableDef>& figureTables() {
  // KeyRows keeps one list per table of this list, so the position of an entry matters as well as
  // its name. The columns repeat those of kTables in the same order, and a column added to one has
  // to be added to the other.
  static const std::vector<TableDef> tables = {
      {"store_day", "day", "business_day",
       {"store_code", "business_day", "week_start", "net_sales", "transactions", "guests",
        "drive_thru_transactions", "tax", "earned_hours"}},
      {"day_hour", "day", "business_day",
       {"store_code", "business_day", "hour", "actual_sales", "actual_transactions"}},
      {"day_projection", "projection", "business_day",
       {"store_code", "business_day", "week_start", "projected_volume", "projected_sales",
        "scheduled_hours", "labor_dollars"}},
      {"hour_projection", "projection", "business_day",
       {"store_code", "business_day", "hour", "projected_sales", "scheduled_hours"}},
      {"day_amount", "day", "business_day",
       {"store_code", "business_day", "amount_field", "description", "amount"}},
      {"count_period", "period", "period_end",
       {"store_code", "period_end", "period_start", "week_start", "net_sales", "actual_cost",
        "theoretical_cost"}},
      {"item_variance", "period", "period_end",
       {"store_code", "period_end", "chain_item", "description", "actual_units",
        "theoretical_units", "variance_dollars"}},
      {"invoice", "invoice", "invoice_key",
       {"store_code", "invoice_key", "vendor_code", "vendor_name", "invoice_no", "invoice_date",
        "due_date", "week_start", "status", "total"}},
      {"invoice_bucket", "invoice", "invoice_key",
       {"store_code", "invoice_key", "bucket", "amount"}},
      {"purchase_order", "order", "order_key",
       {"store_code", "order_key", "vendor_code", "order_date", "week_start", "lines"}},
      {"order_line", "order", "order_key",
       {"store_code", "order_key", "line_no", "chain_item", "description", "quantity", "unit"}},
  };
  return tables;
}

// Returns 0 both for a database without schema_info and for one where that table has no version
// row, so ensureSchema treats either as needing the full set-up.
int schemaVersion(ChainDb& db) {
  // Looks in the engine's catalog first, because selecting from a missing table is an error, and
  // on PostgreSQL an error would spoil the transaction ensureSchema has open. current_schema()
  // keeps a table of the same name in another schema from counting.
  const std::string probe = db.engine() == Engine::kSqlite
                                ? "SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_info'"
                                : "SELECT COUNT(*) FROM pg_tables WHERE tablename = 'schema_info'"
                                  " AND schemaname = current_schema()";
  // COUNT(*) without grouping gives exactly one row, so the first cell is there even when nothing
  // matches.
  if (valueNumber(db.query(probe).at(0).at(0)) == 0) return 0;
  const auto rows = db.query("SELECT value FROM schema_info WHERE name = 'version'");
  return rows.empty() ? 0 : static_cast<int>(valueNumber(rows[0][0]));
}

// Can be called on every start: at the current version it reads the version, commits and changes
// nothing. Both engines can roll back CREATE and DROP, so an upgrade that fails partway leaves the
// earlier schema and version in place.
void ensureSchema(ChainDb& db) {
  // Stands outside the try, so that a begin that fails is not followed by a rollback.
  db.begin();
  try {
    const int version = schemaVersion(db);
    // Checked before any change, because this program's views would otherwise replace those of the
    // newer version. The throw goes through the catch below, which ends the transaction.
    if (version > kSchemaVersion)
      throw DbError("the chain database has schema version " + std::to_string(version) +
                    ", newer than this kvchain's " + std::to_string(kSchemaVersion) +
                    ": use the kvchain that made it");
    if (version < kSchemaVersion) {
      // Tables come before the views that read them, and chain_store comes before the tables that
      // reference it. IF NOT EXISTS keeps the pushed rows, but it also leaves an existing table as
      // it is: a column added to kTables does not reach a table made earlier.
      db.exec(forEngine(kTables, db.engine()));
      // Views are made again at every upgrade, so that a later version may change them.
      for (const char* v : kViewNames) db.exec(std::string("DROP VIEW IF EXISTS ") + v);
      // The week views start from store_day and join projections to it, so a projected day not yet
      // sold adds nothing. Errors are summed day by day: 1100 and 1900 projected against 1000 and
      // 2000 sold give (100 + 100) / 3000 = 6.67 %, though the week's totals agree and the bias is
      // 0. In week_store, food cost and purchases are left joins, so a store without them keeps
      // its line with NULLs. Purchases count only invoices of status U or D.
      db.exec(forEngine(kViews, db.engine()));
      // Deleting and then inserting works whether or not a version row exists, and leaves exactly
      // one.
      db.query("DELETE FROM schema_info WHERE name = 'version'");
      db.query("INSERT INTO schema_info (name, value) VALUES ('version', ?1)",
               {std::to_string(kSchemaVersion)});
    }
    // Also reached when nothing was changed, to end the transaction that was opened for reading
    // the version.
    db.commit();
  } catch (...) {
    // Undoes everything since begin, then passes the same exception on to the caller.
    db.rollback();
    throw;
  }
}

}  // namespace kv::chain
