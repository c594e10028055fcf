// The template identification end to end on a saved model: `quelm -b` builds the slotless
// two-pole magnet machine of examples/airgap_rotate.qsl (coarser meshes) and saves it;
// the model is loaded again and the identification's routines run on it as the template
// driver runs them (the d-axis search, the Ld/Lq sweep over two rotor positions at one
// current, the cogging torque), with the report in the PFR file. The files they leave are
// checked: the report sections, the OWI and ILM rows, and "ld_lq.m" and "cogtorq.m" as Octave
// loads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/cog_torque.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/ldlq_m_files.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "store/buffers/work_buffer_tmp.h"
#include "support/test_support.h"

namespace quelm::test {
namespace ldlqide_sweep_e2e_test {
namespace {

// The numbers Octave printed.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  const char* p = text.c_str();
  char* end = nullptr;
  for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
    v.push_back(x);
    p = end;
  }
  return v;
}

// The lines of a file after its header that hold numbers.
std::size_t data_lines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::size_t n = 0;
  while (std::getline(in, line)) n += numbers(line).empty() ? 0 : 1;
  return n;
}

class LdlqideSweepE2e : public qsl::test::QslFixture {
 protected:
  // Octave's output of `script` run in the test folder.
  std::string octave(const std::string& script) {
    const std::string out = file("octave.txt");
    const std::string cmd = "cd " + path().string() +
                            " && octave-cli --quiet --no-window-system " + script + " > " + out +
                            " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(out);
    return read_file(out);
  }
};

TEST_F(LdlqideSweepE2e, SavedMachineSweptAndCoggingTorqueWritten) {
  // The machine of the example, its meshes coarser (gap 1 mm, iron 3 mm), built and saved.
  write_file(file("build.qsl"), "exit_on_error = true\n" +
                                    qsl::test::coarse_slotless_machine("1.0", "3.0") +
                                    "save_model('close')\n");
  const RunResult built = run_quelm({"-b", "build.qsl"}, path().string());
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  ASSERT_EQ(run("load_model('ldlq_iso')"), "") << log();

  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 1;
  mp.npols_gen = 2;
  mp.fc_radius = 0.02625f;  // the move circle of the example, in the inner gap ring
  mp.arm_length = 1000.0f;
  mp.tot_num_slot = calc::calc_num_slots();
  calc::LdLqSweepSettings s;
  calc::all_wdg_keys(s.wdg_keys);
  ASSERT_EQ(s.wdg_keys.size(), 3u);
  for (std::int32_t key : s.wdg_keys) {
    float axis = 0.0f;
    calc::calc_wdg_axis(key, axis);
    s.wdg_axes.push_back(axis);
  }
  int order = 0;
  calc::calc_airgap_divisions(order, s.n_el);
  ASSERT_GT(s.n_el, 0);
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  ASSERT_EQ(calc::search_d_axis(s.phi_d), 0) << log();

  int unit = 0;
  io::file_open(file("ldlq_iso.PFR"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 1;
  mc.first_beta = mc.last_beta = 0.0f;
  s.unit = unit;
  s.imax = 20.0f;
  s.ncur = 1;
  s.nrho = 2;
  s.rho_range = 1.0f;
  s.n_harm = 1;
  write_file(file("ld_lq_in.m"), "printf('%.9g ', rhoAnz, numel(Ld), size(Lq{2}), I1Vec(1));\n");
  calc::LdLqSweep sweep;
  ASSERT_EQ(calc::calc_ld_lq(s, sweep), 0) << log();
  // Four samples of a cogging period, whatever the divisions suggest: a slotless machine has
  // no cogging torque, and the samples stay few.
  write_file(file("ct_in.m"), "printf('%.9g ', numel(M_in), max(abs(M_in)), rast_period);\n");
  const int cog_order = s.n_el / 4;
  calc::CogTorque cog;
  ASSERT_EQ(calc::calc_cog_torque(unit, s.n_el, s.phi_d, cog_order, calc::kCogSymNone,
                                  s.wdg_keys, cog),
            0)
      << log();
  ASSERT_EQ(calc::gen_cog_m_file(std::span<const float>(cog.curve.torque).first(
                               static_cast<std::size_t>(cog.curve.nrho)),
                           std::span<const float>(cog.curve.position)
                               .first(static_cast<std::size_t>(cog.curve.nrho)),
                           cog.series.count, cog.series.a0, cog.series.cn, cog.series.phin,
                           cog.series.cn, cog.series.phin, cog_order),
            0);
  io::file_close_keep(unit);

  const std::string report = read_file(file("ldlq_iso.PFR"));
  for (const char* section : {"***** LD-LQ-Simulation *****", "Rho0 = ",
                              "***** LD-LQ-Bestimmung *****", "Nutrastmoment"})
    EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
  // Two positions at 20 A: one OWI row (the fundamental) and one ILM row per point.
  EXPECT_EQ(data_lines(read_file(file("ldlq_iso.OWI"))), 2u);
  EXPECT_EQ(data_lines(read_file(file("ldlq_iso.ILM"))), 2u);
  // Both positions give the isotropic machine's inductance.
  const float ld1 = sweep.layers.at(calc::kLayerLd, 1, 1, 1);
  const float ld2 = sweep.layers.at(calc::kLayerLd, 2, 1, 1);
  ASSERT_GT(ld1, 0.0f);
  EXPECT_NEAR(ld2, ld1, 0.01 * ld1);
  EXPECT_NEAR(sweep.layers.at(calc::kLayerLq, 2, 1, 1), ld1, 0.01 * ld1);

  if (std::system("command -v octave-cli > /dev/null 2>&1") != 0) GTEST_SKIP() << "no octave-cli";
  const std::vector<double> ldlq = numbers(octave("ld_lq.m"));
  ASSERT_EQ(ldlq.size(), 5u);
  EXPECT_EQ(ldlq[0], 2.0);  // rotor positions
  EXPECT_EQ(ldlq[1], 2.0);  // one cell each
  EXPECT_EQ(ldlq[2], 1.0);  // one current angle by one current
  EXPECT_EQ(ldlq[3], 1.0);
  EXPECT_NEAR(ldlq[4], 20.0 / std::sqrt(2.0), 1e-4);
  const std::vector<double> ct = numbers(octave("cogtorq.m"));
  ASSERT_EQ(ct.size(), 3u);
  EXPECT_EQ(ct[0], static_cast<double>(cog.curve.nrho));
  EXPECT_EQ(ct[2], static_cast<double>(cog_order));
  // The cogging torque of the slotless machine is small against its load torque per metre
  // (m p psi_m Iq / 2 at 20 A is of the order of 10 N m per metre here).
  EXPECT_LT(ct[1], 0.5);
}

}  // namespace
}  // namespace ldlqide_sweep_e2e_test
}  // namespace quelm::test
