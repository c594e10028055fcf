// The multi-position result file written from tables the test fills: whole files against
// their gfortran reference (a rotation run over 12 positions, a single position without
// movement, the air-gap induction section), then the rows of runs with Fourier tables read
// back by columns.
#include "calc/multirun/multi_result_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/losses/demag_check.h"
#include "calc/multirun/airgap_four_file.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace multi_result_layout_test {
namespace {

class ResultLayout : public ::testing::Test {
 protected:
  void SetUp() override { io::file_open(dir.file("r.txt"), io::kFormText, io::kModeNew, unit); }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file("r.txt"));
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
  }
  MultiCtrl& mc() { return *state().calc.multi_ctrl; }
  PosResultTables& res() { return state().calc.multi_pos->results; }
  MultiWdgTab& wdg() { return *state().calc.multi_wdg; }

  // One winding (key 123, 12.5 turns, 10 A, -30 degrees) and an observed element (key 77);
  // positions k degrees, flux 0.01 s + 0.002 k, current 5 s.
  void rotation_run(int positions, float first_degree) {
    mc().num_move_pos = positions;
    mc().nsteps = 2;
    mc().pos_wdg_count = 2;
    mc().n_beta = 1;
    wdg().key_count = 1;
    wdg().kind[0] = kSrcWinding;
    wdg().keys[0] = 123;
    wdg().turns[0] = 12.5f;
    wdg().amplitude[0] = 10.0f;
    wdg().phases[0] = -30.0f;
    wdg().flux_kind[0] = kSrcWinding;
    wdg().flux_key[0] = 1;
    wdg().flux_kind[1] = kSrcElement;
    wdg().flux_key[1] = 77;
    for (int k = 1; k <= positions; ++k) {
      res().pos_value[static_cast<std::size_t>(k - 1)] =
          (static_cast<float>(k - 1) + first_degree) * 0.017453292f;
      for (int s = 1; s <= 2; ++s) {
        const float fs = static_cast<float>(s), fk = static_cast<float>(k);
        res().flux_grid.ref(k, 1, s, 1) = 0.01f * fs + 0.002f * fk;
        res().flux_grid.ref(k, 2, s, 1) = 0.001f * fk;
        res().curr_grid.ref(k, 1, s, 1) = 5.0f * fs;
        res().pos_wdg_current.ref(k, 1, s, 1) = 5.0f * fs;
        res().force1_grid.ref(k, 1, s, 1) = 100.0f + fk;
        res().force2_grid.ref(k, 1, s, 1) = -50.0f + 0.5f * fk * fs;
        res().pos_torque.ref(k, 1, s, 1) = 2.5f * fs + 0.01f * fk;
      }
    }
    run.speed = 1500.0f;
    run.pole_pairs = 2;
    run.period = 90.0f;
    run.arm_length = 1.0f;
    run.stator_resistance = 0.5f;
    run.run_angle_iup = 20.0f;
  }

  // A fresh run of 12 positions without forces or observed entities, with one magnet of
  // 1.2 T and relative permeability 1.05 and its demagnetisation evaluated once.
  void magnet_run(float limit) {
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(12, 0.0f);
    run.force_calc_flag = 0;
    mc().pos_wdg_count = 0;
    run.demag_switch = 1;
    run.demag_count = 1;
    run.num_magnets = 1;
    run.magnet_br_sq[0] = 1.44f;
    run.magnet_nu = 1.0f / 1.05f;
    run.demag_limit = limit;
  }

  quelm::test::ScratchDir dir;
  int unit = 0;
  ResultFileRun run;
};

TEST_F(ResultLayout, RotationRunStartingAboveZeroIsThatOfTheReference) {
  rotation_run(12, 1.0f);
  file_multi(unit, 1, run);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("results/multi_layout_rot.txt")));
  EXPECT_EQ(run.move_mode, 0);
  EXPECT_NEAR(run.omega_el, 2.0f * 3.1415927f * 1500.0f * 2.0f / 60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(run.run_speed, 1500.0f);
  // The mean torques of both steps went into the first free entries of the record.
  EXPECT_GT(run.torque_mean_tab[0], 2.5f);
  EXPECT_GT(run.torque_mean_tab[1], 5.0f);
  EXPECT_EQ(run.torque_mean_tab[2], 0.0f);
}

