// The items of the curve menu on a fake terminal: a new curve typed point by point, the
// recalculation for a fill factor, the point edits and the lists and plots refused without a
// curve. Keys: RETURN takes the proposal (and takes a message away), a blank steps a choice on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_spline.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/curves/curve_menu.h"
#include "ui/curves/curve_menu_items.h"

namespace quelm::ui {
namespace curve_menu_items_test {
namespace {

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kTake = "\r";    // the proposal, or a message taken away
constexpr const char* kOther = " \r";  // the other button of a two-button question
constexpr double kMu0 = 1.2566371e-6;

// From menu item `from` to item `to` (1..15), chosen.
std::string go(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += kDown;
  for (int i = to; i < from; ++i) s += kUp;
  return s + "\r";
}
std::string pair(double h, double b) {
  char text[64];
  std::snprintf(text, sizeof text, "%g\r%g\r", h, b);
  return text;
}
// SELFIL from item 1: a new file of the name (MCRTYP stepped on `steps` times) or an
// existing one.
std::string new_file(const std::string& name, int steps) {
  return std::string("\r") + kDown + "\r" + name + "\r" + "\r" + std::string(static_cast<std::size_t>(steps), ' ') + "\r";
}
std::string existing_file(const std::string& name) {
  return std::string("\r") + kDown + kDown + "\r" + "\r\r" + name + "\r";
}
// NEWCRV from item 1, answered down to the point-by-point entry (Ind B, no list file, no
// analytic curve, no supplier sheet).
std::string point_by_point() { return go(1, 2) + kTake + kTake + kTake + kTake; }

model::McCurveData& store() { return model::mc_curve_data(); }
float B(int k, int i) { return store().mc_b[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)]; }
float H(int k, int i) { return store().mc_h[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)]; }

class CurveItems : public testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFCURV", 0);
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  // A soft-iron curve file of the points, fill factor `fill`, saturation polarisation `js`.
  void soft_file(const std::string& name, const std::vector<std::pair<float, float>>& hb,
                 float fill = 1.0f, float js = 2.15f) {
    model::McCurveData& d = store();
    d = model::McCurveData{};
    d.mcrtyp = model::kCurveSoftIron;
    d.mc_ncurv = 1;
    d.mc_fillf = fill;
    d.mc_js_all = js;
    std::size_t i = 0;
    for (auto [h, b] : hb) {
      d.mc_h[0][i] = h;
      d.mc_b[0][i] = b;
      ++i;
    }
    d.mc_npts[0] = static_cast<int>(i);
    ASSERT_EQ(model::test::save_curve_file(name, model::kMcFormBinary), 0);
    d = model::McCurveData{};
  }
  void run(const std::string& keys) {
    term->type(keys);
    fem_magcurv();
    EXPECT_TRUE(term->input.empty()) << term->input.size() << " keys left";
  }
  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

const std::vector<std::pair<float, float>> kSoft = {
    {0, 0}, {100, 0.5f}, {400, 1.0f}, {1000, 1.3f}, {3000, 1.45f}};

TEST_F(CurveItems, ASoftIronCurveTypedPointByPointIsSavedFromPointTwo) {
  std::string keys = new_file("soft", 0) + point_by_point();
  keys += pair(100, 0.5) + kTake + pair(400, 1.0) + kTake + pair(1000, 1.3) + kOther;
  keys += go(2, 13) + go(13, 15);
  run(keys);
  EXPECT_TRUE(shown("Introduce next point ? ( No/Yes )"));
  ASSERT_TRUE(std::filesystem::exists("soft.MC"));
  store() = model::McCurveData{};
  ASSERT_EQ(model::test::load_curve_file("soft.MC", model::kMcFormBinary), 0);
  // The completion may extend the curve into saturation beyond the points typed.
  EXPECT_GE(store().mc_npts[0], 4);
  EXPECT_EQ(store().mcrtyp, model::kCurveSoftIron);
  const float h[] = {0, 100, 400, 1000}, b[] = {0, 0.5f, 1.0f, 1.3f};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(H(1, i), h[i - 1]) << i;
    EXPECT_FLOAT_EQ(B(1, i), b[i - 1]) << i;
  }
}

