// The excitation of a multi-position run per position: the currents of the shapes, the
// current densities they give the model, the rescaled magnetisation, and the skew of a curve.
#include "calc/multirun/source_excitation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/magstat/winding_coupling.h"
#include "calc/multirun/skew_slices.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/excitation.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {
namespace source_excitation_test {

constexpr double kDeg = kPiDouble / 180.0;

MultiWdgTab& table() { return *state().calc.multi_wdg; }

// One source of amplitude `amp` and phase `phi` with the shape code.
void one_source(int code, float amp, float phi) {
  MultiWdgTab& t = table();
  t.shape.code = code;
  t.amplitude[0] = amp;
  t.phases[0] = phi;
  t.key_count = t.count_pos = 1;
}

float current_at(float pos, int rotation, float period, float beta = 0.0f) {
  int done = 0;
  calc_wdg_currents_pos(pos, done, rotation, 1, period, beta);
  EXPECT_EQ(done, 1);
  return table().currents[0];
}

void set_table(int source, const std::vector<float>& x, const std::vector<float>& y) {
  MultiWdgTab& t = table();
  if (t.tab_x.empty()) t.size_shape_tables();
  t.tab_n[static_cast<std::size_t>(source - 1)] = static_cast<int>(x.size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    t.tab_x[MultiWdgTab::shape_cell(source, static_cast<int>(j) + 1)] = x[j];
    t.tab_y[MultiWdgTab::shape_cell(source, static_cast<int>(j) + 1)] = y[j];
  }
}

TEST(SourceExcitation, SineShapeFollowsTheRotorPositionInDegrees) {
  control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  one_source(model::kShapeSin, 2.0f, 90.0f);
  for (const float deg : {0.0f, 30.0f, 100.0f}) {
    SCOPED_TRACE(deg);
    const auto pos = static_cast<float>(deg * kDeg);
    EXPECT_NEAR(current_at(pos, 1, 180.0f), 2.0 * std::sin(2.0 * kPiDouble * deg / 180.0 - kPiDouble / 2.0), 1e-5);
  }
  // A whole period on gives the current of position 0.
  EXPECT_NEAR(current_at(static_cast<float>(180.0 * kDeg), 1, 180.0f), current_at(0.0f, 1, 180.0f), 1e-5);
}

TEST(SourceExcitation, TransientTimeIsReducedToThePeriodExceptForTheSwitchOnShapes) {
  control().problem_type = kProblemTransient;
  const float period = 0.02f;
  one_source(model::kShapeCos, 3.0f, 0.0f);
  EXPECT_NEAR(current_at(2.5f * period, 1, period), current_at(0.5f * period, 1, period), 1e-5);
  EXPECT_NEAR(current_at(0.5f * period, 1, period), -3.0f, 1e-5);
  state().model.excitation->t1 = 0.01f;
  state().model.excitation->t2 = 0.1f;
  one_source(model::kShapeEx2, 3.0f, 0.0f);
  const double t = 2.5 * period;
  EXPECT_NEAR(current_at(static_cast<float>(t), 1, period),
              3.0 * std::exp(-t / 0.1) * (1.0 - std::exp(-t / 0.01)), 1e-5);
}

TEST(SourceExcitation, TablesAndSteps) {
  // Shape 7 beyond a period of 10000 reads its table at the position itself, whatever the
  // phase, and takes the value unscaled (shapes on a time axis: the position as it is).
  control().ctrl_word_block.set_logical(kWordMoveFlag, false);
  one_source(model::kShapeSpe, 5.0f, 90.0f);
  set_table(1, {0.0f, 10.0f, 20.0f}, {0.0f, 1.0f, 2.0f});
  EXPECT_NEAR(current_at(15.0f, 0, 20000.0f), 1.5f, 1e-5);
  EXPECT_NEAR(current_at(25.0f, 0, 20000.0f), 2.0f, 1e-5);  // beyond the table: its last value

  // Every source of the list has a table of its own, also beyond the first 50.
  MultiWdgTab& t = table();
  t.key_count = t.count_pos = 120;
  t.amplitude[119] = 3.0f;
  t.phases[119] = 0.0f;
  set_table(120, {0.0f, 10.0f, 20.0f}, {0.0f, 2.0f, 4.0f});
  float p7 = 20000.0f;
  int done7 = 0;
  calc_wdg_currents_pos(15.0f, done7, 0, 120, p7, 0.0f);
  EXPECT_NEAR(t.currents[119], 3.0f, 1e-5);
  t.key_count = t.count_pos = 1;

  // Shape 6: the period becomes the last abscissa of the source's table.
  one_source(model::kShapeFun, 2.0f, 0.0f);
  set_table(1, {0.0f, 90.0f, 360.0f}, {0.0f, 1.0f, 1.0f});
  set_table(2, {0.0f, 360.0f}, {0.0f, 1.0f});
  float period = 180.0f;
  int done = 0;
  calc_wdg_currents_pos(0.0f, done, 1, 1, period, 0.0f);
  EXPECT_EQ(period, 360.0f);

  // The step shapes: the value of the step that holds the position, the last one beyond.
  control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  for (const int code : {model::kShapeRec, model::kShapeRe6}) {
    SCOPED_TRACE(code);
    one_source(code, 2.0f, 0.0f);
    ShapeDef& s = table().shape;
    s.nstep = 3;
    s.ang = {};
    s.amp = {};
    s.ang[0] = 0.0f, s.ang[1] = 60.0f, s.ang[2] = 120.0f;
    s.amp[0] = 1.0f, s.amp[1] = -1.0f, s.amp[2] = 0.5f;
    EXPECT_NEAR(current_at(static_cast<float>(30.0 * kDeg), 1, 180.0f), 2.0f, 1e-5);
    EXPECT_NEAR(current_at(static_cast<float>(90.0 * kDeg), 1, 180.0f), -2.0f, 1e-5);
    EXPECT_NEAR(current_at(static_cast<float>(150.0 * kDeg), 1, 180.0f), 1.0f, 1e-5);
    // Without steps nothing is evaluated.
    s.nstep = 0;
    table().currents[0] = 7.0f;
    int untouched = 0;
    float p = 180.0f;
    calc_wdg_currents_pos(0.0f, untouched, 1, 1, p, 0.0f);
    EXPECT_EQ(untouched, 0);
    EXPECT_EQ(table().currents[0], 7.0f);
  }
}

// Two superelements of one triangle each (area 0.5 m^2 and 2 m^2) in two subregions of one
// winding of 5 turns; the first subregion has 10 turns of its own, the second none.
struct TwoCoilSides {
  int wb = 0, se1 = 0, se2 = 0;
  TwoCoilSides(int turns1, int turns2, float wdg_turns = 5.0f) {
    control().coord_system = kCoordCartesian;
    using model::test::add_element;
    using model::test::add_node;
    using model::test::add_se;
    se1 = add_se();
    add_element(1, se1, {add_node(0, 0), add_node(1, 0), add_node(0, 1)});
    se2 = add_se();
    add_element(1, se2, {add_node(3, 0), add_node(5, 0), add_node(3, 2)});
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = wdg_turns;
    model::writ_wb(wb, w);
    for (const auto& [se, turns] : {std::pair{se1, turns1}, std::pair{se2, turns2}}) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields f;
      f.curdir = 1;
      f.nturns = turns;
      f.wbkey = wb;
      model::writ_sr(sr, f);
      model::add_se_to_sr(sr, se);
      model::add_sr_to_wb(wb, sr);
    }
  }
  float density(int se) const { return model::db().se_table.curd_re[static_cast<std::size_t>(se)]; }
};

