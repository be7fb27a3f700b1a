/*
 * Defines the record layouts of the labor set-up files and the typed access to their tables,
 * definitions, hours lines and standards. Each record type wraps raw record bytes; its getters and
 * setters turn a row or line number, counted from 1, into a flat field index through rowField or
 * lineField, which also check the range. The file functions read a record into such a type or
 * write its bytes back. The two create functions write only to a file that is still too short, so
 * they can run on each start without clearing a complete one.
 */
#include "formats/labor.h"

#include <cmath>

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

// Both bounds are allowed values; `what` names the offending number in the error.
void requireRange(int x, int lo, int hi, const char* what) {
  if (x < lo || x > hi) throw RunError(err::kIllegalFunctionCall, 0, what);
}

// Station 0 stands for the row limit, which comes first in its row. With 7 fields a row, station 3
// of row 2 is field 7 x 1 + 3 = 10.
int rowField(int r, int k) {
  requireRange(r, 1, kTableRows, "labor table row");
  requireRange(k, 0, kWorkStations, "work station");
  return labor_table_field::FieldsPerRow * (r - 1) + k;
}

int lineField(int n, int field) {
  requireRange(n, 1, kHoursLines, "hours line");
  return hours_field::FieldsPerLine * (n - 1) + field;
}

}  // namespace

// Built on the first call and kept for the life of the program, so records may hold on to the
// reference. The length 308 must stay equal to 22 rows x 14 bytes.
const Layout& laborTableLayout() {
  static const Layout layout = [] {
    Layout l{"labortable",
             "KVDEMP.",
             NameRule::PerStore,
             308,
             {},
             "Labor tables: records 1, 2, 4 = tables A, B, C; 5..11 = day tables"};
    l.fields = entryFieldDefs(labor_table_field::kRow, kTableRows, labor_table_field::kRowLength);
    l.fill = Fill::ZeroNumbers;
    return l;
  }();
  return layout;
}

// Shares the file name prefix and the record length of the labor tables, because both kinds of
// record lie in one file. Changing the length in one layout alone would shift the records of the
// other.
const Layout& systemDefinitionsLayout() {
  static const Layout layout = [] {
    Layout l{"sysdefs", "KVDEMP.", NameRule::PerStore,
             308,       {},        "System definitions (record 3 of the labor tables file)"};
    l.fields = fieldDefs(sysdef_field::kFields);
    l.fill = Fill::ZeroNumbers;
    return l;
  }();
  return layout;
}

const Layout& fixedHoursLayout() {
  static const Layout layout = [] {
    Layout l{
        "fixedhours", "KVDFIXED.", NameRule::PerStore,
        800,          {},          "Fixed hours 1..7 by weekday, 8 all days; training hours 9..15"};
    // 20 lines x 40 bytes must fill the 800 bytes of the record.
    l.fields = entryFieldDefs(hours_field::kLine, kHoursLines, hours_field::kLineLength);
    l.fill = Fill::ZeroNumbers;
    return l;
  }();
  return layout;
}

const Layout& laborStandardsLayout() {
  static const Layout layout{"labstd",
                             "labstd.",
                             NameRule::CurrentDir,
                             12,
                             fieldDefs(standards_field::kFields),
                             "Labor standards: record 1 efficiency, 2..7 work stations 1..6",
                             Fill::ZeroNumbers};
  return layout;
}

// ---- System definitions and labor tables -----------------------------------------------------

long laborTableRecord(LaborTableId table) {
  switch (table) {
    case LaborTableId::A:
      return 1;
    case LaborTableId::B:
      return 2;
    // Table C skips record 3, which holds the definitions.
    default:
      return 4;
  }
}

long dayTableRecord(int weekday) {
  requireRange(weekday, 1, 7, "weekday");
  return weekday + 4;
}

int LaborTable::rowLimit(int r) const {
  return static_cast<int>(rec.num(rowField(r, 0)));
}

int LaborTable::staff(int r, int k) const {
  // rowField would accept station 0 and return the row limit as a staff count, so 0 is refused
  // here first.
  requireRange(k, 1, kWorkStations, "work station");
  return static_cast<int>(rec.num(rowField(r, k)));
}

void LaborTable::setRowLimit(int r, double limit) {
  rec.setNum(rowField(r, 0), limit);
}

void LaborTable::setStaff(int r, int k, double people) {
  // Without this check, station 0 would overwrite the row limit.
  requireRange(k, 1, kWorkStations, "work station");
  rec.setNum(rowField(r, k), people);
}

LaborTable zeroLaborTable() {
  return LaborTable(emptyRecord(laborTableLayout()));
}

std::string SystemDefinitions::workStationName(int k) const {
  requireRange(k, 1, kWorkStations, "work station");
  return rec.text(sysdef_field::WorkStationName1 + k - 1);
}

