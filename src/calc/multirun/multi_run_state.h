// The run object of `calc_field_multi`: everything one run works with beside the global
// records, so that nothing of a run outlives it and positions can later run on model copies.
// Private to calc/multirun; its parts are defined in the files of the phases (multi_run.cpp,
// multi_setup.cpp, position_currents.cpp, slice_solve.cpp, running_diagrams.cpp,
// position_eval.cpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "calc/losses/demag_check.h"
#include "calc/multirun/force_step.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/multi_run.h"
#include "calc/multirun/position_rule.h"
#include "calc/multirun/position_stop.h"
#include "calc/multirun/skew_slices.h"
#include "calc/parallel/position_farm.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/move_rotor_nodes.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

struct PathSlot;
class ByteWriter;
class ByteReader;

inline std::size_t count_of(int n) { return static_cast<std::size_t>(n > 0 ? n : 0); }

// The relaxation of the reluctivities a run's solutions start from.
inline constexpr float kRunRelaxFact = 0.3f;

// How the loop leaves: on, or out to the end of the run, or out without the end outputs.
enum class LoopExit { None, ToEnd, Direct };

class MultiRun {
 public:
  MultiRun(MultiRunArgs& args, const MultiRunServices& services);
  MultiRun(const MultiRun&) = delete;
  MultiRun& operator=(const MultiRun&) = delete;
  ~MultiRun();

  void run();

 private:
  void run_phases();
  static double seconds_since(std::chrono::steady_clock::time_point t0);
  // multi_run.cpp: the phases.
  bool start();
  void protocol(std::string_view text) const;
  void refuse(int status, std::string_view text);
  // run_end.cpp: the reason of a run that ends without its results, into the open result file.
  void reason_into_result_file() const;
  void put_back_settings();
  // The model at the call back in place; what of the model in place stays: nothing, the
  // element loss densities the losses after the run evaluated, or the node potentials and
  // element reluctivities solved last with the loss densities.
  enum class Kept { Nothing, LossDensities, Field };
  void restore_model(Kept kept = Kept::Nothing);
  void put_back_interrupted();
  // The material buffer of a run with demagnetisation: saved at the start and after every
  // current step, read back whenever a position or slice starts from the model at the call,
  // and at the end made to hold the magnets as they were at the call again.
  void save_material_buffer();
  void restore_material_buffer();
  void put_back_material_buffer();
  // After a current step: the magnets saved in the frame of the model at the call (the moved
  // part's magnets turned back by the last move), the model itself left as it is.
  void save_step_materials();
  void prepare_loop();
  void loop();
  // The positions on worker processes: whether the run may farm them out, and this process
  // one of the workers.
  bool farm_allowed() const;
  bool in_worker() const { return farm_ && farm_->in_worker(); }
  void position(int p);
  // The next position and the stop test of the loop.
  void advance_position();
  void end_of_run();
  void end_direct();

  // run_end.cpp: the closing sequence after the position loop.
  void close_completed_run();
  // Whether the end of a completed run leaves the model at its last position instead of putting
  // it back (`reset_to_start` 0).
  bool stays_at_last_position() const;
  void final_field();
  // The field solution of the model at the call (after `restore_model`), from the controls of
  // the loop's start; with workers, the one that owns the position after the last solves it
  // once its positions are done, while the run evaluates.
  [[nodiscard]] int final_solve();
  void close_after_failure();
  void last_position_correction();
  void end_outputs();
  void force_density_2d_file();
  void restore_path2();
  void free_demag_arrays();

  // result_values.cpp: the cogging torque and the Fourier values of the run.
  void cogging_torque();
  void cogging_torque_over_periods(double span);
  void cogging_or_why_not();
  void fourier_step();
  void fourier_values();
  std::vector<float> display_coordinates() const;

  // energy_force.cpp: the force from the derivative of the magnetic energy.
  void energy_derivative();

  // result_skew.cpp: the skew of the results after the run.
  void skew_results();
  void stepped_skew();
  void continuous_skew();
  void skewed_voltage_diagram();

