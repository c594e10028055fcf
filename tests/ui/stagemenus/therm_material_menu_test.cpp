// The thermal material menu played from input logs on a strip of 1 mm columns: an iron block,
// a 2 mm insulation layer, a 1 mm heat-transfer layer and a second block. Insulation and heat
// transfer as equivalent conductivities, the loss density of two blocks with the running sum
// of their losses and the colour they are filled in, the fill factor shown on entry and the
// one typed in, and QUIT putting back all the menu changed.
#include "ui/stagemenus/therm_material_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../calc/thermal/therm_mesh.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/windings/winding_tables.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/mesh/element_geometry.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "action_title_sink.h"
#include "stage_menu_log.h"

namespace quelm::ui {
namespace therm_material_menu_test {
namespace {

constexpr int kPermag = 2, kBcond = 5, kTurn = 6, kQuit = 12, kSave = 13;

class ThermMaterialMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFMAT3T");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    control().coord_system = kCoordCartesian;
    left = calc::test::add_therm_se({24.0f});
    insulation = calc::test::add_therm_se({24.0f});
    transfer = calc::test::add_therm_se({24.0f});
    right = calc::test::add_therm_se({24.0f});
    calc::test::GridMesh g =
        calc::test::add_grid_mesh(2, left, 23, 2, calc::test::rectangle(0, 0, 0.023, 0.01));
    model::EleTable& table = model::db().ele_table;
    for (int e : g.elements) {
      int type = 0;
      float cx = 0.0f, cy = 0.0f;
      model::get_ele_centre(e, type, cx, cy);
      const int to = cx < 0.010f ? left : cx < 0.012f ? insulation : cx < 0.013f ? transfer : right;
      if (to == left) continue;
      model::del_el_to_se(e, left);
      model::add_el_to_se(to, e);
      table.sekey[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(to);
    }
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }
  static float se_value(std::span<const float> column, int se) {
    return column[static_cast<std::size_t>(se)];
  }
  static float loss_of(int se) {
    const model::EleTable& et = model::db().ele_table;
    for (int e = 1; e <= et.hwm; ++e)
      if (et.in_use(e) && std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)])) == se)
        return et.loss_density[static_cast<std::size_t>(e)];
    return -1.0f;
  }
  bool shown(const std::string& text) const { return sent.find(text) != std::string::npos; }

  quelm::test::ScratchDir dir;
  int left = 0, insulation = 0, transfer = 0, right = 0;
};

