#include "store/buffers/work_buffer_tmp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "io/files/model_file_state.h"
#include "io/units/unit_table.h"
#include "model/db/db_nodes.h"
#include "store/buffers/work_buffers.h"
#include "support/model_file_fixture.h"
#include "support/test_support.h"

namespace quelm::io {
namespace {

using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;

// An editing action: a node more, values of the database and of the buffer's own records
// changed.
void edit_the_model() {
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.0f);
  model::db().se_table.e_modul[1] = 1.0f;
  model::db().nod_table.eq_word2[2] = 77;
  state().model.teeth_feet->count = 0;
  state().model.templates->deform_range_radius = 1.0f;
}

// Opens the model's "TMP" work file as the program does with the model's work files.
int open_tmp_unit(const ScratchDir& dir) {
  int unit = 0;
  file_open(dir.file("motor.TMP"), kFormBinary, kModeNew, unit);
  state().io.file_units->work_unit(WorkFile::Tmp) = unit;
  return unit;
}

TEST(WorkBufferTmp, ASnapshotRestoresTheDatabaseAndItsOwnRecords) {
  ScratchDir dir;
  test::build_small_model();
  open_tmp_unit(dir);
  state().io.file_dir_table->model_file_form = 2;
  ASSERT_EQ(store::save_wrkbuf_tmp(), store::kModelFileOk);
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 1);
  EXPECT_EQ(state().io.file_dir_table->model_file_form, kFileFormBinary);
  auto saved = test::take_snapshot(dir.file("saved.I7"));

  // An editing action changes the model; the undo takes it back.
  edit_the_model();
  state().io.file_dir_table->model_input_form = 2;
  for (int restore = 0; restore < 2; ++restore) {
    ASSERT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileOk) << state().io.model_file->message;
    auto after = test::take_snapshot(dir.file("after.I7"));
    EXPECT_EQ(test::differences(*saved, *after), "");
  }
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 1);
  EXPECT_EQ(state().io.file_dir_table->model_input_form, kFileFormBinary);
}

TEST(WorkBufferTmp, TheWindingTurnsStayRealValues) {
  ScratchDir dir;
  test::build_small_model();
  int unit = open_tmp_unit(dir);
  ASSERT_EQ(store::save_wrkbuf_tmp(), store::kModelFileOk);
  state().io.units->rewind(unit);  // what the unit holds is on disk
  std::string bytes = read_file(state().io.units->name_of(unit));
  auto records = test::binary_records(bytes);
  ASSERT_EQ(records.size(), 40u);
  ASSERT_EQ(records[13].length, 2u * 48u);
  float turns;
  std::memcpy(&turns, bytes.data() + records[13].offset + 4 + 12, 4);
  EXPECT_EQ(turns, 12.5f);
}

TEST(WorkBufferTmp, WithoutASnapshotTheRestoreChangesNothing) {
  ScratchDir dir;
  test::build_small_model();
  open_tmp_unit(dir);
  auto before = test::take_snapshot(dir.file("before.I7"));
  EXPECT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileOk);
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_EQ(test::differences(*before, *after), "");
}

// A script that draws and meshes without a model file takes an undo copy at each editing
// command: the buffer keeps it in memory and says nothing (it said "Work buffer not saved: work
// unit 0 is not open" at every step once), and the undo takes the edit back with the buffer's
// own records. A fast snapshot shares the buffer, as it shares the file: the restore takes its
// database and keeps the items of the five records.
TEST(WorkBufferTmp, WithoutAnOpenModelTheSnapshotIsHeldInMemory) {
  ScratchDir dir;
  test::build_small_model();  // no model file, so no work file
  ASSERT_EQ(state().io.file_units->work_unit(WorkFile::Tmp), 0);
  testing::internal::CaptureStderr();
  ASSERT_EQ(store::save_wrkbuf_tmp(), store::kModelFileOk);
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 1);
  auto saved = test::take_snapshot(dir.file("saved.I7"));
  edit_the_model();
  ASSERT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileOk) << state().io.model_file->message;
  EXPECT_EQ(test::differences(*saved, *test::take_snapshot(dir.file("after.I7"))), "");

  ASSERT_EQ(store::save_wrkbuf_fast(), store::kModelFileOk);
  model::db().pnt_table.x[1] = 9.0f;
  state().model.teeth_feet->count = 0;
  ASSERT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileOk) << state().io.model_file->message;
  EXPECT_EQ(model::db().pnt_table.x[1], 0.01f);
  EXPECT_EQ(state().model.teeth_feet->count, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(state().io.model_file->message, "");
}

// A save that keeps nothing says so: the buffer's work unit was closed under it.
TEST(WorkBufferTmp, ASaveOnAClosedWorkUnitIsReported) {
  ScratchDir dir;
  test::build_small_model();
  const int unit = open_tmp_unit(dir);
  state().io.units->close(unit);
  testing::internal::CaptureStderr();
  EXPECT_EQ(store::save_wrkbuf_tmp(), store::kModelFileNotSaved);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::StartsWith("Work buffer not saved: "));
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 0);
}

TEST(WorkBufferTmp, AFileOfTheFastBufferIsRestoredAndKeepsTheFiveRecordItems) {
  ScratchDir dir;
  test::build_small_model();
  int unit = open_tmp_unit(dir);
  ASSERT_EQ(store::write_work_buffer(unit, false), store::kModelFileOk);
  state().io.model_file->saved(WorkBuffer::Temporary) = 1;
  state().io.units->rewind(unit);
  EXPECT_EQ(test::binary_records(read_file(state().io.units->name_of(unit))).size(), 35u);
  model::db().pnt_table.x[1] = 9.0f;
  state().model.teeth_feet->count = 1;
  ASSERT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileOk) << state().io.model_file->message;
  EXPECT_EQ(model::db().pnt_table.x[1], 0.01f);
  EXPECT_EQ(state().model.teeth_feet->count, 1);
}

TEST(WorkBufferTmp, ADamagedSnapshotIsRefusedAndLeavesTheModel) {
  ScratchDir dir;
  test::build_small_model();
  int unit = open_tmp_unit(dir);
  ASSERT_EQ(store::save_wrkbuf_tmp(), store::kModelFileOk);
  std::string name = state().io.units->name_of(unit);
  state().io.units->close(unit);
  std::string bytes = read_file(name);
  write_file(name, bytes.substr(0, bytes.size() / 3));
  OpenSpec spec;
  spec.file = name;
  spec.status = FileStatus::Old;
  spec.form = FileForm::Unformatted;
  ASSERT_EQ(state().io.units->open(unit, spec), 0);
  model::db().pnt_table.x[1] = 9.0f;
  auto before = test::take_snapshot(dir.file("before.I7"));
  EXPECT_EQ(store::rest_wrkbuf_tmp(), store::kModelFileRefused);
  EXPECT_TRUE(state().io.model_file->message.starts_with("Work buffer refused: "));
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_EQ(test::differences(*before, *after), "");
}

}  // namespace
}  // namespace quelm::io
