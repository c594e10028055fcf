// The sample surface-magnet rotor cad_muster1: the node counts of its pole pitch, the yoke and
// the magnets of alternating polarity, the copies, the turn by the reference angle and the
// closing message.
#include "model/cad/cad_muster1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/magnet_defaults.h"
#include "model/ndchn_test_helpers.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace cad_muster1_test {

constexpr double kDeg = kPiD / 180.0;

// 2p 8, RA 40, RI 20, HM 3, g 0.6, parallel magnets, nd 1, with the air-gap layers.
struct Muster1Call {
  TplPar par{40, 20, 3, 1, 1, 0.6f, 1};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 2, 0};
  int ierr = -5;
  std::string msg;
  void run() { nodechain_cad_muster1(par, gpar, ipar, ierr, msg); }
};

// The nodes of the chains (not the inner nodes of the mesh).
std::vector<test::Xy> chain_nodes() {
  std::set<int> keys;
  for (const test::Chain& c : test::chains()) {
    keys.insert(std::abs(c.start));
    keys.insert(std::abs(c.end));
  }
  std::vector<test::Xy> out;
  for (int k : keys) {
    const auto u = static_cast<std::size_t>(k);
    out.push_back({db().nod_table.x[u], db().nod_table.y[u]});
  }
  return out;
}

// Chain nodes on the arc of radius r (mm) from 0 to the angle (degrees).
int on_arc(double r_mm, double to_deg) {
  int n = 0;
  for (const test::Xy& p : chain_nodes()) {
    const double r = std::hypot(p.x, p.y), phi = std::atan2(p.y, p.x);
    if (std::fabs(r - r_mm * 1e-3) < 2e-7 && phi > -1e-5 && phi < to_deg * kDeg + 1e-5) ++n;
  }
  return n;
}

// Chain nodes on the ray at angle 0 from r1 to r2 (mm).
int on_ray(double r1_mm, double r2_mm) {
  int n = 0;
  for (const test::Xy& p : chain_nodes()) {
    if (std::fabs(p.y) < 1e-7f && p.x > r1_mm * 1e-3 - 1e-7 && p.x < r2_mm * 1e-3 + 1e-7) ++n;
  }
  return n;
}

// The magnetisation of the element at r (mm), phi (degrees) along the radius there.
double radial_magnetisation(double r_mm, double phi_deg) {
  const double c = std::cos(phi_deg * kDeg), s = std::sin(phi_deg * kDeg);
  int ele = 0, status = 0;
  find_ele_at_xy(static_cast<float>(r_mm * 1e-3 * c), static_cast<float>(r_mm * 1e-3 * s), ele,
                 status);
  if (ele <= 0) return 0.0;
  const auto u = static_cast<std::size_t>(ele);
  return db().ele_table.mag_1[u] * c + db().ele_table.mag_2[u] * s;
}

// The subregion colour at r (mm), phi (degrees); 0 where nothing is meshed.
int colour_at(double r_mm, double phi_deg) {
  const double r = r_mm * 1e-3, a = phi_deg * kDeg;
  return test::mesh_region_at(static_cast<float>(r * std::cos(a)),
                              static_cast<float>(r * std::sin(a)))
      .sr_colour;
}

class CadMuster1 : public test::TemplateFixture {
 protected:
  CadMuster1() : test::TemplateFixture("muster1.I7") {}
  void SetUp() override {
    test::TemplateFixture::SetUp();
    state().model.magnet->remanence = 1.2f;
  }
};

TEST_F(CadMuster1, ReferencePitchCountsYokeMagnetsAndSummary) {
  Muster1Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  // The air-gap step 0.5 degrees: nR 91 on RA, RA + g/2 and RA + g over the 45-degree pitch.
  EXPECT_EQ(on_arc(40.0, 45.0), 91);
  EXPECT_EQ(on_arc(40.3, 45.0), 91);
  EXPECT_EQ(on_arc(40.6, 45.0), 91);
  EXPECT_EQ(on_arc(20.0, 45.0), 17);  // nY
  EXPECT_EQ(on_ray(20.0, 37.0), 18);  // nA
  EXPECT_EQ(on_ray(37.0, 40.0), 5);   // nM
  // The yoke at its mesh point, soft iron in the subregion "YOKE".
  const test::MeshRegion yoke = test::mesh_region_at(0.027721f, 0.008721f);
  ASSERT_GT(yoke.sr, 0);
  EXPECT_EQ(yoke.sr_colour, 4);
  const Name4& name = db().sr_table.name[static_cast<std::size_t>(yoke.sr)];
  EXPECT_EQ(std::string(name.data(), name.size()), "YOKE");
  // One copy: two magnets, outward at 22.5 degrees, inward (-Br) at 67.5.
  EXPECT_NEAR(radial_magnetisation(38.5, 22.5), 1.2, 1e-5);
  EXPECT_NEAR(radial_magnetisation(38.5, 67.5), -1.2, 1e-5);
  EXPECT_EQ(colour_at(38.5, 22.5), 1);
  EXPECT_EQ(colour_at(38.5, 67.5), 2);
  EXPECT_EQ(colour_at(38.5, 112.5), 0);
  EXPECT_NEAR(state().base.machine->fc_radius, 0.04045f, 1e-7f);
  EXPECT_EQ(state().base.machine->num_pol_pair, 4);
  EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, 4);
  EXPECT_NE(log->summary.find(" Airgap mesh width: 0.5000 [Degr] Elements Model: "),
            std::string::npos)
      << log->summary;
  EXPECT_EQ(log->summary.size(), 80u);
}