  // run_losses.cpp: the losses after the run and their result values.
  void side_conductor_losses(int step, float current, bool after_run);
  [[nodiscard]] int loss_index(int pass) const;
  void losses_after_run();
  void loss_values();
  // Whether the side loss tables hold the losses of this run, and the records of the loss
  // reports filled from them.
  bool side_losses_held() const;
  void loss_report_records();
  void put_back_phases();

  // multi_setup.cpp: the set-up of the movement.
  bool set_up();
  // The inside flag of the last evaluation entity tested against force integration path 1.
  [[nodiscard]] int entities_inside_path1();
  // The windings rebuilt per phase for a short run (`phase_wdg_mode`), with the slice weight,
  // the step of one slot pitch and the positions of the range in it; false when the rebuild
  // stopped at a coil-side centre outside the mesh.
  bool phase_windings(int inside);
  bool planned_range_accepted();
  void machine_factors();
  bool movement_kind();
  void set_steps();
  bool arrange_paths();
  bool first_move();
  void loss_setup();
  bool trace_move_path();
  void position_count_message(int asked, PositionRule rule);
  // Traces the path through the mesh (its elements in `trace`); refuses a path not in air and,
  // when `need_elements`, one through no element.
  bool path_in_air(const PathSlot& path, std::vector<std::int32_t>& trace, bool need_elements = true);
  void mark_lines_crossing(const std::vector<std::int32_t>& trace);
  void fail_on_path(std::string_view text);
  void set_up_skew_and_titles();

  // position_currents.cpp: the excitation of a pass and of a slice.
  // The current angle of pass k (degrees): its angle of `ident_grid`, or for a run of one
  // pass at angle 0 the current-shape phase of the run (the angle of its waveform file).
  float pass_angle(int k) const;
  void pass_head(int p, int c, int k);
  void coil_current(int c);
  void slice_sources(int p, int c);

  // slice_solve.cpp: move, preparation and solve of a slice.
  // Whether the run feeds its windings a current at some step (a winding amplitude and a
  // current-step factor not 0).
  bool currents_fed() const;
  // The position of slice s of the current position (`slice_pos_`, `offset1_`, `offset2_`).
  void place_slice(int s);
  bool move_slice(int p);
  // After the move of a slice of a linear movement, in the run (not in a worker): force
  // integration path 1 drawn where the move put it, a line per segment (colour 2), which a DXF
  // capture keeps as well.
  void draw_moved_force_path() const;
  // Whether the solves of position p start from the initial reluctivities of the curves: in a
  // run of the permeability mode "restore" the first position of each chain of the farm (the
  // others, a position away from the one before, from the reluctivities it left).
  bool from_initial_reluctivities(int p) const;
  // Before the solve of current step c, pass k of position p from the previous solution: the
  // reluctivities of the iron lists of both sides as the solves before left them
  // (`saved_nu_rotor_`, `saved_nu_stator_`), where the run puts them back at all.
  bool side_reluctivities_put_back(int p) const;
  void put_back_side_reluctivities(int p, int c, int k);
  bool trace_force_paths();
  void solve_slice(int p, int c, int k, int s, const CarriedStep* step = nullptr);

  // carried_move.cpp: the move of a slice made by the worker that solves it, taken over with
  // its solution (`carry_moves_`).
  bool carry_moves_now() const;
  // The move and the tracing of the force paths, then the solve; false when the move or the
  // tracing ended the slice (as `move_slice` and `trace_force_paths`).
  bool move_and_solve_slice(int p, int c, int k, int s);
  // What the carried step of current step `step`, pass `pass` reads besides the database.
  std::uint64_t move_inputs(int p, int step, int pass) const;
  // In a worker before its first position p that is not the run's first move: the records of
  // the join (the outer boundary, the period, the cuts) as the run's first move left them (the
  // worker makes that move and puts the model back), so that its moves start from what the
  // run's start from.
  void find_cuts_of_first_move(int p);
  std::vector<std::byte> save_move(int pitches);
  void load_move(std::span<const std::byte> bytes);
  // In the worker after the solution: the slice's evaluations that need nothing but the solved
  // model (its energy, the forces on the force paths), for the run that takes the model over.
  void save_evaluations(ByteWriter& w);
  void load_evaluations(ByteReader& r);
  // The forces of paths 1 and 2 of the slice by the steps of the force paths; a path that left
  // the air sets `error` and names its slot in `failed_slot`.
  void path_forces(StepForce& f1, StepForce& f2, int& error, int& failed_slot, int draw);
  // The torque of a turning machine (or of the standing rotor of one run in time) is the mean
  // of circles across its air gap (with the Maxwell stress).
  [[nodiscard]] bool gap_circles() const;
  // The circles of the force paths, as the run finds them at its first slice (its paths traced).
  void find_gap_circles();

