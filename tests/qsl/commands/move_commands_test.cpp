// The script commands `rotate` and `displace`: their argument vocabulary and refusals, the
// settings they keep, the initial state each of them keeps apart, and a failed movement that
// leaves the model as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/turned_rotor_check.h"
#include "qsl/commands/move_direct.h"
#include "qsl/qsl_fixture.h"
#include "store/modelfile/model_file_open.h"

namespace quelm::qsl::test {
namespace {

// A 90-degree rotor ring r = 10 .. 18 mm and a stator ring r = 22 .. 30 mm, meshed coarsely;
// the air-gap circle at 20 mm lies between them.
constexpr const char* kMachine =
    "global_unit('mm')\n"
    "ndt(4)\n"
    "function arc(r, a1, a2) local x1, y1 = pd2c(r, a1) local x2, y2 = pd2c(r, a2)\n"
    "  nc_circle(x1, y1, x2, y2, 0) end\n"
    "function radial(r1, r2, a) local x1, y1 = pd2c(r1, a) local x2, y2 = pd2c(r2, a)\n"
    "  nc_line(x1, y1, x2, y2, 0) end\n"
    "radial(10, 18, 0) arc(18, 0, 90) radial(10, 18, 90) arc(10, 0, 90)\n"
    "radial(22, 30, 0) arc(30, 0, 90) radial(22, 30, 90) arc(22, 0, 90)\n"
    "create_mesh()\n";

class MoveCommands : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    store::file_fem_open("motor.I7", io::kModeNew, 1);
  }
  void build_machine() {
    ASSERT_EQ(run(kMachine), "") << log();
    ASSERT_GT(model::get_numel(), 10);
  }
  // A change of the model that a restore has to take back.
  static void change_model() { model::test::add_node(0.05f, 0.05f); }
  // Runs the call; "" when it succeeds, else the text of the error it raised.
  std::string error_of(const std::string& call) {
    qsl_state().error_reason.clear();
    if (run(call) == "") return "";
    return qsl_state().error_reason;
  }
  static void fresh_settings() {
    rotate_state() = RotateState{};
    displace_state() = DisplaceState{};
  }
};

