// `calc_ldlq_grid`: the grid stage of the FE Ld-Lq identification. One run of the
// identification engine (`calc_field_multi_3`) solves every grid point (current steps of
// `multi_ctrl::currents` times the first winding's amplitude, angles of `ident_grid::angles`)
// at every move position; the curves of every point then give the fundamental flux linkage per
// unit iron length and its phase, the fundamental induced voltage, the d and q currents, the
// mean torque with its largest ripple harmonic and first one-point estimates of Ld and Lq.
//
// Grid: n_c = `multi_ctrl::n_cur` currents (the first the zero point), n_b = `n_beta` angles;
// results in `ident_grid` (`grid_voltage`, `grid_psi`, `grid_psi_phase`, `ldlq_torque`,
// `grid_ripple`, `grid_ripple_order` by [angle][current]; `id`, `iq`, `ld`, `lq` by
// [current][angle]; `magnet_flux` per current), the no-load reference `psi_noload`,
// `phase_noload` read from it.
#pragma once

#include <string>

namespace quelm::calc {

struct IdentEngineServices;

// The excitation of the machine as the estimates need it: magnets present, their remanence (T),
// a rotor excitation winding, a current in a superelement.
struct LdlqExcitation {
  int magnets = 0;
  float remanence = 0.0f;
  int exc_winding = 0;
  int se_current = 0;
};

// The words of the call (the ten arguments of the routine, by meaning).
struct LdlqGridArgs {
  int fourier_option = 0;  // out: 0 (the Fourier option of every analysis)
  int ident_step = 1;      // in: both words of the identification step
  int file_flag = 1;       // out: 1, the engine's result-file flag
  int skip_zero = 1;       // out: 1, the engine leaves the zero-current points unsolved
  int loss_flag = 0;       // in: losses per grid point
  float speed = 0.0f;      // in: 1/min (rotating) or m/s (linear)
  int force_out = 0;       // out: 0, the engine's sub-path drawing word
  int rotor_reluctance = 0;  // in: neither magnets, excitation winding nor superelement current
  LdlqExcitation excitation;  // in
  int windings_shifted = 0;   // out: 1 when the engine moved the windings on slot by slot
                              // instead of turning the rotor (a run of 12 move steps or fewer)
  int status = 0;          // out: 0 done, 1 failed (a winding without amplitude, an engine
                           // failure, two positions or fewer)
  std::string message;     // out: the reason of a failure
};

inline constexpr const char* kLdlqGridNoAmplitude = " Ld-Lq grid: winding without current ";
inline constexpr const char* kLdlqGridFewPositions = " Ld-Lq grid: two move positions or fewer ";

void calc_ldlq_grid(LdlqGridArgs& args);
void calc_ldlq_grid(LdlqGridArgs& args, const IdentEngineServices& services);

// The grid reduction alone (what follows the engine run): the curves of the position tables of
// N positions (`pos_value` radians or metres) into the per-point tables, with the reluctance
// flag and the excitation of `args`. Status 1 when N <= 2 (nothing evaluated).
[[nodiscard]] int ldlq_grid_reduce(int positions, const LdlqGridArgs& args);

}  // namespace quelm::calc