TEST_F(ResultLayout, SinglePositionWithoutMovementIsThatOfTheReference) {
  mc().num_move_pos = 1;
  mc().nsteps = 3;
  mc().pos_wdg_count = 2;
  wdg().key_count = 1;
  wdg().kind[0] = kSrcWinding;
  wdg().keys[0] = 4;
  wdg().amplitude[0] = wdg().amplitude[1] = 0.0f;
  wdg().amplitude[2] = 5.0f;  // only the first two amplitudes open the excitation table
  wdg().flux_kind[0] = kSrcWinding;
  wdg().flux_key[0] = 4;
  wdg().flux_kind[1] = kSrcElement;
  wdg().flux_key[1] = 9;
  wdg().flux_kind2[1] = kObsInductionPoint;
  wdg().pt_x[1] = 0.05f;
  res().pos_value[0] = 0.002f;
  res().step_irms[0] = 0.8f;
  for (int s = 1; s <= 3; ++s) {
    res().flux_grid.ref(1, 1, s, 1) = 0.05f * static_cast<float>(s);
    res().pos_ind_b1.ref(1, 2, s, 1) = 0.6f;
    res().pos_ind_b2.ref(1, 2, s, 1) = -0.8f;
    res().pos_mue_r.ref(1, 2, s, 1) = 250.0f * static_cast<float>(s);
  }
  run.move_flag = 0;
  run.speed = 50.0f;
  run.arm_length = 0.1f;
  run.force_calc_flag = 0;
  file_multi(unit, 1, run);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("results/multi_layout_single.txt")));
  EXPECT_EQ(run.move_mode, 3);
  EXPECT_FLOAT_EQ(run.machine_freq, 50.0f);
}

TEST_F(ResultLayout, AirgapSectionIsThatOfTheReferenceAndNeedsTheHarmonics) {
  PositionEvalTables& t = res().eval;
  for (int c = 1; c <= 2; ++c)
    for (int b = 1; b <= 3; ++b)
      for (int slot = 1; slot <= 4; ++slot) {
        const float v = 0.1f * static_cast<float>(slot) + 0.01f * static_cast<float>(c) +
                        0.001f * static_cast<float>(b);
        t.ag_harm_an[PositionEvalTables::ag_cell(slot, c, b)] = v;
        t.ag_harm_bn[PositionEvalTables::ag_cell(slot, c, b)] = -v;
      }
  res().step_irms[1] = 7.5f;
  state().calc.ident_grid->angles[2] = 30.0f;
  file_airgap_four(unit, 2, 3);  // not evaluated: nothing
  t.ag_harm_on = 1;
  file_airgap_four(unit, 2, 3);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("results/airgap_four.txt")));
}

TEST_F(ResultLayout, NothingOnAClosedUnitOrWithoutPositionsAndSteps) {
  rotation_run(12, 1.0f);
  file_multi(0, 1, run);
  EXPECT_EQ(run.omega_el, 0.0f);
  mc().num_move_pos = 0;
  mc().nsteps = 0;
  file_multi(unit, 1, run);
  EXPECT_EQ(written(), "");
}

// A run that moved the current pattern along the coil sides instead of turning the rotor says
// so in its first record (the note cut to its field of 36), before the excitation table.
TEST_F(ResultLayout, AWindingShiftRunIsNotedBeforeTheExcitationTable) {
  rotation_run(12, 1.0f);
  mc().phase_wdg_mode = 1;
  file_multi(unit, 1, run);
  const std::vector<std::string> rows = lines(written());
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], " // Results for Windings Shifting, n");
  EXPECT_EQ(rows[1], "[" + std::string(56, '*') + " ");
  EXPECT_EQ(rows[2], "Winding: Nu-Turns, Current, Angle");
}

