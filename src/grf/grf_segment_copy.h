// Copies of the open segment's drawing by an affine map: the segment's own records are read
// back, transformed and drawn again through the primitives, which append them to the segment.
// A map m = (m1, ..., m6) takes (x, y) to (m1 x + m2 y + m3, m4 x + m5 y + m6).
#pragma once

#include <array>

namespace quelm::grf {

using AffineMap = std::array<double, 6>;

// Appends `count` copies of the open segment's polygons, positions, colours, line widths and
// marker symbols; copy k has its points mapped k times in turn, in double precision and rounded
// once into the segment's 4-byte records. Texts and the other attributes are not copied. Nothing
// without an open segment.
void g_copy_transform_segment(int count, const AffineMap& m);
// Copy k moved k times by the vector from (x1, y1) to (x2, y2).
void g_translate_segment(float x1, float y1, float x2, float y2, int count);
// Copy k turned about the origin k times by the angle from direction (x1, y1) to (x2, y2).
void g_rotate_segment(float x1, float y1, float x2, float y2, int count);
// One copy mirrored about the axis through (x1, y1) and (x2, y2).
void g_mirror_segment(float x1, float y1, float x2, float y2);

}  // namespace quelm::grf
