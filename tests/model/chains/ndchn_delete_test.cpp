/*
 * Deletes chains, areas of chains, whole models and geometry lines, and checks which nodes, meshes
 * and settings go with them. del_ndchn_record takes out one record and the nodes nothing else
 * uses, while del_ndchn also removes a bordering mesh and resets the model once the last chain is
 * gone. The later tests cover deletion by polygon, deletion of everything, and the restart by
 * clear_model_mesh. Tests fill the shared state with values that differ from the defaults first,
 * so that a reset can be seen.
 */
#include "model/chains/ndchn_delete.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "base/machine_param.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_elements.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/windings/winding_tables.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

// A node lives as long as some chain uses it. Deleting c2 leaves n2 to c1 and n3 to c3; deleting
// c3 then frees n4 and also n3, which has lost its last user.
TEST(DeleteChain, MiddleRecordKeepsSharedNodesEndRecordItsFreeEnd) {
  int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(2, 0), n4 = add_node(3, 0);
  int c1 = add_chain(n1, n2), c2 = add_chain(n2, n3), c3 = add_chain(n3, n4);
  EXPECT_EQ(del_ndchn_record(c2), 0);
  EXPECT_TRUE(db().nod_table.in_use(n2));
  EXPECT_TRUE(db().nod_table.in_use(n3));
  del_ndchn(c3);
  EXPECT_FALSE(db().nod_table.in_use(n4));
  EXPECT_FALSE(db().nod_table.in_use(n3));  // used by no chain any more
  EXPECT_EQ(get_numnc(), 1);
  (void)c1;
}

// The loop names node a as both start and end, and still must not free it while the second chain
// starts there. Once that chain goes, a and the middle node m have no user left, but b is held by
// the third chain.
TEST(DeleteChain, LoopRecordAndMiddleNodeGo) {
  int a = add_node(0, 0), m = add_node(0.5f, 0.1f), b = add_node(1, 0);
  int loop = add_chain(a, a);
  int with_mid = add_chain(a, b, m);
  add_chain(b, add_node(2, 0));
  EXPECT_EQ(del_ndchn_record(loop), 0);
  EXPECT_TRUE(db().nod_table.in_use(a));  // still used by the next chain
  EXPECT_EQ(del_ndchn_record(with_mid), 0);
  EXPECT_FALSE(db().nod_table.in_use(m));
  EXPECT_FALSE(db().nod_table.in_use(a));
  EXPECT_TRUE(db().nod_table.in_use(b));
}

// The single chain does not have key 5. The record call reports this with 1, and del_ndchn must
// neither touch the existing chain nor take the count for zero and reset the model.
TEST(DeleteChain, KeyNotInUseDoesNothing) {
  add_chain(add_node(0, 0), add_node(1, 0));
  EXPECT_EQ(del_ndchn_record(5), 1);
  del_ndchn(5);
  EXPECT_EQ(get_numnc(), 1);
}

// Removing the last chain resets more than the chain tables: the loose node at (5, 5), the machine
// data, the template state, the coil points and the history text go too. Not everything returns to
// zero, as num_par_wdgs goes back to 1.
TEST(DeleteChain, LastChainResetsTheModel) {
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 3;
  m.num_par_wdgs = 2.0f;
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.airgap_angle_step = 0.01f;
  windings().coil_ref_points.x[0] = 0.05f;
  state().model.cad_history->slot(1).text = "machine.qsl";
  int c = add_chain(add_node(0, 0), add_node(1, 0));
  add_node(5, 5);  // a node no chain uses
  del_ndchn(c);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(m.num_pol_pair, 0);
  EXPECT_EQ(m.num_par_wdgs, 1.0f);
  EXPECT_EQ(tpl.airgap_angle_step, 0.0f);
  EXPECT_EQ(windings().coil_ref_points.x[0], 0.0f);
  EXPECT_TRUE(state().model.cad_history->slot(1).text.is_blank());
}

