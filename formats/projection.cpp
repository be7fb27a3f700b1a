/*
 * Builds the field layouts of four per-store files and reads or changes single fields of a record
 * held in memory. An accessor checks its index, turns an hour or factor number into a field index
 * and goes through the record, so nothing reaches a file until the caller writes the record.
 * Functions taking a file work on whole records by number, and the record-number helpers map week
 * and line or weekday to those numbers. When a new week is added, the shift must come before
 * history is copied in, because that copy overwrites records 22..28.
 */
#include "formats/projection.h"

#include <cmath>
#include <limits>
#include <vector>

#include "common/dates.h"
#include "common/run_error.h"

namespace kv {

namespace {

void requireIndex(int i, int first, int last, const char* what) {
  if (i < first || i > last) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   std::string(what) + " " + std::to_string(i) + " outside " +
                       std::to_string(first) + ".." + std::to_string(last));
  }
}

std::vector<uint8_t> zeros(int length) {
  return std::vector<uint8_t>(static_cast<size_t>(length), 0);
}

/// The two-digit text of a date part: the last two characters of the decimal text of v + 1000.
std::string twoDigits(int v) {
  // A value of 100 or more needs a third character, which a two-byte date field cannot hold, so it
  // is refused before any text is made.
  requireIndex(v, 0, 99, "date part");
  return dates::zeroPadded(v, 2);
}

// Rounds down before the cast, so a day text such as ".4" counts as 0 and fails defined().
int wholeValue(const Record& rec, int field) {
  return static_cast<int>(std::floor(rec.num(field)));
}

// Averages and volume history share this list, so a field index from averages::dollarsField or
// transField is valid in either file. The 24 hours of 6 bytes cover bytes 0..143; the rest of the
// record has no field.
std::vector<FieldDef> hourlyVolumeFields() {
  return entryFieldDefs(averages::kHour, averages::kHours, averages::kHourLength);
}

}  // namespace

// ---- Weekly projection ----------------------------------------------------------------------

const Layout& weeklyProjectionLayout() {
  // Built on the first call and kept until the program ends, so records can go on referring to it.
  static const Layout layout{
      "projection",
      "KVDPROJ.",
      NameRule::PerStore,
      projection::kRecordLength,
      fieldDefs(projection::kFields),
      "Weekly projection: one record per day of four weeks (record (week-1)*7+line)",
      Fill::Zeros};
  return layout;
}

long projectionRecordNo(int week, int line) {
  requireIndex(week, 1, projection::kWeeks, "projection week");
  requireIndex(line, 1, 7, "week line");
  return (week - 1) * 7L + line;
}

ProjectionDay::ProjectionDay() : rec(weeklyProjectionLayout(), zeros(projection::kRecordLength)) {}

int ProjectionDay::month() const {
  return wholeValue(rec, projection::kMonth);
}
int ProjectionDay::day() const {
  return wholeValue(rec, projection::kDay);
}
int ProjectionDay::year() const {
  return wholeValue(rec, projection::kYear);
}

bool ProjectionDay::defined() const {
  const int m = month(), d = day(), y = year();
  return m >= 1 && m <= 12 && d >= 1 && d <= 31 && y >= 1;
}

float ProjectionDay::dayNumber() const {
  // An undefined date stops here and never reaches the year window or the date arithmetic.
  if (!defined()) return 0;
  return dates::dayNumber(dates::fullYear(year()), month(), day());
}

std::string ProjectionDay::dateText(bool dayFirst) const {
  if (dayFirst) return dayText() + "-" + monthText() + "-" + yearText();
  return monthText() + "/" + dayText() + "/" + yearText();
}

float ProjectionDay::hourSales(int hour) const {
  // Without this check hour 25 would land on hourLabor1, the field right after hourSales24, and
  // return labor as dollars.
  requireIndex(hour, 1, 24, "hour");
  return static_cast<float>(rec.num(projection::kHourSales1 + hour - 1));
}

int ProjectionDay::hourLabor(int hour) const {
  requireIndex(hour, 1, 24, "hour");
  return static_cast<int>(rec.num(projection::kHourLabor1 + hour - 1));
}

void ProjectionDay::setDate(int month, int day, int yy) {
  // All three texts are made before the first is stored, so an out-of-range part throws while the
  // record still holds its old date.
  const std::string m = twoDigits(month), d = twoDigits(day), y = twoDigits(yy);
  rec.setText(projection::kMonth, m);
  rec.setText(projection::kDay, d);
  rec.setText(projection::kYear, y);
}

