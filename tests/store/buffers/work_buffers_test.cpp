// The snapshot work buffers beside the model file: temporary model, rotation, fast, mesh and
// material buffer.
#include "store/buffers/work_buffers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/machine_param.h"
#include "calc/losses/loss_state.h"
#include "support/buffer_fixture.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/defaults/db_reset.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/model_file_state.h"
#include "io/units/unit_table.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/winding_branches.h"
#include "support/test_support.h"

namespace quelm::io {
namespace work_buffers_test {
namespace {

using test::build_sample_model;
using test::DbFingerprint;

// One row per buffer: its save and restore, the work file that takes the records, the mark that
// says a snapshot exists, and the text a restore's message starts with. The tests loop over these
// rows, so a buffer with the same behaviour needs only a new row.
struct Buffer {
  const char* name;
  std::function<int()> save;
  std::function<int()> restore;
  WorkFile file;
  WorkBuffer flag;
  const char* report;
  bool kept_in_memory = false;  // the snapshot is also held in memory, the restore's fallback
};

// The order counts: one test below picks rows 0, 1 and 2 by index. The list is built on the first
// call and shared by reference, so a test that wants an extra row has to copy it.
const std::vector<Buffer>& snapshot_buffers() {
  static const std::vector<Buffer> buffers = {
      {"temporary model", store::save_wrkbuf_tmp_new, store::rest_wrkbuf_tmp_new, WorkFile::Tmc,
       WorkBuffer::TempModel, "Temporary model buffer"},
      {"rotation", store::save_wrkbuf_rotate, store::rest_wrkbuf_rotate, WorkFile::Tmr, WorkBuffer::Rotation,
       "Rotation buffer"},
      {"displacement", store::save_wrkbuf_displace, store::rest_wrkbuf_displace, WorkFile::Tmd,
       WorkBuffer::Displacement, "Displacement buffer"},
      {"fast", store::save_wrkbuf_fast, store::rest_wrkbuf_fast, WorkFile::Tmp, WorkBuffer::Temporary,
       "Fast buffer", true},
      {"mesh", store::save_wrkbuf_tmp_mesh, store::rest_wrkbuf_tmp_mesh, WorkFile::Tmcx, WorkBuffer::Mesh,
       "Mesh buffer"},
  };
  return buffers;
}

int unit(WorkFile f) { return state().io.file_units->work_unit(f); }

// Every record of the work file, from its start.
std::vector<std::vector<std::byte>> records(WorkFile f) {
  UnitTable& units = *state().io.units;
  // Reading starts at the first record wherever the last save or read stopped. The loop ends on
  // any status other than kIostatOk, so a short result can mean a read error as well as the end of
  // the file.
  units.rewind(unit(f));
  std::vector<std::vector<std::byte>> out;
  std::vector<std::byte> bytes;
  while (units.read_record(unit(f), bytes) == kIostatOk) out.push_back(bytes);
  return out;
}

// A model opened with its work files in a scratch folder.
class WorkBuffers : public testing::Test {
 protected:
  // gtest runs this once per test. A test that calls reset_state() loses the open model file and
  // has to call this again by hand if it needs work files.
  void SetUp() override {
    dir_.enter();
    store::file_fem_open("motor.I7", kModeNew, 1);
  }
  quelm::test::ScratchDir dir_;
};

// Changes of every kind that a restore has to take back, within the saved high-water marks.
void change_model(const test::SampleModel& m) {
  using namespace model;
  // The writes go straight to table slots, so m must describe the model now in the database.
  // Records added after a save are a separate case, tested further down.
  ModelDb& d = db();
  del_ele(m.elements[2]);
  d.nod_table.vp_re[static_cast<std::size_t>(m.nodes[5])] = 99.0f;
  d.wb_table.nturns[static_cast<std::size_t>(m.wb)] = 3.0f;
  d.mc_table.flag[1] = 0;
  d.cf_table.head[1] = 0;
  d.spare_table_b.word[1] = 5;
  // The radius lies outside the fingerprint: after a fast restore it is still 1.0 while the
  // fingerprints must match. A test that cares about it has to compare it separately.
  state().base.machine->fc_radius = 1.0f;
  state().model.teeth_feet->count = 0;
  state().model.templates->deform_range_radius = 0.0f;
  state().model.winding_branches->wn_table = {};
}

TEST_F(WorkBuffers, EachBufferGivesBackThePopulatedModelExactly) {
  for (const Buffer& b : snapshot_buffers()) {
    SCOPED_TRACE(b.name);
    reset_state();
    SetUp();
    const test::SampleModel m = build_sample_model();
    // Taken before the save, so the later comparison would also catch a save that alters the
    // model.
    const DbFingerprint before;
    b.save();
    EXPECT_EQ(state().io.model_file->saved(b.flag), 1);
    change_model(m);
    // Without this check, a fingerprint blind to the changes would let the comparisons after the
    // restores pass for nothing.
    ASSERT_FALSE(DbFingerprint() == before);
    EXPECT_EQ(b.restore(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == before);
    EXPECT_EQ(state().io.model_file->saved(b.flag), 1);
    // The fast buffer holds no radius, so the 1.0 from change_model stays. The other buffers bring
    // back the 0.0415 of the sample model.
    EXPECT_EQ(state().base.machine->fc_radius, b.flag == WorkBuffer::Temporary ? 1.0f : 0.0415f);
    // A snapshot can be restored again.
    change_model(m);
    EXPECT_EQ(b.restore(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == before);
    EXPECT_EQ(model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)], 12.5f);
  }
}

TEST_F(WorkBuffers, SnapshotBuffersCarryTheTeethFeetAndTheDeformationRadius) {
  // These are the temporary model, rotation and displacement buffers. The mesh buffer cannot take
  // part: it ends with the radius in record 35, while the temporary model buffer goes on with the
  // teeth-foot count, the keys and the deformation radius in records 36 to 38.
  for (const Buffer& b : {snapshot_buffers()[0], snapshot_buffers()[1], snapshot_buffers()[2]}) {
    SCOPED_TRACE(b.name);
    const test::SampleModel m = build_sample_model();
    b.save();
    change_model(m);
    ASSERT_EQ(b.restore(), store::kModelFileOk);
    const auto& feet = *state().model.teeth_feet;
    EXPECT_EQ(feet.count, 2);
    EXPECT_EQ(feet.keys[0], m.nodes[4]);
    EXPECT_EQ(feet.keys[1], m.nodes[8]);
    EXPECT_EQ(state().model.templates->deform_range_radius, 0.03f);
    // The fixture has already prepared the first round, so the reset stands at the end and
    // prepares the next one. Otherwise build_sample_model would run on a model that is already
    // filled.
    reset_state();
    SetUp();
  }
}

TEST_F(WorkBuffers, SlotsAddedAfterTheSaveAreGoneAfterTheRestore) {
  for (const Buffer& b : snapshot_buffers()) {
    SCOPED_TRACE(b.name);
    build_sample_model();
    const int nodes_hwm = model::db().nod_table.hwm;
    b.save();
    int added = 0;
    // The sample model has a freed node key, which may be handed out first and leave the
    // high-water mark where it was. Five additions bring the last key above the mark, and the
    // assertion below checks that.
    for (int i = 0; i < 5; ++i) added = model::test::add_node(1.0f, 1.0f);
    ASSERT_GT(added, nodes_hwm);
    ASSERT_EQ(b.restore(), store::kModelFileOk);
    EXPECT_EQ(model::db().nod_table.hwm, nodes_hwm);
    EXPECT_FALSE(model::db().nod_table.in_use(added));
    reset_state();
    SetUp();
  }
}

TEST_F(WorkBuffers, SaveSetsTheWriteFormAndRestoreTheReadForm) {
  FileDirTable& dirs = *state().io.file_dir_table;
  for (const Buffer& b : snapshot_buffers()) {
    SCOPED_TRACE(b.name);
    // Both forms start at 2, so a 1 found afterwards was set by the save or the restore and is not
    // left over from the previous round.
    dirs.model_file_form = 2;
    b.save();
    EXPECT_EQ(dirs.model_file_form, 1);
    dirs.model_input_form = 2;
    ASSERT_EQ(b.restore(), store::kModelFileOk);
    EXPECT_EQ(dirs.model_input_form, 1);
  }
}

TEST_F(WorkBuffers, RestoreWithoutASavedSnapshotChangesNothing) {
  build_sample_model();
  const DbFingerprint before;
  // Without a saved mark a restore still returns kModelFileOk, so the status does not tell a
  // caller whether anything came back. The form has to stay at 2, where a real restore sets it to
  // 1: the mark must be tested before anything is touched.
  state().io.file_dir_table->model_input_form = 2;
  testing::internal::CaptureStderr();
  for (const Buffer& b : snapshot_buffers()) EXPECT_EQ(b.restore(), store::kModelFileOk) << b.name;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(DbFingerprint() == before);
  EXPECT_EQ(state().io.file_dir_table->model_input_form, 2);
}

// A buffer marked as saved whose file holds no complete snapshot.
struct Damage {
  const char* name;
  // Runs after the save and changes only the file or its unit. The saved mark stays at 1, so the
  // restore goes on to read and has to notice the damage itself.
  std::function<void(const Buffer&)> apply;
  int status = store::kModelFileRefused;
};

TEST_F(WorkBuffers, AMissingEmptyOrDamagedBufferLeavesTheModelAndIsReported) {
  auto rewrite = [](int unit, const std::vector<std::vector<std::byte>>& recs) {
    UnitTable& units = *state().io.units;
    units.rewind(unit);
    for (const auto& r : recs) units.write_record(unit, r);
    // Cuts off what is left of the longer file. Without it old records could remain behind a
    // shorter list, and the cases with missing records would not test what they say.
    units.endfile(unit);
  };
  const std::vector<Damage> damages = {
      {"empty file", [&](const Buffer& b) { rewrite(unit(b.file), {}); }},
      {"no file open",
       [&](const Buffer& b) {
         std::string unused;
         file_close(state().io.file_units->work_unit(b.file), unused, 0, 2);
       }},
      {"cut after the node record",
       [&](const Buffer& b) {
         auto recs = records(b.file);
         // Records 0 to 3 stay, and the node table is record 3. A restore that copied records into
         // the model while reading would leave new nodes beside old elements, which come only in
         // record 6.
         recs.resize(4);
         rewrite(unit(b.file), recs);
       }},
      {"last record missing",
       [&](const Buffer& b) {
         auto recs = records(b.file);
         // The damage shows only after everything else has been read, and the model must still be
         // untouched at that point.
         recs.pop_back();
         rewrite(unit(b.file), recs);
       }},
      {"high-water mark beyond the capacity",
       [&](const Buffer& b) {
         auto recs = records(b.file);
         // Record 0 starts with triples of 32-bit words. Triple 3 begins at word (3 - 1) * 3 = 6,
         // so its third word is word 8, at byte 32.
         std::int32_t hwm = model::kMaxNodes + 1;
         std::memcpy(recs[0].data() + 8 * 4, &hwm, 4);  // triple 3, its third word
         rewrite(unit(b.file), recs);
       }},
      {"count beyond the capacity",
       [&](const Buffer& b) {
         auto recs = records(b.file);
         // Triple 6 begins at word (6 - 1) * 3 = 15, at byte 60. An excessive count is told apart
         // from a damaged file: buffers without a copy in memory return kModelFileTooLarge and
         // leave the word "refused" out of the message.
         std::int32_t count = model::kMaxElements + 1;
         std::memcpy(recs[0].data() + 15 * 4, &count, 4);  // triple 6, its count
         rewrite(unit(b.file), recs);
       },
       store::kModelFileTooLarge},
      {"node record shorter than its count",
       [&](const Buffer& b) {
         auto recs = records(b.file);
         // A node slot takes 42 bytes, so exactly one slot goes and the length is still a whole
         // number of slots. Only the comparison with the mark in record 0 can reveal it.
         recs[3].resize(recs[3].size() - 42);
         rewrite(unit(b.file), recs);
       }},
  };
  for (const Buffer& b : snapshot_buffers()) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(b.name) + ": " + damage.name);
      reset_state();
      SetUp();
      build_sample_model();
      b.save();
      const DbFingerprint saved;
      damage.apply(b);
      // The extra node makes the model differ from the snapshot and so separates the two outcomes:
      // a refused restore must leave this model, held in before, while the copy in memory must
      // bring back the older one, held in saved.
      model::test::add_node(2.0f, 2.0f);
      const DbFingerprint before;
      testing::internal::CaptureStderr();
      if (b.kept_in_memory) {
        // The file is refused, the snapshot comes back all the same from its copy in memory.
        EXPECT_EQ(b.restore(), store::kModelFileOk);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_THAT(said, testing::StartsWith(std::string(b.report) + " refused: "));
        EXPECT_THAT(said, testing::HasSubstr("; the model is put back from its copy in memory"));
        EXPECT_TRUE(DbFingerprint() == saved);
        continue;
      }
      EXPECT_EQ(b.restore(), damage.status);
      EXPECT_THAT(testing::internal::GetCapturedStderr(),
                  testing::StartsWith(std::string(b.report) +
                                      (damage.status == store::kModelFileRefused ? " refused: " : ": ")));
      EXPECT_TRUE(DbFingerprint() == before);
    }
  }
}