// Both ends of a range belong to it. With A 8..14 and C 11..13, hour 12 gives C, hour 8 gives A
// and hour 15 gives B. A range whose begin lies after its end holds no hour, and with all bounds 0
// the hours 1..24 all take B.
LaborTableId SystemDefinitions::tableForHour(int h) const {
  if (tableCBegin() <= h && h <= tableCEnd()) return LaborTableId::C;
  if (tableABegin() <= h && h <= tableAEnd()) return LaborTableId::A;
  return LaborTableId::B;
}

SystemDefinitions emptyDefinitions() {
  return SystemDefinitions(emptyRecord(systemDefinitionsLayout()));
}

bool createLaborTables(LayoutFile& file) {
  if (file.count() >= 1) return false;
  const LaborTable zero = zeroLaborTable();
  file.write(laborTableRecord(LaborTableId::A), zero.rec);
  file.write(laborTableRecord(LaborTableId::B), zero.rec);
  file.write(kDefinitionsRecord, emptyDefinitions().rec);
  file.write(laborTableRecord(LaborTableId::C), zero.rec);
  return true;
}

LaborTable readLaborTable(LayoutFile& file, long n) {
  return LaborTable(file.read(n));
}

SystemDefinitions readDefinitions(LayoutFile& file) {
  return SystemDefinitions(file.read(kDefinitionsRecord));
}

void writeLaborTable(LayoutFile& file, long n, const LaborTable& table) {
  // If 2 whole records are on file and n is 6, this writes record 3 as definitions and 4 and 5 as
  // zero tables before the table itself. When record n already exists the loop does nothing.
  for (long m = file.wholeRecords() + 1; m < n; ++m)
    file.write(m, m == kDefinitionsRecord ? emptyDefinitions().rec : zeroLaborTable().rec);
  file.write(n, table.rec);
}

// ---- Fixed and training hours ----------------------------------------------------------------

namespace {
// Both note writers and tablesNoteOf share this text; with a new wording, notes in texts already
// saved would no longer be found.
constexpr std::string_view kNoteStart = "Labor tables ";
}  // namespace

std::string tablesRebuiltNote(const std::array<bool, 7>& rebuilt, bool dollars) {
  static const char* const kDays[] = {"FRI", "SAT", "SUN", "MON", "TUE", "WED", "THU"};
  std::string days;
  // Index 0 is weekday 1, Friday. A space goes only between names, so true at 0 and 2 gives "FRI
  // SUN".
  for (size_t d = 0; d < rebuilt.size(); ++d)
    if (rebuilt[d]) days += std::string(days.empty() ? "" : " ") + kDays[d];
  if (days.empty()) return tablesNotRebuiltNote("no work station has labor on any day");
  return std::string(kNoteStart) + "rebuilt: " + days + ", volumes in " +
         (dollars ? "dollars" : "transactions");
}

std::string tablesNotRebuiltNote(std::string_view why) {
  return std::string(kNoteStart) + "not rebuilt: " + std::string(why);
}

// Scans the whole text and lets each later note replace the earlier one, so the last one wins. The
// result is a copy and does not depend on `text` staying alive.
std::string tablesNoteOf(std::string_view text) {
  std::string note;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The last line may lack a line end; `at` then passes the size and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Lines may end in CR LF, and the CR must not reach the screen with the note.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(kNoteStart)) note = line;
    at = end + 1;
  }
  return note;
}

// 2 hours 45 minutes give 2 + 45 / 60 = 2.75. Dividing by 60.0f keeps the fraction that integer
// division would drop.
float HoursLine::hours() const {
  return static_cast<float>(hoursRequired) + static_cast<float>(minutesRequired) / 60.0f;
}

float HoursLine::labor() const {
  return hours() * people;
}

// For 1.5 hours and 2.6 people this gives 1.5 x 3 = 4.5, where labor() gives 3.9.
float HoursLine::laborWholePeople() const {
  return hours() * static_cast<float>(cint(people));
}

// The mark counts anywhere in the description, not just at its start.
bool HoursLine::isPrepLine() const {
  return jobDescription.find(kPrepLineMark) != std::string::npos;
}

HoursLine prepLaborLine(int startHour, int startMinute, int hoursRequired, int minutesRequired,
                        const std::string& taskName) {
  HoursLine line;
  line.startHour = startHour;
  line.startMinute = startMinute;
  line.hoursRequired = hoursRequired;
  line.minutesRequired = minutesRequired;
  line.people = 1;
  line.jobDescription = std::string(kPrepLineMark) + taskName;  // cut to 18 when stored
  return line;
}

