// The subregion menu of the stage SUBREG (mask MFSUBREG): superelements picked into named,
// coloured subregions with a current direction, subregions deleted, single superelements moved
// from one subregion to another, a subregion's attributes shown and changed. UNDO takes back the
// last change of the visit; QUIT / RETURN puts the model back as the menu found it, SAVE /
// RETURN writes it.
#pragma once

#include <string_view>

namespace quelm::ui {

// The five data fields of the mask, in the order they are registered (the colour field COL is
// handled by `select_colour`).
inline constexpr std::string_view kSubregionFields = "SRKEY SRTYP SRNAM SRDIR ARRAY ";
inline constexpr int kSubregionFieldCount = 5;

// The next colour proposed for a new subregion: 15 is followed by 1.
int next_subregion_colour(int colour);

// `fem_subreg`: runs until QUIT / RETURN or SAVE / RETURN.
void fem_subreg();

}  // namespace quelm::ui
