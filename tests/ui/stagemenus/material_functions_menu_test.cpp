// The magnet items of the material menu on a subregion of two superelements (two
// quadrilaterals each, 10 mm by 10 mm, side by side) and a third superelement beside them: a
// parallel magnet picked in the subregion magnetises both of its superelements, while the
// magnetisation functions of a .mgn file (B-funct-pol, B-funct-car) go to the one superelement
// under the pointer; the other keeps its material.
#include "ui/stagemenus/material_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "../../calc/mech/mech_mesh.h"
#include "io/files/file_dirs.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/locator.h"
#include "stage_menu_model.h"
#include "support/scripted_events.h"

namespace quelm::ui {
namespace material_functions_menu_test {
namespace {

constexpr int kPermag = 2, kSave = 10;
constexpr int kParallelIso = 5, kFunctPolar = 8, kFunctCart = 9;
constexpr int kMagnetColour = 3;
constexpr const char* kDown = "\x1b[B";

class MagnetFunctions : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFMAT2", "magnets.I7");
    for (int i = 0; i < 3; ++i) {
      se[i] = calc::test::add_mech_se({});
      calc::test::add_grid_mesh(2, se[i], 2, 1, calc::test::rectangle(0.01 * i, 0, 0.01, 0.01));
      model::change_se(se[i], [](model::SeFields& f) {
        f.col = 7;
        f.rlength = 1.0f;
      });
    }
    int sr = 0;
    model::nxt_srkey(sr);
    model::SrFields s;
    s.name = "MAGN";
    model::writ_sr(sr, s);
    for (int i : {0, 1}) {
      model::add_se_to_sr(sr, se[i]);
      model::change_se(se[i], [&](model::SeFields& f) { f.srkey = sr; });
    }
    model::ndchn_state().ndchn_check_flag = 1;  // the chains count as closed
    save_model();
    // The .mgn file offered in the file selection: three positions of a d and a q function.
    const std::string folder = dir.path().string() + "/";
    quelm::test::write_file(dir.file("pm.mgn"), "3\n0 1.0 0.0\n10 0.8 0.2\n20 0.5 0.5\n");
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
  }
  void run(const test::StageLog& log) {
    log.play(dir, "mater.MLO");
    try {
      fem_mater();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(23) << "\n" << screen_row(24);
    }
  }
  static double centre(int i) { return 0.01 * i + 0.005; }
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

  int se[3] = {};
};

struct Case {
  const char* name;
  int orientation;
  bool whole_subregion;
};

class MagnetPick : public MagnetFunctions, public testing::WithParamInterface<Case> {};

// The magnet is picked inside the second superelement of the subregion.
TEST_P(MagnetPick, TheFunctionModesTakeOnlyTheSuperelementUnderThePointer) {
  const Case& c = GetParam();
  std::vector<model::SeFields> regions_before;
  std::vector<std::vector<model::EleFields>> elements_before;
  for (int i = 0; i < 3; ++i) {
    regions_before.push_back(region(i));
    elements_before.push_back(elements(i));
  }
  test::StageLog log("MFMAT2");
  log.menu(kPermag).integer("CALMOD", 1).real("MAGN1", 1.2).integer("MECOSY", c.orientation);
  if (c.whole_subregion) {
    log.real("MAGN2", 0.0).real("MGPERM", 1.05).real("CONDUC", 0.0).real("LENGHT", 100.0);
    log.integer("COL", kMagnetColour).pick(centre(1), 0.005).stop().menu(kSave);
    run(log);
    EXPECT_TRUE(log.all_read());
  } else {
    log.real("MGPERM", 1.05).real("CONDUC", 0.0).real("LENGHT", 100.0).integer("COL", kMagnetColour);
    // The file selection (SELFIL, both folders kept, the name typed), Yes to go on, the pick
    // and the two d-axis values kept, the full stop, then down twice to SAVE.
    quelm::test::ScriptedEvents events;
    events->key(model::kEventLeftButton, static_cast<float>(centre(1)), 0.005f);
    events->key(46);
    term->type(std::string(kDown) + kDown + "\r" + "\r\r" + "pm\r" + "\r" + "\r\r" + kDown + kDown + "\r");
    run(log);
  }
  EXPECT_EQ(region(1).col, kMagnetColour);
  bool magnetised = false;
  for (const model::EleFields& e : elements(1)) magnetised = magnetised || e.mag_1 != 0.0f || e.mag_2 != 0.0f;
  EXPECT_TRUE(magnetised);
  if (c.whole_subregion) {
    EXPECT_EQ(region(0).col, kMagnetColour);
    for (const model::EleFields& e : elements(0)) EXPECT_NEAR(e.mag_1, 1.2f, 1e-5f);
  } else {
    EXPECT_EQ(region(0), regions_before[0]);
    EXPECT_EQ(elements(0), elements_before[0]);
  }
  EXPECT_EQ(region(2), regions_before[2]);
  EXPECT_EQ(elements(2), elements_before[2]);
}

const Case kCases[] = {
    {"ParallelIsotropic", kParallelIso, true},
    {"FunctionsPolar", kFunctPolar, false},
    {"FunctionsCartesian", kFunctCart, false},
};
std::string case_name(const testing::TestParamInfo<Case>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Orientations, MagnetPick, testing::ValuesIn(kCases), case_name);

}  // namespace
}  // namespace material_functions_menu_test
}  // namespace quelm::ui
