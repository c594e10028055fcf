/*
 * Lays out the equations of a time-stepping run: one function per formulation fills the dimensions
 * of a single slice in `ts_system` and derives from them the sizes in `ts_state`. Both start with
 * the same node numbering, which moves the copies of the sliding interface behind the other nodes,
 * and go on to the windings only when it succeeds. The interface must be defined or cleared before
 * either is called, because its copies are looked up here. A status other than 0 ends the layout
 * at that point.
 */
#include "ts/ts_numbering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/ac/ac_system.h"
#include "calc/magstat/field_progress.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/field_status.h"
#include "model/db/model_db.h"
#include "model/regions/slim_couplings.h"
#include "model/regions/velocity_nodes.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_coupling.h"

namespace quelm::ts {

namespace {

constexpr std::size_t kNbMessageField = 60;
constexpr int kNbSlimRow = 23;  // the notice of simplified slim elements

// A system larger than the stores: the message and status 1.
int too_large(std::string& message, int length) {
  // A negative field length counts as 0: cast to std::size_t as it is, it would become a huge
  // width.
  message = blank_pad(blank_pad(kTsTooLargeMsg, kNbMessageField),
                      static_cast<std::size_t>(std::max(0, length)));
  write_mess(std::string(" ") + kTsTooLargeMsg);
  return 1;
}

// Numbers the node equations with the copies of the sliding interface last; returns the
// status of the numbering and the number of equations the copies hold.
int nb_number_nodes(int& ele_count, int& nn, int& copy_eqs, std::string& message, int length) {
  copy_eqs = 0;
  if (ts_system().slide.copies == 0) ts_tie_slim_elements();
  if (const int numbered = calc::set_bc_nodes(ele_count, nn); numbered == calc::kTurnedElement) {
    message = blank_pad(kTsNegDetMsg, static_cast<std::size_t>(std::max(0, length)));
    write_mess(kTsNegDetMsg);
    return calc::kStatusNegDet;
  } else if (numbered != 0) {
    return too_large(message, length);
  }
  const SlideInterface& si = ts_system().slide;
  if (si.copies == 0) return 0;
  calc::StaticFieldState& sf = calc::static_field();
  model::NodTable& nt = model::db().nod_table;
  // Old equation number to new one, indexed from 1, so entry 0 stays unused. With five equations
  // of which 2 and 4 belong to copies, the new order is 1, 3, 5, 2, 4: the old numbers 1 to 5 map
  // to 1, 4, 2, 5, 3 and `copy_eqs` ends at 2.
  std::vector<int> renumber(static_cast<std::size_t>(nn) + 1, 0);
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(nn));
  // Pass 0 takes the ordinary nodes, pass 1 the copies; within each group the old order is kept.
  for (int pass = 0; pass < 2; ++pass) {
    for (int e = 1; e <= nn; ++e) {
      const int node = sf.eq_node[static_cast<std::size_t>(e - 1)];
      const bool copy = si.node_position(node) > 0;
      if (copy != (pass == 1)) continue;
      order.push_back(node);
      renumber[static_cast<std::size_t>(e)] = static_cast<int>(order.size());
      if (copy) ++copy_eqs;
    }
  }
  // The node list, the equation number of each node and the pairs must change together, or a node
  // would refer to another node's equation.
  sf.eq_node = order;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    auto& eq = nt.sv_pntr[static_cast<std::size_t>(k)];
    if (eq > 0 && eq <= nn) eq = renumber[static_cast<std::size_t>(eq)];
  }
  for (auto& p : sf.pairs) {
    const int e = std::abs(p.eq);
    // The sign of a pair is carried over: in the example above -2 becomes -4.
    if (e > 0 && e <= nn) p.eq = p.eq < 0 ? -renumber[static_cast<std::size_t>(e)]
                                          : renumber[static_cast<std::size_t>(e)];
  }
  return 0;
}

}  // namespace

void ts_tie_slim_elements() {
  int status = 0, count = 0;
  model::se_velocity_nodes(status, count);
  if (status == 1) calc::show_field_progress(kNbSlimRow, 1, model::kSlimSimplifiedText);
}