TEST_F(MoveCommands, RefusedArgumentsStopTheScriptWithTheirText) {
  struct Case {
    const char* call;
    int coord_system;
    const char* error;
  } cases[] = {
      {"rotate({airgap=30, angel=5})", kCoordPolar,
       "rotate(), argument table contains invalid entries, please check\n"},
      {"rotate(20, 15, 'middle', 'abs')", kCoordPolar,
       "rotate(), unknown region to rotate (in or out)\n"},
      {"rotate({region='middle'})", kCoordPolar,
       "rotate(), unknown region to rotate (in or out)\n"},
      {"rotate(20, 15, 'in', 'forward')", kCoordPolar,
       "rotate(), invalid displacement mode (save, reset, abs, inc)\n"},
      {"rotate({check='some'})", kCoordPolar,
       "rotate(), unknown type of internal check (all, auto, none)\n"},
      {"rotate({airgap=20, check='none', mode='inc'})", kCoordPolar,
       "rotate(), incremental move mode requires internal checks (cmod>0) \n"},
      {"rotate(20, 15)", kCoordPolar, "rotate(), Wrong number of arguments\n"},
      {"rotate()", kCoordPolar, "rotate(), Wrong number of arguments\n"},
      {"rotate(20)", kCoordPolar, "rotate(), Table of arguments expected\n"},
      {"rotate({airgap=0, mode='abs'})", kCoordPolar,
       "rotate(), Radius specifying the movement path have to be greater than zero\n"},
      {"rotate({airgap=20, region=2})", kCoordPolar, "rotate(), Argument dsel have to be 0 or 1\n"},
      {"rotate({airgap=20, region=-1})", kCoordPolar,
       "rotate(), Argument dsel have to be 0 or 1\n"},
      {"rotate(20, 15, 'in', 'abs')", kCoordCartesian,
       "rotate(), Reference system have to be polar (r-phi)\n"},
      {"displace(1, 2)", kCoordCartesian, "displace(), Wrong number of arguments\n"},
      {"displace(5)", kCoordCartesian, "displace(), Table of arguments expected\n"},
      {"displace({x=2, ppx={0, 10}, ppy={0, 0}})", kCoordCartesian,
       "displace(),\nInvalid move path specification\n"},
      {"displace({x=2})", kCoordCartesian, "displace(),\nInvalid move path specification\n"},
      {"displace({ppx={0, 10, 10, 0}, ppy={0, 0, 10}})", kCoordCartesian,
       "displace(), Number of polygon x and y coordinates is different\n"},
      {"displace({x=1, ppx=5})", kCoordCartesian,
       "displace(), argument table contains invalid entries, please check\n"},
      {"displace({region='middle'})", kCoordCartesian,
       "displace(), unknown region to displace (in or out)\n"},
      {"displace({mpdef='some'})", kCoordCartesian,
       "displace(), unknown type of internal check (all, auto, none)\n"},
      {"displace({mode='forward'})", kCoordCartesian,
       "displace(), invalid displacement mode (save, reset, abs, inc)\n"},
      {"displace({mpdef='none', mode='inc'})", kCoordCartesian,
       "displace(), incremental move mode requires internal checks (cmod>0) \n"},
      {"displace({ppx={0, 10, 10}, ppy={0, 0, 10}, region=3})", kCoordCartesian,
       "displace(),\nArgument dsel has to be 0 or 1\n"},
      {"displace({ppx={0, 10, 10}, ppy={0, 0, 10}, x=1})", kCoordPolar,
       "displace(),\nReference system has to be cartesian\n"},
  };
  build_machine();
  const model::test::ModelPrint before = model::test::model_print();
  for (const Case& c : cases) {
    fresh_settings();
    control().coord_system = c.coord_system;
    EXPECT_EQ(error_of(c.call), c.error) << c.call;
    EXPECT_TRUE(model::test::model_print() == before) << c.call;
  }
}

TEST_F(MoveCommands, WordsAndNumbersSetTheKeptSettings) {
  struct Case {
    const char* call;
    int cmod_before;
    int dsel, dmod, cmod;
  } cases[] = {
      {"rotate({region='inner', mode='absinc'})", 1, 1, kMoveAbsolute, 1},
      {"rotate({region='outer', mode='increment'})", 1, 0, kMoveIncremental, 1},
      {"rotate({region=1, mode=2})", 1, 1, kMoveReset, 1},
      {"rotate({mode='save'})", 0, 0, kMoveSave, kMoveCheckAll},
      {"rotate({mode='reset'})", 1, 0, kMoveReset, 1},
      {"rotate({check='auto', mode='reset'})", 1, 0, kMoveReset, kMoveCheckAuto},
      {"rotate({check='auto', mode='reset'})", 0, 0, kMoveReset, kMoveCheckNone},
      {"rotate({check='all', mode='reset'})", 0, 0, kMoveReset, kMoveCheckAll},
      {"rotate({check='none', mode='reset'})", 1, 0, kMoveReset, kMoveCheckNone},
      {"rotate(20, 0, 'inner', 'save')", 0, 1, kMoveSave, kMoveCheckAll},
      {"rotate(20, 0, 0, 3)", 1, 0, kMoveSave, 1},
  };
  build_machine();
  for (const Case& c : cases) {
    fresh_settings();
    rotate_state().cmod = c.cmod_before;
    // The settings read stay changed even when the movement is refused.
    run(std::string("pcall(rotate, ") + std::string(c.call).substr(7));
    EXPECT_EQ(rotate_state().dsel, c.dsel) << c.call;
    EXPECT_EQ(rotate_state().dmod, c.dmod) << c.call;
    EXPECT_EQ(rotate_state().cmod, c.cmod) << c.call;
  }
  fresh_settings();
  ASSERT_EQ(error_of("rotate(30, 15, 'in', 'save')"), "");
  EXPECT_FLOAT_EQ(rotate_state().agr, 0.03f);
  ASSERT_EQ(error_of("rotate({magnfac=2.7, quant=0.01, showpar=1, mode='save'})"), "");
  EXPECT_EQ(rotate_state().mfact, 2);
  EXPECT_FLOAT_EQ(rotate_state().dphi, 0.01f);
  EXPECT_EQ(rotate_state().showpar, 1);
}

