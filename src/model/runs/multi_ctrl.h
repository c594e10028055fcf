// Controls of the multi-position and identification runs (`multi_ctrl`), the identification
// grid (`ident_grid`) and the position tables of the runs (`multi_pos_tab`).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/zeroed_column.h"
#include "model/runs/position_eval_tables.h"
#include "model/runs/run_limits.h"

namespace quelm::calc {

// The control words the field menu sets for the calculations it starts (their readers are
// those calculations; none of them reads one yet).
struct FieldMenuWords {
  bool operator==(const FieldMenuWords&) const = default;
  std::array<std::int32_t, 3> entry_cleared{};  // cleared at the entry of the field menu
  std::int32_t entry_limit = 0;                 // 100 from the entry of the field menu
  float single_result = 0.0f;                   // -1.0 after a static single calculation
  std::int32_t leave_word = 0;                  // cleared when the field menu is left
};

struct MultiCtrl {
  bool operator==(const MultiCtrl&) const = default;
  std::int32_t nmove = 0;          // `NMOVE`, move steps of the motion mask (at most 799 there)
  std::int32_t num_move_pos = 0;   // move positions
  std::int32_t nsteps = 0;         // `NSTEPS`, current steps
  std::int32_t pos_wdg_count = 0;  // `NUMFLX`, per-winding columns of the position results
  float angle = 0.0f;              // ANGLE of the motion mask
  std::int32_t move_action = 0;    // rotate or translate
  std::int32_t num_windings = 0;   // windings in the position tables
  std::int32_t n_cur = 0;          // current-step index, the stored grid currents
  std::int32_t n_beta = 0;         // beta steps, the grid angles
  float first_cur = 0.0f, last_cur = 0.0f;
  float first_beta = 0.0f, last_beta = 0.0f;  // degrees
  std::array<float, kMaxGridCurrents> currents{};
  float phi_start = 0.0f, range_phi = 0.0f;
  std::array<std::int32_t, 3> further_words{};  // the third read by the motor simulations
  float path_step = 0.0f;                       // path input and text-file reader
  std::int32_t sim_macro_flag = 0;              // motor simulations, macros, fast drivers
  std::int32_t result_flag = 0;              // multi-position calculation, print-outs, result files
  std::int32_t ident_word = 0;               // multi-position and identification drivers
  std::array<std::int32_t, 2> menu_words{};  // motor simulations and the multi-position menu
  std::array<bool, 3> switches{};            // the three switches the parameter file carries
  std::array<std::int32_t, 2> sim_switches{};  // motor simulations and fast drivers
  float ldlq_menu_flag = 0.0f;                 // Ld/Lq menu values

  // Flags and counts of the multi-position, loss and fast drivers.
  std::int32_t tpl_count_word = 0;    // model file and template parameter tables
  std::int32_t loss_pos_words = 0;    // losses per position and their print-outs
  float calc_speed = 0.0f;            // multi-position and identification runs, data sheets
  float fast_scale = 0.0f;            // model file, result files, fast PM-motor and cogging drivers
  std::int32_t exc_points = 0;        // excitation shapes, winding currents, motor simulations
  float load_ex_cur = 0.0f;           // script name load_ex_cur
  float loss_factor = 0.0f;           // losses, motor simulations, multi-position, fast drivers
  std::int32_t pmsm_char_flag = 0;    // PM synchronous motor characteristics
  std::int32_t result_file_word = 0;  // model file and multi-position result file
  std::int32_t move_step_div = 0;     // move-step derivation and multi-position calculations
  std::int32_t cur_opt_flag = 0;     // multi-position, loss variant, PM motor, current optimisation
  std::int32_t psid_psiq_flag = 0;   // multi-position calculation and its Psid-Psiq variant
  std::int32_t ldlq_slot_flag = 0;   // slot templates, multi-position, fast drivers, Ld/Lq
  std::int32_t field_loss_flag = 0;  // losses, field menu, model file, fast drivers
  std::int32_t data_sheet_flag = 0;  // field menu, data sheets, fast drivers
  std::array<std::int32_t, 3> loss_variant_flags{};  // multi-position calculation and loss variant
  std::array<float, 2> fast_words{};                 // model file and fast drivers
  float pm_factor = 0.0f;           // multi-position calculations and PM-motor calculation
  float loss_engine_factor = 0.0f;  // multi-position loss engines and time stepping
  std::array<std::int32_t, 2> loss_engine_flags{};
  float ldlq_table_word = 0.0f;           // parameter tables, Ld/Lq menu values, induction machine
  std::int32_t mp_loss_word = 0;          // multi-position loss calculation
  std::array<float, 2> slot_tpl_words{};  // slot templates
  std::int32_t view_update_flag = 0;  // multi-position calculations, model view, position update
  std::int32_t mesher_flag = 0;       // multi-position calculations and the region mesher
  std::int32_t rotation_flag = 0;     // rotation macros, multi-position, Ld/Lq, cogging, transforms
  std::int32_t torque_draw_flag = 0;  // losses per position, torque drawing, result files

