// The rotor turn in the air gap: what it refuses, the path it builds and keeps, and what it
// hands to the air-gap join.
#include "calc/multi/rotor_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/grid_mesh.h"
#include "model/mesh_model_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"
#include "model/transform/turned_rotor_check.h"

namespace quelm::calc {
namespace {

std::string padded(const std::string& text) { return text + std::string(60 - text.size(), ' '); }

// A 40 mm square grid about the origin (5 x 5 nodes, 10 mm apart) of a polar model; the
// circle of 12 mm holds the centre node and its four neighbours.
class RotorTurn : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    control().coord_system = kCoordPolar;
  }
  void TearDown() override { reset_state(); }
  static void mesh() { model::test::make_grid(5, 5, 0.04f, 0.04f, 0, -0.02f, -0.02f); }
  void turn(float radius, float angle, int region, int new_path) {
    rotate_rotor_airgap(radius, angle, region, new_path, count, tolerance, ierr, message);
  }
  int count = 0;
  float tolerance = -1.0f;
  int ierr = -1;
  std::string message;
};

TEST_F(RotorTurn, RefusalsAndTheirMessages) {
  struct Case {
    const char* what;
    bool meshed;
    int coord_system;
    float radius;
    int region;
    int new_path;
    const char* message;
  } cases[] = {
      {"no mesh", false, kCoordPolar, 0.012f, 1, 1,
       "Check arguments, movement of machine part is not possible."},
      {"cartesian model", true, kCoordCartesian, 0.012f, 1, 1,
       "Check arguments, movement of machine part is not possible."},
      {"radius 0", true, kCoordPolar, 0.0f, 1, 1,
       "Check arguments, movement of machine part is not possible."},
      {"outer region beyond the model", true, kCoordPolar, 1.0f, 0, 1,
       "No elements in region to move"},
      {"no path yet", true, kCoordPolar, 0.012f, 1, 0, "No elements in region to move"},
  };
  for (const Case& c : cases) {
    reset_state();
    if (c.meshed) mesh();
    control().coord_system = c.coord_system;
    const model::test::ModelPrint before = model::test::model_print();
    turn(c.radius, 10.0f, c.region, c.new_path);
    EXPECT_EQ(ierr, 1) << c.what;
    EXPECT_EQ(message, padded(c.message)) << c.what;
    EXPECT_TRUE(model::test::model_print() == before) << c.what;
  }
}

TEST_F(RotorTurn, ANewPathIsTheCircleThroughTheAirGapAndClearsTheKeptJoin) {
  mesh();
  model::AirgapCutState& cuts = model::airgap_cut_state();
  cuts.paths[0].airgap_se_count = 5;
  cuts.paths[0].boundary_count = 3;
  cuts.cut_question_mode = 1;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_path2 = 7;
  mc.turn_boundary_count = 2;
  turn(0.012f, 10.0f, 1, 1);
  // The join of this version leaves the meshes apart: the turn reports it.
  EXPECT_EQ(ierr, model::kRotorNotConnected);
  EXPECT_EQ(message, padded("rotor not connected to stator"));

  ASSERT_GE(mc.n_path1, 45);
  ASSERT_EQ(mc.path1_x.size(), static_cast<std::size_t>(mc.n_path1));
  for (int i = 0; i < mc.n_path1; ++i) {
    const auto u = static_cast<std::size_t>(i);
    EXPECT_NEAR(std::hypot(mc.path1_x[u], mc.path1_y[u]), 0.012, 1e-6) << i;
  }
  EXPECT_EQ(mc.path_mode, 0);
  EXPECT_EQ(mc.n_path2, 0);
  EXPECT_EQ(cuts.paths[0].airgap_se_count, 0);
  EXPECT_EQ(cuts.paths[0].boundary_count, 0);
  EXPECT_EQ(mc.turn_boundary_count, 0);
  EXPECT_EQ(cuts.cut_question_mode, 2);
  EXPECT_EQ(model::move_outer_region(), 0);
  EXPECT_EQ(model::move_region_sets().nodes.size(), 5u);
  // Count and tolerance come back as used.
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(tolerance, 0.0174533f);
}

