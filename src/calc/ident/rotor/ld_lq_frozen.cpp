#include "calc/ident/rotor/ld_lq_frozen.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <span>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/freeze_airgap_field_vp.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "model/runs/multi_ctrl.h"
#include "calc/ident/rotor/rotid_ldlq_table.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/transform/range_transform.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace ld_lq_frozen_detail {

// Orders the harmonic analyses are asked for (the analysis gives at most 100).
constexpr int kAnalysisOrders = 300;
// Smallest impressed harmonic that is imposed (T), smallest current ratio divided by.
constexpr float kSmallestHarmonic = 1e-16f;
constexpr float kSmallestCurrentRatio = 1e-4f;

int frozen_nint(double v) { return static_cast<int>(std::lround(v)); }

// F psi / i when |i / i_u| exceeds the smallest ratio, else 0.
float per_current(float factor, float psi, float i, float i_u) {
  return std::fabs(i / i_u) > kSmallestCurrentRatio ? factor * psi / i : 0.0f;
}

// The ring of air-gap nodes, the harmonics of the latest analysis of it and the saved codes.
// The analyses count their samples in `n`, which may pass the ring's nodes (a closing sample,
// a continued half): every analysis is called with the count of the keys.
struct GapRing {
  int n = 0;
  std::vector<std::int32_t> keys;
  std::vector<std::int32_t> saved;
  std::vector<float> amplitudes, phases;
  std::vector<float> angles;  // mechanical, absolute, one per ring node
};

// The mechanical harmonics of the ring (orders 1..100) with the node angles they refer to.
void analyse_ring(float radius, GapRing& ring) {
  ring.n = static_cast<int>(ring.keys.size());
  int m = kAnalysisOrders;
  float mean = 0.0f, offset = 0.0f;
  std::vector<float> angles, potentials;
  // A circle without nodes leaves the ring empty and one without flux density its amplitudes 0:
  // the ring's users take both as no field to freeze.
  (void)calc_airgap_harmonics_mech(radius, ring.n, ring.keys, m, mean, ring.amplitudes,
                                   ring.phases, angles, potentials, offset);
  ring.angles.assign(ring.keys.size(), 0.0f);
  for (std::size_t i = 0; i < ring.angles.size() && i < angles.size(); ++i)
    ring.angles[i] = angles[i] + offset;
}

float ring_amplitude(const GapRing& ring, int order) {
  return order >= 1 && static_cast<std::size_t>(order) <= ring.amplitudes.size()
             ? ring.amplitudes[static_cast<std::size_t>(order - 1)]
             : 0.0f;
}
float ring_phase(const GapRing& ring, int order) {
  return order >= 1 && static_cast<std::size_t>(order) <= ring.phases.size()
             ? ring.phases[static_cast<std::size_t>(order - 1)]
             : 0.0f;
}

// The part of a reluctivity snapshot whose elements are in the model.
EleReluctSave in_model(const EleReluctSave& save) {
  const model::EleTable& t = model::db().ele_table;
  EleReluctSave kept;
  for (std::size_t i = 0; i < save.keys.size(); ++i) {
    if (!t.in_use(save.keys[i])) continue;
    kept.keys.push_back(save.keys[i]);
    kept.nu_1.push_back(save.nu_1[i]);
    kept.nu_2.push_back(save.nu_2[i]);
  }
  return kept;
}

// The report lines of the d axis at rho = 0 in the rotor identification's words.
constexpr Rho0Texts kRotidRho0Texts{"Bei rho=0\xB0: D-Achse zwischen Staendernut und Zahn",
                                    "Bei rho=0\xB0: D-Achse auf Staenderzahn",
                                    "Bei rho=0\xB0: D-Achse auf Staendernut", "\xB0"};

// The pieces of the side files' header lines.
const char* const kOwiHeader[] = {"   N   ",        "  I / [A]     ", " rho / [\xB0]    ",
                                  " beta / [\xB0]   ", "L_hd/[H/mm]   ", "L_hq/[H/mm]   ",
                                  "M_hd/[H/mm]   ", "M_hq/[H/mm]   "};
