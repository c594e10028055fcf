// The changes the identification makes to the model between field solutions: winding currents
// for a current amplitude and angle, magnets switched off, on or scaled, element reluctivities
// saved and restored, air-gap harmonics imposed on the air-gap nodes and their constraint codes
// taken back, and the winding flux linkages reduced to the d and q axes.
// Angles are radians (electrical where the routine says so).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/ident/template/freeze_airgap_field_vp.h"

namespace quelm::calc {

// `set_wdg_currents_dq`: every winding of `wdg_keys` (empty: all windings, the list filled in
// winding-cursor order) gets the current I cos(theta_w - gamma) and the second component
// I sin(theta_w - gamma), theta_w its axis (`calc_wdg_axis`), and its coil sides the current
// densities that follow. With gamma = rho + Rho0 + pi/2 - beta the current vector stands at
// beta from the q axis. Returns the number of windings.
int set_wdg_currents_dq(float amplitude, float gamma, std::vector<std::int32_t>& wdg_keys);

// Magnet superelements and the magnetisation of their elements (superelement by superelement,
// element by element), kept by `switch_magnets` between switching off and on.
struct MagnetSave {
  std::vector<std::int32_t> se_keys;  // empty: not yet collected (or the model has no magnets)
  std::vector<float> save_1, save_2;  // first (Br cos) and second (Br sin) component
};
inline constexpr int kMagnetsOff = 0;
inline constexpr int kMagnetsOn = 1;

// `switch_magnets`: collects the magnet superelements when `save` holds none (those whose first
// element has a magnetisation above 1e-5 T; none: nothing happens). kMagnetsOff keeps the
// magnetisation of all their elements and sets it to 0; any other mode writes the kept values
// back (an integrity error when fewer were kept than the elements hold now).
void switch_magnets(int mode, MagnetSave& save);

// `change_mag`: the magnetisation of every element of every magnet superelement times
// `factor` (-1 turns the magnets round, 0 switches them off).
void change_mag(float factor);

// Status of `get_wdg_turns` and `calc_psi_dq` when the result is not defined.
inline constexpr int kIdentUndefined = 1;

// `get_wdg_turns`: the turns of winding `key`: its own, or when that is 0 the mean of its coil
// sides' turns. 0, or kIdentUndefined with `message` naming the winding when neither gives
// turns (no coil sides, or none with turns); `turns` is then 0.
[[nodiscard]] int get_wdg_turns(int key, float& turns, std::string& message);

// `calc_wdg_factor`: winding factor of winding `key`, K / S with S = sum w_s and
// K = sum -(d_s - 7) w_s sin(p phi_s - theta) over its coil sides s (w_s the winding's turns,
// or the coil side's when those are 0; d_s its direction code; phi_s its centre angle; theta
// the winding axis), and the turns per pole S / `npols_gen`. Both 0 when S or `npols_gen` is 0.
void calc_wdg_factor(int key, float& factor, float& turns_per_pole);

// `calc_psi_dq`: the flux linkages psi_i (`calc_flux_wdg`, Vs/m) of the windings projected on
// the axes by least squares with delta_i = wdg_axes[i] - d_axis: psi_d' = sum psi_i cos delta_i
// / sum cos^2 delta_i, psi_q' likewise with sin; turned into the rotor frame by `rotor_angle`:
// psi_d = cos rho psi_d' + sin rho psi_q', psi_q = cos rho psi_q' - sin rho psi_d'. 0, or
// kIdentUndefined with `message` naming the windings when their axes leave one of the sums
// (nearly) 0; both results 0 then.
[[nodiscard]] int calc_psi_dq(float& psi_d, float& psi_q, std::span<const std::int32_t> wdg_keys,
                              std::span<const float> wdg_axes, float d_axis, float rotor_angle,
                              std::string& message);

// The relative reluctivities (both components) of all elements, in element-cursor order.
struct EleReluctSave {
  std::vector<std::int32_t> keys;
  std::vector<float> nu_1, nu_2;
};
// `save_ele_reluct`, `rest_ele_reluct`.
void save_ele_reluct(EleReluctSave& save);
void rest_ele_reluct(const EleReluctSave& save);

// Most harmonics `freeze_airgap_harmonics` imposes.
inline constexpr int kMaxFrozenHarmonics = 100;

// What the angles and orders of an air-gap harmonic table count: electrical (orders of
// `calc_airgap_harmonics`, the main field order 1) or mechanical (orders of
// `calc_airgap_harmonics_mech`, periods round the whole circumference, the main field order p).
enum class RingAngles { Electrical, Mechanical };

// `freeze_airgap_harmonics`: the air-gap flux-density harmonics (amplitude T, phase, orders
// 1..n_h; at most 100, n_h <= 0 none) turned into vector potentials and imposed on the ring
// (`freeze_airgap_field_vp`, `angles` the node angles of the kind `kind` says, from the origin
// the phases refer to). Order k of the mechanical angle has the potential A_k = B_k r0 / k,
// order k of the electrical angle (mechanical order k p) A_k = B_k r0 / (k p), r0 the radius
// the analyses take for the ring (`airgap_ring_radius`); the phase is + pi/2. Each is the inverse of its analysis: a ring
// potential analysed and imposed again comes back. Returns the number of harmonics imposed.
int freeze_airgap_harmonics(std::span<const std::int32_t> ring, int n_h,
                            std::span<const float> b_amplitudes, std::span<const float> b_phases,
                            std::span<const float> angles, RingAngles kind,
                            std::vector<std::int32_t>& saved, int unit,
                            std::string_view report_text = kRingNotClosedText);

// `rest_node_constraints`: the nodes `freeze_airgap_field_vp` fixed get back the codes kept in
// `saved` at their keys: every ring node and its periodic partner (a last node that is the
// first one's partner comes back as that partner). A ring of one node is left as it is.
void rest_node_constraints(std::span<const std::int32_t> ring,
                           const std::vector<std::int32_t>& saved);

}  // namespace quelm::calc
