#include "calc/ldlqide/gws_table.h"

#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"

namespace quelm::calc {

bool write_gws_table(const std::string& name, const GwsTable& t) {
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return false;
  io::UnitTable& units = *state().io.units;
  io::RecordWriter w;
  w.i4(static_cast<std::int32_t>(t.rows.size())).r4(t.imax).r4(t.rotor_radius).r4(t.height);
  bool ok = units.write_record(unit, w.bytes()) == io::kIostatOk;
  for (const auto& row : t.rows) {
    w.clear();
    w.r4(row[0]).r4(row[1]).r4(row[2]);
    if (ok) ok = units.write_record(unit, w.bytes()) == io::kIostatOk;
  }
  io::file_close_keep(unit);
  return ok;
}

bool read_gws_table(const std::string& name, GwsTable& t) {
  if (!io::file_found(name)) return false;
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) return false;
  io::UnitTable& units = *state().io.units;
  std::vector<std::byte> bytes;
  bool ok = units.read_record(unit, bytes) == io::kIostatOk;
  if (ok) {
    io::RecordReader r(bytes);
    t.count = r.i4();
    t.imax = r.r4();
    t.rotor_radius = r.r4();
    t.height = r.r4();
    ok = r.iostat() == io::kIostatOk && t.count >= 0;
    t.rows.clear();
  }
  for (int i = 0; ok && i < t.count; ++i) {
    ok = units.read_record(unit, bytes) == io::kIostatOk;
    io::RecordReader r(bytes);
    std::array<float, 3> row{};
    if (ok) {
      row[0] = r.r4();
      row[1] = r.r4();
      row[2] = r.r4();
    }
    ok = ok && r.iostat() == io::kIostatOk;
    if (ok && i < kMaxGwsRows) t.rows.push_back(row);
  }
  io::file_close_keep(unit);
  return ok;
}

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

}  // namespace quelm::calc
