/*
 * Draws the pages of the operating point calculation: the identification grid as curves, and the
 * solved point as a phasor diagram with its result table. The grid page reads the shared grid and
 * counts from the program state, while the phasor page works only from the values handed in. The
 * phasor geometry is formed in a separate step that draws nothing: it turns and scales the d/q
 * values, and the page then converts them to float. Both drawing functions return at once when the
 * graphics are off.
 */
#include "calc/pmchar/op_syn_motor_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/pmchar/result_pages.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/phasor_diagram.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/draw/pm_result_table.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kOpDrawText = 40;  // titles of the grid diagrams
constexpr std::size_t kOpDrawDocu = 80;
constexpr float kOpDocuSize = 0.4f;  // the documentation block beside the phasors, small
constexpr std::size_t kOpDrawLabel = 14;
constexpr int kOpLdColour = 1;  // red
constexpr int kOpLqColour = 4;  // blue
constexpr int kOpMarker = 1;
constexpr int kOpNewPage = -1;   // a new picture, the diagram in its upper left quarter
constexpr float kOpWideAngle = 120.0f;  // a single grid angle beyond it is drawn over 40 degrees
// Two grid angles that are both 150 are plotted at 150 and 110, which gives the x axis a width.
constexpr float kOpAngleSpan = 40.0f;
constexpr float kOpMargin = 1.1f;
constexpr int kOpLineWidth = 2;

bool op_draw_on() { return grf::view().graphics_on != 0; }

void op_grid_curve(const RangedDiagram& d, const std::vector<float>& x,
                   const std::vector<float>& y, int colour, int range_mode, int layout) {
  plot_ranged_curve(d, x, y, colour, kOpMarker, range_mode, layout);
}

// The flag lets the first value in whatever its sign, so a list of negative values gives its own
// largest and not 0. An empty list gives 0.
float op_largest(const std::vector<float>& v) {
  float m = 0.0f;
  bool first = true;
  for (float x : v)
    if (first || x > m) {
      m = x;
      first = false;
    }
  return m;
}

void op_end_picture() { end_result_page(false, PageClear::kPlain); }

}  // namespace

