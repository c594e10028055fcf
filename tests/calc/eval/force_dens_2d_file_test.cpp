// The two-dimensional Fourier file of the air-gap force density: three positions against the
// gfortran reference; a travelling wave with a pulsation and a standing order, whose kept
// orders, labels, per-unit amplitudes, record and continued lines show the analysis; refusals.
#include "calc/eval/force_dens_2d_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/multi/multi_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace force_dens_2d_file_test {

// Per-position tables as the multi-position run keeps them.
struct Series {
  std::vector<float> x, nmean, tmean;
  std::vector<ForceDensRow> ncos, nsin, tcos, tsin;
  explicit Series(int npos)
      : x(static_cast<std::size_t>(npos)), nmean(x.size()), tmean(x.size()), ncos(x.size()),
        nsin(x.size()), tcos(x.size()), tsin(x.size()) {}
};

class ForceDens2dFile : public ::testing::Test {
 protected:
  void SetUp() override {
    io::file_open(dir.file("out.txt"), io::kFormText, io::kModeNew, unit);
  }
  std::string run(Series& s, int orders, int npos, int slot, float current = 25.0f,
                  int skew_flag = 0, int steps = 0) {
    title = "caller's title";
    write_force_dens_2d(unit, s.x, s.nmean, s.ncos, s.nsin, orders, s.tmean, s.tcos, s.tsin,
                        title, npos, slot, current, skew_flag, steps);
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(dir.file("out.txt"));
  }
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
  MultiCtrl& mc() { return *state().calc.multi_ctrl; }

  quelm::test::ScratchDir dir;
  std::string title;
  int unit = 0;
};

