/*
 * Adapts the shared inductance tables by passing them to the load-table routines, which do the
 * actual conversion. Folding works directly on rotid_state through pointers, while the change of
 * definition works on a copy that is written back only on success. Both take their counts and
 * angles from rotid_rows.
 */
#include "calc/ident/rotor/rotid_l_definitions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/l_definitions.h"
#include "calc/ident/template/load_tables.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace rotid_l_definitions_detail {

// The beta steps of `multi_ctrl` as load-table rows: their count and angle range.
LoadTables rotid_rows(int n_cur) {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  LoadTables t;
  // Counts are clamped to the table sizes, and the loops below run to the clamped values, so an
  // oversized n_cur cannot index past the tables.
  t.resize(std::clamp(mc.n_beta, 0, kRotidAngles), std::clamp(n_cur, 0, kRotidCurrents));
  t.first_beta = mc.first_beta;
  t.last_beta = mc.last_beta;
  const RotidState& r = rotid();
  for (int j = 1; j <= t.n_cur; ++j)
    t.currents[static_cast<std::size_t>(j - 1)] = r.cur_list[static_cast<std::size_t>(j - 1)];
  return t;
}

}  // namespace rotid_l_definitions_detail

using namespace rotid_l_definitions_detail;

void subtract_mutual_t(int n_cur) {
  RotidState& r = rotid();
  const LoadTables rows = rotid_rows(n_cur);
  const int orders = std::clamp(r.n_orders, 0, kRotidOrders);
  std::vector<MutualFoldSlot> slots(static_cast<std::size_t>(orders));
  for (int k = 1; k <= rows.n_beta; ++k) {
    const double beta_deg = rows.beta_deg(k);
    for (int j = 1; j <= rows.n_cur; ++j) {
      double current = rows.currents[static_cast<std::size_t>(j - 1)];
      // A point at current 0 takes the current, Ieq and Mh of the next step: with currents 0 and
      // 10, the first point uses 10. The currents must be walked upwards, because folding a point
      // clears its Mh and Ieq, and the next point has to be still unfolded when it is read here.
      const bool from_next = current == 0.0 && rows.n_cur > 1 && j < rows.n_cur;
      if (from_next) current = rows.currents[static_cast<std::size_t>(j)];
      for (int h = 1; h <= orders; ++h) {
        const std::size_t y = RotidState::at(k, j, h);
        MutualFoldSlot& s = slots[static_cast<std::size_t>(h - 1)];
        s = MutualFoldSlot{&r.Lhd[y], &r.Lhq[y], &r.Mh[y], &r.Ieq[y], r.Ie[y], 0.0f, 0.0f};
        if (from_next) {
          const std::size_t next = RotidState::at(k, j + 1, h);
          s.ieq_next = r.Ieq[next];
          s.mh_next = r.Mh[next];
        }
      }
      const std::size_t x = RotidState::at(k, j);
      fold_mutual_point(r.Ld[x], r.Lq[x], r.M[x], slots, current, beta_deg, from_next);
    }
  }
}

int redefine_ld_t(int definition, int n_cur) {
  RotidState& r = rotid();
  LoadTables t = rotid_rows(n_cur);
  for (int k = 1; k <= t.n_beta; ++k) {
    for (int j = 1; j <= t.n_cur; ++j) {
      // The two tables have index functions of their own, so x belongs to t and y to r.
      const std::size_t x = LoadTables::at(k, j), y = RotidState::at(k, j, 1);
      t.ld[x] = r.Ld[RotidState::at(k, j)];
      t.lq[x] = r.Lq[RotidState::at(k, j)];
      t.lhd[x] = r.Lhd[y];
      t.lhq[x] = r.Lhq[y];
      t.ie[x] = r.Ie[y];
    }
  }
  const int status = convert_l_definition(t, definition);
  // Leaving before the copy back is what keeps rotid_state unchanged on failure.
  if (status != 0) return status;
  for (int k = 1; k <= t.n_beta; ++k) {
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(k, j), y = RotidState::at(k, j, 1);
      // Lq was only an input to the conversion and is not written back.
      r.Ld[RotidState::at(k, j)] = t.ld[x];
      r.Lhd[y] = t.lhd[x];
      r.Lhq[y] = t.lhq[x];
      r.Ie[y] = t.ie[x];
    }
  }
  return 0;
}

}  // namespace quelm::calc
