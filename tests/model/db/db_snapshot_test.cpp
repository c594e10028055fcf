// Snapshots of the model database: a copy, a restore and a fingerprint look only as far as the
// tables reached, and give what a copy of the whole capacity gives, whatever raised and lowered
// the marks before (a compress, a model file read, deletions, a cleared mesh, a reset).
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "support/buffer_fixture.h"
#include "model/db/db_columns.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_reset.h"
#include "support/model_file_fixture.h"
#include "store/defaults/db_compress.h"
#include "store/defaults/db_reset.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::io::db_snapshot_test {
namespace {

using model::DbPart;
using model::DbPartKind;
using model::ModelDb;

// Every byte of the database over the whole capacity, part by part; without `reach` the
// reach words (how far the copies look) are left out.
std::vector<std::byte> image(ModelDb& d, bool reach = true) {
  std::vector<std::byte> bytes;
  for (const DbPart& p : model::db_parts(d)) {
    if (!reach && p.kind == DbPartKind::Reach) continue;
    bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
  }
  return bytes;
}

// Nodes and elements above what the sample model holds, with a field on the nodes.
std::vector<int> grow(int nodes) {
  const int se = model::test::add_se(2);
  std::vector<int> keys;
  for (int i = 0; i < nodes; ++i)
    keys.push_back(model::test::add_node(0.1f + 0.001f * static_cast<float>(i), 0.2f + 0.01f * static_cast<float>(i % 2)));
  for (int i = 0; i + 2 < nodes; i += 2)
    model::test::add_element(1, se, {keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(i + 1)], keys[static_cast<std::size_t>(i + 2)]}, 0.7f, 0.1f, 0.2f);
  ModelDb& d = model::db();
  for (int k : keys) d.nod_table.vp_re[static_cast<std::size_t>(k)] = 0.5f + static_cast<float>(k);
  return keys;
}

void compress() {
  store::DbCheckList list;
  store::compress_model_db(list);
}

// Grown, then the grown nodes (and with them their elements) deleted and the tables compressed:
// every mark lower than the slots the columns were written in.
void grow_and_compress(int nodes) {
  const std::vector<int> keys = grow(nodes);
  for (int k : keys) model::del_nod(k);
  compress();
}

struct History {
  const char* name;
  std::function<void()> make;
};

std::vector<History> histories() {
  return {
      {"a model built", [] { test::build_sample_model(); }},
      {"a grown model compressed",
       [] {
         test::build_sample_model();
         grow_and_compress(60);
       }},
      {"records deleted at the top",
       [] {
         test::build_sample_model();
         const std::vector<int> keys = grow(30);
         for (std::size_t i = keys.size() / 2; i < keys.size(); ++i) model::del_nod(keys[i]);
       }},
      {"the mesh cleared",
       [] {
         test::build_sample_model();
         grow(40);
         model::clear_se_sr_wb();
       }},
      {"a smaller model read over a larger one",
       [] {
         quelm::test::ScratchDir dir;
         test::build_small_model();
         const std::string file = dir.file("small.I7");
         ASSERT_EQ(store::write_model_file(file, 1), store::kModelFileOk);
         store::init_counters();
         test::build_sample_model();
         grow(80);
         ASSERT_EQ(store::read_model_file(file, 1), store::kModelFileOk);
       }},
      {"node potentials saved, then the tables reset",
       [] {
         test::build_sample_model();
         grow(20);
         model::save_nod_vp_column(2);
         store::init_counters();
         test::build_sample_model();
       }},
  };
}

TEST(DbSnapshot, ARestoredSnapshotIsTheWholeDatabaseByteForByte) {
  for (const History& h : histories()) {
    SCOPED_TRACE(h.name);
    reset_state();
    h.make();
    ModelDb& d = model::db();
    const std::vector<std::byte> at_snapshot = image(d);
    const std::uint64_t fingerprint = model::db_fingerprint(d);
    const std::unique_ptr<ModelDb> snapshot = d.clone();
    EXPECT_TRUE(image(*snapshot) == at_snapshot);

    // The model changes beyond what the snapshot reached, marks up and down.
    grow(150);
    grow_and_compress(40);
    grow(25);
    const std::unique_ptr<ModelDb> changed = d.clone();
    EXPECT_NE(model::db_fingerprint(d), fingerprint);

    d.assign(*snapshot);
    EXPECT_TRUE(image(d) == at_snapshot);
    EXPECT_EQ(model::db_fingerprint(d), fingerprint);
    // A kept database that held the larger model becomes the snapshot too.
    changed->assign(d);
    EXPECT_TRUE(image(*changed) == at_snapshot);
  }
}

TEST(DbSnapshot, TheFingerprintSeesWhatLiesAboveTheMarksAndNotHowFarTheReachGoes) {
  test::build_sample_model();
  grow_and_compress(60);
  ModelDb& d = model::db();
  const std::uint64_t fingerprint = model::db_fingerprint(d);

  // The same bytes, a reach further up: the same fingerprint.
  const std::unique_ptr<ModelDb> wider = d.clone();
  wider->nod_table.reach += 500;
  wider->ele_table.reach += 500;
  EXPECT_EQ(model::db_fingerprint(*wider), fingerprint);
  EXPECT_TRUE(image(*wider, false) == image(d, false));

  // A value that the compress left above the node mark is part of the state.
  const auto above = static_cast<std::size_t>(d.nod_table.hwm) + 5;
  ASSERT_LE(above, static_cast<std::size_t>(model::reach_of(d.nod_table)));
  d.nod_table.vp_re[above] += 1.0f;
  EXPECT_NE(model::db_fingerprint(d), fingerprint);
  wider->assign(d);
  EXPECT_EQ(wider->nod_table.vp_re[above], d.nod_table.vp_re[above]);
}

// Nodes deleted one by one in a deletion run, which takes the elements at a node from an index,
// leave the database byte for byte as the same deletions without one (elements, free keys and
// cells, cursors); among them an element written while the run lasts.
TEST(DbSnapshot, NodesDeletedInADeletionRunLeaveTheTablesAsWithoutOne) {
  test::build_sample_model();
  const std::vector<int> keys = grow(40);
  ModelDb& d = model::db();
  const std::unique_ptr<ModelDb> before = d.clone();
  auto deletions = [&] {
    for (std::size_t i = 0; i < keys.size(); i += 3) model::del_nod(keys[i]);
    const int se = model::test::add_se(2);
    model::test::add_element(1, se, {keys[1], keys[4], keys[7]}, 0.7f, 0.1f, 0.2f);
    model::test::add_element(1, se, {keys[10], keys[13], keys[16]}, 0.7f, 0.1f, 0.2f);
    for (std::size_t i = 1; i < keys.size(); i += 3) model::del_nod(keys[i]);
  };
  deletions();
  const std::vector<std::byte> scanned = image(d);
  const int elements_left = model::get_numel();

  d.assign(*before);
  model::mesh_index_stale();
  {
    const model::NodeDeletionRun run;
    deletions();
  }
  EXPECT_EQ(model::get_numel(), elements_left);
  EXPECT_TRUE(image(d) == scanned);
}

}  // namespace
}  // namespace quelm::io::db_snapshot_test
