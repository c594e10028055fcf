#include "ts/ts_wdg_coupling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_elements.h"
#include "model/db/db_groups.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/element_selection.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/turn_length.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {

bool cpl_element_integrals(int ele, CplElement& out) {
  const model::ModelDb& d = model::db();
  const auto E = static_cast<std::size_t>(ele);
  const int type = d.ele_table.type[E];
  model::EleNodes nodes{};
  int key = ele;
  int n = model::read_ele_nd(model::kByKey, key, nodes);
  if (n > kCplMaxNodes) n = kCplMaxNodes;
  out.n = n;
  float x[kCplMaxNodes] = {}, y[kCplMaxNodes] = {};
  for (int i = 0; i < n; ++i) {
    out.nodes[i] = nodes[static_cast<std::size_t>(i)];
    const auto K = static_cast<std::size_t>(out.nodes[i]);
    x[i] = d.nod_table.x[K];
    y[i] = d.nod_table.y[K];
    out.integral[i] = 0.0;
  }
  const bool rz = control().coord_system == kCoordRz;
  if (type == 1 && !rz && n >= 3) {
    const double a = 0.5 * ((static_cast<double>(x[1]) - x[0]) * (static_cast<double>(y[2]) - y[0]) -
                            (static_cast<double>(x[2]) - x[0]) * (static_cast<double>(y[1]) - y[0]));
    for (int i = 0; i < 3; ++i) out.integral[i] = a / 3.0;
    for (int i = 3; i < n; ++i) out.integral[i] = 0.0;
    return true;
  }
  if (type < 1 || type > 5 || n < calc::ele_geo_nodes(type)) {
    out.n = 0;  // no shape functions for this element: it couples nothing
    return true;
  }
  return calc::calc_ele_rhs(n, calc::ele_geo_nodes(type), x, y, calc::element_rule(type),
                            calc::field_shape_set(type), calc::geo_shape_set(type),
                            rz ? kCoordRz : kCoordCartesian, out.integral)
      .ok();
}

namespace {

bool cpl_has_equation(int node) {
  const model::NodTable& nt = model::db().nod_table;
  const auto K = static_cast<std::size_t>(node);
  return model::bcond_class(nt.bc[K]) != model::kBcZero && nt.sv_pntr[K] != 0;
}

std::string cpl_distorted(int ele, int wb) {
  char text[80];
  std::snprintf(text, sizeof text, "Distorted element %d in winding %d", ele, wb);
  return text;
}

// The winding's subregions in its own order.
std::vector<std::int32_t> cpl_subregions(int wb) {
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(wb, list);
  return list;
}

double cpl_sr_area(int sr) {
  std::vector<std::int32_t> eles;
  model::se_element_list(sr, eles);
  return eles.empty() ? 0.0 : static_cast<double>(model::calc_ele_area_sum(eles, 0));
}

// The turn lengths of the `count` strands of a voltage-fed bar from running index `first`
// (0-based) over the bar's mean turn length, in place: each strand is a conductor of its own
// section and its own length (in an r-z model a ring of 2 pi r), and the bar's resistance is
// that of the mean turn. Taken relative to the first strand's length, so that a plane model's
// strands (all of the iron length) get exactly 1.
void relative_strand_lengths(TsDcurCoupling& dc, int first, int count, double area) {
  const auto begin = static_cast<std::size_t>(first);
  const auto end = begin + static_cast<std::size_t>(count);
  if (end > dc.ele_length.size()) return;
  const double l1 = dc.ele_length[begin];
  if (!(l1 > 0.0)) {
    std::fill(dc.ele_length.begin() + static_cast<std::ptrdiff_t>(begin),
              dc.ele_length.begin() + static_cast<std::ptrdiff_t>(end), 1.0);
    return;
  }
  double weighed = 0.0;
  for (std::size_t k = begin; k < end; ++k) {
    dc.ele_length[k] /= l1;
    weighed += dc.ele_area[k] * dc.ele_length[k];
  }
  const double mean = area > 0.0 ? weighed / area : 1.0;
  if (!(mean > 0.0)) return;
  for (std::size_t k = begin; k < end; ++k) dc.ele_length[k] /= mean;
}

}  // namespace