TEST_F(ThermMaterialMenu, InsulationHeatTransferAndLossDensityAreStored) {
  test::StageLog log("MFMAT3T");
  // Insulation 0.5 mm of 0.31 W/(m K) on the 2 mm layer: 0.31 x 2 / 0.5.
  log.menu(kPermag).real("CONDUC", 0.31).real("THICKN", 0.5).integer("COL", 2);
  log.pick(0.011, 0.005).stop();
  // Heat transfer 50 W/(m2 K) over all of the 1 mm layer (the computed alpha overwritten).
  log.menu(kBcond).real("SPEED2", 10.0).real("SFLEN", 100.0).real("HEATTR", 50.0);
  log.real("AREA", 100.0).integer("COL", 3).pick(0.0125, 0.005).stop();
  // 0.03 W/mm2/m on the two 1e-4 m2 blocks: 3 W after the first, 6 W after the second.
  log.menu(kTurn).real("LOSSD", 0.03).integer("COL", 4);
  log.pick(0.005, 0.005).pick(0.018, 0.005).stop();
  log.menu(kSave);
  log.play(dir, "therm.MLO");
  term->type("\r");  // the key that leaves the help page of the loss densities
  fem_mater_therm();
  const model::SeTable& st = model::db().se_table;
  EXPECT_NEAR(se_value(st.th_conduct, insulation), 1.24f, 1e-5f);
  EXPECT_FLOAT_EQ(se_value(st.th_capacity, insulation), 0.0f);
  EXPECT_NEAR(se_value(st.th_conduct, transfer), 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(se_value(st.th_capacity, transfer), 0.0f);
  EXPECT_FLOAT_EQ(se_value(st.th_conduct, left), 24.0f);
  EXPECT_NEAR(loss_of(left), 3.0e4f, 0.1f);
  EXPECT_NEAR(loss_of(right), 3.0e4f, 0.1f);
  EXPECT_FLOAT_EQ(loss_of(insulation), 0.0f);
  EXPECT_NEAR(state().model.therm_materials->further[1][1], 6.0f, 1e-4f);
  EXPECT_TRUE(shown("3.000")) << "the running sum after the first block";
  EXPECT_TRUE(log.all_read());
}

TEST_F(ThermMaterialMenu, QuitPutsBackMaterialsFillFactorsAndLossDensities) {
  model::db().ele_table.loss_density[1] = 7.0f;
  const model::SeTable before = model::db().se_table;
  const auto losses = model::db().ele_table.loss_density;
  test::StageLog log("MFMAT3T");
  log.menu(kPermag).real("CONDUC", 0.31).real("THICKN", 0.5).integer("COL", 2);
  log.pick(0.011, 0.005).stop();
  log.menu(kTurn).real("LOSSD", 0.03).integer("COL", 4).pick(0.005, 0.005).stop();
  log.menu(kQuit);
  log.play(dir, "quit.MLO");
  term->type("\r");  // the key that leaves the help page of the loss densities
  fem_mater_therm();
  const model::SeTable& st = model::db().se_table;
  for (int se : {left, insulation, transfer, right}) {
    EXPECT_EQ(se_value(st.th_conduct, se), se_value(before.th_conduct, se)) << se;
    EXPECT_EQ(se_value(st.th_capacity, se), se_value(before.th_capacity, se)) << se;
    EXPECT_EQ(se_value(st.spec_weight, se), se_value(before.spec_weight, se)) << se;
    EXPECT_EQ(se_value(st.fill_factor, se), se_value(before.fill_factor, se)) << se;
  }
  EXPECT_EQ(model::db().ele_table.loss_density, losses);
  EXPECT_TRUE(log.all_read());
}

// Every picking item names its action for the pointer input before its picks, and leaving the
// menu blanks it.
TEST_F(ThermMaterialMenu, EachPickingItemShowsItsActionTitle) {
  constexpr int kFerro = 1, kCdens = 4, kLoss = 7, kReplac = 9;
  struct Case {
    int item;
    const char* title;
  };
  const Case cases[] = {{kFerro, "Input MA-DATA"},    {kPermag, "Input I-DATA"},
                        {kCdens, "Input airgap"},     {kBcond, "Input heat transf"},
                        {kTurn, "loss density"},      {kLoss, "Input losses"},
                        {kReplac, "Change Mat Attr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    control().coord_system = kCoordCartesian;  // QUIT reads the parameter file again
    // The title in force whenever the colour of an item is asked for (after its fields, before
    // its picks).
    test::ActionTitleRecording recording(
        [](int, std::string_view text) { return text == " Select the colour:"; });
    test::StageLog log("MFMAT3T");
    log.menu(c.item);
    switch (c.item) {
      case kFerro:
        log.real("CONDMA", 24.0).real("HEATC", 480.0).real("GAMMA", 7.7).real("FILLFA", 100.0);
        log.integer("COL", 2);
        break;
      case kPermag: log.real("CONDUC", 0.31).real("THICKN", 0.5).integer("COL", 2); break;
      case kCdens:
        log.real("GAPWI", 1.0).real("SPEED", 1.0).real("GAPLEN", 10.0).real("CONDAI", 0.1);
        log.integer("COL", 2);
        break;
      case kBcond:
        log.real("SPEED2", 10.0).real("SFLEN", 100.0).real("HEATTR", 50.0).real("AREA", 100.0);
        log.integer("COL", 2);
        break;
      case kTurn: log.real("LOSSD", 0.03).integer("COL", 2); break;
      case kLoss: log.real("LOSSES", 3.0).integer("COL", 2); break;
      case kReplac:
        log.pick(0.005, 0.005);
        log.real("CONDMA", 24.0).real("HEATC", 480.0).real("GAMMA", 7.7).real("FILLFA", 100.0);
        log.real("LOSSD", 0.0).integer("COL", 2);
        break;
      default: break;
    }
    log.stop().menu(kQuit);
    log.play(dir, "titles.MLO");
    if (c.item == kFerro || c.item == kTurn) term->type("\r");  // leaves the help page
    fem_mater_therm();
    const std::vector<std::string> titles = recording.finish();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], c.title);
    EXPECT_EQ(std::string(quelm::trimmed(model::windings().action_title)), "");
    EXPECT_TRUE(log.all_read());
  }
}

