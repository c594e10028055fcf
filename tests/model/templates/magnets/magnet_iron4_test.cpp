#include "model/templates/magnets/magnet_iron4_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_iron4_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_iron4_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on RI 20 mm: a magnet 24 x 4 mm, 5 mm below RA, in 5 pieces,
// pockets 3 mm high with 0.8 mm corners along the magnet face, 1 mm bridges, a 1 mm band.
struct Mi4Part {
  //          RA     RI    HM    BM     DM    DE_M  BFE   H_air R1    orient
  TplPar par{50.0f, 20.0f, 4.0f, 24.0f, 5.0f, 0.0f, 1.0f, 3.0f, 0.8f, 0.0f,
             // pieces kind HA   nd    ag    shaft
             5.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  float& at(int i) { return par.at(static_cast<std::size_t>(i - 1)); }
  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void run() { nodechain_magnet_eb14(par, gpar, ipar, ierr); }
  // The generated poles from RI out to the band's outer circle (or RA without a band).
  double part_area() const {
    const double ro = mm(1) + (par[14] > 0.0f ? mm(15) : 0.0), ri = mm(2);
    return kPi * (ro * ro - ri * ri) * ipar[1] / ipar[0];
  }
};

MagnetIron4Input layout_input(const Mi4Part& p) {
  MagnetIron4Input in;
  in.par = p.par;
  in.poles = p.ipar[0];
  in.poles_total = p.ipar[0];
  in.airgap_step = kPi / 180.0;
  return in;
}

class MagnetIron4 : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.1f;
  }
  void again() {
    fresh();
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.1f;
  }
};

// Area of the elements of the named subregion, and the number of its superelements.
double mi4_area_named(const std::string& name, int* superelements = nullptr) {
  double a = 0.0;
  std::set<int> se;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name) continue;
    int type = 0;
    a += test::element_area(test::corners_of(e.k, type));
    se.insert(db().ele_table.sekey[static_cast<std::size_t>(e.k)]);
  }
  if (superelements != nullptr) *superelements = static_cast<int>(se.size());
  return a;
}

// Each variant builds a closed part that fills the generated poles, with the magnet of
// w x hm per pole in as many pieces (superelements) as asked, and the "Iron" reference entry
// pointing into the iron.
TEST_F(MagnetIron4, EachVariantBuildsAClosedPartWithItsMagnetPieces) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int generated;
    int pieces;
  };
  const Case cases[] = {
      {"five pieces", {}, 2, 5},
      {"one piece", {{11, 1.0f}}, 2, 1},
      {"piece count 80 gives 51", {{11, 80.0f}}, 2, 51},
      {"piece count 0 gives one", {{11, 0.0f}}, 2, 1},
      {"air layer under the magnet", {{6, 0.5f}}, 2, 5},
      {"pockets along the pole axis", {{10, 1.0f}}, 3, 5},
      {"sharp pocket corners", {{9, 0.0f}}, 2, 5},
      {"roundings that would overlap", {{3, 1.5f}, {8, 6.0f}, {9, 5.0f}}, 2, 5},
      {"no bridge given: 1 mm", {{7, 0.0f}}, 2, 5},
      {"cosine contour", {{13, 2.0f}, {5, 7.0f}}, 2, 5},
      {"eccentric contour, full circle", {{13, 45.0f}}, 8, 5},
      {"field-shaped contour", {{13, -2.0f}, {5, 7.0f}}, 2, 5},
      {"no band", {{15, -1.0f}}, 2, 5},
      {"coarse, radial magnets", {{14, 2.0f}, {12, 2.0f}}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    Mi4Part p;
    for (const auto& [i, v] : c.changes) p.at(i) = v;
    p.ipar[1] = c.generated;
    p.run();
    ASSERT_EQ(p.ierr, 0) << (messages.empty() ? "" : messages.back());
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(), 3e-3 * p.part_area());
    int se = 0;
    const double magnet = p.mm(3) * p.mm(4);
    EXPECT_NEAR(mi4_area_named("PMag", &se) / c.generated, magnet, 1e-3 * magnet);
    EXPECT_EQ(se, c.pieces * c.generated);
    EXPECT_GT(mi4_area_named("Iron"), 0.0);
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    const SrRefEntry& iron = refs.entry(3);
    EXPECT_GT(iron.sr_key, 0);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(std::string(db().sr_table.name[static_cast<std::size_t>(iron.sr_key)].data(), 4),
              "Iron");
    EXPECT_EQ(iron.kind, 6);
    EXPECT_EQ(iron.code, 4);
    EXPECT_EQ(refs.counts[0], 3);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 3);
  }
}

// Three poles: the pitch is a third of the circle, the machine counts as four poles (two pole
// pairs); the pockets run along the pole axis down to the bridge.
TEST_F(MagnetIron4, ThreePolesCountAsFour) {
  Mi4Part p;
  p.ipar = {3, 3};
  p.at(10) = 1.0f;
  p.run();
  ASSERT_EQ(p.ierr, 0) << (messages.empty() ? "" : messages.back());
  test::expect_sound_mesh(p.part_area(), 3e-3);
  EXPECT_NEAR(mi4_area_named("PMag") / 3.0, p.mm(3) * p.mm(4), 1e-3 * p.mm(3) * p.mm(4));
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[2], 4);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

