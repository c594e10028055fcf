// The evaluation along lines on a model whose potential is written into the node table:
// Ampère's law for the running H dl round a line current, the radial force density on an arc,
// components below 5e-6 of the other, the line that misses the mesh.
#include "calc/eval/eval_plot_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fourier/curve_fourier.h"
#include "model/db/model_db.h"
#include "ts/ts_state.h"
#include "calc/grid_model.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace path_values_test {

constexpr double kMu0 = 4.0e-7 * kPiDouble;

class PathValues : public ::testing::Test {
 protected:
  void SetUp() override { grid(1); }
  void grid(int type) {
    evals::test::Grid g;
    g.type = type;
    g.nx = g.ny = 41;  // no node at the origin
    g.x0 = g.y0 = -1.0;
    g.x1 = g.y1 = 1.0;
    model = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
  }
  // A polyline round the origin, closed on its first point.
  static void circle(double r, int n, std::vector<float>& xs, std::vector<float>& ys,
                     double turn = kTwoPiDouble) {
    xs.clear();
    ys.clear();
    for (int i = 0; i <= n; ++i) {
      const double a = turn * i / n;
      xs.push_back(static_cast<float>(r * std::cos(a)));
      ys.push_back(static_cast<float>(r * std::sin(a)));
    }
  }
  // Evaluates the polyline with the codes into a new plot; returns the slot's curve c values.
  std::vector<float> evaluate(std::vector<float>& xs, std::vector<float>& ys, int code1,
                              int code2 = kQtyNotDrawn, std::size_t c = 0) {
    Plot2dSettings& m = eval_plots().settings;
    m.quantity = {code1, code2};
    int new_plot = 1, n = static_cast<int>(xs.size());
    eval_plot_2d(new_plot, n, xs, ys, xmin, xmax, ymin, ymax, ymean, spectrum, nspectrum);
    const EvalPlotStore& s = eval_plots().store;
    const auto slot = static_cast<std::size_t>(s.current_slot);
    std::vector<float> v;
    for (int i = 1; i <= s.count[slot][c]; ++i)
      v.push_back(s.y[static_cast<std::size_t>(s.slot_start[slot] + i)][c]);
    return v;
  }

  evals::test::GridModel model;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, ymean = 0;
  std::vector<float> spectrum = std::vector<float>(1000, 0.0f);
  int nspectrum = 0;
};

TEST_F(PathValues, RunningHdlRoundALineCurrentIsItsCurrent) {
  const double current = 100.0;
  evals::test::set_potential([&](double x, double y) {
    return -kMu0 * current / kTwoPiDouble * std::log(std::hypot(x, y));
  });
  std::vector<float> xs, ys;
  circle(0.6, 240, xs, ys);
  const std::vector<float> v = evaluate(xs, ys, kQtyHdlIntegral);
  ASSERT_GT(v.size(), 10u);
  EXPECT_NEAR(v.back(), current, 0.01 * current);
  // The abscissa is in metres, shown in millimetres.
  const EvalPlotStore& s = eval_plots().store;
  const auto slot = static_cast<std::size_t>(s.current_slot);
  EXPECT_EQ(s.unit_flag[slot], 0);
  EXPECT_FLOAT_EQ(xmax, 1000.0f * s.x[static_cast<std::size_t>(s.count[slot][0])][0]);
}

// Code 11 is the force density normal to the path (radial flag 1) or the y component (0), code
// 12 the tangential one or the x component; a component below 5e-6 of the other shows 0.
class QuadPathValues : public PathValues {
 protected:
  void SetUp() override { grid(2); }
};

