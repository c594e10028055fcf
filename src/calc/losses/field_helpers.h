// Helpers of the multi-position run around a solved field: the magnetic energy of the whole
// model and the test whether an entity of the evaluation lists exists.
#pragma once

namespace quelm::calc {

// Entity kinds of the evaluation lists of the multi-position run.
inline constexpr int kEntNode = 0;
inline constexpr int kEntElement = 1;
inline constexpr int kEntSuperelement = 5;
inline constexpr int kEntSubregion = 6;
inline constexpr int kEntWinding = 7;

// `magn_energy_all`: the magnetic energy stored in the model at the present solution, kJ per
// metre of model length. Magnets (unless their superelement's curve word is negative) by
// nu/2 ((B_par - |M|)^2 + B_perp^2) with the remanence at the magnet temperature; iron with a
// magnetisation curve by the curve's tabulated energy density at B^2 times the area; other
// iron by nu/2 |B|^2 at its reluctivity; air (relative reluctivity exactly 1) by nu0/2 |B|^2.
// A polar model is evaluated in cartesian components and keeps its coordinate system.
float magn_energy_all();

// `check_ent_key`: 0 when an entity of the kind (node, element, superelement, subregion,
// winding) is stored under the key, 1 when not, for a key beyond the table's capacity or for
// any other kind.
[[nodiscard]] int check_ent_key(int key, int kind);

}  // namespace quelm::calc
