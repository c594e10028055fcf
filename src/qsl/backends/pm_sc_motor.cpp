/*
 * Simulates the sudden short circuit of a lumped d/q machine, reports it as text and curves, and
 * can follow it with a field run at the instant of the highest current. The driver checks the
 * macro parameters, fills the machine record, integrates it and writes the summary line. It then
 * picks the peak point, makes its phase currents the fixed winding currents, and writes and draws
 * the series. Results and settings pass through the shared program state, so guard objects put
 * changed switches back and close the result file on each way out.
 */
#include "qsl/backends/pm_sc_motor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/multi/ldlq_interp.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/regions/superel_state.h"
#include "model/templates/cad_param_table.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr double kSqrt2 = 1.4142135;        // RMS to peak, as the machine data are given
constexpr double kPeakToEff = 1.414;        // the sustained current's divisor
constexpr double kTiny = 1e-10;             // inductances and flux linkages below are none
constexpr double kCurrentFloor = 1e-6;      // d/q currents below are 0
constexpr double kMinSimulTime = 0.01;      // s
constexpr double kStepPerPeriod = 0.001;    // time step: this part of an electrical period
constexpr double kStepPerTimeConstant = 0.001;
constexpr std::size_t kMaxSeriesPoints = 10000;
constexpr double kSeriesLinesPerPeriod = 20.0;
constexpr float kDefaultSpeed = 3000.0f;    // 1/min
constexpr float kDefaultFrequency = 50.0f;  // Hz
constexpr float kMaxRadius = 1e7f;          // mm (10000 m)
constexpr int kGroup = 16, kEntry = 10;
constexpr int kFieldMoveSteps = 49;
constexpr float kFixedCurrents = 6.0f;      // current control of the field run
constexpr float kFieldMaxCurrent = 100.0f;  // %
constexpr int kPhases = 3;
constexpr int kKindWinding = calc::kSrcWinding;
constexpr int kTypeFixed = 20;
constexpr const char* kTitle = "** Characteristics of PM-Motors transient SC **";
constexpr std::size_t kTitleLength = 80;
constexpr const char* kSection = "Transient short circuit";
constexpr const char* kHeadFormat = "( 5(A11,A1))";
constexpr const char* kResultFormat = "( 5(F10.3,A1) )";
constexpr const char* kSeriesFormat = "( F13.6,A1, 5(F13.3,A1) )";
constexpr const char* kTab = "\t";

std::string frame_line() { return "[" + std::string(56, '*'); }

// One phase current of the d/q currents at the rotor angle theta.
double phase_current(double theta, double id, double iq) {
  // At theta = 0 the phase carries id, a quarter turn later -iq. The other two phases use the same
  // formula with the angle moved back by one and two thirds of a turn, so the three currents add
  // up to 0.
  return std::cos(theta) * id - std::sin(theta) * iq;
}

// The status and message of a refused call.
void refuse(int& ierr, std::string& message, int length, std::string_view text) {
  ierr = 1;
  // A negative length would turn into a huge unsigned size, so it counts as 0.
  message = blank_pad(text, static_cast<std::size_t>(std::max(length, 0)));
}

// The result file of the short circuit: the one open when the call came, else a new one that
// this call closes (kept) on every way out.
class ResultFile {
 public:
  ResultFile() = default;
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;
  ~ResultFile() { close(); }

  // False when no file could be opened.
  bool open() {
    io::FileUnits& u = *state().io.file_units;
    // A unit that is already open is used as it stands and is not owned, so `close` leaves it to
    // whoever opened it.
    if (u.result_unit > 0) return true;
    int unit = -1, flag = 0;
    std::string comment;
    calc::open_file_data_di(unit, flag, comment, 0, "BCH", blank_pad(kTitle, kTitleLength));
    if (flag != 0 || unit <= 0) return false;
    // The unit goes into the shared state because `unit` and `close` read it from there. Ownership
    // is taken only after a successful open, so a failed one leaves nothing to close.
    u.result_unit = unit;
    owned_ = true;
    return true;
  }
  int unit() const { return state().io.file_units->result_unit; }
  void close() {
    // The driver closes the file before the field run and the destructor calls this again; the
    // cleared flag makes the second call do nothing.
    if (!owned_) return;
    io::FileUnits& u = *state().io.file_units;
    std::string name;
    int unit = u.result_unit;
    if (unit > 0) io::file_close(unit, name, 1, 0);
    u.result_unit = 0;
    owned_ = false;
  }