TEST_F(QuadPathValues, ForceDensitiesAcrossAndAlongTheLineAndResiduesShowZero) {
  // Quadrilaterals, the lines through the middle of a row or column of cells (mid): the traced
  // path stays on the line. A uniform field Bx = 0.8 T with a residue By = -1e-7 T.
  const float mid = static_cast<float>(-1.0 + 22.5 * 2.0 / 41.0);
  const double bx = 0.8, p = bx * bx / (2.0 * kMu0);
  evals::test::set_potential([&](double x, double y) { return bx * y + 1e-7 * x; });
  struct Case {
    std::vector<float> xs, ys;
    int radial;
    double fn, ft;
  };
  const Case cases[] = {
      // Along the field: pulled apart across the line, no shear.
      {{-0.9f, 0.9f}, {mid, mid}, 1, -p, 0.0},
      // Across the field: pressed along its normal.
      {{mid, mid}, {-0.9f, 0.9f}, 1, p, 0.0},
      {{-0.9f, 0.9f}, {mid, mid}, 0, -p, 0.0},
  };
  for (Case t : cases) {
    SCOPED_TRACE(t.xs[1] - t.xs[0] + 10 * t.radial);
    control().coord_system = t.radial != 0 ? kCoordPolar : kCoordCartesian;
    const std::vector<float> fn = evaluate(t.xs, t.ys, kQtyForceN, kQtyForceT, 0);
    const std::vector<float> ft = evaluate(t.xs, t.ys, kQtyForceN, kQtyForceT, 1);
    ASSERT_GT(fn.size(), 3u);
    for (float v : fn) EXPECT_NEAR(v, t.fn, 1e-4 * p);
    for (float v : ft) EXPECT_NEAR(v, t.ft, 1e-4 * p);
  }
  control().coord_system = kCoordCartesian;
  std::vector<float> lx = {-0.9f, 0.9f}, ly = {mid, mid};
  const std::vector<float> b1 = evaluate(lx, ly, kQtyB1, kQtyB2, 0);
  const std::vector<float> b2 = evaluate(lx, ly, kQtyB1, kQtyB2, 1);
  ASSERT_FALSE(b2.empty());
  for (float v : b1) EXPECT_NEAR(v, bx, 1e-5);
  for (float v : b2) EXPECT_EQ(v, 0.0f);
}

TEST_F(PathValues, CodeElevenOnAnArcIsTheRadialForceDensity) {
  // A uniform field Bx on an arc round the origin in a polar model: the field makes the angle
  // phi with the radial normal, so the force density across the arc is p cos 2 phi and the one
  // along it p sin 2 phi in magnitude. A traced path that left the arc would turn the normals.
  const double bx = 0.8, p = bx * bx / (2.0 * kMu0), r = 0.6, phi0 = 0.2;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  control().coord_system = kCoordPolar;
  std::vector<float> xs, ys;
  for (int i = 0; i <= 60; ++i) {
    const double a = phi0 + i / 60.0;
    xs.push_back(static_cast<float>(r * std::cos(a)));
    ys.push_back(static_cast<float>(r * std::sin(a)));
  }
  const EvalPlotStore& s = eval_plots().store;
  for (std::size_t c : {0u, 1u}) {
    SCOPED_TRACE(c);
    const std::vector<float> f = evaluate(xs, ys, kQtyForceN, kQtyForceT, c);
    const auto slot = static_cast<std::size_t>(s.current_slot);
    ASSERT_EQ(s.unit_flag[slot], 1);
    ASSERT_GT(f.size(), 10u);
    for (std::size_t i = 0; i < f.size(); ++i) {
      const double phi =
          phi0 + s.x[static_cast<std::size_t>(s.slot_start[slot]) + i + 1][c] * kPiDouble / 180.0;
      SCOPED_TRACE(phi);
      if (c == 0) EXPECT_NEAR(f[i], p * std::cos(2.0 * phi), 0.05 * p);
      else EXPECT_NEAR(std::fabs(f[i]), p * std::fabs(std::sin(2.0 * phi)), 0.05 * p);
    }
  }
  const auto slot = static_cast<std::size_t>(s.current_slot);
  // The arc is swept whole: one radian.
  EXPECT_NEAR(s.x[static_cast<std::size_t>(s.slot_start[slot] + s.count[slot][0])][0],
              180.0 / kPiDouble, 0.5);
}