const char* const kOw2Header[] = {"   N   ",        "  I / [A]     ", " rho / [\xB0]    ",
                                  " beta / [\xB0]   ", " B_nud [T]    ", " phi_nud [\xB0]  ",
                                  " B_nuq [T]    ", " phi_nuq [\xB0]  ", " B_nur [T]    ",
                                  " phi_nur [\xB0]  "};

template <std::size_t N>
std::string joined(const char* const (&pieces)[N]) {
  std::string s;
  for (const char* p : pieces) s += p;
  return s;
}

}  // namespace ld_lq_frozen_detail

namespace lfd = ld_lq_frozen_detail;

float rotid_length_factor(int pole_pairs, int poles_in_model) {
  if (poles_in_model == 0) return 0.001f;
  return 2.0f * static_cast<float>(pole_pairs) / static_cast<float>(poles_in_model) * 0.001f;
}

LdLqSetup ld_lq_frozen_setup(LdLqFrozenArgs& args) {
  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair, q = mp.tot_num_slot, n_p = mp.npols_gen;
  const int unit = args.unit;
  LdLqSetup s;
  s.factor = rotid_length_factor(p, n_p);
  if (!args.phase_keys.empty() && n_p != 0) {
    std::vector<std::int32_t> subregions;
    s.coils_per_pole = model::get_wb_sr(args.phase_keys.front(), subregions) / n_p;
  }
  put_report_line(unit, "");
  put_report_line(unit, "***** LD-LQ-Simulation *****");
  put_report_line(unit, io::fmt_string("(A,I3)", "Anzahl Spulenseiten pro Pol:", s.coils_per_pole));

  const float theta_s = args.phase_axes.empty() ? 0.0f : args.phase_axes.front();
  const float alpha_1 = calc_wdg_centre_angles(args.phase_keys);
  s.rho0 = ld_lq_rho0(alpha_1, theta_s, args.theta_d, q, args.n_gap, args.n_positions,
                      args.between_slot_tooth == 1, false, unit, lfd::kRotidRho0Texts);

  put_report_line(unit, io::fmt_string("(A,I3)", "Anzahl der Laeuferwinkel:", args.n_positions));
  if (args.n_positions > kLdLqMaxPositions) {
    put_report_list(unit, "Die Anzahl der Laeuferstellungen wurde von ", args.n_positions,
                    " auf den Maximalwert", kLdLqMaxPositions, " reduziert.");
    args.n_positions = kLdLqMaxPositions;
  }
  s.positions = ld_lq_positions(args.n_positions, args.range_pitches, q);
  return s;
}

namespace ld_lq_frozen_detail {

// One determination on frozen permeabilities: its phases in the order of the run (the side
// files, the set-up, the loop over the positions, angles and currents with the operating
// point, the leakage, the unit currents and the imposed orders of each point, the means and
// the result tables, the end), the tables of the positions kept here.
class FrozenLdLq {
 public:
  explicit FrozenLdLq(LdLqFrozenArgs& args) : args_(args) {}
  int run();

 private:
  // Per position i and current j; per position, current and order slot.
  static std::size_t pj(int i, int j) {
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(kLdLqMaxPositions) * static_cast<std::size_t>(j - 1);
  }
  std::size_t pjh(int i, int j, int h) const {
    return pj(i, j) + n2_ * static_cast<std::size_t>(h - 1);
  }
  void exc_on() const;
  void exc_off() const;
  bool linear_pass();
  void psi_dq(float rho, float& psi_d, float& psi_q);
  static void dq(float current, float b, float& i_d, float& i_q);
  void failed(int i) const;
  void side_line(int u, const std::string& line) const {
    if (u > 0) io::write_fmt(u, "(A)", line);
  }

  void open_side_files();
  void set_up();
  bool position(int i);
  bool point(int i, int j, int k, float rho);
  bool operating_point(int i, int j, float rho, float current);
  bool leakage(int i, int j, float rho, float current);
  bool unit_currents(int i, int j, float rho, GapRing& d_field, GapRing& q_field);
  bool imposed(const GapRing& field, int nu, float rho, float b_u, float& psi_d, float& psi_q,
               float& i_axis);
  bool order(int i, int j, int h, float rho, float current, const GapRing& d_field,
             const GapRing& q_field);
  void means();
  int end();

