// The hardcopy: settings, numbered file names, the picture file at 1.05 times the hardcopy size
// and the display of a stored metafile in place of the model picture.
#include "model/draw/hardcopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/files/run_scratch.h"
#include "model/hardcopy_fixture.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::model {
namespace hardcopy_test {

namespace fs = std::filesystem;

// Messages and the output-file dialog: counts the dialogs, answers with `answer` and, as the
// real dialog may, takes the chosen name as the model name.
class DialogLog : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    ++dialogs;
    state().io.model_file->model_name = "chosen";
    status = answer;
  }
  std::vector<std::string> messages;
  int dialogs = 0;
  int answer = 0;
};

// Every test gets a new scratch directory as the hardcopy output directory and the model name
// "motor". The program state owns the sink; log is a borrowed pointer, good for as long as that
// sink stays installed.
class HardcopyNames : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<DialogLog>();
    // Taken before the move, since sink is empty afterwards.
    log = sink.get();
    state().base.messages = std::move(sink);
    // Stores the output directory for hardcopies. The input side is passed as an empty string, and
    // both variables are locals used just for this call.
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
    state().io.model_file->model_name = "motor";
  }
  // An empty file is enough, because the search for a free number goes by the names that exist and
  // not by their contents.
  void touch(const std::string& name) const { quelm::test::write_file(dir.file(name), ""); }
  // Runs one proposal and returns the bare file name, so that expectations need not spell out the
  // scratch directory. The status is set to -1 first: a 0 seen afterwards was written by the call.
  // An empty name is handed back as it is and means that nothing was proposed.
  std::string proposed(int m = 0) {
    std::string name;
    status = -1;
    def_metafile_new(name, status, m);
    return name.empty() ? name : fs::path(name).filename().string();
  }

  quelm::test::ScratchDir dir;
  DialogLog* log = nullptr;
  int status = -1;
};

// The search takes the first gap and not the number after the highest one: with 0001 and 0003
// present the answer is 0002. No device is chosen here, so the .PS ending comes from the device
// the hardcopy settings start with.
TEST_F(HardcopyNames, TheLowestNumberWhoseFileDoesNotExist) {
  struct Case {
    std::vector<std::string> existing;
    const char* name;
  };
  const Case cases[] = {
      {{}, "motor_0001.PS"},
      {{"motor_0001.PS"}, "motor_0002.PS"},
      {{"motor_0001.PS", "motor_0002.PS", "motor_0003.PS", "motor_0004.PS", "motor_0005.PS",
        "motor_0006.PS", "motor_0007.PS", "motor_0008.PS", "motor_0009.PS"},
       "motor_0010.PS"},
      // Other extensions, other letter cases, other models and other names do not count.
      {{"motor_0001.PS", "motor_0003.PS", "motor_0002.svg", "motor_0002.ps", "rotor_0002.PS",
        "motor_0002.PS~", "motor_002.PS"},
       "motor_0002.PS"},
  };
  for (const Case& c : cases) {
    // The files of a case are created before and removed after it. Left behind, motor_0001.PS of
    // one case would shift the expected number of the next.
    for (const std::string& f : c.existing) touch(f);
    EXPECT_EQ(proposed(), c.name);
    EXPECT_EQ(status, 0);
    for (const std::string& f : c.existing) fs::remove(dir.file(f));
  }
  // The name is proposed in the hardcopy output directory.
  std::string name;
  // Called directly, because proposed() strips the directory that is checked here.
  def_metafile_new(name, status, 0);
  EXPECT_EQ(name, dir.file("motor_0001.PS"));
}

// The M flag overwrites the first letter of the model name and adds none: "drive" becomes "Mrive",
// while "motor" becomes "Motor". No file is created in this test, so the number stays 0001
// throughout. Both PostScript devices share one extension, and the svg extension is the one in
// lower case.
TEST_F(HardcopyNames, ExtensionOfEachDeviceAndTheLetterMInFront) {
  struct Case {
    int device;
    const char* model;
    int m;
    const char* name;
  };
  const Case cases[] = {
      {grf::kHardcopyMetafile, "motor", 0, "motor_0001.PIC"},
      {grf::kHardcopyPsGrey, "motor", 0, "motor_0001.PS"},
      {grf::kHardcopyPsColour, "motor", 0, "motor_0001.PS"},
      {grf::kHardcopyHpgl, "motor", 0, "motor_0001.HPG"},
      {grf::kHardcopySvg, "motor", 0, "motor_0001.svg"},
      {grf::kHardcopyPsColour, "motor", 1, "Motor_0001.PS"},
      {grf::kHardcopyPsColour, "drive", 1, "Mrive_0001.PS"},
  };
  for (const Case& c : cases) {
    state().grf.hardcopy->device = c.device;
    state().io.model_file->model_name = c.model;
    EXPECT_EQ(proposed(c.m), c.name) << c.device << " " << c.model;
  }
}

