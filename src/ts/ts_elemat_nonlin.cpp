/*
 * Repeats the assembly for a nonlinear pass: from the potentials in the node table it finds an
 * element's flux density, reads a new reluctivity from the material curve, relaxes it against the
 * old one and assembles with it. Geometry comes from the caches filled by ele_sys_ts_dbl, which
 * must have run over the same list before. Depending on subst_flag the result is a correction
 * system, with residual and Newton term, or the full system. Sums of the permeability changes are
 * left in nl.norm and work.settle.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/scalar_integrators.h"
#include "calc/fe/shape_functions.h"
#include "calc/magstat/reluctivity_update.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"
#include "model/materials/pm_curve.h"
#include "ts/ts_elemat.h"
#include "ts/ts_elemat_assembly.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

constexpr float kNlMagnetMin = 1e-6f;

// The reluctivity of an anisotropic family at the element's field (angle family of curve c).
void nl_angle_family(int c, float bx, float by, float preferred, float b2, float& nu, float& d) {
  const model::McKeyEntry* e = model::mc_key_curves().key(c);
  const int kc = std::max(e->ncurv, 1);
  const auto par = [&](int k) { return e->curves[static_cast<std::size_t>(k - 1)].par; };
  float theta = std::atan2(by, bx) * static_cast<float>(180.0 / kPiDouble);
  while (theta < 0.0f) theta += 360.0f;
  while (preferred < 0.0f) preferred += 360.0f;
  float dd = theta - preferred;
  while (dd < 0.0f) dd += 360.0f;
  dd = calc::fold_angle(dd, par(kc));
  float spare;
  for (int k = 1; k < kc; ++k) {
    if (par(k) <= dd && dd < par(k + 1)) {
      float nu0, nu1, d0, d1;
      model::mc_nu(c, k, b2, nu0, d0, spare);
      model::mc_nu(c, k + 1, b2, nu1, d1, spare);
      // Between two curves the reluctivity is interpolated in angle: with parameters 0 and 30, dd
      // 10 and values 0.001 and 0.004 it is 0.002. The slope is the plain mean, wherever dd lies.
      nu = nu0 + (dd - par(k)) * (nu1 - nu0) / (par(k + 1) - par(k));
      d = 0.5f * (d0 + d1);
      return;
    }
  }
  // Reached with a single curve, or when the folded angle falls in none of the intervals, which
  // are open at the top.
  model::mc_nu(c, 1, b2, nu, d, spare);
}

}  // namespace

// The tests run in order, so after pass 50 the field no longer matters. b2 is the squared flux
// density, putting the limits 4.3 and 8 near 2.07 and 2.83. With lambda 0.5, b2 5 and pass 10 the
// factor is 0.05, or 0.2 if continued is set; at b2 9 it is 0.5 until pass 25 and 0.1 from there
// up to pass 50.
float ts_iron_relax(float b2, int pass, float lambda, bool continued) {
  if (pass > 50) return 0.4f * lambda;
  if (b2 <= 4.3f) return lambda;
  if (b2 < 8.0f) {
    if (continued) return 0.4f * lambda;
    return pass <= 25 ? 0.1f * lambda : 0.2f * lambda;
  }
  return pass <= 25 ? lambda : 0.2f * lambda;
}

// A fall is blended linearly, a rise through the reciprocals with only 0.8 phi, so a rising
// reluctivity moves more slowly. With phi 0.5, going from 0.002 to 0.001 gives 0.0015, but from
// 0.001 to 0.002 gives 0.00125.
float ts_relax_nu(float nu_new, float nu_old, float phi) {
  return nu_new <= nu_old ? (1.0f - phi) * nu_old + phi * nu_new
                          : 1.0f / ((1.0f - 0.8f * phi) / nu_old + 0.8f * phi / nu_new);
}

int ele_sys_nonlin_ts_dbl(int n_node, int n_slices, double* f, float& mur_max, float& mur_min) {
  calc::NonlinState& nl = *state().calc.nonlin;
  int status = 0;
  mur_max = 0.0f;
  mur_min = 1e6f;
  double s_d = 0.0, s_n = 1.0, s_settle = 0.0;
  const auto& list = state().calc.element_state->solve_ele_list;
  TsDirectWork& work = ts_system().work;
  if (list.count() == 0) {
    nl.norm_prev = nl.norm;
    nl.norm *= 0.5f;
    work.settle = nl.norm;
    return 0;
  }
  model::ModelDb& d = model::db();
  model::EleTable& et = d.ele_table;
  const model::SeTable& st = d.se_table;
  const model::SrTable& srt = d.sr_table;
  const bool rz = control().coord_system == kCoordRz;
  const double tau = state().model.magnet->temp_factor;
  const float lambda = state().calc.solver->relax_fact;
  const float allow_demagn = state().calc.fe_contr->allow_demagn;
  const bool correction = nl.subst_flag == 0;
  const int pass = nl.pass;
  auto& dnu_store = nl.ele_dnu_db2;
  const TsSystem& sys = ts_system();
  // The cursor into elemat_store moves only by reading, so an element of type 1 or 2 must consume
  // its values even if its matrix is then rebuilt or left out.
  std::size_t cache = 0;
  TsEleMat k{};
  double r[kTsEleMax] = {};

  for (int idx = 0; idx < list.count(); ++idx) {
    const int ele = list.keys[static_cast<std::size_t>(idx)];
    const auto E = static_cast<std::size_t>(ele);
    if (dnu_store.size() <= E) dnu_store.resize(E + 1, 0.0f);
    // 1. Material.
    const int se = std::abs(et.sekey[E]);
    const auto S = static_cast<std::size_t>(se);
    const int sr = st.in_range(se) ? std::abs(st.srkey[S]) : 0;
    const int sr_type = sr > 0 && srt.in_range(sr) ? srt.type[static_cast<std::size_t>(sr)] : 0;
    double g = 1.0;
    if (sr_type != 1 && sr_type != 2 && sr_type != 5) {
      g = st.in_range(se) ? st.rlength[S] : 1.0;
      if (!(g > 0.0)) g = 1.0;
    }
    const int c = st.in_range(se) ? st.mcv_typ[S] : 0;
    if (et.reluc_1[E] == 0.0f || et.reluc_2[E] == 0.0f) et.reluc_1[E] = et.reluc_2[E] = 1.0f;
    const bool negative = et.reluc_1[E] < 0.0f;
    const float nu = std::fabs(et.reluc_1[E]);
    const float nu2 = et.reluc_2[E];
    const bool magnet = c >= 0 && (std::fabs(et.mag_1[E]) > kNlMagnetMin ||
                                   std::fabs(et.mag_2[E]) > kNlMagnetMin);
    // Up to pass 2 elements without magnetisation start from reluc_2, which the update below
    // writes back unchanged, so those passes relax from the same value; from pass 3 on the relaxed
    // reluc_1 takes over.
    const float nu_old = magnet ? nu : (pass <= 2 ? nu2 : nu);
    // 2, 3. Nodes.
    if (!et.in_use(ele)) continue;
    TsEleNodes nd;
    ts_ele_read_nodes(ele, nd);
    const int type = et.type[E];
    const bool has_matrix = type >= 1 && type <= 4 && nd.n >= calc::ele_geo_nodes(type);
    // 4. New reluctivity.
    const model::McKeyEntry* curve = c != 0 ? model::mc_key_curves().key(std::abs(c)) : nullptr;
    const int kind = curve != nullptr ? curve->kind : 0;
    const int kcc = curve != nullptr ? curve->ncurv : 0;
    float nu_new = nu_old, dnu = 0.0f, phi = lambda, b2 = 0.0f;
    bool updated = true;
    double mx = et.mag_1[E] * g * tau, my = et.mag_2[E] * g * tau;
    if (c == 0 || lambda <= 0.0f) {
      updated = false;
    } else if (magnet && c > 0) {
      float bx, by;
      float a[kTsEleMax];
      for (int i = 0; i < nd.n; ++i) a[i] = static_cast<float>(nd.a[i]);
      calc::ele_induc_coords(ele, type, static_cast<float>(g), nd.n, nd.x, nd.y, a, bx, by);
      b2 = bx * bx + by * by;
      const float w = 0.2f * lambda;
      float phi_m, phi_b;
      const float bp = calc::magnet_flux_along(et.mag_1[E], et.mag_2[E], bx, by,
                                               nu2 == calc::kAnisotropicMarker, phi_m, phi_b);
      float mag = std::hypot(et.mag_1[E], et.mag_2[E]);
      int cst = 0;
      int sub = kcc;
      if (kind == 4 && kcc > 1) {
        float h = 0.0f;
        model::pm_curve_h(c, sub, std::fabs(bp), h, nu_new, dnu, cst);
        const model::McKeyCurve* sc = model::mc_key_curves().curve(c, sub);
        if (cst == 0 && sc != nullptr && bp < sc->bref)
          mag = calc::demagnetised_magnitude(mag, bp, h, sc->mur_end, sc->bmax, w);
      } else {
        float babs = std::fabs(bp);
        model::pm_curve_nu(c, sub, babs, nu_new, dnu, cst);
      }
      status = cst;
      float m1 = et.mag_1[E], m2 = et.mag_2[E];
      calc::turn_magnetisation(mag, phi_m, phi_b, calc::anisotropic_marker(nu2), allow_demagn, m1, m2);
      // Writing the turned magnetisation back makes it the starting point of the next pass; mx and
      // my are formed again because a rebuilt source vector uses them.
      et.mag_1[E] = m1;
      et.mag_2[E] = m2;
      mx = m1 * g * tau;
      my = m2 * g * tau;
    } else if (c >= 1 && kind <= 1) {
      float bx, by, spare;
      if (rz) {
        calc::ele_induc(ele, bx, by);
      } else {
        // The element's flux density from the nodes gathered above, as `ele_induc` forms it
        // from the model's tables in a plane model.
        float a[kTsEleMax];
        for (int i = 0; i < nd.n; ++i) a[i] = static_cast<float>(nd.a[i]);
        calc::ele_induc_coords(ele, type, calc::relative_length(se), nd.n, nd.x, nd.y, a, bx, by);
      }
      b2 = bx * bx + by * by;
      phi = ts_iron_relax(b2, pass, lambda, work.continued);
      model::mc_nu(c, 1, b2, nu_new, dnu, spare);
      status = 0;
    } else if (curve != nullptr && kind == 3) {
      const float p = curve->curves[static_cast<std::size_t>(std::max(kcc, 1) - 1)].par;
      // A last parameter of 1 or less evaluates no curve: nu_new is still nu_old, and relaxing the
      // two gives the old value again.
      if (p > 1.0f) {
        float a[kTsEleMax];
        for (int i = 0; i < nd.n; ++i) a[i] = static_cast<float>(nd.a[i]);
        float bx, by;
        calc::ele_induc_coords(ele, type, static_cast<float>(g), nd.n, nd.x, nd.y, a, bx, by);
        b2 = bx * bx + by * by;
        nl_angle_family(std::abs(c), bx, by, et.mag_2[E], b2, nu_new, dnu);
      }
    }
    double scale = nu_old * kTsNu0;
    if (updated) {
      float nu_rel = nu_new;
      if (status == 0) {
        // dnu_store still holds the slope of the previous pass here, so this has to come before
        // the store is overwritten.
        if (dnu != 0.0f) dnu = calc::relax_dnu(dnu, dnu_store[E], phi, b2);
        if (!magnet) {
          et.reluc_2[E] = nu_old;
          nu_rel = ts_relax_nu(nu_new, nu_old, phi);
        } else {
          dnu = 0.0f;
          nu_rel = calc::relax_magnet_nu(nu_new, nu_old, 0.2f * lambda);
        }
        dnu_store[E] = dnu;
        // Above 0.06 the slope is dropped from this pass's matrix but stays stored for the next
        // relaxation; with extra_terms 0 it goes from both.
        if (nu_new > 0.06f) dnu = 0.0f;
        if (nl.extra_terms == 0) dnu = dnu_store[E] = 0.0f;
        if (nu_rel <= 1e-20f || nu_rel > 1.01f) nu_rel = 1.0f;
        const float mu = 1.0f / nu_rel;
        mur_max = std::max(mur_max, mu);
        mur_min = std::min(mur_min, mu);
        // The weight follows the extremes seen so far. If the first element goes from permeability
        // 4000 to 5000, s_n becomes 1 + 0.8 * 10000 = 8001 and s_d 1000, a change of about 0.125.
        s_n += 0.8 * (mur_max + mur_min);
        s_d += std::fabs(1.0 / nu_old - mu);
        // s_settle compares with the curve value before relaxation, so a small factor cannot make
        // an unsettled element look converged.
        if (nu_new > 0.0f) s_settle += std::fabs(1.0 / nu_old - 1.0 / static_cast<double>(nu_new));
      } else {
        dnu = 0.0f;
      }
      et.reluc_1[E] = negative ? -nu_rel : nu_rel;
      scale = nu_rel * kTsNu0;
    }
    // 6. Newton factor, length factor.
    const double area = list.areas[static_cast<std::size_t>(idx)];
    const double q = area > 1e-5 ? 2.0 * kTsNu0 * dnu / area : 0.0;
    scale /= g;
    // 7. The element matrix from the caches, or again for a magnet that changed.
    for (auto& row : k) row.fill(0.0);
    for (double& v : r) v = 0.0;
    if (!has_matrix) continue;  // refused on pass 1; nothing cached
    if (type == 1 || type == 2) {
      for (int i = 0; i < nd.n; ++i) {
        r[i] = sys.elemat_store[cache++];
        for (int j = 0; j <= i; ++j) k[i][j] = k[j][i] = sys.elemat_store[cache++];
      }
    } else {
      int n = 0;
      double sm[calc::kEleMatRows * calc::kEleMatRows] = {};
      calc::rest_elemat_dbl(n, sm, r);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) k[i][j] = k[j][i] = sm[i + calc::kEleMatRows * j];
    }
    // A curve magnet may have changed mx and my, so its cached source vector is out of date and is
    // formed again with the matrix.
    if (magnet && c != 0 && nu2 != calc::kAnisotropicMarker) {
      if (type == 1 && !rz) {
        const float a4 = 1.0f / (4.0f * static_cast<float>(area));
        float b[3], cc[3];
        for (int i = 0; i < 3; ++i) {
          const int j = (i + 1) % 3, l = (i + 2) % 3;
          b[i] = nd.y[j] - nd.y[l];
          cc[i] = nd.x[l] - nd.x[j];
        }
        for (int i = 0; i < 3; ++i) {
          r[i] = (mx * cc[i] - my * b[i]) / 2.0;
          for (int j = 0; j < 3; ++j)
            k[i][j] = (static_cast<double>(b[i]) * b[j] + static_cast<double>(cc[i]) * cc[j]) * a4;
        }
      } else {
        calc::ScalarMatrixD a{};
        // A distorted element has ended the step on its first pass, before any later one.
        (void)calc::ele_potential_integ(nd.n, calc::ele_geo_nodes(type), nd.x, nd.y, mx, my, 0.0,
                                        1, calc::element_rule(type), calc::field_shape_set(type),
                                        calc::geo_shape_set(type), a, r);
        for (int i = 0; i < nd.n; ++i)
          for (int j = 0; j <= i; ++j) k[i][j] = k[j][i] = a[calc::scalar_idx(i, j)];
      }
    }
    // 8. An element with a zero diagonal is left out.
    bool zero = false;
    for (int i = 0; i < nd.n; ++i) zero = zero || k[i][i] == 0.0;
    if (zero) continue;
    // 9. Fixed potentials.
    ts_ele_fixed_potentials(nd, k, r, magnet ? 1.0 : scale);
    // 10. The correction system or the full system.
    if (correction) {
      double rho[kTsEleMax] = {};
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j < nd.n; ++j) rho[i] += k[i][j] * nd.a[j];
      // A magnet's r is unscaled here, so it is scaled together with rho; otherwise r holds only
      // loads that already carry scale.
      for (int i = 0; i < nd.n; ++i) r[i] = magnet ? (r[i] - rho[i]) * scale : r[i] - scale * rho[i];
      // The second part is the Newton term. For k = (1, -1; -1, 1) and potentials 0.3 and 0.1, rho
      // is (0.2, -0.2); with scale 100 and q 10 the first row becomes 100.4, -100.4.
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j < nd.n; ++j) k[i][j] = scale * k[i][j] + (q != 0.0 ? q * rho[i] * rho[j] : 0.0);
    } else {
      if (magnet)
        for (int i = 0; i < nd.n; ++i) r[i] *= scale;
      for (int i = 0; i < nd.n; ++i)
        for (int j = 0; j < nd.n; ++j) k[i][j] *= scale;
    }
    // 11, 12. Partners and the slices.
    ts_ele_partners(nd, k, r);
    ts_ele_assemble(nd, k, r, n_node, n_slices, f);
  }
  if (status != 0) return status;
  const double change = s_d / s_n;
  nl.norm_prev = nl.norm;
  // A change of practically zero halves the old norm instead of setting it to 0.
  nl.norm = std::fabs(change) >= 1e-20 ? static_cast<float>(change) : nl.norm * 0.5f;
  work.settle = static_cast<float>(s_settle / s_n);
  return 0;
}

}  // namespace quelm::ts