// A point whose B is not above the one before is asked again (OK) with what was typed, as the
// check left it: RETURN on H keeps the H typed and only B is typed anew.
TEST_F(CurveItems, APointAskedAgainProposesWhatWasTyped) {
  std::string keys = new_file("again", 0) + point_by_point();
  keys += pair(100, 0.5) + kTake;
  keys += pair(200, 0.5) + kTake;                  // B not rising: OK, enter it again
  keys += std::string("\r") + "0.9\r" + kOther;  // H as typed, B anew; no next point
  keys += go(2, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown("Value B(i+1) must be greather than B(i) !! ( OK/Cancel )"));
  EXPECT_GE(store().mc_npts[0], 3);
  EXPECT_FLOAT_EQ(H(1, 3), 200.0f);
  EXPECT_FLOAT_EQ(B(1, 3), 0.9f);
}

// Point 49 is the last one offered, also after Yes; a magnet starts at point 1.
TEST_F(CurveItems, TheEntryStopsAfterPointFortyNine) {
  std::string keys = new_file("long", 0) + point_by_point();
  for (int i = 2; i <= 49; ++i) keys += pair(100.0 * i, 0.02 * i) + kTake;
  keys += go(2, 15) + kOther;  // RETURN: not saved
  run(keys);
  EXPECT_GE(store().mc_npts[0], 49);
  EXPECT_FLOAT_EQ(H(1, 49), 4900.0f);
  EXPECT_FLOAT_EQ(B(1, 49), 0.98f);
  EXPECT_TRUE(shown("Save the file ? ( No/Yes )"));
  EXPECT_FALSE(std::filesystem::exists("long.MC"));
}

TEST_F(CurveItems, AMagnetCurveNotEndingAtZeroFieldIsWarnedAndKept) {
  std::string keys = new_file("pm", 1) + point_by_point();
  keys += pair(-900000, 0.0) + kTake + pair(-450000, 0.6) + kOther + kTake;
  keys += go(2, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown(" Last value of H( I ) must be greather or equal 0.0 !!"));
  EXPECT_EQ(store().mcrtyp, model::kCurveMagnet);
  EXPECT_FLOAT_EQ(H(1, 1), -900000.0f);
  EXPECT_FLOAT_EQ(B(1, 2), 0.6f);
}

// A family by angle: an angle equal to the previous one is taken, one above 90 degrees asked
// again.
TEST_F(CurveItems, AFamilyByAngleTakesEqualAnglesAndRefusesAboveNinety) {
  std::string keys = new_file("fam", 2) + point_by_point();
  keys += "0\r" + pair(100, 1.0) + kTake + pair(1000, 1.4) + kOther + kOther;
  keys += "0\r" + pair(200, 1.0) + kTake + pair(2000, 1.4) + kOther + kOther;
  keys += "91\r45\r" + std::string(kTake) + pair(300, 1.0) + kTake + pair(3000, 1.4) + kOther;
  keys += kTake;  // no fourth curve
  keys += go(2, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown(" Value of new angle(k)  must be less or equal 90 Degree"));
  const model::McCurveData& d = store();
  ASSERT_EQ(d.mc_ncurv, 3);
  EXPECT_EQ(d.mc_par[0], 0.0f);
  EXPECT_EQ(d.mc_par[1], 0.0f);
  EXPECT_EQ(d.mc_par[2], 45.0f);
  EXPECT_FLOAT_EQ(H(3, 3), 3000.0f);
}

TEST_F(CurveItems, AFamilyHoldsAtMostTenCurves) {
  std::string keys = new_file("ten", 2) + point_by_point() + "0\r";
  for (int k = 1; k <= 10; ++k) {
    keys += pair(100.0 * k, 1.0) + kOther;  // one point each, then no next point
    if (k < 10) keys += std::string(kOther) + std::to_string(5 * k) + "\r";
  }
  keys += go(2, 15) + kOther;
  run(keys);
  EXPECT_EQ(store().mc_ncurv, 10);
  EXPECT_EQ(store().mc_par[9], 45.0f);
}

// NEWCRV down to the analytic question, answered Yes (Ind B, no list file).
std::string analytic() { return go(1, 2) + kTake + kTake + kOther; }

