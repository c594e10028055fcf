// The script command connect_models and its back end: with meshing off the DXF capture ends
// and the command returns 0 after a plain line; a joined model is checked for chains meshed on
// one side only and for missing conditions, each with its status and text; two sectors built
// by hand are joined and pass the checks.
#include "qsl/backends/lua_join_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/airgap/airgap_fixture.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "qsl/commands/model_commands.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

namespace ag = model::airgap_test;

class ConnectModels : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    control().coord_system = kCoordPolar;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
  }
  // A meshed disc whose boundary nodes carry the code (value 0 with code 2).
  static void disc_with_boundary_code(int code) {
    ag::circle_of(ag::kStatorIn, 9);
    int status = 0;
    model::mesh_se_at_point(0.001f, 0.002f, status);
    ASSERT_EQ(status, 0);
    model::set_window_ndchn(1);
    model::NodTable& t = model::db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || std::hypot(t.x[u], t.y[u]) < 0.99f * ag::kStatorIn) continue;
      t.bc[u] = static_cast<std::int16_t>(code);
      t.vp_re[u] = 0.0f;
    }
  }
};

TEST_F(ConnectModels, WithMeshingOffTheDxfCaptureEndsAndTheCommandReturnsZero) {
  ASSERT_EQ(run("meshing(false)\nr = connect_models()"), "") << log();
  EXPECT_EQ(eval("r"), "0");
  EXPECT_NE(log().find("connect_models(), DXF Export completed\n"), std::string::npos) << log();
  EXPECT_EQ(qsl_state().exit_request, 1);
  EXPECT_EQ(model::get_numnc(), 0);
}

TEST_F(ConnectModels, TheChecksOfTheJoinedModelGiveTheirStatusAndText) {
  struct Case {
    const char* name;
    int code;  // preset on the boundary nodes of a meshed disc
    int status;
    const char* message;
  } cases[] = {
      {"no condition: the chains get value zero", 0, kJoinOneSidedChains, kTextRedChainsNoMesh},
      {"periodic codes only", 3, kJoinBcondIncomplete, kTextNoBoundaryConditions},
      {"equal given values", 2, kJoinBcondIncomplete, kTextNoZeroPotential},
      {"value zero", 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    disc_with_boundary_code(c.code);
    std::string message;
    EXPECT_EQ(connect_models_direct(message), c.status);
    // Texts are cut to the 60 characters of the command's message.
    EXPECT_EQ(message, std::string(trimmed(blank_pad(c.message, 60))));
  }
}

TEST_F(ConnectModels, AStatusAboveZeroIsAScriptErrorAndNoModelIsRefused) {
  disc_with_boundary_code(3);
  EXPECT_NE(run("connect_models()"), "");
  EXPECT_NE(log().find("connect_models(),  Boundary conditions not defined !!"), std::string::npos)
      << log();
  int status = 5;
  std::string message;
  join_stator_rotor(status, message, 60);
  EXPECT_EQ(status, kJoinNoModel);
  EXPECT_EQ(message, blank_pad(kTextModelNotDefined, 60));
}

TEST_F(ConnectModels, TwoSectorsBuiltByHandAreJoinedAndPassTheChecks) {
  ag::meshed_ring_sector(ag::kRotorIn, ag::kRotorOut, ag::kEighth, 4, 6);
  ag::meshed_ring_sector(ag::kStatorIn, ag::kStatorOut, ag::kEighth, 4, 6);
  model::set_window_ndchn(1);
  state().base.machine->npols_gen = 2;
  state().base.machine->num_pol_pair = 4;
  ASSERT_EQ(run("r = connect_models()"), "") << log();
  EXPECT_EQ(eval("r"), "0");
  EXPECT_EQ(model::get_numse(), 3);
  EXPECT_TRUE(ag::sides_paired(0.06f, 4));
}

}  // namespace
}  // namespace quelm::qsl::test
