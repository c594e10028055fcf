// The rotor move between two positions of a multi-position calculation or of a displacement:
// the mesh is sorted into the part that moves and the part that stands still along a closed
// move path through the air gap, then the moving part is turned or shifted and joined to the
// standing part again across the air gap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Status of a move whose air gap was not joined again.
inline constexpr int kRotorNotConnected = 31;

// `move_region_sets`: what the last `sel_moving_region` found, valid until its next call.
struct MoveRegionSets {
  bool operator==(const MoveRegionSets&) const = default;
  std::vector<std::int32_t> inside;   // elements inside the move path, in key order
  std::vector<std::int32_t> outside;  // elements outside it
  std::vector<std::int32_t> nodes;    // the nodes to move
  // Magnets on either side, and which side has the fewer windings (1 = yes).
  int inside_magnets = 0, outside_magnets = 0;
  int inside_fewer_windings = 0, outside_fewer_windings = 0;
};

MoveRegionSets& move_region_sets();

// Whether the region outside the move path (1) or inside it (0) moves: a word of the control
// block set by the callers before `sel_moving_region`.
int move_outer_region();
void set_move_outer_region(int outer);

// `sel_moving_region`: sorts the elements of positive superelements into the inside and the
// outside of the move path (np points, the last repeating the first) and lists the nodes that
// move: with the outer region moving the nodes on or outside the path, else those strictly
// inside. An element with one or two nodes on or beyond the path counts as inside (an air-gap
// element touching the path stays with the rotor). A second polygon (np2 points, 0 for none)
// narrows the node selection to what lies inside the path and not strictly inside it. (cx, cy)
// receives the mean centre of the inside elements; `winding_side` is reset to 0.
void sel_moving_region(int np, std::span<const float> xs, std::span<const float> ys, int np2,
                       std::span<const float> xs2, std::span<const float> ys2, float& cx,
                       float& cy, int& winding_side);

// `connect_rotor_stator`: one move of the selected region by (dx, dy) (`linear` 1) or by the
// angle about the origin (`rotate` 1), then the air gap joined again. The period, its kind,
// the polarity sign, the boundary count and the pitch counter are kept by the caller between
// the positions of a sequence; `step` gives the tolerance of the period reduction.
// As it stands it moves nothing: the reconnection of the air gap is not built yet, so every
// move that would change the model ends with status 31 (a path of fewer than 4 points returns
// at once, a shift by (0, 0) or a move by nothing succeeds with status 0).
void connect_rotor_stator(int np, std::span<const float> xs, std::span<const float> ys, float dx,
                          float dy, float angle, int rotate, int linear, int& status,
                          std::span<const std::int32_t> inside,
                          std::span<const std::int32_t> outside,
                          std::span<const std::int32_t> nodes, float& period, int& period_kind,
                          int& polarity, float step, float& moved_angle, int& boundary_count,
                          int outside_magnets, int inside_magnets, int inside_fewer_windings,
                          int outside_fewer_windings, int& pitch_counter);

}  // namespace quelm::model
