/*
 * Writes the factor rows as one head record followed by one record per row, and reads them back in
 * the same order with a check on every value. The reader stops at the first thing wrong, words it
 * for the user and closes the unit. The check for the stator in the model comes before the file is
 * looked for, so a leftover table of a model without that stator is ignored.
 */
#include "calc/ident/template/gws_table.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"

namespace quelm::calc {

// The row count written is the size of `t.rows`, not `t.count`, so the head agrees with the
// records that follow. A table read from a file of 120 rows holds 100 and is therefore written
// with the count 100.
bool write_gws_table(const std::string& name, const GwsTable& t) {
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return false;
  io::UnitTable& units = *state().io.units;
  io::RecordSequence records(units, unit);
  io::RecordWriter& w = records.writer();
  w.i4(static_cast<std::int32_t>(t.rows.size())).r4(t.imax).r4(t.rotor_radius).r4(t.height);
  records.put();
  for (const auto& row : t.rows) {
    w.r4(row[0]).r4(row[1]).r4(row[2]);
    records.put();
  }
  io::file_close_keep(unit);
  return records.ok();
}

namespace {

// The first of the values that is not a finite number, as its text; empty when all are.
std::string first_not_finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return number_text(v);
  return {};
}

}  // namespace

// The table is filled as the reading goes on, so after a refusal it may hold the head and the rows
// before the bad one; use it only when the result is true.
bool read_gws_table(const std::string& name, GwsTable& t, std::string& refusal) {
  refusal.clear();
  if (!io::file_found(name)) return false;
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) {
    refusal = name + " refused: it cannot be opened";
    return false;
  }
  io::UnitTable& units = *state().io.units;
  std::vector<std::byte> bytes;
  // Refusals after a successful open go through here, because the unit has to be closed on each of
  // these paths; the refusal above has no open unit.
  auto refuse = [&](std::string why) {
    refusal = name + " refused: " + why;
    io::file_close_keep(unit);
    return false;
  };
  if (units.read_record(unit, bytes) != io::kIostatOk) return refuse("its first record cannot be read");
  {
    io::RecordReader r(bytes);
    t.count = r.i4();
    t.imax = r.r4();
    t.rotor_radius = r.r4();
    t.height = r.r4();
    // Cleared so that a table object used for a second file does not keep the rows of the first.
    t.rows.clear();
    if (r.iostat() != io::kIostatOk) return refuse("its first record is short of its four values");
  }
  // A count of 0 is accepted: the row loop does not run and the result is true with no rows.
  if (t.count < 0) return refuse("the count of factor rows " + std::to_string(t.count) + " is below 0");
  const std::string head = first_not_finite({t.imax, t.rotor_radius, t.height});
  if (!head.empty()) return refuse("its first record holds " + head + ", no finite number");
  for (int i = 0; i < t.count; ++i) {
    const std::string row_name = "factor row " + std::to_string(i + 1);
    if (units.read_record(unit, bytes) != io::kIostatOk)
      return refuse("it ends before " + row_name + " of the " + std::to_string(t.count) +
                    " its first record counts");
    io::RecordReader r(bytes);
    std::array<float, 3> row{};
    row[0] = r.r4();
    row[1] = r.r4();
    row[2] = r.r4();
    if (r.iostat() != io::kIostatOk) return refuse(row_name + " is short of its three factors");
    const std::string bad = first_not_finite({row[0], row[1], row[2]});
    if (!bad.empty()) return refuse(row_name + " holds " + bad + ", no finite number");
    // Each factor scales a length, a gap or a number of turns: none is a factor at 0 or below.
    static constexpr const char* kFactorNames[] = {"length factor", "air-gap factor", "turns factor"};
    for (std::size_t f = 0; f < row.size(); ++f)
      if (!(row[f] > 0.0f))
        return refuse(row_name + " holds the " + kFactorNames[f] + " " + number_text(row[f]) + ", not above 0");
    // Rows past the limit are read and checked before they are dropped, so a bad row 101 still
    // refuses the file. `count` keeps the file's number, so loops over the rows must go by
    // `rows.size()`.
    if (i < kMaxGwsRows) t.rows.push_back(row);
  }
  io::file_close_keep(unit);
  return true;
}

// The reason is dropped: a missing file and a refused one look the same to this caller.
bool read_gws_table(const std::string& name, GwsTable& t) {
  std::string refusal;
  return read_gws_table(name, t, refusal);
}

// Only the first four characters are compared, so a longer name that begins with the word counts
// as well. The walk restarts the subregion cursor at the first record.
bool model_has_gws_stator() {
  const int count = model::get_numsr();
  for (int i = 0; i < count; ++i) {
    int sr = 0;
    model::set_sbrptr(i == 0 ? model::kFirstRecord : model::kNextRecord, sr);
    if (sr <= 0) break;
    if (model::read_sr_fields(sr).name.substr(0, 4) == kGwsStatorName) return true;
  }
  return false;
}

bool read_model_gws_table(GwsTable& table, std::string& refusal) {
  refusal.clear();
  if (!model_has_gws_stator()) return false;
  return read_gws_table(io::file_name_curdir("GWS"), table, refusal);
}

}  // namespace quelm::calc
