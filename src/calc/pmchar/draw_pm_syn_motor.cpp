/*
 * Turns finished characteristic curves into three screen pages. A first pass computes, from id,
 * iq, ud and uq of each point, the columns that the curves do not hold; these are then drawn for
 * all curves over one speed axis, with common y limits where two columns share a diagram. Indices
 * count from 1 and go through PmCharCurves::at, so derived columns have the layout of the curve
 * columns. The phasor page works out its voltages again from one point, since the derived machine
 * voltage is kept as a magnitude without its components.
 */
#include "calc/pmchar/draw_pm_syn_motor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/pmchar/result_pages.h"
#include "grf/view_state.h"
#include "grf/grf_primitives.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/multi_curve_plot.h"
#include "model/diagram/phasor_diagram.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/draw/pm_result_table.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kPmDrawLabel = 34;
constexpr std::size_t kPmDrawTitle = 80;
constexpr int kPmRed = 1, kPmGreen = 2, kPmBlue = 4;
// The size of the phasor page's documentation line (the diagram pages write theirs at 0.6).
constexpr float kPmDrawDocuSize = 0.5f;

// The quantities of every point that the pictures derive from the curves.
struct PmDrawDerived {
  std::vector<float> u_t, u_drop, power, cos_phi, u_m, current, u_angle;
};

PmDrawDerived pm_draw_derive(const PmCharCurves& c, const PmSynDrawValues& v) {
  const std::size_t size = c.speed.size();
  PmDrawDerived d{std::vector<float>(size), std::vector<float>(size), std::vector<float>(size),
                  std::vector<float>(size), std::vector<float>(size), std::vector<float>(size),
                  std::vector<float>(size)};
  for (int cv = 1; cv <= c.curves; ++cv) {
    for (int k = 1; k <= c.points[static_cast<std::size_t>(cv - 1)]; ++k) {
      const std::size_t i = PmCharCurves::at(cv, k);
      const double id = c.id[i], iq = c.iq[i], ud = c.ud[i], uq = c.uq[i], t = c.torque[i];
      // Electrical angular frequency from a speed in 1/min: 4 pole pairs at 1500 1/min give pi * 4
      // * 1500 / 30 = 628.3 rad/s.
      const double omega = kPiDouble * v.pole_pairs * c.speed[i] / 30.0;
      const double cur = std::hypot(id, iq);
      double ut = std::hypot(ud, uq);
      // The resistive drop is taken off as a plain number, not as a phasor, and its sign follows
      // the torque: 100 V, 10 A and 0.5 Ohm give 95 V for positive torque and 105 V for negative.
      double drop = t > 0.0 ? ut - cur * v.r : t < 0.0 ? ut + cur * v.r : ut;
      double p = v.phases * (id * ud + iq * uq) / 1000.0;
      const double q = v.phases * (id * uq - iq * ud);
      // P over apparent power, so the sign follows P: 3000 W and 4000 var give 0.6. The test for p
      // == 0 keeps 0 / 0 out.
      double pf = omega == 0.0 || p == 0.0 ? 0.0 : 1000.0 * p / std::hypot(1000.0 * p, q);
      double umd = ud + omega * v.l_ex * iq, umq = uq - omega * v.l_ex * id;
      // At standstill the first point is set from the resistance alone: 10 A, 0.5 Ohm and 3 phases
      // give 5 V and 0.15 kW. The power factor needs its own value, as the formula above yields 0
      // when omega is 0.
      if (k == 1 && c.speed[i] < 1e-6f) {
        ut = cur * v.r;
        drop = 0.0;
        p = v.phases * v.r * cur * cur / 1000.0;
        pf = 1.0;
        umd = omega * v.l_ex * iq;
        umq = -omega * v.l_ex * id;
      }
      d.u_t[i] = static_cast<float>(ut);
      d.u_drop[i] = static_cast<float>(drop);
      d.power[i] = static_cast<float>(p);
      d.cos_phi[i] = static_cast<float>(pf);
      d.u_m[i] = static_cast<float>(std::hypot(umd, umq));
      d.current[i] = static_cast<float>(cur);
      // The d component comes first because the angle counts from the q axis: ud = 0 with positive
      // uq gives 0 degrees, ud = -uq gives -45.
      d.u_angle[i] = static_cast<float>(std::atan2(ud, uq) * kRadToDeg);
    }
  }
  return d;
}

struct PmFamily {
  // Held by reference, so the curves have to outlive this object.
  const PmCharCurves& c;
  std::string x_title, title;
  std::vector<int> last;