TEST_F(MoveCommands, APolygonKeepsItsFirstFiftyCornersAsLengths) {
  build_machine();
  control().coord_system = kCoordCartesian;
  std::string xs, ys;
  for (int i = 0; i < 60; ++i) {
    xs += std::to_string(i) + ",";
    ys += std::to_string(2 * i) + ",";
  }
  ASSERT_EQ(error_of("displace({ppx={" + xs + "}, ppy={" + ys + "}, mode='save', quant=2})"), "");
  const DisplaceState& s = displace_state();
  EXPECT_EQ(s.npp, kDisplaceMaxPoints);
  EXPECT_FLOAT_EQ(s.ppx[49], 0.049f);
  EXPECT_FLOAT_EQ(s.ppy[49], 0.098f);
  EXPECT_FLOAT_EQ(s.dphi, 0.002f);
  // A call without polygon keeps it.
  ASSERT_EQ(error_of("displace({mode='save'})"), "");
  EXPECT_EQ(displace_state().npp, kDisplaceMaxPoints);
}

TEST_F(MoveCommands, TheSavedFlagLivesFromTheFirstCallToTheReset) {
  build_machine();
  const model::test::ModelPrint a = model::test::model_print();
  // The first call of any mode saves the model as it is.
  EXPECT_NE(error_of("rotate(20, 15, 'in', 'inc')"), "");
  EXPECT_EQ(rotate_state().saved, 1);
  EXPECT_EQ(state().io.model_file->saved(io::WorkBuffer::Rotation), 1);
  change_model();
  ASSERT_EQ(error_of("rotate({mode='reset'})"), "");
  EXPECT_EQ(rotate_state().saved, 0);
  EXPECT_TRUE(model::test::model_print() == a);
  // After a reset the next call saves anew; a save call replaces the initial state.
  change_model();
  const model::test::ModelPrint b = model::test::model_print();
  ASSERT_EQ(error_of("rotate({mode='save'})"), "");
  EXPECT_EQ(rotate_state().saved, 1);
  change_model();
  ASSERT_EQ(error_of("rotate({mode='save'})"), "");
  const model::test::ModelPrint c = model::test::model_print();
  EXPECT_FALSE(b == c);
  change_model();
  ASSERT_EQ(error_of("rotate({mode='reset'})"), "");
  EXPECT_TRUE(model::test::model_print() == c);
}

TEST_F(MoveCommands, AnAutomaticCheckIsDoneOnceAtTheFirstAbsoluteMove) {
  build_machine();
  // A turn by nothing succeeds without a new join of the air gap.
  ASSERT_EQ(error_of("rotate({airgap=20, angle=0, region='in', mode='abs', check='auto'})"), "");
  EXPECT_EQ(rotate_state().cmod, kMoveCheckNone);
  EXPECT_EQ(error_of("rotate({angle=5, mode='inc'})"),
            "rotate(), incremental move mode requires internal checks (cmod>0) \n");
  // The later absolute turns reuse the path and the region through the restore of the
  // initial state.
  const std::vector<float> path = state().calc.multi_ctrl->path1_x;
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(error_of("rotate(20, 0, 'in', 'abs')"), "");
  EXPECT_EQ(state().calc.multi_ctrl->path1_x, path);
  EXPECT_EQ(rotate_state().cmod, kMoveCheckNone);
}

