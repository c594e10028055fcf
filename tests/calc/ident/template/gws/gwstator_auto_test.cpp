// GWStator_auto without field solutions: the check of the radii, where the d axis stands at
// rho = 0, the refusal of a pick in batch, the air-gap scaling and the macro input copy.
#include "calc/ident/template/gws/gwstator_auto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/template/gws/airgap_scaling.h"
#include "calc/ident/template/gws/gws_run.h"
#include "calc/ident/template/gws/makro_auto_gw_file.h"
#include "model/db/db_nodes.h"
#include "model/db_test_helpers.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace gwstator_auto_test {

class GwstatorAuto : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }
  void TearDown() override { quelm::reset_state(); }
  bool said_text(const std::string& text) const {
    for (const std::string& s : said)
      if (s == text) return true;
    return false;
  }
  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
};

TEST(GwsRadii, TheStatorBoreMayTouchTheStatorButNotPassIt) {
  struct Case {
    float ri, ra, h, stat;
    bool ok;
  } cases[] = {
      {0.012f, 0.0335f, 0.001f, 0.035f, true},          // RA_ROT + 1.5 H = RA_STAT
      {0.012f, 0.0335f, 0.001f, 0.035f - 1e-6f, false},  // the bore 1 um beyond the stator
      {0.012f, 0.0335f, 0.001f, 0.065f, true},
      {0.034f, 0.0335f, 0.001f, 0.065f, false},  // RI_ROT above RA_ROT
      {0.0335f, 0.0335f, 0.0f, 0.0335f, true},   // equal radii pass
      {0.012f, 0.0335f, -0.001f, 0.065f, false}, // a negative mesh height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stat);
    EXPECT_EQ(gws_radii_consistent(c.ri, c.ra, c.h, c.stat), c.ok);
  }
}

TEST_F(GwstatorAuto, ImpossibleRadiiEndTheRunBeforeTheModelChanges) {
  // RA_ROT 33.5 mm, H 1 mm: the bore at 35 mm, 1 um beyond a stator of 34.999 mm.
  model::TplPar par{33.5f, 12.0f, 34.999f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
  model::TplGpar gpar{};
  model::TplIpar ipar{4, 1};
  state().base.machine->fc_radius = 0.02f;
  int ierr = 0;
  gwstator_auto(par, gpar, ipar, ierr);
  EXPECT_TRUE(said_text(std::string(kGwsRadiiText)));
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(state().base.machine->fc_radius, 0.02f);
  EXPECT_FALSE(gwstator_auto_changed());
  // The protocol is closed on the early return too.
  EXPECT_EQ(quelm::test::read_file(dir.file("GWSTAT.LOG")), "");
}

TEST_F(GwstatorAuto, ARadiusToPickIsRefusedInBatchByItsName) {
  control().batch_mode = 1;
  struct Case {
    int zero;  // 0-based parameter left at 0
    const char* text;
  } cases[] = {
      {1, " GWStator_auto: Radius Ri (Rotor) is 0; a node cannot be picked in batch"},
      {0, " GWStator_auto: Radius Ra (Rotor) is 0; a node cannot be picked in batch"},
      {3, " GWStator_auto: Mesh height (2/3 airgap) is 0; a node cannot be picked in batch"},
      {2, " GWStator_auto: Radius Ra (Stator) is 0; a node cannot be picked in batch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    said.clear();
    model::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
    par[static_cast<std::size_t>(c.zero)] = 0.0f;
    model::TplGpar gpar{};
    model::TplIpar ipar{4, 1};
    int ierr = 0;
    gwstator_auto(par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], c.text);
  }
}

TEST(GwsRho0, TheDAxisStandsOnASlotATeethOrBetween) {
  // 12 slots, 2 pole pairs: a half slot pitch is 30 electrical degrees (15 with 1 pole pair).
  const float deg = kPi / 180.0f;
  struct Case {
    float phi_wb, c_slot;
    int n_rho;
    int n;
    float rho0_deg;
    std::string_view line;
    int pole_pairs = 2;
  } cases[] = {
      {60.0f, 0.0f, 3, 2, 60.0f, kGwsOnSlotText},
      {95.0f, 0.0f, 3, 3, 90.0f, kGwsOnToothText},
      // One rotor position: a quarter slot pitch further towards the winding axis.
      {95.0f, 0.0f, 1, 3, 105.0f, kGwsBetweenText},
      {85.0f, 0.0f, 1, 3, 75.0f, kGwsBetweenText},
      {-30.0f, 0.0f, 2, -1, 330.0f, kGwsOnToothText},
      // One pole pair: from the tooth at 45 degrees a quarter pitch is 7.5, not the half pitch
      // to the next slot.
      {47.0f, 0.0f, 1, 3, 52.5f, kGwsBetweenText, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phi_wb);
    const GwsRho0 r = gws_rho0(c.phi_wb * deg, c.c_slot * deg, 12, c.pole_pairs, c.n_rho);
    EXPECT_EQ(r.n, c.n);
    EXPECT_NEAR(r.rho0, c.rho0_deg * deg, 1e-5f);
    EXPECT_EQ(r.line, c.line);
  }
}

TEST(GwsAirgapScaling, TheStatorSideMovesOutByThirdsAndAFactorOfOneMovesNothing) {
  quelm::reset_state();
  const float r_rot = 0.03f;
  // The rotor surface, a node just above it, the two rings in the gap, the bore, the yoke.
  const float radii[] = {0.03f, 0.03024f, 0.0305f, 0.031f, 0.0315f, 0.04f};
  const float phi = 0.3f;
  std::vector<int> nodes;
  for (float r : radii) nodes.push_back(model::test::add_node(r * std::cos(phi), r * std::sin(phi)));
  auto radius_of = [](int key) {
    float x = 0.0f, y = 0.0f;
    model::node_xy(key, x, y);
    return std::hypot(x, y);
  };
  state().base.machine->fc_radius = r_rot + 0.75f * 0.001f;
  float h = 0.001f;
  EXPECT_TRUE(scale_airgap(1.0f, r_rot, h));
  EXPECT_EQ(h, 0.001f);
  EXPECT_EQ(state().base.machine->fc_radius, r_rot + 0.75f * 0.001f);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const float x = radii[i] * std::cos(phi), y = radii[i] * std::sin(phi);
    EXPECT_EQ(radius_of(nodes[i]), std::hypot(x, y)) << i;
  }

  // Twice the gap: b = 1.5 mm; the rings by 0.5 and 1 mm, the bore and beyond by 1.5 mm.
  EXPECT_TRUE(scale_airgap(2.0f, r_rot, h));
  EXPECT_FLOAT_EQ(h, 0.002f);
  EXPECT_NEAR(state().base.machine->fc_radius, r_rot + 0.00075f + 0.001f, 1e-7f);
  const float moved[] = {0.0f, 0.0f, 0.0005f, 0.001f, 0.0015f, 0.0015f};
  for (std::size_t i = 0; i < nodes.size(); ++i)
    EXPECT_NEAR(radius_of(nodes[i]), radii[i] + moved[i], 2e-7f) << i;
}

