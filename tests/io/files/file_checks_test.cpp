/*
 * Checks the texts of file error codes and the overwrite check, which builds an output path from a
 * name and decides whether that file may be written. The fixture queues keys on a fake terminal
 * and finds the question in the terminal's output. Directories and forms reach the check through
 * the state that file_dirs stores, so a test that needs others stores them before it calls the
 * check.
 */
#include "io/files/file_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "msk/mask_front.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::io {
namespace file_checks_test {
namespace {

TEST(FileError, TextsOfTheCodes) {
  std::string long_name(60, 'n');
  // A name is cut to 50 characters in the message.
  EXPECT_EQ(file_error_text(31, long_name), "File " + std::string(50, 'n') + " not found !");
  // Blanks at the end of the name are dropped, the one inside stays.
  EXPECT_EQ(file_error_text(30, "a b  "), "File name a b invalid !");
  EXPECT_EQ(file_error_text(5, "x"), "FILE_ERROR: error message         5 not exists.");
}

// The overwrite check with a keyboard: the main mask on a fake terminal, files in a folder.
class OverwriteCheck : public testing::Test {
 protected:
  void SetUp() override {
    // The terminal has to be in place before the mask opens on it.
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    out = dir.path().string() + "/out/";
    std::filesystem::create_directory(out);
    // The two directories differ on purpose: with equal ones, mode 1 overwrites without asking.
    set_dirs(dir.path().string() + "/in/", out);
  }
  // Takes copies because file_dirs may write a separator into the texts it is given.
  static void set_dirs(std::string in, std::string out_dir) {
    std::int32_t in_form = 1, out_form = 1;
    file_dirs(kDirsStore, kKindModel, in, out_dir, in_form, out_form);
  }
  // Keys are queued before the call, since the question is answered inside it, and the output is
  // cleared so that asked() sees this call alone. The -1 is replaced by the check's answer.
  int check(std::string_view name, int mode, int ask, const std::string& keys = "") {
    term->type(keys);
    term->output.clear();
    int answer = -1;
    file_check_overwrite(mode, name, "I7A", "I7", kKindModel, ask, path, answer);
    return answer;
  }
  bool asked() const {
    return term->output.find("exists: Overwrite? (N/Y/C)") != std::string::npos;
  }

  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  std::string out;
  std::string path;
};

TEST_F(OverwriteCheck, ANewFileIsWrittenWithoutAQuestion) {
  EXPECT_EQ(check("my motor", 1, 1), kOverwriteWrite);
  EXPECT_EQ(path, out + "my_motor.I7") << "blanks become underscores";
  EXPECT_FALSE(asked());
}

TEST_F(OverwriteCheck, AnExistingFileIsAskedForUnlessTheCallerSaysOtherwise) {
  quelm::test::write_file(out + "m.I7", "old");
  EXPECT_EQ(check("m", 1, 2), kOverwriteWrite);
  EXPECT_FALSE(asked()) << "ask above 1 never asks";
  EXPECT_EQ(check("m", 1, 1, "\r"), kOverwriteNo) << "No is proposed";
  EXPECT_TRUE(asked());
  // Each blank moves the proposal one answer on from No and return accepts it: one blank gives
  // Yes, two give Cancel.
  EXPECT_EQ(check("m", 1, 1, " \r"), kOverwriteWrite);
  EXPECT_EQ(check("m", 2, 0, "  \r"), kOverwriteCancel);
  set_dirs(out, out);
  EXPECT_EQ(check("m", 1, 1), kOverwriteWrite) << "equal directories, mode 1";
  EXPECT_FALSE(asked());
  EXPECT_EQ(check("m", 2, 1, "\r"), kOverwriteNo) << "mode 2 asks also then";
}

TEST_F(OverwriteCheck, TheQuestionShowsTheEndOfALongPath) {
  std::string name(50, 'a');
  quelm::test::write_file(out + name + ".I7", "old");
  check(name, 1, 1, "\r");
  // Of the long path the question keeps the last 36 characters, here 33 letters and the 3 of
  // ".I7".
  std::string tail = std::string(33, 'a') + ".I7";
  EXPECT_NE(term->output.find("File \"" + tail + "\" exists"), std::string::npos) << term->output;
}

TEST_F(OverwriteCheck, ANameThatCannotBeAFileIsQuestioned) {
  // This question proposes Ok, so return alone accepts it and one blank before it reaches Cancel.
  EXPECT_EQ(check("m*", 1, 1, "\r"), kOverwriteOk);
  EXPECT_NE(term->output.find("Wrong file name: \""), std::string::npos);
  EXPECT_EQ(check(std::string(300, 'x'), 1, 1, " \r"), kOverwriteCancel);
}

TEST_F(OverwriteCheck, WithoutAConsoleTheQuestionAnswersNo) {
  msk::msk_set_mode(msk::kRunBatch);
  quelm::test::write_file(out + "m.I7", "old");
  EXPECT_EQ(check("m", 1, 1), kOverwriteNo);
}

TEST_F(OverwriteCheck, WhileAnInputLogIsWrittenAnExistingFileIsOverwrittenWithoutAQuestion) {
  quelm::test::write_file(out + "m.I7", "old");
  state().msk.masks->log_writing = true;
  EXPECT_EQ(check("m", 1, 1), kOverwriteWrite);
  EXPECT_FALSE(asked());
}

TEST_F(OverwriteCheck, TheFormOfTheKindChoosesTheExtension) {
  std::string in = out;
  // Form 2 picks I7A, the first of the two extensions that check() passes; the form 1 of the
  // fixture picks I7.
  std::int32_t in_form = 2, out_form = 2;
  file_dirs(kDirsStore, kKindModel, in, in, in_form, out_form);
  check("m", 1, 1);
  EXPECT_EQ(path, out + "m.I7A");
}

}  // namespace
}  // namespace file_checks_test
}  // namespace quelm::io
