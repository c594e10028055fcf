// Flux lines: the number of lines and its cap, the levels of a static and of an AC picture at
// a time instant (the grid anchored next to zero), the colours of positive and non-positive
// levels, the messages of a solution without range, the co-system kept, the levels in the range
// of the quantity drawn (in both forms, of every kind of field), the chaining of the
// segments of one level into one polyline, and the level segments of the element types.
#include "calc/fieldplot/flux_line_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "base/work_control.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "calc/eval/winding_flux.h"
#include "calc/fieldplot/level_segments.h"
#include "grf/plot_settings.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"

namespace quelm::calc::flux_line_plot_test {
namespace {

using test::FieldPlotTest;
using test::Polyline;
using test::unit_square;

// The x of each polyline's first point, sorted.
std::vector<float> first_x(const std::vector<Polyline>& lines) {
  std::vector<float> xs;
  for (const Polyline& l : lines) xs.push_back(l.points.front().x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

using FluxLines = FieldPlotTest;

TEST_F(FluxLines, NumberAboveTenThousandBecomesTwentyAndEveryLevelIsOneStraightLine) {
  unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  int n = 10001;
  draw_flux_lines(n);
  EXPECT_EQ(n, 20);
  EXPECT_EQ(state().grf.flux_lines->num_flines, 20);
  const std::vector<Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 20u);  // one chain per level: no pen-up inside a level
  for (const Polyline& l : lines) {
    const float x = l.points.front().x;
    float ymin = 9.0f, ymax = -9.0f;
    for (const test::Pt& p : l.points) {
      EXPECT_NEAR(p.x, x, 1e-5f);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
    EXPECT_NEAR(ymin, 0.0f, 1e-6f);  // across the whole square
    EXPECT_NEAR(ymax, 1.0f, 1e-6f);
  }
}

TEST_F(FluxLines, StaticRangeWithFourLinesGivesEquidistantPositiveLevels) {
  // The levels lie between the nodes: a level through a line of nodes crosses each triangle
  // there at one vertex only, which makes no segment.
  unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  int n = 4;
  draw_flux_lines(n);
  const std::vector<Polyline> lines = polylines();
  const std::vector<float> xs = first_x(lines);
  ASSERT_EQ(xs.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], 0.2f * static_cast<float>(k + 1), 1e-5f);
  for (const Polyline& l : lines) EXPECT_EQ(l.colour, 1);  // the positive colour of colour 1
}

TEST_F(FluxLines, AcAtATimeInstantLiesOnAGridAnchoredNextToZero) {
  unit_square(8);
  // A = 2x - 1: the levels are found at x = (L + 1) / 2.
  evals::test::set_potential([](double x, double) { return 2.0 * x - 1.0; });
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 314.0f;
  grf::FluxLineParam& s = *state().grf.flux_lines;
  s.infplt = kFlinesTime;
  s.timplo = 0.0f;
  s.num_flines = 3;
  float step = 0.0f, vmin = -1.0f, vmax = 1.0f;
  draw_flines_cont(step, vmin, vmax);
  EXPECT_FLOAT_EQ(step, 0.5f);
  EXPECT_NEAR(vmin, -1.255f, 1e-6f);
  EXPECT_NEAR(vmax, 1.255f, 1e-6f);
  EXPECT_EQ(s.num_flines, 3);  // the stored number stays
  const std::vector<Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 4u);
  const float levels[] = {-0.755f, -0.255f, 0.245f, 0.745f};
  const int colours[] = {4, 4, 1, 1};
  std::vector<Polyline> sorted = lines;
  std::sort(sorted.begin(), sorted.end(),
            [](const Polyline& a, const Polyline& b) { return a.points[0].x < b.points[0].x; });
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(sorted[k].points[0].x, (levels[k] + 1.0f) / 2.0f, 1e-5f) << k;
    EXPECT_EQ(sorted[k].colour, colours[k]) << k;
  }
}

TEST_F(FluxLines, AcSolutionZeroEverywhereWritesTheMessageTwiceAndDrawsNothing) {
  unit_square(2);
  evals::test::set_potential([](double, double) { return 0.0; });
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 314.0f;
  int n = 20;
  draw_flux_lines(n);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "No vector potential solution !! "), 2);
  EXPECT_TRUE(polylines().empty());
  EXPECT_NEAR(state().grf.flux_lines->timplo, 1.5707964f / 314.0f, 1e-9f);  // the retry's time
}

