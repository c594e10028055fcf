/*
 * Drives lua_displace with a square polygon over a small grid and checks which nodes it selects,
 * what it keeps for later calls and how it refuses. The grids here have no joined air gap, so a
 * call that gets past the checks still ends in a failed move. The tests therefore read the stored
 * region, the outer-region flag and the join counts from the program state after the failure.
 */
#include "qsl/backends/lua_displace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/grid_mesh.h"
#include "model/mesh_model_helpers.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"

namespace quelm::qsl::lua_displace_test {
namespace {

// A 40 mm square meshed with 32 triangles, and a fence round its inner 3 x 3 nodes.
class Displace : public testing::Test {
 protected:
  std::vector<float> xs{0.005f, 0.035f, 0.035f, 0.005f};
  std::vector<float> ys{0.005f, 0.005f, 0.035f, 0.035f};
  int status = -1;
  std::string message;

  void SetUp() override { control().coord_system = kCoordCartesian; }
  void mesh() { model::test::make_grid(5, 5, 0.04f, 0.04f); }
  // With cmod 1 the passed polygon becomes the region, with 0 the kept one is used again; dsel 1
  // selects the inside and 0 the outside.
  void displace(int cmod, int dsel = 1) {
    lua_displace(xs, ys, 4, 0.001f, 0.0f, dsel, cmod, 1, 0.001f, status, message);
  }
};

// Takes at most 60 characters, as the unsigned count of blanks would wrap beyond that. The longest
// message below has exactly 60 and gets no blank.
std::string padded(const std::string& text) { return text + std::string(60 - text.size(), ' '); }

TEST_F(Displace, RefusalsAndTheirMessages) {
  struct Case {
    const char* what;
    bool meshed;
    int coord_system;
    int cmod;
    int status;
    const char* message;
  } cases[] = {
      {"no mesh", false, kCoordCartesian, 1, 1, "Nothing to move."},
      {"polar model", true, kCoordPolar, 1, 1,
       "Diplacement is permitted in cartesian coordinates only."},
      {"no region yet", true, kCoordCartesian, 0, 1,
       "There are no elements to move, check specification of region"},
      {"air gap not joined", true, kCoordCartesian, 1, model::kRotorNotConnected,
       "Displacement routine MMOVE_FE_MOD terminates with failure."},
  };
  for (const Case& c : cases) {
    // Without a fresh state the mesh of one case would reach the next, and "no region yet" could
    // find a region kept earlier.
    reset_state();
    if (c.meshed) mesh();
    control().coord_system = c.coord_system;
    displace(c.cmod);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(message, padded(c.message)) << c.what;
  }
}

TEST_F(Displace, APolarModelIsRefusedBeforeAnythingChanges) {
  mesh();
  control().coord_system = kCoordPolar;
  const model::test::ModelPrint before = model::test::model_print();
  const auto words = control().ctrl_word_block;
  // A new polygon and the outer side are requested, so any step taken ahead of the refusal would
  // show in the region or the sets.
  displace(1, 0);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(control().ctrl_word_block == words);
  EXPECT_TRUE(*state().qsl.displace_region == DisplaceRegion{});
  EXPECT_TRUE(model::move_region_sets() == model::MoveRegionSets{});
  EXPECT_TRUE(model::test::model_print() == before);
}

TEST_F(Displace, TheRegionIsKeptForTheNextCallWithoutPolygon) {
  mesh();
  const model::test::ModelPrint before = model::test::model_print();
  displace(1);
  const DisplaceRegion& region = *state().qsl.displace_region;
  ASSERT_EQ(region.points, 5);  // closed by the first point
  EXPECT_EQ(region.x[4], xs[0]);
  EXPECT_EQ(region.y[4], ys[0]);
  EXPECT_EQ(region.nodes, 9);  // the inner nodes of the grid
  EXPECT_GT(region.elements, 0);
  EXPECT_EQ(model::move_outer_region(), 0);
  // A second call without polygon moves the same region: it reaches the move, which fails.
  xs.assign(4, 0.0f);
  // With x all 0 the passed corners enclose no area, so the 9 nodes must come from the kept
  // polygon.
  displace(0);
  EXPECT_EQ(status, model::kRotorNotConnected);
  EXPECT_EQ(state().qsl.displace_region->nodes, 9);
  // A failed move leaves the model as it was.
  EXPECT_TRUE(model::test::model_print() == before);
}

TEST_F(Displace, TheOuterRegionMovesTheNodesOnAndOutsideThePolygon) {
  mesh();
  displace(1, 0);
  EXPECT_EQ(model::move_outer_region(), 1);
  EXPECT_EQ(state().qsl.displace_region->nodes, 25 - 9);
}

TEST_F(Displace, AtMostFiftyPolygonPointsAreTaken) {
  mesh();
  std::vector<float> px(60, 0.02f), py(60, 0.02f);
  lua_displace(px, py, 60, 0.001f, 0.0f, 1, 1, 1, 0.001f, status, message);
  // The closing point comes on top of the limit, just as four corners give 5 points.
  EXPECT_EQ(state().qsl.displace_region->points, kDisplaceMaxPoints + 1);
  EXPECT_EQ(status, 1);  // a polygon of one point holds nothing
}

TEST_F(Displace, ANewPolygonStartsTheJoinAfreshAndAKeptOneKeepsItsJoinState) {
  mesh();
  struct Case {
    int cmod;
    int se_count, boundary_count;
  } cases[] = {{1, 0, 0}, {0, 3, 2}};
  // The order matters: the second case reuses the polygon stored by the first, so the state is not
  // reset between them.
  for (const Case& c : cases) {
    model::AirgapCutSet& cuts = model::airgap_cut_state().paths[0];
    // Set anew for each case, because the call with a new polygon zeroes both counts.
    cuts.airgap_se_count = 3;
    cuts.boundary_count = 2;
    displace(c.cmod);
    EXPECT_EQ(cuts.airgap_se_count, c.se_count) << c.cmod;
    EXPECT_EQ(cuts.boundary_count, c.boundary_count) << c.cmod;
    // The region is selected along the polygon either way.
    EXPECT_EQ(state().qsl.displace_region->nodes, 9) << c.cmod;
  }
}

}  // namespace
}  // namespace quelm::qsl::lua_displace_test
