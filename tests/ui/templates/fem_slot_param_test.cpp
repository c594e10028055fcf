// The template dialog and its display: the layouts of the macro masks, the values a run starts
// from (winding generators, PM sheets, the multiple calculation), the refusals, batch runs,
// answers played back from input logs, the forced MAKRO_AUTO values and the MAKRO_AUTO input
// file rewritten with the template chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "msk/mask_fixture.h"
#include "support/test_support.h"
#include "calc/makro/makro_auto_state.h"
#include "io/files/file_dirs.h"
#include "ui/stagemenus/stage_menu_log.h"
#include "ui/templates/fem_slot_param.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/template_param_display.h"

namespace quelm::ui::fem_slot_param_test {
namespace {

using macro_place::place_of;

class TemplateDialog : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCAD");
    dir.enter();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(messages);
    model::init_cad_param();
  }
  void TearDown() override { control().batch_mode = 0; }

  // The dialog of the named macro in `mode`; the values come back in par, gpar, ipar.
  int run(const std::string& name, int mode = 0) {
    auto [g, e] = place_of(name);
    group = g, entry = e;
    int status = 0;
    fem_slot_param(group, entry, status, mode, par, gpar, ipar);
    return status;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& m : messages) n += trimmed(m) == trimmed(text) ? 1 : 0;
    return n;
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0;
};

struct LayoutCase {
  const char* name;
  int n_in, texts, values, extra_from, n_out;
  bool full, step;
};

TEST(SlotParamLayout, FollowsTheMacroName) {
  const LayoutCase cases[] = {
      {"STATOR_5", 12, 15, 12, 0, 12, true, false},
      {"STATOR_5", 20, 15, 15, 0, 20, true, false},
      {"leak_dist_wind", 3, 18, 8, 12, 8, false, false},
      {"leak_tooth_wind", 3, 18, 7, 12, 7, false, false},
      {"leak_evol_wind", 3, 18, 11, 12, 11, false, false},
      {"mult_cal_fast", 6, 15, 6, 0, 6, false, true},
      {"Magnet_ebm1", 30, 30, 30, 0, 30, true, false},
      {"pm_motor_d", 22, 30, 22, 0, 22, false, false},
      {"FE-Losses-1", 3, 16, 16, 0, 16, false, false},
      {"Magnet-data", 14, 16, 9, 0, 9, false, false},
      {"com-motor_sim", 2, 19, 19, 0, 19, false, false},
      {"shortcircuit", 25, 18, 18, 0, 25, false, false},
      {"RZV-Daten", 5, 17, 17, 0, 5, false, false},
      {"PM-Syn1S", 4, 15, 15, 0, 4, false, false},
  };
  model::init_cad_param();
  for (const LayoutCase& c : cases) {
    auto [g, e] = place_of(c.name);
    int n = c.n_in;
    const SlotParamLayout l = slot_param_layout(g, e, n);
    EXPECT_EQ(l.texts, c.texts) << c.name;
    EXPECT_EQ(l.values, c.values) << c.name;
    EXPECT_EQ(l.extra_from, c.extra_from) << c.name;
    if (c.extra_from > 0) {
      EXPECT_EQ(l.extra_to, 18) << c.name;
    }
    EXPECT_EQ(n, c.n_out) << c.name;
    EXPECT_EQ(l.full_counts, c.full) << c.name;
    EXPECT_EQ(l.step_counts, c.step) << c.name;
  }
}

