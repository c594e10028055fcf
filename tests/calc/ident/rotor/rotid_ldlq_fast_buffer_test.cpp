// The rotor identification's Ld/Lq step when its fast work buffer fails it, on the slotless
// two-pole machine of examples/airgap_rotate.qsl (coarse meshes): a work file lost after the
// save changes nothing, the step runs on the snapshot kept in memory and leaves the model as it
// was saved.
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
  // The step with one rotor angle, 10 A peak on the d axis, the middle of the inner gap ring,
  // 500 mm, 1500 1/min: its result, the messages it showed in `said`.
  int identify(std::string& said) {
    RotidMachineRec machine;
    machine.rho_steps = 1;
    machine.pole_pairs = 1;
    machine.poles_model = 2;
    machine.slots = 6;
    machine.turns_per_coil = 100;
    machine.par_wdgs = 1;
    RotidOperatingRec operating;
    operating.current = static_cast<float>(10.0 / std::sqrt(2.0));
    operating.beta = 90.0f;
    operating.r_airgap = 26.25f;
    operating.length = 500.0f;
    operating.speed = 1500.0f;
    float phi_d = 0.0f, phi_q = 0.0f;
    std::int32_t t_start = 0;
    int result = -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(call([&] {
                result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine, operating, 1);
              }),
              "");
    said = testing::internal::GetCapturedStderr();
    return result;
  }
};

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

}  // namespace
}  // namespace rotid_ldlq_fast_buffer_test
}  // namespace quelm::calc::test
