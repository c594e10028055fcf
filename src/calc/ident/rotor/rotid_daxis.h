// The d axis of a permanent-magnet rotor for the rotor identification: the field of the rotor
// alone (the stator windings without current, the stator side ideal linear iron) analysed
// along the air-gap circle (`fc_radius`) for its fundamental.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// Mean radius (m) from which on a superelement counts as far field and keeps its material.
inline constexpr float kRotidFarField = 1000.0f;
// Colour the linearised stator superelements are filled in.
inline constexpr int kRotidStatorFill = 3;
// How far (m) a node of the first air-gap element must lie beyond the air-gap circle to be its
// outer node: a node on the circle, a rounding step above it, is not.
inline constexpr float kRotidGapNodeMargin = 1.0e-8f;

// `search_d_axis_t`: phi_d, the electrical angle of the largest radial flux density of the
// fundamental, in [0, 2 pi), and phi_q = phi_d - pi/2. The windings `wdg_keys` get the
// current 0 and every superelement whose mean radius lies between the outer radius of the
// first air-gap element (its first node beyond the circle by more than kRotidGapNodeMargin)
// and 1000 m becomes ideal iron; one progress step; one magnetostatic solution. The model
// stays changed (the caller restores it). Returns 0; 1 (phi_d 0) when no air-gap element or
// node lies on the circle; or the status of a failed field solution (phi_d 0).
[[nodiscard]] int search_d_axis_t(float& phi_d, float& phi_q, std::span<const std::int32_t> wdg_keys);

}  // namespace quelm::calc
