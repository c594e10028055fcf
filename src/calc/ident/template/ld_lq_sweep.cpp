/*
 * Solves the machine over a grid of rotor positions, current angles and currents and derives its
 * inductances, couplings and excitation currents. calc_ld_lq runs one SweepRun: it turns the rotor
 * to a position, calls grid_point for the angles and currents there, and puts the rotor back.
 * store keeps the single values and adds them to sums, from which finish forms the means over the
 * positions for the report and the m-files. The steps of a point share the solver controls, the
 * magnet state and the air-gap ring, so their order matters. The free functions choose the grid
 * and the zero angle of the rotor.
 */
#include "calc/ident/template/ld_lq_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/maxwell_force.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_result_table.h"
#include "calc/ident/template/ldlq_m_files.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_relations.h"
#include "model/db/db_nodes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"

namespace quelm::calc {

namespace ld_lq_sweep_detail {

// A current component below this share of the amplitude gives no inductance.
constexpr double kShareLimit = 1e-4;
// Harmonic amplitudes and field fundamentals at or below this are not used.
constexpr float kFieldFloor = 1e-16f;
// The torque formula of the excitation current needs a larger denominator than this.
constexpr double kTorqueDenFloor = 1e-15;
// Value of the position-loop control word while the sweep turns the rotor.
constexpr std::int32_t kSweepRotationFlag = 2;
// Where the progress text stands on the mask screen.
constexpr int kProgressRow = 24;
constexpr int kProgressColumn = 75;
// Orders of the air-gap analyses in mechanical orders.
constexpr int kMechOrders = kSweepMaxHarmonics;
constexpr double kHalfPiDbl = kPiDouble / 2.0;

// Plain ASCII headers: the angle columns (degrees) are marked "[]".
constexpr const char* kOwiHeader =
    "   N     I / [A]      rho / []     beta / []   L_hd/[H/mm]   L_hq/[H/mm]   M_hd/[H/mm]   "
    "M_hq/[H/mm]   ";
constexpr const char* kOw2Header =
    "   N     I / [A]      rho / []     beta / []    B_nud [T]     phi_nud []   B_nuq [T]     "
    "phi_nuq []   B_nur [T]     phi_nur []  ";
constexpr const char* kIlmHeaderStart = "     I / [A]   rho / []     beta / []   ";

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int nint(double v) { return static_cast<int>(std::lround(v)); }

bool whole_number(float v) { return v == std::trunc(v); }

float deg(double rad) { return static_cast<float>(rad_to_deg_dbl(rad)); }

// The fundamental of a field along the air-gap ring (electrical order 1, absolute phase).
struct Fundamental {
  float amp = 0.0f, phase = 0.0f;
};

// The air-gap harmonics of a field in mechanical orders: entry N - 1 holds order N.
struct MechTable {
  std::vector<float> amp, phase;
  // Orders outside the table count as amplitude and phase 0, so callers may ask for more orders
  // than the analysis delivered, or for a table that was not filled.
  float value(int order, bool phase_wanted) const {
    const std::vector<float>& v = phase_wanted ? phase : amp;
    const auto u = static_cast<std::size_t>(order - 1);
    return order >= 1 && u < v.size() ? v[u] : 0.0f;
  }
};

// The results of one grid point at one rotor position.
struct PointValues {
  float ld = 0, lq = 0, lhd = 0, lhq = 0, md = 0, mq = 0, mhd = 0, mhq = 0, ie = 0, ieq = 0;
  float ld_app = 0, lq_app = 0;
  float torque = 0, id = 0, iq = 0;  // the excitation current from the torque
  float bp_length = 0, bp_angle = 0;  // this position's share of the fundamental vector
};

// The sums over the rotor positions of one (beta, current).
struct PointSums {
  double ld = 0, lq = 0, lhd = 0, lhq = 0, m = 0, mh = 0, ie = 0, ieq = 0, ld_app = 0,
         lq_app = 0, torque = 0;
  // Not sums: they depend on the current and its angle alone, so the value of the last position
  // stands for the others.
  float id = 0, iq = 0;
  float bp_radius = 0, bp_angle = 0;
  bool bp_started = false;
};

// State of one sweep. It holds references to the settings and the result, which must outlive it,
// and works directly on the solver controls and the model of the program state.
class SweepRun {
 public:
  SweepRun(const LdLqSweepSettings& s, LdLqSweep& out)
      : s_(s), out_(out), mp_(*state().base.machine), sc_(*state().calc.solver) {}
  int run();

 private:
  int solve();
  int linear_solve();
  float scaled(double psi, double part, double amplitude) const;
  int psi_dq(float rho, float& psi_d, float& psi_q);
  int build_ring();
  Fundamental fundamental();
  MechTable mech_table();
  int impose_harmonic(const MechTable& table, int order, float& psi_d, float& psi_q);
  int grid_point(int l, int j, int k, float rho, float beta, float current);
  int main_inductances(float rho, float beta, float current, float solve_current,
                       PointValues& v);
  int inductance_matrix(float rho, float beta, float current);
  int excitation_current(float rho, float beta, float current, float factor, PointValues& v);
  void write_owi_row(int order, float current, float rho, float beta, const PointValues& v);
  void progress();
  void open_files();
  void close_files();
  // The factor table of a fundamental-wave stator: false (said) when the model has one and
  // its file is refused.
  bool read_gws_factors();
  void header_and_rho0();
  void store(int l, int j, int k, const PointValues& v);
  void finish(int nbeta);