TEST_F(MoveCommands, EachCommandStartsFromItsOwnInitialState) {
  build_machine();
  const model::test::ModelPrint a = model::test::model_print();
  ASSERT_EQ(error_of("rotate({airgap=20, mode='save'})"), "");
  change_model();
  const model::test::ModelPrint b = model::test::model_print();
  control().coord_system = kCoordCartesian;
  ASSERT_EQ(error_of("displace({ppx={0, 40, 40}, ppy={0, 0, 40}, mode='save'})"), "");
  EXPECT_EQ(state().io.model_file->saved(io::WorkBuffer::Displacement), 1);
  change_model();
  control().coord_system = kCoordPolar;
  // The absolute turn starts from the state of rotate, not from that of displace.
  ASSERT_EQ(error_of("rotate({angle=0, mode='abs'})"), "");
  EXPECT_TRUE(model::test::model_print() == a);
  control().coord_system = kCoordCartesian;
  ASSERT_EQ(error_of("displace({mode='reset'})"), "");
  EXPECT_TRUE(model::test::model_print() == b);
}

TEST_F(MoveCommands, AFailedMovementLeavesTheModelAsItWasAtTheCall) {
  build_machine();
  ASSERT_EQ(error_of("rotate({airgap=20, mode='save'})"), "");
  change_model();
  const model::test::ModelPrint at_call = model::test::model_print();
  const int chains = model::db().db_counters[model::NUMNC];
  struct Case {
    const char* call;
    int coord_system;
    const char* error;
  } cases[] = {
      {"rotate(20, 15, 'in', 'abs')", kCoordPolar, "rotate(), rotor not connected to stator\n"},
      {"rotate(20, 15, 'out', 'inc')", kCoordPolar, "rotate(), rotor not connected to stator\n"},
      {"displace({ppx={100, 110, 110}, ppy={100, 100, 110}, mode='save'}) "
       "displace({x=2, mode='abs'})",
       kCoordCartesian,
       "displace(),\nThere are no elements to move, check specification of region\n"},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord_system;
    EXPECT_EQ(error_of(c.call), c.error) << c.call;
    EXPECT_TRUE(model::test::model_print() == at_call) << c.call;
    EXPECT_EQ(model::db().db_counters[model::NUMNC], chains) << c.call;
  }
}

TEST_F(MoveCommands, TheTraceNamesTheMovementAndListsTheSettings) {
  build_machine();
  struct Case {
    const char* call;
    const char* trace;
  } cases[] = {
      {"rotate(20, 0, 'in', 'inc')",
       "Rotate inner region by 0 degree (agr=20, dsel=1, dmod=1)\n"},
      {"rotate({airgap=20, angle=0, region='out', mode='abs', showpar=1})",
       "Reset to initial rotation condition\n"
       "Rotate outer region to abs. position of 0 degree (agr=20, dsel=0, dmod=0)\n"
       " > agr   = 20\n > phi   = 0\n > dsel  = 0\n > dmod  = 0\n > cmod  = 1\n"
       " > mfact = 1\n > dphi  = -1\n"},
      {"rotate({mode='save', showpar=0})", "Save rotation condition\n"},
  };
  run("verbosity = 2");
  for (const Case& c : cases) {
    const std::size_t before = log().size();
    ASSERT_EQ(error_of(c.call), "") << c.call;
    EXPECT_NE(log().substr(before).find(c.trace), std::string::npos) << c.call << "\n"
                                                                      << log().substr(before);
  }
}