  float move_step_word = 0.0f;                // move-step setup and multi-position drivers
  float mp_control_word = 0.0f;               // control word of the multi-position runs
  bool movement_flag = false;                 // movement flag of the multi-position runs
  std::array<std::int32_t, 2> ident_words{};  // multi-position drivers and identification runs
  float pm_fast_word = 0.0f;                  // PM-motor and fast drivers
  bool fast_switch = false;                   // multi-position and fast drivers
  std::int32_t mp_mode = 0;                   // mode word of the multi-position calculation
  bool short_circuit_flag = false;            // multi-position result file and short-circuit driver
  bool loss_pm_flag = false;                  // multi-position, loss and PM-motor calculations
  std::int32_t linear_flag = 0;       // 0 rotating machine, 1 linear machine (excitation files)
  FieldMenuWords field_menu;          // set by the field menu
  std::int32_t polar_view_word = 0;   // set to 1 by the redraw of a polar view (graphics panels)
  // Explicit-mode flag of the multi-position calculation and the current-waveform reader, set
  // by script (`set_sim_data`).
  std::int32_t explicit_mode = 0;

  // Settings of the fast and PM-motor calculations that the parameter tables propose:
  // `eval_force` (force-density evaluation, 0 or 1), `fast_current` (nominal coil current,
  // peak), `torq_current` (coil current of the torque calculation), `nloa_ex_cur` (no-load
  // exciting current), `num_ie_steps` (exciting-current steps), `beta_angle` (current angle I
  // against Up of the last PM-motor run, degrees) and `exc_wdg_key` (excitation winding of the
  // synchronous-motor simulation).
  std::int32_t eval_force = 0;
  float fast_current = 0.0f;
  float torq_current = 0.0f;
  float nloa_ex_cur = 0.0f;
  std::int32_t num_ie_steps = 1;
  float beta_angle = 0.0f;
  std::int32_t exc_wdg_key = 0;

  // The move path in air gap 1 (metres) and the point count of the path in air gap 2;
  // `path_mode` is the shape handed to the path generator (0: full circle about the centre).
  std::int32_t path_mode = 0;
  // The radius of the force path (m) before the last path set-up replaced it.
  float fc_radius_old = 0.0f;
  std::int32_t n_path1 = 0;
  std::vector<float> path1_x, path1_y;
  std::int32_t n_path2 = 0;
  // What the air-gap join keeps between the turns of one path: the period of the model, its
  // kind, the boundary count and the pitch counter; cleared with every new path.
  float turn_period = 0.0f;
  std::int32_t turn_period_kind = 0;
  std::int32_t turn_boundary_count = 0;
  std::int32_t turn_pitch_counter = 0;

