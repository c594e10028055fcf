#include "model/mesh/mesh_refine_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/ele_refine.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/db/db_snapshots.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"

namespace quelm::model {
namespace {

using test::check_whole_mesh;
using test::MeshCheck;
using test::se_at;

void expect_conforming(double area) {
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  EXPECT_NEAR(m.area, area, 1e-8);
}

// Fills the element table to 69950 elements, so that a refinement of level 3 of the inner
// square meets the limit halfway.
void fill_elements_near_limit() {
  while (get_numel() <= 69950) {
    int key;
    nxt_ekey(key);
    writ_ele(key, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  }
}

TEST(RegionRefinement, SuperelementRefinementKeepsTheMeshConformingWithItsNeighbour) {
  control().coord_system = kCoordCartesian;
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int inner = se_at(0.05f, 0.05f), frame = se_at(0.01f, 0.01f);
  int inner_count, frame_count;
  test::se_area(inner, &inner_count);
  test::se_area(frame, &frame_count);
  const int chains = get_numnc();
  std::vector<std::int32_t> elements;
  int success = 1;
  // Two bisections: the halves of the quadrilaterals are cut at their diagonal first, then at
  // the quadrilateral sides, the boundary chains among them.
  ASSERT_EQ(refine_region_mesh(0.05f, 0.05f, kRefineSuperelement, elements, success, 3), 0);
  EXPECT_EQ(success, 1);
  int count;
  test::se_area(inner, &count);
  EXPECT_EQ(count, 8 * inner_count);
  test::se_area(frame, &count);
  EXPECT_GT(count, frame_count);   // the frame's elements along the inner square follow
  EXPECT_GT(get_numnc(), chains);  // the shared chains are split at the new nodes
  expect_conforming(0.01);
  // Both boundaries are still closed loops of chains.
  std::vector<std::int32_t> nodes;
  EXPECT_GT(read_spel_nd(inner, nodes), 16);
  EXPECT_GT(read_spel_nd(frame, nodes), 56);
}

TEST(RegionRefinement, LevelOneRefinesNothing) {
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int elements_before = get_numel();
  std::vector<std::int32_t> elements;
  int success = 1;
  EXPECT_EQ(refine_region_mesh(0.01f, 0.01f, kRefineSuperelement, elements, success, 1), 0);
  EXPECT_EQ(get_numel(), elements_before);
  EXPECT_FALSE(elements.empty());
}

TEST(RegionRefinement, CallersListIsRefinedTwice) {
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  int se = se_at(0.01f, 0.01f);
  std::vector<std::int32_t> list;
  get_se_ele(2, se, list);
  list.resize(3);
  int success = 1;
  ASSERT_EQ(refine_region_mesh(0, 0, 0, list, success, 3), 0);
  EXPECT_GE(list.size(), 12u);  // the last pass's elements
  expect_conforming(0.01);
}

TEST(RegionRefinement, ArcChainsAreSplitOnTheirCircle) {
  control().coord_system = kCoordPolar;
  set_window_extent(-0.06f, -0.06f, 0.06f, 0.06f, 0);
  test::circle_chains(0.04f, 25);
  test::circle_chains(0.041f, 25);
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const double area = check_whole_mesh().area;
  std::vector<std::int32_t> elements;
  int success = 1;
  ASSERT_EQ(refine_region_mesh(0.0405f, 0.0f, kRefineSuperelement, elements, success, 2), 0);
  expect_conforming(area);
  // Every chain end node lies on one of the two circles.
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    float x, y;
    node_xy(std::abs(t.ncnod1[static_cast<std::size_t>(k)]), x, y);
    const float r = std::hypot(x, y);
    EXPECT_TRUE(std::fabs(r - 0.04f) < 1e-6f || std::fabs(r - 0.041f) < 1e-6f) << r;
  }
}

TEST(RegionRefinement, NothingAtThePointIsReported) {
  std::vector<std::int32_t> elements;
  int success = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(refine_region_mesh(0.5f, 0.5f, kRefineSuperelement, elements, success, 2), 0);
  EXPECT_EQ(refine_region_mesh(0.5f, 0.5f, kRefineSubregion, elements, success, 2), 0);
  EXPECT_EQ(refine_region_mesh(0.5f, 0.5f, kRefineWinding, elements, success, 2), 0);
  EXPECT_EQ(refine_region_mesh(0.5f, 0.5f, 0, elements, success, 2), 0);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("No Mesh at pointer location"), std::string::npos);
  EXPECT_NE(out.find(" Subregion not found!!"), std::string::npos);
  EXPECT_NE(out.find(" Windings  not found!!"), std::string::npos);
  EXPECT_NE(out.find("No mesh found to refine"), std::string::npos);
  EXPECT_EQ(success, 1);
}

TEST(RegionRefinement, ElementLimitRestoresTheModelAndReportsIt) {
  quelm::test::ScratchDir dir;
  test::open_undo_file(dir);
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  fill_elements_near_limit();
  const test::ModelPrint before = test::model_print();
  std::vector<std::int32_t> elements;
  int success = 1;
  testing::internal::CaptureStderr();
  // Level 3: the first pass already meets the limit with part of the region bisected.
  EXPECT_EQ(refine_region_mesh(0.05f, 0.05f, kRefineSuperelement, elements, success, 3),
            kRefineLimit);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(success, 0);
  // The refinement's own message, then the restore, then the status text.
  const auto own = out.find(" Maximum number of elements reached!");
  const auto restore = out.find("Refining not sucessful. Original mesh restored");
  const auto status_text = out.find("Maximum number of elements reached!", restore);
  EXPECT_NE(own, std::string::npos);
  EXPECT_NE(restore, std::string::npos);
  EXPECT_NE(status_text, std::string::npos);
  EXPECT_LT(own, restore);
  EXPECT_TRUE(test::model_print() == before);
}

// A refinement stopped by the element limit puts back the model it found whatever the
// temporary work buffer holds: none (no model file open), or a snapshot that could not be
// written over an older one, which a restore from the buffer would bring back in place of
// the mesh.
TEST(RegionRefinement, AFailedRefinementPutsTheMeshBackWithoutAnUndoCopy) {
  struct Case {
    const char* name;
    bool work_file;
    bool write_fails;
  };
  const Case cases[] = {{"no model file open", false, false},
                        {"the work buffer not written over an older one", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    quelm::test::ScratchDir dir;
    if (c.work_file) test::open_undo_file(dir);
    test::square_in_square();
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    fill_elements_near_limit();
    if (c.write_fails) {
      // The buffer holds the model of an earlier step (no mesh); writing it again fails.
      const std::unique_ptr<ModelDb> meshed = db().clone();
      db().assign(ModelDb{});
      ASSERT_EQ(db_snapshots().save_tmp(), 0);
      db().assign(*meshed);
      DbSnapshots failing = db_snapshots();
      failing.save_tmp = [] { return 3; };
      state().model.snapshots = std::make_unique<DbSnapshots>(failing);
    }
    const test::ModelPrint before = test::model_print();
    std::vector<std::int32_t> elements;
    int success = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(refine_region_mesh(0.05f, 0.05f, kRefineSuperelement, elements, success, 3),
              kRefineLimit);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(success, 0);
    EXPECT_NE(out.find("Refining not sucessful. Original mesh restored"), std::string::npos);
    EXPECT_TRUE(test::model_print() == before);
    EXPECT_EQ(check_whole_mesh().inverted, 0);
  }
}

// The refinement leaves the temporary work buffer to its caller: a menu's undo copy, taken at
// its first change, still brings back the model of then after refinements that succeeded.
TEST(RegionRefinement, TheCallersUndoCopyOutlastsTheRefinement) {
  quelm::test::ScratchDir dir;
  test::open_undo_file(dir);
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const test::ModelPrint meshed = test::model_print();
  ASSERT_EQ(db_snapshots().save_tmp(), 0);
  std::vector<std::int32_t> elements;
  int success = 1;
  ASSERT_EQ(refine_region_mesh(0.05f, 0.05f, kRefineSuperelement, elements, success, 2), 0);
  ASSERT_EQ(refine_region_mesh(0.01f, 0.01f, kRefineSuperelement, elements, success, 2), 0);
  ASSERT_FALSE(test::model_print() == meshed);
  ASSERT_EQ(db_snapshots().rest_tmp(), 0);
  EXPECT_TRUE(test::model_print() == meshed);
}

TEST(ElementRefinement, BoundaryEdgeGivesTwoTrianglesInnerEdgeFour) {
  // One triangle whose longest edge lies on the model boundary.
  const int se = test::add_se();
  const int a = test::add_node(0, 0), b = test::add_node(2, 0), c = test::add_node(1, 0.5f);
  const int t = test::add_element(1, se, {a, b, c});
  std::vector<std::int32_t> list{t}, levels{1};
  ASSERT_EQ(refine_ele_list(list, levels, 0), 0);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(levels, (std::vector<std::int32_t>{0, 0}));
  const int m = test::add_node(9, 9) - 1;  // the node made by the bisection
  float x, y;
  node_xy(m, x, y);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(m)], 0);

