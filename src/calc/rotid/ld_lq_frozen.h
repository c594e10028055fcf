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
};

// What the set-up of the determination derives and reports on the result file.
struct LdLqSetup {
  int coils_per_pole = 0;  // subregions of the first phase winding over the poles in the model
  float theta_0 = 0.0f;    // the reference at the stator slots (electrical)
  float rho0 = 0.0f;       // the nearest angle the rotor d axis can stand at, in [0, 2 pi)
  float range = 0.0f;      // width of the position range (electrical)
  float factor = 0.0f;     // F, flux linkage per metre to inductance per mm of the machine
};

// The length factor F = 2 p / n_p x 0.001 (0.001 when there are no poles in the model).
float rotid_length_factor(int pole_pairs, int poles_in_model);

// Width R of the rotor-angle range (electrical) for N positions over m slot pitches:
// 2 pi / (Q div p) x m, times (N - 1) / N when m is whole and N >= 2 (the first position not
// repeated), 0 for N = 1 or without slots per pole pair.
float rotid_position_range(int slots, int pole_pairs, float pitches, int positions);

// The set-up lines of the result file ("***** LD-LQ-Simulation *****" up to "Anzahl der
// Laeuferwinkel:" and the reduction line) and the derived values; cuts args.n_positions to 361.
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
int calc_ld_lq_t(LdLqFrozenArgs& args);

// The split of an excitation harmonic (amplitude b_r, phase phi_r) along the d and q
// harmonics' directions phi_d, phi_q into a and b: a = b_r along d, -b_r exactly opposite,
// otherwise a >= 0 (both signs turned when a would be negative). False (a = b = 0) when the
// two directions are parallel (sin(phi_q - phi_d) = 0), where no split exists.
bool split_excitation_harmonic(float b_r, float phi_r, float phi_d, float phi_q, float& a,
                               float& b);

}  // namespace quelm::calc
