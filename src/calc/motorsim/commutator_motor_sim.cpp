#include "calc/motorsim/commutator_motor_sim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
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
#include "calc/eval/result_file_header.h"
#include "model/mesh/element_geometry.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/motorsim/motor_char_files.h"
#include "calc/motorsim/motor_sim_scope.h"
#include "calc/motorsim/motor_sims.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmchar/calc_motor_sim_multi.h"
#include "calc/pmchar/corect_cmm_file.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmchar/result_pages.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/loss_data.h"
#include "model/diagram/curve_plot.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"

namespace quelm::calc {

namespace commutator_motor_sim_detail {

constexpr std::size_t kMessageLength = 60;
constexpr std::size_t kTitleLength = 40;
constexpr float kNoDensity = 1e-10f;
constexpr float kDefaultSpeed = 3000.0f;
constexpr int kRunStatusKept = 119;  // a run status that still gives results
constexpr int kAnswerYes = 2;
constexpr double kPi = std::numbers::pi;

int nint(float v) { return static_cast<int>(std::lround(v)); }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

void fail(int& error, std::string& message, std::string_view text) {
  write_mess(text);
  error = 1;
  message = blank_pad(text, kMessageLength);
}

// The format of the commutator current file on an empty mask.
void show_format_help() {
  msk::open_mask("MFBLANK", 0);
  write_mess_at(2, 4, 5, "Commutator-Motor: Format of File   xxx.cmm");
  static constexpr std::array<std::pair<int, const char*>, 15> kRows = {{
      {4, " !! Only one value per line,         [   ] : input is optional !!"},
      {6, " !! 2xpole-pitch, skew angle: Rot. machine: (Degree), Lin. machine: (mm) !!"},
      {9, " Number of armature windings : n "},
      {10, " Key of armature winding 1   "},
      {11, " Key of armature winding 2   "},
      {12, " Key of armature winding  ..."},
      {13, " Key of armature winding n   "},
      {14, " 2 x pole pitch (degree) or (mm)"},
      {15, " Skew angle (degree) or (mm)  "},
      {16, " Number of skew steps , 0 = infinite"},
      {17, " [ Number of series windings : m ]"},
      {18, " [ Key of series winding 1   ]"},
      {19, " [ Key of series winding 2   ]"},
      {20, " [ Key of series winding ... ]"},
      {21, " [ Key of series winding m   ]"},
  }};
  for (const auto& [row, text] : kRows) write_mess_at(row, 6, 0, text);
}

// What the run changes besides the model, put back at every end: the iteration count, the
// marks of the field step and the movement words that would change later runs.
class KeptSettings {
 public:
  KeptSettings()
      : sc_(*state().calc.solver),
        mc_(*state().calc.multi_ctrl),
        sim_(state().calc.results->motor_sim),
        maxit_(sc_.maxit),
        keep_positions_(mc_.keep_positions),
        shape_phase_(mc_.shape_phase),
        armature_flag_(multiloss_state().cm_armature_flag) {
    // The armature is one circuit between the brushes, not m phases: its resistance is the
    // conductor loss over the square of the armature current (2a I).
    multiloss_state().cm_armature_flag = 1;
  }
  ~KeptSettings() {
    sc_.maxit = maxit_;
    mc_.keep_positions = keep_positions_;
    mc_.shape_phase = shape_phase_;
    multiloss_state().cm_armature_flag = armature_flag_;
    sim_.cm_sim_flag = 0;
    sim_.appended_windings = 0;
  }
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  SolverControl& sc_;
  MultiCtrl& mc_;
  MotorSimResults& sim_;
  int maxit_;
  std::int32_t keep_positions_;
  float shape_phase_;
  std::int32_t armature_flag_;
};

// The windings of the current file: n armature windings, then m series windings.
struct CmWindings {
  int n = 0, m = 0;
  std::vector<int> keys;  // |key| of the n + m windings
  bool listed(int key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

CmWindings file_windings() {
  const MultiWdgTab& t = *state().calc.multi_wdg;
  CmWindings w;
  w.n = std::clamp(t.key_count, 0, kMaxRunWindings);
  w.m = std::clamp(loss_state().shape_setup.extra_count, 0, kMaxRunWindings - w.n);
  for (int i = 0; i < w.n + w.m; ++i) w.keys.push_back(std::abs(t.keys[at(i)]));
  return w;
}

// A superelement carrying a current density in a winding that is not one of the file's: a
// field winding fed on its own (every current-carrying superelement when the file has none).
bool separate_excitation(const CmWindings& w) {
  const model::ModelDb& d = model::db();
  for (int se = 1; se <= d.se_table.hwm; ++se) {
    if (!d.se_table.in_use(se) || std::fabs(d.se_table.curd_re[at(se)]) <= kNoDensity) continue;
    if (w.keys.empty()) return true;
    const std::vector<std::int32_t> elements = model::se_element_keys(se);
    if (elements.empty()) continue;
    float x = 0.0f, y = 0.0f;
    model::ele_center(elements.front(), x, y);
    int key = 0, found = 0;
    model::find_wb_at_xy(x, y, key, found);
    if (key > 0 && !w.listed(key)) return true;
  }
  return false;
}

// The commutation table as the tabulated shape of every armature winding.
void set_commutation_shape(const CommutationTable& table, int n) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.shape = ShapeDef{};
  t.shape.code = kShapeCommutation;
  t.size_shape_tables();
  const int points = static_cast<int>(table.angle.size());
  for (int i = 1; i <= n; ++i) {
    t.tab_n[at(i - 1)] = points;
    for (int j = 1; j <= points; ++j) {
      t.tab_x[MultiWdgTab::shape_cell(i, j)] = table.angle[at(j - 1)];
      t.tab_y[MultiWdgTab::shape_cell(i, j)] = table.current[at(j - 1)];
    }
  }
}

// The commutation current of the first armature winding over the period.
void plot_commutation(const CommutationTable& table, float brush_el, float current) {
  std::vector<float> x(table.angle), y(table.current);
  const float scale = current < 1e-6f ? 1.0f : current;
  for (std::size_t k = 0; k < x.size(); ++k) {
    x[k] += brush_el;
    y[k] *= scale;
  }
  model::CurvePlot plot;
  plot.x = x;
  plot.y = y;
  plot.last = static_cast<int>(x.size());
  plot.x_title = "Rotor position [Dgr]:";
  plot.plot_title = " Winding currents [A]";
  plot.range_mode = model::kRangesFromData;
  model::plot_curves(plot);
}

// The run lists: the first `sources` windings of the file fed (their currents as given), the
// first `observed` of them evaluated.
void set_run_windings(int sources, std::span<const float> currents) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  t.key_count = t.count_pos = sources;
  for (int i = 0; i < sources; ++i) {
    t.kind[at(i)] = kSrcWinding;
    t.currents[at(i)] = currents[at(i)];
    if (i < kMaxRunColumns) {
      t.flux_kind[at(i)] = kSrcWinding;
      t.flux_key[at(i)] = std::abs(t.keys[at(i)]);
      t.flux_kind2[at(i)] = t.flux_key2[at(i)] = 0;
      get_entity_center(t.pt_x[at(i)], t.pt_y[at(i)], kSrcWinding, std::abs(t.keys[at(i)]));
      t.pt_x0[at(i)] = t.pt_x[at(i)];
      t.pt_y0[at(i)] = t.pt_y[at(i)];
    }
  }
  mc.num_windings = sources;
  mc.pos_wdg_count = std::min(sources, kMaxRunColumns);
}

// The flux linkages of the first n windings over the positions of the last run (step c).
// The run keeps the flux linkage of a winding per parallel circuit; the winding's own is
// `circuits` times that.
std::vector<std::vector<float>> run_fluxes(int n, int positions, int c, float circuits) {
  const PosResultTables& res = state().calc.multi_pos->results;
  std::vector<std::vector<float>> out(at(n), std::vector<float>(at(positions)));
  for (int i = 1; i <= std::min(n, kMaxPosWindings); ++i)
    for (int k = 1; k <= positions; ++k)
      out[at(i - 1)][at(k - 1)] = circuits * res.flux_grid.at(k, i, c, 1);
  return out;
}

std::vector<float> run_angles(int positions) {
  const PosResultTables& res = state().calc.multi_pos->results;
  std::vector<float> a(at(positions));
  for (int k = 0; k < positions; ++k)
    a[at(k)] = static_cast<float>(res.pos_value[at(k)] * 180.0 / kPi);
  return a;
}

}  // namespace commutator_motor_sim_detail

std::vector<float> cm_brush_voltage(const CmBrushInput& in) {
  const std::size_t n = in.angle.size();
  if (n < 3) return {};
  std::vector<float> u(n, 0.0f);
  const double to_rad = kPiDouble / 180.0;
  const int circuits = std::max(in.circuits, 1);
  for (std::size_t j = 1; j + 1 < n; ++j) {
    double sum = 0.0;
    for (std::size_t i = 0; i < in.flux.size(); ++i) {
      const std::vector<float>& psi = in.flux[i];
      if (psi.size() < n) continue;
      const double slope =
          calc_curr_slope(in.angle[j - 1] * to_rad, in.angle[j] * to_rad, in.angle[j + 1] * to_rad,
                          psi[j - 1], psi[j], psi[j + 1], in.angle[j] * to_rad);
      const double e = slope * in.omega;
      const float phase = i < in.phases.size() ? in.phases[i] : 0.0f;
      float a = static_cast<float>(in.pole_pairs) * in.angle[j] - phase + in.brush;
      if (a < 0.0f) a += 360.0f;
      if (!cm_under_brush(a, in.half_zone)) sum += std::fabs(e);
    }
    u[j] = static_cast<float>(sum / circuits);
  }
  u[0] = u[1];
  u[n - 1] = u[n - 2];
  return u;
}

float cm_mean_voltage(std::span<const float> angle, std::span<const float> voltage) {
  const int n = static_cast<int>(std::min(angle.size(), voltage.size()));
  if (n < 3) return 0.0f;
  int orders = std::clamp(static_cast<int>(std::lround((n - 3) / 2.0)), 3, 21);
  float mean = 0.0f;
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  four_coeff(n, orders, kFourWholePeriod, angle, voltage, mean, a, b, amp);
  return mean;
}

void cm_constants(MotorFluxTables& t, float ke, bool independent, int steps, float length_mm) {
  int k = std::clamp(steps, 0, kMotorFluxSteps);
  if (k < 2) {
    t.psa[2] = 1.5f * t.psa[1];
    t.psa[3] = 2.5f * t.psa[1];
    if (independent) {
      t.emk[0] = ke;
      t.emk[2] = t.emk[3] = t.emk[1];
      t.torq[2] = t.torq[3] = t.torq[1];
    } else {
      t.emk[0] = 0.0f;
      t.emk[1] = ke;
      t.emk[2] = 1.5f * ke;
      t.emk[3] = 2.5f * ke;
      t.torq[2] = 1.5f * t.torq[1];
      t.torq[3] = 2.5f * t.torq[1];
    }
    k = 3;
  } else if (independent) {
    t.emk[0] = ke;
  } else {
    t.emk[0] = 0.0f;
    t.emk[1] = ke;
  }
  t.count = k;
  if (length_mm == 0.0f) return;
  for (std::size_t i = 0; i <= static_cast<std::size_t>(k); ++i) {
    t.emk[i] /= length_mm;
    t.psa[i] /= length_mm;
    t.torq[i] /= length_mm;
  }
}

namespace commutator_motor_sim_detail {

// One simulation: its phases in the order of the run, the values that pass between them kept
// here. The model, the coordinate system and the solver words come back when it ends
// (`MotorSimScope`, `KeptSettings`), whichever way.
class CmMotorSim {
 public:
  CmMotorSim(CmParams& par, std::array<float, 10>& gpar, std::array<std::int32_t, 10>& ipar,
             int& error, std::string& message, CmCurrentFile& file)
      : par_(par), gpar_(gpar), ipar_(ipar), error_(error), message_(message), file_(file) {}
  void run();