TEST(SourceExcitation, EachSubregionCarriesTheTurnsOfItsWindingOrItsOwn) {
  // Subregions of 10 and 0 turns of their own: in a winding of 5 turns both carry 5, in a
  // winding of individual turns (0) their own.
  struct Case {
    float wdg_turns, n1, n2;
  } cases[] = {{5.0f, 5.0f, 5.0f}, {0.0f, 10.0f, 0.0f}};
  for (const Case& c : cases) {
    reset_state();
    const TwoCoilSides sides(10, 0, c.wdg_turns);
    MultiWdgTab& t = table();
    t.kind[0] = kSrcWinding;
    t.keys[0] = sides.wb;
    int n = 1;
    const std::vector<float> currents{2.0f};
    set_wdg_currents(n, currents, 1.5f);
    // J = direction x turns x current x scale / area.
    EXPECT_NEAR(sides.density(sides.se1), c.n1 * 3.0f / 0.5f, 1e-3) << c.wdg_turns;
    EXPECT_NEAR(sides.density(sides.se2), c.n2 * 3.0f / 2.0f, 1e-3) << c.wdg_turns;

    // A negative key sets the winding record only.
    t.keys[0] = -sides.wb;
    set_wdg_currents(n, std::vector<float>{4.0f}, 1.0f);
    EXPECT_EQ(model::db().wb_table.cur_re[static_cast<std::size_t>(sides.wb)], 4.0f);
    EXPECT_NEAR(sides.density(sides.se1), c.n1 * 3.0f / 0.5f, 1e-3) << c.wdg_turns;
  }
}