TEST_F(PathValues, LineOffTheMeshIsReportedAndStoresNothing) {
  std::vector<float> xs = {2.0f, 3.0f}, ys = {2.0f, 2.0f};
  testing::internal::CaptureStderr();
  evaluate(xs, ys, kQtyAbsB);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Line not in mesh or only one element found"),
            std::string::npos);
  EXPECT_EQ(eval_plots().store.line_count, 0);
  EXPECT_EQ(eval_plots().store.stored[1], 0);
}

// A line that crosses more elements than a slot holds points is refused: the slot keeps no
// curve, none that would run on into the next slot's points when the page or the plot data
// file is drawn from the store.
TEST_F(PathValues, PathTooLongForItsSlotLeavesNoCurveInIt) {
  std::vector<float> xs, ys;
  for (int pass = 0; pass < 30; ++pass) {  // back and forth across the grid
    const float y = -0.95f + 0.065f * static_cast<float>(pass);
    xs.push_back(pass % 2 == 0 ? -0.95f : 0.95f);
    ys.push_back(y);
    xs.push_back(pass % 2 == 0 ? 0.95f : -0.95f);
    ys.push_back(y);
  }
  testing::internal::CaptureStderr();
  evaluate(xs, ys, kQtyAbsB);
  const std::string messages = testing::internal::GetCapturedStderr();
  const EvalPlotStore& s = eval_plots().store;
  ASSERT_NE(messages.find("Insufficient area for storing this plot"), std::string::npos);
  EXPECT_EQ(s.eval_path.count, kSlotPoints);
  const auto slot = static_cast<std::size_t>(s.current_slot);
  EXPECT_EQ(s.count[slot], (std::array<std::int32_t, 2>{0, 0}));
}

// The eddy-current codes of a complex solution with a uniform potential A = a0 + j ai in a
// conductor (no motion, no impressed current): J = sigma w (Ai - j Ar), shown as a
// root-mean-square value at a frequency; the loss density is halved there. In the transient
// state J = -sigma dA/dt = -sigma (A - A_before) / dt, as the step solves it, no
// root-mean-square value, curve 2 the diffusion reference.
TEST_F(PathValues, EddyCurrentCodesOfTheComplexAndTransientSolution) {
  const double sigma = 2.0e6, a0 = 1e-3, w = 314.0, dt = 0.01;
  model::db().se_table.conduc[static_cast<std::size_t>(model.se_keys[0])] = static_cast<float>(sigma);
  struct Case {
    int problem;
    double freq, ai;
    double jr, ji, loss_factor;
  };
  const double r2 = std::sqrt(2.0);
  const Case cases[] = {
      // Jr = 0 exactly: J at time 0 has the phase -90 degrees and is 0, not undefined.
      {kProblemMagnetodynamic, w, 0.0, 0.0, -sigma * w * a0 / r2, 5e-10},
      {kProblemMagnetodynamic, w, 0.5e-3, sigma * w * 0.5e-3 / r2, -sigma * w * a0 / r2, 5e-10},
      {kProblemTransient, 0.0, 0.4e-3, -sigma * 0.6e-3 / dt, 0.0, 1e-9},
  };
  ts::ts_state().dt = static_cast<float>(dt);
  ts::ts_state().time = 0.3f;
  std::vector<float> xs = {-0.7f, 0.7f}, ys = {0.1f, 0.1f};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.ai);
    control().problem_type = t.problem;
    control().field_freq = static_cast<float>(t.freq);
    evals::test::set_potential([&](double, double) { return a0; }, [&](double, double) { return t.ai; });
    const double j = std::hypot(t.jr, t.ji);
    const std::vector<float> abs_j = evaluate(xs, ys, kQtyBnOrEc);
    const std::vector<float> jr = evaluate(xs, ys, kQtyForceAbs);
    const std::vector<float> ji = evaluate(xs, ys, kQtyForceN);
    const std::vector<float> j0 = evaluate(xs, ys, kQtyForceT);
    const std::vector<float> loss = evaluate(xs, ys, kQtyHdlIntegral, kQtyAbsB, 0);
    ASSERT_GT(abs_j.size(), 10u);
    for (std::size_t i = 0; i < abs_j.size(); ++i) {
      EXPECT_NEAR(abs_j[i], j * 1e-6, 1e-4 * j * 1e-6);
      EXPECT_NEAR(jr[i], t.jr * 1e-6, 1e-4 * j * 1e-6);
      EXPECT_NEAR(ji[i], t.ji * 1e-6, 1e-4 * j * 1e-6);
      EXPECT_NEAR(j0[i], t.jr * 1e-6, 1e-4 * j * 1e-6);
      // The loss density from the peak values.
      const double peak2 = j * j * (t.freq != 0.0 ? 2.0 : 1.0);
      EXPECT_NEAR(loss[i], peak2 / sigma * t.loss_factor, 1e-3 * peak2 / sigma * t.loss_factor);
    }
    const EvalPlotStore& s = eval_plots().store;
    const auto slot = static_cast<std::size_t>(s.current_slot);
    const auto at = static_cast<std::size_t>(s.slot_start[slot] + 5);
    if (t.problem == kProblemTransient)
      EXPECT_FLOAT_EQ(s.y[at][1], calc_diffusion_ref(s.x[at][1], 0.3f));
    else
      EXPECT_NEAR(s.y[at][1], 0.0, 1e-9);  // |B| of a uniform potential
  }
}

