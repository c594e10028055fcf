/*
 * Assembles the linear system of a time step: for the elements of the solve list it sets up
 * reluctivity and magnetisation, forms the geometric matrix and source vector, applies the
 * constraints and adds the scaled result to list A and f. The unscaled matrices go into caches
 * that ele_sys_nonlin_ts_dbl reads back in the same order, so the two loops have to visit and skip
 * elements alike. After the first failure nothing more is assembled; the loop runs on, and message
 * keeps naming the element that failed first.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_state.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/scalar_integrators.h"
#include "calc/fe/shape_functions.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "ts/ts_elemat.h"
#include "ts/ts_elemat_assembly.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

constexpr float kLinMagnetMin = 1e-6f;
constexpr int kLinFailColour = 1;

// Node count of each element type with a matrix here (types 1 to 4).
int lin_type_nodes(int type) { return type >= 1 && type <= 4 ? calc::ele_geo_nodes(type) : 0; }

std::string lin_refusal(int ele, const char* what) {
  char text[80];
  std::snprintf(text, sizeof text, "Element %d %s", ele, what);
  return text;
}

}  // namespace

// K(i, j) = sum of w det J grad Ni . grad Nj (the r-z weighting in r-z models) and
// r_i = sum of w det J (dNi/dy M'x - dNi/dx M'y) over the element's Gauss points; the plane
// linear triangle by its closed form.
int ele_sys_ts_dbl(int n_node, int n_slices, double* f, std::string& message) {
  message.clear();
  model::ModelDb& d = model::db();
  model::EleTable& et = d.ele_table;
  const model::SeTable& st = d.se_table;
  const model::SrTable& srt = d.sr_table;
  const auto& list = state().calc.element_state->solve_ele_list;
  const bool rz = control().coord_system == kCoordRz;
  const double tau = state().model.magnet->temp_factor;
  auto& dnu = state().calc.nonlin->ele_dnu_db2;
  TsSystem& sys = ts_system();
  sys.elemat_store.clear();
  int status = 0;
  TsEleMat k{};
  double r[kTsEleMax] = {};
  for (int idx = 0; idx < list.count(); ++idx) {
    const int ele = list.keys[static_cast<std::size_t>(idx)];
    const auto E = static_cast<std::size_t>(ele);
    if (dnu.size() <= E) dnu.resize(E + 1, 0.0f);
    // The slope starts from zero, so the nonlinear pass does not relax against a value left from
    // an earlier solve.
    dnu[E] = 0.0f;
    // Material.
    const int se = std::abs(et.sekey[E]);
    const int sr = st.in_range(se) ? std::abs(st.srkey[static_cast<std::size_t>(se)]) : 0;
    double nu = 1.0;
    if (et.reluc_1[E] == 0.0f) {
      et.reluc_1[E] = et.reluc_2[E] = 1.0f;
    } else {
      nu = std::fabs(et.reluc_1[E]);
    }
    double s = nu * kTsNu0;
    const int sr_type = srt.in_range(sr) && sr > 0 ? srt.type[static_cast<std::size_t>(sr)] : 0;
    double g = 1.0;
    if (sr_type != 1 && sr_type != 2 && sr_type != 5) {
      g = st.in_range(se) ? st.rlength[static_cast<std::size_t>(se)] : 1.0;
      if (!(g > 0.0)) g = 1.0;  // an element without length keeps the plain reluctivity
      s /= g;
    }
    bool magnet = false;
    double mx = 0.0, my = 0.0;
    const int curve = st.in_range(se) ? st.mcv_typ[static_cast<std::size_t>(se)] : 0;
    if (curve < 0) {
      et.reluc_2[E] = static_cast<float>(nu / g);
    } else if (std::fabs(et.mag_1[E]) > kLinMagnetMin || std::fabs(et.mag_2[E]) > kLinMagnetMin) {
      magnet = true;
      // The factor g cancels the 1/g that s brings in when r is scaled further down, so the magnet
      // source does not depend on the length while the matrix does.
      mx = et.mag_1[E] * g * tau;
      my = et.mag_2[E] * g * tau;
    }
    // Material fields are brought up to date before this test, so an unused element still has its
    // reluctivity set but leaves nothing in the caches.
    if (!et.in_use(ele)) continue;
    TsEleNodes nd;
    ts_ele_read_nodes(ele, nd);
    const int type = et.type[E];
    const int nt = lin_type_nodes(type);
    for (auto& row : k) row.fill(0.0);
    for (double& v : r) v = 0.0;
    int ele_status = 0;
    if (nt == 0 || nd.n < nt) {
      // No matrix of its own: refused, never assembled with another element's.
      ele_status = 1;
      if (status == 0)
        message = lin_refusal(ele, nd.n == 0 ? "has no nodes" : "has no matrix of its type");
      // With no nodes left the cache code below stores nothing, which matches the nonlinear pass
      // skipping elements without a matrix before it reads.
      nd.n = 0;
    } else if (type == 1 && !rz) {
      const float area = list.areas[static_cast<std::size_t>(idx)];
      // For corners (0,0), (1,0), (0,1) b is (-1, 1, 0), c is (-1, 0, 1) and q is 0.5, giving a
      // first row of 1, -0.5, -0.5. The row sums to zero because a constant potential has no
      // gradient.
      const float q = 1.0f / (4.0f * area);
      float b[3], c[3];
      for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, l = (i + 2) % 3;
        b[i] = nd.y[j] - nd.y[l];
        c[i] = nd.x[l] - nd.x[j];
      }
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          k[i][j] = (static_cast<double>(b[i]) * b[j] + static_cast<double>(c[i]) * c[j]) * q;
      if (magnet)
        for (int i = 0; i < 3; ++i) r[i] = (mx * c[i] - my * b[i]) / 2.0;
      nd.n = 3;
      // Clockwise corners: the element is turned inside out, whatever matrix the closed form
      // gives it.
      if (!(static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0] > 0.0) ||
          !(area > 0.0f)) {
        ele_status = 1;
        if (status == 0) message = lin_refusal(ele, "is distorted");
      }
    } else {
      calc::ScalarMatrixD a{};
      const int st_int = calc::ele_potential_integ(
          nd.n, nt, nd.x, nd.y, mx, my, 0.0, magnet ? 1 : 0, calc::element_rule(type),
          calc::field_shape_set(type), calc::geo_shape_set(type), a, r);
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j <= i; ++j) k[i][j] = k[j][i] = a[calc::scalar_idx(i, j)];
      if (st_int != 0) {
        ele_status = 1;
        if (status == 0) message = lin_refusal(ele, "is distorted");
      }
    }
    // The cache, unscaled.
    if (nd.n > 0 && (type == 1 || type == 2)) {
      // Three nodes take nine values: r0, k00, r1, k10, k11, r2, k20, k21, k22. They are stored
      // before constraints and scaling, since later passes apply another reluctivity to the same
      // geometry.
      for (int i = 0; i < nd.n; ++i) {
        sys.elemat_store.push_back(r[i]);
        for (int j = 0; j <= i; ++j) sys.elemat_store.push_back(k[i][j]);
      }
    } else if (nd.n > 0 && (type == 3 || type == 4)) {
      double sm[calc::kEleMatRows * calc::kEleMatRows] = {};
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j <= i; ++j) sm[i + calc::kEleMatRows * j] = k[i][j];
      calc::save_elemat_dbl(nd.n, sm, r);
    }
    if (ele_status != 0) status = 1;
    if (status == 0) {
      // A magnet's r is still unscaled, so the fixed-potential load is added with factor 1 and
      // scaled with it by s just below. Without a magnet r was zero, and the load takes s straight
      // away.
      ts_ele_fixed_potentials(nd, k, r, magnet ? 1.0 : s);
      if (magnet)
        for (int i = 0; i < nd.n; ++i) r[i] *= s;
      for (int i = 0; i < nd.n; ++i) {
        // Dropped nodes have key 0 and a cleared diagonal, so only nodes still in the system are
        // tested.
        if (nd.key[i] > 0 && k[i][i] == 0.0) {
          status = 1;
          message = lin_refusal(ele, "has a zero diagonal");
        }
      }
    }
    if (status == 0) {
      ts_ele_partners(nd, k, r);
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j < nd.n; ++j) k[i][j] *= s;
      ts_ele_assemble(nd, k, r, n_node, n_slices, f);
    } else {
      calc::progress().mark_element(ele, kLinFailColour);
    }
  }
  return status;
}

}  // namespace quelm::ts
