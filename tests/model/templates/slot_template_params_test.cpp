#include "model/templates/slot_template_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "model/templates/slot_param_records.h"

namespace quelm::model::slot_template_params_test {
namespace {

using test::at;
using test::record;
using test::reference_angle;
using test::set;
using test::slots;

// Distance of the point (px, py) from the line through (ax, ay) with direction (dx, dy).
double line_distance(double px, double py, double ax, double ay, double dx, double dy) {
  return std::fabs((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy);
}

// STATOR_KS1: DO 200, DI 120, pitch 10 degrees, H 25, B 8, BK 9, SW 3, H1 1, H2 2.5, R1 0.5,
// R2 1, node distance 1.5, no tooth width, centre line 1, air gap 0.5.
TplPar ks1_stator() {
  return record({{1, 200}, {2, 120}, {3, 10}, {4, 25}, {5, 8}, {6, 9}, {7, 3}, {8, 1},
                 {9, 2.5f}, {10, 0.5f}, {11, 1}, {12, 1.5f}, {13, 0}, {14, 1}, {15, 0.5f}});
}

TEST(SlotTemplateParams, Ks1ChecksItsRadiiAndSlotCount) {
  struct Case {
    const char* name;
    float outer, inner, height;
    int total, generated;
    std::vector<std::string> messages;
    bool refused, counts_stored, full_circle;
  } cases[] = {
      {"inner above outer", 100, 120, 10, 36, 3, {kSlotMsgInnerAboveOuter}, true, false, false},
      {"slot beyond the outer diameter", 200, 120, 40.01f, 36, 3, {kSlotMsgTooHigh}, true, false,
       false},
      {"DI + 2H = DO", 200, 120, 40, 36, 3, {}, false, true, false},
      {"no slots", 200, 120, 25, 0, 0, {kSlotMsgNoSlots}, true, true, true},
      {"full circle", 200, 120, 25, 36, 36, {}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar par = ks1_stator();
    set(par, 1, c.outer);
    set(par, 2, c.inner);
    set(par, 4, c.height);
    const SlotGenArgs a = stator_ks1_slot(par, reference_angle(5), slots(c.total, c.generated));
    EXPECT_EQ(a.messages, c.messages);
    EXPECT_EQ(a.refused, c.refused);
    EXPECT_EQ(a.counts_stored, c.counts_stored);
    EXPECT_EQ(a.full_circle, c.full_circle);
  }
}

// The pitch comes from the slot count; an angle more than 2 % off is reported and goes on.
TEST(SlotTemplateParams, Ks1WarnsOfAnInconsistentPitchAngleAndBuildsFromTheSlotCount) {
  struct Case {
    float alpha;
    bool warned;
  } cases[] = {{10, false}, {10.15f, false}, {9.85f, false}, {10.3f, true},
               {9.7f, true}, {0, true},      {20, true}};
  const SlotGenArgs plain = stator_ks1_slot(ks1_stator(), reference_angle(5), slots(36, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    TplPar par = ks1_stator();
    set(par, 3, c.alpha);
    const SlotGenArgs a = stator_ks1_slot(par, reference_angle(5), slots(36, 3));
    EXPECT_FALSE(a.refused);
    EXPECT_EQ(a.messages, c.warned ? std::vector<std::string>{kSlotMsgAngleCorrected}
                                   : std::vector<std::string>{});
    EXPECT_EQ(a.par, plain.par);
  }
}

TEST(SlotTemplateParams, Ks1FillsTheGeneratorRecord) {
  const SlotGenArgs a = stator_ks1_slot(ks1_stator(), reference_angle(5), slots(36, 3));
  const std::vector<std::pair<int, float>> expected = {
      {1, 200}, {2, 120}, {3, 25}, {4, 1},    {5, 2.5f}, {6, 3},  {7, 0.5f}, {8, 1}, {9, 0},
      {10, 0},  {11, 1.5f}, {12, 1}, {14, 1}, {15, 0.5f}, {16, 0}, {17, 0}};
  for (const auto& [k, v] : expected) EXPECT_EQ(at(a.par, k), v) << "par(" << k << ")";
  EXPECT_EQ(a.gpar, reference_angle(5));
  EXPECT_EQ(a.ipar, slots(36, 3));
  EXPECT_EQ(a.entry, 8);
  EXPECT_EQ(a.part_idx, 1);
  EXPECT_EQ(a.nodedist_at, 12);
  EXPECT_TRUE(a.write_back.empty());
}

// Without a tooth width the tooth is as wide as leaves the slot BK wide at the radius DI/2 + H:
// the point (BK/2, DI/2 + H) beside the slot centre line lies on the tooth flank, TW/2 from the
// tooth centre line. A given tooth width is taken as it is.
TEST(SlotTemplateParams, Ks1ToothWidthLeavesTheSlotBkWideAtItsTop) {
  struct Case {
    float bk, b1;
  } cases[] = {{9, 0}, {0, 0}, {4, 0}, {9, 6.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "BK " << c.bk << " B1 " << c.b1);
    TplPar par = ks1_stator();
    set(par, 6, c.bk);
    set(par, 13, c.b1);
    const float tw = at(stator_ks1_slot(par, reference_angle(5), slots(36, 3)).par, 13);
    if (c.b1 > 0) {
      EXPECT_EQ(tw, c.b1);
      continue;
    }
    const double t = kPiDouble / 36.0, r = 60.0 + 25.0;
    // Tooth centre line through the origin at the angle t from the slot centre line (y axis).
    EXPECT_NEAR(line_distance(c.bk / 2.0, r, 0, 0, std::sin(t), std::cos(t)), tw / 2.0, 2e-4);
  }
}

TEST(SlotTemplateParams, HeadHeightIsAtLeastTheOpeningHeight) {
  struct Case {
    float h1, h2, head;
  } cases[] = {{1, 0, 1}, {1, 5e-7f, 1}, {1, 0.4f, 1}, {1, 2.5f, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H1 " << c.h1 << " H2 " << c.h2);
    TplPar ks1 = ks1_stator();
    set(ks1, 8, c.h1);
    set(ks1, 9, c.h2);
    EXPECT_EQ(at(stator_ks1_slot(ks1, reference_angle(5), slots(36, 3)).par, 5), c.head);
    // STATOR_KS2 without R1 takes the head height as it is.
    TplPar ks2 = record({{1, 200}, {2, 120}, {3, 0}, {4, 20}, {5, 8}, {6, 3}, {7, c.h1},
                         {8, c.h2}, {9, 0}, {10, 0}, {12, 1}});
    EXPECT_FLOAT_EQ(at(stator_ks2_slot(ks2, reference_angle(5), slots(36, 3)).par, 5), c.head);
  }
}

// STATOR_KS2: DA 200, DI 120, flank angle ALPHA, H 20, B 8, SW 3, H1 1, H2 2, R1, R2 0,
// layers 1, line top, node distance 1.5, air gap 0.5.
TplPar ks2_stator(float alpha, float r1) {
  return record({{1, 200}, {2, 120}, {3, alpha}, {4, 20}, {5, 8}, {6, 3}, {7, 1}, {8, 2},
                 {9, r1}, {10, 0}, {11, 1}, {12, 1}, {13, 1.5f}, {14, 0.5f}});
}

TEST(SlotTemplateParams, Ks2AndKs3CheckRadiiAndSlotCount) {
  struct Case {
    const char* name;
    float da, di, h;
    int total, generated;
    const char* message;  // nullptr: accepted
    bool full_circle;
  } cases[] = {
      {"inner above outer", 100, 120, 10, 36, 3, kSlotMsgInnerAboveOuter, false},
      {"too high", 200, 120, 40.5f, 36, 3, kSlotMsgTooHigh, false},
      {"DI + 2H = DA", 200, 120, 40, 36, 3, nullptr, false},
      {"no slots", 200, 120, 20, 0, 0, kSlotMsgNoSlots, true},
      {"negative count", 200, 120, 20, -4, 3, kSlotMsgNoSlots, false},
      {"full circle", 200, 120, 20, 36, 36, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar ks2 = ks2_stator(6, 0.5f);
    set(ks2, 1, c.da);
    set(ks2, 2, c.di);
    set(ks2, 4, c.h);
    const TplPar ks3 = record({{1, c.da}, {2, c.di}, {3, 6}, {4, c.h}, {5, 8}, {6, 3}, {7, 1},
                              {8, 0.5f}, {11, 1}, {12, 1.5f}});
    for (const SlotGenArgs& a : {stator_ks2_slot(ks2, reference_angle(5), slots(c.total, c.generated)),
                                 stator_ks3_slot(ks3, reference_angle(5), slots(c.total, c.generated))}) {
      EXPECT_EQ(a.refused, c.message != nullptr);
      EXPECT_EQ(a.messages, c.message ? std::vector<std::string>{c.message}
                                      : std::vector<std::string>{});
      EXPECT_EQ(a.full_circle, c.full_circle);
    }
  }
}

// An arc top narrower than the slot width has no top: refused, no record for the generator.
TEST(SlotTemplateParams, Ks2RefusesASlotWiderThanItsTopArc) {
  TplPar ks2 = ks2_stator(6, 0.5f);
  set(ks2, 12, 0);  // arc top of radius DI/2 + H = 80 mm
  for (const float b : {150.0f, 170.0f}) {
    SCOPED_TRACE(b);
    set(ks2, 5, b);
    const SlotGenArgs a = stator_ks2_slot(ks2, reference_angle(5), slots(36, 3));
    const bool too_wide = b / 2.0f >= 80.0f;
    EXPECT_EQ(a.refused, too_wide);
    if (too_wide) {
      EXPECT_EQ(a.messages, std::vector<std::string>{kSlotMsgTopTooWide});
    }
    for (const float v : a.par) EXPECT_TRUE(std::isfinite(v));
  }
}

// The half flank angle is limited to half the slot pitch: any larger angle gives the slot of
// the pitch angle; a smaller one shapes the slot.
TEST(SlotTemplateParams, Ks2HalfAngleIsLimitedToHalfTheSlotPitch) {
  const auto conv = [](float alpha) {
    return stator_ks2_slot(ks2_stator(alpha, 0.5f), reference_angle(5), slots(36, 3)).par;
  };
  const TplPar at_pitch = conv(10);
  EXPECT_EQ(conv(10.5f), at_pitch);
  EXPECT_EQ(conv(40), at_pitch);
  EXPECT_NE(conv(8), at_pitch);
}

// Parallel flanks without R1: the slot is B wide at the head height, the head height is H2.
// With flanks at the half angle a and R1 > 0, the generator's middle point (par(9)/2, par(5))
// is the centre of the fillet R1 between the opening line and the flank through (B/2, H).
TEST(SlotTemplateParams, Ks2PlacesTheUpperFilletBetweenOpeningAndFlank) {
  {
    const TplPar p = stator_ks2_slot(ks2_stator(0, 0), reference_angle(5), slots(36, 3)).par;
    EXPECT_FLOAT_EQ(at(p, 5), 2);
    EXPECT_FLOAT_EQ(at(p, 9), 8);
    EXPECT_FLOAT_EQ(at(p, 10), 8);
  }
  for (const float alpha : {0.0f, 4.0f, 6.0f, 10.0f}) {
    SCOPED_TRACE(alpha);
    const SlotGenArgs a =
        stator_ks2_slot(ks2_stator(alpha, 0.5f), reference_angle(5), slots(36, 3));
    const double half = alpha / 2.0 * kPiDouble / 180.0;
    const double cx = at(a.par, 9) / 2.0, cy = at(a.par, 5);
    // The flank through (B/2, H), widening towards the slot bottom, and where it meets the head
    // height H2.
    const double fx = 4.0 - std::tan(half) * (20.0 - 2.0);
    EXPECT_NEAR(line_distance(cx, cy, 4.0, 20.0, std::sin(half), std::cos(half)), 0.5, 1e-4);
    // The opening line from (SW/2, H1) to the flank at the head height.
    EXPECT_NEAR(line_distance(cx, cy, 1.5, 1.0, fx - 1.5, 2.0 - 1.0), 0.5, 1e-4);
    EXPECT_LT(cx, fx);
    EXPECT_FLOAT_EQ(at(a.par, 10), 8);
    EXPECT_EQ(at(a.par, 11), 1.5f);
    EXPECT_EQ(at(a.par, 12), 1);
    EXPECT_EQ(at(a.par, 13), 0);
    EXPECT_EQ(at(a.par, 14), 1);
    EXPECT_EQ(at(a.par, 15), 0.5f);
    EXPECT_EQ(a.entry, 9);
    EXPECT_EQ(a.nodedist_at, 13);
  }
}

TEST(SlotTemplateParams, Ks3GivesTheSameSlotForAnyAngle) {
  const auto conv = [](float alpha, float top) {
    // DA, DI, ALPHA, H, B, SW, H1, R1, R2, layers, top, node distance, air gap
    return stator_ks3_slot(record({{1, 200}, {2, 120}, {3, alpha}, {4, 20}, {5, 8}, {6, 3},
                                   {7, 1}, {8, 0.5f}, {9, 1}, {10, 2}, {11, top}, {12, 1.5f},
                                   {13, 0.5f}}),
                           reference_angle(5), slots(36, 3));
  };
  const SlotGenArgs line = conv(10, 1);
  for (const float alpha : {0.0f, 3.0f, 25.0f}) EXPECT_EQ(conv(alpha, 1).par, line.par);
  const std::vector<std::pair<int, float>> expected = {
      {1, 200}, {2, 120}, {3, 20}, {4, 1}, {5, 1.5f}, {6, 3}, {7, 0.5f}, {8, 1}, {9, 0},
      {10, 6},  {11, 1.5f}, {12, 2}, {13, 0}, {14, 1}, {15, 0.5f}, {16, 0}, {17, 0}};
  for (const auto& [k, v] : expected) EXPECT_FLOAT_EQ(at(line.par, k), v) << "par(" << k << ")";
  EXPECT_EQ(line.entry, 10);
  // An arc top measures the width on the arc one R2 below the slot top: a little narrower.
  const float arc = at(conv(10, 0).par, 10);
  EXPECT_NEAR(arc, 6.0 * (80.0 - 1.0) / 80.0, 1e-5);
}

// STATOR_BG: DA 200, DI 120, DJ 170, H1 1, H3, SW 3, R1 0.5, R2 1, TW 7, layers 1, node
// distance 1.5, air gap 0.5, tip radius 40, slot in the tooth 0.
TplPar bg_stator(float h3) {
  return record({{1, 200}, {2, 120}, {3, 170}, {4, 1}, {5, h3}, {6, 3}, {7, 0.5f}, {8, 1},
                 {9, 7}, {10, 1}, {11, 1.5f}, {12, 0.5f}, {13, 40}, {14, 0}});
}

TEST(SlotTemplateParams, BgRefusesWithoutToothWidth) {
  for (const float tw : {0.0f, -2.0f}) {
    TplPar par = bg_stator(10);
    set(par, 9, tw);
    const SlotGenArgs a = stator_bg_slot(par, reference_angle(5), slots(36, 3));
    EXPECT_TRUE(a.refused);
    EXPECT_EQ(a.messages, std::vector<std::string>{kSlotMsgNoToothWidth});
    EXPECT_TRUE(a.write_back.empty());
  }
}

// An H3 that reaches the bore, or is less than half the yoke height, is replaced by the slot
// height less H1 and R1, written back into the caller's record; the head height is then H1 + R1.
TEST(SlotTemplateParams, BgWritesACorrectedH3Back) {
  struct Case {
    float h3;
    bool corrected;
  } cases[] = {{23.5f, true}, {30, true}, {7.4f, true}, {10, false}, {20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h3);
    const SlotGenArgs a = stator_bg_slot(bg_stator(c.h3), reference_angle(5), slots(36, 3));
    EXPECT_FALSE(a.refused);
    EXPECT_TRUE(a.messages.empty());
    if (c.corrected) {
      ASSERT_EQ(a.write_back.size(), 1u);
      EXPECT_EQ(a.write_back[0].first, 5);
      EXPECT_FLOAT_EQ(a.write_back[0].second, 25.0f - 1.0f - 0.5f);
      EXPECT_FLOAT_EQ(at(a.par, 5), 1.5f);
    } else {
      EXPECT_TRUE(a.write_back.empty());
      EXPECT_GT(at(a.par, 5), 0.0f);
      EXPECT_LE(at(a.par, 5), 25.0f);
    }
  }
}

// The head height of a fitting H3: the point TW/2 + R1 beside the tooth centre line, H3 inside
// the yoke diameter, projected onto the slot centre line, measured from the bore.
TEST(SlotTemplateParams, BgHeadHeightFromTheToothFlank) {
  const SlotGenArgs a = stator_bg_slot(bg_stator(10), reference_angle(5), slots(36, 3));
  const double tau = kPiDouble / 36.0;
  // The point in the frame of the tooth centre line (y axis), then turned onto the slot axis.
  const double e = 85.0 - 10.0, w = 3.5 + 0.5;
  const double along_slot = e * std::cos(tau) + w * std::sin(tau);
  EXPECT_NEAR(at(a.par, 5), along_slot - 60.0, 1e-4);
  const std::vector<std::pair<int, float>> expected = {
      {1, 200}, {2, 120}, {3, 25}, {4, 1}, {6, 3}, {7, 0.5f}, {8, 1}, {9, 0}, {10, 0},
      {11, 1.5f}, {12, 1}, {13, 7}, {14, 0}, {15, 0.5f}, {16, 40}, {17, 0}};
  for (const auto& [k, v] : expected) EXPECT_EQ(at(a.par, k), v) << "par(" << k << ")";
  EXPECT_EQ(a.entry, 16);
  EXPECT_EQ(a.part_idx, 1);
  EXPECT_EQ(a.nodedist_at, 11);
  EXPECT_FALSE(a.full_circle);
}

// A rotor (DA < DI) measures H3 outside the yoke diameter, goes to the rotor's history slot and
// takes a negative H1 by magnitude.
TEST(SlotTemplateParams, BgRotor) {
  TplPar par = record({{1, 40}, {2, 120}, {3, 70}, {4, -1}, {5, 10}, {6, 3}, {7, 0.5f},
                       {8, 1}, {9, 7}, {11, 1.5f}, {12, 0.5f}});
  const SlotGenArgs a = stator_bg_slot(par, reference_angle(5), slots(36, 36));
  EXPECT_EQ(a.part_idx, 2);
  EXPECT_FLOAT_EQ(at(a.par, 3), 25);
  EXPECT_FLOAT_EQ(at(a.par, 4), 1);
  EXPECT_TRUE(a.write_back.empty());
  const double tau = kPiDouble / 36.0, e = 35.0 + 10.0, w = 4.0;
  const double along_slot = e * std::cos(tau) + w * std::sin(tau);
  EXPECT_NEAR(at(a.par, 5), 60.0 - along_slot, 1e-4);
  EXPECT_FALSE(a.full_circle);
}

}  // namespace
}  // namespace quelm::model::slot_template_params_test
