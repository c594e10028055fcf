// The FE Ld-Lq identification over the move path: preparation, the no-load run and its report,
// the grid lists, the grid run, the flux-linkage maps and inductance tables, the result
// sections and the common end.
#include "calc/ident/dqgrid/calc_ldlq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/induction_range.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/run_report.h"
#include "calc/ident/dqgrid/calc_ldlq_from_psi_beta.h"
#include "calc/ident/dqgrid/calc_ldlq_grid.h"
#include "calc/ident/dqgrid/file_airgap_four_i_beta.h"
#include "calc/ident/dqgrid/ldlq_result_tables.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/calc_pmysn.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr float kLdlqPi = 3.1415927f;
constexpr float kLdlqTwoPi = 6.2831855f;
constexpr float kLdlqHalfPi = 1.5707964f;
constexpr float kLdlqRoot2 = 1.4142135f;
constexpr float kLdlqDegrees = 57.29578f;
constexpr float kLdlqShortRun = 0.8f;
constexpr int kLdlqListKeys = 200;
constexpr int kLdlqSineShape = 2;
constexpr int kLdlqShapeCurrents = 3;
constexpr int kLdlqNameLength = 40, kLdlqTextLength = 53;
constexpr float kLdlqMaxcopFloor = 1e-6f, kLdlqMaxcopDefault = 0.0002f;
constexpr float kLdlqRelStart = -100.0f, kLdlqRelEnd = 140.0f;
constexpr float kLdlqRelFirst = 0.001f;  // the first current step of a reluctance rotor
constexpr const char* kLdlqFrame = "[********************************************************";
constexpr const char* kLdlqAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kLdlqAngleFormat =
    "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

std::size_t ldlq_at(int i) { return static_cast<std::size_t>(i); }

// The message of a failure, padded or cut to the caller's length.
void ldlq_fail(LdlqRun& run, std::string_view text, int status = 1) {
  run.status = status;
  run.message = run.message_len > 0 ? blank_pad(text.substr(0, ldlq_at(run.message_len)),
                                                ldlq_at(run.message_len))
                                    : std::string(text);
}

// The failure state of the force radius and of the no-load run: the path asked again.
void ldlq_path_reset() {
  state().model.magnet->temp_factor = 1.0f;
  state().base.machine->fc_radius = 0.0f;
  state().calc.multi_ctrl->fc_radius_old = 0.0f;
}

}  // namespace

float ldlq_beta_step(float raw) {
  struct Threshold {
    float above, step;
  };
  static constexpr Threshold kSteps[] = {{85.0f, 90.0f}, {75.0f, 80.0f}, {65.0f, 70.0f},
                                         {55.0f, 60.0f}, {47.5f, 50.0f}, {42.5f, 45.0f},
                                         {35.0f, 40.0f}, {27.5f, 30.0f}, {22.5f, 25.0f},
                                         {17.5f, 20.0f}, {12.5f, 15.0f}, {7.5f, 10.0f},
                                         {3.5f, 5.0f},   {1.5f, 2.0f}};
  for (const Threshold& t : kSteps)
    if (raw > t.above) return t.step;
  return 1.0f;
}

int ldlq_beta_list(int n_b0, float first, float last, float beta0, std::span<float> beta) {
  if (n_b0 < 2 || first == last) return n_b0;
  const int n_b = std::min(n_b0, kLdlqMaxAngles);
  const bool inside = beta0 >= first && beta0 <= last;
  const int count = inside ? n_b : n_b + 1;
  if (count > kLdlqMaxAngles || ldlq_at(count) > beta.size()) return -1;
  const float step = ldlq_beta_step((last - first) / static_cast<float>(n_b - 1));
  int j = 0;
  if (!inside) beta[ldlq_at(j++)] = beta0;
  beta[ldlq_at(j++)] = last;
  for (; j < count; ++j) beta[ldlq_at(j)] = beta[ldlq_at(j - 1)] - step;
  return count;
}

