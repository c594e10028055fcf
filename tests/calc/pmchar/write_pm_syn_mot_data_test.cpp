// The operating-point file of the PM characteristics: its sections against the gfortran
// reference (tests/fixtures/pmchar/pm_syn_mot_data.f90), the speed step of the list, the list
// of curves that would overrun its 100 rows, and no file for a linear machine.
#include "calc/pmchar/write_pm_syn_mot_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace write_pm_syn_mot_data_test {
namespace {

namespace fs = std::filesystem;

// Stride between curves in the flat arrays: a curve with more than 300 points would spill into the
// rows of the next one.
constexpr std::size_t kRows = 300;

// Room for 16 curves of 300 rows, all zero at first, so a test fills only what it needs. No test
// here sets the torque, which reaches the writer as zeros.
struct Curves {
  // The other arrays are initialised as copies of speed, so speed has to stay the first member
  // declared.
  std::vector<float> speed = std::vector<float>(16 * kRows), angle = speed, id = speed,
                     iq = speed, torque = speed;
  std::vector<int> points = std::vector<int>(16, 0);
  // Curve and point count from 1: at(1, 1) is 0, at(2, 1) is 300 and at(3, 4) is 603.
  std::size_t at(int c, int k) const {
    return static_cast<std::size_t>(c - 1) * kRows + static_cast<std::size_t>(k - 1);
  }
  // The writer takes torque second and angle third, unlike the member order; all five are float
  // vectors, so the compiler would not notice a swap.
  void write(int curves, int steps, float r, int linear = 0) const {
    write_pm_syn_mot_data(speed, torque, angle, id, iq, curves, steps, r, 3.0f, points, linear);
  }
};

class PmSynMotData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "opdata";
    MachineParam& mp = *state().base.machine;
    mp.speed = 3000.0f;
    mp.num_pol_pair = 2;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_windings = 3;
    mc.n_cur = 2;
    mc.n_beta = 3;
    IdentGrid& g = *state().calc.ident_grid;
    // Two currents (5 and 10) by three angles. The six cells differ within ld and within lq, so
    // swapped indices would pick a different value.
    for (int i = 1; i <= 2; ++i) {
      const auto ci = static_cast<std::size_t>(i - 1);
      const float fi = static_cast<float>(i);
      g.currents[ci] = 5.0f * fi;
      g.magnet_flux[ci] = 0.003f * (1.0f - 0.05f * fi);
      for (int j = 1; j <= 3; ++j) {
        const auto cj = static_cast<std::size_t>(j - 1);
        const float fj = static_cast<float>(j);
        g.ld[ci][cj] = 0.00004f + 0.000003f * fi + 0.000002f * fj;
        g.lq[ci][cj] = 0.00007f - 0.000004f * fi + 0.000001f * fj;
      }
    }
    g.angles[0] = 0.0f;
    g.angles[1] = -30.0f;
    g.angles[2] = -60.0f;
  }
  // The operating-point files written, by name, from the section's first line on.
  std::vector<std::string> sections() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".ntib") names.push_back(e.path().string());
    // Directory iteration has no defined order, and the comparison joins the sections by position.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    const std::string first = "[" + std::string(56, '*') + "\n";
    for (const std::string& n : names) {
      const std::string text = quelm::test::read_file(n);
      const std::size_t at = text.find(first);
      // A file without the marker line still counts, as an empty string, so the size checks see
      // every .ntib file.
      out.push_back(at == std::string::npos ? "" : text.substr(at));
    }
    return out;
  }
  quelm::test::ScratchDir dir;
};

