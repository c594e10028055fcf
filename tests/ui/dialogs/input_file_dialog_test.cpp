// The input file selection on mask MFSELFIL with a keyboard (a fake terminal): the listing in
// pages of eight, the inert items, new files, the directories and the check of curve files.
#include "ui/files/init_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace input_file_dialog_test {
namespace {

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kClearField = "\x05\x15";

class InputFileDialog : public testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().string() + "/";
    io::FileDirTable::Pair& p = state().io.file_dir_table->pair(io::kKindModel);
    p.in_dir = p.out_dir = folder;
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  void files(int n, const std::string& ext = "TXB") {
    for (int i = 1; i <= n; ++i) quelm::test::write_file(folder + "f" + std::to_string(i) + "." + ext, "x");
  }
  InitFileResult run(int no_new = 0, int form = 1, int curve = 0) {
    InitFileRequest r;
    r.no_new = no_new;
    r.form = form;
    r.curve = curve;
    r.binary_extension = "TXB";
    r.text_extension = "TXA";
    InitFileResult out;
    init_file(r, out);
    return out;
  }
  bool shown(std::string_view text) const { return term->output.find(text) != std::string::npos; }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(InputFileDialog, EightFilesMakeOnePageThatEndsWithExit) {
  files(8);
  // FILDIR (the item first highlighted); the selection starts on the first name.
  term->type("\r\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.new_flag, 0);
  EXPECT_EQ(r.in_file, folder + "f1.TXB");
  EXPECT_TRUE(shown(" => exit"));
  EXPECT_FALSE(shown(" => next"));
  EXPECT_TRUE(term->input.empty());
}

TEST_F(InputFileDialog, NineFilesGiveASecondPageReachedByNext) {
  files(9);
  // Page 1 ends with " => next", which is highlighted; page 2 holds f9 as its first entry.
  term->type("\r\r\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.in_file, folder + "f9.TXB");
  EXPECT_TRUE(shown(" => next"));
  EXPECT_TRUE(shown(" => exit"));
}

TEST_F(InputFileDialog, ExitOfTheLastPageGoesBackToTheMenu) {
  files(2);
  // The listing, " => exit" (entry 9 reached by UP from the first entry is not a neighbour:
  // walk down), then RETURN of the menu.
  term->type(std::string("\r") + kDown + kDown + kDown + kDown + kDown + kDown + kDown + kDown +
             "\r" + kDown + kDown + "\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.new_flag, 0);
  EXPECT_TRUE(term->input.empty());
}

// An entry shows the first 40 characters of a long name; picking it opens the file itself.
TEST_F(InputFileDialog, ALongNameIsListedCutAndPickedWhole) {
  // In a folder whose path is longer than the dialog's file field, on any length of the
  // scratch folder's path: the picked file's path is shown cut as well.
  folder += std::string(80, 'd') + "/";
  std::filesystem::create_directory(folder);
  state().io.file_dir_table->pair(io::kKindModel).in_dir = folder;
  const std::string long_name = std::string(40, 'm') + "_stator";
  quelm::test::write_file(folder + long_name + ".TXB", "x");
  term->type("\r\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.in_file, folder + long_name + ".TXB");
  EXPECT_EQ(trimmed(r.name), long_name);
  EXPECT_FALSE(shown("_stator")) << "the list shows 40 characters";
}

TEST_F(InputFileDialog, AnEmptyEntryLetsTheUserTypeAnExistingName) {
  files(2);
  quelm::test::write_file(folder + "other.TXB", "x");
  term->type(std::string("\r") + kDown + kDown + kDown + "\r" + kClearField + "other\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.in_file, folder + "other.TXB");
  // A typed name that is not there: the file error, then RETURN.
  term->type(std::string("\r") + kDown + kDown + kDown + kDown + "\r" + kClearField + "none\r" + "x" +
             kDown + kDown + "\r");
  const InitFileResult missing = run();
  EXPECT_EQ(missing.ok, 0);
  EXPECT_TRUE(shown("not found !"));
}

TEST_F(InputFileDialog, NoNewMakesOneOfTheTwoItemsInert) {
  files(1);
  // NONEW 1: NEWFIL does nothing, so the next choice is RETURN.
  term->type(std::string(kDown) + "\r" + kDown + "\r");
  InitFileResult r = run(1);
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(term->input.empty());
  // NONEW 2: FILDIR does nothing; NEWFIL names "fresh" with a title.
  term->type(std::string("\r") + kDown + "\r" + "fresh\r" + "Fresh title\r");
  r = run(2);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.new_flag, 1);
  EXPECT_EQ(r.out_file, folder + "fresh.TXB");
  EXPECT_EQ(std::string(trimmed(r.title)), "Fresh title");
  EXPECT_TRUE(term->input.empty());
}

TEST_F(InputFileDialog, ANewFileThatExistsIsRefused) {
  files(1);
  term->type(std::string(kDown) + "\r" + "f1\r" + "\r" + "x" + kDown + "\r");
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(shown(" File already exists!"));
}

TEST_F(InputFileDialog, DefineDirectoriesAddsTheSeparator) {
  // A name relative to the scratch folder: the field holds it on any length of that folder's
  // path.
  dir.enter();
  const std::string sub = "sub";
  // DEFDIR: INPDIR typed without its separator, OUTDIR blanked; then RETURN.
  term->type(std::string(kUp) + "\r" + kClearField + sub + "\r" + kClearField + "\r" + kDown + kDown +
             kDown + "\r");
  run();
  const io::FileDirTable::Pair& p = state().io.file_dir_table->pair(io::kKindModel);
  EXPECT_EQ(p.in_dir, sub + "/");
  EXPECT_EQ(p.out_dir, "");
}

TEST_F(InputFileDialog, TheFormIsChosenOnlyWhenTheCallerLeavesItOpen) {
  files(1, "TXA");
  // Form 0: FILMOD switches to ASCII (a blank steps the choice), then the listing finds f1.TXA.
  term->type(std::string(kUp) + kUp + "\r" + " \r" + kDown + kDown + "\r\r");
  InitFileResult r = run(0, 0);
  EXPECT_EQ(r.in_file, folder + "f1.TXA");
  EXPECT_EQ(state().io.file_dir_table->data_output_form, 2) << "the output form follows";
  // Form 1: FILMOD only copies the form; the listing looks for binary files and finds none (the
  // message waits for a key).
  term->type(std::string(kUp) + kUp + "\r" + kDown + kDown + "\r" + "x" + kDown + kDown + "\r");
  r = run(0, 1);
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(shown(" No files found !"));
}

TEST_F(InputFileDialog, AnUnreadableCurveFileIsAFileErrorNotACrash) {
  quelm::test::write_file(folder + "empty.TXB", "");
  // The listing picks the empty file, the message, then RETURN.
  term->type(std::string("\r\r") + "x" + kDown + kDown + "\r");
  const InitFileResult r = run(0, 1, 1);
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(shown("Error in File-data"));
}

TEST_F(InputFileDialog, ACurveFileOfTheCurrentLayoutIsTaken) {
  int unit = 0;
  io::file_open(folder + "one.TXB", io::kFormBinary, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  io::RecordWriter w;
  w.i4(1);  // the layout number of a current curve file
  ASSERT_EQ(state().io.units->write_record(unit, w.bytes()), 0);
  std::string closed;
  io::file_close(unit, closed, 1, io::kModeNew);
  term->type("\r\r");
  const InitFileResult r = run(0, 1, 1);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.in_file, folder + "one.TXB");
}

TEST_F(InputFileDialog, UnattendedNothingIsChosen) {
  msk::msk_set_mode(msk::kRunBatch);
  files(1);
  const InitFileResult r = run();
  EXPECT_EQ(r.ok, 0);
}

}  // namespace
}  // namespace input_file_dialog_test
}  // namespace quelm::ui