TEST_F(WorkBuffers, ATeethFootCountBeyondTheListIsRefused) {
  build_sample_model();
  store::save_wrkbuf_tmp_new();
  auto recs = records(WorkFile::Tmc);
  ASSERT_EQ(recs.size(), 39u);
  // The key record is stretched to 201 * 4 = 804 bytes to match the count. The lengths agree, so
  // the refusal has to come from the limit of the list itself.
  std::int32_t count = 201;
  std::memcpy(recs[36].data(), &count, 4);
  recs[37].resize(201 * 4);
  UnitTable& units = *state().io.units;
  units.rewind(unit(WorkFile::Tmc));
  for (const auto& r : recs) units.write_record(unit(WorkFile::Tmc), r);
  testing::internal::CaptureStderr();
  EXPECT_EQ(store::rest_wrkbuf_tmp_new(), store::kModelFileRefused);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::StartsWith("Temporary model buffer refused: "));
}

TEST_F(WorkBuffers, ReopeningTheWorkFilesClearsTheSavedFlags) {
  build_sample_model();
  for (const Buffer& b : snapshot_buffers()) b.save();
  store::file_fem_open("other.I7", kModeNew, 1);
  const DbFingerprint before;
  // The fast buffer is in this loop too, so its copy in memory must not come back after the
  // reopening either.
  for (const Buffer& b : snapshot_buffers()) {
    EXPECT_EQ(state().io.model_file->saved(b.flag), 0) << b.name;
    EXPECT_EQ(b.restore(), store::kModelFileOk);
  }
  EXPECT_TRUE(DbFingerprint() == before);
}

