// The mesh-generation menu played from input logs over a square of node chains, 20 mm a side
// with five nodes to a side: DEFAUT without chains saves and leaves, DEFAUT meshes the square
// (again with quadratic elements unasked over mid-side chains and elements), DEFMSH and DELMSH
// on the square with each element kind (an element type that is neither entry asked again),
// DELMSH on elements without superelement a data error,
// UNDO after three changes goes back to before the first, a refinement polygon of two points
// does nothing, EXIT after a changed element count clears the stored result counters, and the
// stage's mesh check on leaving.
#include "ui/meshmenus/mesh_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/mesh/mesh_order.h"
#include "model/db_test_helpers.h"
#include "ui/stagemenus/stage_menu_model.h"

namespace quelm::ui {
namespace mesh_menu_test {
namespace {

constexpr float kSide = 0.02f;
constexpr int kPerSide = 5;

class MeshMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFSUPEL", "mesh.I7");
    // The square's outline, counter-clockwise, one chain between neighbouring nodes.
    const float corners[5][2] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}, {0, 0}};
    int first = 0, previous = 0;
    for (int side = 0; side < 4; ++side) {
      for (int k = 0; k < kPerSide - 1; ++k) {
        const float t = static_cast<float>(k) / (kPerSide - 1);
        const float x = corners[side][0] + t * (corners[side + 1][0] - corners[side][0]);
        const float y = corners[side][1] + t * (corners[side + 1][1] - corners[side][1]);
        const int node = model::test::add_node(x, y);
        if (previous != 0) model::test::add_chain(previous, node);
        if (first == 0) first = node;
        previous = node;
      }
    }
    model::test::add_chain(previous, first);
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "mesh.MLO");
    try {
      fem_supel();
    } catch (...) {
      ADD_FAILURE() << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  }
};

TEST_F(MeshMenu, DefautWithoutChainsSavesAndLeaves) {
  model::del_all_ndchns();
  save_model();
  test::StageLog log("MFSUPEL");
  log.menu(kMsDefaut);  // nothing after it is read
  run(log);
  EXPECT_EQ(model::get_numel(), 0);
}

TEST_F(MeshMenu, DefautMeshesTheSquareAndExitClearsTheResultCounters) {
  state().io.model_file->reserved_ints = {7, 1};
  test::StageLog log("MFSUPEL");
  log.menu(kMsDefaut).integer("NUM_2", 1).menu(kMsExit);
  run(log);
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_EQ(control().mesh_order_setting, 1);
  EXPECT_EQ(state().io.model_file->reserved_ints[0], 0);
  EXPECT_EQ(state().io.model_file->reserved_ints[1], 0);
}

// Chains with mid-side nodes and a mesh: DEFAUT meshes again with quadratic elements without
// asking the order, and leaves the cursor on EXIT, so that RETURN alone saves and leaves.
TEST_F(MeshMenu, DefautOverMidSideChainsAndElementsMeshesQuadraticUnaskedThenOffersExit) {
  test::StageLog first("MFSUPEL");
  first.menu(kMsDefaut).integer("NUM_2", 2).menu(kMsExit);
  run(first);
  const int meshed = model::get_numel();
  ASSERT_GT(meshed, 0);
  model::get_mesh_order();
  ASSERT_EQ(control().elem_order_flag, 2);

  test::StageLog again("MFSUPEL");
  again.menu(kMsDefaut);
  term->type("\r");  // the menu's choice after the log: the highlighted item
  run(again);
  EXPECT_TRUE(term->input.empty()) << "no order was asked";
  EXPECT_EQ(control().mesh_order_setting, 2);
  EXPECT_EQ(model::get_numel(), meshed);
  model::get_mesh_order();
  EXPECT_EQ(control().elem_order_flag, 2);
  // EXIT saved the model: QUIT of a third visit reads the same mesh back.
  test::StageLog quit("MFSUPEL");
  quit.menu(kMsDlmesh).menu(kMsQuit);
  run(quit);
  EXPECT_EQ(model::get_numel(), meshed);
}

// DEFMSH meshes the square picked inside with the order and shape asked, a second pick there
// finds the mesh defined; DELMSH at a point of the mesh deletes it.
TEST_F(MeshMenu, SingleSuperelementMeshedWithTheElementsAskedAndDeleted) {
  struct Case {
    int order, shape, type;
  };
  const Case cases[] = {{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    test::StageLog define("MFSUPEL");
    define.menu(kMsDefmsh).pick(0.01, 0.01).integer("NUM_2", c.order).integer("NUM_2", c.shape);
    define.pick(0.011, 0.011).stop().menu(kMsExit);
    run(define);
    ASSERT_GT(model::get_numel(), 0);
    int types = 0, type = 0;
    for (int i = 0; i < model::get_numel(); ++i) {
      int k = 0, t = 0, se = 0;
      float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
      model::read_ele_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, k, t, se, r1, r2, m1, m2);
      if (k <= 0) break;
      if (t != type) ++types;
      type = t;
    }
    EXPECT_EQ(types, 1) << "one kind of element";
    EXPECT_EQ(type, c.type);
    test::StageLog remove("MFSUPEL");
    remove.menu(kMsDelmsh).pick(0.01, 0.01).stop().menu(kMsExit);
    run(remove);
    EXPECT_EQ(model::get_numel(), 0);
  }
}

