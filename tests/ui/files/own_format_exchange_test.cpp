// The own exchange files: the node chains (NCH) and geometry lines (GEO) written as the
// gfortran reference writes them (tests/fixtures/exchange), read back into the model, and the
// files that do not read.
#include "ui/files/own_format_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace own_format_exchange_test {

class OwnFormatExchange : public ::testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  int open(const std::string& name, int mode) {
    int unit = 0;
    io::file_open(name, io::kFormText, mode, unit);
    EXPECT_GT(unit, 0) << name;
    return unit;
  }
  // Reads the text as an NCH file (read and add); the status, the title and the line.
  int read_nch(const std::string& text, std::string& title, int& line) {
    quelm::test::write_file("in.NCH", text);
    int unit = open("in.NCH", io::kModeOld), status = -1;
    title.assign(40, ' ');
    eximp_nc_own_format(unit, kExchangeReadAdd, title, line, status);
    io::file_close_keep(unit);
    return status;
  }
  quelm::test::ScratchDir dir;
};

const std::string kHeading =
    "********************************************************\n"
    "***        NODE-CHAINS FILE IN QUELM OWN FORMAT      ***\n"
    "********************************************************\n"
    "TITLE OF PROBLEM : x\n";

TEST_F(OwnFormatExchange, ThreeChainsAreWrittenAsGfortranWritesThem) {
  const int a = model::test::add_node(0.0f, 0.0f), b = model::test::add_node(0.0125f, 0.0f),
            c = model::test::add_node(0.0125f, 0.01f);
  model::test::add_chain(a, b);
  model::test::add_chain(b, c);
  model::test::add_chain(c, a);
  int unit = open("out.NCH", io::kModeNew), line = 0, status = -1;
  std::string title = "three pieces";
  eximp_nc_own_format(unit, kExchangeWrite, title, line, status);
  io::file_close_keep(unit);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(dir.file("out.NCH")),
                                         quelm::test::read_file(quelm::test::fixture("exchange/three.NCH"))),
            "");
}

TEST_F(OwnFormatExchange, TheReferenceFileReadsBackAsThreeTwoNodeChains) {
  std::string title;
  int line = 0;
  EXPECT_EQ(read_nch(quelm::test::read_file(quelm::test::fixture("exchange/three.NCH")), title, line), 0);
  EXPECT_EQ(model::get_numnc(), 3);
  EXPECT_EQ(model::get_numnd(), 3);
}

TEST_F(OwnFormatExchange, PolarNodesAreMillimetresAndDegrees) {
  std::string title;
  int line = 0;
  EXPECT_EQ(read_nch(kHeading + "2\n1\n2\n100 90\n100 0\n", title, line), 0);
  ASSERT_EQ(model::get_numnd(), 2);
  float x = 1.0f, y = 0.0f;
  model::node_xy(1, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-7f);
  EXPECT_NEAR(y, 0.1f, 1e-7f);
}

TEST_F(OwnFormatExchange, AnUnknownCoSystemOrAValueThatDoesNotReadChangesNothing) {
  std::string title;
  int line = 0;
  EXPECT_EQ(read_nch(kHeading + "3\n1\n2\n1 1\n2 2\n", title, line), kExchangeUnknownCoords);
  EXPECT_EQ(model::get_numnc(), 0);
  EXPECT_EQ(read_nch(kHeading + "0\n1\n2\nx 1\n2 2\n", title, line), kExchangeReadError);
  EXPECT_EQ(title, std::string("Error while reading line No.     8") + std::string(6, ' '));
  EXPECT_EQ(model::get_numnc(), 0);
}

