// The header record and the database records of the model file and the work buffers.
#include <cmath>
#include <functional>
#include <string>

#include "base/text_helpers.h"
#include "model/chains/chain_limits.h"
#include "store/modelfile/model_file_walk.h"
#include "model/windings/winding_branches.h"

namespace quelm::store::mf {

namespace {

using model::DbCounter;

// The reader stores through these references and the writer reads from them, so the order count,
// cursor, high-water mark is the file layout for both. The count comes in separately because the
// main tables keep theirs in `db_counters`, not in the table itself.
template <class Table>
void triple(Fields& f, std::int32_t& count, Table& t) {
  f.i32(count);
  f.i32(t.cursor);
  f.i32(t.hwm);
}

// Winding-branch tables hold their own count, so they need no separate argument; the three words
// keep the same order as in the template above.
void triple(Fields& f, model::WnTriple& t) {
  f.i32(t.count);
  f.i32(t.cursor);
  f.i32(t.hwm);
}

// Count, cursor and high-water mark of a table within its capacity.
template <class Table>
void bound_triple(Walker& w, std::int32_t count, const Table& t, int capacity, const char* what) {
  // Each of the three numbers is checked against the capacity by itself. The capacity itself is
  // accepted, since slots are numbered from 1: with capacity 100, a mark of 100 passes and 101
  // stops the walk.
  std::string name(what);
  w.bound(count, 0, capacity, name + " count");
  w.bound(t.cursor, 0, capacity, name + " cursor");
  w.bound(t.hwm, 0, capacity, name + " high-water mark");
}

// The points or nodes in use lie within the model's extent (metres), as those of every other
// reader of a mesh or a drawing.
template <class Flags, class Coordinates>
void check_within_extent(Walker& w, const char* what, std::int32_t hwm, const Flags& flag,
                         const Coordinates& x, const Coordinates& y) {
  // Slots with flag 0 are skipped, as their coordinates belong to no point or node in use. The
  // second loop condition keeps the index inside the column whatever the mark says.
  for (std::size_t i = 1; i <= count(hwm) && i < x.size(); ++i) {
    if (flag[i] == 0 || model::within_model_extent(x[i], y[i])) continue;
    // `stop` does not return, so the message names the first slot found outside the extent and
    // later ones are not looked at.
    w.stop(Abort::Refused, w.record_name() + ": " + what + " " +
                               std::to_string(i) + " at (" + number_text(x[i]) + ", " +
                               number_text(y[i]) + ") m lies beyond the model's extent (" +
                               number_text(model::kModelExtent) + " m)");
  }
}

template <class Table>
void bound_stack(Walker& w, const Table& t, int capacity, const char* what) {
  // Must run before the stack's own record is walked, because `stack_record` takes its number of
  // entries from the top.
  w.bound(t.top, 0, capacity, std::string(what) + " free-key stack top");
}

// Slots 1..n of a column, for the bulk fields.
template <class T>
std::span<T> column(std::vector<T>& c, std::int32_t n) {
  return std::span<T>(c).subspan(1, count(n));
}

// The nearest integer, halves away from zero, kept in 16 bits (values beyond wrap around).
std::int16_t rounded_turns(float turns) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  double r = std::round(static_cast<double>(turns));
  // Written as a negated range test so that a NaN, for which both comparisons are false, also
  // gives 0. It also keeps the integer cast below within a range where it is defined.
  if (!(r > -2147483648.0 && r < 2147483647.0)) return 0;
  // Going through the unsigned type keeps the low 16 bits: 40000 turns become -25536 and 70000
  // become 4464. The model file therefore also carries the real value, which `walk_tables` prefers
  // when reading.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(r)));
}

// A link pool as pairs of 32-bit words: value, link.
template <class Pool>
void pool_record(Walker& w, Pool& p, bool narrow_value, bool narrow_link) {
  // Cells run up to the high-water mark, not the count, so freed cells are stored too and every
  // cell keeps its number. With a mark of 5 and 3 cells in use, five pairs are walked. Links can
  // then be stored as they are, without renumbering.
  w.record("( 2(I10) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(p.hwm); ++i) {
      // The element type decides at compile time: pools with 16-bit cells are walked as such and
      // ignore both narrow arguments, while 32-bit pools pass them on to `key`.
      if constexpr (sizeof(p.value[i]) == 2) {
        f.i16(p.value[i]);
        f.i16(p.link[i]);
      } else {
        f.key(p.value[i], narrow_value);
        f.key(p.link[i], narrow_link);
      }
    }
  });
}

