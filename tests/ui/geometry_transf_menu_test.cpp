// The geometry transformation menu played from input logs on one line inside a region, and the
// cells of the measurement rows of the text bar by coordinate system.
#include "ui/geometry_transf_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_state.h"
#include "io/files/file_units.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "msk/mask_fixture.h"
#include "ui/stagemenus/stage_menu_log.h"
#include "ui/geometry_measure_rows.h"
#include "ui/geometry_transforms.h"

namespace quelm::ui {
namespace geometry_transf_menu_test {
namespace {

// The values are the item numbers passed to log.menu(), counted from 1, so the order here has to
// follow the menu.
enum Item { kTranslate = 1, kRotate, kMirror, kScale, kUndo, kReturn };

struct Settings {
  int action = 0, seltrn = 0, selang = 0, selcnt = 0;
  float dx = 0, dy = 0, angle = 0, sx = 0, sy = 0;
};

// Mode 1 of geomt_settings reads the kept values into its arguments; mode 2, used in SetUp, stores
// them.
Settings settings() {
  Settings s;
  geomt_settings(1, s.action, s.seltrn, s.selang, s.selcnt, s.dx, s.dy, s.angle, s.sx, s.sy);
  return s;
}

// Plays the menu on one line, with a scratch folder as the current one. The folder is entered
// before the temporary work file is opened in it.
class GeometryTransfMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFGEOMT");
    dir.enter();
    test::open_tmp_unit(dir);
    control().coord_system = kCoordCartesian;
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    // Stores a known start for every test: no shift, no angle and both scale factors 1. The polar
    // scaling test relies on this 1 for the factor that is not asked.
    Settings s{1, 1, 1, 1, 0, 0, 0, 1, 1};
    geomt_settings(2, s.action, s.seltrn, s.selang, s.selcnt, s.dx, s.dy, s.angle, s.sx, s.sy);
    line = model::test::add_line(0.01f, 0.01f, 0.02f, 0.01f);
  }
  float point_x(int key) {
    float x = 0, y = 0;
    model::read_pnt(model::kByKey, key, x, y);
    return x;
  }
  // Plays a log through the menu and checks it from both sides. A menu that fails on an answer
  // ends in the catch, with the number of log lines read so far; one that leaves too early is
  // caught by all_read(), since answers are left over.
  void run(const test::StageLog& log) {
    term->type(std::string(12, '\r'));
    log.play(dir, "geomt.MLO");
    try {
      geom_transf_menu();
    } catch (...) {
      ADD_FAILURE() << "read " << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  }
  // Picks the corners of a square from 0 to 0.03, which holds the whole of the fixture's line, and
  // ends the region.
  static void region(test::StageLog& log) {
    log.pick(0.0, 0.0).pick(0.03, 0.0).pick(0.03, 0.03).pick(0.0, 0.03).stop();
  }
  quelm::test::ScratchDir dir;
  int line = 0;
};

TEST_F(GeometryTransfMenu, UndoWithoutAChangeLeavesAtOnce) {
  test::StageLog log("MFGEOMT");
  // The log has no UMODE answer, unlike the undo after a change in the next test, so a question
  // here would find nothing to read.
  log.menu(kUndo);
  run(log);
}

TEST_F(GeometryTransfMenu, ValuesAreKeptAfterReturnAndLostAfterUndo) {
  {
    // The first session ends with Return and keeps its 5. The block lets the second session use
    // the same name for its own log; the program state carries over between the two.
    test::StageLog log("MFGEOMT");
    log.menu(kTranslate).integer("ACTION", 1).integer("SELTRN", 6).real("TRANSX", 5).real("TRANSY", 0);
    region(log);
    log.menu(kReturn);
    run(log);
    EXPECT_FLOAT_EQ(settings().dx, 5.0f);
  }
  test::StageLog log("MFGEOMT");
  log.menu(kTranslate).integer("ACTION", 1).integer("SELTRN", 6).real("TRANSX", 7).real("TRANSY", 0);
  region(log);
  log.menu(kUndo).integer("UMODE", 1);
  run(log);
  // The 7 was typed in the second session, but its undo drops it, and the 5 from the first session
  // is still there.
  EXPECT_FLOAT_EQ(settings().dx, 5.0f);
}

TEST_F(GeometryTransfMenu, PolarScalingAsksNoFactorForTheAngle) {
  // Has to come after SetUp, which selects the Cartesian system.
  control().coord_system = kCoordPolar;
  test::StageLog log("MFGEOMT");
  // SX is followed directly by the region's picks. If the menu asked for SY as well, the next log
  // line would be a pick instead of the answer.
  log.menu(kScale).real("SX", 2);
  region(log);
  log.menu(kReturn);
  run(log);
  EXPECT_FLOAT_EQ(settings().sx, 2.0f);
  EXPECT_FLOAT_EQ(settings().sy, 1.0f);
}

TEST(GeometryMeasureRows, CellsByCoordinateSystem) {
  // The first two values serve x/y and r/z, the last two are radius and angle for r/phi.
  const std::array<float, 4> p{1.0f, 2.0f, 3.0f, 45.0f};
  struct Case {
    int cosys;
    const char *l1, *l2, *l3;
  };
  const Case cases[] = {{0, " X =", "[mm];  Y =", "[mm]"},
                        {1, " R =", "[mm];  Z =", "[mm]"},
                        {2, " R =", "[mm];  phi =", "[degr]"}};
  for (const Case& c : cases) {
    // The cells alternate: label, value, label, value, unit. The even ones hold fixed text and are
    // compared here, the odd ones hold the numbers.
    const std::vector<std::string> cells = point_info_cells(p, c.cosys);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], blank_pad(c.l1, 255)) << c.cosys;
    EXPECT_EQ(cells[2], blank_pad(c.l2, 255)) << c.cosys;
    EXPECT_EQ(cells[4], blank_pad(c.l3, 255)) << c.cosys;
  }
  // r-phi takes the third and fourth elements.
  EXPECT_EQ(point_info_cells(p, 2)[1], point_info_cells({3.0f, 45.0f, 0.0f, 0.0f}, 0)[1]);
  // The numbers are compared with what the x/y row makes of the same 3 and 45, so the test fixes
  // which elements are taken but not how many digits are shown.
  EXPECT_EQ(point_info_cells(p, 2)[3], point_info_cells({3.0f, 45.0f, 0.0f, 0.0f}, 0)[3]);
  EXPECT_EQ(distance_info_cells(2.5f)[0], blank_pad(" Distance =", 255));
  EXPECT_EQ(distance_info_cells(2.5f)[2], blank_pad("[mm];", 255));
  EXPECT_EQ(angle_info_cells(30.0f)[0], blank_pad(" Angle L1/L2 =", 255));
  EXPECT_EQ(angle_info_cells(30.0f)[2], blank_pad(" [Degree];", 255));
}

}  // namespace
}  // namespace geometry_transf_menu_test
}  // namespace quelm::ui
