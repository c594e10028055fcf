// A meshed rectangle written into the model database for the tests of the superelement
// routines: nx x ny nodes on a regular grid, each cell cut into two counter-clockwise
// triangles, node chains along the outer boundary (one chain per grid step, stored
// counter-clockwise around the rectangle) and, with a split column, a line of chains up that
// column that divides the mesh into two superelements. Superelement boundaries are stored
// clockwise. And a closed polygon of node chains without mesh.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::model::test {

struct GridMesh {
  int nx = 0, ny = 0;
  float x0 = 0, y0 = 0, dx = 0, dy = 0;
  std::vector<int> nodes;     // key of node (i, j) at j * nx + i
  std::vector<int> elements;  // in the order written
  std::vector<int> se;        // one superelement, or two with a split column

  int node(int i, int j) const { return nodes[static_cast<std::size_t>(j * nx + i)]; }
  float x(int i) const { return x0 + static_cast<float>(i) * dx; }
  float y(int j) const { return y0 + static_cast<float>(j) * dy; }
};

// The signed chain keys along a closed node loop (positive where a chain starts at the first
// node of its step).
inline std::vector<std::int32_t> chains_along(const std::vector<int>& loop) {
  std::vector<std::int32_t> out;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    out.push_back(ndchn_between_nodes(loop[k], loop[(k + 1) % loop.size()]));
  }
  return out;
}

// Clockwise node loop of the rectangle of columns i0..i1.
inline std::vector<int> clockwise_loop(const GridMesh& g, int i0, int i1) {
  std::vector<int> loop;
  for (int j = 0; j < g.ny - 1; ++j) loop.push_back(g.node(i0, j));
  for (int i = i0; i < i1; ++i) loop.push_back(g.node(i, g.ny - 1));
  for (int j = g.ny - 1; j > 0; --j) loop.push_back(g.node(i1, j));
  for (int i = i1; i > i0; --i) loop.push_back(g.node(i, 0));
  return loop;
}

inline GridMesh make_grid(int nx, int ny, float w, float h, int split = 0, float x0 = 0.0f,
                          float y0 = 0.0f, float reluc = 1.0f) {
  GridMesh g;
  g.nx = nx;
  g.ny = ny;
  g.x0 = x0;
  g.y0 = y0;
  g.dx = w / static_cast<float>(nx - 1);
  g.dy = h / static_cast<float>(ny - 1);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) g.nodes.push_back(add_node(g.x(i), g.y(j)));
  }
  for (int i = 0; i < nx - 1; ++i) add_chain(g.node(i, 0), g.node(i + 1, 0));
  for (int j = 0; j < ny - 1; ++j) add_chain(g.node(nx - 1, j), g.node(nx - 1, j + 1));
  for (int i = nx - 1; i > 0; --i) add_chain(g.node(i, ny - 1), g.node(i - 1, ny - 1));
  for (int j = ny - 1; j > 0; --j) add_chain(g.node(0, j), g.node(0, j - 1));
  const bool two = split > 0 && split < nx - 1;
  if (two) {
    for (int j = 0; j < ny - 1; ++j) add_chain(g.node(split, j), g.node(split, j + 1));
  }
  g.se.push_back(add_se(1));
  if (two) g.se.push_back(add_se(2));
  for (int j = 0; j < ny - 1; ++j) {
    for (int i = 0; i < nx - 1; ++i) {
      const int se = (two && i >= split) ? g.se[1] : g.se[0];
      const int a = g.node(i, j), b = g.node(i + 1, j), c = g.node(i + 1, j + 1),
                d = g.node(i, j + 1);
      g.elements.push_back(add_element(1, se, {a, b, c}, reluc));
      g.elements.push_back(add_element(1, se, {a, c, d}, reluc));
    }
  }
  if (two) {
    writ_se_ndchn(g.se[0], chains_along(clockwise_loop(g, 0, split)));
    writ_se_ndchn(g.se[1], chains_along(clockwise_loop(g, split, nx - 1)));
  } else {
    writ_se_ndchn(g.se[0], chains_along(clockwise_loop(g, 0, nx - 1)));
  }
  return g;
}

struct Outline {
  std::vector<int> nodes;   // corner and side nodes, counter-clockwise
  std::vector<int> chains;  // chain k from nodes[k] to nodes[k + 1]
};

// A closed polygon of chains, each side cut into `steps` chains, stored counter-clockwise.
// Corners that already exist (same coordinates) are reused.
inline Outline chain_polygon(const std::vector<std::array<float, 2>>& corners, int steps) {
  Outline o;
  auto node_at = [](float x, float y) {
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.in_use(k) && std::fabs(t.x[u] - x) < 1e-7f && std::fabs(t.y[u] - y) < 1e-7f) return k;
    }
    return add_node(x, y);
  };
  const std::size_t n = corners.size();
  for (std::size_t c = 0; c < n; ++c) {
    const auto& a = corners[c];
    const auto& b = corners[(c + 1) % n];
    for (int s = 0; s < steps; ++s) {
      const float f = static_cast<float>(s) / static_cast<float>(steps);
      o.nodes.push_back(node_at(a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])));
    }
  }
  for (std::size_t k = 0; k < o.nodes.size(); ++k) {
    o.chains.push_back(add_chain(o.nodes[k], o.nodes[(k + 1) % o.nodes.size()]));
  }
  return o;
}

}  // namespace quelm::model::test
