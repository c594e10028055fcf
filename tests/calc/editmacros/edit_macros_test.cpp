// Displ_Stat/Rot, Make_Ellipse and undo_disp on a meshed polar sector.
#include "calc/editmacros/edit_macros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/editmacros/edit_macro_fixture.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "ui/templates/edit_macro_hooks.h"

namespace quelm::calc::edit_macro_test {
namespace {

using model::test::model_print;
using model::test::ModelPrint;

enum class Macro { Displace, Ellipse };

// Fills the first four parameters and leaves the others zero. The macros read them differently:
// par[0] is the radius in mm for both, but Displace takes the displacement in mm, its direction in
// degrees and the side, while Ellipse takes the side in par[1] and the axis displacement in mm in
// par[3].
TplPar params(float p1, float p2, float p3, float p4) {
  TplPar par{};
  par[0] = p1;
  par[1] = p2;
  par[2] = p3;
  par[3] = p4;
  return par;
}

// Adds a captured message line and a common way to call both macros. run() resets message and ierr
// but not `lines`, so a test that makes several calls and checks the lines must clear them itself.
class EditMacros : public EditMacroModel {
 protected:
  void SetUp() override {
    EditMacroModel::SetUp();
    // This has to follow the base SetUp, which resets the program state that holds the message
    // sink.
    state().base.messages = std::make_unique<model::test::MessageLineLog>(lines);
  }
  void run(Macro m, TplPar& par) {
    // The field starts as 60 blanks and ierr as -1, so a 0 or 1 found afterwards was set by the
    // macro.
    message = std::string(60, ' ');
    ierr = -1;
    if (m == Macro::Displace)
      makro_displace(par, ierr, message, ui::edit_macro_services());
    else
      makro_ellipse(par, ierr, message, ui::edit_macro_services());
  }
  // Returns a reference, so that a test can plant a value as well as read it. The radius is in
  // metres: 30.5 mm reads 0.0305.
  float& range_radius() { return state().model.templates->deform_range_radius; }
  std::vector<std::string> lines;
  std::string message;
  int ierr = -1;
};

TEST_F(EditMacros, RefusedCallsLeaveTheModelAndSayWhy) {
  struct Case {
    const char* what;
    Macro macro;
    int coord_system;
    int batch;
    TplPar par;
    const char* message;  // the message field
    const char* line;     // the message line ("" none)
    // 23 is the ellipse slot and 24 the displacement slot; 0 means the call was refused before it
    // was recorded. The two macros differ here: in an x-y model the ellipse is recorded and then
    // refused, the displacement is refused at once.
    int history_slot;     // model_part_idx afterwards
  } cases[] = {
      {"displacement of an x-y model", Macro::Displace, kCoordCartesian, 0,
       params(kGapRadiusMm, 0.2f, 30.0f, 1.0f), " Function defined for r/PHI systems", "", 0},
      {"ellipse of an x-y model, recorded first", Macro::Ellipse, kCoordCartesian, 0,
       params(kGapRadiusMm, 0.0f, 1.0f, 0.2f), " Function defined for r/PHI systems", "", 23},
      {"no displacement and no direction", Macro::Displace, kCoordPolar, 0,
       params(kGapRadiusMm, 0.0f, 0.0f, 1.0f), "Displacement = 0", "Displacement  = 0", 24},
      {"no ellipse axis displacement", Macro::Ellipse, kCoordPolar, 0,
       params(kGapRadiusMm, 0.0f, 1.0f, 0.0f), "Displacement ellipse axis = 0",
       "Displacement ellipse axis = 0", 0},
      {"no radius and no path input in a script", Macro::Displace, kCoordPolar, 1,
       params(0.0f, 0.2f, 30.0f, 1.0f), " RADIUS = 0", "", 24},
      {"ellipse without radius in a script", Macro::Ellipse, kCoordPolar, 1,
       params(0.0f, 0.0f, 1.0f, 0.2f), " RADIUS = 0", "", 23},
      {"negative ellipse axis on the stator side", Macro::Ellipse, kCoordPolar, 0,
       params(kGapRadiusMm, 1.0f, 0.0f, -0.2f),
       "Ellipse axis displacement of the stator must be > 0",
       "Ellipse axis displacement of the stator must be > 0", 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs empty history slots and model_part_idx at 0, or a record of the case before
    // would pass for its own. The reset also makes it necessary to install the message log again.
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(lines);
    lines.clear();
    build();
    control().coord_system = c.coord_system;
    control().batch_mode = c.batch;
    const ModelPrint before = model_print();
    TplPar par = c.par;
    run(c.macro, par);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(message, padded(c.message));
    if (*c.line != '\0') {
      EXPECT_EQ(lines, std::vector<std::string>{c.line});
    } else {
      EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(control().model_part_idx, c.history_slot);
    // The call is in the history slot of its macro only when it was recorded.
    for (int slot : {23, 24}) {
      // values[3] holds par[3] of the recorded call. It is nonzero in each case that expects a
      // record, so 0 in a slot means nothing was written there. The comparison uses c.par, as the
      // macro works on the copy.
      const float recorded = state().model.cad_history->slot(slot).values[3];
      EXPECT_EQ(recorded, slot == c.history_slot ? c.par[3] : 0.0f) << "slot " << slot;
    }
    EXPECT_TRUE(model_print() == before);
  }
}

// Unlike the refusals above, these calls return 0. The direction decides for a zero displacement:
// 0 mm at 30 degrees is accepted as nothing to do, while 0 mm at 0 degrees is an error.
TEST_F(EditMacros, CallsWithNothingToMoveEndWithoutError) {
  struct Case {
    const char* what;
    bool sector;  // else a model of two node chains
    Macro macro;
    TplPar par;
  } cases[] = {
      {"displacement of two chains", false, Macro::Displace,
       params(kGapRadiusMm, 0.2f, 1.0f, 1.0f)},
      {"ellipse of two chains", false, Macro::Ellipse, params(kGapRadiusMm, 0.0f, 1.0f, 0.2f)},
      {"no displacement in a direction", true, Macro::Displace,
       params(kGapRadiusMm, 0.0f, 30.0f, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    control().coord_system = kCoordPolar;
    if (c.sector) {
      build();
    } else {
      // One chain lies on each axis, from 20 to 30 mm, so neither reaches the 30.5 mm circle.
      model::test::add_chain(model::test::add_node(0.02f, 0.0f),
                             model::test::add_node(0.03f, 0.0f));
      model::test::add_chain(model::test::add_node(0.0f, 0.02f),
                             model::test::add_node(0.0f, 0.03f));
    }
    const ModelPrint before = model_print();
    TplPar par = c.par;
    run(c.macro, par);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(model_print() == before);
  }
}

// The limit is 1 here, so 0.5 still moves the stator; rotate_angle changes sides at 0.5 already.
TEST_F(EditMacros, TheSideBelowOneIsTheStatorOtherwiseTheRotor) {
  struct Case {
    float side;
    bool stator_moves;
  } cases[] = {{0.0f, true}, {0.5f, true}, {1.0f, false}, {2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    reset_state();
    build();
    // The positions must be recorded before the run, because expect_moved computes the expected
    // place from them.
    const Nodes rotor = rotor_nodes(), stator = stator_nodes();
    TplPar par = params(kGapRadiusMm, 0.2f, 30.0f, c.side);
    run(Macro::Displace, par);
    ASSERT_EQ(ierr, 0);
    // 0.2 mm at 30 degrees, in metres: dx is about 0.000173 and dy is 0.0001.
    const double dx = 0.0002 * std::cos(std::numbers::pi / 6.0);
    const double dy = 0.0002 * std::sin(std::numbers::pi / 6.0);
    expect_moved(c.stator_moves ? stator : rotor, 0.0, dx, dy, 1e-7, "moved side");
    // A tolerance of 0 demands that the standing side keeps exactly the same coordinates, not
    // merely close ones.
    expect_moved(c.stator_moves ? rotor : stator, 0.0, 0.0, 0.0, 0.0, "standing side");
    // The radius used comes back, and stays as the deformation radius.
    EXPECT_NEAR(par[0], kGapRadiusMm, 1e-3);
    EXPECT_NEAR(range_radius(), 0.0305, 1e-6);
  }
}

TEST_F(EditMacros, WithoutARadiusThePickedPointGivesTheAirGapCircle) {
  build();
  auto owned = std::make_unique<grf::test::ReplayedPicks>();
  // Ownership passes to the view hooks on the next line; the reference is kept to queue the pick
  // afterwards.
  grf::test::ReplayedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  picks.pick(0.0f, 0.0305f);
  const Nodes rotor = rotor_nodes();
  // Radius 0 outside a script makes the macro ask for a point. The pick at (0, 0.0305) lies 30.5
  // mm from the origin, and that radius comes back in par[0].
  TplPar par = params(0.0f, 0.2f, 0.0f, 1.0f);
  run(Macro::Displace, par);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(par[0], kGapRadiusMm, 1e-3);
  EXPECT_NEAR(range_radius(), 0.0305, 1e-6);
  expect_moved(rotor, 0.0, 0.0002, 0.0, 1e-7, "rotor");
}

TEST_F(EditMacros, ADisplacementThatCrossesChainsIsUndoneAndUndoBringsTheSameModelBack) {
  build();
  // 25 mm differs from the 30.5 mm of the call and from the 0 left by a failure, so its return at
  // the end can only come from the buffer.
  range_radius() = 0.025f;
  const ModelPrint before = model_print();
  const Nodes all = nodes_between(0.0, 1.0);
  // 2 mm across a 1 mm air gap: rotor chains cross stator chains.
  TplPar par = params(kGapRadiusMm, 2.0f, 0.0f, 1.0f);
  run(Macro::Displace, par);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(lines,
            std::vector<std::string>{"Displacement not successful, overlapping node_chains !!"});
  // A failed displacement clears the radius in both places, although the model itself is put back.
  EXPECT_EQ(par[0], 0.0f);
  EXPECT_EQ(range_radius(), 0.0f);
  EXPECT_TRUE(model_print() == before);
  expect_moved(all, 0.0, 0.0, 0.0, 0.0, "restored");

  // The model is already restored at this point, so undo must leave it the same; what it still
  // changes is the deformation radius.
  makro_undo_disp(ui::edit_macro_services());
  EXPECT_TRUE(model_print() == before);
  // The buffer holds the radius of before the call.
  EXPECT_EQ(range_radius(), 0.025f);
}

TEST_F(EditMacros, UndoTakesBackASuccessfulDisplacement) {
  build();
  const ModelPrint before = model_print();
  TplPar par = params(kGapRadiusMm, 0.2f, 45.0f, 1.0f);
  run(Macro::Displace, par);
  ASSERT_EQ(ierr, 0);
  // Shows that the displacement changed the model; otherwise the comparison after the undo would
  // pass without proving anything.
  EXPECT_FALSE(model_print() == before);
  makro_undo_disp(ui::edit_macro_services());
  EXPECT_TRUE(model_print() == before);
}

// Side 0 in par[1] is the rotor, where the sign of the axis displacement is dropped. On the stator
// side the same -0.2 is refused with an error.
TEST_F(EditMacros, ANegativeEllipseAxisOnTheRotorSideDeformsAsItsMagnitude) {
  model::band_test::Sector s = build();
  // Tooth feet on the rotor surface, so that no pointer input is needed.
  model::TeethFootNodes& feet = *state().model.teeth_feet;
  feet.count = 3;
  feet.keys[0] = s.rotor_surface[0];
  feet.keys[1] = s.rotor_surface[6];
  feet.keys[2] = s.rotor_surface[12];
  const ModelPrint base = model_print();

  TplPar positive = params(kGapRadiusMm, 0.0f, 1.0f, 0.2f);
  run(Macro::Ellipse, positive);
  ASSERT_EQ(ierr, 0);
  // Keeps the result of +0.2 mm as the reference for the second run.
  const Nodes deformed = rotor_nodes();
  EXPECT_FALSE(model_print() == base);
  makro_undo_disp(ui::edit_macro_services());
  // Both runs must start from the same model. If the undo left anything behind, the second
  // deformation would add to the first, so the test stops here.
  ASSERT_TRUE(model_print() == base);

  TplPar negative = params(kGapRadiusMm, 0.0f, 1.0f, -0.2f);
  run(Macro::Ellipse, negative);
  EXPECT_EQ(ierr, 0);
  // No turn, no shift and no tolerance: each rotor node must land exactly where +0.2 mm put it.
  expect_moved(deformed, 0.0, 0.0, 0.0, 0.0, "as with +0.2 mm");
  EXPECT_NEAR(negative[0], kGapRadiusMm, 1e-3);
}

TEST_F(EditMacros, DbRotorAndMotSymFastDoNothing) {
  build();
  const ModelPrint before = model_print();
  TplPar par = params(1.0f, 2.0f, 3.0f, 4.0f);
  TplGpar gpar{};
  TplIpar ipar{};
  // 7 is neither the 0 nor the 1 that the other macros return, so finding it again shows that err
  // was not written.
  int err = 7;
  std::string text = "x", name = "y";
  makro_db_rotor(par, gpar, ipar, err);
  makro_mot_sym_fast(par, err, text, name);
  EXPECT_EQ(err, 7);
  EXPECT_TRUE(model_print() == before);
}

}  // namespace
}  // namespace quelm::calc::edit_macro_test
