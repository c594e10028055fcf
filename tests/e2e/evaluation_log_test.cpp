// examples/evaluation.MLO played back on the C-core of `examples/c_core.qsl linear` (linear
// steel, mu_r 1000): the model opened from the file box, FIELD with one solution kept by SAVE,
// then ANALYS: the energy of the whole model, the flux and inductance of the coil, the area of
// the gap and the flux density in it, each written to the journal with a comment. In a linear
// field the energy is half the coil's flux linkage times its current, so psi = 2 W / I and
// L = 2 W / I^2; the gap is 20 mm x 2 mm; the flux density at the gap point is that of
// `induc_xy` on the saved solution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace evaluation_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The numbers of the first line after `marker` (and the lines between) that holds any.
std::vector<double> numbers_after(const std::string& text, const std::string& marker,
                                  int skip_lines) {
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  for (int i = 0; i <= skip_lines; ++i) at = text.find('\n', at) + 1;
  std::string line = text.substr(at, text.find('\n', at) - at);
  for (char& c : line)
    if (c == '\t') c = ' ';
  std::istringstream in(line);
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    try {
      std::size_t used = 0;
      const double d = std::stod(word, &used);
      if (used == word.size()) v.push_back(d);
    } catch (const std::exception&) {
    }
  }
  return v;
}

TEST(EvaluationLog, TheEvaluationMenuOnALinearCCore) {
  ScratchDir dir;
  const ExampleRun made = run_example(dir, "c_core.qsl", {"linear"});
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  EXPECT_EQ(printed(made.log, "Nonlinear passes"), 1.0) << made.log;

  write_file(dir.file("evaluation.MLO"), read_file(kExamples + "evaluation.MLO"));
  const RunResult played = run_quelm({"-b", "evaluation.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ((played.out + played.err).find("Error on line"), std::string::npos) << played.err;
  EXPECT_EQ(played.err.find("not available"), std::string::npos) << played.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("c_core.LTP"))) << "EXIT deletes the list file";
  const std::string journal = read_file(dir.file("c_core_01.LIS"));
  ASSERT_FALSE(journal.empty());
  for (const char* comment : {"energy of the c-core", "flux of the coil", "area of the gap",
                              "induction in the gap"})
    EXPECT_NE(journal.find(comment), std::string::npos) << comment << "\n" << journal;

  const std::vector<double> energy = numbers_after(journal, "Magn. Energy [J/mm]:", -1);
  ASSERT_FALSE(energy.empty()) << journal;
  const double w = energy.back();  // J/mm
  const std::vector<double> flux = numbers_after(journal, "[Vs/mm]", 1);
  ASSERT_GE(flux.size(), 4u) << journal;
  const double inductance = flux[0], psi = flux[1], current = flux[2];
  EXPECT_DOUBLE_EQ(current, 12.0);
  EXPECT_NEAR(psi, 2.0 * w / current, 0.005 * psi);
  EXPECT_NEAR(inductance, 2.0 * w / (current * current), 0.005 * inductance);
  const std::vector<double> area = numbers_after(journal, "Const.*Area", 0);
  ASSERT_EQ(area.size(), 2u) << journal;
  EXPECT_NEAR(area[1], 40.0, 1e-3);
  const std::vector<double> b = numbers_after(journal, "Btotal", 0);
  ASSERT_EQ(b.size(), 6u) << journal;

  const ExampleRun check = run_script(dir, "check.qsl",
                                      "exit_on_error = true\n"
                                      "load_model('c_core')\n"
                                      "global_unit('mm')\n"
                                      "printf('B in the gap %.6e', induc_xy(90, 50))\n");
  ASSERT_EQ(check.result.status, 0) << check.result.err;
  const double b_script = printed(check.log, "B in the gap");
  ASSERT_GT(b_script, 0.1) << check.log;
  EXPECT_NEAR(b[4], b_script, 0.002 * b_script);
}

// The four-pole, twelve-slot template motor of examples/pm_motor.qsl with linear iron, solved at
// no load and saved.
std::string template_motor_script() {
  const std::string example = read_file(kExamples + "pm_motor.qsl");
  const std::size_t from = example.find("-- FE control data");
  const std::string last = "pre_models(\"connect_models\")\n";
  std::string parts = example.substr(from, example.find(last) + last.size() - from);
  for (std::size_t at = parts.find("m.mcvkey_yoke = steel"); at != std::string::npos;
       at = parts.find("m.mcvkey_yoke = steel"))
    parts.replace(at, 21, "m.mcvkey_yoke = 'dummy'");
  // The example's coarse mesh (relative node distance 1).
  return "exit_on_error = true\nnew_model_force('tpm', 'Template motor')\nverbosity = 1\n"
         "local node_distance = 1\n" +
         parts +
         "calc_field_single({maxit = 300, maxcop = 0.05, permode = \"reset\"})\n"
         "save_model('close')\n";
}

