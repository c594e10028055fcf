// The point searches that take their candidates from the kept mesh index against the walks in
// key order that they replace: the same element or node, the same point snapped, the same
// cursors left behind, on random points, nodes and edge midpoints of a few meshes, and after
// the mesh has changed.
#include "model/db/mesh_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/line_trace.h"
#include "calc/multi/multi_results.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_front.h"
#include "model/mesh/mesh_refine_region.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "store/defaults/db_compress.h"

namespace quelm::model {
namespace {

// ---- The walks in key order (the reference) --------------------------------------------------

int walk_element_at(float x, float y, bool orphans) {
  const int count = get_numel();
  std::array<double, kEleNodeReadMax> xs{}, ys{};
  for (int i = 0; i < count; ++i) {
    int ele = 0, type = 0, se = 0;
    float r1, r2, m1, m2;
    read_ele_sign(i == 0 ? 0 : 1, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    if (orphans ? se != 0 : se <= 0) continue;
    EleNodes nodes{};
    const int n = std::min(read_ele_nd(2, ele, nodes), ele_outline_nodes(type));
    for (int j = 0; j < n; ++j) {
      float nx, ny;
      node_xy(nodes[static_cast<std::size_t>(j)], nx, ny);
      xs[static_cast<std::size_t>(j)] = nx;
      ys[static_cast<std::size_t>(j)] = ny;
    }
    const auto un = static_cast<std::size_t>(std::max(n, 0));
    const int r = pnt_in_poly_dbl(std::span<const double>(xs.data(), un),
                                  std::span<const double>(ys.data(), un), x, y);
    if (r == 0 || r == 1) return ele;
  }
  return 0;
}

int walk_nearest_node(float& x, float& y, float tol) {
  const grf::Window& w = grf::grf_state().zoom_window;
  const float dx = w[0] - w[1], dy = w[2] - w[3];
  float r2 = tol * tol * 0.01f * (dx * dx + dy * dy);
  int key = 0;
  float bx = x, by = y;
  const int count = get_numnd();
  for (int i = 0; i < count; ++i) {
    int node = 0, bc, per, sv;
    float nx, ny, vr, vi;
    read_nod(i == 0 ? 0 : 1, node, 0, bc, per, sv, nx, ny, vr, vi);
    const float d2 = (x - nx) * (x - nx) + (y - ny) * (y - ny);
    if (d2 < r2) {
      key = node;
      if (d2 < 1e-10f) {
        x = nx;
        y = ny;
        return key;
      }
      r2 = d2;
      bx = nx;
      by = ny;
    }
  }
  if (key != 0) {
    x = bx;
    y = by;
  }
  return key;
}

// The cursors the searches move.
struct Cursors {
  int ele, pool, node;
  bool operator==(const Cursors&) const = default;
};
Cursors cursors() {
  const ModelDb& d = db();
  return {d.ele_table.cursor, d.el_nd_pool.cursor, d.nod_table.cursor};
}
void set_cursors(const Cursors& c) {
  ModelDb& d = db();
  d.ele_table.cursor = c.ele;
  d.el_nd_pool.cursor = c.pool;
  d.nod_table.cursor = c.node;
}

// ---- Probe points ------------------------------------------------------------------------------

// Random points over the mesh's box widened by a tenth, every node and every edge midpoint.
std::vector<std::array<float, 2>> probe_points(int random_count, unsigned seed) {
  const ModelDb& d = db();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  std::vector<std::array<float, 2>> points;
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    if (!d.nod_table.in_use(k)) continue;
    const float x = d.nod_table.x[static_cast<std::size_t>(k)];
    const float y = d.nod_table.y[static_cast<std::size_t>(k)];
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
    points.push_back({x, y});
  }
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k)) continue;
    EleNodes nodes{};
    int key = k;
    const int n = read_ele_nd(2, key, nodes);
    for (int i = 0; i < n; ++i) {
      float ax, ay, bx, by;
      node_xy(nodes[static_cast<std::size_t>(i)], ax, ay);
      node_xy(nodes[static_cast<std::size_t>((i + 1) % n)], bx, by);
      points.push_back({0.5f * (ax + bx), 0.5f * (ay + by)});
    }
  }
  std::mt19937 rng(seed);
  const float mx = 0.1f * (x1 - x0), my = 0.1f * (y1 - y0);
  std::uniform_real_distribution<float> ux(x0 - mx, x1 + mx), uy(y0 - my, y1 + my);
  for (int i = 0; i < random_count; ++i) points.push_back({ux(rng), uy(rng)});
  return points;
}

