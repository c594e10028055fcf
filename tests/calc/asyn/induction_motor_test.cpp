// The induction-machine calculation on a small 4-pole machine: a solid rotor with a conducting
// sleeve, 12 open stator slots with a three-phase winding fed by a voltage system. Torque over
// slip, rotor losses, the slip list, the refusals and the result file.
#include "calc/asyn/induction_motor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/ac_models.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/field_models.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "induction_machine.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace induction_motor_test {
namespace {

calc::AsynMotorParams params(float s1, float s2, float s3) {
  // U 50 V open connection at 50 Hz, R 0.2, X 0.2, L = L_eff = 100 mm, 3 phases, p = 2, full
  // model, one parallel winding, rotating.
  return {50.0f, 0.0f, 50.0f, 0.2f, 0.2f, 100.0f, 100.0f, 3.0f, 2.0f, 4.0f, 1.0f, s1, s2, s3, 0.0f};
}

struct MotorRun {
  int status = -1;
  std::vector<calc::AsynSlipResult> results;
  std::string asm_file;  // the result file written, empty when none
  const test::AcMessages* messages = nullptr;
};

// The machine solved linearly, its result files going to `dir`; the winding keys.
std::vector<int> linear_machine(const quelm::test::ScratchDir& dir, float sigma, int batch) {
  const std::vector<int> wb = test::build_induction_machine(sigma);
  control().nonlin_flag = 0;
  control().batch_mode = batch;
  state().calc.fe_contr->num_nonl_it = 1.0f;
  state().calc.solver->maxit = 1;
  std::string in, out = dir.path().string();
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  return wb;
}

// `adjust` changes the machine's windings before the run.
MotorRun run(float s1, float s2, float s3, float sigma = 3e7f, double radius = test::kImGapPath,
             const std::function<void(const std::vector<int>&)>& adjust = {}) {
  reset_state();
  const test::AcMessages& shown = test::install_ac_messages();
  quelm::test::ScratchDir dir;
  const std::vector<int> wb = linear_machine(dir, sigma, 1);
  if (adjust) adjust(wb);
  MotorRun r;
  r.messages = &shown;
  r.status = calc::induction_motor(params(s1, s2, s3), test::write_voltage_file(dir.file("im_4p.poc"), wb), static_cast<float>(radius));
  r.results = state().calc.asyn->results;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().extension() == ".ASM") r.asm_file = quelm::test::read_file(e.path().string());
  }
  return r;
}

TEST(InductionMotor, SlipListSkipsRepeatedSlips) {
  EXPECT_EQ(calc::asyn_slips(0.02f, 0.02f, 0.05f), (std::vector<float>{0.02f, 0.05f}));
  EXPECT_EQ(calc::asyn_slips(0.02f, 0.04f, 0.02f), (std::vector<float>{0.02f, 0.04f}));
  EXPECT_EQ(calc::asyn_slips(0.03f, 0.03f, 0.03f), (std::vector<float>{0.03f}));
  EXPECT_EQ(calc::asyn_connection(0.4f), 1);
  EXPECT_EQ(calc::asyn_connection(1.4f), 2);
  EXPECT_EQ(calc::asyn_connection(0.0f), 0);
}

