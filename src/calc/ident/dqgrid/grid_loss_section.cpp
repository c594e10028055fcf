/*
 * Checks the whole grid against the loss arrays first and only then writes, so missing losses
 * never leave half a section behind. Both tables walk the same points in the same order and read
 * the same arrays: the first adds the two iron loss parts of a region, the second shows them
 * apart. `GridLossRows` hides the index order of the arrays, and `GridLossLayout` supplies the
 * texts that differ.
 */
#include "calc/ident/dqgrid/grid_loss_section.h"

#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "calc/ident/dqgrid/write_ldlq_fe_losses.h"
#include "calc/losses/loss_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {
namespace {

// Whether every point of the grid lies inside the eight loss arrays of the tables.
bool grid_losses_cover(const GridLosses& g, const GridLossRows& rows) {
  // An empty grid counts as covered even if no array is held; the section then consists of
  // headings alone.
  if (rows.n_outer <= 0 || rows.n_inner <= 0) return true;
  const GridLossArray* arrays[] = {&g.fe_loss_sy_ch, &g.fe_loss_sy_cw, &g.fe_loss_st_ch,
                                   &g.fe_loss_st_cw, &g.fe_loss_r_ch,  &g.fe_loss_r_cw,
                                   &g.ma_loss_s,     &g.ma_loss_r};
  for (int o = 1; o <= rows.n_outer; ++o) {
    for (int k = 1; k <= rows.n_inner; ++k) {
      const auto [i, j] = rows.element(o, k);
      // `held()` is asked before the sizes. Indices run from 1 up to and including `ni()` and
      // `nj()`, and each point is tested because `element` may map steps in any way.
      for (const GridLossArray* a : arrays)
        if (!a->held() || i < 1 || j < 1 || i > a->ni() || j > a->nj()) return false;
    }
  }
  return true;
}

// Turns a failed write into an exception, so the section stops at the first bad record; records
// already written stay in the file.
void write_grid_loss_record(int unit, int iostat) {
  if (iostat != io::kIostatOk)
    QUELM_THROW(IOException, "loss section of the result file (unit " + std::to_string(unit) +
                                 "): " + io::last_io_message());
}

}  // namespace

int write_grid_loss_section(int unit, float speed, const GridLossLayout& layout,
                            const GridLossRows& rows) {
  const GridLosses& g = loss_state().grid;
  // Must come before the first write and before any `at()` below, which rely on every element
  // being present.
  if (!grid_losses_cover(g, rows)) {
    write_mess(" Losses per operating point not written: the run computed no losses for the grid");
    return kGridLossesMissing;
  }
  const char* tab = "\t";
  const std::string_view w = layout.power_unit;
  // The last column of both tables takes this fixed text instead of the layout's power unit.
  const std::string_view w_last = "   [W]   ";
  auto put = [unit](int iostat) { write_grid_loss_record(unit, iostat); };

  put(io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + "   "));
  // A slash at either end of the format ends a record, giving an empty line before or after the
  // speed.
  put(io::write_fmt(unit, layout.empty_line_before_speed ? "(/,A,A,F10.3,/)" : "(A,A,F10.3,/)",
                    "Losses for speed [1/min]:", tab, speed));
  put(io::write_fmt(unit, "(6(A,A))", layout.first_label, tab, layout.second_label, tab,
                    "P fe StYoke ", tab, "P fe StTeeth", tab, "P fe Rotor  ", tab,
                    "P mag       ", tab));
  put(io::write_fmt(unit, "(6(A,A),/)", layout.first_unit, tab, layout.second_unit, tab, w, tab,
                    w, tab, w, tab, w_last, tab));
  for (int o = 1; o <= rows.n_outer; ++o) {
    for (int k = 1; k <= rows.n_inner; ++k) {
      const auto [first, second] = rows.labels(o, k);
      const auto [i, j] = rows.element(o, k);
      // Parts of 1.5 and 0.5 for the stator yoke appear here as 2.0, and in the second table as
      // 1.5 and 0.5.
      put(io::write_fmt(unit, "(6(G11.4, A1))", first, tab, second, tab,
                        g.fe_loss_sy_ch.at(i, j) + g.fe_loss_sy_cw.at(i, j), tab,
                        g.fe_loss_st_ch.at(i, j) + g.fe_loss_st_cw.at(i, j), tab,
                        g.fe_loss_r_ch.at(i, j) + g.fe_loss_r_cw.at(i, j), tab,
                        g.ma_loss_s.at(i, j) + g.ma_loss_r.at(i, j), tab));
    }
    // A format without data writes an empty record, which separates the outer steps.
    put(io::write_fmt(unit, "(A)"));
  }

  const std::string blank12(12, ' ');
  put(io::write_fmt(unit, "(5(A,A))", blank12, tab, blank12, tab,
                    "        P fe StYoke         ", tab, "        P fe StTeeth        ", tab,
                    "        P fe Rotor          ", tab));
  put(io::write_fmt(unit, "(8(A,A))", layout.first_label, tab, layout.second_label, tab,
                    layout.hyst, tab, layout.eddy, tab, layout.hyst, tab, layout.eddy, tab,
                    layout.hyst, tab, layout.eddy, tab));
  put(io::write_fmt(unit, "(8(A,A),/)", layout.first_unit, tab, layout.second_unit, tab, w, tab,
                    w, tab, w, tab, w, tab, w, tab, w_last, tab));
  for (int o = 1; o <= rows.n_outer; ++o) {
    for (int k = 1; k <= rows.n_inner; ++k) {
      const auto [first, second] = rows.labels(o, k);
      const auto [i, j] = rows.element(o, k);
      // Within each region the `_ch` value falls under `layout.hyst` and the `_cw` value under
      // `layout.eddy`, so this order must match the heading. Magnet losses have no split and are
      // left out, giving two labels and six values.
      put(io::write_fmt(unit, "(8(G11.4, A1))", first, tab, second, tab,
                        g.fe_loss_sy_ch.at(i, j), tab, g.fe_loss_sy_cw.at(i, j), tab,
                        g.fe_loss_st_ch.at(i, j), tab, g.fe_loss_st_cw.at(i, j), tab,
                        g.fe_loss_r_ch.at(i, j), tab, g.fe_loss_r_cw.at(i, j), tab));
    }
    put(io::write_fmt(unit, "(A)"));
  }
  return kGridLossesWritten;
}

}  // namespace quelm::calc
