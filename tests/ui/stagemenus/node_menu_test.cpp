// The node menu played from input logs on two steel quadrilaterals side by side (six corner
// nodes, 10 mm apart): the info row's texts, the pick radii of Display and of the other
// actions, condition kinds with their potentials and partners, Move refused where it would
// turn an element over, the full stop at the new position, and QUIT bringing deleted nodes back.
#include "ui/stagemenus/node_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../calc/mech/mech_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "model/draw/number_format.h"
#include "msk/mask_fixture.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"

namespace quelm::ui {
namespace node_menu_test {
namespace {

class NodeMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFNODE", "plates.I7");
    const int se = calc::test::add_mech_se({});
    grid = calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(0, 0, 0.02, 0.01));
    model::test::add_chain(grid.key(0, 0), grid.key(4, 0));
    save_model();
  }
  model::NodFields node(int key) {
    model::NodFields f;
    model::read_nod_raw(model::kByKey, key, f);
    return f;
  }
  void set(int key, const model::NodFields& f) {
    node(key);
    model::rewr_nod(key, f);
  }
  void run(const test::StageLog& log) {
    log.play(dir, "node.MLO");
    try {
      fem_node();
    } catch (...) {
      ADD_FAILURE() << screen_row(22) << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read());
  }

  calc::test::GridMesh grid;
};