  // The multi-position run (`calc_field_multi`). Set by its caller unless said otherwise; the
  // counts above serve it too: `nmove` the requested move steps (signed), `num_move_pos` the
  // positions of the run, `nsteps` the current steps (their factors in `currents`), `n_beta`
  // the current-angle steps (their angles in `ident_grid`), `pos_wdg_count` the result
  // columns, `num_windings` the windings among them, `move_action` the movement kind, and
  // `range_phi`, `phi_start` the displacement words X2 and X1.
  std::int32_t snapshot_index = 1;   // current-angle pass plus `snapshot_offset`, at most 3
  std::int32_t snapshot_offset = 0;
  std::int32_t force_eval = 1;       // below 0 no forces; 0 forces, flux shown; above 0 shown
  std::int32_t exc_kind = 1;         // 1 coil currents, 2 source scaling, 3 with a table value
  std::int32_t current_source = 3;   // 3, 5 shapes at every position; 4 while the step's current
                                     // is not 0; other values fixed currents
  float move_start = 0.0f;           // start of the movement, degrees
  float move_offset = 0.0f;          // start offset of a linear move, mm (0 for a rotation)
  // `travel_result`: the travel the last run (or the last pass of a loss run) covered, degrees
  // for a rotation, millimetres for a linear movement; set at its end.
  float travel_result = 0.0f;
  // `pos_loss_switch`: 0 makes a loss run over operating points keep no loss positions, so that
  // its points get no iron and magnet losses and the model keeps no flux-density series.
  std::int32_t pos_loss_switch = 1;
  float shape_phase = 0.0f;          // current-shape phase word
  std::int32_t restart_word = 0;     // solver restart word, cleared before every solve
  std::int32_t redraw_word = 0;      // set when a path has no mesh or leaves the air space
  std::int32_t keep_positions = 0;   // the run keeps the requested number of positions
  std::int32_t step_from_mesh = 0;   // the step came from the element size
  std::int32_t step_count_mode = 0;  // the step came from the number of positions
  std::int32_t reset_to_start = 1;   // the model goes back to its start position after the run
  std::int32_t phase_wdg_mode = 0;   // set by the run when it rebuilt the windings per phase
  std::int32_t force_dens_eval = 0;  // force-density evaluation asked by the caller
  std::int32_t run_type = 1;         // 2 for a linear run with rotor iron, else 1
  std::int32_t max_passes = 0;       // largest number of nonlinear passes of the run
  std::int32_t pos_counter = 0;      // solves of the run (global position counter)
  std::int32_t skew_fit_flag = 0;    // the skew does not fit the position step
  float omega = 0.0f;                // angular frequency of the run, 1/s
  float loss_freq = 0.0f;            // loss frequency `frq` of the run, Hz
  std::int32_t skip_losses = 0;      // `multi_skip_losses`: the run writes no loss input block
  float list_base_value = 1.0f;       // base value of a winding's list-file curve (A or Vs)
  float machine_factor = 1.0f;       // multiplies every force, torque, flux and energy stored
  std::int32_t parallel_flag = 0;    // 0: the current tables hold the parallel windings' sum
  // Extra evaluation lines: count (at most 3) and, per line, whether its first segment
  // crosses the traced move path.
  std::int32_t extra_line_count = 0;
  std::array<std::int32_t, 3> extra_line_points{};
  std::array<std::int32_t, 3> extra_line_crossing{};
  // The current steps (`id_cur_index`) and angle steps (`num_id_steps`) of the grid of the
  // flux-linkage identification run (`ident_grid`), at most 16 each.
  std::int32_t id_cur_index = 0;
  std::int32_t num_id_steps = 0;
  // `ldlq_fixed_flag`: set while values taken from an identification are handed to the
  // parameter mask; the PM characteristics then take the mask's Ld, Lq and magnet flux and
  // leave the grid alone.
  std::int32_t ldlq_fixed_flag = 0;
  // The stator resistance (Ohm) and the voltage limit (V, RMS) of the last PM characteristics
  // run.
  float pm_char_resistance = 0.0f;
  float pm_char_voltage = 0.0f;
  // Settings of the per-position evaluation and what it counts.
  MultiEvalWords eval;
  // The current-angle step whose results the result pages show (1-based), and the direction
  // components of the move path of a linear run (the force the pages draw: x before y).
  std::int32_t beta_shown = 1;
  std::array<float, 2> force_dir{};

