// The rotor identification's tables: their layout, the result table, and the folds and
// definitions made in place.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_l_definitions.h"
#include "calc/ident/rotor/rotid_ldlq_table.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/l_definitions.h"
#include "calc/ident/template/load_tables.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_tables_test {

// A newline at the end of the text adds no empty line, and an empty text gives an empty list.
std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Pins the flat layout: 37 angles to a current and 37 x 101 = 3737 points to an order, so orders 1
// and 3 lie 7474 apart. at() counts angle, current and order from 1. The corner at(37, 101, 20)
// has to read 0 in a state nobody has filled.
TEST(RotidState, AngleRunsFastestThenCurrentThenOrder) {
  EXPECT_EQ(RotidState::at(1, 1, 3) - RotidState::at(1, 1, 1), 7474u);
  EXPECT_EQ(RotidState::at(2, 1), RotidState::at(1, 1) + 1);
  EXPECT_EQ(RotidState::at(1, 2), RotidState::at(1, 1) + 37);
  const RotidState& r = rotid();
  EXPECT_EQ(r.n_orders, 0);
  EXPECT_EQ(r.Lhx.size(), kRotidTable3);
  EXPECT_EQ(r.Lhx[RotidState::at(37, 101, 20)], 0.0f);
  EXPECT_EQ(r.Lx[RotidState::at(37, 101)], 0.0f);
}

// Two orders, three currents, one beta step at 90 degrees, distinct values per point.
void fill_tables() {
  RotidState& r = rotid();
  r.n_orders = 2;
  r.nu_order[0] = 2;
  r.nu_order[1] = 6;
  for (int j = 1; j <= 3; ++j) {
    // The list counts from 0 and at() from 1, hence j - 1 here beside at(1, j) below; the currents
    // become 10, 20 and 30.
    r.cur_list[static_cast<std::size_t>(j - 1)] = 10.0f * static_cast<float>(j);
    const std::size_t x = RotidState::at(1, j);
    r.Ld[x] = 3e-6f * static_cast<float>(j);
    r.Lq[x] = 4e-6f;
    r.Bp[x] = 0.8f;
    for (int h = 1; h <= 2; ++h) {
      const std::size_t y = RotidState::at(1, j, h);
      r.Lhd[y] = 1e-6f * static_cast<float>(h);
      r.Lhq[y] = 2e-6f;
      r.Ie[y] = 50.0f;
    }
  }
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 1;
  mc.first_beta = mc.last_beta = 90.0f;
}

TEST(RotidResultTable, WithoutLengthPerMetreThousandAndNoCoupledTorque) {
  fill_tables();
  MachineParam& mp = *state().base.machine;
  // A length of 0 makes the table give its values per metre, by the factor 1000 from mm, and leave
  // out the "l = " entry.
  mp.arm_length = 0.0f;
  mp.num_pol_pair = 2;
  mp.speed = 1500.0f;
  mp.num_par_wdgs = 1;
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("t.res"), io::kFormText, io::kModeNew, unit);
  write_ld_lq_results_t(3, 3, unit);
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(dir.file("t.res"));
  const auto lines = lines_of(text);
  EXPECT_EQ(text.find("l = "), std::string::npos);
  // The degree sign is expected as the single byte 0xB0, not as a two-byte UTF-8 sequence.
  EXPECT_NE(text.find("Schraegung:      0.0\xB0"), std::string::npos) << text;
  EXPECT_NE(text.find("Beta =   90.0\xB0"), std::string::npos) << text;
  // Three current rows, six order rows (current first, then order slot).
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind("  NU ", 0) != 0) ++at;
  // The rows up to at + 6 are read below without a further check. Each current has two rows:
  // current 1 at + 1 and + 2, current 3 at + 5 and + 6.
  ASSERT_LT(at + 6, lines.size());
  EXPECT_EQ(lines[at + 1].substr(0, 4), "   2");
  EXPECT_EQ(lines[at + 2].substr(0, 4), "   6");
  EXPECT_EQ(lines[at + 5].substr(0, 4), "   2");
  EXPECT_EQ(lines[at + 6].substr(0, 4), "   6");
  // The voltage block of the first current: per metre, c = 1000; Tc uses l = 0.
  std::size_t v = at;
  while (v < lines.size() && lines[v].rfind("  Up [V/m]rms U1 [V/m]rms U1 [V/m]rms  M [Nm]", 0) != 0)
    ++v;
  ASSERT_LT(v + 1, lines.size()) << text;
  std::istringstream row(lines[v + 1]);
  // tc starts at -1 because an extraction that finds the row already at its end leaves the
  // variable alone: a missing fifth column then fails the comparison with 0.
  double up = 0, u1 = 0, u1c = 0, t = 0, tc = -1;
  row >> up >> u1 >> u1c >> t >> tc;
  const double omega = 2.0 * 3.14159265 * 2.0 * 25.0;
  // The flux of the first order slot is Lhd x Ie = 1e-6 x 50. Times omega = 314.16 1/s, over
  // sqrt(2) for the rms value and times 1000 for a metre, it gives 11.107 V/m.
  EXPECT_NEAR(up, 50.0 * omega / std::sqrt(2.0) * 1e-6 * 1000.0, 1e-3 * up);
  // At 90 degrees there is no q current: the torque without couplings is 0 too.
  EXPECT_NEAR(t, 0.0, 1e-6);
  EXPECT_EQ(tc, 0.0);
}

