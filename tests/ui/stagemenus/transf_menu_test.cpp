// The transformation menu played from input logs: on two steel quadrilaterals side by side
// (20 mm by 10 mm, closed by six boundary chains) the zero inputs that ask for nothing, the
// scaling of a range with its refusals and UNDO, the copy by two boundary segments and the
// mirror with their refusals, the teeth-feet list; on a meshed 45-degree ring sector the
// copies by rotation that close the ring or would turn beyond it.
#include "ui/stagemenus/transf_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "../../model/transform/copy_fixture.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/errors.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "model/templates/template_state.h"
#include "msk/mask_fixture.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"

namespace quelm::ui {
namespace transf_menu_test {
namespace {

enum Item { kEllipse = 1, kTranslate, kRotate, kScale, kMirror, kUndo, kStator, kRotor, kQuit, kSave };

class TransfMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFTRAXY", "plates.I7");
    control().ndchn_with_nodes = 1;
    state().model.teeth_feet->count = 0;
    build();
    save_model();
  }
  virtual void build() {
    const int se = calc::test::add_mech_se({});
    grid = calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(0, 0, 0.02, 0.01));
    // Counter-clockwise round the outside, one chain per element side.
    model::test::add_chain(grid.key(0, 0), grid.key(2, 0));
    model::test::add_chain(grid.key(2, 0), grid.key(4, 0));
    model::test::add_chain(grid.key(4, 0), grid.key(4, 2));
    model::test::add_chain(grid.key(4, 2), grid.key(2, 2));
    model::test::add_chain(grid.key(2, 2), grid.key(0, 2));
    model::test::add_chain(grid.key(0, 2), grid.key(0, 0));
  }
  model::NodFields node(int key) {
    model::NodFields f;
    model::read_nod_raw(model::kByKey, key, f);
    return f;
  }
  // `messages`: the messages of the message row that the run shows; each waits for a key.
  void run(const test::StageLog& log, int messages = 0) {
    if (messages > 0) term->type(std::string(static_cast<std::size_t>(messages), '\r'));
    log.play(dir, "transf.MLO");
    try {
      fem_transf();
    } catch (const Exception& e) {
      ADD_FAILURE() << e.message() << "\n" << screen_row(22) << "\n" << screen_row(23) << "\n"
                    << screen_row(24) << "\nread " << state().msk.masks->log_line_count;
    } catch (...) {
      ADD_FAILURE() << screen_row(22) << "\n" << screen_row(23) << "\n" << screen_row(24)
                    << "\nread " << state().msk.masks->log_line_count;
    }
    const std::size_t error = sent.find("Error on line");
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size()
                                << (error == std::string::npos ? "" : sent.substr(error, 80));
  }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }
  // A range round the whole model.
  static void whole_range(test::StageLog& log, double right = 0.03) {
    log.pick(-0.005, -0.005).pick(right, -0.005).pick(right, 0.015).pick(-0.005, 0.015).stop();
  }
  // The translation copy: the right side upwards, then the left side downwards.
  static void copy_segments(test::StageLog& log) {
    log.pick(0.02, 0.0).pick(0.02, 0.01).pick(0.0, 0.01).pick(0.0, 0.0);
  }

  // `copies` copies to the left by the right and the left side, saved; the far corner checked.
  void translation_copies(int copies) {
    test::StageLog log("MFTRAXY");
    log.menu(kTranslate).integer("ACTION", 2).integer("NFACT", copies).question("YN", 1);
    copy_segments(log);
    log.menu(kSave);
    run(log);
    int key = 0, status = 1;
    float x = -0.02f * static_cast<float>(copies), y = 0.01f;
    model::find_nod_near(x, y, 1e-6f, key, status);
    EXPECT_EQ(status, 0) << copies;
  }

  calc::test::GridMesh grid;
};