  // The pages of the multiple-calculation dialogue: the source regions picked and the base
  // value of the last one (A, Vs, V or T), the kind code of its region (7 winding, 6 subregion,
  // 5 superelement, 1 element, 0 node), the variation mode (1 Range, 2 List, 3 L_POC-File,
  // 4 L_SPE-File, 5 L_TXT-File), the path options (open 0 closed or 1 open; type 0 polyline,
  // 1 circle, -1 arc; new 0 the old path or 1 a new one; circle input 1 pointer, 2 keyboard)
  // and the range of the movement (degrees or mm).
  std::int32_t source_count = 0;
  float base_value = 0.0f;
  std::int32_t source_kind = 7;
  std::int32_t variation_mode = 1;
  std::int32_t path_open = 0;
  std::int32_t path_type = 0;
  std::int32_t path_new = 1;
  std::int32_t circle_input = 1;
  float move_range = 0.0f;
};

// The last of the extra evaluation lines whose force along the line is integrated (use flag
// below 1), 0-based; -1 when there is none or the run evaluates no force densities.
int last_force_line(const MultiCtrl& mc);

// `ident_grid`: the d/q identification grid of a PM synchronous machine, up to 16 current
// amplitudes by 16 current angles (its counts are `n_cur` and `n_beta` of `multi_ctrl`).
struct IdentGrid {
  bool operator==(const IdentGrid&) const = default;
  // Identification current I_k of current step k (A; the motor simulation stores RMS values),
  // growing in absolute value with k.
  std::array<float, kMaxGridCurrents> currents{};
  // Fundamental magnet flux linkage (peak, Vs) of current step k.
  std::array<float, kMaxGridCurrents> magnet_flux{};
  // Current angle beta_j of angle step j (degrees), the largest first.
  std::array<float, kMaxGridAngles> angles{};
  // d- and q-axis inductance (H) at current step k and angle step j: ld[k][j], lq[k][j].
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> ld{};
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> lq{};
  // The d- and q-axis currents (peak, A) of every grid point of the motor simulation, laid out
  // as ld.
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> id{};
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> iq{};
  // A further table over current and angle, carried by the slot-parameter files of the PM
  // machine simulations.
  std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents> table4{};
  // Current ranges and steps of the Psid/Psiq identification: maxiq, miniq, maxid, minid,
  // delta_id, delta_iq.
  std::array<float, 6> psi_ranges{};
  // The grid of the flux-linkage identification run, by angle step and current step: the
  // peak current (A) and the current angle (degrees; Id = I sin, Iq = I cos) of every point.
  std::array<std::array<float, kMaxGridCurrents>, kMaxGridAngles> grid_amp{};
  std::array<std::array<float, kMaxGridCurrents>, kMaxGridAngles> grid_angle{};
  // What the psi-d/psi-q identification loop (`calc_psid_psiq_grid`) makes of every grid point,
  // laid out as `grid_amp` ([d step][q step]); not part of the model file. Its inputs besides
  // the grid: the no-load flux linkage per unit iron length and its phase (radians).
  float psi_noload = 0.0f;
  float phase_noload = 0.0f;
  using PsiGridTable = std::array<std::array<float, kMaxGridCurrents>, kMaxGridAngles>;
  PsiGridTable grid_id{}, grid_iq{};  // d and q currents times the parallel windings (A)
  PsiGridTable grid_voltage{};        // peak of the first winding's fundamental voltage (V)
  PsiGridTable grid_psi{};            // its fundamental flux linkage per unit iron length
  PsiGridTable grid_psi_phase{};      // phase of that fundamental (radians)
  PsiGridTable grid_psi_d{}, grid_psi_q{};  // the flux-linkage phasor on the d and q axes
  PsiGridTable grid_torque{};         // mean torque (force) of the point
  PsiGridTable grid_ripple{};         // largest harmonic of the torque curve
  std::array<std::array<std::int32_t, kMaxGridCurrents>, kMaxGridAngles> grid_ripple_order{};
  // What the Ld-Lq identification over current and angle (`calc_ldlq`) adds, laid out as
  // `grid_amp` ([angle step][current step]); its grid currents and angles, Ld, Lq, the d and q
  // currents and the magnet flux go into `currents`, `angles`, `ld`, `lq`, `id`, `iq` and
  // `magnet_flux` above, and the grid-point tables it shares with the psi-d/psi-q loop
  // (`grid_voltage` .. `grid_ripple_order`). Not part of the model file.
  PsiGridTable ldlq_torque{};  // mean torque (force) of the point, N m (N)
  // Ld and Lq of the last angle at the current step of the engine's count, times the iron
  // length (H).
  float ldlq_ld_last = 0.0f;
  float ldlq_lq_last = 0.0f;
  bool identified = false;  // read by the PM-motor characteristics and the Ld/Lq drivers
};

// A result table of the multi-position runs over positions, columns, current steps and
// current-angle steps, indices from 1 with the position varying fastest. Its storage is sized
// by the run that fills it: cells outside the extents read 0, and writing one grows the table
// (its cells kept). Two tables are equal when every cell reads the same.
class RunGrid {
 public:
  bool operator==(const RunGrid& other) const;
  // Room for the extents, every cell 0.
  void size_for(int positions, int columns, int currents, int angles);
  void clear();
  bool empty() const { return data_.empty(); }
  const std::array<int, 4>& extents() const { return ext_; }
  float at(int pos, int col, int cur, int angle) const;
  float& ref(int pos, int col, int cur, int angle);
  // Positions 1..n of one column, current and angle step (grown to hold them).
  std::span<float> positions(int n, int col, int cur, int angle);

