// The set-up and the helpers of the frozen-permeability Ld/Lq: length factor, the reference
// lines of the result file, and the imposition of a mechanical air-gap order on the ring.
#include "calc/ident/rotor/ld_lq_frozen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/template/freeze_airgap_field_vp.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/ldlqide_models.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ld_lq_frozen_test {

using namespace ldlqide_test;

TEST(LdLqFrozen, LengthFactorFromPolePairsAndPolesInTheModel) {
  EXPECT_FLOAT_EQ(rotid_length_factor(2, 4), 0.001f);  // a full model
  EXPECT_FLOAT_EQ(rotid_length_factor(3, 2), 0.003f);
  EXPECT_FLOAT_EQ(rotid_length_factor(3, 0), 0.001f);
}

// A three-phase stator of single coil sides at 60 degree steps, four poles in a full model.
LdLqFrozenArgs stator_windings() {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  mp.tot_num_slot = 12;
  LdLqFrozenArgs args;
  for (int k = 0; k < 3; ++k) {
    const int wb = add_winding(10.0f);
    add_coil_side(wb, 0.06f, kPi / 3.0f * static_cast<float>(k), kDirCode8);
    add_coil_side(wb, 0.06f, kPi / 3.0f * static_cast<float>(k) + kHalfPi, kDirCode6);
    args.phase_keys.push_back(wb);
    args.phase_axes.push_back(2.0f * kPi / 3.0f * static_cast<float>(k));
  }
  args.n_gap = 48;
  return args;
}

std::vector<std::string> setup_lines(LdLqFrozenArgs& args, LdLqSetup& setup) {
  quelm::test::ScratchDir dir;
  io::file_open(dir.file("s.res"), io::kFormText, io::kModeNew, args.unit);
  EXPECT_GT(args.unit, 0);
  setup = ld_lq_frozen_setup(args);
  io::file_close_keep(args.unit);
  std::istringstream in(quelm::test::read_file(dir.file("s.res")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LdLqFrozen, MoreThan361PositionsAreCutWithTheirLine) {
  LdLqFrozenArgs args = stator_windings();
  args.n_positions = 400;
  LdLqSetup setup;
  const auto lines = setup_lines(args, setup);
  EXPECT_EQ(args.n_positions, 361);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], "***** LD-LQ-Simulation *****");
  EXPECT_EQ(lines[2], "Anzahl Spulenseiten pro Pol:  0");  // 2 coil sides over 4 poles
  EXPECT_EQ(lines[3].rfind("Bei rho=0\xB0: D-Achse auf Staender", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("Rho0 = ", 0), 0u);
  EXPECT_EQ(lines[6], "Anzahl der Laeuferwinkel:400");
  EXPECT_NE(lines[7].find("Die Anzahl der Laeuferstellungen wurde von "), std::string::npos);
  EXPECT_NE(lines[7].find("400"), std::string::npos);
  EXPECT_NE(lines[7].find(" auf den Maximalwert"), std::string::npos);
  EXPECT_NE(lines[7].find("361"), std::string::npos);
  EXPECT_NE(lines[7].find(" reduziert."), std::string::npos);
  EXPECT_FLOAT_EQ(setup.factor, 0.001f);
}

TEST(LdLqFrozen, OnePositionBetweenSlotAndToothMovesTheReference) {
  LdLqFrozenArgs args = stator_windings();
  args.n_positions = 1;
  args.between_slot_tooth = 1;
  args.n_gap = 0;  // Rho0 not snapped to air-gap divisions
  LdLqSetup with;
  const auto lines = setup_lines(args, with);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Bei rho=0\xB0: D-Achse zwischen Staendernut und Zahn");
  args.between_slot_tooth = 0;
  LdLqSetup without;
  setup_lines(args, without);
  // A quarter slot pitch (electrical: 2 x 30 / 4 degrees).
  const float moved = std::fabs(with.rho0 - without.rho0);  // both in [0, 2 pi)
  EXPECT_NEAR(std::min(moved, kTwoPi - moved), kPi / 12.0f, 1e-5f);
  EXPECT_EQ(with.positions, std::vector<float>{0.0f});
}

TEST(LdLqFrozen, AMechanicalOrderImposedFromItsFluxDensity) {
  // p = 2, ring nodes at r = 0.05 m, mechanical order 4 only with 0.8 T and phase 0: the
  // potential wave A cos(4 theta - pi/2) has B = 4 A / r, so A = 0.8 x 0.05 / 4 = 0.01 (the
  // pole pairs do not enter: the order counts the periods round the circle).
  state().base.machine->num_pol_pair = 2;
  state().base.machine->npols_gen = 4;
  const GapRing g = gap_ring(0.05f / 0.9f, 0.0f, kTwoPi, 24);
  std::vector<float> angles;
  for (int i = 0; i < 24; ++i) angles.push_back(kTwoPi / 24.0f * static_cast<float>(i));
  const std::vector<float> b{0.0f, 0.0f, 0.0f, 0.8f}, psi(4, 0.0f);
  std::vector<std::int32_t> saved;
  EXPECT_EQ(freeze_airgap_harmonics(g.inner, 300, b, psi, angles, RingAngles::Mechanical, saved,
                                    0, kRotidRingNotClosedText),
            4);
  const model::NodTable& t = model::db().nod_table;
  for (std::size_t i = 0; i < g.inner.size(); ++i) {
    const auto u = static_cast<std::size_t>(g.inner[i]);
    EXPECT_NEAR(t.vp_re[u], 0.01f * std::cos(4.0f * angles[i] - kHalfPi), 2e-6f) << i;
    EXPECT_EQ(t.bc[u], kFrozenNodeCode);
  }
}

TEST(LdLqFrozen, AnOpenSectorRingIsReportedInTheIdentificationsWords) {
  state().base.machine->num_pol_pair = 2;
  state().base.machine->npols_gen = 1;
  const GapRing g = gap_ring(0.05f, 0.0f, kHalfPi, 4);
  std::vector<float> angles(g.inner.size(), 0.0f);
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("r.res"), io::kFormText, io::kModeNew, unit);
  const float zero[] = {0.0f};
  std::vector<std::int32_t> saved;
  freeze_airgap_field_vp(g.inner, 1, zero, zero, angles, saved, unit, kRotidRingNotClosedText);
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(dir.file("r.res"));
  EXPECT_NE(text.find("Fehler: Der erste Knoten im Luftspalt ist nicht mit dem letzten aeber die "
                      "Periodizitaet verbunden."),
            std::string::npos)
      << text;
}

}  // namespace ld_lq_frozen_test
}  // namespace quelm::calc
