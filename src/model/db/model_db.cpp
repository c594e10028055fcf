/*
 * Allocates the columns of the model database's tables, measures their storage, and copies or
 * clears their contents. A key is the index into the columns of its table, and three bookkeeping
 * words steer the rest: `hwm` bounds the slots in use, `top` the stack of free keys, and `reach`
 * the slots that may still hold something. `assign_in_use` copies up to the source's high-water
 * mark and leaves older contents above it; `clear_unused_slots` sets the flags and list heads up
 * there to 0. `assign` and its two keeping variants delegate to `copy_db_parts`, while `db()`
 * hands out the current database.
 */
#include "model/db/model_db.h"

#include <algorithm>
#include <utility>

#include "base/program_state.h"
#include "base/zeroed_column.h"
#include "base/control_state.h"
#include "model/db/db_columns.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace {
// Keys start at 1 and index directly, so a capacity of 100 needs 101 slots, 0 to 100; without the
// extra one the highest key would fall outside the column.
std::size_t slots(int capacity) { return static_cast<std::size_t>(capacity) + 1; }

// The capacity passed here is the highest key, not the number of slots; `slots` adds the one for
// index 0.
template <class T>
ZeroedColumn<T> column(int capacity) {
  return zeroed_column<T>(slots(capacity));
}

// For columns whose unused slots must not read as zero, such as names; T can be deduced from
// `init`, so a caller need not spell out a long array type.
template <class T>
ZeroedColumn<T> column(int capacity, T init) {
  return ZeroedColumn<T>(slots(capacity), init);
}

// Unset names are four blanks, not four zero bytes, so a comparison with an empty string or a zero
// byte does not recognise them.
constexpr Name4 kBlankName{' ', ' ', ' ', ' '};

template <std::size_t N>
std::array<char, N> blank_text() {
  // The array is uninitialised until the fill; there is no terminating zero, so the text must be
  // handled by its length N.
  std::array<char, N> t;
  t.fill(' ');
  return t;
}
}  // namespace

// The base and the columns must be given the same capacity constant, since one key addresses the
// flag and the data alike. The other table constructors follow this pattern.
PntTable::PntTable()
    : DbTable(kMaxPoints, true), x(column<float>(kMaxPoints)), y(column<float>(kMaxPoints)) {}

LinTable::LinTable()
    : DbTable(kMaxLines, true),
      pnt1(column<std::int16_t>(kMaxLines)),
      pnt2(column<std::int16_t>(kMaxLines)) {}

// These twelve columns are named again in `memory_bytes` and `assign_in_use`; a column added here
// has to be added in both, and the count in the size check below raised.
NodTable::NodTable()
    : DbTable(kMaxNodes, true),
      bc(column<std::int16_t>(kMaxNodes)),
      per_nd(column<std::int32_t>(kMaxNodes)),
      sv_pntr(column<std::int32_t>(kMaxNodes)),
      x(column<float>(kMaxNodes)),
      y(column<float>(kMaxNodes)),
      vp_re(column<float>(kMaxNodes)),
      vp_im(column<float>(kMaxNodes)),
      el_pntr(column<std::int32_t>(kMaxNodes)),
      sol_1(column<float>(kMaxNodes)),
      sol_2(column<float>(kMaxNodes)),
      vp_prev(column<float>(kMaxNodes)),
      eq_word2(column<std::int32_t>(kMaxNodes)) {}

NdchnTable::NdchnTable()
    : DbTable(kMaxNodeChains, true),
      ncnod1(column<std::int32_t>(kMaxNodeChains)),
      ncnod2(column<std::int32_t>(kMaxNodeChains)),
      ncnodmid(column<std::int32_t>(kMaxNodeChains)) {}

// `nd_pntr` starts at 0, which the walk in mesh_index.h (`head <= 0`) takes as an element without
// a node list.
EleTable::EleTable()
    : DbTable(kMaxElements, true),
      type(column<std::int16_t>(kMaxElements)),
      sekey(column<std::int16_t>(kMaxElements)),
      reluc_1(column<float>(kMaxElements)),
      reluc_2(column<float>(kMaxElements)),
      mag_1(column<float>(kMaxElements)),
      mag_2(column<float>(kMaxElements)),
      nd_pntr(column<std::int32_t>(kMaxElements)),
      loss_density(column<float>(kMaxElements)),
      loss_word(column<float>(kMaxElements)),
      ts_word(column<float>(kMaxElements)) {}

