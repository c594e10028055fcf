// The subregion menu played from input logs on three superelements side by side: subregions
// defined by picking, refused twice, moved between, deleted, their attributes changed; UNDO,
// QUIT and SAVE.
#include "ui/stagemenus/subregion_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "../../calc/mech/mech_mesh.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/regions/subregions.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"

namespace quelm::ui {
namespace subregion_menu_test {
namespace {

enum { kDefine = 1, kDelete, kChange, kUndo, kDeleteAll, kQuit = 11, kSave = 12, kAttributes = 10 };
constexpr int kNameWidth = 17;
constexpr double kY = 0.005;
// The middles of the three superelements.
constexpr double kA = 0.005, kB = 0.025, kC = 0.045;

// A text field's answer as the log holds it.
// Defines a subregion of the superelements at the x positions given.
test::StageLog& define(test::StageLog& log, const std::string& name, int colour,
                       std::initializer_list<double> xs) {
  log.menu(kDefine);
  log.text("SRNAM", name, kNameWidth).integer("COL", colour);
  for (const double x : xs) log.pick(x, kY);
  return log.stop();
}

class SubregionMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFSUBREG", "subregions.I7");
    for (const double x0 : {0.0, 0.02, 0.04}) {
      const int se = calc::test::add_mech_se({});
      calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(x0, 0, 0.01, 0.01));
    }
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "subreg.MLO");
    try {
      fem_subreg();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read());
  }
  bool shown(const std::string& t) const { return sent.find(t) != std::string::npos; }
};

// The subregion at x, 0 for none.
int subregion_at(double x) {
  int sr = 0, status = 1;
  model::find_upkeys_at_xy(static_cast<float>(x), static_cast<float>(kY), sr, status);
  return status == 0 ? sr : 0;
}
model::SrFields fields_of(int sr) {
  model::SrFields f;
  model::read_sr(model::kByKey, sr, f);
  return f;
}

TEST(SubregionColours, TheProposalRunsFromTwoToFifteenThenOne) {
  struct Case { int now, next; } cases[] = {{2, 3}, {14, 15}, {15, 1}, {16, 1}, {1, 2}};
  for (const Case& c : cases) EXPECT_EQ(next_subregion_colour(c.now), c.next) << c.now;
}

// One subregion of two superelements under a name cut to four characters; a superelement picked
// a second time is refused and the third one stays alone. SAVE keeps it in the model file.
TEST_F(SubregionMenu, DefineGroupsPickedSuperelementsAndRefusesOnesAlreadyTaken) {
  test::StageLog log("MFSUBREG");
  define(log, "STATOR", 5, {kA, kB}).menu(kDefine);
  log.text("SRNAM", "AIR", kNameWidth).integer("COL", 3).pick(kA, kY).stop().menu(kSave);
  term->type("\r");  // the refusal's box
  run(log);
  EXPECT_TRUE(shown("This superelement is a subregion - Try next!!"));
  const int sr = subregion_at(kA);
  ASSERT_GT(sr, 0);
  EXPECT_EQ(subregion_at(kB), sr);
  EXPECT_EQ(subregion_at(kC), 0);
  EXPECT_EQ(fields_of(sr).name, "STAT");
  EXPECT_EQ(fields_of(sr).col, 5);
  ASSERT_EQ(store::rest_wrkbuf(), 0);
  EXPECT_EQ(subregion_at(kB), sr) << "the model file holds the subregion";
}

// UNDO takes back the last change only, twice in a row as once; QUIT puts the model back as the
// menu found it, unsaved work of earlier stages included.
TEST_F(SubregionMenu, UndoTakesBackTheLastChangeOnceAndQuitRestoresTheEntry) {
  test::StageLog log("MFSUBREG");
  define(log, "ONE", 2, {kA});
  define(log, "TWO", 3, {kB}).menu(kUndo).menu(kUndo).menu(kSave);
  run(log);
  EXPECT_GT(subregion_at(kA), 0);
  EXPECT_EQ(subregion_at(kB), 0);

  // An unsaved change before the menu: a subregion made by the model routines.
  int sr = 0;
  model::sel_se_subregion(static_cast<float>(kC), static_cast<float>(kY), 1, sr, "PRE", 4);
  ASSERT_GT(subregion_at(kC), 0);
  test::StageLog quit("MFSUBREG");
  define(quit, "TWO", 3, {kB}).menu(kQuit);
  run(quit);
  EXPECT_GT(subregion_at(kA), 0) << "saved before";
  EXPECT_GT(subregion_at(kC), 0) << "unsaved, but there when the menu opened";
  EXPECT_EQ(subregion_at(kB), 0) << "dropped by QUIT";
}

