// pre_models("nchn_rotate"): the node chains inside the script's polygon (millimetres) turned by
// m.rot_ndchn degrees without a question; a turn that makes chains cross is refused and the
// model stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 45-degree sector of the ring r = 20 .. 30 mm with a closed pocket (r = 23 .. 27, 15 .. 30
// degrees), meshed; the polygon holds the pocket and none of the sector's sides.
constexpr const char* kSectorWithPocket =
    "global_unit('mm')\n"
    "ndt(5)\n"
    "function arc(r, a1, a2) local x1, y1 = pd2c(r, a1) local x2, y2 = pd2c(r, a2)\n"
    "  nc_circle(x1, y1, x2, y2, 0) end\n"
    "function radial(r1, r2, a) local x1, y1 = pd2c(r1, a) local x2, y2 = pd2c(r2, a)\n"
    "  nc_line(x1, y1, x2, y2, 0) end\n"
    "radial(20, 30, 0) arc(30, 0, 45) radial(20, 30, 45) arc(20, 0, 45)\n"
    "radial(23, 27, 15) arc(27, 15, 30) radial(23, 27, 30) arc(23, 15, 30)\n"
    "create_mesh()\n"
    "m.numpolgpts = 4\n"
    "m.fcpx_mm1, m.fcpy_mm1 = pd2c(22, 12) m.fcpx_mm2, m.fcpy_mm2 = pd2c(28.5, 12)\n"
    "m.fcpx_mm3, m.fcpy_mm3 = pd2c(28.5, 33) m.fcpx_mm4, m.fcpy_mm4 = pd2c(22, 33)\n";

// Whether a node lies at (r, phi) (mm, degrees).
bool node_at(double r, double deg) {
  const double phi = deg * std::numbers::pi / 180.0;
  const double x = 1e-3 * r * std::cos(phi), y = 1e-3 * r * std::sin(phi);
  const model::NodTable& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::hypot(t.x[u] - x, t.y[u] - y) < 1e-8) return true;
  }
  return false;
}

class NchnRotateReader : public PreModelsFixture {};

TEST_F(NchnRotateReader, TurnsThePocketAndRefusesATurnAcrossTheSide) {
  ASSERT_EQ(run(kSectorWithPocket), "") << log();
  const int elements = model::get_numel();
  ASSERT_GT(elements, 10);
  ASSERT_TRUE(node_at(23, 15));

  // 20 degrees would take the pocket past the side at 45 degrees.
  ASSERT_EQ(run("m.rot_ndchn = 20"), "");
  EXPECT_NE(pre_models("nchn_rotate").find("Rotation not successful, overlapping node_chains !!"),
            std::string::npos);
  EXPECT_EQ(model::get_numel(), elements);
  EXPECT_TRUE(node_at(23, 15));

  ASSERT_EQ(run("m.rot_ndchn = 5"), "");
  EXPECT_EQ(pre_models("nchn_rotate"), "");
  EXPECT_TRUE(node_at(23, 20));
  EXPECT_TRUE(node_at(27, 35));
  EXPECT_FALSE(node_at(23, 15));
  // The sides of the sector stay.
  EXPECT_TRUE(node_at(20, 45));
  EXPECT_TRUE(node_at(30, 0));
  // The meshes bounded by the pocket are deleted: the model is meshed again by the script.
  EXPECT_LT(model::get_numel(), elements);
  ASSERT_EQ(run("create_mesh()"), "") << log();
  EXPECT_GT(model::get_numel(), 10);
}

}  // namespace
}  // namespace quelm::qsl::test
