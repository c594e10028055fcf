#include "model/templates/slot_contour_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace quelm::model {
namespace slot_contour_layout_test {

// A stator of 120 mm bore and 200 mm yoke diameter, 36 straight-sided slots of 8 mm width,
// 20 mm deep, opening 3 mm wide and 1 mm high, head to 3 mm, flat slot end.
TplPar straight_slot() {
  TplPar par{};
  const float v[] = {200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 0, 0};
  for (std::size_t i = 0; i < 17; ++i) par[i] = v[i];
  return par;
}

// The dimensions, limits and densities as the generator settles them, with an angular step
// of a quarter of the half pitch.
struct Settled {
  S3Dims d;
  S3Density dn;
  S3Layout lay;
};

Settled settle(const TplPar& par, int q = 36, float lining_mm = 0.0f, bool nodes = true,
               float steps = 4.0f) {
  Settled s;
  EXPECT_EQ(s3_dims(par, q, q, 0.0f, s.d), S3Stop::none);
  float stored = 0.0f;
  s.d.t_ins = s3_lining(lining_mm, s.d, stored);
  s3_limit_opening(s.d);
  s.dn = s3_densities(s.d, s.d.alpha / steps, 1, s.d.h, par[14]);
  s3_limit_fillets(s.d, s.dn.d_ag);
  s.lay = s3_layout(s.d, s.dn, nodes, false);
  return s;
}

double polygon_area(std::initializer_list<S3Pt> pts) {
  const std::vector<S3Pt> v(pts);
  double a = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const S3Pt p = v[i], q = v[(i + 1) % v.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(a) / 2.0;
}

// Distance of a local point from the tooth centre line (the ray at alpha from the y axis).
double from_tooth_line(S3Pt p, float alpha) {
  return std::fabs(p.x * std::cos(alpha) - p.y * std::sin(alpha));
}

int count_role(const std::vector<S3Region>& regions, S3Role role) {
  int n = 0;
  for (const S3Region& r : regions) n += r.role == role ? 1 : 0;
  return n;
}

TEST(SlotContourLayoutTest, RefusalsComeInTheOrderOfTheChecks) {
  struct Case {
    const char* what;
    int q, n;
    std::initializer_list<std::pair<int, float>> set;  // (par number, value)
    S3Stop expected;
  };
  const Case cases[] = {
      {"no slots", 0, 0, {}, S3Stop::no_teeth},
      {"no slots before no height", 0, 0, {{3, 0.0f}}, S3Stop::no_teeth},
      {"no height", 36, 36, {{3, 0.0f}}, S3Stop::no_height},
      {"no widths nor fillets before no height",
       36,
       36,
       {{3, 0.0f}, {9, 0.0f}, {10, 0.0f}},
       S3Stop::no_width},
      {"upper fillet alone gives the slot end width",
       36,
       36,
       {{9, 0.0f}, {10, 0.0f}, {7, 2.0f}},
       S3Stop::none},
      {"one slot", 1, 1, {}, S3Stop::one_slot},
      {"none generated", 36, 0, {}, S3Stop::none_generated},
      {"stator without bore", 36, 36, {{2, 0.0f}}, S3Stop::no_bore},
      {"rotor", 36, 36, {{1, 40.0f}}, S3Stop::none},
      // 2 mm strips leave iron on a yoke diameter of 30 mm (0.8 x 2.6 mm), not on one of 12 mm.
      {"rotor strips clear of each other", 36, 36, {{1, 30.0f}, {13, 5.0f}, {17, 2.0f}},
       S3Stop::none},
      {"rotor strips meeting on the yoke circle", 36, 36, {{1, 12.0f}, {13, 5.0f}, {17, 2.0f}},
       S3Stop::wide_strip},
      {"rotor strips meeting without a yoke", 36, 36,
       {{1, 100.0f}, {3, 50.0f}, {13, 2.0f}, {17, 1.6f}}, S3Stop::wide_strip},
      {"the strip is left to a slot-only run", 36, 36, {{1, -12.0f}, {13, 5.0f}, {17, 2.0f}},
       S3Stop::none},
      // The room of the stator is (200 - 120) / 2 = 40 mm: a slot to the yoke diameter builds
      // the teeth alone, a deeper one is refused; a slot-only run has no yoke to reach.
      {"a stator slot to the yoke diameter", 36, 36, {{3, 40.0f}}, S3Stop::none},
      {"a stator slot past the yoke diameter", 36, 36, {{3, 40.5f}}, S3Stop::too_deep},
      {"a stator slot past a small yoke diameter", 36, 36, {{1, 150.0f}}, S3Stop::too_deep},
      {"a slot-only run past the yoke diameter", 36, 36, {{1, -200.0f}, {3, 50.0f}},
       S3Stop::none},
  };
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    for (auto [i, v] : c.set) par[static_cast<std::size_t>(i - 1)] = v;
    S3Dims d;
    EXPECT_EQ(s3_dims(par, c.q, c.n, 0.0f, d), c.expected) << c.what;
  }
}

TEST(SlotContourLayoutTest, TheRefusalOfADeepSlotNamesHeightAndRoom) {
  TplPar par = straight_slot();
  par[2] = 45.0f;
  S3Dims d;
  ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::too_deep);
  EXPECT_EQ(s3_too_deep_text(d),
            " height slot greater ABS(RA - RI)/2: H (m.slot_height) = 45.000 mm, "
            "ABS(DA - DI)/2 = 40.000 mm ");
}

