// `calc_field_multi`: the magnetic field of one model solved over a sequence of positions of the
// moving part (rotor or mover), at every position for every current step, current-angle pass
// and skew slice. The caller sets the run up in `multi_ctrl`, `multi_wdg_tab`, the path table
// (`path_table` slot 5 force integration path 1, slot 4 path 2, slot 1 the move path) and
// `machine_param`; the run fills the position tables of `multi_pos_tab` and puts the model
// back as it found it, with the phase-winding tables beside it that a winding shift moves on.
//
// Each position starts from the model as it was at the call (an in-memory copy), moves the
// moving part there and joins it to the fixed part across the air gap; only the air-gap band is
// meshed anew. The solve of a position is that of `calc_field_single` on the moved model.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

// Statuses of a run besides the codes of the field solution and of the rotor move (31, 100).
inline constexpr int kRunDone = 0;
inline constexpr int kRunNoMesh = 1;     // no superelements, a path without mesh, no curves
inline constexpr int kRunNoSources = 1;  // nothing drives the field of a position
inline constexpr int kRunRefused = 11;   // refused by a check of the set-up
inline constexpr int kRunOutOfMemory = 12;  // the memory of a position's solution not had

// The form factor of the iron losses (both loss sets) of a run of one position with losses:
// a single position has no flux density over time to take the rotating field from, so the
// runs that call `calc_field_multi` take that of a rotating field for the run.
inline constexpr float kSinglePositionFormFactor = 1.8f;

// Where the time of a run went (seconds of wall time, summed over the run) and how often the
// sparse solver could keep the analysis of the matrix pattern.
struct MultiRunStats {
  int positions = 0;
  int solves = 0;
  int passes = 0;             // nonlinear passes of all solves
  double restore_s = 0.0;     // the model back from the copy at the call
  double move_s = 0.0;        // the moving part moved and joined again
  double solve_s = 0.0;       // the field solutions
  double evaluate_s = 0.0;    // the traces of the force paths and the evaluation of each position
  double loop_s = 0.0;        // the loop over the positions
  double wait_s = 0.0;        // of the loop: the run waiting for its workers' solutions
  double end_s = 0.0;         // the run's end: the final field, the end evaluations and files
  long analyses = 0;          // orderings and symbolic factorisations of the sparse solver
  long factorisations = 0;    // numeric factorisations (each without an analysis reused one)
  long matrices_formed = 0;   // first-pass element matrices integrated
  long matrices_reused = 0;   // first-pass element matrices of an unchanged element reused
};

// The arguments of `calc_field_multi`, in the order of its call.
struct MultiRunArgs {
  int periodicity = 1;    // 0: the range is never reduced to the slot-pole periodicity
  int result_rows = 1;    // 0: further cells of the result rows are written or cleared
  // in/out: the slot of the record `force_dens_2d_tab` that the run's two-dimensional
  // force-density file fills (1 for the first file of a run), raised by 1 for each such file
  int density_files = 1;
  int table_flag = 0;     // bit 0 suppresses the periodicity; non-zero: table form
  std::array<int, 17> path1_units{};  // force-density file units of path 1 (0 none), steps 0..16
  std::array<int, 16> path2_units{};  // of path 2, by current step
  std::array<int, 51> line_units{};   // of the extra lines, 17 per line
  std::string path1_title, path2_title, line_title;  // 40 characters each
  int field_unit = 0;     // unit of the element-centre field file (0 none)
  int draw_flag = 0;      // above 0: the force integrations draw their sub-paths
  int write_file = 0;     // non-zero: the result file is written at the end
  int losses = 0;         // non-zero: iron and magnet losses per position
  int cu_losses = 0;      // non-zero: conductor losses too (set by the calling drivers)
  int loss_data = 0;      // non-zero: the loss input data block ends the result file
  // The force from the derivative of the magnetic energy: formed when set (the run sets it for
  // a linear run of more than 9 positions; in/out).
  int energy_derivative = 0;
  // Set by a caller that can use the positions only over some ranges: given the first and the
  // last position the run plans (rad of a rotation, m of a shift), the refusal of that range,
  // empty where the run may go on. Asked once the positions are planned, before the first of
  // them is solved: a run refused by it solves nothing (status kRunRefused, its text the
  // message).
  std::function<std::string(double, double)> range_check;
  // Set by a run that draws its own result pages and has marked them as its own before its
  // first field (`set_commutator_pages`, `set_page_run`): the run leaves the page words as they
  // are. Every other run marks the pages as its own at its start (no commutator run, the
  // current shape of its windings, no field-source current, magnet flux or no-load tables), so
  // that a page drawn after it shows none of an earlier run's values.
  bool page_run_set = false;
  int status = 0;         // out
  std::string message;    // out: the reason of a refusal or failure
  MultiRunStats stats;    // out
  // out: that force (torque) by position, with the flux-linkage term of the fed windings, and
  // the display coordinate of each value; empty when the run formed none.
  std::vector<float> energy_force, energy_force_x;
};

// What the run needs of the layers above it; an unset service does nothing. `save_undo` and
// `save_temp` save the model in the undo and the temporary work buffer (status 0 done),
// `protocol` appends a line to the protocol file, `after_solve` is told every solved slice
// (position index, current step, angle pass, slice index).
struct MultiRunServices {
  std::function<int()> save_undo;
  std::function<int()> save_temp;
  std::function<void(std::string_view)> protocol;
  std::function<void(int, int, int, int)> after_solve;
};

void calc_field_multi(MultiRunArgs& args, const MultiRunServices& services = {});

}  // namespace quelm::calc