TEST_F(TemplateDialog, AStatorTemplateShowsValuesAndTheFullCountForm) {
  auto [g, e] = place_of("STATOR_5");
  model::ParamLines lines;
  for (std::string& l : lines) l = blank_pad("Yoke diameter", 53);
  par[0] = 123.5f;
  ipar[0] = 36, ipar[1] = 9;
  gpar[1] = 7.5f, gpar[2] = 45.0f;
  int n = 15;
  show_slot_param(g, e, par, gpar, ipar, lines, "Stator 5", n);
  EXPECT_NE(screen_row(2).find("Yoke diameter"), std::string::npos);
  EXPECT_NE(screen_row(2).substr(56).find("123.5"), std::string::npos);
  EXPECT_NE(screen_row(18).substr(19, 3).find("36"), std::string::npos);
  EXPECT_NE(screen_row(18).substr(39, 3).find("9"), std::string::npos);
  EXPECT_NE(screen_row(19).substr(29, 10).find("45.000"), std::string::npos);
  // With the short count form of a marked template the angle is gpar(2).
  state().model.cad_params->real_count_flag.at(model::CadParamTable::cell(g, e)) = 1;
  state().model.templates->real_count_switch = 1;
  show_slot_param(g, e, par, gpar, ipar, lines, "Stator 5", n);
  EXPECT_NE(screen_row(19).substr(29, 10).find("7.500"), std::string::npos);
}

TEST_F(TemplateDialog, TheRefusedNamesReturn99) {
  control().batch_mode = 1;
  for (const char* name : {"GWStator_auto", "ROTOR_ID", "pm_motor_d"}) EXPECT_EQ(run(name), 99) << name;
  int g = 30, e = 30, status = 0, mode = 0;
  fem_slot_param(g, e, status, mode, par, gpar, ipar);  // no macro at this place
  EXPECT_EQ(status, 99);
  EXPECT_EQ(run("STATOR_5"), 0);
}

TEST_F(TemplateDialog, TheWindingGeneratorsStartFromTheModelsCounts) {
  control().batch_mode = 1;
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 0;
  m.npols_gen = 4;
  m.tot_num_slot = 36;
  m.num_slots_gen = 9;
  EXPECT_EQ(run("Gen_winding"), 0);
  EXPECT_FLOAT_EQ(par[1], 2.0f);  // 2 x 0 pole pairs is taken as 2
  EXPECT_FLOAT_EQ(par[14], 4.0f);
  EXPECT_FLOAT_EQ(par[29], 1.0f);
  EXPECT_EQ(run("GEN_CMM_WDG"), 0);
  EXPECT_FLOAT_EQ(par[4], 0.0f);  // no replacement here
}

// LOCAL, then the question answered with Escape, then RETURN: the fourth item of a menu
// without EXPORT.
test::StageLog local_escape(const std::string& mask) {
  test::StageLog log(mask);
  log.menu(1).integer("NOMOD", 3).menu(4);
  return log;
}

TEST_F(TemplateDialog, ThePmSheetTakesItsResistanceRatioFromTheSavedValues) {
  calc::MakroAutoState& st = calc::makro_auto_state();
  struct Case {
    float le, lq, ratio;
  } cases[] = {{0.0f, 100.0f, 0.0f}, {2.0e-3f, 100.0f, 50000.0f}};
  for (const Case& c : cases) {
    st.choice.p.fill(0.0f);
    st.choice.p[4] = c.le;
    st.choice.p[9] = c.lq;
    const test::StageLog log = local_escape("MFUNI_R");
    log.play(dir, "pm.MLO");
    EXPECT_EQ(run("PM-Syn1S", kSlotParamMakroAuto), 0);
    EXPECT_TRUE(log.all_read());
    EXPECT_FLOAT_EQ(par[13], c.ratio);
  }
}