// The unit square bounded by four chains, meshed with two triangles.
struct MeshedSquare {
  int a, b, c, d, se;
  std::vector<std::int32_t> bnd;
  // The corners run counter-clockwise and the chains follow them in a closed loop. The
  // superelement needs the chain keys, so the chains come first. The triangles share the diagonal
  // from a to c, which has no chain. There is no destructor, so the model outlives the object.
  MeshedSquare() {
    a = add_node(0, 0);
    b = add_node(1, 0);
    c = add_node(1, 1);
    d = add_node(0, 1);
    bnd = {add_chain(a, b), add_chain(b, c), add_chain(c, d), add_chain(d, a)};
    se = add_se();
    writ_se_ndchn(se, bnd);
    add_element(1, se, {a, b, c});
    add_element(1, se, {a, c, d});
  }
};

// del_ndchn removes the mesh along with the superelement, because an area without its bottom side
// is no longer closed. The other three sides stay.
TEST(DeleteChain, BorderingMeshGoesFirst) {
  MeshedSquare sq;
  del_ndchn(sq.bnd[0]);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numnc(), 3);
}

// Unlike del_ndchn, the record call leaves the superelement readable, but its boundary list ends
// up empty, not merely one key shorter: three sides would no longer enclose the area.
TEST(DeleteChain, RecordAloneEmptiesTheBoundaryListsThatHoldIt) {
  MeshedSquare sq;
  del_ndchn_record(sq.bnd[1]);
  std::vector<std::int32_t> list;
  int se = sq.se;
  EXPECT_EQ(read_se_ndchn(2, se, list), 0);
  EXPECT_TRUE(list.empty());
}

TEST(DeleteArea, ChainsInsideThePolygonGoCrossingChordsStay) {
  int a = add_node(0.1f, 0.1f), b = add_node(0.4f, 0.1f);
  int c = add_node(0.1f, 0.5f), d = add_node(0.4f, 0.5f);
  add_chain(a, b);               // inside
  add_chain(c, d);               // both ends inside, the chord crosses the notch
  add_chain(b, add_node(2, 2));  // one end outside
  // A U-shaped polygon whose notch cuts between c and d.
  std::vector<float> x{0, 1, 1, 0.3f, 0.3f, 0.2f, 0.2f, 0}, y{0, 0, 1, 1, 0.3f, 0.3f, 1, 1};
  EXPECT_EQ(del_ndchn_area(x, y), 0);
  EXPECT_EQ(get_numnc(), 2);
  EXPECT_TRUE(test::joined(c, d));
}

TEST(DeleteArea, WithoutChainsItSaysSoAndFewCornersDoNothing) {
  std::vector<float> x{0, 1, 1}, y{0, 0, 1};
  testing::internal::CaptureStderr();
  del_ndchn_area(x, y);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Node-chains not initialized yet !!"),
            std::string::npos);
  add_chain(add_node(0.5f, 0.2f), add_node(0.6f, 0.2f));
  // Two corners enclose no area, so the chain has to survive. It is added after the first call
  // because that call needs a model without chains to print its message.
  std::vector<float> two{0, 1};
  del_ndchn_area(two, two);
  EXPECT_EQ(get_numnc(), 1);
}

// The reset covers history slot 5 but stops before slot 6, whose name has to survive.
TEST(DeleteAll, EverythingGoesAndTheTemplateStateIsReset) {
  MeshedSquare sq;
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.stator_rotor_present = {1, 1};
  tpl.airgap_corners.px(2) = 0.1f;
  tpl.airgap_corners.set_far(3, 0.2f, 0.3f);
  state().base.machine->fc_radius = 0.03f;
  state().model.cad_history->slot(5).name = "Slot";
  state().model.cad_history->slot(6).name = "Kept";
  del_all_ndchns();
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(tpl.stator_rotor_present[0], 0);
  EXPECT_TRUE(tpl.airgap_corners == AirgapCorners{});
  EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
  EXPECT_TRUE(state().model.cad_history->slot(5).name.is_blank());
  EXPECT_EQ(state().model.cad_history->slot(6).name, "Kept");
}

