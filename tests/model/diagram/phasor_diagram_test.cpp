// The phasor diagram: scaling and centring of the vectors, the arrows and their labels, and the
// cases that draw less, seen through the logging screen device.
#include "model/diagram/phasor_diagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace phasor_diagram_test {
namespace {

using namespace diagram_test;
using grf::test::logged_numbers;

// The arrows as drawn: after a colour, a move and five lines.
struct Arrow {
  int colour;
  std::vector<std::array<float, 2>> points;
};
std::vector<Arrow> arrows(const std::vector<std::string>& calls) {
  std::vector<Arrow> out;
  int colour = 0;
  for (std::size_t i = 0; i + 5 < calls.size(); ++i) {
    if (calls[i].starts_with("color ")) colour = static_cast<int>(logged_numbers(calls[i])[0]);
    if (!calls[i].starts_with("move ")) continue;
    bool five = true;
    for (std::size_t k = 1; k <= 5; ++k) five = five && calls[i + k].starts_with("draw ");
    if (!five) continue;
    Arrow a{colour, {}};
    for (std::size_t k = 0; k <= 5; ++k) {
      const auto v = logged_numbers(calls[i + k]);
      a.points.push_back({v[0], v[1]});
    }
    out.push_back(a);
    i += 5;
  }
  return out;
}

class Phasors : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    grf::g_window(-3.0f, 3.0f, -2.0f, 2.0f);
    grf::g_viewport(-0.5f, 0.5f, -0.5f, 0.5f);
    calls.clear();
  }
  void draw(int n) { draw_phasor_diagram(xs, xe, ys, ye, n, labels, colours); }
  void expect_view_restored() {
    float w[4], v[4];
    grf::g_get_window(w[0], w[1], w[2], w[3]);
    grf::g_get_viewport(v[0], v[1], v[2], v[3]);
    EXPECT_FLOAT_EQ(w[0], -3.0f);
    EXPECT_FLOAT_EQ(w[3], 2.0f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
  }
  std::vector<float> xs = {0.0f, 1.0f, 0.0f}, xe = {1.0f, 1.0f, 1.0f};
  std::vector<float> ys = {0.0f, 0.0f, 0.0f}, ye = {0.0f, 0.5f, 0.5f};
  std::vector<std::string> labels = {"Up", "I*X", "U   "};
  std::vector<int> colours = {1, -4, 2};
};

TEST_F(Phasors, ThreeVectorsAreScaledByEightTenthsAndCentred) {
  draw(3);
  EXPECT_EQ(xe, (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(ye, (std::vector<float>{0.0f, 0.4f, 0.4f}));
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 0.8f, 0.0f}));
  const std::vector<Arrow> a = arrows(calls);
  ASSERT_EQ(a.size(), 3u);
  // Means of the scaled ends: x 3.2 / 6, y 0.8 / 6; the shift brings them to (0.4, 0.2).
  const float sx = 0.4f - 3.2f / 6.0f, sy = 0.2f - 0.8f / 6.0f;
  const float want[6][2] = {{0, 0}, {0.75f, 0}, {0.75f, 0.01f}, {0.8f, 0}, {0.75f, -0.01f}, {0.75f, 0}};
  for (std::size_t p = 0; p < 6; ++p) {
    EXPECT_NEAR(a[0].points[p][0], want[p][0] + sx, 1e-5f) << p;
    EXPECT_NEAR(a[0].points[p][1], want[p][1] + sy, 1e-5f) << p;
  }
  // The second arrow points up from (0.8, 0).
  EXPECT_NEAR(a[1].points[3][0], 0.8f + sx, 1e-5f);
  EXPECT_NEAR(a[1].points[3][1], 0.4f + sy, 1e-5f);
  EXPECT_EQ(a[1].colour, 4);  // a negative colour by its value
  // Labels, trailing blanks cut, near their tips.
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "Up");
  EXPECT_EQ(t[2].text, "U");
  EXPECT_TRUE(has_call(calls, "textattr " + std::string("0.0166667 0.0133333 3 2")));
  expect_view_restored();
}

TEST_F(Phasors, HorizontalVectorsDrawNothing) {
  ye = ys;
  draw(3);
  EXPECT_TRUE(arrows(calls).empty());
  EXPECT_TRUE(drawn_texts(calls).empty());
  EXPECT_EQ(xe[0], 1.0f);  // not scaled
  expect_view_restored();
}

TEST_F(Phasors, AVectorTooShortAfterScalingHasNoArrowAndNoLabel) {
  xs.push_back(0.0f);
  xe.push_back(0.005f);
  ys.push_back(0.0f);
  ye.push_back(0.0f);
  labels.push_back("tiny");
  colours.push_back(3);
  draw(4);
  EXPECT_EQ(arrows(calls).size(), 3u);
  for (const DrawnText& t : drawn_texts(calls)) EXPECT_NE(t.text, "tiny");
}

TEST_F(Phasors, TheFourthLabelMovesRightOfItsTip) {
  xs.push_back(0.0f);
  xe.push_back(1.0f);
  ys.push_back(0.5f);
  ye.push_back(0.25f);
  labels.push_back("Psi");
  colours.push_back(5);
  draw(4);
  const std::vector<Arrow> a = arrows(calls);
  ASSERT_EQ(a.size(), 4u);
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_NEAR(t[3].x, a[3].points[3][0] + 0.35f, 1e-5f);
}

TEST_F(Phasors, NothingWhileGraphicsAreOff) {
  grf::view().graphics_on = 0;
  draw(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(xe[0], 1.0f);
}

}  // namespace
}  // namespace phasor_diagram_test
}  // namespace quelm::model
