#include "calc/magstat/field_assembly.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calc/solver/progress_sink.h"
#include "base/errors.h"
#include "base/solver_flag.h"
#include "base/work_control.h"
#include "base/program_state.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/fe/field_constants.h"
#include "calc/parallel/position_farm.h"
#include "model/materials/mc_spline.h"
#include "calc/magstat/nonlin_outcome.h"
#include "calc/magstat/reluctivity_update.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/sparse_chol.h"
#include "model/db/db_elements.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "model/materials/pm_curve.h"
#include "model/materials/punch_zones.h"
#include "base/numbers.h"
#include "model/regions/boundary_conditions.h"
#include "platform/parallel_blocks.h"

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

// The equation numbers of the periodic partners of the element's nodes (0: none).
std::array<int, kEleDim> partner_equations(const EleNodeData& d) {
  const auto& nt = model::db().nod_table;
  std::array<int, kEleDim> eq{};
  for (int i = 0; i < d.n; ++i) {
    const int partner = std::abs(d.partner[i]);
    if (partner != 0 && nt.in_range(partner)) {
      eq[static_cast<std::size_t>(i)] = nt.sv_pntr[static_cast<std::size_t>(partner)];
    }
  }
  return eq;
}

// The element's nodes with their constraint data and their partners' equation numbers.
void local_nodes(const EleNodeData& d, const std::array<int, kEleDim>& partner_eq,
                 EleNode* local) {
  for (int i = 0; i < kEleDim; ++i) {
    if (i >= d.n) {
      local[i] = EleNode{};
      continue;
    }
    local[i].vp = d.vp[i];
    local[i].constr = d.bc[i];
    local[i].eq = d.eq[i];
    local[i].partner = std::abs(d.partner[i]);
    local[i].partner_eq = partner_eq[static_cast<std::size_t>(i)];
  }
}

void local_nodes(const EleNodeData& d, EleNode* local) {
  local_nodes(d, partner_equations(d), local);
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

void show_degenerate(int key) {
  progress().mark_element(key, 1);
}

// A magnet's source is scaled with its reluctivity after the element matrix is formed, the
// current density's never is: the matrix of a magnet is formed without its current density, and
// this adds that density's source to the scaled vector at the nodes left in the element.
void add_magnet_current_source(int type, const EleNodeData& d, float area, float j, int coord,
                               const bool* active, EleSystem& e) {
  if (j == 0.0f) return;
  EleSystem current;
  // A distorted element has been refused by its own matrix, of the same nodes.
  if (!ele_matrix_linear(type, d.n, d.x.data(), d.y.data(), area, 0.0f, 0.0f, j, false, coord,
                         current)
           .ok()) {
    return;
  }
  for (int i = 0; i < std::min(e.n, current.n); ++i) {
    if (active[i]) e.q[i] += current.q[i];
  }
}

}  // namespace

// K_e = nu' ∫ grad N_i . grad N_j dA (or its r-z form), q_e = ∫ J N_i + magnet term, with the
// fixed potentials moved to the right-hand side and periodic partners folded in.
Status ele_sys_it_with(const LinearPassControls& c, SysStoreIt& store, std::span<double> rhs) {
  int status = 0;
  auto& es = *state().calc.element_state;
  es.elemat_store.clear();
  es.pass_elements.valid = false;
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
    const float j = magnet ? 0.0f : in.cur_dens;
    const EleMatrixInputs inputs{in.type, n, control().coord_system, d.x.data(), d.y.data(),
                                 in.area, m1, m2, j, magnet};
    ElementMatrixCache* cache = es.matrix_cache.get();
    bool distorted = false;
    if (cache == nullptr || !cache->reuse(in.key, inputs, e)) {
      const Status element = ele_matrix_linear(in.type, n, d.x.data(), d.y.data(), in.area, m1,
                                               m2, j, magnet, control().coord_system, e);
      if (element.code == kEleNoMatrix) continue;  // nothing kept, nothing assembled
      distorted = !element.ok();
      // Only a sound element's matrix is kept for the next solution: a distorted one must be
      // refused there again.
      if (cache != nullptr && !distorted) cache->keep(in.key, inputs, e);
    }
    keep_matrix(in.type, e);
    mirror_lower(e);
    const double nup = static_cast<double>(nu) * kNu0D / in.len;
    if (distorted) status = kAssemblyDegenerate;
    if (status != 0) {
      show_degenerate(in.key);
      continue;
    }
    bool active[kEleDim];
    std::fill_n(active, kEleDim, true);
    apply_fixed_potentials(e, {local, kEleDim}, magnet ? 1.0 : nup, active);
    if (magnet) {
      for (int i = 0; i < e.n; ++i) e.q[i] *= nup;
      add_magnet_current_source(in.type, d, in.area, in.cur_dens, control().coord_system, active,
                                e);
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
      return status;
    }
  }
  return status;
}