  const LdLqSweepSettings& s_;
  LdLqSweep& out_;
  const MachineParam& mp_;
  SolverControl& sc_;
  int p_ = 1;
  double npols_ = 2.0;
  int slots_ = 0;
  int lh_method_ = kLhHarmonics;
  int ie_method_ = kIeFundamental;
  int n_cs_ = 0;
  int owi_ = 0, ow2_ = 0, ilm_ = 0;
  bool gws_usable_ = false;
  // Applied in finish to the mean inductances and couplings; the tables per rotor position keep
  // the unscaled values.
  float length_factor_ = 1.0f;
  float rho0_ = 0.0f;
  // Kept solver controls.
  int kept_nonlin_ = 0;
  std::int32_t kept_maxit_ = 0, kept_permode_ = 0;
  // The torque path and the rotor.
  std::vector<float> path_x_, path_y_;
  IdentRotor rotor_;
  // The air-gap ring of the present rotor position: keys, its mechanical angles from 0, and
  // the angle of its first node.
  int ring_n_ = 0;
  std::vector<std::int32_t> ring_;
  std::vector<float> ring_angles_;
  float ring_offset_ = 0.0f;
  std::vector<std::int32_t> saved_codes_;
  // The fields of the point: d- and q-axis unit currents, the magnets.
  MechTable d_tab_, q_tab_, r_tab_;
  Fundamental d1_, q1_, r1_;
  // Passed to switch_magnets when the magnets go off and again when they come back on, so it
  // belongs to one mesh and one magnetisation and is emptied when either changes.
  MagnetSave magnets_;
  MagnetSave initial_magnets_;  // the magnet sweep's full magnetisation
  EleReluctSave reluct_;
  bool reluct_saved_ = false;
  std::vector<std::int32_t> keys_;  // the stator windings (the winding helpers take a vector)
  std::vector<PointValues> first_beta_;  // per current: the points at the first angle
  std::vector<PointSums> sums_;          // per (beta, current), beta fastest
  int counter_ = 1, total_ = 1;
};

int SweepRun::solve() { return calc_field_mag().code; }

// Leaves the iteration limit at 1 for the solves that follow; grid_point sets the kept limit again
// before the next nonlinear working point.
int SweepRun::linear_solve() {
  sc_.maxit = 1;
  return solve();
}

// Inductance of the whole machine from a linkage of the modelled poles. With p = 2, one pole in
// the model, psi = 0.002 and part = 0.5 the result is 0.002 / 0.5 * 4 / 1 * 0.001 = 1.6e-5 H/mm. A
// component of at most 1e-4 of the amplitude gives 0, because dividing by it would only magnify
// numerical noise.
float SweepRun::scaled(double psi, double part, double amplitude) const {
  if (amplitude == 0.0 || std::fabs(part / amplitude) <= kShareLimit) return 0.0f;
  return static_cast<float>(psi / part * 2.0 * p_ / npols_ * 0.001);
}

// Reads the linkages of the latest solution, so it must follow the solve it belongs to. A failure
// is shown here and the status handed on; callers need not show it again.
int SweepRun::psi_dq(float rho, float& psi_d, float& psi_q) {
  std::string message;
  const int status = calc_psi_dq(psi_d, psi_q, keys_, s_.wdg_axes, rho0_, rho, message);
  if (status != 0) write_mess(message);
  return status;
}

// The ring of the inner-side nodes at the force-path radius, anew for the present mesh.
int SweepRun::build_ring() {
  // Emptying the keys first keeps nodes of an earlier mesh out of the ring. Status 1 or a ring
  // without nodes counts as failure, which ends the sweep in grid_point.
  ring_n_ = 0;
  ring_.clear();
  int m = 1;
  float mean = 0.0f;
  std::vector<float> amp, phase;
  if (get_airgap_harmonics(mp_.fc_radius, ring_n_, ring_, m, mean, amp, phase) == 1) return 1;
  // The analysis counts the points it added to close the curve: the ring is the keys.
  ring_n_ = static_cast<int>(ring_.size());
  return ring_n_ > 0 ? 0 : 1;
}

// Analyses the field of the latest solution on the existing ring. The call gets copies of the
// count and the keys, since it may extend them to close the curve and ring_ has to stay as built.
Fundamental SweepRun::fundamental() {
  Fundamental f;
  if (ring_n_ <= 0) return f;
  int n = ring_n_, m = 1;
  float mean = 0.0f;
  std::vector<float> amp, phase;
  std::vector<std::int32_t> keys = ring_;
  // The ring's nodes were found when it was built; without flux density the fundamental is 0.
  (void)get_airgap_harmonics(mp_.fc_radius, n, keys, m, mean, amp, phase);
  if (!amp.empty()) f = {amp.front(), phase.front()};
  return f;
}

// Besides the table this renews ring_angles_ and ring_offset_, which impose_harmonic needs to
// place a harmonic on the nodes. It therefore has to run after build_ring and before the first
// harmonic is imposed.
MechTable SweepRun::mech_table() {
  MechTable t;
  if (ring_n_ <= 0) return t;
  int n = ring_n_, m = kMechOrders;
  float mean = 0.0f;
  std::vector<float> potentials;
  std::vector<std::int32_t> keys = ring_;
  // The ring's nodes were found when it was built; without flux density the table is 0.
  (void)calc_airgap_harmonics_mech(mp_.fc_radius, n, keys, m, mean, t.amp, t.phase, ring_angles_,
                                   potentials, ring_offset_);
  // Drops the points added to close the curve, so that the angles do not outnumber the keys of the
  // ring.
  ring_angles_.resize(std::min(ring_angles_.size(), static_cast<std::size_t>(ring_n_)));
  return t;
}

// The harmonic of mechanical order `order` of `table` alone on the ring, the magnets on and
// the currents 0: the flux linkages it gives the windings. Status 0, or -1 when the harmonic
// is too small or beyond what the ring takes (nothing solved).
int SweepRun::impose_harmonic(const MechTable& table, int order, float& psi_d, float& psi_q) {
  // The linkages are only cleared here. After status 0 the caller reads them from the solution
  // with psi_dq.
  psi_d = psi_q = 0.0f;
  const float amp = table.value(order, false);
  if (amp <= kFieldFloor || order > kMaxFrozenHarmonics || ring_.size() < 2) return -1;
  // The lower orders stay 0, so the one wanted order acts alone: order 3 gives the amplitudes 0,
  // 0, amp.
  std::vector<float> amps(static_cast<std::size_t>(order), 0.0f), phases(amps.size(), 0.0f);
  amps.back() = amp;
  // The ring's angles start at its first node: the phase moves by the order's share of it.
  phases.back() = table.value(order, true) - static_cast<float>(order) * ring_offset_;
  freeze_airgap_harmonics(ring_, order, amps, phases, ring_angles_, RingAngles::Mechanical,
                          saved_codes_, s_.unit);
  const int status = linear_solve();
  // Comes before the status is looked at, so the frozen potentials are released from the ring
  // nodes after a failed solve as well.
  rest_node_constraints(ring_, saved_codes_);
  if (status != 0) return status;
  return 0;
}

void SweepRun::write_owi_row(int order, float current, float rho, float beta,
                             const PointValues& v) {
  if (owi_ <= 0) return;
  io::write_fmt(owi_, "(I5,7E14.5)", order, current, deg(rho), beta, v.lhd, v.lhq, v.mhd, v.mhq);
}

// The counter starts at 1 and the total includes one extra step, so the first display is already
// above 0 and the last solved point reaches 100 %.
void SweepRun::progress() {
  const int percent = nint(100.0 * counter_ / std::max(total_, 1));
  write_mess_at(kProgressRow, kProgressColumn, 0, io::fmt_string("(A,I3,A)", "[", percent, "%]"));
}

// A file that could not be opened does not stop the sweep: rows are written only to units above 0.
// keys_ must be set before, as the heading of ILM depends on the number of windings.
void SweepRun::open_files() {
  io::file_open(io::file_name_curdir("OWI"), io::kFormText, io::kModeNew, owi_);
  io::file_open(io::file_name_curdir("OW2"), io::kFormText, io::kModeNew, ow2_);
  io::file_open(io::file_name_curdir("ILM"), io::kFormText, io::kModeNew, ilm_);
  if (owi_ > 0) io::write_fmt(owi_, "(A)", kOwiHeader);
  if (ilm_ > 0) io::write_fmt(ilm_, "(A)", ld_lq_ilm_header(static_cast<int>(keys_.size())));
}

void SweepRun::close_files() {
  for (int* unit : {&owi_, &ow2_, &ilm_}) {
    if (*unit > 0) io::file_close_keep(*unit);
    *unit = 0;
  }
}

bool SweepRun::read_gws_factors() {
  // Three outcomes: a refused table returns false and ends the run, a model without a usable table
  // continues with factor 1, and a table with rows supplies the first value of its first row.
  gws_usable_ = false;
  length_factor_ = 1.0f;
  GwsTable gws;
  std::string refusal;
  const bool read = read_model_gws_table(gws, refusal);
  if (!refusal.empty()) {
    // The factors of the fundamental-wave stator would be taken as 1 without a word. The
    // refusal is the failure of the run that stops here.
    write_mess(refusal);
    note_told_failure(refusal);
    return false;
  }
  gws_usable_ = read && !gws.rows.empty();
  if (gws_usable_) length_factor_ = gws.rows.front()[0];
  return true;
}

void SweepRun::header_and_rho0() {
  std::vector<std::int32_t> subregions;
  const int first_srs = keys_.empty() ? 0 : model::get_wb_sr(keys_.front(), subregions);
  // Coil sides of the first winding per modelled pole, by integer division: 12 over 4 poles give
  // 3. It enters the linkage of the fundamental method as a factor.
  n_cs_ = mp_.npols_gen > 0 ? first_srs / mp_.npols_gen : 0;
  put_report_fmt(s_.unit, "(/,A)", "***** LD-LQ-Simulation *****");
  put_report_fmt(s_.unit, "(A,I3)", "Anzahl Spulenseiten pro Pol:", n_cs_);
  const float centre = gws_usable_ ? 0.0f : calc_wdg_centre_angles(keys_);
  const float axis = s_.wdg_axes.empty() ? 0.0f : s_.wdg_axes.front();
  rho0_ = ld_lq_rho0(centre, axis, s_.phi_d, slots_, s_.n_el, s_.nrho, s_.between_flag == 1,
                     gws_usable_, s_.unit);
}

void SweepRun::store(int l, int j, int k, const PointValues& v) {
  IdentLayerTables& t = out_.layers;
  t.at(kLayerLd, l, j, k) = v.ld;
  t.at(kLayerLq, l, j, k) = v.lq;
  t.at(kLayerLhd, l, j, k) = v.lhd;
  t.at(kLayerLhq, l, j, k) = v.lhq;
  t.at(kLayerMd, l, j, k) = v.md;
  t.at(kLayerMq, l, j, k) = v.mq;
  t.at(kLayerMhd, l, j, k) = v.mhd;
  t.at(kLayerMhq, l, j, k) = v.mhq;
  t.at(kLayerIe, l, j, k) = v.ie;
  t.at(kLayerIeq, l, j, k) = v.ieq;
  // The current angle runs fastest, as finish expects: with 3 angles, angle 2 at current 3 is
  // entry 2 * 3 + 1 = 7. size_for must have set n_beta before.
  PointSums& sum = sums_[static_cast<std::size_t>((k - 1) * t.n_beta + (j - 1))];
  sum.ld += v.ld;
  sum.lq += v.lq;
  sum.lhd += v.lhd;
  sum.lhq += v.lhq;
  // Both directions of the coupling go into one sum, which finish halves again.
  sum.m += v.md + v.mq;
  sum.mh += v.mhd + v.mhq;
  sum.ie += v.ie;
  sum.ieq += v.ieq;
  sum.ld_app += v.ld_app;
  sum.lq_app += v.lq_app;
  sum.torque += v.torque;
  sum.id = v.id;
  sum.iq = v.iq;
  // The shares were already divided by the number of positions, so their vector sum is the mean
  // vector. The first one is copied, as there is nothing yet to add it to.
  if (!sum.bp_started) {
    sum.bp_radius = v.bp_length;
    sum.bp_angle = v.bp_angle;
    sum.bp_started = true;
  } else {
    model::add_polar(sum.bp_radius, sum.bp_angle, sum.bp_radius, sum.bp_angle, v.bp_length,
                     v.bp_angle);
  }
}

int SweepRun::main_inductances(float rho, float beta, float current, float solve_current,
                               PointValues& v) {
  // In separate mode the d and q fields come from unit currents, so the linkages must be divided
  // by 1 and not by the current of the point.
  const double dq_current = s_.dq_mode == kDqSeparate ? 1.0 : solve_current;
  double id = 0.0, iq = 0.0;
  if (lh_method_ == kLhFundamental) {
    float turns = 0.0f, factor = 0.0f, per_pole = 0.0f;
    std::string message;
    if (get_wdg_turns(keys_.front(), turns, message) != 0) {
      write_mess(message);
      return kIdentUndefined;
    }
    calc_wdg_factor(keys_.front(), factor, per_pole);
    // The fundamentals are flux densities at the ring's radius: its flux per pole there.
    const double r0 = airgap_ring_radius(ring_);
    // The fundamental's flux linkage of the first winding in the rotor frame.
    auto linkage = [&](const Fundamental& f, double& pd, double& pq) {
      const double flux = f.amp * r0 / p_;
      // The phase is taken from the zero angle of the rotor, and the next lines turn the vector by
      // -rho into the rotor frame. At rho = 90 degrees pd becomes q1 and pq becomes -d1, both
      // times the winding factor.
      const double alpha = f.phase - rho0_;
      const double d1 = std::cos(alpha) * flux * turns * n_cs_;
      const double q1 = std::sin(alpha) * flux * turns * n_cs_;
      pd = (std::cos(rho) * d1 + std::sin(rho) * q1) * factor;
      pq = (std::cos(rho) * q1 - std::sin(rho) * d1) * factor;
    };
    double pd = 0.0, pq = 0.0;
    if (s_.dq_mode == kDqSeparate) {
      linkage(d1_, pd, pq);
      // A current angle of 90 degrees puts the unit current on the d axis, the angle 0 further
      // down puts it on the q axis. The linkage along the current's own axis gives the main
      // inductance, the one across it the coupling.
      calc_dq_parts(1.0, kHalfPiDbl, id, iq);
      v.lhd = scaled(pd, id, 1.0);
      v.mhd = scaled(pq, id, 1.0);
      linkage(q1_, pd, pq);
      calc_dq_parts(1.0, 0.0, id, iq);
      v.lhq = scaled(pq, iq, 1.0);
      v.mhq = scaled(pd, iq, 1.0);
    } else {
      linkage(d1_, pd, pq);
      const double b = s_.dq_mode == kDqDiagonal ? kPiDouble / 4.0 : deg_to_rad_dbl(beta);
      calc_dq_parts(dq_current, b, id, iq);
      v.lhd = scaled(pd, id, dq_current);
      v.lhq = scaled(pq, iq, dq_current);
    }
    // This method knows the fundamental alone, so the rows differ only in the order number.
    for (int order = s_.n_harm; order >= 1; --order) write_owi_row(order, current, rho, beta, v);
    return 0;
  }

  // Each harmonic alone on the ring; the point keeps the values of the fundamental.
  PointValues fundamental_values;
  for (int order = std::min(s_.n_harm, kSweepMaxHarmonics); order >= 1; --order) {
    PointValues h;
    std::vector<std::int32_t> keys;
    // Set up anew for each order, because the magnets are switched off again at the end of the
    // round.
    zero_wdg_currents(keys);
    switch_magnets(kMagnetsOn, magnets_);
    float pd = 0.0f, pq = 0.0f;
    int status = impose_harmonic(d_tab_, order, pd, pq);
    if (status > 0) return status;
    // A status of -1 means the harmonic was skipped: the two values stay 0 and the row is still
    // written. Positive states are solver failures and end the point.
    if (status == 0) {
      if (const int st = psi_dq(rho, pd, pq); st != 0) return st;
      calc_dq_parts(dq_current, kHalfPiDbl, id, iq);
      h.lhd = scaled(pd, id, dq_current);
      h.mhd = scaled(pq, id, dq_current);
    }
    status = impose_harmonic(q_tab_, order, pd, pq);
    if (status > 0) return status;
    if (status == 0) {
      if (const int st = psi_dq(rho, pd, pq); st != 0) return st;
      calc_dq_parts(dq_current, 0.0, id, iq);
      h.lhq = scaled(pq, iq, dq_current);
      h.mhq = scaled(pd, iq, dq_current);
    }
    switch_magnets(kMagnetsOff, magnets_);
    write_owi_row(order, current, rho, beta, h);
    // Order p of the mechanical orders is the electrical fundamental. If n_harm is smaller than p
    // this is not reached and the main inductances of the point stay 0.
    if (order == p_) fundamental_values = h;
  }
  v.lhd = fundamental_values.lhd;
  v.lhq = fundamental_values.lhq;
  v.mhd = fundamental_values.mhd;
  v.mhq = fundamental_values.mhq;
  return 0;
}

// Puts 1 A into one winding after the other, with the magnets off, and reads the flux of every
// winding in keys_. As the current is 1, the scaled flux is the inductance itself. The outer loop
// is the fed winding and the inner one the linked winding, the order in which ld_lq_ilm_header
// names the columns.
int SweepRun::inductance_matrix(float rho, float beta, float current) {
  std::string row = io::fmt_string("(3E14.5)", current, deg(rho), beta);
  for (std::int32_t source : keys_) {
    std::vector<std::int32_t> keys;
    zero_wdg_currents(keys);
    set_wdg_curr_rec(1.0f, source);
    if (const int status = linear_solve(); status != 0) return status;
    for (std::int32_t key : keys_) {
      int kind = kRegionWinding;
      float flux = 0.0f, flux_im = 0.0f, cur = 0.0f, cur_im = 0.0f, turns = 0.0f;
      calc_flux_wdg(kind, key, flux, flux_im, cur, cur_im, turns);
      row += io::fmt_string("(E14.5)", static_cast<float>(flux * 2.0 * p_ / npols_ * 0.001));
    }
  }
  if (ilm_ > 0) io::write_fmt(ilm_, "(A)", row);
  // excitation_current is called next and needs the field of the magnets.
  switch_magnets(kMagnetsOn, magnets_);
  return 0;
}

// Compares the field of the magnets alone with the field of 1 A in the stator. The caller must
// have the magnets on and d1_ (for the decomposed method also q1_) filled from unit currents.
int SweepRun::excitation_current(float rho, float beta, float current, float factor,
                                 PointValues& v) {
  v.ieq = 0.0f;
  // In the torque method the current follows only from the torque averaged over the positions, so
  // finish computes it.
  if (ie_method_ == kIeTorque) return 0;
  // The magnet sweep's step without magnets has no excitation (and nothing to solve).
  if (s_.magnet_sweep == 1 && factor == 0.0f) {
    v.ie = 0.0f;
    return 0;
  }
  std::vector<std::int32_t> keys;
  zero_wdg_currents(keys);
  if (const int status = linear_solve(); status != 0) return status;
  r1_ = fundamental();
  if (ie_method_ == kIeDecomposed) {
    // Needed for the OW2 rows only; the decomposition below works with the fundamentals.
    r_tab_ = mech_table();
    if (ow2_ > 0) {
      io::write_fmt(ow2_, "(A)", "");
      io::write_fmt(ow2_, "(A)", "");
      io::write_fmt(ow2_, "(A)", kOw2Header);
      for (int order = 1; order <= s_.n_harm; ++order) {
        io::write_fmt(ow2_, "(I5,9E14.5)", order, current, deg(rho), beta,
                      d_tab_.value(order, false), d_tab_.value(order, true),
                      q_tab_.value(order, false), q_tab_.value(order, true),
                      r_tab_.value(order, false), r_tab_.value(order, true));
      }
    }
    ld_lq_decompose_excitation(r1_.amp, r1_.phase, d1_.amp, d1_.phase, q1_.amp, q1_.phase, v.ie,
                               v.ieq);
    return 0;
  }
  // d1_ is the field per ampere, so the ratio is a current: 0.8 T from the magnets over 0.002 T
  // per ampere gives 400 A. Without a d field the result is 0.
  v.ie = d1_.amp > kFieldFloor ? r1_.amp / d1_.amp : 0.0f;
  return 0;
}

// Solves one point in a fixed order: the working point with its permeabilities, then the linear
// solves with the magnets off, then the magnets alone. Each evaluation reads the latest solution,
// so a solve moved between a solve and its evaluation changes the results. A status other than 0
// ends the point before anything is stored.
int SweepRun::grid_point(int l, int j, int k, float rho, float beta_deg, float current) {
  const double beta = deg_to_rad_dbl(beta_deg);
  PointValues v;
  if (gws_usable_) {
    put_report_list(s_.unit, "AirgapFaktor = ", 1.0f);
    put_report_list(s_.unit, "L_FAK = ", length_factor_);
    put_report_list(s_.unit, "W1_FAK = ", 1.0f);
  }
  ControlState& c = control();
  // The magnet sweep: the magnetisation at the step's factor of its full value. At the factor
  // 0 (no source left) the working point is the unsaturated machine: the magnets whole, one
  // pass from the initial permeabilities.
  const bool unsaturated = s_.magnet_sweep == 1 && current == 0.0f;
  if (s_.magnet_sweep == 1) {
    // In this sweep the current is a factor from 1 down to 0. The full magnetisation comes back
    // first, so that the factor acts on it and not on the reduced value of the step before.
    switch_magnets(kMagnetsOn, initial_magnets_);
    if (!unsaturated) change_mag(current);
    magnets_ = MagnetSave{};
  }
  // The working point.
  const double gamma = rho + rho0_ + kHalfPiDbl - beta;
  // The d axis lies at rho + rho0_. A current angle of 0 sets the current a quarter period further
  // on the q axis, 90 degrees sets it on the d axis.
  set_wdg_currents_dq(current, static_cast<float>(gamma), keys_);
  // The linear solves of the previous point left the iteration limit at 1, so a nonlinear working
  // point needs the kept values back.
  if (kept_nonlin_ != 0) {
    c.nonlin_flag = kept_nonlin_;
    sc_.maxit = kept_maxit_;
  }
  sc_.permode = kept_permode_;
  if (unsaturated && kept_nonlin_ != 0) {
    sc_.maxit = 1;
    sc_.permode = 1;
  }
  if (const int status = solve(); status != 0) return status;
  // The permeabilities are settled from here on, and the remaining solves of the point are linear
  // ones based on them.
  sc_.permode = 0;
  if (build_ring() != 0) {
    write_mess(" No airgap-elements found ");
    return kIdentUndefined;
  }
  const Fundamental gap = fundamental();
  // One share per position. The electrical turn of the rotor is taken off the phase, so that the
  // vectors of different positions can be added in the rotor frame.
  v.bp_length = gap.amp / static_cast<float>(out_.nrho);
  v.bp_angle = static_cast<float>(gap.phase - (rho + rho0_ - s_.phi_d));
  // One pass with the permeabilities found (a linear working point already is one).
  if (kept_nonlin_ != 0 && kept_maxit_ != 1) {
    if (const int status = linear_solve(); status != 0) return status;
  }
  float psi_d = 0.0f, psi_q = 0.0f;
  if (const int status = psi_dq(rho, psi_d, psi_q); status != 0) return status;
  double id = 0.0, iq = 0.0;
  calc_dq_parts(current, beta, id, iq);
  // Apparent inductances: the magnets are still on, so their linkage is contained, unlike in ld
  // and lq further down.
  v.ld_app = scaled(psi_d, id, current);
  v.lq_app = scaled(psi_q, iq, current);

  if (ie_method_ == kIeTorque) {
    double t_id = id, t_iq = iq;
    // Without current the formula in finish would have the denominator 0. One ampere on the q axis
    // gives a torque from which the excitation can be found, and its components are noted in place
    // of the real ones.
    if (current == 0.0f) {
      set_wdg_currents_dq(1.0f, static_cast<float>(rho + rho0_ + kHalfPiDbl), keys_);
      if (const int status = linear_solve(); status != 0) return status;
      t_id = 0.0;
      t_iq = 1.0;
    }
    PathForce force;
    std::vector<std::int32_t> elements;
    std::vector<std::array<std::int32_t, 2>> edges;
    int error = 0;
    calc_force_torque_path(0.0f, 0.0f, path_x_, path_y_, force, elements, edges, error);
    // The force path covers the modelled poles, so the torque is extended to the whole machine.
    v.torque = static_cast<float>(force.torque * 2.0 * p_ / npols_);
    v.id = static_cast<float>(t_id);
    v.iq = static_cast<float>(t_iq);
  }

  // The linear solves with the magnets off.
  const float solve_current = current == 0.0f ? 1.0f : current;
  // The magnetisation drops to 0 only now, as the unsaturated working point above was solved with
  // whole magnets.
  if (unsaturated) change_mag(0.0f);
  switch_magnets(kMagnetsOff, magnets_);
  // Cleared because not every mode fills them again, and values of the previous point would
  // otherwise be used as if they were this one's.
  d_tab_ = q_tab_ = r_tab_ = MechTable{};
  d1_ = q1_ = r1_ = Fundamental{};
  if (s_.dq_mode == kDqSeparate) {
    set_wdg_currents_dq(1.0f, static_cast<float>(rho + rho0_), keys_);
    if (const int status = linear_solve(); status != 0) return status;
    if (const int status = psi_dq(rho, psi_d, psi_q); status != 0) return status;
    calc_dq_parts(1.0, kHalfPiDbl, id, iq);
    v.ld = scaled(psi_d, id, 1.0);
    v.md = scaled(psi_q, id, 1.0);
    // Both analyses of the d field must be taken before the q current is solved, which replaces
    // the solution.
    d_tab_ = mech_table();
    d1_ = fundamental();
    set_wdg_currents_dq(1.0f, static_cast<float>(rho + rho0_ + kHalfPiDbl), keys_);
    if (const int status = linear_solve(); status != 0) return status;
    if (const int status = psi_dq(rho, psi_d, psi_q); status != 0) return status;
    calc_dq_parts(1.0, 0.0, id, iq);
    v.lq = scaled(psi_q, iq, 1.0);
    v.mq = scaled(psi_d, iq, 1.0);
    q_tab_ = mech_table();
    q1_ = fundamental();
  } else {
    const double b = s_.dq_mode == kDqDiagonal ? kPiDouble / 4.0 : beta;
    set_wdg_currents_dq(solve_current, static_cast<float>(rho + rho0_ + kHalfPiDbl - b),
                        keys_);
    if (const int status = linear_solve(); status != 0) return status;
    if (const int status = psi_dq(rho, psi_d, psi_q); status != 0) return status;
    calc_dq_parts(solve_current, b, id, iq);
    v.ld = scaled(psi_d, id, solve_current);
    v.lq = scaled(psi_q, iq, solve_current);
    d_tab_ = mech_table();
  }

  if (const int status = main_inductances(rho, beta_deg, current, solve_current, v);
      status != 0)
    return status;
  // The unit-current fields the excitation current is measured against.
  if ((ie_method_ == kIeFundamental || ie_method_ == kIeDecomposed) &&
      s_.dq_mode != kDqSeparate) {
    set_wdg_currents_dq(1.0f, static_cast<float>(rho + rho0_), keys_);
    if (const int status = linear_solve(); status != 0) return status;
    d1_ = fundamental();
    if (ie_method_ == kIeDecomposed) {
      set_wdg_currents_dq(1.0f, static_cast<float>(rho + rho0_ + kHalfPiDbl), keys_);
      if (const int status = linear_solve(); status != 0) return status;
      q1_ = fundamental();
    }
  }
  // Must stay before the excitation current, since it uses the magnets being off and switches them
  // on at its end.
  if (const int status = inductance_matrix(rho, beta_deg, current); status != 0) return status;
  if (const int status = excitation_current(rho, beta_deg, current, current, v); status != 0)
    return status;
  store(l, j, k, v);
  // The points of the first angle are kept because run copies them to the other angles where the
  // current is 0.
  if (j == 1) first_beta_[static_cast<std::size_t>(k - 1)] = v;
  ++counter_;
  progress();
  // With a first current of 0 the next angle starts its solves at the second current, so these
  // reluctivities come from the same current and are a near starting point. With a single current
  // its own are kept.
  if (k == 2 || s_.ncur == 1) {
    save_ele_reluct(reluct_);
    reluct_saved_ = true;
  }
  return 0;
}

// Divides the sums by the number of positions and fills the mean tables. The inductances must be
// written first, because the torque method computes the excitation current from them.
void SweepRun::finish(int nbeta) {
  IdentLayerTables& t = out_.layers;
  LoadTables& m = out_.means;
  const int nrho = out_.nrho;
  const int ncur = t.n_cur;
  for (int k = 1; k <= ncur; ++k) {
    for (int j = 1; j <= nbeta; ++j) {
      const PointSums& sum = sums_[static_cast<std::size_t>((k - 1) * nbeta + (j - 1))];
      const std::size_t at = LoadTables::at(j, k);
      if (nrho < 1) continue;  // no positions: the means stay 0
      const double f = length_factor_;
      m.ld[at] = static_cast<float>(sum.ld / nrho * f);
      m.lq[at] = static_cast<float>(sum.lq / nrho * f);
      m.lhd[at] = static_cast<float>(sum.lhd / nrho * f);
      m.lhq[at] = static_cast<float>(sum.lhq / nrho * f);
      // The sum holds the d and the q coupling, hence the second division: 2e-7 and 4e-7 at one
      // position give 3e-7.
      m.m[at] = static_cast<float>(sum.m / nrho / 2.0 * f);
      m.mh[at] = static_cast<float>(sum.mh / nrho / 2.0 * f);
      m.ie[at] = static_cast<float>(sum.ie / nrho);
      m.ieq[at] = static_cast<float>(sum.ieq / nrho);
      // These two columns receive the apparent inductances of the working point, without the
      // length factor.
      m.lsd1[at] = static_cast<float>(sum.ld_app / nrho);
      m.lsq1[at] = static_cast<float>(sum.lq_app / nrho);
      m.bp[at] = std::fabs(sum.bp_radius);
      if (ie_method_ == kIeTorque) {
        const double torque = sum.torque / nrho;
        const double id = sum.id, iq = sum.iq;
        // Solves the torque equation with all couplings of ld_lq_point_values for ie, with ieq =
        // 0. For id = 0, iq = 10, m = 0, lhd = 1e-6, p = 2, three windings, 100 mm and 3 Nm the
        // denominator is -1e-5 and the numerator -6 / 600 = -0.01, so ie = 1000 A. With a
        // vanishing denominator or without iron length ie stays 0.
        const double den = m.mh[at] * id - m.lhd[at] * iq;
        const double arm = mp_.arm_length;
        const double nw = static_cast<double>(keys_.size());
        double ie = 0.0;
        if (std::fabs(den) > kTorqueDenFloor && arm != 0.0 && nw > 0.0) {
          ie = ((iq * iq - id * id) * m.m[at] - id * iq * m.lq[at] + id * iq * m.ld[at] -
                2.0 * torque / (p_ * nw * arm)) /
               den;
        }
        m.ie[at] = static_cast<float>(ie);
        m.ieq[at] = 0.0f;
        // The mean torque gives one excitation current, so the tables of the single positions get
        // the same value.
        for (int l = 1; l <= nrho; ++l) {
          t.at(kLayerIe, l, j, k) = m.ie[at];
          t.at(kLayerIeq, l, j, k) = 0.0f;
        }
      }
    }
  }
}

// Checks the settings, prepares grid and files, loops over positions, angles and currents, and
// writes the results. The first status other than 0 stops the loops, after which the rotor and
// solver settings are still put back and the files closed.
int SweepRun::run() {
  out_ = LdLqSweep{};
  p_ = std::max(mp_.num_pol_pair, 1);
  // Without a number of modelled poles the whole machine is assumed, which makes the factor 2p /
  // npols_ equal to 1.
  npols_ = mp_.npols_gen > 0 ? mp_.npols_gen : 2 * p_;
  slots_ = mp_.tot_num_slot;
  keys_ = s_.wdg_keys;
  if (keys_.empty() || s_.wdg_axes.size() < keys_.size()) {
    write_mess(" This model has no stator winding ");
    return kIdentUndefined;
  }
  lh_method_ = s_.lh_method;
  ie_method_ = s_.ie_method;
  const int unit = s_.unit;
  if (lh_method_ == kLhImposeAll || lh_method_ < kLhImposeAll || lh_method_ > kLhHarmonics) {
    // The first method imposes no harmonic and would leave the main inductances 0.
    put_report_fmt(unit, "(/,A,/,A,/,A,/)", "******** Warnung ********",
                   "Lh Methode " + std::to_string(lh_method_) + " ist nicht nutzbar.",
                   "Alternativ wird jetzt Lh Methode 3 verwendet...");
    lh_method_ = kLhHarmonics;
  }
  // Follows the correction of the Lh method, because that may just have selected the one method
  // this choice requires.
  if (ie_method_ == kIeDecomposed && lh_method_ != kLhHarmonics) {
    put_report_fmt(unit, "(/,A,/,A,/,A,/)", "******** Warnung ********",
                   "Ie Methode 3 ist nur zusammen mit Lh Methode 3 nutzbar.",
                   "Alternativ wird jetzt Ie Methode 1 verwendet...");
    ie_method_ = kIeFundamental;
  }
  if (ie_method_ < kIeFundamental || ie_method_ > kIeDecomposed) ie_method_ = kIeFundamental;
  out_.lh_method = lh_method_;
  out_.ie_method = ie_method_;
  // Comes before the files are opened, so the early return has nothing to close.
  if (!read_gws_factors()) return kIdentUndefined;

  open_files();
  header_and_rho0();
  out_.rho0 = rho0_;
  ident_torque_path(mp_.fc_radius, path_x_, path_y_);
  collect_ident_rotor(mp_.fc_radius, rotor_);

  const int nrho = ld_lq_rotor_count(s_.nrho, s_.n_el, slots_, s_.rho_range, unit);
  out_.nrho = nrho;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.rotation_flag = kSweepRotationFlag;
  mc.ident_words = {0, 0};
  ControlState& c = control();
  kept_nonlin_ = c.nonlin_flag;
  kept_maxit_ = sc_.maxit;
  kept_permode_ = sc_.permode;

  const int nbeta = std::clamp(mc.n_beta, 1, kLoadTableRows);
  const int ncur = std::clamp(s_.ncur, 1, kMaxLoadCurrents);
  const std::vector<float> positions = ld_lq_positions(nrho, s_.rho_range, slots_);
  const std::vector<float> betas = ld_lq_betas(nbeta, mc.first_beta, mc.last_beta);
  const std::vector<float> currents = ld_lq_currents(ncur, s_.imax, s_.magnet_sweep == 1);
  IdentLayerTables& t = out_.layers;
  t.size_for(nrho, nbeta, ncur);
  t.rho = positions;
  t.beta = betas;
  t.current = currents;
  LoadTables& m = out_.means;
  m.resize(nbeta, ncur);
  m.first_beta = betas.front();
  m.last_beta = betas.back();
  m.betas = betas;
  m.currents = currents;
  sums_.assign(static_cast<std::size_t>(nbeta * ncur), PointSums{});
  first_beta_.assign(static_cast<std::size_t>(ncur), PointValues{});
  // Without current its angle has no meaning, so the points of the first angle serve for the
  // others. In the magnet sweep the value is a magnetisation factor and the shortcut is off.
  const bool shortcut = s_.magnet_sweep != 1;
  // The zero-current shortcut spares nbeta - 1 points at every rotor position, so the total
  // takes them off per position: the last point shows 100 %, also with several positions.
  const int per_position = shortcut && ncur >= 2 ? nbeta * ncur - (nbeta - 1) : nbeta * ncur;
  // With 2 positions, 3 angles and 4 currents one position solves 12 - 2 = 10 points, which makes
  // 2 * 10 + 1 = 21 steps.
  total_ = nrho * per_position + 1;
  counter_ = 1;
  progress();

  // Every position turns from the unturned rotor.
  const IdentRotorBase base = keep_ident_rotor_base();
  int status = 0;
  for (int l = 1; l <= nrho && status == 0; ++l) {
    const double pos = positions[static_cast<std::size_t>(l - 1)];
    // The rotor can stand only on whole divisions of the circle into n_el parts. For 0.3 rad
    // electrical, p = 2 and 360 divisions, 0.15 rad is 8.59 divisions, rounded to 9 or 0.157 rad.
    // rho is then recomputed from this real turn, so that the field and the axes agree.
    const int steps = nint((rho0_ - s_.phi_d + pos) / p_ * s_.n_el / kTwoPiDouble);
    const float turn = s_.n_el > 0 ? static_cast<float>(kTwoPiDouble * steps / s_.n_el) : 0.0f;
    float rho = static_cast<float>(turn * p_ + s_.phi_d - rho0_);
    model::norm_angle_2pi(rho);
    status = turn_ident_rotor(rotor_, turn);
    // A turn that failed is reported as 0, so putting the rotor back does not undo a movement that
    // was not made.
    const float turned = status == 0 ? turn : 0.0f;
    model::redraw_pictures();
    model::draw_model();
    // This position's mesh: codes and reluctivities of another one do not fit it.
    saved_codes_.clear();
    reluct_saved_ = false;
    magnets_ = MagnetSave{};
    if (s_.magnet_sweep == 1) {
      initial_magnets_ = MagnetSave{};
      switch_magnets(kMagnetsOff, initial_magnets_);
      switch_magnets(kMagnetsOn, initial_magnets_);
    }
    for (int j = 1; j <= nbeta && status == 0; ++j) {
      // The later angles start from the reluctivities kept at this position and not from those of
      // the last, highest current.
      if (reluct_saved_) rest_ele_reluct(reluct_);
      for (int k = 1; k <= ncur && status == 0; ++k) {
        const float current = currents[static_cast<std::size_t>(k - 1)];
        if (shortcut && j > 1 && current == 0.0f) {
          store(l, j, k, first_beta_[static_cast<std::size_t>(k - 1)]);
          continue;
        }
        status = grid_point(l, j, k, rho, betas[static_cast<std::size_t>(j - 1)], current);
      }
    }
    // Also runs after a failed point, so the model ends with the rotor where it was. An earlier
    // status takes precedence over one from putting it back.
    if (const int back = put_back_ident_rotor(base, rotor_, turned); status == 0) status = back;
  }
  if (kept_nonlin_ != 0) c.nonlin_flag = kept_nonlin_;
  sc_.maxit = kept_maxit_;
  sc_.permode = 0;
  // Means, report and m-files exist only for a complete sweep. The two-dimensional file is written
  // even when the three-dimensional one fails, and the first failure is returned.
  if (status == 0) {
    finish(nbeta);
    write_ld_lq_results(m, static_cast<int>(keys_.size()), unit);
    status = gen_ld_lq_m_file_3d(t);
    if (const int two = gen_ld_lq_m_file_2d(m, static_cast<int>(keys_.size())); status == 0)
      status = two;
  }
  put_report_fmt(unit, "(A)", "");
  close_files();
  return status;
}

}  // namespace ld_lq_sweep_detail

namespace lsd = ld_lq_sweep_detail;

// A negative count asks for one position per so many mesh divisions. With 720 divisions, 36 slots,
// a range of 1 slot pitch and -4 this gives 20 / 4 + 1 = 6, less 1 because the end of a whole
// range repeats its start, so 5. The result is at least 1 here and is capped at the table size; a
// count of 0 passes unchanged.
int ld_lq_rotor_count(int nrho, int n_el, int slots, float rho_range, int unit) {
  if (nrho < 0) {
    const int density = -nrho;
    const double range = std::fabs(rho_range);
    nrho = slots > 0 ? lsd::nint(static_cast<double>(n_el) / slots * range / density + 1.0) : 1;
    if (lsd::whole_number(rho_range)) nrho -= 1;
    nrho = std::max(nrho, 1);
    put_report_fmt(unit, "(A,I3)", "Anzahl der Luferwinkel:", nrho);
  }
  if (nrho > kMaxLayerPositions) {
    put_report_list(unit, "Die Anzahl der Luferstellungen wurde von ", nrho,
                    " auf den Maximalwert", kMaxLayerPositions, " reduziert.");
    nrho = kMaxLayerPositions;
  }
  return nrho;
}

float ld_lq_rho0(float centre, float axis, float phi_d, int slots, int n_el, int nrho,
                 bool between, bool gws_usable, int unit, const Rho0Texts& texts) {
  const int p = std::max(state().base.machine->num_pol_pair, 1);
  double rho0 = phi_d;
  if (!gws_usable) {
    // Half a slot pitch in electrical angle: 10 degrees for p = 2 and 36 slots. Steps of this size
    // from the centre alternate between slot and tooth. With the axis 33 degrees from the centre k
    // is 3, so rho0 lies 30 degrees on and, k being odd, on a tooth.
    const double half_pitch = slots > 0 ? p * kPiDouble / slots : 0.0;
    const int k = half_pitch > 0.0 ? lsd::nint((axis - centre) / half_pitch) : 0;
    rho0 = centre + k * half_pitch;
    if (nrho == 1 && between) {
      // Half way between slot and tooth: a quarter slot pitch on, towards the winding axis.
      rho0 += (axis - rho0 < 0.0 ? -0.5 : 0.5) * half_pitch;
      put_report_fmt(unit, "(A)", texts.between);
    } else {
      put_report_fmt(unit, "(A)", k % 2 != 0 ? texts.on_tooth : texts.on_slot);
    }
  }
  if (n_el > 0) {
    // Moves the angle to the nearest mesh division counted from phi_d, since the rotor can be
    // turned only by whole divisions.
    const double division = kTwoPiDouble * p / n_el;
    rho0 = lsd::nint((rho0 - phi_d) / division) * division + phi_d;
  }
  float r = static_cast<float>(rho0);
  model::norm_angle_2pi(r);
  put_report_fmt(unit, "(A,F6.1,A,/)", "Rho0 = ", lsd::deg(r), texts.degree);
  return r;
}

std::vector<float> ld_lq_positions(int nrho, float rho_range, int slots) {
  std::vector<float> pos(static_cast<std::size_t>(std::max(nrho, 0)), 0.0f);
  const int p = std::max(state().base.machine->num_pol_pair, 1);
  const int per_pair = slots / p;
  if (nrho <= 1 || per_pair <= 0) return pos;
  double range = rho_range * kTwoPiDouble / per_pair;
  // The range counts slot pitches, and a whole number of them ends where it began, so the end is
  // left out. Four positions over one pitch of 30 degrees are 0, 7.5, 15 and 22.5; over half a
  // pitch they are 0, 5, 10 and 15.
  if (lsd::whole_number(rho_range)) range = range * (nrho - 1) / nrho;
  for (int r = 0; r < nrho; ++r)
    pos[static_cast<std::size_t>(r)] = static_cast<float>(r * range / (nrho - 1));
  return pos;
}

// Evenly spaced with both ends included: four angles from 0 to 90 are 0, 30, 60 and 90. A single
// angle is the first one, which also avoids the division by nbeta - 1 = 0.
std::vector<float> ld_lq_betas(int nbeta, float first, float last) {
  nbeta = std::max(nbeta, 1);
  std::vector<float> betas(static_cast<std::size_t>(nbeta), first);
  if (nbeta == 1 || first == last) return betas;
  for (int j = 1; j <= nbeta; ++j) {
    betas[static_cast<std::size_t>(j - 1)] =
        static_cast<float>(first + (last - first) * (j - 1) / static_cast<double>(nbeta - 1));
  }
  return betas;
}

// Three values are 0, imax / 2 and imax, but 1, 0.5 and 0 for the magnet sweep, which starts at
// full magnetisation. A single value is imax or 1.
std::vector<float> ld_lq_currents(int ncur, float imax, bool magnet_sweep) {
  ncur = std::max(ncur, 1);
  std::vector<float> c(static_cast<std::size_t>(ncur), magnet_sweep ? 1.0f : imax);
  if (ncur == 1) return c;
  for (int k = 1; k <= ncur; ++k) {
    const double f = magnet_sweep ? static_cast<double>(ncur - k) / (ncur - 1)
                                  : static_cast<double>(k - 1) / (ncur - 1);
    c[static_cast<std::size_t>(k - 1)] = magnet_sweep ? static_cast<float>(f)
                                                      : static_cast<float>(imax * f);
  }
  return c;
}

// Splits the magnet field vector into parts along the fields of the d and q unit currents, which
// need not be perpendicular. With the axes 90 degrees apart, b_r = 1 and the field 30 degrees from
// d, b is 0.5 and a is 1.732 * 0.5 = 0.866; dividing by the fields per ampere gives the currents.
void ld_lq_decompose_excitation(float b_r, float phi_r, float b_d, float phi_d, float b_q,
                                float phi_q, float& ie, float& ieq) {
  float alpha = phi_r - phi_d;
  model::norm_angle_from(alpha, -kHalfPi);
  const double delta = static_cast<double>(phi_q) - phi_d;
  double a = 0.0, b = 0.0;
  // The field lies exactly along d here or against it in the next branch. Both are taken apart
  // because the tangent below would be 0 or close to it.
  if (alpha == 0.0f) {
    a = b_r;
  } else if (alpha == kPi) {
    a = -b_r;
  } else {
    const double s = std::fabs(std::sin(delta));
    b = s > 0.0 ? b_r * std::fabs(std::sin(alpha)) / s : 0.0;
    const double cot = alpha == kHalfPi || alpha == -kHalfPi || alpha == 3.0f * kHalfPi
                           ? 0.0
                           : std::sin(delta) / std::tan(alpha);
    a = (cot - std::cos(delta)) * b;
  }
  // Ie is counted positive; a part along d lost in rounding (the field along q) keeps b.
  if (a < -1e-6 * std::fabs(b_r)) {
    // Both parts change sign together, so the axis of the field is kept. At -30 degrees a = -0.866
    // and b = 0.5 become 0.866 and -0.5.
    a = -a;
    b = -b;
  }
  ie = b_d > lsd::kFieldFloor ? static_cast<float>(a / b_d) : 0.0f;
  ieq = b_q > lsd::kFieldFloor ? static_cast<float>(b / b_q) : 0.0f;
}

// Titles run by fed winding, then linked winding, as inductance_matrix writes its values: two
// windings give L_11, L_12, L_21, L_22.
std::string ld_lq_ilm_header(int nwdg) {
  std::string h = lsd::kIlmHeaderStart;
  for (int i = 1; i <= nwdg; ++i)
    for (int j = 1; j <= nwdg; ++j) h += io::fmt_string("(A,I1,I1,A)", "L_", i, j, "/[H/mm]   ");
  return h;
}

// Uses a new run object for each call, so no ring, magnet or reluctivity state carries over. run
// clears the result before it starts; a return value of 0 means that the sweep and its files are
// complete.
int calc_ld_lq(const LdLqSweepSettings& settings, LdLqSweep& out) {
  lsd::SweepRun run(settings, out);
  return run.run();
}

}  // namespace quelm::calc
