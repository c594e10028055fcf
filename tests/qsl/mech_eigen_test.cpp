// The mechanical eigenmodes: the matrix files, the run of pir_solver, the result file and its
// refusals, the frequencies of a free ring and the mass normalisation of an exported mode.
#include "qsl/backends/lua_mech_eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../calc/mech/mech_mesh.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_strength.h"
#include "calc/solver/sparse_store.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "qsl/backends/lua_eigenform.h"
#include "qsl/commands/graphics_commands.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace mech_eigen_test {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class MechEigen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    state().io.model_file->model_name = "rotor";
    state().base.startup->module_file_name = QUELM_BINARY;
  }
  void TearDown() override { reset_state(); }

  // One steel triangle, the first node fixed.
  void one_triangle() {
    const int se = calc::test::add_mech_se({.density = 7850.0f});
    const int a = model::test::add_node(0.0f, 0.0f), b = model::test::add_node(0.1f, 0.0f);
    const int c = model::test::add_node(0.0f, 0.1f);
    model::test::add_element(1, se, {a, b, c});
    model::db().nod_table.bc[static_cast<std::size_t>(a)] = 1;
  }

  // A .evv file for the model of n equations with the given eigenvalues (components 0.5).
  void write_results(int n, const std::vector<double>& lambdas, bool short_file = false) {
    std::ofstream out("./rotor.evv");
    char line[80];
    std::snprintf(line, sizeof line, "%10d%10d\n", n, static_cast<int>(lambdas.size()));
    out << line;
    for (std::size_t j = 0; j < lambdas.size(); ++j) {
      std::snprintf(line, sizeof line, "%10d%15.7E%15.7E\n", static_cast<int>(j + 1), lambdas[j], 0.0);
      out << line;
      const int records = short_file && j + 1 == lambdas.size() ? n - 1 : n;
      for (int i = 1; i <= records; ++i) {
        std::snprintf(line, sizeof line, "%10d%10d%15.7E\n", static_cast<int>(j + 1), i, 0.5);
        out << line;
      }
    }
  }

  quelm::test::ScratchDir dir_;
};

TEST_F(MechEigen, OneTriangleGivesSixEquationsAndTwentyOneEntriesWithTheConstraintsKept) {
  one_triangle();
  std::string message;
  int n = 0, m = 0;
  ASSERT_EQ(write_stiffness_matrix(message, &n, &m), 0) << message;
  EXPECT_EQ(n, 6);
  EXPECT_EQ(m, 21);
  const std::vector<std::string> k = lines_of("./rotor.evs");
  ASSERT_EQ(k.size(), 23u);
  EXPECT_EQ(k[0], "         6");
  EXPECT_EQ(k[1], "        21");
  // Diagonal records first, then the upper triangle row by row, 35 columns each.
  EXPECT_EQ(k[2].substr(0, 20), "         1         1");
  EXPECT_EQ(k[8].substr(0, 20), "         1         2");
  for (const std::string& l : k) EXPECT_TRUE(l.size() == 10 || l.size() == 45) << l;
  ASSERT_EQ(write_mass_matrix(message, &n, &m), 0) << message;
  EXPECT_EQ(n, 6);
  // The first node is free in the files and held again in the model.
  EXPECT_EQ(model::db().nod_table.bc[1], 1);
}

// An entry record: the row and column fields as text, the value as a number.
struct Entry {
  std::string position;
  double value = 0.0;
  bool operator<(const Entry& other) const { return position < other.position; }
};

Entry entry_of(const std::string& line) {
  Entry e;
  e.position = line.substr(0, 20);
  e.value = std::stod(line.substr(20));
  return e;
}

