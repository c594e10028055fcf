// The file operations of the curve menu on a fake terminal: the questions, the file
// selection typed on its mask, and the files they leave on disk.
#include "ui/curves/curve_file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace curve_file_dialogs_test {
namespace {

// The escape sequences a terminal sends for the cursor keys.
constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

// A key may be several characters long, so the string constructor that repeats one character does
// not do; n = 0 gives an empty string.
std::string repeat(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// The mask screen, with an output-file dialog that the user cancels.
class CancelledOutputDialog : public msk::ScreenMessages {
 public:
  // Status 1 reports the cancel and the name is left as it came. The counter tells a dialog that
  // was cancelled from one that was never opened.
  void ask_output_file(std::string&, std::string_view, int& status) override {
    ++asked;
    status = 1;
  }
  int asked = 0;
};

class CurveFileDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Comes first, since the tests use relative names such as "./M330.MC" that must land in the
    // scratch folder.
    dir.enter();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFCURV", 0);
  }
  // Searches the output collected since the last clear, so a question is found even after the
  // screen has moved on. Loops over cases have to clear the output, or they would find the
  // question of the case before.
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  // Only the name M330.MCA gets the ASCII contents; another name gets those of the binary file.
  void steel(const std::string& name) {
    quelm::test::write_file(name, model::test::curve_fixture(name == "M330.MCA" ? "M330.MCA" : "M330.MC"));
  }
  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(CurveFileDialogs, SaveWithoutChangesWritesNothing) {
  std::string name = "./NEW.MC";
  // Nothing is typed here: with no changes to save, the call has to return without a question.
  int modified = 0;
  save_mc_file(name, modified);
  EXPECT_FALSE(std::filesystem::exists("NEW.MC"));
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CurveFileDialogs, OverwriteQuestionDecidesWhatIsWritten) {
  steel("M330.MC");
  const std::string before = quelm::test::read_file("M330.MC");
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  // Changes the set in memory alone, so the bytes on disk differ from `before` only once the file
  // has been written.
  model::mc_curve_data().mc_title = "changed";
  struct Case {
    const char* what;
    const char* keys;  // No is proposed
    bool written;
    int dialogs;
  };
  // A blank steps the choice on from the proposed No: none leaves No, one gives Yes, two give
  // Cancel. Yes has to stay last, because it overwrites the file that the other cases compare with
  // `before`.
  const Case cases[] = {
      {"No, then the dialog is cancelled", "\r", false, 1},
      {"Cancel", "  \r", false, 0},
      {"Yes", " \r", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sink = std::make_unique<CancelledOutputDialog>();
    // The state takes over ownership of the dialog, so a plain pointer is kept to read its
    // counter. Each case installs a new one and so counts from 0.
    CancelledOutputDialog* dialog = sink.get();
    state().base.messages = std::move(sink);
    term->output.clear();
    term->type(c.keys);
    std::string name = "./M330.MC";
    int modified = 1;
    save_mc_file(name, modified);
    EXPECT_TRUE(shown("exists: Overwrite? (N/Y/C)"));
    EXPECT_EQ(dialog->asked, c.dialogs);
    // The flag is cleared by a write alone; after No with a cancelled dialog, or after Cancel, the
    // changes still count as unsaved.
    EXPECT_EQ(modified, c.written ? 0 : 1);
    EXPECT_EQ(quelm::test::read_file("M330.MC") != before, c.written);
    EXPECT_TRUE(term->input.empty());
  }
  // Read back from disk, since the set in memory held the new title before the save too.
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  EXPECT_EQ(model::mc_curve_data().mc_title, "changed");
}

// The output folder of the curves set elsewhere: the question is about the file SAVE writes.
TEST_F(CurveFileDialogs, OverwriteQuestionNamesTheFileThatIsWritten) {
  steel("M330.MC");
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  std::filesystem::create_directory("out");
  std::string in_dir, out_dir = "out/";
  std::int32_t in_form = 0, out_form = 0;
  // Stores "out/" as the output folder for curves; the input folder stays empty.
  io::file_dirs(io::kDirsStore, io::kKindCurves, in_dir, out_dir, in_form, out_form);
  struct Case {
    const char* what;
    const char* existing;  // the file of the stem that exists beside the one of the name
    const char* keys;
    bool asked;
  };
  const Case cases[] = {
      {"the named file exists: Cancel keeps it", "M330.MC", "  \r", true},
      {"only the output folder's file exists: no question", "out/M330.MC", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both places are emptied, since the case before leaves a file behind, and a fresh file is
    // then moved to where this case wants it. In the first case the two names are equal and the
    // rename changes nothing.
    std::filesystem::remove("M330.MC");
    std::filesystem::remove("out/M330.MC");
    steel("M330.MC");
    std::filesystem::rename("M330.MC", c.existing);
    const std::string before = quelm::test::read_file(c.existing);
    term->output.clear();
    term->type(c.keys);
    std::string name = "./M330.MC";
    int modified = 1;
    save_mc_file(name, modified);
    EXPECT_EQ(shown("exists: Overwrite? (N/Y/C)"), c.asked);
    // The existing file keeps its bytes in both cases: in the first because of Cancel, in the
    // second because the save goes to M330.MC in the working folder and not to out/.
    EXPECT_EQ(quelm::test::read_file(c.existing), before);
    if (!c.asked) {
      EXPECT_TRUE(std::filesystem::exists("M330.MC")) << "written under its name";
    }
    EXPECT_EQ(modified, c.asked ? 1 : 0);
    EXPECT_TRUE(term->input.empty());
  }
}

TEST_F(CurveFileDialogs, AsciiFileIsLoadedAndSavedAsBinaryInTheWorkingFolder) {
  steel("M330.MCA");
  // FILMOD: ASCII; SELFIL: both directories kept, the name typed.
  term->type(repeat(kUp, 2) + "\r" + " \r" + repeat(kDown, 4) + "\r" + "\r\r" + "M330\r");
  std::string name;
  // The -1 values are never a result expected here, so an output the call failed to set would
  // show.
  int modified = 0, loaded = -1, mode = -1;
  select_mc_file(name, modified, loaded, mode);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(mode, 1);
  // The name already has the ending of the binary file although M330.MCA was read, so the save
  // further down does not write over the ASCII file.
  EXPECT_EQ(name, "./M330.MC");
  const model::McCurveData& d = model::mc_curve_data();
  EXPECT_EQ(d.mc_fname, "M330");
  EXPECT_EQ(d.mc_file_form, model::kMcFormText);
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.97f);
  // A real copy is needed: `d` refers to the store, which the load below fills anew.
  const model::McCurveData text = d;
  // SAVE writes a binary file of that name, without a question for a new file.
  modified = 1;
  save_mc_file(name, modified);
  EXPECT_EQ(modified, 0);
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  EXPECT_EQ(model::mc_curve_data().mc_b, text.mc_b);
  EXPECT_EQ(model::mc_curve_data().mc_title, text.mc_title);
}

TEST_F(CurveFileDialogs, NewFileStartsAnEmptySetAndLeavesAFileOfTheNameAlone) {
  steel("M330.MC");
  const std::string before = quelm::test::read_file("M330.MC");
  // Loads a curve with points first, so that the zero point count checked below proves the set was
  // emptied.
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  // Unsaved changes: the save question (Yes proposed: No); NEWFIL "M330"; the file exists:
  // overwrite (No proposed: Yes).
  term->type(std::string(" \r") + kDown + "\r" + "M330\r" + " \r");
  std::string name = "./M330.MC";
  // The flag at 1 is what brings up the save question before the selection.
  int modified = 1, loaded = -1, mode = -1;
  select_mc_file(name, modified, loaded, mode);
  EXPECT_TRUE(shown(" Save the file? ( Yes/No )"));
  EXPECT_EQ(loaded, 1);
  // Mode 2 stands for a new file, where the existing file of the test above gave 1.
  EXPECT_EQ(mode, 2);
  // Cleared although the changes were dropped and not saved, since the new set has none yet.
  EXPECT_EQ(modified, 0);
  const model::McCurveData& d = model::mc_curve_data();
  EXPECT_EQ(d.mc_npts[0], 0);
  EXPECT_EQ(d.mc_title, "Magnetic Curve");
  EXPECT_EQ(d.mc_fname, "M330");
  EXPECT_EQ(quelm::test::read_file("M330.MC"), before) << "the file of the name is not touched";
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CurveFileDialogs, CancelledSelectionLoadsNothing) {
  term->type(repeat(kDown, 3) + "\r");  // RETURN
  std::string name = "./X.MC";
  int modified = 0, loaded = -1, mode = -1;
  select_mc_file(name, modified, loaded, mode);
  // The 0 replaces the -1 set above, so the call did report that nothing was loaded; the name
  // given stays as it was.
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(name, "./X.MC");
}

TEST_F(CurveFileDialogs, SaveAsWritesTheFileWithTheTitle) {
  steel("M330.MC");
  ASSERT_EQ(model::test::load_curve_file("M330.MC", model::kMcFormBinary), 0);
  term->type("\r\r\r");  // directory and name of the output-file dialog, the title as they are
  // This name is what the dialog proposes, so RETURN alone accepts it.
  std::string name = "./COPY.MC";
  int modified = 1;
  save_mc_file_as(name, modified);
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(name, "./COPY.MC");
  EXPECT_TRUE(shown("Title"));
  // The set takes the name of the new file without folder and ending.
  EXPECT_EQ(model::mc_curve_data().mc_fname, "COPY");
  // Copied before the load, which overwrites the store; otherwise the set would be compared with
  // itself.
  const model::McCurveData written = model::mc_curve_data();
  ASSERT_EQ(model::test::load_curve_file("COPY.MC", model::kMcFormBinary), 0);
  EXPECT_EQ(model::mc_curve_data().mc_b, written.mc_b);
  EXPECT_EQ(model::mc_curve_data().mc_title, written.mc_title);
}

TEST_F(CurveFileDialogs, TheCurveMasksShowTheirFields) {
  // Reads the mask opened by SetUp, looking at fixed screen rows and not at the collected output,
  // so the position of the text is checked too.
  EXPECT_NE(quelm::test::screen_row(2).find("DEFINE MAGNETIZATION CURVE B(H)"), std::string::npos);
  EXPECT_NE(quelm::test::screen_row(4).find("Curve Name   :"), std::string::npos);
  msk::open_mask("C_MFCURV", 0);
  EXPECT_NE(quelm::test::screen_row(20).find("Recalculate BH for complex:"), std::string::npos);
}

}  // namespace
}  // namespace curve_file_dialogs_test
}  // namespace quelm::ui