  void draw(const std::vector<float>& y, int colour, std::string_view y_title,
            std::string_view legend, int range_mode, int layout, int first = 1, float ymin = 0,
            float ymax = 0) const {
    model::MultiCurvePlot p;
    p.x = c.speed;
    p.y = y;
    p.first = first;
    p.last = last;
    p.curves = c.curves;
    p.colour = colour;
    const std::string yt = blank_pad(y_title, kPmDrawLabel);
    const std::string lg = blank_pad(legend, kPmDrawLabel);
    p.x_title = x_title;
    p.plot_title = yt;
    p.legend = lg;
    p.docu = title;
    p.frame_left = kPageFrameLeft;
    p.frame_right = kPageFrameRight;
    p.frame_bottom = kPageFrameBottom;
    p.frame_top = kPageFrameTop;
    p.ymin = ymin;
    p.ymax = ymax;
    p.range_mode = range_mode;
    p.layout = layout;
    model::plot_curves_multi(p);
  }
};

// Minimum and maximum of a column from point `first` of every curve of two points or more.
void pm_draw_range(const PmCharCurves& c, const std::vector<float>& y, int first, float& lo,
                   float& hi) {
  // lo and hi are widened and not reset, so calls for several columns add up to one common range.
  // The caller seeds them with 1e30 and -1e30; without a curve of two points these seeds come back
  // unchanged.
  for (int cv = 1; cv <= c.curves; ++cv) {
    const int n = c.points[static_cast<std::size_t>(cv - 1)];
    if (n < 2) continue;
    for (int k = first; k <= n; ++k) {
      lo = std::min(lo, y[PmCharCurves::at(cv, k)]);
      hi = std::max(hi, y[PmCharCurves::at(cv, k)]);
    }
  }
}

}  // namespace

