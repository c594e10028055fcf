// Making the meshed region at a point a coil side of a winding.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Adds the region (the subregion of the superelement) at (x, y) to winding `wb` with the
// direction (+1 or -1); with `wb` 0 a new winding is created first (colour, name, turns,
// current) and its key returned in `wb`. The coil side gets kind 1 (wires and current), the
// turns, the colour and the current density of its superelements. Status 0 done; 1 no mesh at
// the point; 2 an element without superelement; 3 the region belongs to a winding already
// (`wb` becomes 0). On a failure `text` receives the reason and the model is unchanged.
void def_wdg_se_xy(float x, float y, int& wb, int colour, std::string_view name, float turns,
                   float cur_re, float cur_im, int dir, int& status, std::string& text);

}  // namespace quelm::model
