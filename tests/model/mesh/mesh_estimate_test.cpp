// The estimate of what meshing the unmeshed regions would add: equilateral triangles of the
// mean boundary piece over each region's area, an island taken off the region round it and
// counted as a region of its own.
#include "model/mesh/mesh_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/control_state.h"
#include "model/chains/ndchn_window.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model {
namespace mesh_estimate_test {

// Triangles of side h over the area a.
double triangles(double a, double h) { return a / (std::sqrt(3.0) / 4.0 * h * h); }

TEST(MeshEstimate, EachRegionCountsItsAreaOnceWhateverNetworkItsOutlineBelongsTo) {
  struct Case {
    const char* name;
    std::function<void()> build;
    int regions;
    double elements;
  } cases[] = {
      // The outline of a network runs round its own region: it is not an island in it.
      {"one square", [] { test::square_chains(0.0f, 0.0f, 0.1f, 11); }, 1,
       triangles(0.01, 0.01)},
      // A square of 40 mm inside one of 100 mm, both of 10 mm pieces: the ring and the island.
      {"an island", [] { test::square_in_square(); }, 2, triangles(0.01, 0.01)},
      // The island meshed: the ring alone is left.
      {"a meshed island",
       [] {
         test::square_in_square();
         int status = 0;
         status = mesh_se_at_point(0.05f, 0.05f).code;
         ASSERT_EQ(status, 0);
       },
       1, triangles(0.01 - 0.0016, 0.01)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    c.build();
    set_window_ndchn(1);
    const MeshEstimate e = estimate_unmeshed_mesh();
    EXPECT_EQ(e.unmeshed_regions, c.regions);
    EXPECT_NEAR(e.uniform_elements, c.elements, 1e-3 * c.elements);
  }
}

}  // namespace mesh_estimate_test
}  // namespace quelm::model