// Order counts of the flux tables: 61 positions give 30 orders, 200 give 49; index fields
// grow to three digits; the tab rows of every table have their column count.
TEST_F(ResultLayout, FluxTablesOfRunsFromZeroCarryTheirOrdersAndColumns) {
  struct Case {
    int positions, orders;
  };
  for (const Case c : {Case{61, 30}, Case{200, 49}}) {
    SCOPED_TRACE(c.positions);
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(c.positions, 0.0f);
    // A sine flux of period 90 degrees in the winding.
    for (int k = 1; k <= c.positions; ++k)
      for (int s = 1; s <= 2; ++s)
        res().flux_grid.ref(k, 1, s, 1) =
            0.1f * std::sin(2.0f * 3.1415927f * static_cast<float>(k - 1) / 90.0f);
    file_multi(unit, 1, run);
    const std::vector<std::string> text = lines(written());
    int tables = 0, rows = 0, heads = 0;
    bool three_digits = false, in_table = false;
    for (const std::string& l : text) {
      if (l.rfind("Total No. Harmonics evaluated: ", 0) == 0) {
        if (tables == 0) {
          EXPECT_EQ(std::stoi(fields(l).at(1)), c.orders);
        }
        ++tables;
      }
      const std::vector<std::string> f = fields(l);
      if (l.rfind("F-Path", 0) == 0) {
        heads = 2;  // this line and the unit line
        in_table = true;
      } else if (l.rfind("[", 0) == 0) {
        in_table = false;
      }
      if (heads > 0) {
        --heads;
        continue;
      }
      if (!in_table) continue;
      ASSERT_EQ(f.size(), 7u) << l;
      for (const std::string& item : f) EXPECT_NO_THROW((void)std::stod(item)) << l;
      ++rows;
      if (f[0] == "100 ") three_digits = true;
    }
    // Four flux tables (two entities x two steps); per step the torque, the flux-linkage
    // torque (the currents are not 0) and both forces.
    EXPECT_EQ(tables, 4 + 2 * 4);
    // Flux rows (4 x P) and force rows (2 x P), 7 items each.
    EXPECT_EQ(rows, 6 * c.positions);
    EXPECT_EQ(three_digits, c.positions >= 100);
  }
}


// Per-millimetre labels only for an iron length of exactly 1.0; the current Fourier sections
// only for shapes other than sine and cosine.
TEST_F(ResultLayout, LabelsFollowTheIronLengthAndCurrentTablesTheShape) {
  struct Case {
    float arm_length;
    int shape;
    const char* flux_unit;
    const char* flux_label;
    const char* torque_label;
    const char* force_unit;
    bool current_tables;
  };
  for (const Case c : {Case{1.0f, 2, "\t  [Vs/m \t", "Flux [Vs/mm]", " Torque [Nm/mm]", "[N/mm] ", false},
                       Case{0.1f, 1, "\t  [Vs]  \t", "Flux [Vs] ", " Torque [Nm] ", "[N]    ", true}}) {
    SCOPED_TRACE(c.arm_length);
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(61, 0.0f);
    run.arm_length = c.arm_length;
    run.shape_code = c.shape;
    file_multi(unit, 1, run);
    const std::string text = written();
    EXPECT_NE(text.find(c.flux_unit), std::string::npos);
    EXPECT_NE(text.find(c.flux_label), std::string::npos);
    EXPECT_NE(text.find(c.torque_label), std::string::npos);
    EXPECT_NE(text.find(std::string("\t  ") + c.force_unit + "\t"), std::string::npos);
    EXPECT_EQ(text.find("Current in Winding       1") != std::string::npos, c.current_tables);
  }
}

// A flux of the pole-pair period: the Fourier voltage of the first position is omega times the
// flux amplitude, the slope voltage half a period on is its negative, both about the same.
TEST_F(ResultLayout, VoltagesFromTheSlopeAndFromTheSeriesAgree) {
  rotation_run(91, 0.0f);  // 0 .. 90 degrees
  run.pole_pairs = 4;
  for (int k = 1; k <= 91; ++k)
    for (int s = 1; s <= 2; ++s)
      res().flux_grid.ref(k, 1, s, 1) =
          0.1f * std::sin(2.0f * 3.1415927f * static_cast<float>(k - 1) / 90.0f);
  file_multi(unit, 1, run);
  const std::vector<std::string> text = lines(written());
  const double omega = 2.0 * 3.14159265 * 1500.0 * 4.0 / 60.0;
  std::size_t at = 0;
  while (at < text.size() && text[at].rfind("F-Path \t Displ.", 0) != 0) ++at;
  ASSERT_LT(at + 47, text.size());
  const std::vector<std::string> first = fields(text[at + 2]), middle = fields(text[at + 2 + 45]);
  EXPECT_NEAR(std::stod(first[4]), 0.1 * omega, 0.005 * 0.1 * omega);
  EXPECT_NEAR(std::stod(middle[3]), -0.1 * omega, 0.005 * 0.1 * omega);
  EXPECT_NEAR(std::stod(middle[4]), -0.1 * omega, 0.005 * 0.1 * omega);
  // The resistive drop: 0.5 ohm times 5 A.
  EXPECT_NEAR(std::stod(first[6]) - std::stod(first[4]), 2.5, 1e-4);
}

