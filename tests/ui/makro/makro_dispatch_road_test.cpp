// The design macros' rows of the template front end: the file selection (MFSELFIL1) chooses
// the design file, and the macro reads it; leaving the selection reads nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "model/templates/cad_param_table.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace makro_dispatch_road_test {
namespace {

constexpr const char* kDown = "\x1b[B";

// The messages, in a run with someone at the screen.
class AttendedLog : public MessageSink {
 public:
  // Holds a reference, not a copy, so the vector passed in must stay alive while this sink is
  // installed.
  explicit AttendedLog(std::vector<std::string>& said) : said_(said) {}
  void write_mess(std::string_view text) override { said_.emplace_back(text); }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& said_;
};

class MakroRoad : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    dir.enter();
    // The trailing slash lets the tests append a bare file name, as in folder + "asyn.dat".
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    state().base.messages = std::make_unique<AttendedLog>(said);
  }
  // Looks the macro up by name in the CAD parameter table and dispatches it with zeroed
  // parameters. Typed input has to be queued before this call, because the dispatch reads it.
  void run(std::string_view name) {
    int group = 0, entry = 0;
    // Groups and entries count from 1, so group 0 means not found. The break below leaves only the
    // inner loop; the test on group ends the outer one.
    for (int g = 1; g <= model::kCadGroups && group == 0; ++g)
      for (int e = 1; e <= model::kCadEntries; ++e)
        if (state().model.cad_params->name(g, e) == name) {
          group = g;
          entry = e;
          break;
        }
    // A failed assertion returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_NE(group, 0) << name;
    TplPar par{};
    TplGpar gpar{};
    TplIpar ipar{};
    MaskTexts texts;
    // The texts go in as blanks of fixed width, not as empty strings.
    for (std::string& l : texts.lines) l = std::string(53, ' ');
    for (std::string& l : texts.count_lines) l = std::string(53, ' ');
    texts.history_text = std::string(40, ' ');
    texts.script_name = std::string(255, ' ');
    texts.heading = std::string(40, ' ');
    int ierr = -1;
    makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  }
  // SELFIL (two down from FILDIR), both directories kept, then the name typed.
  void choose(const std::string& name) {
    term->type(std::string(kDown) + kDown + "\r" + "\r\r" + name + "\r");
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  std::vector<std::string> said;
};

TEST_F(MakroRoad, MakroAsynReadsTheChosenFile) {
  // The file name has the extension .dat, while the name typed is just "asyn".
  quelm::test::write_file(folder + "asyn.dat", "header\n");  // ends early: all values 0
  choose("asyn");
  run("MAKRO_ASYN");
  // Stops the test before said.back(), which is undefined on an empty vector.
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("pole pairs p"), std::string::npos) << said.back();
}

TEST_F(MakroRoad, MakroAutoReadsTheChosenFileAndClearsItsFlags) {
  quelm::test::write_file(folder + "auto.dat", "header\n");
  choose("auto");
  run("MAKRO_AUTO");
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Line 2 of"), std::string::npos) << said.back();
  EXPECT_EQ(calc::makro_auto_state().active, 0);
  EXPECT_EQ(calc::makro_auto_state().rebuild, 0);
}

TEST_F(MakroRoad, LeavingTheSelectionReadsNothing) {
  // One step further down than choose() goes, so the cursor passes SELFIL.
  term->type(std::string(kDown) + kDown + kDown + "\r");  // EXIT
  run("MAKRO_AUTO");
  // The tests above get a message even from a one-line file, so silence here shows that no design
  // file was read.
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(calc::makro_auto_state().active, 0);
}

}  // namespace
}  // namespace makro_dispatch_road_test
}  // namespace quelm::ui