  // running_diagrams.cpp.
  void draw_curve(std::span<const float> x, std::span<const float> y, int first, int last,
                  std::string_view title, std::string_view subtitle, std::string_view x_title,
                  int colour, int slot, int range_mode);
  void compose_titles();
  // final_diagrams.cpp: the diagrams after the run and the maxima of the current steps.
  void final_diagrams();
  void step_maxima();
  // The line-force diagrams of the last extra line with forces; false when none is drawn.
  bool line_force_diagrams(int first_slot);
  void column_diagrams(bool force_path);
  void flux_voltage_induction_diagrams(int n, bool running, bool force_path);
  void running_value_family(int done);
  void running_currents(int done, int c);
  void running_diagrams(int p, int c, int k);

  // position_eval.cpp: the evaluation of a slice and the end of a pass and of a position.
  void evaluate_slice(int p, int c, int k, int s);
  void end_of_pass(int p, int c, int k);
  void end_of_position(int p);
  void write_result_file();
  void early_position_correction(int p);
  bool line_pass(int k) const;
  bool finite_or_fail(double value);
  double skew_divisor() const;

  // column_flux.cpp: flux linkage and point induction of the result columns.
  bool check_column_entities();
  bool column_fluxes(int p, int c);
  bool no_element_at(float x, float y);
  void add_column_sums(int p, int c);
  void store_columns(int p, int c, int k);
  bool follows_movement(float x, float y) const;
  double standing_angle() const;
  std::array<double, 2> standing_shift() const;
  void moved_point(float& x, float& y) const;

  // slice_forces.cpp: forces and torque on the force integration paths.
  void place_path1();
  bool slice_forces();

  // slice_energy.cpp: magnetic energy and demagnetisation of a slice.
  void slice_energy_demag(int p, int c, int k, int s);
  // slice_lines.cpp: path 1 sampled after the last position, the no-load line-force mean.
  void final_line_evaluation();
  // result_skew.cpp and density_output.cpp: the line forces skewed and their files.
  void skew_line_forces();
  void line_force_files();
  // demag_summary.cpp: the demagnetisation totals of a pass and of a current step.
  void demag_pass_summary(int p, int c, int k);
  void demag_step_summary(int p, int c);
  // The demagnetised share of the magnet area in the last current step (per cent).
  float step_demag_share() const;

  // slice_lines.cpp: air-gap harmonics, line evaluations and line forces.
  void airgap_harmonics(int c, int k);
  void line_evaluations(int k);
  void extra_line(int line, std::vector<float>& x, std::vector<float>& y) const;

  // slice_status.cpp: the status line of a slice (position p, current step c, angle pass k,
  // slice s), and in a PM machine run its protocol line.
  void show_status(int p, int c, int k, int s);

  // density_output.cpp: field file, force density and its harmonics.
  void field_and_density_files(int p, int c, int k);

  // loss_storage.cpp: losses, flux-density storage and potential snapshots.
  void single_position_losses(int c, int k);
  void store_flux_densities(int p, int c, int k);

  // curve_values.cpp: curve values, period closure and the picture of a position.
  void last_slice_curve_values(int p, int c, int k);
  void pass_curve_values(int p, int c, int k);
  void period_closure(int p, int c);
  void position_picture(int p, int c, int k);

