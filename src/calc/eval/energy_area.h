// Magnetic energy and area of a selection of elements, one line per request in the list file
// of the evaluation menu.
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// Selection kinds of the region dialog.
inline constexpr int kSelWinding = 1;
inline constexpr int kSelSubregion = 2;
inline constexpr int kSelSuperelement = 3;
inline constexpr int kSelPolygon = 4;
inline constexpr int kSelElement = 5;
inline constexpr int kSelAll = 6;  // energy only

// Magnetic energy of the selected elements: magnets by nu/2 S ((B_par - B_rem)^2 + B_perp^2)
// (remanence times the magnet temperature factor), current-carrying conductors of a winding
// selection by J/2 ∫A dA, linear material by nu/2 ∫|B|^2 dA, iron with a magnetisation curve by
// the energy density of the curve at B^2 times the area (`saturated` 1 when B^2 of any such
// element lies beyond its curve's table). J/mm (r-z models: J). mu_r is that of the last
// element. Writes the line "<label>   Magn. Energy [J/mm]:" (r-z: "[J]:") with the value in
// G13.4 to `unit`; an empty selection writes nothing and gives 0.
void magn_energy_sel(int unit, float& w, float& mu_r, int kind, int key,
                     std::span<const float> px, std::span<const float> py, int& saturated);

// Area of the selected elements (kinds 1 to 5) times `constant`, in m^2 into `result`; the line
// "( 2G13.4 )" with the constant and the result in mm^2 goes to `unit`, after a header on the
// first request (`counter` 0, the unit rewound first). Terminator 46 (end of the dialog) ends
// the file and returns; a set stop flag returns. A polygon selection ends the dialog
// (terminator 46) and the file.
void calc_area(int& counter, int unit, std::string_view title, int kind, float constant, int key,
               std::span<const float> px, std::span<const float> py, float& result,
               int& terminator, int stop);

}  // namespace quelm::calc
