// The cage rotor ROTOR_KL_ASYN: one half slot pitch laid from the tables, meshed, mirrored and
// copied; its refusals, its corners and the bar area of a slot.
#include "model/cad/rotor_kl_asyn_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace rotor_kl_asyn_test {

struct KlCall {
  TplPar par{100, 30, 1, 0.5, 1, 1, 3, 4, 2, 4, 10, 3, 1, 3, 6, 2, 1.5, 1, 1, 0.5,
             3e7f, 5.7e7f, 5.7e7f, 5.7e7f, 5.7e7f, 5.7e7f, 1.0f, 0.95f};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{28, 1, 0};
  int ierr = -5;
  std::string msg;
  void run() { nodechain_rotor_kl_asyn(par, gpar, ipar, ierr, msg, 80); }
};

// Element area per superelement colour (m^2).
std::map<int, double> area_by_colour() {
  std::map<int, double> out;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type = 0;
    out[db().se_table.col[static_cast<std::size_t>(t.sekey[u])]] +=
        test::element_area(test::corners_of(k, type));
  }
  return out;
}

int superelements() {
  int n = 0;
  for (int k = 1; k <= db().se_table.hwm; ++k) n += db().se_table.in_use(k) ? 1 : 0;
  return n;
}

class RotorKlAsyn : public test::TemplateFixture {
 protected:
  RotorKlAsyn() : test::TemplateFixture("kl.I7") {}
};

TEST_F(RotorKlAsyn, ReferenceSlotMeshesElevenRegionsMirroredWithItsCorners) {
  KlCall c;
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  EXPECT_EQ(trimmed(c.msg), "");
  EXPECT_EQ(superelements(), 22);  // eleven regions, each mirrored
  const test::MeshRegion tooth = test::mesh_region_at(0.0382464f, 0.0017004f);
  EXPECT_GT(tooth.se, 0);
  EXPECT_EQ(db().se_table.col[static_cast<std::size_t>(tooth.se)], 4);
  EXPECT_NEAR(db().se_table.rlength[static_cast<std::size_t>(tooth.se)], 0.95f, 1e-6f);
  // One slot's bar (colour 12): trapezoids and quarter ellipses pi a b / 4 of the half slot, twice.
  const double half = 1.0 * 1.5 + kPiDouble * 1.0 * 0.5 / 4.0  // upper bar, outer half
                      + 1.0 * 2.0                               // upper bar, inner half
                      + 10.0 * 2.0                              // middle bar
                      + 1.0 * 2.0 - kPiDouble * 1.0 * 0.5 / 4.0  // first transition (narrows)
                      + 6.0 * (1.5 + 1.0) / 2.0                  // lower bar
                      + kPiDouble * 1.0 * 0.75 / 4.0;            // bar bottom
  const double bar = area_by_colour()[12] * 1e6;
  EXPECT_NEAR(bar, 2.0 * half, 0.005 * 2.0 * half);
  // The corners of the one pitch: air gap and inner circle on the tooth centre line at 0 and
  // at two half pitches.
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  EXPECT_NEAR(ag.ag_pair_rotor.x[1], 0.0505f, 1e-7f);
  EXPECT_NEAR(ag.ag_pair_rotor.y[1], 0.0f, 1e-7f);
  EXPECT_NEAR(ag.rotor_inner.x[1], 0.015f, 1e-7f);
  EXPECT_NEAR(ag.rotor_inner.y[1], 0.0f, 1e-7f);
  const double pitch = 2.0 * kPiD / 28.0;
  EXPECT_NEAR(ag.ag_pair_rotor.x[0], 0.0505 * std::cos(pitch), 1e-6);
  EXPECT_NEAR(ag.ag_pair_rotor.y[0], 0.0505 * std::sin(pitch), 1e-6);
  EXPECT_NEAR(ag.far_x(3), 0.015f, 1e-7f);
}

// A bar whose bottom rounding has no height (H72 = 0) or no width (BSTR62 = 0) ends flat at
// r6, the bottom width B62 wide: the rotor is built and meshed closed, the bar without its
// bottom cap (one region less per half slot), and not refused by a failed mirror or mesh.
TEST_F(RotorKlAsyn, AFlatBarBottomIsBuiltWithoutItsRounding) {
  struct Case {
    const char* what;
    float bstr62, h72;
  };
  const Case cases[] = {{"no height", 1.5f, 0.0f}, {"no width", 0.0f, 1.0f}};
  // The reference bar less its bottom cap, pi a b / 4 with a = BSTR62 / 2 and b = H72, twice.
  const double half = 1.0 * 1.5 + 1.0 * 2.0 + 10.0 * 2.0 + 1.0 * 2.0 + 6.0 * (1.5 + 1.0) / 2.0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    KlCall c;
    c.par[16] = k.bstr62;
    c.par[17] = k.h72;
    c.run();
    ASSERT_EQ(c.ierr, 0) << c.msg;
    EXPECT_EQ(superelements(), 20);
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ring = kPiDouble * (0.0505 * 0.0505 - 0.015 * 0.015) / 28.0;
    EXPECT_NEAR(m.area, ring, 1e-3 * ring);
    EXPECT_NEAR(area_by_colour()[12] * 1e6, 2.0 * half, 0.005 * 2.0 * half);
  }
}