  MultiRunArgs& args_;
  const MultiRunServices& services_;
  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  PosResultTables& res_;
  MachineParam& machine_;

  // What the run puts back: the model at the call, the phase-winding tables beside it (the
  // winding shift rebuilds the phase windings and moves the tables on) and the settings it
  // changes.
  std::unique_ptr<model::ModelDb> snapshot_;
  std::unique_ptr<model::PhaseWindingTables> tables_at_call_;
  model::AirgapCutState saved_cuts_;
  int saved_coord_ = kCoordPolar;
  int saved_colour_ = 0;
  float saved_relax_ = 0.0f;
  int saved_move_kind_ = 0;
  float saved_skew_ = 0.0f;
  int saved_skew_steps_ = 0;
  float saved_move_period_ = 0.0f;

  // A run in time: nothing moves, its positions are instants (seconds) at which the currents
  // of their shapes stand.
  bool in_time() const { return !move_flag_ && !rotation_; }
  // A run in time of a polar machine: the torque on its standing rotor is the value of the run,
  // taken as that of a turning one.
  bool standing_rotor() const { return in_time() && saved_coord_ == kCoordPolar; }

  // The movement (set-up).
  int windings_ = 0;
  bool move_flag_ = true;
  bool rotation_ = false, linear_ = false;
  double range_ = 0.0, step_ = 0.0, step2_ = 0.0, diagram_step_ = 0.0;
  float range_word_ = 0.0f;
  double time_factor_ = 1.0;
  int slice_weight_ = 1;
  int losses_ = 0;
  int positions_ = 1;
  float temp_factor_1_ = 1.0f, temp_factor_2_ = 1.0f;
  model::MovingPartLists moving_;
  std::vector<float> slice_x_, slice_y_;  // slice path copy
  std::vector<float> saved_nu_rotor_[2], saved_nu_stator_[2];  // columns 1 and 2, two per element
  // Those lists at the loop's start: what the first position of a chain starts from.
  std::vector<float> start_nu_rotor_[2], start_nu_stator_[2];

  // Skew and titles.
  SkewSlices skew_;
  float skew_angle_ = 0.0f;
  PositionAxis axis_;
  std::string value_title_, noload_title_, current_title_, subtitle_;
  std::array<float, 4> kept_range_{};  // x and y range of the last diagram drawn

  // Currents.
  std::array<float, kMaxRunWindings> base_phases_{};
  bool phases_saved_ = false;  // base_phases_ hold the phase angles at the loop's start
  float rms_factor_ = 1.0f;
  float present_factor_ = 0.0f, previous_factor_ = 0.0f;
  float held_factor_ = 0.0f;  // the source factor the model holds (solid sources)
  float largest_coil_current_ = 0.0f;
  float largest_winding_current_ = 0.0f;
  int currents_set_ = 0;
  int first_call_ = 1;
  int noload_ = 0;
  std::string angle_text_;

  // Position and slice.
  double running_pos_ = 0.0;      // rad, m or s
  double run_offset1_ = 0.0, run_offset2_ = 0.0;  // displacements driven by X2 and X1 (m)
  double slice_pos_ = 0.0, offset1_ = 0.0, offset2_ = 0.0;
  int move_slice_ = 1;
  int sign_factor_ = 1;
  // What the air-gap join keeps between the positions of the run.
  float period_ = 0.0f;
  int period_kind_ = 0;
  int boundary_count_ = 0;
  int pitch_counter_ = 0;
  int density_rows_ = 0;    // force-density harmonic rows stored by this run
  // The file index of the current step whose line forces the line-force tables hold (the
  // first); -1 before it was reached.
  int line_file_index_ = -1;
  int density_orders_ = 0;  // space orders of the last row stored
  LoopExit exit_ = LoopExit::None;
  int computed_ = 0;  // positions solved
  bool refused_ = false;          // the set-up refused the run
  bool left_moved_ = false;       // the end left the model at the last position
  bool corrected_in_loop_ = false;  // the early-position correction changed a torque
  bool single_losses_ = false;  // the side tables hold the losses of this single position
  int closure_copied_ = 0;
  int left_air_ = 0;  // the slot of the force path that left the air space        // the position whose values the period closure copied

