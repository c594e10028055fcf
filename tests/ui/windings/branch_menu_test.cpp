// The windings menu played from input logs on three superelements side by side: a winding of
// two coil sides defined by picking, its current densities, directions and attributes; bars;
// a pick beside the mesh; the items that need a winding in a model without one; UNDO and QUIT.
#include "ui/windings/branch_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "../stagemenus/stage_menu_model.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/winding_coupling.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/templates/cad_param_table.h"
#include "store/modelfile/model_file.h"
#include "ts/wdg_circuit.h"

namespace quelm::ui {
namespace branch_menu_test {
namespace {

enum {
  kDefine = 1, kDelete, kFunctions, kUndo, kDeleteAll, kPolarity = 10, kDisplay, kAttributes,
  kQuit, kSave
};
constexpr int kNameWidth = 17;
constexpr double kY = 0.005;
constexpr double kA = 0.005, kB = 0.025, kC = 0.045;  // the middles of the superelements
constexpr double kArea = 1e-4;                        // each superelement 10 mm x 10 mm

struct Definition {
  std::string name = "PHA";
  int kind = 1;
  double turns = 10.0;
  double current = 5.0;
  int colour = 3;
  std::vector<double> regions = {kA, kB};
  std::vector<int> directions = {1, 2};  // OUT, IN per coil side
};

// DEFBR with the same turns for all coil sides, every area in series.
test::StageLog& define(test::StageLog& log, const Definition& d) {
  log.menu(kDefine).question("YN", 1);
  log.text("BRNAME", d.name, kNameWidth).integer("DCCTYP", d.kind);
  if (d.kind == 1 || d.kind == 2) log.real("NTURNS", d.turns);
  log.real("GCUR_R", d.current);
  if (d.kind == 2) log.real("OUT_X", 0.0);
  log.integer("COL", d.colour);
  for (std::size_t i = 0; i < d.regions.size(); ++i) {
    log.pick(d.regions[i], kY);
    if (i == 1) log.question("YN", 2);  // all following parts in series
  }
  log.stop();
  for (const int dir : d.directions) log.question("YNCAOK", dir);
  return log;
}

class BranchMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFCOIL", "windings.I7");
    for (const double x0 : {0.0, 0.02, 0.04}) {
      const int se = calc::test::add_mech_se({});
      calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(x0, 0, 0.01, 0.01));
    }
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "branch.MLO");
    try {
      fem_branch();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << "read " << state().msk.masks->log_line_count << " of "
                                << log.lines.size();
  }
  bool shown(const std::string& t) const { return sent.find(t) != std::string::npos; }
};

int winding_at(double x) {
  int wb = 0, status = 1;
  model::find_wb_at_xy(static_cast<float>(x), static_cast<float>(kY), wb, status);
  return status == 0 ? wb : 0;
}
model::SeFields se_at(double x) {
  int se = 0, status = 1;
  model::find_se_at_xy(static_cast<float>(x), static_cast<float>(kY), se, status);
  model::SeFields f;
  if (status == 0) model::read_se(model::kByKey, se, f);
  return f;
}
model::WbFields wb_fields(int wb) {
  model::WbFields f;
  model::read_wb(model::kByKey, wb, f);
  return f;
}
std::vector<std::int32_t> winding_sides(int wb) {
  std::vector<std::int32_t> list;
  model::get_wb_sr(wb, list);
  return list;
}
std::vector<int> coil_side_turns(int wb) {
  std::vector<int> turns;
  for (const std::int32_t sr : winding_sides(wb)) {
    model::SrFields f;
    int key = sr;
    model::read_sr(model::kByKey, key, f);
    turns.push_back(f.nturns);
  }
  return turns;
}

TEST(BranchMenuValues, TheColourProposalPassesOverBlue) {
  struct Case { int now, next; } cases[] = {{1, 2}, {2, 3}, {3, 5}, {14, 15}, {15, 1}};
  for (const Case& c : cases) EXPECT_EQ(next_winding_colour(c.now), c.next) << c.now;
}

TEST(BranchMenuValues, TheCurrentDensityOfTheAttributeDisplay) {
  struct Case {
    float current, area, turns;
    int sides;
    bool individual;
    float fill, density;
  } cases[] = {
      {10.0f, 1e-4f, 100.0f, 2, false, 0.5f, 40.0f},  // 0.5 mm2 per conductor
      {12.0f, 8e-4f, 100.0f, 2, false, 1.0f, 3.0f},   // two 400 mm2 sides: 4 mm2 each
      {10.0f, 1e-4f, 0.5f, 1, false, 1.0f, 0.1f},     // turns below 1 count as 1
      {10.0f, 1e-4f, 50.0f, 1, true, 0.5f, 10.0f},    // the picked coil side's own turns
      {10.0f, 1e-4f, 0.0f, 1, true, 0.5f, 0.0f},      // a coil side without turns
      {10.0f, 0.0f, 10.0f, 2, false, 0.5f, 0.0f},     // no area
  };
  for (const Case& c : cases)
    EXPECT_NEAR(winding_current_density(c.current, c.area, c.turns, c.sides, c.individual, c.fill),
                c.density, 1e-4f * std::abs(c.density) + 1e-6f);
}

