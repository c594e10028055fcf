// The force-density files of the multi-position runs against their gfortran references: the
// per-position blocks (polar with the index widths up to I5, cartesian with skew) and the
// force-over-position section with its Fourier tables; the Fourier section of a force wave.
#include "calc/eval/force_density_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "io/files/file_units.h"
#include "model/db/model_scans.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace force_density_files_test {

class ForceDensityFiles : public ::testing::Test {
 protected:
  void SetUp() override { open("out.txt"); }
  void open(const std::string& name) {
    file = name;
    io::file_open(dir.file(file), io::kFormText, io::kModeNew, unit);
  }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file(file));
  }
  static std::string reference(const std::string& name) {
    return quelm::test::read_file(quelm::test::fixture("forcedens/" + name));
  }
  // Samples k = 1..n of the polar reference blocks.
  struct Path {
    std::vector<float> x, fn, ft, r, bn, bt;
    explicit Path(int n) {
      for (int k = 1; k <= n; ++k) {
        const auto kf = static_cast<float>(k);
        x.push_back(0.36f * kf);
        fn.push_back(1000.5f + kf);
        ft.push_back(-20.25f * kf);
        r.push_back(0.05f);
        bn.push_back(0.001f * kf);
        bt.push_back(-0.1f);
      }
    }
  };
  MachineParam& machine() { return *state().base.machine; }

  quelm::test::ScratchDir dir;
  std::string file;
  int unit = 0;
};

TEST_F(ForceDensityFiles, PolarBlocksWidenTheIndexAtTenHundredAndThousand) {
  control().coord_system = kCoordPolar;
  const Path a(1000), b(3);
  write_nforce_dens(0.0f, unit, a.x, a.fn, a.ft, a.r, a.bn, a.bt, 12.5f, 30.0f, 1000,
                    " Multiple calculation airgap 1");
  write_nforce_dens(0.1f, unit, b.x, b.fn, b.ft, b.r, b.bn, b.bt, 12.5f, 30.0f, 3,
                    " Multiple calculation airgap 1");
  EXPECT_EQ(written(), reference("nforce_polar.txt"));
}

TEST_F(ForceDensityFiles, PolarBlocksReadBackAsTabSeparatedRows) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  control().coord_system = kCoordPolar;
  const Path a(1000), b(3);
  write_nforce_dens(0.0f, unit, a.x, a.fn, a.ft, a.r, a.bn, a.bt, 12.5f, 30.0f, 1000, " Airgap");
  write_nforce_dens(0.1f, unit, b.x, b.fn, b.ft, b.r, b.bn, b.bt, 12.5f, 30.0f, 3, " Airgap");
  written();
  // The rows that start with their index, as a spreadsheet or csv reader takes them.
  quelm::test::write_file(dir.file("read.py"),
                          "import csv, sys\n"
                          "rows = [r for r in csv.reader(open(sys.argv[1]), delimiter='\\t')\n"
                          "        if r and r[0].strip().isdigit()]\n"
                          "print(len(rows), {len(r) for r in rows}, float(rows[999][1]),\n"
                          "      float(rows[999][2]), float(rows[1000][5]))\n");
  const std::string command = "python3 '" + dir.file("read.py") + "' '" + dir.file(file) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  EXPECT_EQ(pclose(pipe), 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::string(line), "1003 {7} 360.0 2000.5 0.001\n");
}

TEST_F(ForceDensityFiles, CartesianBlocksInMillimetresWithTheSkewHeader) {
  control().coord_system = kCoordCartesian;
  machine().skew_angle = 5.0f;
  machine().nskew = 3;
  std::vector<float> x, fn, ft, bn, bt, none;
  for (int k = 1; k <= 12; ++k) {
    const auto kf = static_cast<float>(k);
    x.push_back(0.001f * kf);
    fn.push_back(-5.5f * kf);
    ft.push_back(7.25f);
    bn.push_back(0.01f * kf);
    bt.push_back(0.5f);
  }
  for (const float position : {0.0f, 0.002f})
    write_nforce_dens(position, unit, x, fn, ft, none, bn, bt, 250.0f, -15.0f, 12,
                      " Multiple calculation additional path");
  EXPECT_EQ(written(), reference("nforce_cartesian.txt"));
}