// The 90-degree sector of the band fixture: rotor r = 20 .. 30 mm, the band meshed, stator
// 31 .. 40 mm; turned about the circle of 30.5 mm.
TEST_F(MoveCommands, AbsoluteIncrementalAndResetTurnsOfAMeshedSector) {
  const model::band_test::SectorSpec spec;
  model::band_test::build_sector(spec);
  control().coord_system = kCoordPolar;
  const model::test::ModelPrint initial = model::test::model_print();
  const model::test::TurnedRotorCheck rotor(spec.r1);
  struct Step {
    const char* call;
    double deg;
  } steps[] = {
      {"rotate(30.5, 15, 'in', 'abs')", 15.0},
      {"rotate(30.5, 15, 'in', 'abs')", 15.0},
      {"rotate(30.5, 5, 'in', 'inc')", 20.0},
      {"rotate({angle=15, mode='abs', check='auto'})", 15.0},
      // Without checks an incremental turn and the absolute turn after it make the path and
      // the join anew: the kept join state describes the mesh of the initial state.
      {"rotate(30.5, 15, 'in', 'inc')", 30.0},
      {"rotate(30.5, 25, 'in', 'abs')", 25.0},
      {"rotate(30.5, 10, 'in', 'abs')", 10.0},  // the path of the turn before reused
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.call);
    ASSERT_EQ(error_of(step.call), "");
    rotor.expect_turned_by(step.deg);
  }
  EXPECT_EQ(rotate_state().cmod, kMoveCheckNone);
  ASSERT_EQ(error_of("rotate({mode='reset'})"), "");
  EXPECT_TRUE(model::test::model_print() == initial);
}

// A turn whose join of the air gap the node table has no room for: the script stops with the
// table named, the model as it was at the call. Before, the arc of rotor surface laid again at
// the other side of the sector took node keys without asking, and the program ended with the
// integrity stop "F-ERROR in subroutine NXT_NKEY, index out of range".
TEST_F(MoveCommands, ATurnTheNodeTableHasNoRoomForStopsTheScriptWithTheTableNamed) {
  model::band_test::SectorSpec spec;
  spec.cut_segments = 1;  // single chains across the band: the cut frees no node
  model::band_test::build_sector(spec);
  control().coord_system = kCoordPolar;
  model::test::fill_nodes(1, -0.5f, -0.9f);
  const model::test::ModelPrint at_call = model::test::model_print();
  EXPECT_EQ(error_of("rotate(30.5, 15, 'in', 'abs')"),
            "rotate(), Model limit reached: nodes (80000 at most, 79999 in use)\n");
  EXPECT_TRUE(model::test::model_print() == at_call);
}

// The model's work files made anew without a new model (a model loaded through the dialog, a
// copy saved under another name) take the initial states with them: the next movement saves
// the model as it stands as the initial state, so that absolute moves stay absolute.
TEST_F(MoveCommands, AbsoluteTurnsStayAbsoluteAfterTheWorkFilesAreMadeAnew) {
  const model::band_test::SectorSpec spec;
  model::band_test::build_sector(spec);
  control().coord_system = kCoordPolar;
  const model::test::TurnedRotorCheck rotor(spec.r1);
  ASSERT_EQ(error_of("rotate(30.5, 15, 'in', 'abs')"), "");
  rotor.expect_turned_by(15.0);
  store::file_fem_open("motor.I7", io::kModeNew, 1);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(error_of("rotate(30.5, 15, 'in', 'abs')"), "");
    rotor.expect_turned_by(30.0);
  }
  ASSERT_EQ(error_of("rotate({mode='reset'})"), "");
  rotor.expect_turned_by(15.0);
}

TEST_F(MoveCommands, ANewModelForgetsTheInitialStatesOfTheModelBefore) {
  build_machine();
  ASSERT_EQ(error_of("rotate({airgap=20, mode='save'})"), "");
  control().coord_system = kCoordCartesian;
  ASSERT_EQ(error_of("displace({ppx={0, 40, 40}, ppy={0, 0, 40}, mode='save'})"), "");
  control().coord_system = kCoordPolar;
  ASSERT_EQ(rotate_state().saved, 1);
  ASSERT_EQ(displace_state().saved, 1);
  ASSERT_EQ(run("new_model_force('second', 'another machine')"), "") << log();
  // An absolute move of the new model must start from the new model, never put back the
  // state of the one before.
  EXPECT_EQ(rotate_state().saved, 0);
  EXPECT_EQ(displace_state().saved, 0);
  EXPECT_EQ(model::airgap_cut_state().paths[0].airgap_se_count, 0);
  EXPECT_FLOAT_EQ(rotate_state().agr, 0.02f);  // the settings stay
}

}  // namespace
}  // namespace quelm::qsl::test
