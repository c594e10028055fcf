// Small machine-like models laid as node chains, and the check that a whole mesh is conforming.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/db/point_search.h"
#include "model/geometry/window_extent.h"
#include "support/test_support.h"

namespace quelm::model::test {

// The four sides of the axis-parallel square from (x0, y0) with side s, `nodes` per side.
inline void square_chains(float x0, float y0, float s, int nodes) {
  const float xs[5] = {x0, x0 + s, x0 + s, x0, x0};
  const float ys[5] = {y0, y0, y0 + s, y0 + s, y0};
  for (int i = 0; i < 4; ++i) {
    float x2 = xs[i + 1], y2 = ys[i + 1];
    ndchn_line(xs[i], ys[i], x2, y2, nodes, 0.0f);
  }
}

// A full circle about the origin as two half arcs of `nodes` nodes each.
inline void circle_chains(float r, int nodes) {
  const float pi = std::numbers::pi_v<float>;
  float r1 = r, p1 = 0.0f, r2 = r, p2 = pi;
  ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
  r1 = r, p1 = pi, r2 = r, p2 = 2.0f * pi;
  ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
}

// A square in a square: outer side 0.1 m (11 nodes a side), inner 0.04 m centred (5 a side).
inline void square_in_square() {
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  square_chains(0.0f, 0.0f, 0.1f, 11);
  square_chains(0.03f, 0.03f, 0.04f, 5);
}

// Corner keys of an element (every second node of a second-order list).
inline std::vector<int> corners_of(int ele, int& type) {
  int key = ele, sekey;
  float r1, r2, m1, m2;
  read_ele_sign(2, key, type, sekey, r1, r2, m1, m2);
  EleNodes nodes{};
  const int n = read_ele_nd(2, key, nodes);
  const int stride = type > 2 ? 2 : 1;
  std::vector<int> out;
  for (int i = 0; i < n; i += stride) out.push_back(nodes[static_cast<std::size_t>(i)]);
  return out;
}

inline double element_area(const std::vector<int>& corners) {
  double a = 0.0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    float x1, y1, x2, y2;
    node_xy(corners[i], x1, y1);
    node_xy(corners[(i + 1) % corners.size()], x2, y2);
    a += static_cast<double>(x1) * y2 - static_cast<double>(x2) * y1;
  }
  return a / 2.0;
}

struct MeshCheck {
  int elements = 0;
  int inverted = 0;        // area zero or negative (node lists not counter-clockwise)
  int overused = 0;        // edges held by more than two elements
  int open_inside = 0;     // edges held once that are no node chain
  double open_length = 0;  // length of the edges held once (the outer boundary of the mesh)
  double area = 0;
};

// Checks every element of a positive superelement link: a conforming mesh holds each edge
// twice, except along the outer boundary, where each edge is a node chain held once.
inline MeshCheck check_whole_mesh() {
  MeshCheck r;
  std::map<std::pair<int, int>, int> uses;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type;
    const std::vector<int> c = corners_of(k, type);
    ++r.elements;
    const double a = element_area(c);
    if (a <= 0.0) ++r.inverted;
    r.area += a;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const int p = c[i], q = c[(i + 1) % c.size()];
      ++uses[{std::min(p, q), std::max(p, q)}];
    }
  }
  std::set<std::pair<int, int>> chain_edges;
  const NdchnTable& nt = db().ndchn_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nt.flag[u] != 1) continue;
    const int s = std::abs(nt.ncnod1[u]), e = std::abs(nt.ncnod2[u]);
    chain_edges.insert({std::min(s, e), std::max(s, e)});
  }
  for (const auto& [edge, n] : uses) {
    if (n > 2) ++r.overused;
    if (n == 1) {
      if (!chain_edges.contains(edge)) ++r.open_inside;
      float x1, y1, x2, y2;
      node_xy(edge.first, x1, y1);
      node_xy(edge.second, x2, y2);
      r.open_length += std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    }
  }
  return r;
}

// A conforming mesh without inverted elements or open inner edges whose elements cover the
// given area to the relative tolerance.
// The mesh is closed and conforming: no inverted element, no edge held three times, no edge
// held once inside; the check is returned for what the caller measures further.
inline MeshCheck expect_closed_mesh() {
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  return m;
}

inline void expect_sound_mesh(double area, double rel_tol) {
  const MeshCheck m = expect_closed_mesh();
  EXPECT_NEAR(m.area, area, rel_tol * area);
}

// Element keys and area of one superelement.
inline double se_area(int se, int* count = nullptr, int* type_of_first = nullptr) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  double a = 0.0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    int type;
    a += element_area(corners_of(elements[i], type));
    if (i == 0 && type_of_first) *type_of_first = type;
  }
  if (count) *count = static_cast<int>(elements.size());
  return a;
}

// Length of a regular polygon of n sides inscribed in the circle of radius r.
inline double polygon_perimeter(double r, int n) {
  return 2.0 * n * r * std::sin(std::numbers::pi / n);
}
inline double polygon_area(double r, int n) {
  return 0.5 * n * r * r * std::sin(2.0 * std::numbers::pi / n);
}

// Opens the model's work file of the undo copy in the scratch folder, as the program does when
// it opens a model.
inline void open_undo_file(const quelm::test::ScratchDir& dir) {
  int unit = 0;
  io::file_open(dir.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
  state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
}

// What a restore must bring back: the counts and every node, element and chain in use.
struct ModelPrint {
  std::vector<double> values;
  bool operator==(const ModelPrint&) const = default;
};
inline ModelPrint model_print() {
  ModelPrint p;
  const ModelDb& d = db();
  for (int c : {NUMND, NUMEL, NUMNC, NUMSE})
    p.values.push_back(d.db_counters[static_cast<std::size_t>(c)]);
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!d.nod_table.in_use(k)) continue;
    p.values.insert(p.values.end(), {double(k), d.nod_table.x[u], d.nod_table.y[u],
                                     double(d.nod_table.bc[u]), d.nod_table.vp_re[u]});
  }
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k)) continue;
    int key = k;
    EleNodes nodes{};
    const int n = read_ele_nd(2, key, nodes);
    p.values.push_back(k);
    p.values.push_back(d.ele_table.sekey[static_cast<std::size_t>(k)]);
    for (int i = 0; i < n; ++i) p.values.push_back(nodes[static_cast<std::size_t>(i)]);
  }
  for (int k = 1; k <= d.ndchn_table.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!d.ndchn_table.in_use(k)) continue;
    p.values.insert(p.values.end(),
                    {double(k), double(d.ndchn_table.ncnod1[u]), double(d.ndchn_table.ncnod2[u])});
  }
  return p;
}

// The superelement at (x, y), 0 when there is none.
inline int se_at(float x, float y) {
  int se, status;
  find_se_at_xy(x, y, se, status);
  return se;
}

}  // namespace quelm::model::test
