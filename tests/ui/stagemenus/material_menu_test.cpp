// The material menu of magnetic problems played from input logs on three regions of two
// quadrilaterals each, side by side (10 mm wide, 10 mm high): soft iron given a constant
// permeability, two permanent magnets of parallel orientation one after the other (the second
// proposed with the opposite remanence, asked at the terminal and picked in the window), a
// current density refused on a winding's coil side, the display that leaves the model as it
// was, and QUIT putting back every assignment.
#include "ui/stagemenus/material_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/locator.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "msk/mask_fixture.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"
#include "support/scripted_events.h"

namespace quelm::ui {
namespace material_menu_test {
namespace {

constexpr int kFerro = 1, kPermag = 2, kCdens = 4, kReplac = 6, kDispla = 7, kQuit = 9, kSave = 10;

class MaterialMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFMAT2", "regions.I7");
    for (int i = 0; i < 3; ++i) {
      se[i] = calc::test::add_mech_se({});
      calc::test::add_grid_mesh(2, se[i], 2, 1, calc::test::rectangle(0.01 * i, 0, 0.01, 0.01));
      model::change_se(se[i], [](model::SeFields& f) {
        f.col = 7;
        f.rlength = 1.0f;
      });
    }
    model::ndchn_state().ndchn_check_flag = 1;  // the chains count as closed
    save_model();
  }
  void run(const test::StageLog& log, bool whole = true) {
    log.play(dir, "mater.MLO");
    try {
      fem_mater();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    if (whole) {
      EXPECT_TRUE(log.all_read());
    }
  }
  static double centre(int i) { return 0.01 * i + 0.005; }
  // The elements of region i: reluctivities and magnetisation.
  std::vector<model::EleFields> elements(int i) {
    std::vector<std::int32_t> keys;
    int k = se[i];
    model::get_se_ele(model::kByKey, k, keys);
    std::vector<model::EleFields> out;
    for (std::int32_t e : keys) {
      int key = e;
      model::EleFields f;
      model::read_ele_sign(model::kByKey, key, f);
      out.push_back(f);
    }
    return out;
  }
  model::SeFields region(int i) {
    model::SeFields f;
    int k = se[i];
    model::read_se(model::kByKey, k, f);
    return f;
  }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }
  // Region i becomes the one coil side of a winding of 10 turns carrying 5 A.
  void make_coil_side(int i) {
    int wb = 0;
    model::nxt_wbkey(wb);
    model::WbFields f;
    f.name = "W   ";
    f.nturns = 10.0f;
    f.cur_re = 5.0f;
    model::writ_wb(wb, f);
    int sr = 0;
    model::new_sr_for_se(se[i], sr, wb);
    model::change_se(se[i], [](model::SeFields& s) { s.cond_typ = 1; });
  }

