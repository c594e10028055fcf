#include "calc/magstat/field_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/solver/progress_sink.h"
#include "base/work_control.h"
#include "base/program_state.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/fe/field_constants.h"
#include "model/materials/mc_spline.h"
#include "calc/magstat/reluctivity_update.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/elemat_file.h"
#include "model/db/db_elements.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "model/materials/pm_curve.h"
#include "model/materials/punch_zones.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

// Elements between two looks at a waiting close request.
constexpr int kSafePointStride = 256;

constexpr float kMagnetThreshold = 1e-6f;

// One entry of the element list: its area there and what the element holds.
struct ElementInput : EleData {
  float area = 0.0f;
};

void write_reluctivities(int key, float nu1, float nu2) {
  auto& et = model::db().ele_table;
  et.reluc_1[static_cast<std::size_t>(key)] = nu1;
  et.reluc_2[static_cast<std::size_t>(key)] = nu2;
}

void write_magnetisation(int key, float m1, float m2) {
  auto& et = model::db().ele_table;
  et.mag_1[static_cast<std::size_t>(key)] = m1;
  et.mag_2[static_cast<std::size_t>(key)] = m2;
}

// The element's nodes with their constraint data and their partners' equation numbers.
void local_nodes(const EleNodeData& d, EleNode* local) {
  const auto& nt = model::db().nod_table;
  for (int i = 0; i < kEleDim; ++i) local[i] = EleNode{};
  for (int i = 0; i < d.n; ++i) {
    local[i].vp = d.vp[i];
    local[i].constr = d.bc[i];
    local[i].eq = d.eq[i];
    local[i].partner = std::abs(d.partner[i]);
    if (local[i].partner != 0 && nt.in_range(local[i].partner)) {
      local[i].partner_eq = nt.sv_pntr[static_cast<std::size_t>(local[i].partner)];
    }
  }
}

// The element of list entry `idx`; false for an entry without area or an element not in use.
bool read_input(const SolveEleList& list, int idx, ElementInput& in) {
  const int key = list.keys[static_cast<std::size_t>(idx)];
  in.area = list.areas[static_cast<std::size_t>(idx)];
  if (!(in.area > 0.0f)) return false;
  return gather_element(key, in);
}

// The kept d nu / d(B^2) of an element (keys outside the store read 0 and keep nothing).
float get_dnu(int key) {
  const auto& v = state().calc.element_state->dnu_store;
  return key >= 1 && key < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(key)] : 0.0f;
}

void set_dnu(int key, float value) {
  auto& v = state().calc.element_state->dnu_store;
  if (key >= 1 && key < static_cast<int>(v.size())) v[static_cast<std::size_t>(key)] = value;
}

// Keeps the geometric matrix of the first pass: types 1 and 2 in memory (per local node j:
// q_j, S(j, 1..j)), types 3 and 4 in the scratch file.
void keep_matrix(int type, const EleSystem& e) {
  if (type <= 2) {
    auto& store = state().calc.element_state->elemat_store;
    for (int j = 0; j < e.n; ++j) {
      store.push_back(e.q[j]);
      for (int l = 0; l <= j; ++l) store.push_back(e.s[ele_idx(j, l)]);
    }
  } else {
    calc::save_elemat_dbl(e.n, e.s.data(), e.q.data());
  }
}

// Reads the next kept matrix of the type (lower triangle) into e; `pos` walks the memory store.
void restore_matrix(int type, int n, std::size_t& pos, EleSystem& e) {
  e.s.fill(0.0);
  e.q.fill(0.0);
  if (type <= 2) {
    const auto& store = state().calc.element_state->elemat_store;
    const int nn = type == 1 ? 3 : n;
    e.n = nn;
    for (int j = 0; j < nn; ++j) {
      if (pos >= store.size()) {
        e.n = 0;
        return;
      }
      e.q[j] = store[pos++];
      for (int l = 0; l <= j && pos < store.size(); ++l) e.s[ele_idx(j, l)] = store[pos++];
    }
  } else {
    int kept = 0;
    calc::rest_elemat_dbl(kept, e.s.data(), e.q.data());
    e.n = kept;
  }
}

void show_degenerate(int key) {
  progress().mark_element(key, 1);
}

}  // namespace

