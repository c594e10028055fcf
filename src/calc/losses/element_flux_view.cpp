/*
 * Shows how the flux density of a picked element moves through a run and condenses it into the
 * values of the view. The stored samples are drawn as arrows and plotted over the position; a copy
 * cut to whole periods then feeds the Fourier series, the dominant order, the locus and the
 * spectra. A run too short for this gives just the arrow of the present field. The last function
 * takes the iron-loss density of such an element from the loss engine instead. Besides the view,
 * the calls also change shared state: the line width, the movement kind and the counts of the loss
 * state.
 */
#include "calc/losses/element_flux_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/iron_loss_element.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/period_window.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "model/db/model_db.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/field_vectors.h"
#include "model/draw/model_contour.h"
#include "model/draw/se_symbols_drawing.h"

namespace quelm::calc {

namespace {

constexpr float kMinViewOrder = 0.004f;  // T
constexpr int kViewOrders = 100;
constexpr int kWideLine = 16600;  // the arrow of the first sample (or of the present field)
constexpr int kDefaultLine = 0;
constexpr int kSpectrumCell1 = 31;  // the cells of the two spectra in the grid of the plots
constexpr int kSpectrumCell2 = 32;

// The element's flux-density arrow (bx, by), |B| / reference of `scale` long; components
// (Br, Bphi) in a polar model.
void flux_arrow(int element, float bx, float by, float reference, float scale, bool wide) {
  const model::ModelDb& d = model::db();
  const int type = d.ele_table.type[static_cast<std::size_t>(element)];
  int colour = grf::colour_var(grf::kColourVectors);
  const int cosys = control().coord_system == kCoordPolar ? model::kArrowPolar : 0;
  // The line width is shared by everything drawn later, so it is put back to the default after the
  // arrow.
  grf::g_lwidth(wide ? kWideLine : kDefaultLine);
  model::draw_ele_arrow(element, type, bx, by, reference, scale, colour, 0, cosys);
  grf::g_lwidth(kDefaultLine);
}

// 0.05 of the larger side of the current window.
float arrow_scale() {
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
  grf::g_get_window(x0, x1, y0, y1);
  return 0.05f * std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
}

// Draws the first n points; the spans may be longer, as the sample rows have a fixed size and are
// filled only in part.
void view_plot(std::span<const float> x, std::span<const float> y, int n, int colour,
               std::string_view x_title, std::string_view title, std::string_view legend,
               int layout, int mode) {
  model::CurvePlot p{.x = x,
                     .y = y,
                     .first = 1,
                     .last = n,
                     .colour = colour,
                     .x_title = x_title,
                     .plot_title = title,
                     .legend = legend,
                     .range_mode = mode,
                     .layout = layout};
  model::plot_curves(p);
}

}  // namespace

void calc_fe_loss_el_pos(int element, int active, int i, int j, ElementFluxView& view) {
  view.result = 0.0f;
  if (active == 0) return;
  model::draw_contour(0);
  model::draw_all_se(4);
  if (element < 1) return;
  ProgramState& s = state();
  const model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(element)) return;
  const RunSamples run = run_samples();
  const float scale = arrow_scale();
  if (run.steps < 3 || j < 1) {
    ele_induc(element, view.bx, view.by);
    view.bmax = std::hypot(view.bx, view.by);
    flux_arrow(element, view.bx, view.by, view.bmax, scale, true);
    return;
  }
  MultiCtrl& mc = *s.calc.multi_ctrl;
  const bool in_time = control().ctrl_word_block.integer(kWordMoveFlag) == 0;
  // Stored in the shared run control, so the movement kind stays on time after this call.
  if (in_time) mc.move_action = kMoveTime;
  // Factor from the stored unit to the plotted one: radians to degrees, else metres to millimetres
  // or seconds to milliseconds.
  const float o = mc.move_action == kMoveRotation ? 57.2958f : 1000.0f;
  // A run of n steps has n + 1 samples, both ends included.
  const int m = run.steps + 1;
  SampleRow x{}, c1{}, c2{}, v{};
  const LossArrays& a = *s.calc.loss_arrays;
  if (!run_flux_densities(a.el_fe_induction_1, a.el_fe_induction_2, element, i, j, m, o, x, c1,
                          c2))
    return;
  const auto& ve = a.eddy_cu_vpot.extents();
  // Each index is tested against the extents before a column is read. If the potential is not
  // held, v stays zero and the rest of the display still works.
  const bool have_vp = a.eddy_cu_vpot.allocated() && element <= ve[0] && m <= ve[1] && i >= 1 &&
                       i <= ve[2] && j <= ve[3] &&
                       run_positions_held(a.eddy_cu_vpot.positions_at(i, j));
  for (int l = 1; l <= m; ++l) {
    const auto u = static_cast<std::size_t>(l - 1);
    if (have_vp) v[u] = a.eddy_cu_vpot.column(l, i, j)[static_cast<std::size_t>(element - 1)];
    view.bmax = std::max(view.bmax, std::hypot(c1[u], c2[u]));
  }
  view.bx = c1[0];
  view.by = c2[0];
  // The first sample is left for the end, so that its wide arrow lies on top of the others. All
  // arrows share the reference `bmax`, so their lengths can be compared.
  for (int l = 2; l <= m; ++l) {
    const auto u = static_cast<std::size_t>(l - 1);
    flux_arrow(element, c1[u], c2[u], view.bmax, scale, false);
  }
  flux_arrow(element, c1[0], c2[0], view.bmax, scale, true);

