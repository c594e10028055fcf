// The parts of the PM machine result pages that stand alone: the power table against its
// gfortran reference, the subtitles of the no-load and load pages, the block commutation, the
// curve offsets of coinciding phase currents and the rectified sum of the winding voltages.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calc/pmchar/page_curves.h"
#include "calc/pmchar/write_power_table.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace pm_page_parts_test {
namespace {

TEST(PmPageParts, PowerTableIsThatOfTheReference) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("power.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  PosResultTables::StepColumns u{}, up{}, ci{}, cp{};
  // Step 1: winding 2's voltage phase lies below its current phase, winding 3's amplitude is
  // negative; step 2 has no voltage.
  const std::array<float, 3> u1{230.0f, 181.25f, -97.5f}, up1{40.0f, 100.0f, 275.0f},
      ci1{14.142135f, 10.0f, 7.5f}, cp1{10.0f, 130.0f, 260.0f};
  for (std::size_t j = 0; j < 3; ++j) {
    u[0][j] = u1[j];
    up[0][j] = up1[j];
    ci[0][j] = ci1[j];
    cp[0][j] = cp1[j];
    ci[1][j] = 5.0f;
    cp[1][j] = 120.0f * static_cast<float>(j);
  }
  const std::array<std::int32_t, 3> keys{1, -2, 3};
  const float cos_phi = write_power_table(unit, {2, 3, keys, 12.5f}, u, up, ci, cp);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  EXPECT_EQ(quelm::test::read_file(dir.file("power.txt")),
            quelm::test::read_file(quelm::test::fixture("pmchar/power_table.txt")));
  // The magnitude replaces the amplitude; cos phi is the last winding's.
  EXPECT_FLOAT_EQ(u[0][2], 97.5f);
  EXPECT_FLOAT_EQ(cos_phi, -1.0f);
}

TEST(PmPageParts, SubtitlesNameSkewStepsAndLoseTheLinearAngleDigit) {
  // The no-load page: sections up to 99, steps above; no length in r-z models.
  EXPECT_EQ(noload_subtitle(2.5f, 5, 100.0f, false, false),
            "Skew-angle: 2.50 [Dgr]; Skew-sections:    5 ;Length: 100  [mm]" + std::string(18, ' '));
  EXPECT_EQ(noload_subtitle(2.5f, 100, 100.0f, false, false).substr(16, 24),
            " [Dgr]; Skew-steps:     ");
  EXPECT_EQ(noload_subtitle(2.5f, 100, 100.0f, true, false).substr(16, 24),
            " [mm] ;Sk-steps:        ");
  EXPECT_EQ(noload_subtitle(2.5f, 5, 100.0f, false, true).substr(43), std::string(37, ' '));
  // The load page: the angle in columns 12-18; a linear machine's text starts on column 18.
  const std::string rotating = load_subtitle(12.34f, 1.5f, 3, 80.0f, false, false);
  EXPECT_EQ(rotating, "Angle I-Up:  12.34[Dgr];Sk-angle: 1.50[Dgr]; Sk-sects:  3  ;Length:  80[mm]     ");
  const std::string linear = load_subtitle(12.34f, 1.5f, 3, 80.0f, true, false);
  EXPECT_EQ(linear.substr(0, 33), "Angle I-Up:  12.3 [mm] ;Sk-angle:");
  EXPECT_EQ(linear.size(), 80u);
  EXPECT_EQ(load_subtitle(12.34f, 1.5f, 3, 80.0f, false, true).substr(57), std::string(23, ' '));
}

TEST(PmPageParts, BlockCommutationKeepsNegatesAndBlanksByTheElectricalAngle) {
  struct Case {
    float phi, expected;
  };
  for (const Case c : {Case{15.0f, 2.0f}, Case{165.0f, 2.0f}, Case{195.0f, -2.0f},
                       Case{345.0f, -2.0f}, Case{10.0f, 0.0f}, Case{180.0f, 0.0f},
                       Case{-10.0f, 0.0f}, Case{370.0f, 0.0f}, Case{-90.0f, -2.0f}, Case{90.0f, 2.0f}})
    EXPECT_EQ(block_commutation(2.0f, c.phi), c.expected) << c.phi;
}

TEST(PmPageParts, CurrentCodeTwentyOffsetsTheCurvesOfCoincidingPhases) {
  const std::array<float, 6> code20{1.008f, 0.992f, 1.0f, 1.008f, 0.992f, 1.0f};
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(current_offset_factor(20, j), code20[static_cast<std::size_t>(j - 1)]) << j;
    EXPECT_EQ(current_offset_factor(1, j), 1.0f) << j;
  }
}

TEST(PmPageParts, RectifierTurnsOnlyValuesBelowMinusAThousandthPositive) {
  EXPECT_EQ(rectified_abs(-0.5f), 0.5f);
  EXPECT_EQ(rectified_abs(-0.0005f), -0.0005f);
  EXPECT_EQ(rectified_abs(0.25f), 0.25f);
  EXPECT_EQ(page_orders(25), 12);
  EXPECT_EQ(page_orders(400), 49);
  EXPECT_EQ(page_orders(2), 0);
}

// The rectified sum of the winding voltages at the inner points: weighted over all windings
// above three, else the first and its neighbour phase; one winding is not added to itself, a
// neighbour past the columns adds nothing, and the ends stay 0.
TEST(PmPageParts, RectifiedSumTakesTheNeighbourPhaseOrAllWindings) {
  using Curve = std::array<float, 4>;
  const std::vector<Curve> volts{{9.0f, -2.0f, 3.0f, 9.0f},
                                 {9.0f, 5.0f, -0.0005f, 9.0f},
                                 {9.0f, -1.0f, -4.0f, 9.0f},
                                 {9.0f, 2.0f, 2.0f, 9.0f}};
  struct Case {
    int columns, windings, neighbour;
    float s2, s3;
  };
  const Case cases[] = {
      {3, 3, 3, 3.0f, 7.0f},
      {3, 3, 2, 7.0f, 2.9995f},
      {1, 1, 1, 2.0f, 3.0f},
      {2, 2, 5, 2.0f, 3.0f},
      {4, 4, 2, 0.375f * 10.0f, 0.375f * (3.0f - 0.0005f + 4.0f + 2.0f)},
      {0, 3, 2, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Curve s;
    s.fill(-7.0f);
    rectified_sum(std::span<const Curve>(volts.data(), static_cast<std::size_t>(c.columns)), 4,
                  c.windings, c.neighbour, s);
    EXPECT_EQ(s[0], 0.0f) << c.columns << c.neighbour;
    EXPECT_FLOAT_EQ(s[1], c.s2) << c.columns << c.neighbour;
    EXPECT_FLOAT_EQ(s[2], c.s3) << c.columns << c.neighbour;
    EXPECT_EQ(s[3], 0.0f) << c.columns << c.neighbour;
  }
}

}  // namespace
}  // namespace pm_page_parts_test
}  // namespace quelm::calc
