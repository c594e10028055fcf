// Moving, copying, turning, mirroring and scaling the geometry points and lines inside a region
// the user encloses, with one level of undo, and the settings of the transformation mask.
#pragma once

#include <array>
#include <span>

namespace quelm::ui {

// x' = a11 x + a12 y + b1, y' = a21 x + a22 y + b2, in this order: a11, a12, b1, a21, a22, b2.
using GeomTransfMatrix = std::array<float, 6>;

inline constexpr int kGeomTranslate = 1;
inline constexpr int kGeomRotate = 2;
inline constexpr int kGeomMirror = 3;
inline constexpr int kGeomMove = 1;
inline constexpr int kGeomCopy = 2;

// `geom_transf_matrix`: mode 2 the turn by `angle` about (cx, cy), 3 the mirror about the line
// through p1 and p2 (equal points: the horizontal through p1), any other the shift by dx, dy
// millimetres.
void geom_transf_matrix(std::array<float, 2> p1, std::array<float, 2> p2, float dx, float dy,
                        float angle, float cx, float cy, GeomTransfMatrix& m, int mode);

// `geom_transf_apply`: move (1) the points strictly inside the region, or copy (2) the lines
// wholly inside it (arcs stay arcs; the copies merge with points already there), then redraw.
// A region under 3 vertices changes nothing.
void geom_transf_apply(int region_n, int move_copy, std::span<const float> region_x,
                       std::span<const float> region_y, const GeomTransfMatrix& m);

// The operations. Each saves the undo copy and sets `undo` before it changes anything; a
// region under 3 vertices changes nothing and keeps the previous undo copy. The translation by
// two picks (source 2) writes the vector in millimetres back into dx, dy; a zero vector does
// nothing.
void geom_translate(int move_copy, int source, int region_n, std::array<float, 2> p1,
                    std::array<float, 2> p2, float& dx, float& dy, std::span<const float> region_x,
                    std::span<const float> region_y, int& undo);
void geom_rotate(int move_copy, int region_n, std::array<float, 2> centre, float angle,
                 std::span<const float> region_x, std::span<const float> region_y, int& undo);
void geom_mirror(int move_copy, int region_n, std::array<float, 2> p1, std::array<float, 2> p2,
                 std::span<const float> region_x, std::span<const float> region_y, int& undo);
// Scaling about the origin: x by sx, y by sy; in the polar co-system the radius by sx and the
// angle by sy.
void geom_scale(int region_n, std::span<const float> region_x, std::span<const float> region_y,
                float sx, float sy, int& undo);
// `geom_transf_undo`: the undo copy back while `undo` is set (then cleared); redraw 2 redraws.
void geom_transf_undo(int redraw, int& undo);

// `geomt_settings`: mode 1 reads the remembered settings, any other stores them.
void geomt_settings(int mode, int& move_copy, int& transl_source, int& angle_source,
                    int& centre_source, float& dx, float& dy, float& angle, float& sx, float& sy);

}  // namespace quelm::ui
