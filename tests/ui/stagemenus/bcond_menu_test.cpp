// The boundary-condition menu played from input logs on two steel quadrilaterals side by side
// (20 mm by 10 mm, closed by six boundary chains between the corners): the condition lists, a condition
// on a picked stretch of the boundary, periodic pairs across the model, the value units by
// problem type, UNDO and the refused mechanical kinds.
#include "ui/stagemenus/bcond_menu.h"

#include <gtest/gtest.h>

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
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"

namespace quelm::ui {
namespace bcond_menu_test {
namespace {

class BcondMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFBCON", "plates.I7");
    const int se = calc::test::add_mech_se({});
    grid = calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(0, 0, 0.02, 0.01));
    // Counter-clockwise round the outside, one chain per element side.
    model::test::add_chain(grid.key(0, 0), grid.key(2, 0));
    model::test::add_chain(grid.key(2, 0), grid.key(4, 0));
    model::test::add_chain(grid.key(4, 0), grid.key(4, 2));
    model::test::add_chain(grid.key(4, 2), grid.key(2, 2));
    model::test::add_chain(grid.key(2, 2), grid.key(0, 2));
    model::test::add_chain(grid.key(0, 2), grid.key(0, 0));
    save_model();
  }
  model::NodFields node(int key) {
    model::NodFields f;
    model::read_nod_raw(model::kByKey, key, f);
    return f;
  }
  void run(const test::StageLog& log) {
    log.play(dir, "bcond.MLO");
    try {
      fem_bcond();
    } catch (...) {
      ADD_FAILURE() << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read());
  }

  calc::test::GridMesh grid;
};

TEST(BcondKindLists, NineteenCharacterTextsByProblemType) {
  struct Case {
    int problem, cosys;
    std::size_t kinds;
    const char *first, *last;
  };
  const Case cases[] = {
      {0, 2, 8, " No Condit.: B-norm", " B-Pot linear      "},
      {2, 1, 8, " No Condit.: B-norm", " B-Pot linear      "},
      {5, 0, 5, " No Condit.: T-norm", " Temp  pos. period "},
      {4, 0, 7, " No Constraint     ", " displacem y=0 x<>0"},
      {4, 2, 7, " No Constraint     ", " displac phi=0 r<>0"},
  };
  for (const Case& c : cases) {
    const std::string_view list = bcond_kind_list(c.problem, c.cosys);
    ASSERT_EQ(list.size(), 19 * c.kinds) << c.problem;
    EXPECT_EQ(list.substr(0, 19), c.first);
    EXPECT_EQ(list.substr(list.size() - 19), c.last);
  }
  EXPECT_EQ(bcond_kind_list(0, 0).substr(3 * 19, 19), " V-Pot neg. period ");
  EXPECT_EQ(bcond_kind_list(4, 1).substr(5 * 19, 19), " displac r=0 phi<>0");
}

TEST_F(BcondMenu, ExternalConditionOnTheStretchBetweenTwoPicks) {
  test::StageLog log("MFBCON");
  log.menu(1).integer("BNDCND", 2).pick(0.0, 0.0).pick(0.01, 0.0).menu(9);
  run(log);
  EXPECT_EQ(node(grid.key(0, 0)).bc, 1);
  EXPECT_EQ(node(grid.key(2, 0)).bc, 1);
  EXPECT_EQ(node(grid.key(4, 0)).bc, 0);
  EXPECT_EQ(node(grid.key(0, 2)).bc, 0);
}

TEST_F(BcondMenu, PeriodicPairsTheFirstNodeWithTheSecondSegmentsLast) {
  // Right side upwards, then the left side from its top down to its bottom: a shift by 20 mm.
  test::StageLog log("MFBCON");
  log.menu(1).integer("BNDCND", 4).pick(0.02, 0.0).pick(0.02, 0.01);
  log.pick(0.0, 0.01).pick(0.0, 0.0).menu(9);
  run(log);
  for (int j = 0; j <= 2; j += 2) {
    EXPECT_EQ(node(grid.key(4, j)).bc, 3) << j;
    EXPECT_EQ(node(grid.key(4, j)).per_nd, grid.key(0, j)) << j;
  }
}

TEST_F(BcondMenu, PeriodicSegmentsThatDoNotMapAreRefused) {
  // Right side against the top: no single shift or turn takes one onto the other.
  test::StageLog log("MFBCON");
  log.menu(1).integer("BNDCND", 4).pick(0.02, 0.0).pick(0.02, 0.01);
  log.pick(0.01, 0.01).pick(0.0, 0.01).question("YNCAOK", 1).menu(9);
  run(log);
  for (int j = 0; j <= 2; j += 2) EXPECT_EQ(node(grid.key(4, j)).bc, 0) << j;
}

TEST_F(BcondMenu, ValuesByProblemType) {
  struct Case {
    int problem, cosys;
    double typed, re, im;
  };
  // Magnetic values typed per mm and kept per metre; r-z as typed; thermal in the second value.
  const Case cases[] = {{0, 0, 2e-6, 2e-3, 0.0}, {0, 1, 2e-6, 2e-6, 0.0}, {5, 0, 300.0, 0.0, 300.0}};
  for (const Case& c : cases) {
    control().problem_type = c.problem;
    control().coord_system = c.cosys;
    bcond_menu_state().bcond_value_re = 0.0f;
    bcond_menu_state().bcond_value_im = 0.0f;
    const char* mask = c.problem == 5 ? "MFBCONT" : c.cosys == 1 ? "MFBCONZ" : "MFBCON";
    test::StageLog log(mask);
    log.menu(1).integer("BNDCND", 3).real("VECPOT", c.typed).stop().menu(8);
    run(log);
    EXPECT_NEAR(bcond_menu_state().bcond_value_re, c.re, 1e-9 + 1e-6 * c.re) << c.problem << c.cosys;
    EXPECT_NEAR(bcond_menu_state().bcond_value_im, c.im, 1e-6) << c.problem << c.cosys;
  }
}

TEST_F(BcondMenu, UndoTwiceRestoresOnce) {
  test::StageLog log("MFBCON");
  log.menu(1).integer("BNDCND", 2).pick(0.0, 0.0).pick(0.01, 0.0);
  log.menu(1).integer("BNDCND", 2).pick(0.01, 0.0).pick(0.02, 0.0);
  log.menu(5).menu(5).menu(9);
  run(log);
  EXPECT_EQ(node(grid.key(0, 0)).bc, 1);  // the first action stays
  EXPECT_EQ(node(grid.key(4, 0)).bc, 0);  // the second is undone
}

TEST_F(BcondMenu, MechanicalKindsTwoToFourAndTheInfiniteLayerDoNothing) {
  control().problem_type = kProblemMechanical;
  test::StageLog log("MFBCON");
  log.menu(1).integer("BNDCND", 4).menu(3).menu(9);
  run(log);
  for (int i = 0; i <= 4; i += 2) EXPECT_EQ(node(grid.key(i, 0)).bc, 0) << i;
}

}  // namespace
}  // namespace bcond_menu_test
}  // namespace quelm::ui
