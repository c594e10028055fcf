// The punching-zone table: the zone of each distance, the table kept by a smaller second
// computation, the release.
#include "model/materials/punch_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "base/program_state.h"

namespace quelm::model {
namespace punch_zones_test {

// Checks the punching-zone table by writing distances straight into the shared program state and
// reading them back through the key-based accessors. Each test allocates first, because this
// helper dereferences the table held in that state.
std::vector<float>& table() { return state().model.punch_zones->distance; }

TEST(PunchZones, ZoneOfEachDistanceWithTheBoundsInTheHigherZone) {
  struct Case {
    float distance;
    int zone;
  };
  const Case cases[] = {{0.0005f, 1},  {0.00099f, 1}, {0.001f, 2},   {0.00275f, 3},
                        {0.0045f, 4},  {9.0e9f, 4},   {1.0e12f, 4},
                        {std::numeric_limits<float>::quiet_NaN(), 4}};
  alloc_punch_dist(static_cast<int>(std::size(cases)));
  // Keys start at 1, so cases[0] goes to slot 1 and the eighth case to slot 8.
  for (std::size_t k = 0; k < std::size(cases); ++k) table()[k + 1] = cases[k].distance;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const int key = static_cast<int>(k) + 1;
    EXPECT_EQ(punch_zone_class(key), cases[k].zone) << cases[k].distance;
    // NaN never equals itself, so EXPECT_EQ would fail even on a correctly returned value.
    if (!std::isnan(cases[k].distance)) {
      EXPECT_EQ(get_punch_dist(key), cases[k].distance);
    }
  }
  EXPECT_EQ(punch_zone_class(static_cast<int>(std::size(cases)) + 1), 0) << "beyond the table";
  EXPECT_EQ(get_punch_dist(99), 0.0f);
}

TEST(PunchZones, SmallerSecondTableKeepsItsSizeAndReleaseLeavesNothing) {
  alloc_punch_dist(10);
  // Key 10 lies beyond the 4 entries requested next, and 0.002 is below zone 4, so a stale value
  // would show.
  table()[10] = 0.002f;
  alloc_punch_dist(4);
  EXPECT_EQ(get_punch_dist(10), 9.0e9f) << "the larger table is kept, reset to not iron";
  EXPECT_EQ(punch_zone_class(10), 4);
  free_punch_zones();
  EXPECT_EQ(punch_zone_class(1), 0);
  EXPECT_EQ(get_punch_dist(1), 0.0f);
  draw_punch_zones();  // nothing to draw, no failure
}

}  // namespace punch_zones_test
}  // namespace quelm::model