// Every search on every probe point against its walk; returns the number of differences and
// counts the points that found an element.
int differences(const std::vector<std::array<float, 2>>& points, int& found) {
  int bad = 0;
  found = 0;
  const Cursors start = cursors();
  for (const auto& p : points) {
    for (bool orphans : {false, true}) {
      set_cursors(start);
      const int expected = walk_element_at(p[0], p[1], orphans);
      const Cursors after_walk = cursors();
      set_cursors(start);
      int key = -1, status = -1;
      if (orphans) {
        find_orphan_ele_at_xy(p[0], p[1], key, status);
      } else {
        find_ele_at_xy(p[0], p[1], key, status);
      }
      if (key != expected || status != (expected != 0 ? 0 : 1) || cursors() != after_walk) {
        ADD_FAILURE() << (orphans ? "orphan " : "") << "element at (" << p[0] << ", " << p[1]
                      << "): " << key << " against " << expected;
        ++bad;
      }
      if (!orphans && expected != 0) ++found;
    }
    for (float tol : {0.0005f, 0.02f, 10.0f}) {
      set_cursors(start);
      float wx = p[0], wy = p[1];
      const int expected = walk_nearest_node(wx, wy, tol);
      const Cursors after_walk = cursors();
      set_cursors(start);
      float x = p[0], y = p[1];
      int key = -1, status = -1;
      find_nod_near(x, y, tol, key, status);
      if (key != expected || x != wx || y != wy || cursors() != after_walk) {
        ADD_FAILURE() << "node near (" << p[0] << ", " << p[1] << ") tol " << tol << ": " << key
                      << " against " << expected;
        ++bad;
      }
    }
  }
  return bad;
}

// ---- Meshes ------------------------------------------------------------------------------------

// A disc of radius 0.05 filled by the front generator from a ring of 48 nodes.
void front_disc() {
  control().coord_system = kCoordCartesian;
  int se;
  nxt_sekey(se);
  writ_se(se, SeFields{});
  BoundaryRing ring;
  for (int k = 0; k < 48; ++k) {
    const double a = -2.0 * 3.141592653589793 * k / 48;
    ring.push(0, static_cast<float>(0.05 * std::cos(a)), static_cast<float>(0.05 * std::sin(a)));
  }
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
}

// A square in a square, every region meshed.
void square_in_square() {
  control().coord_system = kCoordCartesian;
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
}

// A coarse ring about the origin with a disc inside, second order: its elements span wide
// angles, and some of their edges end at the origin's neighbourhood.
void coarse_rotor() {
  control().coord_system = kCoordPolar;
  set_window_extent(-0.05f, -0.05f, 0.05f, 0.05f, 0);
  test::circle_chains(0.02f, 4);
  test::circle_chains(0.04f, 6);
  int order = 2;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
}

// A mesh with an element of no superelement (an orphan) and one of the infinite layer beside a
// superelement's square, all sharing edges.
void orphans_and_layer() {
  control().coord_system = kCoordCartesian;
  set_window_extent(0.0f, 0.0f, 3.0f, 1.0f, 0);
  const int a = test::add_node(0, 0), b = test::add_node(1, 0), c = test::add_node(1, 1),
            d = test::add_node(0, 1), e = test::add_node(2, 0), f = test::add_node(2, 1),
            g = test::add_node(3, 0.5f);
  const int se = test::add_se();
  test::add_element(1, se, {a, b, c});
  test::add_element(1, se, {a, c, d});
  test::add_element(1, 0, {b, e, f});
  test::add_element(1, 0, {b, f, c});
  test::add_element(1, -se, {e, g, f});
}

struct MeshCase {
  const char* name;
  void (*build)();
};

template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class IndexedSearch : public ::testing::TestWithParam<MeshCase> {};

TEST_P(IndexedSearch, GivesWhatTheWalkInKeyOrderGives) {
  GetParam().build();
  ASSERT_GT(get_numel(), 0);
  int found = 0;
  EXPECT_EQ(differences(probe_points(400, 7), found), 0);
  EXPECT_GT(found, 0);
}

