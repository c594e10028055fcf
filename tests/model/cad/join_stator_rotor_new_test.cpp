// The join of a stator and a rotor from the corners the templates recorded: the chains across
// the air gap and below the rotor, the bands meshed, and the refusals.
#include "model/cad/join_stator_rotor_new.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/ndchn_test_helpers.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace join_stator_rotor_new_test {

constexpr double kDeg = kPiD / 180.0;

struct Polar {
  double r_mm, deg;
  float x() const { return static_cast<float>(r_mm * 1e-3 * std::cos(deg * kDeg)); }
  float y() const { return static_cast<float>(r_mm * 1e-3 * std::sin(deg * kDeg)); }
};

// An arc of the part's contour over the 45-degree sector.
void arc(double r_mm) {
  float r1 = static_cast<float>(r_mm * 1e-3), phi1 = 0.0f, r2 = r1;
  float phi2 = static_cast<float>(45.0 * kDeg);
  ndchn_arc_center(r1, phi1, r2, phi2, 10, 0.0f);
}

class JoinStatorRotorNew : public test::TemplateFixture {
 protected:
  JoinStatorRotorNew() : test::TemplateFixture("join.I7") {}
  // The stator bore at 50.5 mm, the rotor surface at 50.3 mm, the rotor's inner circle at 15
  // mm and a yoke part's outer circle at 12 mm, with the corners the templates leave: each
  // pair's first corner at the end of the sector (45 degrees), its second at its start.
  void lay(bool with_yoke, bool rotor_meshed = true) {
    for (double r : {50.5, 50.3, 15.0, 12.0}) arc(r);
    // The rotor between 15 and 50.3 mm, meshed: with it the bands the join lays close one
    // boundary loop, on which the sides are paired.
    if (rotor_meshed) {
      for (double deg : {0.0, 45.0}) {
        float x2 = Polar{50.3, deg}.x(), y2 = Polar{50.3, deg}.y();
        ndchn_line(Polar{15.0, deg}.x(), Polar{15.0, deg}.y(), x2, y2, 12, 0.0f);
      }
      ASSERT_TRUE(mesh_se_at_point(Polar{30.0, 22.5}.x(), Polar{30.0, 22.5}.y()).ok());
    }
    AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    const auto put = [](CornerPoints<2>& c, double r, double end_deg, double start_deg) {
      c.set(1, Polar{r, end_deg}.x(), Polar{r, end_deg}.y());
      c.set(2, Polar{r, start_deg}.x(), Polar{r, start_deg}.y());
    };
    put(ag.ag_pair_stator, 50.5, 45.0, 0.0);
    put(ag.ag_pair_rotor, 50.3, 45.0, 0.0);
    put(ag.rotor_inner, 15.0, 45.0, 0.0);
    if (with_yoke) put(ag.yoke_outer, 12.0, 45.0, 0.0);
    // The side boundaries from the stator bore to the yoke (without it, the rotor's inner
    // circle), at the end and at the start.
    const double inner = with_yoke ? 12.0 : 15.0;
    const Polar far[] = {{50.5, 45.0}, {inner, 45.0}, {inner, 0.0}, {50.5, 0.0}};
    for (int i = 1; i <= 4; ++i) ag.set_far(i, far[i - 1].x(), far[i - 1].y());
  }
};

