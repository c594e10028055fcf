// The conductance matrices of the solid conductors of the time step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ac/ac_element_matrix.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_state.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/scalar_integrators.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/turn_length.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_elemat.h"
#include "ts/ts_elemat_assembly.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {

namespace {

constexpr const char* kCondNotFound = " F-ERROR  record not found: ELE_SYS_CONDDUCTIVITY";

// Conductor kinds that carry no eddy currents here: wires fed by current, flux or voltage.
bool cond_wire(int kind) { return model::wdg_wires(kind); }

void add_both(int row, int col, double value) {
  sparse_ts_add_left_dt(row, col, value);
  sparse_ts_add_right_dt(row, col, value);
}

// A superelement of a voltage-fed bar whose eddy currents its bar meshes carry: its own
// conductor kind, or a meshed bar winding of its subregion (the circuit kind follows the
// subregions, which `change_wdg_type` changes alone).
bool cond_voltage_bar(int se) {
  const model::ModelDb& d = model::db();
  const auto S = static_cast<std::size_t>(se);
  if (d.se_table.cond_typ[S] == model::kWdgBarVoltage) return true;
  const int sr = std::abs(d.se_table.srkey[S]);
  return d.sr_table.in_use(sr) && ts_bar_meshed(std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]));
}

// The conductance matrix f sigma int N_i N_j (times r in an r-z model) of element `idx` of the list with its nodes, in
// `k`; kEleNoMatrix when the element has none (not in use, a wire, no area, another type),
// kEleDistorted for a distorted element (its matrix is still made).
Status cond_element(int idx, TsEleNodes& nd, TsEleMat& k, bool single = false,
                    bool skip_voltage_bars = false) {
  int status = 0;
  const auto& list = state().calc.element_state->solve_ele_list;
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  const model::SeTable& st = d.se_table;
  const int ele = list.keys[static_cast<std::size_t>(idx)];
  if (!et.in_use(ele)) {
    std::printf("%s\n", kCondNotFound);
    return calc::kEleNoMatrix;
  }
  const int se = std::abs(et.sekey[static_cast<std::size_t>(ele)]);
  if (!st.in_range(se)) return calc::kEleNoMatrix;
  const auto S = static_cast<std::size_t>(se);
  if (cond_wire(st.cond_typ[S]) || !(list.areas[static_cast<std::size_t>(idx)] > 0.0f))
    return calc::kEleNoMatrix;
  if (skip_voltage_bars && cond_voltage_bar(se)) return calc::kEleNoMatrix;
  const float sigma = st.conduc[S];
  if (sigma == 0.0f) return calc::kEleNoMatrix;
  const int type = et.type[static_cast<std::size_t>(ele)];
  // Other types have no conductance rule: they carry no eddy currents here.
  if (type < 1 || type > 4) return calc::kEleNoMatrix;
  ts_ele_read_nodes(ele, nd);
  if (nd.n < calc::ele_geo_nodes(type)) return calc::kEleNoMatrix;
  // The rule of the eddy-current matrices of the AC solution, which integrates N_i N_j exactly
  // on the triangles (3 and 7 points; the field rule of 1 and 3 points would leave a matrix of
  // rank 1 or 3).
  // In an r-z model the integral carries the radius, as the element's reluctivity matrix does:
  // the eddy density of the step is -sigma dA/dt of the potential A_phi.
  const calc::GaussRule rule = calc::ac_element_rule(type);
  const calc::ShapeSet field = calc::field_shape_set(type), geo = calc::geo_shape_set(type);
  const bool rz = control().coord_system == kCoordRz;
  if (single) {
    calc::ScalarMatrix m{};
    if (calc::ele_scalar_mass_integ(nd.n, nd.x, nd.y, sigma, rule, field, geo, m, rz) != 0)
      status = calc::kEleDistorted;
    const auto f = static_cast<float>(ts_conductor_fill(se));
    for (int i = 0; i < nd.n; ++i)
      for (int j = 0; j < nd.n; ++j) k[i][j] = f * m[calc::scalar_idx(i, j)];
  } else {
    calc::ScalarMatrixD m{};
    if (calc::ele_scalar_mass_integ_dbl(nd.n, nd.x, nd.y, sigma, rule, field, geo, m, rz) != 0)
      status = calc::kEleDistorted;
    const double f = ts_conductor_fill(se);
    for (int i = 0; i < nd.n; ++i)
      for (int j = 0; j < nd.n; ++j) k[i][j] = f * m[calc::scalar_idx(i, j)];
  }
  // Fixed potentials (codes 1 and 2) drop their rows and columns.
  for (int c = 0; c < nd.n; ++c) {
    const int code = model::bcond_class(nd.code[c]);
    if (code != 1 && code != 2) continue;
    nd.key[c] = 0;
    for (int j = 0; j < nd.n; ++j) k[j][c] = k[c][j] = 0.0;
  }
  return status;
}

}  // namespace