 private:
  bool inside(int pos, int col, int cur, int angle) const;
  std::size_t offset(int pos, int col, int cur, int angle) const;
  std::array<int, 4> ext_{};
  std::vector<float> data_;
};

// Position results of the load and no-load runs (`pos_result_tables`), one table per quantity:
// indexed from 1 with the position varying fastest. The run tables are sized by the run that
// fills them (`RunGrid`); the per-winding position arrays hold 800 positions of 50 columns.
struct PosResultTables {
  bool operator==(const PosResultTables&) const = default;
  PosResultTables();

  static std::size_t wdg_index(int pos, int wdg) {
    return static_cast<std::size_t>(pos - 1) + kMaxPositions * static_cast<std::size_t>(wdg - 1);
  }

  // `pos_value`: the move value of each position (radians, metres or seconds).
  std::array<float, kMaxPositions> pos_value{};
  // Torque and the two force components (N m, N) by position, current step and angle step;
  // column 1.
  RunGrid pos_torque, force1_grid, force2_grid;
  // Flux linkage and current of each result column by position, column, current step and
  // angle step.
  RunGrid flux_grid, curr_grid;
  // Winding currents of the first angle step by position, column and current step.
  RunGrid pos_wdg_current;
  // Flux-density components and relative permeability at the induction-point columns by
  // position, column and current step.
  RunGrid pos_ind_b1, pos_ind_b2, pos_mue_r;
  // The running position of every solve, by the global position counter.
  std::vector<float> pos_per_solve;
  // The coil current of each current step (RMS where the shape allows).
  std::array<float, kMaxGridCurrents> step_irms{};
  // Per-winding position arrays Q1, Q2 (load) and Q3 (no-load), by wdg_index.
  ZeroedColumn<float> q1, q2, q3;
  // The torque from the flux linkages, sum over the windings of i dpsi/dalpha (N m, or N for a
  // linear move), by position and current step; column 1, angle step 1. The multi-position
  // diagrams leave its ends 0, the load page continues them (calc/pmchar/idpsi_torque.h).
  RunGrid idpsi_torque;
  // The last no-load run by position: its torque (N m), the two force components (N) and the
  // positions (radians or metres), rows `kNoloadTorque` .. `kNoloadPositions`; the flux
  // linkages of its windings are in q3.
  static constexpr std::size_t kNoloadTorque = 0, kNoloadForce1 = 1, kNoloadForce2 = 2,
                               kNoloadPositions = 3;
  std::array<std::array<float, kMaxPositions>, 4> noload{};
  // What the evaluation of each position leaves for the end of the run.
  PositionEvalTables eval;
  // The second flux-density component of the induction-point columns of the last no-load run,
  // by wdg_index (the first is in q3).
  ZeroedColumn<float> q3_b2;
  // Per current step and winding column: amplitude (A, peak) and phase (degrees) of the
  // fundamental of the winding current (those of the induced voltage are the motor
  // simulation's, `MotorSimResults::wdg_volt` and `wdg_phase`).
  using StepColumns = std::array<std::array<float, kMaxPosWindings>, kMaxGridCurrents>;
  StepColumns cur_fund_amp{}, cur_fund_phase{};
};

// `stored_torque_curve`: the torque (N m) over the positions of the last fast cogging or
// torque calculation, kept with the model for the torque drawing and the motor simulation.
// Both count words hold the number of values; a model file of an earlier release has none.
struct StoredTorqueCurve {
  bool operator==(const StoredTorqueCurve&) const = default;
  std::array<std::int32_t, 2> counts{};
  std::array<float, kMaxPositions> values{};
};

// `multi_pos_tab`: the position tables of the multi-position runs and their default names.
struct MultiPosTab {
  bool operator==(const MultiPosTab&) const = default;
  std::int32_t loss_layer_count = 0;
  std::int32_t load_pos_count = 0;
  std::int32_t noload_pos_count = 0;
  // Two tables read by the excitation shapes, the winding currents and the identification.
  std::array<float, kMaxPositions> exc_table_1{};
  std::array<float, kMaxPositions> exc_table_2{};