TEST_F(JoinStatorRotorNew, CornerSetJoinsTheAirGapAndTheYokeBand) {
  lay(true);
  state().base.machine->num_pol_pair = 0;
  int status = -3;
  std::string message;
  join_stator_rotor_new(status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(message, "");
  // Chains of 2 nodes across the gap on both sides.
  for (double deg : {0.0, 45.0}) {
    SCOPED_TRACE(deg);
    const int stator = test::node_at(Polar{50.5, deg}.x(), Polar{50.5, deg}.y());
    const int rotor = test::node_at(Polar{50.3, deg}.x(), Polar{50.3, deg}.y());
    ASSERT_GT(stator, 0);
    ASSERT_GT(rotor, 0);
    EXPECT_TRUE(test::joined(stator, rotor));
  }
  // The band meshed at 50.4 mm, 22.5 degrees, without material; the yoke band at 13.5 mm with
  // iron.
  const Polar middle{50.4, 22.5};
  EXPECT_NEAR(middle.x(), 0.0465635f, 1e-7f);
  EXPECT_NEAR(middle.y(), 0.0192872f, 1e-7f);
  const test::MeshRegion band = test::mesh_region_at(0.0465635f, 0.0192872f);
  EXPECT_GT(band.se, 0);
  EXPECT_FLOAT_EQ(band.reluc, 1.0f);
  const Polar band_below{13.5, 22.5};
  const test::MeshRegion yoke = test::mesh_region_at(band_below.x(), band_below.y());
  ASSERT_GT(yoke.se, 0);
  EXPECT_NEAR(yoke.reluc, 1e-3f, 1e-6f);
  // Five nodes across the yoke band: three inside it on the ray at 0 degrees.
  int inner = 0;
  for (const test::Xy& p : test::node_coords())
    if (std::fabs(p.y) < 1e-9f && p.x > 0.01201f && p.x < 0.01499f) ++inner;
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(state().base.machine->num_pol_pair, 0);
}

TEST_F(JoinStatorRotorNew, WithoutAYokePartOnlyTheAirGapIsJoined) {
  lay(false);
  int status = -3;
  std::string message;
  join_stator_rotor_new(status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_GT(test::mesh_region_at(0.0465635f, 0.0192872f).se, 0);
  const Polar yoke{13.5, 22.5};
  EXPECT_EQ(test::mesh_region_at(yoke.x(), yoke.y()).se, 0);
}

TEST_F(JoinStatorRotorNew, CornersAcrossZeroAreAlignedAndRefusalsBuildNothing) {
  // 359.9999 degrees and 0 count as aligned.
  lay(true);
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  ag.ag_pair_rotor.set(2, Polar{50.3, 359.9999}.x(), Polar{50.3, 359.9999}.y());
  int status = -3;
  std::string message;
  join_stator_rotor_new(status, message);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(message, "");
  const Polar below_zero{50.3, 359.9999};
  EXPECT_NEAR(join_corner_angle(below_zero.x(), below_zero.y()), 0.0, 1e-5);

  struct Case {
    const char* what;
    int pair;  // 1 stator, 2 rotor inner, 3 yoke, 0 a misaligned rotor corner (joined)
    double r_mm;
    const char* text;
    int status;
  };
  const Case cases[] = {
      {"a stator corner at the origin", 1, 0.0, kJoinCornerAtOrigin, 1},
      {"stator and rotor at one radius", 1, 50.3, kJoinAirgapNoDistance, 1},
      {"yoke and rotor at one radius", 3, 15.0, kJoinYokeNoDistance, 1},
      {"a misaligned rotor corner", 0, 50.3, kJoinAirgapNotAligned, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    lay(true);
    AirgapCorners& c = ndchn_state().tpl.airgap_corners;
    if (k.pair == 1) c.ag_pair_stator.set(2, Polar{k.r_mm, 0.0}.x(), Polar{k.r_mm, 0.0}.y());
    if (k.pair == 3) c.yoke_outer.set(2, Polar{k.r_mm, 0.0}.x(), Polar{k.r_mm, 0.0}.y());
    if (k.pair == 0) c.ag_pair_rotor.set(2, Polar{k.r_mm, 0.01}.x(), Polar{k.r_mm, 0.01}.y());
    const int chains = get_numnc(), rotor_elements = get_numel();
    status = -3;
    message.clear();
    join_stator_rotor_new(status, message);
    EXPECT_EQ(status, k.status);
    EXPECT_EQ(message, k.text);
    if (k.status == 1) {
      EXPECT_EQ(get_numnc(), chains);
      EXPECT_EQ(get_numel(), rotor_elements);
    } else {
      EXPECT_GT(get_numel(), rotor_elements);
    }
  }
}

// A join whose chains the node-chain table has no room for builds nothing and names the table
// as its message (the script's error), not the band mesh that failed after the refused chain.
TEST_F(JoinStatorRotorNew, AJoinTheChainTableHasNoRoomForNamesTheTable) {
  lay(true);
  // Chains between two nodes far from the parts fill the table up to one free record.
  const int a = test::add_node(-0.9f, -0.9f), b = test::add_node(-0.9f, -0.8f);
  while (get_numnc() < kMaxNodeChains - 1) test::add_chain(a, b);
  const int chains = get_numnc(), nodes = get_numnd(), elements = get_numel();
  int status = -3;
  std::string message;
  join_stator_rotor_new(status, message);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(message.starts_with("Model limit reached: node chains (80000 at most, "))
      << message;
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numel(), elements);
}

// Without the rotor (its sides and its mesh) the bands close no boundary loop across the parts: the pairing of
// the sides is refused, and the join says so instead of reporting success.
TEST_F(JoinStatorRotorNew, ASidePairingRefusedFailsTheJoin) {
  lay(true, false);
  int status = -3;
  std::string message;
  join_stator_rotor_new(status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, kBcondNotSet);
}

}  // namespace join_stator_rotor_new_test
}  // namespace quelm::model