// G(i, j) = f sigma sum_g w_g det J_g N_i N_j (r N_i N_j in r-z) over each conducting element, into lists B and D
// once per skew slice, through the links of the interface copies.
Status ele_sys_conduc_ts_dbl(int n_node, int n_slices) {
  int status = 0;
  const auto& list = state().calc.element_state->solve_ele_list;
  TsEleMat k{};
  double r[kTsEleMax] = {};
  TsNodeLinks l;
  for (int idx = 0; idx < list.count(); ++idx) {
    TsEleNodes nd;
    for (auto& row : k) row.fill(0.0);
    const Status element = cond_element(idx, nd, k);
    if (element.code == calc::kEleNoMatrix) continue;
    if (!element.ok()) status = element.code;
    ts_ele_partners(nd, k, r);
    for (int s = 1; s <= n_slices; ++s) {
      ts_ele_slice_links(nd, s, l);
      ts_ele_add_pairs(nd, k, l, (s - 1) * n_node, add_both);
    }
  }
  return status;
}

// The same matrices in single precision over dt into the conductance values C of the
// iterative step's store (first cleared), each off-diagonal entry once (e_i <= e_j), one block,
// no interface; antiperiodic nodes negated onto their partners as in the direct step.
Status ele_sys_conductance(float dt, TsSysStore& store, bool skip_voltage_bars) {
  int status = 0;
  std::fill(store.c.begin(), store.c.end(), 0.0);
  const auto& list = state().calc.element_state->solve_ele_list;
  TsEleMat k{};
  double r[kTsEleMax] = {};
  for (int idx = 0; idx < list.count(); ++idx) {
    TsEleNodes nd;
    for (auto& row : k) row.fill(0.0);
    const Status element = cond_element(idx, nd, k, true, skip_voltage_bars);
    if (element.code == calc::kEleNoMatrix) continue;
    const int ele_status = element.code;
    ts_ele_partners(nd, k, r);
    for (int i = 0; i < nd.n; ++i) {
      if (nd.key[i] <= 0 || nd.eq[i] == 0) continue;
      for (int j = 0; j < nd.n; ++j) {
        if (nd.key[j] <= 0 || nd.eq[j] == 0 || nd.eq[i] > nd.eq[j]) continue;
        const float v = static_cast<float>(k[i][j]) / dt;
        status = add_sys_entry_col(store, TsSysValues::c, nd.eq[i], nd.eq[j], v).code;
        if (status == 0 && ele_status != 0) status = ele_status;
        if (status != 0) return status;
      }
    }
  }
  return status;
}

void ts_conductance_rhs(TsSysStore& st, std::span<const double> x_old, int n_node) {
  const auto at = [&](int k) { return k >= 1 && ts_at(k) <= x_old.size() ? x_old[ts_at(k - 1)] : 0.0; };
  for (int c = 1; c <= n_node; ++c) {
    const double xc = at(c);
    st.rhs[ts_at(c - 1)] += st.c[ts_at(c)] * xc;
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      const int r = st.row(k);
      const double v = st.c[ts_at(k)];
      if (r > n_node || v == 0.0) continue;
      st.rhs[ts_at(r - 1)] += v * xc;
      st.rhs[ts_at(c - 1)] += v * at(r);
    }
  }
}

