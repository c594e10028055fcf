// The winding, subregion or superelement at a point of the model, as the region lists of the
// calculations take it.
#pragma once

#include <string>

namespace quelm::calc {

// `pick_region_at_point` with kind 7: the item at (x, y): the winding of the element there
// (kind 7, its name and turns), else its subregion (kind 6), else its superelement (kind 5, no
// name, one turn). Status 0, or 1 when no element lies there.
void pick_region_at_point(float x, float y, int& kind, int& key, std::string& name, float& turns,
                          int& status);

}  // namespace quelm::calc