int set_eq_dvp_ts(std::string& message, int message_length) {
  message.clear();
  TsSystem& sys = ts_system();
  TsDims& dims = sys.dims;
  int ele_count = 0, nn = 0, copy_eqs = 0;
  if (const int st = nb_number_nodes(ele_count, nn, copy_eqs, message, message_length); st != 0)
    return st;
  dims = TsDims{};
  dims.elements = ele_count;
  const bool direct = control().direct_solver == 1;
  // With the copies last, subtracting their count is enough to cut them off: in the example 5 - 2
  // leaves equations 1 to 3.
  dims.n_node = direct ? nn - copy_eqs : nn;
  dims.n_unknown = dims.n_node;
  const int status = set_wdg_coupling_dvp(message);
  if (status != 0) return status;
  const int nc = static_cast<int>(sys.circuits.size());
  dims.n_unknown += 3 * nc;
  dims.winding_unknowns = 3 * nc;
  std::string check_msg;
  // The choice between the LDLT and the LU factorisation cannot fail.
  (void)check_solver_ts(check_msg, message_length);
  TsState& ts = ts_state();
  ts.n_field = std::max(1, ts.n_slices) * dims.n_node;
  // The field part counts every slice, the circuits come once: 2 slices of 1000 nodes with 2
  // circuits give `n_field` 2000 and `n_eq` 2006, or 2000 without the direct solver or `lu_flag`.
  // The flag is read after `check_solver_ts`, and both sizes must stand before the vectors are
  // sized.
  ts.n_eq = ts.n_field + (direct && ts.lu_flag == 1 ? 3 * nc : 0);
  size_vectors_ts();
  return 0;
}

int set_eq_dcur_ts(std::string& message, int message_length) {
  message.clear();
  TsSystem& sys = ts_system();
  TsDims& dims = sys.dims;
  int ele_count = 0, nn = 0, copy_eqs = 0;
  if (const int st = nb_number_nodes(ele_count, nn, copy_eqs, message, message_length); st != 0)
    return st;
  dims = TsDims{};
  dims.elements = ele_count;
  dims.n_node = nn;
  dims.n_unknown = nn;
  calc::AcSystem conductors;
  conductors.n_node = nn;
  // More massive conductors than the conductor list holds: the rows would miss the rest.
  if (calc::get_cond_windings(conductors) != 0) return too_large(message, message_length);
  // A run can come through here twice, at its set-up and again before its steps; without the
  // clearing the conductors would be listed double.
  sys.source_rows.clear();
  sys.massive_sr.clear();
  for (const auto& c : conductors.conductors) {
    sys.source_rows.push_back({c.wb, 3, c.mode});
    sys.massive_sr.push_back(c.sr);
  }
  dims.cond_windings = static_cast<int>(conductors.conductors.size());
  dims.n_unknown += dims.cond_windings;
  if (const Status coupled = set_wdg_coupling_dcur(dims.cond_windings, dims.bar_unknowns, message);
      !coupled.ok())
    return coupled.code;
  // One row per voltage- or flux-fed winding, and the meshes between the bars of the
  // voltage-fed bar windings (one bar per conductor element).
  dims.n_unknown += dims.bar_unknowns + sys.dcur.extra_unknowns;
  dims.winding_unknowns = get_curr_windings(dims.cond_windings + dims.bar_unknowns);
  dims.n_unknown += dims.winding_unknowns;
  dims.further = dims.cond_windings + dims.bar_unknowns + dims.winding_unknowns;
  dims.last_cond = nn + dims.cond_windings;
  TsState& ts = ts_state();
  ts.n_field = std::max(1, ts.n_slices) * dims.n_node;
  // Counts one slice only: `calc_field_ts_dcur` adds the circuit equations, repeats the node part
  // for each slice and then sizes the vectors unless it continues a state.
  ts.n_eq = dims.n_unknown;
  return 0;
}

}  // namespace quelm::ts