TEST_F(TransfMenu, ZeroInputsEndTheItemWithoutAskingForARange) {
  // Each log holds no pick: a range asked for would take the menu line and fail the replay.
  struct Case {
    const char* what;
    void (*items)(test::StageLog&);
    int messages;
  };
  const Case cases[] = {
      {"zero move",
       [](test::StageLog& l) {
         l.menu(kTranslate).integer("ACTION", 1).real("TRANSX", 0).real("TRANSY", 0);
       },
       0},
      {"scaling 1, 1", [](test::StageLog& l) { l.menu(kScale).real("SX", 1).real("SY", 1); }, 0},
      {"scaling 0", [](test::StageLog& l) { l.menu(kScale).real("SX", 0).real("SY", 2); }, 1},
      {"ellipse axis 0", [](test::StageLog& l) { l.menu(kEllipse).real("AXIXR", 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StageLog log("MFTRAXY");
    c.items(log);
    log.menu(kSave);
    run(log, c.messages);
    EXPECT_FLOAT_EQ(node(grid.key(4, 2)).x, 0.02f) << c.what;
    EXPECT_FLOAT_EQ(node(grid.key(4, 2)).y, 0.01f) << c.what;
  }
  EXPECT_TRUE(shown(" Scaling factors must be larger than 0 !!"));
}

// SAVE checks the node chains: with every outline closed the mesh stays complete; an open
// chain the user keeps ("No" to the box) marks the mesh as not complete and the chains as not
// checked, so the next stage that needs closed regions looks again.
TEST_F(TransfMenu, SaveWithOpenChainsKeptMarksTheMeshNotComplete) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open);
    control().ctrl_word_block.set_integer(model::kWordMeshComplete, 1);
    int loose = 0;
    if (open) {
      loose = model::test::add_chain(grid.key(4, 2), model::test::add_node(0.03f, 0.02f));
      save_model();
    }
    test::StageLog log("MFTRAXY");
    log.menu(kSave);
    if (open) {
      log.lines.emplace_back("MFYESNO  21 22  1 80");
      log.lines.emplace_back("  . . YN            1 <RETURN>    1");
    }
    run(log);
    EXPECT_EQ(control().ctrl_word_block.integer(model::kWordMeshComplete), open ? 0 : 1);
    EXPECT_EQ(model::ndchn_state().ndchn_check_flag, open ? 0 : 1);
    if (open) {
      EXPECT_TRUE(model::db().ndchn_table.in_use(loose));
    }
  }
}

TEST_F(TransfMenu, ScaleARangeAndUndoTwiceRestoresOnce) {
  test::StageLog log("MFTRAXY");
  log.menu(kScale).real("SX", 2).real("SY", 1);
  whole_range(log, 0.1);
  log.menu(kScale).real("SX", 2).real("SY", 1);
  whole_range(log, 0.1);
  log.menu(kUndo).menu(kUndo).menu(kSave);
  run(log);
  // The second scaling is undone, the first stays.
  EXPECT_NEAR(node(grid.key(4, 2)).x, 0.04f, 1e-7);
  EXPECT_NEAR(node(grid.key(4, 2)).y, 0.01f, 1e-7);
  // What was saved is what the menu left.
  ASSERT_EQ(store::rest_wrkbuf(), 0);
  EXPECT_NEAR(node(grid.key(4, 2)).x, 0.04f, 1e-7);
}

TEST_F(TransfMenu, QuitReadsTheModelFileBack) {
  state().base.machine->fc_radius = 0.05f;
  test::StageLog log("MFTRAXY");
  log.menu(kScale).real("SX", 2).real("SY", 2);
  whole_range(log);
  log.menu(kQuit);
  run(log);
  EXPECT_FLOAT_EQ(node(grid.key(4, 2)).x, 0.02f);
  EXPECT_FLOAT_EQ(state().base.machine->fc_radius, 0.05f);
}

TEST_F(TransfMenu, TranslationCopyJoinsTheCopyAlongTheSecondSegment) {
  // The right side maps onto the left one: one copy to the left, the seam shared.
  translation_copies(1);
  EXPECT_EQ(model::get_numel(), 4);
  EXPECT_EQ(model::get_numnd(), 10);
}

TEST_F(TransfMenu, TranslationCopiesHaveNoTurnToExceed) {
  translation_copies(8);
  EXPECT_EQ(model::get_numel(), 18);
  EXPECT_EQ(model::get_numnd(), 38);
}

TEST_F(TransfMenu, CopyRefusals) {
  struct Case {
    const char* what;
    double p[8];
  };
  const Case cases[] = {
      // One step against two.
      {"counts", {0.02, 0.0, 0.02, 0.01, 0.01, 0.01, 0.0, 0.0}},
      // The second segment runs inside the first.
      {"overlap", {0.0, 0.0, 0.02, 0.0, 0.01, 0.0, 0.02, 0.0}},
  };
  for (const Case& c : cases) {
    test::StageLog log("MFTRAXY");
    log.menu(kTranslate).integer("ACTION", 2).integer("NFACT", 1).question("YN", 1);
    for (int i = 0; i < 8; i += 2) log.pick(c.p[i], c.p[i + 1]);
    log.question("YNCAOK", 1).menu(kSave);
    run(log);
    // The replay has taken the answer of the message box.
    EXPECT_EQ(model::get_numel(), 2) << c.what;
  }
}