TEST(InductionMotor, TorqueRisesLinearlyFromZeroSlipAndAgreesWithTheRotorLosses) {
  const MotorRun r = run(1.0f, 2.0f, 2.0f);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.results.size(), 2u);
  const calc::AsynSlipResult &a = r.results[0], &b = r.results[1];
  EXPECT_GT(a.torque, 0.0f);
  EXPECT_NEAR(b.torque / a.torque, 2.0, 0.1);
  for (const auto& x : r.results) {
    EXPECT_GT(x.p2, 0.0f);
    EXPECT_NEAR(x.t2, x.torque, 0.1 * x.torque) << x.slip;
    EXPECT_GT(x.p1, x.p2);
    EXPECT_GT(x.cos_phi, 0.0f);
    EXPECT_LE(x.cos_phi, 1.0f);
  }
  // The result file: its title, the input part and a block per slip with a row per winding.
  EXPECT_NE(r.asm_file.find(" Simulation performance Induction-Motor"), std::string::npos);
  EXPECT_NE(r.asm_file.find(" Linear Calculation\n"), std::string::npos);
  std::size_t phases = 0, losses = 0;
  for (std::size_t at = 0; (at = r.asm_file.find("\nPhase:", at)) != std::string::npos; ++at) ++phases;
  for (std::size_t at = 0; (at = r.asm_file.find("\nRotor-Losses P2", at)) != std::string::npos; ++at) ++losses;
  EXPECT_EQ(phases, 6u);
  EXPECT_EQ(losses, 2u);
  // The model is restored: conductivity, length factor and current-fed windings.
  const auto& st = model::db().se_table;
  bool found = false;
  for (int se = 1; se <= st.hwm; ++se) {
    if (st.in_use(se) && st.conduc[static_cast<std::size_t>(se)] > 0.0f) {
      EXPECT_FLOAT_EQ(st.conduc[static_cast<std::size_t>(se)], 3e7f);
      EXPECT_FLOAT_EQ(st.rlength[static_cast<std::size_t>(se)], 1.0f);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  const auto& sr = model::db().sr_table;
  for (int k = 1; k <= sr.hwm; ++k) {
    if (sr.in_use(k)) {
      EXPECT_EQ(sr.type[static_cast<std::size_t>(k)], 1) << k;
    }
  }
  // One parallel winding is stored back as 0.
  EXPECT_EQ(state().base.machine->num_par_wdgs, 0.0f);
}

// The wires per slot side of the result file: the winding's turns, or in a winding of
// individual turns (winding turns 0) those of its coil sides, 20 here by hand; the field and
// the torque are the same either way.
TEST(InductionMotor, ResultFileGivesTheWiresPerSlotSideOfWindingsOfIndividualTurns) {
  const auto wires = [](const std::string& file) {
    const std::string label = " Stator phase winding wires/slot side";
    const std::size_t at = file.find(label);
    return at == std::string::npos ? -1.0f : std::stof(file.substr(at + label.size(), 20));
  };
  const MotorRun same = run(1.0f, 1.0f, 1.0f);
  const MotorRun own = run(1.0f, 1.0f, 1.0f, 3e7f, test::kImGapPath, [](const std::vector<int>& wb) {
    model::ModelDb& d = model::db();
    for (const int w : wb) {
      d.wb_table.nturns[static_cast<std::size_t>(w)] = 0.0f;
      std::vector<std::int32_t> sides;
      model::get_wb_sr(w, sides);
      for (const std::int32_t sr : sides) d.sr_table.nturns[static_cast<std::size_t>(sr)] = 20;
    }
  });
  ASSERT_EQ(same.status, 0);
  ASSERT_EQ(own.status, 0);
  EXPECT_FLOAT_EQ(wires(same.asm_file), 20.0f);
  EXPECT_FLOAT_EQ(wires(own.asm_file), 20.0f);
  ASSERT_EQ(own.results.size(), 1u);
  ASSERT_EQ(same.results.size(), 1u);
  EXPECT_NEAR(own.results[0].torque, same.results[0].torque, 1e-4 * std::fabs(same.results[0].torque));
  EXPECT_NEAR(own.results[0].i_ph, same.results[0].i_ph, 1e-4 * std::fabs(same.results[0].i_ph));
}

TEST(InductionMotor, TorqueHasAMaximumAtTheBreakdownSlipAndTheSignOfTheSlip) {
  const MotorRun r = run(1.0f, 5.0f, 30.0f, 3e8f);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.results.size(), 3u);
  EXPECT_GT(r.results[1].torque, r.results[0].torque) << r.results[0].torque << " " << r.results[1].torque << " " << r.results[2].torque;
  EXPECT_GT(r.results[1].torque, r.results[2].torque);
  const MotorRun g = run(-2.0f, 0.04f, 0.0f);
  ASSERT_EQ(g.status, 0);
  ASSERT_EQ(g.results.size(), 3u);
  EXPECT_LT(g.results[0].torque, 0.0f);  // generator
  // At every slip, 0.04 % and 0 as well, the input power is the sum of the phase rows and the
  // power factor their mean (below 0.05 % both were 0 beside the rows); at 0.04 % the torque
  // has the sign of the slip and the rotor losses are computed, at 0 there is neither.
  for (std::size_t k = 1; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto& res = g.results[k];
    double power = 0.0, cos_sum = 0.0;
    for (std::size_t i = 0; i < res.p.size(); ++i) {
      power += res.p[i];
      if (std::fabs(std::cos(res.dphi[i])) >= 0.01) cos_sum += std::cos(res.dphi[i]);
    }
    ASSERT_FALSE(res.p.empty());
    EXPECT_GT(power, 0.0);
    EXPECT_NEAR(res.p1, power, 1e-5 * power);
    EXPECT_NEAR(res.cos_phi, cos_sum / static_cast<double>(res.p.size()), 1e-5);
    EXPECT_GT(res.cos_phi, 0.0f);
  }
  EXPECT_GT(g.results[1].torque, 0.0f);
  EXPECT_GT(g.results[1].p2, 0.0f);
  EXPECT_EQ(g.results[2].torque, 0.0f);
  EXPECT_EQ(g.results[2].p2, 0.0f);
  EXPECT_EQ(g.results[2].t2, 0.0f);
}

