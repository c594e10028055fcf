// The steps of the Ld/Lq sweep that follow from its counts: the number of rotor positions and
// its report lines, where the d axis stands at rho = 0, the grid of positions, angles and
// currents, the decomposition of the magnet field into the d and q unit fields, and the ILM
// header. The sweep on a solved machine is in tests/qsl/macros/ldlqide_sweep_physics_test.cpp.
#include "calc/ident/template/ld_lq_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ld_lq_sweep_test {
namespace {

class LdLqSweepSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    io::file_open(dir_.file("report.txt"), io::kFormText, io::kModeNew, unit_);
    ASSERT_GT(unit_, 0);
  }
  void TearDown() override {
    if (unit_ > 0) io::file_close_keep(unit_);
    reset_state();
  }
  // The report written so far (the unit closed).
  std::string report() {
    io::file_close_keep(unit_);
    unit_ = 0;
    return quelm::test::read_file(dir_.file("report.txt"));
  }
  quelm::test::ScratchDir dir_;
  int unit_ = 0;
};

TEST_F(LdLqSweepSteps, RotorPositionsFromTheCountOrTheDensity) {
  struct Case {
    int nrho, n_el, slots;
    float range;
    int want;
    const char* line;  // the report, "" for none
  };
  const std::vector<Case> cases = {
      {5, 360, 12, -1.0f, 5, ""},
      {0, 360, 12, -1.0f, 0, ""},
      {361, 360, 12, -1.0f, 361, ""},
      {400, 360, 12, -1.0f, 361,
       " Die Anzahl der Luferstellungen wurde von          400  auf den Maximalwert         361"
       "  reduziert.\n"},
      // 30 divisions per slot pitch, one position each; the last is the first one's repeat.
      {-1, 360, 12, 1.0f, 30, "Anzahl der Luferwinkel: 30\n"},
      // A negative range (the default) counts as its size.
      {-1, 360, 12, -1.0f, 30, "Anzahl der Luferwinkel: 30\n"},
      {-3, 360, 12, 1.5f, 16, "Anzahl der Luferwinkel: 16\n"},
      {-1, 360, 0, 1.0f, 1, "Anzahl der Luferwinkel:  1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nrho) + " range " + std::to_string(c.range));
    const std::string name = "rc" + std::to_string(&c - cases.data()) + ".txt";
    int unit = 0;
    io::file_open(dir_.file(name), io::kFormText, io::kModeNew, unit);
    EXPECT_EQ(ld_lq_rotor_count(c.nrho, c.n_el, c.slots, c.range, unit), c.want);
    io::file_close_keep(unit);
    EXPECT_EQ(quelm::test::read_file(dir_.file(name)), c.line);
  }
}

// Twelve slots and two pole pairs: a half slot pitch is 30 electrical degrees, a division of
// 360 on the circle 2 electrical degrees.
TEST_F(LdLqSweepSteps, TheDAxisStandsOnSlotToothOrBetween) {
  state().base.machine->num_pol_pair = 2;
  constexpr double kDeg = kPiDouble / 180.0;
  struct Case {
    float centre_deg, axis_deg, phi_d_deg;
    int n_el, nrho;
    bool between, gws;
    float want_deg;
    const char* where;
  };
  const std::vector<Case> cases = {
      {10.0f, 75.0f, 0.0f, 360, 1, false, false, 70.0f, "Bei rho=0: D-Achse auf Stndernut\n"},
      {10.0f, 45.0f, 0.0f, 360, 1, false, false, 40.0f, "Bei rho=0: D-Achse auf Stnderzahn\n"},
      // A quarter slot pitch (15 degrees) towards the winding axis (1-degree divisions).
      {10.0f, 75.0f, 0.0f, 720, 1, true, false, 85.0f,
       "Bei rho=0: D-Achse zwischen Stndernut und Zahn\n"},
      {10.0f, 65.0f, 0.0f, 720, 1, true, false, 55.0f,
       "Bei rho=0: D-Achse zwischen Stndernut und Zahn\n"},
      // Between slot and tooth only for a single position.
      {10.0f, 75.0f, 0.0f, 360, 3, true, false, 70.0f, "Bei rho=0: D-Achse auf Stndernut\n"},
      // Snapped to the divisions about PHI_D.
      {10.0f, 75.0f, 0.6f, 360, 1, false, false, 70.6f, "Bei rho=0: D-Achse auf Stndernut\n"},
      {10.0f, 75.0f, -10.0f, 360, 1, false, false, 70.0f, "Bei rho=0: D-Achse auf Stndernut\n"},
      // The fundamental-wave stator: the d axis of the rotor as it is.
      {10.0f, 75.0f, 33.0f, 360, 1, true, true, 33.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases.data()));
    const std::string name = "r" + std::to_string(&c - cases.data()) + ".txt";
    int unit = 0;
    io::file_open(dir_.file(name), io::kFormText, io::kModeNew, unit);
    const float rho0 =
        ld_lq_rho0(static_cast<float>(c.centre_deg * kDeg), static_cast<float>(c.axis_deg * kDeg),
                   static_cast<float>(c.phi_d_deg * kDeg), 12, c.n_el, c.nrho, c.between, c.gws, unit);
    io::file_close_keep(unit);
    double want = c.want_deg * kDeg;
    if (want < 0.0) want += kTwoPiDouble;
    EXPECT_NEAR(rho0, want, 1e-5);
    char rho0_line[32];
    std::snprintf(rho0_line, sizeof rho0_line, "Rho0 = %6.1f\n\n", rad_to_deg_dbl(rho0));
    EXPECT_EQ(quelm::test::read_file(dir_.file(name)), std::string(c.where) + rho0_line);
  }
}

