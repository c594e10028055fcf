// The panels of the graphics parameter mask: the values they show and what applying them does
// to the co-system, the pick distance, the window, the inset view and the input device.
#include "ui/dialogs/graf_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "store/modelfile/param_file.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace graf_panels_test {

// Tests the graphics panels by calling them with kPanelShow, which fills the caller's fields from
// the program state, and kPanelApply, which carries the fields back into it. The results are read
// from the shared view, window and control state, from the parameter file, and from the drawing
// calls and messages that the kernel fixture records. Since that log grows through a test, it is
// cleared before a step whose drawing is judged alone. Fields are in millimetres, the state in
// metres, hence the factor here.
constexpr float kMm = 0.001f;
constexpr int kTextForm = 0;

class GrafPanels : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::g_window(0.0f, 0.1f, 0.0f, 0.1f);
    grf::view().graphics_on = 1;
    grf::view().axis_flag = 1;
    // Cleared last, so the log starts without the calls made by the set-up itself.
    calls.clear();
  }
  // Closes the file only if the test opened one, and takes its unit out of the shared state so
  // that the next test does not find a closed unit there. The base fixture is torn down last.
  void TearDown() override {
    if (param_unit != 0) {
      std::string name;
      io::file_close(param_unit, name, 1, io::kModeOld);
      state().io.file_units->param_unit = 0;
    }
    KernelTest::TearDown();
  }
  // A parameter file of the model, as the model-file opener gives one.
  void open_param_file() {
    dir.enter();
    io::file_open("model.A7A", kTextForm, io::kModeNew, param_unit);
    ASSERT_GT(param_unit, 0);
    // The unit and the forms go into the shared state because save_par and rest_par take no
    // arguments and must find the file there.
    state().io.file_units->param_unit = param_unit;
    state().io.file_dir_table->model_file_form = kTextForm;
    state().io.file_dir_table->model_input_form = kTextForm;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [](const std::string& c) { return c.starts_with("text '"); });
    return found;
  }
  // A square window whose picture, margins taken off, is `side` wide and high.
  static void square_window(float side) {
    grf::GrfState& g = grf::grf_state();
    // The factor 1.05 puts the margins back: a side of 100 mm gives a window of 105 mm.
    g.zoom_window = grf::frame_aspect({0.0f, 1.05f * side, 0.0f, 1.05f * side});
    g.zoom_stack_depth = 0;
  }

  quelm::test::ScratchDir dir;
  // 0 means that no parameter file is open; TearDown relies on it.
  int param_unit = 0;
};

TEST_F(GrafPanels, ShowingTheParametersResetsATinyPickDistanceAndAStrayCoSystem) {
  struct Case {
    float max_dist;
    int system;
    float dmax, kept;
    int cosys;
  };
  // The shown distance is 50 times the stored one: 0.004 gives 0.2. 0.0005 is too small and
  // becomes 0.012, shown as 0.6, while 0.001 is still kept. The shown co-system counts from 1, the
  // stored one from 0, and the unknown 7 falls back to the first.
  const Case cases[] = {
      {0.0005f, kCoordPolar, 0.6f, 0.012f, 3},
      {0.004f, 7, 0.2f, 0.004f, 1},
      {0.001f, kCoordRz, 0.05f, 0.001f, 2},
  };
  for (const Case& c : cases) {
    grf::view().max_dist = c.max_dist;
    grf::view().draw_param.shrink = 0.8f;
    control().coord_system = c.system;
    int cosys = 0;
    GrafParamFields f{};
    graf_param_panel(kPanelShow, cosys, f);
    EXPECT_FLOAT_EQ(f.dmax, c.dmax) << c.max_dist;
    EXPECT_FLOAT_EQ(grf::view().max_dist, c.kept) << c.max_dist;
    EXPECT_EQ(cosys, c.cosys) << c.system;
    // Showing also repairs the state: the stray system is replaced in the control block, not just
    // in the field.
    EXPECT_EQ(control().coord_system, c.cosys - 1);
    EXPECT_FLOAT_EQ(f.dfact, 0.8f);
  }
}