TEST_F(TransfMenu, MirrorAboutTheTopAndTheConditionOfTheSeamCleared) {
  // A zero condition along the top: the mirror makes its middle node one inside the mesh, its
  // ends stay on the boundary.
  for (int i : {0, 2, 4}) {
    model::NodFields f = node(grid.key(i, 2));
    f.bc = 1;
    model::rewr_nod(grid.key(i, 2), f);
  }
  test::StageLog log("MFTRAXY");
  log.menu(kMirror).question("YN", 1).pick(0.02, 0.01).pick(0.0, 0.01).menu(kSave);
  run(log, 1);
  EXPECT_EQ(model::get_numel(), 4);
  EXPECT_EQ(model::get_numnd(), 9);  // the three nodes of the axis shared
  EXPECT_EQ(node(grid.key(2, 2)).bc, 0);
  EXPECT_EQ(node(grid.key(0, 2)).bc, 1);
  EXPECT_EQ(node(grid.key(4, 2)).bc, 1);
  EXPECT_TRUE(shown(" Boundary conditions cleared on nodes inside the mesh: 1"));
}

TEST_F(TransfMenu, MirrorAxisNodeOffTheBoundaryIsRefused) {
  // A chain apart from the model: its node is on no loop through the first axis node.
  const int a = model::test::add_node(0.05f, 0.05f), b = model::test::add_node(0.06f, 0.05f),
            c = model::test::add_node(0.05f, 0.06f);
  model::test::add_chain(a, b);
  model::test::add_chain(b, c);
  model::test::add_chain(c, a);
  test::StageLog log("MFTRAXY");
  log.menu(kMirror).question("YN", 1).pick(0.0, 0.01).pick(0.05, 0.05);
  log.question("YNCAOK", 1).menu(kSave);
  run(log);
  EXPECT_EQ(model::get_numel(), 2);
}

TEST_F(TransfMenu, TeethFeetListHoldingTheOriginIsEmptied) {
  struct Case {
    std::vector<int> keys;
    int count;
  };
  // A key whose node is gone (here one never written) has no place: it neither empties the
  // list nor keeps it.
  const int gone = grid.key(4, 2) + 100;
  const std::vector<Case> cases = {{{grid.key(0, 0)}, 0},
                                   {{grid.key(4, 2)}, 1},
                                   {{gone, grid.key(4, 2)}, 2},
                                   {{gone, grid.key(4, 2), grid.key(0, 0)}, 0}};
  for (const Case& c : cases) {
    model::TeethFootNodes& feet = *state().model.teeth_feet;
    feet.count = static_cast<int>(c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) feet.keys[i] = c.keys[i];
    test::StageLog log("MFTRAXY");
    log.menu(kQuit);
    run(log);
    EXPECT_EQ(feet.count, c.count) << c.keys.size() << " keys, first " << c.keys[0];
  }
}

TEST_F(TransfMenu, RotateInXyShowsTheMaskWithTheAngle) {
  test::StageLog log("MFTRAXY");
  log.menu(kRotate).integer("ACTION", 1).real("ROTANG", 10).stop().menu(kQuit);
  run(log, 1);
  EXPECT_TRUE(shown("Rotation Angle [grad]"));
  EXPECT_TRUE(shown("Range should have more than 3 points !!"));
}

TEST_F(TransfMenu, ASecondMoveAsksForANewRangeAndNoKeepsTheOld) {
  // The moves of this small mesh are refused (too few elements to cut): the range stays.
  test::StageLog log("MFTRAXY");
  log.menu(kTranslate).integer("ACTION", 1).real("TRANSX", 1).real("TRANSY", 0);
  whole_range(log);
  // No: the old range again, no picks.
  log.menu(kTranslate).integer("ACTION", 1).real("TRANSX", 1).real("TRANSY", 0).question("YN", 1);
  // Yes: a new range.
  log.menu(kTranslate).integer("ACTION", 1).real("TRANSX", 1).real("TRANSY", 0).question("YN", 2);
  whole_range(log);
  log.menu(kQuit);
  run(log, 6);
  EXPECT_FLOAT_EQ(node(grid.key(4, 2)).x, 0.02f);
  EXPECT_TRUE(shown(" Error in movement "));
}

