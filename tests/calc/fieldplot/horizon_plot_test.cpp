// The hidden-line drawing: the sector of the azimuth, a segment inside the band of what was
// drawn is hidden while one above or below it shows in its side's colour and widens the
// horizon, the first line of a drawing shows entirely from below, and a grid of one point a
// direction gets the axes only.
#include "calc/fieldplot/horizon_plot.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/fieldplot/field_plot_fixture.h"
#include "grf/view_state.h"

namespace quelm::calc::horizon_plot_test {
namespace {

TEST(HorizonInterval, SectorsOfTheAzimuth) {
  struct Case {
    float phi, reduced;
    int sector;
  };
  const Case cases[] = {{-60.0f, 60.0f, 2}, {0.0f, 0.0f, 1}, {45.0f, 315.0f, 1},
                        {-135.0f, 135.0f, 3}, {-300.0f, 300.0f, 4}, {-725.0f, 5.0f, 1},
                        // Typed far out: whole turns at once (a turn at a time never ended).
                        {-1e10f, 280.0f, 4}, {1e10f, 80.0f, 2}, {-1e30f, 120.0f, 2}};
  for (const Case& c : cases) {
    float phi = c.phi;
    EXPECT_EQ(interval(phi), c.sector) << c.phi;
    EXPECT_FLOAT_EQ(phi, c.reduced) << c.phi;
  }
}

class Horizon : public test::FieldPlotTest {
 protected:
  // The lines drawn since the log was cleared, with their colours (not the pen moves of the
  // texts).
  std::vector<test::Polyline> drawn() {
    std::vector<test::Polyline> out;
    for (const test::Polyline& l : polylines())
      if (l.points.size() > 1) out.push_back(l);
    return out;
  }
};

TEST_F(Horizon, ASegmentInsideTheBandIsHiddenOneAboveOrBelowShowsAndWidensIt) {
  Horizons hz;
  hz.reset(-500.0f);
  for (std::size_t c = 0; c < hz.lower.size(); ++c) {
    hz.lower[c] = 0.0f;
    hz.upper[c] = 100.0f;
  }
  const Plot3dColours colours;
  grf::view().last_line_colour = 0;
  grf::g_window(-10.0f, 490.0f, -250.0f, 250.0f);  // plot units
  horizont_segment(0.0f, 50.0f, 50.0f, 60.0f, hz, true, colours);  // behind the drawn surface
  EXPECT_TRUE(drawn().empty());
  horizont_segment(0.0f, 150.0f, 50.0f, 160.0f, hz, true, colours);
  std::vector<test::Polyline> lines = drawn();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().colour, colours.upper);
  EXPECT_GT(hz.up(25.0f), 150.0f);  // the upper horizon rose
  calls.clear();
  horizont_segment(0.0f, -20.0f, 50.0f, -10.0f, hz, false, colours);  // below, no update
  lines = drawn();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().colour, colours.under);
  EXPECT_FLOAT_EQ(hz.low(25.0f), 0.0f);  // unchanged
}

// A steep segment that starts in the band and ends below the lower horizon of its own column
// shows its visible end below, whether the horizons are widened or not; its middle lies in the
// band, which must not hide the piece below.
TEST_F(Horizon, ASteepSegmentFromTheBandToBelowShowsItsPieceBelow) {
  for (const bool update : {true, false}) {
    SCOPED_TRACE(update);
    Horizons hz;
    hz.reset(-500.0f);
    for (std::size_t c = 0; c < hz.lower.size(); ++c) {
      hz.lower[c] = 0.0f;
      hz.upper[c] = 100.0f;
    }
    hz.low(11.5f) = 80.0f;  // column 11 rose below
    const Plot3dColours colours;
    grf::view().last_line_colour = 0;
    grf::g_window(-10.0f, 490.0f, -250.0f, 250.0f);
    calls.clear();
    horizont_segment(10.2f, 50.0f, 11.1f, 60.0f, hz, update, colours);
    const std::vector<test::Polyline> lines = drawn();
    ASSERT_FALSE(lines.empty());
    for (const test::Polyline& l : lines) {
      EXPECT_EQ(l.colour, colours.under);
      for (const test::Pt& p : l.points) EXPECT_GE(p.x, 10.99f);  // only the piece in column 11
    }
    EXPECT_EQ(hz.low(11.5f) < 80.0f, update);  // widened only with the update
    EXPECT_FLOAT_EQ(hz.low(10.5f), 0.0f);
  }
}

TEST_F(Horizon, TheFirstLineOfADrawingShowsEntirelyInTheUnderSideColour) {
  std::vector<float> z(kPlot3dGridMax * 5, 0.0f);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) z[static_cast<std::size_t>((j - 1) * kPlot3dGridMax + i - 1)] = 0.1f * static_cast<float>(i + j);
  grf::view().last_line_colour = 0;
  float phi = 0.0f;
  Plot3dColours colours;
  colours.upper = 3;
  colours.under = 5;
  horizont_alg(100.0f, 0.0f, 200.0f, 150.0f, 5, 5, z, phi, 30.0f, 2, colours);
  // The axes come first (five lines in colour 7), then the mesh.
  std::vector<test::Polyline> lines = drawn();
  ASSERT_GT(lines.size(), 5u + 4u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(lines[k].colour, 7) << k;
  for (std::size_t k = 5; k < 9; ++k) EXPECT_EQ(lines[k].colour, colours.under) << k;
  bool upper_seen = false;
  for (const test::Polyline& l : lines) upper_seen = upper_seen || l.colour == colours.upper;
  EXPECT_TRUE(upper_seen);
}

TEST_F(Horizon, AGridOfOnePointADirectionGetsTheAxesOnly) {
  std::vector<float> z(kPlot3dGridMax, 1.0f);
  float phi = -60.0f;
  horizont_alg(1.0f, 0.0f, 200.0f, 150.0f, 1, 1, z, phi, 30.0f, 1, Plot3dColours{});
  EXPECT_EQ(drawn().size(), 5u);
  EXPECT_FLOAT_EQ(phi, 60.0f);
}

}  // namespace
}  // namespace quelm::calc::horizon_plot_test
