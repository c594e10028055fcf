// The scan of the current angle for the largest torque or force.
#include "calc/pmsim/optimize_be.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_trace.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmsim/calc_parabola_peak.h"
#include "calc/pmsim/calc_wdg_currents_sincos.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_scans.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/wdg_axis_angles.h"

namespace quelm::calc {

namespace current_angle_scan {

constexpr int kShapeSine = 2;
constexpr int kScanPoints = 600;
// Index limit that holds until the first improvement is found.
constexpr int kFirstLimit = 200;
// The loop tests this after a pass and the next pass raises the index first, so the highest index
// written is 599, inside arrays that end at 600.
constexpr int kLastIndex = 598;
constexpr float kStep = 5.0f;  // degrees
constexpr int kAfterBest = 6;  // the index may pass the last improvement by this: 7 angles more
constexpr int kNonlinearPasses = 100;
constexpr const char* kTab = "\t";

// The settings the scan changes, put back on the way out.
struct KeptSettings {
  // The references are bound before the values are read through them. This rests on their being
  // declared first in the struct, as members are initialised in declaration order, not in the
  // order of this list.
  KeptSettings()
      : sc(*state().calc.solver),
        mc(*state().calc.multi_ctrl),
        mp(*state().base.machine),
        wdg(*state().calc.multi_wdg),
        fe(*state().calc.fe_contr),
        maxit(sc.maxit),
        permode(sc.permode),
        shape(wdg.shape.code),
        skew(mp.skew_angle),
        nskew(mp.nskew),
        allow_demagn(fe.allow_demagn),
        nsteps(mc.nsteps),
        range2(mc.phi_start) {}
  // Runs on every way out of the scan, including the break after a failed solution. The winding
  // phases, beta_angle and the first entry of the current table are not put back: the first two
  // carry the result.
  ~KeptSettings() {
    mp.skew_angle = skew;
    sc.maxit = maxit;
    mc.phi_start = range2;
    wdg.shape.code = shape;
    mp.nskew = nskew;
    sc.permode = permode;
    mc.nsteps = nsteps;
    fe.allow_demagn = allow_demagn;
    // Not a kept value: the current count is left at 1 whatever it was before.
    mc.n_cur = 1;
  }
  // A copy would write the settings back a second time when destroyed.
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

  SolverControl& sc;
  MultiCtrl& mc;
  MachineParam& mp;
  MultiWdgTab& wdg;
  FeContrData& fe;
  std::int32_t maxit, permode, shape;
  float skew;
  std::int32_t nskew;
  float allow_demagn;
  std::int32_t nsteps;
  float range2;
};

// The force path and its second, traced once: the rotor stands during the scan.
struct ScanPath {
  std::vector<float> x1, y1, x2, y2;
  std::vector<std::int32_t> trace1, trace2;
  std::vector<std::array<std::int32_t, 2>> edges1, edges2;
  GapForcePath gap1, gap2;

  ScanPath() {
    const PathSlot& p1 = path_slot(kSlotForcePath1);
    const PathSlot& p2 = path_slot(kSlotForcePath2);
    x1.assign(p1.x.begin(), p1.x.begin() + p1.count);
    y1.assign(p1.y.begin(), p1.y.begin() + p1.count);
    x2.assign(p2.x.begin(), p2.x.begin() + p2.count);
    y2.assign(p2.y.begin(), p2.y.begin() + p2.count);
    int air = 0;
    // A path of fewer than two points is not traced; its empty trace makes forces() leave it out
    // of the difference.
    if (x1.size() >= 2) trace_polyline_mesh(air, x1, y1, edges1, trace1);
    air = 0;
    if (x2.size() >= 2) trace_polyline_mesh(air, x2, y2, edges2, trace2);
  }