  const std::string_view x_title = mc.move_action == kMoveRotation ? "Position [Dgr]"
                                   : mc.move_action == kMoveTime   ? "Time [ms]"
                                                                   : "Position [mm]";
  const bool linear = mc.move_action == kMoveLinear;
  const std::string_view t1 = linear ? "Induction Bx [T]" : "Induction Br [T]";
  const std::string_view t2 = linear ? "Induction By [T]" : "Induction Bphi [T]";
  view_plot(x, c1, m, 1, x_title, t1, "", 1, model::kRangesFromData);
  view_plot(x, c2, m, 1, x_title, t2, "", 2, model::kRangesFromData);

  // The window gets copies, because the full rows are still needed: x carries the plot of the
  // vector potential at the end.
  SampleRow wx = x, w1 = c1, w2 = c2;
  const PeriodWindow w = calc_period_window(wx, w1, w2, m, o);
  view.ratio = w.ratio;
  // Stays below half the sample count, beyond which samples cannot resolve an order: 41 samples
  // give 16 orders.
  const int nh = static_cast<int>(std::lround(0.4 * w.m));
  std::array<float, kViewOrders> a1{}, b1{}, a2{}, b2{};
  std::array<float, kViewOrders + 1> amp1{}, amp2{};
  float mean1 = 0.0f, mean2 = 0.0f;
  // Each component has its own count, which its transform may change; the synthesis and the search
  // for the dominant order use the count that comes back.
  int n1 = nh, n2 = nh;
  four_trans_bas_s1(w.m, n1, 0, wx, w1, mean1, a1, b1, amp1, kFourierNoProtocol);
  four_trans_bas_s1(w.m, n2, 0, wx, w2, mean2, a2, b2, amp2, kFourierNoProtocol);
  const float span = wx[static_cast<std::size_t>(std::max(w.m, 1) - 1)] - wx[0];
  // First pass Bx or Br in cell 3, second By or Bphi in cell 4; the series is laid over the
  // samples in the range they have set.
  for (int k = 0; k < 2; ++k) {
    SampleRow series{}, xs = wx;
    four_synth(series, xs, span, w.m, k == 0 ? mean1 : mean2, k == 0 ? a1 : a2,
               k == 0 ? b1 : b2, k == 0 ? n1 : n2);
    view_plot(wx, k == 0 ? w1 : w2, w.m, 1, x_title, k == 0 ? t1 : t2, "", 3 + k,
              model::kRangesFromData);
    view_plot(wx, series, w.m, 4, x_title, k == 0 ? t1 : t2, "Blue: Fourier approx.", 3 + k,
              model::kRangesOverlay);
  }
  view.order = 0.0f;
  if (nh > 1) {
    float top = 0.0f;
    int best = 0;
    // Order 0 is left out, and so are orders that either transform did not deliver: nh = 16 with
    // n1 = 12 searches 1 to 12. On a tie the lower order stays.
    const int orders = std::min({nh, n1 + 1, n2 + 1});
    for (int k = 1; k <= orders - 1; ++k) {
      const float b =
          std::hypot(amp1[static_cast<std::size_t>(k)], amp2[static_cast<std::size_t>(k)]);
      if (b > top) {
        top = b;
        best = k;
      }
    }
    if (top > kMinViewOrder) view.order = static_cast<float>(best);
  }