namespace {

// Elements of one block of a nonlinear pass: a fixed count, whatever the number of threads, so
// that every block is computed alike on any number of them.
constexpr int kBlockElements = 256;
// Blocks each thread has at least (threads chosen by the rule), 16k elements: a pass that only
// makes the reluctivities costs about 50 ns an element, so that a smaller share is less than the
// wake of a thread and the wait for the slowest one on a busy machine (at 33k nodes, four
// threads are faster than seven and at 5k nodes one is faster than two).
constexpr int kBlocksPerThread = 64;

// Where the geometric matrix the first pass kept for a list entry is to be read: `values` from
// `offset` (the memory store of types 1 and 2, or the groups of types 3 and 4 read from the
// scratch file before the blocks run, in the same layout), for `nodes` local nodes.
struct KeptMatrix {
  const std::vector<double>* values = nullptr;  // nullptr: nothing kept (the entry is skipped)
  std::size_t offset = 0;
  int nodes = 0;
};

// Reads a kept matrix as `restore_matrix` reads it: per local node j, q_j and S(j, 1..j) (the
// entries past the end of the store read 0), into the lower triangle and source of `e`.
void read_kept(const KeptMatrix& k, EleSystem& e) {
  e.n = k.nodes;
  const std::vector<double>& store = *k.values;
  std::size_t pos = k.offset;
  for (int j = 0; j < k.nodes; ++j) {
    if (pos >= store.size()) {
      e.n = 0;
      return;
    }
    e.q[j] = store[pos++];
    for (int l = 0; l <= j; ++l) e.s[ele_idx(j, l)] = pos < store.size() ? store[pos++] : 0.0;
  }
}

// The place of each list entry's kept matrix, found in list order as the passes read them:
// types 1 and 2 in the memory store, types 3 and 4 read from the scratch file into the entries'
// `file_values`. The entries are sized to the list, their elements still to be gathered.
void locate_kept(const SolveEleList& list, PassElements& pe) {
  const auto& et = model::db().ele_table;
  const std::vector<double>& memory = state().calc.element_state->elemat_store;
  pe.valid = false;
  pe.entries.assign(static_cast<std::size_t>(list.count()), PassElement{});
  pe.file_values.clear();
  std::size_t pos = 0;
  for (int idx = 0; idx < list.count(); ++idx) {
    const int key = list.keys[static_cast<std::size_t>(idx)];
    if (!(list.areas[static_cast<std::size_t>(idx)] > 0.0f) || !et.in_use(key)) continue;
    const int type = et.type[static_cast<std::size_t>(key)];
    if (type < 1 || type > 4) continue;
    PassElement& k = pe.entries[static_cast<std::size_t>(idx)];
    k.present = true;
    if (type <= 2) {
      k.kept_offset = pos;
      k.kept_nodes = type == 1 ? 3 : element_node_count(key);
      for (int j = 0; j < k.kept_nodes && pos < memory.size(); ++j) {
        ++pos;
        for (int l = 0; l <= j && pos < memory.size(); ++l) ++pos;
      }
    } else {
      EleSystem e;
      int n = 0;
      calc::rest_elemat_dbl(n, e.s.data(), e.q.data());
      k.kept_in_file = true;
      k.kept_offset = pe.file_values.size();
      k.kept_nodes = n;
      for (int j = 0; j < n; ++j) {
        pe.file_values.push_back(e.q[j]);
        for (int l = 0; l <= j; ++l) pe.file_values.push_back(e.s[ele_idx(j, l)]);
      }
    }
  }
}

// Where list entry `idx`'s kept matrix is read.
KeptMatrix kept_matrix(const PassElements& pe, std::size_t idx) {
  const PassElement& k = pe.entries[idx];
  if (!k.present) return {};
  const std::vector<double>& memory = state().calc.element_state->elemat_store;
  return {k.kept_in_file ? &pe.file_values : &memory, k.kept_offset, k.kept_nodes};
}

// Brings the element a list entry holds up to the pass: the reluctivities, the magnetisation
// and the node potentials as the tables hold them now (the rest does not change within a
// solution).
void refresh_element(EleData& in) {
  const model::ModelDb& db = model::db();
  const auto& et = db.ele_table;
  const auto e = static_cast<std::size_t>(in.key);
  in.nu1 = et.reluc_1[e];
  in.nu2 = et.reluc_2[e];
  in.m1 = et.mag_1[e];
  in.m2 = et.mag_2[e];
  const auto& nt = db.nod_table;
  EleNodeData& d = in.nodes;
  for (int i = 0; i < d.n; ++i) {
    const int node = d.keys[static_cast<std::size_t>(i)];
    if (!nt.in_use(node)) continue;
    const auto u = static_cast<std::size_t>(node);
    d.vp[static_cast<std::size_t>(i)] = nt.vp_re[u];
    d.vp_im[static_cast<std::size_t>(i)] = nt.vp_im[u];
  }
}

bool magnet_element(const EleData& in) {
  return (std::fabs(in.m1) > kMagnetThreshold || std::fabs(in.m2) > kMagnetThreshold) &&
         in.curve >= 0;
}

// The reluctivity of a curve family by angle at the element's field: the field angle relative
// to the preferred direction folded onto the family's range, linear interpolation between the
// two sub-curves around it, the mean of their derivatives.
void angle_family_nu(int curve, float bx, float by, float preferred, float b2, float& nu,
                     float& dnu, std::array<CurveNote, 2>& notes) {
  const model::McKeyCurves& curves = model::mc_key_curves();
  const model::McKeyEntry* e = curves.key(curve);
  const int kc = e->ncurv;
  const auto par = [&](int k) { return e->curves[static_cast<std::size_t>(k - 1)].par; };
  const float theta_max = par(kc);
  float theta = std::atan2(by, bx) * kRadToDegF;
  if (theta < 0.0f) theta += 360.0f;
  theta -= preferred;
  if (theta < 0.0f) theta += 360.0f;
  theta = fold_angle(theta, theta_max);
  for (int k = 1; k < kc; ++k) {
    const float a0 = par(k);
    const float a1 = par(k + 1);
    if (a0 <= theta && theta < a1) {
      float nu0, nu1, d0, d1;
      model::mc_nu_shared(curve, k, b2, nu0, d0);
      model::mc_nu_shared(curve, k + 1, b2, nu1, d1);
      notes = {CurveNote{curve, k, b2}, CurveNote{curve, k + 1, b2}};
      nu = nu0 + (nu1 - nu0) * (theta - a0) / (a1 - a0);
      dnu = 0.5f * (d0 + d1);
      return;
    }
  }
  model::mc_nu_shared(curve, 1, b2, nu, dnu);
  notes[0] = CurveNote{curve, 1, b2};
}

// Whether a magnet's pass writes no message (its curve is there, or none is read), so that it
// can be made on any thread; one that reports its missing curve is made in list order.
bool magnet_quiet(const NonlinPassControls& c, const EleData& in) {
  if (in.curve == 0 || c.relax_fact <= 0.0f) return true;
  const model::McKeyEntry* curve_data = model::mc_key_curves().key(in.curve);
  return model::pm_curve_present(in.curve, curve_data != nullptr ? curve_data->ncurv : 0);
}

// Whether a magnet may report its missing curve in some pass (`magnet_quiet` false for a pass
// that relaxes): made in list order then.
bool magnet_may_report(const EleData& in) {
  if (!magnet_element(in) || in.curve == 0) return false;
  const model::McKeyEntry* curve_data = model::mc_key_curves().key(in.curve);
  return !model::pm_curve_present(in.curve, curve_data != nullptr ? curve_data->ncurv : 0);
}

// What the reluctivity of an element's pass gives the assembly of its entries.
struct ElementScale {
  double nup = 0.0;                // nu' = nu_r nu0 / l
  double cn = 0.0;                 // the tangent term's coefficient c_N
  bool magnet = false;
  bool anisotropic = false;
  float mag1 = 0.0f, mag2 = 0.0f;  // a magnet's magnetisation, turned by the pass
};

// The reluctivity of one element in a nonlinear pass, `status` being the pass's status before
// it: nu from the element's curve at its flux density, relaxed, and what the element's
// outcome changes (`out`, a fresh outcome). Reads the program state only, and the element's own
// remembered interval of its curve's table (`interval`, -1 for none).
ElementScale nonlin_reluctivity(const NonlinPassControls& c, int coord, const EleData& in,
                                float area, int status, NonlinOutcome& out, long& interval) {
  out.key = in.key;
  out.present = true;
  out.status = status;
  float nu1 = in.nu1, nu2 = in.nu2;
  float mag1 = in.m1, mag2 = in.m2;  // a magnet's magnetisation, turned by the pass
  if (nu1 == 0.0f || nu2 == 0.0f) {
    out.reset_nu = true;
    nu1 = nu2 = 1.0f;
  }
  const int cv = in.curve;
  const bool magnet = magnet_element(in);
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
  const model::McKeyEntry* curve_data = model::mc_key_curves().key(std::abs(cv));
  const int kind = curve_data != nullptr ? curve_data->kind : 0;
  const int kc = curve_data != nullptr ? curve_data->ncurv : 0;
  bool evaluated = true;  // false: assembled with nu_old, nothing rewritten
  const bool anisotropic = nu2 == kAnisotropicMarker;

  if (cv == 0 || c.relax_fact <= 0.0f) {
    evaluated = false;
  } else if (magnet) {
    float bx, by;
    ele_induc_coords_in(coord, in.key, in.type, in.len, n, d.x.data(), d.y.data(), d.vp.data(),
                        bx, by);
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
    if (st != 0) out.status = status = kAssemblyMagnetCurve;
    float m1 = in.m1, m2 = in.m2;
    turn_magnetisation(mag, phi_m, phi_b, anisotropic_marker(nu2), c.allow_demagn, m1, m2);
    mag1 = m1;
    mag2 = m2;
    out.write_mag = true;
    out.m1 = m1;
    out.m2 = m2;
  } else if (cv > 0 && kind <= 1) {
    float bx, by;
    ele_induc_in(coord, in.key, in.type, in.len, d, bx, by);
    b2 = bx * bx + by * by;
    r = soft_iron_relax_factor(b2, c.pass, c.relax_fact);
    int k = 1;
    if (kc > 1) k = std::min(model::punch_zone_class(in.key), kc);
    // Only a field above the curve's table is noted: mc_note_above keeps no other.
    if (model::mc_nu_shared(cv, k, b2, nu_new, dnu, interval)) out.notes[0] = CurveNote{cv, k, b2};
  } else if (kind == 3 && kc >= 1 &&
             curve_data->curves[static_cast<std::size_t>(kc - 1)].par > 1.0f) {
    float bx, by;
    ele_induc_coords_in(coord, in.key, in.type, in.len, n, d.x.data(), d.y.data(), d.vp.data(),
                        bx, by);
    b2 = bx * bx + by * by;
    angle_family_nu(std::abs(cv), bx, by, in.m2, b2, nu_new, dnu, out.notes);
  } else if (cv < 0) {
    evaluated = false;  // constant permeability: assembled as in the first pass
  }

  float nu = nu_old;
  float dnu_used = 0.0f;
  if (evaluated) {
    if (status == 0) {
      if (dnu != 0.0f) dnu = relax_dnu(dnu, get_dnu(in.key), r, b2);
      if (!magnet) {
        out.write_nu2 = true;
        out.nu2 = nu_old;
        nu = relax_nu(nu_new, nu_old, nu2, r, c.form);
      } else {
        dnu = 0.0f;
        nu = relax_magnet_nu(nu_new, nu_old, 0.2f * c.relax_fact);
      }
      out.write_dnu = true;
      out.dnu = dnu;
      dnu_used = nu > 0.06f ? 0.0f : dnu;
      if (c.elem_corr == 0) {
        dnu_used = 0.0f;
        out.dnu = 0.0f;
      }
      if (nu <= 1e-20f || nu > 1.01f) nu = 1.0f;
      out.counted = true;
      out.mu = 1.0f / nu;
      out.nu_old = nu_old;
      out.mu_curve = nu_new <= 1e-20f || nu_new > 1.01f ? 1.0f : 1.0f / nu_new;
    } else {
      nu = nu_new;
      dnu_used = dnu;
    }
    out.write_nu1 = true;
    out.nu1 = magnet && nu1 < 0.0f ? -nu : nu;
  }
  ElementScale w;
  w.nup = static_cast<double>(nu) * kNu0D / in.len;
  w.cn = area > 1e-5f ? 2.0 * kNu0D * static_cast<double>(dnu_used) / area : 0.0;
  w.magnet = magnet;
  w.anisotropic = anisotropic;
  w.mag1 = mag1;
  w.mag2 = mag2;
  out.nup = w.nup;
  return w;
}

// The entries of one element in a nonlinear pass with the scale of its reluctivity: K_e =
// nu' S + c_N g g^T (residual form, g = S A), q_e = q - nu' g; or K_e = nu' S, q_e = q (direct
// form, `form` not 0). The entries go to `entries` (none for an element whose kept matrix is
// missing or degenerate), with `rhs_only` the right-hand side entries alone (a pass whose
// matrix is the kept product); `e` is room for the element system (whatever it holds is
// overwritten where it is read).
void element_entries(int form, float temp_factor, int coord, const EleData& in, float area,
                     const KeptMatrix& kept, const std::array<int, kEleDim>* partner_eq,
                     const ElementScale& w, EleSystem& e, NonlinOutcome& out,
                     std::vector<SysEntry>& entries, bool rhs_only) {
  const EleNodeData& d = in.nodes;
  const int n = d.n;
  const int cv = in.curve;
  const bool magnet = w.magnet;
  const double nup = w.nup, cn = w.cn;
  EleNode local[kEleDim];
  if (partner_eq != nullptr) {
    local_nodes(d, *partner_eq, local);
  } else {
    local_nodes(d, local);
  }

  // The geometric matrix kept by the first pass; a magnet whose magnetisation may have changed
  // gets its matrix and source afresh.
  read_kept(kept, e);
  if (magnet && !w.anisotropic && cv != 0) {
    const float m1 = w.mag1 * in.len * temp_factor;
    const float m2 = w.mag2 * in.len * temp_factor;
    // A distorted element has ended the first pass, which solves nothing after it.
    if (!ele_matrix_linear(in.type, n, d.x.data(), d.y.data(), area, m1, m2, 0.0f, true, coord,
                           e)
             .ok())
      return;
  }
  if (e.n == 0) return;
  mirror_lower(e);
  for (int j = 0; j < e.n; ++j) {
    if (e.s[ele_idx(j, j)] == 0.0) return;  // reported by the first pass
  }

  bool active[kEleDim];
  std::fill_n(active, kEleDim, true);
  apply_fixed_potentials(e, {local, kEleDim}, magnet ? 1.0 : nup, active);
  if (form == 0) {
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
      if (rhs_only) continue;
      for (int j = 0; j < e.n; ++j) e.s[ele_idx(i, j)] *= nup;
    }
  }
  if (magnet) add_magnet_current_source(in.type, d, area, in.cur_dens, coord, active, e);
  int eq[kEleDim];
  apply_periodic(e, {local, kEleDim}, active, eq);
  out.assembled = true;
  out.first = static_cast<std::uint32_t>(entries.size());
  if (rhs_only) {
    collect_element_rhs(e, active, eq, entries);
  } else {
    collect_element(e, active, eq, 1.0, entries);
  }
  out.last = static_cast<std::uint32_t>(entries.size());
}