// What the script reads at the point P (r 34.196 mm, 44.9 degrees, in the air gap 0.1 degree
// beside the pole axis): the element that holds P, its centre, B at P from the element's node
// potentials through its shape functions (a linear triangle or a bilinear quadrilateral, the
// local coordinates by Newton's method), and induc_xy at P and at the centre.
constexpr const char* kPointCheck = R"(
verbosity = 1
load_model('tpm')
global_unit('mm')
local px, py = pd2c(34.196, 44.9)
local e = get_elem_key(px, py)
local nodes = get_elem_data('ndkeys', e)
local xs, ys, as = {}, {}, {}
for i, k in ipairs(nodes) do
  xs[i], ys[i] = get_node_data('xy', k)
  as[i] = get_node_data('vpot', k)
end
local function shape(xi, eta)
  if #nodes == 3 then return {1 - xi - eta, xi, eta}, {-1, 1, 0}, {-1, 0, 1} end
  local s, t = {-1, 1, 1, -1}, {-1, -1, 1, 1}
  local n, dx, de = {}, {}, {}
  for i = 1, 4 do
    n[i] = (1 + s[i] * xi) * (1 + t[i] * eta) / 4
    dx[i] = s[i] * (1 + t[i] * eta) / 4
    de[i] = t[i] * (1 + s[i] * xi) / 4
  end
  return n, dx, de
end
local function sum(w, v) local r = 0 for i = 1, #w do r = r + w[i] * v[i] end return r end
local xi, eta = 0.3, 0.3
for _ = 1, 30 do
  local n, dx, de = shape(xi, eta)
  local fx, fy = sum(n, xs) - px, sum(n, ys) - py
  local a, b, c, d = sum(dx, xs), sum(de, xs), sum(dx, ys), sum(de, ys)
  local det = a * d - b * c
  xi, eta = xi - (d * fx - b * fy) / det, eta - (-c * fx + a * fy) / det
end
local _, dx, de = shape(xi, eta)
local a, b, c, d = sum(dx, xs) / 1000, sum(dx, ys) / 1000, sum(de, xs) / 1000, sum(de, ys) / 1000
local u, v = sum(dx, as), sum(de, as)
local det = a * d - b * c
local dadx, dady = (d * u - b * v) / det, (-c * u + a * v) / det
printf("Corners %d", #nodes)
printf("Shape B %.8e", math.sqrt(dadx * dadx + dady * dady))
local cx, cy = get_elem_data('xycp', e)
printf("Centre x %.8e", cx)
printf("Centre y %.8e", cy)
printf("Point B %.8e", induc_xy(px, py))
printf("Centre B %.8e", induc_xy(cx, cy))
)";

