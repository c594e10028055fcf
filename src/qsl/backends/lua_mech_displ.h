// The static mechanical calculation by script and the displacements it leaves: the back end of
// `calc_mech_displ`, which solves on a copy of the user's model and keeps the calculation's
// state in the mechanical work buffer, and that of the displacement queries, which bring that
// state back, read it and put the user's model back. Lengths and displacements in metres.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

// Selection codes of the queries (the script constants `tot`, `sr`, `se`, `el`; 17 the node).
inline constexpr int kSelectAll = 12;
inline constexpr int kSelectSubregion = 13;
inline constexpr int kSelectSuperelement = 14;
inline constexpr int kSelectElement = 15;
inline constexpr int kSelectNode = 17;

// Statuses of `lua_get_displacement`.
inline constexpr int kDisplOk = 0;
inline constexpr int kDisplNoSubregion = 1;     // "Sub region not found"
inline constexpr int kDisplNoSuperelement = 2;  // "Super element not found"
inline constexpr int kDisplNoElement = 3;       // "Element not found"
inline constexpr int kDisplNoNode = 4;          // "Node not found"
inline constexpr int kDisplInvalidRange = 5;    // "Invalid range"

// `lua_calc_mech_displ`: the static strength calculation of the model as it is. The model in
// memory is the same afterwards; the solution stays in the mechanical work buffer and the
// mechanical results become valid on success. A failure returns the calculation's status and
// message and leaves the validity as it was.
int lua_calc_mech_displ(std::string& message);

// `load_mech_displacements`: puts the state of the last mechanical calculation back and the
// total displacement (solution plus pre-shift) of every node of a mechanical element into its
// potential columns (x into the real, y into the imaginary one); every other node gets 0.
void load_mech_displacements();

// The ten results: position and displacement (x, y, ux, uy) of the node with the smallest and
// of that with the largest displacement, then the mean ux and uy over the node visits (every
// node once per listed element that holds it; 0 when there is none).
using DisplacementRecord = std::array<float, 10>;

// `lua_get_displacement`: the displacements over the selection at (x, y): all elements, the
// subregion, the superelement or the element at the point, or the node nearest to the point
// (within a tenth of the model's diagonal; then all four pairs are that node's). The model in
// memory is the same afterwards, also on failure.
int lua_get_displacement(float x, float y, int selection, DisplacementRecord& results,
                         std::string& message);

}  // namespace quelm::qsl
