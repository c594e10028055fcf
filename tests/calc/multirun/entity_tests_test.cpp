// Whether an entity of a multi-position run lies inside a polygon, by its representative node.
#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multirun/entity_tests.h"
#include "../db_mesh.h"
#include "calc/grid_model.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace entity_tests_test {

TEST(EntityTests, AnEntityLiesInsideAPolygonByItsRepresentativeNode) {
  reset_state();
  control().coord_system = kCoordCartesian;
  // The square [0, 2]^2 in 2 x 2 cells of triangles: node 4 (index 4) is the centre (1, 1).
  const test::TestMesh mesh = test::make_square_mesh(1, 2, false);
  const test::DbMesh db = test::write_mesh(mesh, {}, 1, [](float, float) { return 0.0f; });
  const int centre = db.node_keys[4], corner = db.node_keys[0];
  // A polygon round the centre only, and one whose outline runs through the corner (0, 0).
  const std::vector<float> px{0.5f, 1.5f, 1.5f, 0.5f, 0.5f}, py{0.5f, 0.5f, 1.5f, 1.5f, 0.5f};
  const std::vector<float> qx{0.0f, 3.0f, 3.0f, 0.0f, 0.0f}, qy{0.0f, 0.0f, 3.0f, 3.0f, 0.0f};
  struct Case {
    int kind, key;
    bool around_centre;
    int result, inside, kind_after;
  };
  for (const Case c : {Case{0, centre, true, 0, 1, 0}, Case{0, corner, true, 1, 0, 0},
                       Case{0, corner, false, 1, 0, 0},  // on the outline is not inside
                       Case{9, centre, true, 0, 0, -1}, Case{-1, centre, true, 0, 0, -1},
                       Case{0, 0, true, 0, 0, -1}, Case{3, centre, true, 1, 0, 3},
                       Case{5, db.se, false, 1, 0, 5}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " key " << c.key);
    int kind = c.kind, inside = -5;
    const int r = ent_in_polygon(kind, c.key, c.around_centre ? px : qx,
                                 c.around_centre ? py : qy, inside);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(kind, c.kind_after);
  }
}

TEST(EntityTests, ThePickedRegionIsTheOutermostEntityAtThePoint) {
  reset_state();
  control().coord_system = kCoordCartesian;
  // Two cells of 10 mm: the left superelement in subregion "SR01" of winding "W001", the right
  // one alone with a current density of 2 A/mm².
  evals::test::Grid g;
  g.nx = 2;
  g.ny = 1;
  g.x1 = 0.02;
  g.y1 = 0.01;
  g.cell_se = [](int i, int) { return i; };
  const evals::test::GridModel grid = evals::test::make_grid(g);
  const int left = grid.se_keys[0], right = grid.se_keys[1];
  model::db().se_table.curd_re[static_cast<std::size_t>(right)] = 2e6f;
  int wb = 0, sr = 0;
  model::nxt_wbkey(wb);
  model::WbFields w;
  w.name = "W001";
  w.nturns = 12.0f;
  w.cur_re = 3.5f;
  model::writ_wb(wb, w);
  model::nxt_srkey(sr);
  model::SrFields s;
  s.name = "SR01";
  s.wbkey = wb;
  model::writ_sr(sr, s);
  model::add_se_to_sr(sr, left);
  model::db().se_table.srkey[static_cast<std::size_t>(left)] = static_cast<std::int16_t>(sr);
  model::add_sr_to_wb(wb, sr);

  const RegionPick winding = pick_region_at_point(0.004f, 0.002f, 0, 6);
  EXPECT_EQ(winding.error, 0);
  EXPECT_EQ(winding.kind, 7);
  EXPECT_EQ(winding.key, wb);
  EXPECT_EQ(winding.name, "W001");
  EXPECT_FLOAT_EQ(winding.turns, 12.0f);
  EXPECT_FLOAT_EQ(winding.value, 3.5f);
  // The lone superelement carries its current density times its area (1 cm²): 200 A.
  const RegionPick se = pick_region_at_point(0.016f, 0.002f, 0, 5);
  EXPECT_EQ(se.kind, 5);
  EXPECT_EQ(se.key, right);
  EXPECT_NEAR(se.value, 200.0f, 1e-3f);
  // One triangle of it: half of that.
  const RegionPick element = pick_region_at_point(0.016f, 0.002f, 0, 1);
  EXPECT_EQ(element.kind, 1);
  EXPECT_NEAR(element.value, 100.0f, 1e-3f);
  const RegionPick node = pick_region_at_point(0.01f, 0.01f, 0, 0);
  EXPECT_EQ(node.kind, 0);
  EXPECT_EQ(node.key, grid.node(1, 1));
  // The end key returns at once; a point off the mesh is reported.
  EXPECT_EQ(pick_region_at_point(0.004f, 0.002f, 46, 7).error, 1);
  testing::internal::CaptureStderr();
  const RegionPick off = pick_region_at_point(0.5f, 0.5f, 0, 7);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No mesh at pointer location"),
            std::string::npos);
  EXPECT_EQ(off.error, 1);
  EXPECT_EQ(off.kind, -1);
}

TEST(EntityTests, TheBoundaryTestNamesWhatIsMissing) {
  // A meshed square of 2 x 2 cells with its eight outer chains; the same code on every node of
  // its outline.
  struct Case {
    int code;
    float value;
    int error;
    const char* message;  // "" none
  };
  const Case cases[] = {
      {0, 0.0f, 1, "Red nodechains have no mesh on one side and no boundary-conditions"},
      {0, 0.0f, 1, " Boundary conditions not defined !!"},
      {2, 0.5f, 1, " Zero potentail not defined !!"},
      {1, 0.0f, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    reset_state();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = 2;
    g.ny = 2;
    const evals::test::GridModel grid = evals::test::make_grid(g);
    model::NodTable& t = model::db().nod_table;
    for (const auto& [ij, key] : grid.corner) {
      if (ij.first != 0 && ij.first != 2 && ij.second != 0 && ij.second != 2) continue;
      t.bc[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(c.code);
      t.vp_re[static_cast<std::size_t>(key)] = c.value;
    }
    int error = -1;
    testing::internal::CaptureStderr();
    check_bcond(error);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, c.error);
    if (*c.message != '\0') EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    else EXPECT_EQ(messages.find("!!"), std::string::npos) << messages;
  }
}

}  // namespace entity_tests_test
}  // namespace quelm::calc
