// The curve menu on a fake terminal: the legend and plot tables of a loaded curve, the average
// of a family, the file a SAVE writes or leaves alone, and the items refused without a file.
#include "ui/curves/curve_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "base/program_state.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace curve_menu_test {
namespace {

// Tests the curve menu on two levels. The plain tests call the legend, plot-table and averaging
// functions directly, the last two on the model's curve record, which is shared program state and
// is therefore blanked before it is filled. The CurveMenu fixture runs against a fake terminal
// instead: keys are queued with type() before the menu starts, and the output or single screen
// rows are compared afterwards.
constexpr const char* kDown = "\x1b[B";
// Permeability of vacuum in SI units, so that B = kMu0 * mur * H gives tesla from A/m.
constexpr double kMu0 = 1.2566371e-6;

// For n of 0 or less the string stays empty, so item(k, k) is Return alone. It cannot move up: a
// target above the highlighted item would choose the highlighted one.
std::string down(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDown;
  return s;
}
// From the highlighted item `from` to item `to` (both 1..15) and chosen.
std::string item(int from, int to) { return down(to - from) + "\r"; }

// The terminal is installed before the mask is opened, because the mask is drawn on it. The
// scratch directory is entered first, so relative file names stay inside it.
class CurveMenu : public testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFCURV", 0);
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST(CurveMenuLegend, PerCentRoundedAndRightAlignedInThreePlaces) {
  struct Case {
    float fill;
    const char* text;
  };
  const Case cases[] = {
      {0.95f, "Line - red + black +:  Fillfactor:   95%"},
      {1.0f, "Line - red + black +:  Fillfactor:  100%"},
      {0.054f, "Line - red + black +:  Fillfactor:    5%"},
  };
  // The text fills 40 columns and the rest of the 80-column row must be blank. 0.054 is 5.4 %,
  // which rounds to 5 and is padded to three places.
  for (const Case& c : cases) {
    const std::string legend = curve_fill_legend(c.fill);
    EXPECT_EQ(legend.size(), 80u);
    EXPECT_EQ(legend.substr(0, 40), c.text);
    EXPECT_EQ(legend.find_first_not_of(' ', 40), std::string::npos);
  }
  // The flag picks the quantity taken as sinusoidal: true names the induction B, false the field
  // strength H.
  EXPECT_EQ(curve_ac_legend(0.97f, true).substr(0, 36), "Line- : 97%; Induction B sinusoidal ");
  EXPECT_EQ(curve_ac_legend(1.0f, false).substr(0, 38), "Line- :100%; Field strength H sinusoid");
}

TEST(CurvePlotTables, FillFactorConvertsToSolidIronAndZeroIsKept) {
  model::McCurveData& d = model::mc_curve_data();
  d = model::McCurveData{};
  d.mc_ncurv = 1;
  d.mc_npts[0] = 4;
  const float h[] = {0.0f, 100.0f, 1000.0f, 50000.0f}, b[] = {0.0f, 0.8f, 1.4f, 2.0f};
  for (std::size_t i = 0; i < 4; ++i) d.mc_h[0][i] = h[i], d.mc_b[0][i] = b[i];
  CurveMenuState s;
  s.fill = 0.95f;
  rebuild_curve_plot_tables(s);
  EXPECT_EQ(d.mc_npts0[0], 4);
  // At H = 50000 the air share is kMu0 * 0.05 * 50000 = 0.00314, so the iron value is (2.0 -
  // 0.00314) / 0.95, about 2.102. The measured B and the H column are passed on unchanged.
  for (std::size_t i = 0; i < 4; ++i) {
    // The file's curve is 95 % iron and 5 % air in parallel.
    EXPECT_NEAR(0.95 * s.b_iron[0][i] + kMu0 * 0.05 * h[i], b[i], 1e-6) << i;
    EXPECT_EQ(s.b_meas[0][i], b[i]);
    EXPECT_EQ(s.h_iron[0][i], h[i]);
  }
  s.fill = 0.0f;
  rebuild_curve_plot_tables(s);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.b_iron[0][i], b[i]) << "no division by 0";
}

