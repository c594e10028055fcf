// The mechanical material and definition menus played from input logs on two steel
// quadrilaterals with a node chain of three nodes along their lower edge: Young's modulus typed
// in kN/mm2, QUIT putting every attribute back, and a node force on a chain path given in full
// to every node of the path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "model/db/model_db.h"
#include "model/draw/grx_file.h"
#include "model/db_test_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "action_title_sink.h"
#include "stage_menu_log.h"
#include "ui/stagemenus/mech_load_menu.h"
#include "ui/stagemenus/mech_material_menu.h"

namespace quelm::ui {
namespace mech_menus_test {
namespace {

class MechMenus : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFMAT31");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    // The picture the menus draw into.
    grf::g_close_library();
    model::open_grx_file(dir.file("plates.I7"));
    control().coord_system = kCoordCartesian;
    se = calc::test::add_mech_se({});
    grid = calc::test::add_grid_mesh(2, se, 2, 1, calc::test::rectangle(0, 0, 0.02, 0.01));
    model::test::add_chain(grid.key(0, 0), grid.key(2, 0));
    model::test::add_chain(grid.key(2, 0), grid.key(4, 0));
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }

  quelm::test::ScratchDir dir;
  int se = 0;
  calc::test::GridMesh grid;
};

// FERRO: modulus 210 kN/mm2, Poisson 0.28, 7.6 kg/dm3, no damping, 1.2e-5 1/K, colour 2, one
// pick; then SAVE / RETURN or QUIT / RETURN.
test::StageLog material_log(int leave) {
  test::StageLog log("MFMAT31");
  log.menu(1).real("EMOD", 210).real("poisso", 0.28).real("SPECWE", 7.6).real("DAMPI", 0);
  log.real("DAMPR", 0).real("EXPCOE", 1.2e-5).integer("COL", 2).pick(0.005, 0.005).stop();
  log.menu(leave);
  return log;
}

TEST_F(MechMenus, TheModulusTypedInKiloNewtonPerSquareMillimetreIsStoredInPascal) {
  model::mech_state().results_valid = 1;
  const test::StageLog log = material_log(5);
  log.play(dir, "mat.MLO");
  fem_mater_mech();
  ASSERT_TRUE(log.all_read());
  const model::SeMechFields f = model::read_se_me_fields(se);
  EXPECT_FLOAT_EQ(f.e_modul, 2.1e11f);
  EXPECT_FLOAT_EQ(f.poisson, 0.28f);
  EXPECT_FLOAT_EQ(f.spec_weight, 7600.0f);
  EXPECT_FLOAT_EQ(f.expansion, 1.2e-5f);
  EXPECT_EQ(model::mech_state().results_valid, 0);
  EXPECT_FLOAT_EQ(model::mech_state().overlap[0], 0.001f);
}

TEST_F(MechMenus, QuitLeavesEveryAttributeAsOnEntry) {
  const model::SeMechFields before = model::read_se_me_fields(se);
  const test::StageLog log = material_log(4);
  log.play(dir, "quit.MLO");
  fem_mater_mech();
  ASSERT_TRUE(log.all_read());
  EXPECT_EQ(model::read_se_me_fields(se), before);
  // The current input values stay for the next visit.
  EXPECT_FLOAT_EQ(model::mech_material_input().e_modul, 2.1e11f);
}

TEST_F(MechMenus, ANodeForceOnAChainPathGoesInFullToEveryNode) {
  test::StageLog log("MESTRES");
  // Nodal forces, 5 N/mm in x, 0 in y, by node chain from the first to the third node.
  log.menu(1).real("NFORX", 5).real("NFORY", 0).question("YNCAOK", 2);
  log.pick(0.0005, 0.0).pick(0.0195, 0.0);
  log.menu(17);
  log.play(dir, "force.MLO");
  fem_mech_loads();
  ASSERT_TRUE(log.all_read());
  for (int i2 : {0, 2, 4}) {
    EXPECT_FLOAT_EQ(model::force_x(grid.key(i2, 0)), 5.0f) << i2;
    EXPECT_FLOAT_EQ(model::force_y(grid.key(i2, 0)), 0.0f) << i2;
  }
  EXPECT_FLOAT_EQ(model::force_x(grid.key(0, 2)), 0.0f);
  EXPECT_FLOAT_EQ(model::mech_material_input().last_load_x[0], 5.0f);
}

// Every item that takes picks or a value names its action for the pointer input, and leaving
// the menu blanks it.
TEST_F(MechMenus, EachInputItemShowsItsActionTitle) {
  constexpr int kNodfor = 1, kSuforc = 2, kVoforc = 3, kSpeed = 5, kTemp = 6, kAdispl = 12;
  constexpr int kQuit = 16;
  struct Case {
    int item;
    const char* title;
  };
  const Case cases[] = {{kNodfor, "Input Nodal forces"}, {kSuforc, "Input surface forces"},
                        {kVoforc, "Input volume forces"}, {kSpeed, "Input speed"},
                        {kTemp, "Input temperature"},     {kAdispl, "Display Mat Attr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    control().coord_system = kCoordCartesian;  // QUIT reads the parameter file again
    // The title in force whenever the definition menu clears its message rows, which it does
    // each time it shows its items again (after the item before).
    test::ActionTitleRecording recording(
        [](int row, std::string_view text) { return row == 23 && text.empty(); });
    test::StageLog log("MESTRES");
    log.menu(c.item);
    switch (c.item) {
      case kNodfor:
      case kSuforc:
        log.real("NFORX", 1).real("NFORY", 0).question("YNCAOK", 1).stop();
        break;
      case kVoforc: log.real("NFORX", 1).real("NFORY", 0).stop(); break;
      case kSpeed: log.real("SPEED", 1500); break;
      case kTemp: log.real("TEMPER", 80).integer("COL", 2).stop(); break;
      case kAdispl: log.question("YN", 1).stop(); break;
      default: break;
    }
    log.menu(kQuit);
    log.play(dir, "titles.MLO");
    fem_mech_loads();
    const std::vector<std::string> titles = recording.finish();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1], c.title);
    EXPECT_EQ(std::string(quelm::trimmed(model::windings().action_title)), "");
    EXPECT_TRUE(log.all_read());
  }
}

