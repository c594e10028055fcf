// The energy estimator of the adaptive refinement: each side compares the
// element with its own neighbour across that side.
#include "calc/magstat/error_estimators.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

// Triangle T = (0,0) (1,0) (0,1) cm with the congruent neighbour (1,0) (1,1)
// (0,1) across its second side and, across its third side, a neighbour listed
// clockwise (no energy of its own); the uniform field A = 0.5 y everywhere.
struct Patch {
  int t = 0, good = 0, inverted = 0;
  Patch() {
    const int se = add_se();
    const int a = add_node(0.0f, 0.0f), b = add_node(0.01f, 0.0f), c = add_node(0.0f, 0.01f);
    const int d = add_node(0.01f, 0.01f), e = add_node(-0.01f, 0.005f);
    t = add_element(1, se, {a, b, c});
    good = add_element(1, se, {b, d, c});
    inverted = add_element(1, se, {a, e, c});
    auto& nt = model::db().nod_table;
    for (int k : {a, b, c, d, e})
      nt.vp_re[static_cast<std::size_t>(k)] = 0.5f * nt.y[static_cast<std::size_t>(k)];
  }
};

TEST(EnergyEstimator, EachSideTakesOnlyItsOwnNeighboursEnergy) {
  control().coord_system = kCoordCartesian;
  const Patch p;
  float side[kMaxSides] = {};
  int count = 0;
  // The congruent neighbour first fills a side, then another element is
  // estimated: neither leaves its energy to a later side or element.
  delta_energy_ele(p.good, 0.0f, side, count);
  delta_energy_ele(p.t, 0.0f, side, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(side[0], 0.0f);  // no neighbour
  // The congruent neighbour in the same uniform field has the same energy.
  EXPECT_NEAR(side[1], 0.0f, 1e-6f);
  // The inverted neighbour counts as 0: the side carries the element's own
  // energy, which is B^2 / (2 mu0) times the area (B = 0.5 T, area 0.5 cm^2)
  // per unit length.
  const float own = 0.25f / (2.0f * 4e-7f * 3.14159265f) * 0.5e-4f;
  EXPECT_NEAR(side[2], own, 1e-3f * own);
}

}  // namespace
}  // namespace quelm::calc
