// The three templates of the Ld/Lq identification end to end: one `quelm -b` run builds and
// saves the slotted surface-magnet motor of the templates ("gws_motor") and the slotless
// two-pole magnet machine of examples/airgap_rotate.qsl ("ldlq_iso", coarser meshes); each
// saved model is loaded again and the dispatcher runs the rows in batch, as the template
// dialog starts them: "GWStator_auto" on the motor, then "ld_lq_ide_alt" on the slotless
// machine with a standard data file the user wrote, and "ld_lq_ide_ana" on its simulation file.
// The lines of the files they write are checked: GWSTAT.LOG, the factor table and
// MAKRO_AUTO_GW.dat; the report PFR and the simulation file ZOV; VELTOR and "ld_lq2.m".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/zov_file.h"
#include "gws_motor_script.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "support/test_support.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::test {
namespace ld_lq_template_rows_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The index of the first line at or after `from` that starts with `head`; -1 when none does.
int line_starting(const std::vector<std::string>& lines, const std::string& head,
                  std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return static_cast<int>(i);
  return -1;
}

// The number after `head` on its line (list-directed protocol lines start with a blank).
double value_after(const std::vector<std::string>& lines, const std::string& head) {
  const int at = line_starting(lines, head);
  if (at < 0) return std::nan("");
  return std::strtod(lines[static_cast<std::size_t>(at)].c_str() + head.size(), nullptr);
}

// The standard data file of the slotless machine as a user writes it: 10 A (effective) in one
// step at the current angle -30 degrees, one rotor position, the fundamental
// alone for the main inductances, no question; for the load calculation 100 W at 1500 1/min
// and 100 mm of iron.
constexpr const char* kStandardData =
    "# Ld/Lq identification of the slotless machine\n"
    "001\tMax. current (rms value) [A]:\t10\n"
    "002\tNumber of current-steps:\t1\n"
    "003\tAngle beta_min [deg]:\t-30\n"
    "004\tAngle beta_max [deg]:\t-30\n"
    "005\tNumber of beta-steps:\t1\n"
    "006\tNumber of rho-steps:\t1\n"
    "008\tNumber of pole pairs:\t1\n"
    "009\tNumber of poles simulated:\t2\n"
    "010\tTotal number of slots:\t6\n"
    "011\tAsk for changes:\t0\n"
    "032\tAir-gap harmonics:\t1\n"
    "105\tMax. power [W]:\t100\n"
    "114\tSpeed [1/min]:\t1500\n"
    "116\tIron length [mm]:\t100\n";

class LdLqTemplateRows : public qsl::test::QslFixture {
 protected:
  // Runs the row named `name` at its place of the macro tables in batch; its error word.
  int dispatch(int group, int entry, const char* name, ui::TplPar par = {},
               ui::TplIpar ipar = {}) {
    EXPECT_EQ(state().model.cad_params->name(group, entry), name);
    control().batch_mode = 1;
    ui::TplGpar gpar{};
    ui::MaskTexts texts;
    int ierr = -1;
    ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
    return ierr;
  }
};

