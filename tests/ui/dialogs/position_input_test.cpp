// One point from the locator box or a click: typed millimetres and degrees, clicks through the
// inset view, snapping and marking, and the region polygon.
#include "ui/dialogs/position_input.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace position_input_test {

class PositionInput : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    term = quelm::test::install_fake_terminal();
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
    grf::g_create_picture("QUELM-DC");
    grf::g_create_segment("POS");
    grf::grf_state().zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};
    calls.clear();
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    KernelTest::TearDown();
  }
  std::vector<std::string> markers() const { return grf::test::logged_calls(calls, "marker"); }
  std::vector<std::string> symbols() const { return grf::test::logged_calls(calls, "symbol"); }

  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
};

TEST_F(PositionInput, AClickIsMarkedBySymbolAndSnappedByTheNegativeCodes) {
  state().base.control->coord_system = kCoordCartesian;
  int key_point = 0;
  model::nxt_ptkey(key_point);
  model::writ_pnt(key_point, 0.30f, 0.20f);
  struct Case {
    int mark;
    float x, y;     // expected point
    int markers;    // markers drawn
    int symbol;     // the symbol of the marker, when one is drawn
  };
  const Case cases[] = {
      {25, 0.31f, 0.21f, 1, 2},    // symbol 2, no snapping
      {-25, 0.30f, 0.20f, 0, 0},   // snapped onto the geometry point, symbol -2 not marked
      {-9, 0.31f, 0.21f, 0, 0},    // neither snapping nor marking
      {5, 0.31f, 0.21f, 0, 0},     // symbol 0
  };
  for (const Case& c : cases) {
    calls.clear();
    picks->pick(0.31f, 0.21f, -1);
    float x = 0, y = 0, r = 9, phi = 9;
    int key = 0, mode = 7;
    input_position(c.mark, x, y, key, r, phi, mode);
    EXPECT_EQ(key, kPosKeyPoint) << c.mark;
    EXPECT_EQ(mode, kPickMainView) << c.mark;
    EXPECT_FLOAT_EQ(x, c.x) << c.mark;
    EXPECT_FLOAT_EQ(y, c.y) << c.mark;
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(phi, 0.0f);
    ASSERT_EQ(markers().size(), static_cast<std::size_t>(c.markers)) << c.mark;
    if (c.markers > 0) {
      EXPECT_EQ(symbols().back(), "symbol " + std::to_string(c.symbol));
    }
  }
  EXPECT_NE(quelm::test::screen_row(5).find("310"), std::string::npos) << quelm::test::screen_row(5);
  EXPECT_NE(quelm::test::screen_row(6).find("210"), std::string::npos) << quelm::test::screen_row(6);
}

