// The band of the fixture sector closed after the rotor turned, as the transformation of a
// meshed range has it closed: on the caller's cut table, which comes back in order (inner end
// first, outer ends at the corners), with the new boundary nodes paired by the periodic cut.
#include "model/airgap/rotation_reconnect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "model/airgap/band_fixture.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace band_test {
namespace rotation_reconnect_test {

double radius_of(int node) {
  const NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  return std::hypot(t.x[u], t.y[u]);
}

TEST(ReconnectAfterRotation, TheCallersCutTableComesBackInnerEndFirstAndTheBandClosed) {
  struct Case {
    const char* name;
    double turn;
    bool outer_first;  // the caller lists each cut's stator end in column 1
    bool second_order;
    int periodic_mode;
  };
  const Case cases[] = {
      {"turned, inner ends first", 15.0, false, false, 1},
      {"turned back, outer ends first", -10.0, true, false, 1},
      {"second order", 10.0, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SectorSpec spec;
    spec.second_order = c.second_order;
    const Sector s = build_sector(spec);
    const double area = total_area();
    BoundaryCuts a;
    a.first(1) = s.rotor_surface.front();
    a.second(1) = s.stator_surface.front();
    a.first(2) = s.rotor_surface.back();
    a.second(2) = s.stator_surface.back();
    if (c.outer_first) {
      std::swap(a.first(1), a.second(1));
      std::swap(a.first(2), a.second(2));
    }
    open_and_turn(s, s.cut_chains, c.turn);
    InteriorCuts b;
    const std::array<int, 2> chains{2, 2};
    int status = -7;
    float x = 0.0f, y = 0.0f;
    reconnect_after_rotation(a, 2, b, 0, 0.0f, 0.0f, c.periodic_mode, status, chains, {}, x, y);
    EXPECT_EQ(status, 5);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(radius_of(a.first(k)), spec.r1, 1e-7);
      EXPECT_NEAR(radius_of(a.second(k)), spec.r2, 1e-7);
    }
    test::expect_sound_mesh(area, 1e-8);
    // Every periodic node, old or new, points to a partner one sector on that points back.
    EXPECT_GT(check_periodic_pairs(spec.deg), 0);
  }
}

TEST(ReconnectAfterRotation, NothingIsDoneWithoutCuts) {
  const Sector s = build_sector(SectorSpec{});
  const test::ModelPrint before = test::model_print();
  BoundaryCuts a;
  InteriorCuts b;
  int status = -7;
  float x = 0.5f, y = 0.5f;
  reconnect_after_rotation(a, 0, b, 0, 0.0f, 0.0f, 1, status, {}, {}, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(test::model_print(), before);
  (void)s;
}

}  // namespace rotation_reconnect_test
}  // namespace band_test
}  // namespace quelm::model