TEST(SourceExcitation, AWindingSourceFeedsItsSubregionsByTheCurrent) {
  // A winding left flux-fed or voltage-fed by an earlier calculation takes the run's current:
  // the solution would couple it by its flux or voltage instead.
  const TwoCoilSides sides(0, 0);
  model::ModelDb& d = model::db();
  const auto types = [&] {
    std::vector<int> out;
    std::vector<std::int32_t> subregions;
    model::get_wb_sr_list(sides.wb, subregions);
    for (std::int32_t sr : subregions) out.push_back(d.sr_table.type[static_cast<std::size_t>(sr)]);
    return out;
  };
  std::vector<std::int32_t> subregions;
  model::get_wb_sr_list(sides.wb, subregions);
  ASSERT_EQ(subregions.size(), 2u);
  d.sr_table.type[static_cast<std::size_t>(subregions[0])] = model::kWdgWiresFlux;
  d.sr_table.type[static_cast<std::size_t>(subregions[1])] = model::kWdgWiresVoltage;
  MultiWdgTab& t = table();
  t.kind[0] = kSrcWinding;
  // A negative key sets the winding record only and leaves the subregions as they are.
  t.keys[0] = -sides.wb;
  int n = 1;
  set_wdg_currents(n, std::vector<float>{2.0f}, 1.0f);
  EXPECT_EQ(types(), (std::vector<int>{model::kWdgWiresFlux, model::kWdgWiresVoltage}));
  EXPECT_EQ(setup_wdg_coupling(), 1);
  t.keys[0] = sides.wb;
  set_wdg_currents(n, std::vector<float>{2.0f}, 1.0f);
  EXPECT_EQ(types(), (std::vector<int>{model::kWdgWiresCurrent, model::kWdgWiresCurrent}));
  // The static solution couples no winding by its flux: the current of the run stands.
  EXPECT_EQ(setup_wdg_coupling(), 0);
  EXPECT_NEAR(sides.density(sides.se1), 5.0f * 2.0f / 0.5f, 1e-3);
}

// Fed by a current again, a coil side keeps its conductor: a bar left flux- or voltage-fed
// stays a bar (its conductivity counts in the calculations after the run), wires are wires;
// so for the run's sources and for the current of a single winding.
TEST(SourceExcitation, ACoilSideFedByTheCurrentAgainKeepsItsConductor) {
  struct Case {
    int before, after;
  };
  const Case cases[] = {{model::kWdgWiresFlux, model::kWdgWiresCurrent},
                        {model::kWdgWiresVoltage, model::kWdgWiresCurrent},
                        {model::kWdgBarCurrent, model::kWdgBarCurrent},
                        {model::kWdgBarFlux, model::kWdgBarCurrent},
                        {model::kWdgBarVoltage, model::kWdgBarCurrent}};
  for (const bool source : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.before) + (source ? " as a source" : " by its current"));
      const TwoCoilSides sides(0, 0);
      model::ModelDb& d = model::db();
      std::vector<std::int32_t> subregions;
      model::get_wb_sr_list(sides.wb, subregions);
      ASSERT_EQ(subregions.size(), 2u);
      for (std::int32_t sr : subregions)
        d.sr_table.type[static_cast<std::size_t>(sr)] = static_cast<std::int16_t>(c.before);
      if (source) {
        MultiWdgTab& t = table();
        t.kind[0] = kSrcWinding;
        t.keys[0] = sides.wb;
        int n = 1;
        set_wdg_currents(n, std::vector<float>{2.0f}, 1.0f);
      } else {
        set_wdg_current(sides.wb, 2.0f, 0.0f);
      }
      for (std::int32_t sr : subregions)
        EXPECT_EQ(d.sr_table.type[static_cast<std::size_t>(sr)], c.after);
    }
  }
}