// Walks entries 1 to top of a free-key stack; an empty stack still makes a record, with no fields,
// so the record sequence does not depend on the content. As in `pool_record`, `narrow` matters
// only for stacks of 32-bit words.
template <class Word, class A>
void stack_record(Walker& w, std::vector<Word, A>& keys, std::int32_t top, bool narrow) {
  w.record("( 8(I10) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(top); ++i) {
      if constexpr (sizeof(Word) == 2)
        f.i16(keys[i]);
      else
        f.key(keys[i], narrow);
    }
  });
}

// Three records: the curves, the curve files, and the cells linking the two. The loops rely on the
// marks bounded in `walk_header`.
void curve_records(Walker& w, model::ModelDb& d) {
  model::McTable& mc = d.mc_table;
  w.record("( ( I5/A80/A80/A80 ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(mc.hwm); ++i) {
      f.flag(mc.flag[i]);
      f.text(mc.name[i]);
      f.text(mc.name2[i]);
      f.text(mc.text3[i]);
    }
  });
  model::CfTable& cf = d.cf_table;
  w.record("( I5, I10/A80 )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(cf.hwm); ++i) {
      f.flag(cf.flag[i]);
      f.i16(cf.head[i]);
      f.text(cf.name[i]);
    }
  });
  pool_record(w, d.cf_mc_pool, false, false);
}

// Thirteen further records: all twelve tops together, then one record per stack. The tops have to
// come first because they size everything after them.
void stack_records(Walker& w, model::ModelDb& d) {
  // Both flags are false for a writer, so keys are always written in 32 bits. When reading, layout
  // 7 has all six of the flagged stacks in 16 bits, layout 740 only those of lines, node chains
  // and superelement-to-element cells, and other layouts none.
  bool v7 = w.reading() && w.layout == 7;
  bool v740 = w.reading() && (w.layout == 7 || w.layout == 740);
  w.record("( 8(I10) )", [&](Fields& f) {
    // The position in this list is the position in the file; moving an entry would give a table
    // another table's top.
    for (std::int32_t* top :
         {&d.pnt_table.top, &d.lin_table.top, &d.nod_table.top, &d.nd_el_pool.top, &d.ele_table.top,
          &d.el_nd_pool.top, &d.ndchn_table.top, &d.se_table.top, &d.se_nc_pool.top,
          &d.se_el_pool.top, &d.sr_se_pool.top, &d.spare_pool_a.top})
      f.i32(*top);
  });
  // All tops are bounded before the first stack is walked, so no stack is read with an unchecked
  // length.
  bound_stack(w, d.pnt_table, model::kMaxPoints, "point");
  bound_stack(w, d.lin_table, model::kMaxLines, "line");
  bound_stack(w, d.nod_table, model::kMaxNodes, "node");
  bound_stack(w, d.nd_el_pool, model::kMaxNodeEleCells, "node-to-element cell");
  bound_stack(w, d.ele_table, model::kMaxElements, "element");
  bound_stack(w, d.el_nd_pool, model::kMaxEleNodeCells, "element-to-node cell");
  bound_stack(w, d.ndchn_table, model::kMaxNodeChains, "node-chain");
  bound_stack(w, d.se_table, model::kMaxSuperelements, "superelement");
  bound_stack(w, d.se_nc_pool, model::kMaxSeNcCells, "superelement-to-node-chain cell");
  bound_stack(w, d.se_el_pool, model::kMaxSeEleCells, "superelement-to-element cell");
  bound_stack(w, d.sr_se_pool, model::kMaxSrSeCells, "subregion-to-superelement cell");
  bound_stack(w, d.spare_pool_a, model::kSpareCellsA, "spare cell");

  stack_record(w, d.pnt_table.free_keys, d.pnt_table.top, v7);
  stack_record(w, d.lin_table.free_keys, d.lin_table.top, v740);
  stack_record(w, d.nod_table.free_keys, d.nod_table.top, v7);
  stack_record(w, d.nd_el_pool.free_cells, d.nd_el_pool.top, false);
  // The node-chain stack precedes the element stacks here, although its top comes after theirs in
  // the tops record. The two orders are separate parts of the layout and must not be aligned with
  // each other.
  stack_record(w, d.ndchn_table.free_keys, d.ndchn_table.top, v740);
  stack_record(w, d.ele_table.free_keys, d.ele_table.top, v7);
  stack_record(w, d.el_nd_pool.free_cells, d.el_nd_pool.top, false);
  stack_record(w, d.se_table.free_keys, d.se_table.top, false);
  stack_record(w, d.se_nc_pool.free_cells, d.se_nc_pool.top, false);
  stack_record(w, d.se_el_pool.free_cells, d.se_el_pool.top, v740);
  stack_record(w, d.sr_se_pool.free_cells, d.sr_se_pool.top, false);
  stack_record(w, d.spare_pool_a.free_cells, d.spare_pool_a.top, false);
}

}  // namespace