// Runs that stop after the set-up leave the model as it was: rotor conductivity, winding kinds
// and external impedances, and a single parallel winding stored back as 0.
TEST(InductionMotor, RunsStoppedAfterTheSetUpRestoreTheModel) {
  const struct {
    double radius;
    const char* message;
    bool result_file;
  } cases[] = {
      // No radius: a batch run cannot enter the path.
      {0.0, " No path for the force or torque calculation: give the path radius", false},
      // A path inside the solid rotor: no conductor, and the external search is answered No.
      {0.01, "Rotor inside circle has no conducting material", false},
      // A path through the stator yoke: the field is solved, the path force fails.
      {0.040, " force calculation path in iron", true},
  };
  for (const auto& c : cases) {
    const MotorRun r = run(2.0f, 2.0f, 2.0f, 3e7f, c.radius);
    EXPECT_NE(r.status, 0) << c.radius;
    EXPECT_TRUE(r.messages->shown(c.message)) << c.radius;
    EXPECT_TRUE(r.results.empty()) << c.radius;
    const auto& st = model::db().se_table;
    int conducting = 0;
    for (int k = 1; k <= st.hwm; ++k) {
      if (!st.in_use(k) || st.conduc[static_cast<std::size_t>(k)] == 0.0f) continue;
      ++conducting;
      EXPECT_EQ(st.conduc[static_cast<std::size_t>(k)], 3e7f) << c.radius;
      EXPECT_EQ(st.rlength[static_cast<std::size_t>(k)], 1.0f) << c.radius;
    }
    EXPECT_GT(conducting, 0);
    const auto& sr = model::db().sr_table;
    for (int k = 1; k <= sr.hwm; ++k) {
      if (sr.in_use(k)) {
        EXPECT_EQ(sr.type[static_cast<std::size_t>(k)], 1) << c.radius;
      }
    }
    const auto& wb = model::db().wb_table;
    for (int k = 1; k <= wb.hwm; ++k) {
      if (!wb.in_use(k)) continue;
      EXPECT_EQ(wb.extra_1[static_cast<std::size_t>(k)], 0.0f) << c.radius;
      EXPECT_EQ(wb.extra_2[static_cast<std::size_t>(k)], 0.0f) << c.radius;
    }
    EXPECT_EQ(state().base.machine->num_par_wdgs, 0.0f) << c.radius;
    // The result file is opened once the conductors are found; it then has no result table.
    EXPECT_EQ(!r.asm_file.empty(), c.result_file) << c.radius;
    EXPECT_EQ(r.asm_file.find("Rotor-Losses"), std::string::npos) << c.radius;
  }
}

