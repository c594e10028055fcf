#include "calc/losses/magnet_losses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/period_window.h"
#include "calc/multi/loss_arrays.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/magnet_scan.h"

namespace quelm::calc {

namespace {

constexpr int kMagnetLossColour = 3;
constexpr int kMaxMagnetOrders = 96;
constexpr double kMmPerM = 1000.0;

// The penetration depth (m) at the frequency f in a conductivity sigma, relative permeability
// 1.1.
double magnet_skin_depth(double sigma, double f) {
  return std::sqrt(10.0 / (1.1 * sigma * f)) * 1000.0 / (2.0 * std::numbers::pi);
}

double magnet_element_sigma(const model::ModelDb& d, int e) {
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(e)]));
  if (!d.se_table.in_use(se)) return 0.0;
  const auto S = static_cast<std::size_t>(se);
  const float len = d.se_table.rlength[S];
  return len > 0.0f ? std::fabs(d.se_table.conduc[S]) / len : 0.0;
}

}  // namespace

float shared_magnet_conductivity() { return control().ctrl_word_block.real(kWordMagnCond); }

void set_shared_magnet_conductivity(float sigma) {
  control().ctrl_word_block.set_real(kWordMagnCond, sigma);
}

void magnet_segment_defaults(float& width, float& length) {
  model::MagnetDefaults& md = *state().model.magnet;
  // No width given and none found: a model loaded from a file that keeps no width (the ASCII
  // form, or one written before the width was kept) has no scan findings either; the magnets
  // are scanned for their widest one first.
  if (md.seg_width <= 0.0f && model::magnet_scan().width <= 0.0f) {
    int found = 0, status = 0;
    model::scan_se_magnets(found, status);
  }
  const float identified = model::magnet_scan().width;
  if (identified > 0.0f && md.seg_width <= 0.0f) md.seg_width = identified;
  CtrlWordBlock& words = control().ctrl_word_block;
  if (words.real(kWordMagnLength) <= 0.0f)
    words.set_real(kWordMagnLength, state().base.machine->arm_length / 1000.0f);
  width = md.seg_width;
  length = words.real(kWordMagnLength);
}

