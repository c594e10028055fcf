// Defining and meshing the superelement around a point, and re-making an existing mesh.
#include "model/mesh/mesh_def_at_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"

namespace quelm::model {
namespace mesh_def_at_point_test {
namespace {

using test::chain_polygon;

std::vector<std::int32_t> elements_of(int se) {
  std::vector<std::int32_t> list;
  int key = se;
  get_se_ele(2, key, list);
  return list;
}

// The flag is 1 after a successful first meshing, 0 after the successful re-make below, and keeps
// its value when a re-make fails.
int mesh_complete() {
  return control().ctrl_word_block.integer(static_cast<std::size_t>(kWordMeshComplete));
}

class MeshDefAtPoint : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
  }
  // Runs one definition at (x, y) and keeps the results for the test: last_se holds the
  // superelement key, or 0 when none was made. The text starts as "old", so a call that leaves it
  // untouched shows up in tests that look at it. The kind is read and written back, and the flag
  // has to come back as 1 even when the status is an error.
  int mesh(float x, float y, int order, int& kind) {
    int flag = 0, se = 0, status = -1;
    text = "old";
    status = def_mesh_se_xy(x, y, order, flag, kind, 0, se, 0.3f, text).code;
    last_se = se;
    EXPECT_EQ(flag, 1);
    return status;
  }
  std::string text;
  int last_se = 0;
};

TEST_F(MeshDefAtPoint, KindFollowsTheOutlineAndTheOrder) {
  struct Case {
    bool square;
    int order, kind_in, kind_out;
  };
  // Kinds 1 and 2 go with order 1, kinds 3 and 4 with order 2. On the square a kind that fits the
  // order is kept, and one of the other order becomes the four-sided kind: 3 at order 1 gives 2, 1
  // at order 2 gives 4. The three-sided outline turns 2 into 1 and 4 into 3.
  const Case cases[] = {{true, 1, 3, 2}, {true, 1, 1, 1},  {true, 2, 1, 4},
                        {true, 2, 3, 3}, {false, 1, 2, 1}, {false, 2, 4, 3}};
  for (const Case& c : cases) {
    reset_state();
    // Run again after the reset, so that each case has the Cartesian system and ndchn_with_nodes
    // at 1 whatever the reset leaves.
    SetUp();
    if (c.square) {
      chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
    } else {
      chain_polygon({{0.0f, 0.0f}, {0.04f, 0.0f}, {0.01f, 0.02f}}, 3);
    }
    int kind = c.kind_in;
    // The point lies in both outlines: at y = 0.006 the triangle reaches from x = 0.003 to 0.031.
    ASSERT_EQ(mesh(0.012f, 0.006f, c.order, kind), 0) << text;
    EXPECT_EQ(kind, c.kind_out) << c.square << " " << c.order << " " << c.kind_in;
    ASSERT_NE(last_se, 0);
    EXPECT_FALSE(elements_of(last_se).empty());
    EXPECT_EQ(mesh_complete(), 1);
    EXPECT_EQ(mesh_settings().gleich_seit_dreieck, 0.0f);
  }
}

TEST_F(MeshDefAtPoint, RemakingKeepsValuesRecordAndSubregion) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
  int kind = 1;
  ASSERT_EQ(mesh(0.012f, 0.006f, 1, kind), 0);
  const int se = last_se;
  // Material, current and a subregion on the first mesh.
  SeFields f;
  int key = se;
  read_se(2, key, f);
  f.col = 5;
  f.mcv_typ = 2;
  f.curd_re = 3e6f;
  f.rlength = 0.8f;
  int sr = 0;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  add_se_to_sr(sr, se);
  // The record was read before the superelement joined the subregion, so the key is entered by
  // hand; otherwise rewr_se would write back the srkey read earlier.
  f.srkey = sr;
  rewr_se(se, f);
  for (std::int32_t e : elements_of(se)) {
    int ek = e, type, sekey;
    float r1, r2, m1, m2;
    read_ele_sign(2, ek, type, sekey, r1, r2, m1, m2);
    // Every old element gets the same four values, since the new elements are fewer and cannot be
    // paired with the old ones.
    rewr_ele(e, type, sekey, 0.001f, 0.002f, 0.9f, -0.4f);
  }
  const std::size_t before = elements_of(se).size();

  kind = 2;
  ASSERT_EQ(mesh(0.012f, 0.006f, 2, kind), 0) << text;
  EXPECT_EQ(last_se, se);
  EXPECT_EQ(kind, 4);
  const std::vector<std::int32_t> now = elements_of(se);
  EXPECT_EQ(now.size(), before / 2);  // quadrilaterals in place of the triangles
  for (std::int32_t e : now) {
    int ek = e, type, sekey;
    float r1, r2, m1, m2;
    read_ele_sign(2, ek, type, sekey, r1, r2, m1, m2);
    EXPECT_EQ(type, kEleQuad8);
    EXPECT_EQ(sekey, se);
    EXPECT_EQ(r1, 0.001f);
    EXPECT_EQ(r2, 0.002f);
    EXPECT_EQ(m1, 0.9f);
    EXPECT_EQ(m2, -0.4f);
  }
  SeFields g;
  key = se;
  read_se(2, key, g);
  EXPECT_EQ(g.col, 5);
  EXPECT_EQ(g.mcv_typ, 2);
  EXPECT_EQ(g.curd_re, 3e6f);
  EXPECT_EQ(g.rlength, 0.8f);
  EXPECT_EQ(g.srkey, sr);
  // The superelement is the only member of the subregion, which must neither vanish nor list it
  // twice.
  ASSERT_TRUE(db().sr_table.in_use(sr));
  std::vector<std::int32_t> members;
  key = sr;
  get_sr_se(2, key, members);
  EXPECT_EQ(members, std::vector<std::int32_t>{se});
  EXPECT_EQ(mesh_complete(), 0);
}

TEST_F(MeshDefAtPoint, PointOutsideEveryLoopGivesStatusTwo) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  int kind = 1;
  EXPECT_EQ(mesh(0.5f, 0.5f, 1, kind), 2);
  // This status comes without a message: the old text is cleared and nothing is put in its place.
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(last_se, 0);
  EXPECT_EQ(get_numse(), 0);
}

TEST_F(MeshDefAtPoint, FailedRemakeLeavesTheOldMesh) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
  int kind = 1;
  ASSERT_EQ(mesh(0.012f, 0.006f, 1, kind), 0);
  const int se = last_se;
  const std::vector<std::int32_t> old = elements_of(se);
  const int nodes = get_numnd();
  // No room for new elements.
  db().db_counters[NUMEL] = kMaxElements + 10;
  kind = 1;
  EXPECT_NE(mesh(0.012f, 0.006f, 1, kind), 0);
  EXPECT_FALSE(text.empty());  // the reason of the mesh generator
  EXPECT_EQ(get_numel(), kMaxElements + 10);
  EXPECT_EQ(elements_of(se), old);
  EXPECT_EQ(get_numnd(), nodes);
  int found = 0, status = 1;
  find_se_at_xy(0.012f, 0.006f, found, status);
  EXPECT_EQ(found, se);
  EXPECT_EQ(mesh_complete(), 1);
}

}  // namespace
}  // namespace mesh_def_at_point_test
}  // namespace quelm::model