// One element of a nonlinear pass: its reluctivity and its entries (`nonlin_reluctivity`,
// `element_entries`). A magnet whose curve is missing, and an element after a failed one, also
// report through the message door: those are made on the calling thread.
ElementScale nonlin_element(const NonlinPassControls& c, int coord, const EleData& in, float area,
                            const KeptMatrix& kept, const std::array<int, kEleDim>* partner_eq,
                            int status, EleSystem& e, NonlinOutcome& out,
                            std::vector<SysEntry>& entries, long& interval) {
  const ElementScale w = nonlin_reluctivity(c, coord, in, area, status, out, interval);
  element_entries(c.form, c.temp_factor, coord, in, area, kept, partner_eq, w, e, out, entries,
                  false);
  return w;
}

// The sums of a pass, taken in list order.
struct PassSums {
  float mu_max = 0.0f;
  float mu_min = 1e6f;
  double s1 = 1.0, s2 = 0.0;  // the change measure's sums
  double curve_sum = 0.0;      // the stopping measure's sum, over
  int curve_count = 0;         // this many elements
};

// Writes what one element's outcome changes in the model: its reluctivities, magnetisation and
// d nu / d(B^2), its own slots only.
void write_outcome(const NonlinOutcome& o) {
  auto& et = model::db().ele_table;
  if (o.reset_nu) write_reluctivities(o.key, 1.0f, 1.0f);
  if (o.write_mag) write_magnetisation(o.key, o.m1, o.m2);
  if (o.write_nu2) et.reluc_2[static_cast<std::size_t>(o.key)] = o.nu2;
  if (o.write_dnu) set_dnu(o.key, o.dnu);
  if (o.write_nu1) et.reluc_1[static_cast<std::size_t>(o.key)] = o.nu1;
}

