// The openers by mode and by status text, and the opening of the model file set.
#include "io/files/file_openers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/run_scratch.h"
#include "io/files/model_file_state.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

namespace fs = std::filesystem;
using quelm::test::read_file;
using quelm::test::write_file;

// Each test works inside its own scratch folder, so the relative names below lie there and no file
// of another test is met.
class FileOpeners : public testing::Test {
 protected:
  void SetUp() override { dir_.enter(); }
  quelm::test::ScratchDir dir_;
};

TEST_F(FileOpeners, ModeTwoReplacesAnExistingFileByAnEmptyOne) {
  write_file("data.res", "old");
  int unit = 0;
  file_open_08("data.res", kFormText, kModeNew, unit);
  // Units handed out by this opener start at 60.
  EXPECT_GE(unit, 60);
  EXPECT_TRUE(state().io.units->is_open(unit));
  EXPECT_EQ(fs::file_size("data.res"), 0u);
  // Mode 2 drops the old content; the backup with "~" belongs to the negative mode.
  EXPECT_FALSE(fs::exists("data.res~"));
}

TEST_F(FileOpeners, ANegativeModeKeepsTheOldFileAsItsBackup) {
  write_file("data.rs", "old");
  int unit = 0;
  // With mode -1 "data.rs" is first kept as "data.rs~" and then opened empty. The extension length
  // decides: two letters get the backup, the three of "res" below do not.
  file_open_08("data.rs", kFormBinary, -1, unit);
  EXPECT_TRUE(state().io.units->is_open(unit));
  EXPECT_EQ(read_file("data.rs~"), "old");
  EXPECT_EQ(fs::file_size("data.rs"), 0u);
  // A long extension gets no backup: the file is written anew.
  write_file("data.res", "old");
  file_open_08("data.res", kFormBinary, -1, unit);
  EXPECT_FALSE(fs::exists("data.res~"));
  EXPECT_EQ(fs::file_size("data.res"), 0u);
}

TEST_F(FileOpeners, ModeOneOnAMissingFileEndsTheRun) {
  int unit = 0;
  EXPECT_THROW(file_open_08("missing.res", kFormText, kModeOld, unit), IOException);
}

TEST_F(FileOpeners, AShortNameOpensNothingAndKeepsTheUnit) {
  int unit = 0;
  // A name of one character still gets a unit number, but no file is connected to it, so a caller
  // cannot take the number as proof of an open file.
  file_open_08("x", kFormText, kModeNew, unit);
  EXPECT_GE(unit, 60);
  EXPECT_FALSE(state().io.units->is_open(unit));
}

