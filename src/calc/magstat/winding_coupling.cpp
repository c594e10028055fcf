#include "calc/magstat/winding_coupling.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "calc/magstat/static_field_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

constexpr int kMaxCoilSideKey = 999;

// The kind of the winding's first coil side, 0 when it has none or its key is out of range.
int first_coil_side_kind(int wb, std::vector<std::int32_t>& subregions) {
  if (model::get_wb_sr(wb, subregions) <= 0) return 0;
  const int s = std::abs(subregions[0]);
  if (s < 1 || s > kMaxCoilSideKey) return 0;
  const model::SrTable& t = model::db().sr_table;
  return t.in_use(s) ? t.type[static_cast<std::size_t>(s)] : 0;
}

// The family whose shape functions are integrated for a node of an element type.
int integrated_family(int type) {
  switch (type) {
    case 2:
    case 6: return 2;
    case 3:
    case 5:
    case 7: return 3;
    case 4: return 4;
    default: return 1;
  }
}

// Integrals of the shape functions of the element's nodes (I_k); returns the node count.
int shape_integrals(int ele, int type, EleNodeData& d, double* integrals) {
  const int n = read_element_nodes(ele, d);
  for (int i = 0; i < kEleDim; ++i) integrals[i] = 0.0;
  if (n == 0) return 0;
  if (type == 1 && control().coord_system == kCoordCartesian) {
    const double x1 = d.x[0], x2 = d.x[1], x3 = d.x[2];
    const double y1 = d.y[0], y2 = d.y[1], y3 = d.y[2];
    const double area = 0.5 * ((y1 - y2) * (x3 - x2) - (x1 - x2) * (y3 - y2));
    for (int i = 0; i < 3; ++i) integrals[i] = area / 3.0;
    return 3;
  }
  const GaussRule rule = element_rule(type);
  double out[kEleDim] = {};
  // A distorted element keeps the points integrated before its fold: the field assembly
  // refuses the same element, and no solution uses these integrals then.
  (void)calc_ele_rhs(n, ele_geo_nodes(type == 6 ? 2 : type == 7 ? 3 : type), d.x.data(),
                     d.y.data(), rule, field_shape_set(integrated_family(type)),
                     geo_shape_set(type), out);
  for (int i = 0; i < n; ++i) integrals[i] = out[i];
  return n;
}

}  // namespace

int setup_wdg_coupling() {
  StaticFieldState& sf = static_field();
  sf.windings.clear();
  sf.coupling.clear();
  const int coord = control().coord_system;
  CoordSystemScope scope(coord == kCoordRz ? kCoordRz : kCoordCartesian);
  const bool ac = control().field_freq != 0.0f;
  model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  std::vector<std::int32_t> subregions, superelements, elements;

  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb)) continue;
    const int kind = first_coil_side_kind(wb, subregions);
    if (kind != model::kWdgWiresFlux && kind != model::kWdgWiresVoltage) continue;
    const auto W = static_cast<std::size_t>(wb);
    // A flux-fed coil's current is found afresh by every solution. A voltage-fed coil takes no
    // part in a static one; in a time-harmonic one it keeps the current of the solution before
    // (the previous refinement level), which the first pass's current change is measured
    // against and which stays when the solution fails.
    if (kind == model::kWdgWiresFlux || !ac) {
      d.wb_table.cur_re[W] = 0.0f;
      d.wb_table.cur_im[W] = 0.0f;
    }
    if (kind == model::kWdgWiresVoltage && !ac) continue;
    const std::size_t first = sf.coupling.size();
    sf.windings.push_back({wb, kind, d.wb_table.word[W], 0});

    // Each coil side links the flux with the same turns that carry its current, as its
    // current density is set.
    for (const std::int32_t sr_signed : subregions) {
      const int sr = std::abs(sr_signed);
      if (!d.sr_table.in_use(sr)) continue;
      const auto S = static_cast<std::size_t>(sr);
      const float turns = model::coil_side_turns(d.wb_table.nturns[W], d.sr_table.nturns[S]);
      const float dir = static_cast<float>(d.sr_table.curdir[S]);
      int srk = sr;
      model::get_sr_ele(model::kByKey, srk, elements);
      double area = 0.0;
      for (const std::int32_t e : elements) {
        if (!d.ele_table.in_use(e)) continue;
        float integral = 0.0f, a = 0.0f;
        calc_ele_int_vp(e, d.ele_table.type[static_cast<std::size_t>(e)], integral, a);
        area += a;
      }
      for (const std::int32_t e : elements) {
        if (!d.ele_table.in_use(e)) continue;
        EleNodeData nd;
        double integrals[kEleDim];
        const int n = shape_integrals(e, d.ele_table.type[static_cast<std::size_t>(e)], nd,
                                      integrals);
        for (int i = 0; i < n; ++i) {
          const int node = nd.keys[static_cast<std::size_t>(i)];
          if (!nt.in_use(node) || model::bcond_class(nt.bc[static_cast<std::size_t>(node)]) == model::kBcZero) continue;
          const double c = area > 0.0 ? integrals[i] * turns * dir / area : 0.0;
          bool found = false;
          for (std::size_t q = first; q < sf.coupling.size(); ++q) {
            if (sf.coupling[q].node == node) {
              sf.coupling[q].coef += c;
              found = true;
              break;
            }
          }
          if (!found) sf.coupling.push_back({node, c});
        }
      }
    }
    sf.windings.back().end = static_cast<std::int32_t>(sf.coupling.size());
  }
  return static_cast<int>(sf.windings.size());
}