  LdLqFrozenArgs& args_;
  ProgramState& st_ = state();
  const MachineParam& mp_ = *st_.base.machine;
  ControlState& control_ = *st_.base.control;
  SolverControl& sc_ = *st_.calc.solver;
  MultiCtrl& mc_ = *st_.calc.multi_ctrl;
  RotidState& rs_ = rotid();
  const int p_ = std::max(mp_.num_pol_pair, 1);
  const float r_fc_ = mp_.fc_radius;
  const int unit_ = args_.unit;
  int owi_ = 0, ow2_ = 0;
  LdLqSetup setup_;
  float factor_ = 0.0f, rho0_ = 0.0f;
  int n_pos_ = 0, n_cur_ = 1, n_beta_ = 1, n_orders_ = 0;
  std::vector<float> currents_;
  std::vector<float> exc_currents_;
  IdentRotor rotor_;
  int saved_nonlin_ = 0;
  std::int32_t saved_maxit_ = 0, saved_permode_ = 0;
  float beta_ = 0.0f;
  const std::size_t n2_ = kLdLqPositionTable;
  std::vector<float> l_d_, l_q_, x_qd_, x_dq_;
  std::vector<std::complex<float>> b1_mean_;
  std::vector<float> l_hd_, l_hq_, m_hd_, m_hq_, ie_, ieq_;
  GapRing ring_, gap_;
  MagnetSave magnets_;
  EleReluctSave snapshot_;
  bool have_snapshot_ = false;
  bool magnets_off_ = false;
  std::vector<std::int32_t> phases_;
  int status_ = 0;
};

int FrozenLdLq::run() {
  if (rs_.pos_lsd.size() < kLdLqPositionTable) rs_.pos_lsd.resize(kLdLqPositionTable, 0.0f);
  if (rs_.pos_lsq.size() < kLdLqPositionTable) rs_.pos_lsq.resize(kLdLqPositionTable, 0.0f);
  open_side_files();
  set_up();
  for (int i = 1; i <= n_pos_ && status_ == 0; ++i)
    if (!position(i)) break;
  means();
  return end();
}

void FrozenLdLq::exc_on() const {
  for (std::size_t k = 0; k < args_.exc_keys.size(); ++k)
    set_wdg_curr_rec(exc_currents_[k], args_.exc_keys[k]);
}

void FrozenLdLq::exc_off() const {
  for (const std::int32_t key : args_.exc_keys) set_wdg_curr_rec(0.0f, key);
}

bool FrozenLdLq::linear_pass() {
  sc_.maxit = 1;
  control_.problem_type = kProblemMagnetostatic;
  control_.field_freq = 0.0f;
  status_ = calc_field_mag().code;
  return status_ == 0;
}

// Windings whose axes give no projection end the run: inductances from flux linkages of 0
// would be tabled as if computed.
void FrozenLdLq::psi_dq(float rho, float& psi_d, float& psi_q) {
  std::string message;
  const int st = calc_psi_dq(psi_d, psi_q, args_.phase_keys, args_.phase_axes, rho0_, rho, message);
  if (st != 0 && status_ == 0) {
    status_ = st;
    write_mess(message);
  }
}

void FrozenLdLq::dq(float current, float b, float& i_d, float& i_q) {
  double d = 0.0, q = 0.0;
  calc_dq_parts(current, b, d, q);
  i_d = static_cast<float>(d);
  i_q = static_cast<float>(q);
}

void FrozenLdLq::failed(int i) const {
  put_report_line(unit_, io::fmt_string("(A,I4,A,I6)", " Laeuferstellung", i,
                                        ": Feldberechnung fehlgeschlagen, Status", status_));
}

// The side files of the orders: the inductances (OWI) and the air-gap fields (OW2).
void FrozenLdLq::open_side_files() {
  io::file_open(io::file_name_curdir("OWI"), io::kFormText, io::kModeNew, owi_);
  io::file_open(io::file_name_curdir("OW2"), io::kFormText, io::kModeNew, ow2_);
  side_line(owi_, joined(kOwiHeader));
  side_line(ow2_, "");
  side_line(ow2_, "");
  side_line(ow2_, joined(kOw2Header));
}

// The set-up lines and values, the current list, the excitation currents, the moving part
// (the elements inside the path circle) and the tables of the positions.
void FrozenLdLq::set_up() {
  setup_ = ld_lq_frozen_setup(args_);
  factor_ = setup_.factor;
  rho0_ = setup_.rho0;
  n_pos_ = args_.n_positions;
  n_cur_ = std::clamp(args_.n_cur, 1, kRotidCurrents);
  currents_ = ld_lq_currents(n_cur_, args_.i_max, false);
  n_beta_ = std::clamp(mc_.n_beta, 1, kRotidAngles);
  n_orders_ = std::clamp(rs_.n_orders, 0, kRotidOrders);
  for (const std::int32_t key : args_.exc_keys)
    exc_currents_.push_back(model::read_wb_fields(key).cur_re);  // `get_wdg_curr_t`
  collect_ident_rotor(r_fc_, rotor_);
  mc_.ident_words = {0, 0};
  saved_nonlin_ = control_.nonlin_flag;
  saved_maxit_ = sc_.maxit;
  saved_permode_ = sc_.permode;
  beta_ = mc_.first_beta / 180.0f * kPi;
  l_d_.assign(n2_, 0.0f);
  l_q_.assign(n2_, 0.0f);
  x_qd_.assign(n2_, 0.0f);
  x_dq_.assign(n2_, 0.0f);
  b1_mean_.assign(n2_, {});
  const std::size_t n3 = n2_ * static_cast<std::size_t>(std::max(n_orders_, 1));
  for (std::vector<float>* v : {&l_hd_, &l_hq_, &m_hd_, &m_hq_, &ie_, &ieq_}) v->assign(n3, 0.0f);
  phases_ = args_.phase_keys;
}

// Position i: the rotor turned there, every angle and current solved; false when the turn
// failed (the loop ends without its progress step).
bool FrozenLdLq::position(int i) {
  const float rho_i = setup_.positions[static_cast<std::size_t>(i - 1)];
  const int turns = frozen_nint((rho0_ - args_.theta_d + rho_i) / static_cast<float>(p_) *
                                static_cast<float>(args_.n_gap) / kTwoPi);
  const float phi_i = args_.n_gap > 0
                          ? kTwoPi / static_cast<float>(args_.n_gap) * static_cast<float>(turns)
                          : 0.0f;
  float rho = static_cast<float>(p_) * phi_i + args_.theta_d - rho0_;
  model::norm_angle_2pi(rho);
  status_ = turn_ident_rotor(rotor_, phi_i);
  if (status_ != 0) {
    failed(i);
    model::db_snapshots().rest_fast();
    return false;
  }
  exc_on();
  model::redraw_pictures();
  model::draw_model();
  // The turn joins the rotor to the stator anew: the ring is collected at every position,
  // and the snapshot goes back to the elements that are still there.
  ring_ = GapRing{};
  gap_ = GapRing{};
  for (int k = 1; k <= n_beta_ && status_ == 0; ++k) {
    if (have_snapshot_) rest_ele_reluct(in_model(snapshot_));
    for (int j = 1; j <= n_cur_ && status_ == 0; ++j)
      if (!point(i, j, k, rho)) break;
  }
  if (status_ != 0) failed(i);
  // A rotor not turned back ends the loop: the next turn would start from this position.
  if (const int st = model::db_snapshots().rest_fast(); st != 0 && status_ == 0) {
    status_ = st;
    write_mess(model::kFastRestFailed);
  }
  step_rotid_progress();
  return true;
}

// The point of position i, current j and angle k; false when a field solution failed.
bool FrozenLdLq::point(int i, int j, int k, float rho) {
  x_qd_[pj(i, j)] = 0.0f;
  x_dq_[pj(i, j)] = 0.0f;
  for (int h = 1; h <= n_orders_; ++h) m_hd_[pjh(i, j, h)] = m_hq_[pjh(i, j, h)] = 0.0f;
  rs_.beta_list[static_cast<std::size_t>(k - 1)] = beta_;
  const float current = currents_[static_cast<std::size_t>(j - 1)];
  rs_.cur_list[static_cast<std::size_t>(j - 1)] = current;
  if (!operating_point(i, j, rho, current)) return false;
  if (!leakage(i, j, rho, current)) return false;
  switch_magnets(kMagnetsOff, magnets_);
  magnets_off_ = true;
  exc_off();
  GapRing d_field, q_field;
  if (!unit_currents(i, j, rho, d_field, q_field)) return false;
  for (int h = n_orders_; h >= 1 && status_ == 0; --h)
    if (!order(i, j, h, rho, current, d_field, q_field)) return false;
  if (status_ != 0) return false;
  if (n_cur_ == 1 || j == 2) {
    save_ele_reluct(snapshot_);
    have_snapshot_ = true;
  }
  return true;
}

// The operating point, nonlinear, with the rotor's excitation; the fundamental of its air-gap
// field averaged over the positions; the ring analysed.
bool FrozenLdLq::operating_point(int i, int j, float rho, float current) {
  if (magnets_off_) switch_magnets(kMagnetsOn, magnets_);
  magnets_off_ = false;
  exc_on();
  set_wdg_currents_dq(current, rho + rho0_ + kHalfPi - beta_, phases_);
  if (saved_nonlin_ != 0) {
    sc_.maxit = saved_maxit_;
    control_.nonlin_flag = 1;
  }
  sc_.permode = saved_permode_;
  control_.problem_type = kProblemMagnetostatic;
  control_.field_freq = 0.0f;
  status_ = calc_field_mag().code;
  sc_.permode = 0;
  if (status_ != 0) return false;
  int m = 1;
  float mean = 0.0f;
  std::vector<float> amp, phase;
  gap_.n = static_cast<int>(gap_.keys.size());
  // The ring was found by the first analysis; one without flux density gives B1 = 0.
  (void)get_airgap_harmonics(r_fc_, gap_.n, gap_.keys, m, mean, amp, phase);
  const float b1 = amp.empty() ? 0.0f : amp.front();
  const float phi1 = (phase.empty() ? 0.0f : phase.front()) - (rho + rho0_ - args_.theta_d);
  const std::complex<float> v = std::polar(b1 / static_cast<float>(n_pos_), phi1);
  b1_mean_[pj(i, j)] = i == 1 ? v : b1_mean_[pj(i - 1, j)] + v;
  if (ring_.keys.empty()) ring_.keys = gap_.keys;
  analyse_ring(r_fc_, ring_);
  return true;
}

// Leakage: the ring at zero potential.
bool FrozenLdLq::leakage(int i, int j, float rho, float current) {
  const float zero[] = {0.0f};
  freeze_airgap_field_vp(ring_.keys, 1, zero, zero, ring_.angles, ring_.saved, unit_,
                         kRotidRingNotClosedText);
  const bool ok = linear_pass();
  rest_node_constraints(ring_.keys, ring_.saved);
  if (!ok) return false;
  float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
  psi_dq(rho, psi_d, psi_q);
  dq(current, beta_, i_d, i_q);
  // A current part of (nearly) 0 leaves its entry as it was.
  auto& l_sd = rs_.pos_lsd;
  auto& l_sq = rs_.pos_lsq;
  if (std::fabs(i_d) > kSmallestCurrentRatio * current) l_sd[pj(i, j)] = factor_ * psi_d / i_d;
  if (std::fabs(i_q) > kSmallestCurrentRatio * current) l_sq[pj(i, j)] = factor_ * psi_q / i_q;
  return true;
}

// Unit currents in the d and the q axis, their ring fields analysed.
bool FrozenLdLq::unit_currents(int i, int j, float rho, GapRing& d_field, GapRing& q_field) {
  {
    set_wdg_currents_dq(1.0f, rho + rho0_, phases_);
    if (!linear_pass()) return false;
    float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
    psi_dq(rho, psi_d, psi_q);
    dq(1.0f, kHalfPi, i_d, i_q);
    l_d_[pj(i, j)] = per_current(factor_, psi_d, i_d, 1.0f);
    x_qd_[pj(i, j)] = per_current(factor_, psi_q, i_d, 1.0f);
    d_field = ring_;
    analyse_ring(r_fc_, d_field);
  }
  set_wdg_currents_dq(1.0f, rho + rho0_ + kHalfPi, phases_);
  if (!linear_pass()) return false;
  float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
  psi_dq(rho, psi_d, psi_q);
  dq(1.0f, 0.0f, i_d, i_q);
  x_dq_[pj(i, j)] = per_current(factor_, psi_d, i_q, 1.0f);
  l_q_[pj(i, j)] = per_current(factor_, psi_q, i_q, 1.0f);
  q_field = ring_;
  analyse_ring(r_fc_, q_field);
  return true;
}

// One order of an axis' air-gap field imposed on the ring: the flux linkages per unit current
// of that axis.
bool FrozenLdLq::imposed(const GapRing& field, int nu, float rho, float b_u, float& psi_d,
                         float& psi_q, float& i_axis) {
  const float amp = ring_amplitude(field, nu);
  psi_d = psi_q = i_axis = 0.0f;
  if (!(std::fabs(amp) > kSmallestHarmonic)) return true;
  std::vector<float> b(static_cast<std::size_t>(nu), 0.0f), phi(b.size(), 0.0f);
  b.back() = amp;
  phi.back() = ring_phase(field, nu);
  freeze_airgap_harmonics(ring_.keys, nu, b, phi, field.angles, RingAngles::Mechanical,
                          ring_.saved, unit_, kRotidRingNotClosedText);
  const bool ok = linear_pass();
  rest_node_constraints(ring_.keys, ring_.saved);
  if (!ok) return false;
  psi_dq(rho, psi_d, psi_q);
  float i_d = 0.0f, i_q = 0.0f;
  dq(1.0f, b_u, i_d, i_q);
  i_axis = b_u == 0.0f ? i_q : i_d;
  return true;
}

// Order slot h of the point: the main and mutual inductances of both axes' fields of that
// order, the rotor's own field and its equivalent excitation currents; the side-file rows.
bool FrozenLdLq::order(int i, int j, int h, float rho, float current, const GapRing& d_field,
                       const GapRing& q_field) {
  const int nu = rs_.nu_order[static_cast<std::size_t>(h - 1)];
  set_wdg_currents_dq(0.0f, 0.0f, phases_);
  switch_magnets(kMagnetsOn, magnets_);
  magnets_off_ = false;
  exc_on();
  float psi_d = 0.0f, psi_q = 0.0f, i_ax = 0.0f;
  if (!imposed(d_field, nu, rho, kHalfPi, psi_d, psi_q, i_ax)) return false;
  const std::size_t y = pjh(i, j, h);
  l_hd_[y] = per_current(factor_, psi_d, i_ax, 1.0f);
  m_hd_[y] = per_current(factor_, psi_q, i_ax, 1.0f);
  if (!imposed(q_field, nu, rho, 0.0f, psi_d, psi_q, i_ax)) return false;
  l_hq_[y] = per_current(factor_, psi_q, i_ax, 1.0f);
  m_hq_[y] = per_current(factor_, psi_d, i_ax, 1.0f);
  const float rho_deg = rho * kRadToDegF, beta_deg = mc_.first_beta;
  if (owi_ > 0) {
    const float row[] = {current, rho_deg, beta_deg, l_hd_[y], l_hq_[y], m_hd_[y], m_hq_[y]};
    io::write_fmt(owi_, "(I5,7E14.5)", nu, std::span<const float>(row));
  }

  // The rotor's own field: magnets and excitation windings, no stator current.
  set_wdg_currents_dq(0.0f, 0.0f, phases_);
  exc_on();
  if (!linear_pass()) return false;
  GapRing r_field = ring_;
  analyse_ring(r_fc_, r_field);
  const float b_d = ring_amplitude(d_field, nu), b_q = ring_amplitude(q_field, nu);
  const float b_r = ring_amplitude(r_field, nu);
  const float ph_d = ring_phase(d_field, nu), ph_q = ring_phase(q_field, nu);
  const float ph_r = ring_phase(r_field, nu);
  if (ow2_ > 0) {
    const float row[] = {current, rho_deg, beta_deg, b_d, ph_d * kRadToDegF,
                         b_q, ph_q * kRadToDegF, b_r, ph_r * kRadToDegF};
    io::write_fmt(ow2_, "(I5,9E14.5)", nu, std::span<const float>(row));
  }
  ld_lq_decompose_excitation(b_r, ph_r, b_d, ph_d, b_q, ph_q, ie_[y], ieq_[y]);
  if (!(b_d > 0.0f) || !(b_q > 0.0f) || std::sin(ph_q - ph_d) == 0.0f) {
    ie_[y] = ieq_[y] = 0.0f;
    put_report_line(unit_, io::fmt_string("(A,I4,A)", " Ordnung", nu,
                                          ": Ersatzstroeme nicht bestimmbar, 0 gesetzt"));
  }
  switch_magnets(kMagnetsOff, magnets_);
  magnets_off_ = true;
  exc_off();
  return true;
}

// Means over the positions, and the result tables, when every position was solved.
void FrozenLdLq::means() {
  const int done = status_ == 0 ? n_pos_ : 0;
  if (done < 1) return;
  const auto& l_sd = rs_.pos_lsd;
  const auto& l_sq = rs_.pos_lsq;
  const float n = static_cast<float>(done);
  for (int k = 1; k <= n_beta_; ++k) {
    for (int j = 1; j <= n_cur_; ++j) {
      float sd = 0, sq = 0, sm = 0, ssd = 0, ssq = 0;
      for (int i = 1; i <= done; ++i) {
        sd += l_d_[pj(i, j)];
        sq += l_q_[pj(i, j)];
        sm += x_qd_[pj(i, j)] + x_dq_[pj(i, j)];
        ssd += l_sd[pj(i, j)];
        ssq += l_sq[pj(i, j)];
      }
      const std::size_t x = RotidState::at(k, j);
      rs_.Ld[x] = sd / n;
      rs_.Lq[x] = sq / n;
      rs_.M[x] = sm / n * 0.5f;
      rs_.Lsd1[x] = ssd / n;
      rs_.Lsq1[x] = ssq / n;
      rs_.Bp[x] = std::abs(b1_mean_[pj(done, j)]);
      for (int h = 1; h <= n_orders_; ++h) {
        float shd = 0, shq = 0, smh = 0, se = 0, seq = 0;
        for (int i = 1; i <= done; ++i) {
          const std::size_t y = pjh(i, j, h);
          shd += l_hd_[y];
          shq += l_hq_[y];
          smh += m_hd_[y] + m_hq_[y];
          se += ie_[y];
          seq += ieq_[y];
        }
        const std::size_t z = RotidState::at(k, j, h);
        rs_.Lhd[z] = shd / n;
        rs_.Lhq[z] = shq / n;
        rs_.Mh[z] = smh / n * 0.5f;
        rs_.Ie[z] = se / n;
        rs_.Ieq[z] = seq / n;
      }
    }
  }
  // The table with the machine's length and speed, the runs' put back after it.
  MachineParam& mp = *state().base.machine;
  const float run_length = mp.arm_length, run_speed = mp.speed;
  if (args_.table_length > 0.0f) mp.arm_length = args_.table_length;
  if (args_.table_speed != 0.0f) mp.speed = args_.table_speed;
  write_ld_lq_results_t(n_cur_, static_cast<int>(args_.phase_keys.size()), unit_);
  mp.arm_length = run_length;
  mp.speed = run_speed;
}

// The nonlinear words back, the side files closed; the status of the determination.
int FrozenLdLq::end() {
  if (saved_nonlin_ != 0) {
    sc_.maxit = saved_maxit_;
    control_.nonlin_flag = 1;
  }
  put_report_line(unit_, "");
  io::file_close_keep(owi_);
  io::file_close_keep(ow2_);
  if (status_ != 0) return status_;
  return n_pos_ < 1 ? kLdLqNoPosition : 0;
}

}  // namespace ld_lq_frozen_detail

int calc_ld_lq_t(LdLqFrozenArgs& args) { return lfd::FrozenLdLq(args).run(); }

}  // namespace quelm::calc