// Takes one element's outcome in list order: its changes of the model unless `written`, its
// part of the sums, its notes above the curves' tables, and the hand-over of its entries
// (`entries`, none for an element whose entries go elsewhere); the store's flag.
int apply_outcome(const NonlinOutcome& o, bool written, std::span<const SysEntry> entries,
                  PassSums& sums, SysStoreIt& store, std::span<double> rhs, int& next_free) {
  if (!written) write_outcome(o);
  if (o.counted) {
    sums.mu_max = std::max(sums.mu_max, o.mu);
    sums.mu_min = std::min(sums.mu_min, o.mu);
    sums.s1 += 0.8 * (static_cast<double>(sums.mu_max) + sums.mu_min);
    sums.s2 += std::fabs(1.0 / static_cast<double>(o.nu_old) - o.mu);
    sums.curve_sum += std::fabs(static_cast<double>(o.mu_curve) * o.nu_old - 1.0);
    ++sums.curve_count;
  }
  for (const CurveNote& note : o.notes) {
    if (note.slot >= 0) model::mc_note_above(note.slot, note.sub, note.b2);
  }
  return entries.empty() ? 0 : add_sys_entries(entries, rhs, store, next_free);
}

// The database cursors as an element loop that read the list up to entry `last` leaves them:
// on the last element read there (with an area) and its last node.
void leave_cursors(const SolveEleList& list, int last) {
  for (int idx = last; idx >= 0; --idx) {
    if (!(list.areas[static_cast<std::size_t>(idx)] > 0.0f)) continue;
    EleData e;
    if (gather_element(list.keys[static_cast<std::size_t>(idx)], e)) return;
  }
}

