// MAKRO_AUTO through its menus, played back from an input log (tests/fixtures/makro/
// makro_auto.MLO): the design file of the pre-dimensioning's example machine, made smaller,
// chosen in the file selection; the stator template chosen in the stator menu, its dialog
// made with the values the design forces onto it and saved as "MAKRO1"; the rest built by the
// macro. The model ends built: stator and magnet rotor meshed, the winding generated, the
// stator template written back into the design file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "model/draw/grx_file.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace makro_auto_menu_log_test {
namespace {

// The pre-dimensioning's messages, kept off the screen.
class QuietSink : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
  bool unattended_run() override { return true; }
  bool script_running() override { return false; }
};

const float kExample[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                          90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

MaskTexts blank_texts() {
  MaskTexts texts;
  for (std::string& l : texts.lines) l = std::string(53, ' ');
  for (std::string& l : texts.count_lines) l = std::string(53, ' ');
  texts.history_text = std::string(40, ' ');
  texts.script_name = std::string(255, ' ');
  texts.heading = std::string(40, ' ');
  return texts;
}

void dispatch(int group, int entry, TplPar par = {}) {
  TplGpar gpar{};
  TplIpar ipar{};
  MaskTexts texts = blank_texts();
  int ierr = 0;
  makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
}

int in_use(const model::DbTable& t) {
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) n += t.in_use(k) ? 1 : 0;
  return n;
}

class MakroAutoMenuLog : public testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    const std::string folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
    state().io.model_file->model_name = "motor";
    state().base.messages = std::make_unique<QuietSink>();
    TplPar par{};
    for (std::size_t k = 0; k < std::size(kExample); ++k) par[k] = kExample[k];
    dispatch(10, 7, par);  // pm_motor_d writes MAKRO_AUTO.dat
    design = lines_of("MAKRO_AUTO.dat");
    ASSERT_GE(design.size(), 227u);
    // As in the macro's own tests: a slot head the generator can mirror, no magnet data, a
    // smaller machine of 12 slots with a 6 mm gap and coarse chains; here the stator is to be
    // chosen in the menu (line 93, the proposed stator, 0).
    for (std::size_t k = 93; k < 116; ++k)
      if (design[k].find("m.slot_h2") != std::string::npos)
        design[k] = design[k].substr(0, 49) + "       1.50000";
    for (int n = 64; n <= 67; ++n) set_value(n, "0.000");
    set_value(14, "6.000");
    set_value(18, "12.000");
    set_value(19, "12.000");
    set_value(72, "3.000");
    set_value(82, "12.000");
    set_value(83, "6.000");
    set_value(93, "0.000");
    std::ofstream f("MAKRO_AUTO.dat", std::ios::trunc);
    for (const std::string& l : design) f << l << '\n';
    f.close();
    term = quelm::test::install_fake_terminal();
    model::open_grx_file(dir.file("motor.I7"));  // as a model opened at the terminal
    msk::open_mask("MFMENU", 0);
  }
  void set_value(int line, const std::string& value) {
    std::string& l = design[static_cast<std::size_t>(line - 1)];
    l = blank_pad(l, 45).substr(0, 25) + std::string(20 - value.size(), ' ') + value +
        (l.size() > 45 ? l.substr(45) : std::string("! "));
  }

  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  std::vector<std::string> design;
};

// The log as a designer recorded it: the file selection, the cogging message, the stator menu
// (the proposed "Stator/Rotor 3"), its dialog (LOCAL, the slot head corrected to 1.5 mm,
// Make, the forced-values box, MAKRO1 saved), the dialog's and the menu's RETURN.
TEST_F(MakroAutoMenuLog, TheStatorChosenInTheMenuAndTheRestBuiltByTheMacro) {
  const std::string log = quelm::test::read_file(quelm::test::fixture("makro/makro_auto.MLO"));
  const int lines = static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  quelm::test::write_file(dir.file("makro_auto.MLO"), log);
  msk::mskopen_rlog_file(dir.file("makro_auto.MLO"));
  dispatch(10, 6);
  EXPECT_GE(state().msk.masks->log_line_count, lines) << "every answer taken";
  EXPECT_EQ(term->output.find("Error on line"), std::string::npos);

  // Built: the rotor by the macro, the stator from the dialog with the design's counts (the
  // whole machine of 12 slots), both meshed and joined, the winding generated.
  EXPECT_GT(in_use(model::db().ele_table), 8000);
  EXPECT_GT(in_use(model::db().wb_table), 2);
  EXPECT_EQ(term->output.find("not aline"), std::string::npos) << "the air gap joined";
  EXPECT_EQ(calc::makro_auto_state().active, 0);
  EXPECT_EQ(calc::makro_auto_state().rebuild, 0);
  // The stator made in the dialog is written back into the design file: its type and number,
  // and its block with the counts forced from the design.
  const std::vector<std::string> after = lines_of("MAKRO_AUTO.dat");
  ASSERT_GE(after.size(), 146u);
  EXPECT_EQ(after[89].substr(0, 45), "Z90    NUT_TYP        =                 1.000");
  EXPECT_EQ(after[90].substr(0, 45), "Z91    SLOT_NR         =                3.000");
  EXPECT_EQ(std::stoi(after[98].substr(49)), 12);
  EXPECT_EQ(std::stoi(after[99].substr(49)), 12);
  EXPECT_NEAR(std::stod(after[101].substr(49)), 234.182, 1e-3) << "the outer diameter forced";
  EXPECT_NEAR(std::stod(after[105].substr(49)), 1.5, 1e-6) << "the slot head as corrected";
}

}  // namespace
}  // namespace makro_auto_menu_log_test
}  // namespace quelm::ui