TEST_F(TemplateDialog, TheForcedMakroAutoValuesAreReportedOnce) {
  calc::MakroAutoState& st = calc::makro_auto_state();
  st.active = 1;
  st.choice.p.fill(0.0f);
  st.choice.p[3] = 12.5f;  // V(4); V(3) stays 0 and is never forced
  test::StageLog log("MFCAD");
  log.menu(1).integer("NOMOD", 1).question("YNCAOK", 1).menu(5);
  log.play(dir, "forced.MLO");
  auto [g, e] = place_of("reset_angle");
  group = g, entry = e;
  int status = 0, mode = kSlotParamMakroAuto;
  par.fill(0.0f);
  ipar = {12, 3};  // the design's counts: they outlast the stored set fetched at the start
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
  st.active = 0;
  EXPECT_TRUE(log.all_read());
  EXPECT_FLOAT_EQ(par[3], 12.5f);
  EXPECT_EQ(ipar[0], 12);
  EXPECT_EQ(ipar[1], 3);
  // The report is one Ok box in the graphics window: the log answers exactly one box, a second
  // would meet the menu's RETURN line and stop the replay.
}

// One correction round of the multiple calculation: the values as one form (VAL_1 as given),
// then the steps, total and start angle.
void correction(test::StageLog& log, float first) {
  log.integer("NOMOD", 2);
  char line[64];
  std::snprintf(line, sizeof line, "  VAL_1  %11.4E", static_cast<double>(first));
  log.lines.emplace_back(line);
  log.lines.emplace_back("   <RETURN> ");
  log.integer("TOTNUT", 10).real("SPEED", 0).real("totang", 90).real("starta", 0);
}

TEST_F(TemplateDialog, TheMultipleCalculationTurnsToThePlainVariantAboveOne) {
  auto [g, e] = place_of("mult_cal_f_cur");
  const int return_item = model::is_cad_mask(g, e) ? 5 : 4;
  test::StageLog log("MFCAD_MU");
  log.menu(1);
  correction(log, 2.0f);  // the first round runs with the values fetched
  correction(log, 2.0f);  // the second with VAL_1 = 2: mult_cal_fast
  log.integer("NOMOD", 3).menu(return_item);
  log.play(dir, "multi.MLO");
  group = g, entry = e;
  int status = 0, mode = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(group, 11);
  EXPECT_EQ(entry, 1);
  EXPECT_FLOAT_EQ(par[0], 2.0f);
  EXPECT_EQ(ipar[0], 10);
  EXPECT_EQ(mode, kSlotParamLocal);
}

// FILDAT with a file picked, the question left with Escape, then RETURN: the dialog leaves the
// two message lines blank; the file's name that FILDAT wrote on line 24 goes with it.
TEST_F(TemplateDialog, LeavingClearsTheMessageLines) {
  const std::string folder = dir.path().string() + "/";
  const std::string sheet = quelm::test::fixture("templates/slot_stator3_wide.txt");
  quelm::test::write_file(folder + "motor.CS3", quelm::test::read_file(sheet));
  std::string in = folder, out = folder;
  io::file_dirs(io::kDirsStore, io::kKindText, in, out);
  // Someone at the screen: the file list is shown.
  struct Attended : model::test::MessageLineLog {
    using MessageLineLog::MessageLineLog;
    bool unattended_run() override { return false; }
  };
  state().base.messages = std::make_unique<Attended>(messages);
  constexpr const char* kDown = "\x1b[B";
  constexpr const char* kRight = "\x1b[C";
  group = 1, entry = 3;
  ASSERT_TRUE(model::is_cad_mask(group, entry));  // the menu has EXPORT
  // FILDAT; the listed file; Escape for the question; RETURN, the item after EXPORT on which
  // the menu starts again.
  term->type(std::string(kRight) + "\r" + "\r" + kDown + "\r" + " \r" + kRight + "\r");
  int status = -1, mode = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(par[1], 70.0f);  // the file's inner diameter
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(std::string(trimmed(screen_row(23))), "");
  EXPECT_EQ(std::string(trimmed(screen_row(24))), "");
}

