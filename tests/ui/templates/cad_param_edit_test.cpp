// The parameter editor of the template dialog played from input logs: the steps and the
// cogging period of a cogging calculation, the current-angle limits of the current-angle
// sweep, the short count form and what the macro tables keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "support/test_support.h"
#include "ui/stagemenus/stage_menu_log.h"
#include "ui/templates/cad_param_edit.h"
#include "ui/templates/macro_place.h"

namespace quelm::ui::cad_param_edit_test {
namespace {

using macro_place::place_of;

// A form ended with RETURN, its fields left as they are.
test::StageLog& form_end(test::StageLog& log) {
  log.lines.emplace_back("   <RETURN> ");
  return log;
}

class ParamEditor : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCAD");
    dir.enter();
    model::init_cad_param();
  }
  // The editor of the named macro in `mask`, its answers from `log`.
  void edit(const std::string& name, const test::StageLog& log, int n = 15) {
    auto [g, e] = place_of(name);
    group = g, entry = e;
    log.play(dir, "edit.MLO");
    msk::open_mask(log.lines.front().substr(0, log.lines.front().find(' ')), 0);
    int ierr = 5;
    edit_cad_param(group, entry, par, gpar, ipar, lines, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(log.all_read());
  }
  float stored_g(int k) const {
    return state().model.cad_params->gvalue[static_cast<std::size_t>(k)]
        [model::CadParamTable::cell(group, entry)];
  }

  quelm::test::ScratchDir dir;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  model::ParamLines lines;
  int group = 0, entry = 0;
};

TEST_F(ParamEditor, ACoggingRunOverOneCoggingPeriod) {
  struct Case {
    float totang;  // answered for the total angle
    int flag;
  } cases[] = {{15.0f, 1}, {30.0f, 0}};
  for (const Case& c : cases) {
    control().coord_system = kCoordPolar;
    MachineParam& m = *state().base.machine;
    m.tot_num_slot = 12;
    par.fill(0.0f);
    par[2] = 4.0f;  // pole pairs
    par[3] = 2.0f;  // poles simulated
    test::StageLog log("MFCAD_LM");
    form_end(log).integer("TOTNUT", 24).real("totang", c.totang).real("starta", 0);
    edit("cogg_calc", log);
    const model::TemplateState& t = *state().model.templates;
    EXPECT_EQ(m.num_pol_pair, 4);
    EXPECT_EQ(m.npols_gen, 2);
    EXPECT_EQ(t.period_count, 24);
    EXPECT_EQ(t.model_slot_count, 3);
    EXPECT_EQ(t.cogging_period_flag, c.flag) << c.totang;
    EXPECT_FLOAT_EQ(gpar[0], c.totang);
    EXPECT_FLOAT_EQ(gpar[1], 0.0f);
    EXPECT_EQ(ipar[0], 24);
    EXPECT_FLOAT_EQ(stored_g(0), c.totang);
  }
}

TEST_F(ParamEditor, TheCurrentAnglesOfTheSweepAreCutTo100) {
  gpar.fill(0.0f);
  gpar[3] = 7.0f;
  test::StageLog log("MFUNI_R");
  form_end(log).real("minsp", 10).real("maxsp", 20).real("ALPHA1", 150).real("ALPHA", 150);
  edit("cal_i_beta", log);
  EXPECT_FLOAT_EQ(gpar[0], 10.0f);
  EXPECT_FLOAT_EQ(gpar[1], 20.0f);
  EXPECT_FLOAT_EQ(gpar[2], 100.0f);
  EXPECT_FLOAT_EQ(gpar[3], 100.0f);
  EXPECT_FLOAT_EQ(stored_g(2), 100.0f);
  EXPECT_FLOAT_EQ(stored_g(3), 0.0f);  // the fourth general value is not stored
  EXPECT_FLOAT_EQ(par[13], 1.0f);      // a ratio not above 0 is shown and kept as 1
}

// The PM machine sheets are edited again as long as the dialog's question is answered Yes; each
// pass starts from the values of the dialog's copy for R, Le, Lex and the length lm. A length
// typed in one pass stays for the next, as R, Le and Lex do: the characteristics computed after
// a second pass that changed nothing are those of the length given.
TEST_F(ParamEditor, TheLengthTypedOnAPmSheetStaysForTheNextPass) {
  for (const char* name : {"PM-Syn1S", "cal_i_beta"}) {
    model::TplPar& copy = state().model.templates->cad_param_saved;
    par.fill(0.0f);
    par[0] = 115.0f, par[1] = 14.14f, par[4] = 3.5e-5f, par[5] = 7.7e-5f, par[9] = 9.9e-4f;
    par[10] = 1.0f, par[12] = 2.0f, par[14] = 1.0f;
    copy = par;
    gpar.fill(0.0f);
    test::StageLog first("MFUNI_R");
    first.group_real("VAL_4", 0.25).group_real("VAL_11", 100.0).end_group();
    if (std::string(name) == "cal_i_beta")
      first.real("minsp", 0).real("maxsp", 0).real("ALPHA1", 0).real("ALPHA", 0);
    edit(name, first);
    EXPECT_FLOAT_EQ(par[3], 0.25f) << name;
    EXPECT_FLOAT_EQ(par[10], 100.0f) << name;
    test::StageLog second("MFUNI_R");
    form_end(second);
    if (std::string(name) == "cal_i_beta")
      second.real("minsp", 0).real("maxsp", 0).real("ALPHA1", 0).real("ALPHA", 0);
    edit(name, second);
    EXPECT_FLOAT_EQ(par[3], 0.25f) << name;
    EXPECT_FLOAT_EQ(par[10], 100.0f) << name;
    EXPECT_FLOAT_EQ(par[0], 115.0f) << name;
  }
}

// The multi-position calculation over time (move action above 1) puts the run into the mode in
// which a current file's function is stretched to the move period; any other pass of the
// calculation macros puts it back.
TEST_F(ParamEditor, TheMoveActionOfTheMultiplePositionRunSetsItsMode) {
  struct Case {
    const char* name;
    const char* mask;
    float action;  // VAL_1
    int mode;
  } cases[] = {{"mult_cal_fast", "MFCAD_MU", 2.0f, 3},
               {"mult_cal_fast", "MFCAD_MU", 1.0f, 0},
               {"mult_cal_f_cur", "MFCAD_MU", 2.0f, 0},
               {"cogg_calc", "MFCAD_LM", 0.0f, 0}};
  for (const Case& c : cases) {
    control().coord_system = kCoordCartesian;
    state().calc.multi_ctrl->mp_mode = 7;
    par.fill(0.0f);
    par[0] = c.action;
    test::StageLog log(c.mask);
    form_end(log).integer("TOTNUT", 10);
    if (std::string(c.mask) == "MFCAD_MU") log.real("SPEED", 50);
    log.real("totang", 0.02).real("starta", 0);
    edit(c.name, log);
    EXPECT_EQ(state().calc.multi_ctrl->mp_mode, c.mode) << c.name << " " << c.action;
  }
}

TEST_F(ParamEditor, TheShortCountFormEditsTheTeethAndTheSecondGeneralValue) {
  auto [g, e] = place_of("STATOR_5");
  state().model.cad_params->real_count_flag.at(model::CadParamTable::cell(g, e)) = 1;
  state().model.templates->real_count_switch = 1;
  gpar.fill(0.0f);
  test::StageLog log("MFCAD");
  log.lines.emplace_back("  TOTNUT        48");
  log.lines.emplace_back("  ALPHA   7.500    ");
  form_end(log);
  edit("STATOR_5", log);
  EXPECT_EQ(ipar[0], 48);
  EXPECT_FLOAT_EQ(gpar[1], 7.5f);
  EXPECT_FLOAT_EQ(gpar[2], 0.0f);
}

}  // namespace
}  // namespace quelm::ui::cad_param_edit_test
