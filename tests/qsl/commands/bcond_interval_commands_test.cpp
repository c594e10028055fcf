// Conditions on all nodes inside a polygon or a circle about the origin: the
// region the points make, the nodes that take the condition, the coordinate
// systems the displacement commands need and the refused point lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db/model_db.h"
#include "qsl/backends/lua_bcond_interval.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 60 mm square about the origin, meshed.
constexpr const char* kSquareModel =
    "global_unit('mm')\n"
    "ndt(6)\n"
    "nc_rec(-30, -30, 60, 60, '----', 0)\n"
    "create_mesh()\n";

// One input list and the result expected for it. The lists x and y go in as the script would give
// them; n and mode are what def_bcond_interval must hand back, so n can exceed the number of
// points given.
struct RegionCase {
  const char* name;
  std::vector<float> x, y;
  int n;     // points used
  int mode;  // how they were made
};

// Expected choice by list: with at least four points, a last point that matches the first in x or
// y leaves the list as given, and one that differs in both gets the first point appended, so the
// triangle grows from 3 to 4. One or two points, or three whose last matches the first in x or y,
// become a circle of 181 points. An empty list stays empty.
TEST(IntervalRegion, PointsAreUsedAsGivenClosedOrReplacedByACircle) {
  std::vector<float> ring_x, ring_y;  // 1000 points of an open polygon
  // The angle ends at 999 * 0.006 = 5.994 rad, short of a full turn of 6.283. The last point
  // therefore differs from the first in both x and y, and closing adds one point: 1000 become
  // 1001.
  for (int k = 0; k < 1000; ++k) {
    ring_x.push_back(std::cos(0.006f * static_cast<float>(k)));
    ring_y.push_back(std::sin(0.006f * static_cast<float>(k)));
  }
  const RegionCase cases[] = {
      {"square, last corner shares x with the first",
       {0, 1, 1, 0},
       {0, 0, 1, 1},
       4,
       kIntervalAsGiven},
      {"last point shares y with the first", {0, 1, 1, 2}, {0, 0, 1, 0}, 4, kIntervalAsGiven},
      {"triangle", {0, 2, 1}, {0, 0, 1}, 4, kIntervalClosed},
      {"open polygon of 1000 points", ring_x, ring_y, 1001, kIntervalClosed},
      {"one point", {0.01f}, {0.02f}, 181, kIntervalCircle},
      {"two points", {0.01f, 5}, {0.02f, 5}, 181, kIntervalCircle},
      {"three points, the last the first",
       {0.01f, 1, 0.01f},
       {0.02f, 1, 0.02f},
       181,
       kIntervalCircle},
      {"three points, the last sharing x", {0.01f, 1, 0.01f}, {0.02f, 1, 3}, 181, kIntervalCircle},
      {"no points", {}, {}, 0, kIntervalAsGiven},
  };
  for (const RegionCase& c : cases) {
    // Copies, because the call changes n and both vectors in place; the untouched lists in c are
    // still needed for the comparisons below.
    std::vector<float> x = c.x, y = c.y;
    int n = static_cast<int>(x.size()), mode = -1;
    def_bcond_interval(1, 0.0f, 0.0f, n, x, y, mode);
    EXPECT_EQ(n, c.n) << c.name;
    EXPECT_EQ(mode, c.mode) << c.name;
    // The sizes are asserted, not just expected: front(), back() and the indexing below would read
    // outside a vector that is too short.
    ASSERT_EQ(x.size(), static_cast<std::size_t>(c.n)) << c.name;
    ASSERT_EQ(y.size(), static_cast<std::size_t>(c.n)) << c.name;
    if (c.n == 0) continue;
    // Every region starts at the first point; a closed one ends there too.
    EXPECT_EQ(x.front(), c.x.front()) << c.name;
    EXPECT_EQ(y.front(), c.y.front()) << c.name;
    if (mode != kIntervalAsGiven) {
      EXPECT_EQ(x.back(), c.x.front()) << c.name;
      EXPECT_EQ(y.back(), c.y.front()) << c.name;
    }
    // A circle keeps only the first of the given points. In the other two modes the given points
    // must stay unchanged and in order at the front of the list, with the closing point, if there
    // is one, behind them.
    if (mode != kIntervalCircle) {
      for (std::size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_EQ(x[i], c.x[i]) << c.name << " point " << i;
        EXPECT_EQ(y[i], c.y[i]) << c.name << " point " << i;
      }
    }
  }
}