TEST_F(PmSynMotData, SectionsMatchTheReference) {
  Curves c;
  // Assigning the list shrinks the vector to 3 entries; the resize brings back 16, with zeros for
  // the unused curves.
  c.points = {8, 6, 4};
  c.points.resize(16, 0);
  const std::vector<std::vector<float>> speeds = {
      {0, 0, 150, 420, 800, 1300, 1800, 2100}, {0, 0, 300, 900, 1600, 2500}, {0, 0, 500, 1234}};
  // For curve 2, point 3: index 302, speed 300, id -3.6, iq 4.4, angle -11.
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= c.points[static_cast<std::size_t>(k - 1)]; ++i) {
      const std::size_t at = c.at(k, i);
      c.speed[at] = speeds[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)];
      c.id[at] = -0.9f * static_cast<float>(i - 1) * static_cast<float>(k);
      c.iq[at] = 10.0f / static_cast<float>(k) - 0.3f * static_cast<float>(i - 1);
      c.angle[at] = -4.5f * static_cast<float>(i - 1) - static_cast<float>(k);
    }
  c.write(3, 10, 0.05f);
  // A rotor with an excitation winding, 2 angle steps, one curve in 5 steps.
  state().calc.multi_ctrl->n_beta = 2;
  model::machine_data().rotor_exc.winding_flag = 1;
  // Points 6 to 8 of this curve and all of curves 2 and 3 keep their old values; only the count 5
  // and the single curve passed below mark them as unused.
  c.points[0] = 5;
  const float second[] = {0, 0, 2000, 4000, 6000};
  for (int i = 1; i <= 5; ++i) c.speed[c.at(1, i)] = second[i - 1];
  for (int i = 1; i <= 5; ++i) {
    c.id[c.at(1, i)] = -0.9f * static_cast<float>(i - 1);
    c.iq[c.at(1, i)] = 10.0f - 0.3f * static_cast<float>(i - 1);
    c.angle[c.at(1, i)] = -4.5f * static_cast<float>(i - 1) - 1.0f;
  }
  c.write(1, 5, 0.125f);
  const std::vector<std::string> got = sections();
  // Must be an ASSERT, since got[0] and got[1] are indexed next.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(quelm::test::file_difference(
                got[0] + got[1],
                quelm::test::read_file(quelm::test::fixture("pmchar/pm_syn_mot_data.txt"))),
            "");
}

TEST_F(PmSynMotData, SpeedStepOfTheList) {
  struct Case {
    float raw, step;
  };
  const Case rounded[] = {{3000, 2500}, {120000, 50000}, {50000, 50000}, {3, 3},
                          {5, 5},       {300, 250},      {99, 50}};
  for (const Case& c : rounded) EXPECT_EQ(pm_op_list_round_step(c.raw), c.step) << c.raw;
  // 0 .. 6000 in 20 steps for 10 curves: 300 -> 250; 24 x 10 rows too many, 500 (12 x 10)
  // too, 1000 (6 x 10) fits.
  EXPECT_EQ(pm_op_list_step(6000.0f, 20, 10), 1000.0f);
  // One curve needs only 24 rows at 250, so the rounded step stands.
  EXPECT_EQ(pm_op_list_step(6000.0f, 20, 1), 250.0f);
}

TEST_F(PmSynMotData, CurvesBeyondTheFirstDoubleTheStepUntilTheyFit) {
  // The first curve ends at 1000 1/min (10 rows at the step 100 for 5 curves), the others run
  // to 6000: at the first curve's step they would need 5 x 60 rows.
  Curves c;
  // Doubling from 100, a step of 200 still needs about 4 x 30 + 5 rows, while 400 needs about 4 x
  // 15 + 3 and fits.
  for (int k = 1; k <= 5; ++k) {
    const float last = k == 1 ? 1000.0f : 6000.0f;
    c.points[static_cast<std::size_t>(k - 1)] = 3;
    c.speed[c.at(k, 1)] = 0.0f;
    c.speed[c.at(k, 2)] = 0.5f * last;
    c.speed[c.at(k, 3)] = last;
    for (int i = 1; i <= 3; ++i) c.iq[c.at(k, i)] = 10.0f;
  }
  c.write(5, 10, 0.1f);
  const std::vector<std::string> got = sections();
  ASSERT_EQ(got.size(), 1u);
  std::istringstream in(got[0]);
  std::string line;
  // Stays -1 if the count line is missing, which then fails the check for more than 0 rows.
  int rows = -1;
  int last_speeds = 0;
  while (std::getline(in, line)) {
    // rfind from position 0 tests for a prefix; that prefix has 17 characters, so the number is
    // read from just after the following one.
    if (line.rfind("Number of values:", 0) == 0) rows = std::stoi(line.substr(18));
    if (line.rfind("     6000.00", 0) == 0) ++last_speeds;
  }
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, 100);
  EXPECT_EQ(last_speeds, 4);  // every long curve reaches its end
}

TEST_F(PmSynMotData, LinearMachineWritesNoFile) {
  Curves c;
  c.points[0] = 3;
  // Indices 1 and 2 are points 2 and 3 of the first curve, giving speeds 0, 1, 2; the last
  // argument of write marks the machine as linear.
  c.speed[1] = 1.0f;
  c.speed[2] = 2.0f;
  c.write(1, 5, 0.1f, 1);
  EXPECT_TRUE(sections().empty());
}

}  // namespace
}  // namespace write_pm_syn_mot_data_test
}  // namespace quelm::calc
