// The join by the search of the two boundary loops, which the join falls back on when the
// templates saved no corners: the facing corners of a stator sector and a rotor sector are
// joined, the band meshed, and the side condition follows the poles of the machine.
#include "model/airgap/airgap_corner_connect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/text_helpers.h"
#include "model/airgap/airgap_fixture.h"
#include "model/airgap/airgap_join.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::airgap_test {
namespace {

TEST_F(AirgapModel, WithoutSavedCornersTheLoopsAreSearchedAndTheFacingCornersJoined) {
  struct Case {
    const char* name;
    int npols_gen, num_pol_pair;
    int kind;  // 0: zero potential on the outer and inner circle, -1: no condition at all
  } cases[] = {
      {"even poles", 2, 4, 4},
      {"odd poles", 3, 4, 3},
      {"all poles of a machine without poles", 0, 0, 0},
      {"poles unknown in the model", 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    meshed_ring_sector(kRotorIn, kRotorOut, kEighth, 4, 6);
    meshed_ring_sector(kStatorIn, kStatorOut, kEighth, 4, 6);
    set_window_ndchn(1);
    MachineParam& mp = *state().base.machine;
    mp.npols_gen = c.npols_gen;
    mp.num_pol_pair = c.num_pol_pair;
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60);
    EXPECT_EQ(get_numse(), 3);
    const test::MeshCheck m = test::check_whole_mesh();
    EXPECT_EQ(m.inverted, 0);
    EXPECT_EQ(m.open_inside, 0);
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.airgap_join_pending, 0);
    EXPECT_EQ(control().coord_system, kCoordPolar);
    if (c.kind > 0) {
      EXPECT_EQ(status, 0) << msg;
      EXPECT_EQ(tpl.bcond_defined_flag, 1);
      for (float r : {0.03f, 0.06f}) EXPECT_TRUE(sides_paired(r, c.kind)) << r;
      // The ends of the periodic segments: stator's outer corners and rotor's inner ones.
      const AirgapCorners& ag = tpl.airgap_corners;
      EXPECT_NEAR(std::hypot(ag.far_x(1), ag.far_y(1)), kStatorOut, 1e-6f);
      EXPECT_NEAR(std::hypot(ag.far_x(2), ag.far_y(2)), kRotorIn, 1e-6f);
      EXPECT_NEAR(std::hypot(ag.far_x(3), ag.far_y(3)), kRotorIn, 1e-6f);
      EXPECT_NEAR(std::hypot(ag.far_x(4), ag.far_y(4)), kStatorOut, 1e-6f);
    } else if (c.kind == 0) {
      EXPECT_EQ(status, 0) << msg;
      EXPECT_EQ(tpl.bcond_defined_flag, 1);
      EXPECT_EQ(code_at(at_polar(kStatorOut, 0.4f)), 1);
      EXPECT_EQ(code_at(at_polar(kRotorIn, 0.4f)), 1);
    } else {
      EXPECT_EQ(tpl.bcond_defined_flag, 0);
      EXPECT_EQ(code_at(at_polar(0.06f, 0.0f)), 0);
      EXPECT_EQ(code_at(at_polar(0.06f, kEighth)), 0);
    }
  }
}

