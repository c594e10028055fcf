// run_models("com-motor_sim") on the two-pole PM commutator motor of the PM-motor test with
// its winding filling the gap up to the magnets, as a slotless armature's does (six full-pitch
// coils on a 25 mm armature iron, belts to 29 mm, the torque path in the air layer left; linear
// iron; a coarse mesh on the belts and in the gap): the voltage constant from the rectified
// brush voltage of the no-load run and the torque per ampere of the load steps are the machine
// constant of the flux the coils link, as is the EMK flux of "pm-motor_sim" (the top of the
// commutator ripple at its one rotor position), and the two agree within 5 %; the phase angles
// identified are written back
// into the current file, and the result file holds the winding lines; a batch run draws the
// pages of both runs as the script's hardcopy type asks and writes their sections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/commutator_current_file.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/move_loss_results.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/corect_cmm_file.h"
#include "grf/plot_settings.h"
#include "io/files/file_units.h"
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "qsl/pm_commutator_machine.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace com_motor_sim_physics_test {

constexpr const char* kComMotorSimRun = R"(
m.curr_step = 1       m.current = 2.5      m.brush_angl = 0     m.skew_angle = 0
m.num_skew_step = 0   m.brush_width = 0.05 m.fc_radius = 29.25  m.arm_length = 100
m.num_arm_bar = 240   m.num_fi_turns = 0   m.num_pol_pair = 1   m.npols_gen = 2
m.num_par_wdgs = 2    m.ex_condition = 0   m.speed = 3000       m.forcedens = 0
m.calc_react = 0      m.calc_fe_loss = 0   m.delta_br_angl = 0
m.cmmfilename = 'pm_dc.cmm'  m.nu_move_steps = 48  m.range_phi = 360  m.phi_start = 0
st_cm = run_models('com-motor_sim')
)";

// The number that follows `label` in `text` (NaN without it).
double figure_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

// The mean (order 0) of the first Fourier section titled `title` in `text`: the line of order 0
// below its heading (NaN without it).
double section_mean(const std::string& text, const std::string& title) {
  const std::size_t at = text.find(title);
  if (at == std::string::npos) return std::nan("");
  const std::size_t row = text.find("\n0 ", at);
  if (row == std::string::npos || row > text.find("[***", at)) return std::nan("");
  const std::size_t tab = text.find('\t', row + 1);
  return tab == std::string::npos ? std::nan("") : std::strtod(text.c_str() + tab + 1, nullptr);
}

class ComMotorSimPhysics : public QslFixture {
 protected:
  // The result file of the commutator run (its heading).
  std::string result_file() const {
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH") {
        std::string text = quelm::test::read_file(e.path().string());
        if (text.find("Simulation PM/Universal-Motor") != std::string::npos) return text;
      }
    return {};
  }
};

