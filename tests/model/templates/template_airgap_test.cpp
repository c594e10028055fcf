#include "model/templates/template_airgap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/window_extent.h"

namespace quelm::model::template_airgap_test {
namespace {

float rad(double deg) { return static_cast<float>(deg * std::numbers::pi / 180.0); }

struct Pt {
  float x, y;
};
Pt polar(double r, double deg) {
  return {static_cast<float>(r * std::cos(deg * std::numbers::pi / 180.0)),
          static_cast<float>(r * std::sin(deg * std::numbers::pi / 180.0))};
}

TEST(AirgapMeshStep, DefaultWidthsByRadiusAndTheCap) {
  struct Case {
    float width, radius, expected_width, step_deg;
  } cases[] = {
      {0.0f, 0.01f, 0.0008f, 3.0f},      // a = 2.75 degrees
      {0.0f, 0.0199f, 0.0008f, 1.0f},
      {0.0f, 0.02f, 0.001f, 2.0f},       // band edges belong to the band above
      {0.0f, 0.03f, 0.001f, 1.0f},       // a = 1.146
      {0.0f, 0.05f, 0.0012f, 1.0f},
      {0.0f, 0.1f, 0.0015f, 0.5f},
      {0.0f, 0.25f, 0.002f, 0.25f},
      {0.0f, 0.5f, 0.0004f, 0.025f},     // 0.0008 x radius from 0.5 m on
      {0.0f, 1.0f, 0.0008f, 0.025f},     // a = 0.0275
      {0.0f, 10.0f, 0.005f, 0.02f},      // 0.0008 x radius capped at 0.005; a = 0.0172
      {-0.001f, 0.03f, 0.001f, 1.0f},    // negative widths are derived too
      {5e-9f, 0.03f, 0.001f, 1.0f},      // below 1e-8
      {0.02f, 0.1f, 0.01f, 3.0f},        // a given width is capped at 0.01
      {0.0003f, 0.1f, 0.0003f, 0.1f},    // a smaller given width is kept
      // a = 0.0169999995 degrees, just below the row from 0.017 on (single-precision arithmetic
      // rounds it up to 0.0170000009)
      {0.000922651321f, 1.86578918f, 0.000922651321f, 0.01f},
  };
  for (const Case& c : cases) {
    float width = c.width, step = 0.0f;
    calc_airgap_mesh_step(width, c.radius, step);
    EXPECT_FLOAT_EQ(width, c.expected_width) << c.width << " at " << c.radius;
    EXPECT_FLOAT_EQ(step, rad(c.step_deg)) << c.width << " at " << c.radius;
  }
}

TEST(AirgapMeshStep, StepsChangeAtTheEdgesOfTheTable) {
  // At this radius the angle a in degrees equals the width in millimetres.
  const float radius = static_cast<float>(0.6 * 180.0 / std::numbers::pi / 1000.0);
  struct Case {
    double a, below, above;  // the steps (degrees) just below and just above a
  } cases[] = {
      {0.009, 0.05, 0.01},  // the smallest angles get the coarser step
      {0.017, 0.01, 0.02}, {0.025, 0.02, 0.025}, {0.035, 0.025, 0.05}, {0.075, 0.05, 0.1},
      {0.15, 0.1, 0.2},     {0.25, 0.2, 0.25},   {0.35, 0.25, 0.5},    {0.75, 0.5, 1.0},
      {1.5, 1.0, 2.0},      {2.5, 2.0, 3.0},     {3.5, 3.0, 4.0},      {4.5, 4.0, 5.0},
      {7.2, 5.0, 5.0},      // at most 5 degrees
  };
  for (const Case& c : cases) {
    for (const auto& [factor, expected] : {std::pair{0.999, c.below}, std::pair{1.001, c.above}}) {
      float width = static_cast<float>(c.a * factor / 1000.0), step = 0.0f;
      calc_airgap_mesh_step(width, radius, step);
      EXPECT_FLOAT_EQ(step, rad(expected)) << "a = " << c.a * factor;
    }
  }
}

TEST(AirgapMeshStep, WholeDegreesFromTwoAndAHalfOnAtMostFive) {
  struct Case {
    float a, step_deg;
  } cases[] = {{2.4999f, 2.0f}, {2.5f, 3.0f}, {3.6f, 4.0f}, {4.5f, 5.0f}, {7.2f, 5.0f},
               {1.146f, 1.0f}, {0.0275f, 0.025f}, {0.0172f, 0.02f}, {0.001f, 0.05f}};
  for (const Case& c : cases) EXPECT_EQ(airgap_step_degrees(c.a), c.step_deg) << c.a;
}

TEST(AirgapMeshStep, StepsInSinglePrecisionRadians) {
  struct Case {
    float width, radius, step;
  } cases[] = {
      {0.01f, 0.01f, 0.08726647f},       // a = 34.4 degrees: 5 degrees
      {0.0001f, 1.0f, 0.0008726646f},    // a = 0.0034 degrees: 0.05 degrees
  };
  for (const Case& c : cases) {
    float width = c.width, step = 0.0f;
    calc_airgap_mesh_step(width, c.radius, step);
    EXPECT_FLOAT_EQ(step, c.step) << c.width << " at " << c.radius;
  }
}

// Corners of a sector from 80 to 100 degrees between the radii 0.05 and 0.1: first side inner,
// first side outer, second side outer, second side inner.
class AirgapCorners : public testing::Test {
 protected:
  std::array<float, 4> x{}, y{};
  static TplGeomState& tpl() { return ndchn_state().tpl; }
  void SetUp() override {
    const Pt c[4] = {polar(0.05, 80), polar(0.1, 80), polar(0.1, 100), polar(0.05, 100)};
    for (int i = 0; i < 4; ++i) {
      x[static_cast<std::size_t>(i)] = c[i].x;
      y[static_cast<std::size_t>(i)] = c[i].y;
    }
  }
  void expect_at(int entry, Pt p) {
    EXPECT_NEAR(tpl().airgap_corners.px(entry), p.x, 1e-7) << "P" << entry;
    EXPECT_NEAR(tpl().airgap_corners.py(entry), p.y, 1e-7) << "P" << entry;
  }
};

TEST_F(AirgapCorners, StatorAndRotorFillTheirOwnEntries) {
  struct Case {
    float r1, r2;
    int n;
    int first;             // P0 for a stator, P2 for a rotor
    Pt last_copy_end, first_copy_start;
    int marker;            // stator 0, rotor 1
  } cases[] = {
      // A stator (outer radius first): its bore corners, the second side turned on by 2 steps.
      {0.1f, 0.05f, 3, 0, polar(0.05, 140), polar(0.05, 80), 0},
      // A rotor: its outer corners.
      {0.05f, 0.1f, 3, 2, polar(0.1, 140), polar(0.1, 80), 1},
      // One pitch: nothing is turned.
      {0.1f, 0.05f, 1, 0, polar(0.05, 100), polar(0.05, 80), 0},
  };
  for (const Case& c : cases) {
    reset_state();
    save_airgap_corners(x, y, rad(20), c.r1, c.r2, c.n);
    const TplGeomState& t = tpl();
    expect_at(c.first, c.last_copy_end);
    expect_at(c.first + 1, c.first_copy_start);
    // The other part's entries and marker stay as they were.
    const int other = c.first == 0 ? 2 : 0;
    for (int e : {other, other + 1}) {
      EXPECT_EQ(t.airgap_corners.px(e), 0.0f);
      EXPECT_EQ(t.airgap_corners.py(e), 0.0f);
    }
    EXPECT_EQ(t.stator_rotor_present[static_cast<std::size_t>(c.marker)], 1);
    EXPECT_EQ(t.stator_rotor_present[static_cast<std::size_t>(1 - c.marker)], 0);
  }
}

TEST_F(AirgapCorners, StatorAndRotorTogetherFillEveryPartCornerAndTheSideEnds) {
  // Corners 1..4 of the fixture: inner 80, outer 80, outer 100, inner 100 degrees; three
  // pitches of 20 degrees turn the second side on to 140 degrees.
  save_airgap_corners(x, y, rad(20), 0.1f, 0.05f, 3);  // stator: 0.05 is its bore
  // The rotor from the same corners: its outer side (0.1) faces the gap.
  save_airgap_corners(x, y, rad(20), 0.05f, 0.1f, 3);
  const model::AirgapCorners& ag = tpl().airgap_corners;
  const Pt part[8] = {polar(0.1, 140), polar(0.05, 140), polar(0.1, 140), polar(0.05, 140),
                      polar(0.05, 80), polar(0.1, 80),  polar(0.05, 80), polar(0.1, 80)};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(ag.ag_part_corners.x[i], part[i].x, 1e-7) << "part corner " << i + 1;
    EXPECT_NEAR(ag.ag_part_corners.y[i], part[i].y, 1e-7) << "part corner " << i + 1;
  }
  // The side ends: end side (stator corner 3, rotor corner 4 at the last copy), then the start
  // side (rotor corner 1, stator corner 2) - part corners 1, 4, 5 and 8.
  const Pt far[4] = {part[0], part[3], part[4], part[7]};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(ag.far_x(i), far[i - 1].x, 1e-7) << "far corner " << i;
    EXPECT_NEAR(ag.far_y(i), far[i - 1].y, 1e-7) << "far corner " << i;
  }
}