TEST(SourceExcitation, ACountOfZeroListsTheWindingsAndSetsNoCurrent) {
  const TwoCoilSides a(0, 0), b(0, 0), c(0, 0);
  int n = 0;
  set_wdg_currents(n, std::vector<float>{}, 1.0f);
  EXPECT_EQ(n, 3);
  const MultiWdgTab& t = table();
  EXPECT_EQ(t.key_count, 3);
  EXPECT_EQ(t.keys[2], c.wb);
  EXPECT_EQ(t.kind[2], kSrcWinding);
  EXPECT_EQ(t.flux_key[1], b.wb);
  EXPECT_EQ(a.density(a.se1), 0.0f);
}

TEST(SourceExcitation, SolidSourcesAreRescaledFromTheOldFactor) {
  using model::test::add_element;
  using model::test::add_node;
  const int se = model::test::add_se();
  const int e = add_element(1, se, {add_node(0, 0), add_node(1, 0), add_node(0, 1)}, 1.0f, 0.4f, -0.2f);
  MultiWdgTab& t = table();
  t.kind[0] = kSrcSuperelement;
  t.keys[0] = se;
  scale_wdg_ele_sources(1, 2.0f, 0.0f);  // old factor 0: times the new one
  EXPECT_NEAR(model::db().ele_table.mag_1[static_cast<std::size_t>(e)], 0.8f, 1e-6);
  scale_wdg_ele_sources(1, 1.0f, 2.0f);
  EXPECT_NEAR(model::db().ele_table.mag_2[static_cast<std::size_t>(e)], -0.2f, 1e-6);
  scale_wdg_ele_sources(1, 1e-11f, 1.0f);  // no factor: nothing
  EXPECT_NEAR(model::db().ele_table.mag_1[static_cast<std::size_t>(e)], 0.4f, 1e-6);
}

// 61 samples of one period of 360 degrees.
struct Curve {
  std::vector<float> x, y;
  template <class F>
  explicit Curve(F f) {
    for (int i = 0; i <= 60; ++i) {
      x.push_back(6.0f * i);
      y.push_back(static_cast<float>(f(6.0 * i * kDeg)));
    }
  }
};

TEST(SourceExcitation, SteppedSkewKeepsTheMeanAndTheSkewedFundamentalOnly) {
  const Curve c([](double a) { return 1.0 + std::cos(a) + 0.5 * std::cos(3.0 * a); });
  std::vector<float> out(c.y.size());
  // One skew step: the factor is 1, but the third harmonic is gone. `four_coeff` scales order 1
  // by sqrt(0.98 M / (M - 1)) (0.99816 at 61 samples) on top of the piecewise-linear integral
  // (0.99909 at 6-degree steps): the fundamental comes back as 0.99725.
  skew_curve_stepped(61, 1, 1, 10.0f, c.y, c.x, out);
  for (std::size_t i = 0; i < out.size(); i += 10)
    EXPECT_NEAR(out[i], 1.0 + 0.99725 * std::cos(c.x[i] * kDeg), 2e-4) << i;
  // Without skew the curve is copied.
  skew_curve_stepped(61, 3, 1, 0.0f, c.y, c.x, out);
  EXPECT_EQ(out, c.y);
}

