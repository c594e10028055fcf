// The model database: fixed-capacity keyed tables of the finite-element model and the link
// pools between them.
//
// Every record is identified by its key, the 1-based slot number in its table (0 = none).
// The columns of a table are parallel arrays indexed by key; slot 0 of every column is unused
// and stays 0, so that a key indexes a column directly. Every column and bookkeeping word has
// the width the model file stores (16-bit key words where the file has them, 32-bit floats for
// coordinates): the model file writes and reads the columns whole, slots 1 to the high-water
// mark, in the order of the table.
//
// The memory of all tables is allocated once, when the database is created; no record
// allocates.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::model {

// ---- Capacities (db_limits) -----------------------------------------------------------------

inline constexpr int kMaxPoints = 30500;          // PTMAX
inline constexpr int kMaxLines = 20000;           // LNMAX
inline constexpr int kMaxNodes = 80000;           // NMAX
inline constexpr int kMaxNodeEleCells = 400000;   // NEMAX
inline constexpr int kMaxNodeChains = 80000;      // NCMAX
inline constexpr int kMaxElements = 70000;        // EMAX
inline constexpr int kMaxEleNodeCells = 300000;   // ENMAX
inline constexpr int kMaxSuperelements = 4000;    // SEMAX
inline constexpr int kMaxSeNcCells = 80000;       // SENCMAX
inline constexpr int kMaxSeEleCells = 80000;      // SEELMAX
inline constexpr int kMaxSubregions = 1000;       // SRMAX
inline constexpr int kMaxSrSeCells = 8000;        // SRSEMAX
inline constexpr int kMaxWindings = 200;          // WBMAX
inline constexpr int kMaxWbSrCells = 5000;        // WBSRMAX
inline constexpr int kMaxCurves = 20;             // magnetisation-curve records
inline constexpr int kMaxCurveFileCells = 80;     // cells of the curve-file lists
inline constexpr int kMaxCurveFiles = 2;          // curve-file records (only list 1 is used)
inline constexpr int kMaxGroups = 10;             // winding groups
inline constexpr int kSpareSlotsA = 12;           // spare_table_a
inline constexpr int kSpareCellsA = 4;            // spare_pool_a
inline constexpr int kSpareSlotsB = 1;            // spare_table_b
inline constexpr int kSpareCellsB = 12;           // spare_pool_b
inline constexpr int kMaxNonZeroStatic = 400000;  // NELMAX, magnetostatic problem type
inline constexpr int kMaxNonZeroOther = 7500000;  // NELMAX, every other problem type
inline constexpr int kMaxEleNodes = 8;            // nodes of one element
inline constexpr int kEleNodeReadMax = 10;        // the element node readers stop here
inline constexpr int kMaxNodeChainNodes = 499;    // nodes of one node chain

// ---- Counters (db_counters) -----------------------------------------------------------------

// Indices of the sixteen counters, in the order of the limits mask.
enum DbCounter : int {
  NUMPT,
  NUMLN,
  NUMND,
  NUMNE,
  NUMNC,
  NUMEL,
  NUMEN,
  NUMSE,
  NUMSND,
  NUMSEE,
  NUMSR,
  NUMSRE,
  NUMWB,
  NUMWBS,
  NELO,
  NEQNS,
  kDbCounterCount
};
// Number of capacities shown beside the counters (PTMAX ... NELMAX).
inline constexpr int kDbLimitCount = 15;

// ---- Common bookkeeping (db_table, db_pool) -------------------------------------------------

// Bookkeeping of a table: occupancy flag per slot, cursor, high-water mark and, for stack
// tables, the free-key stack (keys 1..top, the key deleted last on top). The count of a table
// lives in `db_counters` or, for the tables outside it, in the table's own `count`.
template <class StackWord>
struct DbTableT {
  DbTableT(int capacity_, bool with_stack)
      : capacity(capacity_),
        flag(zeroed_column<std::int32_t>(static_cast<std::size_t>(capacity_) + 1)),
        free_keys(zeroed_column<StackWord>(with_stack ? static_cast<std::size_t>(capacity_) + 1 : 0)) {}

  int capacity;
  ZeroedColumn<std::int32_t> flag;  // 1 = the slot holds a record
  std::int32_t cursor = 0;
  std::int32_t hwm = 0;  // largest key written since the last reset
  std::int32_t top = 0;  // free-key stack top
  ZeroedColumn<StackWord> free_keys;
  // The largest key a column, flag or stack entry may have been written at since the table
  // was cleared whole (`reach_of`).
  std::int32_t reach = 0;

