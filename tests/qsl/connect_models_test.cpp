// The script command connect_models and its back end: with meshing off the DXF capture ends
// and the command returns 0 after a plain line (an error when the drawing could not be
// written); a joined model is checked for chains meshed on
// one side only and for missing conditions, each with its status and text; two sectors built
// by hand are joined and pass the checks.
#include "qsl/backends/lua_join_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/write_checks.h"
#include "model/airgap/airgap_fixture.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/dxf_entities.h"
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
    status = model::mesh_se_at_point(0.001f, 0.002f).code;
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

// A drawing that cannot be written whole (the disk full) is the command's error, named; the
// run does not end as after a finished capture, and no cut drawing is left.
TEST_F(ConnectModels, ACaptureWhoseDrawingCannotBeWrittenIsAnError) {
  model::dxf_capture().dxf_capture_on = 1;  // the run's option -c
  ASSERT_EQ(run("new_model_force('capfull', 'full disk')"), "") << log();
  const io::WriteLimit full("capfull.dxf", 10);
  EXPECT_NE(run("r = connect_models()"), "");
  EXPECT_NE(log().find("connect_models(), DXF Export failed"), std::string::npos) << log();
  EXPECT_NE(log().find("cannot write"), std::string::npos) << log();
  EXPECT_EQ(qsl_state().exit_request, 0);
  EXPECT_FALSE(std::filesystem::exists("capfull.dxf"));
}