// A model built by a script or the menus and never saved has no work files: each buffer keeps
// its snapshot in memory, says nothing, and its restore gives the model back as it was saved,
// as often as it is asked for. Opening a model file drops the snapshot
// with its mark.
TEST_F(WorkBuffers, WithoutAModelFileEachBufferKeepsItsSnapshotInMemory) {
  // The extra row goes into a copy of the shared list. It uses the same work file and mark as the
  // fast buffer; the reset at the top of each round keeps the two apart.
  std::vector<Buffer> buffers = snapshot_buffers();
  buffers.push_back({"temporary", store::save_wrkbuf_tmp, store::rest_wrkbuf_tmp, WorkFile::Tmp,
                     WorkBuffer::Temporary, "Work buffer"});
  for (const Buffer& b : buffers) {
    SCOPED_TRACE(b.name);
    reset_state();  // no model file, so no work file
    ASSERT_EQ(unit(b.file), 0);
    const test::SampleModel m = build_sample_model();
    const DbFingerprint saved;
    testing::internal::CaptureStderr();
    EXPECT_EQ(b.save(), store::kModelFileOk);
    EXPECT_EQ(state().io.model_file->saved(b.flag), 1);
    for (int round = 0; round < 2; ++round) {
      change_model(m);
      ASSERT_FALSE(DbFingerprint() == saved);
      EXPECT_EQ(b.restore(), store::kModelFileOk);
      EXPECT_TRUE(DbFingerprint() == saved);
      EXPECT_EQ(model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)], 12.5f);
    }
    // Having no file is a normal state and gives no message, unlike a file that was written and
    // then lost, which the fast restore reports as refused.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    store::file_fem_open("motor.I7", kModeNew, 1);
    EXPECT_EQ(state().io.model_file->saved(b.flag), 0);
    // The model is changed once more, so a snapshot that outlived the opening of the file would
    // show as a difference.
    change_model(m);
    const DbFingerprint changed;
    EXPECT_EQ(b.restore(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == changed);
  }
}