// Only the first point counts: (0.03, -0.04) gives the radius 0.05 and the start angle of about
// -53.1 degrees, while (7, 7) must leave no trace. Point k lies 2k degrees further on. The loop
// stops at k = 179 because point 180 is the closing repeat, which the test above compares with the
// first.
TEST(IntervalRegion, CircleRunsAboutTheOriginInTwoDegreeSteps) {
  std::vector<float> x{0.03f, 7.0f}, y{-0.04f, 7.0f};
  int n = 2, mode = 0;
  def_bcond_interval(1, 0.0f, 0.0f, n, x, y, mode);
  ASSERT_EQ(n, 181);
  const double start = std::atan2(-0.04, 0.03);
  for (int k = 0; k < 180; ++k) {
    const auto u = static_cast<std::size_t>(k);
    EXPECT_NEAR(std::hypot(x[u], y[u]), 0.05, 1e-6) << k;
    const double step = 2.0 * M_PI / 180.0 * k;
    EXPECT_NEAR(x[u], 0.05 * std::cos(start + step), 1e-6) << k;
    EXPECT_NEAR(y[u], 0.05 * std::sin(start + step), 1e-6) << k;
  }
}

// Runs the commands as script code and reads their effect straight from the node table. A region
// test meshes first, then calls preset, runs one command and ends with expect_region. The preset
// code and imaginary value must differ from those the command sets, or a changed node could not be
// told from an untouched one.
class IntervalCommandTest : public QslFixture {
 protected:
  model::NodTable& nodes() { return model::db().nod_table; }
  // Every node in use gets the code and the values.
  void preset(int code, float re, float im) {
    model::NodTable& t = nodes();
    // Slots run from 1 to hwm inclusive, and those whose flag is not 1 are not in use, so they are
    // skipped here and in the checks.
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      t.bc[u] = static_cast<std::int16_t>(code);
      t.vp_re[u] = re;
      t.vp_im[u] = im;
    }
  }
  // Checks every node in use clearly inside (distance below `inner`, in mm, by
  // `measure`) for the new condition and every node clearly outside (above
  // `outer`) for the preset one.
  template <typename Measure>
  void expect_region(Measure measure, double inner, double outer, int code, float im, int old_code,
                     float old_im) {
    const model::NodTable& t = model::db().nod_table;
    int inside = 0, outside = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      // The table holds metres and the measures work in mm, hence the factor 1000. A node whose
      // distance lies from inner to outer is checked for neither state, so rounding at the
      // boundary cannot decide a test.
      const double d = measure(1000.0 * t.x[u], 1000.0 * t.y[u]);
      if (d < inner) {
        ++inside;
        EXPECT_EQ(t.bc[u], code) << "inside node " << k;
        EXPECT_EQ(t.vp_re[u], 0.0f) << "inside node " << k;
        EXPECT_EQ(t.vp_im[u], im) << "inside node " << k;
      } else if (d > outer) {
        ++outside;
        EXPECT_EQ(t.bc[u], old_code) << "outside node " << k;
        EXPECT_EQ(t.vp_im[u], old_im) << "outside node " << k;
      }
    }
    // Without these counts a mesh with no node on one side would pass unnoticed, since the
    // comparisons in the loop would not run. At least four nodes are required on each side.
    EXPECT_GT(inside, 3);
    EXPECT_GT(outside, 3);
  }
  // Runs code that must fail with the error text in the log.
  void expect_refused(const std::string& code, const std::string& error) {
    // Only text logged after this point is searched, so the same error from an earlier case cannot
    // satisfy the check.
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find("ERROR: " + error), std::string::npos) << code << "\n" << added;
  }
};