TEST(SourceExcitation, ContinuousSkewDampsEachHarmonicBySinXOverX) {
  const Curve c([](double a) { return 0.5 + std::cos(a); });
  std::vector<float> a(5), b(5), amp(6), out(c.y.size());
  float a0 = 0.0f;
  int orders = 5;
  four_coeff(61, orders, kFourWholePeriod, c.x, c.y, a0, a, b, amp);
  ASSERT_EQ(orders, 5);
  EXPECT_NEAR(a0, 0.5f, 1e-4);
  EXPECT_NEAR(a[0], 0.99725f, 2e-4);  // as in the stepped case above
  // f = k p skew pi / 360 = pi / 2 for the fundamental: the factor 2 / pi.
  skew_curve_fourier(c.y, c.x, 61, out, 180.0f, a0, a, b, orders, 1);
  EXPECT_NEAR(out[0], 0.5 + 0.99725 * 2.0 / kPiDouble, 3e-4);
  EXPECT_NEAR(out[30], 0.5 - 0.99725 * 2.0 / kPiDouble, 3e-4);
}

// The skew factor sin x / x of harmonic m of a revolution for a skew of alpha degrees.
double sinc_skew(int m, double alpha) {
  const double x = m * alpha * kPiDouble / 360.0;
  return std::sin(x) / x;
}

// A pure harmonic of the machine, cos(m theta) over the display degrees of a run, keeps its
// skew factor after the run whatever part of the movement period the positions cover: one
// cogging period of a 12-slot machine, one electrical period of a 4-pole one, a whole turn,
// and half an electrical period mirrored about its end.
TEST(SourceExcitation, TheContinuousSkewGivesEachHarmonicOfTheMachineItsSinXOverX) {
  struct Case {
    int m;
    double window;  // degrees, 1 degree apart from 0 (0.25 degrees below 60)
    bool extend;
  } cases[] = {{12, 30.0, false}, {12, 180.0, false}, {12, 360.0, false},
               {2, 180.0, false},  {2, 360.0, false},  {2, 90.0, true}};
  const double alpha = 10.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "m " << c.m << " over " << c.window);
    const double step = c.window < 60.0 ? 0.25 : 1.0;
    std::vector<float> d, y;
    for (double a = 0.0; a <= c.window + 1e-9; a += step) {
      d.push_back(static_cast<float>(a));
      // Through zero at the ends of the mirrored half: sin instead of cos.
      y.push_back(static_cast<float>(c.extend ? std::sin(c.m * a * kDeg) : std::cos(c.m * a * kDeg)));
    }
    // Against the series of the curve itself (a skew too small to count), so that what the
    // analysis does to the amplitudes cancels.
    std::vector<float> skewed = y, series = y;
    skew_curve_continuous(skewed, d, c.extend, true, static_cast<float>(alpha), 1.0f);
    skew_curve_continuous(series, d, c.extend, true, 1e-4f, 1.0f);
    const double f = sinc_skew(c.m, alpha);
    for (std::size_t q = 0; q < d.size(); q += 7)
      EXPECT_NEAR(skewed[q], f * series[q], 2e-3) << d[q];
  }
}

// The skew slices of the position loop sample the skew from one end to the other: a pure
// harmonic averaged over them gets the factor of the continuous skew, sin x / x, more closely
// the more steps.
TEST(SourceExcitation, TheSkewSlicesGiveEachHarmonicTheFactorOfTheContinuousSkew) {
  const double alpha = 10.0, theta = 0.3;
  const SkewSlices slices = skew_slices(static_cast<float>(alpha), 101, false, kMoveRotation,
                                        static_cast<float>(0.1 * kDeg), 1);
  ASSERT_TRUE(slices.on);
  for (const int m : {2, 6, 12}) {
    SCOPED_TRACE(m);
    double sum = 0.0;
    for (int s = 1; s <= slices.steps; ++s)
      sum += std::cos(m * (theta + slice_shift(slices, s, static_cast<float>(alpha), kMoveRotation)));
    const double factor = sum / slices.steps / std::cos(m * theta);
    EXPECT_NEAR(factor, sinc_skew(m, alpha), 0.005 * sinc_skew(m, alpha));
  }
}

}  // namespace source_excitation_test
}  // namespace quelm::calc