void draw_pm_syn_motor(const PmCharCurves& c, const PmSynDrawValues& v) {
  const int n = std::min(c.last_points, kPmCharPoints);
  if (grf::view().graphics_on == 0 || n < 2 || c.curves < 1) return;
  const KeptPageView kept;
  model::redraw_pictures_plain();
  const PmDrawDerived d = pm_draw_derive(c, v);
  PmFamily f{c, blank_pad(v.linear != 0 ? "Speed [m/s]" : "Speed [1/min]", kPmDrawLabel),
             blank_pad("PM-Syn-/Reluctance Motor", kPmDrawTitle),
             std::vector<int>(c.points.begin(), c.points.begin() + c.curves)};
  // The smaller count wins, so the final curve is not drawn past kPmCharPoints. back() relies on
  // the test for at least one curve above.
  f.last.back() = std::min(f.last.back(), n);

  // Page 1: torque, voltages, d current, q current with the total current.
  f.draw(c.torque, kPmRed, v.linear != 0 ? "Force (ideal) [Nm]" : "Torque (ideal) [Nm]", "",
         model::kRangesFromData, -1);
  const bool inductive = v.l_end != 0.0f || v.l_ex != 0.0f;
  float ulo = 1e30f, uhi = -1e30f;
  pm_draw_range(c, d.u_t, 1, ulo, uhi);
  pm_draw_range(c, d.u_m, 1, ulo, uhi);
  f.draw(d.u_t, kPmRed, "Voltage (n) [V]",
         inductive ? "Extern: red, machine: blue" : (v.r > 0.0f ? "Diff. red - green: I*Ra" : ""),
         model::kRangesGivenY, 2, 1, std::min(ulo, 0.0f), uhi);
  if (v.r > 0.0f)
    f.draw(d.u_drop, kPmGreen, "Voltage (n) [V]", "", model::kRangesOverlay, 2, 1,
           std::min(ulo, 0.0f), uhi);
  if (inductive)
    f.draw(d.u_m, kPmBlue, "Voltage (n) [V]", "", model::kRangesOverlay, 2, 1,
           std::min(ulo, 0.0f), uhi);
  f.draw(c.id, kPmRed, "Current id (n) [A]", "", model::kRangesFromData, 3);
  const float iq_lo = std::min(0.0f, c.iq[0]);
  f.draw(c.iq, kPmRed, "Current iq (n) [A]", "blue: Total Current I", model::kRangesGivenY, 4,
         1, iq_lo, d.current[0]);
  f.draw(d.current, kPmBlue, "Current iq (n) [A]", "", model::kRangesOverlay, 4, 1, iq_lo,
         d.current[0]);
  end_result_page(false, PageClear::kPlain);

  // Page 2: current and voltage angle, power, power factor, Up/Un.
  float alo = 1e30f, ahi = -1e30f;
  // The limits start at point 2, as the two draw calls do; these must change together, or an
  // undrawn first point would stretch the scale.
  pm_draw_range(c, d.u_angle, 2, alo, ahi);
  pm_draw_range(c, c.angle, 2, alo, ahi);
  f.draw(d.u_angle, kPmBlue, "Angle Current I vs Up [Dgr]", "blue: angle U vs Up [Dgr]",
         model::kRangesGivenY, -1, 2, alo, ahi);
  f.draw(c.angle, kPmRed, "Angle Current I vs Up [Dgr]", "", model::kRangesOverlay, 1, 2, alo,
         ahi);
  f.draw(d.power, kPmRed, "Power [kW]", "", model::kRangesFromData, 2);
  float plo = 1e30f, phi = -1e30f;
  pm_draw_range(c, d.cos_phi, 2, plo, phi);
  f.draw(d.cos_phi, kPmRed, "cos phi", "", model::kRangesGivenY, 4, 2, plo, phi);
  const int n1 = c.points[0];
  // The curve starts at an added origin and takes points 2 to n1 - 1, so n1 = 5 gives 4 samples.
  // u_lim is the divisor and must not be 0.
  if (c.up[PmCharCurves::at(1, n1)] != 0.0f && n1 > 2) {
    std::vector<float> x{0.0f}, y{0.0f};
    for (int k = 2; k < n1; ++k) {
      x.push_back(c.speed[PmCharCurves::at(1, k)]);
      y.push_back(c.up[PmCharCurves::at(1, k)] / v.u_lim);
    }
    const std::string yt = blank_pad("Up/Un", kPmDrawLabel);
    PageCurve pc = page_curve(x, y, 1, static_cast<int>(x.size()), yt, f.x_title, "", kPmRed);
    model::CurvePlot cp = result_page_plot(pc);
    cp.range_mode = model::kRangesFromData;
    cp.layout = 3;
    model::plot_curves(cp);
  }
  end_result_page(false, PageClear::kPlain);

  // Page 3: the phasor diagram of the last point of the first curve, the result table.
  const std::size_t i = PmCharCurves::at(1, n1);
  const float id = c.id[i], iq = c.iq[i], ud = c.ud[i], uq = c.uq[i], up = c.up[i];
  const float omega = static_cast<float>(kPiDouble) * v.pole_pairs * c.speed[i] / 30.0f;
  const float umd = ud + omega * v.l_ex * iq, umq = uq - omega * v.l_ex * id;
  const float cur = std::hypot(id, iq);
  // Gives the current phasor the length 1 / 1.8 = 0.556 whatever the current: id = -30 and iq = 40
  // give scale 90 and the end point (-0.333, 0.444). The next line keeps a vanishing current from
  // dividing by 0.
  float scale = 1.8f * cur;
  if (scale < 1e-8f) scale = v.current >= 1e-6f ? v.current : 1.0f;
  const bool no_up = std::fabs(up) < 1e-6f;
  // Entry i of the four vectors, labels and colours describes one phasor from (xs, ys) to (xe,
  // ye). Up, then -Xq*Iq across to umd, then jXd*Id along q end at the machine voltage; entry 6
  // leads from there to the terminal voltage.
  std::vector<float> xs{0, 0, 0, 0, umd, 0, umd}, xe{0, umd, id / scale, umd, umd, ud, ud};
  std::vector<float> ys{0, 0, 0, up, up, 0, umq}, ye{up, umq, iq / scale, up, umq, uq, uq};
  // Without Up the triangle is walked the other way round: entry 4 first rises along the q axis to
  // umq, then entry 3 goes across to umd.
  if (no_up) {
    ys[3] = umq;
    ye[3] = umq;
    xs[4] = 0.0f;
    xe[4] = 0.0f;
    ys[4] = up;
    ye[4] = umq;
  }
  const std::vector<std::string> labels{
      blank_pad("Up", 30),     blank_pad("Umd+jUmq", 30), blank_pad("Id+jIq", 30),
      blank_pad("-Xq*Iq", 30), blank_pad("jXd*Id", 30),   blank_pad("Utd+jUtq", 30),
      blank_pad("jXe(Id+jIq)", 30)};
  const std::vector<int> colours{2, 1, -4, -8, -8, 6, -8};
  // Without external inductance the machine and terminal voltages coincide, so the last two
  // phasors are dropped; they must therefore stay at the end of the vectors.
  model::draw_phasor_diagram(xs, xe, ys, ye, v.l_ex == 0.0f ? 5 : 7, labels, colours);
  grf::g_lwidth(0);
  model::draw_fem_docu(kPmDrawDocuSize, f.title, -0.75f);
  model::draw_program_stamp(0.4f, -0.8f);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_window(-1.0f, 1.5f, -1.0f, 1.0f);
  model::PmResultValues r;
  r.speed = c.speed[i];
  r.torque = c.torque[i];
  r.term_voltage = d.u_t[i];
  r.current = d.current[PmCharCurves::at(c.curves, c.points[static_cast<std::size_t>(c.curves - 1)])];
  r.power = d.power[i];
  r.cos_phi = d.cos_phi[i];
  r.linear = v.linear;
  r.mach_voltage = d.u_m[i];
  r.ld = v.ld_t;
  r.lq = v.lq_t;
  r.psip = v.psi;
  r.l_end = v.l_end;
  r.rel_turns = v.rel_turns;
  r.cu_losses = v.cu_losses;
  r.l_external = v.l_ex;
  r.length = v.length;
  r.angle_current = c.angle[i];
  r.resistance = v.r;
  r.angle_voltage = d.u_angle[i];
  r.phases = v.phases;
  model::draw_result_table(r);
  // The question comes before the screen is cleared, while the page is still there to be copied.
  model::ask_page_hardcopy();
  grf::g_clear_screen();
}

}  // namespace quelm::calc