// A capture whose file could not be created (a folder of that name stands in the way) has
// written no drawing: new_model says why, and the join that ends the capture says so too, as for
// a drawing cut short, rather than that the export was completed; the run goes on.
TEST_F(ConnectModels, ACaptureWhoseFileCouldNotBeCreatedIsAnError) {
  std::filesystem::create_directory("capdir.dxf");
  model::dxf_capture().dxf_capture_on = 1;  // the run's option -c
  EXPECT_NE(run("new_model_force('capdir', 'no file')").find("cannot write capdir.dxf"),
            std::string::npos);
  EXPECT_NE(run("r = connect_models()"), "");
  EXPECT_NE(log().find("connect_models(), DXF Export failed"), std::string::npos) << log();
  EXPECT_EQ(log().find("DXF Export completed"), std::string::npos) << log();
  EXPECT_EQ(qsl_state().exit_request, 0);
  EXPECT_EQ(model::dxf_capture().dxf_capture_on, 0);
  EXPECT_EQ(control().ndchn_with_nodes, 1);
  std::filesystem::remove("capdir.dxf");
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

// One part built by its template and nothing else: there is nothing to join it to, and the
// command says so in a warning (status -2) after the checks of the part found it complete.
// The template recorded itself in the history slot of its part (1 stator, 2 rotor), and no
// template of the other part was run.
TEST_F(ConnectModels, OnePartAloneIsNotJoinedAndTheCommandSaysWhichPartWasBuilt) {
  struct Case {
    int slot;
    float r_in, r_out;
    const char* warning;
  } cases[] = {
      {1, ag::kStatorIn, ag::kStatorOut, kTextStatorAlone},
      {2, ag::kRotorIn, ag::kRotorOut, kTextRotorAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    reset_state();
    SetUp();
    ag::meshed_ring_sector(c.r_in, c.r_out, ag::kEighth, 4, 6);
    model::set_window_ndchn(1);
    model::CadParamHistory::Slot& slot = state().model.cad_history->slot(c.slot);
    slot.group = 1;
    slot.entry = c.slot == 1 ? 3 : 12;
    const int parts = model::get_numse();
    ASSERT_EQ(run("r = connect_models()"), "") << log();
    EXPECT_EQ(eval("r"), std::to_string(kJoinOnePartOnly));
    EXPECT_NE(log().find(std::string("WARNING: connect_models(), ") + c.warning),
              std::string::npos)
        << log();
    EXPECT_EQ(model::get_numse(), parts);
  }
}

// A full ring built as two parts, each meshed alone: a rotor of a steel disc (to 15 mm) and four
// magnets (15 to 20 mm), and a steel stator ring (21 to 40 mm). The join needs the machine data
// to say that the model holds all poles (2 x pole pairs = poles in the model): the scan of the
// magnets says it, or the data given; then the gap is meshed and the outer boundary held at
// zero. Without them the join says what to set.
TEST_F(ConnectModels, AFullRingBuiltAsTwoPartsIsJoinedWhenTheModelHoldsAllPoles) {
  struct Case {
    const char* name;
    bool magnets;
    int pole_pairs, poles_in_model;  // machine data before the join
    const char* error;               // nullptr: joined
  } cases[] = {
      {"the magnet scan gives the poles", true, 0, 1, nullptr},
      {"the machine data give them", false, 2, 4, nullptr},
      {"no poles given", false, 0, 1, "connect_models(),  Full ring: set the poles in the model to 2 x pole pairs"},
      {"the poles of a sector", false, 2, 1, "connect_models(),  Full ring: set the poles in the model to 2 x pole pairs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    state().base.machine->num_pol_pair = c.pole_pairs;
    state().base.machine->npols_gen = c.poles_in_model;
    ASSERT_EQ(run(std::string(R"(
global_unit('mm')
local function arc(r, a1, a2)
  local x1, y1 = pd2c(r, a1)
  local x2, y2 = pd2c(r, a2)
  nc_circle(x1, y1, x2, y2, 0)
end
ndt(3)
for k = 0, 3 do
  arc(15, 90 * k, 90 * k + 90)
  arc(20, 90 * k, 90 * k + 90)
  local x1, y1 = pd2c(15, 90 * k)
  local x2, y2 = pd2c(20, 90 * k)
  nc_line(x1, y1, x2, y2, 0)
end
for k = 0, 1 do
  arc(21, 180 * k, 180 * k + 180)
  arc(40, 180 * k, 180 * k + 180)
end
create_mesh_se(0, 5)
def_mat_fm(0, 5, "blue", 1000, 100)
for k = 0, 3 do
  local x, y = pd2c(17.5, 90 * k + 45)
  create_mesh_se(x, y)
  def_mat_fm(x, y, "blue", 1000, 100)
  if magnets then def_mat_pm(x, y, "red", 1.1, 1.05, 90 * k + 45 + (k % 2) * 180, "parallel", 100) end
end
local x, y = pd2c(30, 10)
create_mesh_se(x, y)
def_mat_fm(x, y, "blue", 1000, 100)
)").insert(0, c.magnets ? "magnets = true\n" : "magnets = false\n")),
              "")
        << log();
    const int parts = model::get_numse();
    const std::string error = run("connect_models()");
    if (c.error != nullptr) {
      EXPECT_NE(error, "");
      EXPECT_NE(log().find(c.error), std::string::npos) << log();
      EXPECT_EQ(model::get_numse(), parts);
      continue;
    }
    ASSERT_EQ(error, "") << log();
    EXPECT_EQ(model::get_numse(), parts + 1);  // the gap
    int element = 0, status = 0;
    model::find_ele_at_xy(0.0205f, 0.0f, element, status);
    EXPECT_NE(element, 0) << "the gap is meshed";
    const model::test::MeshCheck m = model::test::check_whole_mesh();
    EXPECT_EQ(m.inverted, 0);
    EXPECT_EQ(m.overused, 0);
    EXPECT_EQ(m.open_inside, 0);
    // Zero potential all round the outside; a full ring has no periodic sides.
    const model::NodTable& t = model::db().nod_table;
    int outer = 0, periodic = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      if (std::hypot(t.x[u], t.y[u]) > 0.0399f) {
        ++outer;
        EXPECT_EQ(t.bc[u], 1) << "node " << k;
      }
      if (std::abs(t.bc[u]) >= 3) ++periodic;
    }
    EXPECT_GT(outer, 20);
    EXPECT_EQ(periodic, 0);
    EXPECT_EQ(state().base.machine->npols_gen, 2 * state().base.machine->num_pol_pair);
  }
}

}  // namespace
}  // namespace quelm::qsl::test