// A node or end point that is not finite, or far beyond the model's extent (100 m), was handed
// to the chain store and the geometry: it is refused at its line like one that does not read.
TEST_F(OwnFormatExchange, ValuesThatAreNotFiniteOrBeyondTheExtentAreRefusedAtTheirLine) {
  const std::string geo_heading =
      "********************************************************\n"
      "***         GEOMETRY FILE IN QUELM OWN FORMAT        ***\n"
      "********************************************************\n"
      "TITLE OF PROBLEM : x\n";
  struct Case {
    const char* what;
    bool geo;
    std::string body;
    int line;
  };
  const Case cases[] = {
      {"a node that is nan", false, "0\n1\n2\n0 0\nnan 2\n", 9},
      {"a node at 1e30 mm", false, "0\n1\n2\n1e30 0\n2 2\n", 8},
      {"a polar node at an infinite radius", false, "2\n1\n2\ninf 0\n2 2\n", 8},
      {"a line end that is nan", true, "2\n0 0 10 0\n10 0 nan 5\n", 7},
      {"a line end beyond the extent", true, "1\n0 0 2e5 0\n", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string title(40, ' ');
    int status = -1;
    if (c.geo) {
      quelm::test::write_file("in.GEO", geo_heading + c.body);
      int unit = open("in.GEO", io::kModeOld);
      eximp_geom_own_format(unit, kExchangeReadAdd, title, status);
      io::file_close_keep(unit);
    } else {
      int line = 0;
      status = read_nch(kHeading + c.body, title, line);
    }
    EXPECT_EQ(status, kExchangeReadError);
    EXPECT_EQ(title, "Error while reading line No." + io::fmt_string("(I6)", c.line) +
                         std::string(6, ' '));
    EXPECT_EQ(model::get_numnc(), 0);
    EXPECT_EQ(model::get_numln(), 0);
  }
}

// A file that ends before what its counts give, or holds a line longer than the bound of every
// text read, is refused at the line, and the model stays as it was. Before, such a node-chain
// file read nothing with status 0 (the line so long in the heading too), and a geometry file
// read with reset lost the model's lines and took the lines before the end (status 0).
TEST_F(OwnFormatExchange, AFileCutShortOrWithALineBeyondTheBoundIsRefusedAtTheLine) {
  const std::string geo_heading =
      "********************************************************\n"
      "***         GEOMETRY FILE IN QUELM OWN FORMAT        ***\n"
      "********************************************************\n"
      "TITLE OF PROBLEM : x\n";
  const std::string overlong((1u << 20) + 1, '1');
  struct Case {
    const char* what;
    bool geo;
    std::string text;
    int line;
    bool beyond;
  };
  const Case cases[] = {
      {"an empty node-chain file", false, "", 1, false},
      {"a heading line beyond the bound", false, "***\n" + overlong + "\n", 2, true},
      {"a node line beyond the bound", false, kHeading + "0\n1\n2\n1 1\n" + overlong + "\n", 9,
       true},
      {"nodes cut short", false, kHeading + "0\n1\n3\n1 1\n2 2\n", 10, false},
      {"chains cut short", false, kHeading + "0\n2\n2\n1 1\n2 2\n", 10, false},
      {"an empty geometry file", true, "", 1, false},
      {"geometry lines cut short", true, geo_heading + "2\n0 0 10 0\n", 7, false},
      {"a geometry line beyond the bound", true, geo_heading + "2\n0 0 10 0\n" + overlong + "\n",
       7, true},
  };
  model::test::add_line(0.0f, 0.0f, 0.0125f, 0.0f);
  model::test::add_chain(model::test::add_node(0.0f, 0.0f), model::test::add_node(0.01f, 0.0f));
  const int lines = model::get_numln(), chains = model::get_numnc();
  ASSERT_GT(lines, 0);
  ASSERT_GT(chains, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.geo ? "in.GEO" : "in.NCH";
    quelm::test::write_file(name, c.text);
    int unit = open(name, io::kModeOld), status = -1, line = 0;
    std::string title(40, ' ');
    if (c.geo)
      eximp_geom_own_format(unit, kExchangeResetRead, title, status);
    else
      eximp_nc_own_format(unit, kExchangeResetRead, title, line, status);
    io::file_close_keep(unit);
    EXPECT_EQ(status, kExchangeReadError);
    const std::string words = "Error while reading line No." + io::fmt_string("(I6)", c.line);
    EXPECT_EQ(title, c.beyond ? words + " (line " + std::to_string(c.line) + " of " + name +
                                    " is longer than 1048576 characters)"
                              : words + std::string(6, ' '));
    EXPECT_EQ(model::get_numln(), lines);
    EXPECT_EQ(model::get_numnc(), chains);
  }
}

// Found by the fuzz target: chains whose crossing falls on a vertex already there, read with a
// merge distance of 0 (the window of the file's nodes, 80 m by 12 mm). Each pass laid the
// crossing beside the vertex again, splitting the chain once more, until the work list was
// full (13,000 splits, 90 s): a crossing on a vertex is that vertex.
TEST_F(OwnFormatExchange, ACrossingOnAVertexIsThatVertex) {
  std::string title;
  int line = 0;
  const int status =
      read_nch(quelm::test::read_file(quelm::test::fixture("fuzz/nch_repeated_crossing.NCH")),
               title, line);
  EXPECT_EQ(status, 0) << title;
  EXPECT_GT(model::get_numnc(), 0);
  EXPECT_LT(model::get_numnc(), 20);
  EXPECT_LT(model::get_numnd(), 20);
}

TEST_F(OwnFormatExchange, GeometryLinesAreWrittenAndReadBackWithTheirSharedPoints) {
  model::test::add_line(0.0f, 0.0f, 0.0125f, 0.0f);
  model::test::add_line(0.0125f, 0.0f, 0.0125f, 0.01f);
  model::test::add_line(0.0125f, 0.01f, 0.0f, 0.0f);
  int unit = open("out.GEO", io::kModeNew), status = -1;
  std::string title = "three pieces";
  eximp_geom_own_format(unit, kExchangeWrite, title, status);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(dir.file("out.GEO")),
                                         quelm::test::read_file(quelm::test::fixture("exchange/three.GEO"))),
            "");
  // Read into a model that holds none of them: three lines on three points.
  unit = open("out.GEO", io::kModeOld);
  eximp_geom_own_format(unit, kExchangeResetRead, title, status);
  io::file_close_keep(unit);
  EXPECT_EQ(model::get_numln(), 3);
  EXPECT_EQ(model::get_numpt(), 3);
}

