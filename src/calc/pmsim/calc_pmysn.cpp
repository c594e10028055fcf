#include "calc/pmsim/calc_pmysn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/machine_param_block.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/machine_length_factor.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/calc_motor_sim_multi.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmchar/result_pages.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_reluct.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"

namespace quelm::calc {

namespace {

constexpr int kPmsynListKeys = 200;        // windings the winding geometry may list
constexpr int kPmsynMaxHarmonics = 49;
constexpr float kPmsynShortRun = 0.8f;     // below this share of the period: continued curves
constexpr float kPmsynWholePeriod = 0.98f;  // a no-load run over this share of the period or more
constexpr float kPmsynHalfPeriodTolerance = 0.02f;  // of the period, about its half
constexpr float kPmsynDegrees = 57.2957763671875f;  // degrees per radian, as the tables hold it
constexpr float kPmsynBetaLimit = 150.0f;  // given angles beyond it start from 180 degrees
constexpr float kPmsynAngleZero = 1e-6f;   // an optimal angle below it is no second step
constexpr int kPmsynIronReluct = 0;        // reluctivity refresh without drawing
constexpr float kPmsynIronNu = 0.0005f;    // start reluctivity of the iron (mu_r 2000)
constexpr int kPmsynSineShape = 2;
constexpr int kPmsynCurrentMode = 3;       // winding currents from the shape at every position
constexpr int kPmsynSelectLinear = 21, kPmsynSelectRotating = 1;
constexpr int kPmsynMaxIterations = 100;   // passes of the reluctance scan
constexpr float kPmsynNoLoadRelax = 0.3f;
constexpr const char* kPmsynFrame = "[********************************************************   ";
constexpr const char* kPmsynAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kPmsynAngleFormat =
    "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

int pmsyn_nint(double v) { return static_cast<int>(std::lround(v)); }

std::size_t pmsyn_at(int i) { return static_cast<std::size_t>(i); }

// The settings of the call put back on every way out: the graphics switch and the hardcopy
// question of the result pages.
struct PmsynGraphics {
  int graphics_on = grf::view().graphics_on;
  std::int32_t hardcopy_request = state().grf.hardcopy->hardcopy_request;
};

// The windings of the current table (1..m) with the amplitude I and the given phase angles.
void pmsyn_set_amplitudes(int m, float current, std::span<const float> phases) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  for (int i = 0; i < std::min(m, kMaxRunWindings); ++i) {
    t.amplitude[pmsyn_at(i)] = current;
    if (!phases.empty()) t.phases[pmsyn_at(i)] = phases[pmsyn_at(i)];
  }
}

// The error exit: the run-error word, the magnet temperature factors back to 1, no force radius.
void pmsyn_error_exit(PmSimRun& run) {
  state().calc.multi_ctrl->result_flag = 1;
  state().model.magnet->temp_factor = 1.0f;
  state().model.magnet->temp_factor_2 = 1.0f;
  state().base.machine->fc_radius = 0.0f;
  if (run.status == 0) run.status = 1;
}

}  // namespace

PmSimNoLoadSpan pm_sim_noload_span(float covered, float tau) {
  if (!(tau > 0.0f)) return PmSimNoLoadSpan::Neither;
  if (covered >= kPmsynWholePeriod * tau) return PmSimNoLoadSpan::Whole;
  if (std::fabs(covered - 0.5f * tau) <= kPmsynHalfPeriodTolerance * tau)
    return PmSimNoLoadSpan::Half;
  return PmSimNoLoadSpan::Neither;
}

std::string pm_sim_noload_span_message(float covered, float tau, bool rotation) {
  const std::string unit = rotation ? " [Degr]" : " [mm]";
  return " No-load range " + number_text(covered) + unit + ": period " + number_text(tau) +
         " or half of it";
}

int pm_sim_harmonic_count(int n) {
  return std::min(pmsyn_nint(0.5 * static_cast<double>(n) - 1.0), kPmsynMaxHarmonics);
}

PmSimBetaSteps pm_sim_beta_steps(float beta_g, int motor, int reluctance) {
  PmSimBetaSteps s;
  if (reluctance != 0) {
    s.count = 1;
    s.beta1 = s.beta2 = beta_g;
  } else if (beta_g != 0.0f) {
    s.count = 2;
    s.beta1 = motor == 0 || std::fabs(beta_g) > kPmsynBetaLimit ? 180.0f : 0.0f;
    s.beta2 = beta_g;
  }
  return s;
}

void pm_sim_continue_curve(std::span<float> x, std::span<float> y, int n) {
  if (n < 1 || pmsyn_at(2 * n - 1) > x.size() || pmsyn_at(2 * n - 1) > y.size()) return;
  for (int k = 1; k <= n - 1; ++k) {
    x[pmsyn_at(n + k - 1)] = x[pmsyn_at(n - 1)] + x[pmsyn_at(k)];
    y[pmsyn_at(n + k - 1)] = -y[pmsyn_at(k)];
  }
}

