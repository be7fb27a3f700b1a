// The system definitions screen: one form over record 3 of the labor tables file. The stored
// values are shown first; then every field is asked in turn, an empty entry keeping what is
// stored, and the record is written only when the manager confirms on the last line.
#include <algorithm>
#include <string>
#include <vector>

#include "KV0210/table_setup.h"
#include "common/common_block.h"
#include "common/form.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

enum class Kind { kWhole, kText, kNumber, kConfirm };

struct DefinitionField {
  int row;
  const char* prompt;
  int width;
  Kind kind;
  int field;         // sysdef_field index
  const char* mask;  // how the stored value is shown from column 34; "" = the text itself
};

// The form in the order it is asked; entries 1..6 are the station names.
constexpr int kFirstStation = 1;
constexpr int kTableABegin = kFirstStation + kWorkStations;
constexpr int kConfirm = kTableABegin + 7;

const DefinitionField kFields[] = {
    {3, "Total number of work stations   :", 1, Kind::kWhole, sysdef_field::WorkStationCount, "#"},
    {4, "Work station #1 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1, ""},
    {5, "Work station #2 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1 + 1,
     ""},
    {6, "Work station #3 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1 + 2,
     ""},
    {7, "Work station #4 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1 + 3,
     ""},
    {8, "Work station #5 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1 + 4,
     ""},
    {9, "Work station #6 descriptor      :", 20, Kind::kText, sysdef_field::WorkStationName1 + 5,
     ""},
    {11, "Hour to begin Table (A) (01-24) :", 2, Kind::kWhole, sysdef_field::TableABegin, "##"},
    {12, "Hour to end   Table (A) (01-24) :", 2, Kind::kWhole, sysdef_field::TableAEnd, "##"},
    {13, "Hour to begin Table (C) (01-24) :", 2, Kind::kWhole, sysdef_field::TableCBegin, "##"},
    {14, "Hour to end   Table (C) (01-24) :", 2, Kind::kWhole, sysdef_field::TableCEnd, "##"},
    {15, "[T]rans or [D]ollar  oriented   :", 1, Kind::kText, sysdef_field::VolumeMeasure, ""},
    {16, "Average employee rate [CREW]    : ", 5, Kind::kNumber, sysdef_field::CrewRate, "##.##"},
    {17, "Maximum fixed hours allowed     :", 6, Kind::kNumber, sysdef_field::FixedHoursLimit,
     "###.##"},
    {19, "Press ENTER to continue :", 1, Kind::kConfirm, -1, ""},
};

constexpr int kValueCol = 34;

int stationCount(const SystemDefinitions& defs) {
  return std::clamp(defs.workStationCount(), 0, kWorkStations);
}

// Station k (1..6) is on the form when the count reaches it; station 1 always is.
bool stationAsked(int k, const SystemDefinitions& defs) {
  return k == 1 || stationCount(defs) >= k;
}

// The last station name asked: the one the table A begin hour goes back to.
int lastStation(const SystemDefinitions& defs) {
  return std::max(1, stationCount(defs));
}

Field fieldOf(const DefinitionField& f) {
  Field field;
  field.row = f.row;
  field.col = 1;
  field.prompt = f.prompt;
  field.length = f.width;
  // F1 does not leave this form: the definitions are confirmed or abandoned by stepping back.
  field.noExit = true;
  field.number = f.kind == Kind::kWhole || f.kind == Kind::kNumber;
  return field;
}

}  // namespace

void LaborTableSetup::showDefinitionValue(int i, const SystemDefinitions& defs) {
  const DefinitionField& f = kFields[i];
  std::string shown;
  if (f.kind == Kind::kText)
    shown = defs.rec.text(f.field);
  else
    shown = printUsing(f.mask, {defs.rec.num(f.field)});
  screen().printAt(f.row, kValueCol, shown);
}

void LaborTableSetup::systemDefinitions() {
  setCurrentLine(300);
  SystemDefinitions defs = readDefinitions(definitions_);
  paintTitle(titleBar("MAINTAIN LABOR CONTROL TABLE SETUP FOR STORE #" + common.StoreNo,
                      TitleSpacing::kSameBothSides));

  for (int i = 0; i < kConfirm; ++i) {
    if (i >= kFirstStation && i < kTableABegin && !stationAsked(i - kFirstStation + 1, defs))
      continue;
    showPrompt(fieldOf(kFields[i]));
    showDefinitionValue(i, defs);
  }

  setCurrentLine(310);
  std::vector<FormField> form;
  for (int i = 0; i <= kConfirm; ++i) {
    const DefinitionField& f = kFields[i];
    FormField ff{fieldOf(f), {}};
    if (f.kind == Kind::kConfirm) {
      ff.take = [](const Answer& a) {
        return a.back() ? FormStep::previous() : FormStep::finish();
      };
      form.push_back(ff);
      continue;
    }
    ff.take = [this, i, &defs](const Answer& a) {
      const DefinitionField& f = kFields[i];
      if (a.back()) {
        showDefinitionValue(i, defs);
        // Back from the table A begin hour: the last station name that was asked.
        if (i == kTableABegin) return FormStep::goTo(kFirstStation + lastStation(defs) - 1);
        return FormStep::previous();
      }
      if (a.typed()) {
        if (f.kind == Kind::kText) {
          defs.rec.setText(f.field, a.text);
        } else if (f.kind == Kind::kWhole) {
          const int whole = cint(val(a.text));
          if (f.field == sysdef_field::WorkStationCount && (whole < 0 || whole > kWorkStations)) {
            refuse(a);
            return FormStep::again();
          }
          defs.rec.setNum(f.field, whole);
        } else {
          defs.rec.setNum(f.field, static_cast<float>(val(a.text)));
        }
      }
      showDefinitionValue(i, defs);
      // After the last station name asked, the table hours.
      if (i >= kFirstStation && i < kTableABegin && i - kFirstStation + 1 >= lastStation(defs))
        return FormStep::goTo(kTableABegin);
      return FormStep::next();
    };
    form.push_back(ff);
  }
  // A step back from the station count abandons the form: record 3 stays as it was.
  if (runForm(form, FirstFieldBack::kLeave)) {
    setCurrentLine(320);
    definitions_.write(kDefinitionsRecord, defs.rec);
  }
}

}  // namespace kv