// The analytic soft-iron curve comes from the template dialog of MAGCRV: LOCAL, Make with the
// stored set (Br 1.15 T, mu_r 1.05, corner point 25 kA/m, the arctan function), RETURN. The
// record holds that function at every point.
TEST_F(CurveItems, AnAnalyticSoftIronCurveComesFromItsTemplate) {
  std::string keys = new_file("ana", 0) + analytic();
  keys += std::string("\r") + "  \r";        // LOCAL; Make (from the proposal Yes, two on)
  keys += std::string(kRight) + kRight + kRight + "\r";  // the dialog's RETURN
  keys += go(2, 15) + kOther;                 // RETURN, not saved
  run(keys);
  const model::McCurveData& d = store();
  ASSERT_GE(d.mc_npts[0], 10);
  EXPECT_EQ(d.mc_ncurv, 1);
  EXPECT_EQ(std::abs(d.mcrtyp), model::kCurveSoftIron);
  EXPECT_EQ(H(1, 1), 0.0f);
  EXPECT_EQ(B(1, 1), 0.0f);
  for (int i = 2; i <= d.mc_npts[0]; ++i) {
    const double h = H(1, i);
    if (h > 1.0e6) break;  // the completion's points in saturation
    const double b = 1.15 * std::atan(h / 25000.0) * 2.0 / M_PI + kMu0 * 1.05 * h;
    EXPECT_NEAR(B(1, i), b, 2e-3) << i;
  }
  EXPECT_FALSE(shown("not available"));
}

// A soft-iron family by angle has no template of its own: before any analytic curve of the run
// it is refused and the record stays empty.
TEST_F(CurveItems, AnAnalyticFamilyByAngleWithoutATemplateIsRefused) {
  run(new_file("fam", 2) + analytic() + kTake + go(2, 15));
  EXPECT_TRUE(shown("No analytical template for B(H,alfa)-curves"));
  EXPECT_EQ(store().mc_npts[0], 0);
}

// A list file read into a new curve file: the curve name typed after the import is the name
// the record keeps (its plots and list export are titled by it), as after a point-by-point
// entry, and the description is the list's first line.
TEST_F(CurveItems, AListImportKeepsTheCurveNameTyped) {
  quelm::test::write_file(dir.file("steel.jhb"),
                          quelm::test::read_file(quelm::test::fixture("curves/JHB.jhb")));
  // NEWCRV: Ind B, from a list file: Yes; the file by its name; the curve name typed; RETURN,
  // not saved.
  std::string keys = new_file("imp", 0) + go(1, 2) + kTake + kOther;
  keys += std::string(kDown) + kDown + "\r" + "\r\r" + "steel" + "\r";
  keys += std::string("\x05\x15") + "M400-50A" + "\r";
  keys += go(2, 15) + kOther;
  run(keys);
  EXPECT_EQ(store().mc_ncurv, 1);
  EXPECT_GE(store().mc_npts[0], 3);
  EXPECT_EQ(trimmed(store().mc_fname), "M400-50A");
  EXPECT_EQ(trimmed(store().mc_title), " JHB.jhb");
}

TEST_F(CurveItems, NewCurveOnAnExistingFileIsRefused) {
  soft_file("iron.MC", kSoft);
  run(existing_file("iron") + go(1, 2) + kTake + go(1, 15));
  EXPECT_TRUE(shown("File already open, only \"Change\", \"Insert\" or \"Delete\" possible"));
  EXPECT_EQ(store().mc_npts[0], 5);
}

