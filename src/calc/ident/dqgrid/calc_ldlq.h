// `calc_ldlq`: the FE identification of Ld, Lq, the magnet flux linkage and the torque of a
// synchronous machine (magnets, a rotor excitation winding or a reluctance rotor; rotating or
// linear) over a grid of current amplitudes and current angles beta, from multi-position runs
// over the move path:
//  - a no-load run (`calc_field_multi`) fixes the magnet flux linkage psi_0 and the d axis, so
//    that every winding's phase angle puts beta = 0 on the q axis (a reluctance rotor takes its
//    angles from the current-angle search instead);
//  - the grid run (`calc_ldlq_grid`) solves every grid point over the positions and reduces
//    the curves; the flux-linkage maps psi_d, psi_q go through `calc_ldlq_from_psi_beta`;
//  - the result tables, the losses per point and the air-gap Fourier section go to the result
//    file, which is closed at the end.
//
// The caller sets, before the call: the machine (`machine_param`: pole pairs, iron length in
// mm, parallel windings, speed, skew, movement period, force radius), the move path (the force
// path slot 1 of the path table), the windings of `multi_wdg_tab` with the current-waveform
// settings, the result file open on the result unit of `file_units`, and in `multi_ctrl`:
// `move_action` (0 rotation, else a translation), `nmove` (signed move steps) and `num_move_pos`, `nsteps`
// (the current steps n, 1..15; the zero current comes on top; also the rows of the Lho/Lh2
// table and the current step of `ldlq_ld_last`), `n_beta` with `first_beta` and `last_beta`
// (degrees; the requested angle steps, at most 16 angles with beta0).
//
// Results (`ident_grid`, current step i and angle step j from 0): `currents` (rms A, the first
// the zero point), `angles` (degrees), `magnet_flux` (Vs/mm, peak), `ld[i][j]`, `lq[i][j]`
// (H/mm), `id`, `iq` (peak A), the per-point tables of the grid run, `psi_noload`,
// `phase_noload`, `ldlq_ld_last`, `ldlq_lq_last` (H); `multi_ctrl::n_cur` and `n_beta` the
// counts of the grid laid out (n + 1 currents with the zero point; `n_cur` is left as it was
// when the call ends before the grid), `nsteps` back at n.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "calc/ident/engine/ident_engine.h"
#include "calc/multirun/multi_run.h"

namespace quelm::calc {

// Messages of the identification (blank-padded or cut to the caller's message length where a
// length is given).
inline constexpr const char* kLdlqNoMovePath = " Move path not defined ";
inline constexpr const char* kLdlqPathSystem =
    " Problem with move path definition, co_system wrong";
inline constexpr const char* kLdlqTooManyCurrents =
    " Ld-Lq identification: at most 15 current steps ";
inline constexpr const char* kLdlqTooManyAngles =
    " Ld-Lq identification: at most 16 current angles with beta0 ";
inline constexpr const char* kLdlqNoLoadTitle = " No-Load PM-Syn_motor";
// The grid holds the zero current and at most 15 current steps, and at most 16 angles.
inline constexpr int kLdlqMaxCurrentSteps = 15;
inline constexpr int kLdlqMaxAngles = 16;
// Runs of at most this many move positions rebuild the phase windings before the no-load run.
inline constexpr int kLdlqFewPositions = 12;

// One call, by meaning (the fourteen words of the routine).
struct LdlqRun {
  float current = 0.0f;  // in: peak current I of the largest grid current (A)
  int option = 1;        // in: periodicity option of both runs (the drivers pass 1)
  float beta0 = 0.0f;    // in: reference current angle (degrees), put before the list when
                         // it lies outside [first_beta, last_beta]
  int loss_flag = 0;     // in: losses per operating point (engine and result section)
  // in: the force-density file units and the element-centre field unit of the no-load run;
  // out: the curve names of the no-load run (40 characters, the first " No-Load PM-Syn_motor").
  std::array<int, 17> path1_units{};
  std::array<int, 16> path2_units{};
  std::array<int, 51> line_units{};
  int field_unit = 0;
  std::string name1, name2, name3;
  int winding_count = 0;  // out: windings listed by the winding geometry
  int status = 0;         // out: 0 (or 119) success; 1 or an engine status on failure
  int error = 0;          // out: 1 when the move path is missing
  std::string message;    // out: the text of a failure
  int message_len = 80;   // length the message is padded or cut to
};

// What the routine needs of the layers above it; an unset service does nothing. `save_model`
// keeps the model in the model work buffer before a short run rebuilds the phase windings;
// `multi` and `ident` are the services of the no-load run and of the grid run. `noload_run`
// and `grid_run`, when set, replace the two field runs (tests): `noload_run` gets the no-load
// run's arguments and leaves the no-load curves in the position tables; `grid_run` gets the
// grid run's arguments of `calc_ldlq_grid`.
struct LdlqGridArgs;
struct LdlqServices {
  std::function<int()> save_model;
  MultiRunServices multi;
  IdentEngineServices ident;
  std::function<void(MultiRunArgs&)> noload_run;
  std::function<void(LdlqGridArgs&)> grid_run;
  // The field-calculation options of the runs on the screen (the static field mask with its
  // menu and solver parameters), installed by an interactive caller; none in a script run.
  std::function<void()> field_options;
  // The magnets of the model for the excitation section and the estimates: their count (0 none)
  // and the largest remanence (T). Not given (-1): the magnets the winding geometry finds, with
  // the remanence of the model's magnet data.
  int magnet_count = -1;
  float remanence = 0.0f;
};

void calc_ldlq(LdlqRun& run, const LdlqServices& services = {});

// The step of the angle list: the raw step (last - first) / (n - 1) rounded up to the next of
// 1, 2, 5, 10, 15, ..., 90 degrees by the thresholds of the list.
float ldlq_beta_step(float raw_step);

// The angle list of the grid (degrees, descending from `last` or from beta0): `n_b0` the
// requested angle steps, [first, last] the requested range. Returns the number of angles;
// with n_b0 < 2 or first == last the list is left as it is and n_b0 comes back. A list that
// would need more than 16 angles (16 steps and beta0 outside the range) returns -1 and leaves
// the list unchanged.
[[nodiscard]] int ldlq_beta_list(int n_b0, float first, float last, float beta0, std::span<float> beta);

// The current list of the grid: the zero point (0.001 of the peak for a reluctance rotor) and
// n steps of I / n up to I (n at most 15): rms currents `rms` = factor * I * a / sqrt(2) and the
// step factors `factors`, n + 1 values each. Returns n + 1, or -1 for n outside 1..15.
[[nodiscard]] int ldlq_current_list(int n, float current, float parallel, bool reluctance,
                                    std::span<float> rms, std::span<float> factors);

// The flux-linkage maps of the grid (n_c currents by n_b angles, current index fastest): row 1
// psi_d = psi_0, psi_q = 0; the others psi * cos(delta) / sqrt(2), psi * sin(delta) / sqrt(2)
// with delta = phase - phi_0 (+ pi/2 for a reluctance rotor), from the grid tables of
// `ident_grid`.
void ldlq_flux_maps(int n_c, int n_b, bool reluctance, std::span<float> psi_d,
                    std::span<float> psi_q);

}  // namespace quelm::calc