HoursLine HoursRecord::line(int n) const {
  using namespace hours_field;
  HoursLine l;
  l.startHour = static_cast<int>(rec.num(lineField(n, StartHour)));
  l.startMinute = static_cast<int>(rec.num(lineField(n, StartMinute)));
  l.hoursRequired = static_cast<int>(rec.num(lineField(n, HoursRequired)));
  l.minutesRequired = static_cast<int>(rec.num(lineField(n, MinutesRequired)));
  l.people = static_cast<float>(rec.num(lineField(n, People)));
  l.jobDescription = rec.text(lineField(n, JobDescription));
  l.employeeName = rec.text(lineField(n, EmployeeName));
  return l;
}

float HoursRecord::people(int n) const {
  return static_cast<float>(rec.num(lineField(n, hours_field::People)));
}

void HoursRecord::setLine(int n, const HoursLine& l) {
  using namespace hours_field;
  rec.setNum(lineField(n, StartHour), l.startHour);
  rec.setNum(lineField(n, StartMinute), l.startMinute);
  rec.setNum(lineField(n, HoursRequired), l.hoursRequired);
  rec.setNum(lineField(n, MinutesRequired), l.minutesRequired);
  rec.setNum(lineField(n, People), l.people);
  rec.setText(lineField(n, JobDescription), l.jobDescription);
  rec.setText(lineField(n, EmployeeName), l.employeeName);
}

float HoursRecord::labor() const {
  float sum = 0;
  // Cleared lines add 0, so gaps between used lines do no harm.
  for (int n = 1; n <= kHoursLines; ++n) sum += line(n).labor();
  return sum;
}

float HoursRecord::laborWholePeople() const {
  float sum = 0;
  for (int n = 1; n <= kHoursLines; ++n) sum += line(n).laborWholePeople();
  return sum;
}

float HoursRecord::hours() const {
  float sum = 0;
  for (int n = 1; n <= kHoursLines; ++n) sum += line(n).hours();
  return sum;
}

HoursRecord emptyHoursRecord() {
  return HoursRecord(emptyRecord(fixedHoursLayout()));
}

HoursRecord readHoursRecord(LayoutFile& file, long n) {
  return HoursRecord(file.read(n));
}

bool createHoursFile(LayoutFile& file) {
  if (file.count() > 7) return false;
  const HoursRecord empty = emptyHoursRecord();
  // Records 1..7 are cleared as well, so fixed hours in a shorter file do not survive this.
  for (long n = 1; n <= kHoursRecords; ++n) file.write(n, empty.rec);
  return true;
}

// createHoursFile keeps a file of 8 to 14 records as it is, so its success or refusal does not
// tell whether the training records exist.
bool hasTrainingRecords(LayoutFile& file) {
  return file.count() >= kHoursRecords;
}

void zeroTrainingHours(LayoutFile& file) {
  const HoursRecord empty = emptyHoursRecord();
  for (int d = 1; d <= 7; ++d) file.write(trainingHoursRecord(d), empty.rec);
}

float weeklyFixedHours(LayoutFile& file) {
  float sum = 0;
  // If records 1..7 sum to 40 and record 8 holds 6, the week is 40 + 7 x 6 = 82. People count with
  // their fractions here.
  for (long n = 1; n <= kAllDaysRecord; ++n)
    sum += readHoursRecord(file, n).labor() * static_cast<float>(weeklyFactor(n));
  return sum;
}

// ---- Labor standards -------------------------------------------------------------------------

int LaborStandards::driveThroughStation() const {
  // The result counts from 1 while `stations` counts from 0; a caller must rule out 0 before
  // indexing with k - 1.
  for (int k = 1; k <= kWorkStations; ++k)
    if (stations[k - 1].kind == 1) return k;
  return 0;
}

std::string laborStandardsFileName(const Installation& inst) {
  return layoutFileName(laborStandardsLayout(), inst);
}

LaborStandards readLaborStandards(LayoutFile& file) {
  auto value = [](const Record& r, int i) { return static_cast<float>(r.num(i)); };

  LaborStandards s;
  const Record first = file.read(1);
  const float efficiency = value(first, standards_field::EfficiencyOrKind);
  // An empty file reads as zeros, and since the factor is a divisor, 0 becomes 1 and leaves the
  // labor unchanged.
  s.efficiency = efficiency == 0 ? 1.0f : efficiency;
  for (int k = 1; k <= kWorkStations; ++k) {
    // Record 1 is the efficiency, so station k lies one record further on.
    const Record r = file.read(k + 1);
    s.stations[k - 1] = {value(r, standards_field::EfficiencyOrKind),
                         value(r, standards_field::StationSeconds),
                         value(r, standards_field::LeastPeople)};
  }
  return s;
}

LaborStandards readLaborStandards(const Installation& inst) {
  LayoutFile file = openLayoutFile(laborStandardsLayout(), inst);
  LaborStandards s = readLaborStandards(file);
  file.close();
  return s;
}

}  // namespace kv