TEST_F(ComMotorSimPhysics, TheVoltageConstantIsTheConstantOfTheLinkedFlux) {
  ASSERT_EQ(run(pm_commutator_machine("3", kFullGapRadii)), "") << log();
  std::string pm_run = kPmMotorSimRun;
  pm_run.replace(pm_run.find("m.fc_radius = 28"), 16, "m.fc_radius = 29.5");
  ASSERT_EQ(run(pm_run), "") << log();
  const float emk1 = state().calc.results->motor_sim.flux_tables.emk[1];
  const float pm_torq = state().calc.results->motor_sim.flux_tables.torq[8];
  ASSERT_GT(emk1, 0.0f);

  ASSERT_EQ(run(kComMotorSimRun), "") << log();
  ASSERT_GE(std::stoi(eval("st_cm")), 0) << log();
  const calc::MotorFluxTables t = state().calc.results->motor_sim.flux_tables;
  // Per mm of the 100 mm armature: kE in entry 0 (a PM machine), three standard steps.
  const double ke = t.emk[0] * 100.0;
  // The no-load page draws the tables of the run's no-load run over its 48 positions (kept
  // before the load runs overwrite the run's tables).
  const calc::MultiPosTab& tab = *state().calc.multi_pos;
  ASSERT_EQ(tab.noload_pos_count, 48);
  // Coil 1 is the fourth of the file, coil 4 its first.
  const double noload_psi1 = tab.results.q3[calc::PosResultTables::wdg_index(1, 4)];
  const double noload_psi4 = tab.results.q3[calc::PosResultTables::wdg_index(1, 1)];

  // The machine constant of the flux the coils link: in the magnets' field (the model is back
  // at its start position) coils 1 and 4 stand 90 degrees apart, so their linkages give the
  // amplitude psi of the near-sinusoidal linkage of a coil of 20 turns; Z psi / (2 pi 20).
  ASSERT_EQ(run("calc_field_single()  psi1 = flux_winding_wk(1)  psi4 = flux_winding_wk(4)"), "")
      << log();
  const double psi = std::hypot(std::stod(eval("psi1")), std::stod(eval("psi4"))) * 100.0;
  const double linked = 240.0 * psi / (kTwoPiDouble * 20.0);
  // Its first position is the start position, where coils 1 and 4 link the flux of the magnets
  // alone: the no-load table holds it there (in the table's units: their shares of the
  // amplitude).
  EXPECT_NEAR(noload_psi1 / std::hypot(noload_psi1, noload_psi4),
              std::stod(eval("psi1")) * 100.0 / psi, 0.01);
  // The voltage constant is it less the coils the brushes short (1 %); the torque per ampere
  // of the load steps is it; the torque flux of "pm-motor_sim" at its one rotor position lies
  // on the top of the commutator ripple (1.2 % above the mean).
  EXPECT_NEAR(ke, linked, 0.02 * linked);
  EXPECT_NEAR(t.torq[1] * 100.0, linked, 0.01 * linked);
  EXPECT_NEAR(ke, pm_torq, 0.03 * pm_torq);
  // The EMK flux of "pm-motor_sim" is the flux the coils link at its one rotor position, that
  // of its torque flux: above the amplitude of a coil by the 30-degree belt spread (1.1 %).
  EXPECT_NEAR(emk1, pm_torq, 0.005 * pm_torq);
  EXPECT_GT(emk1, 1.005 * linked);
  EXPECT_LT(emk1, 1.02 * linked);
  EXPECT_NEAR(ke, emk1, 0.05 * emk1);
  ASSERT_EQ(t.count, 3);
  EXPECT_FLOAT_EQ(t.cur[1], 5.0f);  // 2 circuits of 2.5 A
  EXPECT_FLOAT_EQ(t.cur[3], 12.5f);
  EXPECT_FLOAT_EQ(t.torq[3], t.torq[1]);

  // The identified phase angles are in the current file: six coils 30 degrees apart.
  std::string file = "pm_dc.cmm", message;
  ASSERT_EQ(calc::read_com_file(file, message), 0) << message;
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  // Coil k lies 30 degrees behind coil k - 1 (the file lists the keys 4, 5, 6, 1, 2, 3).
  float first = 0.0f;
  for (int i = 0; i < 6; ++i)
    if (w.keys[static_cast<std::size_t>(i)] == 1) first = w.phases[static_cast<std::size_t>(i)];
  for (int i = 0; i < 6; ++i) {
    const int key = w.keys[static_cast<std::size_t>(i)];
    const float behind = std::remainder(first - w.phases[static_cast<std::size_t>(i)], 360.0f);
    EXPECT_NEAR(behind, std::remainder(30.0f * (key - 1), 360.0f), 1.0f) << key;
  }

  // The result file: its heading and a line per armature winding.
  std::string bch;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH" &&
        quelm::test::read_file(e.path().string()).find("Simulation PM/Universal-Motor") !=
            std::string::npos)
      bch = quelm::test::read_file(e.path().string());
  ASSERT_NE(bch.find("*****  Simulation PM/Universal-Motor ***"), std::string::npos);
  int lines = 0;
  for (std::size_t p = bch.find("Area i:  Wdg Key:"); p != std::string::npos;
       p = bch.find("Area i:  Wdg Key:", p + 1))
    ++lines;
  EXPECT_EQ(lines, 6) << bch;
  EXPECT_NE(bch.find(" Voltage constant kE = U0 / w"), std::string::npos) << bch;

  // The no-load voltage between the brushes by hand: U0 = (z / 2a) 2p Phi n, with the flux per
  // pole Phi = psi / 20 of a full-pitch coil, z = 240, 2a = 2 and n = 50 1/s: kE w with the kE of
  // the linked flux. The brush-voltage line gives it; the no-load page's section (from the
  // tables of the flux per parallel circuit) and the load page's section of the current step
  // give it less what their block commutation blanks, each coil within 15 electrical degrees of
  // the brush axis: 1 - cos 15 degrees of a sine-shaped coil voltage (the armature reaction of
  // the linear iron aside).
  const double u0 = linked * kTwoPiDouble * 3000.0 / 60.0;
  const double blocked = u0 * std::cos(15.0 * kPiDouble / 180.0);
  EXPECT_NEAR(figure_after(bch, " Brush voltage U0 at speed n  : "), u0, 0.02 * u0) << bch;
  EXPECT_NEAR(section_mean(bch, "No-Load Voltage Terminal"), blocked, 0.015 * u0) << bch;
  ASSERT_NE(bch.find("Load Voltage Winding Terminal"), std::string::npos) << bch;
  for (std::size_t at = bch.find("Load Voltage Winding Terminal"); at != std::string::npos;
       at = bch.find("Load Voltage Winding Terminal", at + 1))
    EXPECT_NEAR(section_mean(bch.substr(at), "Load Voltage Winding Terminal"), blocked, 0.015 * u0)
        << bch.substr(at, 400);
}

