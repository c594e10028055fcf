/*
 * Solves one magnetostatic field with zero current in each listed winding and takes the d axis
 * from the phase of the first harmonic returned at the air-gap radius. The currents are cleared
 * and the stator side replaced before the solution, because the harmonics are read from that
 * solution. Both angles are set first, so an early return leaves phi_d at 0 and phi_q at -pi/2.
 */
#include "calc/ident/rotor/rotid_daxis.h"

#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/magstat/field_calc_entry.h"

namespace quelm::calc {

int search_d_axis_t(float& phi_d, float& phi_q, std::span<const std::int32_t> wdg_keys) {
  phi_d = 0.0f;
  phi_q = -kHalfPi;
  for (const std::int32_t key : wdg_keys) set_wdg_curr_rec(0.0f, key);
  const float radius = state().base.machine->fc_radius;
  std::vector<std::int32_t> gap;
  if (find_ele_at_radius(kEleAcross, radius, gap) == 0 || gap.empty()) return kDAxisNoAirgap;
  const float beyond = radius + kRotidGapNodeMargin;
  outer_side_ideal_iron(outer_gap_radius(gap.front(), beyond), kRotidFarField, kRotidStatorFill);
  step_rotid_progress();
  ControlState& c = control();
  c.problem_type = kProblemMagnetostatic;
  c.field_freq = 0.0f;
  int status = 0;
  status = calc_field_mag().code;
  if (status != 0) return status;
  int n = 0, m = 1;
  std::vector<std::int32_t> keys;
  float mean = 0.0f;
  std::vector<float> amplitudes, phases;
  if (get_airgap_harmonics(radius, n, keys, m, mean, amplitudes, phases) == 1 || phases.empty())
    return kDAxisNoAirgap;
  phi_d = phases.front();
  // The difference is not wrapped: phi_d = 0.5 gives about -1.07.
  phi_q = phi_d - kHalfPi;
  return 0;
}

}  // namespace quelm::calc