TEST(NodeInfoRow, CellsByProblemTypeAndCoordinateSystem) {
  struct Case {
    int problem, cosys, choice;
    const char *c1, *c3, *c5, *c7, *c9, *c10;
  };
  const Case cases[] = {
      {0, 0, 1, "X =", "[mm];Y =", "[mm];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", "no cond"},
      {0, 2, 7, "R =", "[mm];phi =", "[degr];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", "phi=0 r<>0"},
      {0, 0, 7, "X =", "[mm];Y =", "[mm];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", "y=0 x<>0"},
      {4, 0, 4, "X =", "[mm];Y =", "[mm];Fx =", "[N/mm];Fy =", "[N/mm];B-Cond:", "neg. period"},
      {4, 2, 5, "R =", "[mm];phi =", "[degr];Fr =", "[N/mm];Fphi =", "[N/mm];B-Cond:", "pos. period"},
      {5, 0, 2, "X =", "[mm];Y =", "[mm];Temp set =", "[K];Temp =", "[K];B-Cond:", "Temp = 0"},
      {5, 2, 3, "R =", "[mm];phi =", "[degr];Temp set =", "[K];Temp =", "[K];B-Cond:", "Temp const"},
      {2, 2, 6, "R =", "[mm];phi =", "[degr];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", "r=0 phi<>0"},
      {2, 0, 9, "X =", "[mm];Y =", "[mm];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", "Double pt"},
      {2, 0, 10, "X =", "[mm];Y =", "[mm];V_re =", "[Vs/mm];V_im =", "[Vs/mm];B-Cond:", ""},
  };
  auto trim = [](const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
  for (const Case& c : cases) {
    const auto cells = node_info_cells(12.5f, 30.0f, 0.5f, 0.25f, c.choice, 17, c.problem, c.cosys);
    for (const std::string& cell : cells) EXPECT_EQ(cell.size(), 255u);
    EXPECT_EQ(trim(cells[0]), c.c1);
    EXPECT_EQ(trim(cells[2]), c.c3);
    EXPECT_EQ(trim(cells[4]), c.c5);
    EXPECT_EQ(trim(cells[6]), c.c7);
    EXPECT_EQ(trim(cells[8]), c.c9);
    EXPECT_EQ(trim(cells[9]), c.c10) << c.choice;
    EXPECT_EQ(trim(cells[10]), "Nkey:");
    const std::string key = trim(cells[11]);
    EXPECT_EQ(key.substr(key.find_first_not_of(' ')), "17");
    // The forces and the set temperature only for a constrained value; the magnetic problems
    // show the node's potential, its imaginary part only in a time-harmonic problem.
    const bool magnetic = c.problem != 4 && c.problem != 5;
    EXPECT_EQ(trim(cells[5]) == "-----", !magnetic && c.choice != 3) << c.choice;
    EXPECT_EQ(trim(cells[7]) == "-----", magnetic && c.problem != 2) << c.problem;
    if (trim(cells[5]) != "-----") {
      EXPECT_EQ(trim(cells[5]), trim(model::print_zahl(0.5f)));
    }
    if (trim(cells[7]) != "-----") {
      EXPECT_EQ(trim(cells[7]), trim(model::print_zahl(0.25f)));
    }
  }
}

// Display takes the nearest node in view however far the pick; Change needs it within a tenth
// of the window diagonal.
TEST_F(NodeMenu, DisplayFindsTheNearestNodeAnywhereChangeOnlyNearby) {
  const int far_node = grid.key(4, 2);  // (20, 10) mm
  // Half the window diagonal away from it, up and right.
  float tolerance = 0, width = 0, height = 0;
  model::get_pick_tolerance(tolerance, width, height);
  const double half = 0.5 * std::hypot(width, height) / 0.8 / std::sqrt(2.0);
  const double fx = 0.02 + half, fy = 0.01 + half;
  test::StageLog display("MFNODE");
  display.menu(1).pick(fx, fy).stop().menu(6);
  {
    SCOPED_TRACE("display");
    run(display);
  }
  EXPECT_NE(screen_row(4).find(std::to_string(far_node)), std::string::npos) << screen_row(4);

  test::StageLog change("MFNODE");
  change.menu(2).pick(fx, fy).stop().menu(6);  // too far: nothing asked
  {
    SCOPED_TRACE("far");
    run(change);
  }
  change = test::StageLog("MFNODE");
  change.menu(2).pick(0.0205, 0.0105).integer("CONSTR", 2).stop().menu(6);
  run(change);
  EXPECT_EQ(node(far_node).bc, 1);
}

TEST_F(NodeMenu, KindsPotentialsAndPartners) {
  const int a = grid.key(0, 0), b = grid.key(0, 2), c = grid.key(4, 0);
  set(a, model::NodFields{0, 0, 0, 0.0f, 0.0f, 0.004f, 0.0f});
  test::StageLog log("MFNODE");
  // a: constant 2e-6 Vs/mm; b: negative period with c; then b back to no constraint.
  log.menu(2).pick(0.0, 0.0).integer("CONSTR", 3).real("VP_RE", 2e-6);
  log.pick(0.0, 0.01).integer("CONSTR", 4).pick(0.02, 0.0);
  log.stop().menu(6);
  run(log);
  EXPECT_EQ(node(a).bc, 2);
  EXPECT_NEAR(node(a).vp_re, 2e-3, 1e-9);
  EXPECT_EQ(node(b).bc, 3);
  EXPECT_EQ(node(b).per_nd, c);
  EXPECT_EQ(node(c).per_nd, b);

  test::StageLog unpair("MFNODE");
  unpair.menu(2).pick(0.0, 0.01).integer("CONSTR", 1).pick(0.0, 0.0).integer("CONSTR", 2);
  unpair.stop().menu(6);
  run(unpair);
  EXPECT_EQ(node(b).bc, 0);
  EXPECT_EQ(node(b).per_nd, 0);
  EXPECT_EQ(node(c).per_nd, 0);
  EXPECT_EQ(node(c).bc, 0);
  EXPECT_EQ(node(a).bc, 1);
  EXPECT_EQ(node(a).vp_re, 0.0f);
}

// A magnetostatic problem that holds the field of a solution at a frequency: a constant
// potential is asked with its imaginary part, as in a time-harmonic problem, and the node keeps
// both.
TEST_F(NodeMenu, AfterASolutionAtAFrequencyTheImaginaryPotentialIsAskedAndKept) {
  control().problem_type = kProblemMagnetostatic;
  control().harmonic_solution = true;
  const int a = grid.key(0, 0);
  set(a, model::NodFields{0, 0, 0, 0.0f, 0.0f, 0.004f, 0.001f});
  test::StageLog log("MFNODE");
  log.menu(2).pick(0.0, 0.0).integer("CONSTR", 3).real("VP_RE", 2e-6).real("VP_IM", 3e-6);
  log.stop().menu(6);
  run(log);
  EXPECT_EQ(node(a).bc, 2);
  EXPECT_NEAR(node(a).vp_re, 2e-3, 1e-9);
  EXPECT_NEAR(node(a).vp_im, 3e-3, 1e-9);
}

TEST_F(NodeMenu, APeriodicKindWithoutPartnerLeavesTheNode) {
  const int b = grid.key(0, 2);
  test::StageLog log("MFNODE");
  log.menu(2).pick(0.0, 0.01).integer("CONSTR", 5).pick(0.05, 0.05).stop().menu(6);
  term->type("\r");  // takes the refusal off the message line
  run(log);
  EXPECT_NE(sent.find(" Partner node 0 does not exist !!"), std::string::npos);
  EXPECT_EQ(node(b).bc, 0);
  EXPECT_EQ(node(b).per_nd, 0);
}

TEST_F(NodeMenu, AKindAboveTheListStaysWhenNotChanged) {
  const int b = grid.key(0, 2);
  set(b, model::NodFields{6, 0, 0, 0.0f, 0.01f, 0.0f, 0.0f});
  test::StageLog log("MFNODE");
  log.menu(1).pick(0.0, 0.01).stop().menu(6);
  run(log);
  EXPECT_NE(screen_row(9).find("  No Constraint    "), std::string::npos) << screen_row(9);
  EXPECT_EQ(node(b).bc, 6);
}

TEST_F(NodeMenu, MoveTakesThePickedPlaceRefusesATurnedElementAndKeepsOnTheFullStop) {
  const int mid = grid.key(2, 0);  // (10, 0) mm, corner of both elements
  test::StageLog log("MFNODE");
  term->type("\r");
  log.menu(3).pick(0.0101, 0.0).pick(0.011, 0.002);   // moved
  log.pick(0.011, 0.002).pick(0.01, 0.03);           // would turn both elements over
  log.pick(0.011, 0.002).stop();                       // the full stop keeps it
  log.menu(6);
  run(log);
  EXPECT_NE(sent.find(" Node " + std::to_string(mid) + " not moved: element"), std::string::npos);
  EXPECT_FLOAT_EQ(node(mid).x, 0.011f);
  EXPECT_FLOAT_EQ(node(mid).y, 0.002f);
}

TEST_F(NodeMenu, MoveInAPolarModelTakesThePickAsCartesian) {
  control().coord_system = kCoordPolar;
  const int mid = grid.key(2, 0);
  test::StageLog log("MFNODE");
  log.menu(3).pick(0.01, 0.0).pick(0.011, 0.002).stop().menu(6);
  run(log);
  EXPECT_NEAR(node(mid).x, 0.011f, 1e-7);
  EXPECT_NEAR(node(mid).y, 0.002f, 1e-7);
}

TEST_F(NodeMenu, QuitAfterDeleteBringsTheNodesBack) {
  const int before = model::get_numnd();
  test::StageLog del("MFNODE");
  del.menu(4).pick(0.0, 0.01).pick(0.05, 0.05).question("YNCAOK", 1).stop().menu(5);
  // The refused pick is answered by the Ok box of the graphics window, replayed from the log.
  run(del);
  EXPECT_EQ(model::get_numnd(), before);
  test::StageLog saved("MFNODE");
  saved.menu(4).pick(0.0, 0.01).stop().menu(6);
  run(saved);
  EXPECT_EQ(model::get_numnd(), before - 1);
}

}  // namespace
}  // namespace node_menu_test
}  // namespace quelm::ui