TEST(SlotContourLayoutTest, DimensionsAreCorrectedSilently) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, float>> set;
    float h1, h2, b2, s;
    bool closed;
  };
  const Case cases[] = {
      {"negative opening height by magnitude", {{4, -1.0f}}, 0.001f, 0.003f, 0.008f, 1, false},
      {"head below the opening raised to opening + fillet",
       {{5, 0.5f}, {7, 0.2f}},
       0.001f,
       0.0012f,
       0.008f,
       1,
       false},
      {"closed slot", {{4, 0.0f}}, 0.002f, 0.002f, 0.008f, 1, true},
      {"end width from the upper fillet",
       {{9, 0.0f}, {10, 0.0f}, {7, 2.0f}},
       0.001f,
       0.003f,
       0.004f,
       1,
       false},
      {"rotor from the diameters", {{1, 40.0f}}, 0.001f, 0.003f, 0.008f, -1, false},
  };
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    for (auto [i, v] : c.set) par[static_cast<std::size_t>(i - 1)] = v;
    S3Dims d;
    ASSERT_EQ(s3_dims(par, 36, 40, 0.0f, d), S3Stop::none) << c.what;
    EXPECT_FLOAT_EQ(d.h1, c.h1) << c.what;
    EXPECT_FLOAT_EQ(d.h2, c.h2) << c.what;
    EXPECT_FLOAT_EQ(d.b2, c.b2) << c.what;
    EXPECT_EQ(d.s, c.s) << c.what;
    EXPECT_EQ(d.closed, c.closed) << c.what;
    EXPECT_EQ(d.n, 36) << c.what;  // more generated than exist: all of them
  }
}

TEST(SlotContourLayoutTest, ParallelTeethDropTheWidthsAndARotorRaisesItsHead) {
  TplPar par = straight_slot();
  par[12] = 6.0f;  // tooth width
  par[0] = 40.0f;  // rotor
  par[3] = 0.1f;
  par[4] = 0.15f;
  S3Dims d;
  ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::none);
  EXPECT_TRUE(d.parallel);
  EXPECT_EQ(d.b1, 0.0f);
  EXPECT_EQ(d.b2, 0.0f);
  const float least = 0.06f * (1.0f - std::cos(3.1415927f / 36.0f));
  EXPECT_FLOAT_EQ(d.h2, least);
  EXPECT_TRUE(d.h2_raised);
}