// Walks the one record that sizes all database records and then bounds what it carried. It has to
// run before `walk_tables`, whose loops take their lengths from these marks.
void walk_header(Walker& w, ModelImage& m, const std::function<void(Fields&)>& more) {
  model::ModelDb& d = *m.db;
  auto& n = d.db_counters;
  // The sequence of triples is the file layout. Each line pairs a table with its own counter, and
  // a wrong pairing would still read without a format error.
  w.record("( 8(I10) )", [&](Fields& f) {
    triple(f, n[model::NUMPT], d.pnt_table);
    triple(f, n[model::NUMLN], d.lin_table);
    triple(f, n[model::NUMND], d.nod_table);
    triple(f, n[model::NUMNE], d.nd_el_pool);
    triple(f, n[model::NUMNC], d.ndchn_table);
    triple(f, n[model::NUMEL], d.ele_table);
    triple(f, n[model::NUMEN], d.el_nd_pool);
    triple(f, n[model::NUMSE], d.se_table);
    triple(f, n[model::NUMSEE], d.se_el_pool);
    triple(f, n[model::NUMSND], d.se_nc_pool);
    triple(f, n[model::NUMSR], d.sr_table);
    triple(f, n[model::NUMSRE], d.sr_se_pool);
    triple(f, n[model::NUMWB], d.wb_table);
    triple(f, n[model::NUMWBS], d.wb_sr_pool);
    triple(f, d.spare_table_a.count, d.spare_table_a);
    triple(f, d.spare_pool_a_count, d.spare_pool_a);
    triple(f, d.spare_table_b.count, d.spare_table_b);
    triple(f, d.spare_pool_b_count, d.spare_pool_b);
    triple(f, d.mc_table.count, d.mc_table);
    triple(f, d.cf_table.count, d.cf_table);
    triple(f, d.cf_mc_count, d.cf_mc_pool);
    triple(f, m.winding_branches->wn_table);
    triple(f, m.winding_branches->wn_sw_pool);
    // Extra fields join this same record, so they add no record to the sequence and come before
    // any of the bounds below is checked.
    if (more) more(f);
  });
  // Tested ahead of the bounds so that too many nodes, elements or chains stop the walk as
  // `TooLarge`, with all three counts in the message. Negative counts pass here and are caught by
  // the bounds.
  if (n[model::NUMND] > model::kMaxNodes || n[model::NUMEL] > model::kMaxElements ||
      n[model::NUMNC] > model::kMaxNodeChains)
    w.stop(Abort::TooLarge, std::to_string(n[model::NUMEL]) + " elements, " +
                                std::to_string(n[model::NUMND]) + " nodes, " +
                                std::to_string(n[model::NUMNC]) + " chains");
  // From here on the marks can be used as loop ends: every table and pool walked later has its
  // count, cursor and mark checked here first.
  bound_triple(w, n[model::NUMPT], d.pnt_table, model::kMaxPoints, "point");
  bound_triple(w, n[model::NUMLN], d.lin_table, model::kMaxLines, "line");
  bound_triple(w, n[model::NUMND], d.nod_table, model::kMaxNodes, "node");
  bound_triple(w, n[model::NUMNE], d.nd_el_pool, model::kMaxNodeEleCells, "node-to-element cell");
  bound_triple(w, n[model::NUMNC], d.ndchn_table, model::kMaxNodeChains, "node-chain");
  bound_triple(w, n[model::NUMEL], d.ele_table, model::kMaxElements, "element");
  bound_triple(w, n[model::NUMEN], d.el_nd_pool, model::kMaxEleNodeCells, "element-to-node cell");
  bound_triple(w, n[model::NUMSE], d.se_table, model::kMaxSuperelements, "superelement");
  bound_triple(w, n[model::NUMSEE], d.se_el_pool, model::kMaxSeEleCells,
               "superelement-to-element cell");
  bound_triple(w, n[model::NUMSND], d.se_nc_pool, model::kMaxSeNcCells,
               "superelement-to-node-chain cell");
  bound_triple(w, n[model::NUMSR], d.sr_table, model::kMaxSubregions, "subregion");
  bound_triple(w, n[model::NUMSRE], d.sr_se_pool, model::kMaxSrSeCells,
               "subregion-to-superelement cell");
  bound_triple(w, n[model::NUMWB], d.wb_table, model::kMaxWindings, "winding");
  bound_triple(w, n[model::NUMWBS], d.wb_sr_pool, model::kMaxWbSrCells,
               "winding-to-subregion cell");
  bound_triple(w, d.spare_table_a.count, d.spare_table_a, model::kSpareSlotsA, "spare table A");
  bound_triple(w, d.spare_pool_a_count, d.spare_pool_a, model::kSpareCellsA, "spare cell A");
  bound_triple(w, d.spare_table_b.count, d.spare_table_b, model::kSpareSlotsB, "spare table B");
  bound_triple(w, d.spare_pool_b_count, d.spare_pool_b, model::kSpareCellsB, "spare cell B");
  bound_triple(w, d.mc_table.count, d.mc_table, model::kMaxCurves, "curve");
  bound_triple(w, d.cf_table.count, d.cf_table, model::kMaxCurveFiles, "curve-file");
  bound_triple(w, d.cf_mc_count, d.cf_mc_pool, model::kMaxCurveFileCells, "curve-file cell");
  bound_triple(w, m.winding_branches->wn_table.count, m.winding_branches->wn_table,
               model::kMaxWindingBranches, "winding-branch");
  bound_triple(w, m.winding_branches->wn_sw_pool.count, m.winding_branches->wn_sw_pool,
               model::kMaxBranchCells, "winding-branch cell");
}

