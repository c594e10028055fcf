// The rotor identification's Ld/Lq step when its fast work buffer fails it, on the slotless
// two-pole machine of examples/airgap_rotate.qsl (coarse meshes): a snapshot not written ends
// the step before it changes the model; one not put back after the d-axis search ends it
// before the frozen Ld/Lq loop, which would start from a changed model; a work file lost after
// the save changes nothing, the step runs on the snapshot kept in memory and leaves the model
// as it was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_ldlq_step.h"
#include "calc/ident/rotor/rotor_identification.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "model/db/db_snapshots.h"
#include "model/db/model_db.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "support/buffer_fixture.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace rotid_ldlq_fast_buffer_test {
namespace {

// The model as the last snapshot of the step took it: the mesh with its potentials,
// reluctivities and magnetisation (the solver's equation counts are no part of a snapshot), and
// the windings' currents.
struct ModelAt {
  ModelAt() : mesh(true) {
    const model::WbTable& wb = model::db().wb_table;
    currents.assign(wb.cur_re.begin(), wb.cur_re.begin() + wb.hwm + 1);
  }
  bool operator==(const ModelAt&) const = default;
  io::test::DbFingerprint mesh;
  std::vector<float> currents;
};
std::optional<ModelAt>& at_save() {
  static std::optional<ModelAt> model;
  return model;
}

int not_written() {
  at_save().emplace();
  return store::kModelFileNotSaved;
}
int refused() { return store::kModelFileRefused; }
// The snapshot taken, then its work file removed (the scratch folder cleaned from outside).
int saved_then_file_lost() {
  const int status = store::save_wrkbuf_fast();
  at_save().emplace();
  io::UnitTable& units = *state().io.units;
  const int unit = state().io.file_units->work_unit(io::WorkFile::Tmp);
  units.rewind(unit);  // what the save wrote is on disk
  std::filesystem::remove(units.name_of(unit));
  return status;
}
// The restores of the step, and those after which the model was not the snapshot.
struct Restores {
  int count = 0, not_the_snapshot = 0;
};
Restores& restores() {
  static Restores r;
  return r;
}
int restore_and_compare() {
  const int status = store::rest_wrkbuf_fast();
  ++restores().count;
  if (!at_save().has_value() || !(ModelAt() == *at_save()))
    ++restores().not_the_snapshot;
  return status;
}

class RotidLdLqFastBuffer : public qsl::test::QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(qsl::test::coarse_slotless_machine("0.9", "2.5")), "") << log();
    at_save().reset();
    restores() = {};
  }
  void TearDown() override {
    at_save().reset();
    QslFixture::TearDown();
  }
  // The records of the machine and its operating point: one rotor angle, 10 A peak on the d
  // axis, the middle of the inner gap ring, 500 mm, 1500 1/min.
  static RotidMachineRec machine() {
    RotidMachineRec machine;
    machine.rho_steps = 1;
    machine.pole_pairs = 1;
    machine.poles_model = 2;
    machine.slots = 6;
    machine.turns_per_coil = 100;
    machine.par_wdgs = 1;
    return machine;
  }
  static RotidOperatingRec operating() {
    RotidOperatingRec operating;
    operating.current = static_cast<float>(10.0 / std::sqrt(2.0));
    operating.beta = 90.0f;
    operating.r_airgap = 26.25f;
    operating.length = 500.0f;
    operating.speed = 1500.0f;
    return operating;
  }
  // The Ld/Lq step with them: its result, the messages it showed in `said`.
  int identify(std::string& said) {
    float phi_d = 0.0f, phi_q = 0.0f;
    std::int32_t t_start = 0;
    int result = -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(call([&] {
                result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine(), operating(), 1);
              }),
              "");
    said = testing::internal::GetCapturedStderr();
    return result;
  }
};

