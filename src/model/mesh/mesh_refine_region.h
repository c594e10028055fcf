// Refinement of the mesh of one region: the superelement, subregion or winding at a picked point,
// or an element list the caller has gathered. Boundary slivers of the region's superelements are
// repaired first; a failed refinement puts the model back as it was before the call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// Region kinds.
inline constexpr int kRefineSuperelement = 5;
inline constexpr int kRefineSubregion = 6;
inline constexpr int kRefineWinding = 7;

// Refines the region of `kind` at (x, y) (any other kind: the caller's `elements`) so that each
// element is bisected `level` - 1 times. `elements` returns the region's elements (after a
// refinement, those of its last pass). Returns 0 or the refinement's status (63 to 67, with the
// restore message and the status text on the message line; `success` is then cleared). A
// refinement stopped by the element or node limit gives the limit in `limit` when it is given
// ("Model limit reached: elements (70000 at most, 69951 in use)").
[[nodiscard]] int refine_region_mesh(float x, float y, int kind,
                                     std::vector<std::int32_t>& elements, int& success, int level,
                                     std::string* limit = nullptr);

}  // namespace quelm::model
