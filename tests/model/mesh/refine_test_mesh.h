// Rectangles meshed with one element type (3- and 6-node triangles, 4- and 8-node
// quadrilaterals) for the refinement tests, and a check that a mesh is conforming: every
// element edge is shared with one other element running it the other way (with the same middle
// node) or lies on the outer boundary on a node-chain record; middle nodes sit in the middle of
// their straight edges; the superelement boundary lists are closed loops of records in use.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::model::test {

struct TypedGrid {
  int type = 1;
  int nx = 0, ny = 0;
  float w = 0.0f, h = 0.0f;
  int se = 0;
  std::map<std::pair<int, int>, int> lattice;  // (2i, 2j) corners, odd indices middles
  std::vector<int> elements;

  int node(int i2, int j2) const { return lattice.at({i2, j2}); }
};

// A w x h rectangle of nx x ny cells (two counter-clockwise triangles per cell for the
// triangle types), node chains counter-clockwise along the outline (one per cell side, with
// its middle node in second order), one superelement with the clockwise boundary list.
inline TypedGrid make_typed_grid(int type, int nx, int ny, float w, float h) {
  TypedGrid g;
  g.type = type;
  g.nx = nx;
  g.ny = ny;
  g.w = w;
  g.h = h;
  const bool second = type == 3 || type == 4;
  auto at = [&](int i2, int j2) {
    auto it = g.lattice.find({i2, j2});
    if (it != g.lattice.end()) return it->second;
    const int k = add_node(w * static_cast<float>(i2) / static_cast<float>(2 * nx),
                           h * static_cast<float>(j2) / static_cast<float>(2 * ny));
    g.lattice[{i2, j2}] = k;
    return k;
  };
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) at(2 * i, 2 * j);
  }
  // Outline chains, counter-clockwise.
  std::vector<std::int32_t> ccw;
  auto chain = [&](int i0, int j0, int i1, int j1) {
    const int mid = second ? at(i0 + i1, j0 + j1) : 0;
    ccw.push_back(add_chain(at(2 * i0, 2 * j0), at(2 * i1, 2 * j1), mid));
  };
  for (int i = 0; i < nx; ++i) chain(i, 0, i + 1, 0);
  for (int j = 0; j < ny; ++j) chain(nx, j, nx, j + 1);
  for (int i = nx; i > 0; --i) chain(i, ny, i - 1, ny);
  for (int j = ny; j > 0; --j) chain(0, j, 0, j - 1);
  g.se = add_se(3);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int a = at(2 * i, 2 * j), b = at(2 * i + 2, 2 * j), c = at(2 * i + 2, 2 * j + 2),
                d = at(2 * i, 2 * j + 2);
      switch (type) {
        case 1:
          g.elements.push_back(add_element(1, g.se, {a, b, c}));
          g.elements.push_back(add_element(1, g.se, {a, c, d}));
          break;
        case 2:
          g.elements.push_back(add_element(2, g.se, {a, b, c, d}));
          break;
        case 3: {
          const int ab = at(2 * i + 1, 2 * j), bc = at(2 * i + 2, 2 * j + 1),
                    ac = at(2 * i + 1, 2 * j + 1), cd = at(2 * i + 1, 2 * j + 2),
                    da = at(2 * i, 2 * j + 1);
          g.elements.push_back(add_element(3, g.se, {a, ab, b, bc, c, ac}));
          g.elements.push_back(add_element(3, g.se, {a, ac, c, cd, d, da}));
          break;
        }
        default: {
          const int ab = at(2 * i + 1, 2 * j), bc = at(2 * i + 2, 2 * j + 1),
                    cd = at(2 * i + 1, 2 * j + 2), da = at(2 * i, 2 * j + 1);
          g.elements.push_back(add_element(4, g.se, {a, ab, b, bc, c, cd, d, da}));
          break;
        }
      }
    }
  }
  std::vector<std::int32_t> cw;
  for (auto it = ccw.rbegin(); it != ccw.rend(); ++it) cw.push_back(-*it);
  writ_se_ndchn(g.se, cw);
  return g;
}

struct ConformityReport {
  int elements = 0;
  int hanging = 0;       // an edge without partner inside the rectangle
  int unchained = 0;     // an outer edge without its node-chain record (or its middle node)
  int middle_apart = 0;  // two elements of one edge with different middle nodes
  int middle_off = 0;    // a middle node away from the middle of its straight edge
  int inverted = 0;      // corners not counter-clockwise
  int node_lists = 0;    // an element missing in the element list of one of its nodes
  int broken_loops = 0;  // a superelement boundary list that is not a closed loop
  int se_list_size = 0;  // elements in the superelement element lists
  double area = 0.0;

