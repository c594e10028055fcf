// A populated model for the work-buffer, compaction and save tests, and a fingerprint of the
// database state that a snapshot must give back.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/machine_param.h"
#include "model/db/db_curves.h"
#include "model/db/db_groups.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_branches.h"

namespace quelm::io::test {

struct SampleModel {
  std::vector<int> nodes;
  std::vector<int> elements;
  int se = 0, se2 = 0, sr = 0, wb = 0, chain = 0, line = 0;
};

// Points and a line, nine nodes of which one is deleted, a chain, two superelements with
// elements (one element deleted), a subregion in a winding of 12.5 turns in a group, a curve,
// a solved-looking field, the force path radius, teeth-foot nodes and the deformation radius.
inline SampleModel build_sample_model() {
  using namespace model;
  SampleModel m;
  int p1 = 0, p2 = 0, p3 = 0;
  nxt_ptkey(p1);
  writ_pnt(p1, 0.01f, 0.02f);
  nxt_ptkey(p2);
  writ_pnt(p2, 0.03f, 0.04f);
  nxt_ptkey(p3);
  writ_pnt(p3, 0.05f, 0.06f);
  nxt_lnkey(m.line);
  writ_lin(m.line, -p1, -p3);
  del_pnt(p2);

  for (int i = 0; i < 9; ++i)
    m.nodes.push_back(
        model::test::add_node(0.001f * static_cast<float>(i), 0.002f * static_cast<float>(i % 3)));
  m.chain = model::test::add_chain(m.nodes[0], -m.nodes[2], m.nodes[1]);
  m.se = model::test::add_se(3);
  m.se2 = model::test::add_se(4);
  m.elements.push_back(
      model::test::add_element(1, m.se, {m.nodes[0], m.nodes[1], m.nodes[3]}, 0.5f, 0.9f, -0.3f));
  m.elements.push_back(
      model::test::add_element(1, m.se, {m.nodes[1], m.nodes[4], m.nodes[3]}, 0.25f));
  m.elements.push_back(model::test::add_element(
      2, m.se2, {m.nodes[4], m.nodes[5], m.nodes[7], m.nodes[6]}, 1.0f, 1.1f, 0.2f));
  m.elements.push_back(model::test::add_element(1, -m.se2, {m.nodes[5], m.nodes[8], m.nodes[7]}));
  const std::vector<std::int32_t> boundary{m.chain};
  writ_se_ndchn(m.se, boundary);
  del_ele(m.elements[1]);
  del_nod(m.nodes[2]);  // still the end node of the chain: stays

  ModelDb& d = db();
  for (std::size_t k = 1; k <= static_cast<std::size_t>(d.nod_table.hwm); ++k) {
    d.nod_table.vp_re[k] = 0.01f * static_cast<float>(k);
    d.nod_table.vp_im[k] = -0.02f * static_cast<float>(k);
    d.nod_table.sol_1[k] = 0.5f * static_cast<float>(k);
  }
  int extra = model::test::add_node(0.5f, 0.5f);
  del_nod(extra);

  nxt_srkey(m.sr);
  SrFields sr;
  sr.name = "SR1";
  sr.nturns = 7;
  sr.area = 1e-4f;
  writ_sr(m.sr, sr);
  add_se_to_sr(m.sr, m.se);
  SeFields se;
  read_se(2, m.se, se);
  se.srkey = m.sr;
  rewr_se(m.se, se);

  nxt_wbkey(m.wb);
  WbFields wb;
  wb.name = "PH-A";
  wb.nturns = 12.5f;
  wb.value = 3.0f;
  wb.cur_re = 10.0f;
  writ_wb(m.wb, wb);
  add_sr_to_wb(m.wb, m.sr);
  d.sr_table.wbkey[static_cast<std::size_t>(m.sr)] = static_cast<std::int16_t>(m.wb);
  int grp = 0;
  nxt_grpkey(grp);
  writ_grp(grp, 1, "GA", 1);
  set_wb_group(m.wb, grp);

  int mc = 0, err = 0;
  nxt_mckey(mc, err);
  writ_mc(mc, "M270-35A.MC", "M270", "curve");
  add_mc_to_cf(mc);

  d.spare_table_b.word[1] = 77;
  state().base.machine->fc_radius = 0.0415f;
  auto& feet = *state().model.teeth_feet;
  feet.count = 2;
  feet.keys[0] = m.nodes[4];
  feet.keys[1] = m.nodes[8];
  state().model.templates->deform_range_radius = 0.03f;
  state().model.winding_branches->wn_table = {3, 2, 4};
  return m;
}

// The state a snapshot restores: every count, cursor, high-water mark and stack top, each stack
// over 1 to its top and each column over 1 to its high-water mark.
// With `mesh_only` only the geometry and the mesh: points, lines, nodes, chains, elements and
// their cells (what a load of the model file gives back unchanged; it corrects some values of
// the other tables).
class DbFingerprint {
 public:
  explicit DbFingerprint(bool mesh_only = false) {
    using namespace model;
    ModelDb& d = db();
    for (int c = NUMPT; c <= NUMEN; ++c) add(d.db_counters[static_cast<std::size_t>(c)]);
    table(d.pnt_table, d.pnt_table.x, d.pnt_table.y);
    table(d.lin_table, d.lin_table.pnt1, d.lin_table.pnt2);
    const NodTable& n = d.nod_table;
    table(n, n.bc, n.per_nd, n.sv_pntr, n.x, n.y, n.vp_re, n.vp_im, n.el_pntr, n.sol_1, n.sol_2);
    pool(d.nd_el_pool);
    table(d.ndchn_table, d.ndchn_table.ncnod1, d.ndchn_table.ncnod2, d.ndchn_table.ncnodmid);
    const EleTable& e = d.ele_table;
    table(e, e.type, e.sekey, e.reluc_1, e.reluc_2, e.mag_1, e.mag_2, e.nd_pntr);
    pool(d.el_nd_pool);
    if (mesh_only) return;
    add(d.db_counters);
    const SeTable& s = d.se_table;
    table(s, s.col, s.mcv_typ, s.cond_typ, s.vel_sys, s.srkey, s.velo_1, s.velo_2, s.conduc,
          s.rlength, s.curd_re, s.curd_im, s.elpntr, s.ncpntr);
    pool(d.se_nc_pool);
    pool(d.se_el_pool);
    const SrTable& r = d.sr_table;
    table(r, r.type, r.col, r.name, r.curdir, r.wbkey, r.nturns, r.word, r.area, r.cur_re, r.cur_im,
          r.volt_re, r.volt_im, r.sepntr);
    pool(d.sr_se_pool);
    const WbTable& w = d.wb_table;
    table(w, w.col, w.name, w.nturns, w.first_srkey, w.word, w.value, w.cur_re, w.cur_im, w.volt_re,
          w.volt_im, w.extra_1, w.extra_2, w.srpntr);
    pool(d.wb_sr_pool);
    table(d.spare_table_a, d.spare_table_a.head, d.spare_table_a.text80);
    pool(d.spare_pool_a);
    table(d.spare_table_b, d.spare_table_b.word, d.spare_table_b.text);
    pool(d.spare_pool_b);
    table(d.mc_table, d.mc_table.name, d.mc_table.name2, d.mc_table.text3);
    table(d.cf_table, d.cf_table.head, d.cf_table.name);
    pool(d.cf_mc_pool);
    add(std::array{d.spare_table_a.count, d.spare_pool_a_count, d.spare_table_b.count,
                   d.spare_pool_b_count, d.mc_table.count, d.cf_table.count, d.cf_mc_count});
    const model::WindingBranches& wn = *state().model.winding_branches;
    add(std::array{wn.wn_table.count, wn.wn_table.cursor, wn.wn_table.hwm, wn.wn_sw_pool.count,
                   wn.wn_sw_pool.cursor, wn.wn_sw_pool.hwm});
  }
  bool operator==(const DbFingerprint&) const = default;
  std::size_t size() const { return bytes_.size(); }

 private:
  template <class T>
  void add(const T& value) {
    const auto* p = reinterpret_cast<const char*>(&value);
    bytes_.append(p, sizeof(T));
  }
  template <class Column>
  void column(const Column& c, std::int32_t n) {
    for (std::int32_t k = 1; k <= n; ++k) add(c[static_cast<std::size_t>(k)]);
  }
  template <class T, class... Columns>
  void table(const T& t, const Columns&... columns) {
    add(std::array{t.cursor, t.hwm, t.top});
    column(t.flag, t.hwm);
    if (t.has_stack()) column(t.free_keys, t.top);
    (column(columns, t.hwm), ...);
  }
  template <class P>
  void pool(const P& p) {
    add(std::array{p.cursor, p.hwm, p.top});
    column(p.value, p.hwm);
    column(p.link, p.hwm);
    if (p.has_stack()) column(p.free_cells, p.top);
  }
  std::string bytes_;
};

}  // namespace quelm::io::test