  // Names of the loss regions per position.
  std::array<FixedText<8>, 10> stator_region_names;
  std::array<FixedText<8>, 10> rotor_region_names;
  // Names of the plot and result tables.
  std::array<FixedText<5>, 12> plot_names;                  // "PLT0" .. "PLT11"
  std::array<FixedText<6>, 12> force_names;                 // "FOFO0" .. "FOFO11"
  std::array<FixedText<6>, 12> plot2_names;                 // "PLT20" .. "PLT211"
  std::array<std::array<FixedText<7>, 17>, 3> plot3_names;  // "PLT3" i k

  PosResultTables results;
  // The abscissa of the result pages (degrees, millimetres or milliseconds), written by each
  // page before it draws, and the titles of its last cogging and voltage diagrams.
  std::array<float, kMaxPositions> x_values{};
  std::string cogg_x_title, cogg_y_title;
  // The 80-character subtitle of the last result page (skew, current angle and length).
  std::string page_subtitle;
  bool results_valid = false;  // read by the PM-motor characteristics and the fast drivers
  StoredTorqueCurve stored_torque;
};

// The torque per position of the last run (current step 1, angle step 1) as the stored torque
// curve: |positions| values (at most 800) and that count in both count words.
void store_torque_curve(int positions);

// The speed of a rotation that asks for none (1/min).
inline constexpr float kDefaultRunSpeed = 3000.0f;

// The speed of a run (1/min; m/s for a movement; Hz of the currents of a run over time) as the
// machine's speed and as the run's speed word `calc_speed`, from which the multi-position and
// identification runs take the frequency of their induced voltages: `asked`, or
// `kDefaultRunSpeed` for a `rotation` that asks for 0. Every run and every dialogue sets both
// here, so that none computes its voltages at the speed of the run before it. Gives the speed.
float set_run_speed(float asked, bool rotation);

// The electrical frequency (Hz) of a run at `speed`: p n / 60 in a `rotation` (n in 1/min),
// 1000 v / period in a movement (v in m/s, the period of the movement in mm; 0 without one).
// Every run works its frequency out here.
double run_frequency(bool rotation, float speed, int pole_pairs, float period_mm);

// The electrical angular frequency (1/s) of an identification run, 2 pi `run_frequency`; a run
// without speed gets -p (rotation) or -1 (movement) in its place, the identification's mark of
// a machine standing still. `frequency` is |omega| / 2 pi.
struct RunOmega {
  double omega = 0.0, frequency = 0.0;
};
RunOmega run_omega(bool rotation, float speed, int pole_pairs, float period_mm);

}  // namespace quelm::calc