int ts_massive_rows(TsSysStore& st, float dt, std::span<const double> x_old, int n_node,
                    int n_field, std::string& message) {
  const TsSystem& sys = ts_system();
  const model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  // The turn length over the weight of the node rows' integrals (the iron length, or 2 pi in an
  // r-z model, whose rows carry r): the voltage u of a turn drives sigma u / L, L the turn
  // length at the element (the iron length, or the ring's 2 pi r).
  const double lw = model::turn_length_per_weight();
  if (sys.massive_sr.empty() || !(lw > 0.0)) return 0;
  const bool rz = control().coord_system == kCoordRz;
  int status = 0;
  for (std::size_t c = 0; c < sys.massive_sr.size(); ++c) {
    const int q = n_field + static_cast<int>(c) + 1;
    const int sr = sys.massive_sr[c];
    if (!d.sr_table.in_range(sr)) continue;
    const double dir = d.sr_table.curdir[ts_at(sr)];
    const std::vector<int> ses = ts_conducting_ses(sr);
    // The impressed current the element sources spread uniformly over the conductor, and the
    // voltage u0 that drives it at rest: it spreads as the conductance sigma f / L does (over a
    // ring as 1 / r). The node rows get the difference of the two densities, so that the
    // conductor's density is sigma f ((u0 + d u) / L - dA/dt).
    const double g = ts_massive_conductance(sr);
    double impressed = 0.0;
    for (const int se : ses) {
      for (const int ele : model::se_element_keys(se))
        impressed += d.se_table.curd_re[ts_at(se)] *
                     std::fabs(model::calc_ele_area(d.ele_table.type[ts_at(ele)], ele));
    }
    const double u0 = g > 0.0 ? impressed / g : 0.0;
    double diagonal = 0.0, rhs = 0.0;
    for (const int se : ses) {
      const double sigma = ts_conductivity(se);
      for (const int ele : model::se_element_keys(se)) {
        // The element's integrals of N_k in the rows' measure and in the plane measure of the
        // conductor's section, through which its current flows.
        CplElement weighted, plane;
        bool whole = cpl_element_integrals(ele, weighted);
        if (whole && rz) {
          const calc::CoordSystemScope section(kCoordCartesian);
          whole = cpl_element_integrals(ele, plane);
        } else {
          plane = weighted;
        }
        if (!whole) {
          message = "Distorted element " + std::to_string(ele) + " in a massive conductor";
          return 1;
        }
        const double l = ts_element_turn_length(ele);
        if (!(l > 0.0)) continue;
        double area = 0.0;
        for (int k = 0; k < plane.n; ++k) area += plane.integral[k];
        diagonal += sigma * area * static_cast<double>(dt) / (l * lw);
        const double spread = sigma * u0 / l - d.se_table.curd_re[ts_at(se)];
        for (int k = 0; k < plane.n; ++k) {
          int node = plane.nodes[k];
          const int code = model::bcond_class(nt.bc[ts_at(node)]);
          if (code == 1 || code == 2) continue;
          double sign = 1.0;
          const int partner = std::abs(nt.per_nd[ts_at(node)]);
          if (code == 3) {
            if (partner == 0) continue;
            node = partner;
            sign = -1.0;
          } else if (code == 4 && partner != 0) {
            node = partner;
          }
          const int eq = std::abs(nt.sv_pntr[ts_at(node)]);
          if (eq < 1 || eq > n_node) continue;
          const double a = -sigma * dir * plane.integral[k] / lw * sign;
          status = add_sys_entry_col(st, TsSysValues::a, q, eq, a).code;
          if (status != 0) return status;
          rhs += a * (ts_at(eq) <= x_old.size() ? x_old[ts_at(eq - 1)] : 0.0);
          st.rhs[ts_at(eq - 1)] += spread * weighted.integral[k] * sign;
        }
      }
    }
    st.structure.values[ts_at(q)] = diagonal;
    st.rhs[ts_at(q - 1)] = rhs;
  }
  return status;
}

}  // namespace quelm::ts