// The Fourier voltage of a flux table only where the series of the positions is one of the
// movement period (180 degrees: two pole pairs): a window of the period, one of two periods (a
// whole revolution, whose order 2 is the fundamental) and one of half of it (read as the first
// half of the antiperiodic flux) give omega times the derivative of the flux, psi = 0.1 cos(2
// theta), where a window of a sixth of it gives 0 in the column (the resistive drop alone in
// the last) and no Fourier table. A window that runs on past the period (to 195 degrees, as a
// translation takes a position beyond its range) is analysed over the period it covers, and
// the series gives the voltage at every position, also at those past it.
TEST_F(ResultLayout, TheFourierVoltageStandsOnlyWhereTheSeriesIsOneOfThePeriod) {
  struct Case {
    int positions;  // one degree apart from 0
    bool linear;    // a linearly falling flux instead of the cosine
    bool fourier;   // the column holds the Fourier voltage
  } cases[] = {{181, false, true}, {361, false, true}, {91, false, true}, {31, true, false},
               {196, false, true}};
  const double omega = 2.0 * 3.14159265 * 1500.0 * 2.0 / 60.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions);
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(c.positions, 0.0f);
    run.period = 180.0f;
    mc().pos_wdg_count = 1;
    for (int k = 1; k <= c.positions; ++k) {
      const double theta = (k - 1) * 3.14159265 / 180.0;
      for (int s = 1; s <= 2; ++s)
        res().flux_grid.ref(k, 1, s, 1) =
            static_cast<float>(c.linear ? 0.1 - 0.001 * (k - 1) : 0.1 * std::cos(2.0 * theta));
    }
    file_multi(unit, 1, run);
    const std::string all = written();
    const std::vector<std::string> text = lines(all);
    std::size_t at = 0;
    while (at < text.size() && text[at].rfind("F-Path \t Displ.", 0) != 0) ++at;
    ASSERT_LT(at + 1 + c.positions, text.size());
    for (int k = 1; k <= c.positions; ++k) {
      const std::vector<std::string> row = fields(text[at + 1 + static_cast<std::size_t>(k)]);
      ASSERT_EQ(row.size(), 7u) << text[at + 1 + static_cast<std::size_t>(k)];
      const double u_four = std::stod(row[4]), current = std::stod(row[5]);
      if (!c.fourier) {
        EXPECT_EQ(u_four, 0.0) << k;
        EXPECT_NEAR(std::stod(row[6]), 0.5 * current, 1e-4) << k;
        continue;
      }
      // d psi / dt = -0.2 sin(2 theta) dtheta/dt, omega = 2 dtheta/dt.
      const double theta = (k - 1) * 3.14159265 / 180.0;
      EXPECT_NEAR(u_four, -0.1 * omega * std::sin(2.0 * theta), 0.01 * 0.1 * omega) << k;
    }
    EXPECT_EQ(all.find("Voltage of Winding") != std::string::npos, c.fourier);
  }
}