PmSimNoLoadFourier pm_sim_noload_fourier(std::span<float> x, int n, int m, float tau,
                                         float omega, float length) {
  PmSimNoLoadFourier r;
  const PosResultTables& res = state().calc.multi_pos->results;
  int orders = pm_sim_harmonic_count(n);
  const float omega_a = std::fabs(omega);
  const bool short_run = kPmsynShortRun * tau > x[pmsyn_at(n - 1)];
  std::vector<float> xs(pmsyn_at(2 * n + 1)), ys(pmsyn_at(2 * n + 1));
  std::vector<float> a(kPmsynMaxHarmonics + 2), b(kPmsynMaxHarmonics + 2),
      amp(kPmsynMaxHarmonics + 2);
  double sum = 0.0;
  float a1 = 0.0f, b1 = 0.0f;
  for (int w = m; w >= 1; --w) {
    for (int j = 1; j <= n; ++j) ys[pmsyn_at(j - 1)] = res.q3[PosResultTables::wdg_index(j, w)];
    int count = n;
    if (short_run && n > 1) {
      pm_sim_continue_curve(x, ys, n);
      count = 2 * n - 1;
    }
    std::copy_n(x.begin(), count, xs.begin());
    int cut = count;
    calc_multi_search(xs, ys, count, cut, tau);
    float mean = 0.0f;
    std::fill(a.begin(), a.end(), 0.0f);
    std::fill(b.begin(), b.end(), 0.0f);
    std::fill(amp.begin(), amp.end(), 0.0f);
    four_coeff(cut, orders, kFourWholePeriod, xs, ys, mean, a, b, amp);
    // The flux coefficients as voltage coefficients (order k at index k - 1): A'_k = k w B_k,
    // B'_k = -k w A_k.
    const float a1v = b[0] * omega_a;
    const float b1v = -a[0] * omega_a;
    sum += std::hypot(a1v, b1v);
    if (w == 1) {
      a1 = a1v;
      b1 = b1v;
      r.mean = mean;
      r.c2 = std::hypot(b[1] * 2.0f * omega_a, -a[1] * 2.0f * omega_a);
    }
  }
  r.harmonics = orders;
  if (m > 0) {
    r.c1 = static_cast<float>(sum / m);
    const double denominator = static_cast<double>(omega_a) * length;
    r.psi0 = denominator != 0.0 ? static_cast<float>(sum / m / denominator) : 0.0f;
    r.phi0 = static_cast<float>(std::atan2(-static_cast<double>(b1), a1));
  }
  return r;
}

void write_noload_phase_angles(int unit, float current) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int m = std::clamp(state().calc.multi_ctrl->num_windings, 0, kMaxRunWindings);
  if (unit <= 0) {
    for (int i = 0; i < m; ++i) t.amplitude[pmsyn_at(i)] = current;
    return;
  }
  io::write_fmt(unit, "(A)", kPmsynFrame);
  io::write_fmt(unit, "(A)", kPmsynAnglesTitle);
  const std::string tab(1, '\t');
  for (int i = 0; i < m; ++i) {
    t.amplitude[pmsyn_at(i)] = current;
    const std::string key = io::fmt_string("( I6 )", t.keys[pmsyn_at(i)]);
    io::write_fmt(unit, kPmsynAngleFormat, "Area i:", "Winding      ", "Key:", tab, key, tab,
                  t.amplitude[pmsyn_at(i)], tab, "[A]  ", tab, t.phases[pmsyn_at(i)], tab,
                  "Degr");
  }
}

namespace {

// One call of the core: its phases in the order of the run, the values that pass between them
// kept here. A restore of the model reads its records anew, in place of the ones held here:
// after a service that may restore, the run takes them again (`take_records`; else the load run
// would set its currents on records nothing reads any more).
class PmysnCore {
 public:
  PmysnCore(PmSimRun& run, const PmSimServices& services) : run_(run), services_(services) {
    take_records();
  }
  void run();

 private:
  enum class NoLoad { Continue, Stop, Fail };
  void take_records();
  // A service of the core: its status, 0 for one that is not set.
  static int call(const std::function<int()>& f) { return f ? f() : 0; }
  // A fast snapshot not taken or not put back: the run ends with the buffer's status.
  bool fast_failed(int status, const char* text);
  void select() const;
  void rebuild_phases();
  void feed_excitation(float current) const;
  void save_phases();
  void optimise_angle(float start, float end);
  MultiRunArgs run_args(std::string_view t1, std::string_view t2, std::string_view t3,
                        int losses) const;

