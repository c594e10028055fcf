// The drawings of the curve store's curves: the sampled points, the colours and legend of a
// family, the axis ranges, the marked points and the messages that end a drawing.
#include "model/materials/mc_curve_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_state.h"
#include "model/diagram/diagram_frame.h"
#include "model/drawing_fixture.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_spline.h"
#include "model/mc_test_helpers.h"

namespace quelm::model {
namespace mc_curve_drawing_test {
namespace {

constexpr int kSplineCapacity = 20;

McCurveData& store() { return mc_curve_data(); }

// Curve `k` of the store from (H, B) pairs, the curve kind set.
void set_curve(int kind, int k, const std::vector<std::pair<float, float>>& hb) {
  store().mcrtyp = kind;
  test::set_store_curve(k, hb);
}

// A steel up to `top` T: (H A/m, B T).
std::vector<std::pair<float, float>> steel(float top = 2.12f) {
  std::vector<std::pair<float, float>> hb{{0, 0},       {60, 0.5f},    {120, 1.0f},
                                          {300, 1.3f},  {1500, 1.6f},  {8000, 1.85f},
                                          {30000, 2.0f}, {100000, 2.12f}};
  while (hb.back().second > top) hb.pop_back();
  if (hb.back().second < top) hb.push_back({1.5f * hb.back().first, top});
  return hb;
}

// The tables and the splines of the store's curves, as a curve-file read leaves them.
void prepare() {
  McCurveData& d = store();
  prepare_mc_curves();
  for (int k = 0; k < d.mc_ncurv; ++k) {
    const auto c = static_cast<std::size_t>(k);
    mc_spline_build(kSplineCapacity, 0, k + 1, d.mc_npts[c], d.mc_b[c].data(), d.mc_h[c].data(),
                    d.mcrtyp, d.mc_js_all);
  }
}

// The steel's tables and splines, its working points as given (the preparation extends a
// curve that is not saturated at its last point).
void prepared_steel(float top = 2.12f) {
  set_curve(kCurveSoftIron, 1, steel(top));
  prepare();
  set_curve(kCurveSoftIron, 1, steel(top));
}

// The induction range of a soft-iron table: its first and its next-to-last sample.
void table_range(int k, float first, float bend) {
  McCurveData& d = store();
  const auto c = static_cast<std::size_t>(k - 1);
  ASSERT_GE(d.mc_ntab[c], 2);
  d.mc_xtab[c][0] = first * first;
  d.mc_xtab[c][static_cast<std::size_t>(d.mc_ntab[c] - 2)] = bend * bend;
}

McCurvePlan plan(int mode, int scale = kScaleLinear, int recalculated = 0,
                 const McPointSet& b_read = {}, const McPointSet& h_read = {}) {
  const McPointSet b_cur = store().mc_b, h_cur = store().mc_h;
  return plan_mag_curve(mode, scale, b_cur, h_cur, recalculated, "caller text", b_read, h_read);
}

float smallest(const std::vector<McPlotSeries>& sets) {
  float m = 1e30f;
  for (const McPlotSeries& s : sets)
    for (float y : s.y) m = std::min(m, y);
  return m;
}

TEST(CurveDrawing, SoftIronSamplesFollowTheTable) {
  // A curve that ends at 0.4 T.
  const std::vector<std::pair<float, float>> low{{0, 0}, {100, 0.2f}, {200, 0.3f}, {400, 0.4f}};
  struct Case {
    int mode;
    float first, bend;  // inductions of the first and the next-to-last table sample
    std::vector<std::pair<float, float>> points;  // the curve's working points
    float b0;
    std::size_t samples;
    float step;
    float last;  // the last sample: the end of the line
  };
  const Case cases[] = {
      // Up to the last point entered (2.12 T), above the bend: the steps, then that point.
      {kDrawPermeability, 0.2f, 2.0f, steel(), 0.2f, 39, 0.05f, 2.12f},
      {kDrawPermeability, 0.2f, 1.2f, steel(), 0.2f, 39, 0.05f, 2.12f},  // from the first sample
      {kDrawPermeability, 0.05f, 1.2f, steel(), 0.1f, 41, 0.05f, 2.12f},  // at least 0.1 T
      {kDrawPermeability, 0.2f, 0.4f, low, 0.2f, 21, 0.01f, 0.4f},  // 4 steps become 20
      {kDrawPermeability, 0.2f, 0.05f, steel(), 0.2f, 47, 0.05f, 2.5f},  // no bend: up to 2.5 T
      {kDrawBH, 0.2f, 2.0f, steel(), 0.2f, 39, 0.05f, 2.12f},  // B(H) as well
      {kDrawEnergy, 0.2f, 2.0f, steel(), 0.2f, 40, 0.05f, 2.15f},  // energy: steps below 2.2 T
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.first << " " << c.bend);
    quelm::reset_state();
    set_curve(kCurveSoftIron, 1, c.points);
    prepare();
    set_curve(kCurveSoftIron, 1, c.points);
    table_range(1, c.first, c.bend);
    const McCurvePlan p = plan(c.mode);
    ASSERT_TRUE(drawable(p)) << p.message;
    ASSERT_EQ(p.curves.size(), 1u);
    const McPlotSeries& s = p.curves[0];
    const std::vector<float>& b = c.mode == kDrawBH ? s.y : s.x;
    ASSERT_EQ(b.size(), c.samples);
    EXPECT_NEAR(b.front(), c.b0, 1e-6);
    EXPECT_NEAR(b[1] - b[0], c.step, 1e-5);
    EXPECT_NEAR(b[b.size() - 2], c.b0 + static_cast<float>(c.samples - 2) * c.step, 1e-4);
    EXPECT_NEAR(b.back(), c.last, 1e-4);
  }
}

// The B(H) line of a curve whose table bends below its last point runs up to that point, which
// the drawing marks with a star: H 100 kA/m at 2.12 T.
TEST(CurveDrawing, TheBhLineEndsAtTheLastPointOfTheCurve) {
  prepared_steel();
  table_range(1, 0.2f, 1.9f);
  const McCurvePlan p = plan(kDrawBH);
  ASSERT_TRUE(drawable(p)) << p.message;
  const McPlotSeries& line = p.curves[0];
  ASSERT_FALSE(p.marks.empty());
  const McPlotSeries& stars = p.marks[0];
  EXPECT_NEAR(line.y.back(), stars.y.back(), 1e-4);
  // H of the curve's spline there.
  EXPECT_NEAR(line.x.back(), stars.x.back(), 0.02 * stars.x.back()) << "kA/m";
  EXPECT_NEAR(stars.x.back(), 100.0f, 1e-3);
}

TEST(CurveDrawing, SoftIronPointsAreOnTheSplineOfTheCurve) {
  prepared_steel();
  const McCurvePlan bh = plan(kDrawBH);
  const McCurvePlan mu = plan(kDrawPermeability);
  ASSERT_TRUE(drawable(bh) && drawable(mu));
  const McPlotSeries& s = bh.curves[0];
  ASSERT_EQ(s.x.size(), mu.curves[0].x.size());
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    EXPECT_FLOAT_EQ(s.y[i], mu.curves[0].x[i]);
    if (i > 0) {
      EXPECT_GT(s.x[i], s.x[i - 1]) << "H rises with B";
    }
  }
  // Above 1.85 T (no smoothing, no levelling) both are the spline's own: H = nu B / mu0 in
  // kA/m and mu = 1/nu.
  int checked = 0;
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    const float b = s.y[i];
    if (b <= 1.85f) continue;
    float nu = 0, dnu = 0, spare = 0;
    mc_nu(0, 1, b * b, nu, dnu, spare);
    EXPECT_NEAR(mu.curves[0].y[i], 1.0f / nu, 1e-3f / nu) << b;
    EXPECT_NEAR(s.x[i], 0.001f * nu * b / kMu0F, 1e-3f * s.x[i]) << b;
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

TEST(CurveDrawing, FamilyColoursAndLegend) {
  for (int k = 1; k <= 10; ++k) {
    std::vector<std::pair<float, float>> hb = steel();
    for (auto& p : hb) p.first *= 1.0f + 0.1f * static_cast<float>(k);
    set_curve(kCurveSoftIronAngle, k, hb);
    store().mc_par[static_cast<std::size_t>(k - 1)] = 10.0f * static_cast<float>(k - 1);
  }
  prepare();
  const McCurvePlan p = plan(kDrawBH);
  ASSERT_TRUE(drawable(p)) << p.message;
  std::vector<int> colours;
  for (const McPlotSeries& s : p.curves) colours.push_back(s.colour);
  EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
  EXPECT_EQ(p.line_width, 0);
  EXPECT_EQ(p.legend_title, "Orientation-Angle:[Degree]");
  ASSERT_EQ(p.legend.size(), 10u);
  EXPECT_EQ(p.legend[0], "  0.00");
  EXPECT_EQ(p.legend[9], " 90.00");
  // No sub-curve is drawn with more points than the first.
  for (const McPlotSeries& s : p.curves) EXPECT_LE(s.x.size(), p.curves[0].x.size());
  // The marked points of each sub-curve in its colour.
  ASSERT_EQ(p.marks.size(), 10u);
  EXPECT_EQ(p.marks[6].colour, 8);
}

TEST(CurveDrawing, SingleCurveInColourOneWithoutLegend) {
  set_curve(kCurveSoftIron, 1, steel());
  prepare();
  const McCurvePlan p = plan(kDrawBH);
  ASSERT_TRUE(drawable(p));
  EXPECT_EQ(p.curves[0].colour, 1);
  EXPECT_EQ(p.line_width, kCurveLine);
  EXPECT_TRUE(p.legend.empty());
  EXPECT_EQ(p.x_title, "   H [kA/m]              ");
  EXPECT_EQ(p.y_title, "         B [T]           ");
  EXPECT_EQ(p.second_title, "caller text");
}

TEST(CurveDrawing, SoftIronInductionAxis) {
  struct Case {
    float top;
    float y_high;
    int divisions;
  };
  for (const Case& c : {Case{1.9f, 2.0f, 10}, Case{2.1f, 2.2f, 11}, Case{1.4f, 2.0f, 10},
                        Case{0.95f, 1.0f, 5}}) {
    SCOPED_TRACE(c.top);
    quelm::reset_state();
    prepared_steel(c.top);
    table_range(1, 0.2f, c.top);
    const McCurvePlan p = plan(kDrawBH);
    ASSERT_TRUE(drawable(p)) << p.message;
    EXPECT_FLOAT_EQ(p.y_low, 0.0f);
    EXPECT_FLOAT_EQ(p.y_high, c.y_high);
    EXPECT_EQ(p.y_divisions, c.divisions);
    EXPECT_GE(p.x_high, 0.001f * store().mc_h[0][static_cast<std::size_t>(store().mc_npts[0] - 1)]);
  }
}

TEST(CurveDrawing, LogarithmicScaleShowsThePolarisationOverDecades) {
  prepared_steel();
  table_range(1, 0.2f, 2.0f);
  const McCurvePlan p = plan(kDrawBH, kScaleLog);
  ASSERT_TRUE(drawable(p)) << p.message;
  EXPECT_TRUE(p.log_scale);
  EXPECT_EQ(p.x_title, "   H [A/m]               ");
  EXPECT_EQ(p.y_title, "      B - mueo H [T]     ");
  // From the decade of the second point (60 A/m) to one above the last (100 kA/m).
  EXPECT_EQ(p.decade_low, 1);
  EXPECT_EQ(p.decade_high, 6);
  EXPECT_EQ(p.x_divisions, 5);
  // The working points from the second on at (log10 H, B - mu0 H).
  ASSERT_EQ(p.marks.size(), 1u);
  ASSERT_EQ(p.marks[0].x.size(), 7u);
  EXPECT_FLOAT_EQ(p.marks[0].x[0], std::log10(60.0f));
  EXPECT_FLOAT_EQ(p.marks[0].y.back(), 2.12f - kMu0F * 100000.0f);
}

TEST(CurveDrawing, MagnetAxesReachBelowZero) {
  // Remanence 1.2 T, relative permeability 1.05, down to -0.3 T.
  const float h_end = -1.5f / (kMu0F * 1.05f);
  std::vector<std::pair<float, float>> hb;
  for (int i = 0; i <= 10; ++i) {
    const float h = h_end * static_cast<float>(10 - i) / 10.0f;
    hb.push_back({h, 1.2f + kMu0F * 1.05f * h});
  }
  hb.back().second = 1.2f;
  set_curve(kCurveMagnet, 1, hb);
  prepare();
  // The computed points from 1.05 times the first table abscissa: from -0.3 T.
  store().mc_xtab[0][0] = -1.5f / 1.05f;
  const McCurvePlan p = plan(kDrawBH);
  ASSERT_TRUE(drawable(p)) << p.message;
  // The drawing's lowest induction gives one step of 0.5 T to round to, so two below zero.
  const float lowest = std::min(smallest(p.curves), smallest(p.marks));
  ASSERT_GE(lowest, -0.75f);
  ASSERT_LT(lowest, -0.25f);
  EXPECT_FLOAT_EQ(p.y_low, -1.0f);
  EXPECT_FLOAT_EQ(p.y_high, 2.0f);
  EXPECT_EQ(p.y_divisions, 6);
  EXPECT_FLOAT_EQ(p.x_high, 0.0f) << "the H axis ends at 0 within 1000 kA/m";
  EXPECT_LE(p.x_low, 0.001f * h_end);
  EXPECT_EQ(p.x_title, "      H [kA/m]           ");
  // Every computed point lies on the straight magnet line.
  for (std::size_t i = 0; i < p.curves[0].x.size(); ++i)
    EXPECT_NEAR(p.curves[0].y[i], 1.2f + kMu0F * 1.05f * 1000.0f * p.curves[0].x[i], 2e-3f);
}

TEST(CurveDrawing, MessagesThatEndTheDrawing) {
  struct Case {
    const char* what;
    int kind, mode;
    int points;
    bool zero_table;
    const char* message;
  };
  const Case cases[] = {
      {"two points", kCurveSoftIron, kDrawBH, 2, false, " NOT ENOUGH POINTS fOR DRAWING "},
      {"magnet table at 0", kCurveMagnet, kDrawBH, 11, true,
       " BH-Data are incorrect, try with new "},
      {"magnet energy", kCurveMagnet, kDrawEnergy, 11, false,
       " BH-Data are incorrect, try with new "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::reset_state();
    if (c.kind == kCurveSoftIron) {
      std::vector<std::pair<float, float>> hb = steel();
      hb.resize(static_cast<std::size_t>(c.points));
      set_curve(c.kind, 1, hb);
    } else {
      std::vector<std::pair<float, float>> hb;
      for (int i = 0; i < c.points; ++i) {
        const float h = -900000.0f * static_cast<float>(c.points - 1 - i) / 10.0f;
        hb.push_back({h, 1.2f + kMu0F * 1.05f * h});
      }
      set_curve(c.kind, 1, hb);
      prepare();
    }
    if (c.zero_table) store().mc_xtab[0][0] = 0.0f;
    const McCurvePlan p = plan(c.mode);
    EXPECT_FALSE(drawable(p));
    EXPECT_EQ(p.message, c.message);
    EXPECT_TRUE(p.curves.empty() || c.points >= 3);
  }
}

TEST(CurveDrawing, MarkedPointsAfterARecalculation) {
  prepared_steel();
  const McPointSet b_read = store().mc_b, h_read = store().mc_h;
  for (float& b : store().mc_b[0]) b *= 0.95f;  // a fill factor, roughly
  const McCurvePlan plain = plan(kDrawBH);
  ASSERT_EQ(plain.marks.size(), 1u) << "the working points only";
  const McCurvePlan bh = plan(kDrawBH, kScaleLinear, 1, b_read, h_read);
  ASSERT_EQ(bh.marks.size(), 2u);
  EXPECT_FLOAT_EQ(bh.marks[0].x[1], 0.06f);
  EXPECT_FLOAT_EQ(bh.marks[0].y[1], 0.95f * 0.5f);
  EXPECT_FLOAT_EQ(bh.marks[1].y[1], 0.5f) << "the points as read";

  // Permeability: the working points with H not 0; after the recalculation the current and
  // the read points with 1 where H is 0.
  const McCurvePlan mu = plan(kDrawPermeability, kScaleLinear, 1, b_read, h_read);
  ASSERT_EQ(mu.marks.size(), 3u);
  EXPECT_EQ(mu.marks[0].x.size(), 7u);
  EXPECT_FLOAT_EQ(mu.marks[0].y[0], 0.95f * 0.5f / (kMu0F * 60.0f));
  ASSERT_EQ(mu.marks[2].x.size(), 8u);
  EXPECT_FLOAT_EQ(mu.marks[2].y[0], 1.0f);
  EXPECT_FLOAT_EQ(mu.marks[2].y[1], 0.5f / (kMu0F * 60.0f));
}

TEST(CurveDrawing, EnergyAxesAndAirLine) {
  prepared_steel();
  const McCurvePlan p = plan(kDrawEnergy);
  ASSERT_TRUE(drawable(p)) << p.message;
  EXPECT_EQ(p.second_title, kEnergyTitle);
  EXPECT_EQ(p.y_title, "        W/mm**3          ");
  EXPECT_FLOAT_EQ(p.x_low, 0.0f);
  EXPECT_FLOAT_EQ(p.x_high, 2.5f);
  EXPECT_EQ(p.y_divisions, 10);
  // The energy rises with B and the value axis is the next top above its largest value.
  const McPlotSeries& s = p.curves[0];
  for (std::size_t i = 1; i < s.y.size(); ++i) EXPECT_GE(s.y[i], s.y[i - 1]);
  EXPECT_GE(p.y_high, s.y.back());
  EXPECT_TRUE(p.air_line);
  EXPECT_FLOAT_EQ(p.air_y, p.y_high);
  EXPECT_FLOAT_EQ(p.air_x, std::sqrt(5.0f * p.y_high / kPi));
}

class CurveDrawingPicture : public test::DrawingTest {};

TEST_F(CurveDrawingPicture, EnergyTitleStandsInForTheCallersText) {
  prepared_steel();
  const McPointSet b = store().mc_b, h = store().mc_h;
  std::string text = "caller text";
  int scale = kScaleLog;
  draw_mag_curve_new(kDrawEnergy, scale, b, h, 0, text, b, h);
  EXPECT_EQ(text, "caller text");
  EXPECT_EQ(scale, kScaleLinear);
  EXPECT_EQ(count("clear"), 1);
  std::string texts;
  for (const std::string& c : calls)
    if (c.rfind("text ", 0) == 0) texts += c + "\n";
  EXPECT_EQ(count("text 'Blue Line: Air,  Red Line: Iron'"), 1) << texts;
  EXPECT_EQ(count("text 'caller text'"), 0);
  EXPECT_TRUE(grf::g_segment_exists("MAGPLOT"));
}

// The B(H) diagram of a steel on the logarithmic scale, its texts measured as the graphics
// window draws them (its font 1.35 times the height asked for, each character 0.6 of the font
// wide): every text lies inside the window (the diagram's square of -1 .. 1 at its left, a
// window of 5:4 reaching to 1.5 on the right), none lies over another (the decades' bases and
// exponents of two characters aside), and the line starts at the low end of the table.
TEST_F(CurveDrawingPicture, TheLogarithmicBhDiagramKeepsItsTextsInsideTheWindow) {
  prepared_steel();
  const McPointSet b = store().mc_b, h = store().mc_h;
  std::string text = "Line - red + black +:  Fillfactor:   97%";
  int scale = kScaleLog;
  draw_mag_curve_new(kDrawBH, scale, b, h, 0, text, b, h);
  struct Box {
    std::string text;
    float x0, x1, y0, y1;
  };
  std::vector<Box> boxes;
  float height = 0;
  int hj = 1, vj = 1;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& c = calls[i];
    if (c.rfind("textattr ", 0) == 0) {
      const std::vector<float> v = grf::test::logged_numbers(c);
      height = 1.35f * v[1];
      hj = static_cast<int>(v[2]);
      vj = static_cast<int>(v[3]);
    }
    if (c.rfind("text '", 0) != 0 || i == 0) continue;
    const std::vector<float> at = grf::test::logged_numbers(calls[i - 1]);
    std::string t = c.substr(6, c.size() - 7);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    const float w = 0.6f * height * static_cast<float>(t.size());
    const float x0 = hj == 2 ? at[0] - w / 2 : hj == 3 ? at[0] - w : at[0];
    const float y0 = vj == 2 ? at[1] - height / 2 : vj == 3 ? at[1] - height : at[1];
    boxes.push_back({t, x0, x0 + w, y0, y0 + height});
  }
  ASSERT_GE(boxes.size(), 10u);
  for (const Box& a : boxes) {
    EXPECT_GE(a.x0, -1.0f) << "\"" << a.text << "\" leaves the window on the left";
    EXPECT_LE(a.x1, 1.5f) << "\"" << a.text << "\" leaves the window on the right";
    EXPECT_GE(a.y0, -1.0f) << "\"" << a.text << "\" leaves the window at the bottom";
    EXPECT_LE(a.y1, 1.0f) << "\"" << a.text << "\" leaves the window at the top";
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &c = boxes[j];
      if (a.text.size() < 3 || c.text.size() < 3) continue;
      const bool apart = a.x1 <= c.x0 || c.x1 <= a.x0 || a.y1 <= c.y0 || c.y1 <= a.y0;
      EXPECT_TRUE(apart) << "\"" << a.text << "\" lies over \"" << c.text << "\"";
    }
  }
  const McCurvePlan p = plan(kDrawBH, kScaleLog);
  ASSERT_FALSE(p.curves.empty());
  const float first_b = std::sqrt(store().mc_xtab[0][0]);
  EXPECT_NEAR(p.curves[0].y.front() + kMu0F * std::pow(10.0f, p.curves[0].x.front()),
              std::max(0.1f, first_b), 1e-3f)
      << "the line begins at the table's low end";
}

TEST_F(CurveDrawingPicture, FamilyLegendInTheColoursOfItsCurves) {
  for (int k = 1; k <= 2; ++k) {
    const float br = 1.1f * static_cast<float>(k);
    set_curve(kCurveMagnetFamily, k,
              {{-800000, br - kMu0F * 800000 * 1.05f}, {-400000, br - kMu0F * 400000 * 1.05f},
               {0, br}});
    store().mc_par[static_cast<std::size_t>(k - 1)] = 0.55f * static_cast<float>(k);
  }
  prepare();
  const McPointSet b = store().mc_b, h = store().mc_h;
  std::string text = "magnets";
  int scale = kScaleLinear;
  draw_mag_curve_new(kDrawBH, scale, b, h, 0, text, b, h);
  EXPECT_EQ(count("text 'Remanence Brem:[T]'"), 1);
  EXPECT_EQ(count("text 'magnets'"), 1);
  // Each legend entry right after the colour of its curve.
  for (const auto& [colour, entry] :
       {std::pair<std::string, std::string>{"color 1", "text '  1.10'"},
        std::pair<std::string, std::string>{"color 2", "text '  2.20'"}}) {
    const auto at = std::find(calls.begin(), calls.end(), entry);
    ASSERT_NE(at, calls.end()) << entry;
    const auto before = std::find(std::make_reverse_iterator(at), calls.rend(), colour);
    ASSERT_NE(before, calls.rend()) << entry;
    const auto other = std::find_if(std::make_reverse_iterator(at), before,
                                    [](const std::string& c) { return c.rfind("color ", 0) == 0; });
    EXPECT_EQ(other, before) << entry;
  }
}

TEST_F(CurveDrawingPicture, NothingWhileGraphicsAreOffAndTheMessageWhenItCannotDraw) {
  set_curve(kCurveSoftIron, 1, {{0, 0}, {100, 1.0f}});
  const McPointSet b = store().mc_b, h = store().mc_h;
  std::string text;
  int scale = kScaleLog;
  grf::view().graphics_on = 0;
  draw_mag_curve_new(kDrawBH, scale, b, h, 0, text, b, h);
  EXPECT_TRUE(messages.empty());
  grf::view().graphics_on = 1;
  draw_mag_curve_new(kDrawBH, scale, b, h, 0, text, b, h);
  EXPECT_EQ(messages, std::vector<std::string>{" NOT ENOUGH POINTS fOR DRAWING "});
  EXPECT_EQ(count("clear"), 0);
  EXPECT_EQ(scale, kScaleLog);
}

}  // namespace
}  // namespace mc_curve_drawing_test
}  // namespace quelm::model