// The torque of a 12-slot machine of two pole pairs repeats after 30 degrees (360 / lcm(12, 4)),
// a sixth of the movement period. A window of that cogging period, or of two of them, gets the
// Fourier table of the torque over the first period: order 12 of a revolution holds the ripple
// of 0.5 Nm/mm, the mean is 2 Nm/mm. A window of 20 degrees is no period of the torque and gets
// none, as before.
TEST_F(ResultLayout, AWindowOfWholeCoggingPeriodsGetsTheTorqueFourierTable) {
  struct Case {
    int positions;  // one degree apart from 0
    bool table;
  } cases[] = {{31, true}, {61, true}, {21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions);
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(c.positions, 0.0f);
    run.period = 180.0f;
    state().base.machine->tot_num_slot = 12;
    for (int k = 1; k <= c.positions; ++k)
      for (int s = 1; s <= 2; ++s)
        res().pos_torque.ref(k, 1, s, 1) = static_cast<float>(
            2.0 + 0.5 * std::cos(2.0 * 3.14159265 * (k - 1) / 30.0));
    file_multi(unit, 1, run);
    const std::vector<std::string> text = lines(written());
    std::size_t at = 0;
    while (at < text.size() && text[at].find(" Torque [Nm/mm]") == std::string::npos) ++at;
    ASSERT_EQ(at < text.size(), c.table);
    if (!c.table) continue;
    ASSERT_LT(at + 3, text.size());
    const std::vector<std::string> mean = fields(text[at + 2]), ripple = fields(text[at + 3]);
    EXPECT_EQ(std::stoi(mean[0]), 0);
    EXPECT_NEAR(std::stod(mean[1]), 2.0, 0.02);
    EXPECT_EQ(std::stoi(ripple[0]), 12);
    EXPECT_NEAR(std::stod(ripple[1]), 0.5, 0.02);
  }
}

// An observation point: per current step one table with the point in polar and Cartesian form,
// the current of winding 1, and the Fourier tables of both components.
TEST_F(ResultLayout, InductionPointGetsATablePerCurrentStep) {
  rotation_run(12, 0.0f);
  mc().pos_wdg_count = 3;
  wdg().flux_kind[2] = kSrcElement;
  wdg().flux_key[2] = 5;
  wdg().flux_kind2[2] = kObsInductionPoint;
  wdg().pt_x[2] = 0.0f;
  wdg().pt_y[2] = 0.04f;
  for (int k = 1; k <= 12; ++k)
    for (int s = 1; s <= 2; ++s) {
      res().pos_ind_b1.ref(k, 3, s, 1) = 0.3f;
      res().pos_ind_b2.ref(k, 3, s, 1) = 0.4f;
      res().pos_mue_r.ref(k, 3, s, 1) = 900.0f;
    }
  file_multi(unit, 1, run);
  const std::string text = written();
  std::size_t from = text.find("Induction observed: ");
  ASSERT_NE(from, std::string::npos);
  int blocks = 0;
  for (std::size_t p = from; (p = text.find("Induction observed: ", p)) != std::string::npos; ++p)
    ++blocks;
  EXPECT_EQ(blocks, 2);
  EXPECT_NE(text.find("Position r[mm], phi  \t    40.000\t    90.000"), std::string::npos);
  EXPECT_NE(text.find(" Position x, y [mm]: \t     0.000\t    40.000"), std::string::npos);
  EXPECT_NE(text.find("Induction Br[T] Peak"), std::string::npos);
  EXPECT_NE(text.find("Induction Bph[T]Peak"), std::string::npos);
  const std::vector<std::string> all = lines(text.substr(from));
  // Heading, units, area and the two position lines before the first row.
  const std::vector<std::string> row = fields(all.at(6));
  ASSERT_EQ(row.size(), 7u) << all.at(6);
  EXPECT_NEAR(std::stod(row[4]), 0.5, 1e-4);     // |B|
  EXPECT_NEAR(std::stod(row[6]), 5.0, 1e-4);     // current of winding 1, step 1
  // The point is no flux entity: four flux tables, not six.
  int flux_tables = 0;
  for (std::size_t p = 0; (p = text.find("Flux observed: ", p)) != std::string::npos; ++p)
    ++flux_tables;
  EXPECT_EQ(flux_tables, 4);
}