// With all names from 0001 to 9999 taken, the name comes back empty with a status of its own, one
// message names the last candidate, and the dialog is not opened.
TEST_F(HardcopyNames, AfterTheLastNumberTheSearchStopsWithAMessage) {
  for (int n = 1; n <= kHardcopyLastNumber; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "motor_%04d.PS", n);
    touch(name);
  }
  EXPECT_EQ(proposed(), "");
  EXPECT_EQ(status, kHardcopyNamesUsedUp);
  ASSERT_EQ(log->messages.size(), 1u);
  EXPECT_NE(log->messages[0].find("motor_9999"), std::string::npos) << log->messages[0];
  EXPECT_EQ(log->dialogs, 0);

  // Freeing one number in the middle is enough for a proposal again: the search starts from 1 on
  // every call and remembers nothing of the failed one.
  fs::remove(dir.file("motor_5000.PS"));
  EXPECT_EQ(proposed(), "motor_5000.PS");
}

// A model name made of blanks counts as no name. Status and message differ from the case of
// used-up numbers, so a caller can tell the two failures apart.
TEST_F(HardcopyNames, WithoutAModelNameNoNameIsProposed) {
  state().io.model_file->model_name = "   ";
  EXPECT_EQ(proposed(), "");
  EXPECT_EQ(status, kHardcopyNoModelName);
  EXPECT_EQ(log->messages.size(), 1u);
}

// The table amounts to this rule: the dialog opens if meta_name_switch is set, or if no log is
// written or replayed and m is 0. The switch wins over both reasons for staying silent, as the
// last two cases show: a replay with m = 0 and the switch on asks, and so does m = 1 with the
// switch on.
TEST_F(HardcopyNames, TheDialogIsAskedUnlessAnInputLogRunsOrTheMFlagIsSet) {
  struct Case {
    bool writing, replaying, ask_switch;
    int m;
    bool asked;
  };
  const Case cases[] = {
      {false, false, false, 0, true},   {false, false, false, 1, false},
      {true, false, false, 0, false},   {false, true, false, 0, false},
      {false, true, true, 0, true},     {false, false, true, 1, true},
  };
  for (const Case& c : cases) {
    state().msk.masks->log_writing = c.writing;
    state().msk.masks->log_replaying = c.replaying;
    state().grf.hardcopy->meta_name_switch = c.ask_switch;
    // The log object lives through all cases, so its count has to start from 0 for each.
    log->dialogs = 0;
    proposed(c.m);
    EXPECT_EQ(log->dialogs, c.asked ? 1 : 0) << c.writing << c.replaying << c.ask_switch << c.m;
    // Whatever the dialog did, the model keeps its name.
    EXPECT_EQ(state().io.model_file->model_name, "motor");
  }
  // A dialog answer other than 0 is passed on as the status of the proposal. The switch is still
  // on from the last case and the log flags are cleared, so the dialog is certain to be asked.
  log->answer = 1;
  state().msk.masks->log_writing = state().msk.masks->log_replaying = false;
  proposed();
  EXPECT_EQ(status, 1);
}

