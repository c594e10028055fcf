/*
 * Plain calculations without shared state: the results depend only on the arguments, and the
 * counts and angles of one order build on each other. The point count from rotid_eval_points is
 * the n that the ring, the winding axis and the winding arguments expect, and the same n has to go
 * to each of them so that slots and evaluation points coincide.
 */
#include "calc/ident/rotor/rotid_gap_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/text_helpers.h"

namespace quelm::calc {

int rotid_frequency_count(int n_freq, int n_kettenleiter) {
  int count = std::min(n_freq + 1, kRotidMaxFrequencies);
  if (n_kettenleiter >= count) count = n_kettenleiter;
  return count;
}

std::vector<double> rotid_frequencies(int count, int type_scaling, double f_start,
                                      double f_end) {
  // At least one element is allocated, so the quasi-static entry can be stored even for a count of
  // 0.
  std::vector<double> f(static_cast<std::size_t>(std::max(count, 1)), 0.0);
  f[0] = kRotidQuasiStatic;
  if (type_scaling == 1 && f_start == 0.0) f_start = kRotidLowestFrequency;
  if (count < 2) return f;
  // Two entries leave steps at 0, and the general formula would divide by it.
  if (count == 2) {
    f[1] = f_start;
    return f;
  }
  const double steps = count - 2;
  // Example with 4 entries from 1 to 100 Hz, logarithmic: steps is 2 and the list becomes 1e-5, 1,
  // 10, 100.
  for (int k = 2; k <= count; ++k) {
    f[static_cast<std::size_t>(k - 1)] =
        type_scaling == 1 ? f_start * std::pow(f_end / f_start, (k - 2) / steps)
                          : f_start + (k - 2) * (f_end - f_start) / steps;
  }
  return f;
}

std::vector<double> rotid_axis_frequencies(const std::vector<double>& f) {
  std::vector<double> g = f;
  for (double& x : g)
    if (x < 1.0e-6) x = kRotidLowestFrequency;
  return g;
}

RotidRing rotid_ring(int n, double phi1, double phi2, double r1, double r2) {
  RotidRing ring;
  const double d = r2 - r1;
  ring.r_inner = r1 + d / 4.0;
  ring.r_middle = r1 + d / 2.0;
  ring.r_outer = r2 - d / 4.0;
  // Halfway between the middle and the outer chain, so inside the outer layer and on neither
  // chain: r1 = 100 and r2 = 108 give chains at 102, 104 and 106 and r_eval = 105.
  ring.r_eval = ((ring.r_inner + ring.r_outer) / 2.0 + ring.r_outer) / 2.0;
  ring.step = n > 0 ? (phi2 - phi1) / n : 0.0;
  // n = 98 still gets 5 * 98 + 1 = 491 nodes, within the 499 of a chain; n = 99 drops to 100
  // nodes.
  ring.arc_nodes = n + 1 > 99 ? n + 1 : 5 * n + 1;
  return ring;
}

bool rotid_order_carried(int nu, int poles_in_model, int pole_pairs, bool antiperiodic,
                         std::string& why) {
  why.clear();
  if (nu < 1 || poles_in_model < 1 || pole_pairs < 1) {
    why = "keine positive Ordnung";
    return false;
  }
  const long poles = static_cast<long>(poles_in_model) * nu;
  if (poles % pole_pairs != 0) {
    why = number_text(static_cast<double>(poles) / pole_pairs) +
          " ihrer Pole auf dem Sektor, keine ganze Zahl";
    return false;
  }
  const long on_sector = poles / pole_pairs;
  if ((on_sector % 2 == 1) == antiperiodic) return true;
  why = std::to_string(on_sector) + " ihrer Pole auf dem " +
        (antiperiodic ? "antiperiodischen Sektor, der nur eine ungerade"
                      : "periodischen Sektor, der nur eine gerade") +
        " Zahl traegt";
  return false;
}

int rotid_eval_points(int poles_in_model, int nu, int pole_pairs) {
  if (pole_pairs < 1) return 0;
  int n = static_cast<int>(static_cast<float>(40 * poles_in_model * nu) /
                           static_cast<float>(pole_pairs));
  // Example with 20 poles of the order in the model: 800 points become 780, 760 and so on down to
  // 400, which is 20 slots per pole.
  for (int m = 40; n > kRotidMaxWindingSlots && m > 1; --m) n = (n / m) * (m - 1);
  return n;
}

double rotid_winding_d_angle(double theta_d, double phi1, double phi2, int n, int pole_pairs) {
  const double phi_c = phi1 + (phi2 - phi1) / (2.0 * n);
  const double p = pole_pairs;
  double b = std::fmod(theta_d - p * phi_c, 2.0 * std::numbers::pi);
  // fmod keeps the sign of its first argument, so a negative difference needs one more turn to
  // land in [0, 2 pi).
  if (b < 0.0) b += 2.0 * std::numbers::pi;
  return b / p + phi_c;
}

double rotid_angle_in_sector(double angle, double phi1, double phi2) {
  const double width = phi2 - phi1;
  if (!(width > 0.0)) return angle;
  // floor rather than truncation also brings angles below phi1 into the sector: with a sector from
  // 0 to 90 degrees, -30 gives -1 turn and becomes 60.
  const double turns = std::floor((angle - phi1) / width);
  return angle - turns * width;
}

model::GenWindingArgs rotid_winding_args(int n, int nu, int poles_in_model, int pole_pairs,
                                         double phi1, double phi2) {
  model::GenWindingArgs a{};
  const double width = std::abs(phi1 - phi2);
  const long sectors = width > 0.0 ? std::lround(2.0 * std::numbers::pi / width) : 1;
  // Example: one pole modelled of 4 pole pairs, order 4, n = 40 gives 40 slots per pole. The 45
  // degree sector fits 8 times, so the whole winding has 320 slots and 8 poles, again 40 per pole.
  const double slots_per_pole =
      pole_pairs > 0 && nu > 0 && poles_in_model > 0
          ? n / (static_cast<double>(poles_in_model) * nu / pole_pairs)
          : 0.0;
  a[model::kTotNumSlot] = static_cast<float>(n * sectors);
  a[model::kNumPoles] = static_cast<float>(2 * nu);
  a[model::kNumPhases] = static_cast<float>(slots_per_pole);
  a[model::kNumLayers] = 1.0f;
  a[model::kNumWires] = 1.0f;
  a[model::kCurrent] = 10.0f;
  a[model::kCoilSpan] = static_cast<float>(slots_per_pole);
  a[model::kNumSlots] = static_cast<float>(n);
  a[model::kMatType] = 1.0f;
  a[model::kWindType] = 1.0f;
  a[model::kWinAsym] = 1.0f;
  a[model::kWdgLocation] = 1.0f;
  a[model::kCurrInp] = -1.0f;
  a[model::kDqOffset] = -1.0f;
  return a;
}

}  // namespace quelm::calc