 private:
  bool failed(std::string_view text) {
    fail(error_, message_, text);
    return false;
  }
  CmBrushInput brush_input(std::vector<std::vector<float>> flux,
                           std::span<const float> angle) const;
  void finish();

  void set_up();
  void history() const;
  bool situations();
  void dialog_values();
  bool amplitudes();
  void commutation();
  void movement();
  bool torque_path();
  bool result_file();
  void series_currents() const;
  bool noload_run();
  void armature();
  bool load_steps();
  void voltage_constant();

  CmParams& par_;
  std::array<float, 10>& gpar_;
  std::array<std::int32_t, 10>& ipar_;
  int& error_;
  std::string& message_;
  CmCurrentFile& file_;
  ProgramState& s_ = state();
  MachineParam& mp_ = *s_.base.machine;
  MultiCtrl& mc_ = *s_.calc.multi_ctrl;
  MultiWdgTab& wdg_ = *s_.calc.multi_wdg;
  SolverControl& sc_ = *s_.calc.solver;
  MotorSimResults& sim_ = s_.calc.results->motor_sim;
  const FeContrData& fe_ = *s_.calc.fe_contr;
  bool batch_ = false;
  std::optional<MotorSimScope> scope_;
  std::optional<KeptSettings> kept_;
  bool iteration_switch_ = false;
  int k_steps_ = 0;
  bool noload_ = true, load_ = true;
  CmWindings w_;
  CmSettings cs_;
  float current_ = 0.0f;
  bool series_ = false, losses_ = false, independent_ = false;
  float circuits_ = 1.0f;
  int n_pos_ = 0;
  float half_zone_ = 0.0f, brush_el_ = 0.0f;
  float omega_ = 0.0f;
  int unit_ = 0;
  std::int32_t kept_result_unit_ = 0;
  std::int32_t timer_ = 0, hour_ = 0, minute_ = 0;
  std::vector<std::vector<float>> noload_flux_;
  std::vector<float> noload_angle_;
  int nominal_ = 1;
  std::vector<float> phases_;
};

void CmMotorSim::run() {
  // The pages are this run's: its load currents follow the commutation table; its magnets or
  // its series winding excite the machine, whose no-load page is the commutated voltage, drawn
  // only from the tables its own no-load run keeps (none when it makes none or it gives none).
  set_commutator_pages(s_.calc.results->pm, true);
  set_page_run(s_.calc.results->pm, *s_.calc.multi_pos, kShapeCommutation, 0.0f);
  set_up();
  history();
  if (!situations()) return;
  dialog_values();
  if (!amplitudes()) return;
  commutation();
  movement();
  if (!torque_path()) return;
  if (!result_file()) return;
  series_currents();
  if (!noload_run()) return;
  armature();
  if (!load_steps()) return;
  voltage_constant();
  finish();
}

CmBrushInput CmMotorSim::brush_input(std::vector<std::vector<float>> flux,
                                     std::span<const float> angle) const {
  CmBrushInput in;
  in.angle = angle;
  in.flux = std::move(flux);
  in.phases = phases_;
  in.brush = brush_el_;
  in.pole_pairs = cs_.pole_pairs;
  in.half_zone = half_zone_;
  in.omega = omega_;
  in.circuits = cs_.circuits;
  return in;
}

// The calculation time and the result file closed; the result unit as the caller had it.
void CmMotorSim::finish() {
  time_calc(timer_, hour_, minute_);
  write_time_calc(unit_, timer_);
  io::file_close_keep(unit_);
  s_.io.file_units->result_unit = kept_result_unit_;
}

// Set-up: the curves, the iteration count, the speed and the kind of movement.
void CmMotorSim::set_up() {
  message_ = blank_pad("", kMessageLength);
  batch_ = control().batch_mode != 0 || unattended_run();
  {
    int status = 0;
    std::string curve_text, check_text;
    status = load_mc_for_calc(curve_text, check_text).code;
    if (status != 0 && !batch_) write_mess(trimmed(curve_text));
  }
  scope_.emplace();
  kept_.emplace();
  iteration_switch_ = control().nonlin_flag != 0 && fe_.num_nonl_it >= 1.0f;
  if (iteration_switch_) sc_.maxit = nint(fe_.num_nonl_it);
  if (mp_.speed < 0.0f) mp_.speed = kDefaultSpeed;
  if (scope_->coords() == 0) mc_.linear_flag = 1;
  // The current steps: those asked for by the dialog value (the motion dialog, which would set
  // them, is not offered), the three standard steps below 2.
  k_steps_ = std::clamp(nint(par_[0]), 0, kMotorFluxSteps);
  par_[0] = 1.0f;
  noload_ = par_[13] <= 0.0f;
  load_ = true;
}

// The macro into the history.
void CmMotorSim::history() const {
  {
    int group = 0, entry = 0, status = 0;
    std::string text;
    model::find_cad_param_name("com-motor_sim", group, entry, status, text,
                               static_cast<int>(kMessageLength));
    if (status == 0)
      model::save_cad_param_history(group, entry, par_, std::span<const float>(gpar_).first(3),
                                    std::span<const std::int32_t>(ipar_).first(3));
  }
  model::calc_model_extents();
  sim_.flux_tables = MotorFluxTables{};
}

// The situations asked for and the current file; false when the file is missing or unreadable.
bool CmMotorSim::situations() {
  if (!batch_ && s_.model.templates->situation_confirm == 1) {
    int answer = kAnswerYes;
    choice_dialog(" Calculate no-load situation ? ( Yes/No )", 1, answer);
    noload_ = answer == kAnswerYes;
    answer = kAnswerYes;
    choice_dialog(" Calculate load situation ? ( Yes/No )", 1, answer);
    load_ = answer == kAnswerYes;
  }
  s_.model.windings->action_title = blank_pad("Commut-Mot", kMessageLength);
  if (!batch_ && file_.choose) file_.status = file_.choose(file_.path);
  w_ = file_windings();
  if (!noload_ && w_.n > 0 && wdg_.phases[at(w_.n - 1)] == 0.0f) noload_ = true;
  if (file_.status == 2) {
    error_ = 1;
    message_ = blank_pad(kCmNoFileText, kMessageLength);
    return false;
  }
  // An unreadable file is a failure too (not a run without result reported as success).
  if (file_.status != 0 || w_.n == 0) {
    if (!batch_) show_format_help();
    return failed(kCmNoInputText);
  }
  // The runs keep the flux linkages and identify the phase angles of the first
  // `kMaxPosWindings` windings only: the brush voltage, kE and the commutation currents of a
  // larger armature would take some of its coils.
  static_assert(kMaxPosWindings == 50, "the text names the limit");
  if (w_.n > kMaxPosWindings) return failed(kCmTooManyCoilsText);
  return true;
}

// The dialog values.
void CmMotorSim::dialog_values() {
  cs_ = cm_correct_params(par_);
  current_ = par_[1];
  mp_.skew_angle = par_[3];
  mp_.nskew = nint(par_[4]);
  mp_.fc_radius = par_[6] / 1000.0f;
  if (par_[7] == 0.0f) par_[7] = 1.0f;
  mp_.arm_length = par_[7];
  mp_.num_pol_pair = cs_.pole_pairs;
  mp_.npols_gen = cs_.poles_model;
  mp_.num_par_wdgs = static_cast<float>(cs_.circuits);
  series_ = par_[13] > 0.0f;
  mp_.speed = par_[14];
  losses_ = par_[17] != 0.0f;
  // The force-density and loss switches of the FE control data follow the dialog; the runs
  // compute the losses that the result file lists.
  mc_.eval_force = par_[15] != 0.0f ? 1 : 0;
  s_.model.fe_loss->loss_flag = losses_ ? 1 : 0;
  mc_.field_loss_flag = s_.model.fe_loss->loss_flag;
  s_.base.motor_sim->first_word = par_[2];
  mp_.move_period = cs_.period;
  const bool separate = separate_excitation(w_);
  independent_ = control().ctrl_word_block.integer(model::kWordMagnets) != 0 || separate;
}

// The amplitudes: the armature windings I, the series windings the whole armature current;
// false without current.
bool CmMotorSim::amplitudes() {
  circuits_ = static_cast<float>(cs_.circuits);
  for (int i = 0; i < w_.n; ++i) wdg_.amplitude[at(i)] = current_;
  for (int i = w_.n; i < w_.n + w_.m; ++i) wdg_.amplitude[at(i)] = circuits_ * current_;
  control().coord_system = kCoordPolar;
  mc_.linear_flag = 0;
  if (current_ <= 0.0f) return failed(kCmNoCurrentText);
  return true;
}

// The commutation currents over the period and the positions of the run.
void CmMotorSim::commutation() {
  const CommutationTable table = commutation_table(cs_.period, cs_.brush_width, cs_.block);
  set_commutation_shape(table, w_.n);
  n_pos_ = cm_positions(w_.n);
  half_zone_ = cm_half_zone(cs_, n_pos_);
  brush_el_ = par_[2] * static_cast<float>(cs_.pole_pairs);
  if (!batch_) plot_commutation(table, brush_el_, current_);
}

// The movement over one period, the speed of the run.
void CmMotorSim::movement() {
  mc_.nmove = mc_.num_move_pos = n_pos_;
  mc_.phi_start = 0.0f;
  mc_.range_phi = cs_.period;
  mc_.move_start = 0.0f;
  mc_.move_action = 0;
  mc_.keep_positions = 1;
  mc_.reset_to_start = 1;
  mc_.shape_phase = -brush_el_;
  mc_.n_beta = 1;
  s_.calc.ident_grid->angles[0] = 0.0f;
  mc_.exc_kind = 1;
  mc_.current_source = 3;
  mc_.force_eval = 1;
  omega_ = static_cast<float>(2.0 * kPi * mp_.speed / 60.0);
  sim_.run_speed = mp_.speed;
  set_run_speed(mp_.speed, false);  // as given, also at rest
  mp_.omega = omega_ * static_cast<float>(cs_.pole_pairs);
  mp_.nskew = cm_skew_sections(mp_.skew_angle, mp_.nskew, n_pos_);
  sim_.cm_sim_flag = 1;
}

// The torque path: the circle of the air-gap radius about the origin.
bool CmMotorSim::torque_path() {
  if (mp_.fc_radius <= 0.0f) return failed(kPickRefusedRadius);
  if (file_.before_path) file_.before_path();
  PathSpec spec;
  spec.x1 = mp_.fc_radius;
  std::vector<float> x, y;
  def_move_path(spec, x, y);
  if (set_path_slot(kSlotForcePath1, x, y) != 0) return failed(" Torque path not defined");
  path_slot(kSlotForcePath2).count = 0;
  path_slot(kSlotMovePath).count = 0;
  return true;
}

// The result file; the clock started.
bool CmMotorSim::result_file() {
  int flag = 1;
  std::string text;
  const std::string heading = blank_pad("*****  Simulation PM/Universal-Motor ***", 80);
  if (batch_)
    open_file_data_di(unit_, flag, text, 0, "BCH", heading);
  else
    open_file_data(unit_, flag, text, 0, "BCH", heading);
  if (flag != 0) return failed(" Result file not opened");
  // The run's file is the result file of the run: the sections of its pages and the line of
  // the corrected current file go into it.
  kept_result_unit_ = s_.io.file_units->result_unit;
  s_.io.file_units->result_unit = unit_;
  time_calc(timer_, hour_, minute_);
  return true;
}

// No currents but those of the series windings.
void CmMotorSim::series_currents() const {
  const model::ModelDb& d = model::db();
  for (int key = 1; key <= d.wb_table.hwm; ++key)
    if (d.wb_table.in_use(key)) set_wdg_current(key, 0.0f, 0.0f);
  for (int i = w_.n; i < w_.n + w_.m; ++i)
    set_wdg_current(w_.keys[at(i)], circuits_ * current_, 0.0f);
}

// The machine sections of the result file and the no-load run, without skew; false when it
// failed.
bool CmMotorSim::noload_run() {
  const float skew = mp_.skew_angle;
  const std::int32_t nskew = mp_.nskew;
  mp_.skew_angle = 0.0f;
  mp_.nskew = 0;
  const int maxit_load = sc_.maxit;
  if (iteration_switch_ && nint(fe_.num_nonl_it) > 1) sc_.maxit = nint(fe_.num_nonl_it) / 3;
  report_calculation();
  machine_data(unit_);
  int run_status = 0;
  std::vector<float> noload_currents(at(w_.n + w_.m), 0.0f);
  for (int i = w_.n; i < w_.n + w_.m; ++i) noload_currents[at(i)] = circuits_ * current_;
  if (noload_) {
    // The run starts its currents from the amplitudes: the armature without current.
    for (int i = 0; i < w_.n + w_.m; ++i) wdg_.amplitude[at(i)] = noload_currents[at(i)];
    set_run_windings(w_.n + w_.m, noload_currents);
    sim_.appended_windings = w_.m;
    wdg_.shape.code = kShapeNone;
    mc_.nsteps = 1;
    mc_.currents[0] = 1.0f;
    MultiRunArgs args;
    args.page_run_set = true;  // marked at the start of the simulation
    args.periodicity = 0;
    args.losses = args.cu_losses = losses_ ? 1 : 0;
    args.path1_title = blank_pad("No-Load Commutator Motor", kTitleLength);
    calc_field_multi(args);
    run_status = args.status;
    if (run_status <= 0) {
      const int positions = std::clamp(mc_.num_move_pos, 0, kMaxPositions);
      noload_flux_ = run_fluxes(w_.n, positions, 1, circuits_);
      noload_angle_ = run_angles(positions);
      // The no-load page of this run draws these tables, not the load runs' that follow.
      keep_noload_results();
      if (losses_) {
        print_machine_parameters(unit_);
        print_losses_calc_movement(unit_);
      }
    }
  }
  mp_.skew_angle = skew;
  mp_.nskew = nskew;
  sc_.maxit = maxit_load;
  if (run_status > 0 && run_status != kRunStatusKept) {
    mp_.fc_radius = 0.0f;
    finish();
    return failed(kCmFieldErrorText);
  }
  return true;
}

// The armature windings alone, with the commutation currents: their phase angles from the
// no-load run and their lines in the result file.
void CmMotorSim::armature() {
  std::vector<float> zero(at(w_.n), 0.0f);
  set_run_windings(w_.n, zero);
  sim_.appended_windings = 0;
  wdg_.shape.code = kShapeCommutation;
  if (noload_ && !noload_flux_.empty()) {
    int done = 0;
    calc_wdg_phase_angles(done, 0);
    if (!file_.path.empty()) {
      std::string text;
      // A file the routine cannot read is left as it was, the reason shown and in the result
      // file; the phase angles of the run are in the winding table either way.
      (void)corect_cmm_file(file_.path, text, static_cast<int>(kMessageLength));
    }
  }
  for (int i = 0; i < w_.n; ++i) {
    wdg_.amplitude[at(i)] = std::fabs(current_);
    require_motor_file_written(
        write_armature_wdg_line(unit_, wdg_.keys[at(i)], std::fabs(current_), wdg_.phases[at(i)]));
  }
}

// The load steps: the torque, flux linkage and voltage per ampere of each; false (the result
// file closed) when a step failed.
bool CmMotorSim::load_steps() {
  const std::vector<float> factors = cm_step_factors(k_steps_, nominal_);
  MotorFluxTables& t = sim_.flux_tables;
  phases_.assign(wdg_.phases.begin(), wdg_.phases.begin() + w_.n);
  if (load_) {
    const PosResultTables& res = s_.calc.multi_pos->results;
    for (std::size_t k = 0; k < factors.size() && k < at(kMotorFluxSteps); ++k) {
      const float step_current = factors[k] * circuits_ * current_;
      for (int i = w_.n; i < w_.n + w_.m; ++i) set_wdg_current(w_.keys[at(i)], step_current, 0.0f);
      mc_.nsteps = 1;
      mc_.currents[0] = factors[k];
      sim_.step_currents[0] = step_current;
      MultiRunArgs args;
      args.page_run_set = true;
      args.periodicity = 0;
      args.losses = args.cu_losses = losses_ ? 1 : 0;
      args.path1_title = blank_pad("Load Commutator Motor", kTitleLength);
      MotorSimStep step;
      calc_motor_sim_multi(args, step);
      if (step.error > 0) {
        finish();
        return false;
      }
      if (losses_) print_losses_calc_movement(unit_);
      const int positions = std::clamp(mc_.num_move_pos, 0, kMaxPositions);
      double torque = 0.0, energy = 0.0;
      for (int p = 1; p <= positions; ++p) {
        torque += res.pos_torque.at(p, 1, 1, 1);
        for (int i = 1; i <= std::min(w_.n, kMaxPosWindings); ++i)
          energy += res.pos_wdg_current.at(p, i, 1, 1) * res.flux_grid.at(p, i, 1, 1);
      }
      const std::size_t e = k + 1;
      t.cur[e] = step_current;
      if (positions > 0 && step_current != 0.0f) {
        t.torq[e] = static_cast<float>(torque / positions / step_current);
        t.psa[e] = static_cast<float>(2.0 * energy / (step_current * positions));
      }
      const std::vector<float> angle = run_angles(positions);
      const std::vector<float> u =
          cm_brush_voltage(brush_input(run_fluxes(w_.n, positions, 1, circuits_), angle));
      if (!u.empty() && omega_ != 0.0f) t.emk[e] = cm_mean_voltage(angle, u) / omega_;
    }
    t.count = static_cast<int>(std::min(factors.size(), at(kMotorFluxSteps)));
  }
  // The pages of the runs made, their sections in the result file; in batch drawn (their
  // hardcopies written) when the script names a hardcopy type, as the PM simulation's.
  const RunPagesGraphics pages;
  if (load_) fem_syn_torq_draw(1);
  if (noload_) fem_syn_noload_draw(1, 0.0f);
  return true;
}

// The brush voltage and the voltage constant from the no-load run; then the constants of the
// flux tables, per millimetre of the armature. Without a no-load run (not asked for, the phase
// angles known) kE is the EMK flux of the first load step: the tables are completed and
// scaled all the same, or the characteristic would read them in other units.
void CmMotorSim::voltage_constant() {
  if (n_pos_ <= 2) return;
  MotorFluxTables& t = sim_.flux_tables;
  float ke = t.emk[1];
  if (!noload_flux_.empty() && omega_ != 0.0f) {
    const std::vector<float> u = cm_brush_voltage(brush_input(noload_flux_, noload_angle_));
    const float u0 = cm_mean_voltage(noload_angle_, u);
    ke = u0 / omega_;
    sim_.noload_volt_mean = u0;
    io::write_fmt(unit_, "( A,G12.5,A )", " Brush voltage U0 at speed n  : ", u0, " V");
    io::write_fmt(unit_, "( A,G12.5,A )", " Voltage constant kE = U0 / w : ", ke, " Vs");
  }
  cm_constants(t, ke, independent_, k_steps_, mp_.arm_length);
  if (load_ && !series_ && t.count > 0)
    io::write_fmt(unit_, "( A,G12.5,A )", " Torque per ampere (nominal)  : ",
                  t.torq[at(std::min(nominal_, t.count))] * mp_.arm_length, " Nm/A");
}

}  // namespace commutator_motor_sim_detail

void cm_motor_sim(CmParams& par, std::array<float, 10>& gpar, std::array<std::int32_t, 10>& ipar,
                  int& error, std::string& message, CmCurrentFile& file) {
  commutator_motor_sim_detail::CmMotorSim(par, gpar, ipar, error, message, file).run();
}

}  // namespace quelm::calc