// CHANGE moves a superelement into the subregion of the element picked second, out of every
// subregion on a pick outside them, and refuses a move within one subregion.
TEST_F(SubregionMenu, ChangeMovesASuperelementBetweenSubregions) {
  test::StageLog log("MFSUBREG");
  define(log, "ONE", 2, {kA, kB});
  define(log, "TWO", 4, {kC});
  log.menu(kChange).pick(kB, kY).pick(kC, kY).pick(kA, kY).pick(kA, kY).stop().menu(kSave);
  term->type("\r");  // the same-key box
  run(log);
  EXPECT_TRUE(shown("Both subregions have the same key !!!"));
  const int two = subregion_at(kC);
  EXPECT_GT(two, 0);
  EXPECT_EQ(subregion_at(kB), two);
  EXPECT_NE(subregion_at(kA), two);
  EXPECT_GT(subregion_at(kA), 0);

  test::StageLog out("MFSUBREG");
  out.menu(kChange).pick(kB, kY).pick(0.015, kY).stop().menu(kSave);
  run(out);
  EXPECT_EQ(subregion_at(kB), 0) << "a pick outside every subregion takes it out";

  // A pick beside the mesh ends the item in the message box " No mesh at pointer location":
  // the log holds its Ok between the pick and the next menu choice, and the model is as it was.
  const int one = subregion_at(kA);
  test::StageLog none("MFSUBREG");
  none.menu(kChange).pick(0.015, kY).question("OK", 1).menu(kSave);
  run(none);
  EXPECT_EQ(subregion_at(kA), one);
  EXPECT_EQ(subregion_at(kB), 0);
  EXPECT_EQ(subregion_at(kC), two);
}

// The direction word through the choice list: entry 6 " OUT" is +1 in the plane, -1 in r-z;
// the name is cut to four characters; a pick beside every subregion is refused.
TEST_F(SubregionMenu, ChangeAttributesStoresDirectionByCoordinateSystem) {
  struct Case { int cosys, entry, curdir; } cases[] = {
      {kCoordCartesian, 6, 1}, {kCoordCartesian, 8, -1}, {kCoordCartesian, 7, 0},
      {kCoordRz, 6, -1}, {kCoordRz, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cosys << " " << c.entry);
    control().coord_system = c.cosys;
    test::StageLog log("MFSUBREG");
    if (subregion_at(kA) == 0) define(log, "ONE", 2, {kA});
    log.menu(kAttributes).pick(kA, kY).integer("SRDIR", c.entry);
    log.text("SRNAM", "COPPER", kNameWidth).integer("COL", 6).stop().menu(kSave);
    run(log);
    const model::SrFields f = fields_of(subregion_at(kA));
    EXPECT_EQ(f.curdir, c.curdir);
    EXPECT_EQ(f.name, "COPP");
    EXPECT_EQ(f.col, 6);
  }
  // The miss is told in the box " Subregion has been not selected! Try again:", whose Ok the
  // log holds before the next pick.
  test::StageLog miss("MFSUBREG");
  miss.menu(kAttributes).pick(0.015, kY).question("OK", 1).stop().menu(kSave);
  run(miss);
  EXPECT_EQ(fields_of(subregion_at(kA)).name, "COPP");
}

TEST_F(SubregionMenu, DeleteAndDeleteAllRemoveSubregions) {
  test::StageLog log("MFSUBREG");
  define(log, "ONE", 2, {kA});
  define(log, "TWO", 3, {kB});
  define(log, "THR", 4, {kC});
  log.menu(kDelete).pick(kA, kY).stop().menu(kSave);
  run(log);
  EXPECT_EQ(subregion_at(kA), 0);
  EXPECT_GT(subregion_at(kB), 0);
  test::StageLog all("MFSUBREG");
  all.menu(kDeleteAll).menu(kSave);
  run(all);
  EXPECT_EQ(subregion_at(kB), 0);
  EXPECT_EQ(subregion_at(kC), 0);
  EXPECT_EQ(model::get_numsr(), 0);
}

}  // namespace
}  // namespace subregion_menu_test
}  // namespace quelm::ui
