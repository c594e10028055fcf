#include "store/defaults/db_reset.h"

#include <algorithm>
#include <array>

#include "model/db/mesh_index.h"
#include "model/db/model_db.h"

namespace quelm::store {

namespace {

using model::DbCounter;

constexpr model::Name4 kNoName{'-', '-', '-', '-'};
constexpr model::Name4 kBlankName{' ', ' ', ' ', ' '};
constexpr model::Name4 kCurveFileName{'C', 'F', 'N', 'A'};

template <class Column>
void fill(Column& column, typename Column::value_type value) {
  std::fill(column.begin(), column.end(), value);
}

template <std::size_t N>
void blank(std::vector<std::array<char, N>>& texts) {
  for (auto& t : texts) t.fill(' ');
}

// Occupancy flags, cursor, high-water mark and free-key stack of a table.
template <class Table>
void clear_table(Table& t) {
  fill(t.flag, 0);
  fill(t.free_keys, 0);
  t.cursor = 0;
  t.hwm = 0;
  t.top = 0;
}

// Cells, cursor, high-water mark and free-cell stack of a pool.
template <class Pool>
void clear_pool(Pool& p) {
  fill(p.value, 0);
  fill(p.link, 0);
  fill(p.free_cells, 0);
  p.cursor = 0;
  p.hwm = 0;
  p.top = 0;
}

void reset_geometry_and_mesh(model::ModelDb& d) {
  model::PntTable& pt = d.pnt_table;
  clear_table(pt);
  fill(pt.x, 0.0f);
  fill(pt.y, 0.0f);

  model::LinTable& ln = d.lin_table;
  clear_table(ln);
  fill(ln.pnt1, 0);
  fill(ln.pnt2, 0);

  model::NodTable& nd = d.nod_table;
  clear_table(nd);
  fill(nd.bc, 0);
  for (auto* c : {&nd.per_nd, &nd.sv_pntr, &nd.el_pntr, &nd.eq_word2}) fill(*c, 0);
  for (auto* c : {&nd.x, &nd.y, &nd.vp_re, &nd.vp_im, &nd.sol_1, &nd.sol_2}) fill(*c, 0.0f);
  clear_pool(d.nd_el_pool);

  model::NdchnTable& nc = d.ndchn_table;
  clear_table(nc);
  for (auto* c : {&nc.ncnod1, &nc.ncnod2, &nc.ncnodmid}) fill(*c, 0);

  model::EleTable& el = d.ele_table;
  clear_table(el);
  fill(el.type, 0);
  fill(el.sekey, 0);
  for (auto* c : {&el.reluc_1, &el.reluc_2, &el.mag_1, &el.mag_2, &el.loss_density,
                  &el.loss_word, &el.ts_word})
    fill(*c, 0.0f);
  fill(el.nd_pntr, 0);
  clear_pool(d.el_nd_pool);
}

void reset_regions(model::ModelDb& d) {
  model::SeTable& se = d.se_table;
  clear_table(se);
  for (auto* c : {&se.col, &se.mcv_typ, &se.cond_typ, &se.srkey}) fill(*c, 0);
  fill(se.vel_sys, -1);  // no velocity system
  for (auto* c : {&se.velo_1, &se.velo_2, &se.conduc, &se.rlength, &se.curd_re, &se.curd_im,
                  &se.e_modul, &se.poisson, &se.spec_weight, &se.damping_x, &se.damping_y,
                  &se.th_conduct, &se.th_capacity, &se.expansion, &se.fill_factor})
    fill(*c, 0.0f);
  fill(se.temperature, 20.0f);
  fill(se.elpntr, 0);
  fill(se.ncpntr, 0);
  clear_pool(d.se_nc_pool);
  clear_pool(d.se_el_pool);

  model::SrTable& sr = d.sr_table;
  clear_table(sr);
  for (auto* c : {&sr.type, &sr.col, &sr.curdir, &sr.wbkey, &sr.nturns, &sr.word, &sr.sepntr})
    fill(*c, 0);
  fill(sr.name, kNoName);
  for (auto* c : {&sr.area, &sr.cur_re, &sr.cur_im, &sr.volt_re, &sr.volt_im}) fill(*c, 0.0f);
  clear_pool(d.sr_se_pool);

  model::WbTable& wb = d.wb_table;
  clear_table(wb);
  for (auto* c : {&wb.col, &wb.first_srkey, &wb.srpntr, &wb.group}) fill(*c, 0);
  fill(wb.word, -1);
  fill(wb.name, kNoName);
  for (auto* c : {&wb.nturns, &wb.value, &wb.cur_re, &wb.cur_im, &wb.volt_re, &wb.volt_im,
                  &wb.extra_1, &wb.extra_2})
    fill(*c, 0.0f);
  fill(wb.ext_src_words, {0, 0});
  fill(wb.ext_src_values, {0.0f, 0.0f, 0.0f});
  fill(wb.cage_count, 0);
  fill(wb.cage_values, {0.0f, 0.0f, 0.0f, 0.0f});
  clear_pool(d.wb_sr_pool);

  model::GrpTable& grp = d.grp_table;
  clear_table(grp);
  grp.count = 0;
  grp.words = {0, 0, 0};
  fill(grp.number, 0);
  fill(grp.type, 0);
  fill(grp.name, kBlankName);
}

void reset_spare_tables(model::ModelDb& d) {
  model::SpareTableA& a = d.spare_table_a;
  clear_table(a);
  a.count = 0;
  for (auto* c : {&a.head, &a.word_1, &a.word_2}) fill(*c, 0);
  blank(a.text20);
  blank(a.text80);
  clear_pool(d.spare_pool_a);
  d.spare_pool_a_count = 0;

  // The one slot of spare_table_b counts as taken.
  model::SpareTableB& b = d.spare_table_b;
  clear_table(b);
  fill(b.word, 0);
  blank(b.text);
  b.count = 1;
  b.hwm = 1;
  clear_pool(d.spare_pool_b);
  d.spare_pool_b_count = 0;
}

void reset_curves(model::ModelDb& d) {
  model::McTable& mc = d.mc_table;
  clear_table(mc);
  mc.count = 0;
  blank(mc.name);
  blank(mc.name2);
  blank(mc.text3);

  model::CfTable& cf = d.cf_table;
  clear_table(cf);
  cf.count = 0;
  cf.hwm = 1;  // one curve-file list
  fill(cf.head, 0);
  fill(cf.name, kCurveFileName);
  clear_pool(d.cf_mc_pool);
  d.cf_mc_count = 0;
}

}  // namespace

void init_counters() {
  model::ModelDb& d = model::db();
  for (DbCounter c : {model::NUMPT, model::NUMLN, model::NUMND, model::NUMNE, model::NUMNC,
                      model::NUMEL, model::NUMEN, model::NUMSE, model::NUMSEE, model::NUMSND,
                      model::NUMSR, model::NUMSRE, model::NUMWB, model::NUMWBS})
    d.db_counters[c] = 0;
  reset_geometry_and_mesh(d);
  model::mesh_index_stale();
  reset_regions(d);
  reset_spare_tables(d);
  reset_curves(d);
}

}  // namespace quelm::store
