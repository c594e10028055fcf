// `calc_psid_psiq_grid`: the psi-d/psi-q identification loop over a grid of d and q currents.
// The caller lays the grid out in `ident_grid` ([d step][q step], which are the angle and
// current steps of the identification engine): `grid_amp` (peak current, A) and `grid_angle`
// (degrees, beta = atan2(id, iq)), the no-load reference `psi_noload` (peak flux linkage per
// unit of iron length, the unit of `arm_length`) and `phase_noload` (radians, 0 to 2 pi); the
// counts `num_id_steps` (d steps) and `id_cur_index` (q steps) of `multi_ctrl`, each at most 16;
// the windings of `multi_wdg_tab` (amplitude and phase angle of each source, the shape in
// `shape_def`); the machine data (speed, pole pairs, movement period in degrees or mm, parallel
// windings, iron length) and the paths of the engine. The routine lets `calc_field_multi_3` solve
// every grid point over the move positions and reduces the curves of every point to the result
// tables of `ident_grid` (`grid_id` .. `grid_ripple_order`, [d step][q step]): currents times the
// parallel windings, fundamental of the first winding's flux linkage (per unit iron length) and
// of its induced voltage, psi_d, psi_q, mean torque and largest torque harmonic. The positions
// in degrees or millimetres go to `x_values` of `multi_pos_tab`, the completed curves stay in
// the engine's tables.
#pragma once

#include <functional>
#include <string>

#include "calc/ident/engine/ident_engine.h"

namespace quelm::calc {

// Refusals of the loop besides the statuses of the engine (0, 1, 11, 119).
inline constexpr int kPsiGridNoAmplitude = 2;    // a winding without current amplitude
inline constexpr int kPsiGridTooManyHalf = 3;    // a half-period run of more than 400 positions
inline constexpr int kPsiGridMaxHalfPositions = 400;

struct PsidPsiqGridArgs {
  using Engine = std::function<void(IdentEngineArgs&)>;
  // In: handed to the engine as its step flag (the fast driver passes 1).
  int step_flag = 1;
  // In: copied into both identification-step words before the run (the fast driver: 1).
  int ident_step = 1;
  // In: handed to the engine as its result-file flag (the fast driver passes 1).
  int file_flag = 1;
  // In: non-zero makes the engine collect the iron and magnet losses of every grid point.
  int loss_flag = 0;
  // In: the rotor has neither magnets nor excitation; the d axis is then turned by pi/2.
  int rotor_reluctance = 0;
  // In: speed, 1/min (rotation) or m/s (linear motion).
  float speed = 0.0f;
  // The multi-position run; unset: `calc_field_multi_3` (tests put a stand-in that fills the
  // position tables).
  Engine engine;
  // Out: 0 success, 1 an engine error, 11 "Rotor has no iron", 119 the engine's drawing
  // attribute, kPsiGridNoAmplitude, kPsiGridTooManyHalf; `message` says what went wrong.
  int status = 0;
  std::string message;
  // Out: the electrical angular frequency of the run (1/s; -p or -1 for speed 0).
  double elec_omega = 0.0;
  // Out: the samples of each analysed curve (2N - 1 for a half-period run, else N).
  int samples = 0;
};

void calc_psid_psiq_grid(PsidPsiqGridArgs& args);

}  // namespace quelm::calc