 private:
  bool owned_ = false;
};

void write_head(int unit, bool rotating, bool per_mm) {
  const char* torque_unit = per_mm ? "Nm/mm" : "Nm";
  io::write_fmt(unit, "(A)", frame_line());
  io::write_fmt(unit, "(A)", kSection);
  io::write_fmt(unit, "(A)", "");
  io::write_fmt(unit, kHeadFormat, "Speed", kTab, "IKD eff", kTab, "TKD peak", kTab, "IKS", kTab,
                "TKS  peak", kTab);
  io::write_fmt(unit, kHeadFormat, rotating ? "1/min" : "m/s", kTab, "A", kTab, torque_unit, kTab,
                "A", kTab, torque_unit, kTab);
  io::write_fmt(unit, "(A)", "");
}

// Every s-th stored point, about 20 lines per electrical period.
void write_series(int unit, const ShortCircuitSeries& s, double fe) {
  io::write_fmt(unit, "(A)", frame_line());
  io::write_fmt(unit, "(A)", kSection);
  io::write_fmt(unit, "(A)", "");
  io::write_fmt(unit, "(A)", "Time, ia, ib, ic, torque");
  const std::size_t n = s.t.size();
  if (n == 0) return;
  // The stored points are thinned by their number over the wanted lines. One second at 50 Hz with
  // 10000 points wants 1 * 20 * 50 = 1000 lines, so every 10th point is written. A run too short
  // for one line writes every point.
  const double periods = std::round(s.t.back() * kSeriesLinesPerPeriod * fe);
  long step = periods >= 1.0 ? std::lround(static_cast<double>(n) / periods) : 1L;
  step = std::max(step, 1L);
  for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(step))
    io::write_fmt(unit, kSeriesFormat, s.t[i], kTab, s.ia[i], kTab, s.ib[i], kTab, s.ic[i], kTab,
                  s.torque[i], kTab);
}

// The phase currents and the torque over time, when graphics are on.
void draw_series(const ShortCircuitSeries& s) {
  // A curve needs two points, and the early return also keeps `t.back()` and the minimum and
  // maximum iterators below valid on an empty series.
  if (grf::view().graphics_on == 0 || s.t.size() < 2) return;
  model::redraw_pictures();
  std::vector<float> t(s.t.begin(), s.t.end());
  const std::array<const std::vector<double>*, 3> phases = {&s.ia, &s.ib, &s.ic};
  // One range is found over all three phases so that they share a scale; starting from 0 keeps the
  // zero line inside it.
  float lo = 0.0f, hi = 0.0f;
  for (const auto* p : phases)
    for (double v : *p) {
      lo = std::min(lo, static_cast<float>(v));
      hi = std::max(hi, static_cast<float>(v));
    }
  // Currents that are all 0 would give a range of no height, so it is widened to 1.
  if (!(hi > lo)) hi = lo + 1.0f;
  for (std::size_t k = 0; k < phases.size(); ++k) {
    std::vector<float> y(phases[k]->begin(), phases[k]->end());
    model::CurvePlot plot;
    plot.x = t;
    plot.y = y;
    plot.last = static_cast<int>(t.size());
    plot.colour = static_cast<int>(k) + 2;
    plot.x_title = "time [s]";
    plot.plot_title = " ia, ib, ic [A]";
    plot.xmin = 0.0f;
    plot.xmax = t.back();
    plot.ymin = lo;
    plot.ymax = hi;
    plot.layout = 1;
    // The first phase is plotted with the given ranges and the next two are laid over it.
    plot.range_mode = k == 0 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }
  std::vector<float> y(s.torque.begin(), s.torque.end());
  const auto [tmin, tmax] = std::minmax_element(y.begin(), y.end());
  model::CurvePlot plot;
  plot.x = t;
  plot.y = y;
  plot.last = static_cast<int>(t.size());
  plot.colour = 1;
  plot.x_title = "time [s]";
  plot.plot_title = " Torque [Nm]";
  plot.xmin = 0.0f;
  plot.xmax = t.back();
  plot.ymin = *tmin;
  plot.ymax = *tmax > *tmin ? *tmax : *tmin + 1.0f;
  plot.layout = 2;
  model::plot_curves(plot);
}