// A factor the magnets' fundamental of 0 (or a reversed one) gives would close the gap (0) or
// turn it inside out: the band nodes pulled below the rotor surface, the mesh inverted. It is
// refused, the gap and every node as they were.
TEST_F(GwstatorAuto, AnAirGapFactorOfZeroOrBelowIsRefusedAndMovesNothing) {
  const float r_rot = 0.03f;
  const float radii[] = {0.03f, 0.0305f, 0.031f, 0.0315f, 0.04f};
  const float phi = 0.3f;
  std::vector<int> nodes;
  for (float r : radii) nodes.push_back(model::test::add_node(r * std::cos(phi), r * std::sin(phi)));
  state().base.machine->fc_radius = r_rot + 0.75f * 0.001f;
  for (const float f : {0.0f, -0.5f, std::nanf("")}) {
    SCOPED_TRACE(f);
    said.clear();
    float h = 0.001f;
    EXPECT_FALSE(scale_airgap(f, r_rot, h));
    EXPECT_EQ(h, 0.001f);
    EXPECT_EQ(state().base.machine->fc_radius, r_rot + 0.75f * 0.001f);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      float x = 0.0f, y = 0.0f;
      model::node_xy(nodes[i], x, y);
      EXPECT_NEAR(std::hypot(x, y), radii[i], 1e-7f) << i;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("the air gap cannot be scaled by"), std::string::npos) << said[0];
  }
}

TEST_F(GwstatorAuto, TheMacroInputCopyReplacesFourLines) {
  EXPECT_EQ(makro_auto_line("Z14        DELTA G [mm] =", 1.5f, "! Luftspalt"),
            "Z14        DELTA G [mm] =               1.500! Luftspalt" + std::string(34, ' '));
  // A short file is not copied.
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
  quelm::test::write_file(dir.file("MAKRO_AUTO.dat"), text);
  EXPECT_FALSE(write_makro_auto_gw(1.5f, 40.0f, 3.0f));
  EXPECT_TRUE(said_text(
      " MAKRO_AUTO.dat missing or shorter than 285 lines: MAKRO_AUTO_GW.dat not written"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("MAKRO_AUTO_GW.dat")));

  text.clear();
  for (int i = 1; i <= 285; ++i) text += "line " + std::to_string(i) + "\n";
  quelm::test::write_file(dir.file("MAKRO_AUTO.dat"), text);
  ASSERT_TRUE(write_makro_auto_gw(1.5f, 41.25f, 3.0f));
  const std::string copy = quelm::test::read_file(dir.file("MAKRO_AUTO_GW.dat"));
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = copy.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(copy.substr(at, end - at));
  ASSERT_EQ(lines.size(), 284u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 190u);
  EXPECT_EQ(lines[12].rfind("line 13 ", 0), 0u);
  EXPECT_EQ(lines[13].rfind("Z14        DELTA G [mm] =               1.500! Luftspalt ", 0), 0u);
  EXPECT_EQ(lines[70].rfind("Z71             wsp1    =              41.250! Spulenwindungszahl", 0),
            0u);
  EXPECT_EQ(lines[74].rfind("Z75                  M1 =               3.000! Statorstrangzahl", 0),
            0u);
  EXPECT_EQ(lines[91].rfind("Z92    GW_STATOR       =                1.000! Grundwellenstator "
                            "ja/nein/auto   1/0/2 ",
                            0),
            0u);
  EXPECT_EQ(lines[283].rfind("line 284 ", 0), 0u);
}

}  // namespace gwstator_auto_test
}  // namespace quelm::calc