TEST(InductionMotor, RefusalsEndWithAStatus) {
  reset_state();
  test::AcMessages& m = test::install_ac_messages();
  calc::AsynMotorParams p = params(2, 2, 2);
  p[2] = 0.005f;
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_TRUE(m.shown(" Frequency  should be larger 0.01 Hz"));
  reset_state();
  p = params(2, 2, 2);
  p[8] = 0.0f;
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_EQ(control().field_freq, 0.0f);  // refused before anything changed
  test::AcMessages& m2 = test::install_ac_messages();
  p = params(2, 2, 2);
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_TRUE(m2.shown(" No input file, Use editor to make file with name and extension .poc"));
}

// The result file against references written by gfortran
// (tests/fixtures/asyn/asyn_result_file.f90): watts up to 555 W and kilowatts above, the torque
// or force labels, the linear and nonlinear input parts, and small cosines written as 0.

calc::AsynSlipResult slip(float s, float t, float u, float i, float p1, float cos_phi, float p2, float t2) {
  calc::AsynSlipResult r;
  r.slip = s;
  r.torque = t;
  r.u_ph = u;
  r.i_ph = i;
  r.p1 = p1;
  r.cos_phi = cos_phi;
  r.p2 = p2;
  r.t2 = t2;
  return r;
}

void phase(calc::AsynSlipResult& r, float u, float i, float p, float dphi) {
  r.u.push_back(u);
  r.i.push_back(i);
  r.p.push_back(p);
  r.dphi.push_back(dphi);
}

class AsynResultFile : public ::testing::Test {
 protected:
  void SetUp() override { io::file_open(dir.file("run.ASM"), io::kFormText, io::kModeNew, unit); }
  std::string written() {
    io::file_close_keep(unit);
    return quelm::test::read_file(dir.file("run.ASM"));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(AsynResultFile, PolarLinearRunInWattsAtExactly555) {
  const calc::AsynMotorParams p{230.0f, 1.4f, 50.0f, 0.125f, 0.75f, 120.0f, 130.5f, 3.0f,
                          2.0f,   4.0f, 0.0f,  2.0f,   2.0f,  2.0f,   0.0f};
  calc::write_asyn_input(unit, p, 36.0f, 1, 0.01f, {{1, "unused.mc", 3.0f, 0.0f, 2.0f}});
  calc::AsynState a;
  a.f = 50.0f;
  a.p_max = 555.0f;
  calc::AsynSlipResult r = slip(0.02f, 12.5f, 398.37f, 1.234f, 555.0f, 0.8125f, 37.25f, 11.875f);
  phase(r, 230.0f, 1.25f, 185.0f, 1.0f);
  phase(r, 229.5f, 1.0e-3f, 0.0f, kPi / 2.0f);  // |cos| below 0.01: written as 0
  phase(r, 12345.6f, 1.2f, 370.0f, std::acos(-0.75f));
  a.results = {r};
  calc::write_asyn_results(unit, a, kCoordPolar);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("asyn/asyn_watts.txt")));
}

TEST_F(AsynResultFile, CartesianNonlinearRunInKilowattsAbove555WithASlipOfZero) {
  const calc::AsynMotorParams p{400.0f, 2.0f, 60.0f, 0.5f, 1.5f, 100.0f, 100.0f, 3.0f,
                          1.0f,   2.0f, 2.0f, 0.0f, 5.0f, 5.0f,   1.0f};
  calc::write_asyn_input(unit, p, 0.5f, 25, 0.015f,
                   {{1, "m400-50a.mc", 4.25f, 0.0f, 2.0f},
                    {2, "/data/curves/st37_solid_steel_with_a_long_name.mc", 0.0f, 0.0f, 2.0f}});
  calc::AsynState a;
  a.f = 60.0f;
  a.p_max = 555.1f;
  calc::AsynSlipResult still = slip(0.0f, 0.0f, 692.8f, 3.5f, 0.0f, 0.0f, 0.0f, 0.0f);
  phase(still, 400.0f, 3.5f, 0.0f, kPi / 2.0f);
  calc::AsynSlipResult run = slip(0.05f, -1500.0f, 693.0f, 4.0f, 555.1f, 0.2f, 98765.0f, 2.5e-4f);
  phase(run, 400.0f, 4.0f, 555.1f, std::acos(0.2f));
  a.results = {still, run};
  calc::write_asyn_results(unit, a, kCoordCartesian);
  EXPECT_EQ(written(), quelm::test::read_file(quelm::test::fixture("asyn/asyn_kw.txt")));
}