TEST(SlotContourLayoutTest, LiningThicknessRules) {
  struct Case {
    const char* what;
    float setting, hs_mm, tw_mm, das;
    float t, stored;
  };
  const Case cases[] = {
      {"thin lining raised", 0.3f, 20, 0, 200, 0.0005f, 0.5f},
      {"kept", 0.8f, 20, 0, 200, 0.0008f, 0.8f},
      {"thinner than a fiftieth of the slot dropped", 0.5f, 40, 0, 200, 0.0f, 0.5f},
      {"at most a fifth of the tooth", 2.0f, 20, 6, 200, 0.0012f, 2.0f},
      {"rotor has none", 0.8f, 20, 0, 40, 0.0f, 0.8f},
      {"none stored", 0.0f, 20, 0, 200, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    par[0] = c.das;
    par[2] = c.hs_mm;
    par[12] = c.tw_mm;
    S3Dims d;
    ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::none) << c.what;
    float stored = -1.0f;
    EXPECT_FLOAT_EQ(s3_lining(c.setting, d, stored), c.t) << c.what;
    EXPECT_FLOAT_EQ(stored, c.stored) << c.what;
  }
}

TEST(SlotContourLayoutTest, RelativeNodeDistanceHasAFloor) {
  struct Case {
    float k, k_used, f_a;
    bool fine;
  };
  const Case cases[] = {{0.0f, 0.5f, 0.8122524f, true},
                        {0.2f, 0.5f, 0.8122524f, true},
                        {0.8f, 0.8f, std::pow(0.8f, 0.3f), true},
                        {2.0f, 2.0f, std::pow(2.0f, 0.3f), false}};
  for (const Case& c : cases) {
    S3Dims d;
    d.k = c.k;
    S3Density dn;
    s3_node_factors(d, dn);
    EXPECT_FLOAT_EQ(d.k, c.k_used) << c.k;
    EXPECT_FLOAT_EQ(dn.f_a, c.f_a) << c.k;
    EXPECT_EQ(dn.fine, c.fine) << c.k;
  }
}

TEST(SlotContourLayoutTest, OpeningAndGrooveLimits) {
  struct Case {
    const char* what;
    float swi, strip;
    bool groove;
    float b0;
  };
  // bmax = B1 R / (R + H2) = 8 x 60 / 63 mm; a groove is narrower than tau R / 1.5 = 6.98 mm.
  const float bmax = 0.008f * 0.06f / 0.063f;
  const Case cases[] = {
      {"plain opening", 3.0f, 0.0f, false, 0.003f},
      {"opening above the largest", 9.0f, 0.0f, false, bmax},
      {"groove", -3.0f, 0.0f, true, 0.003f},
      {"too wide for a groove: by magnitude", -7.2f, 0.0f, false, 0.0072f},
      {"too wide for a groove, above the largest", -9.0f, 0.0f, false, bmax},
      {"strip: no groove", -3.0f, 1.0f, false, 0.003f},
  };
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    par[5] = c.swi;
    par[12] = 0.0f;
    par[16] = c.strip;
    S3Dims d;
    ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::none) << c.what;
    d.w = c.strip > 0.0f ? 0.001f : 0.0f;  // a strip needs teeth; here only its effect counts
    s3_limit_opening(d);
    EXPECT_EQ(d.groove, c.groove) << c.what;
    EXPECT_FLOAT_EQ(d.b0, c.b0) << c.what;
  }
}

TEST(SlotContourLayoutTest, StraightSlotEnclosesTheWindingAreaAndKeepsTheBoreCount) {
  const Settled s = settle(straight_slot());
  const auto& p = s.lay.p;
  const double b = 0.008, b0 = 0.003, hs = 0.020, h1 = 0.001, h2 = 0.003;
  const double half = polygon_area({p[8], p[7], p[6], p[5], p[24], p[22], p[21], p[20]});
  // The opening top starts where the opening flank leaves the bore circle, below R + H1 by
  // the sagitta of the opening: that is the chord error of the formula.
  const double sag = 0.06 - std::sqrt(0.06 * 0.06 - b0 * b0 / 4.0);
  EXPECT_NEAR(2.0 * half, b * (hs - h2) + (b0 + b) / 2.0 * (h2 - h1), (b0 + b) / 2.0 * sag);
  EXPECT_EQ(s.dn.m, 4);
  EXPECT_EQ(s.lay.nc[1] + s.lay.nc[2] - 1, s.dn.m + 1);
  // One winding region without division, closed after the mirror on the slot axis.
  ASSERT_EQ(s.lay.after.size(), 1u);
  EXPECT_FLOAT_EQ(s.lay.after[0].at.x, 0.0f);
  EXPECT_EQ(s.lay.coil_refs.size(), 1u);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::tooth), 2);  // tip and body
  EXPECT_EQ(count_role(s.lay.regions, S3Role::yoke), 2);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::slot), 1);
  EXPECT_GT(s.lay.e, 0.0f);
  EXPECT_FLOAT_EQ(s.lay.corners[1].x * s.lay.corners[1].x + s.lay.corners[1].y * s.lay.corners[1].y,
                  (0.1f + s.lay.e) * (0.1f + s.lay.e));
}