void walk_mesh_tables(Walker& w, ModelImage& m) {
  model::ModelDb& d = *m.db;
  // Set for readers only. `v7` marks keys that were 16 bits wide in layout 7 alone, `v740` those
  // that were still so in layout 740. Choosing the wrong one shifts every field after the key in a
  // binary record of that layout.
  const bool v7 = w.reading() && w.layout == 7;
  const bool v740 = w.reading() && (w.layout == 7 || w.layout == 740);

  model::PntTable& pt = d.pnt_table;
  w.checked_record(
      "( ( I5, 2(G15.7) ) )",
      [&](Fields& f) {
        // Unused slots below the mark are stored as well, because a slot's index is its key:
        // leaving one out would renumber all those behind it.
        for (std::size_t i = 1; i <= count(pt.hwm); ++i) {
          f.flag(pt.flag[i]);
          f.f32(pt.x[i]);
          f.f32(pt.y[i]);
        }
      },
      [&] { check_within_extent(w, "point", pt.hwm, pt.flag, pt.x, pt.y); });
  model::LinTable& ln = d.lin_table;
  w.record("( ( I5, 2(I10) ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(ln.hwm); ++i) {
      f.flag(ln.flag[i]);
      f.i16(ln.pnt1[i]);
      f.i16(ln.pnt2[i]);
    }
  });
  model::NodTable& nd = d.nod_table;
  w.checked_record(
      "( ( I5, I10, 2(G15.7), I5, 2(I10)/4(G15.7) ) )",
      [&](Fields& f) {
        for (std::size_t i = 1; i <= count(nd.hwm); ++i) {
          f.flag(nd.flag[i]);
          f.i32(nd.el_pntr[i]);
          f.f32(nd.sol_1[i]);
          f.f32(nd.sol_2[i]);
          f.i16(nd.bc[i]);
          // These two node keys are narrow in layouts 7 and 740, unlike the node keys in chains
          // and cells below, which are narrow in layout 7 only.
          f.key(nd.per_nd[i], v740);
          f.key(nd.sv_pntr[i], v740);
          f.f32(nd.x[i]);
          f.f32(nd.y[i]);
          f.f32(nd.vp_re[i]);
          f.f32(nd.vp_im[i]);
        }
      },
      [&] { check_within_extent(w, "node", nd.hwm, nd.flag, nd.x, nd.y); });
  pool_record(w, d.nd_el_pool, v7, false);
  model::NdchnTable& nc = d.ndchn_table;
  // Only an ASCII reader can meet the fourth word. The literal and the extra field in the body
  // must follow the same flag, or the lines would be split wrongly.
  const bool fourth = w.reading() && w.ascii_form() && w.old_ascii_chains;
  w.record(fourth ? "( ( I5, 4(I10) ) )" : "( ( I5, 3(I10) ) )", [&](Fields& f) {
    // Takes the fourth word of each chain only to move past it; the value is dropped.
    std::int32_t earlier_word = 0;
    for (std::size_t i = 1; i <= count(nc.hwm); ++i) {
      f.flag(nc.flag[i]);
      f.key(nc.ncnod1[i], v7);
      f.key(nc.ncnod2[i], v7);
      f.key(nc.ncnodmid[i], v7);
      if (fourth) f.i32(earlier_word);
    }
  });
  model::EleTable& el = d.ele_table;
  w.record("( ( I5, I10, I5, I10, 4(G15.7) ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(el.hwm); ++i) {
      f.flag(el.flag[i]);
      f.i32(el.nd_pntr[i]);
      f.i16(el.type[i]);
      f.i16(el.sekey[i]);
      f.f32(el.reluc_1[i]);
      f.f32(el.reluc_2[i]);
      f.f32(el.mag_1[i]);
      f.f32(el.mag_2[i]);
    }
  });
  pool_record(w, d.el_nd_pool, v7, false);
  model::SeTable& se = d.se_table;
  w.record("( ( I5, 2(I10), 5(I5), 2(G15.7)/ 4(G15.7) ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(se.hwm); ++i) {
      f.flag(se.flag[i]);
      f.i32(se.ncpntr[i]);
      f.key(se.elpntr[i], v7);
      f.i16(se.col[i]);
      f.i16(se.mcv_typ[i]);
      f.i16(se.cond_typ[i]);
      f.i16(se.vel_sys[i]);
      f.i16(se.srkey[i]);
      f.f32(se.velo_1[i]);
      f.f32(se.velo_2[i]);
      f.f32(se.conduc[i]);
      f.f32(se.rlength[i]);
      f.f32(se.curd_re[i]);
      f.f32(se.curd_im[i]);
    }
  });
  pool_record(w, d.se_nc_pool, v7, false);
  // The one pool whose links, and not just its values, are 16 bits wide in layout 7.
  pool_record(w, d.se_el_pool, v7, v7);
  model::SrTable& sr = d.sr_table;
  w.record("( ( I5, 3(I10)/A80/4(I10), G15.7/4(G15.7) ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(sr.hwm); ++i) {
      f.flag(sr.flag[i]);
      f.i16(sr.sepntr[i]);
      f.i16(sr.type[i]);
      f.i16(sr.col[i]);
      f.text(sr.name[i]);
      f.i16(sr.curdir[i]);
      f.i16(sr.wbkey[i]);
      f.i16(sr.nturns[i]);
      f.i16(sr.word[i]);
      f.f32(sr.area[i]);
      f.f32(sr.cur_re[i]);
      f.f32(sr.cur_im[i]);
      f.f32(sr.volt_re[i]);
      f.f32(sr.volt_im[i]);
    }
  });
  pool_record(w, d.sr_se_pool, false, false);
}

