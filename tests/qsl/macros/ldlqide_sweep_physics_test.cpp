// The Ld/Lq sweep of the template identification on the slotless two-pole machine of
// examples/airgap_rotate.qsl: linear iron and a diametrically magnetised ring make the rotor
// isotropic with a purely sinusoidal gap field, so Ld = Lq without couplings, Ld is the
// phase's self inductance less its mutual one (three symmetric phases), and the main
// inductance times the excitation current gives back the magnets' flux linkage. One rotor
// position and one current angle keep the solves few.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_units.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::qsl::test {
namespace ldlqide_sweep_physics_test {

// The numbers of the data rows of a file (lines after the first whose first field reads).
std::vector<std::vector<double>> data_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> v;
    double x = 0.0;
    while (fields >> x) v.push_back(x);
    if (!v.empty()) rows.push_back(v);
  }
  return rows;
}

class LdlqideSweepPhysics : public QslFixture {
 protected:
  void build_machine() {
    // The meshes coarser than the example's (gap 1 mm, iron 3 mm): the tolerances hold with a
    // margin and the solves are quick.
    ASSERT_EQ(run(coarse_slotless_machine("1.0", "3.0")), "") << log();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    mp.fc_radius = 0.02625f;
    mp.arm_length = 1000.0f;
    mp.tot_num_slot = calc::calc_num_slots();
    ASSERT_EQ(mp.tot_num_slot, 6);
    calc::all_wdg_keys(settings_.wdg_keys);
    ASSERT_EQ(settings_.wdg_keys.size(), 3u);
    for (std::int32_t key : settings_.wdg_keys) {
      float axis = 0.0f;
      calc::calc_wdg_axis(key, axis);
      settings_.wdg_axes.push_back(axis);
    }
    ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
    ASSERT_EQ(calc::search_d_axis(settings_.phi_d), 0) << log();
    int order = 0;
    calc::calc_airgap_divisions(order, settings_.n_el);
    ASSERT_GT(settings_.n_el, 0);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = 1;
    mc.first_beta = mc.last_beta = -30.0f;
    settings_.imax = 20.0f;
    settings_.ncur = 1;
    settings_.nrho = 1;
  }
  // The sweep with its report in "sweep.PFR"; the report's text.
  std::string sweep(calc::LdLqSweep& out) {
    int unit = 0;
    io::file_open(file("sweep.PFR"), io::kFormText, io::kModeNew, unit);
    settings_.unit = unit;
    const int status = calc::calc_ld_lq(settings_, out);
    io::file_close_keep(unit);
    EXPECT_EQ(status, 0) << log();
    return quelm::test::read_file(file("sweep.PFR"));
  }
  calc::LdLqSweepSettings settings_;
};

// The d-axis search makes the windings and the yoke ideal iron and zeroes the currents for its
// solution; afterwards the machine is as the script built it (yoke mu_r 1000, belts mu_r 1,
// phase A 10 A), with an open model file and without one.
class LdlqideDAxisPutBack : public LdlqideSweepPhysics,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(LdlqideDAxisPutBack, TheDAxisSearchPutsTheStatorBack) {
  const bool model_file = GetParam();
  ASSERT_EQ(run(coarse_slotless_machine("1.0", "3.0")), "") << log();
  state().base.machine->fc_radius = 0.02625f;
  if (!model_file) {
    int& unit = state().io.file_units->work_unit(io::WorkFile::Tmp);
    io::file_close_keep(unit);
    ASSERT_EQ(unit, 0);
  }
  float phi_d = -1.0f;
  ASSERT_EQ(calc::search_d_axis(phi_d), 0) << log();
  // The magnets point along 0 degrees; the angle comes in [0, 2 pi).
  EXPECT_NEAR(std::remainder(phi_d, kTwoPi), 0.0f, 0.05f);
  struct Region {
    float r_mm, mu_r;
  };
  for (const Region& region : {Region{43.0f, 1000.0f}, Region{33.0f, 1.0f}}) {
    SCOPED_TRACE(region.r_mm);
    int element = 0, found = 0;
    model::find_ele_at_xy(region.r_mm * 1e-3f, 0.0005f, element, found);
    ASSERT_GT(element, 0);
    model::EleFields e;
    model::read_ele_sign(model::kByKey, element, e);
    EXPECT_FLOAT_EQ(e.reluc_1, 1.0f / region.mu_r);
    int se = e.sekey;
    model::SeFields f;
    model::read_se(model::kByKey, se, f);
    EXPECT_NE(f.col, calc::kIdealIronColour);
  }
  std::vector<std::int32_t> windings;
  calc::all_wdg_keys(windings);
  ASSERT_EQ(windings.size(), 3u);
  const float currents[] = {10.0f, -5.0f, -5.0f};
  for (std::size_t i = 0; i < windings.size(); ++i) {
    int wb = windings[i];
    model::WbFields w;
    model::read_wb(model::kByKey, wb, w);
    EXPECT_FLOAT_EQ(w.cur_re, currents[i]) << w.name;
  }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, LdlqideDAxisPutBack, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Open" : "None";
                         });

