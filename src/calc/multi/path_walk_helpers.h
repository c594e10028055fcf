// Single steps of the element-by-element walks along force paths, for the engines that walk a
// path themselves: advancing along the path points inside one element, the edge of an element
// facing a point, and the edge through which a path segment leaves an element with the element
// behind it. Path points are cartesian metres, indices from 0; edge numbers are the node
// positions (from 1) of the edges' first corners.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Node keys and cartesian coordinates of an element, in element order.
struct EleNodeSet {
  int key = 0;
  int type = 0;
  int nnod = 0;
  std::array<std::int32_t, 10> nodes{};
  std::array<float, 10> x{}, y{};
};
// Reads the element's nodes; nnod 0 for an element not in use.
void read_ele_node_set(int key, EleNodeSet& e);

// Points recorded along a walk, each once.
struct WalkedPoints {
  std::vector<float> x, y;
  int last = -1;  // index of the point recorded last
};

// Advances `ipt` over the path points that lie inside element `key` (or on its outline), from
// `ipt` on, and returns the index of the segment on which the path leaves it (the point before
// the first one outside, or before the last point). The element's nodes come back in `ele`.
// With `rec` given, every point passed (the start one included) is recorded once. A start at
// the last point records it and returns the last segment without a containment test.
[[nodiscard]] int path_pts_in_ele(std::span<const float> px, std::span<const float> py, int key, int& ipt,
                                  EleNodeSet& ele, WalkedPoints* rec);

// The edge of the element crossed by the segment from its centroid (mean of all its nodes) to
// (x, y); 0 when none, or when the point lies farther from the centroid than three times the
// distance between the element's first two nodes.
[[nodiscard]] int ele_edge_to_point(int key, float x, float y);

// The exit of a segment R -> Q (path points iq and ir) from an element. The segment, extended
// by ten times its length both ways, must cross exactly two edges; from their midpoint to Q (Q
// moved forward along the segment, at most 1000 steps, while it still lies in the element) the
// first crossed edge other than `edge_in` is the exit. `edge_nodes` receives its nodes (and is
// used as given when none is found); the element behind them and, when Q was not inside the
// element, the number of the same edge in it.
struct NextElement {
  int next = 0;
  int edge_out = 0;
  std::array<std::int32_t, 2> edge_nodes{};
  int edge_in_next = 0;
  int status = 1;  // 0 found, 1 not found
  int found = 0;   // 1 when an exit edge was found
};
void path_next_ele(std::span<const float> px, std::span<const float> py, int iq, int ir,
                   const EleNodeSet& ele, int edge_in, NextElement& out);

}  // namespace quelm::calc