// Ends before the two extra values, which `walk_tables` adds itself to complete the slot. With
// `rounded` given, the real turns are not touched here: the caller fills `rounded` before writing
// and converts it after reading.
void winding_slot_fields(Fields& f, model::WbTable& wb, std::size_t i, std::int16_t* rounded) {
  f.flag(wb.flag[i]);
  f.i16(wb.srpntr[i]);
  f.i16(wb.col[i]);
  f.text(wb.name[i]);
  if (rounded != nullptr)
    f.i16(*rounded);
  else
    f.f32(wb.nturns[i]);
  f.i16(wb.first_srkey[i]);
  f.i16(wb.word[i]);
  f.f32(wb.value[i]);
  f.f32(wb.cur_re[i]);
  f.f32(wb.cur_im[i]);
  f.f32(wb.volt_re[i]);
  f.f32(wb.volt_im[i]);
}

// Needs the header walked first. The turns are prepared before the winding record when writing and
// settled after it when reading, so that the record body stays the same for both directions.
void walk_tables(Walker& w, ModelImage& m, TurnsStyle turns) {
  model::ModelDb& d = *m.db;
  walk_mesh_tables(w, m);

  // Windings: the model file keeps the turns rounded to 16 bits and, in the eighth field, as
  // the real value, which a reader of either form takes and sets back to 0; the work buffer
  // keeps the real value in the turns field.
  model::WbTable& wb = d.wb_table;
  const std::size_t windings = count(wb.hwm);
  // One entry more than there are windings, so that it is indexed from 1 like the table.
  std::vector<std::int16_t> rounded(windings + 1, 0);
  if (turns == TurnsStyle::ModelFile && !w.reading()) {
    for (std::size_t i = 1; i <= windings; ++i) {
      rounded[i] = rounded_turns(wb.nturns[i]);
      // This changes the image being written, not a copy: whatever `value` held is replaced by the
      // real turns.
      wb.value[i] = wb.nturns[i];
    }
  }
  // The literal counts three integers after the name: the rounded turns, `first_srkey` and `word`.
  // It thus describes the `ModelFile` style, where the turns are an integer.
  w.record("( ( I5, 2(I10)/A80/3(I10), 3(G15.7)/ 4(G15.7) ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= windings; ++i) {
      winding_slot_fields(f, wb, i, turns == TurnsStyle::ModelFile ? &rounded[i] : nullptr);
      f.f32(wb.extra_1[i]);
      f.f32(wb.extra_2[i]);
    }
  });
  if (turns == TurnsStyle::ModelFile && w.reading()) {
    for (std::size_t i = 1; i <= windings; ++i) {
      // A non-zero real value wins: 12.5 turns are stored as 13 and 12.5, and 12.5 is restored.
      // With 0 there, the rounded number is all the file has and is used instead; a winding of 0
      // turns comes out as 0 either way.
      if (wb.value[i] != 0.0f) {
        wb.nturns[i] = wb.value[i];
        wb.value[i] = 0.0f;
      } else {
        wb.nturns[i] = static_cast<float>(rounded[i]);
      }
    }
  }
  walk_tables_after_windings(w, m);
}