// Stored inductances are scaled by turns squared and the flux by turns, so the curves show the
// machine's winding and not the grid's. The counts are cut to the table sizes before anything is
// indexed, and without an angle or a current nothing is drawn. The x vector holds the angles for
// the first diagram and is refilled with the currents for the later ones.
void draw_op_syn_grid(double turns) {
  if (!op_draw_on()) return;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const IdentGrid& g = *state().calc.ident_grid;
  const int nb = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  const int nc = std::clamp(mc.n_cur, 0, kMaxGridCurrents);
  if (nb < 1 || nc < 1) return;
  const auto at = [](int k) { return static_cast<std::size_t>(k - 1); };
  const float n2 = static_cast<float>(turns * turns);
  const KeptPageView view;
  model::redraw_pictures_plain();

  // 1: Ld and Lq over the angle, a pair of curves per current in one diagram.
  RangedDiagram over_beta;
  over_beta.x_title = blank_pad("Angle beta I vs. Up [Degr]", kOpDrawText);
  over_beta.title = blank_pad("Ld (red), Lq (blue) [H/mm]", kOpDrawText);
  over_beta.legend = blank_pad(
      std::string("max. Current rms [A]:").append(io::fmt_string("(F9.2)", g.currents[at(nc)])),
      kOpDrawText);
  std::vector<float> x(static_cast<std::size_t>(nb)), ld(x.size()), lq(x.size());
  for (int j = 1; j <= nb; ++j) x[at(j)] = g.angles[at(j)];
  // Two points of one angle far from the q axis: drawn over the 40 degrees below it.
  if (nb == 2 && x[0] == x[1] && std::fabs(x[0]) > kOpWideAngle) x[1] = x[0] - kOpAngleSpan;
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= nb; ++j) {
      ld[at(j)] = g.ld[at(i)][at(j)] * n2;
      lq[at(j)] = g.lq[at(i)][at(j)] * n2;
    }
    const float ld_max = op_largest(ld), lq_max = op_largest(lq);
    // The first current fixes the axes for the whole diagram, and the curves of later currents are
    // laid over it in the same ranges. A largest value of 0.002 gives an upper limit of 0.0022.
    if (i == 1) {
      over_beta.xmin = *std::min_element(x.begin(), x.end());
      over_beta.xmax = *std::max_element(x.begin(), x.end());
      over_beta.ymin = 0.0f;
      over_beta.ymax = kOpMargin * std::max(ld_max, lq_max);
    }
    // The larger curve is drawn first. Only the first curve of the first current opens the page
    // and sets the ranges, whichever of the two it is, so the colour has to be chosen along with
    // the data.
    const bool q_first = lq_max > ld_max;
    op_grid_curve(over_beta, x, q_first ? lq : ld, q_first ? kOpLqColour : kOpLdColour,
                  i == 1 ? model::kRangesGiven : model::kRangesOverlay, i == 1 ? kOpNewPage : 1);
    op_grid_curve(over_beta, x, q_first ? ld : lq, q_first ? kOpLdColour : kOpLqColour,
                  model::kRangesOverlay, 1);
  }
  op_end_picture();
  // A single current gives no curve over the current, so the remaining diagrams are left out.
  if (nc <= 1) return;

  // 2: Ld and Lq over the current, one diagram per angle, four to a picture.
  x.assign(static_cast<std::size_t>(nc), 0.0f);
  ld.assign(x.size(), 0.0f);
  lq.assign(x.size(), 0.0f);
  for (int i = 1; i <= nc; ++i) x[at(i)] = g.currents[at(i)];
  RangedDiagram over_current;
  over_current.x_title = blank_pad("Current [A]", kOpDrawText);
  over_current.title = over_beta.title;
  over_current.xmin = 0.0f;
  over_current.xmax = g.currents[at(nc)];
  int quarter = 1;
  for (int k = 1; k <= nb; ++k) {
    for (int i = 1; i <= nc; ++i) {
      ld[at(i)] = g.ld[at(i)][at(k)] * n2;
      lq[at(i)] = g.lq[at(i)][at(k)] * n2;
    }
    over_current.ymin = 0.0f;
    over_current.ymax = std::max(op_largest(ld), op_largest(lq));
    const float beta = g.angles[at(k)];
    // Angles beyond the q axis are shown by their mirror image, so 120 appears as 60.
    const float shown = std::fabs(beta) > 90.0f ? kHalfTurnDegF - beta : beta;
    over_current.legend = blank_pad(
        std::string("Angle I vs Up [Degr]:").append(io::fmt_string("(F6.2)", shown)),
        kOpDrawText);
    // The first quarter needs the new-page code for its opening curve, but its overlay must use
    // the plain quarter number or it would start another page.
    const int layout = quarter == 1 ? kOpNewPage : quarter;
    op_grid_curve(over_current, x, lq, kOpLqColour, model::kRangesGiven, layout);
    op_grid_curve(over_current, x, ld, kOpLdColour, model::kRangesOverlay, quarter);
    ++quarter;
    // A picture is closed when its quarters are used up or the angles run out, so a partly filled
    // last page is also finished.
    if (quarter > kPageSlots || k == nb) {
      op_end_picture();
      quarter = 1;
    }
  }

  // 3: the magnet flux (RMS) over the current.
  std::vector<float> psi(x.size());
  // Dividing by the root of 2 turns the amplitude into RMS: a stored 0.02 with one turn gives
  // about 0.0141. The sign is dropped.
  for (int i = 1; i <= nc; ++i)
    psi[at(i)] = static_cast<float>(std::fabs(g.magnet_flux[at(i)] * turns / std::sqrt(2.0)));
  RangedDiagram flux;
  flux.x_title = blank_pad("Current [A]", kOpDrawText);
  flux.title = blank_pad("PM-Flux RMS [Vs/mm]", kOpDrawText);
  flux.legend = std::string(kOpDrawText, ' ');
  flux.xmax = g.currents[at(nc)];
  flux.ymax = op_largest(psi);
  // Flux that is zero throughout would give a range without height, so no curve is drawn then.
  if (flux.ymax > 0.0f) op_grid_curve(flux, x, psi, kOpLqColour, model::kRangesGiven, kOpNewPage);
  op_end_picture();
}

