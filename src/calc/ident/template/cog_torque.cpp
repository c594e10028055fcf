/*
 * Samples a torque curve position by position and turns it into a harmonic series. calc_cog_torque
 * fixes the sample count and the start angle, then hands sample_cog_period a callback that turns
 * the rotor, solves the field, integrates the torque and puts the rotor back. The loop itself
 * knows nothing of the machine: it decides which samples to solve and which to mirror. The
 * completed curve goes through cog_fourier_series to the report; a nonzero status from a position
 * skips both.
 */
#include "calc/ident/template/cog_torque.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/maxwell_force.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "io/units/fortran_format.h"
#include "io/units/fortran_io.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/range_transform.h"

namespace quelm::calc {

namespace cog_torque_detail {

// The ratio test of the early stops.
constexpr float kCogRatioLimit = 0.05f;
// Samples at or below this magnitude do not count as a reference, so a curve that is practically
// zero throughout never ends the loop early.
constexpr float kCogRatioFloor = 1e-6f;
// Value of the position-loop control word while the rotor is turned by this routine.
constexpr std::int32_t kCogRotationFlag = 2;

// Halves round away from zero: 12.5 gives 13, -0.5 gives -1.
int cog_nint(double v) { return static_cast<int>(std::lround(v)); }

// The values as one line of E16.9 fields, each followed by a blank.
std::string cog_value_line(std::span<const float> values) {
  std::string line;
  for (float v : values) line += io::fmt_string("(E16.9,A)", v, " ");
  return line;
}

}  // namespace cog_torque_detail

namespace ctd = cog_torque_detail;

int cog_sample_count(int n_el, int order) {
  if (order == 0) return 0;
  return ctd::cog_nint(static_cast<double>(n_el) / static_cast<double>(order));
}

// Ten samples give nint(4.5) = 5 harmonics. With order 200 these would reach order 1000, so the
// cap lowers them to 500 / 200 = 2.
int cog_series_count(int samples, int order) {
  int nf = ctd::cog_nint(static_cast<double>(samples - 1) / 2.0);
  if (order > 0 && nf * order > kCogMaxOrders) nf = kCogMaxOrders / order;
  return std::max(nf, 0);
}

int sample_cog_period(int n, int symmetry, const std::function<int(int, float&)>& torque_at,
                      CogCurve& c) {
  c.torque.assign(static_cast<std::size_t>(std::max(n + 1, 1)), 0.0f);
  c.position.assign(c.torque.size(), 0.0f);
  c.nrho = 0;
  c.mirrored = false;
  if (n < 1) return 0;
  // Both accessors count from 1 like the sample numbers; entry n + 1 is the closing sample at 2
  // pi.
  auto t = [&](int i) -> float& { return c.torque[static_cast<std::size_t>(i - 1)]; };
  auto x = [&](int i) -> float& { return c.position[static_cast<std::size_t>(i - 1)]; };
  for (int i = 1; i <= n; ++i)
    x(i) = static_cast<float>(kTwoPiDouble * (i - 1) / static_cast<double>(n));

  const bool even = n % 2 == 0;
  const int half = n / 2;
  // First sample at or past which the rest can be mirrored: for n = 6 it is sample 4, exactly at
  // pi; for n = 5 it is sample 3, the last one before pi.
  const int middle = even ? half + 1 : (n - 1) / 2 + 1;
  std::vector<bool> solved(static_cast<std::size_t>(n + 1), false);
  auto ratio_passes = [&](float v) {
    for (int k = 1; k <= n; ++k) {
      const float tk = std::fabs(t(k));
      if (solved[static_cast<std::size_t>(k)] && tk > ctd::kCogRatioFloor &&
          std::fabs(v) <= ctd::kCogRatioLimit * tk)
        return true;
    }
    return false;
  };

  int first = 1;
  // Sample 1 is set, not solved, so it stays unmarked in `solved` and the loop starts at 2.
  if (symmetry == kCogSymOddForced) {
    t(1) = 0.0f;
    first = 2;
  }
  bool stop = false;
  // Only n = 2 gets here: both samples are zero by assumption and nothing is left to solve.
  if (symmetry == kCogSymOddForced && even && half < first) {
    t(half + 1) = 0.0f;
    stop = true;
  }
  for (int i = first; i <= n && !stop; ++i) {
    const int status = torque_at(i, t(i));
    if (status != 0) return status;
    solved[static_cast<std::size_t>(i)] = true;
    switch (symmetry) {
      case kCogSymOdd:
        // Without a pass the loop simply runs on and the whole period is solved.
        if (i == middle) stop = ratio_passes(t(1)) || (even && ratio_passes(t(middle)));
        break;
      case kCogSymOddHalf:
        if (!even) {
          if (i == middle) stop = ratio_passes(t(1));
        } else if (i == half && half + 1 <= n) {
          // The assumed zero at pi saves one solution if T(0) passes. If it does not, the next
          // pass solves this sample, overwrites the zero and repeats the test with one more
          // reference torque.
          t(half + 1) = 0.0f;
          stop = ratio_passes(t(1));
        } else if (i == half + 1) {
          stop = ratio_passes(t(1));
        }
        break;
      case kCogSymOddForced:
        if (even && i == half) {
          t(half + 1) = 0.0f;
          stop = true;
        } else if (!even && i == middle) {
          stop = true;
        }
        break;
      default:
        break;
    }
  }

  if (stop) {
    // Odd about the half period: the second half is the negated mirror image of the first.
    const int r = ctd::cog_nint(n / 2 - 0.1);
    for (int j = 1; j <= r + 1; ++j) {
      const int k = n + 2 - j;
      if (k == j) continue;
      t(k) = -t(j);
      x(k) = kTwoPi - x(j);
    }
    c.mirrored = true;
  } else {
    // Not mirrored, the curve closes by periodicity: the value at 2 pi is the one at 0.
    t(n + 1) = t(1);
    x(n + 1) = kTwoPi;
  }
  c.nrho = n + 1;
  return 0;
}

void cog_fourier_series(const CogCurve& curve, int samples, int order, CogSeries& s) {
  s = CogSeries{};
  s.cn.assign(kCogMaxOrders, 0.0f);
  s.phin.assign(kCogMaxOrders, 0.0f);
  int nf = cog_series_count(samples, order);
  std::array<float, kFourCoeffOrders + 1> a{}, b{}, amp{};
  if (curve.nrho > 0) {
    four_coeff(curve.nrho, nf, kFourWholePeriod, curve.position, curve.torque, s.a0, a, b, amp);
  } else {
    nf = 0;
  }
  nf = std::max(nf, 0);
  s.nf = nf;
  s.count = nf * order;
  s.an.assign(static_cast<std::size_t>(std::max(s.count, nf)), 0.0f);
  s.bn.assign(s.an.size(), 0.0f);
  for (int k = nf; k >= 1; --k) {
    const auto u = static_cast<std::size_t>(k - 1);
    s.an[u] = a[u];
    s.bn[u] = b[u];
    // AN and BN stay packed by harmonic number, while CN and PHIN are spread to the mechanical
    // order: with order 36, harmonic 2 is entry 1 of AN but entry 71 of CN.
    const auto to = static_cast<std::size_t>(k * order - 1);
    s.cn[to] = std::sqrt(a[u] * a[u] + b[u] * b[u]);
    s.phin[to] = std::atan2(b[u], a[u]);
  }
}

void write_cog_report(int unit, const CogCurve& curve, const CogSeries& s) {
  const auto nrho = static_cast<std::size_t>(std::max(curve.nrho, 0));
  const auto count = static_cast<std::size_t>(std::max(s.count, 0));
  put_report_fmt(unit, "(A,/)", "Nutrastmoment");
  put_report_list(unit, "Moment");
  put_report_line(unit, ctd::cog_value_line(std::span<const float>(curve.torque).first(nrho)));
  put_report_list(unit, "Rho_Nut");
  put_report_line(unit, ctd::cog_value_line(std::span<const float>(curve.position).first(nrho)));
  put_report_list(unit, "A0 = ", s.a0);
  put_report_list(unit, "AN:", std::span<const float>(s.an).first(count));
  put_report_list(unit, "BN:", std::span<const float>(s.bn).first(count));
  put_report_list(unit, "CN:", std::span<const float>(s.cn).first(count));
  put_report_list(unit, "PHIN:", std::span<const float>(s.phin).first(count));
}

int calc_cog_torque(int unit, int n_el, float phi_d, int order, int symmetry,
                    std::span<const std::int32_t> wdg_keys, CogTorque& out) {
  out = CogTorque{};
  const MachineParam& mp = *state().base.machine;
  const int p = std::max(mp.num_pol_pair, 1);
  const int q = mp.tot_num_slot;
  const float radius = mp.fc_radius;
  model::redraw_pictures();
  model::draw_model();
  std::vector<float> px, py;
  ident_torque_path(radius, px, py);

  if (q > 0 && n_el % q != 0) {
    // Only a warning, the calculation goes on: 360 divisions on 48 slots give 7.5 per slot.
    put_report_list(unit, "**********   WARNING   **********");
    put_report_list(unit, "The model has", static_cast<float>(n_el) / static_cast<float>(q),
                         "Airgap-elements per slot./", "Choose an integer for better results.../");
  }

  const int n = cog_sample_count(n_el, order);
  // The closing sample needs a place too, so at most 499 positions are accepted. An order of zero
  // or below also ends here, before it is used as a divisor.
  if (n < 1 || n + 1 > kCogMaxSamples || n_el < 1) {
    write_mess(" Cogging torque: the air-gap divisions give no samples for the cogging order ");
    return kCogBadCounts;
  }
  const double period = kTwoPiDouble / order;
  const double range = (n - 1) * period / n;

  // The d-axis at rho = 0 a whole number of half slot pitches from the reference slot centre.
  float axis = 0.0f;
  if (!wdg_keys.empty()) calc_wdg_axis(wdg_keys.front(), axis);
  const double centre = calc_wdg_centre_angles(wdg_keys);
  // Half a slot pitch in electrical radians: 2 pole pairs and 48 slots give pi / 24, or 7.5
  // degrees. An even number of such steps from a slot centre is again a slot centre, an odd number
  // a tooth centre, which the message below relies on.
  const double half_pitch = q > 0 ? p * kPiDouble / q : 0.0;
  const int steps = half_pitch > 0.0 ? ctd::cog_nint((axis - centre) / half_pitch) : 0;
  const double target = centre + steps * half_pitch;
  put_report_fmt(unit, "(A)", steps % 2 == 0 ? "Bei rho=0: D-Achse auf Stndernut"
                                                  : "Bei rho=0: D-Achse auf Stnderzahn");
  // One air-gap division as an electrical angle. The start angle is moved from phi_d by whole
  // divisions, so it hits the target only to within half a division.
  const double division = kTwoPiDouble * p / n_el;
  const int shift = ctd::cog_nint((target - phi_d) / division);
  float rho0 = static_cast<float>(phi_d + shift * division);
  model::norm_angle_2pi(rho0);
  put_report_fmt(unit, "(A,F6.1,A,/)", "Rho0 = ", static_cast<float>(rad_to_deg_dbl(rho0)),
                      "");

  out.rho0 = rho0;
  out.first_turn = static_cast<float>(
      ctd::cog_nint((rho0 - phi_d) / p * n_el / kTwoPiDouble) * kTwoPiDouble / n_el);
  // Every position starts from the unturned rotor: the turns would add up otherwise.
  const IdentRotorBase base = keep_ident_rotor_base();
  // The rotor: everything inside the force-path circle.
  IdentRotor rotor;
  collect_ident_rotor(radius, rotor);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.rotation_flag = ctd::kCogRotationFlag;
  mc.ident_words = {0, 0};
  // Without a pole count for the model the whole machine is assumed, which makes the torque factor
  // 2p / npols equal to 1.
  const double npols = mp.npols_gen > 0 ? mp.npols_gen : 2 * p;

  auto solve_at = [&](int i, float& torque) {
    std::vector<std::int32_t> keys(wdg_keys.begin(), wdg_keys.end());
    set_wdg_currents_dq(0.0f, 0.0f, keys);
    // Equals (i - 1) period / n; the case n = 1 avoids dividing by zero. With 360 divisions and
    // order 36 there are 10 samples, one degree and thus one division apart.
    const double theta = n == 1 ? 0.0 : (i - 1) * range / (n - 1);
    // The total angle is rounded, not the step, so rounding errors do not add up over the
    // positions.
    const int k = ctd::cog_nint(((rho0 - phi_d) / p + theta) * n_el / kTwoPiDouble);
    const float angle = static_cast<float>(k * kTwoPiDouble / n_el);
    int status = turn_ident_rotor(rotor, angle);
    // What the rotor was really turned by: a failed turn counts as 0 when it is put back.
    const float turned = status == 0 ? angle : 0.0f;
    if (status == 0) {
      model::redraw_pictures();
      status = calc_field_mag().code;
    }
    if (status == 0) {
      PathForce force;
      std::vector<std::int32_t> elements;
      std::vector<std::array<std::int32_t, 2>> edges;
      int error = 0;
      calc_force_torque_path(0.0f, 0.0f, px, py, force, elements, edges, error);
      if (error != 0) {
        write_mess(" Cogging torque: calculation path not in air ");
        status = error;
      }
      // Scales the modelled poles to the machine: 2 pole pairs with one pole modelled give a
      // factor of 4.
      torque = static_cast<float>(force.torque * 2.0 * p / npols);
    }
    // Runs after a failure as well, so that the model is restored on each path; the earlier status
    // takes precedence over that of the restoration.
    const int back = put_back_ident_rotor(base, rotor, turned);
    return status != 0 ? status : back;
  };
  const int status = sample_cog_period(n, symmetry, solve_at, out.curve);
  if (status != 0) return status;
  cog_fourier_series(out.curve, n, order, out.series);
  write_cog_report(unit, out.curve, out.series);
  return 0;
}

}  // namespace quelm::calc
