/*
 * Resets three shared result stores by assigning fresh objects, carrying over the two members that
 * must survive.
 */
#include "calc/ident/dialog/ident_run_reset.h"

#include <array>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void clear_ident_results() {
  ProgramState& s = state();
  CalcResults& results = *s.calc.results;
  // Copied out first because the assignment below replaces the whole object, this table included.
  const auto characteristic = results.characteristic;
  results = CalcResults{};
  results.characteristic = characteristic;
  s.calc.multi_pos->results = PosResultTables{};
  IdentGrid& grid = *s.calc.ident_grid;
  const std::array<float, 6> ranges = grid.psi_ranges;
  grid = IdentGrid{};
  grid.psi_ranges = ranges;
}

}  // namespace quelm::calc
