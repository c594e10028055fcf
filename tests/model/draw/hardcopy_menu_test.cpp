// The hardcopy dialog on MFHDCPY at a fake terminal: saving the picture under the next numbered
// name, the options form, showing a stored picture file, and the hardcopy question that leads
// to the dialog; and the road of the layers below the menus to it.
#include "ui/dialogs/hardcopy_dialogs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/draw/hardcopy.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "model/hardcopy_fixture.h"
#include "support/test_support.h"
#include "ui/dialogs/hardcopy_mask.h"

namespace quelm::ui {
namespace hardcopy_menu_test {

namespace fs = std::filesystem;

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

// The mask screen's messages, except that the message line does not wait: it notes the text
// and which pictures the kernel holds at that moment. The output-file dialog takes the
// proposed name, or is cancelled.
class NotedMessages : public msk::ScreenMessages {
 public:
  void write_mess(std::string_view text) override {
    texts.emplace_back(text);
    stored_shown = grf::pic_index("STORED") != -2;
    model_shown = grf::pic_index("QUELM-DC") != -2;
  }
  void ask_output_file(std::string&, std::string_view, int& status) override {
    ++dialogs;
    status = cancel ? 1 : 0;
  }
  std::vector<std::string> texts;
  bool stored_shown = false, model_shown = false, cancel = false;
  int dialogs = 0;
};

class HardcopyMenuDialog : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    folder = dir.path().string() + "/";
    model::test::hardcopy_test_model(folder);
    term = quelm::test::install_fake_terminal();
    auto sink = std::make_unique<NotedMessages>();
    noted = sink.get();
    state().base.messages = std::move(sink);
    msk::open_mask("MFMENU", 0);
    term->output.clear();
  }
  bool written(const std::string& name) const { return fs::exists(folder + name); }
  std::ptrdiff_t file_count() const {
    return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
  }
  bool shown(std::string_view text) const { return term->output.find(text) != std::string::npos; }
  std::string mask_on_screen() const {
    std::string name;
    int placement = -1;
    msk::get_mask_on_screen(name, placement);
    return name;
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  NotedMessages* noted = nullptr;
};

TEST_F(HardcopyMenuDialog, SavePictureWritesTheNextNumberedFileOfTheDevice) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  h.device = grf::kHardcopySvg;
  quelm::test::write_file(folder + "motor_0001.svg", "");
  term->type("\r");  // SAVEP, the item proposed
  hardcopy_menu();
  EXPECT_TRUE(written("motor_0002.svg"));
  EXPECT_EQ(noted->dialogs, 1) << "the proposed name is offered for a change";
  EXPECT_TRUE(shown("HARDCOPY"));
  EXPECT_TRUE(shown(" SVG"));
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(mask_on_screen(), "MFMENU") << "the mask before comes back";
  EXPECT_NE(grf::pic_index("QUELM-DC"), -2);
}

TEST_F(HardcopyMenuDialog, SavePictureWithoutAFreeNameWritesNothing) {
  struct Case {
    const char* model_name;
    bool cancel;
  };
  // No model name to number from; the offered name refused.
  for (const Case c : {Case{"", false}, Case{"motor", true}}) {
    state().io.model_file->model_name = c.model_name;
    noted->cancel = c.cancel;
    term->type("\r");
    hardcopy_menu();
    EXPECT_TRUE(term->input.empty());
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.model_name;
    EXPECT_NE(grf::pic_index("QUELM-DC"), -2);
  }
}

TEST_F(HardcopyMenuDialog, OptionsAreEditedAndStoredThenTheMenuComesAgain) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  h.device = grf::kHardcopyPsColour;
  h.orientation = 1;
  h.paper = 1;
  h.landscape_x = 27.0f;
  h.landscape_y = 18.0f;
  // OPTION: the format two steps on (PostScript colour -> HPGL -> SVG), the paper one step
  // (A3), landscape, a height of 12 cm; then SAVEP, proposed again.
  term->type(std::string(kUp) + "\r" + "  \r" + " \r" + " \r" + "12\r" + "\r");
  hardcopy_menu();
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(h.device, grf::kHardcopySvg);
  EXPECT_EQ(h.paper, 2);
  EXPECT_EQ(h.orientation, 2);
  // The landscape size came with the orientation and keeps its ratio at the new height.
  EXPECT_FLOAT_EQ(h.size_y, 12.0f);
  EXPECT_FLOAT_EQ(h.size_x, 18.0f);
  EXPECT_FLOAT_EQ(h.landscape_x, 18.0f);
  EXPECT_FLOAT_EQ(h.landscape_y, 12.0f);
  EXPECT_FLOAT_EQ(h.portrait_x, 40.0f);
  EXPECT_FLOAT_EQ(h.portrait_y, 40.0f);
  EXPECT_TRUE(written("motor_0001.svg")) << "SAVEP under the format just chosen";
}

