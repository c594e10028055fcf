// The input of the mesh generators: the boundary ring of the region to be meshed, the check
// that new nodes and elements still fit into the model, and the orientation test of the ring.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelm::model {

// The closed boundary of a region, clockwise: node key (0 where no node exists yet; the
// generators create those nodes and fill in the keys), x and y (cartesian, metres). For the
// structured generators the ring of a four-sided region holds 2 n_a + 2 n_b positions: side 1
// from position 1 to n_a + 1, side 2 on by n_b segments, side 3 back by n_a, side 4 back by
// n_b to position 1. The generators may write into all three arrays.
struct BoundaryRing {
  std::vector<std::int32_t> keys;
  std::vector<float> x, y;

  int size() const { return static_cast<int>(keys.size()); }
  void push(std::int32_t key, float px, float py) {
    keys.push_back(key);
    x.push_back(px);
    y.push_back(py);
  }
};

// Status 2 when the nodes of the model plus the estimate reach the node limit, else 3 when
// the elements plus their estimate reach the element limit, else 0. A refusal is counted in
// `MeshSettings::limit_refusals` with its text.
[[nodiscard]] int mesh_limit_check(int new_nodes, int new_elements);
// Counts a mesh refused for want of room in a table (`text` names it, "Model limit reached:
// nodes (80000 at most, 79990 in use)") as mesh_limit_check counts a refused step: a program
// that meshes with mesh_all_regions, whose refusal before any step is only its status, tells
// its own caller so through MeshLimitWatch.
void count_mesh_limit_refusal(std::string_view text);

// 1 when fewer than 3 points are given or the closed ring does not run strictly clockwise
// (zero area included), 0 for a clockwise ring.
int ring_not_clockwise(std::span<const float> x, std::span<const float> y);

}  // namespace quelm::model
