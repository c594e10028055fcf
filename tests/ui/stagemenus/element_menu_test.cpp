// The element mask played from input logs on two regions of two quadrilaterals each, side by
// side: an oriented-curve region (curve key -3, no curve file) shown on MFELEM1, and a
// conductor of reluctivity -0.5 with a current density; r-z models show no length; the full
// stop right after an item changes nothing; QUIT brings deleted elements back, SAVE keeps the
// deletion in the model file.
#include "ui/stagemenus/element_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "stage_menu_model.h"
#include "store/modelfile/model_file.h"

namespace quelm::ui {
namespace element_menu_test {
namespace {

constexpr int kDisplay = 1, kDelete = 2, kQuit = 4, kSave = 5;

class ElementMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFELEM", "elements.I7");
    oriented = calc::test::add_mech_se({});
    conductor = calc::test::add_mech_se({});
    calc::test::add_grid_mesh(2, oriented, 2, 1, calc::test::rectangle(0, 0, 0.02, 0.01));
    calc::test::add_grid_mesh(2, conductor, 2, 1, calc::test::rectangle(0.02, 0, 0.02, 0.01));
    model::change_se(oriented, [](model::SeFields& f) {
      f.mcv_typ = -3;
      f.col = 3;
      f.rlength = 0.5f;
    });
    model::change_se(conductor, [](model::SeFields& f) {
      f.conduc = 5.8e7f;
      f.curd_re = 2.0e6f;
      f.curd_im = 1.0e6f;
      f.col = 5;
      f.rlength = 1.0f;
    });
    model::change_se_elements(conductor, [](int, model::EleFields& e) {
      e.reluc_1 = -0.5f;
      e.reluc_2 = 0.0f;
    });
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "elem.MLO");
    try {
      fem_elem();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read());
  }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }

  int oriented = 0, conductor = 0;
};

int element_at(double x, double y) {
  int element = 0, status = 1;
  model::find_ele_at_xy(static_cast<float>(x), static_cast<float>(y), element, status);
  return status == 0 ? element : 0;
}

int elements_of(int se) {
  std::vector<std::int32_t> list;
  model::get_se_ele(model::kByKey, se, list);
  return static_cast<int>(list.size());
}

// What the mask shows of an element of each region, in the plane, in r-z and time-harmonic.
TEST_F(ElementMenu, TheViewOfAnElementTakesItsRegionsMaterial) {
  struct Case {
    const char* name;
    double x;
    int cosys, problem;
    bool oriented;
    int curve;
    float mu_r, length;
    bool cd_re, cd_im;
  } cases[] = {
      {"oriented", 0.005, kCoordCartesian, kProblemMagnetostatic, true, 3, 1.0f, 50.0f, true, false},
      {"conductor", 0.035, kCoordCartesian, kProblemMagnetostatic, false, 0, 2.0f, 100.0f, true, false},
      {"conductor r-z", 0.035, kCoordRz, kProblemMagnetostatic, false, 0, 2.0f, 0.0f, true, false},
      {"time-harmonic", 0.035, kCoordCartesian, kProblemMagnetodynamic, false, 0, 2.0f, 100.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control().coord_system = c.cosys;
    control().problem_type = c.problem;
    const int element = element_at(c.x, 0.005);
    ASSERT_GT(element, 0);
    const ElementView v = element_view(element);
    EXPECT_EQ(v.key, element);
    EXPECT_EQ(v.oriented, c.oriented);
    EXPECT_EQ(v.curve, c.curve);
    EXPECT_FLOAT_EQ(v.mu_r, c.mu_r);
    EXPECT_FLOAT_EQ(v.length, c.length);
    EXPECT_EQ(v.show_cd_re, c.cd_re);
    EXPECT_EQ(v.show_cd_im, c.cd_im);
    EXPECT_EQ(v.winding_choice, 6);
  }
  control().problem_type = kProblemMagnetostatic;
  // A bar winding shows no current density at all.
  model::change_se(conductor, [](model::SeFields& f) { f.cond_typ = 3; });
  const ElementView bar = element_view(element_at(0.035, 0.005));
  EXPECT_EQ(bar.winding_choice, 9);
  EXPECT_FALSE(bar.show_cd_re);
  EXPECT_FALSE(bar.show_cd_im);
}

// The oriented region goes to MFELEM1 and tells that its curve has no file; the conductor
// stays on MFELEM without that message.
TEST_F(ElementMenu, DisplayUsesTheTwinMaskForAnOrientedCurve) {
  for (const double x : {0.005, 0.035}) {
    test::StageLog log("MFELEM");
    log.menu(kDisplay).pick(x, 0.005).stop().menu(kQuit);
    sent.clear();
    if (x < 0.01) term->type("\r");  // the key that takes the message of the curve away
    run(log);
    const bool oriented = x < 0.01;
    EXPECT_EQ(shown("Orientation"), oriented) << x;
    EXPECT_EQ(shown("This magnetic curve is not attached to file!!"), oriented) << x;
  }
}

TEST_F(ElementMenu, QuitBringsDeletedElementsBackSaveKeepsTheDeletion) {
  const int before = elements_of(conductor);
  ASSERT_EQ(before, 2);
  test::StageLog quit("MFELEM");
  quit.menu(kDelete).pick(0.035, 0.005).stop().menu(kQuit);
  term->type("\r");  // the key that takes the notice away
  run(quit);
  EXPECT_TRUE(shown("NOTICE: You can damage data structure!!!"));
  EXPECT_EQ(elements_of(conductor), before);

  test::StageLog save("MFELEM");
  save.menu(kDelete).pick(0.035, 0.005).stop().menu(kSave);
  term->type("\r");
  run(save);
  EXPECT_EQ(elements_of(conductor), before - 1);
  ASSERT_EQ(store::rest_wrkbuf(), 0);
  EXPECT_EQ(elements_of(conductor), before - 1) << "the model file holds the deletion";
}

// The full stop right after the item: nothing picked, nothing changed, back in the menu.
TEST_F(ElementMenu, AFullStopRightAfterAnItemChangesNothing) {
  const auto flags = model::db().ele_table.flag;
  for (const int item : {kDisplay, kDelete}) {
    test::StageLog log("MFELEM");
    log.menu(item).stop().menu(kSave);
    if (item == kDelete) term->type("\r");  // the notice
    run(log);
    EXPECT_EQ(model::db().ele_table.flag, flags) << item;
  }
}

}  // namespace
}  // namespace element_menu_test
}  // namespace quelm::ui