int ldlq_current_list(int n, float current, float parallel, bool reluctance,
                      std::span<float> rms, std::span<float> factors) {
  if (n < 1 || n > kLdlqMaxCurrentSteps || rms.size() < ldlq_at(n + 1) ||
      factors.size() < ldlq_at(n + 1))
    return -1;
  rms[0] = factors[0] = 0.0f;
  if (reluctance) {
    factors[0] = kLdlqRelFirst;
    rms[0] = current * kLdlqRelFirst * parallel / kLdlqRoot2;
  }
  const float d = 100.0f / static_cast<float>(n);
  for (int k = 1; k <= n; ++k) {
    factors[ldlq_at(k)] = static_cast<float>(k) * d / 100.0f;
    rms[ldlq_at(k)] = factors[ldlq_at(k)] * current * parallel / kLdlqRoot2;
  }
  return n + 1;
}

void ldlq_flux_maps(int n_c, int n_b, bool reluctance, std::span<float> psi_d,
                    std::span<float> psi_q) {
  const IdentGrid& g = *state().calc.ident_grid;
  n_c = std::clamp(n_c, 0, kMaxGridCurrents);
  n_b = std::clamp(n_b, 0, kMaxGridAngles);
  if (psi_d.size() < ldlq_at(n_c * n_b) || psi_q.size() < ldlq_at(n_c * n_b)) return;
  for (int j = 0; j < n_b; ++j) {
    const std::size_t col = ldlq_at(j * n_c);
    psi_d[col] = g.psi_noload;
    psi_q[col] = 0.0f;
    for (int i = 1; i < n_c; ++i) {
      float delta = g.grid_psi_phase[ldlq_at(j)][ldlq_at(i)] - g.phase_noload;
      if (reluctance) delta += kLdlqHalfPi;
      const float psi = g.grid_psi[ldlq_at(j)][ldlq_at(i)];
      psi_d[col + ldlq_at(i)] = psi * std::cos(delta) / kLdlqRoot2;
      psi_q[col + ldlq_at(i)] = psi * std::sin(delta) / kLdlqRoot2;
    }
  }
}

namespace {

// One call of the identification: its phases in the order of the run, the values that pass
// between them kept here; every way out goes through `finish`.
class LdlqCore {
 public:
  LdlqCore(LdlqRun& run, const LdlqServices& services) : run_(run), services_(services) {}
  void run();

 private:
  void keep_phases();
  void phase_windings();
  void check_poc();
  void finish();

  void start();
  void windings();
  bool requests();
  void current_side();
  void short_run();
  void excitation();
  void result_head();
  void noload_amplitudes();
  void machine_factor();
  bool force_radius();
  void angular_frequency();
  void noload_run();
  bool noload_outcome();
  void noload_evaluation();
  void angle_block();
  bool after_noload();
  void grid_lists();
  bool grid_run();
  void tables();
  void results();

  LdlqRun& run_;
  const LdlqServices& services_;
  ProgramState& s_ = state();
  ControlState& c_ = control();
  MachineParam& mp_ = *s_.base.machine;
  MultiCtrl& mc_ = *s_.calc.multi_ctrl;
  MultiWdgTab& wdg_ = *s_.calc.multi_wdg;
  MultiPosTab& pos_ = *s_.calc.multi_pos;
  SolverControl& sc_ = *s_.calc.solver;
  IdentGrid& g_ = *s_.calc.ident_grid;
  io::FileUnits& units_ = *s_.io.file_units;

