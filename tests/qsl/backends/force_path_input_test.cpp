// The force paths regenerated from their definitions before a fast calculation: the count cut
// to three, a closed polyline back to its first point, circles and arcs, a first point at the
// origin that ends the call, and the refusal of an interactive input this build lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "grf/grf_state.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace force_path_input_test {

class ForcePathInput : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'force paths') cosys('cartesian')"), "");
    control().batch_mode = 1;
    // A window of the paths' size, so that the builder's snap distance stays below a millimetre.
    grf::grf_state().zoom_window = {-0.05f, 0.05f, -0.05f, 0.05f};
  }
  calc::ForcePath& path(int i) {
    return state().calc.force_paths->paths.at(static_cast<std::size_t>(i - 1));
  }
  calc::MovePathTab& out() { return *state().calc.move_paths; }
  void define_circle(int i, float x1, float y1, int open_flag = 0, float x2 = 0, float y2 = 0) {
    calc::ForcePath& p = path(i);
    p = {};
    p.defined = 1;
    p.type = 1;
    p.open_flag = open_flag;
    p.def_count = 2;
    p.def_x = {x1, x2};
    p.def_y = {y1, y2};
  }
  int input(std::string* text = nullptr) {
    int status = -1;
    std::string message(60, ' ');
    input_move_path(status, message, 60);
    if (text != nullptr) *text = std::string(trimmed(message));
    return status;
  }
  double radius(int i, int k) {
    const auto u = static_cast<std::size_t>(i - 1), v = static_cast<std::size_t>(k);
    return std::hypot(out().coord_1[u][v], out().coord_2[u][v]);
  }
};

TEST_F(ForcePathInput, AClosedPolylineEndsOnItsFirstPoint) {
  out().count = 4;
  define_circle(1, 0.03f, 0.0f);
  calc::ForcePath& p = path(2);
  p.defined = 3;
  p.type = calc::kPathPolyline;
  p.open_flag = 0;
  p.def_count = 3;
  p.def_x = {0.01f, 0.02f, 0.02f};
  p.def_y = {0.01f, 0.01f, 0.02f};
  define_circle(3, 0.04f, 0.0f);
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().count, 3);
  ASSERT_EQ(out().points[1], 4);
  const float xs[] = {0.01f, 0.02f, 0.02f, 0.01f}, ys[] = {0.01f, 0.01f, 0.02f, 0.01f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(out().coord_1[1][static_cast<std::size_t>(k)], xs[k]) << k;
    EXPECT_FLOAT_EQ(out().coord_2[1][static_cast<std::size_t>(k)], ys[k]) << k;
  }
  // An open one stops at its last point.
  p.open_flag = 1;
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().points[1], 3);
}

TEST_F(ForcePathInput, CirclesAndArcs) {
  out().count = 2;
  define_circle(1, 0.03f, 0.0f, 1, 0.0f, 0.0f);  // an arc to the origin is the full circle
  define_circle(2, 0.03f, 0.0f, 1, 0.0f, 0.03f);  // a quarter arc
  ASSERT_EQ(input(), 0);
  const int full = out().points[0], quarter = out().points[1];
  ASSERT_GT(full, 0);
  ASSERT_GT(quarter, 0);
  EXPECT_GT(full, 3 * quarter);
  for (int k = 0; k < full; ++k) EXPECT_NEAR(radius(1, k), 0.03, 1e-5) << k;
  const std::size_t last = static_cast<std::size_t>(quarter - 1);
  EXPECT_NEAR(out().coord_1[1][last], 0.0f, 1e-4f);
  EXPECT_NEAR(out().coord_2[1][last], 0.03f, 1e-4f);
}

TEST_F(ForcePathInput, AFirstPointAtTheOriginEndsTheCall) {
  out().count = 3;
  define_circle(1, 0.03f, 0.0f);
  define_circle(2, 0.03f, 0.0f);
  define_circle(3, 0.03f, 0.0f);
  ASSERT_EQ(input(), 0);
  const int before = out().points[2];
  ASSERT_GT(before, 0);
  define_circle(2, 0.0f, 0.0f);
  define_circle(3, 0.05f, 0.0f);
  ASSERT_EQ(input(), 0);
  EXPECT_EQ(out().points[1], 0);
  EXPECT_EQ(out().points[2], before);  // not regenerated
  EXPECT_NEAR(radius(3, 0), 0.03, 1e-5);
}

TEST_F(ForcePathInput, NoPathsOrAnInteractiveInput) {
  out().count = 0;
  EXPECT_EQ(input(), 0);
  out().count = 1;
  path(1) = {};
  control().batch_mode = 0;
  std::string text;
  EXPECT_EQ(input(&text), 1);
  EXPECT_EQ(text, "force path input is not available in this version");
}

}  // namespace force_path_input_test
}  // namespace quelm::qsl::test