// The base is the 16-bit variant of the table, unlike the others here, so the size check below has
// to name that base too.
SeTable::SeTable()
    : DbTableT<std::int16_t>(kMaxSuperelements, true),
      col(column<std::int16_t>(kMaxSuperelements)),
      mcv_typ(column<std::int16_t>(kMaxSuperelements)),
      cond_typ(column<std::int16_t>(kMaxSuperelements)),
      vel_sys(column<std::int16_t>(kMaxSuperelements)),
      srkey(column<std::int16_t>(kMaxSuperelements)),
      velo_1(column<float>(kMaxSuperelements)),
      velo_2(column<float>(kMaxSuperelements)),
      conduc(column<float>(kMaxSuperelements)),
      rlength(column<float>(kMaxSuperelements)),
      curd_re(column<float>(kMaxSuperelements)),
      curd_im(column<float>(kMaxSuperelements)),
      e_modul(column<float>(kMaxSuperelements)),
      poisson(column<float>(kMaxSuperelements)),
      spec_weight(column<float>(kMaxSuperelements)),
      damping_x(column<float>(kMaxSuperelements)),
      damping_y(column<float>(kMaxSuperelements)),
      th_conduct(column<float>(kMaxSuperelements)),
      th_capacity(column<float>(kMaxSuperelements)),
      expansion(column<float>(kMaxSuperelements)),
      temperature(column<float>(kMaxSuperelements)),
      fill_factor(column<float>(kMaxSuperelements)),
      elpntr(column<std::int32_t>(kMaxSuperelements)),
      ncpntr(column<std::int32_t>(kMaxSuperelements)) {}

SrTable::SrTable()
    : DbTable(kMaxSubregions, false),
      type(column<std::int16_t>(kMaxSubregions)),
      col(column<std::int16_t>(kMaxSubregions)),
      name(column<Name4>(kMaxSubregions, kBlankName)),
      curdir(column<std::int16_t>(kMaxSubregions)),
      wbkey(column<std::int16_t>(kMaxSubregions)),
      nturns(column<std::int16_t>(kMaxSubregions)),
      word(column<std::int16_t>(kMaxSubregions)),
      area(column<float>(kMaxSubregions)),
      cur_re(column<float>(kMaxSubregions)),
      cur_im(column<float>(kMaxSubregions)),
      volt_re(column<float>(kMaxSubregions)),
      volt_im(column<float>(kMaxSubregions)),
      sepntr(column<std::int16_t>(kMaxSubregions)) {}

// The columns of small arrays keep several values per key in one column: `cage_values` holds four
// floats a winding yet counts once among the 18 columns of the size check.
WbTable::WbTable()
    : DbTable(kMaxWindings, false),
      col(column<std::int16_t>(kMaxWindings)),
      name(column<Name4>(kMaxWindings, kBlankName)),
      nturns(column<float>(kMaxWindings)),
      first_srkey(column<std::int16_t>(kMaxWindings)),
      word(column<std::int16_t>(kMaxWindings)),
      value(column<float>(kMaxWindings)),
      cur_re(column<float>(kMaxWindings)),
      cur_im(column<float>(kMaxWindings)),
      volt_re(column<float>(kMaxWindings)),
      volt_im(column<float>(kMaxWindings)),
      extra_1(column<float>(kMaxWindings)),
      extra_2(column<float>(kMaxWindings)),
      srpntr(column<std::int16_t>(kMaxWindings)),
      group(column<std::int16_t>(kMaxWindings)),
      ext_src_words(column<std::array<std::int16_t, 2>>(kMaxWindings)),
      ext_src_values(column<std::array<float, 3>>(kMaxWindings)),
      cage_count(column<std::int16_t>(kMaxWindings)),
      cage_values(column<std::array<float, 4>>(kMaxWindings)) {}