TEST_F(AirgapModel, SearchJoinRefusesCornersThatDoNotFaceEachOther) {
  // The rotor sector turned by 60 degrees: its corners lie more than 2 pi / 7 away.
  meshed_ring_sector(kStatorIn, kStatorOut, kEighth, 4, 6);
  const float turn = 1.05f;
  {
    float a = kRotorIn, b = kRotorOut;
    Xy p = at_polar(a, turn), q = at_polar(b, turn);
    ndchn_line(p.x, p.y, q.x, q.y, 4, 0.0f);
    float r1 = b, p1 = turn, r2 = b, p2 = turn + kEighth;
    ndchn_arc_center(r1, p1, r2, p2, 6, 0.0f);
    p = at_polar(a, turn + kEighth), q = at_polar(b, turn + kEighth);
    ndchn_line(p.x, p.y, q.x, q.y, 4, 0.0f);
    r1 = a, p1 = turn, r2 = a, p2 = turn + kEighth;
    ndchn_arc_center(r1, p1, r2, p2, 6, 0.0f);
    const Xy mpt = at_polar(0.5f * (a + b), turn + 0.5f * kEighth);
    int status = 0;
    status = mesh_se_at_point(mpt.x, mpt.y).code;
    ASSERT_EQ(status, 0);
  }
  set_window_ndchn(1);
  const int chains = get_numnc();
  std::string msg;
  int status = 0;
  join_airgap_models(msg, status, 60);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg, blank_pad(kTextCornersNotAligned, 60));
  EXPECT_EQ(ndchn_state().tpl.airgap_join_pending, 1);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(get_numse(), 2);
}

// The band between the parts joined by the search, whatever it holds: a sector, a full ring
// whose band is empty, one whose band is split by a drawn middle circle (the line of a sliding
// band) and one whose band holds a small region of its own, round a hollow rotor ring or a
// solid rotor disc. Every region between rotor and stator is meshed: the mesh covers the rotor,
// the band and the stator (the polygons of their arcs), no node is left without an element,
// and the hollow centre of a rotor ring stays empty.
TEST_F(AirgapModel, TheSearchJoinMeshesTheWholeBandWhateverItHolds) {
  constexpr float kRing = 0.04f;  // the rotor's outer radius in a full ring (band 40 to 50 mm)
  constexpr int kHalf = 9;        // nodes of a half circle: 16 sides a circle
  enum class Band { kSector, kEmpty, kMiddleCircle, kRegion };
  struct Case {
    const char* name;
    Band band;
    bool hollow;  // the rotor a ring from kRotorIn, else a disc
  } cases[] = {
      {"sector", Band::kSector, true},
      {"full ring", Band::kEmpty, true},
      {"full ring split by a middle circle", Band::kMiddleCircle, true},
      {"full ring holding a region", Band::kRegion, true},
      {"solid rotor", Band::kEmpty, false},
      {"solid rotor, band split by a middle circle", Band::kMiddleCircle, false},
      {"solid rotor, band holding a region", Band::kRegion, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    MachineParam& mp = *state().base.machine;
    double whole = 0.0;
    if (c.band == Band::kSector) {
      meshed_ring_sector(kRotorIn, kRotorOut, kEighth, 4, 6);
      meshed_ring_sector(kStatorIn, kStatorOut, kEighth, 4, 6);
      mp.npols_gen = 2;
      mp.num_pol_pair = 4;
      // Five sides on each arc.
      whole = 0.5 * 5.0 * std::sin(kEighth / 5.0) *
              (static_cast<double>(kStatorOut) * kStatorOut - static_cast<double>(kRotorIn) * kRotorIn);
    } else {
      ASSERT_NO_FATAL_FAILURE(rotor_and_stator(c.hollow, kRing, kHalf));
      if (c.band == Band::kMiddleCircle) circle_of(0.5f * (kRing + kStatorIn), kHalf);
      if (c.band == Band::kRegion) square_in_band(2.0f);
      mp.npols_gen = 4;
      mp.num_pol_pair = 2;
      whole = test::polygon_area(kStatorOut, 2 * (kHalf - 1)) -
              (c.hollow ? test::polygon_area(kRotorIn, 2 * (kHalf - 1)) : 0.0);
    }
    set_window_ndchn(1);
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60);
    EXPECT_EQ(status, 0) << msg;
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, whole, 1e-6 * whole);
    EXPECT_EQ(nodes_without_element(), 0);
    if (c.hollow) {
      int element = 0, found = 0;
      find_ele_at_xy(0.0f, 0.0f, element, found);
      EXPECT_EQ(element, 0) << "the centre is filled";
    }
  }
}

}  // namespace
}  // namespace quelm::model::airgap_test