// With no chain to delete the call stops early, so the loose node and the pole pairs stay. This
// differs from deleting the last chain, which clears loose nodes too.
TEST(DeleteAll, WithoutChainsNothingIsReset) {
  state().base.machine->num_pol_pair = 2;
  add_node(1, 1);
  del_all_ndchns();
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
  EXPECT_EQ(get_numnd(), 1);
}

// The restart of a template on a complete machine: the model ends empty whether or not its
// mesh hangs on chains, and the words the slot parts left for the old machine are gone.
TEST(ClearModelMesh, TheModelEndsEmptyAndTheSlotWordsAreReset) {
  for (const bool chains : {true, false}) {
    SCOPED_TRACE(chains ? "meshed on chains" : "mesh without chains");
    // Both passes share one test, so the second must not start with what the first left behind.
    reset_state();
    if (chains) {
      MeshedSquare sq;
    } else {
      const int se = add_se();
      // This element hangs on a superelement without a boundary list, so a deletion that works
      // through the chains would not reach it.
      add_element(1, se, {add_node(0, 0), add_node(1, 0), add_node(1, 1)});
    }
    TplGeomState& tpl = ndchn_state().tpl;
    // Each value set here differs from its default; otherwise the checks after the call would pass
    // even if nothing were reset.
    tpl.stator_rotor_present = {3, 3};
    tpl.sr_ref_table.entry(1).sr_key = 2;
    tpl.sr_ref_table.counts = {2, 2};
    tpl.tooth_node_list = {1, 2};
    tpl.bore_node_list = {3};
    tpl.yoke_arc_nodes = {17, 33};
    tpl.tpl_last_side = 1;
    tpl.coil_ref_saved = 1;
    windings().coil_ref_points.stator_block.x[0] = 0.07f;
    state().model.cad_history->slot(1).name = "S3";
    state().model.cad_history->slot(6).name = "Kept";
    clear_model_mesh();
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numnd(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numse(), 0);
    EXPECT_EQ(tpl.stator_rotor_present[1], 0);
    EXPECT_TRUE(tpl.sr_ref_table == SrRefTable{});
    EXPECT_TRUE(tpl.tooth_node_list.empty());
    EXPECT_TRUE(tpl.bore_node_list.empty());
    EXPECT_EQ(tpl.yoke_arc_nodes[1], 0);
    EXPECT_EQ(tpl.tpl_last_side, 0);
    EXPECT_EQ(tpl.coil_ref_saved, 0);
    EXPECT_TRUE(windings().coil_ref_points == CoilRefPoints{});
    EXPECT_TRUE(state().model.cad_history->slot(1).name.is_blank());
    EXPECT_EQ(state().model.cad_history->slot(6).name, "Kept");
  }
}

TEST(DeleteGeometry, SharedPointsStay) {
  int p1, p2, p3, l1, l2;
  nxt_ptkey(p1);
  writ_pnt(p1, 0, 0);
  nxt_ptkey(p2);
  writ_pnt(p2, 1, 0);
  nxt_ptkey(p3);
  writ_pnt(p3, 2, 0);
  nxt_lnkey(l1);
  writ_lin(l1, p1, p2);
  nxt_lnkey(l2);
  // The second line is stored from p3 to p2, so p2 is the end point of both lines. Deleting l1
  // frees p1 but must leave p2 to l2.
  writ_lin(l2, p3, p2);
  del_geom_line(l1);
  EXPECT_FALSE(db().pnt_table.in_use(p1));
  EXPECT_TRUE(db().pnt_table.in_use(p2));
  EXPECT_EQ(get_numln(), 1);
  // Key 0 names no line, so the count stays at 1.
  del_geom_line(0);
  EXPECT_EQ(get_numln(), 1);
  int p4;
  nxt_ptkey(p4);
  writ_pnt(p4, 5, 5);  // a point of no line
  // Deleting line by line would free p2 and p3 but miss p4, which no line uses; the point count of
  // 0 shows that loose points go as well.
  del_all_geom_lines();
  EXPECT_EQ(get_numln(), 0);
  EXPECT_EQ(get_numpt(), 0);
}

}  // namespace
}  // namespace quelm::model
