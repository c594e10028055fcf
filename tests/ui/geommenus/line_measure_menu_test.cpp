// The line sub-menu of the geometry stage played from input logs: the constructions from two
// picks, from a reference line (parallel, displaced, orthogonal), the undo of what the sub-menu
// made, and the measured angle between two lines.
#include "ui/geommenus/line_measure_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/chains/ndchn_delete.h"
#include "model/db_test_helpers.h"
#include "geom_menu_test_log.h"

namespace quelm::ui {
namespace line_measure_menu_test {
namespace {

enum Item {
  kTwoPoints = 1, kAngleLength, kDirection, kParallel, kDisplaced, kOrthogonal, kUndo,
  kMeasurePoint, kMeasureLength, kMeasureAngle, kReturn
};
constexpr int kFromP1 = 2;
constexpr int kNoOffset = 10;
constexpr int kHalfTurn = 11;

class GeomLineMenu : public test::GeomMenuScreen {
 protected:
  void SetUp() override { open("MFGEOML"); }
  void play(test::StageLog& log) {
    log.menu(kReturn);
    run(log, [this] { geom_line_menu(visit); });
  }
  GeomMenuVisit visit;
};

TEST_F(GeomLineMenu, DirectionOfEqualPointsIsAlongXOrBackWithTheOffset) {
  struct Case {
    int offset;
    float end_x;
  };
  for (const Case c : {Case{kNoOffset, 0.03f}, Case{kHalfTurn, 0.01f}}) {
    model::del_all_geom_lines();
    test::StageLog log("MFGEOML");
    log.menu(kDirection).integer("P1MOD", kFromP1).integer("OFFSET", c.offset).real("LENGTH", 10.0);
    log.pick(0.02, 0.02).pick(0.02, 0.02);
    play(log);
    const auto lines = test::geom_lines();
    ASSERT_EQ(lines.size(), 1u) << c.offset;
    EXPECT_NEAR(lines[0].a[0], 0.02f, 1e-7f);
    EXPECT_NEAR(lines[0].b[0], c.end_x, 1e-6f) << c.offset;
    EXPECT_NEAR(lines[0].b[1], 0.02f, 1e-6f) << c.offset;
  }
}

// The reference line runs from (0, 0) to (20, 10) mm.
TEST_F(GeomLineMenu, ConstructionsOnAReferenceLine) {
  const float a = std::atan2(0.01f, 0.02f);
  const float c = std::cos(a), s = std::sin(a);
  struct Case {
    int item;
    float sx, sy, ex, ey;
  };
  const Case cases[] = {
      // Parallel through P3 = (50, 50) mm, 10 mm long.
      {kParallel, 0.05f, 0.05f, 0.05f + 0.01f * c, 0.05f + 0.01f * s},
      // Displaced by 0 and 0: from P1 along the line.
      {kDisplaced, 0.0f, 0.0f, 0.01f * c, 0.01f * s},
      // Orthogonal from P3, turned by +90 degrees.
      {kOrthogonal, 0.05f, 0.05f, 0.05f - 0.01f * s, 0.05f + 0.01f * c},
  };
  for (const Case& k : cases) {
    model::del_all_geom_lines();
    model::test::add_line(0.0f, 0.0f, 0.02f, 0.01f);
    test::StageLog log("MFGEOML");
    log.menu(k.item).pick(0.0001, 0.0001).pick(0.0201, 0.0099);
    if (k.item == kDisplaced) log.group_real("DISPAR", 0.0).group_real("DISORT", 0.0).end_group();
    log.real("LENGTH", 10.0);
    if (k.item != kDisplaced) log.pick(0.05, 0.05);
    play(log);
    const auto lines = test::geom_lines();
    ASSERT_EQ(lines.size(), 2u) << k.item;
    const test::GeomLine& l = lines[0].b[0] == 0.02f && lines[0].b[1] == 0.01f ? lines[1] : lines[0];
    EXPECT_NEAR(l.a[0], k.sx, 1e-6f) << k.item;
    EXPECT_NEAR(l.a[1], k.sy, 1e-6f) << k.item;
    EXPECT_NEAR(l.b[0], k.ex, 1e-6f) << k.item;
    EXPECT_NEAR(l.b[1], k.ey, 1e-6f) << k.item;
  }
}

TEST_F(GeomLineMenu, ReferencePointMissedStoresNothing) {
  model::test::add_line(0.0f, 0.0f, 0.02f, 0.01f);
  test::StageLog log("MFGEOML");
  log.menu(kParallel).pick(0.06, -0.07);
  play(log);
  EXPECT_EQ(test::geom_lines().size(), 1u);
}

TEST_F(GeomLineMenu, UndoTakesBackOnlyWhatTheSubMenuMade) {
  model::test::add_line(0.0f, 0.0f, 0.02f, 0.01f);
  visit.modified = 1;  // the geometry menu made a change before
  test::StageLog log("MFGEOML");
  log.menu(kUndo);  // nothing since entry
  log.menu(kTwoPoints).pick(0.05, 0.05).pick(0.08, 0.05).stop();
  log.menu(kMeasureLength).pick(0.0, 0.0).pick(0.03, 0.04).stop();
  log.menu(kUndo).menu(kUndo);
  play(log);
  EXPECT_EQ(test::geom_lines().size(), 1u);
  EXPECT_NEAR(visit.last_distance, 0.05f, 1e-6f);
  EXPECT_EQ(visit.modified, 0);
}

TEST_F(GeomLineMenu, AngleBetweenTwoLines) {
  struct Case {
    float a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, degrees;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.0f, 0.0f, -0.01f, 270.0f},  // +x to -y
      {0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.0f, 0.0f, 0.01f, 90.0f},
      {0.01f, 0.01f, 0.01f, 0.01f, 0.0f, 0.0f, 0.0f, 0.01f, 0.0f},  // A1 = A2
      {0.0f, 0.0f, 0.01f, 0.0f, 0.02f, 0.02f, 0.02f, 0.02f, 180.0f},  // B1 = B2
  };
  for (const Case& c : cases) {
    test::StageLog log("MFGEOML");
    log.menu(kMeasureAngle).pick(c.a1x, c.a1y).pick(c.a2x, c.a2y).pick(c.b1x, c.b1y).pick(c.b2x, c.b2y);
    log.stop();
    play(log);
    EXPECT_NEAR(visit.last_angle, c.degrees, 1e-3f) << c.degrees;
  }
  EXPECT_EQ(test::geom_lines().size(), 0u) << "measuring changes nothing";
}

}  // namespace
}  // namespace line_measure_menu_test
}  // namespace quelm::ui
