/*
 * Decides from the slot, phase, pole and winding counts whether the current pattern may move in
 * place of the rotor, counts the positions of such a run, and passes the rebuilt phase windings on
 * to be published.
 */
#include "calc/ident/engine/ident_winding_shift.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/phase_wdg_entries.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace ident_winding_shift_detail {

constexpr int kShortRequest = 12;  // requests up to this may shift the windings
constexpr int kLeastWindings = 2;

}  // namespace ident_winding_shift_detail

double ident_slots_per_pole_phase(const IdentShiftRequest& rq) {
  if (rq.phases < 1) return 0.0;
  // 36 slots, 3 phases and 2 pole pairs give 36 / 12 = 3.
  return static_cast<double>(rq.slots) / (2.0 * rq.phases * std::max(rq.pole_pairs, 1));
}

bool ident_winding_shift_wanted(const IdentShiftRequest& rq) {
  namespace d = ident_winding_shift_detail;
  return std::abs(rq.nmove) <= d::kShortRequest && rq.phases >= 1 &&
         ident_slots_per_pole_phase(rq) >= 1.0 && rq.coord_system == kCoordPolar &&
         rq.windings >= d::kLeastWindings;
}

int ident_shift_positions(double range, double step) {
  if (step == 0.0) return 1;
  // The added 1 counts the start position: range 1.0 in steps of 0.25 gives 5.
  return static_cast<int>(std::lround(range / step)) + 1;
}

void ident_publish_phase_windings(const model::PhaseWdgRebuild& rebuilt) {
  publish_phase_windings(rebuilt.windings);
}

}  // namespace quelm::calc