// Two currents (0 and 20 A), the fundamental imposed alone for the main inductances.
TEST_F(LdlqideSweepPhysics, IsotropicMachineGivesEqualAxesAndTheMagnetFluxBack) {
  build_machine();
  settings_.ncur = 2;
  settings_.n_harm = 1;
  calc::LdLqSweep out;
  const std::string report = sweep(out);
  ASSERT_EQ(out.nrho, 1);
  EXPECT_NE(report.find("***** LD-LQ-Simulation *****"), std::string::npos) << report;
  EXPECT_NE(report.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << report;
  const std::size_t at = calc::LoadTables::at(1, 2);
  const double ld = out.means.ld[at], lq = out.means.lq[at];
  ASSERT_GT(ld, 0.0);
  EXPECT_NEAR(lq, ld, 0.01 * ld);
  EXPECT_LT(std::fabs(out.layers.at(calc::kLayerMd, 1, 1, 2)), 0.01 * ld);
  EXPECT_LT(std::fabs(out.layers.at(calc::kLayerMq, 1, 1, 2)), 0.01 * ld);
  // Linear: the zero-current point gives the same.
  EXPECT_NEAR(out.means.ld[calc::LoadTables::at(1, 1)], ld, 1e-4 * ld);

  // The winding inductance matrix of each point: symmetric, Ld = L_aa - L_ab.
  const auto ilm = data_rows(quelm::test::read_file(file("ldlq_iso.ILM")));
  ASSERT_EQ(ilm.size(), 2u);
  ASSERT_EQ(ilm[1].size(), 12u);
  EXPECT_FLOAT_EQ(static_cast<float>(ilm[1][0]), 20.0f);
  const auto l = [&](int i, int j) { return ilm[1][static_cast<std::size_t>(3 + 3 * i + j)]; };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < i; ++j) EXPECT_NEAR(l(i, j), l(j, i), 0.005 * std::fabs(l(i, j)));
  EXPECT_NEAR(l(0, 0) - l(0, 1), ld, 0.01 * ld);

  // The main inductance times the excitation current: the magnets' fundamental flux linkage
  // (whole machine, per mm) of a no-load solution.
  const double psi_m = out.means.lhd[at] * out.means.ie[at];
  EXPECT_GT(out.means.lhd[at], 0.5 * ld);
  EXPECT_LT(out.means.lhd[at], ld);
  std::vector<std::int32_t> keys;
  calc::zero_wdg_currents(keys);
  int status = 0;
  status = calc::calc_field_mag().code;
  ASSERT_EQ(status, 0);
  float psi_d = 0.0f, psi_q = 0.0f;
  std::string message;
  ASSERT_EQ(calc::calc_psi_dq(psi_d, psi_q, settings_.wdg_keys, settings_.wdg_axes,
                              settings_.phi_d, 0.0f, message),
            0);
  const double noload = std::hypot(psi_d, psi_q) * 2.0 / 2.0 * 0.001;
  ASSERT_GT(noload, 0.0);
  EXPECT_NEAR(psi_m, noload, 0.02 * noload);
  // The rows of the main inductances: one harmonic per point.
  const auto owi = data_rows(quelm::test::read_file(file("ldlq_iso.OWI")));
  ASSERT_EQ(owi.size(), 2u);
  EXPECT_EQ(owi[1][0], 1.0);
  EXPECT_NEAR(owi[1][4], out.means.lhd[at], 1e-4 * out.means.lhd[at]);
  EXPECT_TRUE(quelm::test::read_file(file("ldlq_iso.OW2")).empty());
}

// A run of the sweep with its methods, and what it is to fill.
struct MethodCase {
  int dq_mode, lh_method, ie_method, n_harm;
  int lh_used, ie_used;
  bool couplings, ow2;
  const char* warning;  // in the report, "" for none
  int between_flag;
};

