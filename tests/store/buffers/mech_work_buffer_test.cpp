// The mechanical work buffer (kept in memory, with or without a model file) and the in-memory
// copy of the user's model that the mechanical calculations and queries put back.
#include "store/buffers/mech_work_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "support/buffer_fixture.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "store/buffers/model_keep.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::io {
namespace mech_work_buffer_test {
namespace {

using test::build_sample_model;
using test::DbFingerprint;

// The records of the buffer, framed as in a binary file.
int record_count(const std::string& bytes) {
  int n = 0;
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + pos, 4);
    pos += 8 + length;
    ++n;
  }
  return pos == bytes.size() ? n : -1;
}

// Mechanical data beside the sample model: attributes of both superelements, equation numbers,
// the loads, the thermal material values and a press-fit node list.
void add_mechanics(const test::SampleModel& m) {
  model::ModelDb& d = model::db();
  for (int se : {m.se, m.se2}) {
    const auto k = static_cast<std::size_t>(se);
    d.se_table.e_modul[k] = 2.1e11f * static_cast<float>(se);
    d.se_table.poisson[k] = 0.3f;
    d.se_table.spec_weight[k] = 7850.0f;
    d.se_table.expansion[k] = 1.2e-5f;
    d.se_table.temperature[k] = 80.0f + static_cast<float>(se);
  }
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    d.nod_table.eq_word2[static_cast<std::size_t>(k)] = 2 * k;
    d.nod_table.sol_2[static_cast<std::size_t>(k)] = -0.25f * static_cast<float>(k);
  }
  model::ThermMaterialTable& therm = *state().model.therm_materials;
  therm.thexp = {1.1e-5f, 1.2e-5f, 1.3e-5f, 1.4e-5f};
  therm.temperature = {20.0f, 21.0f, 22.0f, 23.0f};
  model::MechNodeLists& joints = *state().model.mech_nodes;
  joints.total = 1;
  joints.counts[0] = 2;
  joints.list(0)[0] = m.nodes[0];
  joints.list(0)[1] = m.nodes[1];
  joints.values[0] = 1e-4f;
  model::MechSeLists& lists = *state().model.mech_se;
  lists.count = 1;
  lists.arrays[0][0] = m.sr;
  lists.lists[0][0] = m.se;
}

class MechWorkBuffer : public testing::Test {
 protected:
  void TearDown() override { reset_state(); }
};

TEST_F(MechWorkBuffer, HoldsTheListedRecordsInMemoryWithoutAModelFile) {
  const test::SampleModel m = build_sample_model();
  add_mechanics(m);
  ASSERT_EQ(store::save_wrkbuf_mech(), store::kModelFileOk);
  const std::string& bytes = state().store.mech_buffer->records;
  EXPECT_EQ(record_count(bytes), 159);
  // The lists are kept whole: 64 blocks of 80000 and 64 of 4000 words at least.
  EXPECT_GT(store::mech_work_buffer_bytes(), std::size_t{64} * (320000 + 16000));
}

TEST_F(MechWorkBuffer, RestoreGivesBackMeshAndMechanicalStateAndEmptiesTheWindings) {
  const test::SampleModel m = build_sample_model();
  add_mechanics(m);
  const DbFingerprint mesh_before(true);
  const model::ModelDb& saved = model::db();
  const auto x = saved.nod_table.x, sol_2 = saved.nod_table.sol_2;
  const auto eq2 = saved.nod_table.eq_word2;
  const int windings = saved.db_counters[model::NUMWB];
  ASSERT_EQ(store::save_wrkbuf_mech(), store::kModelFileOk);

  // Change what the buffer holds.
  model::ModelDb& d = model::db();
  d.nod_table.x[1] = 9.0f;
  d.nod_table.sol_2[2] = 9.0f;
  d.nod_table.eq_word2[3] = 0;
  d.se_table.e_modul[static_cast<std::size_t>(m.se)] = 0.0f;
  d.se_table.temperature[static_cast<std::size_t>(m.se2)] = 0.0f;
  state().model.therm_materials->thexp[2] = 0.0f;
  state().model.mech_nodes->values[0] = 0.0f;
  state().model.mech_nodes->list(0)[1] = 0;
  state().model.mech_se->lists[0][0] = 0;

  for (int round = 0; round < 2; ++round) {  // restored any number of times
    SCOPED_TRACE(round);
    ASSERT_EQ(store::rest_wrkbuf_mech(), store::kModelFileOk);
    const model::ModelDb& r = model::db();
    for (int k = 1; k <= r.nod_table.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      EXPECT_EQ(r.nod_table.x[u], x[u]) << k;
      EXPECT_EQ(r.nod_table.sol_2[u], sol_2[u]) << k;
      EXPECT_EQ(r.nod_table.eq_word2[u], eq2[u]) << k;
    }
    EXPECT_EQ(r.se_table.e_modul[static_cast<std::size_t>(m.se)], 2.1e11f * static_cast<float>(m.se));
    EXPECT_EQ(r.se_table.temperature[static_cast<std::size_t>(m.se2)], 80.0f + static_cast<float>(m.se2));
    EXPECT_EQ(state().model.therm_materials->thexp[2], 1.3e-5f);
    EXPECT_EQ(state().model.mech_nodes->values[0], 1e-4f);
    EXPECT_EQ(state().model.mech_nodes->entry(0, 1), m.nodes[1]);
    EXPECT_EQ(state().model.mech_se->lists[0][0], m.se);
    // The windings are not part of it: their slots are empty, their counts as saved.
    EXPECT_FALSE(r.wb_table.in_use(m.wb));
    EXPECT_EQ(r.db_counters[model::NUMWB], windings);
    EXPECT_TRUE(r.ele_table.in_use(m.elements[0]));
    d.nod_table.x[1] = 9.0f;
  }
  (void)mesh_before;
}

