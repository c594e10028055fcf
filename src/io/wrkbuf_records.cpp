/*
 * Stores chosen parts of the model database as a series of unformatted records on a work unit and
 * puts them back. A header of counts comes first and gives the length of the table and pool
 * records; a record of stack tops does the same for the free-key stacks that follow it. Saving
 * starts with `begin_wrkbuf_save`, then writes the header and the records of a layout. Restoring
 * goes in two steps: `read_wrkbuf_image` reads and checks the file without changing the database,
 * and `apply_wrkbuf_image` then copies the image in under the same layout.
 */
#include "io/wrkbuf_records.h"

#include <limits>
#include <string>
#include <type_traits>

#include "app/errors.h"
#include "app/mask_front.h"
#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/iostat.h"
#include "io/unit_table.h"
#include "model/model_db.h"

namespace quelm::io {

namespace {

using model::ModelDb;

// ---- Header ---------------------------------------------------------------------------------

struct TripleRef {
  // The three pointers lead into the database itself, so a store through them changes the model
  // and a later read sees the new value.
  std::int32_t* count;
  std::int32_t* cursor;
  // Slots 1 to this key are what a table record holds; slot 0 is not stored.
  std::int32_t* hwm;
  // A copy, used to check counts read from a file; it is not part of the header record.
  std::int32_t capacity;
};

inline constexpr int kTriples = 23;
// For the two winding count triples, which have no table behind them here: the range check then
// refuses negative values only.
inline constexpr std::int32_t kNoCapacity = std::numeric_limits<std::int32_t>::max();

// The count is passed on its own because some tables keep it in `db_counters` and others in a
// member of the table or of the database.
template <class T>
TripleRef table_triple(T& t, std::int32_t& count) {
  return {&count, &t.cursor, &t.hwm, t.capacity};
}

// The 23 triples of the header, in their order.
std::array<TripleRef, kTriples> header_triples(ModelDb& d) {
  auto& c = d.db_counters;
  // The position in this list is both the place in the header record and the number that
  // `bound_triple` returns. An entry that moves here has to move there too, and buffers already
  // written would then be read wrongly.
  return {{
      table_triple(d.pnt_table, c[model::NUMPT]),
      table_triple(d.lin_table, c[model::NUMLN]),
      table_triple(d.nod_table, c[model::NUMND]),
      table_triple(d.nd_el_pool, c[model::NUMNE]),
      table_triple(d.ndchn_table, c[model::NUMNC]),
      table_triple(d.ele_table, c[model::NUMEL]),
      table_triple(d.el_nd_pool, c[model::NUMEN]),
      table_triple(d.se_table, c[model::NUMSE]),
      table_triple(d.se_el_pool, c[model::NUMSEE]),
      table_triple(d.se_nc_pool, c[model::NUMSND]),
      table_triple(d.sr_table, c[model::NUMSR]),
      table_triple(d.sr_se_pool, c[model::NUMSRE]),
      table_triple(d.wb_table, c[model::NUMWB]),
      table_triple(d.wb_sr_pool, c[model::NUMWBS]),
      table_triple(d.spare_table_a, d.spare_table_a.count),
      table_triple(d.spare_pool_a, d.spare_pool_a_count),
      table_triple(d.spare_table_b, d.spare_table_b.count),
      table_triple(d.spare_pool_b, d.spare_pool_b_count),
      table_triple(d.mc_table, d.mc_table.count),
      table_triple(d.cf_table, d.cf_table.count),
      table_triple(d.cf_mc_pool, d.cf_mc_count),
      {&d.wn_counts.count, &d.wn_counts.cursor, &d.wn_counts.hwm, kNoCapacity},
      {&d.wn_sw_counts.count, &d.wn_sw_counts.cursor, &d.wn_sw_counts.hwm, kNoCapacity},
  }};
}

// Index of the header triple whose high-water mark bounds a table record.
int bound_triple(DbRecord r) {
  // Gives 0 to 20; triples 21 and 22 only carry counts and bound no record. The result -1 marks
  // records whose length does not come from the header, such as the stacks, and must not be used
  // as an index.
  switch (r) {
    case DbRecord::Points: return 0;
    case DbRecord::Lines: return 1;
    case DbRecord::Nodes: return 2;
    case DbRecord::NdElCells: return 3;
    case DbRecord::NodeChains: return 4;
    case DbRecord::Elements: return 5;
    case DbRecord::ElNdCells: return 6;
    case DbRecord::Superelements: return 7;
    case DbRecord::SeElCells: return 8;
    case DbRecord::SeNcCells: return 9;
    case DbRecord::Subregions: return 10;
    case DbRecord::SrSeCells: return 11;
    case DbRecord::Windings: return 12;
    case DbRecord::WbSrCells: return 13;
    case DbRecord::SpareTableA: return 14;
    case DbRecord::SparePoolA: return 15;
    case DbRecord::SpareTableB: return 16;
    case DbRecord::SparePoolB: return 17;
    case DbRecord::Curves: return 18;
    case DbRecord::CurveFiles: return 19;
    case DbRecord::CfMcCells: return 20;
    default: return -1;
  }
}

// ---- Free-key stacks ------------------------------------------------------------------------

inline constexpr int kStacks = 12;

// The stack records follow the order of their enumerators (PointStack .. SparePoolAStack); the
// tops record lists elements and their cells before the node chains.
constexpr std::array<DbRecord, kStacks> kTopsOrder = {
    DbRecord::PointStack,     DbRecord::LineStack,    DbRecord::NodeStack,
    DbRecord::NdElStack,      DbRecord::ElementStack, DbRecord::ElNdStack,
    DbRecord::NodeChainStack, DbRecord::SeStack,      DbRecord::SeNcStack,
    DbRecord::SeElStack,      DbRecord::SrSeStack,    DbRecord::SparePoolAStack};

// Relies on the twelve stack enumerators standing next to each other, with no other record between
// the first and the last.
bool is_stack(DbRecord r) { return r >= DbRecord::PointStack && r <= DbRecord::SparePoolAStack; }

// Calls f(top, keys) with the stack of the record.
template <class F>
void with_stack(ModelDb& d, DbRecord r, F&& f) {
  // The key arrays hold 2-byte or 4-byte words depending on the stack, so f has to take them as a
  // generic parameter. For a record that is no stack f is not called, and whatever it should have
  // set keeps its value.
  switch (r) {
    case DbRecord::PointStack: f(d.pnt_table.top, d.pnt_table.free_keys); break;
    case DbRecord::LineStack: f(d.lin_table.top, d.lin_table.free_keys); break;
    case DbRecord::NodeStack: f(d.nod_table.top, d.nod_table.free_keys); break;
    case DbRecord::NdElStack: f(d.nd_el_pool.top, d.nd_el_pool.free_cells); break;
    case DbRecord::NodeChainStack: f(d.ndchn_table.top, d.ndchn_table.free_keys); break;
    case DbRecord::ElementStack: f(d.ele_table.top, d.ele_table.free_keys); break;
    case DbRecord::ElNdStack: f(d.el_nd_pool.top, d.el_nd_pool.free_cells); break;
    case DbRecord::SeStack: f(d.se_table.top, d.se_table.free_keys); break;
    case DbRecord::SeNcStack: f(d.se_nc_pool.top, d.se_nc_pool.free_cells); break;
    case DbRecord::SeElStack: f(d.se_el_pool.top, d.se_el_pool.free_cells); break;
    case DbRecord::SrSeStack: f(d.sr_se_pool.top, d.sr_se_pool.free_cells); break;
    case DbRecord::SparePoolAStack: f(d.spare_pool_a.top, d.spare_pool_a.free_cells); break;
    default: break;
  }
}

// Gives 0 for `PointStack` up to 11 for `SparePoolAStack`; valid only where `is_stack` holds. The
// tops record has another order, so a position in `kTopsOrder` cannot stand in for this index.
std::size_t stack_index(DbRecord r) {
  return static_cast<std::size_t>(static_cast<int>(r) - static_cast<int>(DbRecord::PointStack));
}

// ---- Slots ----------------------------------------------------------------------------------

template <std::size_t N>
void put_text(RecordWriter& w, const std::array<char, N>& t) {
  // Stores the full N characters, so the field has the same width whatever the text is.
  w.text(std::string_view(t.data(), N), N);
}

template <std::size_t N>
void get_text(RecordReader& r, std::array<char, N>& t) {
  std::string s = r.text(N);
  // Fills the whole array and adds no terminator; the loop needs the reader to return at least N
  // characters.
  for (std::size_t i = 0; i < N; ++i) t[i] = s[i];
}

bool flag_of(std::int32_t f) { return f != 0; }

// The width follows the pool's own word types: 8 bytes for a cell of two 4-byte words, 4 bytes for
// two 2-byte words. `db_record_slot_bytes` has to agree with them.
template <class Pool>
void put_cell(RecordWriter& w, const Pool& p, std::size_t k) {
  w.array(std::span(&p.value[k], 1)).array(std::span(&p.link[k], 1));
}

template <class Pool>
void get_cell(RecordReader& r, Pool& p, std::size_t k) {
  r.array(std::span(&p.value[k], 1));
  r.array(std::span(&p.link[k], 1));
}

// The order and width of the fields here are the file format. `decode_slot` must read the same
// fields in the same order, and their sum must equal `db_record_slot_bytes`, or a restore refuses
// the record or shifts its values. A node, for example, takes 18 bytes up to `bc`, 8 for the next
// two keys and 16 for the last four reals, 42 in all.
void encode_slot(RecordWriter& w, const ModelDb& d, DbRecord rec, std::size_t k) {
  switch (rec) {
    case DbRecord::Points: {
      const auto& t = d.pnt_table;
      w.l4(flag_of(t.flag[k])).r4(t.x[k]).r4(t.y[k]);
      break;
    }
    case DbRecord::Lines: {
      const auto& t = d.lin_table;
      w.l4(flag_of(t.flag[k])).i2(t.pnt1[k]).i2(t.pnt2[k]);
      break;
    }
    case DbRecord::Nodes: {
      const auto& t = d.nod_table;
      w.l4(flag_of(t.flag[k])).i4(t.el_pntr[k]).r4(t.sol_1[k]).r4(t.sol_2[k]).i2(t.bc[k]);
      w.i4(t.per_nd[k]).i4(t.sv_pntr[k]).r4(t.x[k]).r4(t.y[k]).r4(t.vp_re[k]).r4(t.vp_im[k]);
      break;
    }
    case DbRecord::NdElCells: put_cell(w, d.nd_el_pool, k); break;
    case DbRecord::NodeChains: {
      const auto& t = d.ndchn_table;
      w.l4(flag_of(t.flag[k])).i4(t.ncnod1[k]).i4(t.ncnod2[k]).i4(t.ncnodmid[k]);
      break;
    }
    case DbRecord::Elements: {
      const auto& t = d.ele_table;
      w.l4(flag_of(t.flag[k])).i4(t.nd_pntr[k]).i2(t.type[k]).i2(t.sekey[k]);
      w.r4(t.reluc_1[k]).r4(t.reluc_2[k]).r4(t.mag_1[k]).r4(t.mag_2[k]);
      break;
    }
    case DbRecord::ElNdCells: put_cell(w, d.el_nd_pool, k); break;
    case DbRecord::Superelements: {
      // Three 4-byte words, five 2-byte words and six reals: 12 + 10 + 24 = 46 bytes.
      const auto& t = d.se_table;
      w.l4(flag_of(t.flag[k])).i4(t.ncpntr[k]).i4(t.elpntr[k]);
      w.i2(t.col[k]).i2(t.mcv_typ[k]).i2(t.cond_typ[k]).i2(t.vel_sys[k]).i2(t.srkey[k]);
      w.r4(t.velo_1[k]).r4(t.velo_2[k]).r4(t.conduc[k]).r4(t.rlength[k]).r4(t.curd_re[k]);
      w.r4(t.curd_im[k]);
      break;
    }
    case DbRecord::SeNcCells: put_cell(w, d.se_nc_pool, k); break;
    case DbRecord::SeElCells: put_cell(w, d.se_el_pool, k); break;
    case DbRecord::Subregions: {
      const auto& t = d.sr_table;
      w.l4(flag_of(t.flag[k])).i2(t.sepntr[k]).i2(t.type[k]).i2(t.col[k]);
      put_text(w, t.name[k]);
      w.i2(t.curdir[k]).i2(t.wbkey[k]).i2(t.nturns[k]).i2(t.word[k]);
      w.r4(t.area[k]).r4(t.cur_re[k]).r4(t.cur_im[k]).r4(t.volt_re[k]).r4(t.volt_im[k]);
      break;
    }
    case DbRecord::SrSeCells: put_cell(w, d.sr_se_pool, k); break;
    case DbRecord::Windings: {
      const auto& t = d.wb_table;
      w.l4(flag_of(t.flag[k])).i2(t.srpntr[k]).i2(t.col[k]);
      put_text(w, t.name[k]);
      w.r4(t.nturns[k]).i2(t.first_srkey[k]).i2(t.word[k]).r4(t.value[k]);
      w.r4(t.cur_re[k]).r4(t.cur_im[k]).r4(t.volt_re[k]).r4(t.volt_im[k]);
      w.r4(t.extra_1[k]).r4(t.extra_2[k]);
      break;
    }
    case DbRecord::WbSrCells: put_cell(w, d.wb_sr_pool, k); break;
    case DbRecord::SpareTableA: {
      // The flag and three short words take 10 bytes and the two texts 20 and 80, which gives the
      // 110 bytes of the slot.
      const auto& t = d.spare_table_a;
      w.l4(flag_of(t.flag[k])).i2(t.head[k]).i2(t.word_1[k]).i2(t.word_2[k]);
      put_text(w, t.text20[k]);
      put_text(w, t.text80[k]);
      break;
    }
    case DbRecord::SparePoolA: put_cell(w, d.spare_pool_a, k); break;
    case DbRecord::SpareTableB: {
      const auto& t = d.spare_table_b;
      w.l4(flag_of(t.flag[k])).i4(t.word[k]);
      put_text(w, t.text[k]);
      break;
    }
    case DbRecord::SparePoolB: put_cell(w, d.spare_pool_b, k); break;
    case DbRecord::Curves: {
      const auto& t = d.mc_table;
      w.l4(flag_of(t.flag[k]));
      put_text(w, t.name[k]);
      put_text(w, t.name2[k]);
      put_text(w, t.text3[k]);
      break;
    }
    case DbRecord::CurveFiles: {
      const auto& t = d.cf_table;
      w.l4(flag_of(t.flag[k])).i2(t.head[k]);
      put_text(w, t.name[k]);
      break;
    }
    case DbRecord::CfMcCells: put_cell(w, d.cf_mc_pool, k); break;
    default: break;
  }
}

// The file keeps a flag only as true or false, so any nonzero value in memory comes back as 1.
std::int32_t get_flag(RecordReader& r) { return r.l4() ? 1 : 0; }

// Each field is read in a statement of its own, which fixes the order of the reads. There are no
// range checks on the values; the length of the whole record has been compared with the counts
// before this runs.
void decode_slot(RecordReader& r, ModelDb& d, DbRecord rec, std::size_t k) {
  switch (rec) {
    case DbRecord::Points: {
      auto& t = d.pnt_table;
      t.flag[k] = get_flag(r);
      t.x[k] = r.r4();
      t.y[k] = r.r4();
      break;
    }
    case DbRecord::Lines: {
      auto& t = d.lin_table;
      t.flag[k] = get_flag(r);
      t.pnt1[k] = r.i2();
      t.pnt2[k] = r.i2();
      break;
    }
    case DbRecord::Nodes: {
      auto& t = d.nod_table;
      t.flag[k] = get_flag(r);
      t.el_pntr[k] = r.i4();
      t.sol_1[k] = r.r4();
      t.sol_2[k] = r.r4();
      t.bc[k] = r.i2();
      t.per_nd[k] = r.i4();
      t.sv_pntr[k] = r.i4();
      t.x[k] = r.r4();
      t.y[k] = r.r4();
      t.vp_re[k] = r.r4();
      t.vp_im[k] = r.r4();
      break;
    }
    case DbRecord::NdElCells: get_cell(r, d.nd_el_pool, k); break;
    case DbRecord::NodeChains: {
      auto& t = d.ndchn_table;
      t.flag[k] = get_flag(r);
      t.ncnod1[k] = r.i4();
      t.ncnod2[k] = r.i4();
      t.ncnodmid[k] = r.i4();
      break;
    }
    case DbRecord::Elements: {
      auto& t = d.ele_table;
      t.flag[k] = get_flag(r);
      t.nd_pntr[k] = r.i4();
      t.type[k] = r.i2();
      t.sekey[k] = r.i2();
      t.reluc_1[k] = r.r4();
      t.reluc_2[k] = r.r4();
      t.mag_1[k] = r.r4();
      t.mag_2[k] = r.r4();
      break;
    }
    case DbRecord::ElNdCells: get_cell(r, d.el_nd_pool, k); break;
    case DbRecord::Superelements: {
      auto& t = d.se_table;
      t.flag[k] = get_flag(r);
      t.ncpntr[k] = r.i4();
      t.elpntr[k] = r.i4();
      t.col[k] = r.i2();
      t.mcv_typ[k] = r.i2();
      t.cond_typ[k] = r.i2();
      t.vel_sys[k] = r.i2();
      t.srkey[k] = r.i2();
      t.velo_1[k] = r.r4();
      t.velo_2[k] = r.r4();
      t.conduc[k] = r.r4();
      t.rlength[k] = r.r4();
      t.curd_re[k] = r.r4();
      t.curd_im[k] = r.r4();
      break;
    }
    case DbRecord::SeNcCells: get_cell(r, d.se_nc_pool, k); break;
    case DbRecord::SeElCells: get_cell(r, d.se_el_pool, k); break;
    case DbRecord::Subregions: {
      auto& t = d.sr_table;
      t.flag[k] = get_flag(r);
      t.sepntr[k] = r.i2();
      t.type[k] = r.i2();
      t.col[k] = r.i2();
      get_text(r, t.name[k]);
      t.curdir[k] = r.i2();
      t.wbkey[k] = r.i2();
      t.nturns[k] = r.i2();
      t.word[k] = r.i2();
      t.area[k] = r.r4();
      t.cur_re[k] = r.r4();
      t.cur_im[k] = r.r4();
      t.volt_re[k] = r.r4();
      t.volt_im[k] = r.r4();
      break;
    }
    case DbRecord::SrSeCells: get_cell(r, d.sr_se_pool, k); break;
    case DbRecord::Windings: {
      auto& t = d.wb_table;
      t.flag[k] = get_flag(r);
      t.srpntr[k] = r.i2();
      t.col[k] = r.i2();
      get_text(r, t.name[k]);
      t.nturns[k] = r.r4();
      t.first_srkey[k] = r.i2();
      t.word[k] = r.i2();
      t.value[k] = r.r4();
      t.cur_re[k] = r.r4();
      t.cur_im[k] = r.r4();
      t.volt_re[k] = r.r4();
      t.volt_im[k] = r.r4();
      t.extra_1[k] = r.r4();
      t.extra_2[k] = r.r4();
      break;
    }
    case DbRecord::WbSrCells: get_cell(r, d.wb_sr_pool, k); break;
    case DbRecord::SpareTableA: {
      auto& t = d.spare_table_a;
      t.flag[k] = get_flag(r);
      t.head[k] = r.i2();
      t.word_1[k] = r.i2();
      t.word_2[k] = r.i2();
      get_text(r, t.text20[k]);
      get_text(r, t.text80[k]);
      break;
    }
    case DbRecord::SparePoolA: get_cell(r, d.spare_pool_a, k); break;
    case DbRecord::SpareTableB: {
      auto& t = d.spare_table_b;
      t.flag[k] = get_flag(r);
      t.word[k] = r.i4();
      get_text(r, t.text[k]);
      break;
    }
    case DbRecord::SparePoolB: get_cell(r, d.spare_pool_b, k); break;
    case DbRecord::Curves: {
      auto& t = d.mc_table;
      t.flag[k] = get_flag(r);
      get_text(r, t.name[k]);
      get_text(r, t.name2[k]);
      get_text(r, t.text3[k]);
      break;
    }
    case DbRecord::CurveFiles: {
      auto& t = d.cf_table;
      t.flag[k] = get_flag(r);
      t.head[k] = r.i2();
      get_text(r, t.name[k]);
      break;
    }
    case DbRecord::CfMcCells: get_cell(r, d.cf_mc_pool, k); break;
    default: break;
  }
}

// Has to match the element type of the arrays that `with_stack` hands out, since the save writes
// those words as they are. Five free superelement keys make a record of 10 bytes, five free node
// keys one of 20.
std::size_t stack_word_bytes(DbRecord r) {
  return r == DbRecord::SeStack || r == DbRecord::SrSeStack || r == DbRecord::SparePoolAStack ? 2
                                                                                              : 4;
}

// The counts a buffer carries, as read from its file and before they are put into memory.
struct Bounds {
  // Indexed like `header_triples`, so `bound_triple` finds its entry.
  std::array<std::int32_t, kTriples> hwm{};
  std::array<std::int32_t, kStacks> top{};  // in the order of the stack records
  // Until this is set, the zeros in `top` mean "not known yet", not "empty stack".
  bool tops_read = false;
};

// Length of a record under the bounds read before it.
std::size_t expected_length(DbRecord r, const Bounds& b) {
  // Twelve tops of 4 bytes each, 48 bytes, whatever the model holds.
  if (r == DbRecord::StackTops) return kStacks * 4;
  if (is_stack(r)) return static_cast<std::size_t>(b.top[stack_index(r)]) * stack_word_bytes(r);
  const int triple = bound_triple(r);
  if (triple < 0) return 0;
  // The high-water mark times the slot size: with a node mark of 3, the nodes record must have 3 *
  // 42 = 126 bytes. The mark counts and not the number of live entries, because free slots below
  // it are stored too.
  return static_cast<std::size_t>(b.hwm[static_cast<std::size_t>(triple)]) *
         db_record_slot_bytes(r);
}

bool read_header_bounds(std::span<const std::byte> bytes, Bounds& b) {
  // The size is checked before anything is decoded; `write_wrkbuf_header` puts out 23 triples of
  // three 4-byte words, 276 bytes.
  if (bytes.size() != kWrkbufHeaderBytes) return false;
  RecordReader r(bytes);
  // The live database is used for its capacities alone; the counts from the file go into `b`, so a
  // refusal leaves the model as it was.
  const auto triples = header_triples(model::db());
  for (int i = 0; i < kTriples; ++i) {
    const std::int32_t count = r.i4();
    r.i4();  // the cursor: a key word, not a bound
    const std::int32_t hwm = r.i4();
    const std::int32_t cap = triples[static_cast<std::size_t>(i)].capacity;
    // A mark equal to the capacity is accepted, since keys start at 1 and the last one is the
    // capacity itself.
    if (count < 0 || count > cap || hwm < 0 || hwm > cap) return false;
    b.hwm[static_cast<std::size_t>(i)] = hwm;
  }
  return true;
}

bool read_tops(std::span<const std::byte> bytes, Bounds& b) {
  if (bytes.size() != kStacks * 4) return false;
  RecordReader r(bytes);
  ModelDb& d = model::db();
  for (DbRecord s : kTopsOrder) {
    const std::int32_t top = r.i4();
    std::size_t capacity = 0;
    // Entry 0 of a stack array is not used, so an array of 101 entries holds at most 100 free
    // keys.
    with_stack(d, s, [&](std::int32_t&, auto& keys) { capacity = keys.size() - 1; });
    if (top < 0 || static_cast<std::size_t>(top) > capacity) return false;
    // Stored under the enumerator's index although the tops arrive in `kTopsOrder`;
    // `expected_length` looks them up by record.
    b.top[stack_index(s)] = top;
  }
  // Set only after all twelve tops have passed, so stack records are not sized by a half-read set.
  b.tops_read = true;
  return true;
}

}  // namespace

// Bytes of one slot as `encode_slot` writes it. A field added there needs its width added here as
// well, or `read_wrkbuf_image` refuses the buffers that are saved. Records not made of slots (the
// tops, the stacks, own records) give 0.
std::size_t db_record_slot_bytes(DbRecord record) {
  switch (record) {
    case DbRecord::Points: return 12;
    case DbRecord::Lines: return 8;
    case DbRecord::Nodes: return 42;
    case DbRecord::NodeChains: return 16;
    case DbRecord::Elements: return 28;
    case DbRecord::Superelements: return 46;
    case DbRecord::Subregions: return 42;
    case DbRecord::Windings: return 48;
    case DbRecord::SpareTableA: return 110;
    case DbRecord::SpareTableB: return 88;
    case DbRecord::Curves: return 164;
    case DbRecord::CurveFiles: return 10;
    case DbRecord::NdElCells:
    case DbRecord::ElNdCells:
    case DbRecord::SeNcCells:
    case DbRecord::SeElCells: return 8;
    case DbRecord::SrSeCells:
    case DbRecord::WbSrCells:
    case DbRecord::SparePoolA:
    case DbRecord::SparePoolB:
    case DbRecord::CfMcCells: return 4;
    default: return 0;
  }
}

// Turns a failed write into an IOException that carries the unit table's message, so the writers
// below stop at the first record that does not get through.
void write_record(int unit, const RecordWriter& record) {
  UnitTable& units = *state().units;
  if (units.write_record(unit, record.bytes()) != kIostatOk)
    QUELM_THROW(IOException, units.message());
}

void write_wrkbuf_header(int unit) {
  RecordWriter w;
  for (const TripleRef& t : header_triples(model::db())) w.i4(*t.count).i4(*t.cursor).i4(*t.hwm);
  write_record(unit, w);
}

// Writes one record per entry, in the order given. A layout meant to be read back must name
// `StackTops` before any stack, because the reader refuses a stack whose top it does not know.
void write_db_records(int unit, std::span<const DbRecord> records) {
  ModelDb& d = model::db();
  const auto triples = header_triples(d);
  RecordWriter w;
  for (DbRecord rec : records) {
    if (rec == DbRecord::Own)
      QUELM_THROW(IllegalArgumentException, "write_db_records: an own record has no database data");
    // One writer serves the whole loop; without the clear, each record would also contain the ones
    // before it.
    w.clear();
    if (rec == DbRecord::StackTops) {
      for (DbRecord s : kTopsOrder) with_stack(d, s, [&](std::int32_t& top, auto&) { w.i4(top); });
    } else if (is_stack(rec)) {
      with_stack(d, rec, [&](std::int32_t& top, auto& keys) {
        using Word = typename std::decay_t<decltype(keys)>::value_type;
        // Entries 1 to `top` are the free keys in use. An empty stack still gets its record, of
        // length zero, so the sequence on the file does not depend on the model.
        w.array(std::span<const Word>(keys.data() + 1, static_cast<std::size_t>(top)));
      });
    } else {
      const std::int32_t hwm = *triples[static_cast<std::size_t>(bound_triple(rec))].hwm;
      // Free slots below the mark are written with the others, so that each entry has the same key
      // after a restore and the keys stored in other tables still point to it.
      for (std::int32_t k = 1; k <= hwm; ++k) encode_slot(w, d, rec, static_cast<std::size_t>(k));
    }
    write_record(unit, w);
  }
}

// Reads and checks the buffer into memory without writing to the database. Only a result of true
// makes the image usable: on false it may hold the records read up to the failure, and `own_first`
// may still be from an earlier read.
bool read_wrkbuf_image(int unit, std::span<const DbRecord> layout, std::size_t own_count,
                       WrkbufImage& image) {
  UnitTable& units = *state().units;
  image.records.clear();
  if (unit == 0 || units.rewind(unit) != kIostatOk) return false;
  Bounds bounds;
  std::vector<std::byte> bytes;

  if (units.read_record(unit, bytes) != kIostatOk || !read_header_bounds(bytes, bounds))
    return false;
  // Appends a copy, since `bytes` is filled again by the next read. The header is record 0, where
  // `apply_wrkbuf_image` looks for it.
  image.records.push_back(bytes);
  for (DbRecord rec : layout) {
    // Without the tops, the expected length of a stack would come out as 0.
    if (is_stack(rec) && !bounds.tops_read) return false;
    if (units.read_record(unit, bytes) != kIostatOk) return false;
    // The length of an own record is not known here, so checking it is left to the caller.
    if (rec != DbRecord::Own && bytes.size() != expected_length(rec, bounds)) return false;
    if (rec == DbRecord::StackTops && !read_tops(bytes, bounds)) return false;
    image.records.push_back(bytes);
  }
  // The header and the layout come before it: after a layout of 5 records this is 6.
  image.own_first = image.records.size();
  for (std::size_t i = 0; i < own_count; ++i) {
    if (units.read_record(unit, bytes) != kIostatOk) return false;
    image.records.push_back(bytes);
  }
  return true;
}

// Needs an image for which `read_wrkbuf_image` returned true with this same layout; the counts are
// put in without another check. The header has to go in first, because the loops below take their
// lengths from the marks now in the database. Tables that the layout does not name get new counts
// but keep their old contents.
void apply_wrkbuf_image(const WrkbufImage& image, std::span<const DbRecord> layout) {
  ModelDb& d = model::db();
  {
    RecordReader r(image.records.at(0));
    for (const TripleRef& t : header_triples(d)) {
      *t.count = r.i4();
      *t.cursor = r.i4();
      *t.hwm = r.i4();
    }
  }
  const auto triples = header_triples(d);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const DbRecord rec = layout[i];
    // Own records keep their place in the layout but are left for the caller to decode.
    if (rec == DbRecord::Own) continue;
    RecordReader r(image.layout_record(i));
    if (rec == DbRecord::StackTops) {
      // The tops have to be in memory before the stack records, whose number of words is read from
      // them.
      for (DbRecord s : kTopsOrder)
        with_stack(d, s, [&](std::int32_t& top, auto&) { top = r.i4(); });
    } else if (is_stack(rec)) {
      with_stack(d, rec, [&](std::int32_t& top, auto& keys) {
        r.array(std::span(keys).subspan(1, static_cast<std::size_t>(top)));
      });
    } else {
      const std::int32_t hwm = *triples[static_cast<std::size_t>(bound_triple(rec))].hwm;
      // Overwrites slots 1 to the restored mark and leaves the slots above it as they are.
      for (std::int32_t k = 1; k <= hwm; ++k) decode_slot(r, d, rec, static_cast<std::size_t>(k));
    }
  }
}

// A return of 0 means there is no work unit; the caller must then write nothing. Otherwise the
// unit stands at its start and the new records replace the old snapshot.
int begin_wrkbuf_save(WorkFile file) {
  ProgramState& s = state();
  const int unit = s.file_units->work_unit(file);
  if (unit == 0) return 0;
  s.units->rewind(unit);
  s.file_dir_table->model_file_form = kFileFormBinary;
  return unit;
}

int begin_wrkbuf_save(WorkFile file, WorkBuffer flag) {
  const int unit = begin_wrkbuf_save(file);
  // The flag goes up before any record is written, so a marked buffer may still be incomplete; the
  // checks in `read_wrkbuf_image` are what find that out.
  if (unit != 0) state().model_file->saved(flag) = 1;
  return unit;
}

// Only shows the message. It holds true if the caller gives up before `apply_wrkbuf_image` has
// run.
void report_incomplete_wrkbuf(std::string_view name) {
  write_mess(std::string(name) + " holds no complete snapshot - model unchanged");
}

}  // namespace quelm::io