TEST_F(WorkBuffers, TheRecordsOfAnEmptyModelHaveTheirFixedLengths) {
  store::init_counters();  // a new model
  store::save_wrkbuf_tmp_new();
  auto recs = records(WorkFile::Tmc);
  ASSERT_EQ(recs.size(), 39u);
  // 276 bytes are 69 words of four bytes, which divide into 23 triples.
  EXPECT_EQ(recs[0].size(), 276u);
  EXPECT_EQ(recs[22].size(), 48u);  // free-stack tops
  EXPECT_EQ(recs[35].size(), 4u);   // fc_radius
  EXPECT_EQ(recs[36].size(), 4u);   // teeth-foot count
  EXPECT_EQ(recs[37].size(), 0u);   // no keys
  EXPECT_EQ(recs[38].size(), 4u);   // deform_range_radius
  // The reset model keeps one slot of spare_table_b and one curve-file list.
  for (std::size_t i = 1; i <= 34; ++i) {
    // Record 22 has a fixed length and was checked above. The other table records run to a
    // high-water mark, so an empty table gives length zero. Its record is still written, which
    // keeps the record numbers the same for full and empty models.
    if (i == 22) continue;
    const std::size_t expected = i == 17 ? 88 : i == 20 ? 10 : 0;
    EXPECT_EQ(recs[i].size(), expected) << "table record " << i;
  }
}