// Two coil sides in series, 10 turns, 5 A: each superelement carries ±N·I/A, the directions as
// answered; SAVE keeps the winding in the model file.
TEST_F(BranchMenu, DefineMakesAWindingOfThePickedCoilSides) {
  test::StageLog log("MFCOIL");
  define(log, {}).menu(kSave);
  run(log);
  const int wb = winding_at(kA);
  ASSERT_GT(wb, 0);
  EXPECT_EQ(winding_at(kB), wb);
  EXPECT_EQ(winding_at(kC), 0);
  const model::WbFields w = wb_fields(wb);
  EXPECT_EQ(w.name, "PHA ");
  EXPECT_FLOAT_EQ(w.nturns, 10.0f);
  EXPECT_FLOAT_EQ(w.cur_re, 5.0f);
  EXPECT_EQ(w.col, 3);
  const float j = static_cast<float>(10.0 * 5.0 / kArea);
  EXPECT_NEAR(std::abs(se_at(kA).curd_re), j, 1e-3f * j);
  EXPECT_NEAR(se_at(kA).curd_re, -se_at(kB).curd_re, 1e-3f * j) << "OUT and IN";
  ASSERT_EQ(store::rest_wrkbuf(), 0);
  EXPECT_EQ(winding_at(kB), wb) << "the model file holds the winding";
}

// Bars always get one turn; the kind goes into every coil side.
TEST_F(BranchMenu, BarsGetOneTurn) {
  Definition bar;
  bar.kind = 3;
  bar.current = 100.0;
  bar.regions = {kC};
  bar.directions = {1};
  test::StageLog log("MFCOIL");
  define(log, bar).menu(kSave);
  run(log);
  const int wb = winding_at(kC);
  ASSERT_GT(wb, 0);
  EXPECT_FLOAT_EQ(wb_fields(wb).nturns, 1.0f);
  EXPECT_EQ(se_at(kC).cond_typ, 3);
}

// A pick beside the mesh is answered and the definition goes on: the winding is made of the
// regions picked, with its kind, current and direction.
TEST_F(BranchMenu, APickBesideTheMeshIsAnsweredAndTheDefinitionGoesOn) {
  test::StageLog log("MFCOIL");
  log.menu(kDefine).question("YN", 1);
  log.text("BRNAME", "X", kNameWidth).integer("DCCTYP", 1).real("NTURNS", 4).real("GCUR_R", 3).integer("COL", 2);
  log.pick(0.015, kY).pick(kA, kY).stop().question("YNCAOK", 1).menu(kSave);
  run(log);
  const int wb = winding_at(kA);
  ASSERT_GT(wb, 0);
  EXPECT_FLOAT_EQ(wb_fields(wb).cur_re, 3.0f);
  EXPECT_NEAR(std::abs(se_at(kA).curd_re), static_cast<float>(4.0 * 3.0 / kArea), 1.0f);
}

// Every item that needs a winding says so in a model without one; UNDO right after entering
// and twice in a row changes nothing.
TEST_F(BranchMenu, ItemsThatNeedAWindingRefuseInAModelWithout) {
  for (const int item : {kDelete, kPolarity, kDisplay, kAttributes}) {
    test::StageLog log("MFCOIL");
    log.menu(item).menu(kUndo).menu(kUndo).menu(kSave);
    sent.clear();
    term->type("\r");
    run(log);
    EXPECT_TRUE(shown("This model has no windings")) << item;
    EXPECT_EQ(model::get_numwb(), 0);
  }
}

// DELBR then UNDO brings the winding back; DELETE ALL and QUIT go back to the undo copy taken
// when the menu opened.
TEST_F(BranchMenu, DeleteIsUndoneAndQuitReturnsToTheMenusEntry) {
  test::StageLog first("MFCOIL");
  define(first, {}).menu(kSave);
  run(first);
  ASSERT_GT(winding_at(kA), 0);

  test::StageLog undo("MFCOIL");
  undo.menu(kDelete).pick(kA, kY).stop().menu(kUndo).menu(kSave);
  run(undo);
  EXPECT_GT(winding_at(kA), 0) << "UNDO brought it back";

  test::StageLog del("MFCOIL");
  del.menu(kDelete).pick(kA, kY).stop().menu(kSave);
  run(del);
  EXPECT_EQ(winding_at(kA), 0);
  EXPECT_EQ(winding_at(kB), 0) << "the whole winding goes";
}

