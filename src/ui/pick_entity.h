// Picking an item of the model with the pointer: a superelement, subregion or winding, a
// sub-winding or an SM winding of the winding-matrix analysis.
#pragma once

namespace quelm::ui {

// Kinds of `pick_entity`.
inline constexpr int kPickSuperelement = 5;
inline constexpr int kPickSubregion = 6;
inline constexpr int kPickWinding = 7;
inline constexpr int kPickSubWinding = 8;  // index in the sub-winding table
inline constexpr int kPickSmWinding = 9;   // key of the SM winding of the sub-winding

// `pick_entity`: one pointer pick (a click in the graphics window, or the pick of the input
// log being replayed) and the item of the kind at it. `status` 0 when an item was found (its
// key in `key`), 1 otherwise; `term` is the key that ended the pick (46, the full stop, ends a
// picking sequence; without a graphics window it comes at once).
void pick_entity(int kind, int& key, int pick_mode, int display_mode, int& status, int& term);

}  // namespace quelm::ui
