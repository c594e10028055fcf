// A model written straight into the database for the evaluation tests: a rectangle of nx x ny
// cells of one element type, each cell in a superelement of its own choosing (or left out as a
// hole), node chains along every outer and inner boundary and between superelements, and a
// potential written into the node table.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::evals::test {

struct Grid {
  int type = 1;
  int nx = 4, ny = 4;
  double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;
  // Index of the superelement of cell (i, j) (0, 1, ... in the order of first use); -1 = hole.
  std::function<int(int, int)> cell_se = [](int, int) { return 0; };
};

struct GridModel {
  Grid grid;
  std::vector<int> se_keys;                      // by superelement index
  std::map<std::pair<int, int>, int> corner;     // (i, j) grid corner -> node key
  std::map<std::pair<int, int>, std::vector<int>> cell_elements;  // (i, j) -> element keys
  double hx() const { return (grid.x1 - grid.x0) / grid.nx; }
  double hy() const { return (grid.y1 - grid.y0) / grid.ny; }
  int node(int i, int j) const { return corner.at({i, j}); }
};

namespace detail {

inline int new_node(double x, double y) {
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
  return key;
}

inline int new_element(int type, int se, const std::vector<int>& nodes) {
  int key;
  model::nxt_ekey(key);
  model::writ_ele(key, type, se, 1.0f, 1.0f, 0.0f, 0.0f);
  std::vector<std::int32_t> list(nodes.begin(), nodes.end());
  model::writ_ele_nd(key, list);
  for (int n : nodes) model::add_el_to_nd(n, key);
  model::add_el_to_se(se, key);
  return key;
}

}  // namespace detail

// Writes the grid into the database (relative length 1, air everywhere).
inline GridModel make_grid(const Grid& g) {
  GridModel m;
  m.grid = g;
  std::map<int, int> se_of_index;
  auto se_for = [&](int index) {
    auto it = se_of_index.find(index);
    if (it != se_of_index.end()) return it->second;
    int key;
    model::nxt_sekey(key);
    model::SeFields f;
    f.col = 1;
    f.rlength = 1.0f;
    model::writ_se(key, f);
    se_of_index[index] = key;
    if (static_cast<int>(m.se_keys.size()) <= index) m.se_keys.resize(static_cast<std::size_t>(index) + 1, 0);
    m.se_keys[static_cast<std::size_t>(index)] = key;
    return key;
  };
  auto px = [&](double i) { return g.x0 + i * m.hx(); };
  auto py = [&](double j) { return g.y0 + j * m.hy(); };
  auto corner = [&](int i, int j) {
    auto it = m.corner.find({i, j});
    if (it != m.corner.end()) return it->second;
    const int k = detail::new_node(px(i), py(j));
    m.corner[{i, j}] = k;
    return k;
  };
  std::map<std::pair<int, int>, int> mids;  // by sorted corner node pair
  auto mid = [&](int a, int b) {
    const auto key = std::minmax(a, b);
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    float ax, ay, bx, by;
    model::node_xy(a, ax, ay);
    model::node_xy(b, bx, by);
    const int k = detail::new_node(0.5 * (static_cast<double>(ax) + bx), 0.5 * (static_cast<double>(ay) + by));
    mids[key] = k;
    return k;
  };
  // Boundary edges between a cell and a neighbour of another superelement or a hole.
  auto index_at = [&](int i, int j) {
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return -1;
    return g.cell_se(i, j);
  };
  for (int j = 0; j < g.ny; ++j) {
    for (int i = 0; i < g.nx; ++i) {
      const int idx = g.cell_se(i, j);
      if (idx < 0) continue;
      const int se = se_for(idx);
      const int a = corner(i, j), b = corner(i + 1, j), e = corner(i + 1, j + 1), d = corner(i, j + 1);
      std::vector<int>& list = m.cell_elements[{i, j}];
      switch (g.type) {
        case 1:
          list.push_back(detail::new_element(1, se, {a, b, e}));
          list.push_back(detail::new_element(1, se, {a, e, d}));
          break;
        case 2: list.push_back(detail::new_element(2, se, {e, d, a, b})); break;
        case 3:
          list.push_back(detail::new_element(3, se, {a, mid(a, b), b, mid(b, e), e, mid(e, a)}));
          list.push_back(detail::new_element(3, se, {a, mid(a, e), e, mid(e, d), d, mid(d, a)}));
          break;
        case 4:
          list.push_back(detail::new_element(
              4, se, {e, mid(e, d), d, mid(d, a), a, mid(a, b), b, mid(b, e)}));
          break;
        default: break;
      }
    }
  }
  // Node chains: every cell side with a different superelement index (or a hole) across it.
  auto chain = [&](int n1, int n2) {
    int key;
    model::nxt_nckey(key);
    const bool second = g.type == 3 || g.type == 4;
    model::writ_ndchn(key, n1, n2, second ? mid(n1, n2) : 0);
  };
  for (int j = 0; j <= g.ny; ++j) {
    for (int i = 0; i < g.nx; ++i) {
      if (index_at(i, j) != index_at(i, j - 1) && (index_at(i, j) >= 0 || index_at(i, j - 1) >= 0)) {
        chain(corner(i, j), corner(i + 1, j));
      }
    }
  }
  for (int i = 0; i <= g.nx; ++i) {
    for (int j = 0; j < g.ny; ++j) {
      if (index_at(i, j) != index_at(i - 1, j) && (index_at(i, j) >= 0 || index_at(i - 1, j) >= 0)) {
        chain(corner(i, j), corner(i, j + 1));
      }
    }
  }
  return m;
}

// Writes the potential f(x, y) (real part) and g(x, y) (imaginary part) into every node.
inline void set_potential(const std::function<double(double, double)>& f,
                          const std::function<double(double, double)>& g = nullptr) {
  model::NodTable& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    t.vp_re[u] = static_cast<float>(f(t.x[u], t.y[u]));
    t.vp_im[u] = g ? static_cast<float>(g(t.x[u], t.y[u])) : 0.0f;
  }
}

// Sets the material of every element of the superelement.
inline void set_material(int se, float nu, float m1 = 0.0f, float m2 = 0.0f) {
  model::EleTable& t = model::db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k) || std::abs(t.sekey[u]) != se) continue;
    t.reluc_1[u] = nu;
    t.reluc_2[u] = nu;
    t.mag_1[u] = m1;
    t.mag_2[u] = m2;
  }
}

}  // namespace quelm::evals::test