// A wide pitch over a large shaft, as the default set has it (four poles, RA 33.5, RI 20, HM 5):
// the yoke is found in its ring sector and meshed as soft iron (the mesh point lay inside the
// shaft circle, and the default set failed with "Mesh of the rotor pitch failed!").
TEST_F(CadMuster1, AWidePitchOverALargeShaftMeshesItsYoke) {
  Muster1Call c;
  c.par = {33.5f, 20.0f, 5.0f, 2.0f, 1.0f, 1.0f, 1.0f};
  c.ipar = {4, 1, 0};
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  for (const double phi : {5.0, 45.0, 85.0}) {
    SCOPED_TRACE(phi);
    EXPECT_EQ(colour_at(24.0, phi), 4);
  }
}

TEST_F(CadMuster1, PolesHeldGiveTheGroupsOfEachPolarity) {
  struct Case {
    int held;
    std::vector<int> colours;  // at 22.5, 67.5, 112.5 and 157.5 degrees
    int bcond_kind;
  };
  const Case cases[] = {{1, {1, 0, 0, 0}, 3}, {3, {1, 2, 1, 0}, 3}, {4, {1, 2, 1, 2}, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.held);
    fresh();
    state().model.magnet->remanence = 1.2f;
    Muster1Call c;
    c.ipar[1] = k.held;
    c.run();
    ASSERT_EQ(c.ierr, 0) << c.msg;
    for (std::size_t j = 0; j < k.colours.size(); ++j) {
      const double phi = 22.5 + 45.0 * static_cast<double>(j);
      EXPECT_EQ(colour_at(38.5, phi), k.colours[j]) << phi;
      if (k.colours[j] != 0) {
        EXPECT_NEAR(radial_magnetisation(38.5, phi), k.colours[j] == 1 ? 1.2 : -1.2, 1e-5) << phi;
      }
    }
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, k.bcond_kind);
  }
}

TEST_F(CadMuster1, WithoutTheAirGapLayersAndWithACoarserMesh) {
  Muster1Call c;
  c.par[6] = 0.0f;
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  EXPECT_EQ(on_arc(40.3, 90.0), 0);
  EXPECT_EQ(on_arc(40.6, 90.0), 0);
  // The pitch's outer corners are those of the magnets.
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  EXPECT_NEAR(ag.ag_pair_rotor.x[1], 0.040f, 1e-7f);
  EXPECT_NEAR(ag.ag_pair_rotor.y[1], 0.0f, 1e-7f);
  const int fine = get_numel();
  fresh();
  Muster1Call coarse;
  coarse.par[4] = 2.0f;  // h = 2.8 w 2^0.6
  coarse.par[6] = 0.0f;
  coarse.run();
  ASSERT_EQ(coarse.ierr, 0) << coarse.msg;
  EXPECT_LT(get_numel(), fine);
  EXPECT_EQ(on_ray(20.0, 37.0), 12);  // 17 mm / (2.8 x 0.349 mm x 2^0.6) + 1
}

TEST_F(CadMuster1, TheReferenceAngleTurnsEveryPointOnce) {
  Muster1Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0) << c.msg;
  const std::vector<test::Xy> plain = chain_nodes();
  const AirgapCorners corners = ndchn_state().tpl.airgap_corners;
  fresh();
  state().model.magnet->remanence = 1.2f;
  Muster1Call turned;
  turned.gpar[2] = 30.0f;
  turned.run();
  ASSERT_EQ(turned.ierr, 0) << turned.msg;
  const std::vector<test::Xy> now = chain_nodes();
  ASSERT_EQ(now.size(), plain.size());
  const double a = 30.0 * kDeg;
  for (const test::Xy& p : plain) {
    const auto x = static_cast<float>(p.x * std::cos(a) - p.y * std::sin(a));
    const auto y = static_cast<float>(p.x * std::sin(a) + p.y * std::cos(a));
    EXPECT_NE(test::node_at(x, y), 0) << p.x << " " << p.y;
  }
  // The magnets with their directions and the corners turned with them.
  EXPECT_NEAR(radial_magnetisation(38.5, 52.5), 1.2, 1e-5);
  EXPECT_NEAR(radial_magnetisation(38.5, 97.5), -1.2, 1e-5);
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  for (std::size_t i = 0; i < 2; ++i) {
    const float x = corners.ag_pair_rotor.x[i], y = corners.ag_pair_rotor.y[i];
    EXPECT_NEAR(ag.ag_pair_rotor.x[i], x * std::cos(a) - y * std::sin(a), 1e-6);
    EXPECT_NEAR(ag.ag_pair_rotor.y[i], x * std::sin(a) + y * std::cos(a), 1e-6);
  }
}

// A rotor whose chains the node table has no room for builds nothing, and the refusal, not a
// mesh that failed after it, is the message the script's error shows: told by the count the
// build reached, not by the model's put back (it said "79900 in use").
TEST_F(CadMuster1, ARotorTheNodeTableHasNoRoomForNamesTheTable) {
  test::fill_nodes(100, -0.09f, -0.09f);
  const int nodes = get_numnd();
  Muster1Call c;
  c.run();
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(trimmed(c.msg), "Model limit reached: nodes (80000 at most, 80000 reached)");
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(get_numel(), 0);
}

TEST(Muster1Count, NodesOfALengthWithAStep) {
  EXPECT_EQ(muster1_count(0.017, 0.001), 18);
  EXPECT_EQ(muster1_count(0.0001, 0.001), 2);
  EXPECT_EQ(muster1_count(1e-6, 0.001), 0);
}

}  // namespace cad_muster1_test
}  // namespace quelm::model
