/*
 * Describes the d/q-current grid for the same shared section writer, with d steps as the outer
 * loop and q steps as the inner one. Labels and coefficients are indexed in opposite orders, which
 * the two callbacks reconcile. The label callback refers to the caller's current tables and is
 * valid only during this call.
 */
#include "calc/ident/dqgrid/file_airgap_four_id_iq.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "calc/ident/dqgrid/airgap_four_grid_section.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void file_airgap_four_id_iq(int& unit, int n_in, int n_out, std::span<const IdIqGridRow> id,
                            std::span<const IdIqGridRow> iq) {
  // The inner count comes first in the parameter list, the reverse of the current/angle variant,
  // so swapped arguments would compile unnoticed.
  n_in = std::clamp(n_in, 0, kAirgapHarmSteps);
  n_out = std::clamp(n_out, 0, kAirgapHarmSteps);
  // Only the outer count needs a check: the limited inner count fits the fixed row length of
  // `IdIqGridRow`.
  if (id.size() < static_cast<std::size_t>(n_out) || iq.size() < static_cast<std::size_t>(n_out))
    QUELM_THROW(IllegalArgumentException,
                "air-gap Fourier section: " + std::to_string(n_out) +
                    " d-axis steps, the current tables hold " + std::to_string(id.size()) +
                    " and " + std::to_string(iq.size()));
  AirgapGridSection section;
  section.column_line = airgap_column_line({{3, "ID(I)"},
                                            {19, "IQ(I)"},
                                            {27, "AN(1)"},
                                            {34, "BN(1)"},
                                            {42, "AN(3)"},
                                            {49, "BN(3)"},
                                            {57, "AN(5)"},
                                            {64, "BN(5)"},
                                            {73, "AN(7)"},
                                            {80, "BN(7)"}});
  // Both labels are currents and share one format, 11 + 1 + 11 + 1 = 24 characters with the
  // separators.
  section.label_format = "(G11.2,A1,G11.2,A1)";
  section.n_outer = n_out;
  section.n_inner = n_in;
  // For o = 2, i = 5 the labels are id[1][4] and iq[1][4], while the coefficients come from
  // ag_cell(slot, 5, 2).
  section.labels = [&](int o, int i) {
    const auto ro = static_cast<std::size_t>(o - 1);
    const auto ci = static_cast<std::size_t>(i - 1);
    return std::pair{id[ro][ci], iq[ro][ci]};
  };
  // The engine keeps the point under (inner step, outer step).
  section.cell = [](int slot, int o, int i) { return PositionEvalTables::ag_cell(slot, i, o); };
  write_airgap_four_grid_section(unit, section);
}

}  // namespace quelm::calc
