// Whether an entity of a multi-position run lies inside a polygon, by its representative node.
#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multirun/entity_tests.h"
#include "../db_mesh.h"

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

}  // namespace entity_tests_test
}  // namespace quelm::calc