TEST_F(LdLqSweepSteps, TheGridOfPositionsAnglesAndCurrents) {
  state().base.machine->num_pol_pair = 2;
  const double pitch = kTwoPiDouble / 6.0;  // one slot pitch, electrical
  struct PosCase {
    int nrho;
    float range;
    std::vector<double> want;
  };
  for (const PosCase& c : {PosCase{1, 1.0f, {0.0}},
                           PosCase{0, 1.0f, {}},
                           // a whole pitch: the fourth position is not the first one's repeat
                           PosCase{4, 1.0f, {0.0, pitch / 4, pitch / 2, 3 * pitch / 4}},
                           PosCase{3, 1.5f, {0.0, 0.75 * pitch, 1.5 * pitch}},
                           PosCase{2, -1.0f, {0.0, -pitch / 2}}}) {
    SCOPED_TRACE(c.nrho);
    const std::vector<float> pos = ld_lq_positions(c.nrho, c.range, 12);
    ASSERT_EQ(pos.size(), c.want.size());
    for (std::size_t i = 0; i < pos.size(); ++i) EXPECT_NEAR(pos[i], c.want[i], 1e-6) << i;
  }
  EXPECT_EQ(ld_lq_betas(1, -30.0f, 10.0f), (std::vector<float>{-30.0f}));
  EXPECT_EQ(ld_lq_betas(3, 20.0f, 20.0f), (std::vector<float>{20.0f, 20.0f, 20.0f}));
  EXPECT_EQ(ld_lq_betas(3, -90.0f, 0.0f), (std::vector<float>{-90.0f, -45.0f, 0.0f}));
  EXPECT_EQ(ld_lq_currents(1, 20.0f, false), (std::vector<float>{20.0f}));
  EXPECT_EQ(ld_lq_currents(3, 20.0f, false), (std::vector<float>{0.0f, 10.0f, 20.0f}));
  EXPECT_EQ(ld_lq_currents(3, 20.0f, true), (std::vector<float>{1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(ld_lq_currents(1, 20.0f, true), (std::vector<float>{1.0f}));
}

// The d and q unit fields 90 degrees apart: the magnet fundamental splits into its cosine and
// sine parts, whatever the sign it comes with.
TEST_F(LdLqSweepSteps, TheMagnetFieldSplitsAlongTheUnitFields) {
  struct Case {
    float b_r, phi_r, b_d, phi_d, b_q, phi_q;
    float ie, ieq;
  };
  const float q = kHalfPi;
  const float s = static_cast<float>(std::sqrt(0.5));
  const std::vector<Case> cases = {
      {0.8f, 0.3f, 0.002f, 0.3f, 0.004f, 0.3f + q, 400.0f, 0.0f},  // along d
      {0.8f, 0.3f + kPi, 0.002f, 0.3f, 0.004f, 0.3f + q, 400.0f, 0.0f},  // opposite d
      {0.8f, 0.3f + kPi / 4, 0.002f, 0.3f, 0.004f, 0.3f + q, 400.0f * s, 200.0f * s},
      {0.8f, 0.3f + q, 0.002f, 0.3f, 0.004f, 0.3f + q, 0.0f, 200.0f},  // along q
      {0.8f, 0.3f, 0.0f, 0.3f, 0.0f, 0.3f + q, 0.0f, 0.0f},  // no unit field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases.data()));
    float ie = -1.0f, ieq = -1.0f;
    ld_lq_decompose_excitation(c.b_r, c.phi_r, c.b_d, c.phi_d, c.b_q, c.phi_q, ie, ieq);
    EXPECT_NEAR(ie, c.ie, 1e-3f * 400.0f);
    EXPECT_NEAR(ieq, c.ieq, 1e-3f * 400.0f);
  }
}

TEST_F(LdLqSweepSteps, TheInductanceMatrixHeaderNamesEveryPair) {
  const std::string start = "     I / [A]   rho / []     beta / []   ";
  EXPECT_EQ(ld_lq_ilm_header(1), start + "L_11/[H/mm]   ");
  EXPECT_EQ(ld_lq_ilm_header(2),
            start + "L_11/[H/mm]   L_12/[H/mm]   L_21/[H/mm]   L_22/[H/mm]   ");
  // Ten windings: the one-digit fields of 10 are an asterisk.
  const std::string ten = ld_lq_ilm_header(10);
  EXPECT_NE(ten.find("L_1*/[H/mm]   L_21/"), std::string::npos);
  EXPECT_NE(ten.find("L_**/[H/mm]   "), std::string::npos);
}

}  // namespace
}  // namespace ld_lq_sweep_test
}  // namespace quelm::calc
