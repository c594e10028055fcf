#include "app/exit_roads.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "base/errors.h"
#include "app/program_entry.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_open.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"
#include "qsl/runtime/model_final_save.h"
#include "qsl/runtime/qsl_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

// A new model "motor" in a folder of its own, without a console.
class OpenModel : public testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    msk::msk_set_mode(msk::kRunBatch);
    std::string path;
    int status = -1;
    store::create_new_model("motor", "", path, status, store::NewModelRoad::kScript);
    ASSERT_EQ(status, 0);
  }
  test::ScratchDir dir;
};

TEST_F(OpenModel, TheFinalSaveWritesAndClosesTheModel) {
  EXPECT_EQ(qsl::emergency_save(1), "./motor.I7");
  io::FileUnits& u = *state().io.file_units;
  EXPECT_EQ(u.model_unit, 0);
  EXPECT_EQ(u.param_unit, 0);
  EXPECT_EQ(u.model_file_name, "");
  EXPECT_GT(fs::file_size("motor.A7"), 0u);
  EXPECT_EQ(qsl::emergency_save(1), "") << "no model: nothing to save";
}

TEST_F(OpenModel, TheParameterFileIsWholeOnDiskAsSoonAsTheModelIsOpen) {
  // A run that ends now, without any save of its own, leaves a parameter file to open.
  EXPECT_GT(fs::file_size("motor.A7"), 0u);
  EXPECT_FALSE(fs::exists("motor.A7.saving"));
  const std::string first = test::read_file("motor.A7");
  EXPECT_EQ(qsl::emergency_save(0), "./motor.I7");
  EXPECT_EQ(test::read_file("motor.A7"), first) << "saving again writes the same records";
}

TEST_F(OpenModel, TheSaveThatContinuesKeepsTheFilesOpen) {
  EXPECT_EQ(qsl::emergency_save(0), "./motor.I7");
  EXPECT_GT(state().io.file_units->model_unit, 0);
  EXPECT_EQ(state().io.file_units->model_file_name, "./motor.I7");
}

