/*
 * Deletes node chains and geometry lines together with what depends on them, and resets the
 * model's data once no chain is left. For a chain the order is: meshes of its superelements,
 * drawing, record, then the nodes that no other chain uses. del_ndchn and del_ndchn_area share
 * del_ndchn_record for the last steps, while clear_model_mesh deletes bare records and leaves the
 * nodes to ndchn_reset_if_empty. Drawings are erased by painting in the background colour, which
 * has to happen while the records still exist.
 */
#include "model/chains/ndchn_delete.h"

#include <cstdlib>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/machine_param.h"
#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_reset.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_relations.h"
#include "model/chains/ndchn_state.h"
#include "model/windings/winding_tables.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {
int background() { return grf::view().background_colour; }

// Keys of the records in use of a table, ascending (the table's cursor order).
template <class T>
std::vector<std::int32_t> keys_in_use(const T& table) {
  // A copy of the keys, so that callers can delete records while they loop over it.
  std::vector<std::int32_t> keys;
  for (int k = 1; k <= table.hwm; ++k) {
    if (table.flag[static_cast<std::size_t>(k)] == 1) keys.push_back(k);
  }
  return keys;
}

void delete_se_meshes_of(int chain, int& status) {
  std::vector<std::int32_t> superelements;
  // The list is complete before the first mesh is deleted, so the loop does not depend on tables
  // that change under it.
  get_ndchn_se_list(chain, superelements);
  for (std::int32_t se : superelements) del_se_mesh(se);
}

// Template history slots cleared when the model is emptied.
constexpr int kClearedHistorySlots = 5;

// The side words of the first history slots: keys and the script and heading texts.
void clear_history_side_words() {
  for (int k = 1; k <= kClearedHistorySlots; ++k) {
    CadParamHistory::Slot& s = state().model.cad_history->slot(k);
    s.group = 0;
    s.entry = 0;
    s.text.blank();
    s.text_1.blank();
    s.text_2.blank();
  }
}

// History slots 1 to 5 blanked: their side words, names, labels, values and counts 1 to 3.
void blank_first_history_slots() {
  clear_history_side_words();
  for (int k = 1; k <= kClearedHistorySlots; ++k) {
    CadParamHistory::Slot& s = state().model.cad_history->slot(k);
    s.name.blank();
    for (auto& label : s.labels) label.blank();
    s.values.fill(0.0f);
    for (std::size_t i = 0; i < 3; ++i) {
      s.count_labels[i].blank();
      s.reals[i] = 0.0f;
      s.ints[i] = 0;
    }
  }
}

void delete_node(int node) {
  // Lets callers pass a key without checking it: the 0 of a chain without a middle node and a node
  // already deleted are both ignored. The range test comes first, so in_use is asked only about
  // keys from 1 to kMaxNodes.
  if (node < 1 || node > kMaxNodes || !db().nod_table.in_use(node)) return;
  model::draw_node(2, node, background());
  del_nod(node);
}

void delete_point(int point) {
  if (!db().pnt_table.in_use(point)) return;
  model::mark_geometry_point(2, point, background());
  del_pnt(point);
}
}  // namespace

// The meshes are looked up through the chain, so they go before its record. When the record cannot
// be read, the clean-up is left out, but the inset view is still refreshed.
void del_ndchn(int chain) {
  int status = 0;
  delete_se_meshes_of(chain, status);
  model::draw_ndchn_ends(2, chain, background());
  if (del_ndchn_record(chain) == 0) ndchn_reset_if_empty();
  model::refresh_inset_view();
}

// Leaves superelement meshes alone; callers delete those beforehand. Returns 1 without any change
// when the chain cannot be read, otherwise 0.
int del_ndchn_record(int chain) {
  int start, end, mid;
  if (read_ndchn_chk(kByKey, chain, start, end, mid) != 0) return 1;
  bool start_used = false, end_used = false;
  if (get_numnc() > 0) {
    const NdchnTable& t = db().ndchn_table;
    // Ends as soon as both nodes are known to be needed. With chains 1-2 and 2-3, deleting the
    // first finds node 2 in the second chain, so only node 1 goes.
    for (int k = 1; k <= t.hwm && !(start_used && end_used); ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (k == chain || t.flag[u] != 1) continue;
      const int a = std::abs(t.ncnod1[u]), b = std::abs(t.ncnod2[u]);
      if (a == start || b == start) start_used = true;
      if (a == end || b == end) end_used = true;
    }
  }
  model::draw_ndchn_ends(2, chain, background());
  del_ndchn_rec(chain);
  // The middle node is taken as the chain's own and goes without a search among the other chains.
  delete_node(std::abs(mid));
  if (!start_used) delete_node(start);
  if (end_used) return 0;
  // A chain that starts and ends in one node has had it deleted by the line for the start.
  if (end != start) delete_node(end);
  return 0;
}

void ndchn_reset_if_empty() {
  // Callers may run this after any deletion; while one chain remains it changes nothing.
  if (get_numnc() != 0) return;
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 0;
  m.move_period = 0.0f;
  // The neutral value is 1 here, not 0 as for the other machine data.
  m.num_par_wdgs = 1.0f;
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.airgap_angle_step = 0.0f;
  tpl.airgap_mesh_width = 0.0f;
  tpl.model_words[0] = 0;
  windings().coil_ref_points = CoilRefPoints{};
  tpl.coil_ref_extra.fill(0.0f);
  clear_history_side_words();
  // Catches the nodes that no deleted chain took along, such as those left by clear_model_mesh.
  // They are not erased from the picture here.
  for (std::int32_t node : keys_in_use(db().nod_table)) {
    if (db().nod_table.in_use(node)) del_nod(node);
  }
}