// A batch run whose script names a hardcopy type writes every page of its runs, the load pages
// and the no-load page, as the PM simulation's does; the sections of the pages (the commutated
// voltage at no load and under load) and the line of the corrected current file are in the
// run's result file.
TEST_F(ComMotorSimPhysics, ABatchRunWritesItsPagesAndTheirSectionsGoIntoItsResultFile) {
  ASSERT_EQ(run(pm_commutator_machine("3", kFullGapRadii)), "") << log();
  control().batch_mode = 1;
  state().grf.hardcopy->hardcopy_request = 1;
  int written = 0;
  state().model.hardcopy_dialog = std::make_unique<model::test::CountingHardcopyDialog>(written);
  ASSERT_EQ(run(std::string("m.hardcopy_type = 'svg'\n") + kComMotorSimRun), "") << log();
  ASSERT_GE(std::stoi(eval("st_cm")), 0) << log();
  EXPECT_EQ(std::string(state().grf.hardcopy->hardcopy_type.text()), "svg");
  // The load page's torque, fluxes and voltage; the no-load page's cogging torque and fluxes
  // with its commutated voltage.
  EXPECT_EQ(written, 4);
  const std::string bch = result_file();
  ASSERT_NE(bch.find("Area i:  Wdg Key:"), std::string::npos) << bch;
  EXPECT_NE(bch.find(calc::kCmmAdjustedText), std::string::npos) << bch;
  EXPECT_NE(bch.find("Load Voltage Winding Terminal"), std::string::npos) << bch;
  EXPECT_NE(bch.find("No-Load Voltage Terminal"), std::string::npos) << bch;
  // The result unit is the caller's again.
  EXPECT_EQ(state().io.file_units->result_unit, 0);
}

// With m.calc_fe_loss the runs compute the losses that the result file lists: the iron of the
// armature and of the stator yoke turns in the magnets' field at every position, and the
// switches of the FE control data follow the dialog.
TEST_F(ComMotorSimPhysics, TheLossesListedAreThoseOfTheRun) {
  ASSERT_EQ(run(pm_commutator_machine("3", kFullGapRadii)), "") << log();
  std::string with_losses = kComMotorSimRun;
  with_losses.replace(with_losses.find("m.calc_fe_loss = 0"), 18, "m.calc_fe_loss = 1");
  with_losses.replace(with_losses.find("m.forcedens = 0"), 15, "m.forcedens = 1");
  ASSERT_EQ(run(with_losses), "") << log();
  ASSERT_GE(std::stoi(eval("st_cm")), 0) << log();
  const calc::MoveLossResults& m = calc::loss_state().move;
  ASSERT_FALSE(m.points.empty());
  double iron = 0.0;
  for (const calc::MoveLossPoint& p : m.points)
    for (std::size_t r = 0; r < calc::kMaxLossRegions; ++r) iron += p.fe_stator[r] + p.fe_rotor[r];
  EXPECT_GT(iron, 0.0);
  EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  EXPECT_EQ(state().calc.multi_ctrl->eval_force, 1);
}

