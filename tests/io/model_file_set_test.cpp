/*
 * Opens a model through file_fem_open and checks which companion files appear and where. The
 * parameter file and the step file go beside the model, the other work files into the run's
 * scratch folder. The unit numbers land in the FileUnits of the program state, from which
 * close_all takes them again. The last test covers the scratch folder alone.
 */
#include "io/model_file_set.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/file_units.h"
#include "io/model_file_state.h"
#include "io/run_scratch.h"
#include "io/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

namespace fs = std::filesystem;

class ModelFileSet : public testing::Test {
 protected:
  // Keeps the model and parameter files and discards the work files, except that the step file is
  // kept when its saved flag is 1.
  void close_all() {
    FileUnits& u = *state().file_units;
    std::string name;
    file_close(u.model_unit, name, 1, 2);
    file_close(u.param_unit, name, 1, 2);
    int keep_steps = state().model_file->saved(WorkBuffer::TimeStepping);
    // Iterates by reference because file_close resets each number in place, and because the step
    // file's entry is recognised by its address.
    for (std::int32_t& w : u.work_units)
      file_close(w, name, &w == &u.work_unit(WorkFile::Stp) ? keep_steps : 0, 2);
  }
  test::ScratchDir dir;
  std::string model() const { return dir.file("motor.I7"); }
};

TEST_F(ModelFileSet, ModelAndParameterFileBesideEachOtherWorkFilesInTheRunsFolder) {
  file_fem_open(model(), kModeNew, 1);
  FileUnits& u = *state().file_units;
  EXPECT_EQ(u.model_file_name, model());
  EXPECT_GT(u.model_unit, 0);
  EXPECT_GT(u.param_unit, 0);
  EXPECT_TRUE(fs::exists(dir.file("motor.A7")));
  const std::string& scratch = run_scratch_dir();
  ASSERT_FALSE(scratch.empty());
  for (const char* ext : {"TMP", "TMC", "TMCx", "TMO", "TMR", "TMT", "CAL", "mat", "mec", "mtp"}) {
    EXPECT_TRUE(fs::exists(scratch + "motor." + ext)) << ext;
    EXPECT_FALSE(fs::exists(dir.file(std::string("motor.") + ext)))
        << ext << " is not beside the model";
  }
  EXPECT_TRUE(fs::exists(dir.file("motor.stp"))) << "the step file lives beside the model";
  // A step file created by this open holds nothing worth keeping, so the flag is 0 and close_all
  // discards it.
  EXPECT_EQ(state().model_file->saved(WorkBuffer::TimeStepping), 0);
  for (std::int32_t w : u.work_units) EXPECT_GT(w, 0);
  close_all();
}

TEST_F(ModelFileSet, AnExistingStepFileIsKeptAndMarkedSaved) {
  // The file must exist before the open, since the open sets the saved flag from what it finds.
  test::write_file(dir.file("motor.stp"), "steps");
  file_fem_open(model(), kModeNew, 1);
  EXPECT_EQ(state().model_file->saved(WorkBuffer::TimeStepping), 1);
  close_all();
  EXPECT_EQ(test::read_file(dir.file("motor.stp")), "steps");
}

TEST_F(ModelFileSet, WithoutWorkFilesAndInTextForm) {
  // Form 2 selects text and must be set before the open; it also changes the parameter file's
  // extension from A7 to A7A.
  state().file_dir_table->model_file_form = 2;
  file_fem_open(model(), kModeNew, 0);
  FileUnits& u = *state().file_units;
  EXPECT_TRUE(fs::exists(dir.file("motor.A7A")));
  EXPECT_TRUE(state().units->is_formatted(u.model_unit));
  // Work units that were not opened stay 0, which file_close leaves alone, so close_all still
  // works here.
  for (std::int32_t w : u.work_units) EXPECT_EQ(w, 0);
  EXPECT_FALSE(fs::exists(dir.file("motor.stp")));
  close_all();
}

TEST(RunScratch, TheFolderIsTheRunsOwnAndGoesWithItsContents) {
  std::string folder = run_scratch_dir();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.find("quelm-"), std::string::npos);
  EXPECT_EQ(run_scratch_dir(), folder) << "one folder per run";
  test::write_file(folder + "a.TMP", "x");
  remove_run_scratch();
  EXPECT_FALSE(fs::exists(folder));
  // Removal also forgets the stored path, so this request makes a new folder, which needs its own
  // removal.
  std::string next = run_scratch_dir();
  EXPECT_NE(next, folder);
  remove_run_scratch();
}

}  // namespace
}  // namespace quelm::io