TEST_P(IndexedSearch, TheLineTraceFindsWhatItsWalkFinds) {
  GetParam().build();
  // The walk of the line trace: every element, long edges followed as arcs in the polar mode.
  auto walk = [](double x, double y, double& cx, double& cy) {
    const EleTable& t = db().ele_table;
    std::vector<double> px, py, ax, ay;
    for (int e = 1; e <= t.hwm; ++e) {
      if (!t.in_use(e)) continue;
      EleNodes nodes{};
      int k = e;
      const int n = read_ele_nd(2, k, nodes);
      if (n < 3) continue;
      px.clear();
      py.clear();
      double sx = 0.0, sy = 0.0;
      for (int i = 0; i < n; ++i) {
        float a, b, c, d;
        node_xy(std::abs(nodes[static_cast<std::size_t>(i)]), a, b);
        node_xy(std::abs(nodes[static_cast<std::size_t>((i + 1) % n)]), c, d);
        sx += a;
        sy += b;
        calc::edge_arc_points(calc::kMaxPathPoints, a, b, c, d, ax, ay);
        px.insert(px.end(), ax.begin(), ax.end() - 1);
        py.insert(py.end(), ay.begin(), ay.end() - 1);
      }
      if (pnt_in_poly_dbl(px, py, x, y) < 2) {
        cx = sx / n;
        cy = sy / n;
        return e;
      }
    }
    return 0;
  };
  const Cursors start = cursors();
  int bad = 0;
  for (const auto& p : probe_points(400, 11)) {
    set_cursors(start);
    double wcx = 0.0, wcy = 0.0;
    const int expected = walk(p[0], p[1], wcx, wcy);
    const Cursors after_walk = cursors();
    set_cursors(start);
    double cx, cy;
    int key, not_found;
    calc::find_ele_at_xy_dp(p[0], p[1], cx, cy, key, not_found);
    if (key != expected || (expected != 0 && (cx != wcx || cy != wcy)) ||
        cursors() != after_walk) {
      ++bad;
      ADD_FAILURE() << "trace element at (" << p[0] << ", " << p[1] << "): " << key
                    << " against " << expected;
    }
  }
  EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(Meshes, IndexedSearch,
                         ::testing::Values(MeshCase{"FrontDisc", front_disc},
                                           MeshCase{"SquareInSquare", square_in_square},
                                           MeshCase{"CoarseRotor", coarse_rotor},
                                           MeshCase{"OrphansAndLayer", orphans_and_layer}),
                         case_name<MeshCase>);

// ---- After changes of the mesh -------------------------------------------------------------

// Each change is made after a search has built the index; the searches after it must see the
// changed mesh.
struct ChangeCase {
  const char* name;
  void (*change)();
};

void refine_the_inner_square() {
  std::vector<std::int32_t> elements;
  int success = 1;
  ASSERT_EQ(refine_region_mesh(0.05f, 0.05f, kRefineSuperelement, elements, success, 3), 0);
  ASSERT_EQ(success, 1);
}

void delete_the_inner_mesh() {
  const int se = test::se_at(0.05f, 0.05f);
  ASSERT_NE(se, 0);
  int status = 0;
  del_se_mesh(se);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(test::se_at(0.05f, 0.05f), 0);
}

void delete_and_mesh_again() {
  delete_the_inner_mesh();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  ASSERT_NE(test::se_at(0.05f, 0.05f), 0);
}

void move_a_node() {
  // The node of the inner mesh nearest to its centre moves a little; a rewrite keeps its key.
  float x = 0.05f, y = 0.05f;
  int node, status;
  find_nod_near(x, y, 10.0f, node, status);
  ASSERT_EQ(status, 0);
  int key = node, bc, per, sv;
  float nx, ny, vr, vi;
  read_nod(2, key, 0, bc, per, sv, nx, ny, vr, vi);
  rewr_nod(key, 0, bc, per, sv, nx + 0.002f, ny - 0.001f, vr, vi);
}

void compress_after_deleting() {
  delete_the_inner_mesh();
  store::DbCheckList list;
  store::compress_model_db(list);
  ASSERT_TRUE(list.consistent());
}

class IndexAfterChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(IndexAfterChange, SearchesSeeTheChangedMesh) {
  square_in_square();
  int found = 0;
  ASSERT_EQ(differences(probe_points(50, 3), found), 0);
  const std::uint64_t builds = mesh_index().elements.builds;
  GetParam().change();
  EXPECT_EQ(differences(probe_points(300, 5), found), 0);
  EXPECT_GT(mesh_index().elements.builds, builds);
}

// The box of the nodes in use as a walk over the node table finds it.
TreeBox box_of_nodes_by_walk() {
  const NodTable& t = db().nod_table;
  TreeBox b;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double x = t.x[u], y = t.y[u];
    b = b.empty() ? TreeBox{x, y, x, y}
                  : TreeBox{std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x),
                            std::max(b.y1, y)};
  }
  return b;
}