  bool has_stack() const { return !free_keys.empty(); }
  bool in_range(int key) const { return key >= 1 && key <= capacity; }
  bool in_use(int key) const { return in_range(key) && flag[static_cast<std::size_t>(key)] == 1; }
};
using DbTable = DbTableT<std::int32_t>;

// Cells of one one-to-many relation: member value and link to the next cell of the same list.
// The last cell of a list holds the end mark (the negated owner key, or 0 in the boundary
// lists of superelements). A freed cell has value and link 0.
template <class Word>
struct DbPoolT {
  DbPoolT(int capacity_, bool with_stack)
      : capacity(capacity_),
        value(zeroed_column<Word>(static_cast<std::size_t>(capacity_) + 1)),
        link(zeroed_column<Word>(static_cast<std::size_t>(capacity_) + 1)),
        free_cells(zeroed_column<Word>(with_stack ? static_cast<std::size_t>(capacity_) + 1 : 0)) {}

  int capacity;
  ZeroedColumn<Word> value;
  ZeroedColumn<Word> link;
  std::int32_t cursor = 0;  // cell allocated or visited last
  std::int32_t hwm = 0;
  std::int32_t top = 0;
  ZeroedColumn<Word> free_cells;
  std::int32_t reach = 0;  // as in a table

  bool has_stack() const { return !free_cells.empty(); }
};
using DbPool = DbPoolT<std::int32_t>;
using DbPool16 = DbPoolT<std::int16_t>;

// The reach of a table or pool: no column, flag or stack entry holds anything but 0 above it
// (one slot beyond it, for the writers that clear the slot after the mark), so that a copy, a
// fingerprint or a comparison of the large tables (`db_parts`) need not look further. It is
// the larger of the marks and the reach word, which keeps where the marks were: a writer that
// lowers the high-water mark keeps it (`set_hwm`), one that writes above the marks raises it
// (`reach_to`), a clear of every column of the table to 0 sets it to 0.
template <class T>
std::int32_t reach_of(const T& t) {
  return std::max({t.reach, t.hwm, t.top, std::int32_t{0}});
}
template <class T>
void hold_reach(T& t) {
  t.reach = reach_of(t);
}
// Raises the reach of a table or pool to `key`, for a writer of a column above the marks.
template <class T>
void reach_to(T& t, std::int32_t key) {
  t.reach = std::max(reach_of(t), key);
}
// Sets the high-water mark of a table or pool to `n`, keeping what the slots above held in
// its reach.
template <class T>
void set_hwm(T& t, std::int32_t n) {
  t.reach = std::max(reach_of(t), n);
  t.hwm = n;
}

// ---- Tables ---------------------------------------------------------------------------------

// Geometry points.
struct PntTable : DbTable {
  PntTable();
  ZeroedColumn<float> x, y;
};

// Geometry lines; both point keys stored negated mark an arc about the origin.
struct LinTable : DbTable {
  LinTable();
  ZeroedColumn<std::int16_t> pnt1, pnt2;  // LN_PNT_1, LN_PNT_2
};

// Nodes, with the node field (vector potential, real and imaginary part).
struct NodTable : DbTable {
  NodTable();
  ZeroedColumn<std::int16_t> bc;       // boundary-condition code (CONSTR)
  ZeroedColumn<std::int32_t> per_nd;   // periodic partner (ND_PER_NOD), signed
  ZeroedColumn<std::int32_t> sv_pntr;  // index of the node's unknown
  ZeroedColumn<float> x, y;            // cartesian, metres
  ZeroedColumn<float> vp_re, vp_im;    // node_field
  ZeroedColumn<std::int32_t> el_pntr;  // NOD_EL_PNTR, head of the element list
  // The mechanical node forces (x, y; N per mm of depth), saved with the node record.
  ZeroedColumn<float> sol_1, sol_2;
  // The field solution's potential before its last pass (VP_IM history); not saved.
  ZeroedColumn<float> vp_prev;
  // Second numbering word of the node (mechanical model and time stepping).
  ZeroedColumn<std::int32_t> eq_word2;
};

// Node-chain records (one boundary segment); both end keys negated mark an arc.
struct NdchnTable : DbTable {
  NdchnTable();
  ZeroedColumn<std::int32_t> ncnod1, ncnod2, ncnodmid;
};

