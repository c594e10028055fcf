// The electrical angle of the rotor's d-axis (the direction of the magnet excitation) from one
// field solution of the magnets alone: winding currents 0, everything beyond the air gap ideal
// linear iron, the radial flux density along the air-gap circle (`fc_radius`) analysed for
// its fundamental. The rotor is not turned.
#pragma once

namespace quelm::calc {

// Statuses of `search_d_axis` besides 0 and the code of a failed field solution.
inline constexpr int kDAxisNoAirgap = 1;  // no air-gap element or node on the circle

// Relative permeability of the ideal iron that replaces the outer side of the air gap.
inline constexpr float kIdealIronMuR = 1e16f;

// Colour of the ideal iron in the model picture.
inline constexpr int kIdealIronColour = 2;
// The mean radius `mean_radius_se` gives a superelement without elements.
inline constexpr float kNoElementsRadius = 5e15f;

// The radius of the first node of `element` (link order) beyond the circle of `radius`; the
// radius of its last node when none lies beyond.
float outer_gap_radius(int element, float radius);

// Every superelement whose mean radius lies beyond `r_out` and below `far_limit` becomes
// linear ideal iron (colour 2, drawn filled in `fill_colour`); superelements without elements
// are left alone. The program's nonlinear flag, pass count and watched element stay as they
// were.
void outer_side_ideal_iron(float r_out, float far_limit, int fill_colour);

// `search_d_axis`: PHI_D in [0, 2 pi), the electrical angle at which the fundamental of the
// radial flux density is largest, and "daxis.m" (`gen_daxis_m_file`) with the analysed nodes.
// The model is kept at the call (model::ModelSnapshot, with or without an open model file) and
// put back before the return, so that winding currents, materials and potentials are as they
// were (the solution of the search stays only in "daxis.m"). Returns 0; kDAxisNoAirgap (PHI_D 0, no file) when the circle crosses no
// air-gap element; or the status of a failed field solution (PHI_D 0, no file).
[[nodiscard]] int search_d_axis(float& phi_d);

}  // namespace quelm::calc