TEST_F(RotorKlAsyn, CopiesAndTheReferenceAngleTurnTheWholeRotor) {
  KlCall c;
  c.ipar[1] = 3;
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  EXPECT_EQ(superelements(), 66);
  const double bar = area_by_colour()[12];
  const float x0 = ndchn_state().tpl.airgap_corners.ag_pair_rotor.x[0];
  const float y0 = ndchn_state().tpl.airgap_corners.ag_pair_rotor.y[0];
  fresh();
  KlCall turned;
  turned.ipar[1] = 3;
  turned.gpar[2] = 30.0f;
  turned.run();
  ASSERT_EQ(turned.ierr, 0) << turned.msg;
  EXPECT_NEAR(area_by_colour()[12], bar, 1e-3 * bar);
  const double a = 30.0 * kPiDouble / 180.0;
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  EXPECT_NEAR(ag.ag_pair_rotor.x[0], x0 * std::cos(a) - y0 * std::sin(a), 1e-6);
  EXPECT_NEAR(ag.ag_pair_rotor.y[0], x0 * std::sin(a) + y0 * std::cos(a), 1e-6);
  EXPECT_NEAR(ag.ag_pair_rotor.x[1], 0.0505 * std::cos(a), 1e-6);
  EXPECT_NEAR(ag.rotor_inner.y[1], 0.015 * std::sin(a), 1e-6);
  // The tooth point turned with it.
  const float tx = 0.0382464f, ty = 0.0017004f;
  const test::MeshRegion tooth = test::mesh_region_at(
      static_cast<float>(tx * std::cos(a) - ty * std::sin(a)),
      static_cast<float>(tx * std::sin(a) + ty * std::cos(a)));
  ASSERT_GT(tooth.se, 0);
  EXPECT_EQ(db().se_table.col[static_cast<std::size_t>(tooth.se)], 4);
}

TEST_F(RotorKlAsyn, RefusalsNameTheirReasonAndMeshNothing) {
  struct Case {
    const char* what;
    int index;  // par (1-based), 0: none
    float value;
    int slots;
    float angle;
    const char* text;
    bool chains_stay;  // a refused slot is left drawn, unmeshed
  };
  const Case cases[] = {
      {"lower bar beyond the tooth", 14, 8.1f, 28, 0.0f, "B52 oversized!", true},
      {"opening too wide and outside", 3, 20.0f, 28, 0.0f, "BS2 and/or HS2 oversized!", true},
      {"no teeth", 0, 0.0f, 0, 400.0f, "No theeth defined!", false},
      {"angle above 360", 0, 0.0f, 28, 360.01f, "Reference angle greater than 360 Deg.", false},
      {"zero node distance", 19, 0.0f, 28, 0.0f, "Rel. node distance m.nodedist = 0!", false},
      {"slot deeper than the rotor", 11, 60.0f, 28, 0.0f, "Geometry not possible! Check lenghts!",
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    KlCall c;
    if (k.index > 0) c.par[static_cast<std::size_t>(k.index - 1)] = k.value;
    c.ipar[0] = k.slots;
    c.gpar[2] = k.angle;
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.msg.size(), 80u);
    EXPECT_EQ(trimmed(c.msg), k.text);
    EXPECT_TRUE(said(k.text));
    EXPECT_EQ(get_numnc() > 0, k.chains_stay);
    EXPECT_EQ(superelements(), 0);
  }
  // Just inside the limits.
  struct Inside {
    int index;
    float value, angle;
  };
  for (const Inside& k : {Inside{14, 7.9f, 0.0f}, Inside{0, 0.0f, 360.0f}}) {
    fresh();
    KlCall c;
    if (k.index > 0) c.par[static_cast<std::size_t>(k.index - 1)] = k.value;
    c.gpar[2] = k.angle;
    c.run();
    EXPECT_EQ(c.ierr, 0) << c.msg;
  }
}

// A rotor whose chains the node table has no room for builds nothing and fails with the
// refusal as its message, the model as it was: told by the count the build reached, not by the
// model's put back (it said "79900 in use", "0 in use" in an empty model).
TEST_F(RotorKlAsyn, ARotorTheNodeTableHasNoRoomForFailsWithTheTableNamed) {
  test::fill_nodes(100, -0.19f, -0.19f);
  const int nodes = get_numnd();
  KlCall c;
  c.run();
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(trimmed(c.msg), "Model limit reached: nodes (80000 at most, 80000 reached)");
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(superelements(), 0);
}

TEST_F(RotorKlAsyn, ClosedSlotLeavesTheOpeningUnmeshed) {
  KlCall c;
  c.par[2] = 0.0f;  // bs2
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  EXPECT_EQ(superelements(), 20);
}

}  // namespace rotor_kl_asyn_test
}  // namespace quelm::model