TEST_F(AirgapCorners, AMarkerAlreadySetIsKept) {
  tpl().stator_rotor_present = {2, 3};
  save_airgap_corners(x, y, rad(20), 0.1f, 0.05f, 2);
  save_airgap_corners(x, y, rad(20), 0.05f, 0.1f, 2);
  EXPECT_EQ(tpl().stator_rotor_present, (std::array<std::int32_t, 2>{2, 3}));
}

grf::Window zoom() { return grf::grf_state().zoom_window; }

TEST(WindowRotated, TheWindowHoldsThePointsAndTheirTurnedCopies) {
  const float px[] = {0.1f, 0.12f}, py[] = {0.0f, 0.01f};
  struct Case {
    int copies;
    float step;
    std::array<float, 4> box;  // xmin, ymin, xmax, ymax the window must equal
  } cases[] = {
      {4, rad(90), {-0.12f, -0.12f, 0.12f, 0.12f}},  // a quarter turn three times
      {2, rad(90), {-0.01f, 0.0f, 0.12f, 0.12f}},    // one copy a quarter turn on
      {1, rad(90), {0.1f, 0.0f, 0.12f, 0.01f}},      // the points alone
  };
  for (const Case& c : cases) {
    reset_state();
    set_window_extent(c.box[0], c.box[1], c.box[2], c.box[3], 1);
    const grf::Window expected = zoom();
    reset_state();
    set_window_rotated(2, px, py, c.copies, c.step);
    EXPECT_EQ(zoom(), expected) << c.copies;
  }
}

TEST(WindowRotated, NoPointsLeaveTheWindowAsItWas) {
  set_window_extent(0.0f, 0.0f, 0.05f, 0.05f, 1);
  const grf::Window before = zoom();
  set_window_rotated(0, nullptr, nullptr, 4, rad(90));
  EXPECT_EQ(zoom(), before);
}

}  // namespace
}  // namespace quelm::model::template_airgap_test
