// Scaling of a meshed range on the sector of the band fixture: the nodes strictly inside the
// range scale, in a polar model the angle about the lowest angle of a range that reaches below
// zero, and a scaling that turns the mesh over is undone with status 51.
#include "model/transform/range_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model {
namespace range_scale_test {

using Point = std::pair<double, double>;

std::map<int, Point> node_points() {
  std::map<int, Point> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k)) out[k] = {t.x[u], t.y[u]};
  }
  return out;
}

// A square about the origin that holds the whole model.
const std::vector<float> kAllX{-0.1f, 0.1f, 0.1f, -0.1f}, kAllY{-0.1f, -0.1f, 0.1f, 0.1f};

TEST(RangeScale, NodesInsideTheRangeScaleAndTheBorderStays) {
  struct Case {
    const char* name;
    int coord;
    double offset;  // angle of the sector's first side
    float f1, f2;
    double phi_ref;  // reference angle of the polar scaling (deg)
  };
  const Case cases[] = {
      {"factors 1 and 1", kCoordCartesian, 0.0, 1.0f, 1.0f, 0.0},
      {"cartesian, x by 1.2, y by 0.8", kCoordCartesian, 0.0, 1.2f, 0.8f, 0.0},
      {"polar, only positive angles: about 0", kCoordPolar, 10.0, 1.1f, 0.5f, 0.0},
      {"polar, below zero: about the lowest angle", kCoordPolar, -30.0, 1.0f, 0.5f, -30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    band_test::SectorSpec spec;
    spec.offset = c.offset;
    band_test::build_sector(spec);
    control().coord_system = c.coord;
    const std::map<int, Point> before = node_points();
    float result = 7.0f;
    int status = -1;
    scale_ndchn_mesh(4, kAllX, kAllY, c.f1, c.f2, result, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(result, 7.0f);
    test::expect_sound_mesh(test::check_whole_mesh().area, 1e-9);
    const NodTable& t = db().nod_table;
    for (const auto& [k, p] : before) {
      const auto u = static_cast<std::size_t>(k);
      double x = p.first * c.f1, y = p.second * c.f2;
      if (c.coord == kCoordPolar) {
        const double ref = band_test::rad(c.phi_ref);
        const double r = std::hypot(p.first, p.second) * c.f1;
        const double phi = ref + (std::atan2(p.second, p.first) - ref) * c.f2;
        x = r * std::cos(phi);
        y = r * std::sin(phi);
      }
      EXPECT_NEAR(t.x[u], x, 1e-7) << "node " << k;
      EXPECT_NEAR(t.y[u], y, 1e-7) << "node " << k;
    }
  }
}

TEST(RangeScale, NodesOnTheBorderOfTheRangeAreNotMoved) {
  // The second side of the sector lies on the y axis, the border of the range x >= 0.
  const band_test::SectorSpec spec;
  band_test::build_sector(spec);
  const std::map<int, Point> before = node_points();
  const std::vector<float> xs{0.0f, 0.1f, 0.1f, 0.0f}, ys{-0.1f, -0.1f, 0.1f, 0.1f};
  float result = 1.0f;
  int status = -1;
  scale_ndchn_mesh(4, xs, ys, 1.01f, 1.0f, result, status);
  ASSERT_EQ(status, 0);
  const NodTable& t = db().nod_table;
  int on_border = 0;
  for (const auto& [k, p] : before) {
    const auto u = static_cast<std::size_t>(k);
    if (p.first == 0.0) {
      ++on_border;
      EXPECT_EQ(t.x[u], 0.0f) << "node " << k;
    } else {
      EXPECT_NEAR(t.x[u], 1.01 * p.first, 1e-7) << "node " << k;
    }
  }
  EXPECT_GT(on_border, 4);
}

TEST(RangeScale, ANegativeFactorIsUndoneWithStatus51) {
  const band_test::SectorSpec spec;
  band_test::build_sector(spec);
  const test::ModelPrint before = test::model_print();
  float result = 3.0f;
  int status = 0;
  scale_ndchn_mesh(4, kAllX, kAllY, -1.0f, 1.0f, result, status);
  EXPECT_EQ(status, kScaleRefused);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(test::model_print(), before);
}

}  // namespace range_scale_test
}  // namespace quelm::model