// A fine mesh lays the opening at the registered band height; a part given no air gap (none
// registered, m.airgap 0) keeps the distance of its air-gap step there, and its counts stay
// counts of nodes.
TEST(SlotContourLayoutTest, AFineMeshWithoutABandHeightKeepsTheOpeningDistanceOfTheStep) {
  TplPar par = straight_slot();
  par[10] = 0.2f;
  par[14] = 0.0f;
  S3Dims d;
  ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::none);
  s3_limit_opening(d);
  const float c_step = d.alpha / 4.0f;
  EXPECT_FLOAT_EQ(s3_densities(d, c_step, 1, 0.001f, par[14]).d_open, 0.001f);
  const S3Density dn = s3_densities(d, c_step, 1, 0.0f, par[14]);
  ASSERT_TRUE(dn.fine);
  EXPECT_FLOAT_EQ(dn.d_open, 1.9f * dn.f_a * d.r * dn.step);
  const Settled s = settle(par);
  for (int k = 1; k <= 31; ++k) {
    EXPECT_GE(s.lay.nc[k], 0) << "N" << k;
    EXPECT_LE(s.lay.nc[k], 499) << "N" << k;
  }
}

TEST(SlotContourLayoutTest, EveryCountIsAtLeastThree) {
  const Settled s = settle(straight_slot());
  for (int k = 1; k <= 21; ++k) {
    if (k == 3) {
      EXPECT_GE(s.lay.nc[k], 4);
    } else {
      EXPECT_GE(s.lay.nc[k], 3) << "N" << k;
    }
  }
}

TEST(SlotContourLayoutTest, ParallelTeethKeepTheFlankAtHalfTheToothWidth) {
  struct Case {
    const char* what;
    float r1, r2, top, das;
  };
  const Case cases[] = {{"sharp corners, flat end", 0, 0, 1, 200},
                        {"fillets, flat end", 1, 1, 1, 200},
                        {"fillets, arc end", 1, 1, 0, 200},
                        {"fillets, corner end", 1, 1, 2, 200},
                        {"fillets, end of shape 3", 1, 1, 3, 200},
                        {"rotor with fillets", 1, 1, 1, 40},
                        {"rotor, corner end", 1, 1, 2, 40},
                        {"rotor, end of shape 3", 1, 1, 3, 40}};
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    par[0] = c.das;
    par[6] = c.r1;
    par[7] = c.r2;
    par[12] = 6.0f;
    par[13] = c.top;
    const Settled s = settle(par);
    const auto& p = s.lay.p;
    EXPECT_NEAR(from_tooth_line(p[5], s.d.alpha), 0.003, 1e-6) << c.what;
    EXPECT_NEAR(from_tooth_line(p[22], s.d.alpha), 0.003, 1e-6) << c.what;
    EXPECT_NEAR(from_tooth_line(p[24], s.d.alpha), 0.003, 1e-6) << c.what;
    EXPECT_NEAR(from_tooth_line(p[4], s.d.alpha), 0.0, 1e-6) << c.what;
    // The lower fillet's centre lies on the line of the fillet centres, its radius beyond the
    // flank; shape 3 ends the fillet on the flat slot end.
    if (c.r2 > 0.0f) {
      EXPECT_NEAR(from_tooth_line(s.lay.c2, s.d.alpha), 0.003 + s.d.r2, 1e-6) << c.what;
    }
    if (c.top == 3.0f) {
      EXPECT_NEAR(p[21].y, s.d.r + s.d.s * s.d.hs, 1e-6) << c.what;
    }
  }
}