// The first three windings (winding order) get the peak currents as fixed currents.
void set_peak_currents(const std::array<double, kPhases>& currents) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  int key = 0;
  model::WbFields f;
  for (int n = 0; n < kPhases && n < model::get_numwb(); ++n) {
    // The records are read in sequence: the first read starts at the first winding and the later
    // ones go on from there, so no step may be left out.
    model::read_wb(n == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    if (key <= 0) break;
    const auto at = static_cast<std::size_t>(n);
    const auto current = static_cast<float>(currents[at]);
    t.keys[at] = key;
    t.kind[at] = kKindWinding;
    t.flux_kind[at] = kKindWinding;
    t.flux_key[at] = key;
    t.type_words[at] = kTypeFixed;
    // The instantaneous current is entered as an amplitude with phase 0, both in the table and
    // through `set_wdg_current`, so that the two agree.
    t.amplitude[at] = current;
    t.currents[at] = 0.0f;
    t.phases[at] = 0.0f;
    calc::set_wdg_current(key, current, 0.0f);
  }
}

// The settings the field run changes for itself, put back when it ends.
struct FieldRunSettings {
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe = *state().calc.fe_contr;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // Member initialisers run in order of declaration and before the constructor body. The
  // references above must therefore come first, and these copies hold the old values by the time
  // the body overwrites them.
  int maxit = sc.maxit;
  int permode = sc.permode;
  float b_min = fe.b_min;
  int move_outside = state().model.superel->move_outside;
  int field_loss = mc.field_loss_flag;
  FieldRunSettings() {
    sc.maxit = static_cast<int>(std::lround(fe.num_nonl_it));
    sc.permode = 0;
    mc.field_loss_flag = 0;
    fe.b_min = 0.0f;
    state().model.superel->move_outside = 0;
  }
  FieldRunSettings(const FieldRunSettings&) = delete;
  FieldRunSettings& operator=(const FieldRunSettings&) = delete;
  ~FieldRunSettings() {
    sc.maxit = maxit;
    sc.permode = permode;
    fe.b_min = b_min;
    state().model.superel->move_outside = move_outside;
    mc.field_loss_flag = field_loss;
  }
};

// The iron-loss switch, off for the whole call.
struct LossSwitchOff {
  std::int32_t& flag = state().model.fe_loss->loss_flag;
  // Read after the reference is bound and before the body clears the flag, so this order of
  // members must stay.
  std::int32_t kept = flag;
  LossSwitchOff() { flag = 0; }
  LossSwitchOff(const LossSwitchOff&) = delete;
  LossSwitchOff& operator=(const LossSwitchOff&) = delete;
  ~LossSwitchOff() { flag = kept; }
};

}  // namespace

