// Machinery shared by the two structured generators (mesh_row.cpp, mesh_step_avg.cpp): the
// working ring that shrinks by one row at a time, the new row, the cells between them and the
// removal of what a failed generator made.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/mesh/mesh_ring.h"

namespace quelm::model::rows {

using Point = std::array<float, 2>;

struct RowWork {
  int se = 0;
  int shape = 1;  // 1 triangles, 2 quadrilaterals
  int n = 0;      // segments of side 1 (cells per row)
  int m = 0;      // segments of side 2 (rows)
  // The working ring, positions 1..length (slot 0 unused): the bottom row first (positions
  // 1..n + 1), then up side 2, back along side 3 and down side 4.
  int length = 0;
  std::vector<std::int32_t> keys;
  std::vector<float> x, y;
  // The row being made: T_0 .. T_n.
  std::vector<std::int32_t> row_keys;
  std::vector<float> row_x, row_y;
  // What the generator made, for the removal after a failure.
  std::vector<std::int32_t> elements;
  std::vector<std::int32_t> inner_nodes;
  // The ring of the next row while it is built (`next_row`).
  std::vector<std::int32_t> next_keys;
  std::vector<float> next_x, next_y;

  Point at(int pos) const {
    return {x[static_cast<std::size_t>(pos)], y[static_cast<std::size_t>(pos)]};
  }
  int key(int pos) const { return keys[static_cast<std::size_t>(pos)]; }
  Point row_at(int i) const {
    return {row_x[static_cast<std::size_t>(i)], row_y[static_cast<std::size_t>(i)]};
  }
};

// Gives the ring positions without node a node (in ring order) and checks shape, side counts
// and orientation; returns 0 or the status (1 shape, 68 counts, 69 not clockwise).
[[nodiscard]] int prepare_ring(BoundaryRing& ring, int shape, int n_a, int n_b);
// Loads the ring into the working ring.
void load(RowWork& w, const BoundaryRing& ring, int se, int shape, int n, int m);
// Polyline length along the working ring from position `from` to position `to`.
double polyline(const RowWork& w, int from, int to);
// Sets T_i of the row to a new inner node at the point; 1 when the point is not finite or
// does not lie inside the working ring, else 0.
int row_new_node(RowWork& w, int i, double px, double py);
// Sets T_i of the row to the node at a ring position.
void row_from_ring(RowWork& w, int i, int pos);
// The elements of cell i (between B_(i-1), B_i of the bottom row and T_(i-1), T_i of the new
// row); 54 when a quadrilateral corner angle exceeds the limit, else 0.
int make_cell(RowWork& w, int i, float angle_limit, bool draw);
// The new row becomes the bottom row; the ring loses two positions.
void next_row(RowWork& w);
// Removes the elements and inner nodes made (erasing the elements from the picture first
// when asked).
void remove_made(RowWork& w, bool erase);

}  // namespace quelm::model::rows
