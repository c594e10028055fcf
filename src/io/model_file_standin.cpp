// Stand-in of the model file until its full record layout is in place: the binary form holds
// the counter header and the database records of the work buffers, the text form a line of
// counts. The emptying of the database (`clear_wrkbuf`) is complete.
#include <algorithm>

#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/file_units.h"
#include "io/fortran_io.h"
#include "io/iostat.h"
#include "io/model_file.h"
#include "io/unit_table.h"
#include "io/wrkbuf_records.h"
#include "model/model_db.h"

namespace quelm::io {

namespace {

// Sets entries 0..n of the columns to zero (nothing for a negative n).
template <class... Columns>
void zero(std::int32_t n, Columns&... columns) {
  // Without this test a count of -2 would turn into a huge unsigned number, and the whole column
  // would be cleared.
  if (n < 0) return;
  auto clear = [n](auto& c) {
    using Value = typename std::decay_t<decltype(c)>::value_type;
    // Entry 0 is included: n = 3 clears the four entries 0 to 3. The column's size is the upper
    // limit, so a mark beyond it writes nothing outside.
    std::fill_n(c.begin(), std::min<std::size_t>(c.size(), static_cast<std::size_t>(n) + 1),
                Value{});
  };
  (clear(columns), ...);
}

template <class Pool>
void zero_pool(Pool& p, std::int32_t n) {
  zero(n, p.value, p.link);
}

}  // namespace

// Has to run before a restored image is applied, because it goes by the marks of the model still
// in memory. If smaller marks came in first, the flags above them would stay set.
void clear_wrkbuf() {
  model::ModelDb& d = model::db();
  zero(d.pnt_table.hwm, d.pnt_table.flag);
  zero(d.lin_table.hwm, d.lin_table.flag);
  zero(d.ndchn_table.hwm, d.ndchn_table.flag);
  zero(d.nod_table.hwm, d.nod_table.flag, d.nod_table.el_pntr);
  zero(d.ele_table.hwm, d.ele_table.flag, d.ele_table.nd_pntr);
  zero(d.se_table.hwm, d.se_table.flag, d.se_table.ncpntr, d.se_table.elpntr);
  zero(d.sr_table.hwm, d.sr_table.flag, d.sr_table.sepntr);
  zero(d.wb_table.hwm, d.wb_table.flag, d.wb_table.srpntr);
  zero_pool(d.nd_el_pool, d.nd_el_pool.hwm);
  zero_pool(d.el_nd_pool, d.el_nd_pool.hwm);
  zero_pool(d.se_nc_pool, d.se_nc_pool.hwm);
  zero_pool(d.se_el_pool, d.se_el_pool.hwm);
  zero_pool(d.sr_se_pool, d.sr_se_pool.hwm);
  zero_pool(d.wb_sr_pool, d.wb_sr_pool.hwm);
  // A mark of 0 would still clear entry 0, so the spare tables and pools are left alone unless
  // their mark is positive.
  if (d.spare_table_a.hwm > 0)
    zero(d.spare_table_a.hwm, d.spare_table_a.flag, d.spare_table_a.head);
  if (d.spare_pool_a.hwm > 0) zero_pool(d.spare_pool_a, d.spare_pool_a.hwm);
  if (d.spare_pool_b.hwm > 0) zero_pool(d.spare_pool_b, d.spare_pool_b.hwm);
  if (d.spare_table_b.hwm > 0) {
    d.spare_table_b.flag[1] = 0;
    d.spare_table_b.word[1] = 0;
  }
  // The curve tables are cleared over their full capacity, not up to a mark.
  zero(model::kMaxCurves, d.mc_table.flag);
  zero(model::kMaxCurveFiles, d.cf_table.flag, d.cf_table.head);
  zero_pool(d.cf_mc_pool, model::kMaxCurveFileCells);
  for (std::int32_t* top :
       {&d.pnt_table.top, &d.lin_table.top, &d.nod_table.top, &d.nd_el_pool.top, &d.ele_table.top,
        &d.el_nd_pool.top, &d.ndchn_table.top, &d.se_table.top, &d.se_nc_pool.top,
        &d.se_el_pool.top, &d.sr_se_pool.top, &d.spare_pool_a.top})
    *top = 0;
}

void save_wrkbuf() {
  ProgramState& s = state();
  const int unit = s.file_units->model_unit;
  if (unit == 0) return;
  // Each save starts again at the first record, and the endfile after the last one closes the file
  // there.
  s.units->rewind(unit);
  if (s.file_dir_table->model_file_form == kFileFormBinary) {
    write_wrkbuf_header(unit);
    write_db_records(unit, kWrkbufTables);
  } else {
    model::ModelDb& d = model::db();
    std::vector<std::int32_t> header;
    for (const model::DbCounter c :
         {model::NUMPT, model::NUMLN, model::NUMND, model::NUMNE, model::NUMNC, model::NUMEL})
      header.push_back(d.db_counters[c]);
    // The six counts take ten characters each and so fit in one line of 60; the format has room
    // for eight.
    write_fmt(unit, "( 8(I10) )", std::span<const std::int32_t>(header));
  }
  s.units->endfile(unit);
}

void save_wrkbuf_old_version() { save_wrkbuf(); }

void rest_wrkbuf() {
  ProgramState& s = state();
  if (s.file_dir_table->model_input_form != kFileFormBinary) return;
  WrkbufImage image;
  // The image is read completely before anything is cleared, so a failed read leaves the model in
  // memory as it was.
  if (!read_wrkbuf_image(s.file_units->model_unit, kWrkbufTables, 0, image)) return;
  clear_wrkbuf();
  apply_wrkbuf_image(image, kWrkbufTables);
}

}  // namespace quelm::io