TEST_F(LdLqTemplateRows, TheThreeRowsRunInBatchOnMachinesSavedByABatchRun) {
  write_file(file("build.qsl"), "exit_on_error = true\n" +
                                    qsl::test::coarse_slotless_machine("1.0", "3.0") +
                                    "save_model('close')\n" + kGwsMotorScript);
  const RunResult built = run_quelm({"-b", "build.qsl"}, path().string());
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  ASSERT_TRUE(std::filesystem::exists(file("ldlq_iso.I7")));
  ASSERT_TRUE(std::filesystem::exists(file("gws_motor.I7")));
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);

  // GWStator_auto on the slotted motor: rotor 33.5 mm, shaft 12 mm, stator 65 mm, mesh height
  // 1 mm, 10 A in one step, one rotor position, the current on the q axis.
  std::string macro;
  for (int i = 1; i <= 285; ++i) macro += "line " + std::to_string(i) + "\n";
  write_file(file("MAKRO_AUTO.dat"), macro);
  ASSERT_EQ(run("load_model('gws_motor')"), "") << log();
  EXPECT_EQ(dispatch(10, 5, "GWStator_auto",
                     {33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f}, {4, 1}),
            0);
  EXPECT_TRUE(calc::gwstator_auto_changed());
  const std::vector<std::string> gws_log = lines_of(read_file(file("GWSTAT.LOG")));
  EXPECT_GE(line_starting(gws_log, "Bei rho=0: D-Achse zwischen Stndernut und Zahn"), 0);
  const int fehl = line_starting(gws_log, " C_MAG_FEHL = ");
  ASSERT_GE(fehl, 0) << read_file(file("GWSTAT.LOG"));
  EXPECT_EQ(gws_log[static_cast<std::size_t>(fehl)].back(), '%');
  EXPECT_LT(std::fabs(value_after(gws_log, " C_MAG_FEHL = ")), 0.001);
  const double wkl = value_after(gws_log, " C_WKL(1) = ");
  ASSERT_GT(wkl, 0.0);
  EXPECT_NEAR(value_after(gws_log, " C_WKL2 = "), wkl, 1e-3 * wkl);
  calc::GwsTable table;
  ASSERT_TRUE(calc::read_gws_table(file("gws_motor.GWS"), table));
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.rows.at(0)[1], 1.0f);
  EXPECT_EQ(table.rows.at(0)[2], 1.0f);
  const std::vector<std::string> copy = lines_of(read_file(file("MAKRO_AUTO_GW.dat")));
  ASSERT_EQ(copy.size(), 284u);
  EXPECT_EQ(copy[0].rfind("line 1 ", 0), 0u);
  EXPECT_EQ(copy[13].rfind("Z14        DELTA G [mm] =", 0), 0u);
  EXPECT_NEAR(std::strtod(copy[13].c_str() + 25, nullptr), 1000.0 * 1.5 * table.height, 1e-3);
  EXPECT_EQ(copy[74].substr(0, 63),
            "Z75                  M1 =               3.000! Statorstrangzahl");
  EXPECT_EQ(copy[91].rfind("Z92    GW_STATOR       =                1.000", 0), 0u);

  // The identification on the slotless machine, its force-path circle in the inner gap ring
  // (the mask's VAL_7), the settings from the user's standard data file.
  ASSERT_EQ(run("close_model()"), "") << log();
  ASSERT_EQ(run("load_model('ldlq_iso')"), "") << log();
  write_file(file("ldlq_iso.SDA"), kStandardData);
  // The magnets' flux linkage of phase A without current at the built position, where the
  // magnets point along the phase's axis: what the main inductance times the excitation
  // current of the identification is to give back.
  std::vector<std::int32_t> wdg_keys;
  calc::zero_wdg_currents(wdg_keys);
  ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})\n"
                "psi_a = flux_winding_wk(1)"),
            "")
      << log();
  lua_getglobal(L, "psi_a");
  const double psi_magnets = lua_tonumber(L, -1);
  lua_pop(L, 1);
  ASSERT_GT(psi_magnets, 0.0);
  MachineParam& mp = *state().base.machine;
  mp.fc_radius = 0.02625f;
  mp.arm_length = 120.0f;
  mp.num_par_wdgs = 2.0f;
  mp.speed = 1500.0f;
  said.clear();
  dispatch(12, 5, "ld_lq_ide_alt");
  for (const std::string& s : said) EXPECT_EQ(s.find("not available"), std::string::npos) << s;
  const std::string report_text = read_file(file("ldlq_iso.PFR"));
  const std::vector<std::string> report = lines_of(report_text);
  const int daxis = line_starting(report, "***** Lufermagnetisierungsrichtung *****");
  ASSERT_GE(daxis, 0) << report_text;
  EXPECT_EQ(report.at(static_cast<std::size_t>(daxis) + 1).rfind(" PHI_D = ", 0), 0u);
  EXPECT_NE(report[static_cast<std::size_t>(daxis) + 1].find(" [Grad]"), std::string::npos);
  const int axes = line_starting(report, "***** Magnetisierungsrichtung der Strnge *****");
  ASSERT_GT(axes, 0) << report_text;
  EXPECT_EQ(report[static_cast<std::size_t>(axes) - 1], "");
  EXPECT_EQ(report.at(static_cast<std::size_t>(axes) + 1), "Num    PHI_WB [Grad]");
  // The three phases 120 degrees apart, the first on the x axis.
  EXPECT_EQ(report.at(static_cast<std::size_t>(axes) + 2), "   1:    0.00");
  EXPECT_EQ(report.at(static_cast<std::size_t>(axes) + 3), "   2:  120.00");
  EXPECT_EQ(report.at(static_cast<std::size_t>(axes) + 4), "   3:  240.00");
  EXPECT_GT(line_starting(report, "***** LD-LQ-Simulation *****"), axes);
  // The table of the run: one branch, 1000 mm, 50 Hz of the two-pole machine.
  const int table_at = line_starting(report, "***** LD-LQ-Bestimmung *****");
  ASSERT_GT(table_at, axes) << report_text;
  const auto table_line = [&](int k) { return report.at(static_cast<std::size_t>(table_at + k)); };
  EXPECT_EQ(table_line(1), "Anzahl paralleler Wicklungszweige a=   1.00");
  EXPECT_EQ(table_line(2), "l =   1000.0mm");
  EXPECT_EQ(table_line(3), "n =   3000.0 1/min");
  EXPECT_EQ(table_line(6), "Beta =  -30.0");
  // The row of the one point: its effective current and the fundamental Bp of its gap field.
  const auto second_column = [](const std::string& row) {
    std::istringstream in(row);
    double current = 0.0, bp = 0.0;
    in >> current >> bp;
    return bp;
  };
  const double bp = second_column(table_line(9));
  EXPECT_GT(bp, 0.1) << table_line(9);
  // Without cogging torque (the order shown negated) no cogging block.
  EXPECT_EQ(report_text.find("Nutrastmoment"), std::string::npos);
  calc::ZovData zov;
  ASSERT_EQ(calc::read_zov_data(file("ldlq_iso.ZOV"), zov), calc::kZovRead) << log();
  EXPECT_EQ(zov.tables.n_beta, 1);
  EXPECT_EQ(zov.tables.n_cur, 1);
  EXPECT_EQ(zov.tables.betas, (std::vector<float>{-30.0f}));
  EXPECT_EQ(zov.cog_order, 0);
  EXPECT_EQ(zov.n_fourier, 0);
  EXPECT_EQ(zov.wdg_keys.size(), 3u);
  const float ld = zov.tables.ld[calc::LoadTables::at(1, 1)];
  ASSERT_GT(ld, 0.0f);
  EXPECT_NEAR(zov.tables.lq[calc::LoadTables::at(1, 1)], ld, 0.01f * ld);  // isotropic
  // The magnet flux of the fundamental (Lhd Ie, Vs/mm) is that of the no-load field: the
  // ring's harmonics are imposed at the radius they were analysed at.
  const double psi_excitation = static_cast<double>(zov.tables.lhd[calc::LoadTables::at(1, 1)]) *
                                zov.tables.ie[calc::LoadTables::at(1, 1)];
  EXPECT_NEAR(psi_excitation, psi_magnets, 0.005 * psi_magnets);
  // The machine data of the run are put back; no load calculation followed.
  EXPECT_EQ(mp.arm_length, 120.0f);
  EXPECT_EQ(mp.num_par_wdgs, 2.0f);
  EXPECT_EQ(mp.speed, 1500.0f);
  EXPECT_FALSE(std::filesystem::exists(file("VELTOR")));

  // The load calculation: one pass in batch into its protocol VELTOR.
  said.clear();
  dispatch(12, 6, "ld_lq_ide_ana");
  for (const std::string& s : said) EXPECT_EQ(s.find("not available"), std::string::npos) << s;
  // Its table with the machine's two parallel branches, 100 mm and 1500 1/min, then one power
  // step of 100 W solved.
  const std::string veltor_text = read_file(file("VELTOR"));
  const std::vector<std::string> veltor = lines_of(veltor_text);
  const int ana_at = line_starting(veltor, "***** LD-LQ-Bestimmung *****");
  ASSERT_GE(ana_at, 0) << veltor_text;
  EXPECT_EQ(veltor.at(static_cast<std::size_t>(ana_at) + 1),
            "Anzahl paralleler Wicklungszweige a=   2.00");
  EXPECT_EQ(veltor.at(static_cast<std::size_t>(ana_at) + 2), "l =    100.0mm");
  EXPECT_EQ(veltor.at(static_cast<std::size_t>(ana_at) + 3), "n =   1500.0 1/min");
  // Bp is the identification's (the simulation file does not hold it; the row showed 0).
  EXPECT_EQ(second_column(veltor.at(static_cast<std::size_t>(ana_at) + 9)), bp)
      << veltor.at(static_cast<std::size_t>(ana_at) + 9);
  const int load_at = line_starting(veltor, "***** Lastrechnung *****");
  ASSERT_GT(load_at, ana_at) << veltor_text;
  EXPECT_EQ(veltor.at(static_cast<std::size_t>(load_at) + 1).rfind("  S [VA]      Pel [W]", 0), 0u);
  EXPECT_EQ(veltor.at(static_cast<std::size_t>(load_at) + 2).rfind("  0.1000E+03  ", 0), 0u)
      << veltor_text;
  // "ld_lq2.m": the two branches double the identification's 10 A and quarter its inductances.
  const std::string m_text = read_file(file("ld_lq2.m"));
  const std::vector<std::string> m_file = lines_of(m_text);
  ASSERT_GE(m_file.size(), 5u) << m_text;
  EXPECT_EQ(m_file[0], "betaAnz =    1;");
  EXPECT_EQ(m_file[1], "I1Anz =    1;");
  EXPECT_EQ(m_file[2], "betaVec  =  -0.300000000E+02;");
  EXPECT_EQ(m_file[3], "I1Vec    =   0.200000000E+02;");
  ASSERT_EQ(m_file[4].rfind("Ld_out = ", 0), 0u) << m_text;
  EXPECT_NEAR(std::strtod(m_file[4].c_str() + 9, nullptr), ld / 4.0, 1e-3 * ld) << m_text;
  // No cogging data in the simulation file: the empty mark file.
  EXPECT_TRUE(std::filesystem::exists(file("cogtorq")));
  EXPECT_FALSE(std::filesystem::exists(file("cogtorq.m")));
}

}  // namespace
}  // namespace ld_lq_template_rows_test
}  // namespace quelm::test