TEST_F(FluxLines, PolarModelIsDrawnStraightInXyAndKeepsItsCoSystem) {
  unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  control().coord_system = kCoordPolar;
  int n = 4;
  draw_flux_lines(n);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  const std::vector<Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 4u);
  for (const Polyline& l : lines)
    for (const test::Pt& p : l.points) EXPECT_NEAR(p.x, l.points[0].x, 1e-5f);
  EXPECT_EQ(calls.back(), "lwidth 0");
}

TEST_F(FluxLines, ClosedLineRoundTheCentreIsOneChainWithoutPenUp) {
  // A = r^2 over a square round the origin: every level inside is a closed curve.
  unit_square(10, 1, -1.0, 1.0);
  evals::test::set_potential([](double x, double y) { return x * x + y * y; });
  grf::FluxLineParam& s = *state().grf.flux_lines;
  s.infplt = kFlinesReal;
  s.num_flines = 1;
  float step = 0.5f, vmin = 0.0f, vmax = 1.0f;  // the one level r^2 = 0.5
  draw_flines_cont(step, vmin, vmax);
  const std::vector<Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  const Polyline& l = lines[0];
  EXPECT_NEAR(l.points.front().x, l.points.back().x, 1e-6f);  // closed
  EXPECT_NEAR(l.points.front().y, l.points.back().y, 1e-6f);
  for (const test::Pt& p : l.points) EXPECT_NEAR(p.x * p.x + p.y * p.y, 0.5f, 0.03f);
}

TEST_F(FluxLines, RzModelFollowsRTimesA) {
  unit_square(3, 1, 0.5, 1.5);
  // A = 1 everywhere: r A = r ranges over 0.5 .. 1.5, and its one level lies on r = 1.
  evals::test::set_potential([](double, double) { return 1.0; });
  control().coord_system = kCoordRz;
  int n = 1;
  draw_flux_lines(n);
  const std::vector<Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  for (const test::Pt& p : lines[0].points) EXPECT_NEAR(p.x, 1.0f, 1e-5f);
}

// The range of the plotted quantity and the lines drawn in it take the same quantity: the
// imaginary part of a time-harmonic field, the temperatures of a thermal field (its second
// column) in the normal form too, and the real part of a run in time, whose second column holds
// the step before, whatever kind the form names. Re = x, the second column 3y - 1 or, for the
// temperatures, 20 + 80y: the three levels that divide the range into quarters are straight
// lines at a quarter, half and three quarters of the square.
TEST_F(FluxLines, TheLevelsLieInTheRangeOfTheQuantityDrawn) {
  struct Case {
    const char* name;
    int problem;
    bool normal_form;
    float lo, hi;  // the range by hand
    bool along_x;  // the lines are x = const (else y = const)
  };
  const Case cases[] = {
      {"time-harmonic, continuous", kProblemMagnetodynamic, false, -1.0f, 2.0f, false},
      {"time-harmonic, normal", kProblemMagnetodynamic, true, -1.0f, 2.0f, false},
      {"thermal, continuous", kProblemThermal, false, 20.0f, 100.0f, false},
      {"thermal, normal", kProblemThermal, true, 20.0f, 100.0f, false},
      {"run in time, continuous", kProblemTransient, false, 0.0f, 1.0f, true},
      {"run in time, normal", kProblemTransient, true, 0.0f, 1.0f, true},
  };
  unit_square(5);
  for (const Case& c : cases) {
    const bool thermal = c.problem == kProblemThermal;
    evals::test::set_potential([](double x, double) { return x; }, [thermal](double, double y) {
      return thermal ? 20.0 + 80.0 * y : 3.0 * y - 1.0;
    });
    control().problem_type = c.problem;
    control().field_freq = c.problem == kProblemMagnetodynamic ? 314.0f : 0.0f;
    grf::FluxLineParam& s = *state().grf.flux_lines;
    s.infplt = kFlinesImag;
    s.num_flines = 3;
    float vmin = 0.0f, vmax = 0.0f;
    ASSERT_EQ(vp_min_max(vmin, vmax), 0) << c.name;
    EXPECT_NEAR(vmin, c.lo, 1e-5f) << c.name;
    EXPECT_NEAR(vmax, c.hi, 1e-5f) << c.name;
    float step = (vmax - vmin) / 4.0f;
    calls.clear();
    if (c.normal_form) {
      draw_flines_norm(step, vmin, vmax);
    } else {
      draw_flines_cont(step, vmin, vmax);
    }
    std::vector<float> at;
    for (const Polyline& l : polylines()) {
      const float first = c.along_x ? l.points.front().x : l.points.front().y;
      for (const test::Pt& p : l.points) EXPECT_NEAR(c.along_x ? p.x : p.y, first, 1e-5f) << c.name;
      if (std::none_of(at.begin(), at.end(), [&](float a) { return std::fabs(a - first) < 1e-4f; }))
        at.push_back(first);
    }
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at.size(), 3u) << c.name;
    if (at.size() != 3u) continue;
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(at[k], 0.25f * static_cast<float>(k + 1), 1e-5f) << c.name << " " << k;
  }
}