// A voltage table kept from an earlier run that names a winding the model no longer holds is
// refused before any winding of the model is turned into a voltage-fed one (the windings listed
// before that key stay current-fed, without external impedance), and it is not kept.
TEST(InductionMotor, KeptVoltageTableWithAWindingNotInTheModelChangesNoWinding) {
  reset_state();
  const test::AcMessages& shown = test::install_ac_messages();
  quelm::test::ScratchDir dir;
  const std::vector<int> wb = linear_machine(dir, 3e7f, 1);
  const std::string file = test::write_voltage_file(dir.file("im_4p.poc"), wb);
  const float radius = static_cast<float>(test::kImGapPath);
  ASSERT_EQ(calc::induction_motor(params(2.0f, 2.0f, 2.0f), file, radius), 0);
  const auto& wt = model::db().wb_table;
  state().calc.asyn->keys.back() = wt.hwm + 7;  // no such winding
  EXPECT_NE(calc::induction_motor(params(2.0f, 2.0f, 2.0f), file, radius), 0);
  EXPECT_TRUE(shown.shown(" Winding of the voltage file not in the model"));
  const auto& sr = model::db().sr_table;
  for (int k = 1; k <= sr.hwm; ++k) {
    if (sr.in_use(k)) {
      EXPECT_EQ(sr.type[static_cast<std::size_t>(k)], 1) << k;
    }
  }
  for (std::size_t i = 0; i < wb.size(); ++i) {
    const auto W = static_cast<std::size_t>(wb[i]);
    EXPECT_EQ(wt.extra_1[W], 0.0f) << i;
    EXPECT_EQ(wt.extra_2[W], 0.0f) << i;
  }
  EXPECT_EQ(state().base.machine->num_par_wdgs, 0.0f);
  // The refused table is not kept: the next run reads the file again and computes.
  EXPECT_EQ(calc::induction_motor(params(2.0f, 2.0f, 2.0f), file, radius), 0);
  EXPECT_EQ(state().calc.asyn->results.size(), 1u);
}

// At a terminal a run without a radius takes the path from the pointer: the pick on the gap
// circle gives the full circle there and its radius; the result mask then waits for RETURN.
// A full stop instead of the pick ends the run with the model restored.
TEST(InductionMotor, WithoutARadiusThePathIsPickedAtATerminal) {
  for (const bool picked : {true, false}) {
    SCOPED_TRACE(picked ? "picked" : "full stop");
    reset_state();
    auto term = quelm::test::install_fake_terminal();
    msk::open_mask("MFBLANK", 0);
    quelm::test::ScratchDir dir;
    const std::vector<int> wb = linear_machine(dir, 3e7f, 0);
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    owned->pick(static_cast<float>(test::kImGapPath), 0.0f, picked ? -1 : 46);
    grf::install_view_hooks(std::move(owned));
    term->type(std::string(8, '\r'));  // the file name, messages, RETURN of the result mask
    const int status = calc::induction_motor(
        params(2.0f, 2.0f, 2.0f), test::write_voltage_file(dir.file("im_4p.poc"), wb), 0.0f);
    if (!picked) {
      EXPECT_NE(status, 0);
      EXPECT_TRUE(state().calc.asyn->results.empty());
      const auto& sr = model::db().sr_table;
      for (int k = 1; k <= sr.hwm; ++k) {
        if (!sr.in_use(k)) continue;
        EXPECT_EQ(sr.type[static_cast<std::size_t>(k)], 1) << k;  // current-fed again
      }
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(state().base.machine->fc_radius, test::kImGapPath, 1e-6);
    ASSERT_EQ(state().calc.asyn->results.size(), 1u);
    EXPECT_GT(state().calc.asyn->results[0].torque, 0.0f);
    EXPECT_EQ(quelm::test::screen_row(1).substr(3, 62),
              "Results of Induction-Motor Simulation: Windings open connected");
    EXPECT_EQ(quelm::test::screen_row(22).substr(59, 16), "RESULT    RETURN");
  }
}

}  // namespace
}  // namespace induction_motor_test
}  // namespace quelm::magstat
