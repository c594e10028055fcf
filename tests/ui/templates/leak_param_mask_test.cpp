// The parameter mask shown again after the end-winding leakage of a distributed winding: the
// inputs and the results in the macro's mask, edited from an input log and kept in the macro
// tables and the template history; in batch mode only shown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/end_winding_macros.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/transform/message_log.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_fixture.h"
#include "msk/mask_library.h"
#include "support/test_support.h"
#include "ui/stagemenus/stage_menu_log.h"
#include "ui/templates/cad_param_edit.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/template_dispatch.h"
#include "model/windings/ring_model.h"

namespace quelm::ui::leak_param_mask_test {
namespace {

using macro_place::place_of;

constexpr std::size_t kResults = 12;  // par(13..18): the leakage results

class LeakMask : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    reset_state();
    start("MFCAD_IN");
    dir.enter();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    model::init_cad_param();
    std::tie(group, entry) = place_of("leak_dist_wind");
    for (std::size_t k = 0; k < texts.lines.size(); ++k)
      texts.lines[k] = blank_pad("leakage line " + std::to_string(k + 1), 53);
    texts.heading = blank_pad(" End-Wdg.Leakage distributed.-Wdg", 40);
  }
  void TearDown() override { control().batch_mode = 0; }

  // The distributed winding of the leakage tests: a 12-slot ring of three phases, and the
  // segments, poles, radius, perimeter and bending radii, height, wire and length.
  void wound_ring() {
    state().base.machine->fc_radius = 0.045f;
    const model::test::Ring ring = model::test::ring_of(12, 12, 1);
    int wb[3] = {0, 0, 0};
    for (int s = 0; s < 12; ++s) {
      const int phase = (s / 2) % 3;
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)].front();
      model::test::add_coil_side(label.first, label.second, wb[phase], (s / 6) % 2 == 0 ? 1 : -1, 10.0f);
    }
    par.fill(0.0f);
    const float inputs[] = {1, 2, 45, 80, 2, 40, 1, 100};
    for (std::size_t k = 0; k < 8; ++k) par[k] = inputs[k];
  }
  std::size_t cell() const { return model::CadParamTable::cell(group, entry); }
  float stored(std::size_t k) const { return state().model.cad_params->value[k][cell()]; }
  std::string mask_on_screen() const {
    std::string name;
    int window = 0;
    msk::mskget_name(name, window);
    const std::string_view t = trimmed(name);
    return std::string(t.substr(t.find_last_of("/\\") + 1));
  }
  bool said_text(const std::string& text) const {
    for (const std::string& s : said)
      if (trimmed(s) == trimmed(text)) return true;
    return false;
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
  int group = 0, entry = 0;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  MaskTexts texts;
};

// The mask alone: with someone at the screen an edited line is taken and stored; in batch mode
// the values stand and the tables keep what they held.
TEST_F(LeakMask, TheMaskEditsItsEighteenLinesOrOnlyShowsThemInBatchMode) {
  struct Case {
    int batch;
    float line_8, line_14;  // afterwards
  } cases[] = {{0, 250.0f, 3.5e-6f}, {1, 100.0f, 1.0e-6f}};
  for (const Case& c : cases) {
    control().batch_mode = c.batch;
    par.fill(0.0f);
    par[7] = 100.0f;
    par[13] = 1.0e-6f;
    state().model.cad_params->value[7][cell()] = -1.0f;
    test::StageLog log("MFCAD_IN");
    log.group_real("VAL_8", 250.0).group_real("VAL_14", 3.5e-6).end_group();
    if (c.batch == 0) log.play(dir, "leak.MLO");
    cad_param_mask(group, entry, par, texts.lines, texts.heading, 18);
    EXPECT_EQ(mask_on_screen(), "MFCAD_IN") << c.batch;
    EXPECT_NE(screen_row(1).find("End-Wdg.Leakage distributed.-Wdg"), std::string::npos) << c.batch;
    EXPECT_NE(screen_row(19).find("leakage line 18"), std::string::npos) << c.batch;
    EXPECT_FLOAT_EQ(par[7], c.line_8) << c.batch;
    EXPECT_FLOAT_EQ(par[13], c.line_14) << c.batch;
    EXPECT_FLOAT_EQ(stored(7), c.batch == 0 ? 250.0f : -1.0f) << c.batch;
    if (c.batch == 0) {
      EXPECT_TRUE(log.all_read());
    }
    msk::mskclose_rlog();
  }
}

// The macro run through the template front end: the leakage is computed, the mask shows the
// results, and what the user corrects there is what the tables and the history slot keep.
TEST_F(LeakMask, AfterTheRunTheResultsStandInTheMaskAndTheCorrectionIsRecorded) {
  struct Case {
    int batch;
    bool edit;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    wound_ring();
    control().batch_mode = c.batch;
    test::StageLog log("MFCAD_IN");
    log.group_real("VAL_8", 120.0).end_group();
    if (c.edit) log.play(dir, "run.MLO");
    int g = group, e = entry, ierr = 7;
    makro_dispatch(g, e, par, gpar, ipar, ierr, texts);
    EXPECT_EQ(ierr, 0) << c.batch;
    EXPECT_FALSE(said_text("cad_param_mask is not available in this version")) << c.batch;
    EXPECT_EQ(mask_on_screen(), "MFCAD_IN") << c.batch;
    const std::array<float, 6>& leak = state().model.windings->leak_results;
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(par[kResults + k], leak[k]) << k;
      EXPECT_FLOAT_EQ(stored(kResults + k), leak[k]) << k;
    }
    EXPECT_NE(par[kResults + 3], 0.0f) << "the internal inductance of the coil ends";
    const float length = c.edit ? 120.0f : 100.0f;
    EXPECT_FLOAT_EQ(par[7], length) << c.batch;
    EXPECT_FLOAT_EQ(stored(7), length) << c.batch;
    const model::CadParamHistory::Slot& slot = state().model.cad_history->slot(31);
    EXPECT_TRUE(slot.name == "leak_dist_wind");
    EXPECT_FLOAT_EQ(slot.values[7], length) << c.batch;
    EXPECT_FLOAT_EQ(slot.values[kResults + 1], leak[1]);
    if (c.edit) {
      EXPECT_TRUE(log.all_read());
    }
    msk::mskclose_rlog();
    SetUp();
  }
}

}  // namespace
}  // namespace quelm::ui::leak_param_mask_test