// The material menu names its picks for the pointer input as well, and leaving it by either
// road blanks the title.
TEST_F(MechMenus, TheMaterialItemsShowTheirActionTitles) {
  constexpr int kFerro = 1, kDispla = 2, kQuit = 4, kSave = 5;
  struct Case {
    const char* what;
    int item;
    int answer;  // of the question node (1) or superelement (2), DISPLA only
    int leave;
    const char* title;
  };
  const Case cases[] = {
      {"set material data", kFerro, 0, kQuit, "Input FE - Mat"},
      {"display of a superelement", kDispla, 2, kSave, "Display Mat Attr"},
      {"display of a node", kDispla, 1, kQuit, "Display Mat Attr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = kCoordCartesian;  // QUIT reads the parameter file again
    // The title in force whenever the menu clears its message rows to show its items again.
    test::ActionTitleRecording recording(
        [](int row, std::string_view text) { return row == 23 && text.empty(); });
    test::StageLog log("MFMAT31");
    log.menu(c.item);
    if (c.item == kFerro) {
      log.real("EMOD", 210).real("poisso", 0.28).real("SPECWE", 7.6).real("DAMPI", 0);
      log.real("DAMPR", 0).real("EXPCOE", 1.2e-5).integer("COL", 2).stop();
    } else {
      log.question("YN", c.answer).stop();
    }
    log.menu(c.leave);
    log.play(dir, "titles.MLO");
    fem_mater_mech();
    const std::vector<std::string> titles = recording.finish();
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles.back(), c.title);
    EXPECT_EQ(std::string(quelm::trimmed(model::windings().action_title)), "");
    EXPECT_TRUE(log.all_read());
  }
}

}  // namespace
}  // namespace mech_menus_test
}  // namespace quelm::ui
