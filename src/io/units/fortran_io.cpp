#include "io/units/fortran_io.h"

#include "base/program_state.h"
#include "io/units/unit_table.h"

namespace quelm::io {

const std::string& last_io_message() { return state().io.units->message(); }

namespace detail {

int write_result(int unit, WriteResult&& r) {
  UnitTable& units = *state().io.units;
  if (r.iostat != 0) {
    units.note(std::move(r.message));
    return r.iostat;
  }
  return units.write_lines(unit, r.records, r.advance);
}

int read_result(ReadResult&& r) {
  if (r.iostat != 0) state().io.units->note(std::move(r.message));
  return r.iostat;
}

int UnitSource::next_record(std::string& line) { return state().io.units->read_line(unit_, line); }

}  // namespace detail
}  // namespace quelm::io
