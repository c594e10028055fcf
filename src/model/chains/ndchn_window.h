// The extent of the geometry that exists: fitting the model window to it (which also sets the
// scale of the merge tolerances of the node-chain store) and the size and angle range of the
// chain set.
#pragma once

#include "grf/grf_state.h"

namespace quelm::model {

// Fits the window to the end points of all node chains (which non-zero) or geometry lines
// (which = 0), the upper bounds widened by 30 % of the extent; redrawn even when unchanged.
// Nothing without chains (lines).
void set_window_ndchn(int which);
// Fits the window before meshing to the box of all chain and line ends, scaled by 0.98 and
// 1.02; an r-z model reaching below r = 0 is reported ("r-value in r/z-system negative") and
// fitted all the same. old_window receives the window before the call. Returns 0 without
// geometry, else 1.
int chk_ndchn_extent(grf::Window& old_window);
// Writes `ndchn_extent`: 1 % of the diagonal of the box of the chains' start nodes and the
// range 0 .. largest polar angle (0 to 2 pi) of those start nodes; with fewer than two chains
// only the size step, as 0.
void set_ndchn_extent();

}  // namespace quelm::model
