// The output-file dialogs on mask MFSAVFIL with a keyboard (a fake terminal), and what an
// unattended run makes of them.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/files/file_dialogs.h"

namespace quelm::ui {
namespace output_file_dialog_test {
namespace {

class OutputFileDialog : public testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().string() + "/";
    std::string in = folder + "in/", out = folder;
    std::int32_t in_form = 1, out_form = 1;
    io::file_dirs(io::kDirsStore, io::kKindOther, in, out, in_form, out_form);
  }
  void screen() {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  int asked() const {
    int n = 0;
    for (std::size_t at = term->output.find("Overwrite?"); at != std::string::npos;
         at = term->output.find("Overwrite?", at + 1))
      ++n;
    return n;
  }
  struct Result {
    std::string path;
    int mode = 0, status = -1;
  };
  Result save(bool confirm_only, std::string proposal, int form, int ask) {
    Result r;
    r.path = std::move(proposal);
    if (confirm_only)
      file_save_dialog2(r.path, "TXA", "TXB", io::kKindOther, form, r.mode, ask, r.status);
    else
      file_save_dialog(r.path, "TXA", "TXB", io::kKindOther, form, r.mode, ask, r.status);
    return r;
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(OutputFileDialog, ANameWithBlanksGivesUnderscoresInThePathOnly) {
  screen();
  // OUTDIR and FILNAM kept as proposed; the form (2) is not asked.
  term->type("\r\r");
  Result r = save(false, "/elsewhere/rotor one.old", 2, 0);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.path, folder + "rotor_one.TXA");
  EXPECT_EQ(r.mode, 2);
  EXPECT_EQ(state().io.model_file->model_name, "rotor one");
  EXPECT_NE(term->output.find("OUTPUT"), std::string::npos) << "the dialog mask was shown";
  EXPECT_NE(term->output.find(" ASCII    "), std::string::npos);
  EXPECT_TRUE(term->input.empty());
}

// The display of a file about to be written shows its directory and name and takes no key.
TEST_F(OutputFileDialog, TheDisplayShowsDirectoryAndNameAndAsksNothing) {
  screen();
  term->type("x");
  show_output_file("./", "motor");
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFSAVFIL");
  EXPECT_NE(term->output.find("OUTPUT"), std::string::npos);
  EXPECT_NE(term->output.find("./"), std::string::npos);
  EXPECT_NE(term->output.find("motor"), std::string::npos);
  EXPECT_EQ(term->input.size(), 1u) << "the key is left for the caller";
}

TEST_F(OutputFileDialog, TheFormIsChosenOnlyWhenTheCallerLeavesItOpen) {
  screen();
  // Form 0 starts at " Binary   "; a blank steps to " ASCII    ".
  term->type("\r\r \r");
  Result r = save(false, "m", 0, 0);
  EXPECT_EQ(r.path, folder + "m.TXA");
  std::string in, out;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, io::kKindOther, in, out, in_form, out_form);
  EXPECT_EQ(out_form, 2) << "the chosen form is kept for the kind";
  // Form 1: binary, nothing to choose; the blank typed goes to the next reader.
  term->input.clear();
  term->type("\r\r");
  EXPECT_EQ(save(false, "m", 1, 0).path, folder + "m.TXB");
}

TEST_F(OutputFileDialog, TheAskFlagDecidesQuestionAndOpenMode) {
  quelm::test::write_file(folder + "old.TXB", "x");
  screen();
  term->type("\r\r");
  Result r = save(false, "old", 1, 2);
  EXPECT_EQ(asked(), 0);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.mode, 2);
  // Ask 1: the question (Yes), and the old file is to be kept as a backup.
  term->type("\r\r \r");
  r = save(false, "old", 1, 1);
  EXPECT_EQ(asked(), 1);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.mode, -2);
}

TEST_F(OutputFileDialog, NoLetsTheUserTypeAnotherName) {
  quelm::test::write_file(folder + "old.TXB", "x");
  screen();
  term->type("\r\r" "\r" "\rfresh\r");
  Result r = save(false, "old", 1, 0);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.path, folder + "fresh.TXB");
  EXPECT_EQ(state().io.model_file->model_name, "fresh");
}

TEST_F(OutputFileDialog, TheConfirmingDialogEditsNothingAndAsksAgainAfterNo) {
  quelm::test::write_file(folder + "old.TXB", "x");
  screen();
  // No, No, Yes: the same question three times; nothing else is read.
  term->type("\r\r \r");
  Result r = save(true, "old", 0, 0);
  EXPECT_EQ(asked(), 3);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.path, folder + "old.TXB");
  EXPECT_TRUE(term->input.empty());
}

TEST_F(OutputFileDialog, UnattendedTheProposalIsTakenAndAnExistingFileIsNotOverwritten) {
  // No screen: nobody answers.
  quelm::test::write_file(folder + "old.TXB", "x");
  Result r = save(false, "old", 1, 0);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.path, folder + "old.TXB");
  r = save(true, "old", 1, 0);
  EXPECT_EQ(r.status, io::kOverwriteCancel) << "ends instead of asking for ever";
  r = save(true, "new", 1, 0);
  EXPECT_EQ(r.status, io::kOverwriteWrite);
  EXPECT_EQ(r.path, folder + "new.TXB");
  r = save(true, "old", 1, 2);
  EXPECT_EQ(r.status, io::kOverwriteWrite) << "ask 2 never asks";
}

}  // namespace
}  // namespace output_file_dialog_test
}  // namespace quelm::ui