// An element-type answer that is neither entry (an edited log) asks the question again, and
// the next answer decides.
TEST_F(MeshMenu, TheElementTypeIsAskedAgainUntilOneOfItsEntriesIsChosen) {
  test::StageLog define("MFSUPEL");
  define.menu(kMsDefmsh).pick(0.01, 0.01).integer("NUM_2", 1);
  define.integer("NUM_2", 3).integer("NUM_2", 0).integer("NUM_2", 1);
  define.stop().menu(kMsExit);
  run(define);
  ASSERT_GT(model::get_numel(), 0);
  for (int i = 0; i < model::get_numel(); ++i) {
    int k = 0, type = 0, se = 0;
    float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
    model::read_ele_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, k, type, se, r1, r2,
                         m1, m2);
    EXPECT_EQ(type, 1) << "linear triangles";
  }
}

// The element shape is asked only of an outline that takes a choice: a free outline (a
// triangle of chains beside the square) is triangulated without the question, and a point in
// no closed loop ends the item before it.
TEST_F(MeshMenu, TheElementTypeIsAskedOnlyOfAMappedOutline) {
  const int a = model::test::add_node(0.03f, 0.0f), b = model::test::add_node(0.05f, 0.0f),
            t = model::test::add_node(0.04f, 0.02f);
  model::test::add_chain(a, b);
  model::test::add_chain(b, t);
  model::test::add_chain(t, a);
  save_model();
  struct Case {
    const char* name;
    float x, y;
    bool meshed;
  } cases[] = {{"free outline", 0.04f, 0.005f, true}, {"no closed loop", 0.04f, 0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StageLog define("MFSUPEL");
    define.menu(kMsDefmsh).pick(c.x, c.y).integer("NUM_2", 1);  // linear, no shape asked
    if (c.meshed) define.stop();
    define.menu(kMsExit);
    run(define);
    EXPECT_EQ(model::get_numel() > 0, c.meshed);
    for (int i = 0; i < model::get_numel(); ++i) {
      int k = 0, type = 0, se = 0;
      float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
      model::read_ele_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, k, type, se, r1, r2,
                           m1, m2);
      EXPECT_EQ(type, 1) << "linear triangles";
    }
    test::StageLog clear("MFSUPEL");
    clear.menu(kMsDlmesh).menu(kMsExit);
    run(clear);
  }
}

// DELMSH on an element that has lost its superelement (elements left behind by a broken
// model) is a data error that ends the item: the menu's next choice follows the box at once,
// and the model keeps its elements. A pick outside every element (its box answered as well)
// keeps the item asking for the next point.
TEST_F(MeshMenu, ADeletePickOnAnElementWithoutSuperelementIsADataErrorThatEndsTheItem) {
  test::StageLog mesh("MFSUPEL");
  mesh.menu(kMsDefaut).integer("NUM_2", 1).menu(kMsExit);
  run(mesh);
  const int meshed = model::get_numel();
  ASSERT_GT(meshed, 0);
  model::EleTable& elements = model::db().ele_table;
  for (std::size_t e = 1; e < elements.sekey.size(); ++e)
    if (elements.in_use(static_cast<int>(e))) elements.sekey[e] = 0;
  save_model();

  test::StageLog remove("MFSUPEL");
  remove.menu(kMsDelmsh).pick(0.05, 0.05).question("OK", 1);  // no mesh there
  remove.pick(0.01, 0.01).question("OK", 1).menu(kMsExit);      // the data error
  run(remove);
  EXPECT_EQ(model::get_numel(), meshed);
}

TEST_F(MeshMenu, UndoAfterThreeChangesGoesBackBeforeTheFirst) {
  test::StageLog log("MFSUPEL");
  log.menu(kMsDefaut).integer("NUM_2", 1).menu(kMsDlmesh).menu(kMsDefaut).integer("NUM_2", 1);
  log.menu(kMsUndo).integer("UMODE", 2).menu(kMsUndo).menu(kMsExit);
  run(log);
  EXPECT_EQ(model::get_numel(), 0);
}

TEST_F(MeshMenu, ARefinementPolygonOfTwoPointsDoesNothingOfThreeRefines) {
  test::StageLog mesh("MFSUPEL");
  mesh.menu(kMsDefaut).integer("NUM_2", 1).menu(kMsExit);
  run(mesh);
  const int meshed = model::get_numel();
  ASSERT_GT(meshed, 0);
  test::StageLog two("MFSUPEL");
  two.menu(kMsRefine).integer("REFREG", 4).integer("REFLEV", 1);
  two.pick(-0.001, -0.001).pick(0.03, 0.03).stop().menu(kMsExit);
  run(two);
  EXPECT_EQ(model::get_numel(), meshed);
  test::StageLog four("MFSUPEL");
  four.menu(kMsRefine).integer("REFREG", 4).integer("REFLEV", 1);
  four.pick(-0.001, -0.001).pick(0.03, -0.001).pick(0.03, 0.03).pick(-0.001, 0.03).stop();
  four.menu(kMsExit);
  run(four);
  EXPECT_GT(model::get_numel(), meshed);
}

TEST_F(MeshMenu, MeshCheckWhenChainsAreLeftWithoutMesh) {
  struct Case {
    int complete, check;
    bool shown;
  };
  const Case cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    write_mess_at(24, 1, -80, " ");
    control().ctrl_word_block.set_integer(model::kWordMeshComplete, c.complete);
    model::ndchn_state().ndchn_check_flag = c.check;
    mesh_stage_check();
    EXPECT_EQ(screen_row(24).find("Mesh incomplete. These node chains have no mesh !!") !=
                  std::string::npos,
              c.shown)
        << c.complete << c.check << screen_row(24);
  }
}

}  // namespace
}  // namespace mesh_menu_test
}  // namespace quelm::ui