TEST_F(OpenModel, AnUncaughtErrorKeepsTheSavedFileAndWritesARecoveryFile) {
  std::string saved = test::read_file("motor.I7");
  testing::internal::CaptureStderr();
  int status = run_guarded([]() -> int { QUELM_THROW(RuntimeException, "broken"); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitAbnormal);
  EXPECT_EQ(test::read_file("motor.I7"), saved) << "the user's file is not overwritten";
  EXPECT_TRUE(fs::exists("motor_recovered.I7"));
  EXPECT_TRUE(fs::exists("motor_recovered.A7"));
  EXPECT_NE(err.find("Error 'RuntimeException' => 'broken'"), std::string::npos) << err;
  EXPECT_NE(err.find("The model was saved as ./motor_recovered.I7"), std::string::npos) << err;
}

TEST_F(OpenModel, AProgramStopSavesNothing) {
  testing::internal::CaptureStderr();
  int status = run_guarded(
      []() -> int { program_stop("( ' F-ERROR in subroutine SET_NPTR, record not found' )"); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitAbnormal);
  EXPECT_FALSE(fs::exists("motor_recovered.I7"));
}

TEST_F(OpenModel, AnIntegrityStopShowsItsTextAndSavesNothing) {
  std::string saved = test::read_file("motor.I7");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = run_guarded([]() -> int {
    QUELM_THROW(DataStructureError, " F-ERROR in subroutine SET_NPTR, record not found");
  });
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitAbnormal);
  EXPECT_NE(out.find(" F-ERROR in subroutine SET_NPTR, record not found\n"), std::string::npos)
      << out;
  EXPECT_NE(err.find("Abnormal Program Termination"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("motor_recovered.I7"));
  EXPECT_FALSE(fs::exists("motor_recovered.A7"));
  EXPECT_EQ(test::read_file("motor.I7"), saved);
}

TEST_F(OpenModel, ClosingTheGraphicsWindowTakesTheCloseRoad) {
  close_on_window_closed();
  EXPECT_TRUE(close_requested());
  EXPECT_EXIT(act_on_close_request(), testing::ExitedWithCode(kExitAbnormal),
              "Model saved: ./motor.I7\nGraphics window closed.\n");
}

// A second close request ends the run at once, and the new file of a save under way goes with
// it; a hang-up after a close request (the end of the terminal comes as the end of its input
// and as SIGHUP) is no second request.
TEST(CloseSignals, ASecondSignalEndsAtOnceWithoutTheFileOfASaveUnderWay) {
  test::ScratchDir dir;
  const std::string saving = dir.file("motor.I7.saving");
  test::write_file(saving, "half a model");
  EXPECT_EXIT(
      {
        install_close_handlers();
        note_saving_file(saving);
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        std::raise(SIGHUP);
        if (!close_requested()) std::exit(3);
        std::raise(SIGTERM);
        std::exit(0);
      },
      testing::ExitedWithCode(kExitAbnormal), "Terminated.");
  EXPECT_FALSE(fs::exists(saving));
  EXPECT_EXIT(
      {
        install_close_handlers();
        std::raise(SIGHUP);
        std::raise(SIGHUP);
        std::exit(close_requested() ? 7 : 3);
      },
      testing::ExitedWithCode(7), "");
}

// A close signal while the process ends (here after the exit handlers that the program's
// handlers registered, with the close roads' state taken down as the static objects' end takes
// it) ends the process with the failure status and does not look for the state; a hang-up then
// is still no request.
void take_down_exit_state_and_signal() {
  state().app.exit_roads.reset();
  std::raise(SIGHUP);
  std::raise(SIGTERM);
  std::_Exit(0);
}

TEST(CloseSignals, ASignalWhileTheProcessEndsEndsItWithoutItsState) {
  EXPECT_EXIT(
      {
        std::atexit(take_down_exit_state_and_signal);  // runs after those registered later
        install_close_handlers();
        std::exit(0);
      },
      testing::ExitedWithCode(kExitAbnormal), "^$");  // nothing said: no report of a fault
}

TEST(EmergencySave, WithoutAModelNothingIsWritten) {
  EXPECT_EQ(qsl::emergency_save(1), "");
  EXPECT_EQ(qsl::emergency_recovery_save(), "");
}

// Ctrl-C on the mask screen: the interrupt handler only leaves its note; the program takes it
// where it reads a key or a loop asks for `break_flag`.
class CtrlC : public testing::Test {
 protected:
  void SetUp() override {
    term = test::install_fake_terminal();
    msk::mskinit("MFCOILAC");  // BRKEY 0 .. 100
    dir.enter();
    before = std::signal(SIGINT, SIG_DFL);
  }
  void TearDown() override { std::signal(SIGINT, before); }
  int raw_break_flag() const { return state().base.work->break_flag; }
  msk::SigintCallback installed() const { return state().msk.masks->sigint_callback; }

  std::shared_ptr<test::FakeTerminalData> term;
  test::ScratchDir dir;
  msk::SignalHandler before = SIG_DFL;
};

// The loop check takes the Ctrl-C, and each routine arms the other for the next one.
TEST_F(CtrlC, TheLoopCheckTakesItAndTheTwoRoutinesArmEachOther) {
  msk::msk_set_sigint(ctrl_c_handler);
  testing::internal::CaptureStderr();
  for (msk::SigintCallback next : {ctrl_c_rearm, ctrl_c_handler, ctrl_c_rearm}) {
    set_break_flag(0);
    std::raise(SIGINT);
    EXPECT_EQ(raw_break_flag(), 0) << "the handler only leaves a note";
    EXPECT_EQ(get_break_flag(), 1);
    EXPECT_EQ(installed(), next);
    EXPECT_EQ(get_break_flag(), 1) << "the flag stays until a loop clears it";
  }
  testing::internal::GetCapturedStderr();
}

// During a replay the next line is not read: the replay ends with its report and the key comes
// from the keyboard. Both routines do it, so a second Ctrl-C stops a later replay too.
TEST_F(CtrlC, DuringAReplayTheNextKeyReadEndsIt) {
  testing::internal::CaptureStderr();
  for (msk::SigintCallback routine : {ctrl_c_handler, ctrl_c_rearm}) {
    test::write_file(dir.file("long.MLO"), "MFCOILAC  1 22  1 80\n  BRKEY        12 <RETURN>    0\n");
    msk::mskopen_rlog_file("long.MLO");
    ASSERT_TRUE(state().msk.masks->log_replaying);
    msk::msk_set_sigint(routine);
    set_break_flag(0);
    term->output.clear();
    std::raise(SIGINT);
    EXPECT_TRUE(state().msk.masks->log_replaying);
    EXPECT_EQ(raw_break_flag(), 0);
    term->type(" 3\r");
    int value = 5, t = -1, status = -1;
    msk::mskint("BRKEY", msk::kEditInput, value, 0, t, status);
    EXPECT_NE(term->output.find("Log-file reading broken by ^C"), std::string::npos);
    EXPECT_FALSE(state().msk.masks->log_replaying);
    EXPECT_EQ(value, 3) << "typed, not replayed";
    EXPECT_EQ(raw_break_flag(), 1);
  }
  testing::internal::GetCapturedStderr();
}

// A Ctrl-C typed while a key is awaited is taken with that key.
TEST_F(CtrlC, ATypedCtrlCIsTakenAtTheKeyRead) {
  msk::msk_set_sigint(ctrl_c_handler);
  set_break_flag(0);
  testing::internal::CaptureStderr();
  term->type("\x03" " 4\r");
  int value = 5, t = -1, status = -1;
  msk::mskint("BRKEY", msk::kEditInput, value, 0, t, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "control C catched\n");
  EXPECT_EQ(value, 4);
  EXPECT_EQ(raw_break_flag(), 1);
  EXPECT_EQ(installed(), ctrl_c_rearm);
}

}  // namespace
}  // namespace quelm
