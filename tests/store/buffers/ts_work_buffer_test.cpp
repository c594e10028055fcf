// The time-stepping buffer: the model with its groups, circuit data and node words given back
// exactly, from its work file or from memory without a model file, a buffer that holds no
// snapshot refused with the model left, and the model a run keeps in memory.
#include "store/buffers/ts_work_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "support/buffer_fixture.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/db_groups.h"
#include "model/db/model_db.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "store/modelfile/model_save.h"
#include "support/test_support.h"

namespace quelm::io {
namespace ts_work_buffer_test {
namespace {

using test::build_sample_model;
using test::DbFingerprint;

// The time-stepping data beside the database, as one comparable text.
std::string ts_words(int wb) {
  const model::ModelDb& d = model::db();
  const auto W = static_cast<std::size_t>(wb);
  std::string t = std::to_string(d.wb_table.group[W]) + " " +
                  std::to_string(d.wb_table.ext_src_words[W][1]) + " " +
                  std::to_string(d.wb_table.cage_count[W]);
  for (float v : d.wb_table.cage_values[W]) t += " " + std::to_string(v);
  for (int n = 1; n <= d.nod_table.hwm; ++n) t += " " + std::to_string(d.nod_table.eq_word2[static_cast<std::size_t>(n)]);
  t += " g" + std::to_string(d.grp_table.count) + "/" + std::to_string(d.grp_table.hwm);
  return t;
}

void set_ts_words(int wb, int shift) {
  model::ModelDb& d = model::db();
  const auto W = static_cast<std::size_t>(wb);
  d.wb_table.ext_src_words[W][1] = static_cast<std::int16_t>(3 + shift);
  d.wb_table.cage_count[W] = static_cast<std::int16_t>(1 + shift);
  d.wb_table.cage_values[W] = {0.5f + shift, 1e-6f, 0.25f, 2e-6f};
  for (int n = 1; n <= d.nod_table.hwm; ++n)
    d.nod_table.eq_word2[static_cast<std::size_t>(n)] = n * 7 + shift;
}

void change(const test::SampleModel& m) {
  model::ModelDb& d = model::db();
  d.nod_table.vp_re[static_cast<std::size_t>(m.nodes[5])] = 99.0f;
  d.wb_table.nturns[static_cast<std::size_t>(m.wb)] = 3.0f;
  set_ts_words(m.wb, 5);
  model::del_grp(1);
}

// The records of the "stp" file, and the file rewritten with the given records.
std::vector<std::vector<std::byte>> stp_records() {
  UnitTable& units = *state().io.units;
  const int unit = state().io.file_units->work_unit(WorkFile::Stp);
  units.rewind(unit);
  std::vector<std::vector<std::byte>> recs;
  std::vector<std::byte> r;
  while (units.read_record(unit, r) == kIostatOk) recs.push_back(r);
  return recs;
}

void write_stp_records(const std::vector<std::vector<std::byte>>& recs) {
  UnitTable& units = *state().io.units;
  const int unit = state().io.file_units->work_unit(WorkFile::Stp);
  units.rewind(unit);
  for (const auto& rec : recs) units.write_record(unit, rec);
  units.endfile(unit);
}

struct Place {
  const char* name;
  bool model_file;
};

TEST(TsWorkBuffer, GivesBackTheModelExactlyFromTheFileOrFromMemory) {
  for (const Place& p : {Place{"work file", true}, Place{"memory", false}}) {
    SCOPED_TRACE(p.name);
    reset_state();
    quelm::test::ScratchDir dir;
    dir.enter();
    if (p.model_file) store::file_fem_open("motor.I7", kModeNew, 1);
    const test::SampleModel m = build_sample_model();
    set_ts_words(m.wb, 0);
    const DbFingerprint before;
    const std::string words = ts_words(m.wb);
    // Flag 0: nothing is read, nothing changes.
    change(m);
    const DbFingerprint changed;
    EXPECT_EQ(store::rest_wrkbuf_ts(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == changed);
    reset_state();
    if (p.model_file) store::file_fem_open("motor.I7", kModeNew, 1);
    build_sample_model();
    set_ts_words(m.wb, 0);
    ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
    EXPECT_EQ(store::ts_buffer_saved(), true);
    // Restoring twice is restoring once.
    for (int k = 0; k < 2; ++k) {
      change(m);
      ASSERT_EQ(store::rest_wrkbuf_ts(), store::kModelFileOk);
      EXPECT_TRUE(DbFingerprint() == before);
      EXPECT_EQ(ts_words(m.wb), words);
      EXPECT_EQ(model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)], 12.5f);
    }
  }
}

TEST(TsWorkBuffer, ALaterProgramRunOfTheModelContinuesFromTheFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  store::file_fem_open("motor.I7", kModeNew, 1);
  const test::SampleModel m = build_sample_model();
  set_ts_words(m.wb, 0);
  const DbFingerprint before;
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  // The next program run opens the model again: the "stp" file is kept and found.
  reset_state();
  store::file_fem_open("motor.I7", kModeNew, 1);
  EXPECT_EQ(state().io.model_file->saved(WorkBuffer::TimeStepping), 1);
  ASSERT_EQ(store::rest_wrkbuf_ts(), store::kModelFileOk);
  EXPECT_TRUE(DbFingerprint() == before);
}

TEST(TsWorkBuffer, AnEmptyShortOrForeignBufferIsRefusedAndTheModelStays) {
  struct Damage {
    const char* name;
    int keep_records;  // records kept; -1 a foreign first record
  };
  for (const Damage& dm : {Damage{"empty", 0}, Damage{"short", 5}, Damage{"foreign", -1}}) {
    SCOPED_TRACE(dm.name);
    reset_state();
    quelm::test::ScratchDir dir;
    dir.enter();
    store::file_fem_open("motor.I7", kModeNew, 1);
    build_sample_model();
    ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
    std::vector<std::vector<std::byte>> recs = stp_records();
    if (dm.keep_records >= 0) recs.resize(static_cast<std::size_t>(dm.keep_records));
    else recs = {std::vector<std::byte>(12, std::byte{0x41})};
    write_stp_records(recs);
    model::test::add_node(2.0f, 2.0f);
    const DbFingerprint before;
    testing::internal::CaptureStderr();
    EXPECT_NE(store::rest_wrkbuf_ts(), store::kModelFileOk);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(DbFingerprint() == before);
  }
}

// The "stp" file: the header with the four group words at its end, the winding record of
// 60 bytes per slot after the twelve geometry and mesh records, the groups and the group of
// every winding after it, the node words last; a file that ends before the node words gives
// the model back with the node words as they are.
TEST(TsWorkBuffer, TheFileHoldsItsThirtyEightRecordsAndMayEndBeforeTheNodeWords) {
  struct Case {
    const char* name;
    std::size_t keep_records;
    bool node_words_back;
  };
  for (const Case& c : {Case{"whole", 38, true}, Case{"without node words", 37, false}}) {
    SCOPED_TRACE(c.name);
    reset_state();
    quelm::test::ScratchDir dir;
    dir.enter();
    store::file_fem_open("motor.I7", kModeNew, 1);
    const test::SampleModel m = build_sample_model();
    set_ts_words(m.wb, 0);
    const DbFingerprint before;
    const std::string words = ts_words(m.wb);
    ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);

    std::vector<std::vector<std::byte>> recs = stp_records();
    const model::ModelDb& d = model::db();
    const auto windings = static_cast<std::size_t>(d.wb_table.hwm);
    ASSERT_EQ(recs.size(), 38u);
    EXPECT_EQ(recs[0].size(), 73u * 4u);
    std::int32_t group_hwm = 0;
    std::memcpy(&group_hwm, recs[0].data() + 70 * 4, 4);
    EXPECT_EQ(group_hwm, d.grp_table.hwm);
    EXPECT_EQ(recs[13].size(), 60u * windings);
    EXPECT_EQ(recs[14].size(), 12u * static_cast<std::size_t>(d.grp_table.hwm));
    EXPECT_EQ(recs[15].size(), 2u * windings);
    EXPECT_EQ(recs[37].size(), 4u * static_cast<std::size_t>(d.nod_table.hwm));

    recs.resize(c.keep_records);
    write_stp_records(recs);
    change(m);
    ASSERT_EQ(store::rest_wrkbuf_ts(), store::kModelFileOk);
    EXPECT_TRUE(DbFingerprint() == before);
    const model::ModelDb& back = model::db();  // the restore puts a new database in place
    EXPECT_EQ(back.wb_table.nturns[static_cast<std::size_t>(m.wb)], 12.5f);
    // The node words of the save, or those of the change when the file holds none.
    const int shift = c.node_words_back ? 0 : 5;
    for (int n = 1; n <= back.nod_table.hwm; ++n)
      EXPECT_EQ(back.nod_table.eq_word2[static_cast<std::size_t>(n)], n * 7 + shift) << "node " << n;
    if (c.node_words_back) {
      EXPECT_EQ(ts_words(m.wb), words);
    }
  }
}

TEST(TsWorkBuffer, TheKeptModelComesBackAndEvaluationsSeeTheBuffer) {
  const test::SampleModel m = build_sample_model();
  const DbFingerprint before;
  store::ts_keep_model();
  change(m);
  store::ts_put_back_model();
  EXPECT_TRUE(DbFingerprint() == before);
  // A transient model is evaluated in the buffer's state and put back after.
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  change(m);
  const DbFingerprint changed;
  control().problem_type = kProblemTransient;
  {
    const store::TsBufferView view;
    EXPECT_TRUE(DbFingerprint() == before);
  }
  EXPECT_TRUE(DbFingerprint() == changed);
  // While a stepwise run is open the model is its state.
  control().ctrl_word_block.set_integer(kWordTsStepwiseOpen, 1);
  {
    const store::TsBufferView view;
    EXPECT_TRUE(DbFingerprint() == changed);
  }
}


// What the queries read of the model, in a few words that the roads below change.
std::string probe(const test::SampleModel& m) {
  const model::ModelDb& d = model::db();
  const auto n = static_cast<std::size_t>(m.nodes[5]);
  return std::to_string(d.nod_table.vp_re[n]) + " " +
         std::to_string(d.wb_table.nturns[static_cast<std::size_t>(m.wb)]) + " " +
         std::to_string(d.nod_table.x[n]) + " " + std::to_string(d.nod_table.hwm) + " " +
         std::to_string(d.db_counters[model::NUMND]) + " " + std::to_string(d.grp_table.count);
}

template <class View>
std::string read_in(const test::SampleModel& m) {
  const View view;
  return probe(m);
}

std::uint64_t loads() { return state().store.ts_buffer->read_loads; }

// The queries of a transient model load the buffer once and read that state until the buffer
// changes; on each road they read what a fresh load of the buffer (the plots' view) gives, and
// the model in memory stays as it is.
TEST(TsWorkBuffer, QueriesLoadTheBufferOnceAndReadItUntilItChanges) {
  reset_state();
  quelm::test::ScratchDir dir;
  dir.enter();
  store::file_fem_open("motor.I7", kModeNew, 1);
  const test::SampleModel m = build_sample_model();
  control().problem_type = kProblemTransient;
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);  // the state a run left
  const std::string run = probe(m);
  change(m);  // the model as the run found it
  const std::string model = probe(m);
  ASSERT_NE(model, run);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_in<store::TsStateRead>(m), run);
  EXPECT_EQ(loads(), 1u);
  EXPECT_EQ(probe(m), model);

  // A load puts a database of its own in place: the model is always model::db().
  const auto n = static_cast<std::size_t>(m.nodes[5]);
  std::string name = "motor.I7";
  int open = 1;
  struct Road {
    const char* name;
    std::function<void()> go;
    bool loads;  // the next query loads the buffer again
  };
  const Road roads[] = {
      {"a new run",
       [&] {
         model::db().nod_table.vp_re[n] = 5.0f;
         ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
         model::db().nod_table.vp_re[n] = 99.0f;
       },
       true},
      // The buffer holds all that a query reads: an edit of the model in memory, its mesh
      // included, changes nothing of it.
      {"an edit of the model", [&] { model::db().wb_table.nturns[static_cast<std::size_t>(m.wb)] = 8.0f; },
       false},
      {"a mesh change", [&] { model::db().nod_table.x[n] = 0.75f; model::test::add_node(0.7f, 0.1f); },
       false},
      {"another model opened, without a run",
       [&] {
         ASSERT_EQ(store::file_fem_save(name, open, store::kSaveDiscard), store::kModelFileOk);
         store::file_fem_open("other.I7", kModeNew, 1);
       },
       false},
      {"its own run", [&] { ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk); }, true},
      {"the first model opened again",
       [&] {
         name = "other.I7";
         ASSERT_EQ(store::file_fem_save(name, open, store::kSaveDiscard), store::kModelFileOk);
         store::file_fem_open("motor.I7", kModeOld, 1);
       },
       true},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    r.go();
    const std::string in_memory = probe(m);
    const std::string fresh = read_in<store::TsBufferView>(m);
    const std::uint64_t before = loads();
    EXPECT_EQ(read_in<store::TsStateRead>(m), fresh);
    EXPECT_EQ(read_in<store::TsStateRead>(m), fresh);
    EXPECT_EQ(loads() - before, r.loads ? 1u : 0u);
    EXPECT_EQ(probe(m), in_memory);
  }
  EXPECT_NE(read_in<store::TsStateRead>(m).find("5.000000 "), std::string::npos);

  // Without the buffer's state to read (another problem, a stepwise run open) and inside a
  // view that put it in place already, a query reads the model in memory as it is.
  const std::uint64_t before = loads();
  const std::string in_memory = probe(m);
  control().problem_type = kProblemMagnetostatic;
  EXPECT_EQ(read_in<store::TsStateRead>(m), in_memory);
  control().problem_type = kProblemTransient;
  control().ctrl_word_block.set_integer(kWordTsStepwiseOpen, 1);
  EXPECT_EQ(read_in<store::TsStateRead>(m), in_memory);
  control().ctrl_word_block.set_integer(kWordTsStepwiseOpen, 0);
  {
    const store::TsBufferView plots;
    model::db().nod_table.vp_re[n] = -1.0f;  // the view's state, gone with it
    EXPECT_EQ(read_in<store::TsStateRead>(m), probe(m));
  }
  EXPECT_EQ(loads(), before);

  // The table cursors are the model's: a query starts from them and leaves them moved.
  model::db().ele_table.cursor = 2;
  {
    const store::TsStateRead query;
    EXPECT_EQ(model::db().ele_table.cursor, 2);
    model::db().ele_table.cursor = 4;
  }
  EXPECT_EQ(model::db().ele_table.cursor, 4);
}

}  // namespace
}  // namespace ts_work_buffer_test
}  // namespace quelm::io