TEST(SlotContourLayoutTest, FilletsTouchTheFlank) {
  TplPar par = straight_slot();
  par[6] = 1.0f;  // R1
  par[7] = 2.0f;  // R2
  par[8] = 6.0f;  // B1
  par[9] = 9.0f;  // B2
  const Settled s = settle(par);
  const auto& p = s.lay.p;
  EXPECT_NEAR(std::hypot(p[5].x - s.lay.c1.x, p[5].y - s.lay.c1.y), 0.001, 1e-6);
  EXPECT_NEAR(std::hypot(p[22].x - s.lay.c2.x, p[22].y - s.lay.c2.y), 0.002, 1e-6);
  // The flank P5-P22 is perpendicular to both radii: a common tangent.
  const double fx = p[22].x - p[5].x, fy = p[22].y - p[5].y;
  EXPECT_NEAR((p[5].x - s.lay.c1.x) * fx + (p[5].y - s.lay.c1.y) * fy, 0.0, 1e-8);
  EXPECT_NEAR((p[22].x - s.lay.c2.x) * fx + (p[22].y - s.lay.c2.y) * fy, 0.0, 1e-8);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::tooth), 3);  // tip, body, beside the fillet
}

TEST(SlotContourLayoutTest, LiningFollowsTheWallAtItsThickness) {
  const Settled s = settle(straight_slot(), 36, 0.3f);
  const auto& p = s.lay.p;
  ASSERT_TRUE(s.lay.lining);
  EXPECT_FLOAT_EQ(s.d.t_ins, 0.0005f);
  EXPECT_FLOAT_EQ(p[31].x, 0.0f);
  EXPECT_NEAR(p[31].y - p[8].y, 0.0005, 1e-7);
  EXPECT_NEAR(p[20].y - p[38].y, 0.0005, 1e-7);
  // The flank corner at the slot end lies the thickness in from both walls.
  EXPECT_NEAR(p[36].x, 0.004 - 0.0005, 1e-6);
  EXPECT_NEAR(p[36].y, 0.080 - 0.0005, 1e-6);
  EXPECT_GE(count_role(s.lay.regions, S3Role::lining), 3);
  // Without nodes there is no lining.
  EXPECT_FALSE(settle(straight_slot(), 36, 0.3f, false).lay.lining);
}

// A slot of 12 on a 70 mm bore with B2 = R2 = 0 narrows to a point on its axis (arc end): its
// lining meets its mirror image there, and the winding lies inside the lining for every layer
// code. The lining's corner carried on along the flank to the slot end's radius crossed the axis,
// and the mirror of the pitch then failed.
TEST(SlotContourLayoutTest, LiningOfASlotEndingInAPointStaysOnItsHalfOfTheSlot) {
  for (float code : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(code);
    TplPar par{};
    const float v[] = {130, 70, 20, 2, 4, 3, 0, 0, 6, 0, 1, code, 0, 0, 1, 0, 0};
    for (std::size_t i = 0; i < 17; ++i) par[i] = v[i];
    const Settled s = settle(par, 12, 0.5f);
    const auto& p = s.lay.p;
    ASSERT_TRUE(s.lay.lining);
    ASSERT_EQ(p[22].x, 0.0f);  // the flank ends on the axis
    EXPECT_EQ(p[36].x, 0.0f);
    EXPECT_LT(p[36].y, p[20].y - s.d.t_ins);
    // The inner contour ends at the lining's corner: the layer lines and seeds stop there.
    EXPECT_EQ(p[38].x, p[36].x);
    EXPECT_EQ(p[38].y, p[36].y);
    for (const S3Chain& c : s.lay.half) {
      EXPECT_GE(c.a.x, 0.0f) << c.a.y;
      EXPECT_GE(c.b.x, 0.0f) << c.b.y;
    }
    for (const S3Region& r : s.lay.after) EXPECT_LT(r.at.y, p[36].y);
  }
}