// The outcomes and entries of one block of elements, in the room the state keeps for the
// blocks from pass to pass.
struct NonlinBlock {
  std::vector<NonlinOutcome>* outcomes = nullptr;
  std::vector<SysEntry>* entries = nullptr;
  std::vector<SysEntry>* terms = nullptr;
  bool may_report = false;  // a magnet of the block may report its missing curve
};

// Whether an element's right-hand side entries in direct form change from pass to pass: a
// magnet's (its turned magnetisation, scaled with nu'), or those of an element with a node of
// given potential (moved there scaled with nu').
bool special_rhs(const EleData& in, const ElementScale& w) {
  if (w.magnet) return true;
  for (int i = 0; i < in.nodes.n; ++i) {
    if (model::bcond_class(in.nodes.bc[static_cast<std::size_t>(i)]) == kConstrGiven) return true;
  }
  return false;
}

// The element's entries in direct form with nu' = 1 (`PassElements::product_terms`).
void direct_terms(const NonlinPassControls& c, int coord, const EleData& in, float area,
                  const KeptMatrix& kept, const std::array<int, kEleDim>* partner_eq,
                  const ElementScale& w, EleSystem& room, std::vector<SysEntry>& terms) {
  ElementScale unit = w;
  unit.nup = 1.0;
  unit.cn = 0.0;
  NonlinOutcome ignored;
  element_entries(1, c.temp_factor, coord, in, area, kept, partner_eq, unit, room, ignored,
                  terms, false);
}

