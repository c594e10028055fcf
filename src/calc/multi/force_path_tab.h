// The force paths of the fast calculations (`force_path_tab`): up to three paths through the
// air gap on which the force and torque are evaluated at every move position, each with the
// definition it was entered with. The path count and the points generated from the definitions
// are those of `move_path_tab` (multi_results.h, `state().calc.move_paths`), which the model
// file keeps; the definitions it does not keep. Written by the
// calculation readers, the templates that lay a path and the interactive path input, all
// through the writers below; read by the multi-position calculation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "calc/multi/multi_results.h"

namespace quelm::calc {

// Definition points of one path.
inline constexpr int kMaxPathDefPoints = 8;

// Path types: a polyline, or a circle or arc.
inline constexpr int kPathPolyline = 0;

struct ForcePath {
  bool operator==(const ForcePath&) const = default;
  // 0 = not defined; otherwise the number of points the definition was entered with.
  std::int32_t defined = 0;
  // `m.fctype<i>`: 0 polyline, non-zero circle or arc.
  std::int32_t type = kPathPolyline;
  // `m.fcclose<i>`: a polyline 0 closed (last point joined to the first), non-zero open; a
  // circle above 0 the arc from definition point 1 to 2, else the full circle through point 1.
  std::int32_t open_flag = 0;
  // `m.fcnumval<i>` and the definition points in metres (`m.fcpx<i><k>`, `m.fcpy<i><k>` in mm).
  std::int32_t def_count = 0;
  std::array<float, kMaxPathDefPoints> def_x{};
  std::array<float, kMaxPathDefPoints> def_y{};
  // The interactive input: -1 arc, 0 polyline, +1 circle; a polyline 0 closed, 1 open.
  std::int32_t input_type = 0;
  std::int32_t polyline_kind = 0;
};

struct ForcePathTab {
  bool operator==(const ForcePathTab&) const = default;
  std::array<ForcePath, kMaxPaths> paths{};
};

// The writers of path i (0 .. kMaxPaths - 1; another index throws IllegalArgumentException).
// A script run rebuilds every path that has a definition from it before the position loop
// (one without keeps its points: a model file holds no definitions, and reading one clears
// them), so the points of a path and the definition stored with it must agree: whoever lays a
// path stores both, through `set_force_path`.

// Path i takes the definition of `def` (path type, open flag, definition count and points,
// the interactive type and polyline kind) and counts as defined with `def.defined` points or,
// when that is 0, with its definition count. Its generated points are left as they are.
void set_force_path_definition(int i, const ForcePath& def);

// The points generated for path i: its point count and lists in `move_path_tab` (at most
// kMaxPathPoints; the shorter list decides).
void store_force_path_points(int i, std::span<const float> xs, std::span<const float> ys);

// A path laid whole (a template, the pointer input): its definition as above and the points
// generated from it. The definition must hold the points the path was laid from (1 ..
// kMaxPathDefPoints); one without them throws IllegalArgumentException.
void set_force_path(int i, const ForcePath& def, std::span<const float> xs,
                    std::span<const float> ys);

// Path i not defined: `defined` and its definition count 0, no generated points.
void clear_force_path(int i);

}  // namespace quelm::calc
