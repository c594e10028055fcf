// The fast flux-linkage identification driver ("psd_psq_fast"): the values it takes from and
// writes back into the parameter vector, its refusals (poles, a model that does not rotate, a
// batch run without torque radius), and a run over a small d/q grid on the surface-magnet motor
// of the templates with linear iron: its result file sections, the machine's Ld and Lq and the
// grid in `ident_grid`.
#include "calc/ident/fastdrivers/fast_psid_psiq.h"
#include "qsl/backends/fast_script_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "model/db/db_record_change.h"
#include "model/db/db_snapshots.h"
#include "model/db/model_db.h"
#include "store/buffers/work_buffers.h"
#include "support/buffer_fixture.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace fast_psid_psiq_test {

constexpr const char* kPoc = "3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n";

struct PsidqCall {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 11, entry = 7, ierr = -1;
  std::string message = std::string(80, ' ');
};

// The vector of a run: 100 mm, 2 pole pairs, one pole in the model, 3000 1/min, no skew, the
// torque circle at 34.5 mm (in the air gap of the motor), Id -10..0, Iq 0..10 in steps of 10.
PsidqCall grid_call(int moves) {
  PsidqCall c;
  const float v[] = {100, 2, 1, 3000, 0, 0, 1, 34.5f, 0, -10, 10, 0, 10, 10, 0};
  for (std::size_t i = 0; i < std::size(v); ++i) c.par[i] = v[i];
  c.ipar[0] = moves;
  return c;
}

class FastPsidPsiq : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    grf::view().graphics_on = 0;
    control().batch_mode = 1;
  }
  void build_motor() {
    build_sm_motor({});
    quelm::test::write_file(file("pm.poc"), kPoc);
  }
  void identify(PsidqCall& c) { identify(c, fast_run_services()); }
  void identify(PsidqCall& c, const calc::FastRunServices& services) {
    EXPECT_EQ(call([&] {
                calc::fast_psid_psiq(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, file("pm.poc"),
                                     c.message, 80, services);
              }),
              "")
        << log();
  }
  // The motor without its magnets' magnetisation: nothing excites the rotor, a reluctance
  // machine, whose run searches its current angle on frozen reluctivities.
  void build_reluctance_motor() {
    build_motor();
    model::EleTable& e = model::db().ele_table;
    for (int k = 1; k <= e.hwm; ++k) {
      e.mag_1[static_cast<std::size_t>(k)] = 0.0f;
      e.mag_2[static_cast<std::size_t>(k)] = 0.0f;
    }
  }
  std::string last_result_file() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() > last)) last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

// A pole-pair count that rounds below 1 stops the call before anything runs, and says so: the
// status is not 0.
TEST_F(FastPsidPsiq, PolePairsBelowOneStopTheCall) {
  PsidqCall c = grid_call(7);
  c.par[1] = -1.0f;
  identify(c);
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(trimmed(c.message), trimmed(calc::kPsidqPolesZero));
  EXPECT_EQ(c.message.size(), 80u);
}

// The identification's result pages are a PM machine's: a commutator run before it leaves no
// commutator mark on them (the commutated voltage, no power table), also when the call stops.
TEST_F(FastPsidPsiq, TheResultPagesAreAPmMachinesAfterACommutatorRun) {
  calc::PmPageWords& pm = state().calc.results->pm;
  calc::set_commutator_pages(pm, true);
  PsidqCall c = grid_call(7);
  c.par[1] = -1.0f;
  identify(c);
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(pm.comm_run, 0);
  EXPECT_EQ(pm.comm_machine, 0);
}

// The vector's values are taken before the coordinate system is tested: a model that does not
// rotate runs nothing, but the pole pairs 0 come back as 1.0 and the limits in order.
TEST_F(FastPsidPsiq, AModelThatDoesNotRotateRunsNothingButTheVectorIsWrittenBack) {
  control().coord_system = kCoordCartesian;
  PsidqCall c = grid_call(7);
  c.par[1] = 0.0f;
  c.par[8] = -40.0f;  // maxid below minid
  c.par[9] = 0.0f;
  c.par[12] = 1.0f;   // 40 steps of 1 A
  identify(c);
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(trimmed(c.message), "Not implemented for linear motors");
  EXPECT_EQ(c.par[1], 1.0f);
  EXPECT_EQ(c.par[8], 0.0f);
  EXPECT_EQ(c.par[9], -40.0f);
  EXPECT_FLOAT_EQ(c.par[12], 40.0f / 15.0f);
  EXPECT_EQ(state().calc.multi_ctrl->pos_counter, 0);
}

