#include "model/db/db_list_check.h"

#include <cstdlib>
#include <string_view>

namespace quelm::model {

namespace {

// How the last cell of a list ends it.
enum class EndMark {
  Owner,  // the negated owner key, or 0
  Zero,   // 0 (the boundary lists of superelements)
  Any,    // any link of 0 or below (the curve-file lists, the spare lists)
};

// What the lists of one pool hold.
struct ListKind {
  std::string_view list;    // "element list"
  std::string_view owner;   // "node"
  std::string_view member;  // "element"; empty: members are not checked
  std::int32_t members;     // members 0..members (-members..members when signed)
  bool signed_member;       // the sign gives a direction
  EndMark end;
};

// A member 0 and a list cut short by a link 0 are what the compaction before a save makes of
// references to records that were gone: such a file is read as it was written.

std::string range(std::int64_t lo, std::int64_t hi) {
  return " outside " + std::to_string(lo) + ".." + std::to_string(hi);
}

// The fault of the list of `owner` that begins at `head`, empty when there is none. The walk
// takes no more steps than the pool has cells in use.
template <class Pool>
std::string check_list(const Pool& pool, std::int32_t count, const ListKind& k, int owner,
                       int head) {
  if (head == 0) return {};
  auto where = [&] {
    return "the " + std::string(k.list) + " of " + std::string(k.owner) + " " +
           std::to_string(owner);
  };
  if (head < 0 || head > pool.hwm)
    return where() + " begins at cell " + std::to_string(head) + range(1, pool.hwm);
  int cell = head;
  for (std::int32_t steps = 1;; ++steps) {
    if (steps > count)
      return where() + " does not end within the " + std::to_string(count) + " cells in use";
    const auto c = static_cast<std::size_t>(cell);
    if (!k.member.empty()) {
      const std::int32_t value = pool.value[c];
      const std::int32_t lowest = k.signed_member ? -k.members : 0;
      if (value < lowest || value > k.members)
        return where() + " holds " + std::string(k.member) + " " + std::to_string(value) +
               range(lowest, k.members);
    }
    const std::int32_t link = pool.link[c];
    if (link > 0) {
      if (link > pool.hwm)
        return where() + " links to cell " + std::to_string(link) + range(1, pool.hwm);
      cell = link;
      continue;
    }
    const std::int32_t expected = k.end == EndMark::Owner ? -owner : 0;
    if (k.end != EndMark::Any && link != expected && link != 0)
      return where() + " ends with " + std::to_string(link) + " instead of " +
             std::to_string(expected);
    return {};
  }
}

// The lists of every record in use of a table (of every record up to the high-water mark
// when `all_records`), whose heads are `heads`.
template <class Table, class Heads, class Pool>
std::string check_lists(const Table& t, const Heads& heads, const Pool& pool, std::int32_t count,
                        const ListKind& k, bool all_records = false) {
  for (int owner = 1; owner <= t.hwm; ++owner) {
    if (!all_records && !t.in_use(owner)) continue;
    std::string fault = check_list(pool, count, k, owner, heads[static_cast<std::size_t>(owner)]);
    if (!fault.empty()) return fault;
  }
  return {};
}

// The cells on the free-cell stack of a pool: a cell taken from there is written at once.
template <class Pool>
std::string check_free_cells(const Pool& pool, std::string_view cells) {
  if (!pool.has_stack()) return {};
  for (int i = 1; i <= pool.top; ++i) {
    const std::int32_t cell = pool.free_cells[static_cast<std::size_t>(i)];
    if (cell < 1 || cell > pool.hwm)
      return "the free-cell stack of the " + std::string(cells) + " holds cell " +
             std::to_string(cell) + range(1, pool.hwm);
  }
  return {};
}

// The key columns `keys` of the records in use of a table: each key's magnitude (the sign
// marks an arc, a direction or the infinite layer) within 0..`highest`, the records the table
// it names can hold in use. The drawing, the mesh and the solution index with these keys
// without further checks.
template <class Table, class... Columns>
std::string check_keys(const Table& t, std::string_view record, std::string_view what,
                       std::string_view member, std::int32_t highest, const Columns&... keys) {
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    std::string fault;
    auto look = [&](std::int64_t key) {
      if (fault.empty() && std::llabs(key) > highest)
        fault = std::string(record) + " " + std::to_string(k) + " " + std::string(what) + " " +
                std::string(member) + " " + std::to_string(key) + range(-highest, highest);
    };
    (look(keys[u]), ...);
    if (!fault.empty()) return fault;
  }
  return {};
}

}  // namespace