// Elements, with the element field (relative reluctivities and magnetisation).
struct EleTable : DbTable {
  EleTable();
  ZeroedColumn<std::int16_t> type;
  ZeroedColumn<std::int16_t> sekey;      // EL_SE_KEY, negative for the infinite layer
  ZeroedColumn<float> reluc_1, reluc_2;  // ele_field
  ZeroedColumn<float> mag_1, mag_2;      // ele_field
  ZeroedColumn<std::int32_t> nd_pntr;    // EL_NOD_PNTR, head of the node list
  // Columns beside the table: `elem_loss_density`, the per-element loss word of the element,
  // conductor and magnet losses and the colour plots, and the word of the time stepping.
  ZeroedColumn<float> loss_density, loss_word, ts_word;
};

// Superelements: the electromagnetic set, the mechanical and thermal set, the list heads.
struct SeTable : DbTableT<std::int16_t> {
  SeTable();
  ZeroedColumn<std::int16_t> col, mcv_typ, cond_typ, vel_sys, srkey;
  ZeroedColumn<float> velo_1, velo_2, conduc, rlength, curd_re, curd_im;
  ZeroedColumn<float> e_modul, poisson, spec_weight, damping_x, damping_y, th_conduct, th_capacity,
      expansion, temperature, fill_factor;
  ZeroedColumn<std::int32_t> elpntr;  // SE_EL_PNTR
  ZeroedColumn<std::int32_t> ncpntr;  // SE_NDCHN_PNTR
};

using Name4 = std::array<char, 4>;

// Subregions (lowest free key).
struct SrTable : DbTable {
  SrTable();
  ZeroedColumn<std::int16_t> type, col;
  ZeroedColumn<Name4> name;
  ZeroedColumn<std::int16_t> curdir, wbkey, nturns, word;
  ZeroedColumn<float> area, cur_re, cur_im, volt_re, volt_im;
  ZeroedColumn<std::int16_t> sepntr;  // SR_SE_PNTR
};

// Windings (lowest free key).
struct WbTable : DbTable {
  WbTable();
  ZeroedColumn<std::int16_t> col;
  ZeroedColumn<Name4> name;
  ZeroedColumn<float> nturns;
  ZeroedColumn<std::int16_t> first_srkey, word;
  ZeroedColumn<float> value, cur_re, cur_im, volt_re, volt_im, extra_1, extra_2;
  ZeroedColumn<std::int16_t> srpntr;  // WB_SR_PNTR
  ZeroedColumn<std::int16_t> group;   // key of the winding's group, 0 = none
  // Time-stepping data beside the table: the external source (`def_ext_source`: two words
  // and three values) and the cage data (`def_cage_resist`: a count and four values).
  ZeroedColumn<std::array<std::int16_t, 2>> ext_src_words;
  ZeroedColumn<std::array<float, 3>> ext_src_values;
  ZeroedColumn<std::int16_t> cage_count;
  ZeroedColumn<std::array<float, 4>> cage_values;
};

// Magnetisation-curve records (lowest free key).
struct McTable : DbTable {
  McTable();
  std::int32_t count = 0;
  ZeroedColumn<std::array<char, 80>> name;   // curve file name, blank-padded
  ZeroedColumn<std::array<char, 40>> name2;  // the first 40 characters of the name
  ZeroedColumn<std::array<char, 40>> text3;
};

// Curve-file records: the heads of the curve-file lists (only list 1 is used). The cursor is
// the current curve-file index, the high-water mark the number of curve-file lists.
struct CfTable : DbTable {
  CfTable();
  std::int32_t count = 0;
  ZeroedColumn<std::int16_t> head;
  ZeroedColumn<Name4> name;
};

// Winding groups (lowest free key).
struct GrpTable : DbTable {
  GrpTable();
  std::int32_t count = 0;
  ZeroedColumn<std::int16_t> number;
  ZeroedColumn<Name4> name;
  ZeroedColumn<std::int16_t> type;       // 0 open, 1 star connection, 2 cage
  std::array<std::int32_t, 3> words{};  // three further words of the group table
};

// Tables that no operation of the program fills: they are cleared with the model and only
// written and read by the model file and the work buffers.
struct SpareTableA : DbTable {
  SpareTableA();
  std::int32_t count = 0;
  ZeroedColumn<std::int16_t> head;  // list head into spare_pool_a
  ZeroedColumn<std::int16_t> word_1, word_2;
  ZeroedColumn<std::array<char, 20>> text20;
  ZeroedColumn<std::array<char, 80>> text80;
};

struct SpareTableB : DbTable {
  SpareTableB();
  std::int32_t count = 0;
  ZeroedColumn<std::int32_t> word;
  ZeroedColumn<std::array<char, 80>> text;
};

