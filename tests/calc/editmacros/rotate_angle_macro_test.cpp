// rotate_angle on a meshed polar sector: absolute turns from the kept base, the moving side,
// and what a model it cannot turn keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/editmacros/edit_macro_fixture.h"
#include "calc/editmacros/edit_macros.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/rotor_move.h"
#include "store/buffers/work_buffers.h"
#include "ui/templates/edit_macro_hooks.h"

namespace quelm::calc::edit_macro_test {
namespace {

class RotateAngle : public EditMacroModel {
 protected:
  // rotate_angle with the moving part `side` (stator 0, rotor 1), `deg` and `radius_mm`.
  void rotate(float side, float deg, float radius_mm = kGapRadiusMm) {
    par = TplPar{};
    par[0] = 1.0f;
    par[1] = side;
    par[2] = deg;
    par[3] = radius_mm;
    TplGpar gpar{};
    TplIpar ipar{};
    std::string message(60, ' ');
    ierr = -1;
    makro_rotate_angle(par, gpar, ipar, ierr, message, ui::edit_macro_services());
  }
  TplPar par{};
  int ierr = -1;
};

TEST_F(RotateAngle, EveryTurnStartsFromTheBase) {
  build();
  const Nodes rotor = rotor_nodes(), stator = stator_nodes();
  const double area = model::test::check_whole_mesh().area;
  struct Step {
    float deg;
    double expected;
  } steps[] = {{15.0f, 15.0}, {15.0f, 15.0}, {10.0f, 10.0}, {0.0f, 0.0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.deg);
    rotate(1.0f, s.deg);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(control().rotate_base_saved, 1);
    expect_moved(rotor, s.expected, 0.0, 0.0, 1e-7, "rotor");
    expect_moved(stator, 0.0, 0.0, 0.0, 1e-7, "stator");
    model::test::expect_sound_mesh(area, 1e-6);
  }
}

TEST_F(RotateAngle, AMovingPartBelowOneHalfIsTheStator) {
  struct Case {
    float side;
    bool stator_moves;
  } cases[] = {{0.0f, true}, {0.4f, true}, {0.5f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    reset_state();
    build();
    const Nodes rotor = rotor_nodes(), stator = stator_nodes();
    rotate(c.side, 15.0f);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(model::move_outer_region(), c.stator_moves ? 1 : 0);
    expect_moved(c.stator_moves ? stator : rotor, 15.0, 0.0, 0.0, 1e-7, "moving part");
    expect_moved(c.stator_moves ? rotor : stator, 0.0, 0.0, 0.0, 1e-7, "fixed part");
  }
}

TEST_F(RotateAngle, AnXyModelOnlyKeepsTheBaseAndRecordsTheRun) {
  build();
  control().coord_system = kCoordCartesian;
  const model::test::ModelPrint before = model::test::model_print();
  rotate(1.0f, 15.0f);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(model::test::model_print() == before);
  EXPECT_EQ(control().rotate_base_saved, 1);
  EXPECT_EQ(control().model_part_idx, 26);
  const model::CadParamHistory::Slot& slot = state().model.cad_history->slot(26);
  EXPECT_EQ(slot.group, 4);
  EXPECT_EQ(slot.entry, 7);
  EXPECT_EQ(slot.text.str(), "rotate_angle");
  EXPECT_EQ(slot.values[2], 15.0f);
  EXPECT_EQ(slot.values[3], kGapRadiusMm);
  // Label k is the first 40 characters of catalogue line k.
  EXPECT_EQ(slot.labels[2].str(), "Displacement: angle            [Degr] m.");
  // The name of the slot is the dispatcher's to write.
  EXPECT_EQ(slot.name.str(), "");
  const model::CadParamTable& table = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(4, 7);
  EXPECT_EQ(table.value[2][cell], 15.0f);
  EXPECT_EQ(table.param_line[2][cell].str(), "Displacement: angle            [Degr] m.disp_phi");
}

TEST_F(RotateAngle, NoRadiusInAScriptAsksNothingAndLeavesTheBase) {
  build();
  const Nodes rotor = rotor_nodes();
  rotate(1.0f, 15.0f);
  ASSERT_EQ(ierr, 0);
  auto owned = std::make_unique<grf::test::ReplayedPicks>();
  grf::test::ReplayedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  picks.pick(0.0f, 0.0305f, 46);
  control().batch_mode = 1;
  rotate(1.0f, 20.0f, 0.0f);
  EXPECT_EQ(picks.pending.size(), 1u);
  EXPECT_EQ(par[3], 0.0f);
  EXPECT_EQ(control().rotate_base_saved, 1);
  expect_moved(rotor, 0.0, 0.0, 0.0, 0.0, "rotor at the base");
}

TEST_F(RotateAngle, APickedPointGivesTheRadius) {
  build();
  auto owned = std::make_unique<grf::test::ReplayedPicks>();
  grf::test::ReplayedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  picks.pick(0.01f, 0.01f);
  picks.pick(0.03f, 0.04f, 46);
  const model::test::ModelPrint before = model::test::model_print();
  rotate(1.0f, 15.0f, 0.0f);
  EXPECT_TRUE(picks.pending.empty());
  EXPECT_NEAR(par[3], 50.0f, 1e-4);
  // The circle of 50 mm lies beyond the model: nothing to turn.
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(model::test::model_print() == before);
}

TEST_F(RotateAngle, AnotherSaveOfTheBufferDropsTheBase) {
  build();
  const Nodes rotor = rotor_nodes();
  rotate(1.0f, 15.0f);
  ASSERT_EQ(control().rotate_base_saved, 1);
  store::save_wrkbuf_tmp_new();
  EXPECT_EQ(control().rotate_base_saved, 0);
  // The next turn takes the model as it stands (turned by 15 degrees) as its base.
  rotate(1.0f, 10.0f);
  ASSERT_EQ(ierr, 0);
  expect_moved(rotor, 25.0, 0.0, 0.0, 1e-7, "from the saved model");
}

// Without a model file the temporary model buffer keeps the base in memory: the turns are
// absolute from it as with the file (they added up, 15 and 10 degrees giving 25, when the
// buffer kept nothing).
TEST_F(RotateAngle, WithoutAnOpenModelTheBaseIsKeptInMemory) {
  reset_state();  // no model file, so the temporary buffer has no work file
  build();
  const Nodes rotor = rotor_nodes();
  rotate(1.0f, 15.0f);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(control().rotate_base_saved, 1);
  rotate(1.0f, 10.0f);
  ASSERT_EQ(ierr, 0);
  expect_moved(rotor, 10.0, 0.0, 0.0, 1e-7, "from the base");
}

TEST_F(RotateAngle, AModelOfOneElementIsNotTouched) {
  control().coord_system = kCoordPolar;
  control().rotate_base_saved = 0;
  rotate(1.0f, 15.0f);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(control().rotate_base_saved, 0);
  EXPECT_EQ(control().model_part_idx, 0);
}

}  // namespace
}  // namespace quelm::calc::edit_macro_test