std::string damaged_db_key(const ModelDb& d) {
  std::string fault;
  auto first = [&](std::string f) {
    if (fault.empty()) fault = std::move(f);
  };
  const NdchnTable& nc = d.ndchn_table;
  const NodTable& nd = d.nod_table;
  first(check_keys(d.lin_table, "line", "ends at", "point", d.pnt_table.hwm, d.lin_table.pnt1,
                   d.lin_table.pnt2));
  first(check_keys(nc, "node chain", "ends at", "node", nd.hwm, nc.ncnod1, nc.ncnod2));
  first(check_keys(nc, "node chain", "runs through", "node", nd.hwm, nc.ncnodmid));
  first(check_keys(nd, "node", "has the periodic partner", "node", kMaxNodes, nd.per_nd));
  first(check_keys(nd, "node", "has the unknown", "number", kMaxNodes, nd.sv_pntr));
  first(check_keys(d.ele_table, "element", "lies in", "superelement", d.se_table.hwm,
                   d.ele_table.sekey));
  first(check_keys(d.se_table, "superelement", "lies in", "subregion", kMaxSubregions,
                   d.se_table.srkey));
  first(check_keys(d.se_table, "superelement", "takes", "curve", kMaxCurves, d.se_table.mcv_typ));
  first(check_keys(d.sr_table, "subregion", "belongs to", "winding", kMaxWindings,
                   d.sr_table.wbkey));
  first(check_keys(d.wb_table, "winding", "begins at", "subregion", kMaxSubregions,
                   d.wb_table.first_srkey));
  return fault;
}

std::string damaged_db_list(const ModelDb& d) {
  const auto& n = d.db_counters;
  std::string fault;
  auto first = [&](std::string f) {
    if (fault.empty()) fault = std::move(f);
  };
  const int nodes = d.nod_table.hwm, elements = d.ele_table.hwm;
  first(check_lists(d.nod_table, d.nod_table.el_pntr, d.nd_el_pool, n[NUMNE],
                    {"element list", "node", "element", elements, false, EndMark::Owner}));
  first(check_lists(d.ele_table, d.ele_table.nd_pntr, d.el_nd_pool, n[NUMEN],
                    {"node list", "element", "node", nodes, false, EndMark::Owner}));
  first(check_lists(d.se_table, d.se_table.elpntr, d.se_el_pool, n[NUMSEE],
                    {"element list", "superelement", "element", elements, false, EndMark::Owner}));
  first(check_lists(d.se_table, d.se_table.ncpntr, d.se_nc_pool, n[NUMSND],
                    {"boundary list", "superelement", "node chain", d.ndchn_table.hwm, true,
                     EndMark::Zero}));
  first(check_lists(d.sr_table, d.sr_table.sepntr, d.sr_se_pool, n[NUMSRE],
                    {"superelement list", "subregion", "superelement", d.se_table.hwm, false,
                     EndMark::Owner}));
  first(check_lists(d.wb_table, d.wb_table.srpntr, d.wb_sr_pool, n[NUMWBS],
                    {"subregion list", "winding", "subregion", d.sr_table.hwm, false,
                     EndMark::Owner}));
  first(check_lists(d.cf_table, d.cf_table.head, d.cf_mc_pool, d.cf_mc_count,
                    {"curve list", "curve file", "curve", kMaxCurves, false, EndMark::Any}, true));
  first(check_lists(d.spare_table_a, d.spare_table_a.head, d.spare_pool_a, d.spare_pool_a_count,
                    {"list", "spare record", {}, 0, false, EndMark::Any}));
  first(check_free_cells(d.nd_el_pool, "node-to-element cells"));
  first(check_free_cells(d.el_nd_pool, "element-to-node cells"));
  first(check_free_cells(d.se_nc_pool, "superelement-to-node-chain cells"));
  first(check_free_cells(d.se_el_pool, "superelement-to-element cells"));
  first(check_free_cells(d.sr_se_pool, "subregion-to-superelement cells"));
  first(check_free_cells(d.spare_pool_a, "spare cells"));
  return fault;
}

}  // namespace quelm::model