TEST_F(FileOpeners, OpenFileRefusesToReplaceAnExistingFileUnlessAllowed) {
  fs::create_directories("out");
  write_file("out/rotor.ig", "old");
  // Both start at -1 so that the values checked after the call must have been set by it.
  int unit = -1, error = -1;
  std::string name;
  // The 0 before `error` forbids replacing. The refusal gives error 1 and unit 0, leaves the old
  // file untouched, and returns a name 40 characters long, where the successful call below returns
  // just the 12 of "out/rotor.ig".
  open_file(unit, "out", "rotor", "ig", 0, kFormText, name, "NEW", 0, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(name.size(), 40u);
  EXPECT_EQ(read_file("out/rotor.ig"), "old");

  // With 1 the same call goes through, and the old content moves to the backup before the file
  // starts empty.
  open_file(unit, "out", "rotor", "ig", 0, kFormText, name, "NEW", 1, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(name, "out/rotor.ig");
  EXPECT_TRUE(state().io.units->is_open(unit));
  EXPECT_EQ(read_file("out/rotor.ig~"), "old");
  EXPECT_EQ(fs::file_size("out/rotor.ig"), 0u);
}

TEST_F(FileOpeners, OpenFileWithOldOpensOnlyAnExistingFile) {
  int unit = -1, error = -1;
  std::string name;
  // An empty directory text leaves the name relative to the current folder, which is why
  // "present.dat" is found below.
  open_file(unit, "", "absent", "dat", 0, kFormText, name, "OLD", 0, error);
  EXPECT_NE(error, 0);
  EXPECT_EQ(unit, 0);
  write_file("present.dat", "x");
  open_file(unit, "", "present", "dat", 0, kFormText, name, "OLD", 0, error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(state().io.units->is_open(unit));
}

TEST_F(FileOpeners, OpenFileCreatesANewFile) {
  int unit = -1, error = -1;
  std::string name;
  // Replacing is not allowed here either, but it does not matter as long as no file of that name
  // exists.
  open_file(unit, "", "fresh", "igs", 0, kFormText, name, "NEW", 0, error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(fs::exists("fresh.igs"));
}

// ---- The model file set ---------------------------------------------------------------------

TEST_F(FileOpeners, TheModelFileSetLiesBesideTheModelFileItsWorkFilesInTheRunsFolder) {
  // The model's folder is made before the opening, which puts the model, parameter and step files
  // into it.
  fs::create_directories("models");
  // The last argument 1 asks for the work files too; with 0 their units stay 0.
  store::file_fem_open("models/motor.I7", kModeNew, 1);
  const FileUnits& f = *state().io.file_units;
  EXPECT_EQ(f.model_file_name, "models/motor.I7");
  EXPECT_NE(f.model_unit, 0);
  EXPECT_NE(f.param_unit, 0);
  for (const char* ext : {"I7", "A7", "stp"})
    EXPECT_TRUE(fs::exists(std::string("models/motor.") + ext)) << ext;
  // The folder's text ends with a separator, since file names are appended to it directly.
  const std::string& scratch = run_scratch_dir();
  ASSERT_FALSE(scratch.empty());
  for (const char* ext : {"TMP", "TMC", "TMCx", "TMO", "TMR", "TMT", "CAL", "mat", "mec", "mtp", "TMD"}) {
    EXPECT_TRUE(fs::exists(scratch + "motor." + ext)) << ext;
    EXPECT_FALSE(fs::exists(std::string("models/motor.") + ext)) << ext << " is not beside the model";
  }
  for (int u : f.work_units) EXPECT_NE(u, 0);
  // The step file was created by this opening and holds no state yet, so it is not marked as
  // saved.
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::TimeStepping), 0);
}

TEST_F(FileOpeners, TheTextFormGetsTheTextParameterFileAndNoWorkFilesWhenNotAsked) {
  // Set before the opening, together with a name in I7A: the parameter file then becomes A7A.
  state().io.file_dir_table->model_file_form = 2;
  store::file_fem_open("motor.I7A", kModeNew, 0);
  EXPECT_TRUE(fs::exists("motor.A7A"));
  EXPECT_FALSE(fs::exists("motor.TMP"));
  EXPECT_EQ(state().io.file_units->work_unit(WorkFile::Tmp), 0);
}

TEST_F(FileOpeners, AnExistingStepFileIsKeptAndMarked) {
  write_file("motor.stp", "state");
  write_file("motor.TMC", "stale");
  // Marked as saved beforehand to show that the opening clears the mark, because the work file it
  // belongs to starts empty.
  state().io.model_file->saved(WorkBuffer::TempModel) = 1;
  store::file_fem_open("motor.I7", kModeNew, 1);
  // Even a new model file set does not empty a step file that is already there; its content stays
  // and the mark becomes 1.
  EXPECT_EQ(read_file("motor.stp"), "state");
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::TimeStepping), 1);
  EXPECT_EQ(read_file("motor.TMC"), "stale") << "a file of that name beside the model is not the run's";
  // The run's own TMC lies in the scratch folder and is empty, apart from the one with the same
  // name beside the model.
  EXPECT_EQ(fs::file_size(run_scratch_dir() + "motor.TMC"), 0u);
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::TempModel), 0);
}

}  // namespace
}  // namespace quelm::io
