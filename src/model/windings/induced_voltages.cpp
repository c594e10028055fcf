/*
 * Switches the two solution flags of the control state when the held field changes, and zeroes the
 * induced voltages of current-fed windings when a time-harmonic field is given up.
 */
#include "model/windings/induced_voltages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

bool winding_current_fed(int wb) {
  std::vector<std::int32_t> subregions;
  if (get_wb_sr(wb, subregions) <= 0) return false;
  return wdg_current_fed(db().sr_table.type[static_cast<std::size_t>(subregions.front())]);
}

void leave_harmonic_field() {
  ControlState& c = control();
  // Asked before the flags change, because the test is handed the same control state.
  const bool harmonic = time_harmonic_field(c);
  c.harmonic_solution = false;
  c.static_solution = true;
  if (!harmonic) return;
  WbTable& t = db().wb_table;
  for (int wb = 1; wb <= t.hwm; ++wb) {
    // Voltage-fed windings are passed over, since their pair is model input that zeroing would
    // lose.
    if (!t.in_use(wb) || !winding_current_fed(wb)) continue;
    t.volt_re[static_cast<std::size_t>(wb)] = 0.0f;
    t.volt_im[static_cast<std::size_t>(wb)] = 0.0f;
  }
}

void take_harmonic_field() {
  ControlState& c = control();
  c.harmonic_solution = true;
  c.static_solution = false;
}

void take_field_of_problem_type() {
  ControlState& c = control();
  c.harmonic_solution = false;
  c.static_solution = false;
}

}  // namespace quelm::model
