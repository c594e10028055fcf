// Transformations of the geometry inside a region: the matrices of the turn and the mirrors,
// moving and copying (arcs stay arcs, a line half outside stays behind), the shift by two
// picks, polar scaling, and one undo for one operation.
#include "ui/geometry_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "io/files/file_units.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace geometry_transforms_test {

// The matrix holds two rows of three, the third element of each being the shift: x' = m0 x + m1 y
// + m2 and y' = m3 x + m4 y + m5.
std::array<float, 2> apply(const GeomTransfMatrix& m, float x, float y) {
  return {m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]};
}

TEST(GeometryTransforms, TheMatricesTurnAndMirror) {
  struct Case {
    int mode;
    std::array<float, 2> p1, p2;
    float angle, cx, cy;
    std::array<float, 2> in, out;
  };
  // The turn takes its angle in radians: (2, 0) lies 1 to the right of the centre (1, 0) and after
  // 90 degrees lies 1 above it, at (1, 1). In the second case the axis is y = 1, so y = 4 becomes
  // 2 * 1 - 4 = -2.
  const Case cases[] = {
      {kGeomRotate, {0, 0}, {0, 0}, kHalfPi, 1.0f, 0.0f, {2, 0}, {1, 1}},
      {kGeomMirror, {0, 1}, {0, 1}, 0, 0, 0, {3, 4}, {3, -2}},        // equal points: horizontal
      {kGeomMirror, {2, 0}, {2, 5}, 0, 0, 0, {3, 4}, {1, 4}},         // vertical: x -> 2 F.x - x
      {kGeomMirror, {0, 0}, {1, 1}, 0, 0, 0, {3, 1}, {1, 3}},         // the diagonal
      {kGeomTranslate, {0, 0}, {0, 0}, 0, 0, 0, {1, 1}, {1.01f, 0.98f}},  // dx 10, dy -20 mm
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GeomTransfMatrix m{};
    // The shift of 10 and -20 mm goes into every call, so the turn and the mirrors also show that
    // they take no notice of it.
    geom_transf_matrix(c.p1, c.p2, 10.0f, -20.0f, c.angle, c.cx, c.cy, m, c.mode);
    const auto p = apply(m, c.in[0], c.in[1]);
    EXPECT_NEAR(p[0], c.out[0], 1e-6f);
    EXPECT_NEAR(p[1], c.out[1], 1e-6f);
  }
}

// Fixture for operations inside a region. The window reaches from -1 to 3, so that copies one
// metre to the right still lie in it.
class RegionEdit : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    control().coord_system = kCoordCartesian;
    grf::grf_state().zoom_window = {-1.0f, 3.0f, -1.0f, 3.0f};
    int unit = 0;
    io::file_open(dir_.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
    // The unit is entered in the state only after reset_state(), so the reset cannot drop it
    // again.
    state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
  }
  float px(int key) {
    float x = 0, y = 0;
    model::read_pnt(model::kByKey, key, x, y);
    return x;
  }
  // The unit square around (0.5, 0.5).
  std::vector<float> rx{0.0f, 1.0f, 1.0f, 0.0f}, ry{0.0f, 0.0f, 1.0f, 1.0f};
  quelm::test::ScratchDir dir_;
};

TEST_F(RegionEdit, CopiesTakeLinesWhollyInsideAndKeepArcs) {
  model::test::add_line(0.2f, 0.2f, 0.4f, 0.2f, true);   // arc line inside
  model::test::add_line(0.2f, 0.6f, 0.4f, 0.6f);         // straight line inside
  model::test::add_line(0.8f, 0.8f, 1.5f, 0.8f);         // half outside
  int undo = 0;
  float dx = 1000.0f, dy = 0.0f;  // one metre to the right
  geom_translate(kGeomCopy, 1, 4, {0, 0}, {0, 0}, dx, dy, rx, ry, undo);
  EXPECT_EQ(undo, 1);
  // Three lines plus copies of two. The line from 0.8 to 1.5 has only one end inside the square
  // and is not copied.
  EXPECT_EQ(model::get_numln(), 5);
  int arcs = 0, straight_copies = 0;
  for (int i = 0; i < model::get_numln(); ++i) {
    int key = 0, a = 0, b = 0;
    model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, a, b);
    float x = 0, y = 0;
    int k = std::abs(a);
    model::read_pnt(model::kByKey, k, x, y);
    // The originals start at x = 0.2 and 0.8, the copies at 1.2, so 1.1 tells them apart. A copied
    // arc must keep both keys negative; the copied straight line is known by its y of 0.6.
    if (x > 1.1f && a < 0 && b < 0) ++arcs;
    if (x > 1.1f && a > 0 && b > 0 && std::fabs(y - 0.6f) < 1e-6f) ++straight_copies;
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(straight_copies, 1);
}

