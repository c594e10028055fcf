/*
 * Checks the current and angle lists against the grid counts, then describes the grid to the
 * shared loss section writer through a layout of headings and two callbacks.
 */
#include "calc/ident/dqgrid/write_ldlq_fe_losses.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "calc/ident/dqgrid/grid_loss_section.h"

namespace quelm::calc {

int write_ldlq_fe_losses(int unit, float speed, int n_cur, std::span<const float> currents,
                         int n_beta, std::span<const float> betas) {
  // The label callback indexes the lists without a check of its own, so both must cover their
  // counts first. Negative counts are taken as 0.
  if (currents.size() < static_cast<std::size_t>(std::max(n_cur, 0)) ||
      betas.size() < static_cast<std::size_t>(std::max(n_beta, 0)))
    QUELM_THROW(IllegalArgumentException,
                "loss section: " + std::to_string(n_cur) + " currents and " +
                    std::to_string(n_beta) + " angles, the lists hold " +
                    std::to_string(currents.size()) + " and " + std::to_string(betas.size()));
  static constexpr GridLossLayout kLayout{true,           " Wdg.-Curr  ", "Angle Beta  ",
                                          "      [A]   ", "   [Degr]   ", "      [W]   ",
                                          "    Hyst.   ", "    Eddy    "};
  GridLossRows rows;
  rows.n_outer = n_cur;
  rows.n_inner = n_beta;
  // Steps count from 1, so step (1, 1) reads index 0 of both lists. The captures are references to
  // this call's parameters, so `rows` must not outlive it.
  rows.labels = [&](int i, int j) {
    return std::pair{currents[static_cast<std::size_t>(i - 1)],
                     betas[static_cast<std::size_t>(j - 1)]};
  };
  // Element (current step, angle step).
  rows.element = [](int i, int j) { return std::pair{i, j}; };
  return write_grid_loss_section(unit, speed, kLayout, rows);
}

}  // namespace quelm::calc