// The files of the triangle against those gfortran writes (tests/fixtures/mech/mech_files.f90):
// the counts and the diagonal in order, then the upper triangle (the rows' order of the
// entries is the store's). The values agree to the rounding of double precision: seven digits
// (a relative 5e-8) would fail.
TEST_F(MechEigen, MatrixFilesOfOneTriangleHoldTheRecordsGfortranWrites) {
  one_triangle();
  std::string message;
  const std::vector<std::string> reference_k = lines_of(quelm::test::fixture("mech/triangle.evs"));
  ASSERT_EQ(reference_k.size(), 23u);
  // In a polar model the node at the origin keeps the x-y frame: its equations have stiffness.
  control().coord_system = kCoordPolar;
  ASSERT_EQ(write_stiffness_matrix(message), 0) << message;
  const Entry polar = entry_of(lines_of("./rotor.evs")[2]);
  EXPECT_EQ(polar.position, "         1         1");
  EXPECT_NEAR(polar.value, entry_of(reference_k[2]).value, 1e-12 * polar.value);
  control().coord_system = kCoordCartesian;
  ASSERT_EQ(write_stiffness_matrix(message), 0) << message;
  ASSERT_EQ(write_mass_matrix(message), 0) << message;
  for (const char* ext : {"evs", "evm"}) {
    const std::vector<std::string> ours = lines_of(std::string("./rotor.") + ext);
    const std::vector<std::string> reference = lines_of(quelm::test::fixture(std::string("mech/triangle.") + ext));
    ASSERT_EQ(ours.size(), reference.size()) << ext;
    ASSERT_EQ(ours.size(), 23u) << ext;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(ours[i], reference[i]) << ext << " line " << i + 1;
    std::vector<Entry> a, b;
    for (std::size_t i = 2; i < ours.size(); ++i) {
      a.push_back(entry_of(ours[i]));
      b.push_back(entry_of(reference[i]));
      EXPECT_EQ(ours[i].size(), reference[i].size()) << ext << " line " << i + 1;
    }
    std::sort(a.begin() + 6, a.end());
    std::sort(b.begin() + 6, b.end());
    double largest = 0.0;
    for (const Entry& e : b) largest = std::max(largest, std::fabs(e.value));
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << ext;
      EXPECT_NEAR(a[i].value, b[i].value, 1e-12 * largest) << ext << " " << a[i].position;
    }
  }
}

TEST_F(MechEigen, RegionWithoutDensityIsRefusedNamingIt) {
  const int se = calc::test::add_mech_se({.density = 0.0f});
  model::test::add_element(1, se,
                           {model::test::add_node(0, 0), model::test::add_node(1, 0),
                            model::test::add_node(0, 1)});
  std::string message;
  EXPECT_EQ(write_mass_matrix(message), kEigenNoDensity);
  EXPECT_EQ(message, "Superelement 1 has no density");
}

TEST_F(MechEigen, SolverMissingInBothPlacesIsReportedAndTheOldResultIsGone) {
  one_triangle();
  write_results(6, {1.0});
  state().base.startup->module_file_name = "/nonexistent/quelm";
  const char* path = std::getenv("PATH");
  const std::string kept_path = path != nullptr ? path : "";
  setenv("PATH", "/nonexistent", 1);
  std::string message;
  const int status = lua_calc_mech_eigenvalue(6, message);
  setenv("PATH", kept_path.c_str(), 1);
  EXPECT_EQ(status, kEigenSolverMissing);
  EXPECT_EQ(message, "Eigenvalue solver not found");
  float f = 0.0f;
  EXPECT_EQ(lua_get_eigenfrequency(1, f, message), kEvvNoResults);
  EXPECT_EQ(message, "No eigenvalue results, execute calculation first");
}

