// The Ld/Lq identification sweep of the template road: over rotor positions, current angles
// and currents, a working point with magnets and stator currents, then with its permeabilities
// frozen and the magnets off the linear solves that give the synchronous inductances Ld, Lq and
// their couplings Md, Mq, the main (air-gap harmonic) inductances Lhd, Lhq, Mhd, Mhq, the
// equivalent excitation current Ie (and its q part Ieq) and the inductance matrix of the
// windings. Every inductance is of the whole machine per millimetre of iron length,
// L = (psi / i) 2p / `npols_gen` 0.001 H/mm. The per-point rows go to the files OWI (main
// inductances per harmonic), OW2 (air-gap harmonics of the excitation current) and ILM
// (winding inductance matrix) named after the model in the current directory; the means over
// the rotor positions go to the report ("***** LD-LQ-Simulation *****" and the result table),
// "ld_lq.m" and "ld_lq2.m".
//
// Angles: the d axis PHI_D, the winding axes and the rotor angle rho are electrical radians;
// the current angle beta is measured from the q axis (id = I sin beta, iq = I cos beta) and
// a winding of axis theta_w carries I cos(theta_w - gamma), gamma = rho + Rho0 + pi/2 - beta.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ident/template/ident_layer_tables.h"
#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

// Most harmonics of the air-gap analyses of a grid point (mechanical orders).
inline constexpr int kSweepMaxHarmonics = 250;

// Methods of the main inductances, of the current placement and of the excitation current.
inline constexpr int kLhImposeAll = 1;   // taken as kLhHarmonics (it imposed nothing)
inline constexpr int kLhFundamental = 2;  // from the fundamental and the winding factor
inline constexpr int kLhHarmonics = 3;    // each air-gap harmonic imposed alone
inline constexpr int kDqPointCurrent = 1;  // one solve with the point's current and angle
inline constexpr int kDqDiagonal = 2;      // one solve at beta = pi / 4
inline constexpr int kDqSeparate = 3;      // a d-axis and a q-axis solve of 1 A
inline constexpr int kIeFundamental = 1;  // magnet fundamental over the d-axis unit field
inline constexpr int kIeTorque = 2;       // from the torque of the working points
inline constexpr int kIeDecomposed = 3;   // magnet fundamental along the d and q unit fields

// What the driver hands to the sweep; the beta range and steps come from `multi_ctrl`, the
// machine data from `machine_param`, the solver controls from their records.
struct LdLqSweepSettings {
  std::vector<std::int32_t> wdg_keys;  // the stator windings
  std::vector<float> wdg_axes;         // their magnetic axes PHI_WB (`calc_wdg_axis`)
  float phi_d = 0.0f;                  // d axis of the rotor as the model stands
  int unit = 0;                        // report unit (0 standard error, negative none)
  float imax = 0.0f;                   // largest current, amplitude A
  int ncur = 1;                        // current steps (at most 101)
  int nrho = 1;                        // rotor positions; negative: a density (see below)
  int n_el = 0;                        // air-gap divisions on the full circle
  int lh_method = kLhHarmonics;
  int dq_mode = kDqSeparate;
  int ie_method = kIeFundamental;
  int between_flag = 0;    // 1: one position with the d axis between slot and tooth
  int magnet_sweep = 0;    // 1: the magnets scaled down instead of the current raised
  float rho_range = -1.0f;  // range of the rotor positions, stator slot pitches
  int n_harm = 0;           // air-gap harmonics of the main inductances (at most 250)
};

// What the sweep leaves: the tables per rotor position, and their means over the positions as
// load tables (Bp the mean fundamental of the working point's gap field; `lsd1`, `lsq1` hold
// the apparent inductances psi_d / id, psi_q / iq of the working points).
struct LdLqSweep {
  IdentLayerTables layers;
  LoadTables means;
  float rho0 = 0.0f;  // electrical rotor angle of the d axis at the stator reference
  int nrho = 0;       // rotor positions swept
  int lh_method = 0;  // the methods the sweep used
  int ie_method = 0;
};