  // A neighbour below across the same long edge is bisected at the same node.
  quelm::reset_state();
  const int se2 = test::add_se();
  const int p = test::add_node(0, 0), q = test::add_node(2, 0), r = test::add_node(1, 0.5f),
            s = test::add_node(1, -0.5f);
  const int up = test::add_element(1, se2, {p, q, r});
  test::add_element(1, se2, {q, p, s});
  list = {up};
  levels = {1};
  ASSERT_EQ(refine_ele_list(list, levels, 0), 0);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(get_numel(), 4);
  EXPECT_EQ(get_numnd(), 5);
}

TEST(ElementRefinement, ConditionsOfNewBoundaryNodes) {
  struct Case {
    int cp, cq;
    float vp, vq;
    int code;
    float value;
  };
  const Case cases[] = {{1, 1, 0, 0, 1, 0}, {1, 2, 0, 1, 2, 0.5f}, {0, 2, 0, 1, 0, 0}};
  for (const Case& k : cases) {
    quelm::reset_state();
    const int se = test::add_se();
    const int a = test::add_node(0, 0), b = test::add_node(2, 0), c = test::add_node(1, 0.5f);
    db().nod_table.bc[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(k.cp);
    db().nod_table.bc[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(k.cq);
    db().nod_table.vp_re[static_cast<std::size_t>(a)] = k.vp;
    db().nod_table.vp_re[static_cast<std::size_t>(b)] = k.vq;
    std::vector<std::int32_t> list{test::add_element(1, se, {a, b, c})}, levels{1};
    ASSERT_EQ(refine_ele_list(list, levels, 0), 0);
    EXPECT_EQ(db().nod_table.bc[4], k.code) << k.cp << " " << k.cq;
    EXPECT_FLOAT_EQ(db().nod_table.vp_re[4], k.value);
  }
}

}  // namespace
}  // namespace quelm::model