// The placements of the currents and the methods: the couplings come only from the separate
// d and q solves, the OW2 rows only from the decomposition, and a method that cannot run is
// replaced with a warning. Every method finds the isotropic machine's Ld = Lq.
class LdlqideSweepMethods : public LdlqideSweepPhysics {
 protected:
  void check(const std::vector<MethodCase>& cases) {
    build_machine();
    for (const MethodCase& c : cases) {
      SCOPED_TRACE(std::to_string(&c - cases.data()));
      settings_.dq_mode = c.dq_mode;
      settings_.lh_method = c.lh_method;
      settings_.ie_method = c.ie_method;
      settings_.n_harm = c.n_harm;
      settings_.between_flag = c.between_flag;
      calc::LdLqSweep out;
      const std::string report = sweep(out);
      EXPECT_EQ(out.lh_method, c.lh_used);
      EXPECT_EQ(out.ie_method, c.ie_used);
      const float ld = out.layers.at(calc::kLayerLd, 1, 1, 1);
      const float lq = out.layers.at(calc::kLayerLq, 1, 1, 1);
      EXPECT_NEAR(ld, kLd, 0.01 * kLd);
      EXPECT_NEAR(lq, kLd, 0.01 * kLd);
      const float md = out.layers.at(calc::kLayerMd, 1, 1, 1);
      const float mq = out.layers.at(calc::kLayerMq, 1, 1, 1);
      if (c.couplings) {
        EXPECT_LT(std::fabs(md), 0.01 * ld);
      } else {
        EXPECT_EQ(md, 0.0f);
        EXPECT_EQ(mq, 0.0f);
      }
      const std::string ow2 = quelm::test::read_file(file("ldlq_iso.OW2"));
      EXPECT_EQ(!ow2.empty(), c.ow2) << ow2;
      if (c.ow2) {
        EXPECT_EQ(ow2.rfind("\n\n   N     I / [A]      rho / []", 0), 0u) << ow2;
        EXPECT_EQ(data_rows(ow2.substr(2)).size(), static_cast<std::size_t>(c.n_harm));
        EXPECT_GT(out.layers.at(calc::kLayerIe, 1, 1, 1), 0.0f);
      }
      const auto owi = data_rows(quelm::test::read_file(file("ldlq_iso.OWI")));
      EXPECT_EQ(owi.size(), static_cast<std::size_t>(c.n_harm));
      EXPECT_EQ(report.find("Bei rho=0: D-Achse zwischen Stndernut und Zahn\nRho0 = ") !=
                    std::string::npos,
                c.between_flag == 1)
          << report;
      if (*c.warning != '\0') {
        EXPECT_NE(report.find(std::string("******** Warnung ********\n") + c.warning),
                  std::string::npos)
            << report;
      } else {
        EXPECT_EQ(report.find("Warnung"), std::string::npos) << report;
      }
    }
  }
  // Ld of the machine (H/mm, the separate d and q solves of the coarse mesh).
  static constexpr double kLd = 3.9496e-5;
};

TEST_F(LdlqideSweepMethods, TheSingleSolvePlacementsLeaveNoCouplings) {
  check({{calc::kDqPointCurrent, 3, 1, 0, 3, 1, false, false, "", 1},
         {calc::kDqDiagonal, 3, 3, 1, 3, 3, false, true, "", 0}});
}

TEST_F(LdlqideSweepMethods, AMethodThatCannotRunIsReplacedWithAWarning) {
  check({{calc::kDqSeparate, 1, 1, 0, 3, 1, true, false, "Lh Methode 1 ist nicht nutzbar.", 0},
         {calc::kDqSeparate, 2, 3, 2, 2, 1, true, false,
          "Ie Methode 3 ist nur zusammen mit Lh Methode 3 nutzbar.", 0}});
}

// The excitation current from the torque of the working point (method 2) is the one from the
// magnets' fundamental (method 1): the torque of the isotropic machine is m p psi_m iq / 2.
TEST_F(LdlqideSweepPhysics, TheTorqueGivesTheExcitationCurrentOfTheMagnets) {
  build_machine();
  settings_.n_harm = 1;
  calc::LdLqSweep fundamental, torque;
  sweep(fundamental);
  settings_.ie_method = calc::kIeTorque;
  sweep(torque);
  const float ie = fundamental.means.ie[calc::LoadTables::at(1, 1)];
  ASSERT_GT(ie, 0.0f);
  EXPECT_NEAR(torque.means.ie[calc::LoadTables::at(1, 1)], ie, 0.02 * ie);
}