  // Torque and forces of the field solved last, per mm: path 1 less path 2.
  StepForce forces(bool rotation, int& error) {
    // Force method 2 maps to 0 and any other to 1; the circle evaluation is asked for just with
    // the latter and a rotating machine.
    const int method = state().calc.multi_ctrl->eval.force_method == 2 ? 0 : 1;
    const bool circles = rotation && method == 1;
    StepForce f1, f2;
    error = 0;
    if (!trace1.empty()) gap1.step(circles, method, x1, y1, trace1, edges1, f1, error, 0);
    int error2 = 0;
    // The second path is evaluated only if the first gave no error, so the code handed back is
    // that of the path that failed first.
    if (error == 0 && !trace2.empty())
      gap2.step(circles, method, x2, y2, trace2, edges2, f2, error2, 0);
    if (error2 != 0) error = error2;
    StepForce out;
    out.fx = f1.fx - f2.fx;
    out.fy = f1.fy - f2.fy;
    out.torque = f1.torque - f2.torque;
    return out;
  }
};

// Model-to-machine factor: 2 p L / poles in the model (rotating), L times the model
// multiplier (linear), the model multiplier alone in an r-z model.
float machine_factor(int rotation) {
  return machine_length_factor(*state().base.machine, rotation == 1,
                               control().coord_system == kCoordRz)
      .length_factor;
}

// The ordinate title of the diagram.
std::string ordinate_title(int rotation) {
  const MachineParam& mp = *state().base.machine;
  // An arm length above 1 counts as a real machine length; otherwise the unit is given per length.
  const bool whole = mp.arm_length > 1.0f;
  if (rotation == 1) return whole ? " Torque [Nm]" : " Torque [Nm/z]";
  if (mp.npols_gen < mp.num_pol_pair) return whole ? " Force [N] on sector" : " Force [N/z] on sector";
  return whole ? " Force [N] total" : " Force [N/z] total";
}

// The optimum rounded to the angles a designer expects.
float rounded_angle(float z) {
  // The first window includes its ends, the others do not: 2.0 becomes 0 and 44.6 becomes 45, but
  // 88.0 stays 88.0.
  if (std::abs(z) <= 2.0f) return 0.0f;
  if (z > 44.0f && z < 46.0f) return 45.0f;
  if (z > -47.0f && z < -43.0f) return -45.0f;
  if (z > 88.0f && z < 92.0f) return 90.0f;
  if (z > -92.0f && z < -88.0f) return -90.0f;
  return z;
}

// A solution that ends the calculation ends the scan too.
bool solve_failed(int status) {
  // Any other status lets the scan go on with the field as it was solved.
  return status == kStatusTooLarge || status == kStatusNoElements || status == kStatusNoSources ||
         status == kStatusSolver;
}

}  // namespace current_angle_scan

// Pure arithmetic on the best angle. A generator with magnets turns 30 into 150, whereas a
// reluctance rotor takes the angle unchanged for both modes. The value before rounding is kept
// beside the rounded one because the caller stores both.
ScanOptimum scan_optimum(float best, int motor, int reluctance) {
  ScanOptimum o;
  // A generator takes the angle from the other side.
  o.unrounded = motor == 0 && reluctance != 1 ? 180.0f - best : best;
  const float z = current_angle_scan::rounded_angle(o.unrounded);
  o.angle = z;
  // Both branches give an angle counted from the 90-degree position: 45 becomes 45 with a phase
  // shift of -90, and 135 becomes 45 with a shift of -180.
  if (reluctance == 1) {
    // The angle against the winding axes becomes the angle against the induced voltage.
    o.angle = z > 89.0f ? z - 90.0f : 90.0f - z;
    o.phase_shift = z > 89.0f ? -180.0f : -90.0f;
  }
  return o;
}

void write_scan_point(int unit, float angle, float value) {
  io::write_fmt(unit, "( F7.2,8X,A1,F17.7)", angle, current_angle_scan::kTab, value);
}

// Solves the field at one current angle after another, starting from the reference phases, and
// keeps the angle with the largest torque or force. It ends at beta_end, some angles after the
// last improvement, or at a failed solution; in each case the best angle so far is evaluated. For
// a reluctance rotor without fixed phases it also overwrites ref_phases.
void optimize_be(int unit, float beta_start, float beta_end, int rotation, int reluctance,
                 int motor, std::span<float> ref_phases) {
  using namespace current_angle_scan;  // NOLINT(google-build-using-namespace)
  // Declared first so that it is destroyed last, after everything that works with the changed
  // settings.
  KeptSettings kept;
  MultiCtrl& mc = kept.mc;
  MultiWdgTab& wdg = kept.wdg;
  MachineParam& mp = kept.mp;
  MotorSimResults& sim = state().calc.results->motor_sim;
  const bool batch = control().batch_mode != 0;
  // Bounded by the span of reference phases and by the winding limit, so the loops over w stay
  // inside both.
  const int m = std::clamp<int>(mc.num_windings, 0,
                                static_cast<int>(std::min<std::size_t>(ref_phases.size(),
                                                                       kMaxRunWindings)));
  auto idx = [](int i) { return static_cast<std::size_t>(i - 1); };

  wdg.shape.code = kShapeSine;
  mp.skew_angle = 0.0f;
  mp.nskew = 0;
  kept.fe.allow_demagn = 0.0f;
  mc.nsteps = 1;
  mc.currents[0] = 1.0f;

  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( A50)", "Optimization of angle I vs Up linear simulation");
  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( A12,A1,A16 )", "Angle [Degr]", kTab, " Torque or Force");

  float start = beta_start;
  if (reluctance == 1 && !poc_phases_fixed()) {
    // A rotor without magnets: the current axes start on the winding axes (unless the file
    // fixes the phases, which are then the reference as given).
    std::array<float, model::kAxisAngleEntries> axes{};
    int n = 0;
    model::calc_wdg_axis_angles(n, axes);
    for (int w = 1; w <= m; ++w) {
      // The sign of a key is dropped for the lookup; a key outside the axis table gets axis angle
      // 0.
      const int key = std::abs(wdg.keys.at(idx(w)));
      const float a = key >= 1 && key <= model::kAxisAngleEntries ? axes.at(idx(key)) : 0.0f;
      wdg.phases.at(idx(w)) = a;
      ref_phases[idx(w)] = a;
    }
  }
  // A reluctance scan begins at 0 whatever beta_start says, since its angles count from the
  // winding axes.
  if (reluctance == 1) start = 0.0f;
  float best = start;
  const float factor = machine_factor(rotation);
  ScanPath path;
  const std::string y_title = ordinate_title(rotation);
  model::redraw_pictures();

  std::array<float, kScanPoints + 1> xs{}, ys{};  // from 1
  float r = start, step = kStep, z = 0.0f, top = 0.0f;
  int limit = kFirstLimit, i = 1;
  bool halving = true;
  // Entry 1 is a seed, not a solution: the first solved angle is the start angle again and goes to
  // entry 2. If beta_end lies below the start, nothing is solved and the start angle is the
  // result.
  xs[1] = r;
  ys[1] = -1.0f;
  std::vector<float> currents(static_cast<std::size_t>(m));
  if (r <= beta_end && i <= kFirstLimit) {
    do {
      // Always built from the reference, never from the previous phases, so the angles do not add
      // up from pass to pass.
      for (int w = 1; w <= m; ++w) wdg.phases.at(idx(w)) = ref_phases[idx(w)] + r;
      ++i;
      // The spans get m entries, because idx(m + 1) is m.
      calc_wdg_currents_sincos(0.0f, rotation, m, mp.move_period, currents,
                               std::span<const float>(wdg.amplitude).first(idx(m + 1)),
                               kShapeSine,
                               std::span<const float>(wdg.phases).first(idx(m + 1)));
      int n = m;
      set_wdg_currents(n, currents, 1.0f);
      // Set anew at each angle, as the value would otherwise still be the nonlinear limit from the
      // pass before.
      kept.sc.maxit = 1;
      model::scan_se_word3();
      if (control().nonlin_flag != 0) kept.sc.maxit = kNonlinearPasses;
      int status = 0;
      status = calc_field_mag().code;
      // The failed angle is neither stored nor listed.
      if (solve_failed(status)) break;
      int error = 0;
      const StepForce f = path.forces(rotation == 1, error);
      float v = (rotation == 1 ? f.torque : f.fx) * factor;
      if (reluctance == 1) {
        v = -v;
        mc.beta_angle = 0.0f;
      }
      ys[static_cast<std::size_t>(i)] = v;
      xs[static_cast<std::size_t>(i)] = r;
      // Until three solved points exist the point itself stands for the peak. From index 4 the
      // parabola uses entries 2 to 4, which leaves out the seed and its repeated angle.
      float xb = r, yb = v;
      if (i > 3) {
        float slope = 0.0f;
        const auto k = static_cast<std::size_t>(i);
        calc_parabola_peak(xs[k - 2], xs[k - 1], r, ys[k - 2], ys[k - 1], v, xs[k - 1], slope, xb,
                           yb);
      }
      if (!batch) {
        write_mess_at(24, 1, -79, "");
        write_mess_at(24, 1, 4, "Angle beta:    " + io::fmt_string("( F8.1 )", r));
      }
      float& yi = ys[static_cast<std::size_t>(i)];
      // yi is a reference, so this replaces the stored value: a linear machine is judged and
      // listed by the magnitude of the force.
      if (rotation != 1) yi = std::hypot(f.fx, f.fy) * factor;
      top = std::max(top, yi);
      const float d = yi - ys[static_cast<std::size_t>(i - 1)];
      bool test = true;
      // The first solved angle becomes the best without a test. As z starts at 0, a negative first
      // value leaves it at 0, and a later angle must then show a positive estimate.
      if (i == 2) {
        best = r;
        z = std::max(z, yi);
        test = false;
      } else if (i == 3) {
        // Widens the ordinate once, so that later curves have headroom before they exceed the
        // plotted range.
        top *= 1.5f;
      } else if (top > 0.0f && !batch && grf::view().graphics_on != 0) {
        model::redraw_pictures();
        model::CurvePlot plot;
        plot.x = std::span<const float>(xs).subspan(1, static_cast<std::size_t>(i));
        plot.y = std::span<const float>(ys).subspan(1, static_cast<std::size_t>(i));
        plot.first = 1;
        plot.last = i;
        plot.x_title = " Angle I vs. Up [Dgr]";
        plot.plot_title = y_title;
        plot.legend = "max. Current[A]:          ";
        plot.xmin = start - 5.0f;
        plot.xmax = beta_end;
        plot.ymin = 0.0f;
        plot.ymax = top;
        model::plot_curves(plot);
      }
      // Besides a higher estimate, the solved value itself must be positive and still rising; a
      // peak fitted on the falling side does not move the best angle.
      if (test && yb > z && yi > 0.0f && d > 0.0f) {
        // Rounded to a tenth of a degree: 43.27 becomes 43.3.
        best = std::round(10.0f * xb) / 10.0f;
        // Happens at most once, when an improvement lies in one of these two ranges: the step goes
        // from 5 to 2.5 degrees for the rest of the scan.
        if (halving && ((xb > -60.0f && xb < -40.0f) || (xb > 30.0f && xb < 60.0f))) {
          step /= 2.0f;
          halving = false;
        }
        // An improvement at index 10 sets the limit to 16; without another one the pass with index
        // 17 is the last.
        limit = i + kAfterBest;
        z = yb;
      }
      // The table lists the scan as solved: each angle once with its own torque (the parabola's
      // estimate only chooses the best angle, and repeats it where two triples agree).
      write_scan_point(unit, r, yi);
      r += step;
      // With beta_end at 360, 365 becomes 5 and passes the angle test again, so there the index
      // limits end the scan.
      if (r > 360.0f) r -= 360.0f;
    } while (r <= beta_end && i <= limit && i <= kLastIndex);
  }

  const ScanOptimum opt = scan_optimum(best, motor, reluctance);
  // The simulation results get the angle before rounding, the run settings the rounded one.
  sim.best_angle = opt.unrounded;
  mc.beta_angle = opt.angle;
  // Removes the last scanned angle from the phases: they return to the reference plus the shift,
  // -90 or -180 for a reluctance rotor.
  for (int w = 1; w <= m; ++w) wdg.phases.at(idx(w)) = ref_phases[idx(w)] + opt.phase_shift;
  io::write_fmt(unit, "( A25, A1, F11.2)", " Optimimal angle I vs Up :", kTab, mc.beta_angle);
}

}  // namespace quelm::calc