// H along the segments of a complex solution: every point of a straight line in a uniform field
// gets the tangential field strength, none keeps a stale value.
TEST_F(PathValues, ComplexFieldStrengthAlongTheLineReachesEveryPoint) {
  const double by = 0.5;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  evals::test::set_potential([&](double x, double) { return -by * x; },
                             [&](double x, double) { return -0.2 * by * x; });
  std::vector<float> xs = {0.05f, 0.05f}, ys = {-0.8f, 0.8f};
  eval_plots().store.y.assign(eval_plots().store.y.size(), {7.0f, 7.0f});
  const std::vector<float> h = evaluate(xs, ys, kQtyHdl);
  ASSERT_GT(h.size(), 10u);
  // |B2| = by sqrt(1 + 0.04) along the line.
  for (float v : h) EXPECT_NEAR(v, by * std::sqrt(1.04) / kMu0, 1e-4 * by / kMu0);
}

// A Fourier-smoothed curve: on a closed circle of a polar model the radial flux density of a
// uniform field is Bx cos phi, its order 1 has the amplitude Bx and fills the spectrum; on the
// same path in a cartesian model the curve stays as sampled and there is no spectrum.
TEST_F(PathValues, FourierSmoothingNeedsThePolarSystem) {
  const double bx = 0.8;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  Plot2dSettings& m = eval_plots().settings;
  m.smoothing = {2, 0};
  std::vector<float> xs, ys;
  circle(0.6, 240, xs, ys);
  for (int coord : {kCoordPolar, kCoordCartesian}) {
    SCOPED_TRACE(coord);
    control().coord_system = coord;
    m.nharm1 = 1;
    m.nharm2 = 5;
    spectrum.assign(1000, 0.0f);
    const std::vector<float> v = evaluate(xs, ys, kQtyB1);
    const EvalPlotStore& s = eval_plots().store;
    const auto slot = static_cast<std::size_t>(s.current_slot);
    if (coord == kCoordCartesian) {
      EXPECT_EQ(nspectrum, 0);
      EXPECT_EQ(spectrum[0], -1.0f);
      EXPECT_EQ(s.count[slot][0], eval_plots().store.eval_path.count);
      continue;
    }
    ASSERT_EQ(nspectrum, 5);
    EXPECT_NEAR(spectrum[1], bx, 0.02 * bx);
    EXPECT_NEAR(spectrum[3], 0.0, 0.02 * bx);
    EXPECT_EQ(s.harm[slot], (std::array<std::int32_t, 2>{1, 5}));
    // The synthesised curve over 0 .. 360 degrees from the path's first point: Bx cos phi.
    ASSERT_GT(v.size(), 50u);
    const auto first = s.path[static_cast<std::size_t>(s.slot_start[slot] + 1)];
    const double phi0 = std::atan2(first[1], first[0]);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double phi =
          phi0 + s.x[static_cast<std::size_t>(s.slot_start[slot]) + i + 1][0] * kPiDouble / 180.0;
      EXPECT_NEAR(v[i], bx * std::cos(phi), 0.03 * bx);
    }
    // The diagram's y range is the spectrum's: the highest shown order, else the one below.
    EXPECT_FLOAT_EQ(ymax, std::fabs(spectrum[5]) < 0.001f ? std::fabs(spectrum[4]) : std::fabs(spectrum[5]));
    EXPECT_EQ(ymin, 0.0f);
  }
}

