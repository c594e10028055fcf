// The result file of the multiple calculation of forces and flux: its prompt, the next free
// three-digit name, the header (that of the common result listings with the calculation's
// title), the proposal taken without a dialog while an input log is replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/magstat/calc_timer.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "msk/mask_library.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace multi_calc_header_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = " ***** MULTIPLE CALCULATION OF FORCES AND FLUX ***";

// Message sink that answers the dialogs by itself and keeps what was asked, so that a test can
// tell a dialog that was shown from one that was skipped.
class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
  // Just row 22 is kept, as the column, a colon and the text; one string comparison such as
  // "4:Input name ..." then checks both place and wording.
  void write_mess_at(int row, int column, int, std::string_view text) override {
    if (row == 22) prompts.push_back(std::to_string(column) + ":" + std::string(text));
  }
  // On entry the path holds the proposed name. It is left as it stands, so status 0 accepts the
  // proposal; a test sets dialog_status to 1 to leave the dialog.
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    proposals.push_back(fs::path(path).filename().string());
    status = dialog_status;
  }
  void ask_text_line(std::string& text) override { text = "run of the test"; }
  // Kept false, so that the dialog missing in the replay test is due to the replay and not to an
  // unattended run.
  bool unattended_run() override { return false; }
  std::vector<std::string> proposals, prompts;
  int dialog_status = 0;
};

class NineFive : public CalcClock {
 public:
  LocalTimeOfDay local_time() const override { return {14, 9, 5, 0}; }
};

class MultiCalcHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    // The raw pointer is taken before the move hands the sink to the program state; it stays valid
    // while that state keeps this sink.
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    state().calc.clock = std::make_unique<NineFive>();
    std::string in, out = dir.path().string();
    // Results go to the scratch directory, which is where the tests look for the file through
    // dir.file.
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = "/models/motor.I7";
    grf::view().model_title = "Test motor";
    state().base.startup->run_date_text = "14:02:2024";
    control().ctrl_word_block.set_real(kWordMeshFactor, 0.987f);
    // Numbers 001 and 002 are taken, so 003 is the next free one.
    quelm::test::write_file(dir.file("motor_001.BCH"), "");
    quelm::test::write_file(dir.file("motor_002.BCH"), "");
  }
  void open(int in_flag) {
    flag = in_flag;
    // The flag goes in as a request and comes back as the outcome, 0 for an opened file; the
    // member is therefore set anew before each call.
    open_file_data11(unit, flag, descr, 80, "BCH", kTitle);
    ASSERT_EQ(flag, 0);
    std::string name;
    // The file is closed before a test reads it back. A failed assertion above leaves just this
    // helper, so the test body still goes on.
    io::file_close(unit, name, 1, io::kModeNew);
  }
  quelm::test::ScratchDir dir;
  Dialogs* dialogs = nullptr;
  int unit = 0, flag = 0;
  std::string descr;
};

TEST_F(MultiCalcHeader, TheNextFreeNameAndTheHeaderWithTheDescription) {
  open(0);
  ASSERT_EQ(dialogs->proposals.size(), 1u);
  EXPECT_EQ(dialogs->proposals[0], "motor_003.BCH");
  ASSERT_FALSE(dialogs->prompts.empty());
  EXPECT_EQ(dialogs->prompts[0],
            "4:" + blank_pad("Input name of file for saving results in:  xxx.BCH", 60));
  const std::string file = quelm::test::read_file(dir.file("motor_003.BCH"));
  // The rule above the title fills 80 columns, 49 asterisks and 31 blanks, while the title itself
  // follows without padding.
  EXPECT_NE(file.find("\n" + std::string(49, '*') + std::string(31, ' ') + "\n" + kTitle + "\n"),
            std::string::npos);
  EXPECT_NE(file.find("\nFile name: " + blank_pad("motor_003", 40) + "\n"), std::string::npos);
  EXPECT_NE(file.find(" First order elments\n"), std::string::npos);
  const std::string last = blank_pad("run of the test", 80) + "\n";
  // The description has to be the very end of the file, so the tail of the same length is compared
  // rather than searched for.
  EXPECT_EQ(file.substr(file.size() - last.size()), last);
  EXPECT_EQ(descr, blank_pad("run of the test", 80));
}

TEST_F(MultiCalcHeader, ReplayTakesTheProposalAndASkippedDescriptionIsDashes) {
  int writing = 0, replaying = 1, log_unit = 0, count = 0;
  msk::msklog_state(1, writing, replaying, log_unit, count);
  open(1);
  EXPECT_TRUE(dialogs->proposals.empty());
  const std::string file = quelm::test::read_file(dir.file("motor_003.BCH"));
  EXPECT_EQ(file.find("run of the test"), std::string::npos);
  EXPECT_EQ(descr, blank_pad("----", 80));
}

TEST_F(MultiCalcHeader, ALeftDialogOpensNothingAndHandsBackTheDashes) {
  dialogs->dialog_status = 1;
  // Start values that show what the call touches: the unit must keep its -5, whereas the old
  // description must give way to the dashes.
  unit = -5;
  flag = 0;
  descr = "left over from the last run";
  open_file_data11(unit, flag, descr, 80, "BCH", kTitle);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(unit, -5);
  EXPECT_FALSE(fs::exists(dir.file("motor_003.BCH")));
  EXPECT_EQ(descr, blank_pad("----", 80));
  EXPECT_EQ(state().io.model_file->model_name, "motor");
}

}  // namespace
}  // namespace multi_calc_header_test
}  // namespace quelm::calc