TEST_F(WorkBuffers, TableRecordsRunToTheHighWaterMarkAndWindingsKeepTheirTurnsUnrounded) {
  const test::SampleModel m = build_sample_model();
  const model::ModelDb& d = model::db();
  store::save_wrkbuf_tmp_new();
  auto recs = records(WorkFile::Tmc);
  ASSERT_EQ(recs.size(), 39u);
  // The factor is the size of one slot in the file. The length follows the high-water mark and not
  // the count, so deleted slots below the mark are written too.
  EXPECT_EQ(recs[3].size(), static_cast<std::size_t>(d.nod_table.hwm) * 42);
  EXPECT_EQ(recs[6].size(), static_cast<std::size_t>(d.ele_table.hwm) * 28);
  EXPECT_EQ(recs[8].size(), static_cast<std::size_t>(d.se_table.hwm) * 46);
  EXPECT_EQ(recs[13].size(), static_cast<std::size_t>(d.wb_table.hwm) * 48);
  EXPECT_EQ(recs[37].size(), 8u);
  // The fifth field of the winding slot: the turns as a 32-bit float.
  float turns = 0.0f;
  // Keys start at 1 and the record has no slot 0: winding 1 has its turns at byte 12, winding 2 at
  // 48 + 12 = 60.
  std::memcpy(&turns, recs[13].data() + (m.wb - 1) * 48 + 12, 4);
  EXPECT_EQ(turns, 12.5f);
  // The node stack holds the deleted node's key.
  ASSERT_EQ(recs[25].size(), 4u);
}

TEST_F(WorkBuffers, SavingTwiceLeavesOnlyTheSecondSnapshot) {
  build_sample_model();
  store::save_wrkbuf_tmp_new();
  model::test::add_node(3.0f, 3.0f);
  // This save must start again at the front of the file; if it appended, 2 * 39 = 78 records would
  // be found.
  store::save_wrkbuf_tmp_new();
  const auto recs = records(WorkFile::Tmc);
  EXPECT_EQ(recs.size(), 39u);
  EXPECT_EQ(recs[3].size(), static_cast<std::size_t>(model::db().nod_table.hwm) * 42);
}