// K_e = nu' ∫ grad N_i . grad N_j dA (or its r-z form), q_e = ∫ J N_i + magnet term, with the
// fixed potentials moved to the right-hand side and periodic partners folded in.
void ele_sys_it_with(const LinearPassControls& c, SysStoreIt& store, std::span<double> rhs,
                     int& status) {
  status = 0;
  auto& es = *state().calc.element_state;
  es.elemat_store.clear();
  int& next_free = nelo();
  const SolveEleList& list = es.solve_ele_list;
  for (int idx = 0; idx < list.count(); ++idx) {
    if (idx % kSafePointStride == 0) safe_point();
    set_dnu(list.keys[static_cast<std::size_t>(idx)], 0.0f);
    ElementInput in;
    if (!read_input(list, idx, in)) continue;
    float nu = std::fabs(in.nu1);
    if (in.nu1 == 0.0f) {
      write_reluctivities(in.key, 1.0f, 1.0f);
      nu = 1.0f;
    }
    bool magnet = false;
    float m1 = 0.0f, m2 = 0.0f;
    if (in.curve < 0) {
      write_reluctivities(in.key, model::db().ele_table.reluc_1[static_cast<std::size_t>(in.key)],
                          nu / in.len);
    } else if (std::fabs(in.m1) > kMagnetThreshold || std::fabs(in.m2) > kMagnetThreshold) {
      magnet = true;
      m1 = in.m1 * in.len * c.temp_factor;
      m2 = in.m2 * in.len * c.temp_factor;
    }
    const EleNodeData& d = in.nodes;
    const int n = d.n;
    EleNode local[kEleDim];
    local_nodes(d, local);
    EleSystem e;
    const EleMatrixInputs inputs{in.type, n, control().coord_system, d.x.data(), d.y.data(),
                                 in.area, m1, m2, in.cur_dens, magnet};
    ElementMatrixCache* cache = es.matrix_cache.get();
    if (cache == nullptr || !cache->reuse(in.key, inputs, e)) {
      if (!ele_matrix_linear(in.type, n, d.x.data(), d.y.data(), in.area, m1, m2, in.cur_dens,
                             magnet, control().coord_system, e)) {
        continue;  // no matrix for this type: nothing kept, nothing assembled
      }
      if (cache != nullptr) cache->keep(in.key, inputs, e);
    }
    keep_matrix(in.type, e);
    mirror_lower(e);
    const double nup = static_cast<double>(nu) * kNu0D / in.len;
    if (status != 0) {
      show_degenerate(in.key);
      continue;
    }
    bool active[kEleDim];
    std::fill_n(active, kEleDim, true);
    apply_fixed_potentials(e, {local, kEleDim}, magnet ? 1.0 : nup, active);
    if (magnet) {
      for (int i = 0; i < e.n; ++i) e.q[i] *= nup;
    }
    if (zero_active_diagonal(e, active)) {
      status = kAssemblyDegenerate;
      show_degenerate(in.key);
      continue;
    }
    int eq[kEleDim];
    apply_periodic(e, {local, kEleDim}, active, eq);
    const int flag = assemble_element(e, active, eq, nup, rhs, store, next_free);
    if (flag != 0) {
      status = flag;
      return;
    }
  }
}

namespace {

// The reluctivity of a curve family by angle at the element's field: the field angle relative
// to the preferred direction folded onto the family's range, linear interpolation between the
// two sub-curves around it, the mean of their derivatives.
void angle_family_nu(int curve, float bx, float by, float preferred, float b2, float& nu,
                     float& dnu) {
  model::McKeyEntry* e = model::mc_key_curves().key(curve);
  const int kc = e->ncurv;
  const float theta_max = model::mc_key_curves().curve(curve, kc)->par;
  float theta = std::atan2(by, bx) * kRadToDegF;
  if (theta < 0.0f) theta += 360.0f;
  theta -= preferred;
  if (theta < 0.0f) theta += 360.0f;
  theta = fold_angle(theta, theta_max);
  float spare = 0.0f;
  for (int k = 1; k < kc; ++k) {
    const float a0 = model::mc_key_curves().curve(curve, k)->par;
    const float a1 = model::mc_key_curves().curve(curve, k + 1)->par;
    if (a0 <= theta && theta < a1) {
      float nu0, nu1, d0, d1;
      model::mc_nu(curve, k, b2, nu0, d0, spare);
      model::mc_nu(curve, k + 1, b2, nu1, d1, spare);
      nu = nu0 + (nu1 - nu0) * (theta - a0) / (a1 - a0);
      dnu = 0.5f * (d0 + d1);
      return;
    }
  }
  model::mc_nu(curve, 1, b2, nu, dnu, spare);
}

}  // namespace

