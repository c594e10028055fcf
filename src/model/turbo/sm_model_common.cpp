/*
 * Sets up the shared turbogenerator record, blanks mask tables, and derives the rated point and
 * the starting values of the runs. The derivation changes UN or IN in place, so it must run
 * exactly once after each read of the key file, and the run values may be copied only after it.
 */
#include "model/turbo/sm_model_common.h"

#include <cmath>

#include "model/db/model_db.h"
#include "model/turbo/sm_record_reset.h"

namespace quelm::model {


// The large tables are vectors sized once here, and code that indexes them relies on these sizes.
// `se_region_kind` has one extra entry so that a superelement key can be used directly as index.
SmModelCommon::SmModelCommon()
    : STRANG_X(kSmMarkerLists),
      STRANG_Y(kSmMarkerLists),
      region_corners(kSmRegionRecords),
      region_params(kSmRegionRecords),
      region_markers(kSmRegionMarkers),
      se_region_kind(kMaxSuperelements + 1, 0),
      slot_conductor_se(2),
      strand_se_keys(kSmMarkerLists),
      strand_flux(kSmMarkerLists) {
  for (auto& k : STRANG_X) k.fill(0.0f);
  for (auto& k : STRANG_Y) k.fill(0.0f);
  for (auto& r : rotor_part_rows) r.fill(2);
  for (auto& n : material_curve_name) n = std::string(80, ' ');
  sm_reset_choice_texts(*this);
}

// Each column is checked against its own size, so a caller can pass an empty span for a column the
// mask lacks. A negative `length` gives empty texts.
void sm_clear_mask_table(int n, std::span<float> reals, std::span<std::int32_t> ints,
                         std::span<std::string> texts, std::span<char> flags, int length) {
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (k < reals.size()) reals[k] = 0.0f;
    if (k < ints.size()) ints[k] = 0;
    if (k < texts.size()) texts[k] = std::string(static_cast<std::size_t>(std::max(length, 0)), ' ');
    if (k < flags.size()) flags[k] = ' ';
  }
}

