// A model database filled to its limits for the benchmarks: 80000 nodes on a grid and 70000
// triangles with their node lists, node element lists and superelement element lists
// (1000 superelements of 70 triangles).
#pragma once

#include <array>
#include <cstdint>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::bench {

using namespace quelm::model;

inline constexpr int kColumns = 400;  // nodes per grid row: 400 x 200 = 80000 nodes
inline constexpr int kRows = kMaxNodes / kColumns;
inline constexpr int kElementsPerSe = 70;  // 1000 superelements of 70 triangles

inline void fill_nodes() {
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      int key;
      nxt_nkey(key);
      writ_nod(key, 0, 0, 0, 0, 0.001f * static_cast<float>(i), 0.001f * static_cast<float>(j),
               0.0f, 0.0f);
    }
  }
}

// A first-order triangle of superelement `se` with its node list, entered in the element lists
// of its nodes and of its superelement.
inline void add_linked_triangle(int se, const std::array<std::int32_t, 3>& nodes) {
  int key;
  nxt_ekey(key);
  writ_ele(key, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
  writ_ele_nd(key, nodes);
  for (std::int32_t n : nodes) add_el_to_nd(n, key);
  add_el_to_se(se, key);
}

// Two triangles per grid cell until the element table is full, with all link cells.
inline void fill_elements() {
  int se = 0;
  int written = 0;
  for (int j = 0; j + 1 < kRows && written < kMaxElements; ++j) {
    for (int i = 0; i + 1 < kColumns && written < kMaxElements; ++i) {
      const int a = j * kColumns + i + 1, b = a + 1, c = a + kColumns + 1, d = a + kColumns;
      const std::array<std::array<std::int32_t, 3>, 2> triangles{{{a, b, c}, {a, c, d}}};
      for (const auto& t : triangles) {
        if (written % kElementsPerSe == 0) {
          nxt_sekey(se);
          writ_se(se, SeFields{});
        }
        add_linked_triangle(se, t);
        ++written;
      }
    }
  }
}

// A grid of `columns` x `rows` nodes 1 mm apart cut into two triangles per cell, all in one
// superelement, with all link cells.
inline void fill_grid(int columns, int rows) {
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      int key;
      nxt_nkey(key);
      writ_nod(key, 0, 0, 0, 0, 0.001f * static_cast<float>(i), 0.001f * static_cast<float>(j),
               0.0f, 0.0f);
    }
  int se = 0;
  nxt_sekey(se);
  writ_se(se, SeFields{});
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i + 1 < columns; ++i) {
      const int a = j * columns + i + 1, b = a + 1, c = a + columns + 1, d = a + columns;
      add_linked_triangle(se, {a, b, c});
      add_linked_triangle(se, {a, c, d});
    }
}

}  // namespace quelm::bench