// The lines in um from their smaller end and their arc flag, sorted.
std::vector<std::array<long, 5>> drawn_lines() {
  std::vector<std::array<long, 5>> out;
  const int n = model::get_numln();
  for (int i = 0; i < n; ++i) {
    int key = 0, p = 0, q = 0;
    if (!model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, p, q)) break;
    std::array<float, 2> a{}, b{};
    int kp = std::abs(p), kq = std::abs(q);
    model::read_pnt(model::kByKey, kp, a[0], a[1]);
    model::read_pnt(model::kByKey, kq, b[0], b[1]);
    std::array<long, 2> u = {std::lround(1e6 * a[0]), std::lround(1e6 * a[1])};
    std::array<long, 2> w = {std::lround(1e6 * b[0]), std::lround(1e6 * b[1])};
    if (w < u) std::swap(u, w);
    out.push_back({u[0], u[1], w[0], w[1], p < 0 || q < 0 ? 1L : 0L});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Drawings whose lines meet, written and read back in the window of the geometry menu (200 mm
// square): every line comes back, on one point where lines met and on two where they did not
// (a pull onto points within a share of the window alone lost a short line's far end), an arc
// about the origin (polar co-system) as an arc.
TEST_F(OwnFormatExchange, LinesMeetingAtAPointReadBackOnThatPoint) {
  struct Line {
    float x1, y1, x2, y2;
    bool arc = false;
  };
  struct Case {
    const char* name;
    int coord_system;
    std::vector<Line> drawing;  // mm
    int points;                 // distinct end points
  };
  const std::vector<Case> cases = {
      {"shared start", kCoordCartesian, {{0, 0, 20, 0}, {0, 0, 0, 10}}, 3},
      {"shared end", kCoordCartesian, {{0, 0, 20, 0}, {20, 10, 20, 0}}, 3},
      {"three lines at one point", kCoordCartesian, {{0, 0, 20, 0}, {0, 0, 0, 10}, {10, 10, 0, 0}}, 4},
      {"a triangle", kCoordCartesian, {{0, 0, 12.5f, 0}, {12.5f, 0, 12.5f, 10}, {12.5f, 10, 0, 0}}, 3},
      {"a short line at a long one's end", kCoordCartesian, {{0, 0, 20, 0}, {20, 0, 20.5f, 0}}, 3},
      {"ends 0.1 mm apart", kCoordCartesian, {{0, 0, 20, 0}, {20.1f, 0, 20.1f, 10}}, 4},
      {"an arc and a line", kCoordPolar, {{20, 0, 19.696155f, 3.4729636f, true}, {20, 0, 30, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    control().coord_system = c.coord_system;
    model::del_all_geom_lines();
    for (const Line& l : c.drawing)
      model::test::add_line(1e-3f * l.x1, 1e-3f * l.y1, 1e-3f * l.x2, 1e-3f * l.y2, l.arc);
    const std::vector<std::array<long, 5>> written = drawn_lines();
    int unit = open("meet.GEO", io::kModeNew), status = -1;
    std::string title = c.name;
    eximp_geom_own_format(unit, kExchangeWrite, title, status);
    io::file_close_keep(unit);
    // Another model, which the read replaces.
    model::del_all_geom_lines();
    model::test::add_line(0.05f, 0.05f, 0.06f, 0.05f);
    unit = open("meet.GEO", io::kModeOld);
    eximp_geom_own_format(unit, kExchangeResetRead, title, status);
    io::file_close_keep(unit);
    EXPECT_EQ(drawn_lines(), written);
    EXPECT_EQ(model::get_numpt(), c.points);
  }
}

// Read and add into a model holding the first of two lines that meet: the second joins it on
// its end point, which is not doubled.
TEST_F(OwnFormatExchange, ALineReadBesideItsNeighbourJoinsItsEndPoint) {
  grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
  quelm::test::write_file("two.GEO", "*\n*\n*\nT\n2\n0 0 20 0\n20 0 20 10\n");
  model::test::add_line(0.0f, 0.0f, 0.02f, 0.0f);
  int unit = open("two.GEO", io::kModeOld);
  int status = -1;
  std::string title(40, ' ');
  eximp_geom_own_format(unit, kExchangeReadAdd, title, status);
  io::file_close_keep(unit);
  const std::vector<std::array<long, 5>> expected = {{0, 0, 20000, 0, 0}, {20000, 0, 20000, 10000, 0}};
  EXPECT_EQ(drawn_lines(), expected);
  EXPECT_EQ(model::get_numpt(), 3);
}

// The drawing window is framed on the lines read, the far end of an open polyline (the start of
// no line) inside it too.
TEST_F(OwnFormatExchange, TheWindowFramesEveryEndPointRead) {
  quelm::test::write_file("open.GEO", "*\n*\n*\nT\n2\n10 10 50 10\n50 10 50 90\n");
  int unit = open("open.GEO", io::kModeOld), status = -1;
  std::string title(40, ' ');
  eximp_geom_own_format(unit, kExchangeReadAdd, title, status);
  io::file_close_keep(unit);
  ASSERT_EQ(model::get_numln(), 2);
  const grf::Window& w = grf::view().draw_param.prev_window;
  for (const std::array<float, 2> p : {std::array<float, 2>{0.01f, 0.01f}, {0.05f, 0.01f}, {0.05f, 0.09f}}) {
    EXPECT_TRUE(w[0] < p[0] && p[0] < w[1] && w[2] < p[1] && p[1] < w[3])
        << p[0] << " " << p[1] << " outside " << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
  }
}

// Read into an empty model, a drawing away from the origin is framed with the origin (its
// lower-left corner on it), as every exchange of the CAD menus frames its window.
// A file that runs a table of the model full (the nodes of its chains, the points of its
// lines) is read whole or not at all: the model keeps what it had, the status and the message
// line name the table. Before, the pieces read before the refusal stayed (the node-chain file
// said only " Error during node-chains generation", the geometry file nothing).
TEST_F(OwnFormatExchange, AFileATableHasNoRoomForLeavesTheModelAsItWas) {
  struct Case {
    const char* file;
    const char* refusal;  // its start: the count in use is the store's at the refusal
  };
  const Case cases[] = {
      {"three.NCH", "Model limit reached: nodes (80000 at most, "},
      {"three.GEO", "Model limit reached: geometry points (30500 at most, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset_state();
    const bool chains = std::string(c.file).ends_with("NCH");
    // The first piece finds room for its two ends, the second not for its third point.
    if (chains) {
      model::test::fill_nodes(2);
    } else {
      while (model::get_numpt() < model::kMaxPoints - 2) {
        int key = 0;
        model::nxt_ptkey(key);
        model::writ_pnt(key, -0.5f, -0.9f);
      }
    }
    const int nodes = model::get_numnd(), links = model::get_numnc(),
              points = model::get_numpt(), lines = model::get_numln();
    quelm::test::write_file(c.file,
                            quelm::test::read_file(quelm::test::fixture(
                                std::string("exchange/") + c.file)));
    int unit = open(c.file, io::kModeOld), status = -1, line = 0;
    std::string title(40, ' ');
    testing::internal::CaptureStderr();
    if (chains) eximp_nc_own_format(unit, kExchangeReadAdd, title, line, status);
    else eximp_geom_own_format(unit, kExchangeReadAdd, title, status);
    const std::string said = testing::internal::GetCapturedStderr();
    io::file_close_keep(unit);
    EXPECT_EQ(status, model::kStatusModelLimit);
    EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
    EXPECT_EQ(model::get_numnd(), nodes);
    EXPECT_EQ(model::get_numnc(), links);
    EXPECT_EQ(model::get_numpt(), points);
    EXPECT_EQ(model::get_numln(), lines);
  }
}

TEST_F(OwnFormatExchange, TheWindowOfAnEmptyModelHoldsTheOrigin) {
  struct Case {
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {"far.GEO", "*\n*\n*\nT\n2\n10 10 50 10\n50 10 50 90\n"},
      {"far.NCH", kHeading + "0\n1\n2\n10 10\n50 90\n"},
  };
  for (const Case& c : cases) {
    reset_state();
    quelm::test::write_file(c.file, c.text);
    int unit = open(c.file, io::kModeOld), status = -1, line = 0;
    std::string title(40, ' ');
    if (std::string(c.file).ends_with("GEO")) eximp_geom_own_format(unit, kExchangeReadAdd, title, status);
    else eximp_nc_own_format(unit, kExchangeReadAdd, title, line, status);
    io::file_close_keep(unit);
    const grf::Window& w = grf::view().draw_param.prev_window;
    EXPECT_TRUE(w[0] <= 0.0f && w[2] <= 0.0f) << c.file << ": " << w[0] << " " << w[2];
    EXPECT_TRUE(w[1] > 0.05f && w[3] > 0.09f) << c.file << ": " << w[1] << " " << w[3];
  }
}

TEST_F(OwnFormatExchange, APolarModelStoresALineBetweenEqualRadiiAsAnArc) {
  for (int system : {kCoordPolar, kCoordCartesian}) {
    quelm::test::write_file("arc.GEO", "*\n*\n*\nT\n1\n10 0 0 10\n");
    int unit = open("arc.GEO", io::kModeOld), status = -1;
    std::string title(40, ' ');
    control().coord_system = system;
    eximp_geom_own_format(unit, kExchangeResetRead, title, status);
    io::file_close_keep(unit);
    ASSERT_EQ(model::get_numln(), 1) << system;
    int key = 0, p1 = 0, p2 = 0;
    model::read_lin_sign(model::kFirstRecord, key, p1, p2);
    EXPECT_EQ(p1 < 0, system == kCoordPolar) << system;
  }
}

}  // namespace own_format_exchange_test
}  // namespace quelm::ui