int coupled_row_count() {
  int rows = 0;
  for (const CoupledWinding& w : static_field().windings) {
    if (w.kind == model::kWdgWiresFlux) ++rows;
  }
  return rows;
}

void add_wdg_rows(int nn, std::span<double> rhs, SysStoreIt& store, int& next_free, int& flag) {
  StaticFieldState& sf = static_field();
  model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  const bool rz = control().coord_system == kCoordRz;
  int j = 0;
  std::size_t begin = 0;
  for (const CoupledWinding& w : sf.windings) {
    const std::size_t end = static_cast<std::size_t>(w.end);
    if (w.kind != model::kWdgWiresFlux) {
      begin = end;
      continue;
    }
    const int r = nn + (++j);
    const auto W = static_cast<std::size_t>(w.key);
    d.wb_table.cur_re[W] = 0.0f;
    for (std::size_t q = begin; q < end; ++q) {
      const int k = sf.coupling[q].node;
      const double c = sf.coupling[q].coef;
      const auto K = static_cast<std::size_t>(k);
      const int eq = nt.sv_pntr[K];
      switch (model::bcond_class(nt.bc[K])) {
        case 0: add_sys_entry(eq, r, -c, store, next_free, flag); break;
        case 2: rhs[static_cast<std::size_t>(r - 1)] += c * nt.vp_re[K]; break;
        case 3:
          if (eq > 0) add_sys_entry(eq, r, c, store, next_free, flag);
          break;
        case 4:
          if (eq > 0) add_sys_entry(eq, r, -c, store, next_free, flag);
          break;
        default: break;
      }
    }
    double flux = d.wb_table.volt_re[W];
    double ext_ind = d.wb_table.extra_2[W];
    if (rz) {
      flux /= kTwoPiD;
      ext_ind /= kTwoPiD;
    }
    rhs[static_cast<std::size_t>(r - 1)] += -flux;
    add_sys_entry(r, r, -ext_ind, store, next_free, flag);
    begin = end;
  }
}

void get_wdg_currents(int nn, std::span<const double> x) {
  model::ModelDb& d = model::db();
  int j = 0;
  for (const CoupledWinding& w : static_field().windings) {
    if (w.kind != model::kWdgWiresFlux) continue;
    ++j;
    d.wb_table.cur_re[static_cast<std::size_t>(w.key)] =
        static_cast<float>(x[static_cast<std::size_t>(nn + j - 1)]);
  }
}

}  // namespace quelm::calc