TEST_F(RotidLdLqFastBuffer, ASnapshotNotWrittenOrNotPutBackEndsTheStepBeforeTheFrozenLoop) {
  const struct {
    const char* name;
    int (*save)();
    int (*restore)();
    const char* message;
  } cases[] = {
      {"snapshot not written", not_written, store::rest_wrkbuf_fast, model::kFastSaveFailed},
      {"snapshot not put back", store::save_wrkbuf_fast, refused, model::kFastRestFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::DbSnapshots& installed = *state().model.snapshots;
    const model::DbSnapshots kept = installed;
    installed.save_fast = c.save;
    installed.rest_fast = c.restore;
    at_save().reset();
    const float length = state().base.machine->arm_length;
    std::string said;
    EXPECT_EQ(identify(said), kRotidLdLqFastBuffer);
    installed = kept;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    // The iron length of the step's runs (1000 mm) is not left behind.
    EXPECT_EQ(state().base.machine->arm_length, length);
    // No Ld/Lq table: the frozen loop did not run.
    EXPECT_EQ(quelm::test::read_file("ldlq_iso.PFR2").find("***** LD-LQ-Bestimmung *****"),
              std::string::npos);
    // Nothing changed after the snapshot that was not written.
    if (c.save == not_written) {
      ASSERT_TRUE(at_save().has_value());
      EXPECT_TRUE(ModelAt() == *at_save());
    }
  }
}

// The whole identification: its snapshot after the Ld/Lq step not written, no frequency run
// changes the model; the speed, parallel branches and iron length of the call come back.
TEST_F(RotidLdLqFastBuffer, ASnapshotAfterTheStepNotWrittenRunsNoFrequencyRun) {
  static int saves = 0;
  saves = 0;
  model::DbSnapshots& installed = *state().model.snapshots;
  const model::DbSnapshots kept = installed;
  installed.save_fast = [] { return ++saves == 1 ? store::save_wrkbuf_fast() : not_written(); };
  MachineParam& m = *state().base.machine;
  m.speed = 1234.0f;
  m.num_par_wdgs = 2.0f;
  m.arm_length = 77.0f;
  RotidRunRec run;
  run.n_freq = 2;
  RotidFreqRec freq;
  freq.start = 1.0f;
  freq.end = 10.0f;
  int result = -1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(call([&] { result = rotor_identifikation(run, freq, machine(), operating()); }), "");
  const std::string said = testing::internal::GetCapturedStderr();
  installed = kept;
  EXPECT_EQ(result, kRotidLdLqFastBuffer);
  EXPECT_EQ(saves, 2);
  EXPECT_NE(said.find(model::kFastSaveFailed), std::string::npos) << said;
  ASSERT_TRUE(at_save().has_value());
  EXPECT_TRUE(ModelAt() == *at_save());
  EXPECT_FALSE(std::filesystem::exists("ldlq_iso.REL"));
  EXPECT_EQ(m.speed, 1234.0f);
  EXPECT_EQ(m.num_par_wdgs, 2.0f);
  EXPECT_EQ(m.arm_length, 77.0f);
}

TEST_F(RotidLdLqFastBuffer, AWorkFileLostAfterTheSaveLeavesTheModelAsItWasSaved) {
  model::DbSnapshots& installed = *state().model.snapshots;
  const model::DbSnapshots kept = installed;
  installed.save_fast = saved_then_file_lost;
  installed.rest_fast = restore_and_compare;
  std::string said;
  const int result = identify(said);
  installed = kept;
  EXPECT_EQ(result, kRotidLdLqDone) << said;
  // After the d-axis search and after the frozen loop: the rotor turned back, the frozen
  // reluctivities, potentials and currents of the runs gone.
  EXPECT_GE(restores().count, 2);
  EXPECT_EQ(restores().not_the_snapshot, 0);
  EXPECT_NE(said.find("Fast buffer refused: "), std::string::npos) << said;
  EXPECT_NE(quelm::test::read_file("ldlq_iso.PFR2").find("***** LD-LQ-Bestimmung *****"),
            std::string::npos);
}

// The machine built by its script and never saved: no model file, so no work file; the fast
// buffer keeps its snapshot in memory.
class RotidLdLqWithoutModelFile : public RotidLdLqFastBuffer {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    std::string script = qsl::test::coarse_slotless_machine("0.9", "2.5");
    const std::size_t at = script.find("new_model_force(");
    ASSERT_NE(at, std::string::npos);
    script.erase(at, script.find('\n', at) - at);
    ASSERT_EQ(run(script), "") << log();
  }
};

// The model as a user sees it: per node its position, potentials and constraint, per element
// its superelement, reluctivities and magnetisation, per superelement its curve and current
// density, per winding its current (the tables' cursors and the solver's equation count are
// not the user's).
std::vector<double> user_view() {
  const model::ModelDb& d = model::db();
  std::vector<double> v;
  const model::NodTable& n = d.nod_table;
  v.push_back(n.hwm);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n.hwm); ++k)
    v.insert(v.end(), {static_cast<double>(n.flag[k]), n.x[k], n.y[k], n.vp_re[k], n.vp_im[k],
                       static_cast<double>(n.bc[k])});
  const model::EleTable& e = d.ele_table;
  v.push_back(e.hwm);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(e.hwm); ++k)
    v.insert(v.end(), {static_cast<double>(e.sekey[k]), e.reluc_1[k], e.reluc_2[k], e.mag_1[k],
                       e.mag_2[k]});
  const model::SeTable& s = d.se_table;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(s.hwm); ++k)
    v.insert(v.end(), {static_cast<double>(s.mcv_typ[k]), s.curd_re[k], s.curd_im[k]});
  const model::WbTable& w = d.wb_table;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(w.hwm); ++k)
    v.insert(v.end(), {w.cur_re[k], w.cur_im[k]});
  return v;
}

// The step turns the rotor, freezes the reluctivities and sets the currents for its solutions;
// without a model file it left all of that in the model (the fast buffer held nothing and its
// restore said it was done). The model afterwards is the one the script built: no field solved
// (every potential 0), the phase currents 10, -5 and -5 A, the mesh and materials as they were.
TEST_F(RotidLdLqWithoutModelFile, TheStepLeavesTheModelAsTheScriptBuiltIt) {
  ASSERT_EQ(state().io.file_units->work_unit(io::WorkFile::Tmp), 0);
  const std::vector<double> built = user_view();
  const model::ModelDb& d = model::db();
  ASSERT_EQ(d.wb_table.hwm, 3);
  std::string said;
  EXPECT_EQ(identify(said), kRotidLdLqDone) << said;
  EXPECT_TRUE(user_view() == built);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(d.nod_table.hwm); ++k)
    ASSERT_EQ(d.nod_table.vp_re[k], 0.0f) << "node " << k;
  EXPECT_EQ(d.wb_table.cur_re[1], 10.0f);
  EXPECT_EQ(d.wb_table.cur_re[2], -5.0f);
  EXPECT_EQ(d.wb_table.cur_re[3], -5.0f);
  EXPECT_EQ(said.find("refused"), std::string::npos) << said;
}

}  // namespace
}  // namespace rotid_ldlq_fast_buffer_test
}  // namespace quelm::calc::test