TEST(SlotContourLayoutTest, GrooveReplacesTheToothFaceAndKeepsTheBoreCount) {
  TplPar par = straight_slot();
  par[5] = -2.0f;
  const Settled s = settle(par, 36, 0.0f, true, 16.0f);
  ASSERT_TRUE(s.d.groove);
  const auto& p = s.lay.p;
  const auto& n = s.lay.nc;
  EXPECT_NEAR(std::hypot(p[27].x, p[27].y), 0.06, 1e-6);
  EXPECT_NEAR(std::hypot(p[29].x, p[29].y), 0.061, 1e-6);
  EXPECT_NEAR(from_tooth_line(p[29], s.d.alpha), 0.0, 1e-7);
  EXPECT_EQ(n[1] + n[26] + n[27] - 2, s.dn.m + 1);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::groove), 1);
}

TEST(SlotContourLayoutTest, ToothFaceCircle) {
  struct Case {
    const char* what;
    float face;
    bool on_circle;
  };
  const Case cases[] = {{"circle of 40 mm", 40.0f, true}, {"none", 0.0f, false}};
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    par[15] = c.face;
    const Settled s = settle(par);
    const auto& p = s.lay.p;
    if (c.on_circle) {
      EXPECT_NEAR(std::hypot(p[2].x - s.lay.c16.x, p[2].y - s.lay.c16.y), 0.04, 1e-6) << c.what;
      EXPECT_NEAR(std::hypot(p[3].x - s.lay.c16.x, p[3].y - s.lay.c16.y), 0.04, 1e-6) << c.what;
      EXPECT_GE(std::hypot(p[2].x, p[2].y), 0.06f) << c.what;
      EXPECT_FLOAT_EQ(p[1].y, p[2].y) << c.what;
    } else {
      EXPECT_NEAR(std::hypot(p[2].x, p[2].y), 0.06, 1e-6) << c.what;
    }
  }
}

// Parallel teeth of 6 mm with a tooth-centre strip of `strip_mm`.
TplPar strip_slot(float strip_mm) {
  TplPar par = straight_slot();
  par[12] = 6.0f;
  par[16] = strip_mm;
  return par;
}

TEST(SlotContourLayoutTest, StripWidthIsAtMostFourFifthsOfTheTooth) {
  struct Case {
    float tw_mm, strip_mm, w;
  };
  const Case cases[] = {{6, 2, 0.002f}, {6, 4.8f, 0.0048f}, {6, 10, 0.0048f}, {0, 2, 0.0f},
                        {6, -1, 0.0f}};
  for (const Case& c : cases) {
    TplPar par = strip_slot(c.strip_mm);
    par[12] = c.tw_mm;
    S3Dims d;
    ASSERT_EQ(s3_dims(par, 36, 36, 0.0f, d), S3Stop::none) << c.tw_mm << " " << c.strip_mm;
    EXPECT_FLOAT_EQ(d.w, c.w) << c.tw_mm << " " << c.strip_mm;
  }
}

