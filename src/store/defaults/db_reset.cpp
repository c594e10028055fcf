/*
 * Brings the model database to its empty state in place. `init_counters` zeroes the record
 * counters, then hands the one database object to four routines for mesh, regions, spare tables
 * and curves. For a table these run `clear_table` first and then fill the table's own columns;
 * link pools go through `clear_pool`. Two tables end with a high-water mark of 1 instead of 0,
 * which is set after the common clearing. The mesh index is marked stale once the nodes and
 * elements are gone.
 */
#include "store/defaults/db_reset.h"

#include <algorithm>
#include <array>

#include "model/db/db_field_lists.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"

namespace quelm::store {

namespace {

using model::DbCounter;

constexpr const char* kNoName = "----";
constexpr model::Name4 kBlankName{' ', ' ', ' ', ' '};
constexpr model::Name4 kCurveFileName{'C', 'F', 'N', 'A'};

// The type of `value` follows from the column alone (`typename Column::value_type` takes no part
// in deduction). That is why callers can pass a braced list such as {0.0f, 0.0f, 0.0f} for a
// column of small groups, or a plain 0.
template <class Column>
void fill(Column& column, typename Column::value_type value) {
  fill_column(column, value);
}

template <class Texts>
void blank(Texts& texts) {
  // An empty text here is a fixed-length one full of spaces, not one of zero bytes, so a
  // comparison with "" does not find it.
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
  t.reach = 0;  // the caller clears every column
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
  p.reach = 0;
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
  model::fill_fields<model::NodFieldList>(nd, {});
  // `el_pntr` leads into `nd_el_pool`, so the two are cleared together: a pointer left over would
  // lead into cells that no longer hold its list.
  for (auto* c : {&nd.el_pntr, &nd.eq_word2}) fill(*c, 0);
  for (auto* c : {&nd.sol_1, &nd.sol_2, &nd.vp_prev}) fill(*c, 0.0f);
  clear_pool(d.nd_el_pool);

  model::NdchnTable& nc = d.ndchn_table;
  clear_table(nc);
  for (auto* c : {&nc.ncnod1, &nc.ncnod2, &nc.ncnodmid}) fill(*c, 0);

  model::EleTable& el = d.ele_table;
  clear_table(el);
  model::fill_fields<model::EleFieldList>(el, {});
  for (auto* c : {&el.loss_density, &el.loss_word, &el.ts_word}) fill(*c, 0.0f);
  fill(el.nd_pntr, 0);
  clear_pool(d.el_nd_pool);
}

// The cleared record of each table: superelements without velocity system at 20 degrees,
// subregions and windings named "----", windings without a current word.
model::SeFields cleared_se() {
  model::SeFields f;
  f.vel_sys = -1;
  return f;
}

model::SeMechFields cleared_se_mech() {
  model::SeMechFields f;
  f.temperature = 20.0f;
  return f;
}

model::SrFields cleared_sr() {
  model::SrFields f;
  f.name = kNoName;
  return f;
}

model::WbFields cleared_wb() {
  model::WbFields f;
  f.name = kNoName;
  f.word = -1;
  return f;
}

void reset_regions(model::ModelDb& d) {
  model::SeTable& se = d.se_table;
  clear_table(se);
  // The mechanical and thermal values have a field list of their own, so the table needs both
  // fills. With one of them missing, a new superelement could show values of the previous model.
  model::fill_fields<model::SeMechFieldList>(se, cleared_se_mech());
  model::fill_fields<model::SeFieldList>(se, cleared_se());
  fill(se.elpntr, 0);
  fill(se.ncpntr, 0);
  clear_pool(d.se_nc_pool);
  clear_pool(d.se_el_pool);

  model::SrTable& sr = d.sr_table;
  clear_table(sr);
  model::fill_fields<model::SrFieldList>(sr, cleared_sr());
  fill(sr.sepntr, 0);
  clear_pool(d.sr_se_pool);

  model::WbTable& wb = d.wb_table;
  clear_table(wb);
  model::fill_fields<model::WbFieldList>(wb, cleared_wb());
  for (auto* c : {&wb.srpntr, &wb.group}) fill(*c, 0);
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
  // Has to stay below `clear_table`, which sets `hwm` to 0.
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
  // Also has to follow `clear_table`. The high-water mark is 1 although `count` is 0, so the two
  // must not be taken for the same number.
  cf.hwm = 1;  // one curve-file list
  fill(cf.head, 0);
  fill(cf.name, kCurveFileName);
  clear_pool(d.cf_mc_pool);
  d.cf_mc_count = 0;
}

}  // namespace

void init_counters() {
  model::ModelDb& d = model::db();
  // The counters are stored apart from the tables, and `clear_table` does not touch them. A new
  // table with a counter needs an entry here as well as its column clearing.
  for (DbCounter c : {model::NUMPT, model::NUMLN, model::NUMND, model::NUMNE, model::NUMNC,
                      model::NUMEL, model::NUMEN, model::NUMSE, model::NUMSEE, model::NUMSND,
                      model::NUMSR, model::NUMSRE, model::NUMWB, model::NUMWBS})
    d.db_counters[c] = 0;
  reset_geometry_and_mesh(d);
  // Comes after the node and element tables are cleared, so that an index built from the old mesh
  // is not used for the new one.
  model::mesh_index_stale();
  reset_regions(d);
  reset_spare_tables(d);
  reset_curves(d);
}

}  // namespace quelm::store