  bool ok() const {
    return hanging == 0 && unchained == 0 && middle_apart == 0 && middle_off == 0 &&
           inverted == 0 && node_lists == 0 && broken_loops == 0 && se_list_size == elements;
  }
};

inline ConformityReport check_conformity(float w, float h) {
  ConformityReport r;
  const ModelDb& d = db();
  std::map<std::pair<int, int>, int> edge_mid;  // directed corner edge -> middle node (or 0)
  std::vector<int> keys;
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (d.ele_table.in_use(k)) keys.push_back(k);
  }
  for (int k : keys) {
    ++r.elements;
    const int type = d.ele_table.type[static_cast<std::size_t>(k)];
    EleNodes nodes{};
    int key = k;
    const int n = read_ele_nd(2, key, nodes);
    const int stride = type == 3 || type == 4 ? 2 : 1;
    std::vector<int> corners, mids;
    for (int i = 0; i < n; i += stride) {
      corners.push_back(nodes[static_cast<std::size_t>(i)]);
      mids.push_back(stride == 2 ? nodes[static_cast<std::size_t>(i + 1)] : 0);
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const int a = corners[i], b = corners[(i + 1) % corners.size()];
      float xa, ya, xb, yb;
      node_xy(a, xa, ya);
      node_xy(b, xb, yb);
      twice += static_cast<double>(xa) * yb - static_cast<double>(xb) * ya;
      edge_mid[{a, b}] = mids[i];
      if (mids[i] != 0) {
        float xm, ym;
        node_xy(mids[i], xm, ym);
        if (std::fabs(xm - 0.5f * (xa + xb)) > 1e-5f || std::fabs(ym - 0.5f * (ya + yb)) > 1e-5f)
          ++r.middle_off;
      }
    }
    for (int i = 0; i < n; ++i) {
      std::vector<std::int32_t> list;
      int node = nodes[static_cast<std::size_t>(i)];
      read_nd_ele(2, node, 1000, list);
      if (std::find(list.begin(), list.end(), k) == list.end()) ++r.node_lists;
    }
    if (twice <= 0.0) ++r.inverted;
    r.area += twice / 2.0;
  }
  auto on_outline = [&](int a, int b) {
    float xa, ya, xb, yb;
    node_xy(a, xa, ya);
    node_xy(b, xb, yb);
    const float e = 1e-5f;
    return (std::fabs(xa) < e && std::fabs(xb) < e) || (std::fabs(ya) < e && std::fabs(yb) < e) ||
           (std::fabs(xa - w) < e && std::fabs(xb - w) < e) ||
           (std::fabs(ya - h) < e && std::fabs(yb - h) < e);
  };
  const NdchnTable& nt = d.ndchn_table;
  auto chain_of = [&](int a, int b, int& mid) {
    for (int k = 1; k <= nt.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (nt.flag[u] != 1) continue;
      const int s = std::abs(nt.ncnod1[u]), e = std::abs(nt.ncnod2[u]);
      if ((s == a && e == b) || (s == b && e == a)) {
        mid = nt.ncnodmid[u];
        return k;
      }
    }
    return 0;
  };
  for (const auto& [edge, mid] : edge_mid) {
    const auto other = edge_mid.find({edge.second, edge.first});
    if (other != edge_mid.end()) {
      if (other->second != mid) ++r.middle_apart;
      continue;
    }
    if (!on_outline(edge.first, edge.second)) {
      ++r.hanging;
      continue;
    }
    int chain_mid = 0;
    if (chain_of(edge.first, edge.second, chain_mid) == 0 || chain_mid != mid) ++r.unchained;
  }
  for (int se = 1; se <= d.se_table.hwm; ++se) {
    if (!d.se_table.in_use(se)) continue;
    std::vector<std::int32_t> elements, chains;
    int key = se;
    r.se_list_size += get_se_ele(2, key, elements);
    key = se;
    read_se_ndchn(2, key, chains);
    std::vector<std::pair<int, int>> travel;
    for (std::int32_t c : chains) {
      const int k = std::abs(c);
      if (!nt.in_use(k)) {
        ++r.broken_loops;
        travel.clear();
        break;
      }
      const auto u = static_cast<std::size_t>(k);
      const int s = std::abs(nt.ncnod1[u]), e = std::abs(nt.ncnod2[u]);
      travel.push_back(c > 0 ? std::pair{s, e} : std::pair{e, s});
    }
    for (std::size_t i = 0; i < travel.size(); ++i) {
      if (travel[i].second != travel[(i + 1) % travel.size()].first) {
        ++r.broken_loops;
        break;
      }
    }
  }
  return r;
}

}  // namespace quelm::model::test
