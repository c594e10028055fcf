// The sub-windings of the winding-matrix analysis seen as items of the model: their count,
// their superelements, the drawing of a winding branch through them, and the centre of an item.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

// Kinds of an item: superelement, subregion, winding.
inline constexpr int kItemSuperelement = 5;
inline constexpr int kItemSubregion = 6;
inline constexpr int kItemWinding = 7;

// `get_num_wdg_mtx`: the number of sub-windings of the sub-winding table.
[[nodiscard]] int get_num_wdg_mtx();

// `get_sw_se`: the superelement keys of sub-winding `number` (1-based): its own key for kind 5,
// those of the subregion (6) or of the winding (7); nothing for another kind or a number outside
// the table. Returns the count.
int get_sw_se(int number, std::vector<std::int32_t>& superelements);

// `draw_wn`: the boundaries of the superelements of every sub-winding of branch `key` (at most
// 4000) in the colour, then a flush.
void draw_wn(int key, int colour);

// `calc_region_centre`: the mean of the element centres (each the mean of all its nodes) of the
// item (kind 5, 6 or 7 and its key), as radius and angle; (0, 0) for an item without elements
// or of another kind.
void calc_region_centre(int kind, int key, float& radius, float& angle);

}  // namespace quelm::calc
