// The keyboard input of a circle or arc path in MFINPARC, played from an input log.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "msk/mask_fixture.h"
#include "msk/input_log.h"
#include "stage_menu_log.h"
#include "ui/arc_path_input.h"

namespace quelm::ui {
namespace arc_path_keys_test {
namespace {

class ArcPathKeys : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFINPARC");
    dir.enter();
  }
  quelm::test::ScratchDir dir;
};

// A circle of 27 mm starts at 0.5 rad and spans 2 pi about the origin; an arc takes its two
// angles in degrees.
TEST_F(ArcPathKeys, CircleAndArcFromTheKeyboard) {
  {
    test::StageLog log("MFINPARC");
    log.real("RADIUS", 27.0);
    log.play(dir, "circle.MLO");
    calc::PathSpec path;
    path.xc = 0.01f;
    int cancel = -1;
    input_arc_path_keys(path, cancel);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(path.kind, 2);
    EXPECT_FLOAT_EQ(path.xc, 0.0f);
    EXPECT_FLOAT_EQ(path.radius, 0.027f);
    EXPECT_FLOAT_EQ(path.start_angle, 0.0f);
    EXPECT_FLOAT_EQ(path.end_angle, 6.2831855f);
    EXPECT_NEAR(path.x1, 0.027 * std::cos(0.5), 1e-7);
    EXPECT_NEAR(path.y1, 0.027 * std::sin(0.5), 1e-7);
  }
  {
    test::StageLog log("MFINPARC");
    log.real("RADIUS", 30.0).real("ANGLE1", 10.0).real("ANGLE2", 50.0);
    log.play(dir, "arc.MLO");
    calc::PathSpec path;
    path.mode = 1;
    int cancel = -1;
    input_arc_path_keys(path, cancel);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(cancel, 0);
    EXPECT_NEAR(path.start_angle, 10.0 * M_PI / 180.0, 1e-6);
    EXPECT_NEAR(path.end_angle, 50.0 * M_PI / 180.0, 1e-6);
    EXPECT_NEAR(path.x2, 0.03 * std::cos(50.0 * M_PI / 180.0), 1e-7);
    EXPECT_NEAR(path.y2, 0.03 * std::sin(50.0 * M_PI / 180.0), 1e-7);
  }
  // A batch run asks nothing, unless its input log answers: then the radius is the log's.
  control().batch_mode = 1;
  msk::mskclose_rlog();  // the arc's log is over
  {
    calc::PathSpec path;
    int cancel = -1;
    input_arc_path_keys(path, cancel);
    EXPECT_EQ(cancel, 1);
  }
  test::StageLog log("MFINPARC");
  log.real("RADIUS", 34.5);
  log.play(dir, "batch.MLO");
  calc::PathSpec path;
  int cancel = -1;
  input_arc_path_keys(path, cancel);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(cancel, 0);
  EXPECT_FLOAT_EQ(path.radius, 0.0345f);
}

}  // namespace
}  // namespace arc_path_keys_test
}  // namespace quelm::ui