// The fill factor typed in is the one given to the region, also after an item that put
// another in force; 0 % gives each superelement its own relative length.
TEST_F(ThermMaterialMenu, TypedFillFactorIsTheOneAssigned) {
  constexpr int kFerro = 1, kReplac = 9;
  struct Case {
    int item;
    double percent;
    float expected;
  };
  const Case cases[] = {{kFerro, 0.0, 0.8f}, {kFerro, 40.0, 0.4f}, {kReplac, 0.0, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << ", " << c.percent << " %");
    control().coord_system = kCoordCartesian;  // QUIT reads the parameter file again
    model::change_se_me(right, [](model::SeMechFields& f) {
      f.rlength = 0.8f;
      f.fill_factor = 0.3f;
    });
    test::StageLog log("MFMAT3T");
    // The insulation puts a fill factor of 1 in force first.
    log.menu(kPermag).real("CONDUC", 0.31).real("THICKN", 0.5).integer("COL", 2);
    log.pick(0.011, 0.005).stop();
    log.menu(c.item);
    if (c.item == kReplac) log.pick(0.018, 0.005);
    log.real("CONDMA", 30.0).real("HEATC", 480.0).real("GAMMA", 7.7).real("FILLFA", c.percent);
    if (c.item == kReplac) log.real("LOSSD", 0.0);
    log.integer("COL", 3);
    if (c.item == kFerro) log.pick(0.018, 0.005);
    log.stop().menu(kSave);
    log.play(dir, "fill_typed.MLO");
    if (c.item == kFerro) term->type("\r");  // leaves the help page
    fem_mater_therm();
    const model::SeTable& st = model::db().se_table;
    EXPECT_FLOAT_EQ(se_value(st.th_conduct, right), 30.0f);
    EXPECT_FLOAT_EQ(se_value(st.fill_factor, right), c.expected);
    EXPECT_FLOAT_EQ(se_value(st.fill_factor, insulation), 1.0f);
    EXPECT_TRUE(log.all_read());
  }
}

// The regions given loss densities are filled in the colour chosen for them.
TEST_F(ThermMaterialMenu, LossRegionsAreFilledInTheChosenColour) {
  constexpr int kLoss = 7;
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  for (const int item : {kTurn, kLoss}) {
    SCOPED_TRACE(item);
    calls.clear();
    test::StageLog log("MFMAT3T");
    log.menu(item);
    if (item == kTurn) log.real("LOSSD", 0.03);
    else log.real("LOSSES", 3.0);
    log.integer("COL", 4).pick(0.005, 0.005).stop().menu(kSave);
    log.play(dir, "loss_colour.MLO");
    if (item == kTurn) term->type("\r");  // leaves the help page
    fem_mater_therm();
    // The block's fill: its polygon attributes name the fill colour of colour 4.
    const std::string fill = "polygattr 0 1 " + std::to_string(grf::fill_colour(4));
    EXPECT_NE(std::find(calls.begin(), calls.end(), fill), calls.end());
    EXPECT_NEAR(loss_of(left), 3.0e4f, 0.1f);
    EXPECT_TRUE(log.all_read());
  }
}

// A fill-factor word above 10 is no fraction: the field starts at 100 %.
TEST_F(ThermMaterialMenu, FillFactorWordAboveTenStartsTheFieldAtOneHundred) {
  for (const float word : {11.0f, 0.5f}) {
    control().ctrl_word_block.set_real(kWordThermValue2, word);
    test::StageLog log("MFMAT3T");
    log.menu(kQuit);
    log.play(dir, "fill.MLO");
    sent.clear();
    fem_mater_therm();
    const std::string row = screen_row(4);
    EXPECT_NE(row.find(word > 10.0f ? "100.0" : "50.00"), std::string::npos) << row;
    EXPECT_EQ(row.find("1100"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace therm_material_menu_test
}  // namespace quelm::ui
