/*
 * Runs the outer contour trace and the infinite layer on small models and checks the elements,
 * boundary conditions and messages they leave. The tests share the global state behind db(),
 * control(), grf_state() and mesh_settings(), so the order of set-up matters: chains first, then
 * the mesh, then the layer. After def_bcond_inf_layer, find_inf_layer_se supplies the key through
 * which the new elements are read. A true return does not prove that a layer exists: the r/z model
 * and the open contour also return true with nothing added, while a full element table gives
 * false.
 */
#include "model/regions/inf_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh_model_helpers.h"
#include "model/mesh/mesh_settings.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

// The square of side 0.1 m meshed, seen in a window of its own size.
void meshed_square(int nodes_per_side = 5) {
  // The count per side includes both corners, so the outline has 4 * (n - 1) chains: 16 for 5
  // nodes, 32 for 9.
  test::square_chains(0.0f, 0.0f, 0.1f, nodes_per_side);
  grf::grf_state().zoom_window = {0.0f, 0.1f, 0.0f, 0.1f};
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
}

std::vector<std::int32_t> layer_elements(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  return elements;
}

TEST(OuterContour, SquareRingRunsClockwiseFromTheCornerNearestTheFarPoint) {
  test::square_chains(0.0f, 0.0f, 0.1f, 3);
  std::vector<std::int32_t> chains;
  BoundaryRing ring;
  ASSERT_EQ(trace_outer_contour(100.0f, 100.0f, 0, chains, ring), 0);
  ASSERT_EQ(ring.size(), 8);
  EXPECT_EQ(chains.size(), 8u);
  EXPECT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
  // Every boundary node once; the upper right corner is on the ring.
  std::vector<std::int32_t> keys = ring.keys;
  // Sorting puts equal keys side by side for adjacent_find. It works on a copy because the ring
  // order is still needed below.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  EXPECT_NE(std::find(ring.keys.begin(), ring.keys.end(), test::node_at(0.1f, 0.1f)),
            ring.keys.end());
  // The chain list follows the ring in its direction: entry i ends at ring node i.
  const std::size_t n = ring.keys.size();
  // A positive entry is walked from start to end, a negative one from end to start. The index
  // wraps: for i = 0 and n = 8, (0 + 8 - 1) % 8 = 7, so the first chain leaves the last ring node.
  for (std::size_t i = 0; i < chains.size(); ++i) {
    int k = std::abs(chains[i]), s, e, m;
    read_ndchn(2, k, s, e, m);
    const int from = chains[i] > 0 ? s : e, to = chains[i] > 0 ? e : s;
    EXPECT_EQ(from, ring.keys[(i + n - 1) % n]);
    EXPECT_EQ(to, ring.keys[i]);
  }
}

TEST(OuterContour, NoChainsOrAnOpenContourGiveNothing) {
  std::vector<std::int32_t> chains;
  BoundaryRing ring;
  EXPECT_EQ(trace_outer_contour(100.0f, 100.0f, 0, chains, ring), 1);
  // The chains a-b and b-c never lead back to a, so there is a contour to follow but no ring to
  // close.
  const int a = test::add_node(0, 0), b = test::add_node(1, 0), c = test::add_node(1, 1);
  test::add_chain(a, b);
  test::add_chain(b, c);
  EXPECT_EQ(trace_outer_contour(100.0f, 100.0f, 0, chains, ring), 1);
  EXPECT_EQ(ring.size(), 0);
  EXPECT_TRUE(chains.empty());
}

TEST(InfiniteLayer, FillsTheContourWithNegatedTrianglesAndFixesTheLastInnerNode) {
  meshed_square();
  db().nod_table.bc[1] = 1;  // a condition that the layer replaces
  const int model_elements = get_numel();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(def_bcond_inf_layer());
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(" All other boundary condition deleted !"), std::string::npos);
  int se;
  ASSERT_TRUE(find_inf_layer_se(se));
  const std::vector<std::int32_t> elements = layer_elements(se);
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(get_numel(), model_elements + static_cast<int>(elements.size()));
  int fixed = 0;
  double area = 0.0;
  for (std::int32_t e : elements) {
    // Layer elements carry the negated SE key, which tells them apart from elements holding the
    // positive key.
    EXPECT_EQ(db().ele_table.sekey[static_cast<std::size_t>(e)], -se);
    int type;
    area += test::element_area(test::corners_of(e, type));
    EXPECT_EQ(type, 1);
  }
  // The layer covers the whole square once: 0.1 * 0.1 = 0.01. Gaps or overlaps would shift the
  // sum.
  EXPECT_NEAR(area, 0.01, 1e-8);
  const NodTable& t = db().nod_table;
  // Keys start at 1 and may have gaps up to hwm, so unused entries are skipped before bc is read.
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k) && t.bc[static_cast<std::size_t>(k)] == 1) ++fixed;
  }
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(t.bc[1], 0);
  std::vector<std::int32_t> boundary;
  int key = se;
  read_se_ndchn(2, key, boundary);
  EXPECT_EQ(boundary.size(), 16u);

  // A second call changes nothing.
  const int elements_now = get_numel(), se_now = get_numse();
  EXPECT_TRUE(def_bcond_inf_layer());
  EXPECT_EQ(get_numel(), elements_now);
  EXPECT_EQ(get_numse(), se_now);
}

