#include "app/exit_roads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/errors.h"
#include "app/program_entry.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_open.h"
#include "msk/mask_library.h"
#include "qsl/runtime/qsl_state.h"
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
    store::create_new_model("motor", "", path, status);
    ASSERT_EQ(status, 0);
  }
  test::ScratchDir dir;
};

TEST_F(OpenModel, TheFinalSaveWritesAndClosesTheModel) {
  EXPECT_EQ(emergency_save(1), "./motor.I7");
  io::FileUnits& u = *state().io.file_units;
  EXPECT_EQ(u.model_unit, 0);
  EXPECT_EQ(u.param_unit, 0);
  EXPECT_EQ(u.model_file_name, "");
  EXPECT_GT(fs::file_size("motor.A7"), 0u);
  EXPECT_EQ(emergency_save(1), "") << "no model: nothing to save";
}

TEST_F(OpenModel, TheParameterFileIsWholeOnDiskAsSoonAsTheModelIsOpen) {
  // A run that ends now, without any save of its own, leaves a parameter file to open.
  EXPECT_GT(fs::file_size("motor.A7"), 0u);
  EXPECT_FALSE(fs::exists("motor.A7.saving"));
  const std::string first = test::read_file("motor.A7");
  EXPECT_EQ(emergency_save(0), "./motor.I7");
  EXPECT_EQ(test::read_file("motor.A7"), first) << "saving again writes the same records";
}

TEST_F(OpenModel, TheSaveThatContinuesKeepsTheFilesOpen) {
  EXPECT_EQ(emergency_save(0), "./motor.I7");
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

TEST(EmergencySave, WithoutAModelNothingIsWritten) {
  EXPECT_EQ(emergency_save(1), "");
  EXPECT_EQ(emergency_recovery_save(), "");
}

}  // namespace
}  // namespace quelm
