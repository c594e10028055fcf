/*
 * Samples the flux density along a path through the air gap and reduces it to harmonics, flux per
 * order and one induced voltage. The path becomes a polyline, tracing turns that into points with
 * keys, and the values at those points feed both the returned samples and the Fourier analysis.
 * The spans receive the samples, while harmonics, fluxes and voltage go into the shared model
 * block and replace those of the previous call. The field must already be solved, since nothing
 * here starts a solution.
 */
#include "calc/turbo/sm_airgap_induction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/eval/path_eval_points.h"
#include "calc/eval/path_values.h"
#include "calc/eval/sm_airgap_fourier.h"
#include "calc/turbo/sm_run_records.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::calc {

using model::sm;

namespace sm_airgap_induction {
namespace {

using model::sm;

constexpr int kOrders = 41;
constexpr int kReturned = 1000;
// Longer arcs keep this many points and get longer chords instead: 9899 chords of 0.0005 m cover
// about 4.95 m.
constexpr int kMaxArcPoints = 9900;
constexpr double kArcStep = 0.0005;  // m between the points of the arc polyline

}  // namespace
}  // namespace sm_airgap_induction

int sm_luftspaltind(int protocol, int coord_mode, const float start[2], const float end[2],
                    std::span<float> b_values, std::span<float> s_values) {
  using namespace sm_airgap_induction;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  std::fill(b_values.begin(), b_values.end(), 0.0f);
  std::fill(s_values.begin(), s_values.end(), 0.0f);
  control().coord_system = coord_mode;
  // The arc as a polyline of short chords.
  std::vector<float> xs, ys;
  // The x coordinate of the start later serves as the radius in the pole pitch, so the fluxes
  // presume a path that begins at or near the x axis.
  double x_start = start[0];
  if (coord_mode == kCoordPolar) {
    const double radius = start[0], phi0 = start[1], phi1 = end[1];
    x_start = radius * std::cos(phi0);
    // The + 2 gives one chord more than the whole steps that fit, so a chord stays below kArcStep
    // until the upper limit applies. Radius 0.5 m over 3.1416 rad is 1.5708 m, hence 3141 + 2 =
    // 3143 points. The lower limit of 3 also keeps n - 1 from being zero below.
    const int n = std::clamp(static_cast<int>(std::fabs(phi1 - phi0) * radius / kArcStep) + 2, 3,
                             kMaxArcPoints);
    for (int k = 0; k < n; ++k) {
      const double phi = phi0 + (phi1 - phi0) * k / (n - 1);
      xs.push_back(static_cast<float>(radius * std::cos(phi)));
      ys.push_back(static_cast<float>(radius * std::sin(phi)));
    }
  } else {
    xs = {start[0], end[0]};
    ys = {start[1], end[1]};
  }
  std::vector<std::array<float, 2>> points, local;
  std::vector<std::int32_t> keys;
  int n = 0;
  // The polyline is already in x and y, so tracing runs in Cartesian coordinates; the switch to
  // polar afterwards makes the first component of B the radial one.
  control().coord_system = kCoordCartesian;
  trace_path_values(xs, ys, static_cast<int>(xs.size()), points, local, keys, n);
  control().coord_system = kCoordPolar;
  // Cut to the shortest of the three, so that every index below n is valid in both points and
  // keys.
  n = std::min({n, static_cast<int>(points.size()), static_cast<int>(keys.size())});
  std::vector<float> values(static_cast<std::size_t>(2 * std::max(n, 1)), 0.0f);
  int first = 0;
  if (n > 0) calc_path_values_sm(keys, local, points, n, first, values, {kQtyB1, kQtyNotDrawn});
  std::vector<float> b(static_cast<std::size_t>(std::max(n, 0))), s = b;
  for (int j = 0; j < n; ++j) {
    const auto J = static_cast<std::size_t>(j);
    // Two values are stored per point; the second belongs to kQtyNotDrawn and is skipped.
    b[J] = values[2 * J];
    s[J] = j == 0 ? 0.0f
                  : s[J - 1] + std::hypot(points[J][0] - points[J - 1][0], points[J][1] - points[J - 1][1]);
  }
  if (protocol == 1) {
    model::sm_prot_entry("Induktionswerte radial entlang Luftspalt");
    model::sm_prot_begin(model::sm_prot_unit());
    sm_prot_record("Luftspaltweg [m]    Induktionswert [T]");
    for (int j = 0; j < n; ++j)
      sm_prot_formatted("(1X,G15.7,5X,G15.7)", s[static_cast<std::size_t>(j)], b[static_cast<std::size_t>(j)]);
    model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
  }
  // The harmonics of the piecewise-linear distribution, continued antiperiodically.
  r.airgap_b_cos.fill(0.0f);
  // Cleared before the test on n, so that a path with fewer than two points leaves zero harmonics,
  // flux and voltage rather than those of the last call.
  r.airgap_b_sin.fill(0.0f);
  r.airgap_b_dc = 0.0f;
  if (n >= 2) {
    // The analysis takes its abscissas and ordinates in pairs, with the sample in the first slot
    // and zero in the second.
    std::vector<float> fx(static_cast<std::size_t>(2 * n), 0.0f), fy = fx;
    for (int j = 0; j < n; ++j) {
      fx[static_cast<std::size_t>(2 * j)] = s[static_cast<std::size_t>(j)];
      fy[static_cast<std::size_t>(2 * j)] = b[static_cast<std::size_t>(j)];
    }
    std::array<float, kOrders + 1> a{}, bs{};
    float mean = 0.0f, period = 0.0f;
    calc_four_coeff_sm(n, 1, 0, kOrders, {1, 1}, fx, fy, mean, a, bs, period);
    r.airgap_b_dc = mean;
    // A distribution that changes sign after each pole pitch has no even orders. Order k sits in
    // slot k - 1, and the even orders keep the zero from the fill.
    for (int k = 1; k <= kOrders; k += 2) {
      r.airgap_b_cos[static_cast<std::size_t>(k - 1)] = a[static_cast<std::size_t>(k - 1)];
      r.airgap_b_sin[static_cast<std::size_t>(k - 1)] = bs[static_cast<std::size_t>(k - 1)];
    }
  }
  // Empty spans give 0 here, so a caller that needs just the harmonics can pass {}; the function's
  // return value is still the full n.
  const std::size_t returned = std::min({static_cast<std::size_t>(std::max(n, 0)),
                                         static_cast<std::size_t>(kReturned), b_values.size(),
                                         s_values.size()});
  std::copy_n(b.begin(), returned, b_values.begin());
  std::copy_n(s.begin(), returned, s_values.begin());
  const double tau = x_start * model::kSmPi / std::max(r.PPZ, 1);
  if (protocol == 1) {
    model::sm_prot_entry("Induktionswerte, Psi, Ui: Oberwellen");
    model::sm_prot_begin(model::sm_prot_unit());
    sm_prot_record("Oberwelle Induktionswert [T], Fluss aus Induktion [Vs], Spannung daraus [pu]");
  }
  const double w = 2.0 * model::kSmPi * r.FN;
  for (int k = 1; k <= 21; ++k) {
    const auto K = static_cast<std::size_t>(k - 1);
    const float a = r.airgap_b_cos[K], bk = r.airgap_b_sin[K];
    r.airgap_b_harm[K] = std::hypot(a, bk);
    r.airgap_b_phase[K] = a >= 1e-7f ? std::atan2(bk, a) : static_cast<float>(model::kSmPi);
    // Mean of a half sine (2/pi) times its width tau / k times the length, with LAE / 1000 in
    // metres. For k = 1, 1 T, winding factor 0.9, tau 1.5 m and LAE 5000 this gives about 4.30 Vs.
    r.airgap_main_flux[K] = static_cast<float>(r.airgap_b_harm[K] * r.winding_factors[K] * 2.0 /
                                               model::kSmPi * tau / k * r.LAE / 1000.0);
    if (protocol == 1 && std::fabs(r.ref_voltage) > model::kSmEps) {
      const float u = static_cast<float>(r.FN * 2.0 * model::kSmPi * r.airgap_main_flux[K] /
                                         std::sqrt(2.0) * r.turns_factor / r.ref_voltage);
      sm_prot_formatted("(1X,I3,6X,G15.7,5X,G15.7,11X,G15.7)", static_cast<std::int32_t>(k),
                        r.airgap_b_harm[K], r.airgap_main_flux[K], u);
    }
  }
  if (protocol == 1) model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
  // The effective value of the voltage from the fundamental alone; the higher orders do not enter.
  r.airgap_emf = static_cast<float>(w * r.airgap_main_flux[0] / std::sqrt(2.0) * r.turns_factor);
  return n;
}

}  // namespace quelm::calc