OpSynPhasors op_syn_phasors(const OpSynDrawValues& v) {
  OpSynPhasors p;
  // The machine voltage behind the external inductance, and the turn that sets it upright.
  const double udm = v.ud + v.omega * v.l_ext * v.iq;
  // Both components lose the drop across the external inductance. With omega 100, l_ext 0.01 and
  // iq 5, ud rises by 5; the same current in id lowers uq by 5.
  const double uqm = v.uq - v.omega * v.l_ext * v.id;
  const double m = std::hypot(udm, uqm);
  p.machine_voltage = m;
  // Turning by this angle puts the machine voltage on the vertical axis. For udm 3 and uqm 4, c is
  // 0.8 and s is 0.6, so x = 2.4 - 2.4 = 0 and y = 3.2 + 1.8 = 5, which the scale 1/5 brings to 1.
  const double theta = std::atan2(udm, uqm);
  const double c = std::cos(theta), s = std::sin(theta);
  const double vs = m > 0.0 ? 1.0 / m : 1.0;
  double is = 1.0;
  // The current arrow gets length 0.4 whatever the current: 10 A gives a scale of 1/25. A
  // vanishing current falls back to the start current, then to 1, so nothing is divided by zero.
  const double i_len = 2.5 * std::hypot(v.id, v.iq);
  if (i_len >= 1e-8) {
    is = 1.0 / i_len;
  } else if (v.current >= 1e-6) {
    is = 1.0 / v.current;
  }
  struct Dq {
    double d, q;
  };
  // Start and end go through the same turn, so arrows that share a point in d/q also meet on the
  // page. The voltage arrows must share one scale for this to hold; the current has its own.
  const auto put = [&](int k, Dq from, Dq to, double scale) {
    const auto kk = static_cast<std::size_t>(k);
    p.xs[kk] = (from.d * c - from.q * s) * scale;
    p.ys[kk] = (from.q * c + from.d * s) * scale;
    p.xe[kk] = (to.d * c - to.q * s) * scale;
    p.ye[kk] = (to.q * c + to.d * s) * scale;
  };
  put(0, {0, 0}, {0, v.up}, vs);
  put(1, {0, 0}, {udm, uqm}, vs);
  // Set directly, so rounding in the turn cannot tilt the reference arrow.
  p.xe[1] = 0.0;  // the machine voltage upright, of length 1
  p.ye[1] = 1.0;
  put(2, {0, 0}, {v.id, v.iq}, is);
  // The voltage drops form a chain from the tip of Up, first along d and then along q, ending at
  // the tip of the machine voltage and closing the figure.
  put(3, {0, v.up}, {udm, v.up}, vs);
  put(4, {udm, v.up}, {udm, uqm}, vs);
  // Affects the labels only; the arrows already contain the resistive drop.
  const bool no_resistance = v.ra <= 1e-6;
  p.labels[0] = "    Up";
  p.labels[1] = "Umd+jUmq";
  p.labels[2] = "Id+jIq";
  p.labels[3] = no_resistance ? "-Xq*Iq" : "Ra*Id-Xq*Iq";
  p.labels[4] = no_resistance ? "jXd*Id" : "jRa*Iq+jXd*Id";
  const int colours[5] = {2, 1, -4, -8, -8};
  std::copy(std::begin(colours), std::end(colours), std::begin(p.colours));
  return p;
}

void draw_op_syn_motor(const OpSynDrawValues& v) {
  if (!op_draw_on()) return;
  const KeptPageView view;
  model::redraw_pictures();
  const OpSynPhasors p = op_syn_phasors(v);
  std::array<float, 5> xs{}, xe{}, ys{}, ye{};
  std::array<std::string, 5> labels;
  for (std::size_t k = 0; k < 5; ++k) {
    xs[k] = static_cast<float>(p.xs[k]);
    xe[k] = static_cast<float>(p.xe[k]);
    ys[k] = static_cast<float>(p.ys[k]);
    ye[k] = static_cast<float>(p.ye[k]);
    labels[k] = blank_pad(p.labels[k], kOpDrawLabel);
  }
  model::draw_phasor_diagram(xs, xe, ys, ye, 5, labels, p.colours);

  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_lwidth(kOpLineWidth);
  model::draw_fem_docu(kOpDocuSize, blank_pad("PM-Syn-/Reluctance Motor", kOpDrawDocu), -0.75f);
  model::draw_program_stamp(0.4f, -0.8f);

  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  // The table has its own, wider x range, set only after the documentation block and stamp have
  // been placed in theirs.
  grf::g_window(-1.0f, 1.5f, -1.0f, 1.0f);
  model::PmResultValues t;
  t.speed = static_cast<float>(v.speed);
  t.torque = static_cast<float>(v.torque);
  t.term_voltage = static_cast<float>(std::hypot(v.ud, v.uq));
  t.current = static_cast<float>(std::hypot(v.id, v.iq));
  t.power = static_cast<float>(v.power_kw);
  t.cos_phi = static_cast<float>(v.cos_phi);
  t.linear = 0;
  // Taken from the phasors, so the table and the diagram show the same voltage behind the external
  // inductance.
  t.mach_voltage = static_cast<float>(p.machine_voltage);
  t.ld = static_cast<float>(v.ld_total);
  t.lq = static_cast<float>(v.lq_total);
  t.psip = static_cast<float>(v.psi_lm);
  t.l_end = static_cast<float>(v.l_end);
  t.rel_turns = static_cast<float>(v.turns);
  t.cu_losses = static_cast<float>(v.cu_losses);
  t.l_external = static_cast<float>(v.l_ext);
  t.length = static_cast<float>(v.length);
  t.angle_current = static_cast<float>(v.beta);
  t.resistance = static_cast<float>(v.ra);
  t.angle_voltage = static_cast<float>(v.delta);
  t.phases = static_cast<float>(v.phases);
  model::draw_result_table(t);
  // The page is flushed before the hardcopy question and cleared only after it, so it is still
  // complete when it is copied.
  grf::g_flush();
  model::ask_page_hardcopy();
  grf::g_clear_screen();
}

}  // namespace quelm::calc