// The fill factor: 0.95 gives B = 0.95 B_file + mu0 0.05 H at every point; SAVE then writes
// nothing and names SAVE AS; the next PROP3D asks first and No leaves the cursor on DRWBH.
TEST_F(CurveItems, RecalculationForAFillFactorAndTheSaveThatWritesNothing) {
  soft_file("iron.MC", kSoft);
  const std::string before = quelm::test::read_file("iron.MC");
  std::string keys = existing_file("iron") + go(1, 6);
  keys += "\r95\r" + std::string(8, '\r');  // MAGNSA kept, FILLF 95 %, the rest kept
  keys += kOther;                            // no loss list
  keys += go(8, 13) + kTake;                 // SAVE, its message
  keys += go(13, 6) + kTake;                 // PROP3D again: No
  keys += go(8, 15) + kOther;                // RETURN, not saved
  run(keys);
  EXPECT_TRUE(shown(" Recalculate BH-curve again ? ( Yes/No )"));
  EXPECT_TRUE(shown("SAVE AS"));
  EXPECT_EQ(quelm::test::read_file("iron.MC"), before);
  const model::McCurveData& d = store();
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.95f);
  EXPECT_EQ(d.mc_recalc, 1);
  for (int i = 1; i <= 5; ++i) {
    const auto [h, b] = kSoft[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(H(1, i), h);
    EXPECT_NEAR(B(1, i), 0.95 * b + kMu0 * 0.05 * h, 1e-6) << i;
  }
}

TEST_F(CurveItems, AFillFactorOfZeroIsRefusedAndTheOldOneStays) {
  soft_file("iron.MC", kSoft, 0.97f);
  std::string keys = existing_file("iron") + go(1, 6);
  keys += "\r0\r" + std::string(kTake) + std::string(8, '\r') + kOther;
  keys += go(8, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown("Iron fill factor 0 % is not possible"));
  EXPECT_FLOAT_EQ(store().mc_fillf, 0.97f);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::isfinite(B(1, i)));
}