void sm_derive_rated_point(SmModelCommon& r) {
  // A slot kind with any dimension or count is entered, whatever its flag in the file said.
  for (int k = 0; k < kSmSlotKinds; ++k) {
    // Absolute values keep entries of opposite sign from cancelling out. The flag is only ever set
    // here, not cleared.
    double sum = std::fabs(r.K1H[k]) + std::fabs(r.K1B[k]) + std::fabs(r.K2B1[k]) +
                 std::fabs(r.K2H1[k]) + std::fabs(r.K2B2[k]) + std::fabs(r.K2H2[k]) +
                 std::abs(r.rotor_slot_count_same[k]);
    for (int j = 0; j < kSmSlotParts; ++j)
      sum += std::fabs(r.rotor_slot_width[k][j]) + std::fabs(r.rotor_slot_height[k][j]) +
             std::abs(r.rotor_slot_conductors[k][j]);
    if (sum > 0.0) r.rotor_slot_entered[k] = true;
  }
  const double dr = r.DR;
  r.reference_length = static_cast<float>(std::fabs(0.5 * dr * kSmPi / r.PPZ + 0.5 * dr));
  if (r.PPZ == 0) r.reference_length = 0.0f;  // no pole pitch: the generators refuse it

  // UN 27000 in star connection becomes 15588 per strand; otherwise IN is divided. A second call
  // would divide again.
  if (r.star_connection)
    r.UN = static_cast<float>(r.UN / kSmSqrt3);
  else
    r.IN = static_cast<float>(r.IN / kSmSqrt3);

  const double sn = r.SN, cosn = r.COSN, u = r.UN;
  const double p = sn * cosn;
  r.active_power = static_cast<float>(p);
  // SN 100 and COSN 0.8 give P = 80 and s2 = 60. The absolute value guards the root against a
  // slightly negative difference from rounding.
  const double s2 = std::sqrt(std::fabs(sn * sn - p * p));

  const bool ifo_given = std::fabs(r.IFO) > kSmEps;
  // Without IFO the ratio is 1, which selects the negative sign for the reactive power and the
  // angle branch for ratios of 1 and above.
  const double ratio = ifo_given ? std::fabs(static_cast<double>(r.IFN) / r.IFO) : 1.0;
  r.field_current_ratio = static_cast<float>(ratio);
  r.reactive_power = static_cast<float>(ifo_given && ratio < 1.0 ? s2 : -s2);

  const bool acos_defined = std::fabs(cosn) < 1.0;
  const double a = acos_defined ? std::acos(cosn) : 0.0;
  double phi = 0.0;
  // For COSN 0.8 the angle is 0.6435 when the ratio is below 1, otherwise 2 pi - 0.6435 = 5.6397.
  if (ratio < 1.0)
    phi = acos_defined ? a : 0.0;
  else
    phi = acos_defined ? kSmTwoPi - a : kSmTwoPi;
  r.phase_angle = static_cast<float>(phi);

  const double e = ratio * u;
  r.emf = static_cast<float>(e);
  double load_angle = 0.0;
  if (std::fabs(e) > kSmEps) {
    // u / e is the inverse of the ratio, so ratio 3 and COSN 0.8 give x = 0.267 and b = 1.301.
    // Values beyond 1 have no arc cosine and leave b at 0 before the sign correction.
    const double x = u / e * cosn;
    double b = std::fabs(x) <= 1.0 ? std::acos(x) : 0.0;
    if (cosn < 0.0) b = kSmTwoPi - b;
    load_angle = b - phi;
  }
  r.load_angle = static_cast<float>(load_angle);
  r.xd_estimate =
      std::fabs(p) > kSmEps ? static_cast<float>(std::fabs(std::sin(load_angle) * 3.0 * e * u / p))
                          : 0.0f;

  r.ref_power = r.SN;
  r.ref_voltage = r.UN;
  // Uses the voltage after the star conversion, so this is the current of one of three strands.
  r.ref_current = u > kSmEps ? static_cast<float>(sn / 3.0 / u) : 0.0f;
  const double fn = r.FN;
  // The divisor is the mechanical angular speed: 50 Hz gives 314.16 rad/s for PPZ 1 and 157.08 for
  // PPZ 2.
  const double torque = fn > kSmEps && r.PPZ != 0 ? sn / (fn * kSmTwoPi / r.PPZ) : 0.0;
  r.ref_torque = static_cast<float>(torque);
  r.ref_field_current = r.IFN;
  // Without rated power the impedance below would divide by zero, so the reference set is marked
  // invalid.
  if (std::fabs(sn) <= kSmEps) {
    r.ref_impedance = 0.0f;
    r.ref_valid = false;
    return;
  }
  r.ref_impedance = static_cast<float>(3.0 * u * u / sn);
  r.ref_valid = std::fabs(u) > kSmEps && std::fabs(r.ref_current) > kSmEps &&
                std::fabs(r.ref_impedance) > kSmEps && std::fabs(r.ref_torque) > kSmEps &&
                std::fabs(r.IFN) > kSmEps;
}

// Expects `sm_derive_rated_point` to have run, as it copies the strand values and derived angles.
// Only the first load ratio is set, matching the iteration count of 1.
void sm_init_run_values() {
  SmModelCommon& r = sm();
  r.terminal_voltage = r.UN;
  r.stator_voltage_run = r.UN;
  r.stator_current = r.IN;
  r.field_current = r.IFN;
  r.voltage_angle = -1.5707964f;
  r.load_angle_calc = r.load_angle;
  r.phase_angle_calc = r.phase_angle;
  r.load_active_power = r.active_power;
  r.load_reactive_power = r.reactive_power;
  r.load_p_ratio[0] = 1.0f;
  r.load_q_ratio[0] = 1.0f;
  r.load_iterations = 1;
  r.reactance_drop = 0.0f;
  r.resistance_drop = 0.0f;
}

}  // namespace quelm::model