// K_e = nu' S + c_N g g^T (residual form, g = S A), q_e = q - nu' g; or K_e = nu' S, q_e = q
// (direct form); nu from the element's curve at its flux density, relaxed.
void ele_sys_nonlin_with(const NonlinPassControls& c, SysStoreIt& store, std::span<double> rhs,
                         int& status, float& mu_max, float& mu_min, float& change) {
  status = 0;
  mu_max = 0.0f;
  mu_min = 1e6f;
  change = 0.0f;
  double s1 = 1.0, s2 = 0.0;  // the change measure's sums
  auto& es = *state().calc.element_state;
  int& next_free = nelo();
  auto& et = model::db().ele_table;
  const SolveEleList& list = es.solve_ele_list;
  std::size_t pos = 0;
  for (int idx = 0; idx < list.count(); ++idx) {
    if (idx % kSafePointStride == 0) safe_point();
    ElementInput in;
    if (!read_input(list, idx, in)) continue;
    if (in.type < 1 || in.type > 4) continue;  // the first pass kept nothing for it
    float nu1 = in.nu1, nu2 = in.nu2;
    if (nu1 == 0.0f || nu2 == 0.0f) {
      write_reluctivities(in.key, 1.0f, 1.0f);
      nu1 = nu2 = 1.0f;
    }
    const int cv = in.curve;
    const bool magnet =
        (std::fabs(in.m1) > kMagnetThreshold || std::fabs(in.m2) > kMagnetThreshold) && cv >= 0;
    // The second column holds the previous pass's value, except for a material of constant
    // permeability (negative curve key), where the first pass left |nu_r| / l there.
    const float nu_old =
        magnet || cv < 0 ? std::fabs(nu1) : (c.pass <= 2 ? nu2 : std::fabs(nu1));
    float nu_new = nu_old;
    float dnu = 0.0f;
    float r = c.relax_fact;
    float b2 = 0.0f;
    const EleNodeData& d = in.nodes;
    const int n = d.n;
    EleNode local[kEleDim];
    local_nodes(d, local);
    const model::McKeyEntry* curve_data = model::mc_key_curves().key(std::abs(cv));
    const int kind = curve_data != nullptr ? curve_data->kind : 0;
    const int kc = curve_data != nullptr ? curve_data->ncurv : 0;
    bool evaluated = true;  // false: assembled with nu_old, nothing rewritten
    const bool anisotropic = nu2 == kAnisotropicMarker;

    if (cv == 0 || c.relax_fact <= 0.0f) {
      evaluated = false;
    } else if (magnet) {
      float bx, by;
      ele_induc_coords(in.key, in.type, in.len, n, d.x.data(), d.y.data(), d.vp.data(), bx, by);
      b2 = bx * bx + by * by;
      const float rm = 0.2f * c.relax_fact;
      float phi_m, phi_b;
      const float bp = magnet_flux_along(in.m1, in.m2, bx, by, anisotropic, phi_m, phi_b);
      float mag = std::sqrt(in.m1 * in.m1 + in.m2 * in.m2);
      int st = 0;
      if (kind == 4 && kc > 1) {
        int k = kc;
        float h = 0.0f;
        model::pm_curve_h(cv, k, std::fabs(bp), h, nu_new, dnu, st);
        const model::McKeyCurve* sub = model::mc_key_curves().curve(cv, k);
        if (st == 0 && sub != nullptr && bp < sub->bref) {
          mag = demagnetised_magnitude(mag, bp, h, sub->mur_end, sub->bmax, rm);
        }
      } else {
        int k = kc;
        float babs = std::fabs(bp);
        model::pm_curve_nu(cv, k, babs, nu_new, dnu, st);
      }
      if (st != 0) status = kAssemblyMagnetCurve;
      float m1 = in.m1, m2 = in.m2;
      turn_magnetisation(mag, phi_m, phi_b, anisotropic_marker(nu2), c.allow_demagn, m1, m2);
      in.m1 = m1;
      in.m2 = m2;
      write_magnetisation(in.key, m1, m2);
    } else if (cv > 0 && kind <= 1) {
      float bx, by;
      ele_induc(in.key, in.type, in.len, d, bx, by);
      b2 = bx * bx + by * by;
      r = soft_iron_relax_factor(b2, c.pass, c.relax_fact);
      int k = 1;
      if (kc > 1) k = std::min(model::punch_zone_class(in.key), kc);
      float spare;
      model::mc_nu(cv, k, b2, nu_new, dnu, spare);
    } else if (kind == 3 && kc >= 1 && model::mc_key_curves().curve(std::abs(cv), kc)->par > 1.0f) {
      float bx, by;
      ele_induc_coords(in.key, in.type, in.len, n, d.x.data(), d.y.data(), d.vp.data(), bx, by);
      b2 = bx * bx + by * by;
      angle_family_nu(std::abs(cv), bx, by, in.m2, b2, nu_new, dnu);
    } else if (cv < 0) {
      evaluated = false;  // constant permeability: assembled as in the first pass
    }

    float nu = nu_old;
    float dnu_used = 0.0f;
    if (evaluated) {
      if (status == 0) {
        if (dnu != 0.0f) dnu = relax_dnu(dnu, get_dnu(in.key), r, b2);
        if (!magnet) {
          write_reluctivities(in.key, et.reluc_1[static_cast<std::size_t>(in.key)], nu_old);
          nu = relax_nu(nu_new, nu_old, nu2, r, c.form);
        } else {
          dnu = 0.0f;
          nu = relax_magnet_nu(nu_new, nu_old, 0.2f * c.relax_fact);
        }
        set_dnu(in.key, dnu);
        dnu_used = nu > 0.06f ? 0.0f : dnu;
        if (c.elem_corr == 0) {
          dnu_used = 0.0f;
          set_dnu(in.key, 0.0f);
        }
        if (nu <= 1e-20f || nu > 1.01f) nu = 1.0f;
        const float mu = 1.0f / nu;
        mu_max = std::max(mu_max, mu);
        mu_min = std::min(mu_min, mu);
        s1 += 0.8 * (static_cast<double>(mu_max) + mu_min);
        s2 += std::fabs(1.0 / static_cast<double>(nu_old) - mu);
      } else {
        nu = nu_new;
        dnu_used = dnu;
      }
      const float stored = magnet && nu1 < 0.0f ? -nu : nu;
      et.reluc_1[static_cast<std::size_t>(in.key)] = stored;
    }
    const double nup = static_cast<double>(nu) * kNu0D / in.len;
    const double cn =
        in.area > 1e-5f ? 2.0 * kNu0D * static_cast<double>(dnu_used) / in.area : 0.0;

    // The geometric matrix kept by the first pass (read in any case to stay aligned); a magnet
    // whose magnetisation may have changed gets its matrix and source afresh.
    EleSystem e;
    restore_matrix(in.type, n, pos, e);
    if (magnet && !anisotropic && cv != 0) {
      const float m1 = in.m1 * in.len * c.temp_factor;
      const float m2 = in.m2 * in.len * c.temp_factor;
      ele_matrix_linear(in.type, n, d.x.data(), d.y.data(), in.area, m1, m2, in.cur_dens, true,
                        control().coord_system, e);
    }
    if (e.n == 0) continue;
    mirror_lower(e);
    bool zero_diag = false;
    for (int j = 0; j < e.n; ++j) zero_diag = zero_diag || e.s[ele_idx(j, j)] == 0.0;
    if (zero_diag) continue;  // reported by the first pass

    bool active[kEleDim];
    std::fill_n(active, kEleDim, true);
    apply_fixed_potentials(e, {local, kEleDim}, magnet ? 1.0 : nup, active);
    if (c.form == 0) {
      double g[kEleDim] = {};
      for (int i = 0; i < e.n; ++i) {
        for (int j = 0; j < e.n; ++j) g[i] += e.s[ele_idx(i, j)] * local[j].vp;
      }
      for (int i = 0; i < e.n; ++i) e.q[i] = magnet ? nup * (e.q[i] - g[i]) : e.q[i] - nup * g[i];
      for (int i = 0; i < e.n; ++i) {
        for (int j = 0; j < e.n; ++j) e.s[ele_idx(i, j)] = nup * e.s[ele_idx(i, j)] + cn * g[i] * g[j];
      }
    } else {
      for (int i = 0; i < e.n; ++i) {
        if (magnet) e.q[i] *= nup;
        for (int j = 0; j < e.n; ++j) e.s[ele_idx(i, j)] *= nup;
      }
    }
    int eq[kEleDim];
    apply_periodic(e, {local, kEleDim}, active, eq);
    const int flag = assemble_element(e, active, eq, 1.0, rhs, store, next_free);
    if (flag != 0) {
      status = flag;
      return;
    }
  }
  if (status == 0) change = static_cast<float>(s2 / s1);
}

void ele_sys_it(SysStoreIt& store, std::span<double> rhs, int& status) {
  ele_sys_it_with({state().model.magnet->temp_factor}, store, rhs, status);
}

void ele_sys_nonlin(SysStoreIt& store, std::span<double> rhs, int& status, float& mu_max,
                    float& mu_min) {
  NonlinState& ns = *state().calc.nonlin;
  NonlinPassControls c;
  c.pass = ns.pass;
  c.form = ns.subst_flag;
  c.relax_fact = state().calc.solver->relax_fact;
  c.elem_corr = ns.extra_terms;
  c.allow_demagn = state().calc.fe_contr->allow_demagn;
  c.temp_factor = state().model.magnet->temp_factor;
  float change = 0.0f;
  ele_sys_nonlin_with(c, store, rhs, status, mu_max, mu_min, change);
  if (status != 0) return;
  ns.norm_prev = ns.norm;
  ns.norm = std::fabs(change) < 1e-20f ? 0.5f * ns.norm : change;
}

}  // namespace quelm::calc