// In set mode, the size replaces the pair of the chosen orientation and leaves the other pair
// alone. With orientation 1 and size 30 by 20, the portrait pair 11, 12 becomes 30, 20 and the
// landscape pair stays 17, 18; orientation 2 does the reverse.
TEST(HardcopySettings, SetModeWritesTheSizeBackForTheOrientation) {
  struct Case {
    int orientation;
    float portrait_x, portrait_y, landscape_x, landscape_y;  // what the caller gets back
  };
  const Case cases[] = {
      {1, 30.0f, 20.0f, 17.0f, 18.0f},
      {2, 11.0f, 12.0f, 30.0f, 20.0f},
  };
  for (const Case& c : cases) {
    int device = grf::kHardcopySvg, paper = 2, orientation = c.orientation;
    // All six numbers of the size and the two pairs differ, so an exchanged x and y or a wrong
    // pair shows up in the comparison.
    float sx = 30.0f, sy = 20.0f, px = 11.0f, py = 12.0f, lx = 17.0f, ly = 18.0f;
    hardcopy_settings(2, device, paper, orientation, sx, sy, px, py, lx, ly);
    EXPECT_EQ(px, c.portrait_x);
    EXPECT_EQ(py, c.portrait_y);
    EXPECT_EQ(lx, c.landscape_x);
    EXPECT_EQ(ly, c.landscape_y);

    // Fetched into zeroed variables, which shows that the values were stored and not just written
    // back to the caller's arguments.
    int d = 0, p = 0, o = 0;
    float a = 0, b = 0, e = 0, f = 0, g = 0, h = 0;
    hardcopy_settings(kHardcopyFetch, d, p, o, a, b, e, f, g, h);
    EXPECT_EQ(d, grf::kHardcopySvg);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(o, c.orientation);
    EXPECT_EQ(a, 30.0f);
    EXPECT_EQ(b, 20.0f);
    EXPECT_EQ(e, c.portrait_x);
    EXPECT_EQ(f, c.portrait_y);
    EXPECT_EQ(g, c.landscape_x);
    EXPECT_EQ(h, c.landscape_y);
  }
}

// The result has the length asked for, whatever the name. A name of 260 letters is first cut to
// 255 and then padded with 45 blanks to reach 300; asking for 3 cuts "motor" to "mot", asking for
// 8 adds three blanks, and asking for 0 gives an empty text.
TEST(HardcopyModelName, CutToTheNameLengthAndPaddedWithBlanks) {
  state().io.model_file->model_name = std::string(260, 'n');
  const std::string long_text = get_model_name(300);
  EXPECT_EQ(long_text, std::string(255, 'n') + std::string(45, ' '));
  state().io.model_file->model_name = "motor";
  EXPECT_EQ(get_model_name(3), "mot");
  EXPECT_EQ(get_model_name(8), "motor   ");
  EXPECT_EQ(get_model_name(0), "");
}

class HardcopyFiles : public grf::test::KernelTest {
 protected:
  // The base class sets up the graphics first, since the test picture is drawn into it.
  void SetUp() override {
    KernelTest::SetUp();
    test::hardcopy_test_picture();
  }
  std::string file(const std::string& name) const { return io::run_scratch_dir() + name; }
};

// The expected numbers follow from the factor and the extra width: 40 cm becomes 42 cm, plus 30 cm
// gives 72 cm or 720 units, while the height is 42 cm or 420 units. For 20 by 10 they are 21 + 30
// = 51 cm and 10.5 cm, hence 510 and 105.
TEST_F(HardcopyFiles, RenderedAtOnePointZeroFiveTimesTheHardcopySize) {
  struct Case {
    float x, y;
    const char* size;  // the SVG document: 10 units a cm, 30 cm wider than the plot
  };
  const Case cases[] = {
      {40.0f, 40.0f, "width=\"720\" height=\"420\""},
      {20.0f, 10.0f, "width=\"510\" height=\"105\""},
  };
  state().grf.hardcopy->device = grf::kHardcopySvg;
  for (const Case& c : cases) {
    state().grf.hardcopy->size_x = c.x;
    state().grf.hardcopy->size_y = c.y;
    std::string reason;
    ASSERT_EQ(write_hardcopy(file("SIZE.svg"), reason), 0) << reason;
    EXPECT_NE(quelm::test::read_file(file("SIZE.svg")).find(c.size), std::string::npos) << c.x;
  }
}

