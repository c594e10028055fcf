// Compaction of the model database before a save, and the report of broken references.
#include "store/defaults/db_compress.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/fe/element_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/buffer_fixture.h"
#include "store/defaults/db_reset.h"
#include "model/db/db_elements.h"
#include "model/db/db_groups.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/windings/machine_data.h"
#include "model/db/model_db.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"

namespace quelm::io {
namespace {

using namespace model;
using model::test::add_chain;
using model::test::add_element;
using model::test::add_node;
using model::test::add_se;
using Keys = std::vector<std::int32_t>;

// Tables are indexed by the key itself, from 1. A signed key must lose its sign first, since a
// negative value would turn into a huge index.
std::size_t ix(int k) { return static_cast<std::size_t>(k); }

// next is the position of the next free entry counted from 1, so the recorded codes are codes[0]
// to codes[next - 2]: next = 3 means two codes, next = 1 means none.
std::vector<int> recorded(const store::DbCheckList& list) {
  std::vector<int> codes;
  for (int i = 0; i < list.next - 1; ++i) codes.push_back(list.codes[ix(i)]);
  return codes;
}

// The x coordinate identifies a node of these tests.
float x_of(int node) {
  float x = 0, y = 0;
  // A missing node fails the test here but does not stop it. The caller goes on with x = 0, which
  // can look like a node placed there.
  EXPECT_TRUE(node_xy(node, x, y)) << "node " << node;
  return x;
}

// The nodes of an element, each named by its x coordinate.
std::vector<float> element_node_xs(int element) {
  EleNodes nodes{};
  int key = element;
  const int n = read_ele_nd(2, key, nodes);
  std::vector<float> xs;
  for (int i = 0; i < n; ++i) xs.push_back(x_of(nodes[ix(i)]));
  return xs;
}

// The element whose first node lies at x.
int element_starting_at(float x) {
  // Compaction may renumber elements, so the tests find them by place and not by key. Deleted
  // slots are skipped because they have no nodes to compare, and 0 means that no element starts at
  // x.
  for (int e = 1; e <= db().ele_table.hwm; ++e)
    if (db().ele_table.in_use(e) && element_node_xs(e).front() == x) return e;
  return 0;
}

int node_at(float x) {
  // The exact comparison works because the tests place nodes at small whole numbers, which a float
  // holds without rounding. The result is 0 when no node lies at x.
  for (int n = 1; n <= db().nod_table.hwm; ++n) {
    float nx = 0, ny = 0;
    if (node_xy(n, nx, ny) && nx == x) return n;
  }
  return 0;
}

// A table is compact when its counter equals its highest key, which leaves no room for a hole,
// when its cursor is back at 1, and when no freed key waits on its stack.
void expect_compact(const char* what, int count, int hwm, int cursor, int top) {
  SCOPED_TRACE(what);
  EXPECT_EQ(hwm, count);
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(top, 0);
}

void expect_every_table_compact() {
  ModelDb& d = db();
  auto& c = d.db_counters;
  expect_compact("points", c[NUMPT], d.pnt_table.hwm, d.pnt_table.cursor, d.pnt_table.top);
  expect_compact("lines", c[NUMLN], d.lin_table.hwm, d.lin_table.cursor, d.lin_table.top);
  expect_compact("nodes", c[NUMND], d.nod_table.hwm, d.nod_table.cursor, d.nod_table.top);
  expect_compact("node cells", c[NUMNE], d.nd_el_pool.hwm, d.nd_el_pool.cursor, d.nd_el_pool.top);
  expect_compact("chains", c[NUMNC], d.ndchn_table.hwm, d.ndchn_table.cursor, d.ndchn_table.top);
  expect_compact("elements", c[NUMEL], d.ele_table.hwm, d.ele_table.cursor, d.ele_table.top);
  expect_compact("element cells", c[NUMEN], d.el_nd_pool.hwm, d.el_nd_pool.cursor,
                 d.el_nd_pool.top);
  expect_compact("superelements", c[NUMSE], d.se_table.hwm, d.se_table.cursor, d.se_table.top);
  expect_compact("se chains", c[NUMSND], d.se_nc_pool.hwm, d.se_nc_pool.cursor, d.se_nc_pool.top);
  expect_compact("se elements", c[NUMSEE], d.se_el_pool.hwm, d.se_el_pool.cursor, d.se_el_pool.top);
  // The literal 0 means that no stack top is read for this table, so only count, mark and cursor
  // are checked. The same goes for the windings and the winding cells.
  expect_compact("subregions", c[NUMSR], d.sr_table.hwm, d.sr_table.cursor, 0);
  expect_compact("sr cells", c[NUMSRE], d.sr_se_pool.hwm, d.sr_se_pool.cursor, d.sr_se_pool.top);
  expect_compact("windings", c[NUMWB], d.wb_table.hwm, d.wb_table.cursor, 0);
  expect_compact("wb cells", c[NUMWBS], d.wb_sr_pool.hwm, d.wb_sr_pool.cursor, 0);
}

TEST(CompressModelDb, AnEmptyModelGetsCursorOneAndNoCode) {
  store::init_counters();
  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_TRUE(list.consistent());
  EXPECT_EQ(list.next, 1);
  for (int c : list.codes) EXPECT_EQ(c, -1);
  expect_every_table_compact();
  EXPECT_EQ(db().db_counters[NUMND], 0);
}

TEST(CompressModelDb, AModelWithoutHolesKeepsEveryKeyAndValue) {
  io::test::build_sample_model();
  store::DbCheckList list;
  store::compress_model_db(list);  // the sample has holes: now it has none
  ASSERT_TRUE(list.consistent()) << ::testing::PrintToString(recorded(list));
  // The first pass has closed the holes, so the second finds nothing to move. An equal fingerprint
  // shows that compacting a compact model leaves its keys and values as they are.
  const io::test::DbFingerprint compact;
  compress_model_db(list);
  EXPECT_TRUE(list.consistent());
  EXPECT_EQ(list.next, 1);
  EXPECT_TRUE(io::test::DbFingerprint() == compact);
  expect_every_table_compact();
}

// Ten nodes on a line (x = k), periodic pair 1 and 10, elements along them in one
// superelement, a chain from node 1 to node 10 (reversed) with middle node 5.
struct TenNodes {
  std::vector<int> n;  // n[1..10]
  int se = 0;
  int chain = 0;
};

TenNodes build_ten_nodes() {
  TenNodes t;
  // The filler at index 0 makes n[k] the key of the node at x = k.
  t.n.push_back(0);
  for (int k = 1; k <= 10; ++k) t.n.push_back(add_node(static_cast<float>(k), 0.0f));
  t.se = add_se();
  const auto& n = t.n;
  // Node 3 belongs only to the first element and node 7 only to the fourth, so deleting these two
  // nodes takes exactly two of the five elements away.
  add_element(1, t.se, {n[1], n[2], n[3]});
  add_element(1, t.se, {n[2], n[4], n[5]});
  add_element(1, t.se, {n[5], n[6], n[8]});
  add_element(1, t.se, {n[6], n[7], n[8]});
  add_element(1, t.se, {n[8], n[9], n[10]});
  ModelDb& d = db();
  // One partner is stored with a minus sign and the other without, and the chain below ends at a
  // negative key, so the test can see whether renumbering keeps signs.
  d.nod_table.per_nd[ix(n[1])] = -n[10];
  d.nod_table.per_nd[ix(n[10])] = n[1];
  t.chain = add_chain(n[1], -n[10], n[5]);
  return t;
}

TEST(CompressModelDb, DeletedNodesGiveTheSurvivorsKeysInTheirOrderAndEveryReferenceFollows) {
  TenNodes t = build_ten_nodes();
  del_nod(t.n[3]);  // with the element that holds it
  del_nod(t.n[7]);
  ASSERT_EQ(get_numnd(), 8);
  ASSERT_EQ(get_numel(), 3);
  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_TRUE(list.consistent()) << ::testing::PrintToString(recorded(list));

  ModelDb& d = db();
  EXPECT_EQ(d.nod_table.hwm, 8);
  EXPECT_EQ(d.db_counters[NUMND], 8);
  EXPECT_EQ(d.nod_table.top, 0);
  // old_keys[k - 1] is the former key of the node that now has key k, and its x still equals that
  // former key. With 3 and 7 gone, old node 4 becomes 3 and old node 8 becomes 6.
  const std::vector<int> old_keys{1, 2, 4, 5, 6, 8, 9, 10};
  for (int k = 1; k <= 8; ++k)
    EXPECT_EQ(x_of(k), static_cast<float>(old_keys[ix(k - 1)])) << "node " << k;

  // Elements, found by their first node, name the same nodes as before.
  EXPECT_EQ(element_node_xs(element_starting_at(2)), (std::vector<float>{2, 4, 5}));
  EXPECT_EQ(element_node_xs(element_starting_at(5)), (std::vector<float>{5, 6, 8}));
  EXPECT_EQ(element_node_xs(element_starting_at(8)), (std::vector<float>{8, 9, 10}));

  // Each node's element list holds exactly the elements that hold the node.
  for (int node = 1; node <= 8; ++node) {
    Keys elements;
    // Tests the way back from node to element: an element listed at a node must contain that node.
    // Comparing x values keeps the check independent of the new numbers.
    int key = node;
    read_nd_ele(2, key, 20, elements);
    for (int e : elements) {
      const auto xs = element_node_xs(e);
      EXPECT_NE(std::find(xs.begin(), xs.end(), x_of(node)), xs.end()) << "node " << node;
    }
  }
  // The superelement's elements, the periodic pair and the chain ends.
  std::vector<std::int32_t> se_elements;
  int se = 1;
  EXPECT_EQ(get_se_ele(2, se, se_elements), 3);
  int bc = 0, per = 0, sv = 0;
  float x = 0, y = 0, re = 0, im = 0;
  // The ends are looked up by place, and the expected references are built from the keys found:
  // old node 10 now has key 8, so the partner stored at node 1 must be -8.
  int first = node_at(1), last = node_at(10);
  read_nod_raw(2, first, bc, per, sv, x, y, re, im);
  EXPECT_EQ(per, -last);
  read_nod_raw(2, last, bc, per, sv, x, y, re, im);
  EXPECT_EQ(per, first);
  int chain = 1, start = 0, end = 0, middle = 0;
  read_ndchn_sign(2, chain, start, end, middle);
  EXPECT_EQ(start, first);
  EXPECT_EQ(end, -last);
  EXPECT_EQ(middle, node_at(5));
}

TEST(CompressModelDb, SignedKeysKeepTheirSignWithTheNewKey) {
  // Node chains 1..12, of which 2, 5 and 8 are deleted: chain 12 becomes 9.
  int a = add_node(0, 0), b = add_node(1, 0);
  std::vector<int> chains;
  for (int i = 0; i < 12; ++i) chains.push_back(add_chain(a, b));
  for (int k : {2, 5, 8}) del_ndchn_rec(k);
  int se = add_se();
  // A surviving key drops by the number of deleted keys below it. Chain 12 has three below it and
  // becomes 9, chain 3 has one and becomes 2, so this boundary must read {-9, 2} afterwards.
  writ_se_ndchn(se, std::vector<std::int32_t>{-12, 3});
  // Points 1..8 with 2 deleted; a line from point -5 to point 8.
  for (int i = 0; i < 8; ++i) {
    int p = 0;
    nxt_ptkey(p);
    writ_pnt(p, static_cast<float>(i), 0.0f);
  }
  del_pnt(2);
  int line = 0;
  nxt_lnkey(line);
  // With point 2 deleted, -5 must become -4 and 8 must become 7. The sign belongs to the
  // reference, so it has to be taken off for the lookup and put back on the new key.
  writ_lin(line, -5, 8);

  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_TRUE(list.consistent());
  std::vector<std::int32_t> boundary;
  int key = 1;
  read_se_ndchn(2, key, boundary);
  ASSERT_EQ(boundary.size(), 2u);
  EXPECT_EQ(boundary[0], -9);
  EXPECT_EQ(boundary[1], 2);
  int p1 = 0, p2 = 0;
  key = 1;
  read_lin_sign(2, key, p1, p2);
  EXPECT_EQ(p1, -4);
  EXPECT_EQ(p2, 7);
}

TEST(CompressModelDb, ColumnsKeptBesideTheTablesMoveWithTheirRecords) {
  // Two windings, the first deleted: the second (in group 2) becomes winding 1.
  int wb1 = 0, wb2 = 0;
  nxt_wbkey(wb1);
  WbFields f1;
  f1.name = "W1";
  writ_wb(wb1, f1);
  nxt_wbkey(wb2);
  WbFields f2;
  f2.name = "W2";
  f2.nturns = 12.5f;
  writ_wb(wb2, f2);
  int g1 = 0, g2 = 0;
  nxt_grpkey(g1);
  writ_grp(g1, 1, "G1", 0);
  nxt_grpkey(g2);
  writ_grp(g2, 2, "G2", 1);
  // Only the windings have a hole. After the compaction winding 1 must belong to g2: the group
  // moves with its winding, while the group's own key stays.
  set_wb_group(wb1, g1);
  set_wb_group(wb2, g2);
  // This array is indexed by winding key but is not part of the winding table. If only the table
  // were compacted, winding 1 would pick up the current of the deleted winding.
  state().model.machine_data->wdg_current_re[ix(wb2)] = 17.0f;
  del_wb(wb1);
  // Two superelements, the first deleted: the second keeps its mechanical and thermal values.
  int se1 = add_se(1), se2 = add_se(2);
  SeMechFields mech;
  mech.col = 2;
  mech.e_modul = 2.1e11f;
  mech.th_conduct = 40.0f;
  mech.fill_factor = 0.95f;
  rewr_se_me(se2, mech);
  del_se(se1);
  // Four nodes, the second deleted: the multi-position potentials and the teeth-foot list
  // follow the nodes.
  std::vector<int> n;
  for (int i = 1; i <= 4; ++i) n.push_back(add_node(static_cast<float>(i), 0.0f));
  ModelDb& d = db();
  for (int i = 0; i < 4; ++i)
    for (auto& column : d.nod_vp_columns.vp)
      column[ix(n[ix(i)])] = 10.0f * static_cast<float>(i + 1);
  auto& feet = *state().model.teeth_feet;
  // The list names the fourth, the second and the third node. Deleting the second takes its entry
  // out and closes the gap: two entries remain, the nodes at x = 4 and x = 3, still in that order.
  feet.count = 3;
  feet.keys[0] = n[3];
  feet.keys[1] = n[1];
  feet.keys[2] = n[2];
  del_nod(n[1]);
  // Three elements, the first deleted: the derivative of the third follows it.
  auto& dnu = state().calc.element_state->dnu_store;
  // Elements 1, 2 and 3 get 0.5, 1.0 and 1.5. Once element 1 is gone, 1.0 belongs in slot 1 and
  // 1.5 in slot 2. The deleted node n[1] is not used by these elements.
  for (int i = 0; i < 3; ++i) {
    const int e = add_element(1, 0, {n[0], n[2], n[3]});
    dnu[ix(e)] = 0.5f * static_cast<float>(i + 1);
  }
  del_ele(1);

  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_TRUE(list.consistent()) << ::testing::PrintToString(recorded(list));
  EXPECT_EQ(dnu[1], 1.0f);
  EXPECT_EQ(dnu[2], 1.5f);

  int wb = 1;
  WbFields got;
  read_wb(2, wb, got);
  EXPECT_EQ(got.nturns, 12.5f);
  EXPECT_EQ(get_wb_group(1), g2);
  EXPECT_EQ(state().model.machine_data->wdg_current_re[1], 17.0f);
  int se = 1;
  SeMechFields got_mech;
  read_se_me(2, se, got_mech);
  EXPECT_EQ(got_mech.e_modul, 2.1e11f);
  EXPECT_EQ(got_mech.th_conduct, 40.0f);
  EXPECT_EQ(got_mech.fill_factor, 0.95f);
  // The surviving nodes lie at x = 1, 3 and 4, so their columns must read 10, 30 and 40. An
  // unmoved column would still show 20 at key 2.
  for (int k = 1; k <= 3; ++k) {
    const float expected = 10.0f * x_of(k);  // node at x = i carried 10 i
    for (const auto& column : d.nod_vp_columns.vp) EXPECT_EQ(column[ix(k)], expected) << k;
  }
  ASSERT_EQ(feet.count, 2);
  EXPECT_EQ(x_of(feet.keys[0]), 4.0f);
  EXPECT_EQ(x_of(feet.keys[1]), 3.0f);
}

TEST(CompressModelDb, LossRowsAndKeyListsKeptOutsideFollowTheirRecords) {
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  for (int i = 0; i < 5; ++i) add_element(1, 0, {a, b, c});
  calc::LossArrays& arrays = *state().calc.loss_arrays;
  arrays.el_fe_induction_1.allocate(5, 3, 1, 3);
  arrays.eddy_cu_vpot.allocate(5, 3, 1, 3);
  for (int k = 1; k <= 5; ++k)
    for (int pos = 1; pos <= 3; ++pos)
      for (int comp = 1; comp <= 3; ++comp) {
        // The value spells out its own place: 523 is element 5, position 2, component 3, and must
        // later be found at element 3 with the same position and component. The largest value,
        // 533, fits the 16-bit cell.
        arrays.el_fe_induction_1.at(k, pos, 1, comp) =
            static_cast<std::int16_t>(100 * k + 10 * pos + comp);
        arrays.eddy_cu_vpot.at(k, pos, 1, comp) = 0.5f * static_cast<float>(k);
      }
  calc::LossLists& lists = *state().calc.loss_lists;
  lists.sta_ele_count = 3;
  // A deleted element leaves a 0 in its place here, unlike in the teeth-foot list, which closes
  // up. With elements 2 and 4 gone, {5, -3, 2} becomes {3, -2, 0}.
  lists.sta_ele_list[0] = 5;
  lists.sta_ele_list[1] = -3;
  lists.sta_ele_list[2] = 2;
  lists.magnet_ele_key[lists.magnet_cell(1, 1)] = 4;
  lists.magnet_ele_key[lists.magnet_cell(1, 2)] = 5;
  // Windings 1 and 2, the first deleted: the winding tables name the second as 1.
  for (int i = 0; i < 2; ++i) {
    int wb = 0;
    nxt_wbkey(wb);
    writ_wb(wb, WbFields{});
  }
  model::WindingState& w = *state().model.windings;
  w.coil_sides.num_coil_sides = 2;
  // Winding 1 is deleted below, so -2 becomes -1 with its sign kept, and the entry that names
  // winding 1 itself becomes 0.
  w.coil_sides.cs_wkey[0] = -2;
  w.coil_sides.cs_wkey[1] = 1;
  w.saved.num_saved_wdgs = 1;
  w.saved.sw_key[0] = 2;
  del_wb(1);
  del_ele(2);
  del_ele(4);

  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_TRUE(list.consistent());
  // Old elements 1, 3, 5 are now 1, 2, 3.
  const int old_of[] = {0, 1, 3, 5};
  for (int k = 1; k <= 3; ++k)
    for (int pos = 1; pos <= 3; ++pos)
      for (int comp = 1; comp <= 3; ++comp) {
        EXPECT_EQ(arrays.el_fe_induction_1.at(k, pos, 1, comp), 100 * old_of[k] + 10 * pos + comp);
        EXPECT_EQ(arrays.eddy_cu_vpot.at(k, pos, 1, comp), 0.5f * static_cast<float>(old_of[k]));
      }
  EXPECT_EQ(lists.sta_ele_list[0], 3);
  EXPECT_EQ(lists.sta_ele_list[1], -2);
  EXPECT_EQ(lists.sta_ele_list[2], 0);
  EXPECT_EQ(lists.magnet_ele_key[lists.magnet_cell(1, 1)], 0);
  EXPECT_EQ(lists.magnet_ele_key[lists.magnet_cell(1, 2)], 3);
  EXPECT_EQ(w.coil_sides.cs_wkey[0], -1);
  EXPECT_EQ(w.coil_sides.cs_wkey[1], 0);
  EXPECT_EQ(w.saved.sw_key[0], 1);
}

TEST(CompressModelDb, TheKeysOfTheMultiPositionTablesFollowTheirRecords) {
  // Windings 1, 2, 3 (the first deleted), superelements 1, 2 (the first deleted), nodes 1..4
  // (the first deleted).
  for (int i = 0; i < 3; ++i) {
    int wb = 0;
    nxt_wbkey(wb);
    writ_wb(wb, WbFields{});
  }
  add_se();
  const int se = add_se();
  // The node to be deleted is created first, so a, b and c have the keys 2, 3 and 4 and end up as
  // 1, 2 and 3.
  const int spare = add_node(5, 5);
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  add_element(1, se, {a, b, c});
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  // key_count and pos_wdg_count must match the rows filled in, four and two. The kind beside a key
  // decides whose renumbering applies: a winding key follows the windings, a node pair follows the
  // nodes.
  t.key_count = 4;
  t.kind[0] = calc::kSrcWinding, t.keys[0] = -3;
  t.kind[1] = calc::kSrcWinding, t.keys[1] = 1;
  t.kind[2] = calc::kSrcSuperelement, t.keys[2] = se;
  t.kind[3] = calc::kSrcWinding, t.keys[3] = 2;
  state().calc.multi_ctrl->pos_wdg_count = 2;
  t.flux_kind[0] = calc::kSrcWinding, t.flux_key[0] = 3;
  t.flux_kind[1] = calc::kSrcNodes, t.flux_key[1] = b, t.flux_key2[1] = c;
  t.rms_by_key = {};
  // The index is the winding key minus 1. When winding 1 goes, 0.5 moves from entry 1 to entry 0
  // and 0.7 from entry 2 to entry 1. The entry freed at the end is expected to be 1.0, not 0.
  t.rms_by_key[1] = 0.5f;  // winding 2
  t.rms_by_key[2] = 0.7f;  // winding 3
  del_wb(1);
  del_se(1);
  del_nod(spare);

  store::DbCheckList list;
  store::compress_model_db(list);
  // Old windings 2, 3 are 1, 2; the sign stays; a deleted one's key becomes 0.
  EXPECT_EQ(t.keys[0], -2);
  EXPECT_EQ(t.keys[1], 0);
  EXPECT_EQ(t.keys[2], 1);  // the superelement
  EXPECT_EQ(t.keys[3], 1);
  EXPECT_EQ(t.flux_key[0], 2);
  EXPECT_EQ(t.flux_key[1], 2);  // node b, then c: a node pair
  EXPECT_EQ(t.flux_key2[1], 3);
  EXPECT_EQ(t.rms_by_key[0], 0.5f);
  EXPECT_EQ(t.rms_by_key[1], 0.7f);
  EXPECT_EQ(t.rms_by_key[2], 1.0f);
}

TEST(CompressModelDb, SurvivingSlotsAboveTheNewHighWaterMarkAreNotFoundAnyMore) {
  for (int i = 0; i < 5; ++i) add_node(static_cast<float>(i), 0.0f);
  // Nodes 3, 4 and 5 move down by one, and the old slot 5 must not count as in use any more. The
  // next new node then gets key 5, as no freed key is waiting.
  del_nod(2);
  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_EQ(db().nod_table.hwm, 4);
  EXPECT_FALSE(db().nod_table.in_use(5));
  int key = 0;
  nxt_nkey(key);
  EXPECT_EQ(key, 5);
}

TEST(CompressModelDb, ARecordWrittenAboveTheNewHighWaterMarkStartsWithEmptyLists) {
  // Superelement 3 moves down to key 2; its lists must not stay behind at key 3, where the
  // next new superelement is written.
  int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(0, 1);
  int se[3] = {add_se(), add_se(), add_se()};
  for (int s : se) add_element(1, s, {n1, n2, n3});
  int chain = add_chain(n1, n2);
  // Superelement 3 now has both an element list and a boundary list. Each has its own list head,
  // so both are checked after the move to key 2.
  writ_se_ndchn(se[2], std::vector<std::int32_t>{chain, -chain});
  del_se(se[1]);
  store::DbCheckList list;
  store::compress_model_db(list);
  ASSERT_EQ(db().se_table.hwm, 2);
  const int fresh = add_se();
  ASSERT_EQ(fresh, 3);
  Keys elements, chains;
  int key = fresh;
  EXPECT_EQ(get_se_ele(2, key, elements), 0);
  key = fresh;
  EXPECT_EQ(read_se_ndchn(2, key, chains), 0);
  // Had a list head stayed behind in slot 3, the new superelement would share cells with
  // superelement 2, and this element would turn up in the list of both.
  const int element = add_element(1, fresh, {n1, n2, n3});
  key = 2;
  get_se_ele(2, key, elements);
  EXPECT_EQ(elements.size(), 1u) << "the element list of the superelement that moved";
  key = fresh;
  get_se_ele(2, key, elements);
  EXPECT_EQ(elements, Keys{element});
}

// ---- Planted inconsistencies ----------------------------------------------------------------

// A small consistent model: winding 1 with subregion 1 with superelement 1, elements 1 and 2 in
// it, nodes 1..4, a chain, a line between points 1 and 2, point 3 and node 5 deleted.
void build_consistent_model() {
  int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(0, 1), n4 = add_node(1, 1);
  // Node 5 here, and point 3 at the end, are created and deleted again, so their keys name records
  // that once existed. The cases below use these two keys as references to deleted records.
  int extra = add_node(5, 5);
  del_nod(extra);
  int se = add_se();
  add_element(1, se, {n1, n2, n3});
  add_element(1, se, {n2, n4, n3});
  int chain = add_chain(n1, n2);
  writ_se_ndchn(se, std::vector<std::int32_t>{chain});
  int sr = 0;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  add_se_to_sr(sr, se);
  // The list from subregion to superelement and the key that points back are stored separately, so
  // this helper sets the key by hand after adding to the list. It does the same for the subregion
  // and its winding.
  db().se_table.srkey[ix(se)] = static_cast<std::int16_t>(sr);
  int wb = 0;
  nxt_wbkey(wb);
  writ_wb(wb, WbFields{});
  add_sr_to_wb(wb, sr);
  db().sr_table.wbkey[ix(sr)] = static_cast<std::int16_t>(wb);
  for (int i = 0; i < 3; ++i) {
    int p = 0;
    nxt_ptkey(p);
    writ_pnt(p, static_cast<float>(i), 0.0f);
  }
  int line = 0;
  nxt_lnkey(line);
  writ_lin(line, 1, 2);
  del_pnt(3);
}

// One case: a change written straight into the tables, and the codes compaction must record for
// it. The whole list is compared, so an extra code raised as a side effect fails the case too.
struct Plant {
  const char* what;
  std::function<void(ModelDb&)> plant;
  std::vector<int> codes;
};

TEST(CompressModelDb, PlantedBrokenReferencesAreRecordedOncePerGroup) {
  const std::vector<Plant> plants = {
      {"subregion names a missing winding", [](ModelDb& d) { d.sr_table.wbkey[1] = 7; }, {0}},
      {"superelement names a missing subregion", [](ModelDb& d) { d.se_table.srkey[1] = 9; }, {5}},
      {"element names a deleted superelement",
       [](ModelDb& d) {
         // Two elements carry a bad key, one of them negative, yet a single 9 is expected: the
         // code stands for the group of references and not for one element.
         d.ele_table.sekey[1] = 3;
         d.ele_table.sekey[2] = -3;
       },
       {9}},
      {"element node list ends with a missing element",
       [](ModelDb& d) { d.el_nd_pool.link[3] = -40; },
       {18}},
      {"periodic partner deleted", [](ModelDb& d) { d.nod_table.per_nd[1] = 5; }, {24}},
      {"chain ends at a deleted node", [](ModelDb& d) { d.ndchn_table.ncnod2[1] = -5; }, {27}},
      {"line from a deleted point", [](ModelDb& d) { d.lin_table.pnt2[1] = 3; }, {28}},
      {"superelement boundary names a missing chain",
       [](ModelDb& d) { d.se_nc_pool.value[1] = -4; },
       {21}},
      {"element list head of a node beyond its pool",
       [](ModelDb& d) { d.nod_table.el_pntr[4] = 99; },
       {23}},
      {"subregion list head beyond its pool", [](ModelDb& d) { d.sr_table.sepntr[1] = 50; }, {7}},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.what);
    // A fresh model per case is needed because the compaction itself writes to references it finds
    // broken, and the next case would start from that.
    reset_state();
    build_consistent_model();
    p.plant(db());
    store::DbCheckList list;
    store::compress_model_db(list);
    EXPECT_EQ(recorded(list), p.codes);
    EXPECT_FALSE(list.consistent());
  }
}

TEST(CompressModelDb, BrokenReferencesBecomeZeroExceptTheWindingKeyOfASubregion) {
  build_consistent_model();
  ModelDb& d = db();
  // The bad superelement key and the bad periodic partner are set to 0, but the subregion keeps 7
  // although its code is recorded. Code that follows this key after a compaction must allow for a
  // winding that does not exist.
  d.sr_table.wbkey[1] = 7;
  d.ele_table.sekey[2] = 3;
  d.nod_table.per_nd[1] = 5;
  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_EQ(d.sr_table.wbkey[1], 7);
  EXPECT_EQ(d.ele_table.sekey[2], 0);
  EXPECT_EQ(d.nod_table.per_nd[1], 0);
  EXPECT_EQ(recorded(list), (std::vector<int>{0, 9, 24}));
}

// One record in every table and three cells in every pool, with every reference broken.
void break_everything() {
  ModelDb& d = db();
  // Far above the marks set below, so it names no record or cell, and still small enough for a
  // 16-bit key.
  const std::int16_t bad = 9999;
  // Puts slot 1 in use and keeps mark and counter in step with it, so each table has just one
  // record for the passes to visit.
  auto one = [](auto& table, std::int32_t& counter) {
    table.flag[1] = 1;
    table.hwm = 1;
    counter = 1;
  };
  auto& c = d.db_counters;
  one(d.pnt_table, c[NUMPT]);
  one(d.lin_table, c[NUMLN]);
  one(d.nod_table, c[NUMND]);
  one(d.ndchn_table, c[NUMNC]);
  one(d.ele_table, c[NUMEL]);
  one(d.se_table, c[NUMSE]);
  one(d.sr_table, c[NUMSR]);
  one(d.wb_table, c[NUMWB]);
  auto cells = [&](auto& pool, std::int32_t& counter) {
    using Word = typename std::decay_t<decltype(pool.value)>::value_type;
    // A positive link names the next cell, and a negative one ends the list and names its owner.
    // Both kinds are broken here because they have different codes, such as 19 and 18 for the
    // element-to-node cells.
    pool.value[1] = static_cast<Word>(bad);
    pool.link[1] = static_cast<Word>(bad);
    pool.value[2] = static_cast<Word>(bad);
    pool.link[2] = static_cast<Word>(-bad);
    pool.hwm = 2;
    counter = 2;
  };
  cells(d.wb_sr_pool, c[NUMWBS]);
  cells(d.sr_se_pool, c[NUMSRE]);
  cells(d.se_el_pool, c[NUMSEE]);
  cells(d.se_nc_pool, c[NUMSND]);
  cells(d.el_nd_pool, c[NUMEN]);
  // The node-element cells lose a bad element key before their pool is compacted: the cells
  // with broken links name the one element.
  d.nd_el_pool.value[1] = 1;
  d.nd_el_pool.link[1] = bad;
  d.nd_el_pool.value[2] = 1;
  d.nd_el_pool.link[2] = -bad;
  d.nd_el_pool.value[3] = bad;
  d.nd_el_pool.link[3] = 0;
  d.nd_el_pool.hwm = 3;
  c[NUMNE] = 3;
  // The references held in the records themselves: first the keys of other records, then, from
  // srpntr on, the heads of the cell lists.
  d.sr_table.wbkey[1] = bad;
  d.se_table.srkey[1] = bad;
  d.ele_table.sekey[1] = bad;
  d.nod_table.per_nd[1] = bad;
  d.ndchn_table.ncnod1[1] = bad;
  d.lin_table.pnt1[1] = bad;
  d.wb_table.srpntr[1] = bad;
  d.sr_table.sepntr[1] = bad;
  d.se_table.elpntr[1] = bad;
  d.se_table.ncpntr[1] = bad;
  d.ele_table.nd_pntr[1] = bad;
  d.nod_table.el_pntr[1] = bad;
}

std::vector<int> every_code() {
  std::vector<int> codes;
  // Code 6 can be recorded twice, so the full list has the 29 codes from 0 to 28 and a second 6,
  // which makes 30 entries.
  for (int c = 0; c <= 28; ++c) {
    codes.push_back(c);
    if (c == 6) codes.push_back(6);
  }
  return codes;
}

TEST(CompressModelDb, EveryPassFailingFillsTheWholeList) {
  break_everything();
  store::DbCheckList list;
  store::compress_model_db(list);
  // With 30 codes recorded the next free position is 31. The comparison below also fixes the
  // order: the codes must come in rising order, with the two 6s side by side.
  EXPECT_EQ(list.next, 31);
  EXPECT_EQ(recorded(list), every_code());
}

// ---- Report ---------------------------------------------------------------------------------

store::DbCheckList list_of(std::vector<int> codes) {
  store::DbCheckList list;
  // Builds a list like the one a compaction leaves: codes at the front, -1 behind them, and next
  // one past the last, counted from 1. The codes given must fit into the fixed array.
  list.codes.fill(-1);
  for (std::size_t i = 0; i < codes.size(); ++i) list.codes[i] = codes[i];
  list.next = static_cast<std::int32_t>(codes.size()) + 1;
  return list;
}

std::string report(const store::DbCheckList& list) {
  // The start and the end of the capture must stay paired around the call, since gtest allows only
  // one capture of stderr at a time.
  testing::internal::CaptureStderr();
  store::print_db_check_errors(list);
  return testing::internal::GetCapturedStderr();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line ends, and a final newline adds no empty line, so the size of the result
  // is the number of lines written.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DbCheckReport, AnEmptyListWritesNothing) { EXPECT_EQ(report(list_of({})), ""); }

TEST(DbCheckReport, WritesTwoLinesPerCodeInTheOrderRecorded) {
  EXPECT_EQ(lines_of(report(list_of({9, 20}))),
            (std::vector<std::string>{"Error in Element data: EL_SE_KEY ->0",
                                      "Check superelements or elements and delete if necessary",
                                      "Error in Element data: EL_NOD_PNTR -> 0",
                                      "Check Elements and delete if necessary"}));
  // Repeated codes are not merged: two 6s print the same pair of lines twice.
  EXPECT_EQ(lines_of(report(list_of({6, 6}))),
            (std::vector<std::string>{"Error in Subregion-to-superelement data: NXT_SE_PNTR -> 0",
                                      "Check Subregions and delete if necessary",
                                      "Error in Subregion-to-superelement data: NXT_SE_PNTR -> 0",
                                      "Check Subregions and delete if necessary"}));
}

TEST(DbCheckReport, EveryCodeHasItsTwoLines) {
  // The report is compared with these texts to the letter, uneven spacing and capitals included,
  // so a change to a message has to be made here as well. A code without an entry makes texts.at
  // throw.
  const std::map<int, std::pair<std::string, std::string>> texts = {
      {0,
       {"Error in Subregion-to-windings data. SR_WB_KEY -> 0",
        "Tried to restore. Please check that windings are OK ..."}},
      {1,
       {"Error in Windings-to-subregions data: last NXT_SR_PNTR -> 0",
        "Please check windings and delete if necessary"}},
      {2,
       {"Error in Windings-to-subregions data: NXT_SR_PNTR -> 0",
        "Please check windings and delete if necessary"}},
      {3,
       {"Error in Windings data: WB_SR_PNTR -> 0",
        "Please check windings and delete if necessary"}},
      {4,
       {"Error in Windings-to-subregions data: SR_KEY -> 0",
        "Please check windings and delete if necessary"}},
      {5,
       {"Error in Super-element data: SE_SR_KEY ->0",
        "Check Super-elements or Subregions and delete if necessary"}},
      {6,
       {"Error in Subregion-to-superelement data: NXT_SE_PNTR -> 0",
        "Check Subregions and delete if necessary"}},
      {7,
       {"Error in Subregions data: SR_SE_PNTR -> 0", "Check Subregions and delete if necessary"}},
      {8,
       {"Error in subregions-to-superelement data: SE_KEY -> 0",
        "Please check superelement and delete if necessary"}},
      {9,
       {"Error in Element data: EL_SE_KEY ->0",
        "Check superelements or elements and delete if necessary"}},
      {10,
       {"Error in superelement-to-element data: NXT_EL_PNTR -> 0",
        "Check superelements and delete if necessary"}},
      {11,
       {"Error Super-element-to-node-chain data: NXT_NC_PNTR->0",
        "Check Super-elements and delete if necessary"}},
      {12,
       {"Error in superelement-to-elements data: NXT_EL_PNTR->0",
        "Check superelements and delete if necessary"}},
      {13,
       {"Error in superelements data: SE_EL_PNTR -> 0",
        "Check superelements and delete if necessary"}},
      {14,
       {"Error in Super-element-to-node-chain data: NXT_NC_PNTR -> 0",
        "Check Super-elements and delete if necessary"}},
      {15,
       {"Error in Super-element data: SE_NDCHN_PNTR -> 0",
        "Check Super-elements and delete if necessary"}},
      {16,
       {"Error in superelement-to-element data: EL_KEY -> 0",
        "Check superelements and delete if necessary"}},
      {17, {"Error in Node-to-element data: EL_KEY -> 0", "Check Nodes and delete if necessary"}},
      {18,
       {"Error in Element-to-node data: last NXT_ND_PNTR -> 0",
        "Check Nodes and delete if necessary"}},
      {19,
       {"Error in Element-to-node data: NXT_ND_PNTR -> 0",
        "Check Elements and delete if necessary"}},
      {20, {"Error in Element data: EL_NOD_PNTR -> 0", "Check Elements and delete if necessary"}},
      {21,
       {"Error Super-element-to-node-chain data: Nc_KEY -> 0",
        "Check Super-element and delete if necessary"}},
      {22,
       {"Error in Node-to-element data: NXT_EL_PNTR -> 0", "Check Nodes and delete if necessary"}},
      {23, {"Error in Node data: NOD_EL_PNTR -> 0", "Check Nodes and delete if necessary"}},
      {24,
       {"Error in Periodical boundary conditions: ND_PER_NOD -> 0",
        "Check Boundary conditions and redefine if necessary"}},
      {25,
       {"Error in Node-to-element data: last NXT_EL_PNTR -> 0",
        "Check Elements and delete if necessary"}},
      {26,
       {"Error in Element-to-node data: ND_KEY -> 0",
        "Check Elements or Nodes and delete if necessary"}},
      {27, {"Error Node-chain data: nc_nod_x -> 0", "Check Node-chains and delete if necessary"}},
      {28, {"Error Line data: LN_PNT_x -> 0", "Check Lines (Geometry) delete if necessary"}},
  };
  const auto lines = lines_of(report(list_of(every_code())));
  // 30 codes with two lines each. The assertion protects the running index in the loop below,
  // which moves on by two lines per code.
  ASSERT_EQ(lines.size(), 60u);
  std::size_t i = 0;
  for (int code : every_code()) {
    SCOPED_TRACE(code);
    EXPECT_EQ(lines[i++], texts.at(code).first);
    EXPECT_EQ(lines[i++], texts.at(code).second);
    // The stored text is padded to 80 characters, while the printed lines compared above have no
    // trailing blanks, so the report has to trim them.
    EXPECT_EQ(store::db_check_text(code)[0].size(), 80u);
  }
}

TEST(DbCheckReport, ACodeOutsideTheTableGivesBlankLines) {
  // 29 is just above the last code, and -1 is what an unused list entry holds. Both must give
  // blanks of the usual width instead of a read outside the table.
  EXPECT_EQ(store::db_check_text(29)[0], std::string(80, ' '));
  EXPECT_EQ(store::db_check_text(-1)[1], std::string(80, ' '));
}

}  // namespace
}  // namespace quelm::io