  int n_ = 0;
  std::int32_t n_cur_at_call_ = 0;
  bool grid_laid_out_ = false;
  std::int32_t timer_ = 0, hour_ = 0, minute_ = 0;
  std::vector<std::int32_t> list_ = std::vector<std::int32_t>(kLdlqListKeys, 0);
  int list_count_ = 0, exc_winding_ = 0, reluctance_ = 0, se_current_ = 0;
  float exc_current_ = 0.0f;
  int magnet_count_ = 0;
  float remanence_ = 0.0f;
  int m_ = 0;
  bool rel_ = false, linear_ = false;
  int rotation_ = 0;
  int n_b0_ = 0;
  int side_ = 0;
  int unit_ = 0;
  float period_ = 0.0f;
  std::vector<float> phases_;
  float omega_ = 0.0f;
  float maxcop_ = 0.0f;
  std::int32_t nskew_ = 0, nsteps_ = 0;
  float skew_ = 0.0f;
  int status_ = 0;
  float u0_ = 0.0f;
  int n_c_ = 0, n_b_ = 0;
  int windings_shifted_ = 0;
};

void LdlqCore::run() {
  start();
  windings();
  if (!requests()) return finish();
  current_side();
  short_run();
  excitation();
  result_head();
  noload_amplitudes();
  machine_factor();
  if (!force_radius()) return finish();
  angular_frequency();
  noload_run();
  if (!noload_outcome()) return finish();
  noload_evaluation();
  angle_block();
  if (!after_noload()) return finish();
  grid_lists();
  if (!grid_run()) return finish();
  tables();
  results();
  finish();
}

void LdlqCore::keep_phases() {
  for (int k = 0; k < m_; ++k) phases_[ldlq_at(k)] = wdg_.phases[ldlq_at(k)];
}

// The angles go back into the file under the shape the run found them for (the rewrite reads
// it from the run's shape).
void LdlqCore::check_poc() {
  std::string text;
  corect_poc_file(text);
}

// The common end: the calculation time, the result file closed, the current steps back (the
// grid count stays that of a grid laid out).
void LdlqCore::finish() {
  if (units_.result_unit > 0) {
    time_calc(timer_, hour_, minute_);
    write_time_calc(units_.result_unit, timer_);
    std::string name;
    io::file_close(units_.result_unit, name, 1, 2);
  }
  mc_.nsteps = n_;
  if (!grid_laid_out_) mc_.n_cur = n_cur_at_call_;
}

// 1. The current steps of the call (also the engine's count at the call); the timer.
void LdlqCore::start() {
  n_ = mc_.nsteps;
  n_cur_at_call_ = mc_.n_cur;
  time_calc(timer_, hour_, minute_);
  run_.status = 0;
  run_.error = 0;
  run_.message.clear();
  run_.name1 = blank_pad("", kLdlqNameLength);
  run_.name2 = blank_pad("", kLdlqNameLength);
  run_.name3 = blank_pad("", kLdlqTextLength);
}

// 2. The windings of the model and the excitation of the machine.
void LdlqCore::windings() {
  int magnets_found = 0;
  {
    int m_out = mc_.num_windings;
    int status = 0;
    model::winding_geometry(list_, list_count_, m_out, exc_winding_, exc_current_, reluctance_,
                            magnets_found, se_current_, mp_.fc_radius, status);
    mc_.num_windings = m_out;
  }
  // What excites the rotor in this identification, for its result sections and files: an
  // excitation winding carries the current it holds.
  model::set_rotor_excitation(exc_winding_, se_current_, exc_current_, exc_current_);
  // The pages of this identification, whatever a run before left: the sine currents of its
  // runs, the peak current of a rotor without a field source, no magnet flux until its no-load
  // run finds one and no no-load tables until it keeps them (a reluctance rotor makes none).
  set_page_run(s_.calc.results->pm, pos_, kLdlqSineShape, reluctance_ != 0 ? run_.current : 0.0f);
  run_.winding_count = list_count_;
  magnet_count_ = services_.magnet_count >= 0 ? services_.magnet_count : magnets_found;
  remanence_ =
      services_.magnet_count >= 0 ? services_.remanence : state().model.magnet->remanence;
  m_ = std::clamp(mc_.num_windings, 0, kMaxRunWindings);
  rel_ = reluctance_ != 0;
  linear_ = mc_.move_action != 0;
  rotation_ = linear_ ? 0 : 1;
}

// 3. The move path; the grid holds the zero current and 15 steps, and 16 angles: larger
// requests are refused before anything runs.
bool LdlqCore::requests() {
  if (path_slot(kSlotForcePath1).count <= 2) {
    run_.error = 1;
    ldlq_fail(run_, kLdlqNoMovePath);
    return false;
  }
  if (n_ < 1 || n_ > kLdlqMaxCurrentSteps) {
    ldlq_fail(run_, kLdlqTooManyCurrents);
    write_mess(kLdlqTooManyCurrents);
    return false;
  }
  n_b0_ = mc_.n_beta;
  std::array<float, kMaxGridAngles> probe{};
  if (ldlq_beta_list(n_b0_, mc_.first_beta, mc_.last_beta, run_.beta0, probe) < 0) {
    ldlq_fail(run_, kLdlqTooManyAngles);
    write_mess(kLdlqTooManyAngles);
    return false;
  }
  return true;
}

// 4. The side of the current-carrying windings: inside the move path or outside it.
void LdlqCore::current_side() {
  const PathSlot& path = path_slot(kSlotForcePath1);
  const std::span<const float> px(path.x.data(), ldlq_at(path.count));
  const std::span<const float> py(path.y.data(), ldlq_at(path.count));
  for (int k = 0; k < m_; ++k) {
    int kind = wdg_.kind[ldlq_at(k)], inside = 0;
    if (ent_in_polygon(kind, wdg_.keys[ldlq_at(k)], px, py, inside) == 0) side_ = 1;
  }
  if (list_count_ > m_) {
    int found = 0, counted = 0, key = 0;
    for (int k = 0; k < list_count_; ++k) {
      if (side_ != 0)
        wdg_out_polygon(list_[ldlq_at(k)], px, py, found, counted, key);
      else
        wdg_in_polygon(list_[ldlq_at(k)], px, py, found, counted, key);
    }
  }
}

// 5. A short run works on the phase windings of the current side.
void LdlqCore::short_run() {
  if (mc_.num_move_pos <= kLdlqFewPositions) {
    if (services_.save_model) services_.save_model();
    phase_windings();
  }
}

// The phase windings of the current side rebuilt, and the run's lists naming them: a
// winding re-created at a lower free key is fed and observed under its new key.
void LdlqCore::phase_windings() {
  if (model::def_phase_wdgs(side_ != 0 ? -mp_.fc_radius : mp_.fc_radius) == model::kPhaseDone)
    publish_phase_windings();
}

// 6. The excitation winding carries its current.
void LdlqCore::excitation() {
  const model::MachineData& md = model::machine_data();
  if (exc_winding_ == 0) return;
  mc_.load_ex_cur = exc_current_;
  if (md.num_exc_wdgs > 0) {
    const int key = md.exc_wdg_keys[ldlq_at(std::min(md.num_exc_wdgs, 2) - 1)];
    set_wdg_current(key, exc_current_, 0.0f);
    model::draw_wdg_fill(key, 1);
  }
  se_current_ = 0;
}

// 7. Machine data and excitation in the result file, the field options on the screen;
// currents from the shapes.
void LdlqCore::result_head() {
  unit_ = units_.result_unit;
  report_calculation();
  machine_data(unit_);
  // Without an excitation winding the scan's current is that of the current-carrying regions.
  write_machine_excitation(unit_, magnet_count_, remanence_, exc_winding_, reluctance_,
                           se_current_, exc_current_, exc_current_);
  if (services_.field_options) services_.field_options();
  mc_.current_source = kLdlqShapeCurrents;
}

// 8. The winding amplitudes before the no-load run; a reluctance rotor finds its angles by
// the current-angle search.
void LdlqCore::noload_amplitudes() {
  period_ = mp_.move_period;
  phases_.assign(ldlq_at(std::max(m_, 1)), 0.0f);
  if (rel_) {
    for (int k = 0; k < m_; ++k) wdg_.amplitude[ldlq_at(k)] = run_.current / 2.0f;
    wdg_.shape.code = kLdlqSineShape;
    int done = 0, count = m_;
    float tau = period_;
    calc_wdg_currents_pos(0.0f, done, rotation_, m_, tau, 0.0f);
    set_wdg_currents(count, wdg_.currents, 1.0f);
    keep_phases();
    optimize_be(unit_, kLdlqRelStart, kLdlqRelEnd, rotation_, reluctance_, 1, phases_);
    check_poc();
  } else {
    for (int k = 0; k < m_; ++k) wdg_.amplitude[ldlq_at(k)] = 0.0f;
  }
}

// 9. The run over one period; the length of the machine results.
void LdlqCore::machine_factor() {
  mc_.range_phi = period_;
  mc_.ident_words = {1, 1};
  mc_.machine_factor =
      machine_length_factor(mp_, !linear_, c_.coord_system == kCoordRz).length_factor;
  pos_.results.pos_value.fill(0.0f);
}

// 10. A rotating machine needs the force radius.
bool LdlqCore::force_radius() {
  mc_.fc_radius_old = mp_.fc_radius;
  if (linear_ || mp_.fc_radius != 0.0f) return true;
  write_mess(kPmSimRadiusZero);
  ldlq_fail(run_, kPmSimRadiusZero);
  ldlq_path_reset();
  return false;
}

// 11. The electrical angular frequency.
void LdlqCore::angular_frequency() {
  if (!linear_) c_.coord_system = kCoordPolar;
  const auto omega =
      static_cast<float>(run_omega(!linear_, mp_.speed, mp_.num_pol_pair, period_).omega);
  omega_ = omega;
  mc_.omega = mp_.omega = omega;
}

// 12. to 14. The no-load run: no current, no skew, one step.
void LdlqCore::noload_run() {
  maxcop_ = s_.calc.fe_contr->error_perm / 100.0f;
  if (maxcop_ < kLdlqMaxcopFloor) maxcop_ = kLdlqMaxcopDefault;
  sc_.maxcop = maxcop_;
  run_.name1 = blank_pad(kLdlqNoLoadTitle, kLdlqNameLength);
  mc_.n_cur = 1;
  s_.calc.fe_contr->allow_demagn = 0.0f;
  nskew_ = mp_.nskew;
  nsteps_ = n_;
  skew_ = mp_.skew_angle;
  mp_.skew_angle = 0.0f;
  mp_.nskew = 0;
  mc_.n_beta = 1;
  grf::view().graphics_on = 1;
  mc_.nsteps = 1;
  status_ = 0;
  if (!rel_) {
    // The table form of the run: the requested positions are kept (no widening to the
    // slot-pole period), so that the grid run after it solves as many positions as asked for.
    MultiRunArgs args;
    args.page_run_set = true;  // marked at the start of the identification
    args.periodicity = run_.option;
    args.result_rows = 0;
    args.density_files = 1;
    args.table_flag = 1;
    args.path1_units = run_.path1_units;
    args.path2_units = run_.path2_units;
    args.line_units = run_.line_units;
    args.field_unit = run_.field_unit;
    args.path1_title = run_.name1;
    args.path2_title = run_.name2;
    args.line_title = run_.name3;
    args.write_file = 1;
    mc_.force_eval = 1;
    if (services_.noload_run)
      services_.noload_run(args);
    else
      calc_field_multi(args, services_.multi);
    status_ = args.status;
    if (status_ > 0 && !args.message.empty()) run_.message = args.message;
  }
  sc_.maxcop = maxcop_;
  mp_.nskew = nskew_;
  mp_.skew_angle = skew_;
  mc_.nsteps = nsteps_;
}

// 15. to 17. A failed no-load run; the no-load curves kept; false when the run ends here.
bool LdlqCore::noload_outcome() {
  if (status_ > 0 && status_ != kPmSimAcceptedStatus) {
    write_mess(kPmSimRunError);
    if (status_ == kRunRefused)
      ldlq_fail(run_, kLdlqPathSystem, status_);
    else
      run_.status = status_;
    if (!run_.message.empty()) write_mess(run_.message);
    ldlq_path_reset();
    return false;
  }
  if (!rel_) keep_noload_results();
  if (mc_.num_move_pos < 2) {
    // Nothing to identify: the caller learns it.
    write_mess(kPmSimNoLoadOnly);
    ldlq_fail(run_, kPmSimNoLoadOnly);
    return false;
  }
  return true;
}

// 18. to 20. Phase angles, magnet flux and d axis from the no-load curves.
void LdlqCore::noload_evaluation() {
  const float scale = linear_ ? 1000.0f : kLdlqDegrees;
  const int np = std::min(mc_.num_move_pos, kMaxPositions);
  // A file whose phase angles are fixed keeps them for the run as in the file.
  if (!rel_ && !poc_phases_fixed()) {
    int done = 0;
    calc_wdg_phase_angles(done, 0);
    check_poc();
  }
  u0_ = 0.0f;
  if (!rel_) {
    std::vector<float> x(ldlq_at(2 * np + 1), 0.0f);
    for (int k = 0; k < np; ++k) x[ldlq_at(k)] = pos_.results.pos_value[ldlq_at(k)] * scale;
    const PmSimNoLoadFourier f =
        pm_sim_noload_fourier(x, np, m_, period_, omega_, mp_.arm_length);
    u0_ = f.c1;
    g_.psi_noload = f.psi0;
    s_.calc.results->pm.magnet_flux = f.psi0;
    g_.phase_noload = f.phi0;
  } else {
    g_.psi_noload = 0.0f;
    g_.phase_noload = m_ > 0 ? -kLdlqPi * wdg_.phases[0] / 180.0f : 0.0f;
    keep_phases();
    g_.angles[0] = 0.0f;
  }
  set_current_steps();
  if (g_.phase_noload < 0.0f) g_.phase_noload += kLdlqTwoPi;
  g_.magnet_flux[0] = g_.psi_noload;
}

// 21. The phase angles in the result file.
void LdlqCore::angle_block() {
  if (unit_ > 0) {
    io::write_fmt(unit_, "(1X)");
    io::write_fmt(unit_, "(A)", kLdlqFrame);
    io::write_fmt(unit_, "(A)", kLdlqAnglesTitle);
    io::write_fmt(unit_, "(A)");
  }
  const std::string tab(1, '\t');
  for (int k = 0; k < m_; ++k) {
    wdg_.amplitude[ldlq_at(k)] = run_.current;
    if (unit_ <= 0) continue;
    const std::string key = io::fmt_string("( I6 )", wdg_.keys[ldlq_at(k)]);
    io::write_fmt(unit_, kLdlqAngleFormat, "Area i:", "Winding      ", "Key:", tab, key, tab,
                  run_.current, tab, "[A]  ", tab, wdg_.phases[ldlq_at(k)], tab, "Degr");
  }
  if (unit_ > 0) {
    io::write_fmt(unit_, "(1X)");
    write_induction_range(unit_, mc_.max_passes);
  }
}

// 22., 23. Without current the run ends with the no-load results (false).
bool LdlqCore::after_noload() {
  if (!rel_) check_poc();
  model::redraw_pictures();
  mp_.nskew = nskew_;
  mp_.skew_angle = skew_;
  return run_.current != 0.0f;
}

// 24. to 26. The grid: every winding at the peak current, sine currents, the angle and current
// lists.
void LdlqCore::grid_lists() {
  mc_.range_phi = period_;
  mc_.n_beta = n_b0_;
  for (int k = 0; k < m_; ++k) wdg_.amplitude[ldlq_at(k)] = run_.current;
  mc_.ident_words[0] = 1;
  wdg_.shape.code = kLdlqSineShape;
  mc_.n_beta = ldlq_beta_list(n_b0_, mc_.first_beta, mc_.last_beta, run_.beta0, g_.angles);
  n_c_ = ldlq_current_list(n_, run_.current, mp_.num_par_wdgs, rel_, g_.currents, mc_.currents);
  mc_.n_cur = n_c_;
  grid_laid_out_ = true;
}

// 27. The grid run. The identification engine needs the phase windings: a model without them
// gets them from its windings as a short run does. False when it failed.
bool LdlqCore::grid_run() {
  if (model::windings().phase_tabs.num_phases < 1) phase_windings();
  mc_.nsteps = n_c_;
  mc_.num_move_pos = std::abs(mc_.nmove);
  keep_phases();
  LdlqGridArgs grid;
  grid.ident_step = 1;
  grid.loss_flag = run_.loss_flag;
  grid.speed = mp_.speed;
  grid.rotor_reluctance = reluctance_;
  grid.excitation.magnets = magnet_count_ > 0 ? 1 : 0;
  grid.excitation.remanence = remanence_;
  grid.excitation.exc_winding = exc_winding_;
  grid.excitation.se_current = se_current_;
  if (services_.grid_run)
    services_.grid_run(grid);
  else
    calc_ldlq_grid(grid, services_.ident);
  mc_.nsteps = nsteps_;
  windings_shifted_ = grid.windings_shifted;
  if (grid.status == 0) return true;
  // No tables from the grid of an earlier run: the failure goes to the caller.
  ldlq_fail(run_, grid.message.empty() ? std::string_view(kLdlqGridFewPositions)
                                       : std::string_view(grid.message));
  write_mess(run_.message);
  return false;
}

// 28. The flux-linkage maps and the inductance tables.
void LdlqCore::tables() {
  n_b_ = std::clamp(mc_.n_beta, 0, kMaxGridAngles);
  const std::size_t cells = ldlq_at(std::max(n_c_ * n_b_, 1));
  std::vector<float> psi_d(cells, 0.0f), psi_q(cells, 0.0f), l_d(cells, 0.0f), l_q(cells, 0.0f);
  ldlq_flux_maps(n_c_, n_b_, rel_, psi_d, psi_q);
  if (n_c_ > 2 && n_b_ > 2) {
    calc_ldlq_from_psi_beta(n_c_, g_.currents, n_b_, g_.angles, psi_d, psi_q, l_d, l_q);
    for (int i = 0; i < n_c_; ++i)
      for (int j = 0; j < n_b_; ++j) {
        g_.ld[ldlq_at(i)][ldlq_at(j)] = l_d[ldlq_at(i + j * n_c_)];
        g_.lq[ldlq_at(i)][ldlq_at(j)] = l_q[ldlq_at(i + j * n_c_)];
      }
  }
}

// 29. The result sections and the pictures.
void LdlqCore::results() {
  LdlqTableInputs tables;
  tables.n_c = n_c_;
  tables.n_b = n_b_;
  tables.lh_rows = n_c_;  // every current of the grid, the zero point with them
  tables.iterations = mc_.max_passes;
  tables.noload_voltage = u0_;
  tables.loss_speed = run_report().run_speed;
  tables.loss_flag = run_.loss_flag;
  tables.exc_winding = exc_winding_;
  tables.windings = m_;
  tables.windings_shifted = windings_shifted_;
  write_ldlq_result_tables(units_.result_unit, tables);
  const int e = std::clamp(nsteps_, 1, kMaxGridCurrents);
  if (n_b_ > 0) {
    g_.ldlq_ld_last = g_.ld[ldlq_at(e - 1)][ldlq_at(n_b_ - 1)] * mp_.arm_length;
    g_.ldlq_lq_last = g_.lq[ldlq_at(e - 1)][ldlq_at(n_b_ - 1)] * mp_.arm_length;
  }
  file_airgap_four_i_beta(units_.result_unit, n_c_, n_b_, g_.currents, g_.angles);
  g_.identified = true;
  grf::view().graphics_on = 1;
  if (c_.batch_mode == 0) draw_mot_ident();
}

}  // namespace

void calc_ldlq(LdlqRun& run, const LdlqServices& services) {
  // The result pages draw this identification's tables as a PM machine's, not as those of a
  // commutator run before it.
  set_commutator_pages(state().calc.results->pm, false);
  LdlqCore(run, services).run();
}

}  // namespace quelm::calc