// The magnet section: Hc from the remanence and the reluctivity; with a limit every position
// gets a line, without one only the strongest, then the area record.
TEST_F(ResultLayout, MagnetSectionListsTheDemagnetisation) {
  struct Case {
    float limit;
    int lines;
    const char* closing;
  };
  for (const Case c : {Case{5.0f, 12 * 2, nullptr}, Case{0.0f, 2, "No area with H > Hx"}}) {
    SCOPED_TRACE(c.limit);
    magnet_run(c.limit);
    ASSERT_EQ(demag(12, 2, 1, 1, kDemagClasses), 0);
    DemagArrays& d = *state().calc.demag;
    for (int k = 1; k <= 12; ++k)
      for (int s = 1; s <= 2; ++s) {
        d.entmagn_h.at(k, s, 1, 1, 1) = k == 7 ? -400.0f : -100.0f;
        d.av_entmag_h.at(k, s, 1, 1, 1) = -50.0f;
      }
    run.magnet_area[0] = 2.0e-4f;
    file_multi(unit, 1, run);
    const std::string text = written();
    EXPECT_NE(text.find("Co. Force Hc (B=0) [kA/m]:              \t  -909.457"), std::string::npos);
    EXPECT_NE(text.find("Total magnet area [mm**2]               \t   200.000"), std::string::npos);
    const std::vector<std::string> all = lines(text.substr(text.find("Situation of max. Demagnetization:")));
    int rows = 0;
    for (std::size_t i = 1; i < all.size() && fields(all[i]).size() == 5; ++i) ++rows;
    EXPECT_EQ(rows, c.lines);
    if (c.limit == 0.0f) {
      EXPECT_EQ(fields(all[1]).at(2), "   400.00");  // the strongest position, 7 (6 degrees)
      EXPECT_EQ(fields(all[1]).at(0), "  6.00");
    }
    if (c.closing != nullptr) {
      EXPECT_NE(text.find(c.closing), std::string::npos);
    }
    EXPECT_FLOAT_EQ(run.demag_cells[0], c.limit > 0.0f ? 100.0f : 400.0f);
  }
}

// The excitation table lists every source of the run, also beyond the 50 whose fluxes the
// tables hold; a key of three digits overflows its two columns.
TEST_F(ResultLayout, TheExcitationTableListsEverySource) {
  struct Case {
    int sources;
  };
  for (const Case c : {Case{3}, Case{60}}) {
    SCOPED_TRACE(c.sources);
    reset_state();
    run = ResultFileRun{};
    SetUp();
    rotation_run(12, 0.0f);
    run.exc_kind = 1;
    wdg().key_count = c.sources;
    for (int i = 1; i < c.sources; ++i) {
      const auto at = static_cast<std::size_t>(i);
      wdg().kind[at] = kSrcWinding;
      wdg().keys[at] = 100 + i;
      wdg().amplitude[at] = 1.0f;
    }
    file_multi(unit, 1, run);
    const std::string text = written();
    int rows = 0;
    for (std::size_t p = 0; (p = text.find("Wire & current type", p)) != std::string::npos; ++p)
      ++rows;
    EXPECT_EQ(rows, c.sources);
    EXPECT_NE(text.find("Winding   Key:\t**\tNu-Turns:"), std::string::npos);
  }
}

// Three windings over several current angles: the column titles of the demagnetisation table
// in two records (the share on its own), the units, an empty record and one of a tab.
TEST_F(ResultLayout, TheAngleLayoutOfTheDemagnetisationTableHeadsItsColumnsInItsRecords) {
  struct Case {
    float limit;
    const char* first;
    const char* share;
  };
  for (const Case c : {Case{5.0f, "    Displ.  ", "% area demagnetized  "},
                       Case{0.0f, "   Displ.   ", "% area H > Hx"}}) {
    SCOPED_TRACE(c.limit);
    magnet_run(c.limit);
    mc().n_beta = 2;
    wdg().key_count = 3;
    ASSERT_EQ(demag(12, 2, 2, 1, kDemagClasses), 0);
    run.beta_layout = 1;
    file_multi(unit, 1, run);
    const std::string text = written();
    const std::vector<std::string> all = lines(text.substr(text.find("Demagnetisation:")));
    ASSERT_GE(all.size(), 7u);
    EXPECT_EQ(all[1], std::string(c.first) + "\t  Wdg.-Curr \t Angle Beta \t   H max    \t    H av    \t");
    EXPECT_EQ(all[2], std::string(c.share) + "\t");
    EXPECT_EQ(all[3], "   [Degr]   \t      [A]   \t   [Degr]   \t   [kA/m]   \t   [kA/m]   \t" +
                          std::string(12, ' ') + "\t");
    EXPECT_EQ(all[4], "");
    EXPECT_EQ(all[5], "\t");
    EXPECT_EQ(all[6], " ");
  }
}

}  // namespace
}  // namespace multi_result_layout_test
}  // namespace quelm::calc