bool ts_bar_meshed(int key) { return ts_wdg_kind(key) == model::kWdgBarVoltage; }

int ts_wdg_kind(int key) {
  const model::ModelDb& d = model::db();
  if (!d.wb_table.in_use(key)) return 0;
  const auto list = cpl_subregions(key);
  if (list.empty()) return 0;
  const int sr = std::abs(list.front());
  return d.sr_table.in_use(sr) ? d.sr_table.type[static_cast<std::size_t>(sr)] : 0;
}

int set_wdg_coupling_dvp(std::string& message) {
  message.clear();
  TsSystem& sys = ts_system();
  sys.circuits.clear();
  sys.coupling.clear();
  std::fill(sys.wdg_resist.begin(), sys.wdg_resist.end(), 0.0);
  model::ModelDb& d = model::db();
  if (model::get_numwb() == 0) return 0;
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb)) continue;
    sys.dcur.total_area[static_cast<std::size_t>(wb)] = 0.0;
    sys.dcur.first_ele[static_cast<std::size_t>(wb)] = -1;
    const int kind = ts_wdg_kind(wb);
    if (kind != model::kWdgWiresCurrent && kind != model::kWdgBarCurrent &&
        kind != model::kWdgWiresVoltage && kind != model::kWdgBarVoltage)
      continue;
    sys.circuits.push_back({wb, kind});
    const bool bar = kind == model::kWdgBarCurrent || kind == model::kWdgBarVoltage;
    const bool ring = bar && control().coord_system == kCoordRz;
    const float wdg_turns = d.wb_table.nturns[static_cast<std::size_t>(wb)];
    for (const int sr_signed : cpl_subregions(wb)) {
      const int sr = std::abs(sr_signed);
      if (!d.sr_table.in_use(sr)) continue;
      const auto R = static_cast<std::size_t>(sr);
      const double dir = d.sr_table.curdir[R];
      const double turns = model::coil_side_turns(wdg_turns, d.sr_table.nturns[R]);
      const double area = cpl_sr_area(sr);
      std::vector<std::int32_t> ses;
      int key = sr;
      model::get_sr_se(model::kByKey, key, ses);
      double sigma = 0.0, kf = 0.0, kl = 1.0;
      double bar_conductance = 0.0;  // sum of sigma f a / (turn length) of a bar's elements
      double length_area = 0.0, plane_area = 0.0;  // sums of a L and a of its elements
      for (const int se_signed : ses) {
        const int se = std::abs(se_signed);
        if (!d.se_table.in_use(se)) continue;
        const auto S = static_cast<std::size_t>(se);
        sigma = d.se_table.conduc[S];
        kf = ts_conductor_fill(se);
        kl = bar ? 1.0 : static_cast<double>(d.se_table.rlength[S]);
        for (const int ele : model::se_element_keys(se)) {
          CplElement ce;
          bool whole = false;
          {
            // A ring bar's source is weighed by the plane measure (below).
            const calc::CoordSystemScope plane(ring ? kCoordCartesian : control().coord_system);
            whole = cpl_element_integrals(ele, ce);
          }
          if (!whole) {
            message = cpl_distorted(ele, wb);
            return kTsDistortedElement;
          }
          {
            // The element's share of the turn length: its plane area at its radius.
            float r = 0.0f, z = 0.0f;
            model::ele_center(ele, r, z);
            const double a = std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(ele)], ele));
            const double lt = model::turn_length(r);
            if (bar && lt > 0.0) bar_conductance += sigma * kf * a / lt;
            length_area += a * lt;
            plane_area += a;
          }
          const double lw = model::turn_length_per_weight();
          for (int k = 0; k < ce.n; ++k) {
            double c = 0.0;
            if (bar) {
              // The bar's voltage u drives the field u / L(r) over the turn length L (the iron
              // length, or the ring's 2 pi r), so sigma f (u / L - dA/dt), f its fill factor,
              // as its conductance and its resistance take it: weighed by N dS (N r dS in an
              // r-z model) the source sigma f u N dS / (L over that weight).
              c = lw > 0.0 ? ce.integral[k] * dir * sigma * kf / lw : 0.0;
            } else if (area > 0.0) {
              c = ce.integral[k] * dir * turns / area;
            }
            if (cpl_has_equation(ce.nodes[k])) sys.coupling.push_back({ce.nodes[k], c, wb, kind});
          }
        }
      }
      // The subregion's resistance; one without conductivity, length or area adds nothing. A
      // bar's is that of its parallel elements, L / (sigma f a) each; a coil's N turns of the
      // mean turn length over the conductor section f S / N.
      const double denom = kf * sigma * area / turns;
      const double mean_turn = plane_area > 0.0 ? length_area / plane_area : 0.0;
      if (bar) {
        if (bar_conductance > 0.0 && turns > 0.0)
          sys.wdg_resist[static_cast<std::size_t>(wb)] += turns * turns / bar_conductance;
      } else if (sigma > 0.0 && mean_turn > 0.001 && turns > 0.0 && denom > 0.0) {
        sys.wdg_resist[static_cast<std::size_t>(wb)] += mean_turn * turns * kl / denom;
      }
    }
  }
  return 0;
}

