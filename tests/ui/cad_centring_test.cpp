// Putting the model onto an origin: the centre of the enclosed points (none strictly inside, or
// all on one vertical line, give none), the menu's remembered layer text, a model already
// centred asking nothing, and the shift of every node and point.
#include "ui/cad_centring.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace cad_centring_test {

// Counts the questions; nobody answers them.
class Questions : public MessageSink {
 public:
  explicit Questions(int& asked) : asked_(asked) {}
  void choice_dialog(std::string_view, int, int&) override { ++asked_; }
  bool unattended_run() override { return true; }

 private:
  int& asked_;
};

class Centring : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Questions>(asked);
    grf::grf_state().zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};
  }
  int asked = 0;
};

TEST_F(Centring, TheCentreOfTheEnclosedPoints) {
  struct Case {
    std::vector<std::array<float, 2>> points;
    int found;
    float cx, cy;
  };
  const Case cases[] = {
      {{{0.2f, 0.2f}, {0.6f, 0.4f}, {0.9f, 0.9f}}, 1, 0.4f, 0.3f},   // the third outside
      {{{0.0f, 0.3f}, {0.5f, 0.5f}}, 0, 0.0f, 0.0f},                  // one on the edge: one inside, a box of no size
      {{{0.3f, 0.1f}, {0.3f, 0.4f}}, 0, 0.0f, 0.0f},                  // one vertical line
      {{{1.5f, 0.5f}}, 0, 0.0f, 0.0f},                                // nothing inside
  };
  const std::vector<float> px = {0.0f, 0.8f, 0.8f, 0.0f}, py = {0.0f, 0.0f, 0.8f, 0.8f};
  for (const Case& c : cases) {
    reset_state();
    for (const auto& p : c.points) model::test::add_line(p[0], p[1], p[0] + 5.0f, p[1]);
    int count = 0, found = -1;
    float cx = 9, cy = 9;
    std::vector<std::int32_t> keys;
    centre_of_area(1, 4, px, py, count, keys, cx, cy, found);
    EXPECT_EQ(found, c.found);
    EXPECT_NEAR(cx, c.cx, 1e-6f);
    EXPECT_NEAR(cy, c.cy, 1e-6f);
  }
  int count = 0, found = -1;
  float cx = 0, cy = 0;
  std::vector<std::int32_t> keys;
  centre_of_area(1, 2, px, py, count, keys, cx, cy, found);  // two vertices
  EXPECT_EQ(found, 0);
}

TEST_F(Centring, TheMenuKeepsItsLayerTextBlankPadded) {
  int direction = 3, format = 1, unit = 2;
  std::string layer = "ROTOR_IRON";
  cad_keep_menu_state(2, direction, format, layer, unit, 10);
  int d = 0, f = 0, u = 0;
  std::string out;
  cad_keep_menu_state(1, d, f, out, u, 40);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(u, 2);
  EXPECT_EQ(out, "ROTOR_IRON" + std::string(30, ' '));
}

TEST_F(Centring, ACentredModelAsksNothingAndAShiftMovesEverything) {
  model::test::add_node(-1.0f, -0.5f);
  model::test::add_node(1.005f, 0.5f);
  float cx = 0, cy = 0;
  int answer = -1;
  ask_centre_to_origin(cx, cy, answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(model::geometry_edit().origin_moved, 1);

  model::test::add_node(3.0f, 0.5f);  // now off centre: asked, and nobody says yes
  ask_centre_to_origin(cx, cy, answer);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(answer, 0);
  EXPECT_FLOAT_EQ(cx, 1.0f);

  model::test::add_line(0.25f, 0.25f, 0.5f, 0.25f);
  shift_model_origin(1.0f, 0.25f, 1, 0);
  float x = 0, y = 0;
  model::node_xy(3, x, y);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  int k = 1;
  model::read_pnt(model::kByKey, k, x, y);
  EXPECT_FLOAT_EQ(x, -0.75f);
  EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(Centring, TheMovedNodesAreShownWithTheOriginTheyWereMovedTo) {
  struct Case {
    std::array<float, 4> window;  // xmin, xmax, ymin, ymax
    bool refitted;
  };
  // The nodes (1.5, 1.5) and (3.5, 3.5) moved by (0.5, 0.5) lie at (1, 1) and (3, 3).
  const Case cases[] = {
      {{0.5f, 4.0f, 0.5f, 4.0f}, true},     // they fit, the origin does not
      {{-0.5f, 4.0f, -0.5f, 4.0f}, false},  // both fit
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Questions>(asked);
    model::test::add_node(1.5f, 1.5f);
    model::test::add_node(3.5f, 3.5f);
    grf::grf_state().zoom_window = {c.window[0], c.window[1], c.window[2], c.window[3]};
    const std::vector<std::int32_t> keys = {1, 2};
    shift_listed_points(2, 2, keys, 0.5f, 0.5f);
    const grf::Window& w = grf::grf_state().zoom_window;
    const bool shows_origin = w[0] <= 0.0f && w[2] <= 0.0f;
    EXPECT_TRUE(shows_origin) << c.window[0];
    EXPECT_EQ(w[0] != c.window[0], c.refitted) << c.window[0];
  }
}

TEST_F(Centring, KeyboardInXyWhileTheReferenceIsConfirmed) {
  control().device = kDevicePointer;
  control().coord_system = kCoordPolar;
  int device = 0, system = 0;
  cad_swap_coord_state(1, device, system);
  EXPECT_EQ(control().device, kDeviceKeyboard);
  EXPECT_EQ(control().coord_system, kCoordCartesian);
  cad_swap_coord_state(2, device, system);
  EXPECT_EQ(control().device, kDevicePointer);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

}  // namespace cad_centring_test
}  // namespace quelm::ui