// Nobody can draw the torque circle in a batch run: the refusal names the script variable, and
// the skew of the machine is the call's.
TEST_F(FastPsidPsiq, ABatchRunWithoutTorqueRadiusIsRefusedNamingIt) {
  build_motor();
  MachineParam& mp = *state().base.machine;
  mp.skew_angle = 3.0f;
  mp.nskew = 4;
  PsidqCall c = grid_call(7);
  c.par[7] = 0.0f;
  c.par[4] = 10.0f;  // a skew in the vector that the call would use
  identify(c);
  EXPECT_EQ(c.ierr, 1);
  EXPECT_NE(c.message.find(trimmed(calc::kPsidqRadiusZero)), std::string::npos) << c.message;
  EXPECT_NE(c.message.find("m.fc_radius"), std::string::npos) << c.message;
  EXPECT_EQ(state().calc.multi_ctrl->pos_counter, 0);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
}

// A rotor excited by the current of its regions (the motor's magnet regions without their
// magnetisation, carrying a current density): "Machine excitation:" names their ampere-turns,
// as the winding scan found them, not nothing.
TEST_F(FastPsidPsiq, TheExcitationSectionNamesTheCurrentOfTheExcitingRegions) {
  build_motor();
  // A magnet region of the motor, its magnetisation taken away with the others'.
  int se = 0;
  model::EleTable& e = model::db().ele_table;
  for (int k = 1; k <= e.hwm; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (se == 0 && (e.mag_1[at] != 0.0f || e.mag_2[at] != 0.0f)) se = std::abs(e.sekey[at]);
    e.mag_1[at] = e.mag_2[at] = 0.0f;
  }
  ASSERT_NE(se, 0);
  // It carries 1 A/mm^2.
  model::SeFields f = model::read_se_fields(se);
  f.curd_re = 1.0e6f;
  model::rewr_se(se, f);
  calc::FastRunServices services = fast_run_services();
  services.field_multi = [](calc::MultiRunArgs& args) { args.status = 1; };
  PsidqCall c = grid_call(7);
  identify(c, services);
  EXPECT_EQ(c.ierr, 1);
  const std::string bch = last_result_file();
  const std::size_t at = bch.find("Current in Superelement   [AW]:\t");
  ASSERT_NE(at, std::string::npos) << bch;
  EXPECT_GT(std::stod(bch.substr(at + 32, 12)), 0.0) << bch.substr(at, 50);
}

// A 2 x 2 grid over one electrical period in 7 positions: both tables in the result file, the
// machine's Ld and Lq from the last point (Id 0, Iq 10), the currents written back; the words
// of its result pages its own, not those a PM simulation before it left.
TEST_F(FastPsidPsiq, ASmallGridRunWritesBothTablesAndTheMachinesInductances) {
  build_motor();
  calc::PmPageWords& pm = state().calc.results->pm;
  pm.cur_control = 77;
  pm.magnet_flux = 5e-4f;
  pm.wdg_current = 10.0f;
  PsidqCall c = grid_call(7);
  identify(c);
  ASSERT_EQ(c.ierr, 0) << c.message << log();
  EXPECT_EQ(c.group, 11);
  EXPECT_EQ(c.entry, 7);
  EXPECT_NEAR(c.par[7], 34.5f, 0.5f);
  const std::string bch = last_result_file();
  EXPECT_NE(bch.find("Current Angles defined from no-load test :"), std::string::npos);
  EXPECT_NE(bch.find("Function: PSID-Psiq-Identification"), std::string::npos);
  EXPECT_NE(bch.find("Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification"),
            std::string::npos);
  const calc::CalcResultValues& r = *state().calc.result_values;
  EXPECT_GT(r.ld, 0.0f);
  EXPECT_GT(r.lq, 0.0f);
  EXPECT_NEAR(r.ld / r.lq, 1.0, 0.2);  // surface magnets
  EXPECT_EQ(state().base.machine->nskew, 0);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  // The pages: the current shape of its windings, no winding current of a machine with magnets,
  // the magnet flux of its no-load run (the no-load page draws the rectified sum with it).
  EXPECT_EQ(pm.cur_control, state().calc.multi_wdg->shape.code);
  EXPECT_EQ(pm.wdg_current, 0.0f);
  EXPECT_GT(pm.magnet_flux, 0.0f);
  EXPECT_NE(pm.magnet_flux, 5e-4f);
  EXPECT_EQ(pm.magnet_flux, state().calc.ident_grid->psi_noload);
  // Its no-load page: the tables of its no-load run over the 7 positions of one period, the
  // flux linkage of the first winding swinging through the magnet flux.
  const calc::MultiPosTab& tab = *state().calc.multi_pos;
  ASSERT_EQ(tab.noload_pos_count, 7);
  const auto& pos = tab.results.noload[calc::PosResultTables::kNoloadPositions];
  for (std::size_t k = 1; k < 7; ++k) EXPECT_GT(pos[k], pos[k - 1]) << k;
  float lo = 0.0f, hi = 0.0f;
  for (int p = 1; p <= 7; ++p) {
    const float psi = tab.results.q3[calc::PosResultTables::wdg_index(p, 1)];
    lo = std::min(lo, psi);
    hi = std::max(hi, psi);
  }
  EXPECT_GT(hi, 0.0f);
  EXPECT_LT(lo, 0.0f);
}