// T comes from the blank text passed in, so the text lengths given here must match the member
// types or the initialisation does not compile.
McTable::McTable()
    : DbTable(kMaxCurves, false),
      name(column(kMaxCurves, blank_text<80>())),
      name2(column(kMaxCurves, blank_text<40>())),
      text3(column(kMaxCurves, blank_text<40>())) {}

CfTable::CfTable()
    : DbTable(kMaxCurveFiles, false),
      head(column<std::int16_t>(kMaxCurveFiles)),
      name(column<Name4>(kMaxCurveFiles, kBlankName)) {
  // With the mark at 1, `clear_unused_slots` starts at slot 2 of this table and leaves the flag
  // and head of the one list alone.
  hwm = 1;  // one curve-file list
}

GrpTable::GrpTable()
    : DbTable(kMaxGroups, false),
      number(column<std::int16_t>(kMaxGroups)),
      name(column<Name4>(kMaxGroups, kBlankName)),
      type(column<std::int16_t>(kMaxGroups)) {}

SpareTableA::SpareTableA()
    : DbTable(kSpareSlotsA, false),
      head(column<std::int16_t>(kSpareSlotsA)),
      word_1(column<std::int16_t>(kSpareSlotsA)),
      word_2(column<std::int16_t>(kSpareSlotsA)),
      text20(column(kSpareSlotsA, blank_text<20>())),
      text80(column(kSpareSlotsA, blank_text<80>())) {}

SpareTableB::SpareTableB()
    : DbTable(kSpareSlotsB, false),
      word(column<std::int32_t>(kSpareSlotsB)),
      text(column(kSpareSlotsB, blank_text<80>())) {}

// These columns are indexed by node key but live outside `NodTable`, so its size check does not
// cover them; `memory_bytes` and `assign_in_use` treat them in loops of their own.
NodVpColumns::NodVpColumns() {
  for (auto& c : vp) c = column<float>(kMaxNodes);
}

// Only the pools take their capacity here; the tables set theirs in their own default
// constructors.
ModelDb::ModelDb()
    : nd_el_pool(kMaxNodeEleCells, true),
      el_nd_pool(kMaxEleNodeCells, true),
      se_nc_pool(kMaxSeNcCells, true),
      se_el_pool(kMaxSeEleCells, true),
      sr_se_pool(kMaxSrSeCells, true),
      wb_sr_pool(kMaxWbSrCells, false),
      cf_mc_pool(kMaxCurveFileCells, false),
      spare_pool_a(kSpareCellsA, true),
      spare_pool_b(kSpareCellsB, false) {}

namespace {
// Counts the storage reserved, not the part in use; the column object itself is not included.
template <class Column>
std::size_t bytes(const Column& v) {
  return v.capacity() * sizeof(typename Column::value_type);
}

// Peels off one column per call until a single one is left, where overload resolution prefers the
// function above and ends the recursion.
template <class Column, class... More>
std::size_t bytes(const Column& v, const More&... more) {
  return bytes(v) + bytes(more...);
}

// Covers just what the tables have in common; the caller adds the data columns of the particular
// table.
template <class T>
std::size_t table_bytes(const T& t) {
  return bytes(t.flag, t.free_keys);
}

// A pool has no columns beyond these three, so this is its whole heap storage.
template <class P>
std::size_t pool_bytes(const P& p) {
  return bytes(p.value, p.link, p.free_cells);
}
}  // namespace