// Files the entries in direct form of list entry `idx` (`made`): the matrix terms with their
// weight, the right-hand side entries in the element's stretch (after those of the entries
// before it, `pe.rhs_start[idx]` set).
void file_terms(PassElements& pe, int idx, std::span<const SysEntry> made) {
  for (const SysEntry& a : made) {
    if (a.col == 0) {
      pe.rhs_entries.push_back(a);
    } else {
      pe.product_terms.push_back(a);
      pe.product_weight.push_back(idx);
    }
  }
}

// Writes the right-hand side entries list entry `idx` made in a pass (`made`) into its
// stretch. An element whose count is not the one its stretch was made for would break what the
// solution keeps.
void put_rhs(PassElements& pe, int idx, std::span<const SysEntry> made) {
  std::size_t r = pe.rhs_start[static_cast<std::size_t>(idx)];
  const std::size_t end = pe.rhs_start[static_cast<std::size_t>(idx) + 1];
  bool fits = true;
  for (const SysEntry& a : made) {
    if (a.col != 0) continue;
    if (r < end) {
      pe.rhs_entries[r++] = a;
    } else {
      fits = false;
    }
  }
  if (!fits || r != end) {
    QUELM_THROW(RuntimeException,
                "ele_sys_nonlin: an element's right-hand side changed its count within a solution");
  }
}

// The right-hand side entries of list entry `idx`'s stretch, in their order.
void add_rhs_stretch(const PassElements& pe, int idx, std::span<double> rhs) {
  const SysEntry* a = pe.rhs_entries.data() + pe.rhs_start[static_cast<std::size_t>(idx)];
  const SysEntry* end = pe.rhs_entries.data() + pe.rhs_start[static_cast<std::size_t>(idx) + 1];
  for (; a != end; ++a) rhs[a->row - 1] += a->value;
}

void add_rhs_entries(std::span<const SysEntry> made, std::span<double> rhs) {
  for (const SysEntry& a : made) {
    if (a.col == 0) rhs[a.row - 1] += a.value;
  }
}

// The weights of a pass in direct form as the kept product of the solution (empty: the pass
// hands its entries over). The terms found by this solution are kept by the first such pass,
// whatever an earlier solution kept.
std::span<double> product_weights(PassElements& pe, int elements) {
  using Product = PassElements::Product;
  if (pe.product != Product::found && pe.product != Product::kept) return {};
  std::span<double> weights;
  if (pe.product == Product::kept) weights = sparse_chol_product_weights();
  if (weights.empty()) {
    if (sparse_chol_keep_product(pe.product_terms, pe.product_weight, elements)) {
      weights = sparse_chol_product_weights();
    }
    pe.product = weights.empty() ? Product::refused : Product::kept;
    // The solver keeps the terms now; a product it no longer holds is not kept again (the
    // passes then hand their entries over).
    pe.product_terms = {};
    pe.product_weight = {};
  }
  return weights;
}

}  // namespace

PassThreadsScope::PassThreadsScope() {
  auto& es = *state().calc.element_state;
  owner_ = es.pass_threads == nullptr;
  if (owner_) es.pass_threads = std::make_unique<platform::BlockThreads>(solution_threads());
}

PassThreadsScope::~PassThreadsScope() {
  if (owner_) state().calc.element_state->pass_threads.reset();
}