TEST_F(RegionEdit, ACopyTheLineTableCannotHoldIsRefusedBeforeItsFirstLine) {
  // 12000 short lines in a chain inside the square: their copy would need 24000 lines.
  int previous = 0;
  model::nxt_ptkey(previous);
  model::writ_pnt(previous, 0.01f, 0.01f);
  // Spreads the points over a grid of 100 columns and 121 rows. The last one, i = 12000, is at
  // column 0, row 120, y = 0.01 + 0.98 * 120 / 121 = 0.982, so the whole chain stays inside the
  // square and all of it would be copied.
  for (int i = 1; i <= 12000; ++i) {
    int p = 0, l = 0;
    model::nxt_ptkey(p);
    model::writ_pnt(p, 0.01f + 0.98f * static_cast<float>(i % 100) / 100.0f,
                    0.01f + 0.98f * static_cast<float>(i / 100) / 121.0f);
    model::nxt_lnkey(l);
    model::writ_lin(l, previous, p);
    previous = p;
  }
  std::vector<std::string> texts;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(texts);
  int undo = 0;
  float dx = 1000.0f, dy = 0.0f;
  // The refusal must reach the user as a message and not the caller as an exception.
  ASSERT_NO_THROW(geom_translate(kGeomCopy, 1, 4, {0, 0}, {0, 0}, dx, dy, rx, ry, undo));
  // Unchanged counts of lines and points show that no part of the copy was stored before the
  // refusal.
  EXPECT_EQ(model::get_numln(), 12000);
  EXPECT_EQ(model::get_numpt(), 12001);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Model limit reached: geometry lines (20000 at most, 12000 in use)");
}

TEST_F(RegionEdit, MovingByTwoPicksShowsTheVectorInMillimetres) {
  model::test::add_line(0.5f, 0.5f, 2.0f, 2.0f);  // point 1 inside, point 2 outside
  float dx = 0, dy = 0;
  int undo = 0;
  // With mode 2 the shift comes from the two picks and is handed back in dx and dy: 0.110 - 0.100
  // = 0.010 m, shown as 10 mm. With mode 1, as in the copy tests, dx and dy are the input.
  geom_translate(kGeomMove, 2, 4, {0.100f, 0.0f}, {0.110f, 0.0f}, dx, dy, rx, ry, undo);
  EXPECT_NEAR(dx, 10.0f, 1e-3f);
  EXPECT_NEAR(dy, 0.0f, 1e-6f);
  // A move works on single points, unlike a copy, which takes whole lines: point 1 goes from 0.5
  // to 0.51, while point 2 outside stays and the line between them stretches.
  EXPECT_NEAR(px(1), 0.51f, 1e-6f);
  EXPECT_FLOAT_EQ(px(2), 2.0f);

  // One undo takes the move back; a second finds nothing to undo.
  float x = 0, y = 0;
  int k = 2;
  model::read_pnt(model::kByKey, k, x, y);
  model::rewr_pnt(2, 2.5f, 2.0f);  // a change after the undo copy, taken back as well
  geom_transf_undo(1, undo);
  // Back to 0, which marks the copy as used up.
  EXPECT_EQ(undo, 0);
  EXPECT_FLOAT_EQ(px(1), 0.5f);
  EXPECT_FLOAT_EQ(px(2), 2.0f);
  k = 1;
  model::read_pnt(model::kByKey, k, x, y);
  model::rewr_pnt(1, 0.7f, 0.5f);
  // undo is 0 now, so the call must leave the 0.7 just written; restoring the copy a second time
  // would bring back 0.5.
  geom_transf_undo(1, undo);
  EXPECT_FLOAT_EQ(px(1), 0.7f);
}

TEST_F(RegionEdit, ARegionUnderThreeVerticesKeepsTheUndoCopy) {
  model::test::add_line(0.5f, 0.5f, 2.0f, 2.0f);
  int undo = 0;
  // The count of 2 decides, although rx and ry still hold four corners. Two vertices enclose no
  // area, so the operations must do nothing and leave undo at 0, even though point 1 lies inside
  // the square.
  geom_mirror(kGeomMove, 2, {0, 0}, {1, 0}, rx, ry, undo);
  geom_rotate(kGeomMove, 2, {0, 0}, 1.0f, rx, ry, undo);
  geom_scale(2, rx, ry, 2.0f, 2.0f, undo);
  EXPECT_EQ(undo, 0);
  EXPECT_FLOAT_EQ(px(1), 0.5f);
}

TEST_F(RegionEdit, PolarScalingMultipliesTheAngle) {
  control().coord_system = kCoordPolar;
  model::test::add_line(0.5f, 0.25f, 2.0f, 2.0f);
  int undo = 0;
  // The first factor is for the radius, the second for the angle. Point 1 keeps its radius of
  // 0.559 while its angle of 0.464 radians becomes 0.927.
  geom_scale(4, rx, ry, 1.0f, 2.0f, undo);
  float x = 0, y = 0;
  int k = 1;
  model::read_pnt(model::kByKey, k, x, y);
  EXPECT_NEAR(std::hypot(x, y), std::hypot(0.5f, 0.25f), 1e-6f);
  EXPECT_NEAR(std::atan2(y, x), 2.0f * std::atan2(0.25f, 0.5f), 1e-6f);
  EXPECT_EQ(undo, 1);
}

TEST(GeometryTransformSettings, TheMaskValuesAreKept) {
  reset_state();
  int mc = 0, ts = 0, as = 0, cs = 0;
  float dx = 0, dy = 0, angle = 0, sx = 0, sy = 0;
  // Right after a reset, reading gives action 1 and scale factors of 1, not 0, which would shrink
  // everything to a point.
  geomt_settings(1, mc, ts, as, cs, dx, dy, angle, sx, sy);
  EXPECT_EQ(mc, 1);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  mc = 2;
  dx = 5.0f;
  geomt_settings(2, mc, ts, as, cs, dx, dy, angle, sx, sy);
  int mc2 = 0;
  float dx2 = 0;
  // Reads into fresh variables that start at 0, so the 2 and the 5 can only come from the stored
  // settings.
  geomt_settings(1, mc2, ts, as, cs, dx2, dy, angle, sx, sy);
  EXPECT_EQ(mc2, 2);
  EXPECT_EQ(dx2, 5.0f);
}

}  // namespace geometry_transforms_test
}  // namespace quelm::ui