  // Traces of the force paths at the slice.
  std::vector<std::int32_t> trace1_, trace2_;
  std::vector<std::array<std::int32_t, 2>> edges1_, edges2_;
  bool traced_ = false;
  // The force steps of paths 1 and 2: a rotation takes their torques on the circles of their
  // gaps.
  GapForcePath gap1_, gap2_;

  // Sums over the slices and the curves of the positions done.
  double sum_fx_ = 0.0, sum_fy_ = 0.0, sum_t_ = 0.0;
  double unskewed_t_ = 0.0;
  std::vector<float> axis_values_, value_curve_, unskewed_curve_;

  // The evaluation of a slice: values 1 to 4 of each column (flux, Bx, By, mu_r) and the sum of
  // value 1 over the slices, the current of each column, path 1 as placed for the slice, the
  // forces of the slice, and the demagnetisation state per slice.
  std::array<std::array<float, 4>, kMaxRunColumns> col_values_{};
  std::array<double, kMaxRunColumns> col_sums_{};
  std::array<float, kMaxRunColumns> col_current_{};
  std::vector<float> path1_x_, path1_y_;
  StepForce slice_force_;
  std::vector<float> magn_max_, magn_min_, slice_max_;
  int demag_count_ = 0;
  float h_limit_ = 0.0f;
  std::vector<DemagPosition> slice_demag_;  // what the check of each slice gave back
  std::vector<float> ar_ra_entmagn_;        // per slice: demagnetised share of the magnets
  double demag_total_ = 0.0;                // the class totals over all passes so far
  PositionStop stop_;                       // the stop test of the position loop
  bool loop_ends_ = false;                  // the stop test ended the position loop
  float run_br_max_ = 0.0f, run_br_min_ = 0.0f;  // over every slice of the run
  bool demag_seen_ = false;
  bool material_saved_ = false;  // the material buffer was saved at the start
  int material_count_ = 0;       // elements in the buffer at its last save
  // The last move of the moving part: its reduced angle (a turn) or shift (a linear movement)
  // and polarity sign.
  bool moved_ = false;
  float moved_angle_ = 0.0f;
  std::array<float, 2> moved_shift_{};
  int move_polarity_ = 1;
  // The losses after the run by loss index: iron losses of the stator and rotor sides, magnet
  // losses (W, whole machine).
  std::array<float, 3> fe_stator_sum_{}, fe_rotor_sum_{}, magnet_loss_{};
  std::string position_text_;
  // The value of each position: torque, or the force along the movement.
  std::array<float, kMaxPositions> position_values_{};
  // The workers of the position loop and the final field (none: the run alone); they end with
  // the run.
  std::unique_ptr<PositionFarm> farm_;
  // The workers move their positions themselves and the run takes the moved model over with
  // the solution (set before the workers are forked, so that both sides agree).
  bool carry_moves_ = false;
  // The places of the first two positions: running position and the two displacements.
  std::array<std::array<double, 3>, 2> first_places_{};
  // The slice's move and tracing succeeded (the carried step's outcome).
  bool slice_moved_ = false;
  // The magnetic energy of the slice as the worker that solved it found it after the solution
  // (`magn_energy_all`, the very state the run takes over), carried with the move: the run's
  // evaluation takes it in place of going through the elements again.
  bool energy_carried_ = false;
  float carried_energy_ = 0.0f;
  // Likewise the forces of paths 1 and 2, found on the circles of the worker's force steps
  // (taken where those are the run's).
  bool forces_carried_ = false;
  StepForce carried_f1_, carried_f2_;
  GapForcePath carried_gap1_, carried_gap2_;
  // The controls every solve of the loop starts from: as at the loop's start.
  SolveControls solve_controls_;
};

}  // namespace quelm::calc
