// The services of the join: the corners of plane loops and their nearest pairs, the magnet
// probe and its indicator words, the zero potential of full circles, the walk of the saved
// corners along their rays and the test whether the band is occupied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/airgap/airgap_fixture.h"
#include "model/airgap/airgap_magnet_probe.h"
#include "model/airgap/airgap_nearest_corners.h"
#include "model/airgap/airgap_ray_walk.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_scans.h"
#include "model/db_test_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::airgap_test {
namespace {

using Keys = std::vector<std::int32_t>;

// The nodes of a loop through the points, in the order given.
Keys loop_nodes(const std::vector<Xy>& pts) {
  Keys keys;
  for (const Xy& p : pts) keys.push_back(test::add_node(p.x, p.y));
  return keys;
}

// An axis-parallel rectangle with a middle node on each side, counter-clockwise (or clockwise).
Keys rectangle(float x0, float y0, float w, float h, bool ccw) {
  std::vector<Xy> pts{{x0, y0},         {x0 + w / 2, y0},     {x0 + w, y0},
                      {x0 + w, y0 + h / 2}, {x0 + w, y0 + h}, {x0 + w / 2, y0 + h},
                      {x0, y0 + h},     {x0, y0 + h / 2}};
  if (!ccw) std::reverse(pts.begin(), pts.end());
  return loop_nodes(pts);
}

TEST(LoopTurnCorners, SharpTurnsAndSpikesAreCornersStraightRunsAreNot) {
  struct Case {
    const char* name;
    std::vector<Xy> pts;
    Keys::size_type corners;
  } cases[] = {
      {"square ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
      {"square cw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0},          // t = 270 everywhere
      {"straight run", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 4},  // (1, 0) is no corner
      // The path turns back at (2, 0), a corner (t near 0); (1, 0.001) turns the other way.
      {"spike", {{0, 0}, {2, 0}, {1, 0.001f}, {1, 1}, {0, 1}}, 4},
  };
  for (const Case& c : cases) {
    reset_state();
    const Keys loop = loop_nodes(c.pts);
    const Keys corners = loop_turn_corners(loop, static_cast<int>(loop.size()), 40);
    EXPECT_EQ(corners.size(), c.corners) << c.name;
    if (std::string(c.name) == "spike") {
      EXPECT_NE(std::find(corners.begin(), corners.end(), loop[1]), corners.end());
    }
  }
}

TEST(NearestCorners, TwoRectanglesSideBySideAreJoinedAtTheirFacingCorners) {
  control().coord_system = kCoordCartesian;
  const Keys a = rectangle(0.0f, 0.0f, 0.1f, 0.05f, true);
  const Keys b = rectangle(0.12f, 0.0f, 0.1f, 0.05f, true);
  std::string msg;
  int error = -1;
  join_nearest_corners(a, static_cast<int>(a.size()), b, static_cast<int>(b.size()), msg, error, 60);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(msg, blank_pad("NODECHAINS FOUND", 60));
  EXPECT_EQ(get_numnc(), 2);
  // (0.1, 0) with (0.12, 0), (0.1, 0.05) with (0.12, 0.05).
  EXPECT_NE(ndchn_between_nodes(a[2], b[0]), 0);
  EXPECT_NE(ndchn_between_nodes(a[4], b[6]), 0);
}

TEST(NearestCorners, AClockwiseLoopHasNoFourCornersAndNothingIsJoined) {
  const Keys a = rectangle(0.0f, 0.0f, 0.1f, 0.05f, true);
  const Keys b = rectangle(0.12f, 0.0f, 0.1f, 0.05f, false);
  std::string msg;
  int error = 0;
  join_nearest_corners(a, static_cast<int>(a.size()), b, static_cast<int>(b.size()), msg, error, 20);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(msg, blank_pad(" not 4 corners ", 20));
  EXPECT_EQ(get_numnc(), 0);
}

// A meshed square away from the axis at about 170 degrees, every element magnetised (mx, my),
// the first element in table order (mx0, my0).
void magnetised_square(float mx0, float my0, float mx, float my) {
  control().coord_system = kCoordCartesian;
  control().ndchn_with_nodes = 1;
  control().mesh_order_setting = 1;
  set_window_extent(-0.11f, 0.0f, -0.07f, 0.04f, 0);
  test::square_chains(-0.1f, 0.01f, 0.02f, 3);
  int status = 0;
  status = mesh_se_at_point(-0.09f, 0.02f).code;
  ASSERT_EQ(status, 0);
  const EleTable& t = db().ele_table;
  bool first = true;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    EleFields f;
    read_ele_sign(2, key, f);
    f.mag_1 = first ? mx0 : mx;
    f.mag_2 = first ? my0 : my;
    first = false;
    rewr_ele(k, f);
  }
}

TEST(FirstMagnet, TheFirstMagnetisedElementSetsTheIndicatorWords) {
  struct Case {
    const char* name;
    float mx0, my0, mx, my;
    int found, found_word;
    float m2_min, m2_max;
  } cases[] = {
      // No magnet: the words keep their start values.
      {"none", 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 1e20f, 0.0f},
      // Pointing towards the centre's direction outward (angle pi against about 3 rad): one
      // polarity.
      {"outward", -0.5f, 0.0f, 1.0f, 0.0f, 1, 1, 0.25f, 0.25f},
      // Pointing along +x, about -3 rad from the centre's direction: spread beyond 0.6 pi.
      {"against", 0.5f, 0.0f, -1.0f, 0.0f, 1, 2, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    magnetised_square(c.mx0, c.my0, c.mx, c.my);
    int found = -1;
    find_first_magnet(found);
    const CtrlWordBlock& w = control().ctrl_word_block;
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(w.integer(kWordMagnets), c.found_word);
    EXPECT_EQ(w.integer(kWordMagnetCurves), 1);
    EXPECT_FLOAT_EQ(w.real(kWordMinMag), c.m2_min);
    EXPECT_FLOAT_EQ(w.real(kWordMaxMag), c.m2_max);
  }
}

TEST(FirstMagnet, AMagnetWithACurveGivesKindTwo) {
  magnetised_square(0.5f, 0.0f, 0.5f, 0.0f);
  SeTable& st = db().se_table;
  for (int k = 1; k <= st.hwm; ++k)
    if (st.in_use(k)) st.mcv_typ[static_cast<std::size_t>(k)] = 1;
  int found = 0;
  find_first_magnet(found);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMagnetCurves), 2);
}

TEST_F(AirgapModel, ZeroPotentialGoesOnTheOuterAndTheInnerCircle) {
  meshed_ring(kStatorIn, kStatorOut, 9);
  set_window_ndchn(1);
  static_cast<void>(set_vpo_outer_inner());
  for (float phi : {0.0f, 1.0f, 2.5f, 4.0f}) {
    EXPECT_EQ(code_at(at_polar(kStatorOut, phi)), 1) << phi;
    EXPECT_EQ(code_at(at_polar(kStatorIn, phi)), 1) << phi;
  }
}

TEST_F(AirgapModel, WithoutElementsNoCircleGetsZeroPotential) {
  circle_of(kStatorOut, 9);
  set_window_ndchn(1);
  static_cast<void>(set_vpo_outer_inner());
  EXPECT_EQ(code_at(at_polar(kStatorOut, 1.0f)), 0);
}

TEST_F(AirgapModel, SavedCornersWalkAlongTheirRaysToTheGap) {
  build_sectors();
  struct Case {
    const char* name;
    float stator_r, rotor_r;  // radius of the saved corners
    int error;
    float outer_r, inner_r;   // radius of the walked corners
  } cases[] = {
      // Saved at the far ends of the sides: walked to the bore and to the rotor's surface.
      {"far ends", kStatorOut, kRotorIn, 0, kStatorIn, kRotorOut},
      // Saved at the gap already: nothing further on the rays, kept, error 1.
      {"at the gap", kStatorIn, kRotorOut, 1, kStatorIn, kRotorOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    const Xy s_end = at_polar(c.stator_r, kEighth), s_start = at_polar(c.stator_r, 0.0f);
    const Xy r_end = at_polar(c.rotor_r, kEighth), r_start = at_polar(c.rotor_r, 0.0f);
    ag.ag_pair_stator.set(1, s_end.x, s_end.y);
    ag.ag_pair_stator.set(2, s_start.x, s_start.y);
    ag.ag_pair_rotor.set(1, r_end.x, r_end.y);
    ag.ag_pair_rotor.set(2, r_start.x, r_start.y);
    float o1x, o1y, i1x, i1y, o2x, o2y, i2x, i2y;
    int error = -1;
    walk_airgap_corners(o1x, o1y, i1x, i1y, o2x, o2y, i2x, i2y, error);
    EXPECT_EQ(error, c.error);
    const Xy o1 = at_polar(c.outer_r, kEighth), o2 = at_polar(c.outer_r, 0.0f);
    const Xy i1 = at_polar(c.inner_r, kEighth), i2 = at_polar(c.inner_r, 0.0f);
    EXPECT_NEAR(o1x, o1.x, 1e-6f);
    EXPECT_NEAR(o1y, o1.y, 1e-6f);
    EXPECT_NEAR(o2x, o2.x, 1e-6f);
    EXPECT_NEAR(o2y, o2.y, 1e-6f);
    EXPECT_NEAR(i1x, i1.x, 1e-6f);
    EXPECT_NEAR(i1y, i1.y, 1e-6f);
    EXPECT_NEAR(i2x, i2.x, 1e-6f);
    EXPECT_NEAR(i2y, i2.y, 1e-6f);
  }
}

TEST_F(AirgapModel, OneStepOnTheRayNeedsADirection) {
  build_sectors();
  struct Case {
    int direction, status;
    float next_r;
  } cases[] = {{-1, kRayNodeFound, kStatorIn}, {1, kRayNoNode, 0.0f}, {0, kRayBadDirection, 0.0f}};
  for (const Case& c : cases) {
    Xy p = at_polar(0.06f, 0.0f);  // the second node of the stator's side at 0
    float nx = 0.0f, ny = 0.0f;
    int status = 9;
    // Outward from the outermost node of the side: nothing further.
    if (c.direction == 1) p = at_polar(kStatorOut, 0.0f);
    next_node_on_ray(c.direction, p.x, p.y, nx, ny, status);
    EXPECT_EQ(status, c.status) << c.direction;
    if (c.status == kRayNodeFound) {
      EXPECT_NEAR(nx, c.next_r, 1e-6f);
    }
  }
}

TEST_F(AirgapModel, TheBandCountsAsOccupiedWhenElementsReachIntoIt) {
  build_sectors();
  struct Case {
    const char* name;
    float rotor_r;
    int flag;
  } cases[] = {
      {"band free", kRotorOut, 0},
      // The rotor corners at its inner circle: the rotor's elements lie in the "band".
      {"band occupied", kRotorIn, 1},
      {"equal radii", kStatorIn, 0},
  };
  for (const Case& c : cases) {
    AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    const Xy r_end = at_polar(c.rotor_r, kEighth);
    ag.ag_pair_rotor.set(1, r_end.x, r_end.y);
    int flag = -1;
    airgap_band_meshed(flag);
    EXPECT_EQ(flag, c.flag) << c.name;
  }
}

}  // namespace
}  // namespace quelm::model::airgap_test