std::size_t ModelDb::memory_bytes() const {
  // The column objects and bookkeeping words lie inside ModelDb and are counted once here; the
  // lines below add only what the columns have allocated.
  std::size_t n = sizeof(ModelDb);
  n += table_bytes(pnt_table) + bytes(pnt_table.x, pnt_table.y);
  n += table_bytes(lin_table) + bytes(lin_table.pnt1, lin_table.pnt2);
  const NodTable& nd = nod_table;
  n += table_bytes(nd) + bytes(nd.bc, nd.per_nd, nd.sv_pntr, nd.x, nd.y, nd.vp_re, nd.vp_im,
                               nd.el_pntr, nd.sol_1, nd.sol_2, nd.vp_prev, nd.eq_word2);
  n += table_bytes(ndchn_table) +
       bytes(ndchn_table.ncnod1, ndchn_table.ncnod2, ndchn_table.ncnodmid);
  const EleTable& el = ele_table;
  n += table_bytes(el) + bytes(el.type, el.sekey, el.reluc_1, el.reluc_2, el.mag_1, el.mag_2,
                               el.nd_pntr, el.loss_density, el.loss_word, el.ts_word);
  const SeTable& se = se_table;
  n += table_bytes(se) + bytes(se.col, se.mcv_typ, se.cond_typ, se.vel_sys, se.srkey) +
       bytes(se.velo_1, se.velo_2, se.conduc, se.rlength, se.curd_re, se.curd_im) +
       bytes(se.e_modul, se.poisson, se.spec_weight, se.damping_x, se.damping_y, se.th_conduct,
             se.th_capacity, se.expansion, se.temperature, se.fill_factor) +
       bytes(se.elpntr, se.ncpntr);
  const SrTable& sr = sr_table;
  n += table_bytes(sr) + bytes(sr.type, sr.col, sr.name, sr.curdir, sr.wbkey, sr.nturns, sr.word,
                               sr.area, sr.cur_re, sr.cur_im, sr.volt_re, sr.volt_im, sr.sepntr);
  const WbTable& wb = wb_table;
  n += table_bytes(wb) + bytes(wb.col, wb.name, wb.nturns, wb.first_srkey, wb.word, wb.value,
                               wb.cur_re, wb.cur_im, wb.volt_re, wb.volt_im, wb.extra_1, wb.extra_2,
                               wb.srpntr, wb.group, wb.ext_src_words, wb.ext_src_values,
                               wb.cage_count, wb.cage_values);
  n += table_bytes(mc_table) + bytes(mc_table.name, mc_table.name2, mc_table.text3);
  n += table_bytes(cf_table) + bytes(cf_table.head, cf_table.name);
  n += table_bytes(grp_table) + bytes(grp_table.number, grp_table.name, grp_table.type);
  const SpareTableA& sa = spare_table_a;
  n += table_bytes(sa) + bytes(sa.head, sa.word_1, sa.word_2, sa.text20, sa.text80);
  n += table_bytes(spare_table_b) + bytes(spare_table_b.word, spare_table_b.text);
  n += pool_bytes(spare_pool_a) + pool_bytes(spare_pool_b);
  n += pool_bytes(nd_el_pool) + pool_bytes(el_nd_pool) + pool_bytes(se_nc_pool) +
       pool_bytes(se_el_pool) + pool_bytes(sr_se_pool) + pool_bytes(wb_sr_pool) +
       pool_bytes(cf_mc_pool);
  for (const auto& column : nod_vp_columns.vp) n += bytes(column);
  return n;
}