TEST_F(PositionInput, TheRightButtonEndsAndAKeyComesBackWithThePointer) {
  picks->pick(0.1f, 0.2f, -3);
  picks->pick(0.4f, 0.5f, '7');
  float x = 0, y = 0, r = 0, phi = 0;
  int key = 0, mode = 0;
  input_position(20, x, y, key, r, phi, mode);
  EXPECT_EQ(key, kPosKeyEnd);
  EXPECT_FLOAT_EQ(x, 0.1f);
  input_position(20, x, y, key, r, phi, mode);
  EXPECT_EQ(key, 7);
  EXPECT_FLOAT_EQ(x, 0.4f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_TRUE(markers().empty());
}

TEST_F(PositionInput, AClickInTheInsetGivesTheModelPointItShows) {
  grf::DrawParam& d = grf::view().draw_param;
  d.overview_flag = 1;
  d.overview_window = {0.6f, 1.0f, -1.0f, -0.6f};
  d.overview_prev = {0.10f, 0.12f, 0.30f, 0.32f};
  picks->pick(0.7f, -0.7f, -1);
  float x = 0, y = 0, r = 0, phi = 0;
  int key = 0, mode = 7;
  input_position(10, x, y, key, r, phi, mode);
  EXPECT_EQ(mode, kPickInset);
  EXPECT_NEAR(x, 0.105f, 1e-6f);
  EXPECT_NEAR(y, 0.315f, 1e-6f);
  // The click is marked where it was made, then the model point.
  const std::vector<std::string> m = markers();
  ASSERT_GE(m.size(), 2u);
  EXPECT_NE(m.front(), m.back());
  EXPECT_EQ(symbols().back(), "symbol 1");
}

TEST_F(PositionInput, PolarPointerInputShowsANonNegativeAngle) {
  state().base.control->coord_system = kCoordPolar;
  picks->pick(0.0866025f, -0.05f, -1);
  float x = 0, y = 0, r = 0, phi = 0;
  int key = 0, mode = 0;
  input_position(0, x, y, key, r, phi, mode);
  EXPECT_NE(quelm::test::screen_row(6).find("330"), std::string::npos) << quelm::test::screen_row(6);
  EXPECT_NE(quelm::test::screen_row(5).find("100"), std::string::npos) << quelm::test::screen_row(5);
  EXPECT_EQ(r, 0.0f);  // only typed polar input sets the radius and angle
}

TEST_F(PositionInput, TypedValuesAreMillimetresAndDegrees) {
  state().base.control->device = kDeviceKeyboard;
  state().base.control->coord_system = kCoordPolar;
  term->type("50\r90\r");
  float x = 0.03f, y = 0, r = 0, phi = 0;
  int key = 0, mode = 0;
  input_position(0, x, y, key, r, phi, mode);
  EXPECT_EQ(mode, kPickKeyboard);
  EXPECT_NEAR(x, 0.0f, 1e-7f);
  EXPECT_NEAR(y, 0.05f, 1e-7f);
  EXPECT_FLOAT_EQ(r, 0.05f);
  EXPECT_NEAR(phi, 90.0f, 1e-4f);
  EXPECT_EQ(key, kPosKeyOther);
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(grf::test::logged_calls(calls, "symbol").back(), "symbol 0");  // marked, symbol 0

  // Cartesian: the start values are the previous point; the keypad keys give their codes.
  state().base.control->coord_system = kCoordCartesian;
  struct Case {
    const char* keys;
    int key;
  };
  const Case cases[] = {{"\x1bOq", 1}, {"\x1bOm", kPosKeyMinus}, {"\x1bOl", kPosKeyComma},
                        {"\x1bOn", kPosKeyEnd}, {"\x1bOP", kPosKeyOther}};
  for (const Case& c : cases) {
    term->type(std::string("12") + c.keys);
    x = 0.002f;
    y = 0.004f;
    input_position(30, x, y, key, r, phi, mode);
    EXPECT_EQ(key, c.key) << c.key;
    EXPECT_FLOAT_EQ(x, 0.012f) << c.key;
    EXPECT_FLOAT_EQ(y, 0.004f) << c.key;
    EXPECT_EQ(r, 0.0f);
  }
}

TEST_F(PositionInput, TheRegionPolygonEndsWithTheFullStop) {
  state().base.control->coord_system = kCoordCartesian;
  std::array<float, 16> xs{}, ys{};
  int n = -1;
  picks->pick(0, 0, 46);
  input_region_poly(n, xs, ys);
  EXPECT_EQ(n, 0);
  picks->pick(0.0f, 0.0f, -1);
  picks->pick(0.5f, 0.0f, -1);
  picks->pick(0.5f, 0.5f, -1);
  picks->pick(0, 0, 46);
  input_region_poly(n, xs, ys);
  EXPECT_EQ(n, 3);
  EXPECT_FLOAT_EQ(xs[1], 0.5f);
  EXPECT_FLOAT_EQ(ys[2], 0.5f);
  EXPECT_TRUE(picks->pending.empty());
}

// The colour of the last marker drawn: the "color" call before it.
std::string colour_of_last_marker(const std::vector<std::string>& log) {
  std::string colour;
  std::string last;
  for (const std::string& line : log) {
    if (line.rfind("color ", 0) == 0) colour = line;
    if (line.rfind("marker ", 0) == 0) last = colour;
  }
  return last;
}

// The window-parameter variant: the mark is the symbol itself and drawn in `locator_colour`
// (through the colour map), no snapping, and every answer of the locator is a point whose code
// comes back as it was given.
TEST_F(PositionInput, TheWindowVariantTakesEveryAnswerAsAPointInTheLocatorColour) {
  state().base.control->coord_system = kCoordCartesian;
  int key_point = 0;
  model::nxt_ptkey(key_point);
  model::writ_pnt(key_point, 0.30f, 0.20f);  // no snapping onto it, whatever the mark
  grf::view().locator_colour = 6;
  grf::view().colour_table[5] = 14;
  grf::colour_var(grf::kColourInput) = 3;
  struct Case {
    int mark;
    int code;  // the locator's answer
    int key;
    bool marked;
  };
  const Case cases[] = {
      {-25, -1, kPosKeyPoint, false},  // neither snapped nor marked
      {0, -1, kPosKeyPoint, false},
      {3, -1, kPosKeyPoint, true},
      {3, -3, -3, true},   // the right button is a point too
      {3, '7', 7, true},   // and so is a key, its digit as the value
  };
  for (const Case& c : cases) {
    calls.clear();
    picks->pick(0.31f, 0.21f, c.code);
    float x = 0, y = 0;
    int key = 0;
    input_position_win(c.mark, x, y, key);
    EXPECT_EQ(key, c.key) << c.mark << " " << c.code;
    EXPECT_FLOAT_EQ(x, 0.31f) << c.mark;
    EXPECT_FLOAT_EQ(y, 0.21f) << c.mark;
    ASSERT_EQ(markers().size(), c.marked ? 1u : 0u) << c.mark << " " << c.code;
    if (!c.marked) {
      EXPECT_EQ(quelm::test::screen_row(11).find("310"), std::string::npos) << "nothing shown";
      continue;
    }
    EXPECT_EQ(symbols().back(), "symbol 3");
    EXPECT_EQ(colour_of_last_marker(calls), "color 14");
    EXPECT_NE(quelm::test::screen_row(11).find("310"), std::string::npos) << quelm::test::screen_row(11);
    EXPECT_NE(quelm::test::screen_row(9).find("Pointer"), std::string::npos) << quelm::test::screen_row(9);
  }
}

// The box lies on the left (rows 8 to 20) for the window-parameter menu, and in the top right
// corner while the locator with keypad commands waits.
TEST_F(PositionInput, TheWindowVariantsBoxStandsWhereTheLocatorCommandsSay) {
  state().base.control->coord_system = kCoordCartesian;
  picks->pick(0.31f, 0.21f, -1);
  float x = 0, y = 0;
  int key = 0;
  input_position_win(2, x, y, key);
  EXPECT_EQ(quelm::test::screen_row(9).find("LOCATOR"), 3u) << quelm::test::screen_row(9);
  EXPECT_NE(quelm::test::screen_row(11).find("co1:"), std::string::npos);
  EXPECT_EQ(quelm::test::screen_row(2).find("LOCATOR"), std::string::npos);

  grf::view().locator_cmd_active = 1;
  picks->pick(0.31f, 0.21f, -1);
  input_position_win(2, x, y, key);
  EXPECT_EQ(quelm::test::screen_row(2).find("LOCATOR"), 61u) << quelm::test::screen_row(2);
  EXPECT_NE(quelm::test::screen_row(5).find("310"), std::string::npos) << quelm::test::screen_row(5);
}

TEST_F(PositionInput, TheWindowVariantShowsThePolarAngleAsItComes) {
  state().base.control->coord_system = kCoordPolar;
  picks->pick(0.0866025f, -0.05f, -1);
  float x = 0, y = 0;
  int key = 0;
  input_position_win(1, x, y, key);
  EXPECT_NE(quelm::test::screen_row(12).find("-30"), std::string::npos) << quelm::test::screen_row(12);
  EXPECT_NE(quelm::test::screen_row(11).find("100"), std::string::npos) << quelm::test::screen_row(11);
}

// Typed input: the terminator gives the key as for `input_position`, a typed point inside the
// inset is taken as the model point shown there, and with a mark of 0 nothing is marked (where
// `input_position` marks with symbol 0).
TEST_F(PositionInput, TheWindowVariantMapsATypedPointThroughTheInset) {
  state().base.control->device = kDeviceKeyboard;
  state().base.control->coord_system = kCoordPolar;
  term->type("50\r90\r");
  float x = 0.03f, y = 0;
  int key = 0;
  input_position_win(0, x, y, key);
  EXPECT_EQ(key, kPosKeyOther);
  EXPECT_NEAR(x, 0.0f, 1e-7f);
  EXPECT_NEAR(y, 0.05f, 1e-7f);
  EXPECT_TRUE(markers().empty());

  state().base.control->coord_system = kCoordCartesian;
  grf::DrawParam& d = grf::view().draw_param;
  d.overview_flag = 1;
  d.overview_window = {0.6f, 1.0f, -1.0f, -0.6f};
  d.overview_prev = {0.10f, 0.12f, 0.30f, 0.32f};
  term->type("700\r-700\x1bOn");
  x = y = 0;
  input_position_win(4, x, y, key);
  EXPECT_EQ(key, kPosKeyEnd);
  EXPECT_NEAR(x, 0.105f, 1e-6f);
  EXPECT_NEAR(y, 0.315f, 1e-6f);
  // The model point, and the same point in the inset; the typed point is not marked first.
  ASSERT_EQ(markers().size(), 2u);
  EXPECT_EQ(markers()[0], "marker 0.105 0.315");
  EXPECT_TRUE(term->input.empty());
}

// While the locator with keypad commands waits for its point, `locator_cmd_active` is 1.
TEST_F(PositionInput, TheLocatorWithCommandsIsMarkedActiveWhileItWaits) {
  struct Seen : grf::test::ReplayedPicks {
    int active = -1;
    bool logged_locator(std::string& record) override {
      active = grf::view().locator_cmd_active;
      return ReplayedPicks::logged_locator(record);
    }
  };
  auto hooks = std::make_unique<Seen>();
  Seen* seen = hooks.get();
  grf::install_view_hooks(std::move(hooks));
  seen->pick(0.2f, 0.1f, -1);
  float x = 0, y = 0;
  int key = 0;
  locate_with_zoom(0, x, y, key);
  EXPECT_EQ(seen->active, 1);
  EXPECT_EQ(grf::view().locator_cmd_active, 0);
  EXPECT_FLOAT_EQ(x, 0.2f);
}


// View commands ask again: going back with an empty window history leaves the window; the
// point that follows is marked with the mode's symbol, an input ended by <.> is not.
TEST_F(PositionInput, ViewCommandsAskAgainAndTheFullStopMarksNothing) {
  state().base.control->coord_system = kCoordCartesian;
  const grf::Window before = grf::grf_state().zoom_window;
  picks->pick(0.5f, 0.5f, '6');
  picks->pick(0.3f, 0.2f, -1);
  float x = 0, y = 0, out1 = 9, out2 = 9;
  int key = 0;
  calls.clear();
  locate_with_view_cmds(3, x, y, key, out1, out2, 0);
  EXPECT_EQ(key, kPosKeyPoint);
  EXPECT_FLOAT_EQ(x, 0.3f);
  EXPECT_FLOAT_EQ(y, 0.2f);
  EXPECT_EQ(grf::grf_state().zoom_window, before);
  ASSERT_EQ(markers().size(), 1u);
  EXPECT_EQ(symbols().back(), "symbol 3");

  calls.clear();
  picks->pick(0.1f, 0.1f, '.');
  locate_with_view_cmds(-3, x, y, key, out1, out2, 0);
  EXPECT_EQ(key, kPosKeyEnd);
  EXPECT_TRUE(markers().empty());
}

}  // namespace position_input_test
}  // namespace quelm::ui
