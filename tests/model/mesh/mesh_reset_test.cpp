/*
 * Checks what clear_se_sr_wb leaves of a meshed model: node chains with their end nodes, points
 * and lines stay, while elements, superelements, subregions, windings and curves go. Most tests
 * build a MeshedModel, make the one call and read the tables, counters and next free keys. The
 * mesh-complete word in the control block is saved and cleared by the same call.
 */
#include "model/mesh/mesh_reset.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "model/db/db_curves.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/db/model_scans.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using Keys = std::vector<std::int32_t>;

// 200 nodes; a closed boundary of four segments between nodes 1, 5, 9 and 14; a mesh of
// triangles with subregions, a winding and curves.
struct MeshedModel {
  int chains[4];
  MeshedModel() {
    // Node i lies at (i % 20, i / 20) in whole numbers, so node 14 is at (14, 0).
    for (int i = 1; i <= 200; ++i) add_node(static_cast<float>(i % 20), static_cast<float>(i / 20));
    chains[0] = add_chain(1, 5);
    // Node 7 is the only middle node, and no chain ends at it, so the reset has to drop it.
    chains[1] = add_chain(5, 9, 7);
    chains[2] = add_chain(-9, -14);
    chains[3] = add_chain(14, 1);
    int se = add_se();
    writ_se_ndchn(se, Keys{chains[0], chains[1], chains[2], chains[3]});
    // These 40 triangles use nodes 20 to 79, none of which ends a chain, so no node survives for
    // the mesh's sake.
    for (int i = 20; i < 60; ++i) add_element(1, se, {i, i + 1, i + 20});
    writ_wb(1, WbFields{});
    SrFields sr;
    sr.name = "COIL";
    sr.col = 3;
    sr.wbkey = 1;
    writ_sr(1, sr);
    add_sr_to_wb(1, 1);
    add_se_to_sr(1, se);
    writ_mc(1, "IRON.MC", "IRON", "");
    add_mc_to_cf(1);
    writ_pnt(1, 0.5f, 0.5f);
    writ_lin(1, 1, 1);
  }
};

TEST(MeshReset, KeepsExactlyTheEndNodesOfTheNodeChains) {
  MeshedModel m;
  clear_se_sr_wb();
  EXPECT_EQ(get_numnd(), 4);
  // Surviving nodes are not renumbered: four are in use, but the highest key is still 14 and the
  // next new one is 15, although lower keys are free.
  EXPECT_EQ(db().nod_table.hwm, 14);
  Keys nodes;
  get_pnt_nod_keys(0, nodes);
  EXPECT_EQ(nodes, (Keys{1, 5, 9, 14}));
  int next;
  nxt_nkey(next);
  EXPECT_EQ(next, 15);
  float x, y;
  ASSERT_TRUE(node_xy(14, x, y));
  EXPECT_EQ(x, 14.0f);  // surviving nodes keep their coordinates
}

TEST(MeshReset, DropsMiddleNodesAndKeepsTheChainRecords) {
  MeshedModel m;
  clear_se_sr_wb();
  int key = m.chains[1], s, e, mid;
  read_ndchn(2, key, s, e, mid);
  // The chain must lose its reference along with node 7, or it would point to a node that is gone.
  EXPECT_EQ(mid, 0);
  float x, y;
  EXPECT_FALSE(node_xy(7, x, y));
  key = m.chains[2];
  read_ndchn_sign(2, key, s, e, mid);
  EXPECT_EQ(s, -9);  // arc marks stay
  EXPECT_EQ(get_numnc(), 4);
  EXPECT_EQ(get_numpt(), 1);
  EXPECT_EQ(get_numln(), 1);
}

TEST(MeshReset, EmptiesTheMeshAndStartsItsKeysAgain) {
  MeshedModel m;
  clear_se_sr_wb();
  const ModelDb& d = db();
  for (DbCounter c : {NUMNE, NUMEL, NUMEN, NUMSE, NUMSND, NUMSEE, NUMSR, NUMSRE, NUMWB, NUMWBS}) {
    EXPECT_EQ(d.db_counters[c], 0) << c;
  }
  // Zero counts alone would not show that numbering starts again, so the next keys and list
  // positions are checked too. Nodes differ, as their surviving keys hold the numbering up.
  int k, err;
  nxt_ekey(k);
  EXPECT_EQ(k, 1);
  nxt_sekey(k);
  EXPECT_EQ(k, 1);
  nxt_srkey(k);
  EXPECT_EQ(k, 1);
  nxt_wbkey(k);
  EXPECT_EQ(k, 1);
  nxt_mckey(k, err);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(nxt_neptr(), 1);
  EXPECT_EQ(nxt_enptr(), 1);
  EXPECT_EQ(nxt_sencptr(), 1);
  EXPECT_EQ(nxt_seelptr(), 1);
  EXPECT_EQ(nxt_srseptr(), 1);
  EXPECT_EQ(nxt_wbsrptr(), 1);
}

TEST(MeshReset, SubregionsAndWindingsComeBackBlankInTheBackgroundColour) {
  MeshedModel m;
  grf::view().background_colour = 9;
  clear_se_sr_wb();
  const ModelDb& d = db();
  // Record 1 had colour 3 and the name COIL. It is no longer counted, but its fields must be
  // overwritten, so that no old value shows when the key is used again.
  EXPECT_EQ(d.sr_table.col[1], 9);
  EXPECT_EQ(d.wb_table.col[1], 9);
  EXPECT_EQ(std::string(d.sr_table.name[1].begin(), d.sr_table.name[1].end()), "    ");
  EXPECT_EQ(std::string(d.wb_table.name[1].begin(), d.wb_table.name[1].end()), "    ");
  EXPECT_EQ(d.sr_table.wbkey[1], 0);
}

TEST(MeshReset, EmptiesTheCurveFileList) {
  MeshedModel m;
  clear_se_sr_wb();
  Keys keys;
  EXPECT_EQ(get_mc_keys(keys), 0);
  EXPECT_EQ(get_nummc(), 0);
  // The high mark of the emptied list is 1 and not 0, even though no curve key is left.
  EXPECT_EQ(db().cf_table.hwm, 1);
}

TEST(MeshReset, SavesTheMeshCompleteWordAndClearsIt) {
  CtrlWordBlock& w = control().ctrl_word_block;
  w.set_integer(kWordMeshComplete, 1);
  clear_se_sr_wb();
  // The copy has to be taken before the word is cleared, otherwise the saved value would be 0.
  // This holds on a model without any mesh as well.
  EXPECT_EQ(w.integer(kWordMeshCompleteSaved), 1);
  EXPECT_EQ(w.integer(kWordMeshComplete), 0);
}

TEST(MeshReset, WithoutNodeChainsLeavesNoNodes) {
  add_node(0, 0);
  add_node(1, 1);
  clear_se_sr_wb();
  EXPECT_EQ(get_numnd(), 0);
  int k;
  // With no chain end to keep, node keys start from 1 again, unlike the 15 after a reset with
  // chains.
  nxt_nkey(k);
  EXPECT_EQ(k, 1);
}

}  // namespace
}  // namespace quelm::model
