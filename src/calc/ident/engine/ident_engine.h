// `calc_field_multi_3`: the multi-position run of the flux-linkage (psi-d/psi-q) identification.
// The caller fills the identification grid (`ident_grid`: `grid_amp`, `grid_angle` by angle step
// and current step; the counts `id_cur_index` and `num_id_steps` of `multi_ctrl`), the
// excitation and observed lists (`multi_wdg_tab`), the movement words of `multi_ctrl` and the
// paths (path slot 1 the move path, 5 the force path, 4 the second force path), and calls the
// engine once. At every position of the moving part the engine solves the field of every grid
// point (current steps outer, angle steps inner), optionally over skew sections, and stores the
// flux linkages, winding currents, forces and torque in the position tables of `multi_pos_tab`.
// The model is put back as it was at the call on every way out except three early returns (no
// superelement, no phase winding, a rotor move that could not join the air gap); with it the
// phase-winding tables beside it (coil sides, phase list, phase tables) that the engine's own
// definition and shift of the phase windings changed.
//
// What it stores, for every position k (rotation or translation over the range, or one
// position), grid point (current step c, angle step r: peak current I and current angle beta,
// Id = I sin beta, Iq = I cos beta) and observed entity w: the flux linkage `flux_grid`(k, w, c,
// r) of the whole machine (times the length factor, per parallel winding; the mean over the skew
// sections when the skew is modelled by sections, else the curves averaged over the skew width
// at the end), the winding currents `curr_grid`, the torque `pos_torque`, the two force
// components (path 1 less path 2) and the current `step_irms`(c); with the loss switch the
// element flux densities per position and the iron losses (stator yoke and teeth, rotor;
// hysteresis and eddy parts) and magnet losses of every grid point (calc/losses grid arrays).
// The caller builds the psi-d/psi-q maps from them.
//
// The rotor is moved and joined once per position (per section with skew sections); the
// reluctivities start warm from the point before. A zero-current point left unsolved is solved
// once, at the position of the air-gap harmonics, for the harmonics of its current step. A step
// taken in whole widths of the air-gap elements is named on the message line; `windings_shifted`
// says whether the run shifted the windings instead (ident_winding_shift.h). Before a solution
// with forces the superelements away from both force paths go to the marking of the moving
// nodes. The losses per grid point include the magnets of the run (their potentials are stored
// with the side lists, so conducting magnets have eddy-current losses). The graphics are off for
// the run (its diagrams and pictures draw only where the graphics are on) and come back at its
// end, when the model is drawn again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelm::calc {

// Statuses of the run besides the solver codes 301 to 310 and the rotor move 31.
inline constexpr int kIdentDone = 0;
inline constexpr int kIdentFailed = 1;       // no path, no mesh along a path, no evaluation element
inline constexpr int kIdentNoRotorIron = 11;
inline constexpr int kIdentDrawAttr = 119;

// The arguments, in the order of the call.
struct IdentEngineArgs {
  int step_flag = 0;   // handed to the step derivation of the move path
  int loss_flag = 0;   // non-zero: loss data per position and the losses of every grid point
  int force_out = 0;   // handed to both force integrations (their sub-paths drawn when above 0)
  int file_flag = 0;   // non-zero: machine data and result file at the end
  int skip_zero = 0;   // non-zero: grid points of current amplitude 0 are left unsolved (0)
  int done_flag = 0;   // out: 1
  int status = 0;      // out
  std::string message; // out: the text of a refusal or failure
  int solves = 0;      // out: field solutions of the run
  int windings_shifted = 0;  // out: 1 when the windings moved on slot by slot, the rotor standing
};

// What the run needs of the layers above it; an unset service does nothing. `save_temp` and
// `save_temp_new` keep the model in the temporary work buffers at the start, `save_model_file`
// saves it before the phase windings are defined, `protocol` appends a line to the protocol
// file, `draw_attr` is the drawing attribute word (non-zero gives status 119), `result_file`
// writes the result file of the run (`unskewed` for the one before the skew averaging) and
// `after_solve` is told every solved pass (position, current step, angle step, pass).
struct IdentEngineServices {
  std::function<int()> save_temp, save_temp_new, save_model_file;
  std::function<void(std::string_view)> protocol;
  std::function<int()> draw_attr;
  std::function<void(bool unskewed)> result_file;
  std::function<void(int k, int c, int r, int s)> after_solve;
};

void calc_field_multi_3(IdentEngineArgs& args, const IdentEngineServices& services = {});

}  // namespace quelm::calc
