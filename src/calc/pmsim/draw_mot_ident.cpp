#include "calc/pmsim/draw_mot_ident.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/pmchar/result_pages.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kIdentText = 40;  // titles and legends of the diagrams
constexpr int kLdColour = 1;  // red
constexpr int kLqColour = 4;  // blue
constexpr int kInductanceMarker = 1, kFluxMarker = 0;
constexpr int kNewPage = -1;  // a new page, the diagram in its upper left quarter
constexpr float kNoValue = 1e20f;  // where the searches for the largest value start

// One curve of a diagram: range mode 0 opens the diagram in the ranges given, 1 adds the curve.
void draw_ident_curve(const RangedDiagram& d, const std::vector<float>& x,
                      const std::vector<float>& y, int colour, int marker, int range_mode,
                      int slot) {
  plot_ranged_curve(d, x, y, colour, marker, range_mode, slot);
}

// The end of a page: the hardcopy question, then a clean window for the next one.
void end_ident_page() { end_result_page(false, PageClear::kPlain); }

}  // namespace

void draw_mot_ident(const MotIdentDrawing& how) {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const IdentGrid& g = *state().calc.ident_grid;
  const int nb = std::min(mc.n_beta, kMaxGridAngles);
  const int nc = std::min(mc.n_cur, kMaxGridCurrents);
  if (grf::view().graphics_on == 0 || nb <= 1) return;
  const auto row = [](int k) { return static_cast<std::size_t>(k - 1); };
  const float n2 = how.turns * how.turns;
  const auto ld_of = [&](int i, int j) { return g.ld[row(i)][row(j)] * n2; };
  const auto lq_of = [&](int i, int j) { return g.lq[row(i)][row(j)] * n2; };

  const KeptPageView view;
  model::redraw_pictures();

  // Ld and Lq over the angle, a curve pair per current step, in the ranges of all of them.
  RangedDiagram over_beta;
  over_beta.xmin = kNoValue;
  over_beta.xmax = -kNoValue;
  for (int j = 1; j <= nb; ++j) {
    over_beta.xmin = std::min(over_beta.xmin, g.angles[row(j)]);
    over_beta.xmax = std::max(over_beta.xmax, g.angles[row(j)]);
  }
  // Two grid angles that are one, beyond 120 degrees: a range that ends at it.
  if (how.characteristics && nb <= 2 && over_beta.xmin == over_beta.xmax &&
      std::fabs(over_beta.xmax) > 120.0f)
    over_beta.xmin = over_beta.xmax - 40.0f;
  float ymax_d = -kNoValue, ymax_q = -kNoValue;
  for (int i = 1; i <= nc; ++i)
    for (int j = 1; j <= nb; ++j) {
      // Comparisons that are false for NaN pass over it.
      if (ld_of(i, j) > ymax_d) ymax_d = ld_of(i, j);
      if (lq_of(i, j) > ymax_q) ymax_q = lq_of(i, j);
    }
  const bool q_above = ymax_q > ymax_d;
  over_beta.ymax = q_above ? ymax_q : ymax_d;
  over_beta.x_title = blank_pad("Angle beta I vs. Up [Degr]", kIdentText);
  over_beta.title = blank_pad("Ld (red), Lq (blue) [H/mm]", kIdentText);
  if (nc >= 1)
    over_beta.legend = blank_pad(
        "max. Current rms [A]:" + io::fmt_string("( F9.2 )", g.currents[row(nc)]) + " ",
        kIdentText);
  else
    over_beta.legend = std::string(kIdentText, ' ');
  std::vector<float> x(static_cast<std::size_t>(nb)), ld(x.size()), lq(x.size());
  bool first_curve = true;
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= nb; ++j) {
      x[row(j)] = g.angles[row(j)];
      ld[row(j)] = ld_of(i, j);
      lq[row(j)] = lq_of(i, j);
    }
    const std::vector<float>& lower = q_above ? ld : lq;
    const std::vector<float>& upper = q_above ? lq : ld;
    const int lower_colour = q_above ? kLdColour : kLqColour;
    const int upper_colour = q_above ? kLqColour : kLdColour;
    // The curve with the larger values first, so that the diagram opens in its range.
    draw_ident_curve(over_beta, x, upper, upper_colour, kInductanceMarker,
                     first_curve ? model::kRangesGiven : model::kRangesOverlay,
                     first_curve ? kNewPage : 1);
    first_curve = false;
    draw_ident_curve(over_beta, x, lower, lower_colour, kInductanceMarker, model::kRangesOverlay,
                     1);
  }
  end_ident_page();

  if (nc > 1) {
    // Ld and Lq over the current, one diagram per angle, four to a page.
    x.assign(static_cast<std::size_t>(nc), 0.0f);
    ld.assign(x.size(), 0.0f);
    lq.assign(x.size(), 0.0f);
    RangedDiagram over_current;
    over_current.x_title = blank_pad("Current [A]", kIdentText);
    over_current.title = blank_pad("Ld (red), Lq (blue) [H/mm]", kIdentText);
    over_current.xmax = g.currents[row(nc)];
    int slot = 1;
    for (int j = 1; j <= nb; ++j) {
      float ymax = -kNoValue;
      for (int i = 1; i <= nc; ++i) {
        x[row(i)] = g.currents[row(i)];
        ld[row(i)] = ld_of(i, j);
        lq[row(i)] = lq_of(i, j);
        if (ld[row(i)] > ymax) ymax = ld[row(i)];
        if (lq[row(i)] > ymax) ymax = lq[row(i)];
      }
      over_current.ymax = ymax;
      const float beta = g.angles[row(j)];
      const float shown = how.characteristics && std::fabs(beta) > 90.0f ? 180.0f - beta : beta;
      over_current.legend =
          blank_pad("Angle I vs Up [Degr]:" + io::fmt_string("( F6.2 )", shown), kIdentText);
      draw_ident_curve(over_current, x, lq, kLqColour, kInductanceMarker, model::kRangesGiven,
                       slot == 1 ? kNewPage : slot);
      // Along the q axis (an angle of 0) Ld is not drawn.
      if (how.characteristics || std::fabs(beta) > 0.0f)
        draw_ident_curve(over_current, x, ld, kLdColour, kInductanceMarker,
                         model::kRangesOverlay, slot);
      ++slot;
      if (slot > kPageSlots || j == nb) {
        end_ident_page();
        slot = 1;
      }
    }

    // The magnet flux (RMS) over the current.
    RangedDiagram flux;
    flux.x_title = blank_pad("Current [A]", kIdentText);
    flux.title = blank_pad(how.characteristics                        ? "PM-Flux RMS [Vs/mm]"
                           : model::machine_data().num_exc_wdgs > 0 ? "Up-Flux [Vs/mm]"
                                                                    : "PM-Flux [Vs/mm]",
                           kIdentText);
    flux.legend = std::string(kIdentText, ' ');
    flux.xmax = g.currents[row(nc)];
    std::vector<float> psi(static_cast<std::size_t>(nc));
    float ymax = -kNoValue;
    for (int i = 1; i <= nc; ++i) {
      psi[row(i)] = static_cast<float>(g.magnet_flux[row(i)] * how.turns / std::sqrt(2.0));
      if (how.characteristics) psi[row(i)] = std::fabs(psi[row(i)]);
      if (psi[row(i)] > ymax) ymax = psi[row(i)];
    }
    flux.ymax = ymax;
    if (how.characteristics && !(ymax > 0.0f)) return;
    draw_ident_curve(flux, x, psi, kLqColour, kFluxMarker, model::kRangesGiven, kNewPage);
    end_result_page(false, PageClear::kNone);
  }
}

}  // namespace quelm::calc