// Three positions ask for no time order: each table is the single entry F(0,0).
TEST_F(ForceDens2dFile, ThreePositionsGiveOnlyTheMeanAgainstTheReference) {
  state().base.machine->skew_angle = 10.0f;
  mc().move_action = 0;
  mc().range_phi = 90.0f;
  Series s(3);
  s.x = {0.0f, 15.0f, 30.0f};
  s.nmean = {2e5f, 4e5f, 3e5f};
  s.tmean = {-1e5f, -2e5f, -1e5f};
  const std::string file = run(s, 2, 3, 2, 25.0f, 1, 4);
  EXPECT_EQ(file, quelm::test::read_file(quelm::test::fixture("forcedens/fofo_three.txt")));
  EXPECT_EQ(title, std::string("Modal Compenents of Force Density [pu]") + std::string(42, ' '));
  // The series are closed on themselves in the caller's arrays.
  EXPECT_EQ(s.nmean[0], 3e5f);
  EXPECT_EQ(s.tmean[0], -1e5f);
  const ForceDens2dTab& r = *state().calc.force_dens;
  EXPECT_EQ(r.sets[1].max_1, 4e5f);
  EXPECT_EQ(r.sets[1].max_2, 2e5f);
  EXPECT_FLOAT_EQ(r.sets[1].normal[0][0], 0.875f);
  EXPECT_FLOAT_EQ(r.sets[1].tangential[0][0], 0.75f);
  EXPECT_EQ(r.sets[0].max_1, 0.0f) << "only the slot given is filled";
  EXPECT_EQ(r.counts, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

// Space orders 1..33 travel once over the positions, order 40 stands still (only its m = 0
// entry: removed), the mean pulsates at time order 3 (kept: its entry at N = 0); time order 2
// holds nothing and leaves the tables between 1 and 3.
TEST_F(ForceDens2dFile, TravellingWaveKeepsItsOrdersWithTheirLabels) {
  const int npos = 41, orders = 50;
  Series s(npos);
  const float a = 1000.0f;
  for (int p = 0; p < npos; ++p) {
    const float t = static_cast<float>(p) / 40.0f;
    s.x[static_cast<std::size_t>(p)] = 90.0f * t;
    s.nmean[static_cast<std::size_t>(p)] = a * std::cos(3.0f * kTwoPi * t);
    for (int n = 1; n <= 33; ++n)
      s.ncos[static_cast<std::size_t>(p)][static_cast<std::size_t>(n - 1)] =
          a * std::cos(kTwoPi * t);
    s.ncos[static_cast<std::size_t>(p)][39] = a;
  }
  s.ncos[0][5] = 123.0f;  // the first position takes the last one's value
  struct Case {
    int action;
    float range;
    int factor;
  };
  for (const Case c : {Case{0, 90.0f, 4}, Case{1, 90.0f, 1}}) {
    SCOPED_TRACE(c.factor);
    mc().move_action = c.action;
    mc().range_phi = c.range;
    if (unit == 0) io::file_open(dir.file("out.txt"), io::kFormText, io::kModeNew, unit);
    const std::vector<std::string> lines = lines_of(run(s, orders, npos, 3));
    unit = 0;
    EXPECT_EQ(s.ncos[0][5], s.ncos[npos - 1][5]);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("Normal Force [pu]:") == std::string::npos) ++at;
    ASSERT_LT(at + 5, lines.size());
    // 34 space orders: 30 labels on the "N = " line, 4 more on the next.
    std::vector<std::string> labels = fields(lines[at + 1]);
    ASSERT_EQ(labels.size(), 2u + 30u);
    const std::vector<std::string> more = fields(lines[at + 2]);
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(labels[2], "0");
    EXPECT_EQ(labels[3], std::to_string(c.factor));
    EXPECT_EQ(labels[4], std::to_string(2 * c.factor));
    EXPECT_EQ(more.back(), std::to_string(33 * c.factor));
    // Time orders 0, 1 and 3 (2 removed), each value line continued on a second line.
    const std::vector<std::string> m0 = fields(lines[at + 3]), m1 = fields(lines[at + 5]),
                                   m3 = fields(lines[at + 7]);
    ASSERT_EQ(m0.size(), 3u + 30u);
    EXPECT_EQ(fields(lines[at + 4]).size(), 4u);
    EXPECT_EQ(m1[2], std::to_string(c.factor));
    EXPECT_EQ(m3[2], std::to_string(3 * c.factor));
    EXPECT_EQ(lines[at + 9].find_first_not_of(' '), std::string::npos) << lines[at + 9];
    // Per unit of the largest density 35 a: 1/35 at (1, n) and at (3, 0), nothing at (0, n).
    EXPECT_NEAR(std::fabs(std::stof(m1[4])), 1.0f / 35.0f, 0.002f);
    EXPECT_NEAR(std::fabs(std::stof(m3[3])), 1.0f / 35.0f, 0.002f);
    EXPECT_EQ(std::stof(m0[4]), 0.0f);
    const ForceDens2dTab& r = *state().calc.force_dens;
    EXPECT_NEAR(r.sets[2].max_1, 35.0f * a, 1.0f);
    EXPECT_EQ(r.counts[0], 48) << "the space orders analysed";
    EXPECT_EQ(r.counts[1], 2) << "the last of the kept time orders 0, 1, 3";
    EXPECT_EQ(r.sets[2].normal_1[33], 33 * c.factor);
    EXPECT_EQ(r.sets[2].normal_2[2], 3 * c.factor);
    // No tangential density: the file ends after its maximum.
    EXPECT_NE(lines.back().find("Max. Tang."), std::string::npos);
  }
}

TEST_F(ForceDens2dFile, RefusalsAndShortRuns) {
  Series s(801);
  for (float& v : s.nmean) v = 1e5f;
  struct Case {
    int npos, slot;
    std::size_t lines;  // 0: nothing written
  };
  for (const Case c : {Case{801, 1, 0}, Case{3, 4, 0}, Case{3, 0, 0}, Case{1, 1, 4}}) {
    SCOPED_TRACE(c.npos * 10 + c.slot);
    if (unit == 0) io::file_open(dir.file("out.txt"), io::kFormText, io::kModeNew, unit);
    EXPECT_EQ(lines_of(run(s, 10, c.npos, c.slot)).size(), c.lines);
    unit = 0;
  }
  EXPECT_EQ(*state().calc.force_dens, ForceDens2dTab{});
  // A density below 1e-6 N/m2 everywhere: the file ends after the skew lines.
  Series weak(5);
  io::file_open(dir.file("out.txt"), io::kFormText, io::kModeNew, unit);
  const std::vector<std::string> lines = lines_of(run(weak, 10, 5, 1));
  EXPECT_NE(lines[lines.size() - 2].find("Skew angle"), std::string::npos);
}

}  // namespace force_dens_2d_file_test
}  // namespace quelm::calc