TEST_F(HardcopyMenuDialog, ExitLeavesTheSettingsAndWritesNothing) {
  const grf::HardcopyParam before = *state().grf.hardcopy;
  term->type(std::string(kDown) + kDown + "\r");
  hardcopy_menu();
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(*state().grf.hardcopy, before);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(mask_on_screen(), "MFMENU");
}

TEST_F(HardcopyMenuDialog, GetPictureShowsAStoredFileUntilAKeyThenTheModelPictureComesBack) {
  grf::g_create_picture("STORED");
  grf::g_create_segment("ARC");
  grf::g_move(0.25f, 0.0f);
  grf::g_draw(0.0f, 0.25f);
  grf::g_close_segment();
  grf::g_save_metafile(folder + "old_0001.PIC", "STORED");
  grf::g_delete_picture("STORED");
  grf::g_set_picture("QUELM-DC");
  grf::g_window(-2.0f, 2.0f, -1.0f, 1.0f);
  // GETP; FILDIR of the file menu; the first name of the list.
  term->type(std::string(kDown) + "\r" + "\r" + kDown + "\r");
  hardcopy_menu();
  EXPECT_TRUE(term->input.empty());
  ASSERT_EQ(noted->texts, std::vector<std::string>{" Press <RETURN> "});
  EXPECT_TRUE(noted->stored_shown);
  EXPECT_FALSE(noted->model_shown);
  EXPECT_TRUE(shown(" working..."));
  EXPECT_EQ(quelm::test::screen_row(24).find("working"), std::string::npos) << "the text is cleared";
  EXPECT_EQ(grf::pic_index("STORED"), -2);
  EXPECT_NE(grf::pic_index("QUELM-DC"), -2) << "the model picture is made and drawn anew";
  EXPECT_EQ(grf::grf_state().window, (grf::Window{-2.0f, 2.0f, -1.0f, 1.0f}));
}

TEST_F(HardcopyMenuDialog, GetPictureLeftWithoutAFileKeepsTheModelPicture) {
  quelm::test::write_file(folder + "old_0001.PIC", "");
  grf::g_window(-2.0f, 2.0f, -1.0f, 1.0f);
  // GETP; RETURN of the file menu (three down from FILDIR).
  term->type(std::string(kDown) + "\r" + kDown + kDown + kDown + "\r");
  hardcopy_menu();
  EXPECT_TRUE(term->input.empty());
  EXPECT_TRUE(noted->texts.empty());
  EXPECT_FALSE(shown(" working..."));
  EXPECT_NE(grf::pic_index("QUELM-DC"), -2);
  EXPECT_TRUE(grf::g_segment_exists("LINES"));
  EXPECT_EQ(grf::grf_state().window, (grf::Window{-2.0f, 2.0f, -1.0f, 1.0f}));
  EXPECT_EQ(mask_on_screen(), "MFMENU");
}

TEST_F(HardcopyMenuDialog, TheQuestionLeadsToTheDialogUnlessNoHardcopyIsRequested) {
  control().batch_mode = 0;
  // Yes (one step from the proposed No), then SAVEP.
  term->type(" \r\r");
  ask_hardcopy();
  EXPECT_TRUE(term->input.empty());
  EXPECT_TRUE(shown(" Hardcopy ( Yes/No ) ? "));
  EXPECT_TRUE(written("motor_0001.PS"));

  // No request: no question at all, also at the screen.
  term->output.clear();
  state().grf.hardcopy->hardcopy_request = 0;
  term->type("x");
  ask_hardcopy();
  EXPECT_EQ(term->output, "");
  EXPECT_EQ(term->input.size(), 1u);
}

// A dialog installed by the program, which is shown or cannot be.
class FixedDialog : public model::HardcopyDialog {
 public:
  explicit FixedDialog(bool shown) : shown_(shown) {}
  bool run() override {
    ++runs;
    return shown_;
  }
  int runs = 0;

 private:
  bool shown_;
};

TEST_F(HardcopyMenuDialog, BelowTheMenusTheInstalledDialogRunsElseTheFileIsWrittenAtOnce) {
  state().grf.hardcopy->device = grf::kHardcopySvg;
  struct Case {
    bool installed, shown;
    const char* file;  // the next numbered file, when the picture is written without the dialog
  };
  const Case cases[] = {
      {false, false, "motor_0001.svg"}, {true, false, "motor_0002.svg"}, {true, true, nullptr}};
  for (const Case& c : cases) {
    FixedDialog* dialog = nullptr;
    if (c.installed) {
      auto d = std::make_unique<FixedDialog>(c.shown);
      dialog = d.get();
      state().model.hardcopy_dialog = std::move(d);
    }
    const auto files_before = file_count();
    model::hardcopy_menu();
    if (dialog != nullptr) {
      EXPECT_EQ(dialog->runs, 1);
    }
    if (c.file != nullptr) {
      EXPECT_TRUE(written(c.file)) << c.file;
    } else {
      EXPECT_EQ(file_count(), files_before);
    }
  }
}

}  // namespace hardcopy_menu_test
}  // namespace quelm::ui
