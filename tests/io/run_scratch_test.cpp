/*
 * Checks that the run's scratch folder is stable until removed and then replaced by a new one, and
 * that a model file which cannot be created leaves no unit open.
 */
#include "io/files/run_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

namespace fs = std::filesystem;

TEST(RunScratch, TheFolderIsTheRunsOwnAndGoesWithItsContents) {
  std::string folder = run_scratch_dir();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.find("quelm-"), std::string::npos);
  EXPECT_EQ(run_scratch_dir(), folder) << "one folder per run";
  test::write_file(folder + "a.TMP", "x");
  // Removes the folder although a.TMP is still in it.
  remove_run_scratch();
  EXPECT_FALSE(fs::exists(folder));
  std::string next = run_scratch_dir();
  EXPECT_NE(next, folder);
  remove_run_scratch();
}

TEST(RunScratch, AModelFileThatCannotBeCreatedIsReportedAndLeavesItsUnitClosed) {
  test::ScratchDir dir;
  testing::internal::CaptureStderr();
  // The missing parent folder forces the refusal; the last argument 0 asks for no work files, so
  // only the model and parameter units matter.
  store::file_fem_open(dir.file("no such folder/motor.I7"), kModeNew, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(state().io.file_units->model_unit, 0);
  EXPECT_EQ(state().io.file_units->param_unit, 0);
  EXPECT_FALSE(err.empty()) << "the refusal is on the message line";
}

}  // namespace
}  // namespace quelm::io
