/*
 * Collects the state of one refinement level into a ForceRefineValues, scaled to display units,
 * and hands it to the progress sink. The force mask is opened first, then the values are sent; the
 * force result itself is left unchanged.
 */
#include "calc/eval/force_refine_mask.h"

#include <optional>

#include "base/control_state.h"
#include "calc/eval/force_integ_support.h"
#include "model/db/db_elements.h"
#include "calc/solver/progress_sink.h"

namespace quelm::calc {

namespace {

constexpr float kPercent = 100.0f;
constexpr float kRefineMaskPerMm = 0.001f;

}  // namespace

void refine_limits_mask(int level, int level_limit, float change, float limit,
                        const PathForce& r, int torque_display) {
  show_force_mask();
  int co = 0;
  get_set_co_sys(1, co);
  const float k = co == kCoordRz ? 1.0f : kRefineMaskPerMm;
  const bool torque = torque_display == 1;
  // An empty optional, not 0, marks a torque that is not to be shown.
  auto torque_field = [&](float t) { return torque ? std::optional<float>(k * t) : std::nullopt; };

  ForceRefineValues v;
  v.mask = force_mask_name();
  v.refmax = level;
  v.reflim = level_limit;
  // Fractions become percent: 0.005 is shown as 0.5.
  v.glblim = kPercent * limit;
  v.glbtol = kPercent * change;
  v.numel = model::get_numel();
  v.force1 = k * r.force[0];
  v.force2 = k * r.force[1];
  v.forcet = k * r.magnitude;
  v.torque = torque_field(r.torque);
  // Without a frequency the extremes are not copied from `r`, and these fields keep their initial
  // state.
  if (harmonic_field_freq(control()) > 0.0f) {
    v.fma1 = k * r.force_max[0];
    v.fma2 = k * r.force_max[1];
    v.ftma = k * r.magnitude_max;
    v.fmi1 = k * r.force_min[0];
    v.fmi2 = k * r.force_min[1];
    v.ftmi = k * r.magnitude_min;
    v.torma = torque_field(r.torque_max);
    v.tormi = torque_field(r.torque_min);
  }
  progress().force_refine(v);
}

}  // namespace quelm::calc