Status set_wdg_coupling_dcur(int offset, int& rows, std::string& message) {
  rows = 0;
  message.clear();
  TsSystem& sys = ts_system();
  TsDcurCoupling& dc = sys.dcur;
  dc.extra_unknowns = 0;
  dc.row_end.clear();
  dc.node.clear();
  dc.coef.clear();
  dc.tag.clear();
  dc.ele_area.clear();
  dc.ele_length.clear();
  model::ModelDb& d = model::db();
  if (model::get_numwb() == 0) return {};
  int running = 0;  // bar elements of all voltage-fed bars so far
  if (static_cast<int>(sys.source_rows.size()) < offset) sys.source_rows.resize(static_cast<std::size_t>(offset));
  sys.source_rows.resize(static_cast<std::size_t>(offset));
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb)) continue;
    const auto W = static_cast<std::size_t>(wb);
    dc.total_area[W] = 0.0;
    dc.first_ele[W] = -1;
    dc.ele_count[W] = 0;
    const int kind = ts_wdg_kind(wb);
    if (kind != model::kWdgWiresFlux && kind != model::kWdgWiresVoltage &&
        kind != model::kWdgBarVoltage)
      continue;
    ++rows;
    sys.source_rows.push_back({wb, kind, d.wb_table.word[W]});
    const std::size_t row_start = dc.node.size();
    int e_w = 0;
    bool first_element = true;
    for (const int sr_signed : cpl_subregions(wb)) {
      const int sr = std::abs(sr_signed);
      if (!d.sr_table.in_use(sr)) continue;
      const auto R = static_cast<std::size_t>(sr);
      const double dir = d.sr_table.curdir[R];
      const double turns = model::coil_side_turns(d.wb_table.nturns[W], d.sr_table.nturns[R]);
      const double area = cpl_sr_area(sr);
      std::vector<std::int32_t> ses;
      int key = sr;
      model::get_sr_se(model::kByKey, key, ses);
      for (const int se_signed : ses) {
        const int se = std::abs(se_signed);
        if (!d.se_table.in_use(se)) continue;
        for (const int ele : model::se_element_keys(se)) {
          if (kind == model::kWdgBarVoltage) {
            ++e_w;
            ++running;
            if (e_w == 1) dc.first_ele[W] = running - 1;
            std::vector<std::int32_t> one{ele};
            const double a = model::calc_ele_area_sum(one, 0);
            dc.ele_area.push_back(a);
            dc.ele_length.push_back(ts_element_turn_length(ele));
            dc.total_area[W] += a;
          }
          CplElement ce;
          if (!cpl_element_integrals(ele, ce)) {
            message = cpl_distorted(ele, wb);
            return {kTsDistortedElement, message};
          }
          for (int k = 0; k < ce.n; ++k) {
            if (!cpl_has_equation(ce.nodes[k])) continue;
            const double c = area > 0.0 ? ce.integral[k] * dir * turns / area : 0.0;
            if (kind == model::kWdgBarVoltage) {
              dc.node.push_back(ce.nodes[k]);
              dc.coef.push_back(c);
              dc.tag.push_back(e_w);
              continue;
            }
            bool merged = false;
            if (!first_element) {
              for (std::size_t q = row_start; q < dc.node.size(); ++q) {
                if (dc.node[q] == ce.nodes[k]) {
                  dc.coef[q] += c;
                  merged = true;
                  break;
                }
              }
            }
            if (!merged) {
              dc.node.push_back(ce.nodes[k]);
              dc.coef.push_back(c);
              dc.tag.push_back(0);
            }
          }
          first_element = false;
        }
      }
    }
    dc.row_end.push_back(static_cast<int>(dc.node.size()) + 1);
    if (e_w > 0) relative_strand_lengths(dc, dc.first_ele[W], e_w, dc.total_area[W]);
    // The bars of a voltage-fed bar winding get their meshes (unknowns of their own) in an
    // open group. A star or cage group keeps its bar windings as one bar each, the first
    // element carrying the winding's current and the conductances the eddy currents, as its
    // star and cage meshes were made for.
    const bool meshed = ts_bar_meshed(wb);
    dc.ele_count[W] = meshed ? e_w : std::min(e_w, 1);
    if (meshed && e_w > 0) dc.extra_unknowns += e_w - 1;
  }
  return {};
}

