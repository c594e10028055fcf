// The keyboard input of a circle or arc path in MFINPARC, played from an input log; the
// pointer input of the same path.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "model/draw/graphic_menu.h"
#include "msk/mask_fixture.h"
#include "msk/input_log.h"
#include "stage_menu_log.h"
#include "support/scripted_events.h"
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

// A circle or an arc picked with the pointer: a window blown up on the way to the picks is
// taken back once the path is given, as at the end of any pick series.
TEST_F(ArcPathKeys, APickedPathTakesTheZoomsOfItsPicksBack) {
  struct Case {
    const char* name;
    int mode;  // 0 circle, 1 arc
  } cases[] = {{"circle", 0}, {"arc", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line under the picture takes the blow-up's message without waiting.
    struct Quiet : MessageSink {
      void write_mess(std::string_view) override {}
      bool unattended_run() override { return false; }
    };
    state().base.messages = std::make_unique<Quiet>();
    grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
    *state().grf.locator = grf::LocatorState{};
    const grf::Window before = grf::grf_state().zoom_window;
    quelm::test::ScriptedEvents ev;
    ev->type("b");
    ev->key(model::kEventLeftButton, 0.2f, 0.2f);
    ev->key(model::kEventLeftButton, 0.4f, 0.4f);
    ev->key(model::kEventLeftButton, 0.3f, 0.25f);
    if (c.mode == 1) ev->key(model::kEventLeftButton, 0.25f, 0.3f);
    calc::PathSpec path;
    path.mode = c.mode;
    int cancel = -1;
    input_arc_path(path, cancel, "Define path with pointer");
    EXPECT_EQ(cancel, 0);
    EXPECT_FLOAT_EQ(path.x1, 0.3f);
    EXPECT_NEAR(path.radius, std::hypot(0.3, 0.25), 1e-6);
    EXPECT_EQ(grf::grf_state().zoom_window, before);
    EXPECT_EQ(state().grf.locator->zoom_count, 0);
  }
}

}  // namespace
}  // namespace arc_path_keys_test
}  // namespace quelm::ui