TEST_F(GrafPanels, ApplyingTheParametersRedrawsTheAxesOnlyForAnotherCoSystem) {
  open_param_file();
  control().coord_system = kCoordCartesian;
  int cosys = 3;
  // The shrink factor comes first, then the distance: 1.0 / 50 is stored as 0.02.
  GrafParamFields f{0.9f, 1.0f};
  graf_param_panel(kPanelApply, cosys, f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.02f);
  EXPECT_FLOAT_EQ(grf::view().draw_param.shrink, 0.9f);
  // The old symbol erased, the new one drawn.
  EXPECT_EQ(texts(), (std::vector<std::string>{"text 'X'", "text 'Y'", "text 'R'", "text 'PHI'"}));
  calls.clear();
  graf_param_panel(kPanelApply, cosys, f);
  EXPECT_TRUE(texts().empty());
  // The values were written: a fresh reading gives them back.
  grf::view().max_dist = 0.5f;
  // Both values are spoilt before the reading, so 0.02 and polar can come only from the file.
  control().coord_system = kCoordRz;
  store::rest_par();
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.02f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

// On showing, action carries the stack depth out; on applying, it selects what to do with the
// window.
TEST_F(GrafPanels, TheWindowIsShownInMillimetresWithTheStackDepth) {
  square_window(0.1f / 1.05f);  // 100 mm as the fields show it
  grf::grf_state().zoom_stack_depth = 2;
  int action = 0, status = 0;
  GrafWindowFields w{};
  graf_window_panel(kPanelShow, action, w, {}, {}, status);
  EXPECT_EQ(action, 2);
  EXPECT_NEAR(w.x_min, 0.0f, 1e-4f);
  EXPECT_NEAR(w.x_max, 100.0f, 1e-3f);
  EXPECT_NEAR(w.y_min, 0.0f, 1e-4f);
  EXPECT_NEAR(w.y_max, 100.0f, 1e-3f);
}

TEST_F(GrafPanels, ABlowUpBelowOnePercentOfTheWindowTakesFivePerCentAboutTheFirstPoint) {
  // The area handed to the fit gets its margins there: 1.5 m left, 2 m right, m below and
  // above with m = 0.15 of the height, and is squared to its width.
  struct Case {
    PanelPoint first, second;
    float side;  // of the area before the margins
  };
  const Case cases[] = {
      {{50 * kMm, 50 * kMm}, {50.5f * kMm, 50.5f * kMm}, 5 * kMm},    // 0.5 mm: 5 % of 100 mm
      {{30 * kMm, 40 * kMm}, {50 * kMm, 60 * kMm}, 20 * kMm},         // 20 mm: as picked
      {{50 * kMm, 60 * kMm}, {30 * kMm, 40 * kMm}, 20 * kMm},         // corners in any order
  };
  for (const Case& c : cases) {
    // Set again for each case, since the blow-up before has changed the window and the stack
    // depth.
    square_window(100 * kMm);
    const bool small = c.side < 10 * kMm;
    // A small pick uses just its first point, as the centre: 50 mm less half of 5 mm gives 47.5
    // mm. Otherwise the lower of the two corners counts, whichever was picked first.
    const float left = small ? c.first[0] - c.side / 2 : std::min(c.first[0], c.second[0]);
    const float bottom = small ? c.first[1] - c.side / 2 : std::min(c.first[1], c.second[1]);
    const float m = 0.15f * c.side;
    int action = 8, status = -1;
    GrafWindowFields w{};
    graf_window_panel(kPanelApply, action, w, c.first, c.second, status);
    EXPECT_EQ(status, 0);
    const grf::Window& z = grf::grf_state().zoom_window;
    EXPECT_NEAR(z[0], left - 1.5f * m, 1e-6f) << c.side;
    EXPECT_NEAR(z[2], bottom - m, 1e-6f) << c.side;
    // The height equals the squared width, 1.5 m + 2 m + side, not side + 2 m. For the first case
    // m is 0.75 mm, so the window starts at 46.375 and 46.75 mm and is 7.625 mm high; the surplus
    // lies at the top.
    EXPECT_NEAR(z[3] - z[2], c.side + 3.5f * m, 1e-6f) << c.side;
    EXPECT_EQ(grf::grf_state().zoom_stack_depth, 1);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GrafPanels, TheTypedWindowIsTakenAsItIsAndPreviousGoesBack) {
  square_window(100 * kMm);
  // A copy, because the panel changes the live window in place.
  const grf::Window before = grf::grf_state().zoom_window;
  int action = kWindowSet, status = -1;
  // The order is x from, x to, y from, y to. The 20 by 40 mm area must come back neither squared
  // nor widened by margins.
  GrafWindowFields w{10.0f, 30.0f, 20.0f, 60.0f};
  graf_window_panel(kPanelApply, action, w, {}, {}, status);
  EXPECT_EQ(status, 0);
  const grf::Window& z = grf::grf_state().zoom_window;
  EXPECT_FLOAT_EQ(z[0], 0.01f);
  EXPECT_FLOAT_EQ(z[1], 0.03f);
  EXPECT_FLOAT_EQ(z[2], 0.02f);
  EXPECT_FLOAT_EQ(z[3], 0.06f);
  EXPECT_EQ(grf::grf_state().zoom_stack_depth, 1);
  action = kWindowPrevious;
  graf_window_panel(kPanelApply, action, w, {}, {}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(grf::grf_state().zoom_window, before);
  EXPECT_EQ(grf::grf_state().zoom_stack_depth, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GrafPanels, AZoomThatIsRefusedShowsTheMismatchAndKeepsTheWindow) {
  square_window(100 * kMm);
  const grf::Window before = grf::grf_state().zoom_window;
  int action = kWindowZoom, status = 0;
  GrafWindowFields w{};
  // The same point for both corners spans no area, which the zoom refuses with a positive status.
  const PanelPoint p{40 * kMm, 40 * kMm};
  graf_window_panel(kPanelApply, action, w, p, p, status);
  EXPECT_GT(status, 0);
  EXPECT_EQ(grf::grf_state().zoom_window, before);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), " Mismatching display window !! ");
}

TEST_F(GrafPanels, TheZoomPanelOpensAndClosesTheInsetView) {
  int zoomfl = 1;
  graf_zoom_panel(kPanelApply, zoomfl, 0.05f, 0.05f);
  // Reset so that the 1 expected below must come from the panel. On applying, 1 opens the inset
  // and 2 closes it; on showing, the answer is 1 for open and 0 for closed.
  zoomfl = 0;
  graf_zoom_panel(kPanelShow, zoomfl, 0.0f, 0.0f);
  EXPECT_EQ(zoomfl, 1);
  // The assignment leaves 2 in the variable, so the next show has to overwrite it with 0.
  graf_zoom_panel(kPanelApply, zoomfl = 2, 0.0f, 0.0f);
  graf_zoom_panel(kPanelShow, zoomfl, 0.0f, 0.0f);
  EXPECT_EQ(zoomfl, 0);
}

TEST_F(GrafPanels, TheDeviceIsStoredWithItsLocatorModeAndReadBackFromTheParameterFile) {
  open_param_file();
  struct Case {
    int device, mode_before, mode_after;
  };
  const Case cases[] = {
      {kDeviceTablet, 0, 1},
      {kDevicePointer, 1, 0},
      {kDeviceKeyboard, 1, 1},  // the keyboard leaves the locator as it is
  };
  for (const Case& c : cases) {
    grf::grf_state().locator_mode = c.mode_before;
    int locinp = c.device, loterm = 1;
    graf_device_panel(kPanelApply, locinp, loterm);
    EXPECT_EQ(grf::grf_state().locator_mode, c.mode_after) << c.device;
    // The device, the locator word and both arguments are spoilt, so the values shown must have
    // been read back from the file.
    control().device = 9;
    grf::view().draw_param.locator_word = 0;
    locinp = loterm = -1;
    graf_device_panel(kPanelShow, locinp, loterm);
    EXPECT_EQ(locinp, c.device);
    EXPECT_EQ(loterm, 1);
  }
}

TEST_F(GrafPanels, TheRedrawSetsTheWindowTheBackgroundAndThePolarViewWords) {
  grf::grf_state().zoom_window = {0.01f, 0.05f, 0.02f, 0.05f};
  grf::view().background_colour = 8;
  control().device = kDeviceTablet;
  control().coord_system = kCoordPolar;
  // Set to 1 so that its clearing by the redraw can be seen.
  state().calc.multi_ctrl->linear_flag = 1;
  int zoomfl = 1;
  graf_zoom_panel(kPanelApply, zoomfl, 0.03f, 0.03f);
  calls.clear();
  graf_window_redraw();
  const std::vector<std::string> windows = grf::test::logged_calls(calls, "window");
  ASSERT_FALSE(windows.empty());
  // Only the first window call is compared with the stored window, as the open inset may set
  // others after it.
  EXPECT_EQ(grf::test::logged_numbers(windows.front()), (std::vector<float>{0.01f, 0.05f, 0.02f, 0.05f}));
  EXPECT_FALSE(grf::test::logged_calls(calls, "background").empty());
  EXPECT_EQ(grf::view().draw_param.overview_flag, 0);
  EXPECT_EQ(grf::grf_state().locator_mode, 1);
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 0);
  EXPECT_EQ(state().calc.multi_ctrl->polar_view_word, 1);
}

TEST_F(GrafPanels, TheCoSystemKeyTogglesXyAndRphAndLeavesRzAlone) {
  open_param_file();
  control().coord_system = kCoordCartesian;
  // Saved before the key so that the file and the control block name the same system when it is
  // handled.
  store::save_par();
  reset_view_par();
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(texts(), (std::vector<std::string>{"text 'X'", "text 'Y'", "text 'R'", "text 'PHI'"}));
  reset_view_par();
  EXPECT_EQ(control().coord_system, kCoordCartesian);
  control().coord_system = kCoordRz;
  store::save_par();
  // The log still holds the symbols of the two toggles; without clearing, the last check could not
  // show that RZ draws nothing.
  calls.clear();
  reset_view_par();
  EXPECT_EQ(control().coord_system, kCoordRz);
  EXPECT_TRUE(texts().empty());
}

}  // namespace graf_panels_test
}  // namespace quelm::ui
