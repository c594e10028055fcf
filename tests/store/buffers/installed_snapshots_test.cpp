// The snapshots that the model and the calculations take of the database reach the store's
// temporary and fast work buffers through the routines the state's construction installs:
// from the first state on and after every reset.
#include "model/db/db_snapshots.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "support/buffer_fixture.h"
#include "support/test_support.h"

namespace quelm::io {
namespace installed_snapshots_test {
namespace {

using test::build_sample_model;
using test::DbFingerprint;

TEST(InstalledSnapshots, TheTemporaryAndTheFastBufferAreReachedAfterAReset) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) reset_state();
    quelm::test::ScratchDir dir;
    dir.enter();
    store::file_fem_open("motor.I7", kModeNew, 1);
    const test::SampleModel m = build_sample_model();
    const DbFingerprint before;
    const model::DbSnapshots& s = model::db_snapshots();
    ASSERT_EQ(s.save_tmp(), store::kModelFileOk);
    EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 1);
    model::del_ele(m.elements[2]);
    ASSERT_FALSE(DbFingerprint() == before);
    EXPECT_EQ(s.rest_tmp(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == before);
    float& turns = model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)];
    turns = 3.0f;
    ASSERT_EQ(s.save_fast(), store::kModelFileOk);
    const DbFingerprint changed;
    turns = 4.0f;
    EXPECT_EQ(s.rest_fast(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == changed);
    EXPECT_FALSE(DbFingerprint() == before);
    reset_state();  // the model's files are closed before the folder goes
  }
}

// The model kept in memory is put back without a model file (none is open here) and any number
// of times; snapshot bytes cut short are refused and leave the model as it is, and no work
// buffer is marked.
TEST(InstalledSnapshots, TheSnapshotInMemoryNeedsNoModelFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const test::SampleModel m = build_sample_model();
  const DbFingerprint before;
  const model::ModelSnapshot kept = model::ModelSnapshot::take();
  ASSERT_TRUE(kept.held());
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    model::del_ele(m.elements[2]);
    ASSERT_FALSE(DbFingerprint() == before);
    EXPECT_EQ(kept.put_back(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == before);
  }
  std::string bytes;
  ASSERT_EQ(store::save_wrkbuf_memory(bytes), store::kModelFileOk);
  model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)] = 4.0f;
  const DbFingerprint changed;
  for (const std::string& refused : {bytes.substr(0, bytes.size() / 2), std::string()}) {
    SCOPED_TRACE(refused.size());
    EXPECT_NE(store::rest_wrkbuf_memory(refused), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == changed);
  }
  reset_state();
}

TEST(InstalledSnapshots, AStateWithoutTheRoutinesIsAnIntegrityError) {
  state().model.snapshots.reset();
  EXPECT_THROW(model::db_snapshots(), RuntimeException);
}

}  // namespace
}  // namespace installed_snapshots_test
}  // namespace quelm::io