void ProjectionDay::setDate(float dayNumber) {
  // The year has to be known first: day 60 of a year is February 29 in a leap year and March 1 in
  // any other.
  const int year = dates::yearOf(dayNumber);
  const int dayOfYear = dates::dayOfYear(dayNumber);
  const int month = dates::monthOf(dayOfYear, year);
  setDate(month, dates::dayOfMonth(dayOfYear, month, year), dates::twoDigitYear(year));
}

void ProjectionDay::setHourSales(int hour, float dollars) {
  requireIndex(hour, 1, 24, "hour");
  rec.setNum(projection::kHourSales1 + hour - 1, dollars);
}

void ProjectionDay::setHourLabor(int hour, double laborTimes100) {
  requireIndex(hour, 1, 24, "hour");
  // The caller has already multiplied by 100: 1.25 hours arrives as 125.
  rec.setNum(projection::kHourLabor1 + hour - 1, laborTimes100);
}

void shiftProjectionWeeks(ProjectionFile& file) {
  // Source and target ranges overlap, so the copy must run upward: record 15 may replace record 8
  // only after record 8 has gone to record 1. Running downward would spread week 4 over the
  // earlier weeks.
  for (long i = 1; i <= 21; ++i) file.copyRecord(i + 7, i);
}

long findProjectionRecord(ProjectionFile& file, int month, int day, int year) {
  const int yy = dates::twoDigitYear(year);
  long match = 0;
  // The loop does not stop at a match, which is how the highest record number wins: with the date
  // in records 9 and 20 the result is 20.
  for (long r = 1; r <= projection::kRecords; ++r) {
    const ProjectionDay d = file.read(r);
    if (d.rec.num(projection::kMonth) == month && d.rec.num(projection::kDay) == day &&
        d.rec.num(projection::kYear) == yy)
      match = r;
  }
  return match;
}

// ---- Averages and volume history ------------------------------------------------------------

const Layout& averagesLayout() {
  static const Layout layout{"averages",
                             "KVDAVG.",
                             NameRule::PerStore,
                             averages::kRecordLength,
                             hourlyVolumeFields(),
                             "Averages: hourly dollars and transactions per weekday of the four "
                             "projection weeks (record (week-1)*7+weekday, 1 = Friday)",
                             Fill::Zeros};
  return layout;
}

const Layout& volumeHistoryLayout() {
  static const Layout layout{"volume-history",
                             "KVDAYSTK.",
                             NameRule::PerStore,
                             averages::kRecordLength,
                             hourlyVolumeFields(),
                             "Volume history: the store's hourly dollars and transactions per "
                             "weekday (record = weekday, 1 = Friday)",
                             Fill::Zeros};
  return layout;
}

long averagesRecordNo(int week, int weekday) {
  requireIndex(week, 1, projection::kWeeks, "projection week");
  requireIndex(weekday, 1, 7, "weekday");
  return (week - 1) * 7L + weekday;
}

// The record carries the averages layout even when it is meant for the history file; both layouts
// have the same fields and length.
HourlyVolumes::HourlyVolumes() : rec(averagesLayout(), zeros(averages::kRecordLength)) {}

float HourlyVolumes::dollars(int hour) const {
  requireIndex(hour, 1, averages::kHours, "hour");
  return static_cast<float>(rec.num(averages::dollarsField(hour)));
}

int HourlyVolumes::trans(int hour) const {
  requireIndex(hour, 1, averages::kHours, "hour");
  return static_cast<int>(rec.num(averages::transField(hour)));
}

void HourlyVolumes::setDollars(int hour, float dollars) {
  requireIndex(hour, 1, averages::kHours, "hour");
  rec.setNum(averages::dollarsField(hour), dollars);
}

void HourlyVolumes::setTrans(int hour, double trans) {
  requireIndex(hour, 1, averages::kHours, "hour");
  rec.setNum(averages::transField(hour), trans);
}

double HourlyVolumes::dayDollars() const {
  double sum = 0;
  for (int h = 1; h <= averages::kHours; ++h) sum += dollars(h);
  return sum;
}

double HourlyVolumes::dayTrans() const {
  double sum = 0;
  for (int h = 1; h <= averages::kHours; ++h) sum += trans(h);
  return sum;
}

float HourlyVolumes::dayDollarsSingle() const {
  // Every addition rounds to single precision: 16777216 + 1 + 1 stays 16777216 here, while
  // dayDollars gives 16777218. Changing the type or the hour order can change the result.
  float sum = 0;
  for (int h = 1; h <= averages::kHours; ++h) sum += dollars(h);
  return sum;
}

float HourlyVolumes::dayTransSingle() const {
  float sum = 0;
  // Twenty-four 16-bit counts add up to far less than 2^24, so this sum is exact and equals
  // dayTrans.
  for (int h = 1; h <= averages::kHours; ++h) sum += static_cast<float>(trans(h));
  return sum;
}