// The elements go through the pass in blocks of a fixed count, on as many threads as
// `c.threads` gives; each block's outcome is made from the state before the pass, and the
// outcomes change the model and hand their entries over in list order, so that the system is
// the same, bit for bit, on any number of threads. Magnets whose curve is missing, and every
// element after a failed one, are made in list order.
//
// With the direct solver, the first nonlinear pass of a solution also makes every element's
// entries in direct form with nu' = 1; the later passes in direct form then make only the
// reluctivities (and the right-hand sides that change) and hand the matrix over as the kept
// product of those terms with them: the same list, so the same matrix bit for bit.
Status ele_sys_nonlin_with(const NonlinPassControls& c, SysStoreIt& store, std::span<double> rhs,
                           float& mu_max, float& mu_min, float& change, float* curve_change) {
  int status = 0;
  mu_max = 0.0f;
  mu_min = 1e6f;
  change = 0.0f;
  if (curve_change != nullptr) *curve_change = 0.0f;
  auto& es = *state().calc.element_state;
  int& next_free = nelo();
  const SolveEleList& list = es.solve_ele_list;
  const int coord = control().coord_system;
  const int elements = list.count();
  // The first nonlinear pass after the linear one gathers the elements for the later passes.
  PassElements& pe = es.pass_elements;
  const bool gather = !pe.valid || pe.entries.size() != list.keys.size();
  if (gather) {
    locate_kept(list, pe);
    pe.product = PassElements::Product::none;
    pe.product_terms.clear();
    pe.product_weight.clear();
    pe.rhs_entries.clear();
    pe.rhs_start.clear();
    pe.special.clear();
  }
  const bool direct = get_solver_flag() == 1 && c.product;
  const bool find = direct && pe.product == PassElements::Product::none;
  if (find) {
    pe.special.assign(static_cast<std::size_t>(elements), 0);
    pe.rhs_start.assign(static_cast<std::size_t>(elements) + 1, 0);
  }
  const std::span<double> weights =
      direct && c.form != 0 ? product_weights(pe, elements) : std::span<double>{};
  const bool product = !weights.empty();
  // With no element that reports through the message door, each element writes its changes of
  // the model on its thread (each its own slots, read by no other element of the pass).
  const bool written = !gather && !pe.may_report;

  const int blocks = (elements + kBlockElements - 1) / kBlockElements;
  std::vector<NonlinBlock> made(static_cast<std::size_t>(blocks));
  if (es.block_entries.size() < made.size()) es.block_entries.resize(made.size());
  auto& outcomes = static_field().nonlin_outcomes;
  if (outcomes.size() < made.size()) outcomes.resize(made.size());
  for (std::size_t b = 0; b < made.size(); ++b) {
    made[b].outcomes = &outcomes[b];
    made[b].entries = &es.block_entries[b].list;
    made[b].terms = &es.block_entries[b].terms;
  }
  const int threads =
      c.threads > 0 ? c.threads : std::min(solution_threads(), blocks / kBlocksPerThread);
  const auto make_block = [&](int b) {
    NonlinBlock& block = made[static_cast<std::size_t>(b)];
    const int first = b * kBlockElements;
    const int last = std::min(elements, first + kBlockElements);
    block.outcomes->resize(static_cast<std::size_t>(last - first));
    block.entries->clear();
    block.terms->clear();
    EleSystem room;
    for (int idx = first; idx < last; ++idx) {
      NonlinOutcome& o = (*block.outcomes)[static_cast<std::size_t>(idx - first)];
      o = NonlinOutcome{};
      PassElement& entry = pe.entries[static_cast<std::size_t>(idx)];
      if (!entry.present) continue;  // nothing read, or the first pass kept nothing for it
      EleData& in = entry.data;
      if (gather) {
        if (!gather_element_shared(list.keys[static_cast<std::size_t>(idx)], in)) {
          entry.present = false;
          continue;
        }
        entry.partner_eq = partner_equations(in.nodes);
      } else {
        refresh_element(in);
      }
      if (gather && magnet_may_report(in)) block.may_report = true;
      if (magnet_element(in) && !magnet_quiet(c, in)) {
        o.present = true;
        o.in_order = true;
        continue;
      }
      const float area = list.areas[static_cast<std::size_t>(idx)];
      const KeptMatrix kept = kept_matrix(pe, static_cast<std::size_t>(idx));
      if (product) {
        // Only the reluctivity, and the right-hand side where it changes.
        const ElementScale w = nonlin_reluctivity(c, coord, in, area, 0, o, entry.curve_interval);
        weights[static_cast<std::size_t>(idx)] = o.nup;
        if (written) write_outcome(o);
        if (pe.special[static_cast<std::size_t>(idx)] == 0) continue;
        block.entries->clear();
        element_entries(c.form, c.temp_factor, coord, in, area, kept, &entry.partner_eq, w,
                        room, o, *block.entries, true);
        put_rhs(pe, idx, *block.entries);
        continue;
      }
      const ElementScale w =
          nonlin_element(c, coord, in, area, kept, &entry.partner_eq, 0, room, o, *block.entries,
                         entry.curve_interval);
      if (written) write_outcome(o);
      if (find) {
        pe.special[static_cast<std::size_t>(idx)] = special_rhs(in, w) ? 1 : 0;
        o.terms_first = static_cast<std::uint32_t>(block.terms->size());
        direct_terms(c, coord, in, area, kept, &entry.partner_eq, w, room, *block.terms);
        o.terms_last = static_cast<std::uint32_t>(block.terms->size());
      }
    }
  };
  if (es.pass_threads != nullptr) {
    es.pass_threads->run(blocks, threads, make_block);
  } else {
    platform::run_blocks(blocks, threads, make_block);
  }
  pe.valid = true;
  if (gather) {
    pe.may_report = std::any_of(made.begin(), made.end(),
                                [](const NonlinBlock& block) { return block.may_report; });
  }

  PassSums sums;
  std::vector<SysEntry> own, own_terms;  // the entries of an element made here
  NonlinOutcome here;
  EleSystem room;
  for (int idx = 0; idx < elements; ++idx) {
    if (idx % kSafePointStride == 0) safe_point();
    if (find) pe.rhs_start[static_cast<std::size_t>(idx)] = static_cast<std::uint32_t>(pe.rhs_entries.size());
    const NonlinBlock& block = made[static_cast<std::size_t>(idx / kBlockElements)];
    const NonlinOutcome& o = (*block.outcomes)[static_cast<std::size_t>(idx % kBlockElements)];
    if (!o.present) continue;
    const NonlinOutcome* outcome = &o;
    std::span<const SysEntry> entries, terms;
    if (o.in_order || status != 0) {
      here = NonlinOutcome{};
      ElementInput in;
      in.area = list.areas[static_cast<std::size_t>(idx)];
      gather_element(list.keys[static_cast<std::size_t>(idx)], in);
      own.clear();
      const KeptMatrix kept = kept_matrix(pe, static_cast<std::size_t>(idx));
      const ElementScale w =
          nonlin_element(c, coord, in, in.area, kept, nullptr, status, room, here, own,
                         pe.entries[static_cast<std::size_t>(idx)].curve_interval);
      status = here.status;
      outcome = &here;
      if (product) {
        add_rhs_entries(own, rhs);
      } else if (here.assembled) {
        entries = std::span<const SysEntry>(own).subspan(here.first, here.last - here.first);
      }
      if (find) {
        pe.special[static_cast<std::size_t>(idx)] = special_rhs(in, w) ? 1 : 0;
        own_terms.clear();
        direct_terms(c, coord, in, in.area, kept, nullptr, w, room, own_terms);
        terms = own_terms;
      }
    } else {
      if (!product && o.assembled) {
        entries = std::span<const SysEntry>(*block.entries).subspan(o.first, o.last - o.first);
      }
      if (find) {
        terms = std::span<const SysEntry>(*block.terms)
                    .subspan(o.terms_first, o.terms_last - o.terms_first);
      }
      if (product) add_rhs_stretch(pe, idx, rhs);
    }
    if (find) file_terms(pe, idx, terms);
    if (product && outcome == &here) weights[static_cast<std::size_t>(idx)] = here.nup;
    const int flag =
        apply_outcome(*outcome, written && outcome != &here, entries, sums, store, rhs, next_free);
    if (flag != 0) {
      status = flag;
      leave_cursors(list, idx);
      return status;
    }
  }
  if (find) {
    // The blocks' room for the terms is wanted again by the next solution's first pass only.
    for (NonlinBlock& block : made) *block.terms = {};
    if (status == 0) {
      pe.rhs_start[static_cast<std::size_t>(elements)] =
          static_cast<std::uint32_t>(pe.rhs_entries.size());
      pe.product = PassElements::Product::found;
    }
  }
  if (product && status == 0) sparse_chol_add_product();
  leave_cursors(list, elements - 1);
  mu_max = sums.mu_max;
  mu_min = sums.mu_min;
  if (status == 0) change = static_cast<float>(sums.s2 / sums.s1);
  if (status == 0 && curve_change != nullptr && sums.curve_count > 0)
    *curve_change = static_cast<float>(sums.curve_sum / sums.curve_count);
  return status;
}

Status ele_sys_it(SysStoreIt& store, std::span<double> rhs) {
  return ele_sys_it_with({state().model.magnet->temp_factor}, store, rhs);
}

Status ele_sys_nonlin(SysStoreIt& store, std::span<double> rhs, float& mu_max, float& mu_min) {
  int status = 0;
  NonlinState& ns = *state().calc.nonlin;
  NonlinPassControls c;
  c.pass = ns.pass;
  c.form = ns.subst_flag;
  c.relax_fact = state().calc.solver->relax_fact;
  c.elem_corr = ns.extra_terms;
  c.allow_demagn = state().calc.fe_contr->allow_demagn;
  c.temp_factor = state().model.magnet->temp_factor;
  float change = 0.0f, curve_change = 0.0f;
  status = ele_sys_nonlin_with(c, store, rhs, mu_max, mu_min, change, &curve_change).code;
  if (status != 0) return status;
  ns.norm_prev = ns.norm;
  ns.norm = std::fabs(change) < 1e-20f ? 0.5f * ns.norm : change;
  ns.curve_change = std::fabs(curve_change) < 1e-20f ? 0.5f * ns.curve_change : curve_change;
  return status;
}

}  // namespace quelm::calc