namespace {

// The slots of a table or pool that a copy of it must hold: 0 to one beyond the high-water
// mark (the reader clears that far), and the free-key stack 0 to its top.
template <class T>
std::size_t used_slots(const T& t) {
  // A mark of 5 gives 7 slots, 0 to 6; an empty or negative mark gives 2. At full capacity the
  // result is one more than the column has, which `copy_first` trims.
  return static_cast<std::size_t>(std::max(t.hwm, 0)) + 2;
}
template <class T>
std::size_t stacked_slots(const T& t) {
  // The stack is counted from index 0 up to and including `top`: a top of 3 gives 4 entries, an
  // empty stack 1.
  return static_cast<std::size_t>(std::max(t.top, 0)) + 1;
}

// The first n entries of each column (all of a shorter column).
template <class... Columns>
void copy_first(std::size_t n, std::pair<Columns&, const Columns&>... columns) {
  // The fold below applies this to the pairs in turn, so columns of different element types can
  // share one call.
  auto one = [n](auto& to, const auto& from) {
    // The minimum with both sizes keeps the copy inside the columns: n is capacity + 2 when the
    // table is full, while its columns have capacity + 1 slots.
    const std::size_t m = std::min({n, to.size(), from.size()});
    std::copy_n(from.begin(), static_cast<std::ptrdiff_t>(m), to.begin());
  };
  (one(columns.first, columns.second), ...);
}

// Both sides must have the same type T, so pairing columns of different element types does not
// compile. Two columns of the same type swapped by mistake do compile; the names have to be
// checked by eye.
template <class T>
std::pair<T&, const T&> of(T& to, const T& from) {
  return {to, from};
}

// The bookkeeping words of a table or pool, its free-key stack and its in-use flags. The
// slots above `from`'s keep what they held: the reach covers both.
template <class T>
void copy_bookkeeping(T& to, const T& from) {
  // Taken first, while `to` still has its own bookkeeping. If `to` reached 900 and `from` 300, the
  // reach stays 900, because the old values up there are not overwritten.
  to.reach = std::max(reach_of(to), reach_of(from));
  to.cursor = from.cursor;
  to.hwm = from.hwm;
  to.top = from.top;
  // A table is told from a pool by having `free_keys`; the other branch is discarded at compile
  // time, so neither kind needs the members of the other.
  if constexpr (requires { from.free_keys; }) {
    copy_first(stacked_slots(from), of(to.free_keys, from.free_keys));
    copy_first(used_slots(from), of(to.flag, from.flag));
  } else {
    // For a pool this is the complete copy, values and links included. A table still needs its
    // data columns copied by the caller.
    copy_first(stacked_slots(from), of(to.free_cells, from.free_cells));
    copy_first(used_slots(from), of(to.value, from.value), of(to.link, from.link));
  }
}

// Sets the entries of a column above slot n to 0.
template <class Column>
void clear_above(Column& c, std::int32_t n) {
  // A mark of 5 clears from slot 6 on. A negative mark is treated as 0, so slot 0 is never
  // touched.
  const auto first = static_cast<std::size_t>(std::max(n, 0)) + 1;
  // With the table full, `first` equals the size and nothing is left to clear. Otherwise the fill
  // runs to the end of the column, so its cost depends on the capacity rather than on the model.
  if (first < c.size())
    std::fill(c.begin() + static_cast<std::ptrdiff_t>(first), c.end(),
              typename Column::value_type{});
}

// A new column of a table is added to `assign_in_use` as well: these sizes tell when one is
// missing there.
constexpr std::size_t kColumn = sizeof(ZeroedColumn<int>);
// Works because the size of a column object does not depend on its element type. The check counts
// columns only: it catches one added or removed, not one left out of the copy while the count here
// was raised.
static_assert(sizeof(PntTable) == sizeof(DbTable) + 2 * kColumn);
static_assert(sizeof(LinTable) == sizeof(DbTable) + 2 * kColumn);
static_assert(sizeof(NodTable) == sizeof(DbTable) + 12 * kColumn);
static_assert(sizeof(NdchnTable) == sizeof(DbTable) + 3 * kColumn);
static_assert(sizeof(EleTable) == sizeof(DbTable) + 10 * kColumn);
static_assert(sizeof(SeTable) == sizeof(DbTableT<std::int16_t>) + 23 * kColumn);
static_assert(sizeof(SrTable) == sizeof(DbTable) + 13 * kColumn);
static_assert(sizeof(WbTable) == sizeof(DbTable) + 18 * kColumn);

}  // namespace