// The conductor losses of the load steps are those of the coil current I in every coil, and the
// armature resistance listed with them is the one between the brushes: 2a = 2 circuits of three
// coils in series, P / (2a I)^2 = 3 R / 2 with R the resistance of a coil, not P / (6 (2a I)^2)
// as for six phases. R by hand: 20 turns in each of two 30-degree belts of 25..29 mm, 140 % of
// the 100 mm stack, 5.6e7 S/m at 20 degrees C, fill factor 0.45 (the copper defaults).
TEST_F(ComMotorSimPhysics, TheArmatureResistanceIsThatBetweenTheBrushes) {
  ASSERT_EQ(run(pm_commutator_machine("3", kFullGapRadii)), "") << log();
  std::string with_losses = kComMotorSimRun;
  with_losses.replace(with_losses.find("m.calc_fe_loss = 0"), 18, "m.calc_fe_loss = 1");
  ASSERT_EQ(run(with_losses), "") << log();
  ASSERT_GE(std::stoi(eval("st_cm")), 0) << log();
  const double belt = kPiDouble / 12.0 * (29.0 * 29.0 - 25.0 * 25.0) * 1e-6;  // m^2
  const double coil = 2.0 * 20.0 * 20.0 * 0.1 * 1.4 / (5.6e7 * 0.45 * belt);  // Ohm
  const calc::MoveLossResults& m = calc::loss_state().move;
  // The last of the three standard steps: the armature current 2.5 x 2a I = 12.5 A.
  ASSERT_EQ(m.points.size(), 1u);
  const calc::MoveLossPoint& p = m.points.front();
  EXPECT_FLOAT_EQ(p.current, 12.5f);
  const double i_coil = p.current / 2.0;
  EXPECT_NEAR(p.cu_rotor, 6.0 * i_coil * i_coil * coil, 0.01 * p.cu_rotor);
  EXPECT_NEAR(m.res_rotor, 1.5 * coil, 0.01 * coil);
  EXPECT_FLOAT_EQ(m.printed_res_rotor, m.res_rotor);
}

// A current file that holds the phase angles already (as the first run writes them back) and a
// series-excited run: the no-load run is not made, and the flux tables of the load steps are
// per millimetre of the armature as after a run with it, kE taken from the load steps.
TEST_F(ComMotorSimPhysics, WithoutTheNoLoadRunTheTablesArePerMillimetreToo) {
  ASSERT_EQ(run(pm_commutator_machine("3", kFullGapRadii)), "") << log();
  ASSERT_EQ(run(R"(local f = assert(io.open('pm_dc.cmm', 'w'))
f:write("6\n4\n5\n6\n1\n2\n3\n345\n315\n285\n75\n45\n15\n360\n0\n0\n")
f:close())"),
            "")
      << log();
  std::string series = kComMotorSimRun;
  series.replace(series.find("m.ex_condition = 0"), 18, "m.ex_condition = 1");
  // The no-load tables an earlier run left.
  state().calc.multi_pos->noload_pos_count = 13;
  ASSERT_EQ(run(series), "") << log();
  ASSERT_GE(std::stoi(eval("st_cm")), 0) << log();
  const calc::MotorFluxTables t = state().calc.results->motor_sim.flux_tables;
  EXPECT_EQ(state().calc.results->motor_sim.noload_volt_mean, 0.0f);  // no no-load run
  // Nor a no-load page: the earlier run's tables are not this machine's.
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 0);

  ASSERT_EQ(run("calc_field_single()  psi1 = flux_winding_wk(1)  psi4 = flux_winding_wk(4)"), "")
      << log();
  const double psi = std::hypot(std::stod(eval("psi1")), std::stod(eval("psi4"))) * 100.0;
  const double linked = 240.0 * psi / (kTwoPiDouble * 20.0);
  ASSERT_EQ(t.count, 3);
  EXPECT_NEAR(t.torq[1] * 100.0, linked, 0.01 * linked);
  EXPECT_NEAR(t.emk[1] * 100.0, linked, 0.02 * linked);
  EXPECT_FLOAT_EQ(t.emk[0], t.emk[1]);  // a PM machine: kE in entry 0
  EXPECT_FLOAT_EQ(t.psa[3], 2.5f * t.psa[1]);
}

}  // namespace com_motor_sim_physics_test
}  // namespace quelm::qsl::test