// EXPORT of a template whose drawing cannot be created (a folder of the file's name stands in
// the way): the dialog does not say the file was created, and the capture is off afterwards.
TEST_F(TemplateDialog, AnExportWithoutItsFileIsNotReportedAsCreated) {
  constexpr const char* kRight = "\x1b[C";
  group = 1, entry = 3;
  ASSERT_TRUE(model::is_cad_mask(group, entry));
  const std::string file =
      model::dxf_capture_file_name(state().model.cad_params->name(group, entry).text());
  std::filesystem::create_directory(dir.path() / file);
  // EXPORT, the items to the right of LOCAL; then RETURN, on which the menu starts again.
  term->type(std::string(kRight) + kRight + kRight + "\r" + " \r \r");
  int status = -1, mode = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
  EXPECT_EQ(term->output.find("DXF File:"), std::string::npos);
  EXPECT_EQ(model::dxf_capture().dxf_capture_on, 0);
  EXPECT_EQ(control().ndchn_with_nodes, 1);
}

// The MAKRO_AUTO input file of 285 lines and a parameter data file of 23 lines.
std::string numbered(const std::string& stem, int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += stem + std::to_string(i) + "\n";
  return text;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

TEST(MakroAutoUpdate, TheStatorTemplateIsWrittenIntoLines90To116) {
  quelm::test::ScratchDir dir;
  const std::string input = dir.file("MAKRO_AUTO.dat"), data = dir.file("MAKRO1.CS5");
  quelm::test::write_file(input, numbered("input line ", 285));
  quelm::test::write_file(data, numbered("block line ", 23));
  std::string message;
  ASSERT_TRUE(update_makro_auto_file(input, data, 2, 7, 0, message)) << message;
  const std::vector<std::string> l = lines_of(input);
  ASSERT_EQ(l.size(), 285u);
  EXPECT_EQ(l[89], blank_pad("Z90    NUT_TYP        =                 2.000! NUT_TYP STATOR", 190));
  EXPECT_EQ(l[90], blank_pad("Z91    SLOT_NR         =                7.000! SLOT_NR STATOR", 190));
  EXPECT_EQ(trimmed(l[93]), "block line 1");
  EXPECT_EQ(trimmed(l[96]), "input line 97");  // kept
  EXPECT_EQ(trimmed(l[115]), "block line 23");
  EXPECT_EQ(trimmed(l[116]), "input line 117");
  EXPECT_EQ(l[0].size(), 190u);
  EXPECT_EQ(trimmed(calc::makro_auto_state().stator_block[0]), "block line 1");
  // The rotor side: lines 120, 121 and 124 to 146 but 127.
  ASSERT_TRUE(update_makro_auto_file(input, data, 2, 3, 1, message)) << message;
  const std::vector<std::string> r = lines_of(input);
  EXPECT_EQ(trimmed(r[119]), "Z120   NUT_TYP        =                 2.000! NUT_TYP ROTOR");
  EXPECT_EQ(trimmed(r[120]), "Z121   SLOT_NR         =                3.000! SLOT_NR ROTOR");
  EXPECT_EQ(trimmed(r[126]), "input line 127");
  EXPECT_EQ(trimmed(r[145]), "block line 23");
}

TEST(MakroAutoUpdate, ShortFilesAndASecondUpdateLeaveTheInputWhole) {
  quelm::test::ScratchDir dir;
  const std::string input = dir.file("MAKRO_AUTO.dat"), data = dir.file("MAKRO1.CS5");
  struct Case {
    int input_lines, data_lines, selector;
    const char* named;
  } cases[] = {{285, 22, 0, "MAKRO1.CS5"}, {284, 23, 0, "MAKRO_AUTO.dat"}, {285, 23, 5, "MAKRO_AUTO.dat"}};
  for (const Case& c : cases) {
    const std::string before = numbered("input line ", c.input_lines);
    quelm::test::write_file(input, before);
    quelm::test::write_file(data, numbered("block line ", c.data_lines));
    std::string message;
    EXPECT_FALSE(update_makro_auto_file(input, data, 2, 7, c.selector, message));
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(quelm::test::read_file(input), before);
  }
}

}  // namespace
}  // namespace quelm::ui::fem_slot_param_test