// Advances the d and q flux linkages in fixed steps, turns them back into currents at each step
// and collects the phase currents, the torque and the peaks. It divides by the frequency and by
// both inductances, so the caller must see that these are above 0.
ShortCircuitSeries simulate_short_circuit(const ShortCircuitMachine& m) {
  ShortCircuitSeries s;
  const double omega = m.omega;
  const double fe = omega / kTwoPiDouble;
  const double r = m.resistance;
  double ld = m.ld, lq = m.lq, psi = m.psi;
  double dt = kStepPerPeriod / fe;
  // The step must also resolve the shorter electrical time constant. At 50 Hz the period alone
  // gives 2e-5 s; with 0.1 ohm and 1 mH the constant is 0.01 s and lowers the step to 1e-5 s.
  // Without resistance there is no such constant and the division is left out.
  if (r != 0.0) {
    const double ta = std::fabs(ld / r), tb = std::fabs(lq / r);
    double tc = std::min(ta, tb);
    // A smaller constant of 0 would make the step 0, so the larger one is taken instead.
    if (tc == 0.0) tc = std::max(ta, tb);
    if (tc > 0.0) dt = std::min(dt, kStepPerTimeConstant * tc);
  }
  s.dt = dt;
  const double simul = std::max(m.simul_time, kMinSimulTime);
  // The smallest interval that keeps the series within its limit. One second in steps of 2e-5 s is
  // 50000 steps: an interval of 4 would give 12500 points, 5 gives 10000.
  int k = 1;
  while (std::round(simul / (k * dt)) > static_cast<double>(kMaxSeriesPoints)) ++k;
  s.store_every = k;
  const long steps = std::lround(simul / dt);

  double id = m.current * std::sin(m.beta), iq = m.current * std::cos(m.beta);
  double ud0 = 0.0, uq0 = 0.0;
  // These voltages make both flux derivatives 0 at the initial currents, so the machine stays in
  // its steady state. Otherwise both voltages remain 0, which is the short circuit.
  if (m.initial > 2) {
    ud0 = r * id - omega * lq * iq;
    uq0 = omega * (ld * id + psi) + r * iq;
  }
  double pd = 0.0, pq = 0.0;
  bool stored = false;
  const double sustained_from = 3.0 * m.period;
  s.t.reserve(std::min<std::size_t>(kMaxSeriesPoints, static_cast<std::size_t>(steps / k + 1)));
  // d psi_d / dt = u_d - R i_d + omega psi_q, d psi_q / dt = u_q - R i_q - omega psi_d: each
  // step adds half a step of the derivative at its start and half of the one that ended the
  // step before (0 before the first step).
  for (long i = 0; i <= steps; ++i) {
    // The time is formed from the step number rather than summed up, so rounding errors do not
    // accumulate over a long run.
    const double t = static_cast<double>(i) * dt;
    const double theta = std::fmod(omega * t, kTwoPiDouble);
    // The table takes an RMS current and an angle in degrees from the q axis, hence the
    // conversions and the order of the `atan2` arguments. It must be read before the linkages are
    // formed, as these use the new Ld, Lq and psi.
    if (m.table) {
      const double amp = std::hypot(id, iq) / kSqrt2;
      m.table(amp, std::atan2(id, iq) * kRadToDeg, ld, lq, psi);
    }
    const double psid = ld * id + psi;
    const double psid1 = psid + (omega * lq * iq + ud0 - r * id + pd) * dt / 2.0;
    double id1 = (psid1 - psi) / ld;
    // From no load with psi = 1 Vs, omega = 314 and a step of 2e-5 s, the first step gives psi_q =
    // -314 * 1e-5 = -0.00314 Vs. With Lq = 0.01 H that is iq = -0.314 A.
    const double psiq1 = lq * iq + (uq0 - r * iq - omega * psid + pq) * dt / 2.0;
    double iq1 = psiq1 / lq;
    if (std::fabs(id1) < kCurrentFloor) id1 = 0.0;
    if (std::fabs(iq1) < kCurrentFloor) iq1 = 0.0;
    const double ia = phase_current(theta, id1, iq1);
    const double ib = phase_current(theta - kTwoPiDouble / 3.0, id1, iq1);
    const double ic = phase_current(theta - 2.0 * kTwoPiDouble / 3.0, id1, iq1);
    const double torque = 1.5 * m.pole_pairs * (psid1 * iq1 - psiq1 * id1);
    // The derivatives are taken with the new currents and linkages and serve as the second half
    // step of the next pass, so they must be set before the currents are handed on.
    pd = ud0 - r * id1 + omega * psiq1;
    pq = uq0 - r * iq1 - omega * psid1;
    id = id1;
    iq = iq1;
    // Taken at every step, so a current peak between two stored points still counts, whereas the
    // torque peak looks at stored points only.
    s.iks = std::max({s.iks, std::fabs(ia), std::fabs(ib), std::fabs(ic)});

    // The first point holds the latest values until the first store fixes it.
    const bool store = i > 0 && i % k == 0;
    // With an interval of 5, step 0 creates the first point, steps 1 to 5 overwrite it, and step
    // 10 adds the second. The series therefore begins at 5 dt, not at 0.
    if (!stored || store) {
      // The currents and derivatives of this step are already updated, so a full series drops only
      // the point and the values taken from stored points.
      if (stored && s.t.size() >= kMaxSeriesPoints) continue;
      if (s.t.empty() || stored) {
        s.t.push_back(t);
        s.ia.push_back(ia);
        s.ib.push_back(ib);
        s.ic.push_back(ic);
        s.torque.push_back(torque);
      } else {
        s.t.back() = t;
        s.ia.back() = ia;
        s.ib.back() = ib;
        s.ic.back() = ic;
        s.torque.back() = torque;
      }
      if (store) {
        stored = true;
        s.tks = std::max(s.tks, std::fabs(torque));
        // A simulated time of three mechanical periods or less never gets here, and both sustained
        // values stay 0.
        if (t > sustained_from) {
          s.ikd_eff = std::max({s.ikd_eff, std::fabs(ia), std::fabs(ib), std::fabs(ic)});
          s.tkd = std::max(s.tkd, std::fabs(torque));
        }
      }
    }
  }
  // A run too short for a store keeps its one point.
  if (!stored && !s.torque.empty()) s.tks = std::fabs(s.torque.back());
  s.ikd_eff /= kPeakToEff;
  return s;
}

