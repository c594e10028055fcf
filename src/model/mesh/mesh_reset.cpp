/*
 * Empties the mesh tables in place and then brings back the nodes that the node chains end on.
 * Each table is reset by clearing its flags and marks plus the columns named here, while the
 * vectors keep their size. The order matters for the nodes: their counter and flags must be zero
 * before the chains are walked, because the walk uses those flags to count a shared end node once.
 */
#include "model/mesh/mesh_reset.h"

#include <algorithm>
#include <cstdlib>

#include "model/db/mesh_index.h"
#include "base/control_state.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {
constexpr Name4 kBlankName{' ', ' ', ' ', ' '};

// Resets a link pool to no cells in use; its owners' pointer columns must be zeroed too, or they
// would point at cleared cells.
template <class P>
void clear_cells(P& pool) {
  std::fill(pool.value.begin(), pool.value.end(), 0);
  std::fill(pool.link.begin(), pool.link.end(), 0);
  pool.cursor = 0;
  set_hwm(pool, 0);  // the free-cell stack keeps what it held
  pool.top = 0;
}

// Frees all records by their flags but leaves the data columns alone; the caller clears those
// whose old values must not show up in a reused record.
template <class T>
void clear_bookkeeping(T& table) {
  std::fill(table.flag.begin(), table.flag.end(), 0);
  table.cursor = 0;
  set_hwm(table, 0);  // columns the caller leaves keep what they held
  table.top = 0;
}
}  // namespace

void clear_se_sr_wb() {
  mesh_index_stale();
  ModelDb& d = db();
  auto& counters = d.db_counters;
  CtrlWordBlock& w = control().ctrl_word_block;
  const auto background = static_cast<std::int16_t>(grf::view().background_colour);

  // 1. The mesh-complete word goes to its companion.
  w.set_integer(kWordMeshCompleteSaved, w.integer(kWordMeshComplete));
  // Zeroed only after the copy above; in the other order the companion would lose the earlier
  // state.
  w.set_integer(kWordMeshComplete, 0);

  // 2. Windings.
  WbTable& wb = d.wb_table;
  clear_bookkeeping(wb);
  std::fill(wb.srpntr.begin(), wb.srpntr.end(), 0);
  std::fill(wb.first_srkey.begin(), wb.first_srkey.end(), 0);
  std::fill(wb.word.begin(), wb.word.end(), 0);
  // Colours are reset to the current background colour and not to 0.
  std::fill(wb.col.begin(), wb.col.end(), background);
  std::fill(wb.name.begin(), wb.name.end(), kBlankName);
  for (auto* column : {&wb.nturns, &wb.value, &wb.cur_re, &wb.cur_im, &wb.volt_re, &wb.volt_im,
                       &wb.extra_1, &wb.extra_2}) {
    std::fill(column->begin(), column->end(), 0.0f);
  }
  clear_cells(d.wb_sr_pool);
  counters[NUMWB] = 0;
  counters[NUMWBS] = 0;

  // 3. Superelements leave their subregions.
  std::fill(d.se_table.srkey.begin(), d.se_table.srkey.end(), 0);

  // 4. Subregions.
  SrTable& sr = d.sr_table;
  clear_bookkeeping(sr);
  std::fill(sr.sepntr.begin(), sr.sepntr.end(), 0);
  for (auto* column : {&sr.type, &sr.curdir, &sr.wbkey, &sr.nturns, &sr.word}) {
    std::fill(column->begin(), column->end(), 0);
  }
  std::fill(sr.col.begin(), sr.col.end(), background);
  std::fill(sr.name.begin(), sr.name.end(), kBlankName);
  for (auto* column : {&sr.area, &sr.cur_re, &sr.cur_im, &sr.volt_re, &sr.volt_im}) {
    std::fill(column->begin(), column->end(), 0.0f);
  }
  clear_cells(d.sr_se_pool);
  counters[NUMSR] = 0;
  counters[NUMSRE] = 0;

  // 5.-7., 9. Elements, superelements, nodes and their pools.
  for (DbCounter c : {NUMEL, NUMEN, NUMNE, NUMSE, NUMSEE, NUMSND, NUMND}) counters[c] = 0;
  clear_bookkeeping(d.ele_table);
  std::fill(d.ele_table.sekey.begin(), d.ele_table.sekey.end(), 0);
  std::fill(d.ele_table.nd_pntr.begin(), d.ele_table.nd_pntr.end(), 0);
  clear_cells(d.el_nd_pool);
  clear_cells(d.nd_el_pool);
  clear_bookkeeping(d.se_table);
  std::fill(d.se_table.ncpntr.begin(), d.se_table.ncpntr.end(), 0);
  std::fill(d.se_table.elpntr.begin(), d.se_table.elpntr.end(), 0);
  std::fill(d.se_table.cond_typ.begin(), d.se_table.cond_typ.end(), 0);
  clear_cells(d.se_nc_pool);
  clear_cells(d.se_el_pool);
  NodTable& nod = d.nod_table;
  clear_bookkeeping(nod);
  // The remaining node columns are left as they are, so the end nodes revived below come back
  // under their old keys with the data they had.
  std::fill(nod.el_pntr.begin(), nod.el_pntr.end(), 0);

  // 8. The end nodes of the node chains survive; middle nodes are dropped.
  NdchnTable& nc = d.ndchn_table;
  // Marks one chain end node as in use again. The sign of the stored key is dropped, and a node
  // already marked is skipped. Chain ends 7, 3, 7 give a count of 2, a high-water mark of 7 and
  // the cursor at 3.
  auto keep = [&](int node) {
    node = std::abs(node);
    if (!nod.in_range(node) || nod.flag[static_cast<std::size_t>(node)] == 1) return;
    nod.flag[static_cast<std::size_t>(node)] = 1;
    ++counters[NUMND];
    set_hwm(nod, std::max(nod.hwm, node));
    nod.cursor = node;
  };
  for (int k = 1; k <= nc.hwm; ++k) {
    if (!nc.in_use(k)) continue;
    auto u = static_cast<std::size_t>(k);
    // The middle node is not revived, so its key must not stay in the chain.
    nc.ncnodmid[u] = 0;
    keep(nc.ncnod1[u]);
    keep(nc.ncnod2[u]);
  }

  // 10. Curve records and the curve-file list.
  McTable& mc = d.mc_table;
  clear_bookkeeping(mc);
  mc.count = 0;
  for (auto& t : mc.name) t.fill(' ');
  for (auto& t : mc.name2) t.fill(' ');
  for (auto& t : mc.text3) t.fill(' ');
  clear_cells(d.cf_mc_pool);
  d.cf_mc_count = 0;
  CfTable& cf = d.cf_table;
  clear_bookkeeping(cf);
  cf.count = 0;
  std::fill(cf.head.begin(), cf.head.end(), 0);
  std::fill(cf.name.begin(), cf.name.end(), kBlankName);
  // Must come after `clear_bookkeeping`, which sets this mark to 0.
  set_hwm(cf, 1);  // one curve-file list
}

}  // namespace quelm::model