TEST(FluxLineColours, FollowTheColourTableOfBothForms) {
  state().grf.flux_lines->contour_word = 7;
  struct Case {
    int colour;
    bool continuous;
    float level;
    int expected;
  };
  const Case cases[] = {
      {1, true, 0.5f, 1},  {1, true, 0.0f, 4},  {2, true, -1.0f, 3}, {2, false, -1.0f, 2},
      {3, true, 1.0f, 1},  {3, false, 1.0f, 3}, {4, true, 1.0f, 4},  {4, false, -1.0f, 3},
      {5, true, 1.0f, 5},  {5, false, -1.0f, 6}, {9, true, 1.0f, 4}, {10, false, -1.0f, 1},
      {12, true, 1.0f, 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(flines_level_colour(c.colour, c.continuous, c.level), c.expected)
        << c.colour << " " << c.continuous << " " << c.level;
  state().grf.flux_lines->contour_word = 4;  // the region colour is blue
  EXPECT_EQ(flines_level_colour(1, true, -1.0f), 3);
  EXPECT_EQ(flines_level_colour(4, false, 1.0f), 1);
}

TEST(FluxLineChain, ShuffledSegmentsOfOneOpenLineBecomeOneChainFromItsFreeEnd) {
  // Edges e0 .. e4 along one line; segment k runs from e_k to e_(k+1), some stored reversed.
  auto edge = [](int k) { return std::array<std::int32_t, 2>{k, 100 + k}; };
  std::vector<FlinesSegment> s;
  const int order[] = {2, 0, 3, 1};
  for (int k : order) {
    FlinesSegment seg;
    seg.entry = edge(k);
    seg.exit = edge(k + 1);
    seg.first = 2 * k + 1;
    seg.last = 2 * k + 2;
    if (k % 2 == 1) {
      std::swap(seg.entry, seg.exit);
      std::swap(seg.first, seg.last);
    }
    s.push_back(seg);
  }
  chain_flines_segments(4, s);
  for (std::size_t i = 0; i + 1 < s.size(); ++i) EXPECT_EQ(s[i].exit, s[i + 1].entry) << i;
  // It starts at a free end of the line.
  EXPECT_TRUE(s.front().entry == edge(0) || s.front().entry == edge(4));
}

TEST(LevelSegments, TriangleCrossingsAndEdgeNamesSharedByNeighbours) {
  const std::int32_t ids[3] = {11, 12, 13};
  const float x[3] = {0.0f, 1.0f, 0.0f}, y[3] = {0.0f, 0.0f, 1.0f};
  const float v[3] = {0.0f, 1.0f, 2.0f};
  LevelPoints xs{}, ys{};
  LevelEdges edges{};
  int npts = 0, status = 0;
  tri_level_segment(0.5f, ids, x, y, v, npts, xs.data(), ys.data(), edges, status);
  ASSERT_EQ(status, kLevelSegment);
  ASSERT_EQ(npts, 2);
  EXPECT_FLOAT_EQ(xs[0], 0.5f);  // on edge (1, 2), upward
  EXPECT_EQ(edges[0], 11);
  EXPECT_EQ(edges[1], 12);
  EXPECT_FLOAT_EQ(ys[1], 0.25f);  // on edge (3, 1), downward: lower end first
  EXPECT_EQ(edges[2], 11);
  EXPECT_EQ(edges[3], 13);
  // A vertex at the level: the edge leaving it upward is crossed at t = 0.
  tri_level_segment(1.0f, ids, x, y, v, npts, xs.data(), ys.data(), edges, status);
  EXPECT_EQ(status, kLevelSegment);
  EXPECT_FLOAT_EQ(xs[0], 1.0f);
  EXPECT_EQ(edges[0], 12);
  // Below every value: no crossing.
  tri_level_segment(-1.0f, ids, x, y, v, npts, xs.data(), ys.data(), edges, status);
  EXPECT_EQ(status, kNoLevelSegment);
}

TEST(LevelSegments, QuadrilateralWithStraightLevelMarchesOnTheLine) {
  const std::int32_t ids[4] = {1, 2, 3, 4};
  // Corners (1, 1), (-1, 1), (-1, -1), (1, -1) at x = xi, y = eta; v = x + 2 y.
  const float x[4] = {1.0f, -1.0f, -1.0f, 1.0f}, y[4] = {1.0f, 1.0f, -1.0f, -1.0f};
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = x[i] + 2.0f * y[i];
  LevelPoints xs{}, ys{};
  LevelEdges edges{};
  int npts = 0, status = 0;
  quad_level_segment(0.5f, ids, x, y, v, npts, xs.data(), ys.data(), edges, status);
  ASSERT_EQ(status, kLevelSegment);
  EXPECT_GT(npts, 2);
  EXPECT_LE(npts, 12);
  for (int i = 0; i < npts; ++i) EXPECT_NEAR(xs[static_cast<std::size_t>(i)] + 2.0f * ys[static_cast<std::size_t>(i)], 0.5f, 1e-5f);
}

TEST(LevelSegments, SecondOrderElementsAreSplitIntoFourPieces) {
  // A six-node and an eight-node cell with A = x: every piece crossed by x = 0.3 gives a segment,
  // and the pieces of the quadrilateral around its centre share edges named by the key sum.
  for (const int type : {3, 4}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    const evals::test::GridModel m = unit_square(1, type);
    evals::test::set_potential([](double x, double) { return x; });
    const int key = m.cell_elements.at({0, 0}).front();
    LevelElement e;
    read_level_element(key, kFlinesReal, 0.0f, e);
    EXPECT_EQ(level_sub_count(e.type), 4);
    int segments = 0;
    std::int32_t centre_edges = 0;
    for (int sub = 1; sub <= 4; ++sub) {
      LevelPoints xs{}, ys{};
      LevelEdges edges{};
      int npts = 0, status = 0;
      level_element_segment(e, sub, 0.3f, npts, xs.data(), ys.data(), edges, status);
      if (status != kLevelSegment) continue;
      ++segments;
      for (int i = 0; i < npts; ++i) EXPECT_NEAR(xs[static_cast<std::size_t>(i)], 0.3f, 1e-5f);
      for (const std::int32_t id : edges) centre_edges += id == e.id[8] ? 1 : 0;
    }
    EXPECT_GE(segments, type == 4 ? 2 : 1) << type;
    if (type == 4) {
      EXPECT_EQ(e.n, 9);
      std::int32_t sum = 0;
      for (int i = 0; i < 8; ++i) sum += e.id[static_cast<std::size_t>(i)];
      EXPECT_EQ(e.id[8], sum);
      EXPECT_GE(centre_edges, 2);  // the line passes the centre's edges from both sides
    }
  }
}

// A six-node hierarchical triangle (corners (0, 0), (1, 0), (0, 1), mid-side coefficients 0.1,
// -0.2, 0.3 in the first column and 0.2, 0.1, -0.1 in the second) with the first column x and the
// second 3y - 1. Its mid-side values are those of the kind drawn, interpolated as the real part
// is: the second column's are the real part's of the same element with the columns swapped, and
// the modulus is taken of both interpolated parts; the level segments of the imaginary part are
// those of the real part of the swapped columns. They used to take the real part's at the
// mid-sides whatever the kind, for the imaginary part, the modulus and the temperatures alike.
struct HierTriangle {
  int key = 0;
  std::array<int, 6> nodes{};
};

HierTriangle hier_triangle(bool swapped) {
  using model::test::add_node;
  HierTriangle h;
  h.nodes = {add_node(0, 0),    add_node(1, 0),       add_node(0, 1),
             add_node(0.5f, 0), add_node(0.5f, 0.5f), add_node(0, 0.5f)};
  const auto& n = h.nodes;
  h.key = model::test::add_element(5, 0, {n[0], n[1], n[2], n[3], n[4], n[5]});
  model::NodTable& t = model::db().nod_table;
  const std::array<float, 3> first_mid{0.1f, -0.2f, 0.3f}, second_mid{0.2f, 0.1f, -0.1f};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto u = static_cast<std::size_t>(n[i]);
    float re = i < 3 ? t.x[u] : first_mid[i - 3];
    float im = i < 3 ? 3.0f * t.y[u] - 1.0f : second_mid[i - 3];
    if (swapped) std::swap(re, im);
    t.vp_re[u] = re;
    t.vp_im[u] = im;
  }
  return h;
}

// The element read for the kind, in a fresh model of the problem type.
LevelElement read_hier(int problem, int infplt, bool swapped) {
  reset_state();
  control().coord_system = kCoordCartesian;
  control().problem_type = problem;
  control().field_freq = problem == kProblemMagnetodynamic ? 314.0f : 0.0f;
  const HierTriangle h = hier_triangle(swapped);
  LevelElement e;
  read_level_element(h.key, plotted_potential_kind(infplt), 0.0f, e);
  return e;
}

TEST(LevelSegments, TheHierarchicalTriangleTakesTheKindDrawnAtItsMidSides) {
  const LevelElement re = read_hier(kProblemMagnetodynamic, kFlinesReal, false);
  const LevelElement im = read_hier(kProblemMagnetodynamic, kFlinesReal, true);
  ASSERT_EQ(re.n, 6);
  struct Case {
    const char* name;
    int problem, infplt;
  };
  const Case cases[] = {
      {"imaginary part", kProblemMagnetodynamic, kFlinesImag},
      {"modulus", kProblemMagnetodynamic, kFlinesModulus},
      {"temperature", kProblemThermal, kFlinesImag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelElement e = read_hier(c.problem, c.infplt, false);
    ASSERT_EQ(e.n, 6);
    for (std::size_t i = 3; i < 6; ++i) {
      const float want = c.infplt == kFlinesModulus ? std::hypot(re.v[i], im.v[i]) : im.v[i];
      EXPECT_NEAR(e.v[i], want, 1e-5f) << i;
      EXPECT_GT(std::fabs(e.v[i] - re.v[i]), 0.05f) << i;  // not the real part's
    }
    if (c.infplt != kFlinesImag) continue;
    int segments = 0;
    for (int sub = 1; sub <= level_sub_count(e.type); ++sub) {
      LevelPoints xs{}, ys{}, xs_im{}, ys_im{};
      LevelEdges edges{}, edges_im{};
      int npts = 0, status = 0, npts_im = 0, status_im = 0;
      level_element_segment(e, sub, 0.2f, npts, xs.data(), ys.data(), edges, status);
      level_element_segment(im, sub, 0.2f, npts_im, xs_im.data(), ys_im.data(), edges_im,
                            status_im);
      ASSERT_EQ(status, status_im) << sub;
      if (status != kLevelSegment) continue;
      ++segments;
      ASSERT_EQ(npts, npts_im) << sub;
      for (std::size_t k = 0; k < static_cast<std::size_t>(npts); ++k) {
        EXPECT_NEAR(xs[k], xs_im[k], 1e-5f) << sub;
        EXPECT_NEAR(ys[k], ys_im[k], 1e-5f) << sub;
      }
    }
    EXPECT_GE(segments, 1);
  }
}

// The range of the flux lines over a hierarchical triangle (corners (0, 0), (1, 0), (0, 1)).
// Its mid-side unknowns are the normal derivatives of the field into the element (the element's
// reluctivity being 1), not potentials: the linear field 10 + x has the corner values 10, 11, 10
// and the mid-side unknowns 0, -0.7071, 1; the quadratic field 4xy (1 at the middle of the long
// side, 0 at the other mid-sides and corners) has 0 at the corners and 2, -2.8284, 2 at the
// mid-sides. The range is that of the field drawn, over the corners and the mid-side points as
// the drawing interpolates them: [10, 11], [0, 1], and r A in an r-z model [0, 0.5]. It used to
// take the mid-side unknowns as potentials: [-0.7071, 11] (about 18 of 20 levels outside the
// field drawn), [-2.83, 2] and [-1.41, 1].
TEST(FluxLineRange, TheHierarchicalTriangleGivesTheRangeOfTheFieldDrawn) {
  using Column = std::array<float, 6>;
  const Column linear{10.0f, 11.0f, 10.0f, 0.0f, -0.70710678f, 1.0f};
  const Column quadratic{0.0f, 0.0f, 0.0f, 2.0f, -2.8284271f, 2.0f};
  struct Case {
    const char* name;
    int problem, infplt, coord;
    Column first, second;
    float lo, hi;
  };
  const Case cases[] = {
      {"static, linear field", kProblemMagnetostatic, kFlinesReal, kCoordCartesian, linear,
       quadratic, 10.0f, 11.0f},
      {"imaginary part, quadratic field", kProblemMagnetodynamic, kFlinesImag, kCoordCartesian,
       linear, quadratic, 0.0f, 1.0f},
      {"r A in r-z, quadratic field", kProblemMagnetostatic, kFlinesReal, kCoordRz, quadratic,
       linear, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.coord;
    control().problem_type = c.problem;
    control().field_freq = c.problem == kProblemMagnetodynamic ? 314.0f : 0.0f;
    using model::test::add_node;
    const std::array<int, 6> n = {add_node(0, 0),    add_node(1, 0),       add_node(0, 1),
                                  add_node(0.5f, 0), add_node(0.5f, 0.5f), add_node(0, 0.5f)};
    const int key = model::test::add_element(5, 0, {n[0], n[1], n[2], n[3], n[4], n[5]});
    model::NodTable& t = model::db().nod_table;
    for (std::size_t i = 0; i < 6; ++i) {
      t.vp_re[static_cast<std::size_t>(n[i])] = c.first[i];
      t.vp_im[static_cast<std::size_t>(n[i])] = c.second[i];
    }
    state().grf.flux_lines->infplt = c.infplt;
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(vp_min_max(lo, hi), 0);
    EXPECT_NEAR(lo, c.lo, 1e-5f);
    EXPECT_NEAR(hi, c.hi, 1e-5f);
    // The values of the element the drawing reads span the same range.
    LevelElement e;
    read_level_element(key, plotted_potential_kind(c.infplt), 0.0f, e);
    ASSERT_EQ(e.n, 6);
    EXPECT_EQ(*std::min_element(e.v.begin(), e.v.begin() + 6), lo);
    EXPECT_EQ(*std::max_element(e.v.begin(), e.v.begin() + 6), hi);
  }
}

TEST_F(FluxLines, CtrlCStopsTheElementDrawingAfterTheElementInHand) {
  unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  const std::vector<float> levels = {0.1f, 0.5f, 0.9f};
  set_break_flag(1);  // an old Ctrl-C is cleared first
  draw_flines_ele(levels);
  const std::size_t all = polylines().size();
  EXPECT_GT(all, 6u);
  calls.clear();
  grf::gd_install(std::make_unique<grf::test::BreakingDevice>(
      calls, grf::test::BreakingDevice::Stroke::Move));
  draw_flines_ele(levels);
  // One element of the first column crosses the level 0.1 (its two triangles at most).
  EXPECT_GE(polylines().size(), 1u);
  EXPECT_LE(polylines().size(), 2u);
  set_break_flag(0);
}

}  // namespace
}  // namespace quelm::calc::flux_line_plot_test