int get_curr_windings(int offset) {
  TsSystem& sys = ts_system();
  const model::ModelDb& d = model::db();
  sys.source_rows.resize(static_cast<std::size_t>(std::max(0, offset)));
  int count = 0;
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb) || ts_wdg_kind(wb) != model::kWdgWiresCurrent) continue;
    sys.source_rows.push_back({wb, model::kWdgWiresCurrent, d.wb_table.word[static_cast<std::size_t>(wb)]});
    ++count;
  }
  return count;
}

Status check_solver_ts(std::string& message, int message_length) {
  int status = 0;
  message = std::string(static_cast<std::size_t>(std::max(0, message_length)), ' ');
  TsState& ts = ts_state();
  ts.lu_flag = 0;
  if (model::get_numwb() == 0) return status;
  const model::ModelDb& d = model::db();
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb) || cpl_subregions(wb).empty()) continue;
    const int kind = ts_wdg_kind(wb);
    const auto W = static_cast<std::size_t>(wb);
    if (kind == model::kWdgBarCurrent || kind == model::kWdgWiresVoltage ||
        d.wb_table.extra_1[W] > 0.0f || d.wb_table.extra_2[W] > 0.0f)
      ts.lu_flag = 1;
  }
  std::printf("%s\n", ts.lu_flag == 0 ? "LDLT-Solver" : "LU-Solver");
  std::fflush(stdout);
  return status;
}

void set_src_rhs_ts(int n, int slices, double* rhs) {
  const TsSystem& sys = ts_system();
  const model::ModelDb& d = model::db();
  if (ts_state().lu_flag == 1) {
    for (std::size_t i = 0; i < sys.circuits.size(); ++i) {
      const int wb = sys.circuits[i].key;
      int form = 0, type = 0;
      float amp = 0.0f, phase = 0.0f, freq = 0.0f;
      model::get_ext_source(wb, form, type, amp, phase, freq);
      const auto row = static_cast<std::size_t>(n * slices + 3 * static_cast<int>(i + 1) - 1);
      const auto W = static_cast<std::size_t>(wb);
      if (type == model::kExtSourceCurrent) rhs[row] = d.wb_table.cur_re[W];
      if (type == model::kExtSourceVoltage) rhs[row] = d.wb_table.volt_re[W];
    }
    return;
  }
  for (const TsCoupling& c : sys.coupling) {
    if (c.node <= 0) continue;
    const auto W = static_cast<std::size_t>(c.wdg);
    double v = 0.0;
    if (c.kind == model::kWdgBarVoltage) v = d.wb_table.volt_re[W];
    if (c.kind == model::kWdgWiresCurrent) v = d.wb_table.cur_re[W];
    const auto K = static_cast<std::size_t>(c.node);
    const int eq = d.nod_table.sv_pntr[K];
    if (eq < 1 || eq > n) continue;
    const double sign = model::bcond_class(d.nod_table.bc[K]) == model::kBcPeriodicNeg ? -1.0 : 1.0;
    for (int s = 1; s <= slices; ++s)
      rhs[static_cast<std::size_t>(eq - 1 + (s - 1) * n)] += sign * v * c.coef;
  }
}

}  // namespace quelm::ts
