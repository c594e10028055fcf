// The own exchange files: the node chains (NCH) and geometry lines (GEO) written as the
// gfortran reference writes them (tests/fixtures/exchange), read back into the model, and the
// files that do not read.
#include "ui/files/own_format_exchange.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "io/files/file_units.h"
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
