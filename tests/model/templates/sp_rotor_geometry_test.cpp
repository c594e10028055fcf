// The pole pitch of the salient-pole rotor: key points, shoe surface and edges, damper-slot
// template, node counts, damper cage and seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/model_db.h"
#include "model/geometry/coord_helpers.h"
#include "model/templates/sp_rotor_chains.h"
#include "model/templates/sp_rotor_points.h"
#include "sp_rotor_fixture.h"

namespace quelm::model::test {
namespace {

// Most tests here change a few keywords of the base machine, run the rotor and compare key points
// with values worked out by hand. The changes stay in the machine map and the messages in the log,
// so a test that tries several machines calls SetUp() between them.
class SpRotorGeometry : public SpRotorTest {
 protected:
  // Runs the machine with the changed values, then lays its key points out again.
  SpPitchPoints points(const std::map<std::string, std::string>& changes) {
    // The changes are laid over what the map already holds; keywords set by an earlier call
    // without SetUp() in between still apply.
    for (const auto& [k, v] : changes) machine[k] = v;
    std::string message;
    // The run comes first because it reads the files and corrects widths in the record; the key
    // points are then laid out from the corrected values.
    EXPECT_EQ(run(message), 0);
    EXPECT_EQ(message, "");
    SpPitchPoints g;
    EXPECT_EQ(sp_pitch_points(sp(), g, message), 0) << message;
    return g;
  }
  // A pole pitch of an eight-pole-pair machine with narrow damper slots.
  std::map<std::string, std::string> sixteen_poles(int slots_per_pole) const {
    // P counts pole pairs, so P = 8 makes 16 poles, and N3, the damper slots of the whole rotor,
    // is 16 times the number per pole.
    return {{"P", "8"},        {"N1", "96"},    {"BPKO", "0.05"}, {"BPKU", "0.05"},
            {"BW2", "0.01"},   {"HW2", "0.05"}, {"HPK", "0.06"},  {"HSCH", "0.03"},
            {"HJ2", "0.05"},   {"BN3", "0.004"}, {"BN3S", "0.004"}, {"BS3", "0.002"},
            {"H13", "0.002"},  {"H33", "0.002"}, {"HS3", "0.001"}, {"H23", "0.004"},
            {"N3", std::to_string(16 * slots_per_pole)}};
  }
};

TEST_F(SpRotorGeometry, TheShoeTooWideIsCutBackExactlyWhenItPassesTheInterPolarAxis) {
  for (const char* alpha : {"0.85", "0.89", "0.92", "1.0"}) {
    SCOPED_TRACE(alpha);
    SetUp();
    machine["HSCH"] = "0.12";
    machine["HPK"] = "0.09";
    machine["HW2"] = "0.07";
    machine["ALPHA"] = alpha;
    std::string message;
    ASSERT_EQ(read_files(message), 0);
    // The test of the Part: |y1| / x2 > tan(TAUP / 2).
    const float taup = 3.1415927f / 2.0f;
    float x1 = 0.0f, y1 = 0.0f;
    pol_to_cart(0.35f - 0.004f, -(taup * std::stof(alpha)) / 2.0f, x1, y1);
    const double x2 = 0.35f - 0.004 - 0.12;
    const bool wide = std::fabs(y1) / x2 > std::tan(taup / 2.0f);
    int status = 0;
    sp_rotor_main(status, message);
    // The correction is announced in the message log but is no failure: the status stays 0 and the
    // returned message empty.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(said("E30: The width of the pole shoe too high!  corrected data!"), wide);
    if (wide) {
      EXPECT_LT(sp().v.ALPHA, 1.0);
      SpPitchPoints g;
      ASSERT_EQ(sp_pitch_points(sp(), g, message), 0);
      // After the cut key point 2 lies on the inter-polar axis, and the edge from point 1 to it
      // runs parallel to the pole axis.
      EXPECT_NEAR(g.kp[2].phi, -taup / 2.0f, 2e-6f);
      EXPECT_NEAR(g.kp[1].y, g.kp[2].y, 1e-6f);
    }
  }
}

TEST_F(SpRotorGeometry, TheEccentricShoeWidensTheGapTowardsItsEdges) {
  const SpPitchPoints g = points({{"SINUS", "1"}});
  EXPECT_TRUE(g.eccentric);
  const double rr = 0.35 - 0.004;
  // With ALPHA 0.7 the shoe edge is 0.7 * 90 = 63 electrical degrees from the pole axis, and 1 /
  // cos(63 deg) = 2.203 is the gap there relative to the gap at the pole centre.
  EXPECT_NEAR((0.35 - g.kp[1].r) / 0.004, 2.203, 1e-3);
  // The surface arc has its centre at (xc, 0) and radius rho. It passes through the shoe surface
  // on the pole axis and through the edge point; xc > 0 makes it more strongly curved than the
  // bore.
  EXPECT_NEAR(rr - g.xc, g.rho, 1e-6);
  EXPECT_NEAR(std::hypot(g.kp[1].x - g.xc, g.kp[1].y), g.rho, 1e-6);
  EXPECT_GT(g.xc, 0.0f);
}

TEST_F(SpRotorGeometry, SeveralTHeadsAreSpreadOverTheYokeWidth) {
  const std::map<std::string, std::string> heads = {
      {"AUFH", "1"},   {"DELTA", "0.005"},  {"BHNG", "0.06"},  {"BHAM", "0.12"},
      {"BPKU", "0.3"}, {"BDELTA_HAM", "0.002"}, {"HHAMO", "0.01"}, {"HHAMU", "0.01"},
      {"ANZ_HAM", "3"}};
  const SpPitchPoints g = points(heads);
  // Three heads of 0.12 ask for 0.36 on a width of 0.3, so they are narrowed.
  EXPECT_TRUE(said("E47: The width of T-Head suspension too high! corrected Data"));
  ASSERT_EQ(g.heads, 3);
  for (int h = 0; h < 3; ++h) {
    // A head takes 18 key points, and points 53 and 68 of the first head mirror each other about
    // its centre. Three heads on 0.3 have centres 0.1 apart: -0.1, 0 and 0.1.
    const float centre = (g.kp[53 + 18 * h].y + g.kp[68 + 18 * h].y) / 2.0f;
    EXPECT_NEAR(centre, -0.1f + 0.1f * static_cast<float>(h), 1e-6f) << h;
  }
  SetUp();
  auto one = heads;
  // A count that is not whole falls back to one head in the middle; it is neither rounded nor cut
  // to 2. One head of 0.12 fits, so E47 stays away.
  one["ANZ_HAM"] = "2.5";
  const SpPitchPoints g1 = points(one);
  EXPECT_EQ(g1.heads, 1);
  EXPECT_FALSE(said_prefix("E47"));
  EXPECT_NEAR(g1.kp[53].y + g1.kp[68].y, 0.0f, 1e-7f);
}

// The model takes the fewest poles that span a whole number of stator slots. 36 slots on 4 poles
// are 9 per pole, so one is enough; 30 on 4 are 7.5, so two; 45 on 12 are 3.75, so four poles with
// 15 slots.
TEST_F(SpRotorGeometry, PolesInTheModelFollowTheSlotSymmetry) {
  EXPECT_EQ(sp_poles_in_model(36, 2), 1);
  EXPECT_EQ(sp_poles_in_model(30, 2), 2);
  EXPECT_EQ(sp_poles_in_model(45, 6), 4);
  EXPECT_EQ(sp_poles_in_model(48, 4), 1);
}

TEST_F(SpRotorGeometry, APoleCoreWiderThanThePitchIsSetInsideTheAxis) {
  const SpPitchPoints g = points({{"BPKO", "0.4"}, {"BW2", "0"}});
  EXPECT_TRUE(said("E31: The width of the pole too high!  corrected data!"));
  const float taup = 3.1415927f / 2.0f;
  // The corrected core corner sits 5 mm inside the inter-polar axis, measured along y: at 45
  // degrees y4 = -x4 + 0.005.
  EXPECT_NEAR(g.kp[4].y, std::tan(-taup / 2.0) * g.kp[4].x + 0.005, 1e-6);
  EXPECT_EQ(g.kp[3].y, g.kp[4].y);
  EXPECT_EQ(g.kp[17].y, -g.kp[4].y);
  EXPECT_EQ(g.kp[8].y, g.kp[3].y);  // no winding width: y8 = y3
}

TEST_F(SpRotorGeometry, ARunWithTheFlankGapQuestionEndsOnNo) {
  machine["BPKO"] = "0.4";
  machine["BW2"] = "0";
  machine["DELTA"] = "0.005";
  machine["AUFH"] = "0";
  machine["BHNG"] = "0.05";
  machine["BDELTA"] = "0.08";
  machine["HSCHW"] = "0.03";
  machine["DELTA_R"] = "0.002";
  std::string message;
  // No answer is queued in the log, so the dialog leaves the value the caller passed in, and that
  // value ends the run with status 1.
  EXPECT_EQ(run(message), 1);
  ASSERT_EQ(log().asked.size(), 1u);
  EXPECT_EQ(log().asked[0], "The width of the pole too high!  corrected data?");
  EXPECT_EQ(message, "E31: The width of the pole too high!  corrected data!");
}

// The slot is 0.012 wide (BN3). An end height of half that, 0.006, gives a semicircle, the smaller
// 0.0048 a flattened ellipse, and 0 a straight end.
TEST_F(SpRotorGeometry, TheDamperSlotEndsAreCircularEllipticOrFlat) {
  {
    const SpPitchPoints g = points({});
    EXPECT_EQ(g.top, SpSlotEnd::Circle);
    EXPECT_FLOAT_EQ(g.top_radius, 0.006f);
    EXPECT_NEAR(std::hypot(g.kp[31].x - g.top_centre.x, g.kp[31].y), 0.006, 1e-6);
    EXPECT_EQ(g.bottom, SpSlotEnd::Circle);
    EXPECT_FLOAT_EQ(g.bottom_radius, 0.006f);
    EXPECT_NEAR(std::hypot(g.kp[32].x - g.bottom_centre.x, g.kp[32].y), 0.006, 1e-6);
  }
  SetUp();
  EXPECT_EQ(points({{"H13", "0.0048"}}).top, SpSlotEnd::Ellipse);
  SetUp();
  const SpPitchPoints flat = points({{"H13", "0"}, {"H33", "0"}});
  EXPECT_EQ(flat.top, SpSlotEnd::Straight);
  EXPECT_EQ(flat.bottom, SpSlotEnd::Straight);
  EXPECT_EQ(flat.kp[28].x, flat.kp[31].x);  // the flat shoulder at cW - HS3
}

TEST_F(SpRotorGeometry, TheBaseNodeDistanceAndTheSplitArcCount) {
  const SpPitchPoints g = points({});
  const SpNodeCounts n = sp_node_counts(sp(), g);
  EXPECT_FLOAT_EQ(n.h, 0.015f);
  // Key point 11 lies a third of the gap inside the bore.
  const float r11 = 0.35f - 0.004f / 3.0f;
  EXPECT_NEAR(g.kp[11].r, r11, 1e-6f);
  // A count is the number of intervals plus one: the arc 1.5708 * 0.34867 = 0.5477 divided by a
  // fifth of h, 0.003, is 182.6, rounded to 183, so 184 nodes.
  EXPECT_EQ(n.nc[28], nint(5.0f * (sp().TAUP * g.kp[11].r) / 0.015f) + 1);
  EXPECT_EQ(n.nc[29], n.nc[28]);
  EXPECT_EQ(n.nc[33], 2);
}

TEST_F(SpRotorGeometry, TheDamperPitchWarnsWhenTheSlotsCrowd) {
  struct Case {
    int per_pole;
    float pitch;
    bool warned;
  } cases[] = {{8, 0.0281f, false}, {17, 0.0123f, true}};
  // At 17 slots the pitch 0.0123 rad on the radius 0.346 is about 4.3 mm, hardly more than the
  // slot width of 4 mm; at 8 slots it is about 9.7 mm.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per_pole);
    SetUp();
    auto values = sixteen_poles(c.per_pole);
    values["ALPHA"] = "0.7";
    const SpPitchPoints g = points(values);
    // The run inside points() may have left its own text in the message line; clearing it ties the
    // check to this one call.
    grf::view().gr_message.clear();
    const SpDamperCage cage = sp_damper_cage(sp(), g);
    EXPECT_EQ(cage.n, c.per_pole);
    EXPECT_NEAR(cage.pitch, c.pitch, 1e-4f);
    EXPECT_EQ(grf::view().gr_message == kSpDamperWarning, c.warned);
    EXPECT_EQ(kSpDamperWarning.size(), 57u);
  }
}

TEST_F(SpRotorGeometry, OnTheEccentricShoeTheSlotsTurnAboutTheArcCentre) {
  auto values = sixteen_poles(8);
  values["SINUS"] = "1";
  const SpPitchPoints g = points(values);
  grf::view().gr_message.clear();
  const SpDamperCage cage = sp_damper_cage(sp(), g);
  ASSERT_EQ(cage.n, 8);
  EXPECT_EQ(grf::view().gr_message == kSpDamperWarningEccentric, cage.pitch <= 0.053f);
  EXPECT_EQ(kSpDamperWarningEccentric.size(), 58u);
  // Every opening point lies on the eccentric surface; the bars step by equal angles about it.
  double last = 0.0;
  for (int j = 0; j < cage.n; ++j) {
    const SpPoint& o1 = cage.slots[static_cast<std::size_t>(j)].o[0];
    EXPECT_NEAR(std::hypot(o1.x - g.xc, o1.y), g.rho, 2e-6);
    // The seeds are stored in pairs per slot, and the odd index is the bar.
    const SpPoint& bar = sp().sp_damper_slot_seeds[static_cast<std::size_t>(2 * j + 1)];
    const double psi = std::atan2(bar.y, bar.x - g.xc);
    if (j > 0) {
      EXPECT_NEAR(psi - last, cage.pitch, 2e-6);
    }
    last = psi;
  }
}

TEST_F(SpRotorGeometry, TheGapSeedsLieBetweenTheTHeads) {
  const SpPitchPoints g = points({{"AUFH", "1"},   {"DELTA", "0.003"}, {"BHNG", "0.012"},
                                  {"BHAM", "0.024"}, {"BDELTA_HAM", "0.002"},
                                  {"HHAMO", "0.01"}, {"HHAMU", "0.01"}, {"ANZ_HAM", "5"},
                                  {"DELTA_R", "0.002"}});
  ASSERT_EQ(g.heads, 5);
  const float b = 0.16f;
  // Five heads on the width b stand at -0.4b, -0.2b, 0, 0.2b and 0.4b; the four gap seeds lie
  // midway between neighbours, at -0.048, -0.016, 0.016 and 0.048.
  const float want[] = {-0.3f * b, -0.1f * b, 0.1f * b, 0.3f * b};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(sp().sp_region_seeds[static_cast<std::size_t>(12 + i)].y, want[i], 1e-7f) << i;
  // The seed sits in the middle of the gap DELTA_R = 0.002, hence 0.001 below key point 4.
  EXPECT_NEAR(sp().sp_region_seeds[12].x, g.kp[4].x - 0.001f, 1e-6f);
}

// Two rows just miss: N3 = 84 on 4 poles is 21 slots per pole against a limit of 20, and with BN3
// = 0.002 a slot end of radius 1 mm cannot reach an opening whose half width is 2 mm, so its key
// point has no finite value.
TEST_F(SpRotorGeometry, ValuesWithoutASoundOutlineAreRefusedBeforeAnyChain) {
  struct Case {
    std::map<std::string, std::string> values;
    const char* message;
  } cases[] = {
      {{{"R_RDG", "0.2"}}, "SP_ROTOR: R_RDG does not fit the pole-shoe edge!"},
      {{{"BS3", "0.5"}}, "SP_ROTOR: BS3 wider than the pole shoe!"},
      {{{"SINUS", "1"}, {"ALPHA", "1.0"}}, "SP_ROTOR: SINUS 1 needs ALPHA below 1!"},
      {{{"HSCH", "0.01"}, {"HW2", "0.05"}}, "SP_ROTOR: HSCH too small for the pole-shoe edge!"},
      {{{"DELTA", "0.005"}, {"AUFH", "0"}, {"BDELTA", "0.08"}, {"HSCHW", "0.03"}},
       "SP_ROTOR: a dovetail needs its neck width BHNG!"},
      {{{"N3", "84"}}, "SP_ROTOR: more than 20 damper slots per pole (N3)!"},
      {{{"BN3", "0.002"}, {"H13", "0.001"}}, "SP_ROTOR: key point 28 is not finite!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    for (const auto& [k, v] : c.values) machine[k] = v;
    std::string message;
    // Reading accepts these values; it is the run that refuses them.
    ASSERT_EQ(read_files(message), 0);
    float x2 = 0.01f, y2 = 0.0f;
    // A chain laid beforehand gives the table some content, so the unchanged high-water mark shows
    // that a refused run neither adds chains nor empties the table.
    ndchn_line(0.0f, 0.0f, x2, y2, 3, 0.0f);
    const int before = db().ndchn_table.hwm;
    int status = 0;
    sp_rotor_main(status, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(db().ndchn_table.hwm, before);
  }
}

}  // namespace
}  // namespace quelm::model::test
