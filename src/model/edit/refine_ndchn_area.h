// Editing of the node chains inside a closed polygon: least version of this release.
#pragma once

#include <array>
#include <string>

namespace quelm::model {

// `refine_ndchn_area`: works on the node chains inside the closed polygon of `count` points
// (metres, the last equal to the first). Status 0 at the start; a polygon of fewer than 3
// points, or mode -3 (turn without prompting) with an angle of 0, does nothing. A model
// without node chains shows " Node-chains not initialized yet !!" and does nothing. Turning
// the chains is not built in this release: status 1 and "refine_ndchn_area is not available in
// this version" in `message`. `found` is set to 0.
void refine_ndchn_area(int count, const std::array<float, 10>& x, const std::array<float, 10>& y,
                       int& status, float angle, int& found, int mode, std::string& message);

}  // namespace quelm::model
