#include "model/templates/rotor_slot_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "model/templates/slot_param_records.h"

namespace quelm::model::rotor_slot_params_test {
namespace {

using test::at;
using test::record;
using test::reference_angle;
using test::set;
using test::slots;

// ROTOR_8: rotor diameter 100, inner diameter 30, tooth foot at 30, tooth head at 48, opening
// 2, tooth 6, R1 1.5, R2 2, one layer, node distance 1.5, air gap 0.5 in par(15).
TplPar rotor8() {
  return record({{1, 100}, {2, 30}, {3, 30}, {4, 48}, {5, 2}, {6, 6}, {7, 1.5f}, {8, 2},
                 {9, 1}, {12, 1.5f}, {15, 0.5f}});
}
// ROTOR_KS2: DO 100, DI 30, ALPHA 10, H 20, B 6, SW 2, H1 1, H2 2, R1 0.5, R2 1.5, one layer,
// node distance 1.5, air gap 0.5.
TplPar ks2() {
  return record({{1, 100}, {2, 30}, {3, 10}, {4, 20}, {5, 6}, {6, 2}, {7, 1}, {8, 2},
                 {9, 0.5f}, {10, 1.5f}, {11, 1}, {12, 1.5f}, {13, 0.5f}});
}
// ROTOR_KS3: ROTOR_KS2 without H2.
TplPar ks3() {
  return record({{1, 100}, {2, 30}, {3, 10}, {4, 20}, {5, 6}, {6, 2}, {7, 1}, {8, 0.5f},
                 {9, 1.5f}, {10, 1}, {11, 1.5f}, {12, 0.5f}});
}

TEST(RotorSlotParams, Rotor8ChecksItsRadiiInOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> change;
    int total;
    const char* message;  // nullptr: accepted
    bool counts_stored;
  } cases[] = {
      {"inner above rotor", {{2, 101}}, 24, kRotorMsgInnerAboveRotor, false},
      {"no rotor", {{1, 0}, {2, 0}}, 24, kRotorMsgInnerAboveRotor, false},
      {"head above rotor", {{4, 50.5f}}, 24, kRotorMsgHeadAboveRotor, false},
      {"foot below the inner radius", {{3, 14}}, 24, kRotorMsgFootBelowInner, false},
      {"foot above head", {{3, 49}}, 24, kRotorMsgFootAboveHead, false},
      // A foot beyond the rotor radius is taken at the rotor radius, which is above the head.
      {"foot beyond the rotor", {{3, 80}}, 24, kRotorMsgFootAboveHead, false},
      {"foot beyond the rotor, head at the rotor", {{3, 80}, {4, 50}}, 24, nullptr, true},
      {"opening wider than the rotor", {{5, 101}}, 24, kRotorMsgOpeningTooWide, false},
      {"no slots", {}, 0, kSlotMsgNoSlots, true},
      {"as given", {}, 24, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar par = rotor8();
    for (const auto& [k, v] : c.change) set(par, k, v);
    const SlotGenArgs a = rotor_8_slot(par, reference_angle(5), slots(c.total, 3));
    EXPECT_EQ(a.refused, c.message != nullptr);
    EXPECT_EQ(a.messages, c.message ? std::vector<std::string>{c.message}
                                    : std::vector<std::string>{});
    EXPECT_EQ(a.counts_stored, c.counts_stored);
  }
}

// The generator gets the inner diameter first (a rotor), the slot from the rotor surface down
// to the tooth foot or to where a tooth BZ wide leaves no slot, and the air gap of par(15).
TEST(RotorSlotParams, Rotor8GivesTheGeneratorARotor) {
  struct Case {
    const char* name;
    float foot, tooth;
    float height;  // slot height
  } cases[] = {
      {"the foot radius ends the slot", 30, 6, 20},
      // 8 / sin(7.5 deg) = 61.3 mm / 2: the tooth fills the pitch below 30.6 mm.
      {"the tooth width ends the slot", 20, 8, 50.0f - 4.0f / std::sin(kPi / 24.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar par = rotor8();
    set(par, 3, c.foot);
    set(par, 6, c.tooth);
    const SlotGenArgs a = rotor_8_slot(par, reference_angle(5), slots(24, 3));
    ASSERT_FALSE(a.refused);
    EXPECT_EQ(at(a.par, 1), 30.0f);
    EXPECT_EQ(at(a.par, 2), 100.0f);
    EXPECT_NEAR(at(a.par, 3), c.height, 1e-4);
    EXPECT_EQ(at(a.par, 6), 2.0f);
    EXPECT_EQ(at(a.par, 7), 1.5f);
    EXPECT_EQ(at(a.par, 8), 2.0f);
    EXPECT_EQ(at(a.par, 11), 1.5f);
    EXPECT_EQ(at(a.par, 12), 1.0f);
    EXPECT_EQ(at(a.par, 13), c.tooth);
    EXPECT_EQ(at(a.par, 14), 0.0f);
    EXPECT_EQ(at(a.par, 15), 0.5f);
    EXPECT_EQ(a.gpar[2], 5.0f);
    EXPECT_EQ(a.ipar[0], 24);
    EXPECT_EQ(a.ipar[1], 3);
    EXPECT_EQ(a.group, 2);
    EXPECT_EQ(a.entry, 7);
    EXPECT_EQ(a.part_idx, 2);
    EXPECT_EQ(a.nodedist_at, 12);
  }
}

TEST(RotorSlotParams, Rotor8TakesLayersOutsideZeroToThreeAsNone) {
  const std::pair<float, float> cases[] = {{5, 0}, {-1, 0}, {3.5f, 0}, {0, 0}, {2, 2}, {3, 3}};
  for (const auto& [given, taken] : cases) {
    TplPar par = rotor8();
    set(par, 9, given);
    EXPECT_EQ(at(rotor_8_slot(par, reference_angle(0), slots(24, 3)).par, 12), taken) << given;
  }
}

// The opening height: the distance from the rotor surface, along the flank at the angle beta
// to the slot axis, to the tooth head circle; none when the flank ends outside the head
// circle. The head height measures R1 about the tooth corner.
TEST(RotorSlotParams, Rotor8OpeningAndHeadHeights) {
  struct Case {
    float head_radius, opening;
    bool open;
  } cases[] = {{48, 2, true}, {49.9f, 0.2f, false}, {40, 24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head_radius);
    TplPar par = rotor8();
    set(par, 4, c.head_radius);
    set(par, 5, c.opening);
    const TplPar p = rotor_8_slot(par, reference_angle(0), slots(24, 3)).par;
    const double d = 50.0, hz = c.head_radius;
    const double beta = kPiD / 24.0 - std::asin(c.opening / 2.0 / d);
    const double g = std::hypot(d * std::cos(beta) - hz, d * std::sin(beta) - std::tan(beta) * hz);
    EXPECT_NEAR(at(p, 4), c.open ? g : 0.0, 1e-4);
    EXPECT_NEAR(at(p, 5), 1.03 * (d - std::hypot(hz - 1.5, 3.0 + 1.5)), 1e-4);
  }
}

TEST(RotorSlotParams, KsRotorsCheckRadiiCountAndAngle) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> change;
    int total, generated;
    const char* ks2;  // message of ROTOR_KS2, nullptr: accepted
    const char* ks3;
    bool full_circle;
  } cases[] = {
      {"inner above outer", {{2, 101}}, 24, 3, kSlotMsgInnerAboveOuter, kSlotMsgInnerAboveOuter,
       false},
      {"slot deeper than the rotor", {{4, 35.01f}}, 24, 3, kSlotMsgTooHigh, kSlotMsgTooHigh, false},
      {"slot down to the inner radius", {{4, 35}}, 24, 3, nullptr, nullptr, false},
      // 0.1146 degree is a half angle of 0.00100007 rad.
      {"angle too small", {{3, 0.1145f}}, 24, 3, nullptr, kRotorMsgAngleTooSmall, false},
      {"smallest angle", {{3, 0.1146f}}, 24, 3, nullptr, nullptr, false},
      {"angle checked before the count", {{3, 0}}, 0, 3, kSlotMsgNoSlots, kRotorMsgAngleTooSmall,
       false},
      {"no slots", {}, 0, 0, kSlotMsgNoSlots, kSlotMsgNoSlots, true},
      {"full circle", {}, 24, 24, nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar p2 = ks2(), p3 = ks3();
    for (const auto& [k, v] : c.change) {
      set(p2, k, v);
      set(p3, k, v);
    }
    const SlotGenArgs a2 = rotor_ks2_slot(p2, reference_angle(0), slots(c.total, c.generated));
    const SlotGenArgs a3 = rotor_ks3_slot(p3, reference_angle(0), slots(c.total, c.generated));
    for (const auto& [a, message] : {std::pair{a2, c.ks2}, std::pair{a3, c.ks3}}) {
      EXPECT_EQ(a.refused, message != nullptr);
      EXPECT_EQ(a.messages,
                message ? std::vector<std::string>{message} : std::vector<std::string>{});
    }
    EXPECT_EQ(a2.full_circle, c.full_circle);
    if (c.ks3 != kRotorMsgAngleTooSmall) {
      EXPECT_EQ(a3.full_circle, c.full_circle);
    }
  }
}

TEST(RotorSlotParams, Ks2Record) {
  const SlotGenArgs a = rotor_ks2_slot(ks2(), reference_angle(5), slots(24, 3));
  ASSERT_FALSE(a.refused);
  const double al = 5.0 * kPiD / 180.0, r1 = 0.5, r2 = 1.5, m = 2.0, f = 3.0 - r2;
  EXPECT_EQ(at(a.par, 1), 30.0f);
  EXPECT_EQ(at(a.par, 2), 100.0f);
  EXPECT_EQ(at(a.par, 3), 20.0f);
  EXPECT_EQ(at(a.par, 4), 1.0f);
  EXPECT_NEAR(at(a.par, 5), (std::cos(al) - std::sin(al)) * r1 + m, 1e-5);
  EXPECT_EQ(at(a.par, 6), 2.0f);
  EXPECT_EQ(at(a.par, 7), 0.5f);
  EXPECT_EQ(at(a.par, 8), 1.5f);
  EXPECT_NEAR(at(a.par, 9), 2.0 * f, 1e-6);
  EXPECT_NEAR(at(a.par, 10),
              2.0 * (std::tan(al) * r1 + std::sin(al) * r2 + f + std::cos(al) * r1 -
                     (20.0 - m) * std::tan(al) - r1 / std::cos(al)),
              1e-4);
  EXPECT_EQ(at(a.par, 11), 1.5f);
  EXPECT_EQ(at(a.par, 12), 1.0f);
  EXPECT_EQ(at(a.par, 13), 0.0f);
  EXPECT_EQ(at(a.par, 14), 1.0f);
  EXPECT_EQ(at(a.par, 15), 0.5f);
  EXPECT_EQ(a.group, 2);
  EXPECT_EQ(a.entry, 8);
  EXPECT_EQ(a.part_idx, 2);
  EXPECT_EQ(a.nodedist_at, 12);
}

// Parallel flanks keep the middle-point distance down the slot; a flank angle above the slot
// pitch is taken as the pitch; without H2 the head begins at H1.
TEST(RotorSlotParams, Ks2FlankAngleAndHeadHeight) {
  TplPar parallel = ks2();
  set(parallel, 3, 0);
  const TplPar p = rotor_ks2_slot(parallel, reference_angle(0), slots(24, 3)).par;
  EXPECT_FLOAT_EQ(at(p, 9), 3.0f);
  EXPECT_FLOAT_EQ(at(p, 10), 3.0f);
  EXPECT_FLOAT_EQ(at(p, 5), 0.5f + 2.0f);

  TplPar wide = ks2(), wider = ks2();
  set(wide, 3, 16);
  set(wider, 3, 40);
  const TplPar limited = rotor_ks2_slot(wide, reference_angle(0), slots(24, 3)).par;
  EXPECT_EQ(rotor_ks2_slot(wider, reference_angle(0), slots(24, 3)).par, limited);
  const double al = kPiD / 24.0;
  EXPECT_NEAR(at(limited, 5), (std::cos(al) - std::sin(al)) * 0.5 + 2.0, 1e-5);

  TplPar no_h2 = parallel;
  set(no_h2, 8, 5e-7f);
  EXPECT_FLOAT_EQ(at(rotor_ks2_slot(no_h2, reference_angle(0), slots(24, 3)).par, 5), 0.5f + 1.0f);
  TplPar low_h2 = parallel;
  set(low_h2, 8, 0.5f);
  EXPECT_FLOAT_EQ(at(rotor_ks2_slot(low_h2, reference_angle(0), slots(24, 3)).par, 5),
                  0.5f + 1.0f);
}

// The top half width o (1.1 R2 when B is below 2 R2), the top round r = min(o, R1) and the head
// height w where the flanks tangent to R2 and r meet; an opening deeper than w drops the top
// round.
TEST(RotorSlotParams, Ks3TopWidthRoundAndHead) {
  struct Case {
    const char* name;
    float b, r1, h1;
    double o;
    bool round_kept;
  } cases[] = {
      {"as given", 6, 0.5f, 1, 3.0, true},
      {"top narrower than the bottom round", 2.5f, 0.5f, 1, 1.65, true},
      {"top round limited to the top", 2.5f, 4, 1, 1.65, true},
      {"opening deeper than the head", 6, 0.5f, 15, 3.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TplPar par = ks3();
    set(par, 5, c.b);
    set(par, 8, c.r1);
    set(par, 7, c.h1);
    const SlotGenArgs a = rotor_ks3_slot(par, reference_angle(0), slots(24, 3));
    ASSERT_FALSE(a.refused);
    const double al = 5.0 * kPiD / 180.0, r2 = 1.5, h = 20.0;
    const double r = std::min(c.o, static_cast<double>(c.r1));
    const double w = r2 / std::sin(al) + (h - r2) - r / std::sin(al) - (c.o - r) / std::tan(al);
    EXPECT_EQ(at(a.par, 1), 30.0f);
    EXPECT_EQ(at(a.par, 2), 100.0f);
    EXPECT_EQ(at(a.par, 4), c.h1);
    EXPECT_EQ(at(a.par, 8), 1.5f);
    EXPECT_EQ(at(a.par, 10), 0.0f);
    EXPECT_EQ(at(a.par, 11), 1.5f);
    EXPECT_EQ(at(a.par, 12), 1.0f);
    EXPECT_EQ(at(a.par, 14), 1.0f);
    EXPECT_EQ(at(a.par, 15), 0.5f);
    EXPECT_EQ(a.entry, 9);
    EXPECT_EQ(a.nodedist_at, 11);
    if (c.round_kept) {
      EXPECT_NEAR(at(a.par, 5), w, 2e-3 * std::fabs(w) + 1e-4);
      EXPECT_NEAR(at(a.par, 7), r, 1e-6);
      EXPECT_NEAR(at(a.par, 9), 2.0 * (c.o - r), 1e-5);
    } else {
      EXPECT_LT(w, c.h1);
      EXPECT_EQ(at(a.par, 5), c.h1);
      EXPECT_EQ(at(a.par, 7), 0.0f);
      EXPECT_NEAR(at(a.par, 9), 2.0 * c.o, 1e-5);
    }
  }
}

}  // namespace
}  // namespace quelm::model::rotor_slot_params_test