TEST_F(RotorTurn, TheOuterRegionMovesTheNodesOnAndBeyondTheCircle) {
  mesh();
  turn(0.012f, 10.0f, 0, 1);
  EXPECT_EQ(model::move_outer_region(), 1);
  EXPECT_EQ(model::move_region_sets().nodes.size(), 25u - 5u);
}

TEST_F(RotorTurn, AKeptPathIsUsedAgainWithTheJoinStateOfThePreviousTurn) {
  mesh();
  turn(0.012f, 0.0f, 1, 1);
  ASSERT_EQ(ierr, 0);  // a turn by nothing needs no new join
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const std::vector<float> xs = mc.path1_x;
  const model::MoveRegionSets sets = model::move_region_sets();
  model::airgap_cut_state().paths[0].airgap_se_count = 4;
  count = 3;
  tolerance = 0.5f;
  // Another radius does not matter while the path is kept.
  turn(0.03f, 0.0f, 1, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mc.path1_x, xs);
  EXPECT_TRUE(model::move_region_sets() == sets);
  EXPECT_EQ(model::airgap_cut_state().paths[0].airgap_se_count, 4);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(tolerance, 0.5f);
}

// A 90-degree sector: rotor r = 20 .. 30 mm, stator 31 .. 40 mm, the band between them meshed.
// The second turn reuses the path and the join state on the unmoved model, as the callers that
// turn to absolute positions do.
TEST_F(RotorTurn, TurnsTheRotorOfAMeshedSectorTwiceAboutTheSameCircle) {
  const model::band_test::SectorSpec spec;
  model::band_test::build_sector(spec);
  control().coord_system = kCoordPolar;
  const model::test::TurnedRotorCheck rotor(spec.r1);
  const std::unique_ptr<model::ModelDb> unmoved = model::db().clone();
  const float radius = static_cast<float>(0.5 * (spec.r1 + spec.r2));
  for (const auto& [angle, new_path] : {std::pair{15.0f, 1}, std::pair{30.0f, 0}}) {
    SCOPED_TRACE(angle);
    model::db().assign(*unmoved);
    model::mesh_index_stale();
    turn(radius, angle, 1, new_path);
    ASSERT_EQ(ierr, 0) << message;
    rotor.expect_turned_by(angle);
  }
}

// A turn whose closing of the band the node table has no room for is refused whole: the model
// as it was, the status and the message that name the table. Before, the arc of rotor surface
// laid again at the other side of the sector took node keys without asking, and the program
// ended with the integrity stop of NXT_NKEY.
TEST_F(RotorTurn, ATurnTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  struct Case {
    const char* what;
    bool second_order;
    int free;  // nodes left free: fewer than the closing needs
  } cases[] = {
      // Single chains across the band: the cut frees no node, the two arc nodes of a turn by
      // two node spacings are new.
      {"first order, one node free", false, 1},
      {"second order, the arc's middle nodes", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    model::band_test::SectorSpec spec;
    spec.cut_segments = 1;
    spec.second_order = c.second_order;
    model::band_test::build_sector(spec);
    control().coord_system = kCoordPolar;
    model::test::fill_nodes(c.free, -0.5f, -0.9f);
    const model::test::ModelPrint before = model::test::model_print();
    turn(static_cast<float>(0.5 * (spec.r1 + spec.r2)), 15.0f, 1, 1);
    EXPECT_EQ(ierr, model::kStatusModelLimit);
    EXPECT_TRUE(message.starts_with("Model limit reached: nodes (80000 at most, ")) << message;
    EXPECT_TRUE(model::test::model_print() == before);
  }
}

}  // namespace
}  // namespace quelm::calc