// The summary line of row 23: the step in degrees as F7.3 cut to six characters, the elements
// of the part and of the model.
TEST_F(MagnetIron4, SummaryLineGivesStepAndElements) {
  Mi4Part p;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  const float step = ndchn_state().tpl.airgap_angle_step * 180.0f / 3.1415927f;
  const std::string deg = io::fmt_string("( F7.3 )", step).substr(0, 6);
  const std::string n = io::fmt_string("( I6 )", get_numel());
  const std::string expected =
      " Airgap mesh width: " + deg + " [Degr] Elements Model: " + n + "  Elements Total:" + n +
      " ";
  EXPECT_EQ(log->summary.substr(0, expected.size()), expected);
  EXPECT_EQ(log->summary.size(), 80u);
}

// Magnetisation along each pole axis, north and south poles alternating, and the remanence
// of the magnet defaults left positive.
TEST_F(MagnetIron4, MagnetsPointAlongTheirPoleAxesAndAlternate) {
  Mi4Part p;
  p.gpar[2] = 10.0f;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  const double tau = kPi / 4.0, start = 10.0 * kPi / 180.0;
  int count[2] = {0, 0};
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != "PMag") continue;
    const int pole = std::atan2(e.cy, e.cx) - start < tau ? 0 : 1;
    ++count[pole];
    EXPECT_EQ(e.colour, pole + 1);
    const double axis = start + (pole + 0.5) * tau + (pole == 1 ? kPi : 0.0);
    EXPECT_NEAR(std::remainder(e.magnet_angle - axis, 2.0 * kPi), 0.0, 0.02);
  }
  EXPECT_GT(count[0], 0);
  EXPECT_GT(count[1], 0);
  EXPECT_EQ(state().model.magnet->remanence, 1.1f);
}

// The dimensions as the pole takes them: piece count, bridge, air layer, corner radius, and
// the eccentric contour's ends on its arc.
TEST(MagnetIron4Layout, DimensionsAsThePoleTakesThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int pieces;
    double bfe, g, rc;  // mm
  };
  const Case cases[] = {
      {"as given", {}, 5, 1.0, 0.0, 0.8},
      {"80 pieces", {{11, 80.0f}}, 51, 1.0, 0.0, 0.8},
      {"negative piece count", {{11, -3.0f}}, 1, 1.0, 0.0, 0.8},
      {"bridge 0 is 1 mm", {{7, 0.0f}}, 5, 1.0, 0.0, 0.8},
      {"bridge 0.3 is 0.5 mm", {{7, 0.3f}}, 5, 0.5, 0.0, 0.8},
      {"bridge 2 mm", {{7, 2.0f}}, 5, 2.0, 0.0, 0.8},
      {"air layer 0.005 is none", {{6, 0.005f}}, 5, 1.0, 0.0, 0.8},
      {"air layer 0.5", {{6, 0.5f}}, 5, 1.0, 0.5, 0.8},
      {"corner radius at most H_air / 3", {{9, 5.0f}}, 5, 1.0, 0.0, 1.0},
      {"no corner radius", {{9, 0.0f}}, 5, 1.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mi4Part p;
    for (const auto& [i, v] : c.changes) p.at(i) = v;
    const MagnetIron4Layout L = magnet_iron4_layout(layout_input(p));
    ASSERT_FALSE(L.sector.refused) << L.refusal;
    EXPECT_EQ(L.pieces, c.pieces);
    EXPECT_EQ(L.piece_refs.size(), static_cast<std::size_t>(c.pieces));
    EXPECT_NEAR(L.bfe, 0.001 * c.bfe, 1e-12);
    EXPECT_NEAR(L.q1.y, L.bfe, 1e-12);  // the pocket bottom lies on the bridge line
    EXPECT_NEAR(L.g, 0.001 * c.g, 1e-9);
    EXPECT_NEAR(L.rc, 0.001 * c.rc, 1e-9);
    EXPECT_EQ(L.rounded, c.rc > 0.0);
    // The first bridge keeps a straight part on the pocket bottom.
    EXPECT_GT(L.r3p.x - L.r2p.x, 0.0);
  }
  // Roundings that would overlap on the pocket bottom are made smaller: a fifth stays straight.
  Mi4Part p;
  p.at(3) = 1.5f;
  p.at(8) = 6.0f;
  p.at(9) = 5.0f;
  const MagnetIron4Layout L = magnet_iron4_layout(layout_input(p));
  ASSERT_FALSE(L.sector.refused);
  EXPECT_LT(L.rc, 0.002);
  EXPECT_NEAR((L.r3p.x - L.r2p.x) / (L.q1.x - L.q2.x), 0.2, 1e-5);
  // The eccentric contour: both ends lie on the arc about its centre.
  p = Mi4Part{};
  p.at(13) = 45.0f;
  const MagnetIron4Layout E = magnet_iron4_layout(layout_input(p));
  ASSERT_EQ(E.contour.kind, PoleContourKind::eccentric);
  const double th = kPi / 8.0;
  const TplPoint z{E.contour.centre_dist * std::cos(th), E.contour.centre_dist * std::sin(th)};
  for (const TplPoint t : {E.t1, E.t2}) {
    EXPECT_NEAR(std::hypot(t.x - z.x, t.y - z.y), 0.045, 1e-12);
  }
}