TEST_F(WorkBuffers, TheFastBufferReadsItsLeadingRecordsOfALongerFile) {
  build_sample_model();
  const DbFingerprint before;
  store::save_wrkbuf_fast();
  RecordWriter extra;
  extra.i4(1).i4(2);
  // The save leaves the unit behind its last record, so this write extends the file. The restore
  // must stop after its own records and not take the extra one for damage.
  state().io.units->write_record(unit(WorkFile::Tmp), extra.bytes());
  model::test::add_node(3.0f, 3.0f);
  ASSERT_EQ(store::rest_wrkbuf_fast(), store::kModelFileOk);
  EXPECT_TRUE(DbFingerprint() == before);
}

// A fast snapshot whose file is lost or cut short after the save (the scratch folder cleaned
// from outside, a disk that fails) comes back from the copy the save kept in memory, as often
// as it is asked for; the message says that the file was refused.
TEST_F(WorkBuffers, AFastSnapshotWhoseFileIsLostComesBackFromMemory) {
  const struct {
    const char* name;
    std::function<void(const std::string& file)> lose;
  } cases[] = {
      {"file removed", [](const std::string& file) { std::filesystem::remove(file); }},
      {"file cut short", [](const std::string& file) { std::filesystem::resize_file(file, 100); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    const test::SampleModel m = build_sample_model();
    const DbFingerprint saved;
    ASSERT_EQ(store::save_wrkbuf_fast(), store::kModelFileOk);
    state().io.units->rewind(unit(WorkFile::Tmp));  // what the save wrote is on disk
    // The unit still counts as open while its file is removed or shortened. Where a removed file
    // stays readable through an open handle, the refusal below also shows that the restore does
    // not depend on such a handle.
    c.lose(state().io.units->name_of(unit(WorkFile::Tmp)));
    for (int round = 0; round < 2; ++round) {
      change_model(m);
      testing::internal::CaptureStderr();
      EXPECT_EQ(store::rest_wrkbuf_fast(), store::kModelFileOk);
      EXPECT_THAT(testing::internal::GetCapturedStderr(),
                  testing::StartsWith("Fast buffer refused: "));
      EXPECT_TRUE(DbFingerprint() == saved);
      EXPECT_EQ(model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)], 12.5f);
    }
    EXPECT_EQ(state().io.model_file->saved(WorkBuffer::Temporary), 1);
  }
}