  int se[3] = {};
};

TEST_F(MaterialMenu, SoftIronOfConstantPermeabilityOnTheRegionPicked) {
  test::StageLog log("MFMAT2");
  // CALMOD linear, FEPERM 800, LENGHT 95 %, colour 4.
  log.menu(kFerro).integer("CALMOD", 1).real("FEPERM", 800.0).real("LENGHT", 95.0).integer("COL", 4);
  log.pick(centre(0), 0.005).stop().menu(kSave);
  run(log);
  for (const model::EleFields& e : elements(0)) EXPECT_NEAR(e.reluc_1, 1.0f / 800.0f, 1e-7f);
  for (const model::EleFields& e : elements(1)) EXPECT_NE(e.reluc_1, 1.0f / 800.0f);
  EXPECT_FLOAT_EQ(region(0).rlength, 0.95f);
  EXPECT_EQ(region(0).col, 4);
  EXPECT_EQ(region(1).col, 7);
}

// REPLAC takes the source's attributes (edited once more) to every region picked after it; the
// source picked again changes nothing.
TEST_F(MaterialMenu, ReplaceCopiesTheSourcesAttributesToTheRegionsPicked) {
  test::StageLog log("MFMAT2");
  log.menu(kFerro).integer("CALMOD", 1).real("FEPERM", 800.0).real("LENGHT", 95.0).integer("COL", 4);
  log.pick(centre(0), 0.005).stop();
  log.menu(kReplac).pick(centre(0), 0.005);
  log.integer("CALMOD", 1).real("FEPERM", 800.0).real("LENGHT", 95.0).integer("COL", 4);
  log.pick(centre(1), 0.005).pick(centre(0), 0.005).stop().menu(kSave);
  run(log);
  for (int i : {0, 1}) {
    for (const model::EleFields& e : elements(i)) EXPECT_NEAR(e.reluc_1, 1.0f / 800.0f, 1e-7f) << i;
    EXPECT_FLOAT_EQ(region(i).rlength, 0.95f) << i;
    EXPECT_EQ(region(i).col, 4) << i;
  }
  EXPECT_EQ(region(2).col, 7);
  EXPECT_FLOAT_EQ(region(2).rlength, 1.0f);
}

// The second magnet item proposes the remanence of the first with the opposite sign: Return
// at the terminal keeps the proposal, and the magnet picked in the window is magnetised the
// other way.
TEST_F(MaterialMenu, TheNextParallelMagnetStartsWithTheOppositeRemanence) {
  test::StageLog log("MFMAT2");
  log.menu(kPermag).integer("CALMOD", 1).real("MAGN1", 1.2).integer("MECOSY", 5).real("MAGN2", 0.0);
  log.real("MGPERM", 1.05).real("CONDUC", 0.0).real("LENGHT", 100.0).integer("COL", 1);
  log.pick(centre(0), 0.005).stop();
  // The second item: the existing direction not used; the log ends at the calculation mode.
  log.menu(kPermag).question("YN", 1).integer("CALMOD", 1);
  quelm::test::ScriptedEvents events;
  events->key(model::kEventLeftButton, static_cast<float>(centre(2)), 0.005f);
  events->key(46);  // the full stop
  // MAGN1, MECOSY, MAGN2, MGPERM, CONDUC, LENGHT, colour kept; then down twice to SAVE.
  term->type("\r\r\r\r\r\r\r\x1b[B\x1b[B\r");
  run(log, false);
  const std::vector<model::EleFields> first = elements(0), second = elements(2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  for (const model::EleFields& e : first) EXPECT_NEAR(e.mag_1, 1.2f, 1e-5f);
  for (const model::EleFields& e : second) EXPECT_NEAR(e.mag_1, -1.2f, 1e-5f);
  for (const model::EleFields& e : elements(1)) EXPECT_EQ(e.mag_1, 0.0f);
}

// A current density on a coil side of a winding is refused with the windings message (an Ok box
// in the graphics window) and ends the item; the region keeps its material.
TEST_F(MaterialMenu, CurrentDensityOnAWindingIsRefused) {
  make_coil_side(1);
  const model::SeFields before = region(1);
  test::StageLog log("MFMAT2");
  // FEPERM 1, CURD_R 3 A/mm2, colour.
  log.menu(kCdens).integer("CALMOD", 1).real("FEPERM", 1.0).real("CURD_R", 3.0).integer("COL", 2);
  log.pick(centre(1), 0.005);
  log.lines.emplace_back("MFYESNO  21 22  1 80");
  log.lines.emplace_back("  . . OK            1 <RETURN>    1");
  log.menu(kSave);
  // The whole log read: the Ok box came right after the pick, and no second pick was asked.
  run(log);
  EXPECT_EQ(region(1), before);
}

// DISPLA shows three regions, one of them a winding's, and leaves the model as it was.
TEST_F(MaterialMenu, DisplayLeavesTheModelAsItWas) {
  model::change_se(se[2], [](model::SeFields& f) { f.curd_re = 2.0e6f; });
  make_coil_side(1);
  std::vector<model::SeFields> regions_before;
  std::vector<std::vector<model::EleFields>> elements_before;
  for (int i = 0; i < 3; ++i) {
    regions_before.push_back(region(i));
    elements_before.push_back(elements(i));
  }
  test::StageLog log("MFMAT2");
  log.menu(kDispla).pick(centre(0), 0.005).pick(centre(1), 0.005).pick(centre(2), 0.005).stop();
  log.menu(kSave);
  run(log);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(region(i), regions_before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(elements(i), elements_before[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(MaterialMenu, QuitPutsBackEveryAssignment) {
  std::vector<model::SeFields> regions_before;
  std::vector<std::vector<model::EleFields>> elements_before;
  for (int i = 0; i < 3; ++i) {
    regions_before.push_back(region(i));
    elements_before.push_back(elements(i));
  }
  test::StageLog log("MFMAT2");
  log.menu(kFerro).integer("CALMOD", 1).real("FEPERM", 800.0).real("LENGHT", 95.0).integer("COL", 4);
  log.pick(centre(0), 0.005).pick(centre(1), 0.005).stop().menu(kQuit);
  run(log);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(region(i), regions_before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(elements(i), elements_before[static_cast<std::size_t>(i)]) << i;
  }
}

// What an earlier stage changed and nobody saved (a winding on region 1, a colour of region 2)
// stays when QUIT drops the assignment of this stage.
TEST_F(MaterialMenu, QuitKeepsWhatEarlierStagesLeftUnsaved) {
  make_coil_side(1);
  model::change_se(se[2], [](model::SeFields& f) { f.col = 3; });
  std::vector<model::SeFields> regions_before;
  std::vector<std::vector<model::EleFields>> elements_before;
  for (int i = 0; i < 3; ++i) {
    regions_before.push_back(region(i));
    elements_before.push_back(elements(i));
  }
  test::StageLog log("MFMAT2");
  log.menu(kFerro).integer("CALMOD", 1).real("FEPERM", 800.0).real("LENGHT", 95.0).integer("COL", 4);
  log.pick(centre(0), 0.005).stop().menu(kQuit);
  run(log);
  EXPECT_EQ(model::get_numwb(), 1) << "the winding stays";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(region(i), regions_before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(elements(i), elements_before[static_cast<std::size_t>(i)]) << i;
  }
}

}  // namespace
}  // namespace material_menu_test
}  // namespace quelm::ui