  void set_up();
  void current_side();
  void short_run_phases();
  void excitation();
  void current_table();
  bool no_current();
  bool reluctance_scan();
  bool machine_factor();
  void angular_frequency();
  void before_noload();
  NoLoad noload();
  void noload_angles();
  bool load_situation();
  void load_angles();
  void load_run();

  PmSimRun& run_;
  const PmSimServices& services_;
  ProgramState& s_ = state();
  ControlState* c_ = nullptr;
  MachineParam* mp_ = nullptr;
  MultiCtrl* mc_ = nullptr;
  MultiWdgTab* wdg_ = nullptr;
  MultiPosTab* pos_ = nullptr;
  SolverControl* sc_ = nullptr;
  CalcResults* results_ = nullptr;
  CalcResultValues* summary_ = nullptr;
  IdentGrid* grid_ = nullptr;
  const int unit_ = s_.io.file_units->result_unit;
  std::optional<PmsynGraphics> at_call_;
  std::vector<std::int32_t> list_ = std::vector<std::int32_t>(kPmsynListKeys, 0);
  int list_count_ = 0, exc_winding_ = 0, reluctance_ = 0, magnets_ = 0, se_current_flag_ = 0;
  float exc_current_ = 0.0f;
  int m_ = 0;
  int rotation_ = 0;
  int rotor_side_ = 0;
  int n_at_call_ = 0;
  std::vector<model::PhaseWdgBuilt> phase_copy_;
  const model::MachineData* md_ = nullptr;
  int loss_flag_ = 0;
  std::int32_t shape_at_call_ = 0;
  std::vector<float> phases_;
  int maxit_saved_ = 0;
  float length_ = 0.0f;
  std::int32_t timer_ = 0, hour_ = 0, minute_ = 0;
  float tau_ = 0.0f;
  float omega_ = 0.0f;
  float psi0_ = 0.0f, phi0_ = 0.0f;
  bool noload_run_ = false;
};

void PmysnCore::take_records() {
  c_ = &control();
  mp_ = s_.base.machine.get();
  mc_ = s_.calc.multi_ctrl.get();
  wdg_ = s_.calc.multi_wdg.get();
  pos_ = s_.calc.multi_pos.get();
  sc_ = s_.calc.solver.get();
  results_ = s_.calc.results.get();
  summary_ = s_.calc.result_values.get();
  grid_ = s_.calc.ident_grid.get();
}

void PmysnCore::select() const {
  int type = c_->coord_system == kCoordCartesian ? kPmsynSelectLinear : kPmsynSelectRotating;
  model::select_windings(type, 0, 0);
}

// The phase windings of the current side rebuilt, and the run's lists naming them: a winding
// re-created at a lower free key is fed and observed under its new key from the no-load run on.
// The winding list follows: the re-created windings, then those of the list that the rebuild
// left (a key of a deleted winding is free now, or names a re-created one).
void PmysnCore::rebuild_phases() {
  if (model::def_phase_wdgs(rotor_side_ != 0 ? -mp_->fc_radius : mp_->fc_radius) !=
      model::kPhaseDone)
    return;
  phase_copy_ = model::windings().phase_tabs.built;
  publish_phase_windings(phase_copy_);
  const std::vector<std::int32_t> listed = windings_after_rebuild(phase_copy_, list_, list_count_);
  list_count_ = std::min(static_cast<int>(listed.size()), kPmsynListKeys);
  std::fill(list_.begin(), list_.end(), 0);
  std::copy_n(listed.begin(), list_count_, list_.begin());
}

// The excitation winding of the rotor carries `current` (the no-load, then the load excitation
// current of the model): the present excitation current of the run.
void PmysnCore::feed_excitation(float current) const {
  model::RotorExcitation& exc = model::machine_data().rotor_exc;
  exc.current = exc.current_copy = current;
  if (md_->num_exc_wdgs > 0)
    set_wdg_current(md_->exc_wdg_keys[pmsyn_at(md_->num_exc_wdgs - 1)], current, 0.0f);
}

void PmysnCore::save_phases() {
  for (int i = 0; i < m_; ++i) phases_[pmsyn_at(i)] = wdg_->phases[pmsyn_at(i)];
}

// The current-angle optimisation over [start, end] degrees with the saved phase angles.
void PmysnCore::optimise_angle(float start, float end) {
  if (services_.optimize)
    services_.optimize(unit_, start, end, rotation_, reluctance_, run_.motor, phases_);
  else
    optimize_be(unit_, start, end, rotation_, reluctance_, run_.motor, phases_);
  take_records();
}

// The arguments of a multi-position run of the core: the caller's units, the curve names.
MultiRunArgs PmysnCore::run_args(std::string_view t1, std::string_view t2, std::string_view t3,
                                 int losses) const {
  MultiRunArgs args;
  args.page_run_set = true;  // marked at the start of the simulation
  args.periodicity = run_.step_from_mesh;
  args.path1_units = run_.path1_units;
  args.path2_units = run_.path2_units;
  args.line_units = run_.line_units;
  args.field_unit = run_.field_unit;
  args.path1_title = blank_pad(t1, kPmSimNameLength);
  args.path2_title = blank_pad(t2, kPmSimNameLength);
  args.line_title = blank_pad(t3, kPmSimNameLength);
  args.write_file = 1;
  args.losses = args.cu_losses = args.loss_data = losses != 0 ? 1 : 0;
  return args;
}

void PmysnCore::run() {
  set_up();
  current_side();
  short_run_phases();
  excitation();
  current_table();
  if (!no_current()) return pmsyn_error_exit(run_);
  if (reluctance_ != 0 && run_.load != 0 && run_.noload != 0 && !reluctance_scan())
    return pmsyn_error_exit(run_);
  if (!machine_factor()) return pmsyn_error_exit(run_);
  angular_frequency();
  before_noload();
  if (noload_run_) {
    const NoLoad outcome = noload();
    if (outcome == NoLoad::Fail) return pmsyn_error_exit(run_);
    if (outcome == NoLoad::Stop) return;
  } else if (reluctance_ == 0 && run_.noload == 0) {
    save_phases();
  }
  noload_angles();
  if (!load_situation()) return;
  load_angles();
  load_run();
}

// 1. Set-up: the curve names, the windings of the model and their selection.
void PmysnCore::set_up() {
  run_.name1 = blank_pad(" No-Load PM-Syn_motor airgap 1", kPmSimNameLength);
  run_.name2 = blank_pad(" No-Load PM-Syn_motor airgap 2", kPmSimNameLength);
  run_.name3 = blank_pad(" No-Load PM-Syn_motor additional path", kPmSimNameLength);
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  at_call_.emplace();
  results_->loss_result = 0.0f;
  run_.status = 0;
  {
    int m_out = mc_->num_windings;
    model::winding_geometry(list_, list_count_, m_out, exc_winding_, exc_current_, reluctance_,
                            magnets_, se_current_flag_, mp_->fc_radius, run_.status);
    mc_->num_windings = m_out;
  }
  // What excites the rotor in this run, for its result sections and pages; an excitation
  // winding takes its current where the run feeds it.
  model::set_rotor_excitation(exc_winding_, se_current_flag_, exc_current_, 0.0f);
  // The pages of this run: the current shape of its windings; the current of a rotor without a
  // field source, whose no-load page is the windings' inductance; no no-load tables until its
  // no-load run keeps them (a reluctance rotor or a run without no-load makes none).
  set_page_run(results_->pm, *pos_, wdg_->shape.code, reluctance_ != 0 ? run_.current : 0.0f);
  model::airgap_radius_nodes(mp_->fc_radius);
  select();
  (void)model::get_numwb();
  summary_->load_case_index = 0;
  mc_->pos_counter = 0;
  m_ = std::clamp(mc_->num_windings, 0, kMaxRunWindings);
  rotation_ = mc_->move_action == 0 ? 1 : 0;
}

// 2. The side of the current windings: inside the force path (the rotor side) or outside.
void PmysnCore::current_side() {
  const PathSlot& path = path_slot(kSlotForcePath1);
  const std::span<const float> px(path.x.data(), pmsyn_at(std::max(path.count, 0)));
  const std::span<const float> py(path.y.data(), pmsyn_at(std::max(path.count, 0)));
  if (m_ <= 0) return;
  int n_in = 0;
  for (int i = 0; i < m_; ++i) {
    int kind = wdg_->kind[pmsyn_at(i)], inside = 0;
    const int outside = ent_in_polygon(kind, wdg_->keys[pmsyn_at(i)], px, py, inside);
    if (outside == 0) ++n_in;
  }
  int found = 0, counted = 0, last_key = 0;
  if (n_in > 0) rotor_side_ = 1;
  if (m_ < list_count_) {
    for (int k = 0; k < list_count_; ++k) {
      if (n_in > 0)
        wdg_out_polygon(list_[pmsyn_at(k)], px, py, found, counted, last_key);
      else
        wdg_in_polygon(list_[pmsyn_at(k)], px, py, found, counted, last_key);
    }
  }
}

// 3, 4. Short runs: the phase windings on the side of the currents; the status line, the model
// kept.
void PmysnCore::short_run_phases() {
  n_at_call_ = mc_->num_move_pos;
  if (n_at_call_ <= kPmSimFewPositions) {
    call(services_.save_model);
    rebuild_phases();
  }
  write_mess_at(23, 1, 4, kPmSimWorking);
  call(services_.save_model);
}

// 5. Excitation and machine data.
void PmysnCore::excitation() {
  // A rotor winding is named with the load excitation current the load run feeds it; a
  // current-carrying region with the total current that the winding scan found.
  write_machine_excitation(unit_, services_.magnet_count, services_.remanence, exc_winding_,
                           reluctance_, se_current_flag_, exc_current_, mc_->load_ex_cur);
  md_ = &model::machine_data();
  if (exc_winding_ != 0) feed_excitation(mc_->nloa_ex_cur);
  grf::view().graphics_on = 0;
  mc_->current_source = kPmsynCurrentMode;
  report_calculation(run_.beta_g, mc_->range_phi, wdg_->shape.code);
  machine_data(unit_);
  grf::view().graphics_on = at_call_->graphics_on;
  loss_flag_ = s_.model.fe_loss->loss_flag;
}

// 6. The winding list as the current table: its first m entries, one per winding of the list,
// are what the runs feed and observe. The entries are not the winding keys (a deleted winding
// leaves a gap in the keys, the list follows the elements): a winding that a row of the
// current-waveform file names (the first `key_count` entries) keeps that row, with its phase
// angle and shape, moved into the first m when it lies behind them; the others take the
// entries left, in list order.
void PmysnCore::current_table() {
  if (exc_winding_ != 0 || list_count_ <= 0) return;
  m_ = list_windings_in_file_rows(list_, list_count_, 20);
  mc_->num_windings = m_;
}

bool PmysnCore::fast_failed(int status, const char* text) {
  run_.status = status;
  run_.message = text;
  write_mess(text);
  return false;
}

// 7. No current yet; the shape and the fast state kept (false when it was not).
bool PmysnCore::no_current() {
  for (int i = 0; i < m_; ++i) wdg_->amplitude[pmsyn_at(i)] = 0.0f;
  shape_at_call_ = wdg_->shape.code;
  if (const int st = call(services_.save_fast); st != 0)
    return fast_failed(st, model::kFastSaveFailed);
  phases_.assign(pmsyn_at(std::max(m_, 1)), 0.0f);
  save_phases();
  maxit_saved_ = sc_->maxit;
  return true;
}

// 8. A reluctance rotor: a scan of the current angle with the test current stands for the
// no-load run, on reluctivities frozen between the fast snapshot and its restore; false when
// the snapshot was not taken (nothing frozen) or not put back.
bool PmysnCore::reluctance_scan() {
  if (const int st = call(services_.save_fast); st != 0)
    return fast_failed(st, model::kFastSaveFailed);
  model::upd_ele_reluct_fast(kPmsynIronReluct, kPmsynIronNu);
  pmsyn_set_amplitudes(m_, run_.current, {});
  wdg_->shape.code = kPmsynSineShape;
  {
    int done = 0;
    float period = mp_->move_period;
    calc_wdg_currents_pos(0.0f, done, rotation_, m_, period, 0.0f);
    int count = m_;
    set_wdg_currents(count, wdg_->currents, 1.0f);
  }
  maxit_saved_ = sc_->maxit;
  sc_->maxit = kPmsynMaxIterations;
  save_phases();
  if (c_->nonlin_flag == 0) sc_->maxit = 1;
  optimise_angle(kPmSimRelStart, kPmSimRelEnd);
  {
    std::string text;
    corect_poc_file(text);
  }
  run_.optimise = 0;
  run_.noload = 0;
  wdg_->shape.code = shape_at_call_;
  sc_->maxit = maxit_saved_;
  const int restored = call(services_.restore_fast);
  take_records();
  if (restored != 0) return fast_failed(restored, model::kFastRestFailed);
  summary_->load_case_index = 0;
  return true;
}

// 9. Model-to-machine factor and force radius; false when a rotation has no force radius.
bool PmysnCore::machine_factor() {
  length_ = mp_->arm_length;
  mc_->machine_factor =
      machine_length_factor(*mp_, rotation_ != 0, c_->coord_system == kCoordRz).length_factor;
  mc_->fc_radius_old = mp_->fc_radius;
  if (mp_->fc_radius == 0.0f && rotation_ != 0) {
    write_mess(kPmSimRadiusZero);
    return false;
  }
  return true;
}

// 10. Timer and the angular frequency of the machine's speed; a speed of 0 leaves the
// standstill mark -p (-1 for a linear machine). Flux linkages and torque do not depend on it,
// the induced voltages of the load run do.
void PmysnCore::angular_frequency() {
  time_calc(timer_, hour_, minute_);
  tau_ = mp_->move_period;
  if (rotation_ != 0) c_->coord_system = kCoordPolar;
  const auto omega =
      static_cast<float>(run_omega(rotation_ != 0, mp_->speed, mp_->num_pol_pair, tau_).omega);
  omega_ = omega;
  mp_->omega = omega;
  mc_->omega = omega;
  model::redraw_pictures();
  model::draw_model();
}

// 11. Before the no-load run.
void PmysnCore::before_noload() {
  psi0_ = length_ != 0.0f ? summary_->flux_load * std::sqrt(2.0f) / length_ : 0.0f;
  phi0_ = 0.0f;
  const float phase1 = m_ > 0 ? wdg_->phases[0] : 0.0f;
  noload_run_ = false;
  if (reluctance_ != 0) {
    run_.noload = 0;
    summary_->fe_losses_stator_noload = summary_->fe_losses_rotor_noload = 0.0f;
    summary_->losses_magnet_noload = 0.0f;
    phi0_ = -(kPi * phase1 / 180.0f);
    for (int k = 0; k < std::min(mc_->n_cur, kMaxGridAngles); ++k)
      grid_->angles[pmsyn_at(k)] = 0.0f;
    mc_->first_beta = mc_->last_beta = 0.0f;
    mc_->n_beta = 1;
    save_phases();
  } else {
    phi0_ = -(phase1 * kPi / 180.0f) - kPi / 2.0f;
    noload_run_ = run_.noload != 0;
  }
}

// 12 .. 14. The no-load run; its checks and the phase angles from the no-load curves; the
// Fourier analysis of the no-load flux linkages.
PmysnCore::NoLoad PmysnCore::noload() {
  summary_->cogg_torque = 0.0f;
  summary_->fe_losses_stator_noload = summary_->fe_losses_rotor_noload = 0.0f;
  summary_->losses_magnet_noload = summary_->flux_noload = summary_->noload_voltage = 0.0f;
  mc_->nsteps = 1;
  mc_->n_beta = 1;
  sc_->relax_fact = kPmsynNoLoadRelax;
  mc_->reset_to_start = 1;
  summary_->load_case_index = 0;
  grf::view().graphics_on = at_call_->graphics_on;
  const float skew = mp_->skew_angle;
  const std::int32_t nskew = mp_->nskew;
  const std::int32_t nmove = mc_->nmove;
  if (run_.load != 0) call(services_.save_model);
  for (int i = 0; i < m_; ++i) wdg_->amplitude[pmsyn_at(i)] = 0.0f;
  // Before a load run the no-load run is a run in table form: the engine keeps the
  // positions asked for instead of widening a request above 25 to whole tenths of the
  // slot-pole period. A no-load run alone may be widened.
  MultiRunArgs args = run_args(run_.name1, run_.name2, run_.name3, loss_flag_);
  args.result_rows = 0;
  args.density_files = 1;
  args.table_flag = run_.load != 0 ? 1 : 0;
  mc_->force_eval = 1;
  // A range of which the curves give nothing is refused before its positions are solved (the
  // same measure as the check of the covered range after the run, which a run stopped early
  // still meets).
  const float unit_factor = rotation_ != 0 ? kPmsynDegrees : 1000.0f;
  std::string range_refusal;
  args.range_check = [&](double first, double last) {
    const float covered = static_cast<float>(last) * unit_factor -
                          static_cast<float>(first) * unit_factor;
    if (pm_sim_noload_span(covered, tau_) == PmSimNoLoadSpan::Neither)
      range_refusal = pm_sim_noload_span_message(covered, tau_, rotation_ != 0);
    return range_refusal;
  };
  if (services_.noload_run)
    services_.noload_run(args);
  else
    calc_field_multi(args, services_.multi);
  run_.status = args.status;
  mp_->skew_angle = skew;
  mp_->nskew = nskew;
  if (rotation_ != 0) {
    mc_->range_phi = mc_->phi_start + tau_;
  } else if (c_->coord_system == kCoordRz) {
    mc_->phi_start = tau_;
    mc_->range_phi = 0.0f;
  } else if (mc_->range_phi != 0.0f) {
    mc_->range_phi = tau_;
    mc_->phi_start = 0.0f;
  } else if (mc_->phi_start != 0.0f) {
    mc_->phi_start = tau_;
    mc_->range_phi = 0.0f;
  }
  mc_->nmove = nmove;
  // The no-load flux linkages (the additional paths' values at their induction points) and
  // the positions kept for the load run and the drawings.
  PosResultTables& res = pos_->results;
  const int n = std::clamp(mc_->num_move_pos, 0, kMaxPositions);
  keep_noload_results();
  if (loss_flag_ != 0 && unit_ > 0) {
    print_machine_parameters(unit_);
    print_losses_calc_movement(unit_);
  }

  // 13. Checks; the phase angles from the no-load curves.
  if (!range_refusal.empty()) {
    // Said by the run.
    run_.message = range_refusal;
    run_.status = 1;
    return NoLoad::Fail;
  }
  if (run_.status > 0 && run_.status != kPmSimAcceptedStatus) {
    write_mess(kPmSimRunError);
    mc_->fc_radius_old = 0.0f;
    return NoLoad::Fail;
  }
  if (mc_->num_move_pos <= 1) {
    write_mess(kPmSimNoLoadOnly);
    return NoLoad::Stop;
  }
  // The range the run covered decides what its curves give.
  std::vector<float> x(pmsyn_at(2 * std::max(n, 1) + 1), 0.0f);
  for (int j = 1; j <= n; ++j) x[pmsyn_at(j - 1)] = res.pos_value[pmsyn_at(j - 1)] * unit_factor;
  const float covered = n >= 1 ? x[pmsyn_at(n - 1)] - x[0] : 0.0f;
  const PmSimNoLoadSpan span = pm_sim_noload_span(covered, tau_);
  if (span == PmSimNoLoadSpan::Neither) {
    run_.message = pm_sim_noload_span_message(covered, tau_, rotation_ != 0);
    write_mess(run_.message);
    return NoLoad::Fail;
  }
  wdg_->shape.code = kPmsynSineShape;
  if (!poc_phases_fixed()) {
    int done = 0;
    calc_wdg_phase_angles(done, 0, span == PmSimNoLoadSpan::Half);
    std::string text;
    corect_poc_file(text);
  }
  wdg_->shape.code = shape_at_call_;
  select();

  // 14. Fourier analysis of the no-load flux linkages.
  pos_->noload_pos_count = n;
  const PmSimNoLoadFourier f = pm_sim_noload_fourier(x, n, m_, tau_, omega_, length_);
  results_->motor_sim.harm_count = f.harmonics;
  psi0_ = f.psi0;
  phi0_ = f.phi0;
  results_->motor_sim.noload_volt_mean = f.mean;
  results_->motor_sim.noload_volt_h2 = f.c2;
  save_phases();
  return NoLoad::Continue;
}

// 15. The phase-angle block.
void PmysnCore::noload_angles() {
  results_->motor_sim.psi_noload = psi0_;
  if (reluctance_ == 0) results_->pm.magnet_flux = psi0_;
  grid_->magnet_flux[0] = psi0_;
  if (mc_->nsteps >= 1 && mc_->nsteps <= kMaxGridCurrents)
    grid_->magnet_flux[pmsyn_at(mc_->nsteps - 1)] = psi0_;
  if (phi0_ < 0.0f) phi0_ += kTwoPi;
  results_->motor_sim.noload_phase = phi0_;
  write_noload_phase_angles(unit_, run_.current);
}

// 16, 17. The end of the no-load part (false when no load situation follows); the currents and
// the move range of the load situation.
bool PmysnCore::load_situation() {
  pos_->load_pos_count = 0;
  if (run_.load == 0 || run_.current == 0.0f) {
    time_calc(timer_, hour_, minute_);
    return false;
  }
  if (exc_winding_ != 0) feed_excitation(mc_->load_ex_cur);
  for (int i = 0; i < m_; ++i)
    set_wdg_current(std::abs(wdg_->keys[pmsyn_at(i)]), run_.current, 0.0f);
  const int curves = mc_->pos_wdg_count;
  if (run_.noload != 0 && m_ == curves) {
    if (rotation_ == 0) {
      if (mc_->phi_start != 0.0f) mc_->phi_start = tau_;
      if (mc_->range_phi != 0.0f) mc_->range_phi = tau_;
    } else if (mc_->range_phi != 0.0f) {
      mc_->range_phi = mc_->phi_start + tau_;
    }
  } else if (m_ < curves) {
    if (rotation_ == 0) {
      if (mc_->phi_start != 0.0f) {
        mc_->phi_start = tau_;
        mc_->range_phi = 0.0f;
      } else if (mc_->range_phi != 0.0f) {
        mc_->range_phi = tau_;
        mc_->phi_start = 0.0f;
      }
    } else if (mc_->range_phi != 0.0f) {
      mc_->range_phi = mc_->phi_start + tau_;
    }
  }
  const float beta_kept = mc_->beta_angle;
  if (n_at_call_ <= kPmSimFewPositions) {
    call(services_.restore_model);
    take_records();
    rebuild_phases();
  }
  mc_->beta_angle = beta_kept;
  pmsyn_set_amplitudes(m_, run_.current, phases_);
  return true;
}

// The current angles of the load run (given, optimised, or that of the reluctance scan) and
// the currents of its load cases.
void PmysnCore::load_angles() {
  mc_->n_beta = 1;
  grid_->angles[0] = 0.0f;
  if (reluctance_ != 0) {
    const PmSimBetaSteps b = pm_sim_beta_steps(run_.beta_g, run_.motor, 1);
    mc_->n_beta = b.count;
    grid_->angles[0] = grid_->angles[1] = b.beta1;
    mc_->beta_angle = run_.beta_g;
    sc_->maxit = maxit_saved_;
  } else if (run_.optimise != 0) {
    optimise_angle(kPmSimOptStart, kPmSimOptEnd);
    mc_->n_beta = 2;
    grid_->angles[0] = run_.motor == 0 ? 180.0f : 0.0f;
    grid_->angles[1] = mc_->beta_angle;
    if (std::fabs(mc_->beta_angle) < kPmsynAngleZero) mc_->n_beta = 1;
    pmsyn_set_amplitudes(m_, run_.current, phases_);
    const std::int32_t shape = wdg_->shape.code;
    if (shape == kPmsynSineShape) {
      std::string text;
      corect_poc_file(text);
    }
    pmsyn_set_amplitudes(m_, run_.current, phases_);
    wdg_->shape.code = shape;
  } else {
    const PmSimBetaSteps b = pm_sim_beta_steps(run_.beta_g, run_.motor, 0);
    mc_->n_beta = b.count;
    grid_->angles[0] = b.beta1;
    grid_->angles[1] = b.beta2;
  }
  // The current angle of the load run: the last of its angle steps.
  run_report().angle_i_vp =
      grid_->angles[static_cast<std::size_t>(std::clamp(mc_->n_beta, 1, kMaxGridAngles) - 1)];
  // The currents of the load cases (I, 1.5 I, 2.5 I) by current step: the first is the current
  // of the run, the divisor of its torque constant.
  results_->motor_sim.step_currents.fill(0.0f);
  results_->motor_sim.step_currents[0] = run_.current;
  results_->motor_sim.step_currents[1] = 1.5f * run_.current;
  results_->motor_sim.step_currents[2] = 2.5f * run_.current;
  summary_->current = mp_->num_par_wdgs * run_.current / std::sqrt(2.0f);
  if (n_at_call_ <= kPmSimFewPositions && !phase_copy_.empty()) publish_phase_windings(phase_copy_);
  pmsyn_set_amplitudes(m_, run_.current, phases_);
}

// The load run, its pages and loss sections; the graphics as the call found them.
void PmysnCore::load_run() {
  mc_->currents[0] = 1.0f;
  mc_->num_move_pos = mc_->nmove;
  s_.model.fe_loss->loss_flag = 0;
  // The induced voltages of the load run at the speed of the machine, as its result file
  // states it (the phase angles and the inductances do not depend on it).
  s_.calc.results->motor_sim.run_speed = mp_->speed;
  if (services_.load_run) {
    services_.load_run(run_.status);
    take_records();
  } else {
    MultiRunArgs args = run_args(" Load PM-Syn_motor airgap 1", " Load PM-Syn_motor airgap 2",
                                 " Load PM-Syn_motor additional path", 0);
    MotorSimStep step;
    calc_motor_sim_multi(args, step, services_.multi);
    run_.status = step.error;
  }
  s_.model.fe_loss->loss_flag = loss_flag_;
  mc_->pos_counter = 0;
  {
    const RunPagesGraphics pages;
    if (services_.load_draw) services_.load_draw();
    else fem_syn_torq_draw(1);
  }
  if (loss_flag_ != 0 && unit_ > 0) {
    print_machine_parameters(unit_);
    print_losses_calc_movement(unit_);
  }
  if (run_.status > 0) mc_->result_flag = 1;
  grf::view().graphics_on = at_call_->graphics_on;
  s_.grf.hardcopy->hardcopy_request = at_call_->hardcopy_request;
}

// While it lives, the runs over positions write each slice's line into the protocol; the
// flag goes back to what it was after the simulation.
class PmProtocolScope {
 public:
  PmProtocolScope() : flag_(state().calc.multi_ctrl->eval.pm_protocol), kept_(flag_) { flag_ = 1; }
  ~PmProtocolScope() { flag_ = kept_; }
  PmProtocolScope(const PmProtocolScope&) = delete;
  PmProtocolScope& operator=(const PmProtocolScope&) = delete;

 private:
  std::int32_t& flag_;
  std::int32_t kept_;
};

}  // namespace

void calc_pmysn(PmSimRun& run, const PmSimServices& services) {
  // The runs over positions of the simulation write each slice's line into the protocol.
  const PmProtocolScope protocol;
  set_commutator_pages(state().calc.results->pm, false);
  PmysnCore(run, services).run();
}

}  // namespace quelm::calc