TEST(CurveAverage, LinearFamilyAveragesTheReluctivity) {
  model::McCurveData& d = model::mc_curve_data();
  d = model::McCurveData{};
  d.mcrtyp = model::kCurveSoftIronAngle;
  d.mc_layout = 1;
  d.mc_ncurv = 2;
  // Reluctivities 1/1000 and 1/500 average to 0.0015, which is the factor expected below. At B = 1
  // this gives H of about 1194; averaging the permeabilities (750) would give about 1061, well
  // outside the 1 % tolerance.
  const double mur[] = {1000.0, 500.0};
  for (std::size_t c = 0; c < 2; ++c) {
    d.mc_npts[c] = 21;
    d.mc_par[c] = 45.0f * static_cast<float>(c);
    for (std::size_t i = 0; i < 21; ++i) {
      const double bb = 0.1 * static_cast<double>(i);
      d.mc_b[c][i] = static_cast<float>(bb);
      d.mc_h[c][i] = static_cast<float>(bb / (kMu0 * mur[c]));
    }
  }
  ASSERT_TRUE(average_curve_family());
  EXPECT_EQ(d.mc_ncurv, 1);
  // The 21 averaged points; the completion may extend an unsaturated curve beyond them.
  EXPECT_GE(d.mc_npts[0], 21);
  EXPECT_EQ(d.mcrtyp, model::kCurveSoftIron);
  EXPECT_EQ(d.mc_layout, 0);
  EXPECT_EQ(d.mc_b[0][0], 0.0f);
  EXPECT_EQ(d.mc_h[0][0], 0.0f);
  // Starts at 1 because the tolerance is relative to H and would be 0 at the origin, which is
  // compared exactly above.
  for (std::size_t k = 1; k < 21; ++k) {
    const double bb = 0.1 * static_cast<double>(k);
    EXPECT_NEAR(d.mc_b[0][k], bb, 1e-6);
    EXPECT_NEAR(d.mc_h[0][k], 0.0015 * bb / kMu0, 0.01 * 0.0015 * bb / kMu0) << "B " << bb;
  }
  d.mc_ncurv = 1;
  EXPECT_FALSE(average_curve_family());
}

TEST_F(CurveMenu, ItemsNeedAFileAndReturnWithoutOneAsksNothing) {
  // NEWCRV and LIST without a file (a key takes each message away), then RETURN from SELFIL,
  // where the cursor went back.
  term->type(item(1, 2) + "\r" + item(1, 7) + "\r" + item(1, 15));
  fem_magcurv();
  EXPECT_TRUE(shown("Select input file first !!"));
  EXPECT_FALSE(shown("Save the file"));
  // An empty queue shows that the menu used exactly the keys given: a message that did not wait
  // for its key would leave input behind.
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CurveMenu, TheMaskShowsTheRecordAndTheMenu) {
  EXPECT_NE(quelm::test::screen_row(2).find("***  DEFINE MAGNETIZATION CURVE B(H)  ***"),
            std::string::npos);
  EXPECT_NE(quelm::test::screen_row(2).find("<<< MENU >>>"), std::string::npos);
  EXPECT_NE(quelm::test::screen_row(4).find("Curve Name   :"), std::string::npos);
  EXPECT_NE(quelm::test::screen_row(4).find("Select BH-Curve"), std::string::npos);
  EXPECT_NE(quelm::test::screen_row(20).find("RETURN"), std::string::npos);
  msk::open_mask("MFCURV4", 0);
  EXPECT_NE(quelm::test::screen_row(17).find("Brem  of  B(H)-curve (K)   ="), std::string::npos);
  msk::open_mask("C_MFCURV", 0);
  EXPECT_NE(quelm::test::screen_row(21).find("Assumed to be sinusoidal :"), std::string::npos);
}

}  // namespace
}  // namespace curve_menu_test
}  // namespace quelm::ui