// `calc_ld_lq`: the sweep. Returns 0; the status of a rotor turn or field solution that failed (the
// files keep the rows written before it, no means); or kIdentUndefined with the message line naming
// the windings when their flux linkages have no d or q part, or naming the factor table of the
// model's fundamental-wave stator when that file is refused (before any file of the sweep is
// written); or the status of the writer of "ld_lq.m" or "ld_lq2.m" that failed (the reason on the
// message line; the means are computed). The model at the call is kept in memory
// (keep_ident_rotor_base) and put back after every rotor position, so that it is as at the call
// afterwards, with or without an open model file; `MAXIT` and `nonlin_flag` are as at the call,
// `permode` is 0.
[[nodiscard]] int calc_ld_lq(const LdLqSweepSettings& settings, LdLqSweep& out);

// The steps of the sweep that follow from its counts alone.

// Rotor positions: `nrho` when 0 or more; a negative one is a density m = |nrho| over the range,
// nint(n_el / slots |rho_range| / m + 1), less 1 when the range is a whole number of slot
// pitches ("Anzahl der Luferwinkel:" on `unit`). More than 361 is cut to 361 with its line.
[[nodiscard]] int ld_lq_rotor_count(int nrho, int n_el, int slots, float rho_range, int unit);

// Rho0: the electrical rotor angle at which the d axis stands a whole number of half slot
// pitches from the reference slot centre `centre` nearest the first winding's axis `axis`
// (between slot and tooth, a quarter slot pitch on, for one position with `between`), or
// PHI_D with a usable factor table; snapped to the air-gap divisions about PHI_D, in
// [0, 2 pi). The lines "Bei rho=0: ..." and "Rho0 = " on `unit`.
// The report lines of `ld_lq_rho0`: the d axis between slot and tooth, on a tooth, on a slot,
// and what follows the angle of "Rho0 = ". The sweep's own (no umlauts, no degree sign) by
// default; the rotor identification has its own.
struct Rho0Texts {
  std::string_view between, on_tooth, on_slot, degree;
};
inline constexpr Rho0Texts kSweepRho0Texts{"Bei rho=0: D-Achse zwischen Stndernut und Zahn",
                                           "Bei rho=0: D-Achse auf Stnderzahn",
                                           "Bei rho=0: D-Achse auf Stndernut", ""};
float ld_lq_rho0(float centre, float axis, float phi_d, int slots, int n_el, int nrho,
                 bool between, bool gws_usable, int unit,
                 const Rho0Texts& texts = kSweepRho0Texts);

// The rotor position offsets (electrical radians) of `nrho` positions over `rho_range` slot
// pitches; the last is not the repeat of the first when the range is whole.
std::vector<float> ld_lq_positions(int nrho, float rho_range, int slots);

// The current angles (degrees) of `nbeta` steps from `first` to `last`.
std::vector<float> ld_lq_betas(int nbeta, float first, float last);

// The currents (A) of `ncur` steps from 0 to `imax`, or with `magnet_sweep` the magnet factors
// from 1 down to 0.
std::vector<float> ld_lq_currents(int ncur, float imax, bool magnet_sweep);

// The excitation current of the decomposition: the magnet fundamental (amplitude `b_r`, phase
// `phi_r`) along the fundamentals of the d-axis (`b_d`, `phi_d`) and q-axis (`b_q`, `phi_q`)
// unit-current fields; Ie = a / b_d, Ieq = b / b_q (0 for a vanishing field).
void ld_lq_decompose_excitation(float b_r, float phi_r, float b_d, float phi_d, float b_q,
                                float phi_q, float& ie, float& ieq);

// The header of the ILM file for `nwdg` windings.
std::string ld_lq_ilm_header(int nwdg);

}  // namespace quelm::calc