void expect_box_of_nodes(const char* when) {
  const TreeBox box = node_extent(), walk = box_of_nodes_by_walk();
  EXPECT_EQ(box.x0, walk.x0) << when;
  EXPECT_EQ(box.y0, walk.y0) << when;
  EXPECT_EQ(box.x1, walk.x1) << when;
  EXPECT_EQ(box.y1, walk.y1) << when;
}

// The evaluations ask for the box of the nodes element by element: after a change it is that
// of the changed mesh, found without a build of the node tree, and a node moved after it was
// found moves it.
TEST_P(IndexAfterChange, TheBoxOfTheNodesIsThatOfTheChangedMesh) {
  square_in_square();
  int found = 0;
  ASSERT_EQ(differences(probe_points(20, 1), found), 0);
  expect_box_of_nodes("before the change");
  GetParam().change();
  const std::uint64_t builds = mesh_index().nodes.builds;
  expect_box_of_nodes("after the change");
  expect_box_of_nodes("asked again");
  const NodTable& t = db().nod_table;
  int key = 1;
  while (key <= t.hwm && !t.in_use(key)) ++key;
  ASSERT_LE(key, t.hwm);
  int bc, per, sv;
  float x, y, vr, vi;
  read_nod(2, key, 0, bc, per, sv, x, y, vr, vi);
  rewr_nod(key, 0, bc, per, sv, 0.75f, -0.5f, vr, vi);
  expect_box_of_nodes("after a node moved beyond the mesh");
  EXPECT_EQ(node_extent().x1, 0.75f);
  EXPECT_EQ(node_extent().y0, -0.5f);
  EXPECT_EQ(mesh_index().nodes.builds, builds);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IndexAfterChange,
    ::testing::Values(ChangeCase{"Refine", refine_the_inner_square},
                      ChangeCase{"DeleteSuperelementMesh", delete_the_inner_mesh},
                      ChangeCase{"DeleteAndMeshAgain", delete_and_mesh_again},
                      ChangeCase{"MoveANode", move_a_node},
                      ChangeCase{"Compress", compress_after_deleting}),
    case_name<ChangeCase>);

TEST(IndexAfterChange, SearchesWithoutChangeReuseTheIndex) {
  square_in_square();
  int found = 0;
  ASSERT_EQ(differences(probe_points(20, 1), found), 0);
  const std::uint64_t builds = mesh_index().elements.builds;
  ASSERT_EQ(differences(probe_points(20, 2), found), 0);
  EXPECT_EQ(mesh_index().elements.builds, builds);
}

// Nodes written one by one after the index was built (as a mesh is laid) are found as the walk
// finds them, without a build of the node tree for each, and widen the box of the nodes.
TEST(IndexAfterChange, NodesAddedOneByOneAreFoundWithoutABuildEach) {
  square_in_square();
  int found = 0;
  ASSERT_EQ(differences(probe_points(20, 1), found), 0);
  const std::uint64_t builds = mesh_index().nodes.builds;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(-0.01f, 0.11f);
  constexpr int kAdded = 400;
  for (int i = 1; i <= kAdded; ++i) {
    const float x = at(rng), y = at(rng);
    const int key = test::add_node(x, y);
    // A search between the writes, as the builders do.
    float sx = x, sy = y;
    int hit = 0, status = 0;
    find_nod_near(sx, sy, 0.0005f, hit, status);
    ASSERT_EQ(hit, key) << i;
    if (i % 100 == 0) {
      ASSERT_EQ(differences(probe_points(30, static_cast<unsigned>(i)), found), 0) << i;
    }
  }
  EXPECT_LT(mesh_index().nodes.builds - builds, static_cast<std::uint64_t>(kAdded / 10));
  test::add_node(0.5f, -0.25f);
  const TreeBox box = node_extent();
  EXPECT_EQ(box.x1, 0.5f);
  EXPECT_EQ(box.y0, -0.25f);
}

// ---- Chains near a box ---------------------------------------------------------------------