// Gives both folds the same input and uses remove_mutual_ind as the reference for
// subtract_mutual_t. LoadTables::at takes no order, so one order is the case in which the two can
// be compared point by point.
TEST(RotidDefinitions, OneOrderFoldsAsTheLoadTablesDo) {
  fill_tables();
  RotidState& r = rotid();
  r.n_orders = 1;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 2;
  mc.first_beta = 0.0f;
  mc.last_beta = 45.0f;
  LoadTables t;
  t.resize(2, 3);
  t.first_beta = 0.0f;
  t.last_beta = 45.0f;
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 3; ++j) {
      const std::size_t x = RotidState::at(k, j), y = RotidState::at(k, j, 1);
      r.Ld[x] = 3e-6f + 1e-7f * static_cast<float>(k);
      r.Lq[x] = 4e-6f;
      r.M[x] = 2e-7f;
      r.Lhd[y] = 1e-6f;
      r.Lhq[y] = 2e-6f;
      r.Mh[y] = 1e-7f * static_cast<float>(j);
      r.Ie[y] = 50.0f;
      r.Ieq[y] = 3.0f;
      const std::size_t z = LoadTables::at(k, j);
      t.ld[z] = r.Ld[x];
      t.lq[z] = r.Lq[x];
      t.m[z] = r.M[x];
      t.lhd[z] = r.Lhd[y];
      t.lhq[z] = r.Lhq[y];
      t.mh[z] = r.Mh[y];
      t.ie[z] = r.Ie[y];
      t.ieq[z] = r.Ieq[y];
    }
  }
  r.cur_list[0] = 0.0f;  // the first current 0 takes the second's parts
  // Copied after the first current was set to 0; copied earlier, the two folds would start from
  // different currents.
  for (int j = 1; j <= 3; ++j) t.currents[static_cast<std::size_t>(j - 1)] = r.cur_list[static_cast<std::size_t>(j - 1)];
  remove_mutual_ind(t);
  subtract_mutual_t(3);
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 3; ++j) {
      const std::size_t x = RotidState::at(k, j), y = RotidState::at(k, j, 1);
      const std::size_t z = LoadTables::at(k, j);
      // Compared without a tolerance: the two folds have to arrive at the same float, not merely
      // at a close one.
      EXPECT_EQ(r.Ld[x], t.ld[z]);
      EXPECT_EQ(r.Lq[x], t.lq[z]);
      EXPECT_EQ(r.Lhd[y], t.lhd[z]);
      EXPECT_EQ(r.Lhq[y], t.lhq[z]);
      EXPECT_EQ(r.M[x], 0.0f);
      EXPECT_EQ(r.Mh[y], 0.0f);
      EXPECT_EQ(r.Ieq[y], 0.0f);
    }
  }
}