// Depends on the header marks but not on how the turns were stored, so it can follow a winding
// record walked in either style.
void walk_tables_after_windings(Walker& w, ModelImage& m) {
  model::ModelDb& d = *m.db;
  pool_record(w, d.wb_sr_pool, false, false);

  model::SpareTableA& sa = d.spare_table_a;
  w.record("( ( I5, 3(I10)/A80/A80 ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(sa.hwm); ++i) {
      f.flag(sa.flag[i]);
      f.i16(sa.head[i]);
      f.i16(sa.word_1[i]);
      f.i16(sa.word_2[i]);
      f.text(sa.text20[i]);
      f.text(sa.text80[i]);
    }
  });
  pool_record(w, d.spare_pool_a, false, false);
  model::SpareTableB& sb = d.spare_table_b;
  w.record("( ( I5, I10/A80 ) )", [&](Fields& f) {
    for (std::size_t i = 1; i <= count(sb.hwm); ++i) {
      f.flag(sb.flag[i]);
      f.i32(sb.word[i]);
      f.text(sb.text[i]);
    }
  });
  pool_record(w, d.spare_pool_b, false, false);

  // The ASCII form puts the free-key stacks before the curve records.
  if (w.binary_form()) {
    // The same two groups are walked in both forms, and only their order differs, so a record
    // added to either group reaches both forms.
    curve_records(w, d);
    stack_records(w, d);
  } else {
    stack_records(w, d);
    curve_records(w, d);
  }
}

}  // namespace quelm::store::mf