// The magnet sweep scales the magnets down from 1 to 0 at every current angle: at the factor 0
// the excitation current is 0, at the next angle the magnets are whole again.
TEST_F(LdlqideSweepPhysics, TheMagnetSweepScalesTheMagnetsDownAtEveryAngle) {
  build_machine();
  settings_.magnet_sweep = 1;
  settings_.ncur = 2;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 2;
  mc.first_beta = -30.0f;
  mc.last_beta = 0.0f;
  calc::LdLqSweep magnets;
  sweep(magnets);
  EXPECT_EQ(magnets.means.currents, (std::vector<float>{1.0f, 0.0f}));
  const float ie = magnets.layers.at(calc::kLayerIe, 1, 1, 1);
  ASSERT_GT(ie, 0.0f);
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(magnets.layers.at(calc::kLayerIe, 1, j, 1), ie, 0.01 * ie);
    EXPECT_EQ(magnets.layers.at(calc::kLayerIe, 1, j, 2), 0.0f);
    EXPECT_GT(magnets.layers.at(calc::kLayerLd, 1, j, 2), 0.0f);
  }
}

// Without rotor positions nothing is solved: the files keep their headers, the means are 0,
// and the report still has its sections.
TEST_F(LdlqideSweepPhysics, NoRotorPositionsLeaveHeadersAndZeroMeans) {
  build_machine();
  settings_.nrho = 0;
  settings_.between_flag = 1;
  calc::LdLqSweep out;
  const std::string report = sweep(out);
  EXPECT_EQ(out.nrho, 0);
  EXPECT_EQ(out.means.ld[calc::LoadTables::at(1, 1)], 0.0f);
  EXPECT_EQ(out.means.ie[calc::LoadTables::at(1, 1)], 0.0f);
  EXPECT_NE(report.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << report;
  // nrho is not 1: the d axis is not moved between slot and tooth.
  EXPECT_EQ(report.find("zwischen"), std::string::npos) << report;
  EXPECT_TRUE(data_rows(quelm::test::read_file(file("ldlq_iso.OWI"))).empty());
  EXPECT_TRUE(data_rows(quelm::test::read_file(file("ldlq_iso.ILM"))).empty());
  EXPECT_EQ(quelm::test::read_file(file("ldlq_iso.ILM")).find("L_33/[H/mm]   \n"),
            quelm::test::read_file(file("ldlq_iso.ILM")).size() - 15);
}

// With a factor table of the fundamental-wave stator (the file and a subregion "GWSt") the d
// axis stays where the rotor has it, every point reports its factors, and the inductance
// means carry the length factor of the table's first row.
TEST_F(LdlqideSweepPhysics, TheFactorTableScalesTheMeans) {
  build_machine();
  calc::GwsTable gws;
  gws.count = 1;
  gws.imax = 20.0f;
  gws.rows = {{1.25f, 1.0f, 1.0f}};
  ASSERT_TRUE(calc::write_gws_table(file("ldlq_iso.GWS"), gws));
  std::vector<std::int32_t> coil_sides;
  model::get_wb_sr(settings_.wdg_keys.front(), coil_sides);
  ASSERT_FALSE(coil_sides.empty());
  model::change_sr(coil_sides.front(), [](model::SrFields& s) { s.name = "GWSt"; });
  calc::LdLqSweep out;
  const std::string report = sweep(out);
  EXPECT_NEAR(out.rho0, settings_.phi_d, 1e-6);
  EXPECT_EQ(report.find("Bei rho=0"), std::string::npos) << report;
  EXPECT_NE(report.find(" L_FAK =    1.25000000    \n"), std::string::npos) << report;
  EXPECT_NE(report.find(" AirgapFaktor = "), std::string::npos) << report;
  const std::size_t at = calc::LoadTables::at(1, 1);
  EXPECT_NEAR(out.means.ld[at], 1.25f * out.layers.at(calc::kLayerLd, 1, 1, 1),
              1e-6f * out.means.ld[at]);
  EXPECT_EQ(out.means.ie[at], out.layers.at(calc::kLayerIe, 1, 1, 1));
}

}  // namespace ldlqide_sweep_physics_test
}  // namespace quelm::qsl::test