// The curve derived from the series, the Fourier synthesis or the flux density from the
// potential, is written over the slot's points from its first on: it starts at 0 degrees and
// rises evenly to the whole period, 360 degrees of the closed circle, its first value that of
// the field at the path's first point.
TEST_F(PathValues, ASmoothedCurveCoversItsPeriodFromItsFirstPoint) {
  const double bx = 0.8;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  control().coord_system = kCoordPolar;
  Plot2dSettings& m = eval_plots().settings;
  struct Case {
    int code, smoothing;
  };
  for (const Case c : {Case{kQtyB1, 2}, Case{kQtyBnOrEc, 0}}) {
    SCOPED_TRACE(c.code);
    m.smoothing = {c.smoothing, 0};
    m.nharm1 = 1;
    m.nharm2 = 5;
    std::vector<float> xs, ys;
    circle(0.6, 240, xs, ys);
    const std::vector<float> v = evaluate(xs, ys, c.code);
    const EvalPlotStore& s = eval_plots().store;
    const auto slot = static_cast<std::size_t>(s.current_slot);
    const auto start = static_cast<std::size_t>(s.slot_start[slot]);
    ASSERT_EQ(s.count[slot][0], 250);  // 10 orders + 200 points
    const double step = 360.0 / 249.0;
    for (std::size_t i = 1; i <= 250; ++i)
      ASSERT_NEAR(s.x[start + i][0], step * static_cast<double>(i - 1), 1e-3) << i;
    const auto first = s.path[start + 1];
    EXPECT_NEAR(std::fabs(v[0]), bx * std::fabs(first[0]) / 0.6, 0.03 * bx);
    EXPECT_NEAR(std::fabs(v[249]), std::fabs(v[0]), 0.03 * bx);
  }
}

// The spectrum of a smoothed curve is named, in its file, by the title of the plot it came
// from.
TEST_F(PathValues, TheSpectrumIsNamedByThePlotsTitle) {
  evals::test::set_potential([&](double, double y) { return 0.8 * y; });
  control().coord_system = kCoordPolar;
  Plot2dSettings& m = eval_plots().settings;
  m.smoothing = {2, 0};
  m.nharm1 = 1;
  m.nharm2 = 5;
  m.texts[0] = blank_pad("Radial flux density", 40);
  state().grf.field_eval_plot->spectrum_title = "";
  std::vector<float> xs, ys;
  circle(0.6, 240, xs, ys);
  evaluate(xs, ys, kQtyB1);
  ASSERT_EQ(nspectrum, 5);
  EXPECT_EQ(std::string(state().grf.field_eval_plot->spectrum_title.text()), "Radial flux density");
}

}  // namespace path_values_test
}  // namespace quelm::calc
