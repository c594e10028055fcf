// The CAD exchange dialog as far as the model drawing reaches it: the export of the model
// contour to a DXF file. The dialog lives above this layer; the view hooks lead to it.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

inline constexpr int kCadexContourExport = 3;  // mode: the model contour to a DXF file

// The CAD exchange dialog in `mode` for the superelements, their contour classes and the class
// count that the contour drawing has just laid out. 0 when the dialog ran (its caller shows
// its own mask again), else its status.
int fem_cadex(int mode, std::span<const std::int32_t> se_keys, std::span<const std::int32_t> classes,
              int class_count);

}  // namespace quelm::model