// ANALYS -> Induction on the template motor at P picked, at the centre of P's element picked,
// and at P typed in the polar coordinates the panel asks for (R [mm], Phi [Deg]). The menu
// gives B at the point itself, from the element's shape functions: at P the independent
// evaluation's value, at the centre the element's value there. `induc_xy` gives the same by
// the same rule: in the first-order quadrilaterals of the air gap B changes by about a per cent
// across one of them, and both roads follow it (induc_xy gave the element's centre value at
// every point of it). The typed point is P.
TEST(EvaluationLog, TheInductionAtAPointIsTheFieldOfItsElementAtThatPoint) {
  ScratchDir dir;
  const ExampleRun made = run_script(dir, "make.qsl", template_motor_script());
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  const ExampleRun check = run_script(dir, "check.qsl", kPointCheck);
  ASSERT_EQ(check.result.status, 0) << check.result.err << check.log;
  ASSERT_EQ(printed(check.log, "Corners"), 4) << "a first-order quadrilateral of the air gap";
  const double shape_b = printed(check.log, "Shape B"), point_b = printed(check.log, "Point B");
  const double centre_b = printed(check.log, "Centre B");
  const double cx = printed(check.log, "Centre x"), cy = printed(check.log, "Centre y");
  ASSERT_GT(shape_b, 0.3) << check.log;
  EXPECT_NEAR(point_b, shape_b, 1e-4 * shape_b) << "induc_xy: the field at the point";

  const double r = 34.196, phi = 44.9 * M_PI / 180.0;
  const double px = r * std::cos(phi), py = r * std::sin(phi);
  auto glocat = [](double x_mm, double y_mm, int key) {
    char line[80];
    std::snprintf(line, sizeof line, "%%%%GLOCAT: %.7f %.7f %d\n", x_mm / 1000.0, y_mm / 1000.0,
                  key);
    return std::string(line);
  };
  const std::string log = "MFMENU  1 22  1 80\n"
                          "  MENUE:  1 <RETURN> \n"
                          "  MENUE:  3 <RETURN> \n"
                          "MFSELSTR  8 20  2 47\n"
                          "  . MENUE:  2 <RETURN> \n"
                          "  MENUE: 15 <RETURN> \n"
                          "  MENUE:  4 <RETURN> \n" +
                          glocat(px, py, -1) + glocat(cx, cy, -1) + glocat(10.0, 10.0, ',') +
                          "MFPOSI    1 18 61 80\n"
                          "  . RADIUS   34.196\n"
                          "  . ANGLE    44.9\n"
                          "  .  <RETURN> \n" +
                          glocat(0.0, 0.0, 46) +
                          "  MENUE: 12 <RETURN> \n"
                          "MFLTEXT 21 22  1 80\n"
                          "  . TEXT   induction in the gap" + std::string(40, ' ') +
                          " <RETURN>    0\n"
                          "  MENUE: 13 <RETURN> \n"
                          "  MENUE: 17 <RETURN> \n"
                          "MFYESNO 21 22  1 80\n"
                          "  . YNCANC        1 <RETURN>    1\n";
  write_file(dir.file("points.MLO"), log);
  const RunResult played = run_quelm({"-b", "points.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ((played.out + played.err).find("LF-Error"), std::string::npos) << played.out;
  const std::string journal = read_file(dir.file("tpm_01.LIS"));
  struct Row {
    const char* what;
    double x, y, b, tolerance;
  };
  const Row rows[] = {{"P picked", px, py, shape_b, 1e-3},
                      {"the element's centre", cx, cy, centre_b, 2e-3},
                      {"P typed as R, Phi", px, py, shape_b, 1e-3}};
  for (int k = 0; k < 3; ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.what);
    const std::vector<double> v = numbers_after(journal, "Btotal", k);
    ASSERT_EQ(v.size(), 6u) << journal;
    EXPECT_NEAR(v[0], row.x, 0.01) << "x [mm]";
    EXPECT_NEAR(v[1], row.y, 0.01) << "y [mm]";
    EXPECT_NEAR(v[4], row.b, row.tolerance * row.b) << "Btotal";
  }
  // Across one quadrilateral of the gap the field changes, and induc_xy with it.
  EXPECT_GT(std::fabs(centre_b - point_b), 0.005 * point_b);
}

// The items of the main menu on the same model: GEOMET, NODCHN, SUPEL, SUBREG, BRANCH and FIELD
// (left by QUIT) and ANALYS (left by RETURN) open their menus; none says it is not available.
TEST(EvaluationLog, TheMainMenuReachesTheFieldAndEvaluationStages) {
  ScratchDir dir;
  std::string make = read_file(kExamples + "c_core.qsl");
  make.erase(make.find("local passes"), make.find("save_model('close')") - make.find("local passes"));
  write_file(dir.file("M330.MC"), read_file(kExamples + "M330.MC"));
  const ExampleRun made = run_script(dir, "make.qsl", make);
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  std::string log =
      "MFMENU  1 22  1 80\n"
      "  MENUE:  1 <RETURN> \n"
      "  MENUE:  3 <RETURN> \n"
      "MFSELSTR  8 20  2 47\n"
      "  . MENUE:  2 <RETURN> \n";
  log += "  MENUE:  3 <RETURN> \n  MENUE: 17 <RETURN> \n";   // GEOMET, left by QUIT
  log += "  MENUE:  4 <RETURN> \n  MENUE: 15 <RETURN> \n";   // NODCHN, left by QUIT
  log += "  MENUE:  5 <RETURN> \n  MENUE: 11 <RETURN> \n";   // SUPEL, left by QUIT
  log += "  MENUE:  8 <RETURN> \n  MENUE: 11 <RETURN> \n";   // SUBREG, left by QUIT
  log += "  MENUE: 11 <RETURN> \n  MENUE: 13 <RETURN> \n";   // BRANCH, left by QUIT
  log += "  MENUE: 14 <RETURN> \n  MENUE:  7 <RETURN> \n";
  log += "  MENUE: 15 <RETURN> \n  MENUE: 13 <RETURN> \n";
  log += "  MENUE: 17 <RETURN> \nMFYESNO 21 22  1 80\n  . YNCANC        1 <RETURN>    1\n";
  write_file(dir.file("stages.MLO"), log);
  const RunResult played = run_quelm({"-b", "stages.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err << log;
  const std::string said = played.out + played.err;
  EXPECT_EQ(said.find("Error on line"), std::string::npos) << said;
  EXPECT_EQ(said.find("is not available"), std::string::npos) << said;
  EXPECT_NE(read_file(dir.file("c_core.PROT")).find("Mesh quality [%]= (Element Ri/Ra < 0.15)"),
            std::string::npos)
      << "the field stage wrote the mesh quality to the protocol";
}

}  // namespace
}  // namespace evaluation_log_test
}  // namespace quelm::test