TEST_F(IntervalCommandTest, NodesInsideAPolygonTakeTheTemperatureNodesOutsideKeepTheirs) {
  ASSERT_EQ(run(kSquareModel), "") << log();
  preset(1, 0.0f, 7.0f);
  ASSERT_EQ(run("def_bcond_int_tc(35, -20, -20, 20, -20, 20, 20, -20, 20)"), "") << log();
  // The larger of |x| and |y| is below 20 exactly inside the square of the command. Node (10, -15)
  // gives 15 and must hold 35; node (25, 0) gives 25 and must keep 7.
  auto box = [](double x, double y) { return std::max(std::abs(x), std::abs(y)); };
  expect_region(box, 19.5, 20.5, 2, 35.0f, 1, 7.0f);
}

TEST_F(IntervalCommandTest, OpenTriangleIsClosedAndItsNodesFixed) {
  ASSERT_EQ(run(kSquareModel), "") << log();
  preset(2, 0.0f, 7.0f);
  ASSERT_EQ(run("def_bcond_int_do(-20, -20, 20, -20, 0, 20)"), "") << log();
  // Distance beyond the triangle's edges: positive outside (the largest edge
  // function).
  auto triangle = [](double x, double y) {
    // The length of the normals (40, 20) and (-40, 20) of the slanted edges; dividing by it turns
    // the edge functions into mm. At the origin bottom is -20 and both slanted edges give -400 /
    // 44.7 = -8.9, so the maximum is -8.9: inside. At (20, 20) right gives 800 / 44.7 = 17.9:
    // outside.
    const double n = std::hypot(40.0, 20.0);
    const double bottom = -20.0 - y;
    const double right = (40.0 * (x - 20.0) + 20.0 * (y + 20.0)) / n;
    const double left = (-40.0 * (x + 20.0) + 20.0 * (y + 20.0)) / n;
    return std::max({bottom, right, left});
  };
  expect_region(triangle, -0.5, 0.5, 1, 0.0f, 2, 7.0f);
}

TEST_F(IntervalCommandTest, OnePointFixesTheNodesInsideTheCircleAboutTheOrigin) {
  ASSERT_EQ(run(kSquareModel), "") << log();
  preset(2, 0.0f, 7.0f);
  ASSERT_EQ(run("def_bcond_int_to(0, 15)"), "") << log();
  auto radius = [](double x, double y) { return std::hypot(x, y); };
  // The inscribed polygon lies up to r (1 - cos 1 degree) inside the circle.
  expect_region(radius, 14.9, 15.1, 1, 0.0f, 2, 7.0f);
}

struct SystemCase {
  const char* command;
  int system;
  const char* trace;
  const char* error;  // "" when accepted
};

// Each of the four component commands runs once in a system it accepts and once in one it refuses;
// the r/z system is refused for x/y as well as for r/phi components. The temperature commands and
// the full displacement condition are tried in one system each and accepted.
TEST_F(IntervalCommandTest, DisplacementComponentsNeedTheirCoordinateSystem) {
  const char* xy = "wrong coordinate system, not x/y";
  const char* rphi = "wrong coordinate system, not r/phi";
  const SystemCase cases[] = {
      {"def_bcond_int_to(1, 2)", kCoordRz, "Intern temperature zero condition\n", ""},
      {"def_bcond_int_tc(20, 1, 2)", kCoordCartesian,
       "Intern temperature constant condition\n", ""},
      {"def_bcond_int_do(1, 2)", kCoordPolar, "Intern displacement zero condition\n", ""},
      {"def_bcond_int_dxo(1, 2)", kCoordCartesian,
       "Intern displacement x=0, y<>0 condition\n", ""},
      {"def_bcond_int_dxo(1, 2)", kCoordPolar, "Intern displacement x=0, y<>0 condition\n",
       xy},
      {"def_bcond_int_dyo(1, 2)", kCoordCartesian,
       "Intern displacement y=0, x<>0 condition\n", ""},
      {"def_bcond_int_dyo(1, 2)", kCoordRz, "Intern displacement y=0, x<>0 condition\n", xy},
      {"def_bcond_int_dro(1, 2)", kCoordPolar, "Intern displacement r=0, phi<>0 condition\n",
       ""},
      {"def_bcond_int_dro(1, 2)", kCoordCartesian,
       "Intern displacement r=0, phi<>0 condition\n", rphi},
      {"def_bcond_int_dphio(1, 2)", kCoordPolar,
       "Intern displacement phi=0, r<>0 condition\n", ""},
      {"def_bcond_int_dphio(1, 2)", kCoordRz, "Intern displacement phi=0, r<>0 condition\n",
       rphi},
  };
  ASSERT_EQ(run("verbosity = 2"), "");
  for (const SystemCase& c : cases) {
    // Set directly in the control state for every case, so no case depends on the system left by
    // the one before.
    control().coord_system = c.system;
    const std::size_t before = log().size();
    if (*c.error == '\0') {
      EXPECT_EQ(run(c.command), "") << c.command << " " << c.system;
    } else {
      expect_refused(c.command, c.error);
    }
    // The trace comes first, before any check.
    const std::string added = log().substr(before);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // added text begins with the trace, also when an error follows it.
    EXPECT_EQ(added.rfind(c.trace, 0), 0u) << c.command << "\n" << added;
  }
}