void clear_model_mesh() {
  for (std::int32_t chain : keys_in_use(db().ndchn_table)) {
    model::draw_ndchn_ends(2, chain, background());
    int status = 0;
    delete_se_meshes_of(chain, status);
    // Every node goes with the last chain (the empty-model clean-up below), so the records
    // alone are deleted here, without asking for each node whether another chain needs it.
    del_ndchn_rec(chain);
  }
  // Has to follow the loop: only with the last record gone is the chain count 0, and only then do
  // the nodes go.
  ndchn_reset_if_empty();
  clear_se_sr_wb();
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.stator_rotor_present = {0, 0};
  state().base.machine->fc_radius = 0.0f;
  windings().coil_ref_points = CoilRefPoints{};
  tpl.coil_ref_count = 0;
  tpl.tpl_done_flag = 0;
  tpl.airgap_band_flags.fill(0);
  tpl.field_solved_flag = 0;
  tpl.coil_ref_extra.fill(0.0f);
  tpl.airgap_corners.clear();
  tpl.airgap_angle_step = 0.0f;
  tpl.model_words.fill(0);
  // The words the slot parts left name nodes, subregions and coil points that are gone.
  tpl.sr_ref_table = SrRefTable{};
  tpl.tooth_node_list.clear();
  tpl.bore_node_list.clear();
  tpl.yoke_arc_nodes = {0, 0};
  tpl.tpl_last_side = 0;
  tpl.coil_ref_saved = 0;
  // The tooth feet named nodes of the old machine too: the new nodes take their keys again.
  *state().model.teeth_feet = TeethFootNodes{};
  blank_first_history_slots();
}

// Chain and node records stay, and so do the machine data. What goes is the chains' drawing, the
// meshes, the superelement tables and the first history slots.
void redraw_ndchns() {
  for (std::int32_t chain : keys_in_use(db().ndchn_table)) {
    model::draw_ndchn_ends(2, chain, background());
    int status = 0;
    delete_se_meshes_of(chain, status);
  }
  clear_se_sr_wb();
  ndchn_state().tpl.stator_rotor_present = {0, 0};
  windings().coil_ref_points = CoilRefPoints{};
  blank_first_history_slots();
}

void del_all_ndchns() {
  // With no chains the call does nothing at all, so the other words that clear_model_mesh resets
  // keep their values.
  if (get_numnc() <= 0) return;
  clear_model_mesh();
}

// An outline of fewer than three points encloses nothing and deletes nothing; the result is then
// 0.
int del_ndchn_area(std::span<const float> x, std::span<const float> y) {
  int status = 0;
  if (x.size() < 3 || y.size() < 3) return status;
  if (get_numnc() <= 0) {
    write_mess(" Node-chains not initialized yet !!");
    return status;
  }
  std::vector<std::int32_t> selected;
  const NdchnTable& t = db().ndchn_table;
  for (std::int32_t chain : keys_in_use(t)) {
    const auto u = static_cast<std::size_t>(chain);
    float xs[2], ys[2];
    node_xy(std::abs(t.ncnod1[u]), xs[0], ys[0]);
    node_xy(std::abs(t.ncnod2[u]), xs[1], ys[1]);
    // A result of 0 for the two end nodes selects the chain; its middle node is not asked.
    if (model::pnt_list_in_region(x, y, xs, ys) != 0) continue;
    delete_se_meshes_of(chain, status);
    selected.push_back(chain);
  }
  // Records go in a second pass, after the meshes of all selected chains, and the test for an
  // empty model runs once at the end.
  for (std::int32_t chain : selected) {
    model::draw_ndchn_ends(2, chain, background());
    status = del_ndchn_record(chain);
  }
  ndchn_reset_if_empty();
  return status;
}

void del_all_geom_lines() {
  for (std::int32_t line : keys_in_use(db().lin_table)) del_geom_line(line);
  // The keys are collected after the lines are gone, so this loop meets just the points that no
  // line took along.
  for (std::int32_t point : keys_in_use(db().pnt_table)) {
    // Copied first, because mark_overview needs the position after the point has been deleted.
    float px = db().pnt_table.x[static_cast<std::size_t>(point)];
    float py = db().pnt_table.y[static_cast<std::size_t>(point)];
    delete_point(point);
    model::mark_overview(px, py);
  }
  grf::g_flush();
}

void del_geom_line(int line) {
  if (line == 0 || !db().lin_table.in_use(line)) return;
  int p1, p2;
  if (!read_lin(kByKey, line, p1, p2)) return;
  bool p1_used = false, p2_used = false;
  const LinTable& t = db().lin_table;
  // The same search as for chains: a point survives when another line in use starts or ends in it.
  for (int k = 1; k <= t.hwm && !(p1_used && p2_used); ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (k == line || t.flag[u] != 1) continue;
    const int a = std::abs(t.pnt1[u]), b = std::abs(t.pnt2[u]);
    if (a == p1 || b == p1) p1_used = true;
    if (a == p2 || b == p2) p2_used = true;
  }
  model::draw_lin(2, line, background());
  del_lin(line);
  if (!p1_used) delete_point(p1);
  // When both ends are one point, the line above has already dealt with it.
  if (!p2_used && p2 != p1) delete_point(p2);
  grf::g_flush();
}

}  // namespace quelm::model
