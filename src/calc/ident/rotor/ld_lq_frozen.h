// Ld/Lq of the rotor identification by frozen permeability: per rotor position and current
// one nonlinear solution at the operating point, then linear passes on its permeabilities:
// the air-gap ring at zero potential (stator leakage), unit d and q currents with the magnets
// off (synchronous and cross inductances, the air-gap harmonics of each axis), per field order
// the stator excited only by that order of the d (then q) air-gap field imposed on the ring
// (main inductances), and the rotor excitation alone, whose harmonic of the order is split
// into equivalent d and q currents. Means over the positions go into `rotid_state`.
// Angles are radians (electrical unless said otherwise); inductances H per mm of iron length,
// F = 2 p / n_p x 0.001 times flux linkage (Vs/m) over current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

// Most rotor positions of one determination.
inline constexpr int kLdLqMaxPositions = 361;
// Statuses of `calc_ld_lq_t` besides 0.
inline constexpr int kLdLqNoPosition = 1;  // fewer than one rotor position

struct LdLqFrozenArgs {
  std::vector<std::int32_t> phase_keys;  // the phase windings
  std::vector<float> phase_axes;         // their axes (electrical, `calc_wdg_axis`)
  float theta_d = 0.0f;                  // rotor d axis in the unturned model (electrical)
  int unit = 0;                          // the identification's result file
  float i_max = 0.0f;                    // largest current amplitude (A)
  int n_cur = 1;                         // current steps (at most 101)
  std::vector<std::int32_t> exc_keys;    // excitation windings (empty: none)
  int n_positions = 1;                   // rotor positions, in/out: cut to 361
  int n_gap = 0;                         // air-gap elements round the full circumference
  int between_slot_tooth = 0;            // 1: with one position, the d axis between slot and tooth
  float range_pitches = 1.0f;            // width of the rotor-angle range in slot pitches
  // The machine the result table states (its iron length in mm, its speed in 1/min): the field
  // runs work per metre at 50 Hz, the table's voltages and torques are the machine's. 0: as the
  // machine data stand.
  float table_length = 0.0f;
  float table_speed = 0.0f;
};

// What the set-up of the determination derives and reports on the result file.
struct LdLqSetup {
  int coils_per_pole = 0;  // subregions of the first phase winding over the poles in the model
  float rho0 = 0.0f;  // the angle the rotor d axis stands at for rho = 0, in [0, 2 pi)
  std::vector<float> positions;  // the rotor positions rho_i (electrical, from 0)
  float factor = 0.0f;  // F, flux linkage per metre to inductance per mm of the machine
};

// The length factor F = 2 p / n_p x 0.001 (0.001 when there are no poles in the model).
float rotid_length_factor(int pole_pairs, int poles_in_model);

// The set-up lines of the result file ("***** LD-LQ-Simulation *****" up to "Anzahl der
// Laeuferwinkel:" and the reduction line) and the derived values; cuts args.n_positions to 361.
// Rho0 and the positions as the template sweep places them (`ld_lq_rho0`, a quarter slot
// pitch between slot and tooth; `ld_lq_positions`).
LdLqSetup ld_lq_frozen_setup(LdLqFrozenArgs& args);

// `calc_ld_lq_t`: the determination; the caller has saved the model in the fast work buffer,
// which every position starts from and ends with. Every operating point is solved with the
// magnets and excitation windings on; the ring of air-gap nodes is collected anew at every
// position (the turn joins the rotor to the stator anew) and each order is imposed as the
// analysis of the unit-current solution found it, at the ring's own angles. Fills the axes and tables of `rotid_state`
// for beta step 1 .. `n_beta` of `multi_ctrl` and current steps 1 .. n_cur, writes "<model>.OWI"
// and "<model>.OW2" and the result table (`write_ld_lq_results_t`). Returns 0; kLdLqNoPosition
// with no position (the tables as they were); the code of a failed field solution or rotor
// turn, which ends the determination with a line on the result file (the model restored from
// the fast work buffer, the tables of `rotid_state` as they were, no result table).
[[nodiscard]] int calc_ld_lq_t(LdLqFrozenArgs& args);

}  // namespace quelm::calc