// Node potentials saved column by column for the multi-position calculation.
struct NodVpColumns {
  NodVpColumns();
  std::array<ZeroedColumn<float>, 3> vp;  // by node key
  std::array<std::int32_t, 3> count{};
  std::int32_t reach = 0;  // the largest node key written in a column
};

// ---- The database ---------------------------------------------------------------------------

struct ModelDb {
  ModelDb();

  // Makes this database a copy of `other` in the storage it already has: the columns keep
  // their allocations, so a kept database becomes a snapshot without allocating it again. The
  // copy equals `other` byte for byte over the whole capacity; it copies each part up to the
  // larger reach of the two databases (above both, both hold the cleared values), so that it
  // costs what the models hold, not what the tables can hold.
  void assign(const ModelDb& other);

  // A copy of the whole database (the snapshot that a restore reads into before it replaces
  // the database of the run).
  std::unique_ptr<ModelDb> clone() const;

  // Makes this database a copy of `other` except the node potentials, the element
  // reluctivities and the element loss densities (`vp_re`, `vp_im`, `reluc_1`, `reluc_2`,
  // `loss_density`), which stay as they are: the field solved in this database, and the losses
  // evaluated on it, kept over the restore of the model it was solved on.
  void assign_keeping_field(const ModelDb& other);

  // Makes this database a copy of `other` except the element loss densities, which stay as
  // they are: the losses a run evaluated element by element kept over the restore of the model
  // of its call (the elements keep their keys over the moves of a run).
  void assign_keeping_loss_densities(const ModelDb& other);

  // Raises the reach of every table and pool to its marks (after a writer that set the marks
  // in the bytes of the tables: a model file read, a solution taken over).
  void hold_reach();

  // Makes this database equal to `other` in every bookkeeping word and, in every table and
  // pool, in the slots up to one beyond its high-water mark and the free-key stack up to its
  // top; the slots above keep what they held. A restore reads into such a copy: it costs what
  // the model holds, not what the tables can hold.
  // The reach of each table becomes the larger of both.
  void assign_in_use(const ModelDb& other);
  // Clears the in-use flags and list heads above the high-water marks, so that no slot there
  // holds a record or a list (what a restore into `assign_in_use`'s copy leaves there).
  void clear_unused_slots();

  std::array<std::int32_t, kDbCounterCount> db_counters{};

  PntTable pnt_table;
  LinTable lin_table;
  NodTable nod_table;
  DbPool nd_el_pool;  // elements of nodes (stack)
  NdchnTable ndchn_table;
  EleTable ele_table;
  DbPool el_nd_pool;  // nodes of elements (stack)
  SeTable se_table;
  DbPool se_nc_pool;  // signed boundary node chains of superelements (stack), end mark 0
  DbPool se_el_pool;  // elements of superelements (stack)
  SrTable sr_table;
  DbPool16 sr_se_pool;  // superelements of subregions (stack of 16-bit cells)
  WbTable wb_table;
  DbPool16 wb_sr_pool;  // subregions of windings (lowest free cell)
  McTable mc_table;
  CfTable cf_table;
  DbPool16 cf_mc_pool;  // curves of the curve files (lowest free cell)
  std::int32_t cf_mc_count = 0;
  GrpTable grp_table;
  SpareTableA spare_table_a;
  DbPool16 spare_pool_a;  // cells of spare_table_a (stack)
  std::int32_t spare_pool_a_count = 0;
  SpareTableB spare_table_b;
  DbPool16 spare_pool_b;  // cells of spare_table_b
  std::int32_t spare_pool_b_count = 0;

  // Outline size per element type 1..5 (3, 4, 6, 8, 3).
  std::array<std::int32_t, 5> ele_poly_nodes{3, 4, 6, 8, 3};

  NodVpColumns nod_vp_columns;

  // Bytes held by the database: the struct and every column, pool and stack.
  std::size_t memory_bytes() const;

  ModelDb(const ModelDb&) = delete;
  ModelDb& operator=(const ModelDb&) = delete;
};

// The model database of this run.
ModelDb& db();

// Counters (16, in the order NUMPT ... NEQNS) and capacities (15, PTMAX ... NELMAX) of the
// limits mask; NELMAX depends on the problem type.
void get_db_limits(std::array<std::int32_t, kDbCounterCount>& counters,
                   std::array<std::int32_t, kDbLimitCount>& limits);

}  // namespace quelm::model
