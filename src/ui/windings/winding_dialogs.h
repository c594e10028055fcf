// The pick of a sub-winding with the locator, as the winding-branch menu asks for one.
#pragma once

namespace quelm::ui {

// A sub-winding picked with the locator (`pick_entity` of kind 8). Status 0 with its number in
// `key`; 1 when none was picked: the full stop ends at once, any other miss repeats " Sub-winding
// has been not selected! Try again:" up to `attempts` times. `terminator` the key that ended the
// last pick.
void pick_sub_winding(int& key, int attempts, int& status, int& terminator);

}  // namespace quelm::ui