TEST_F(TransfMenu, DisplacementThatCrossesTheChainsIsTakenBack) {
  // A path round the right quadrilateral: its rotor side moved 15 mm to the left and 5 mm up
  // crosses the left side.
  test::StageLog log("MFTRAXY");
  log.menu(kRotor).pick(0.009, -0.002).pick(0.022, -0.002).pick(0.022, 0.012).pick(0.009, 0.012).stop();
  log.real("TRANSX", -15).real("TRANSY", 5).menu(kSave);
  state().base.machine->fc_radius = 0.03f;
  run(log, 1);
  EXPECT_FLOAT_EQ(node(grid.key(4, 2)).x, 0.02f);
  EXPECT_FLOAT_EQ(state().base.machine->fc_radius, 0.0f);  // MOVERT clears it in any case
  EXPECT_TRUE(shown("Displacement not successful, overlapping node_chains !!"));
}

TEST_F(TransfMenu, DisplacementOfTheRotorSideStays) {
  // The whole model inside the path is the rotor side: it moves by 1 mm, 2 mm.
  test::StageLog log("MFTRAXY");
  log.menu(kRotor);
  whole_range(log);
  log.real("TRANSX", 1).real("TRANSY", 2).menu(kUndo).menu(kRotor);
  whole_range(log);
  log.real("TRANSX", 1).real("TRANSY", 2).menu(kSave);
  run(log);
  EXPECT_NEAR(node(grid.key(4, 2)).x, 0.021f, 1e-7);
  EXPECT_NEAR(node(grid.key(4, 2)).y, 0.012f, 1e-7);
}

TEST_F(TransfMenu, EllipseInXyDeformsNothingAndSaysSo) {
  test::StageLog log("MFTRAXY");
  log.menu(kEllipse).real("AXIXR", 0.5);
  log.pick(0.03, 0.0).pick(0.0, 0.03).pick(-0.03, 0.0).stop();
  log.question("YN", 1).menu(kSave);
  run(log, 1);
  EXPECT_FLOAT_EQ(node(grid.key(4, 2)).x, 0.02f);
  EXPECT_TRUE(shown("Ellipse only in r-phi models: nothing was deformed"));
  EXPECT_FLOAT_EQ(state().model.templates->deform_range_radius, 0.0f);
}

// A meshed ring sector of 45 degrees between 20 and 30 mm.
class TransfRotationCopies : public TransfMenu {
 protected:
  void build() override {
    control().mesh_order_setting = 1;
    model::copy_test::ring_sector(0.02f, 0.03f, model::copy_test::kQuarterPi, 3, 3);
  }
  static void sector_segments(test::StageLog& log) {
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    log.pick(0.02, 0.0).pick(0.03, 0.0).pick(0.03 * c, 0.03 * s).pick(0.02 * c, 0.02 * s);
  }
};

TEST_F(TransfRotationCopies, SevenCopiesCloseTheRingEightAreRefused) {
  const int elements = model::get_numel();
  {
    test::StageLog log("MFTRAXY");
    log.menu(kRotate).integer("ACTION", 2).integer("NFACT", 8).question("YN", 1);
    sector_segments(log);
    log.question("YNCAOK", 1).menu(kSave);
    run(log);
    EXPECT_EQ(model::get_numel(), elements);
  }
  test::StageLog log("MFTRAXY");
  log.menu(kRotate).integer("ACTION", 2).integer("NFACT", 7).question("YN", 1);
  sector_segments(log);
  log.menu(kSave);
  run(log);
  EXPECT_EQ(model::get_numel(), 8 * elements);
  // The last copy closes on the first piece: no two nodes at one place.
  std::set<std::pair<long, long>> places;
  const model::NodTable& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto i = static_cast<std::size_t>(k);
    places.insert({std::lround(t.x[i] * 1e6), std::lround(t.y[i] * 1e6)});
  }
  EXPECT_EQ(static_cast<int>(places.size()), model::get_numnd());
}

}  // namespace
}  // namespace transf_menu_test
}  // namespace quelm::ui