// MAGNSA within 0.01 T of the stored magnitude keeps its sign; a changed value is stored
// negative (set by the user).
TEST_F(CurveItems, TheSaturationPolarisationKeepsItsSignUnlessChanged) {
  struct Case {
    const char* typed;
    float stored, after;
  } cases[] = {{"\r", 2.15f, 2.15f}, {"2.155\r", 2.15f, 2.15f}, {"1.9\r", 2.15f, -1.9f},
               {"\r", -2.0f, -2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    soft_file("iron.MC", kSoft, 1.0f, c.stored);
    std::string keys = existing_file("iron") + go(1, 6);
    keys += std::string(c.typed) + std::string(9, '\r') + kOther + go(8, 15) + kOther;
    run(keys);
    // A positive value is the curve's own and follows its last points; only the sign is fixed.
    if (c.after < 0)
      EXPECT_FLOAT_EQ(store().mc_js_all, c.after);
    else
      EXPECT_GT(store().mc_js_all, 0.0f);
    std::filesystem::remove("iron.MC");
  }
}

// A time-harmonic problem: PROP3D asks RECTYP. B sinusoidal, then SAVE writes the file, tags the
// record (type -1, code 3, "AC B sinus") and goes on as SAVE AS; the file saved so, chosen again,
// is a soft-iron curve recalculated for the time-harmonic solution.
TEST_F(CurveItems, AnAcCurveIsSavedTaggedAndKnownAgain) {
  soft_file("iron.MC", kSoft);
  control().problem_type = 2;
  std::string keys = existing_file("iron") + go(1, 6);
  keys += std::string(10, '\r');  // MAGNSA, FILLF 100 % and the rest kept
  keys += " \r";                  // RECTYP: Magnetic Induction B
  keys += kOther;                  // no loss list
  keys += go(8, 13);               // SAVE
  keys += kOther;                  // the file: overwritten
  keys += "\racurve\r\r";           // SAVE AS: directory, name, the title kept
  keys += go(13, 15);
  const std::string before = quelm::test::read_file("iron.MC");
  run(keys);
  EXPECT_NE(quelm::test::read_file("iron.MC"), before) << "SAVE wrote the file";
  EXPECT_FALSE(shown("BH-curve was recalculated for QUELM-AC"));
  run(existing_file("acurve") + kTake + go(1, 15));  // a key takes the message away
  EXPECT_TRUE(shown("BH-curve was recalculated for QUELM-AC"));
  EXPECT_TRUE(shown(" Soft iron B(H)"));
  EXPECT_EQ(store().mcrtyp, model::kCurveSoftIronAc) << "known again as an AC curve";
  store() = model::McCurveData{};
  ASSERT_EQ(model::test::load_curve_file("acurve.MC", model::kMcFormBinary), 0);
  EXPECT_EQ(store().mcrtyp, model::kCurveSoftIronAc);
  EXPECT_EQ(store().mc_recalc, 3);
  EXPECT_EQ(std::string(trimmed(store().mc_title)), "AC B sinus");
  control().problem_type = 0;
}

// In a time-harmonic problem RECTYP left at " No" recalculates for the fill factor alone: the
// record stays a plain soft-iron curve of code 1.
TEST_F(CurveItems, RectypNoRecalculatesForTheFillFactorOnly) {
  soft_file("iron.MC", kSoft);
  control().problem_type = 2;
  std::string keys = existing_file("iron") + go(1, 6);
  keys += "\r95\r" + std::string(8, '\r');  // MAGNSA kept, FILLF 95 %, the rest kept
  keys += "\r";                               // RECTYP: No
  keys += kOther;                             // no loss list
  keys += go(8, 15) + kOther;                 // RETURN, not saved
  run(keys);
  control().problem_type = 0;
  EXPECT_TRUE(shown("Assumed")) << "RECTYP was asked";
  const model::McCurveData& d = store();
  EXPECT_EQ(d.mcrtyp, model::kCurveSoftIron);
  EXPECT_EQ(d.mc_recalc, 1);
  EXPECT_NE(std::string(trimmed(d.mc_title)), "AC B sinus");
  for (int i = 1; i <= 5; ++i) {
    const auto [h, b] = kSoft[static_cast<std::size_t>(i - 1)];
    EXPECT_NEAR(B(1, i), 0.95 * b + kMu0 * 0.05 * h, 1e-6) << i;
  }
}

// DRWBH asks for the scale of the field strength for soft iron only; a magnet curve is drawn
// at once.
TEST_F(CurveItems, OnlySoftIronAsksTheScaleOfTheBhPlot) {
  struct Case {
    int type;
    bool asked;
  } cases[] = {{model::kCurveSoftIron, true}, {model::kCurveMagnet, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    model::McCurveData& d = store();
    d = model::McCurveData{};
    d.mcrtyp = c.type;
    d.mc_ncurv = 1;
    d.mc_fillf = 1.0f;
    const std::vector<std::pair<float, float>> pm = {{-900000, 0}, {-450000, 0.6f}, {0, 1.2f}};
    const auto& points = c.type == model::kCurveMagnet ? pm : kSoft;
    for (std::size_t i = 0; i < points.size(); ++i) {
      d.mc_h[0][i] = points[i].first;
      d.mc_b[0][i] = points[i].second;
    }
    d.mc_npts[0] = static_cast<int>(points.size());
    ASSERT_EQ(model::test::save_curve_file("plot.MC", model::kMcFormBinary), 0);
    term->output.clear();
    std::string keys = existing_file("plot") + go(1, 8);
    if (c.asked) keys += "\r";  // log. scale
    keys += std::string(kTake) + kTake;  // no energy plot, no hardcopy
    keys += go(8, 15);
    run(keys);
    EXPECT_EQ(shown("Scale for the field intensity (log./linear) ?"), c.asked);
    EXPECT_TRUE(shown(" Draw energy int(HdB) ( Yes/No ) ? "));
    std::filesystem::remove("plot.MC");
  }
}

// SAVE of a family by angle offers the average: a linear family of mu_r 1000 and 500 becomes
// one soft-iron curve of 21 points from 0 to 2.0 T with H = 0.0015 B / mu0, saved under a name
// of its own.
TEST_F(CurveItems, TheAverageOfAFamilyThroughTheMenu) {
  model::McCurveData& d = store();
  d = model::McCurveData{};
  d.mcrtyp = model::kCurveSoftIronAngle;
  d.mc_layout = 1;
  d.mc_ncurv = 2;
  d.mc_fillf = 1.0f;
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
  ASSERT_EQ(model::test::save_curve_file("family.MC", model::kMcFormBinary), 0);
  std::string keys = existing_file("family") + go(1, 13);
  keys += kOther;                       // the family: overwritten
  keys += kOther;                       // the average: Yes
  keys += std::string(kTake) + "\raverage\r\r";  // saved: directory, name, title
  keys += go(13, 15);
  run(keys);
  EXPECT_TRUE(shown("Make average B(H)-CURVE ? ( No/Yes )"));
  // A family by angle is soft iron: no remanence read from its angles, no loss fields on its
  // mask.
  EXPECT_FALSE(shown("Remanence above 2.5 T"));
  EXPECT_FALSE(shown("Illegal fieldname"));
  store() = model::McCurveData{};
  ASSERT_EQ(model::test::load_curve_file("average.MC", model::kMcFormBinary), 0);
  EXPECT_EQ(store().mc_ncurv, 1);
  EXPECT_EQ(store().mcrtyp, model::kCurveSoftIron);
  EXPECT_GE(store().mc_npts[0], 21);
  for (int k = 2; k <= 21; ++k) {
    const double bb = 0.1 * (k - 1);
    EXPECT_NEAR(B(1, k), bb, 1e-6) << k;
    EXPECT_NEAR(H(1, k), 0.0015 * bb / kMu0, 0.01 * 0.0015 * bb / kMu0) << k;
  }
}

TEST(CurveRecalcLegend, PerCentInThreePlacesAndTheOldFillFactorInBlue) {
  using curve_items::recalc_legend;
  EXPECT_EQ(recalc_legend(0, 0.95f, 1.0f).substr(0, 44), "Fillfactor: Line + Red +:  95%; Red + :100% ");
  EXPECT_EQ(recalc_legend(0, 0.95f, 1.0f).find_first_not_of(' ', 43), std::string::npos);
  EXPECT_NE(recalc_legend(0, 0.9f, 0.95f).find("%; Red + :100%  Blue + :  95% "), std::string::npos);
  EXPECT_EQ(recalc_legend(1, 1.0f, 1.0f).substr(0, 30), "Line- :100%; B [T] sinusoidal,");
  EXPECT_EQ(recalc_legend(2, 0.97f, 1.0f).substr(0, 32), "Line- : 97%; H [A/m] sinusoidal,");
  EXPECT_EQ(recalc_legend(2, 0.97f, 1.0f).size(), 80u);
}

TEST(CurveListHelp, TheFourVariantsOfTheListFileHelp) {
  using curve_items::list_file_help;
  const auto jhb_b = list_file_help(false, true), jhb_j = list_file_help(false, false);
  const auto txt_b = list_file_help(true, true), txt_j = list_file_help(true, false);
  EXPECT_EQ(jhb_b.lines[6], "B(1)   H(1,1)    H(1,2)   ... H(1,N_col-1)");
  EXPECT_EQ(jhb_j.lines[8], "J(3)   H(3,1)    H(3,2)   ... H(3,N_col-1)");
  EXPECT_EQ(jhb_j.lines[17], "Field-strength Values H [A/m]");
  EXPECT_EQ(jhb_b.message, " No input file, Use editor or EXEL to make file  xxx.jhb ");
  EXPECT_EQ(txt_b.lines[7], "H(2)   B(2,1)    B(2,2)   ... B(2,N_col-1)");
  EXPECT_EQ(txt_j.lines[2], "Input J [T]-H [A/m]-curves for PM: Format of File  xxx.txt ");
  EXPECT_EQ(txt_j.lines[5], "N_col  Brem(1)  Brem(2)   ... Brem(N_col-1)");
  EXPECT_EQ(txt_j.lines[20], "J(2)   > J(1),   J(3)   > J(2) ....");
  EXPECT_EQ(txt_b.lines[22], "Brem(1) > Brem(2), Brem(2) > Brem(3)....");
  EXPECT_EQ(txt_j.message,
            " No input file, Use editor or EXEL(export xx.jhb) to make file xxx.jhb ");
}

// DELETE: point 1 of soft iron is refused (OK leaves the points), a curve of three points
// loses one, one of two points is refused.
TEST_F(CurveItems, DeleteRefusesTheFirstPointAndKeepsTwoPoints) {
  soft_file("iron.MC", {{0, 0}, {100, 0.5f}, {400, 1.0f}});
  std::string keys = existing_file("iron");
  keys += go(1, 5) + "1\r" + kTake;  // point 1: refused, OK
  keys += go(5, 5) + "3\r" + kOther; // point 3: Yes
  keys += go(5, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown("First value can not be removed!! ( OK/Cancel )"));
  EXPECT_TRUE(shown("Delete this point? ( Yes/No/Cancel )"));
  EXPECT_EQ(H(1, 2), 100.0f);
  EXPECT_NE(H(1, 3), 400.0f) << "point 3 is gone (the completion may extend the curve)";

  soft_file("two.MC", {{0, 0}, {100, 0.5f}});
  run(existing_file("two") + go(1, 5) + kTake + go(5, 15));
  EXPECT_TRUE(shown("Deleting not possible: only two points !!"));
}

// INSERT: a point that fits nowhere changes nothing; one between two points goes there. The
// hint of row 23 comes also without a file.
TEST_F(CurveItems, InsertPlacesAPointOrSaysItFitsNowhere) {
  run(go(1, 4) + kTake + go(1, 15));
  EXPECT_TRUE(shown(curve_items::kInsertHint));
  EXPECT_TRUE(shown("Select input file first !!"));

  soft_file("iron.MC", kSoft);
  std::string keys = existing_file("iron");
  keys += go(1, 4) + kTake + pair(50, 0.9) + kTake;  // below in H, above in B: nowhere
  keys += go(4, 4) + kTake + pair(200, 0.7);          // between points 2 and 3
  keys += go(4, 15) + kOther;
  run(keys);
  EXPECT_TRUE(shown(" B or J  and H do not fit in existing curve  "));
  EXPECT_GE(store().mc_npts[0], 6);
  EXPECT_EQ(H(1, 2), 100.0f);
  EXPECT_EQ(H(1, 3), 200.0f);
  EXPECT_EQ(H(1, 4), 400.0f);
  EXPECT_FLOAT_EQ(B(1, 3), 0.7f);
}

// CHANGE on soft iron proposes point 2; the new value is stored.
TEST_F(CurveItems, ChangeProposesPointTwoOnSoftIron) {
  soft_file("iron.MC", kSoft);
  std::string keys = existing_file("iron");
  keys += go(1, 3) + kTake + "\r" + pair(120, 0.55);
  keys += go(3, 15) + kOther;
  run(keys);
  EXPECT_EQ(H(1, 2), 120.0f);
  EXPECT_FLOAT_EQ(B(1, 2), 0.55f);
  EXPECT_EQ(H(1, 3), 400.0f);
}

// CHANGE with the polarisation: BI shows J = B - mu0 H of the point and the J typed is stored
// as B = J + mu0 H.
TEST_F(CurveItems, ChangeWithThePolarisationStoresTheInduction) {
  soft_file("iron.MC", kSoft);
  std::string keys = existing_file("iron");
  keys += go(1, 3) + kOther + "\r" + pair(120, 0.4);  // Pol J, point 2
  keys += go(3, 15) + kOther;
  run(keys);
  EXPECT_EQ(H(1, 2), 120.0f);
  EXPECT_NEAR(B(1, 2), 0.4 + kMu0 * 120.0, 1e-6);
  // The point shown before the change was J of the file's point 2: 0.5 - mu0 100.
  EXPECT_TRUE(shown("0.4999")) << "J of the stored point";
}

// DRWDNU fits the loss coefficients to a loss-curve file: the eddy-current law comes from the
// fit, the hysteresis coefficient and its exponent become 0, fo and Bo are the file's.
TEST_F(CurveItems, TheLossCoefficientsFittedLeaveNoHysteresis) {
  model::McCurveData& d = store();
  d = model::McCurveData{};
  d.mcrtyp = model::kCurveSoftIron;
  d.mc_ncurv = 1;
  d.mc_fillf = 1.0f;
  d.mc_ch = 4.0f;
  d.mc_hyst_fcoef = 1.0f;
  for (std::size_t i = 0; i < kSoft.size(); ++i) {
    d.mc_h[0][i] = kSoft[i].first;
    d.mc_b[0][i] = kSoft[i].second;
  }
  d.mc_npts[0] = static_cast<int>(kSoft.size());
  ASSERT_EQ(model::test::save_curve_file("iron.MC", model::kMcFormBinary), 0);
  std::string law = "exact law\n60 1.2\n3 4\n50 100 400\n";
  for (float b : {0.5f, 1.0f, 1.5f, 1.8f}) {
    law += std::to_string(b);
    for (float f : {50.0f, 100.0f, 400.0f})
      law += " " + std::to_string(2.0 * std::pow(f / 60.0, 1.5) * std::pow(b / 1.2, 2.0));
    law += "\n";
  }
  quelm::test::write_file("law.vbf", law);
  std::string keys = existing_file("iron") + go(1, 11);
  keys += kTake;                                                  // Ind B
  keys += std::string(kDown) + kDown + "\r" + "\r\r" + "law\r";  // the file selection
  keys += go(11, 15);                                             // RETURN
  run(keys);
  EXPECT_EQ(d.mc_ch, 0.0f);
  EXPECT_EQ(d.mc_hyst_fcoef, 0.0f);
  EXPECT_NEAR(d.mc_cw, 2.0f, 1e-3);
  EXPECT_NEAR(d.mc_eddy_fcoef, 1.5f, 1e-3);
  EXPECT_NEAR(d.mc_ind_coef, 2.0f, 1e-3);
  EXPECT_FLOAT_EQ(d.mc_base_freq, 60.0f);
  EXPECT_FLOAT_EQ(d.mc_base_ind, 1.2f);
}

TEST_F(CurveItems, ListsAndPlotsWantACurve) {
  run(new_file("empty", 0) + go(1, 7) + kTake + go(2, 8) + kTake + go(2, 11) + kTake + go(2, 15));
  EXPECT_TRUE(shown("Curve does not exist!!"));
  EXPECT_TRUE(shown("Curve B(H) does not exist!!"));
}

// The working curve's splines hold every curve of a file, whichever item built the first of
// them: after a curve typed and recalculated for a fill factor, a family of ten curves read
// has the spline of its tenth curve as of its first.
TEST_F(CurveItems, AFamilyOfTenCurvesReadAfterARecalculationHasTheSplineOfEachCurve) {
  model::McCurveData& d = store();
  d = model::McCurveData{};
  d.mcrtyp = model::kCurveSoftIronAngle;
  d.mc_layout = 1;
  d.mc_ncurv = 10;
  d.mc_fillf = 1.0f;
  for (std::size_t c = 0; c < 10; ++c) {
    d.mc_npts[c] = 11;
    d.mc_par[c] = 9.0f * static_cast<float>(c);
    for (std::size_t i = 0; i < 11; ++i) {
      const double bb = 0.15 * static_cast<double>(i);
      d.mc_b[c][i] = static_cast<float>(bb);
      d.mc_h[c][i] = static_cast<float>(bb / (kMu0 * (1000.0 - 50.0 * static_cast<double>(c))));
    }
  }
  ASSERT_EQ(model::test::save_curve_file("family.MC", model::kMcFormBinary), 0);
  d = model::McCurveData{};
  std::string keys = new_file("soft", 0) + point_by_point();
  keys += pair(100, 0.5) + kTake + pair(400, 1.0) + kTake + pair(1000, 1.3) + kOther;
  keys += go(2, 6) + "\r95\r" + std::string(8, '\r') + kOther;  // PROP3D: FILLF 95 %
  keys += go(8, 15) + kOther;  // RETURN, not saved
  run(keys);
  ASSERT_NE(model::mc_spline_record(0, 1), nullptr);
  ASSERT_EQ(model::test::load_curve_file("family.MC", model::kMcFormBinary), 0);
  ASSERT_EQ(store().mc_ncurv, 10);
  for (int k = 1; k <= 10; ++k) {
    const model::McCurveRecord* r = model::mc_spline_record(0, k);
    ASSERT_NE(r, nullptr) << k;
    float nu = 0.0f, dnu = 0.0f, spare = 0.0f;
    model::mc_nu(0, k, 1.0f, nu, dnu, spare);
    EXPECT_NEAR(nu, 1.0 / (1000.0 - 50.0 * (k - 1)), 1e-6) << k;
  }
}

}  // namespace
}  // namespace curve_menu_items_test
}  // namespace quelm::ui