std::size_t peak_current_point(const ShortCircuitSeries& s) {
  const std::size_t n = s.t.size();
  // An empty series also gives 0, so the caller has to test for it before using the index.
  if (n == 0) return 0;
  double lo = s.ia[0], hi = s.ia[0];
  for (std::size_t i = 0; i < n; ++i) {
    lo = std::min({lo, s.ia[i], s.ib[i], s.ic[i]});
    hi = std::max({hi, s.ia[i], s.ib[i], s.ic[i]});
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // With extremes of -120 and 100 A the negative one decides, and the last point with a phase at
    // -120 A is taken. Equal magnitudes also go to the negative side. The comparisons can be exact
    // because the limits are copies of these same values.
    const bool reaches = hi <= std::fabs(lo)
                             ? (s.ia[i] <= lo || s.ib[i] <= lo || s.ic[i] <= lo)
                             : (s.ia[i] >= hi || s.ib[i] >= hi || s.ic[i] >= hi);
    if (reaches) at = i;
  }
  return at;
}

// The parameter numbers in the header count from 1 while the array counts from 0, so the iron
// length, number 7, is `par[6]`. Some entries are corrected on the way, and the caller gets them
// back.
void pm_sc_motor(int& group, int& entry, model::TplPar& par, const std::string& file, int& ierr,
                 std::string& message, int message_len) {
  ierr = 0;
  message = blank_pad("", static_cast<std::size_t>(std::max(message_len, 0)));
  group = kGroup;
  entry = kEntry;
  // Set up before the first check, so that a refused call restores the switch too.
  LossSwitchOff losses_off;
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const bool rotating = control().coord_system == kCoordPolar;

  // The lumped machine (iron length l in mm).
  const double l = par[6] < 0.01f ? 1.0 : static_cast<double>(par[6]);
  // Only the iron part grows with the length; the end-winding and external inductances are whole
  // values. With 1e-4 H/mm, 100 mm and 1 mH of end winding, Ld is 0.011 H.
  const double ld = par[1] * l + par[3] + par[4];
  const double lq = par[2] * l + par[3] + par[4];
  // Checked before the result file is opened, and it keeps the simulation from dividing by 0.
  if (ld < kTiny || lq < kTiny)
    return refuse(ierr, message, message_len, " Ld or Lq not defined (below 1e-10 H) ");
  float f = 0.0f;
  if (rotating) {
    // This is the mechanical frequency: 3000 1/min gives 50 Hz. The pole pairs enter later, in
    // omega. A speed of 0 or below is replaced by the default, so the period formed from it stays
    // finite and positive.
    f = par[9] / 60.0f;
    if (f < 1e-6f) {
      par[9] = kDefaultSpeed;
      f = kDefaultFrequency;
    }
  } else {
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(mp.move_period > 0.0f))
      return refuse(ierr, message, message_len, " 2xpole-with in [mm] not defined ");
    // The speed in m/s over the movement period in mm; a standing machine runs at 1 m/s and
    // 1 Hz.
    f = par[9] * 1000.0f / mp.move_period;
    if (f < 1e-6f) {
      par[9] = 1.0f;
      f = 1.0f;
    }
  }
  const int pole_pairs = par[10] < 1.0f ? 0 : static_cast<int>(std::lround(par[10]));
  if (pole_pairs < 1)
    return refuse(ierr, message, message_len, " Number of pole pairs not defined ");

  ResultFile result;
  if (!result.open())
    return refuse(ierr, message, message_len, " The result file could not be opened ");
  const int unit = result.unit();
  write_head(unit, rotating, mp.arm_length == 1.0f);

  mp.arm_length = static_cast<float>(l);
  mc.shape_phase = par[8];
  // A missing count is taken as one winding, since the peak currents are divided by it.
  const float par_wdgs = par[15] < 1.0f ? 1.0f : par[15];
  ShortCircuitMachine m;
  m.resistance = par[0];
  m.ld = ld;
  m.lq = lq;
  double psi = par[5] * kSqrt2 * l;
  // The parameter is cleared together with the value, so the macro table shows the magnet flux
  // that was really used.
  if (psi < kTiny) {
    psi = 0.0;
    par[5] = 0.0f;
  }
  m.psi = psi;
  // An initial condition below 2 starts without current. From 2 on the load current flows
  // beforehand, and above 2 its voltages stay applied as well.
  m.current = par[12] < 2.0f ? 0.0 : par[7] * kSqrt2;
  m.beta = par[8] * kDegToRad;
  m.pole_pairs = pole_pairs;
  m.omega = kTwoPiDouble * f * pole_pairs;
  m.period = 1.0 / f;
  m.simul_time = par[13];
  m.initial = static_cast<int>(std::lround(par[12]));
  if (mc.n_beta > 1) {
    const int n_beta = mc.n_beta;
    const double extra = static_cast<double>(par[3]) + par[4];
    // Everything is captured by value, so the function does not depend on the locals or on later
    // changes to the control data. It scales the table values with the length as the lumped data
    // above are scaled, and returns the flux linkage as a peak value.
    m.table = [n_beta, l, extra](double current, double beta, double& d, double& q, double& p) {
      float fd = 0.0f, fq = 0.0f, fp = 0.0f;
      calc::interp_ldlq_table(static_cast<float>(current), static_cast<float>(beta), fd, fq, fp,
                              1.0f, n_beta);
      d = fd * l + extra;
      q = fq * l + extra;
      p = fp * kSqrt2 * l;
    };
  }
  const ShortCircuitSeries s = simulate_short_circuit(m);
  io::write_fmt(unit, kResultFormat, par[9], kTab, s.ikd_eff, kTab, s.tkd, kTab, s.iks, kTab,
                s.tks, kTab);

  // The instant of the highest current: its phase currents become the windings' currents.
  const std::size_t at = peak_current_point(s);
  std::array<double, kPhases> peak{};
  // The simulated currents belong to a whole phase: 600 A over 2 parallel windings puts 300 A into
  // each. An empty series leaves the zeros.
  if (!s.t.empty()) peak = {s.ia[at] / par_wdgs, s.ib[at] / par_wdgs, s.ic[at] / par_wdgs};
  if (model::get_numwb() == 0)
    return refuse(ierr, message, message_len, " windings not defined ");
  set_peak_currents(peak);

  write_series(unit, s, m.omega / kTwoPiDouble);
  calc::write_winding_currents(unit, " Peak winding currents ", static_cast<float>(peak[0]),
                         static_cast<float>(peak[1]), static_cast<float>(peak[2]));
  draw_series(s);

  // The macro's values, with the air-gap radius the field run takes.
  float radius = par[14] < 0.0f || par[14] > kMaxRadius ? 0.0f : par[14];
  if (radius == 0.0f && rotating) radius = mp.fc_radius * 1000.0f;
  par[14] = radius;
  {
    // Stored only now, when the speed, flux linkage and radius have their final values.
    model::CadParamTable& table = *state().model.cad_params;
    const std::size_t cell = model::CadParamTable::cell(kGroup, kEntry);
    for (std::size_t i = 0; i < par.size(); ++i) table.value[i][cell] = par[i];
  }

  // The field run at the peak instant.
  const bool batch = control().batch_mode != 0;
  // A batch run has nobody to answer, so 0 ends the call there with the results already written.
  // At a terminal both questions start from No, and any other value goes straight to the field
  // run.
  if (par[17] == 0.0f) {
    if (batch) return;
    int answer = kAnswerNo;
    choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) model::hardcopy_menu();
    answer = kAnswerNo;
    choice_dialog(" FE-Simulation ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer != kAnswerYes) return;
  }
  // The field run writes its own result file.
  result.close();
  model::draw_model();
  FastMultiInput in;
  in.move_action = rotating ? 0 : 1;
  in.arm_length = static_cast<float>(l);
  in.pole_pairs = static_cast<float>(pole_pairs);
  in.model_poles = static_cast<float>(mp.npols_gen);
  in.radius1 = rotating ? radius : 0.0f;
  in.find_radius = true;
  in.current = static_cast<float>(par[7] * kSqrt2);
  in.current_angle = par[8];
  in.parallel = par_wdgs;
  in.cur_control = kFixedCurrents;
  in.max_current = kFieldMaxCurrent;
  in.current_steps = 1.0f;
  // One electrical period in mechanical degrees: 4 pole pairs give 90.
  in.range_phi = 360.0f / static_cast<float>(pole_pairs);
  in.phi_start = 0.0f;
  in.speed = par[9];
  in.move_steps = kFieldMoveSteps;
  in.poc_file = std::string(trimmed(file));
  in.result_blocks = true;
  int status = 0;
  std::string text;
  {
    // The inner block ends the changed settings right after the run, before anything is drawn
    // again or returned.
    FieldRunSettings settings;
    fast_multi(in, status, text);
  }
  group = kGroup;
  entry = kEntry;
  model::redraw_pictures();
  model::draw_model();
  if (status == 0) {
    // After a successful run the radius held by the machine data replaces the one passed in, both
    // for the caller and in the macro table.
    if (rotating && mp.fc_radius > 0.0f) {
      par[14] = mp.fc_radius * 1000.0f;
      state().model.cad_params->value[14][model::CadParamTable::cell(kGroup, kEntry)] = par[14];
    }
    return;
  }
  // The lumped results stay; the field run's failure is told, not passed on.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  const std::string warning = " Field run at the peak currents failed:" + std::string(trimmed(text));
  // Cut first and then padded, so the message has exactly the caller's length whatever the size of
  // the text.
  message = blank_pad(first_chars(warning, static_cast<std::size_t>(std::max(message_len, 0))),
                      static_cast<std::size_t>(std::max(message_len, 0)));
  if (batch) qsl_warning_f(trimmed(warning));
  else write_mess(trimmed(warning));
}

}  // namespace quelm::qsl