TEST(RotidDefinitions, TwoOrdersFoldEveryOrdersCouplingAndClearThem) {
  fill_tables();
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.first_beta = mc.last_beta = 45.0f;  // off the axes: the couplings go into the leakage
  RotidState& r = rotid();
  for (int h = 1; h <= 2; ++h) {
    // Slot 1 gets 1e-7 and slot 2 gets 2e-7, so a slot left out or taken twice shows in the
    // leakage checked at the end.
    r.Mh[RotidState::at(1, 2, h)] = 1e-7f * static_cast<float>(h);
    r.Ieq[RotidState::at(1, 2, h)] = 1.0f;
  }
  const std::size_t x = RotidState::at(1, 2);
  // Taken before the fold, which changes the tables in place. Lq is 4e-6 and the two slots hold
  // 2e-6 each, so the leakage starts at about 0 and should end at -3e-7.
  const double leak_before = static_cast<double>(r.Lq[x]) - 2.0 * 2e-6;
  subtract_mutual_t(3);
  double main = 0.0;
  for (int h = 1; h <= 2; ++h) {
    EXPECT_EQ(r.Mh[RotidState::at(1, 2, h)], 0.0f);
    EXPECT_EQ(r.Ieq[RotidState::at(1, 2, h)], 0.0f);
    // Summed from the tables after the fold, so that whatever it moved into the main parts is
    // taken out of Lq again below.
    main += r.Lhq[RotidState::at(1, 2, h)];
  }
  EXPECT_EQ(r.M[x], 0.0f);
  // The q leakage takes X id / iq of each slot: X = M - Mh (slot 1, M = 0), -Mh (slot 2);
  // id / iq = 1 at 45 degrees.
  EXPECT_NEAR(r.Lq[x] - main, leak_before - 1e-7 - 2e-7, 1e-11);
}

// Beta steps, then the beta step whose magnet flux every step takes under definition 3 (0 for
// none: the message and status 1).
TEST(RotidDefinitions, DefinitionThreeFindsTheStepAtZeroOrAHundredAndEighty) {
  // The steps divide the range evenly: three from -40 to 40 are -40, 0, 40 and three from 170 to
  // 190 are 170, 180, 190, so step 2 is the reference in both. The single 30 and the steps 30, 50,
  // 70 meet neither 0 nor 180.
  struct Case {
    float first, last;
    int steps;
    int reference;
  } cases[] = {{-40.0f, 40.0f, 3, 2}, {170.0f, 190.0f, 3, 2}, {30.0f, 30.0f, 1, 0},
               {30.0f, 70.0f, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // The references below are fetched after the reset, so that none of them belongs to the state
    // of the case before.
    reset_state();
    RotidState& r = rotid();
    r.n_orders = 1;
    r.cur_list[0] = 10.0f;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = c.steps;
    mc.first_beta = c.first;
    mc.last_beta = c.last;
    for (int k = 1; k <= c.steps; ++k) {
      const std::size_t x = RotidState::at(k, 1), y = RotidState::at(k, 1, 1);
      r.Ld[x] = 3e-6f;
      r.Lq[x] = 4e-6f;
      r.Lhd[y] = 1e-6f;
      r.Ie[y] = 10.0f * static_cast<float>(k);  // a magnet flux of its own per step
    }
    const int status = redefine_ld_t(3, 1);
    if (c.reference == 0) {
      EXPECT_EQ(status, 1);
      // Without a reference step the excitation of step 1 must still be the 10 it was filled with.
      EXPECT_EQ(r.Ie[RotidState::at(1, 1, 1)], 10.0f);
      continue;
    }
    EXPECT_EQ(status, 0);
    const double psi0 = 1e-6 * 10.0 * c.reference;
    for (int k = 1; k <= c.steps; ++k) {
      const std::size_t y = RotidState::at(k, 1, 1);
      // The flux is checked as a product, which leaves open which factor was changed. The steps
      // began at 1e-5, 2e-5 and 3e-5; with step 2 as reference each has to end at 2e-5.
      EXPECT_NEAR(r.Lhd[y] * r.Ie[y], psi0, 1e-6 * psi0) << "step " << k;
    }
  }
}

}  // namespace rotid_tables_test
}  // namespace quelm::calc