TEST_F(IntervalCommandTest, WrongPointListsAreRefusedBeforeAnyChange) {
  ASSERT_EQ(run(kSquareModel), "") << log();
  preset(2, 0.0f, 7.0f);
  // Over a hundred arguments are handed over from a table.
  const std::string points_1001 =
      "p = {}\nfor k = 0, 1000 do p[#p + 1] = 0; p[#p + 1] = k % 20 end\n"
      "def_bcond_int_do(table.unpack(p))";
  struct Case {
    std::string code;
    const char* error;
  };
  // The cases cover an odd count of coordinates, too few points and too many. The leading 20 of
  // def_bcond_int_tc is the temperature and not a coordinate, so that value alone means no points.
  // Two points are refused here although def_bcond_interval itself would make a circle of them.
  const Case cases[] = {
      {"def_bcond_int_to(1, 2, 3)", "def_bcond_int_to(), Wrong number of point definition\n"},
      {"def_bcond_int_tc(20, 1, 2, 3, 4, 5)", "def_bcond_int_tc(), Wrong number of point definition\n"},
      {"def_bcond_int_to(-20, -20, 20, 20)",
       "def_bcond_int_to(), Define one (for cricle) or at least 3 three points\n"},
      {"def_bcond_int_do()", "def_bcond_int_do(), Define one (for cricle) or at least 3 three points\n"},
      {"def_bcond_int_tc(20)", "def_bcond_int_tc(), Define one (for cricle) or at least 3 three points\n"},
      {points_1001, "def_bcond_int_do(), Numbre of number exceeds definition\n"},
  };
  // The cases share one preset, so the sweep over the nodes afterwards shows a change made by any
  // of them.
  for (const Case& c : cases) expect_refused(c.code, c.error);
  const model::NodTable& t = nodes();
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    EXPECT_EQ(t.bc[u], 2) << k;
    EXPECT_EQ(t.vp_im[u], 7.0f) << k;
  }
}

TEST_F(IntervalCommandTest, ThousandPointsAreAcceptedOpenOrClosed) {
  ASSERT_EQ(run(kSquareModel), "") << log();
  // A polygon of 1000 points about the origin, radius 15 mm; once open, once
  // with its last point on its first.
  for (bool closed : {false, true}) {
    // Needed in each pass: the first one leaves the inner nodes already fixed, and the second
    // could then pass without doing anything.
    preset(2, 0.0f, 7.0f);
    // With 999 the last k gives 999 % 999 = 0, so the last point repeats the first exactly. With
    // 1000 the last point stops one step short of the full turn and the polygon stays open.
    const std::string m = closed ? "999" : "1000";
    const std::string code = "p = {}\nfor k = 0, 999 do\n  local a = 2 * math.pi * (k % " + m +
                             ") / " + m +
                             "\n  p[#p + 1] = 15 * math.cos(a); p[#p + 1] = 15 * math.sin(a)\nend\n"
                             "def_bcond_int_to(table.unpack(p))";
    ASSERT_EQ(run(code), "") << closed << log();
    auto radius = [](double x, double y) { return std::hypot(x, y); };
    expect_region(radius, 14.9, 15.1, 1, 0.0f, 2, 7.0f);
  }
}

}  // namespace
}  // namespace quelm::qsl::test