  // The locus, and its closing segment when the window does not return to its start.
  view_plot(w1, w2, w.m, 1, t1, t2, "", 5, model::kRangesFromData);
  const auto last = static_cast<std::size_t>(std::max(w.m, 1) - 1);
  float top1 = 0.0f, top2 = 0.0f;
  for (std::size_t l = 0; l <= last; ++l) {
    top1 = std::max(top1, std::fabs(w1[l]));
    top2 = std::max(top2, std::fabs(w2[l]));
  }
  // One component is enough: with a peak of 1.5 T, a gap above 0.015 T between the last and the
  // first sample draws the closing segment.
  if (std::fabs(w1[last] - w1[0]) > 0.01f * top1 || std::fabs(w2[last] - w2[0]) > 0.01f * top2) {
    const std::array<float, 2> gx = {w1[last], w1[0]}, gy = {w2[last], w2[0]};
    view_plot(gx, gy, 2, 4, t1, t2, "Blue: incompl. part", 5, model::kRangesOverlay);
  }

  // The spectra of both components.
  model::draw_spec_induc(amp1, nh, t1, "T", 0, "", kSpectrumCell1, 1);
  model::draw_spec_induc(amp2, nh, t2, "T", 0, "", kSpectrumCell2, 1);

  const auto e = static_cast<std::size_t>(element);
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[e]));
  if (se == 0 || !d.se_table.in_use(se)) return;
  view.sigma = std::fabs(d.se_table.conduc[static_cast<std::size_t>(se)]);
  const bool magnet = d.ele_table.mag_1[e] != 0.0f || d.ele_table.mag_2[e] != 0.0f;
  const float shared = shared_magnet_conductivity();
  // A magnet without a conductivity of its own takes the shared one; a negative shared value means
  // there is none to take.
  if (magnet && view.sigma == 0.0f && shared >= 0.0f) view.sigma = shared;
  if (view.sigma > 0.0f) view_plot(x, v, m, 1, x_title, " EC Vec. Potential", "", 6,
                                   model::kRangesFromData);
}

int point_load_case() {
  const int k = state().calc.result_values->load_case_index;
  return k >= 1 && k <= 3 ? k : 1;
}

float point_iron_loss_density(int element, int i, int j) {
  if (element < 1 || run_samples().steps < 3 || j < 1) return 0.0f;
  const LossLists& l = *state().calc.loss_lists;
  // The stored count is held within the list, so the view below cannot reach past its end.
  const int n = std::clamp(l.rot_ele_count, 0, static_cast<int>(l.rot_ele_list.size()));
  const auto rot = std::span<const std::int32_t>(l.rot_ele_list).first(static_cast<std::size_t>(n));
  // A variable and not a constant, because the loss engine takes the set by reference and may
  // correct it. That call also leaves its period and harmonic counts in the loss state.
  int set = std::find(rot.begin(), rot.end(), element) != rot.end() ? 2 : 1;
  ElementIronLoss loss;
  calc_fe_loss_el_pos_l_com(element, set, i, j, loss);
  return loss.p;
}

}  // namespace quelm::calc