float HourlyVolumes::averageCheck() const {
  const float t = dayTransSingle();
  return t == 0 ? 0.0f : dayDollarsSingle() / t;
}

double HourlyVolumes::dayVolume(char volumeMeasure) const {
  // Only a capital 'T' selects transactions; 't' gives dollars.
  return volumeMeasure == 'T' ? dayTrans() : dayDollars();
}

float HourlyVolumes::dayVolumeSingle(char volumeMeasure) const {
  return volumeMeasure == 'T' ? dayTransSingle() : dayDollarsSingle();
}

void shiftAverageWeeks(AveragesFile& file) {
  // Runs upward for the same reason as shiftProjectionWeeks. A record keeps its weekday, since 7
  // is taken off its number: i = 2, j = 3 copies record 17 to record 10.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 7; ++j) file.copyRecord(7L * i + j, 7L * i + j - 7);
}

void copyHistoryIntoNewWeek(HistoryFile& history, AveragesFile& averages) {
  // Record 22 is week 4, weekday 1. The old week 4 is lost here unless shiftAverageWeeks has
  // already moved it to 15..21.
  copyRecords(history, 1, averages, 22, 7);
}

void copyAveragesIntoHistory(AveragesFile& averages, int week, int weekday, HistoryFile& history) {
  copyRecords(averages, averagesRecordNo(week, weekday), history, weekday, 1);
}

std::array<double, 7> historyTotals(HistoryFile& history, char volumeMeasure) {
  std::array<double, 7> totals{};
  for (int d = 1; d <= 7; ++d)
    totals[static_cast<size_t>(d - 1)] = history.read(d).dayVolume(volumeMeasure);
  return totals;
}

bool historyDaySound(const HourlyVolumes& day) {
  const double limit = std::numeric_limits<float>::max();
  for (int h = 1; h <= averages::kHours; ++h) {
    // Reads the number as a double, not through dollars(), whose cast to float needs a value
    // already known to be in range. For the same reason this loop comes before dayDollars() below.
    const double v = day.rec.num(averages::dollarsField(h));
    if (!std::isfinite(v) || std::fabs(v) > limit) return false;
  }
  // Hours that pass one by one can still add up to too much: 24 hours of about -1.7E+38 each make
  // about -4.1E+39, beyond the single-precision limit of about 3.4E+38.
  const double total = day.dayDollars();
  return std::isfinite(total) && std::fabs(total) <= limit;
}

std::array<double, 7> soundHistoryTotals(HistoryFile& history, char volumeMeasure,
                                         std::array<bool, 7>& damaged) {
  std::array<double, 7> totals{};
  for (int d = 1; d <= 7; ++d) {
    const HourlyVolumes day = history.read(d);
    const size_t i = static_cast<size_t>(d - 1);
    // Damage is judged on the dollars even when transactions are asked for. The flag lets the
    // caller tell a damaged day from one whose total really is 0.
    damaged[i] = !historyDaySound(day);
    totals[i] = damaged[i] ? 0 : day.dayVolume(volumeMeasure);
  }
  return totals;
}

void copySoundHistoryIntoNewWeek(HistoryFile& history, AveragesFile& averages) {
  for (int d = 1; d <= 7; ++d) {
    const HourlyVolumes day = history.read(d);
    // The history bytes are wrapped again under the averages layout, unused tail included, so a
    // sound day arrives as copyHistoryIntoNewWeek would leave it. Day 1 goes to record 22.
    averages.write(21 + d, historyDaySound(day)
                               ? HourlyVolumes(Record(averages.layout(), day.rec.bytes()))
                               : HourlyVolumes());
  }
}

// ---- Fryer averages -------------------------------------------------------------------------

const Layout& fryerAveragesLayout() {
  static const Layout layout{"fryer-averages",
                             "KVDFDAVG.",
                             NameRule::PerStore,
                             fryer::kRecordLength,
                             fieldDefs(fryer::kFields),
                             "Fryer averages: product quantity per transaction per half-hour slot "
                             "(record = slot 1..48)",
                             Fill::Zeros};
  return layout;
}

FryerSlot::FryerSlot() : rec(fryerAveragesLayout(), zeros(fryer::kRecordLength)) {}

float FryerSlot::factor(int i) const {
  requireIndex(i, 1, fryer::kFactors, "fryer factor");
  // The three named fields and the run starting at factor4 are numbered in one sequence, so factor
  // 4 is field index 3.
  return static_cast<float>(rec.num(i - 1));
}

}  // namespace kv
