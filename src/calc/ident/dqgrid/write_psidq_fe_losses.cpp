/*
 * Checks the tables of d- and q-axis currents, then has the shared loss section writer print the
 * grid, with both labels of a row looked up per point.
 */
#include "calc/ident/dqgrid/write_psidq_fe_losses.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "calc/ident/dqgrid/grid_loss_section.h"

namespace quelm::calc {

int write_psidq_fe_losses(int unit, float speed, int n_out, int n_in,
                          std::span<const IdIqGridRow> id, std::span<const IdIqGridRow> iq) {
  // Rows are of fixed length, so the inner count is held to the row width and the outer count to
  // the number of rows in both tables.
  if (n_in > kIdIqGridSteps || id.size() < static_cast<std::size_t>(std::max(n_out, 0)) ||
      iq.size() < static_cast<std::size_t>(std::max(n_out, 0)))
    QUELM_THROW(IllegalArgumentException,
                "loss section: " + std::to_string(n_out) + " x " + std::to_string(n_in) +
                    " grid points, the current tables hold " + std::to_string(id.size()) +
                    " and " + std::to_string(iq.size()) + " rows of 16");
  static constexpr GridLossLayout kLayout{false,        "Curr Id     ", "Curr Iq     ",
                                          "    [A]   ", "    [A]   ",   "    [W]   ",
                                          "   Hyst.    ", "   Eddy     "};
  GridLossRows rows;
  rows.n_outer = n_out;
  rows.n_inner = n_in;
  // Labels are read as [outer][inner], the reverse of the loss elements: outer 2, inner 5 takes
  // its currents from [1][4] and its losses from element (5, 2).
  rows.labels = [&](int o, int i) {
    const auto ro = static_cast<std::size_t>(o - 1);
    const auto ci = static_cast<std::size_t>(i - 1);
    return std::pair{id[ro][ci], iq[ro][ci]};
  };
  // The arrays run (q step, d step).
  rows.element = [](int o, int i) { return std::pair{i, o}; };
  return write_grid_loss_section(unit, speed, kLayout, rows);
}

}  // namespace quelm::calc
