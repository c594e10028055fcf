/*
 * Checks the life of the run's scratch folder: a request creates it, further requests return the
 * same path, and after removal the next request makes another. The path is held in the shared
 * program state, so the tests that create a folder also remove it. A last test covers a model file
 * that cannot be created.
 */
#include "io/files/run_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::io {
namespace run_scratch_test {
namespace {

namespace fs = std::filesystem;

TEST(RunScratch, TheFolderIsTheRunsOwnAndGoesWithItsContents) {
  std::string folder = run_scratch_dir();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.find("quelm-"), std::string::npos);
  EXPECT_EQ(run_scratch_dir(), folder) << "one folder per run";
  quelm::test::write_file(folder + "a.TMP", "x");
  remove_run_scratch();
  EXPECT_FALSE(fs::exists(folder));
  std::string next = run_scratch_dir();
  EXPECT_NE(next, folder);
  remove_run_scratch();
}

TEST(RunScratch, WorkFilesGoByTheirExtensionInAnyCaseAndOtherFilesStay) {
  const std::string folder = run_scratch_dir();
  ASSERT_FALSE(folder.empty());
  const std::vector<std::string> work = {"a.GRX", "a.gr3", "b.GR2", "b.Gr4",
                                         "m.TMP", "m.tmc", "m.CAL"};
  // Near misses: a longer extension that begins like a work file's, and a bare "GRX" without a
  // dot, must both survive.
  const std::vector<std::string> kept = {"m.I7", "a.GRX001", "GRX", "m.TMPx", "notes.txt"};
  for (const auto& list : {work, kept})
    for (const std::string& name : list) quelm::test::write_file(folder + name, "x");
  remove_work_files();
  for (const std::string& name : work) EXPECT_FALSE(fs::exists(folder + name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder + name)) << name;
  remove_run_scratch();
}

TEST(RunScratch, RemovingWorkFilesCreatesNoFolder) {
  remove_work_files();
  // Reads the stored path directly, because run_scratch_dir() would itself create the folder.
  EXPECT_TRUE(state().io.scratch->dir.empty());
}

TEST(RunScratch, AModelFileThatCannotBeCreatedIsReportedAndLeavesItsUnitClosed) {
  quelm::test::ScratchDir dir;
  testing::internal::CaptureStderr();
  // The parent folder does not exist, so the open is refused. Both units must end at 0, not at the
  // -1 that file_open gives for a refusal.
  store::file_fem_open(dir.file("no such folder/motor.I7"), kModeNew, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(state().io.file_units->model_unit, 0);
  EXPECT_EQ(state().io.file_units->param_unit, 0);
  EXPECT_FALSE(err.empty()) << "the refusal is on the message line";
}

}  // namespace
}  // namespace run_scratch_test
}  // namespace quelm::io