// Makes this database equal to `o` in the slots in use, at a cost that follows the size of the
// model for the large tables. Slots above the copied range keep their former flags and values, so
// whoever reads past the high-water mark must clear them first. Both databases have columns of the
// same fixed capacities, so nothing is reallocated for the large tables.
void ModelDb::assign_in_use(const ModelDb& o) {
  // Source and destination ranges would otherwise be the same memory, which `std::copy_n` does not
  // need to handle.
  if (this == &o) return;
  db_counters = o.db_counters;
  copy_bookkeeping(pnt_table, o.pnt_table);
  copy_first(used_slots(o.pnt_table), of(pnt_table.x, o.pnt_table.x),
             of(pnt_table.y, o.pnt_table.y));
  copy_bookkeeping(lin_table, o.lin_table);
  copy_first(used_slots(o.lin_table), of(lin_table.pnt1, o.lin_table.pnt1),
             of(lin_table.pnt2, o.lin_table.pnt2));
  {
    NodTable& t = nod_table;
    const NodTable& f = o.nod_table;
    copy_bookkeeping(t, f);
    copy_first(used_slots(f), of(t.bc, f.bc), of(t.per_nd, f.per_nd), of(t.sv_pntr, f.sv_pntr),
               of(t.x, f.x), of(t.y, f.y), of(t.vp_re, f.vp_re), of(t.vp_im, f.vp_im),
               of(t.el_pntr, f.el_pntr), of(t.sol_1, f.sol_1), of(t.sol_2, f.sol_2), of(t.vp_prev, f.vp_prev),
               of(t.eq_word2, f.eq_word2));
    // Uses the node table's mark, as these columns have none of their own; all of them are copied,
    // whatever `count` says.
    for (std::size_t c = 0; c < nod_vp_columns.vp.size(); ++c)
      copy_first(used_slots(f), of(nod_vp_columns.vp[c], o.nod_vp_columns.vp[c]));
    nod_vp_columns.count = o.nod_vp_columns.count;
    // The copy writes slots up to `f.hwm + 1`, so the reach must cover that too: with own reach
    // 120, other reach 0 and a mark of 300 it becomes 301.
    nod_vp_columns.reach =
        std::max({nod_vp_columns.reach, o.nod_vp_columns.reach, f.hwm + 1});
  }
  copy_bookkeeping(nd_el_pool, o.nd_el_pool);
  {
    NdchnTable& t = ndchn_table;
    const NdchnTable& f = o.ndchn_table;
    copy_bookkeeping(t, f);
    copy_first(used_slots(f), of(t.ncnod1, f.ncnod1), of(t.ncnod2, f.ncnod2),
               of(t.ncnodmid, f.ncnodmid));
  }
  {
    EleTable& t = ele_table;
    const EleTable& f = o.ele_table;
    copy_bookkeeping(t, f);
    copy_first(used_slots(f), of(t.type, f.type), of(t.sekey, f.sekey), of(t.reluc_1, f.reluc_1),
               of(t.reluc_2, f.reluc_2), of(t.mag_1, f.mag_1), of(t.mag_2, f.mag_2),
               of(t.nd_pntr, f.nd_pntr), of(t.loss_density, f.loss_density),
               of(t.loss_word, f.loss_word), of(t.ts_word, f.ts_word));
  }
  copy_bookkeeping(el_nd_pool, o.el_nd_pool);
  {
    SeTable& t = se_table;
    const SeTable& f = o.se_table;
    copy_bookkeeping(t, f);
    // One slot count serves both calls; the columns are merely split into two groups, and a new
    // one may go in either.
    const std::size_t n = used_slots(f);
    copy_first(n, of(t.col, f.col), of(t.mcv_typ, f.mcv_typ), of(t.cond_typ, f.cond_typ),
               of(t.vel_sys, f.vel_sys), of(t.srkey, f.srkey), of(t.velo_1, f.velo_1),
               of(t.velo_2, f.velo_2), of(t.conduc, f.conduc), of(t.rlength, f.rlength),
               of(t.curd_re, f.curd_re), of(t.curd_im, f.curd_im), of(t.elpntr, f.elpntr),
               of(t.ncpntr, f.ncpntr));
    copy_first(n, of(t.e_modul, f.e_modul), of(t.poisson, f.poisson),
               of(t.spec_weight, f.spec_weight), of(t.damping_x, f.damping_x),
               of(t.damping_y, f.damping_y), of(t.th_conduct, f.th_conduct),
               of(t.th_capacity, f.th_capacity), of(t.expansion, f.expansion),
               of(t.temperature, f.temperature), of(t.fill_factor, f.fill_factor));
  }
  copy_bookkeeping(se_nc_pool, o.se_nc_pool);
  copy_bookkeeping(se_el_pool, o.se_el_pool);
  {
    SrTable& t = sr_table;
    const SrTable& f = o.sr_table;
    copy_bookkeeping(t, f);
    copy_first(used_slots(f), of(t.type, f.type), of(t.col, f.col), of(t.name, f.name),
               of(t.curdir, f.curdir), of(t.wbkey, f.wbkey), of(t.nturns, f.nturns),
               of(t.word, f.word), of(t.area, f.area), of(t.cur_re, f.cur_re),
               of(t.cur_im, f.cur_im), of(t.volt_re, f.volt_re), of(t.volt_im, f.volt_im),
               of(t.sepntr, f.sepntr));
  }
  copy_bookkeeping(sr_se_pool, o.sr_se_pool);
  {
    WbTable& t = wb_table;
    const WbTable& f = o.wb_table;
    copy_bookkeeping(t, f);
    const std::size_t n = used_slots(f);
    copy_first(n, of(t.col, f.col), of(t.name, f.name), of(t.nturns, f.nturns),
               of(t.first_srkey, f.first_srkey), of(t.word, f.word), of(t.value, f.value),
               of(t.cur_re, f.cur_re), of(t.cur_im, f.cur_im), of(t.volt_re, f.volt_re),
               of(t.volt_im, f.volt_im), of(t.extra_1, f.extra_1), of(t.extra_2, f.extra_2));
    copy_first(n, of(t.srpntr, f.srpntr), of(t.group, f.group),
               of(t.ext_src_words, f.ext_src_words), of(t.ext_src_values, f.ext_src_values),
               of(t.cage_count, f.cage_count), of(t.cage_values, f.cage_values));
  }
  copy_bookkeeping(wb_sr_pool, o.wb_sr_pool);
  // The small tables whole.
  mc_table = o.mc_table;
  // Ordinary assignment takes over the slots above the mark as well, so no older contents remain
  // in these tables, and a column added to them needs no line here.
  cf_table = o.cf_table;
  cf_mc_pool = o.cf_mc_pool;
  cf_mc_count = o.cf_mc_count;
  grp_table = o.grp_table;
  spare_table_a = o.spare_table_a;
  spare_pool_a = o.spare_pool_a;
  spare_pool_a_count = o.spare_pool_a_count;
  spare_table_b = o.spare_table_b;
  spare_pool_b = o.spare_pool_b;
  spare_pool_b_count = o.spare_pool_b_count;
  ele_poly_nodes = o.ele_poly_nodes;
}