// Without meshing the part is drawn only: chains, no elements, no band.
TEST_F(MagnetIron4, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  Mi4Part p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
}

// The band: built and marked with fc_radius at RA + 0.75 ag; not laid with a negative height
// or when the model has one already (the part then ends at its contour).
TEST_F(MagnetIron4, BandOnlyWhenAskedForAndNoneIsBuilt) {
  struct Case {
    const char* name;
    float ag;
    bool band_before;
    bool band;
  };
  const Case cases[] = {
      {"band", 1.0f, false, true},
      {"negative height", -1.0f, false, false},
      {"band built before", 1.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    state().base.machine->fc_radius = 0.123f;
    Mi4Part p;
    p.par[14] = c.ag;
    if (c.band_before) {
      Mi4Part first;
      first.run();
      ASSERT_EQ(first.ierr, 0);
      state().base.machine->fc_radius = 0.123f;
      p.gpar[2] = 180.0f;  // a second rotor elsewhere on the circle
    }
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band || c.band_before ? 1 : 0);
    EXPECT_NEAR(state().base.machine->fc_radius, c.band ? 0.05075f : 0.123f, 1e-7);
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), c.band ? 0.051 : 0.050, 1e-6);
  }
}

// Too many elements: the rotor is put back and built again with a coarser relative node
// distance, written back into par(14) and the history; the finished rotor is sound.
TEST_F(MagnetIron4, ElementLimitRebuildsCoarserAndWritesTheNodeDistance) {
  // 16 of 48 small poles on a thin band: some 6000 elements a pole at node distance 1.
  Mi4Part p;
  p.par = {50.0f, 40.0f, 1.5f, 4.0f, 2.0f, 0.0f, 0.5f, 1.0f, 0.3f, 0.0f,
           3.0f, 1.0f, 0.0f, 1.0f, 0.2f, 0.0f};
  p.ipar = {48, 16};
  p.run();
  ASSERT_EQ(p.ierr, 0) << (messages.empty() ? "" : messages.back()) << " " << p.par[13];
  EXPECT_GT(p.par[13], 1.0f);
  EXPECT_LE(get_numel(), 52500);
  test::expect_sound_mesh(p.part_area(), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], p.par[13]);
}

// Each refusal writes its message, sets ierr and leaves the model as it was.
TEST_F(MagnetIron4, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries; -1, -2: ipar(1), ipar(2)
    const char* message;
  };
  const Case cases[] = {
      {"no poles", {{-1, 0.0f}}, " Number of poles not defined "},
      {"none generated", {{-2, 0.0f}}, " Number of poles not defined "},
      {"one pole", {{-1, 1.0f}}, " Number of poles < 2 "},
      {"RI above RA", {{2, 60.0f}}, " Radius RI > RA "},
      {"no RA", {{1, 0.0f}}, " Radius at the air gap too small "},
      {"no magnet height", {{3, 0.0f}}, " Magnet height, width and H_air must be > 0 "},
      {"no pocket", {{8, 0.0f}}, " Magnet height, width and H_air must be > 0 "},
      {"magnet above RA", {{5, -1.0f}}, " Magnet and pockets do not fit into the pole "},
      {"magnet below RI", {{5, 28.0f}}, " Magnet and pockets do not fit into the pole "},
      {"bridge over the pocket", {{7, 6.0f}}, " Magnet and pockets do not fit into the pole "},
      {"two poles, no pocket width", {{-1, 2.0f}}, " Magnet and pockets do not fit into the pole "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    Mi4Part p;
    for (const auto& [i, v] : c.changes) {
      if (i > 0) p.at(i) = v;
      if (i < 0) p.ipar.at(static_cast<std::size_t>(-i - 1)) = static_cast<int>(v);
    }
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message)) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
  // A node chain of the model lies where the second pole is copied to: the copy fails after
  // the first pole was meshed, and the model is put back.
  again();
  const double a1 = 50.0 * kPi / 180.0, a2 = 80.0 * kPi / 180.0;
  float x2 = static_cast<float>(0.045 * std::cos(a2));
  float y2 = static_cast<float>(0.045 * std::sin(a2));
  ndchn_line(static_cast<float>(0.030 * std::cos(a1)), static_cast<float>(0.030 * std::sin(a1)),
             x2, y2, 6, 0.0f);
  const int chains = get_numnc();
  Mi4Part p;
  p.run();
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(messages.back(), "Error in Rotate, delete all Nd-chains");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
}

}  // namespace magnet_iron4_test
}  // namespace quelm::model
