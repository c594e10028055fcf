// The result files of the PM machine runs on the surface-magnet motor of the templates
// (STATOR_3, Magnet-Sector, Gen_winding, connect_models; linear iron, 100 mm, 3000 1/min):
// every run writes the machine data with the templates and the calculation it comes from and
// the windings; the run of "pm_sym_fast" at a given current angle writes, in a batch run as at
// a terminal, the no-load voltage section and the power of its windings at that angle, and
// holds the resistance of the windings whether losses were asked or not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/template_state.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace pm_result_file_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 10.0;     // A
constexpr double kSpeed = 3000.0;  // 1/min
// Sine currents in phase with the back-EMF of each winding (the q axis).
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";
// The machine of every run; one electrical period (180 degrees) in 13 positions.
constexpr const char* kMachine =
    "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
    "m.skew_angle = 0 m.nu_skew_steps = 0 m.num_par_wdgs = 1 m.speed = 3000 "
    "m.nu_move_steps = 13 m.range_phi = 180 m.phi_start = 0 m.fc_mult_move_type = 0 "
    "m.nu_force_pat = 0 m.magn_temp = 20 m.pocfilename = 'q.poc' ";
// "pm_sym_fast" at the given current angle, no iron losses.
constexpr const char* kPmSymFast =
    "m.current = 10 m.angl_i_up = -30 m.optim_i_up = 0 m.calc_fe_loss = 0 m.eval_force = 0 "
    "m.fc_radius = 34.5 m.fc_radius2 = 0 m.calc_noload = 1 m.pm_eff_aktiv = 0 ";

class PmResultFile : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor({});
    quelm::test::write_file(file("q.poc"), kPoc);
  }
  // Runs the calculation; the result file it wrote.
  std::string run_calc(const std::string& name, const std::string& variables) {
    const std::filesystem::path before = newest();
    EXPECT_EQ(run(std::string(kMachine) + variables), "");
    EXPECT_EQ(run("st = run_models('" + name + "')"), "") << log();
    EXPECT_GE(std::stoi(eval("st")), 0) << log();
    const std::filesystem::path now = newest();
    EXPECT_NE(now, before) << name << " wrote no result file";
    return now.empty() ? "" : quelm::test::read_file(now.string());
  }
  std::filesystem::path newest() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() > last)) last = e.path();
    return last;
  }
  std::vector<float> post(const std::string& action) {
    EXPECT_EQ(run("b = {} s = post_models('" + action + "', 'b')"), "") << log();
    std::vector<float> v;
    const int n = std::stoi(eval("#b"));
    for (int i = 1; i <= n; ++i) v.push_back(std::stof(eval("b[" + std::to_string(i) + "]")));
    return v;
  }
};

// The tab-separated numbers after the label of the first line that holds it, from `from` on.
std::vector<double> row_after(const std::string& text, const std::string& label,
                              std::size_t from = 0) {
  std::vector<double> v;
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) return v;
  const std::size_t start = at + label.size();
  std::istringstream line(text.substr(start, text.find('\n', start) - start));
  for (std::string item; std::getline(line, item, '\t');) {
    try {
      v.push_back(std::stod(item));
    } catch (const std::exception&) {
    }
  }
  return v;
}