namespace {

// The magnet losses at (i, j), the frequency and depth of the last counted order left in the
// loss state.
float magnet_losses_at(int i, int j) {
  ProgramState& s = state();
  LossState& ls = loss_state();
  const MachineParam& mp = *s.base.machine;
  float seg_width = 0.0f, seg_length = 0.0f;
  magnet_segment_defaults(seg_width, seg_length);
  double big = std::max(seg_width, seg_length), w0 = std::min(seg_width, seg_length);
  if (mp.arm_length <= 1.1f) {
    big = 20.0 * seg_width;
    w0 = seg_width;
  }
  // The shared skin factor stays a plain factor: its readers multiply losses by it and the
  // loss page shows it beside the frequency. The region's loss constant (conductivity times
  // pi^2 x 3 x 0.75 / 6, some 1e6) is kept to this routine, where it scales the densities.
  ls.magnet_skin_factor = 0.75f;
  ls.magnet_freq = 0.0f;
  // A segment without width or length (no magnet found) carries no eddy currents.
  if (!(seg_width > 0.0f) || !(seg_length > 0.0f)) return 0.0f;
  double total = 0.0;
  const LossLists& l = *s.calc.loss_lists;
  const RunSamples run = run_samples();
  if (run.steps < 1 || l.magnet_se_count < 1 || l.magnet_ele_count[0] < 1) return 0.0f;
  const float t = s.calc.multi_ctrl->move_action == kMoveRotation ? 57.2958f : 1000.0f;
  const float frq = loss_frequency();
  const double machine = mp.npols_gen > 0 ? static_cast<double>(mp.num_pol_pair) / mp.npols_gen
                                          : 0.5;
  const double factor = 2.0 * mp.arm_length / 1000.0 * machine;
  model::ModelDb& d = model::db();
  const LossArrays& a = *s.calc.loss_arrays;
  const int m = run.steps + 1;

  for (int r = 1; r <= std::min(l.magnet_se_count, kMaxMagnetSe); ++r) {
    double sum = 0.0, area = 0.0, sigma_last = 0.0;
    const int count = std::min(l.magnet_ele_count[static_cast<std::size_t>(r - 1)],
                               kMaxMagnetSeElements);
    for (int k = 1; k <= count; ++k) {
      const int e = l.magnet_ele_key[LossLists::magnet_cell(r, k)];
      const int index = l.magnet_ele_index[LossLists::magnet_cell(r, k)];
      if (e == 0 || index == 0 || !d.ele_table.in_use(e)) continue;
      const double sigma = magnet_element_sigma(d, e);
      if (!(sigma > 1e-6)) continue;
      const double ea =
          std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
      model::draw_ele_fill(model::kByKey, e, kMagnetLossColour, 0);
      area += ea;
      SampleRow x{}, c1{}, c2{};
      if (!run_flux_densities(a.el_magn_induction_1, a.el_magn_induction_2, index, i, j, m, t, x,
                              c1, c2))
        continue;
      const PeriodWindow w = calc_period_window(x, c1, c2, m, t);
      const int pc = std::max(ls.period_count, 1);
      int nh = std::min(static_cast<int>(std::lround(0.4 * w.m)), kMaxMagnetOrders);
      std::array<float, kMaxMagnetOrders + 4> a1{}, b1{}, a2{}, b2{}, amp1{}, amp2{};
      float mean1 = 0.0f, mean2 = 0.0f;
      int nh1 = nh;
      four_trans_bas_s1(w.m, nh, 0, x, c2, mean2, a2, b2, amp2, kFourierNoProtocol);
      four_trans_bas_s1(w.m, nh1, 0, x, c1, mean1, a1, b1, amp1, kFourierNoProtocol);
      nh = std::min(nh, nh1);
      if (nh <= 1) continue;
      const bool along_2 = std::fabs(mean2) >= std::fabs(mean1);
      for (int order = 1; order <= nh - 1; ++order) {
        const auto u = static_cast<std::size_t>(order);
        const double amp = std::hypot(amp1[u], amp2[u]);
        if (!(amp > (order <= 3 ? 0.01 : 0.06))) continue;
        const double b = along_2 ? amp2[u] : amp1[u];
        const double fk = static_cast<double>(order) / pc * frq * w.ratio;
        // The half wavelength of this order at the force path radius bounds its width.
        double width = w0;
        if (mp.fc_radius > 0.0f)
          width = std::min(width, std::numbers::pi * mp.fc_radius * pc / static_cast<double>(order));
        if (fk > 0.0) {
          const double depth = magnet_skin_depth(sigma, fk);
          const double xi = width / depth;
          const double den = std::cosh(xi) - std::cos(xi);
          const double f = den > 1e-12 ? (std::sinh(xi) - std::sin(xi)) / (xi * den) : 1.0;
          sum += b * b * ea * fk * fk * width * width * f * big * big / (big * big + width * width);
          ls.magnet_depth = static_cast<float>(depth);
        }
        ls.magnet_freq = static_cast<float>(fk);
      }
      sigma_last = sigma;
    }
    if (area > 0.0) {
      const double kc = sigma_last * std::numbers::pi * std::numbers::pi * 3.0 * 0.75 / 6.0;
      const float density = static_cast<float>(kc * sum / area);
      for (int k = 1; k <= count; ++k) {
        const int e = l.magnet_ele_key[LossLists::magnet_cell(r, k)];
        if (e > 0 && d.ele_table.in_use(e) && magnet_element_sigma(d, e) > 1e-6)
          d.ele_table.loss_density[static_cast<std::size_t>(e)] = density;
      }
      total += factor * kc * sum;
    }
  }
  return static_cast<float>(total);
}

// The skin factor and penetration depth at the frequency held in the loss state.
void segment_skin_factor() {
  LossState& ls = loss_state();
  ls.magnet_skin_factor = 1.0f;
  float c = 0.0f, a = 0.0f;
  magnet_segment_defaults(c, a);
  const double sigma = std::fabs(shared_magnet_conductivity());
  const double f = ls.magnet_freq;
  if (!(sigma * f > 0.0)) return;
  const double depth = magnet_skin_depth(sigma, f);
  ls.magnet_depth = static_cast<float>(depth);
  if (c <= 0.0f || a <= 0.0f) return;
  double xi = 0.0, g = 0.0;
  if (a > c) {
    xi = c / depth;
    g = a / (0.8 * c + a);
  } else {
    xi = a / depth;
    g = a / (c + 0.8 * a);
  }
  const double e = xi * (std::cosh(xi) - std::cos(xi));
  const double fac = e > 1e-6 ? 3.0 * (std::sinh(xi) - std::sin(xi)) / e : 1.0;
  ls.magnet_skin_factor = static_cast<float>(fac * g);
}

}  // namespace

float calc_magnet_losses_pos(int i, int j) {
  const float losses = magnet_losses_at(i, j);
  hand_over_magnet_loss_words();
  return losses;
}

void calc_magnet_skin_factor() {
  segment_skin_factor();
  hand_over_magnet_loss_words();
}

void hand_over_magnet_loss_words() {
  const LossState& ls = loss_state();
  CtrlWordBlock& words = control().ctrl_word_block;
  words.set_real(kWordMagnLossFreq, ls.magnet_freq);
  if (ls.magnet_freq > 0.0f && ls.magnet_depth > 0.0f)
    words.set_real(kWordMagnLossValue, static_cast<float>(kMmPerM * ls.magnet_depth));
}

}  // namespace quelm::calc