// The copy in memory is that of the last fast save only: once the temporary buffer has written
// the shared file, a restore whose file fails gives no older fast snapshot back but is refused,
// and the model stays as it is.
TEST_F(WorkBuffers, AfterATemporarySaveNoOlderFastSnapshotComesBackFromMemory) {
  const test::SampleModel m = build_sample_model();
  ASSERT_EQ(store::save_wrkbuf_fast(), store::kModelFileOk);
  // The node makes the temporary snapshot differ from the older fast one. Handing back the fast
  // copy now would silently lose it, so the restore has to refuse.
  model::test::add_node(3.0f, 3.0f);
  ASSERT_EQ(store::save_wrkbuf_tmp(), store::kModelFileOk);
  change_model(m);
  const DbFingerprint changed;
  std::filesystem::remove(state().io.units->name_of(unit(WorkFile::Tmp)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(store::rest_wrkbuf_fast(), store::kModelFileRefused);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("Fast buffer refused: "));
  EXPECT_TRUE(DbFingerprint() == changed);
}

TEST_F(WorkBuffers, TheMeshBufferHoldsTheWholeDatabaseAndTheRadius) {
  build_sample_model();
  store::save_wrkbuf_tmp_mesh();
  const auto recs = records(WorkFile::Tmcx);
  // Records 0 to 34 hold the database and record 35 the radius. Windings and stack tops sit at the
  // same record numbers as in the temporary model buffer.
  ASSERT_EQ(recs.size(), 36u);
  EXPECT_EQ(recs[13].size(), static_cast<std::size_t>(model::db().wb_table.hwm) * 48);
  EXPECT_EQ(recs[22].size(), 48u);  // the twelve stack tops
  float radius = 0.0f;
  ASSERT_EQ(recs[35].size(), 4u);
  std::memcpy(&radius, recs[35].data(), 4);
  EXPECT_EQ(radius, 0.0415f);
}

TEST_F(WorkBuffers, TheMeshBufferBringsBackWindingsAndCurvesWithTheirCounts) {
  const test::SampleModel m = build_sample_model();
  store::save_wrkbuf_tmp_mesh();
  int wb = m.wb;
  // The deletions and the checks go through the model's own routines, so the counts are tested
  // along with the slots: bringing back only the slots would give a wrong number of windings or
  // curves.
  model::del_wb(wb);
  int mc = 1;
  model::del_mc(mc);
  ASSERT_EQ(store::rest_wrkbuf_tmp_mesh(), store::kModelFileOk);
  model::WbFields f;
  int key = m.wb;
  model::read_wb(2, key, f);
  EXPECT_EQ(f.nturns, 12.5f);
  EXPECT_EQ(model::get_numwb(), 1);
  std::vector<std::int32_t> keys;
  EXPECT_EQ(model::get_mc_keys(keys), 1);
}

// ---- Material buffer ------------------------------------------------------------------------

class MaterialBuffer : public WorkBuffers {
 protected:
  static void set_mag(int key, float a, float b) {
    model::db().ele_table.mag_1[static_cast<std::size_t>(key)] = a;
    model::db().ele_table.mag_2[static_cast<std::size_t>(key)] = b;
  }
  static std::pair<float, float> mag(int key) {
    return {model::db().ele_table.mag_1[static_cast<std::size_t>(key)],
            model::db().ele_table.mag_2[static_cast<std::size_t>(key)]};
  }
};

TEST_F(MaterialBuffer, GivesEveryElementItsSavedMagnetisation) {
  const test::SampleModel m = build_sample_model();
  // A nonsense start value shows that the save sets n itself, to the high-water mark.
  int n = -5;
  store::save_wrkbuf_mat(n);
  EXPECT_EQ(n, model::db().ele_table.hwm);
  const auto first = mag(m.elements[0]);
  const float reluc = model::db().ele_table.reluc_1[static_cast<std::size_t>(m.elements[0])];
  set_mag(m.elements[0], 0.0f, 0.0f);
  set_mag(m.elements[3], 7.0f, 8.0f);
  model::db().ele_table.reluc_1[static_cast<std::size_t>(m.elements[0])] = 5.0f;
  ASSERT_EQ(store::rest_wrkbuf_mat(n), store::kModelFileOk);
  EXPECT_EQ(mag(m.elements[0]), first);
  EXPECT_EQ(mag(m.elements[3]), std::make_pair(0.0f, 0.0f));
  // Guards the next check: with a sample value of 5.0 nobody could see whether the restore had
  // written reluc_1. The buffer gives back mag_1 and mag_2 only, so the 5.0 must stay.
  EXPECT_NE(reluc, 5.0f);
  EXPECT_EQ(model::db().ele_table.reluc_1[static_cast<std::size_t>(m.elements[0])], 5.0f);
}

// The program installs these routines as the runs' way to the buffer.
TEST_F(MaterialBuffer, TheRunsReachItThroughTheLossState) {
  const test::SampleModel m = build_sample_model();
  const calc::MaterialBufferService& b = calc::loss_state().material_buffer;
  ASSERT_TRUE(b.save && b.restore);
  int n = 0;
  ASSERT_EQ(b.save(n), store::kModelFileOk);
  EXPECT_EQ(n, model::db().ele_table.hwm);
  const auto first = mag(m.elements[0]);
  // The test overwrites the pair with zeros, so a sample element without magnetisation would make
  // the last comparison pass for nothing.
  ASSERT_NE(first, std::make_pair(0.0f, 0.0f));
  set_mag(m.elements[0], 0.0f, 0.0f);
  ASSERT_EQ(b.restore(n), store::kModelFileOk);
  EXPECT_EQ(mag(m.elements[0]), first);
}

TEST_F(MaterialBuffer, ValuesAreInterleavedPerElementAndASmallerCountReadsOnlyThoseKeys) {
  for (int i = 0; i < 3; ++i) {
    int key = 0;
    // Keys 1, 2 and 3 get the pairs (10, 11), (20, 21) and (30, 31). They make one record of 6
    // floats, 24 bytes, in which the pair of element k starts at byte (k - 1) * 8.
    model::nxt_ekey(key);
    model::writ_ele(key, 1, 0, 1.0f, 1.0f, static_cast<float>(10 * (i + 1)),
                    static_cast<float>(10 * (i + 1) + 1));
  }
  int n = 0;
  store::save_wrkbuf_mat(n);
  ASSERT_EQ(n, 3);
  const auto recs = records(WorkFile::Mat);
  ASSERT_EQ(recs.size(), 1u);
  std::vector<float> values(6);
  ASSERT_EQ(recs[0].size(), 24u);
  std::memcpy(values.data(), recs[0].data(), 24);
  EXPECT_EQ(values, (std::vector<float>{10, 11, 20, 21, 30, 31}));
  set_mag(1, 0, 0);
  set_mag(3, 0, 0);
  // A count of 2 uses only the first two pairs: element 1 gets its values back and element 3 keeps
  // its zeros. A record longer than asked for is no error.
  ASSERT_EQ(store::rest_wrkbuf_mat(2), store::kModelFileOk);
  EXPECT_EQ(mag(1), std::make_pair(10.0f, 11.0f));
  EXPECT_EQ(mag(3), std::make_pair(0.0f, 0.0f));
}

TEST_F(MaterialBuffer, ElementsAboveTheCountAreCoveredWhileKeysWaitOnTheStack) {
  for (int i = 0; i < 4; ++i) {
    int key = 0;
    model::nxt_ekey(key);
    model::writ_ele(key, 1, 0, 1.0f, 1.0f, 1.0f, 2.0f);
  }
  // The count drops to 3 while the last element keeps key 4. A save that went by the count would
  // stop at key 3 and miss it.
  model::del_ele(2);
  ASSERT_EQ(model::get_numel(), 3);
  int n = 0;
  store::save_wrkbuf_mat(n);
  set_mag(4, 0, 0);
  ASSERT_EQ(store::rest_wrkbuf_mat(n), store::kModelFileOk);
  EXPECT_EQ(mag(4), std::make_pair(1.0f, 2.0f));
}

TEST_F(MaterialBuffer, AnEmptyModelWritesAnEmptyRecord) {
  int n = 9;
  store::save_wrkbuf_mat(n);
  EXPECT_EQ(n, 0);
  const auto recs = records(WorkFile::Mat);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_TRUE(recs[0].empty());
  EXPECT_EQ(store::rest_wrkbuf_mat(0), store::kModelFileOk);
}

// Without a model file (no work file) the record is kept in memory: the demagnetisation of one
// rotor position is carried to the next as with the file.
TEST_F(MaterialBuffer, WithoutItsFileTheRecordIsKeptInMemory) {
  build_sample_model();
  std::string unused;
  file_close(state().io.file_units->work_unit(WorkFile::Mat), unused, 0, 2);
  set_mag(1, 3.0f, 4.0f);
  int n = 17;
  ASSERT_EQ(store::save_wrkbuf_mat(n), store::kModelFileOk);
  EXPECT_EQ(n, model::db().ele_table.hwm);
  set_mag(1, 0.0f, 0.0f);
  EXPECT_EQ(store::rest_wrkbuf_mat(n), store::kModelFileOk);
  EXPECT_EQ(mag(1), std::make_pair(3.0f, 4.0f));
}

TEST_F(MaterialBuffer, AReadBeyondTheSavedElementsIsRefusedAndReported) {
  build_sample_model();
  int n = 0;
  store::save_wrkbuf_mat(n);
  // Set after the save, so a restore that copied values before noticing the shortage would
  // overwrite them. The refusal has to come before the first write to the model.
  set_mag(1, 3.0f, 4.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(store::rest_wrkbuf_mat(n + 1), store::kModelFileRefused);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "Material buffer refused: it holds fewer than " + std::to_string(n + 1) + " elements\n");
  EXPECT_EQ(mag(1), std::make_pair(3.0f, 4.0f));
}

}  // namespace
}  // namespace work_buffers_test
}  // namespace quelm::io