TEST_F(ForceDensityFiles, ForceOverPositionsWithItsFourierTables) {
  struct Case {
    int coord;
    float skew;
    int steps_flag;
    int npos;
    float step;
    float period;
    float fn, ft, current, max_current;
    const char* title;
    const char* fixture;
  };
  const Case cases[] = {
      // A rotation over one period of 90 degrees: orders times nint(360 / 90).
      {kCoordPolar, 0.0f, 0, 5, 22.5f, 90.0f, 100.0f, -50.0f, 10.0f, 40.0f,
       " Multiple calculation additional path", "poly_polar.txt"},
      // Positions in metres written in mm, the skew line, the index widening at 10.
      {kCoordCartesian, 5.0f, 1, 11, 0.001f, 0.01f, 2.5f, 1.25f, 0.0f, 12.0f,
       " Multiple calculation airgap 1", "poly_cartesian.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    if (unit == 0) open(c.fixture);
    control().coord_system = c.coord;
    machine().skew_angle = c.skew;
    std::vector<float> x, current, fn(2 * kForceColumnPositions), ft(fn.size());
    for (int p = 1; p <= c.npos; ++p) {
      x.push_back(c.step * static_cast<float>(p - 1));
      current.push_back(c.current != 0.0f ? c.current * static_cast<float>(p) : c.max_current);
      // Column 2 of the tables; column 1 holds what must not be read.
      fn[static_cast<std::size_t>(kForceColumnPositions + p - 1)] = c.fn;
      ft[static_cast<std::size_t>(kForceColumnPositions + p - 1)] = c.ft;
      fn[static_cast<std::size_t>(p - 1)] = 9999.0f;
    }
    // Before the last position nothing is written.
    write_force_dens_poly(unit, x, 2, c.npos - 1, fn, ft, current, c.npos, c.title,
                          c.max_current, c.steps_flag, c.period);
    write_force_dens_poly(unit, x, 2, c.npos, fn, ft, current, c.npos, c.title, c.max_current,
                          c.steps_flag, c.period);
    EXPECT_EQ(written(), reference(c.fixture));
  }
}

// A force that swings once over the period shows order 1 (times the order factor) with its
// amplitude; positions past the period are cut off at it (the cut repeats the sample at 90
// degrees, which raises the mean a little).
TEST_F(ForceDensityFiles, FourierTableOfAForceWaveCutAtThePeriod) {
  control().coord_system = kCoordPolar;
  const int npos = 25;  // 0 .. 120 degrees, the period 90
  std::vector<float> x, current(npos, 1.0f), fn(kForceColumnPositions), ft(fn.size());
  for (int p = 1; p <= npos; ++p) {
    const float deg = 5.0f * static_cast<float>(p - 1);
    x.push_back(deg);
    fn[static_cast<std::size_t>(p - 1)] = 10.0f + 3.0f * std::cos(kTwoPi * deg / 90.0f);
    ft[static_cast<std::size_t>(p - 1)] = 1.0f;
  }
  write_force_dens_poly(unit, x, 1, npos, fn, ft, current, npos, "t", 1.0f, 0, 90.0f);
  std::istringstream in(written());
  std::vector<std::string> rows;
  bool normal = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Harm.", 0) == 0) normal = line.find("FN;FY") != std::string::npos;
    if (normal && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 2u) << "order 0 and order 4 only";
  std::istringstream r0(rows[0]), r1(rows[1]);
  int o0 = -1, o1 = -1;
  float a0 = 0, a1 = 0, share = 0, cos_share = 0;
  r0 >> o0 >> a0;
  r1 >> o1 >> a1 >> share >> cos_share;
  EXPECT_EQ(o0, 0);
  EXPECT_NEAR(a0, 10.0f, 0.2f);
  EXPECT_EQ(o1, 4);
  EXPECT_NEAR(a1, 3.0f, 0.1f);
  EXPECT_NEAR(cos_share, 100.0f * 3.0f / 10.0f, 1.5f);
}

// The element-centre field file of a polar model: the file head at position 0, the positions
// in degrees (0.0174533 rad is 1.000000), one row per magnetised element only (MUER 1.050 for
// nu_r 0.952381), the flux density in x-y components whatever the coordinate system.
TEST_F(ForceDensityFiles, ElementCentreFieldFileAgainstTheReference) {
  evals::test::Grid g;
  g.nx = g.ny = 1;
  g.x1 = g.y1 = 0.01;
  const evals::test::GridModel grid = evals::test::make_grid(g);
  evals::test::set_potential([](double x, double y) { return 0.5 * y + 0.2 * x; });
  model::EleTable& et = model::db().ele_table;
  const auto magnet = static_cast<std::size_t>(grid.cell_elements.at({0, 0})[0]);
  et.reluc_1[magnet] = 0.952381f;
  et.mag_1[magnet] = 1.0f;
  et.mag_2[magnet] = 0.0f;
  control().ctrl_word_block.set_integer(model::kWordMagnets, 1);
  control().coord_system = kCoordPolar;
  write_hxhy(0.0f, unit, " Multiple calculation magnets");
  write_hxhy(0.0174533f, unit, " Multiple calculation magnets");
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("hxhy/hxhy_polar.txt")));
}

// Without magnets, or on a unit outside 1 .. 100, nothing is written.
TEST_F(ForceDensityFiles, ElementCentreFieldFileNeedsMagnetsAndAUnit) {
  control().ctrl_word_block.set_integer(model::kWordMagnets, 0);
  write_hxhy(0.0f, unit, "T");
  control().ctrl_word_block.set_integer(model::kWordMagnets, 1);
  write_hxhy(0.0f, 101, "T");
  EXPECT_EQ(written(), "");
}

}  // namespace force_density_files_test
}  // namespace quelm::calc
