// Log-log diagrams: the first curve brings frame, decade axes and titles, every curve its
// legend row and colour; the values fall on their decades.
#include "model/diagram/diagrams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace {

using namespace diagram_test;

class LogLogDiagrams : public DiagramTest {
 protected:
  LogLogFrame frame() const {
    LogLogFrame f;
    f.x_title = "B [T]";
    f.y_title = "P [W/kg]";
    f.x_first = -1.0f;
    f.x_last = 0.4f;
    f.y_first = -2;
    f.y_last = 1;
    return f;
  }
  const std::vector<float> lx = {-1.0f, 0.0f}, ly = {-2.0f, 0.0f};
};

TEST_F(LogLogDiagrams, FirstCurveDrawsAxesAndTitlesLaterOnesOnlyLegendAndCurve) {
  plot_curves_loglog(ly, lx, "   50[Hz]", frame(), 1);
  EXPECT_EQ(texts_only(calls),
            (Strings{"B [T]", "P [W/kg]", "10", " -2", "10", " -1", "10", "  0", "10", "  1",
                     " 0.1", " 1.0", "10.0", "   50[Hz]"}));
  // The x axis covers the whole decades 0.1 .. 10 around the data.
  EXPECT_FLOAT_EQ(plot_state().x_low, -1.0f);
  EXPECT_FLOAT_EQ(plot_state().x_high, 1.0f);
  const std::string first_colour = "color 1";
  EXPECT_TRUE(has_call(calls, first_colour));

  calls.clear();
  plot_curves_loglog(ly, lx, "  100[Hz]", frame(), 2);
  EXPECT_EQ(texts_only(calls), (Strings{"  100[Hz]"}));
  EXPECT_EQ(calls_starting(calls, "draw "), 1);
  EXPECT_FALSE(has_call(calls, first_colour));
}

TEST_F(LogLogDiagrams, ValuesFallOnTheirDecades) {
  plot_curves_loglog(ly, lx, "x", frame(), 2);
  // Frame -0.75 .. 0.5 wide over 10^-1 .. 10^1, -0.7 .. 0.75 high over 10^-2 .. 10^1.
  EXPECT_TRUE(has_call(calls, "move -0.75 -0.7"));
  EXPECT_TRUE(has_call(calls, "draw -0.125 0.266667"));
}

TEST_F(LogLogDiagrams, MeasuredPointsAsMarkersAndTheLookupAsALine) {
  const std::vector<float> lookup = {-1.9f, 0.1f};
  plot_curves_loglog_points(ly, lookup, lx, "   50[Hz]", frame(), 2);
  EXPECT_EQ(calls_starting(calls, "marker "), 3);
  EXPECT_EQ(calls_starting(calls, "draw "), 1);
}

TEST_F(LogLogDiagrams, NothingWithOnePointOrGraphicsOff) {
  const std::vector<float> one = {0.0f};
  plot_curves_loglog(one, one, "x", frame(), 1);
  grf::view().graphics_on = 0;
  plot_curves_loglog(ly, lx, "x", frame(), 1);
  plot_curves_loglog_points(ly, ly, lx, "x", frame(), 1);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quelm::model