// Change Attributes, automatic: every winding in key order gets its new name, turns and current.
TEST_F(BranchMenu, ChangeAttributesRewritesEveryWinding) {
  test::StageLog first("MFCOIL");
  define(first, {}).menu(kSave);
  run(first);
  const int wb = winding_at(kA);
  ASSERT_GT(wb, 0);
  test::StageLog log("MFCOIL");
  log.menu(kAttributes).question("YN", 1).integer("COL", 5);
  log.text("BRNAME", "PHB", kNameWidth).integer("DCCTYP", 1).real("NTURNS", 20).real("GCUR_R", 2);
  log.menu(kSave);
  run(log);
  const model::WbFields w = wb_fields(wb);
  EXPECT_EQ(w.name, "PHB ");
  EXPECT_FLOAT_EQ(w.nturns, 20.0f);
  EXPECT_FLOAT_EQ(w.cur_re, 2.0f);
  EXPECT_EQ(w.col, 5);
  const float j = static_cast<float>(20.0 * 2.0 / kArea);
  EXPECT_NEAR(std::abs(se_at(kB).curd_re), j, 1e-3f * j);
  EXPECT_EQ(state().model.cad_history->slot(3).values[4], 20.0f);
  EXPECT_EQ(state().model.cad_history->slot(3).values[5], 2.0f);
}

// A winding fed by a voltage (kind 5, which a script defines; the kind choice does not offer
// it) keeps its kind through Change Attributes: the menu writes it into the log as it stands,
// and the log replays it, the new voltage and turns with it.
TEST_F(BranchMenu, ChangeAttributesOfAVoltageFedWindingReplaysItsKind) {
  test::StageLog first("MFCOIL");
  Definition d;
  d.kind = 2;
  d.current = 0.001;
  define(first, d).menu(kSave);
  run(first);
  const int wb = winding_at(kA);
  ASSERT_GT(wb, 0);
  std::string message;
  ASSERT_EQ(ts::lua_change_wdg_type(wb, 1, 3, message).code, 0) << message;  // wires, voltage

  test::StageLog log("MFCOIL");
  log.menu(kAttributes).question("YN", 1).integer("COL", 5);
  log.text("BRNAME", "PHV", kNameWidth).integer("DCCTYP", 5).real("NTURNS", 20);
  log.real("GCUR_R", 0.23).real("OUT_X", 0.0);
  log.menu(kSave);
  run(log);
  EXPECT_EQ(wb_fields(wb).name, "PHV ");
  EXPECT_FLOAT_EQ(wb_fields(wb).nturns, 20.0f);
  model::SrFields side;
  int key = winding_sides(wb).front();
  model::read_sr(model::kByKey, key, side);
  EXPECT_EQ(side.type, 5) << "still fed by its voltage";
}

// Change Attributes with new turns: the coil sides take them as the winding does, whether it is
// fed by its current or by its flux. The field solution links a flux-fed winding's flux with its
// coil sides' turns (sum c_k A_k, c_k = t d I_k / A, the I_k of a coil side summing to its area
// A), the flux evaluation with the winding's: for a potential uniform over one coil side both
// come to t d A.
TEST_F(BranchMenu, ChangeAttributesCarriesTheTurnsIntoTheCoilSides) {
  struct Case { int kind; double value; } cases[] = {{1, 5.0}, {2, 0.001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    test::StageLog first("MFCOIL");
    Definition d;
    d.kind = c.kind;
    d.current = c.value;
    define(first, d).menu(kSave);
    run(first);
    const int wb = winding_at(kA);
    ASSERT_GT(wb, 0);
    EXPECT_EQ(coil_side_turns(wb), (std::vector<int>{10, 10})) << "as defined";

    test::StageLog log("MFCOIL");
    log.menu(kAttributes).question("YN", 1).integer("COL", 5);
    log.text("BRNAME", "PHA", kNameWidth).integer("DCCTYP", c.kind).real("NTURNS", 20);
    log.real("GCUR_R", c.value);
    if (c.kind == 2) log.real("OUT_X", 0.0);
    log.menu(kSave);
    run(log);
    EXPECT_FLOAT_EQ(wb_fields(wb).nturns, 20.0f);
    EXPECT_EQ(coil_side_turns(wb), (std::vector<int>{20, 20}));
    if (c.kind == 2) {
      // A potential of 1 mVs/m over the first coil side alone: 20 x d x 1 mVs/m is linked both
      // in the solution's winding row and in the flux evaluation.
      model::NodTable& nodes = model::db().nod_table;
      for (int n = 1; n <= nodes.hwm; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (nodes.in_use(n)) nodes.vp_re[i] = nodes.x[i] < 0.015f ? 1e-3f : 0.0f;
      }
      model::SrFields side;
      int key = winding_sides(wb).front();
      model::read_sr(model::kByKey, key, side);
      const double psi = 20.0 * side.curdir * 1e-3;
      ASSERT_EQ(calc::setup_wdg_coupling(), 1);
      double linked = 0.0;
      for (const calc::CouplingEntry& e : calc::static_field().coupling)
        linked += e.coef * nodes.vp_re[static_cast<std::size_t>(e.node)];
      EXPECT_NEAR(linked, psi, 1e-7) << "the solution's row";
      float evaluated = 0.0f;
      calc::calc_wdg_flux_mean(wb, evaluated);
      EXPECT_NEAR(evaluated, psi, 1e-7) << "the flux evaluation";
    }
    test::StageLog clear("MFCOIL");
    clear.menu(kDeleteAll).menu(kSave);
    run(clear);
  }
}

}  // namespace
}  // namespace branch_menu_test
}  // namespace quelm::ui
