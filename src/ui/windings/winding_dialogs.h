// The two dialogs of the winding-branch menu: the colour choice and the pick of a sub-winding
// with the locator.
#pragma once

namespace quelm::ui {

// `select_colour`: the colour number 1 to 16, asked in the COLOUR field of the mask on the
// screen (shown, edited, shown again); kept when the mask has no such field or nobody can
// answer.
void select_colour(int mode, int& colour);

// Kinds of `pick_entity`.
inline constexpr int kPickSubWinding = 8;
inline constexpr int kPickEndKey = 46;  // the full stop ends a picking sequence

// `pick_entity` of kind 8: a sub-winding picked with the locator. Status 0 with its number in
// `key`; 1 when none was picked: the full stop ends at once, any other miss repeats " Sub-winding
// has been not selected! Try again:" up to `attempts` times. `terminator` the key that ended the
// last pick.
void pick_entity(int kind, int& key, int attempts, int& status, int& terminator);

}  // namespace quelm::ui
