// Picking an item of the model with the pointer: a node, element, geometry point or line, node
// chain, superelement, subregion or winding, a sub-winding or an SM winding of the
// winding-matrix analysis.
#pragma once

namespace quelm::ui {

// Kinds of the pick loop.
inline constexpr int kPickNode = 0;
inline constexpr int kPickElement = 1;
inline constexpr int kPickPoint = 2;
inline constexpr int kPickLine = 3;
inline constexpr int kPickNodeChain = 4;
inline constexpr int kPickSuperelement = 5;
inline constexpr int kPickSubregion = 6;
inline constexpr int kPickWinding = 7;
inline constexpr int kPickSubWinding = 8;  // index in the sub-winding table
inline constexpr int kPickSmWinding = 9;   // key of the SM winding of the sub-winding

// `pick_entity_xy`: up to `tries` pointer picks (a click in the graphics window, or the pick of
// the input log being replayed) until one finds an item of the kind. A miss shows the kind's
// " ... has been not selected! Try again:" and picks again, but not when only one try is
// given; the full stop (key code 46) ends the loop at once. Status 0 with the item's key, else
// 1; `x`, `y` hold the last picked position. The mask on the screen and `field_freq` are the
// same afterwards. `mode` is kept for the callers and changes nothing.
void pick_entity_xy(int kind, int mode, int tries, int& key, float& x, float& y, int& status,
                    int& key_code);

// One pick of the kind (the locator in `pick_mode`, whose negative values mark the position):
// status 0 when an item was found (its key in `key`), 1 otherwise; `term` the key that ended
// the pick (46, the full stop, ends a picking sequence; without a graphics window it comes at
// once). No message on a miss.
void pick_entity(int kind, int& key, int pick_mode, int display_mode, int& status, int& term);

}  // namespace quelm::ui