// The count of modes lies between 1 and the equations of the model (six for the triangle):
// any other is refused by name before a file is written or the solver started (a count of
// 1e9 ran the dense solver over minutes, -3 was reported as a solver that is not there).
TEST_F(MechEigen, AModeCountOutsideTheEquationsIsRefusedNamingBoth) {
  one_triangle();
  struct Case {
    int modes;
    const char* message;
  };
  const Case cases[] = {
      {-3, "Number of modes -3 outside 1 to 6, the equations of the mechanical model"},
      {0, "Number of modes 0 outside 1 to 6, the equations of the mechanical model"},
      {7, "Number of modes 7 outside 1 to 6, the equations of the mechanical model"},
      {1000000000, "Number of modes 1000000000 outside 1 to 6, the equations of the mechanical model"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(lua_calc_mech_eigenvalue(c.modes, message), kEigenModesRefused) << c.modes;
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(std::ifstream("./rotor.evs").good()) << c.modes;
  }
  EXPECT_EQ(model::db().nod_table.bc[1], 1);  // the model as it was
  std::string message;
  EXPECT_EQ(lua_calc_mech_eigenvalue(6, message), 0) << message;
  reset_state();
  std::string none;
  EXPECT_EQ(lua_calc_mech_eigenvalue(1, none), kEigenModesRefused);
  EXPECT_EQ(none, "Number of modes 1: the model has no mechanical equations");
}

// Past the 80000 equations of the matrix store the refusal names the equations and the limit.
TEST_F(MechEigen, AModelPastTheEquationLimitIsRefusedNamingBoth) {
  const int se = calc::test::add_mech_se({.density = 7850.0f});
  constexpr int kColumns = 201, kRows = 200;  // 40 200 nodes, 80 400 equations
  std::vector<int> node(static_cast<std::size_t>(kColumns * kRows));
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kColumns; ++i)
      node[static_cast<std::size_t>(j * kColumns + i)] =
          model::test::add_node(0.001f * static_cast<float>(i), 0.001f * static_cast<float>(j));
  const auto at = [&](int i, int j) { return node[static_cast<std::size_t>(j * kColumns + i)]; };
  for (int j = 0; j + 1 < kRows; ++j)
    for (int i = 0; i + 1 < kColumns; ++i)
      model::test::add_element(2, se, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
  std::string message;
  EXPECT_EQ(write_stiffness_matrix(message), kEigenStoreFull);
  EXPECT_EQ(message, "To many elements: 80400 equations, at most 80000");
  EXPECT_EQ(lua_calc_mech_eigenvalue(8, message), kEigenStoreFull);
  EXPECT_EQ(message, "To many elements: 80400 equations, at most 80000");
  EXPECT_EQ(eigen_store_full_text(60000),
            "To many elements: the matrix of 60000 equations needs more than the 400000 entries "
            "of the store");
}

// The picture file of the eigenform plot: written where its folder is, and where it is missing
// the command fails with the writer's reason (it once returned 0 without the file).
TEST_F(MechEigen, AnEigenformPictureThatCannotBeWrittenFailsWithTheReason) {
  one_triangle();
  write_results(6, {4.0 * std::numbers::pi * std::numbers::pi * 100.0});
  qsl_graphics_on();
  std::string message;
  EXPECT_EQ(lua_draw_eigenform(1, "mode.svg", message), 0) << message;
  EXPECT_TRUE(std::ifstream("mode.svg").good());
  EXPECT_NE(lua_draw_eigenform(1, "no_folder/mode.svg", message), 0);
  EXPECT_NE(message.find("no_folder/mode.svg"), std::string::npos) << message;
}

// A mode the result file does not hold is not drawn: the command fails with the reason, and
// the picture file is still written, with the picture shown before.
TEST_F(MechEigen, AnEigenformThatCannotBeDrawnStillWritesThePictureShownBefore) {
  one_triangle();
  write_results(6, {4.0 * std::numbers::pi * std::numbers::pi * 100.0});
  qsl_graphics_on();
  std::remove("before.svg");
  std::string message;
  EXPECT_EQ(lua_draw_eigenform(3, "before.svg", message), kEvvModeTooHigh);
  EXPECT_EQ(message, "Mode greater then stored eigenvalues");
  EXPECT_TRUE(std::ifstream("before.svg").good());
}

TEST_F(MechEigen, ResultFileAnswersItsModesAndRefusesWhatItCannotHold) {
  one_triangle();
  const double four_pi2 = 4.0 * std::numbers::pi * std::numbers::pi;
  struct Case {
    const char* name;
    int n;
    std::vector<double> lambdas;
    bool short_file;
    int mode;
    int status;
    float frequency;
    const char* message;
  };
  const Case cases[] = {
      {"lambda 4 pi^2 100 is 10 Hz", 6, {0.0, four_pi2 * 100.0}, false, 2, 0, 10.0f, ""},
      {"lambda 0 is 0 Hz", 6, {0.0, four_pi2}, false, 1, 0, 0.0f, ""},
      {"negative eigenvalue", 6, {-5.0}, false, 1, kEvvNegative, 0.0f, ""},
      {"mode k + 1", 6, {1.0, 2.0}, false, 3, kEvvModeTooHigh, 0.0f,
       "Mode greater then stored eigenvalues"},
      {"other model", 8, {1.0}, false, 1, kEvvBadFile, 0.0f,
       "Result file ./rotor.evv does not fit the model"},
      {"short file", 6, {1.0, 2.0}, true, 1, kEvvBadFile, 0.0f, "Result file ./rotor.evv is short"},
  };
  for (const Case& c : cases) {
    write_results(c.n, c.lambdas, c.short_file);
    float f = -1.0f;
    std::string message;
    EXPECT_EQ(lua_get_eigenfrequency(c.mode, f, message), c.status) << c.name;
    EXPECT_NEAR(f, c.frequency, 1e-4) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(MechEigen, ExportRefusesAZeroEigenvalueAndAnExistingFile) {
  control().coord_system = kCoordCartesian;
  one_triangle();
  write_results(6, {0.0, 400.0});
  std::string message;
  EXPECT_EQ(export_eigenvectors(0, 1, "mode.txt", message), 2);
  EXPECT_EQ(message, "Eigenvalue negativ, no eigenvector stored");
  ASSERT_EQ(export_eigenvectors(0, 2, "mode.txt", message), 0) << message;
  const std::vector<std::string> lines = lines_of("./mode.txt");
  ASSERT_EQ(lines.size(), 4u);  // the header and one record per node
  EXPECT_EQ(lines[0], "         3         2   20.00000    ");
  EXPECT_EQ(lines[1].substr(0, 10), "         1");
  // The whole file as gfortran writes it (tests/fixtures/mech/mech_files.f90).
  EXPECT_EQ(quelm::test::read_file("./mode.txt"), quelm::test::read_file(quelm::test::fixture("mech/mode.txt")));
  EXPECT_EQ(export_eigenvectors(0, 2, "mode.txt", message), 1);
  EXPECT_EQ(message, "File already exist");
}

// The free ring of mean radius 100 mm and 5 mm thickness, one row of eight-node quadrilaterals.
void free_ring(int cells) {
  const int se = calc::test::add_mech_se({.density = 7850.0f});
  const double a = 0.0975, b = 0.1025;
  std::vector<std::array<int, 3>> nodes(static_cast<std::size_t>(2 * cells));
  for (int j = 0; j < 2 * cells; ++j)
    for (int i = 0; i < 3; ++i) {
      const double r = a + (b - a) * 0.5 * i, phi = std::numbers::pi * j / cells;
      nodes[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = model::test::add_node(
          static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)));
    }
  auto node = [&](int i, int j) {
    return nodes[static_cast<std::size_t>(j % (2 * cells))][static_cast<std::size_t>(i)];
  };
  for (int c = 0; c < cells; ++c) {
    const int j0 = 2 * c, j1 = 2 * c + 1, j2 = 2 * c + 2;
    model::test::add_element(4, se,
                             {node(2, j2), node(1, j2), node(0, j2), node(0, j1), node(0, j0),
                              node(1, j0), node(2, j0), node(2, j1)});
  }
}

// The frequencies (Hz) of modes 1 to 7 of the model after the eigenvalue run.
std::vector<float> first_frequencies() {
  std::string message;
  EXPECT_EQ(lua_calc_mech_eigenvalue(8, message), 0) << message;
  std::vector<float> f(8, 0.0f);
  for (int k = 1; k <= 7; ++k) {
    const int status = lua_get_eigenfrequency(k, f[static_cast<std::size_t>(k)], message);
    EXPECT_TRUE(status == 0 || status == kEvvNegative) << k << " " << message;
  }
  return f;
}

// The three rigid-body modes of the free ring lie at 0 whatever the mesh and whichever way the
// solver takes (densely up to 400 equations, by shift-and-invert beyond): below 1 Hz, where
// matrices of seven digits leave them at tens of hertz. The bending pairs follow, each pair
// one frequency of the symmetric ring.
TEST_F(MechEigen, FreeRingHasItsRigidModesAtZeroOnBothWaysOfTheSolver) {
  control().coord_system = kCoordPolar;
  for (const int cells : {36, 72}) {
    reset_state();
    state().io.model_file->model_name = "rotor";
    state().base.startup->module_file_name = QUELM_BINARY;
    control().coord_system = kCoordPolar;
    free_ring(cells);
    const std::vector<float> f = first_frequencies();
    for (int k = 1; k <= 3; ++k) EXPECT_LT(f[static_cast<std::size_t>(k)], 1.0f) << cells << " mode " << k;
    EXPECT_NEAR(f[4], 318.8, 0.03 * 318.8) << cells;
    EXPECT_NEAR(f[6], 901.7, 0.03 * 901.7) << cells;
    EXPECT_NEAR(f[5], f[4], 1e-4 * f[4]) << cells;
    EXPECT_NEAR(f[7], f[6], 1e-4 * f[6]) << cells;
  }
}

TEST_F(MechEigen, ExportedModeOfTheFreeRingIsMassNormalised) {
  control().coord_system = kCoordPolar;
  free_ring(36);
  std::string message;
  ASSERT_EQ(lua_calc_mech_eigenvalue(8, message), 0) << message;

  // An exported mass-normalised mode: v^T M v = 1.
  ASSERT_EQ(export_eigenvectors(1, 4, "mode4.txt", message), 0) << message;
  calc::MechRecords r;
  calc::calc_node_dir_mech(r);
  ASSERT_EQ(calc::number_equations_mech(r, message), 0);
  calc::SysStoreIt store(calc::kStaticSlots);
  std::vector<double> rhs(static_cast<std::size_t>(r.ndof)), v(rhs.size()), y(rhs.size());
  int next_free = 0;
  calc::init_sys_it(store, rhs, r.ndof, next_free);
  ASSERT_EQ(calc::ele_sys_mass_mech(r, store, next_free), 0);
  const std::vector<std::string> lines = lines_of("./mode4.txt");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(model::get_numnd() + 1));
  const model::NodTable& nt = model::db().nod_table;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    std::istringstream in(lines[l]);
    int key = 0;
    double first = 0.0, second = 0.0;
    in >> key >> first >> second;
    const auto k = static_cast<std::size_t>(key);
    if (nt.sv_pntr[k] == 0) continue;  // the centres of the quadrilaterals are in no element
    v[static_cast<std::size_t>(std::abs(nt.sv_pntr[k]) - 1)] = first;
    v[static_cast<std::size_t>(std::abs(nt.eq_word2[k]) - 1)] = second;
  }
  calc::mtx_vec_mult(store, v, y, r.ndof);
  double s = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) s += v[i] * y[i];
  EXPECT_NEAR(s, 1.0, 1e-5);
}

}  // namespace
}  // namespace mech_eigen_test
}  // namespace quelm::qsl