// Every run's result file: the machine data with the run's current angle and the block of the
// calculation that wrote it, the templates the model was built with, and its windings.
TEST_F(PmResultFile, EveryRunWritesTheMachineDataItsTemplatesAndItsWindings) {
  const struct {
    const char* name;
    std::string variables;
    double angle;         // of the current against Vp, degrees
    const char* history;  // the name of the calculation in the template history
  } cases[] = {
      {"mult_cal_fast",
       "m.current = 10 m.angl_i_up = -30 m.cur_control = 1 m.max_current = 100 "
       "m.num_cur_steps = 1 m.loss_funct = 0 m.loss_fact = 1",
       -30.0, "mult_cal_fast"},
      {"cogg_calc", "m.eval_force1 = 0", 0.0, "cogg_calc"},
      {"torq_calc", "m.current = 10 m.angl_i_up = -30 m.winding_temp = 20", -30.0, "torq_calc"},
      {"pm_sym_fast", kPmSymFast, -30.0, "tavex_fast"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bch = run_calc(c.name, c.variables);
    const std::size_t machine = bch.find("General Machine Data:");
    ASSERT_NE(machine, std::string::npos) << bch;
    const std::vector<double> angle = row_after(bch, "Angle current I vs.Vp [Deg]", machine);
    ASSERT_EQ(angle.size(), 1u);
    EXPECT_NEAR(angle[0], c.angle, 1e-3);
    EXPECT_EQ(row_after(bch, " Speed [1/min]:", machine), std::vector<double>{kSpeed});
    EXPECT_EQ(row_after(bch, " Number of Pole pairs :", machine), std::vector<double>{2.0});
    // The templates of the model, then the calculation under its name.
    for (const char* block : {" CAD-Parameter Data:\n \n         0\n         1\n         3\nSTATOR_3",
                              " CAD-Parameter Data:\n \n         0\n         3\n         1\nMagnet-Sector"})
      EXPECT_NE(bch.find(block, machine), std::string::npos) << block;
    const std::size_t simulation = bch.find(" Simulation Data:", machine);
    ASSERT_NE(simulation, std::string::npos);
    EXPECT_NE(bch.find("\n" + std::string(c.history) + " ", simulation), std::string::npos);
    const std::size_t windings = bch.find("Windings input data:", machine);
    ASSERT_NE(windings, std::string::npos);
    EXPECT_NE(bch.find(" Number of windings saved :\n           3\n", windings), std::string::npos);
  }
}

// "pm_sym_fast" at -30 degrees in a batch run: the no-load page writes its voltage section; the
// load page's power table gives every winding its induced voltage and the power of the run,
// the mechanical power T omega within 3 %, at the power factor that post_models returns; the
// machine data state the run's current angle, and the resistance and copper losses are those
// of the windings, which a loss run finds too.
TEST_F(PmResultFile, TheRunAtAGivenAngleWritesItsPowerAndResistance) {
  control().batch_mode = 1;
  const std::string bch = run_calc("pm_sym_fast", kPmSymFast);
  EXPECT_NE(bch.find("No-load Voltage Winding"), std::string::npos) << bch;

  const std::size_t table = bch.find("Power Situation (VZS): Terminal internal [RMS] values");
  ASSERT_NE(table, std::string::npos) << bch;
  double cos_phi = 0.0;
  for (const char* key : {"\n  1\t", "\n  2\t", "\n  3\t"}) {
    const std::vector<double> row = row_after(bch, key, table);
    ASSERT_EQ(row.size(), 6u) << key;  // voltage, current, angle, cos phi, P, Q
    EXPECT_GT(row[0], 50.0) << key;   // V (RMS), some 115 V
    EXPECT_NEAR(row[1], kPeak / std::sqrt(2.0), 0.05 * kPeak) << key;
    EXPECT_NEAR(row[3], std::cos(row[2] * kPi / 180.0), 1e-3) << key;
    cos_phi = row[3];
  }
  EXPECT_LT(cos_phi, 0.99);
  const double torque = std::stod(eval("getval('torque')"));
  const double p_total = row_after(bch, "Total Active Internal   Power P [kW]:", table).at(0);
  const double p_mech = torque * 2.0 * kPi * kSpeed / 60.0 / 1000.0;  // kW
  EXPECT_NEAR(p_total, p_mech, 0.03 * p_mech);
  EXPECT_NEAR(row_after(bch, "Angle current I vs.Vp [Deg]         :", table).at(0), -30.0, 1e-3);
  EXPECT_NEAR(post("R_COSPHI").at(0), cos_phi, 1e-3);

  const std::size_t machine = bch.find("Machine Data: \n");
  ASSERT_NE(machine, std::string::npos);
  EXPECT_NEAR(row_after(bch, "Beta-angle                   [Degr] :", machine).at(0), -30.0, 1e-3);
  const std::vector<float> ldq = post("R_LDQ/R");
  ASSERT_EQ(ldq.size(), 3u);
  const double resistance = ldq[2];
  ASSERT_GT(resistance, 0.0);
  const double irms = kPeak / std::sqrt(2.0);
  EXPECT_NEAR(row_after(bch, "Cu-Losses                       [W] :", machine).at(0),
              3.0 * irms * irms * resistance, 1e-3 * resistance * irms * irms);

  // The loss run of the same windings.
  ASSERT_EQ(run("m.calc_fe_loss = 1 pre_models('FE-contr-data')"), "") << log();
  run_calc("mult_cal_fast",
           "m.current = 10 m.angl_i_up = 0 m.cur_control = 1 m.max_current = 100 "
           "m.num_cur_steps = 1 m.loss_funct = 0 m.loss_fact = 1");
  EXPECT_NEAR(std::stod(eval("getval('resistance')")), resistance, 1e-4 * resistance);
}

// The magnet losses of a loss run under load: the conducting magnets of the template (the
// magnet data's conductivity, held by their regions) lose by their eddy currents, and the loss report
// of the result file gives the values the run keeps: by the potentials (J) as post_models
// returns them first, by the flux densities (B) as getval and post_models return them.
TEST_F(PmResultFile, TheMagnetsLoseByBothMethodsAndTheFileSaysWhatTheRunKeeps) {
  ASSERT_EQ(run("m.calc_fe_loss = 1 pre_models('FE-contr-data')"), "") << log();
  const std::string bch =
      run_calc("mult_cal_fast",
               "m.current = 10 m.angl_i_up = 0 m.cur_control = 1 m.max_current = 100 "
               "m.num_cur_steps = 1 m.loss_funct = 0 m.loss_fact = 1");
  const std::vector<float> magnets = post("R_LOSSES_MAGNET");
  ASSERT_EQ(magnets.size(), 2u);
  EXPECT_GT(magnets[0], 0.01f);  // J-method, W (the B-method's orders stay below its limits here)
  EXPECT_FLOAT_EQ(std::stof(eval("getval('losses_magnet')")), magnets[1]);
  const std::string label = "Magnet-Losses(J-method)  Magnet-Losses(B-method)\n";
  const std::size_t at = bch.find(label);
  ASSERT_NE(at, std::string::npos) << bch;
  std::istringstream line(bch.substr(at + label.size()));
  double j = 0.0, b = 0.0;
  line >> j >> b;
  EXPECT_NEAR(j, magnets[0], 1e-3 + 1e-3 * magnets[0]);
  EXPECT_NEAR(b, magnets[1], 1e-3 + 1e-3 * magnets[1]);
  EXPECT_EQ(bch.find("No Magnet-Losses in Rotor"), std::string::npos);
}

// The efficiency switch of the fast PM simulation: at 1 the run ends with the two
// re-magnetisation loss files named after the model, at 0 it writes neither; and the model
// keeps the switch the script gave.
TEST_F(PmResultFile, TheEfficiencySwitchWritesTheRemagnetisationLossFiles) {
  const auto written = [this](const std::string& suffix) {
    for (const auto& e : std::filesystem::directory_iterator(path())) {
      const std::string name = e.path().filename().string();
      if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
    }
    return false;
  };
  for (const int on : {0, 1}) {
    SCOPED_TRACE(on);
    // Five positions are enough for the files.
    std::string variables = std::string(kPmSymFast) + "m.nu_move_steps = 5 ";
    variables.replace(variables.find("m.pm_eff_aktiv = 0"), 18,
                      "m.pm_eff_aktiv = " + std::to_string(on));
    run_calc("pm_sym_fast", variables);
    EXPECT_EQ(state().model.templates->pm_eff_aktiv, on);
    EXPECT_EQ(written("_IdIq_FFT.erg"), on == 1);
    EXPECT_EQ(written("_IdIq.erg"), on == 1);
  }
}

}  // namespace pm_result_file_test
}  // namespace quelm::qsl::test
