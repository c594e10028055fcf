// The rotor of a meshed sector as it stands before a turn, and the check that a turn moved
// every rotor node about the origin by the angle and left the mesh sound (no inverted element,
// no open edge inside, the area unchanged).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::test {

class TurnedRotorCheck {
 public:
  // The nodes within `rotor_radius` of the origin, and the area of the whole mesh.
  explicit TurnedRotorCheck(double rotor_radius) : area_(check_whole_mesh().area) {
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.in_use(k) && std::hypot(t.x[u], t.y[u]) < rotor_radius * 0.999)
        rotor_.push_back({static_cast<double>(k), t.x[u], t.y[u]});
    }
    EXPECT_FALSE(rotor_.empty());
  }

  void expect_turned_by(double deg) const {
    const MeshCheck m = check_whole_mesh();
    EXPECT_EQ(m.inverted, 0);
    EXPECT_EQ(m.open_inside, 0);
    EXPECT_NEAR(m.area, area_, 1e-7 * area_);
    const NodTable& t = db().nod_table;
    const double turned = deg * std::numbers::pi / 180.0;
    for (const auto& [key, x0, y0] : rotor_) {
      const auto u = static_cast<std::size_t>(key);
      const double r = std::hypot(x0, y0), phi = std::atan2(y0, x0) + turned;
      EXPECT_NEAR(t.x[u], r * std::cos(phi), 1e-7) << "node " << key;
      EXPECT_NEAR(t.y[u], r * std::sin(phi), 1e-7) << "node " << key;
    }
  }

 private:
  double area_;
  std::vector<std::array<double, 3>> rotor_;  // key, x, y
};

}  // namespace quelm::model::test