// Whether the chain has an end in the box or its chord's midpoint within the chord's length of
// the box: what the chain searches need to see.
bool chain_reaches(int chain, double x0, double y0, double x1, double y1) {
  const NdchnTable& t = db().ndchn_table;
  const NodTable& n = db().nod_table;
  const auto u = static_cast<std::size_t>(chain);
  const auto s = static_cast<std::size_t>(std::abs(t.ncnod1[u]));
  const auto e = static_cast<std::size_t>(std::abs(t.ncnod2[u]));
  const double sx = n.x[s], sy = n.y[s], ex = n.x[e], ey = n.y[e];
  auto in_box = [&](double x, double y) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; };
  if (in_box(sx, sy) || in_box(ex, ey)) return true;
  const double mx = 0.5 * (sx + ex), my = 0.5 * (sy + ey);
  const double gx = std::max({x0 - mx, 0.0, mx - x1}), gy = std::max({y0 - my, 0.0, my - y1});
  return gx * gx + gy * gy <= (ex - sx) * (ex - sx) + (ey - sy) * (ey - sy);
}

// Every chain that reaches a random box is named, in ascending order; after chains are laid
// and deleted one by one, and after the nodes move.
TEST(ChainsNearBox, NameEveryChainThatReachesTheBox) {
  control().coord_system = kCoordCartesian;
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(0.0f, 0.1f);
  auto check = [&](const char* stage) {
    SCOPED_TRACE(stage);
    const NdchnTable& t = db().ndchn_table;
    int named = 0;
    for (int probe = 0; probe < 200; ++probe) {
      const float ax = u(rng), ay = u(rng), w = 0.02f * u(rng), h = 0.02f * u(rng);
      std::vector<std::int32_t> keys;
      chains_near_box(ax, ay, ax + w, ay + h, keys);
      ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
      for (int k = 1; k <= t.hwm; ++k) {
        if (!t.in_use(k) || !chain_reaches(k, ax, ay, ax + w, ay + h)) continue;
        ++named;
        EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), k)) << "chain " << k;
      }
    }
    EXPECT_GT(named, 0);
  };
  // Short and long chains, crossing each other (the store splits them).
  for (int i = 0; i < 12; ++i) {
    float x2 = 0.1f, y2 = 0.008f * static_cast<float>(i) + 0.003f;
    ndchn_line(0.0f, 0.008f * static_cast<float>(i), x2, y2, 12, 0.0f);
  }
  for (int i = 0; i < 12; ++i) {
    float x2 = 0.008f * static_cast<float>(i) + 0.004f, y2 = 0.1f;
    ndchn_line(0.008f * static_cast<float>(i) + 0.001f, 0.0f, x2, y2, 2, 0.0f);
  }
  check("laid");
  const std::uint64_t builds = mesh_index().chain_grid.builds;
  for (int k = 1; k <= db().ndchn_table.hwm; k += 3) {
    if (db().ndchn_table.in_use(k)) del_ndchn(k);
  }
  float x2 = 0.09f, y2 = 0.01f;
  ndchn_line(0.01f, 0.09f, x2, y2, 30, 0.0f);
  check("deleted and laid again");
  EXPECT_EQ(mesh_index().chain_grid.builds, builds);  // kept up to date, not built anew
  for (int k = 1; k <= db().nod_table.hwm; k += 2) {
    int key = k, bc, per, sv;
    float nx, ny, vr, vi;
    if (!db().nod_table.in_use(k)) continue;
    read_nod(2, key, 0, bc, per, sv, nx, ny, vr, vi);
    rewr_nod(key, 0, bc, per, sv, ny, nx, vr, vi);
  }
  check("nodes moved");
}

// A chain far beyond any model (a node at 1e27 m, as a runaway template value once laid it)
// is kept with the chains found everywhere instead of taking a grid cell for each cell it
// covers, which grew the index to gigabytes; the searches still name it.
TEST(ChainsNearBox, AChainFarBeyondTheModelTakesNoCellEach) {
  control().coord_system = kCoordCartesian;
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  float x2 = 0.1f, y2 = 0.0f;
  ndchn_line(0.0f, 0.0f, x2, y2, 5, 0.0f);
  const int far = test::add_chain(test::add_node(0.0f, 0.05f), test::add_node(1e27f, 0.05f));
  std::vector<std::int32_t> keys;
  chains_near_box(0.01f, 0.04f, 0.02f, 0.06f, keys);
  EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), far));
  std::size_t cells = 0;
  for (const auto& level : mesh_index().chain_grid.cells) cells += level.size();
  EXPECT_LT(cells, 100u);
}

}  // namespace
}  // namespace quelm::model