// Clears the in-use flags and the heads of the lists, so that a slot above the mark reads as
// unused and without a list. The other columns keep their values, and the pools, the marks and the
// reaches stay as they are. The marks must be right before the call, since whatever lies above
// them is lost.
void ModelDb::clear_unused_slots() {
  clear_above(pnt_table.flag, pnt_table.hwm);
  clear_above(lin_table.flag, lin_table.hwm);
  clear_above(nod_table.flag, nod_table.hwm);
  // A head left behind would point into pool cells that may by now belong to another key's list; 0
  // stands for no list.
  clear_above(nod_table.el_pntr, nod_table.hwm);
  clear_above(ndchn_table.flag, ndchn_table.hwm);
  clear_above(ele_table.flag, ele_table.hwm);
  clear_above(ele_table.nd_pntr, ele_table.hwm);
  clear_above(se_table.flag, se_table.hwm);
  clear_above(se_table.elpntr, se_table.hwm);
  clear_above(se_table.ncpntr, se_table.hwm);
  clear_above(sr_table.flag, sr_table.hwm);
  clear_above(sr_table.sepntr, sr_table.hwm);
  clear_above(wb_table.flag, wb_table.hwm);
  clear_above(wb_table.srpntr, wb_table.hwm);
  clear_above(mc_table.flag, mc_table.hwm);
  clear_above(cf_table.flag, cf_table.hwm);
  clear_above(cf_table.head, cf_table.hwm);
  clear_above(grp_table.flag, grp_table.hwm);
  clear_above(spare_table_a.flag, spare_table_a.hwm);
  clear_above(spare_table_a.head, spare_table_a.hwm);
  clear_above(spare_table_b.flag, spare_table_b.hwm);
}

// The new database is first built with all its columns at full capacity, then filled; the caller
// owns the result.
std::unique_ptr<ModelDb> ModelDb::clone() const {
  auto copy = std::make_unique<ModelDb>();
  copy->assign(*this);
  return copy;
}

// Assigning a database to itself does nothing.
void ModelDb::assign(const ModelDb& other) {
  if (this != &other) copy_db_parts(*this, other);
}