// The check looks at the name in file_units, where a single blank counts as no open file. A
// refusal returns 1, fills in the reason and leaves no file behind. The third argument, true for a
// model started by a script, lifts the check.
TEST_F(HardcopyFiles, WithoutAModelFileNothingIsWrittenUnlessAScriptStartedTheModel) {
  state().io.file_units->model_file_name = " ";
  state().grf.hardcopy->device = grf::kHardcopySvg;
  std::string reason;
  EXPECT_EQ(write_hardcopy(file("NONAME.svg"), reason), 1);
  EXPECT_EQ(reason, "no model file is open");
  EXPECT_FALSE(fs::exists(file("NONAME.svg")));
  EXPECT_EQ(write_hardcopy(file("NONAME.svg"), reason, true), 0) << reason;
  EXPECT_TRUE(fs::exists(file("NONAME.svg")));
}

// The three calls belong together in this order: keep the state, show the file, give back. Showing
// deletes the model picture and makes the stored one current; giving back deletes the stored one
// and builds the model picture anew under the name that fits the field. The window must survive
// both steps.
TEST_F(HardcopyFiles, AStoredMetafileStandsInForTheModelPictureAndGivesItBack) {
  struct Case {
    float field_freq;
    const char* model_picture;
  };
  const Case cases[] = {{0.0f, "QUELM-DC"}, {314.0f, "QUELM-AC"}};
  grf::g_create_picture("STORED");
  grf::g_create_segment("ARC");
  grf::g_move(0.25f, 0.0f);
  grf::g_draw(0.0f, 0.25f);
  grf::g_close_segment();
  grf::g_save_metafile(file("STORED.PIC"), "STORED");
  // The picture now exists in its file alone, so finding it later proves that it was read from
  // there.
  grf::g_delete_picture("STORED");
  for (const Case& c : cases) {
    // A time-harmonic field at the frequency, or a static one.
    state().base.control->problem_type =
        c.field_freq != 0.0f ? kProblemMagnetodynamic : kProblemMagnetostatic;
    state().base.control->field_freq = c.field_freq;
    // An index of -2 means that no picture has that name. In the second pass the picture is still
    // QUELM-DC from the first, although the frequency is already 314, so QUELM-AC can come from
    // nothing but the giving back.
    grf::g_set_picture(grf::pic_index("QUELM-DC") != -2 ? "QUELM-DC" : "QUELM-AC");
    grf::g_window(-2.0f, 2.0f, -1.0f, 1.0f);
    show_metafile(kMetafileKeepState, "");
    show_metafile(kMetafileShow, file("STORED.PIC"));
    EXPECT_NE(grf::pic_index("STORED"), -2);
    EXPECT_EQ(grf::pic_index("QUELM-DC"), -2);
    EXPECT_EQ(grf::grf_state().picture.name, "STORED");
    EXPECT_EQ(grf::grf_state().window, (grf::Window{-2.0f, 2.0f, -1.0f, 1.0f}));

    show_metafile(kMetafileGiveBack, "");
    EXPECT_EQ(grf::pic_index("STORED"), -2);
    EXPECT_NE(grf::pic_index(c.model_picture), -2) << c.model_picture;
    EXPECT_EQ(grf::grf_state().window, (grf::Window{-2.0f, 2.0f, -1.0f, 1.0f}));
  }
  // Control state is put back to a static field without frequency, undoing what the loop set.
  state().base.control->problem_type = kProblemMagnetostatic;
  state().base.control->field_freq = 0.0f;
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// A failed opening must not cost the user the picture: the library's own error text is reported
// once, and the picture with its segment LINES stays. Giving back afterwards is allowed and leaves
// the picture in place.
TEST_F(HardcopyFiles, AMetafileThatCannotBeOpenedKeepsTheModelPicture) {
  show_metafile(kMetafileKeepState, "");
  show_metafile(kMetafileShow, file("MISSING.PIC"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], grf::g_lib_error_text(grf::kErrMetafileOpen));
  EXPECT_NE(grf::pic_index("QUELM-DC"), -2);
  EXPECT_TRUE(grf::g_segment_exists("LINES"));
  show_metafile(kMetafileGiveBack, "");
  EXPECT_NE(grf::pic_index("QUELM-DC"), -2);
}

// Keeping the state saves window, viewport and scratch_open and sets scratch_open to 0; giving
// back restores all three. Between the two calls window and viewport are changed on purpose, and
// the viewport is uneven, so that a restore left out cannot pass.
TEST_F(HardcopyFiles, GivingBackWithoutAShownMetafileOnlyRestoresTheView) {
  grf::view().scratch_open = 1;
  grf::g_window(-3.0f, 3.0f, -2.0f, 2.0f);
  grf::g_viewport(-1.0f, 0.5f, -1.0f, 1.0f);
  show_metafile(kMetafileKeepState, "");
  EXPECT_EQ(grf::view().scratch_open, 0);
  grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
  grf::g_viewport(0.0f, 1.0f, 0.0f, 1.0f);
  show_metafile(kMetafileGiveBack, "");
  EXPECT_EQ(grf::grf_state().window, (grf::Window{-3.0f, 3.0f, -2.0f, 2.0f}));
  EXPECT_EQ(grf::grf_state().viewport, (grf::Window{-1.0f, 0.5f, -1.0f, 1.0f}));
  EXPECT_EQ(grf::view().scratch_open, 1);
  EXPECT_TRUE(grf::g_segment_exists("LINES"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace hardcopy_test
}  // namespace quelm::model

namespace quelm::model {
namespace hardcopy_views_test {

// The choice dialog answered with `answer`, the question kept.
class Answering : public MessageSink {
 public:
  explicit Answering(int answer) : answer_(answer) {}
  // The incoming value is the proposal and has to be recorded before the answer overwrites it.
  void choice_dialog(std::string_view question, int set, int& answer) override {
    questions.emplace_back(question);
    sets.push_back(set);
    proposed.push_back(answer);
    answer = answer_;
  }
  std::vector<std::string> questions;
  std::vector<int> sets, proposed;

 private:
  int answer_;
};

// The hardcopy dialog: counts its runs and sees whether the views of the segments were frozen.
class FreezeSeeingDialog : public HardcopyDialog {
 public:
  bool run() override {
    ++runs;
    // Called for its effect: it makes LINES the segment that grf_state() describes, so that the
    // flag read next belongs to it.
    grf::seg_index("LINES");
    frozen = grf::grf_state().segment.window_override;
    return true;
  }
  int runs = 0;
  bool frozen = false;
};

class HardcopyViews : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::hardcopy_test_picture();
    auto dialog = std::make_unique<FreezeSeeingDialog>();
    this->dialog = dialog.get();
    state().model.hardcopy_dialog = std::move(dialog);
  }
  // Installs a new sink and returns a reference to it. The program state owns the object, so the
  // reference ends when another sink is installed.
  Answering& answer(int a) {
    auto sink = std::make_unique<Answering>(a);
    Answering& s = *sink;
    state().base.messages = std::move(sink);
    return s;
  }
  FreezeSeeingDialog* dialog = nullptr;
};

// The question proposes No, and Yes runs the dialog once. The views are frozen while the dialog
// runs and released when it returns; scratch_open goes from 0 to 1.
TEST_F(HardcopyViews, YesRunsTheHardcopyDialogOverFrozenViews) {
  const Answering& sink = answer(kAnswerYes);
  grf::view().scratch_open = 0;
  ask_hardcopy_views();
  ASSERT_EQ(sink.questions, std::vector<std::string>{" Hardcopy ? ( Yes/No )"});
  EXPECT_EQ(sink.sets, std::vector<int>{kChoiceNoYes});
  EXPECT_EQ(sink.proposed, std::vector<int>{kAnswerNo});
  EXPECT_EQ(dialog->runs, 1);
  EXPECT_TRUE(dialog->frozen);
  // Looked up again, because the flag is to be read as it is after the dialog.
  grf::seg_index("LINES");
  EXPECT_FALSE(grf::grf_state().segment.window_override) << "released afterwards";
  EXPECT_EQ(grf::view().scratch_open, 1);
}

// Neither an explicit No nor an untouched proposal may start the dialog, so its count stays at 0
// over both calls.
TEST_F(HardcopyViews, NoAsksOnlyAndARunWithoutAConsoleAnswersNo) {
  answer(kAnswerNo);
  ask_hardcopy_views();
  EXPECT_EQ(dialog->runs, 0);
  // The default sink of a run without a console keeps the proposal, No.
  state().base.messages = std::make_unique<MessageSink>();
  ask_hardcopy_views();
  EXPECT_EQ(dialog->runs, 0);
}

}  // namespace hardcopy_views_test
}  // namespace quelm::model