TEST(SlotContourLayoutTest, StripEdgeRunsAtHalfItsWidthFromTheToothFaceToTheYoke) {
  struct Case {
    const char* what;
    float das, r2, face;
  };
  const Case cases[] = {{"stator", 200, 0, 0},
                        {"stator with lower fillets", 200, 1, 0},
                        {"stator with a tooth-face circle", 200, 0, 40},
                        {"rotor", 40, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TplPar par = strip_slot(2.0f);
    par[0] = c.das;
    par[7] = c.r2;
    par[15] = c.face;
    const Settled s = settle(par, 36, 0.0f, true, 16.0f);
    const auto& p = s.lay.p;
    const auto& n = s.lay.nc;
    ASSERT_FLOAT_EQ(s.d.w, 0.002f);
    for (int k : {27, 40, 50, 51, 52, 53}) {
      EXPECT_NEAR(from_tooth_line(p[k], s.d.alpha), 0.001, 1e-7) << "P" << k;
      // On the slot side of the tooth centre line.
      EXPECT_LT(std::atan2(p[k].x, p[k].y), s.d.alpha) << "P" << k;
    }
    EXPECT_NEAR(std::hypot(p[53].x, p[53].y), s.d.ry, 1e-6);
    EXPECT_NEAR(std::hypot(p[52].x, p[52].y), std::hypot(p[21].x, p[21].y), 1e-6);
    if (c.face != 0.0f) {
      EXPECT_NEAR(std::hypot(p[27].x - s.lay.c16.x, p[27].y - s.lay.c16.y), 0.04, 1e-6);
    } else {
      EXPECT_NEAR(std::hypot(p[27].x, p[27].y), s.d.r, 1e-6);
    }
    // The bore keeps its M + 1 nodes per half pitch across the opening, face and strip.
    EXPECT_EQ(n[1] + n[2] + n[27] - 2, s.dn.m + 1);
    // Three strip pieces in the half pitch and the band behind the yoke, which is the outermost
    // layer: no thin outer layer, the pitch corners at the band's radius.
    EXPECT_EQ(count_role(s.lay.regions, S3Role::strip), 4);
    EXPECT_EQ(count_role(s.lay.regions, S3Role::outside), 0);
    EXPECT_EQ(s.lay.e, 0.0f);
    const float outer = s.d.ry + s.d.s * s.d.h2;
    EXPECT_NEAR(p[54].y, outer, 1e-7);
    for (const S3Pt& k : s.lay.corners) {
      const float rad = std::hypot(k.x, k.y);
      EXPECT_TRUE(std::fabs(rad - outer) < 1e-6f || std::fabs(rad - s.d.r) < 1e-6f) << rad;
    }
    EXPECT_NEAR(s.lay.mirror_axis[0].y, outer, 1e-7);
  }
}

TEST(SlotContourLayoutTest, StripTakesANegativeSlotWidthAsTheOpening) {
  TplPar par = strip_slot(2.0f);
  par[5] = -2.0f;
  const Settled s = settle(par);
  EXPECT_FALSE(s.d.groove);
  EXPECT_FLOAT_EQ(s.d.b0, 0.002f);
  EXPECT_FLOAT_EQ(s.lay.p[2].x, 0.001f);
  EXPECT_FLOAT_EQ(s.lay.p[7].x, 0.001f);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::groove), 0);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::slot), 1);
}

TEST(SlotContourLayoutTest, ClosedSlotHasNoOpening) {
  TplPar par = straight_slot();
  par[3] = 0.0f;  // no opening height
  const Settled s = settle(par);
  ASSERT_TRUE(s.d.closed);
  EXPECT_EQ(s.d.b0, 0.0f);
  EXPECT_FLOAT_EQ(s.d.h1, 0.002f);
  // The tooth face takes every bore node of the half pitch; the bridge over the slot is meshed
  // on its own (no subregion), no opening region.
  EXPECT_EQ(s.lay.nc[2], s.dn.m + 1);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::air), 1);
  EXPECT_EQ(count_role(s.lay.regions, S3Role::slot), 0);
}

TEST(SlotContourLayoutTest, LayerCodesGiveTheirWindingRegions) {
  struct Case {
    float code, nodedist;
    std::size_t refs;
    std::size_t after;
  };
  const Case cases[] = {{0, 1, 1, 1},
                        {1, 1, 2, 0},
                        {2, 1, 2, 2},
                        {3, 1, 4, 0},
                        {3, -1, 2, 0}};  // from a slot centre the code counts as a division
  for (const Case& c : cases) {
    TplPar par = straight_slot();
    par[11] = c.code;
    par[10] = c.nodedist;
    const Settled s = settle(par);
    EXPECT_EQ(s.lay.coil_refs.size(), c.refs) << c.code;
    EXPECT_EQ(s.lay.after.size(), c.after) << c.code;
  }
}

TEST(SlotContourLayoutTest, PitchCornersAndMirrorAxisFollowTheStart) {
  for (float k : {1.0f, -1.0f}) {
    TplPar par = straight_slot();
    par[10] = k;
    const Settled s = settle(par);
    const float a1 = std::atan2(s.lay.corners[0].y, s.lay.corners[0].x);
    const float a2 = std::atan2(s.lay.corners[3].y, s.lay.corners[3].x);
    EXPECT_NEAR(a2 - a1, s.d.tau, 1e-6) << k;
    const float axis = std::atan2(s.lay.mirror_axis[1].y, s.lay.mirror_axis[1].x);
    EXPECT_NEAR(axis, (a1 + a2) / 2.0f, 1e-6) << k;
  }
}

}  // namespace slot_contour_layout_test
}  // namespace quelm::model