// Takes over `other` but names five columns of this database to `copy_db_parts` as kept: two of
// the nodes and three of the elements. They remain indexed by key, so they fit the new model only
// where its keys mean the same nodes and elements.
void ModelDb::assign_keeping_field(const ModelDb& other) {
  if (this == &other) return;
  // Read before the copy, which may replace the reaches with those of `other`.
  const std::int32_t nodes = reach_of(nod_table), elements = reach_of(ele_table);
  // The columns are identified by the address of their storage in this database, not in `other`,
  // so the list must be built from the members of `*this` and used before anything reallocates
  // them.
  const std::byte* kept[] = {
      reinterpret_cast<const std::byte*>(nod_table.vp_re.data()),
      reinterpret_cast<const std::byte*>(nod_table.vp_im.data()),
      reinterpret_cast<const std::byte*>(ele_table.reluc_1.data()),
      reinterpret_cast<const std::byte*>(ele_table.reluc_2.data()),
      reinterpret_cast<const std::byte*>(ele_table.loss_density.data())};
  copy_db_parts(*this, other, kept);
  // The kept columns hold values as far as the tables reached before.
  nod_table.reach = std::max(reach_of(nod_table), nodes);
  // If the elements reached 500 before and 200 after the copy, the reach goes back to 500, so that
  // the kept values in 201 to 500 still count as possibly set.
  ele_table.reach = std::max(reach_of(ele_table), elements);
}

// As `assign_keeping_field`, with one kept column. It belongs to the elements, so the node table's
// reach needs no correction.
void ModelDb::assign_keeping_loss_densities(const ModelDb& other) {
  if (this == &other) return;
  const std::int32_t elements = reach_of(ele_table);
  const std::byte* kept[] = {reinterpret_cast<const std::byte*>(ele_table.loss_density.data())};
  copy_db_parts(*this, other, kept);
  ele_table.reach = std::max(reach_of(ele_table), elements);
}

// Applies the function of the same name in the namespace to the tables and pools listed; a new
// table or pool must be added to the list.
void ModelDb::hold_reach() {
  // The qualification is needed: inside the member function the plain name finds the member, which
  // takes no arguments, and hides the namespace's function.
  const auto hold = [](auto&... t) { (model::hold_reach(t), ...); };
  hold(pnt_table, lin_table, nod_table, nd_el_pool, ndchn_table, ele_table, el_nd_pool, se_table,
       se_nc_pool, se_el_pool, sr_table, sr_se_pool, wb_table, wb_sr_pool, mc_table, cf_table,
       cf_mc_pool, grp_table, spare_table_a, spare_pool_a, spare_table_b, spare_pool_b);
}

// The pointer is looked up at each call. A reference kept while another database is put in its
// place still refers to the former one, so fetch it again after a swap. The pointer must be set
// before the first call.
ModelDb& db() { return *state().model.db; }

// Same rule as for `db()`: the object must exist by the time of the call.
McKeyCurves& mc_key_curves() { return *state().model.mc_key_curves; }

// Overwrites both arrays. The counters are a copy, so changing them does not alter the database.
void get_db_limits(std::array<std::int32_t, kDbCounterCount>& counters,
                   std::array<std::int32_t, kDbLimitCount>& limits) {
  counters = db().db_counters;
  // The only limit that depends on the model: the problem type is read at the call, so the result
  // must be asked for again after the type changes.
  int nelmax = control().problem_type == kProblemMagnetostatic ? kMaxNonZeroStatic
                                                                           : kMaxNonZeroOther;
  // Callers get the limits by position, so the order is part of the interface: the nodes' limit is
  // at index 2, the elements' at 5, and the one chosen above comes last, at 14.
  limits = {kMaxPoints,     kMaxLines,        kMaxNodes,         kMaxNodeEleCells, kMaxNodeChains,
            kMaxElements,   kMaxEleNodeCells, kMaxSuperelements, kMaxSeNcCells,    kMaxSeEleCells,
            kMaxSubregions, kMaxSrSeCells,    kMaxWindings,      kMaxWbSrCells,    nelmax};
}

}  // namespace quelm::model
