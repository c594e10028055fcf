/*
 * Computes the eddy-current loss of the magnets from the harmonics of the flux densities stored
 * over the positions of a run. For each magnet element the two components are cut to a period
 * window and transformed; each harmonic that is strong enough adds a loss that depends on its
 * frequency, skin depth and effective width. The loss density goes back into the element table,
 * the totals are returned, and intermediate values pass through the shared loss state.
 */
#include "calc/multiloss/magnet_loss_fourier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/period_window.h"
#include "calc/multi/loss_arrays.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

constexpr int kFourierLossColour = 3;
constexpr int kMaxFourierOrders = 96;

}  // namespace

// Returns an empty result for r-z models, for runs of at most one step, without magnet elements or
// when evaluate is false. A run of two steps still gives area, weight and inertia, but no loss.
MagnetFourierLoss calc_magnet_loss_four(std::span<const std::int32_t> elements, bool evaluate,
                                        int i, int j) {
  MagnetFourierLoss out;
  ProgramState& s = state();
  const RunSamples run = run_samples();
  const LossLists& lists = *s.calc.loss_lists;
  if (control().coord_system == kCoordRz || !evaluate || run.steps <= 1 ||
      lists.magnet_ele_count[0] < 1)
    return out;
  LossState& ls = loss_state();
  ls.harmonic_count = run.steps == 2 ? 1 : 100;
  const MachineParam& mp = *s.base.machine;
  float seg_width = 0.0f, seg_length = 0.0f;
  magnet_segment_defaults(seg_width, seg_length);
  const double w = seg_width, l = seg_length;
  double big = std::max(w, l), c0 = std::min(w, l);
  // For such short lengths the segment counts as 20 times as long as wide, so the end factor in
  // the sum is at least 400 / 401, close to 1. Otherwise a segment of 10 by 30 gives 900 / 1000 =
  // 0.9 at full width.
  if (mp.arm_length <= 1.1f) {
    big = 20.0 * w;
    c0 = w;
  }
  const float u = s.calc.multi_ctrl->move_action != kMoveRotation ? 1000.0f : 57.295776f;
  const float f = loss_frequency();
  model::ModelDb& d = model::db();
  const LossArrays& arrays = *s.calc.loss_arrays;
  double loss = 0.0, area = 0.0, weight = 0.0, inertia = 0.0;
  float last_length = 1.0f;
  const bool polar = control().coord_system == kCoordPolar;

  for (std::int32_t e : elements) {
    if (!d.ele_table.in_use(e)) continue;
    const auto E = static_cast<std::size_t>(e);
    // Iron elements of a mixed list are no magnets: they are left out.
    if (d.ele_table.mag_1[E] == 0.0f && d.ele_table.mag_2[E] == 0.0f) continue;
    const int se = std::abs(static_cast<int>(d.ele_table.sekey[E]));
    const bool has_se = d.se_table.in_use(se);
    const double c = has_se ? std::fabs(d.se_table.conduc[static_cast<std::size_t>(se)]) : 0.0;
    double kappa = 0.0;
    if (c > 0.0) {
      // A shared value of 0 or more replaces the conductivity of the element. A negative one means
      // there is none: the element uses its own, which is recorded with a minus sign so that it is
      // not taken for a shared value.
      const float shared = shared_magnet_conductivity();
      if (shared >= 0.0f) {
        kappa = shared;
      } else {
        set_shared_magnet_conductivity(-static_cast<float>(c));
        kappa = c;
      }
    }
    const double a = std::fabs(model::calc_ele_area(d.ele_table.type[E], e));
    const float r_e = has_se ? d.se_table.rlength[static_cast<std::size_t>(se)] : 1.0f;
    model::EleCoords cx{}, cy{};
    int key = e;
    const int nodes = model::read_ele_nd_xy(model::kByKey, key, cx, cy);
    if (nodes <= 0) return {};
    double radius = 0.0;
    for (int k = 0; k < nodes; ++k) {
      const auto K = static_cast<std::size_t>(k);
      radius += polar ? cx[K] : std::hypot(cx[K], cy[K]);
    }
    radius /= nodes;
    last_length = r_e;
    area += a;
    weight += a;
    inertia += radius * radius * a * r_e;
    // Cleared before the skips below, so that an element without a loss does not keep the density
    // of an earlier evaluation.
    d.ele_table.loss_density[E] = 0.0f;
    if (!(kappa > 1e-6) || run.steps <= 2) continue;
    model::draw_ele_fill(model::kByKey, e, kFourierLossColour, 0);
    SampleRow x{}, b1{}, b2{};
    if (!run_flux_densities(arrays.el_fe_induction_1, arrays.el_fe_induction_2, e, i, j,
                            run.steps + 1, u, x, b1, b2))
      continue;
    const PeriodWindow win = calc_period_window(x, b1, b2, run.steps + 1, u);
    const int periods = std::max(ls.period_count, 1);
    // The factor 0.4 stays below the half of the samples that a transform can resolve: win.m = 60
    // gives 24, 300 gives 120 and is cut to 96, which the arrays below can hold.
    int n = std::min(static_cast<int>(std::lround(0.4 * win.m)), kMaxFourierOrders);
    int n1 = n;
    std::array<float, kMaxFourierOrders + 4> a1{}, s1{}, amp1{}, a2{}, s2{}, amp2{};
    float m1 = 0.0f, m2 = 0.0f;
    four_trans_bas_s1(win.m, n, 0, x, b2, m2, a2, s2, amp2, kFourierNoProtocol);
    four_trans_bas_s1(win.m, n1, 0, x, b1, m1, a1, s1, amp1, kFourierNoProtocol);
    n = std::min(n, n1);
    const double kappa_e = kappa / r_e;
    const bool along_2 = std::fabs(m2) >= std::fabs(m1);
    double sum = 0.0;
    for (int k = 1; k <= n - 1; ++k) {
      const auto K = static_cast<std::size_t>(k);
      // The test takes both components together and is stricter from order 4 on: 0.03 counts at
      // order 3 and is dropped at order 5.
      if (!(std::hypot(amp1[K], amp2[K]) > (k <= 3 ? 0.01 : 0.06))) continue;
      // The half wavelength of this harmonic at the force-path radius bounds its width alone.
      double width = c0;
      // With a radius of 50, two periods and a ratio of 1, order 20 has 15.7, which replaces a c0
      // of 20; order 1 has 314 and leaves it.
      if (mp.fc_radius > 0.0f)
        width = std::min(width, std::numbers::pi * mp.fc_radius / k * periods / win.ratio);
      const double fk = static_cast<double>(k) / periods * f * win.ratio;
      ls.magnet_freq = static_cast<float>(fk);
      if (!(fk > 0.0)) continue;
      // The usual skin depth in mm for a conductivity in 1e6 S/m, with 1.1 in the place of the
      // relative permeability: 0.625 at 1000 Hz gives about 19.2. The check above keeps a zero
      // frequency out of the division.
      const double depth = std::sqrt(10.0 / (1.1 * kappa_e * fk)) * 1000.0 / (2.0 * std::numbers::pi);
      ls.magnet_depth = static_cast<float>(depth);
      const double xi = width / depth;
      const double den = std::cosh(xi) - std::cos(xi);
      const double skin = den > 1e-12 ? (std::sinh(xi) - std::sin(xi)) / (xi * den) : 1.0;
      const double b = along_2 ? amp2[K] : amp1[K];
      sum += b * b * (big * big / (big * big + width * width)) * skin * width * width * fk * fk * a;
    }
    const double kk = kappa_e * std::numbers::pi * std::numbers::pi * 3.0 * 0.75 / 6.0 * 0.001;
    loss += kk * sum;
    // The sum already contains the area, so it is divided out again to give a density.
    if (a > 0.0) d.ele_table.loss_density[E] = static_cast<float>(1000.0 * kk * sum / a);
  }
  ls.magnet_skin_factor = 1.0f;
  if (inertia > 0.0) {
    const double spec = control().ctrl_word_block.real(kWordMagnWeight);
    inertia *= spec;
    weight *= last_length * spec;
  }
  out.loss = static_cast<float>(loss);
  out.area = static_cast<float>(area);
  out.weight = static_cast<float>(weight);
  out.inertia = static_cast<float>(inertia);
  // Called last, once the loop and the reset of the skin factor have left their final values in
  // the loss state.
  hand_over_magnet_loss_words();
  return out;
}

}  // namespace quelm::calc