TEST_F(MechWorkBuffer, RestoreWithoutASaveChangesNothing) {
  build_sample_model();
  const DbFingerprint before;
  EXPECT_EQ(store::rest_wrkbuf_mech(), store::kModelFileOk);
  EXPECT_TRUE(DbFingerprint() == before);
}

TEST_F(MechWorkBuffer, NeverWritesTheModelFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  store::file_fem_open("motor.I7", kModeNew, 1);
  build_sample_model();
  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  const std::string file = quelm::test::read_file(dir.file("motor.I7"));
  model::db().nod_table.x[1] = 5.0f;
  ASSERT_EQ(store::save_wrkbuf_mech(), store::kModelFileOk);
  ASSERT_EQ(store::rest_wrkbuf_mech(), store::kModelFileOk);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor.I7")), file);
  EXPECT_EQ(model::db().nod_table.x[1], 5.0f);
}

TEST_F(MechWorkBuffer, TheKeptModelComesBackExactlyAfterARestoreOfTheBuffer) {
  const test::SampleModel m = build_sample_model();
  add_mechanics(m);
  const DbFingerprint before;
  const model::MechNodeLists joints = *state().model.mech_nodes;
  const model::ThermMaterialTable therm = *state().model.therm_materials;
  const store::ModelKeep kept;
  // What a calculation does to the model: its solution in the potential columns, its numbering.
  model::ModelDb& d = model::db();
  d.nod_table.vp_re[1] = 1.0f;
  d.nod_table.sv_pntr[2] = 7;
  ASSERT_EQ(store::save_wrkbuf_mech(), store::kModelFileOk);
  state().model.mech_nodes->values[0] = 0.5f;
  ASSERT_EQ(store::rest_wrkbuf_mech(), store::kModelFileOk);
  ASSERT_FALSE(DbFingerprint() == before);
  kept.restore();
  EXPECT_TRUE(DbFingerprint() == before);
  EXPECT_TRUE(*state().model.mech_nodes == joints);
  EXPECT_TRUE(*state().model.therm_materials == therm);
  EXPECT_TRUE(model::db().wb_table.in_use(m.wb));
}

// Node lists in use among lists not in use, the last one of the 64 among them: each comes back
// with its entries, a list changed since the save comes back as saved, and a list not in use
// stays without any (the reader takes a list that holds an entry or that the run holds, and
// reads the next one into a list of zeros).
TEST_F(MechWorkBuffer, NodeListsInUseBetweenEmptyListsComeBackAndTheEmptyStayEmpty) {
  const test::SampleModel m = build_sample_model();
  add_mechanics(m);
  model::MechNodeLists& lists = *state().model.mech_nodes;
  lists.list(5)[0] = m.nodes[1];
  lists.list(6)[model::MechNodeLists::kListLength - 1] = m.nodes[0];
  lists.list(63)[7] = m.nodes[2];
  lists.counts[5] = lists.counts[6] = lists.counts[63] = 1;
  const model::MechNodeLists saved = lists;
  ASSERT_EQ(store::save_wrkbuf_mech(), store::kModelFileOk);
  lists.list(6)[model::MechNodeLists::kListLength - 1] = 0;
  lists.clear_list(63);
  lists.list(9)[3] = m.nodes[1];
  ASSERT_EQ(store::rest_wrkbuf_mech(), store::kModelFileOk);
  const model::MechNodeLists& back = *state().model.mech_nodes;
  EXPECT_TRUE(back == saved);
  EXPECT_EQ(back.entry(5, 0), m.nodes[1]);
  EXPECT_EQ(back.entry(6, model::MechNodeLists::kListLength - 1), m.nodes[0]);
  EXPECT_EQ(back.entry(63, 7), m.nodes[2]);
  EXPECT_EQ(back.entry(9, 3), 0);
  for (const int j : {1, 4, 7, 8, 62}) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(back.lists[static_cast<std::size_t>(j)].empty());
  }
}

}  // namespace
}  // namespace mech_work_buffer_test
}  // namespace quelm::io