TEST(InfiniteLayer, GeneratorFailurePutsTheModelBack) {
  quelm::test::ScratchDir dir;
  test::open_undo_file(dir);
  meshed_square(9);
  db().nod_table.bc[1] = 1;
  // Leaves too little room in the element table: the 32 contour nodes need at least 32 - 2 = 30
  // triangles, on top of the 69990 elements. The generator therefore fails after the layer has
  // started.
  while (get_numel() < 69990) {
    int key;
    nxt_ekey(key);
    writ_ele(key, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  }
  // Taken after the filling, so the filler elements belong to the state that must come back.
  const test::ModelPrint before = test::model_print();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(def_bcond_inf_layer());
  const std::string out = testing::internal::GetCapturedStderr();
  const auto generator = out.find("Limit of elements reached 2");
  const auto layer = out.find("Number of elements exceeds limit");
  EXPECT_NE(generator, std::string::npos);
  EXPECT_NE(layer, std::string::npos);
  EXPECT_LT(generator, layer);
  EXPECT_TRUE(test::model_print() == before);
  // The old condition survives too, so the deletion of conditions is taken back along with the
  // elements.
  EXPECT_EQ(db().nod_table.bc[1], 1);
  int se;
  EXPECT_FALSE(find_inf_layer_se(se));
}

TEST(InfiniteLayer, RzModelOnlyGetsTheMessage) {
  meshed_square();
  // Switched only after meshing, so just the layer call sees the r/z system.
  control().coord_system = kCoordRz;
  const int se = get_numse(), el = get_numel();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(def_bcond_inf_layer());
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("This type of boundary condition in r/z-co-system impossible"),
            std::string::npos);
  EXPECT_EQ(get_numse(), se);
  EXPECT_EQ(get_numel(), el);
}

TEST(InfiniteLayer, WithoutAContourNothingIsDeletedOrWritten) {
  const int a = test::add_node(0, 0), b = test::add_node(1, 0);
  test::add_chain(a, b);
  db().nod_table.bc[static_cast<std::size_t>(a)] = 1;
  // A single chain has no closed contour. The condition on node a must stay, so the contour has to
  // be known before any condition is deleted.
  EXPECT_TRUE(def_bcond_inf_layer());
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(a)], 1);
  EXPECT_TRUE(def_bcond_inf_layer());
  EXPECT_EQ(get_numse(), 0);
}

TEST(InfiniteLayer, SecondOrderModelGetsSecondOrderLayerElements) {
  control().coord_system = kCoordCartesian;
  meshed_square();
  std::string message;
  // The point is the middle of the square, which selects its only region for conversion before the
  // layer is built.
  ASSERT_EQ(se_to_second_order_at(0.05f, 0.05f, message), 0);
  ASSERT_TRUE(def_bcond_inf_layer());
  int se;
  ASSERT_TRUE(find_inf_layer_se(se));
  for (std::int32_t e : layer_elements(se)) {
    EXPECT_EQ(db().ele_table.type[static_cast<std::size_t>(e)], 3);
  }
}

TEST(InfiniteLayer, PairsTheLayerWhenSwitchedOnAndClearsTheSwitch) {
  meshed_square(9);
  mesh_settings().tri_pair_switch = 1;
  ASSERT_TRUE(def_bcond_inf_layer());
  int se;
  ASSERT_TRUE(find_inf_layer_se(se));
  int quads = 0;
  for (std::int32_t e : layer_elements(se)) {
    // The comparison adds 1 for each element of type 2. One pair is enough for the test, since how
    // many triangles pair up depends on the mesh.
    quads += db().ele_table.type[static_cast<std::size_t>(e)] == 2;
    EXPECT_EQ(db().ele_table.sekey[static_cast<std::size_t>(e)], -se);
  }
  EXPECT_GT(quads, 0);
  EXPECT_EQ(mesh_settings().tri_pair_switch, 0);
}

}  // namespace
}  // namespace quelm::model
