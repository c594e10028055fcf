/*
 * Turns the current/angle grid into a description of one table and passes it to the shared
 * `write_airgap_four_grid_section`. The row labels come from the caller's spans and the
 * coefficients from the engine's position tables, both through callbacks that count steps from 1.
 * The label callback refers to the parameters of this call, so `section` must not outlive it.
 */
#include "calc/ident/dqgrid/file_airgap_four_i_beta.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/airgap_four_grid_section.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void file_airgap_four_i_beta(int& unit, int n_cur, int n_beta, std::span<const float> currents,
                             std::span<const float> betas) {
  // Tested before the list lengths, so a run without coefficients returns quietly even when the
  // lists are empty.
  if (state().calc.multi_pos->results.eval.ag_harm_on == 0) return;
  // Negative counts become 0 here; otherwise the casts to `std::size_t` below would turn them into
  // huge lengths.
  n_cur = std::clamp(n_cur, 0, kAirgapHarmSteps);
  n_beta = std::clamp(n_beta, 0, kAirgapHarmSteps);
  if (currents.size() < static_cast<std::size_t>(n_cur) ||
      betas.size() < static_cast<std::size_t>(n_beta))
    QUELM_THROW(IllegalArgumentException,
                "air-gap Fourier section: " + std::to_string(n_cur) + " currents and " +
                    std::to_string(n_beta) + " angles, the lists hold " +
                    std::to_string(currents.size()) + " and " + std::to_string(betas.size()));
  AirgapGridSection section;
  section.column_line = airgap_column_line({{1, "Current"},
                                            {17, "Beta"},
                                            {26, "AN(1)"},
                                            {34, "BN(1)"},
                                            {42, "AN(3)"},
                                            {50, "BN(3)"},
                                            {58, "AN(5)"},
                                            {66, "BN(5)"},
                                            {73, "AN(7)"},
                                            {81, "BN(7)"}});
  // Each label row starts with 11 + 1 + 6 + 1 = 19 characters, the A1 fields holding the
  // separators.
  section.label_format = "(G11.4,A1,F6.1,A1)";
  section.n_outer = n_cur;
  section.n_inner = n_beta;
  // Steps count from 1 and the spans from 0: i = 1, j = 3 gives currents[0] and betas[2].
  section.labels = [&](int i, int j) {
    return std::pair{currents[static_cast<std::size_t>(i - 1)],
                     betas[static_cast<std::size_t>(j - 1)]};
  };
  // Current step i, angle step j.
  section.cell = [](int slot, int i, int j) { return PositionEvalTables::ag_cell(slot, i, j); };
  write_airgap_four_grid_section(unit, section);
}

}  // namespace quelm::calc