// The model as the designer sees it after the run: the node potentials (the field), the
// windings' turns and currents, the current densities and magnetisation of the regions.
std::map<std::string, std::vector<double>> model_columns() {
  const model::ModelDb& d = model::db();
  std::map<std::string, std::vector<double>> v;
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    v["node x"].push_back(d.nod_table.x[k]);
    v["node potential"].push_back(d.nod_table.vp_re[k]);
  }
  for (int k = 1; k <= d.wb_table.hwm; ++k) {
    v["winding turns"].push_back(d.wb_table.nturns[k]);
    v["winding current"].push_back(d.wb_table.cur_re[k]);
  }
  for (int k = 1; k <= d.se_table.hwm; ++k) v["superelement current density"].push_back(d.se_table.curd_re[k]);
  for (int k = 1; k <= d.ele_table.hwm; ++k) v["element magnetisation"].push_back(d.ele_table.mag_1[k]);
  return v;
}

// One call is one identification: what it leaves is in the machine data, the result tables,
// the result file and the history, not in the model. The run over 7 positions (the phase
// windings rebuilt from the coil sides for it) once left the field of its last solution (node 1
// at -0.01505 Vs/m instead of 0) and the rebuilt windings (turns 0 instead of 40) in the model.
TEST_F(FastPsidPsiq, TheRunPutsTheModelBackAsTheCallFoundIt) {
  build_motor();
  const auto before = model_columns();
  PsidqCall c = grid_call(7);
  identify(c);
  ASSERT_EQ(c.ierr, 0) << c.message << log();
  const auto after = model_columns();
  for (const auto& [name, values] : before) EXPECT_EQ(after.at(name), values) << name;
  // The run's results stay.
  EXPECT_GT(state().calc.result_values->ld, 0.0f);
}

// The fast snapshot round the current-angle search of a reluctance machine: one not written
// stops the run before the reluctivities are frozen; one not put back fails it with the buffer's
// status; a work file lost after the save changes nothing, the search's model comes back from
// the copy in memory and the run goes on (to its end for want of move steps, right after the
// search).
TEST_F(FastPsidPsiq, TheSnapshotRoundAReluctanceMachinesAngleSearchFailsTheRunOrComesBack) {
  struct Case {
    const char* name;
    int second_save;  // the status of the snapshot round the search (-1 its file lost after it)
    int restore;      // the status of its restore (-1 the buffer's own)
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"not written", 3, -1, 3, model::kFastSaveFailed},
      {"not put back", 0, 1, 1, model::kFastRestFailed},
      {"its file lost", -1, -1, 1, "Movesteps = 0, No-Load only"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    reset_state();
    SetUp();
    build_reluctance_motor();
    calc::FastRunServices services = fast_run_services();
    int saves = 0, restores = 0, not_the_snapshot = 0;
    std::optional<io::test::DbFingerprint> at_save;
    services.save_work_fast = [&] {
      if (++saves == 1) return store::save_wrkbuf_fast();
      at_save.emplace(true);
      if (k.second_save > 0) return k.second_save;
      const int status = store::save_wrkbuf_fast();
      if (k.second_save < 0) {
        io::UnitTable& units = *state().io.units;
        const int unit = state().io.file_units->work_unit(io::WorkFile::Tmp);
        units.rewind(unit);  // what the save wrote is on disk
        std::filesystem::remove(units.name_of(unit));
      }
      return status;
    };
    services.restore_work_fast = [&] {
      ++restores;
      const int status = k.restore >= 0 ? k.restore : store::rest_wrkbuf_fast();
      if (k.restore < 0 && !(at_save && io::test::DbFingerprint(true) == *at_save))
        ++not_the_snapshot;
      return status;
    };
    PsidqCall c = grid_call(1);
    const io::test::DbFingerprint at_call(true);
    identify(c, services);
    EXPECT_EQ(c.ierr, k.status);
    EXPECT_NE(c.message.find(k.message), std::string::npos) << c.message << log();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(restores, k.second_save > 0 ? 0 : 1);
    EXPECT_EQ(not_the_snapshot, 0);
    // Nothing frozen stays: every way out puts the model back as the call found it.
    if (k.second_save > 0) {
      ASSERT_TRUE(at_save.has_value());
    }
    EXPECT_TRUE(io::test::DbFingerprint(true) == at_call);
    EXPECT_EQ(state().io.file_units->result_unit, 0);
  }
}

}  // namespace fast_psid_psiq_test
}  // namespace quelm::qsl::test
