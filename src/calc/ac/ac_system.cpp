#include "calc/ac/ac_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_elemat_file.h"
#include "calc/ac/ac_reluct_update.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/fe/element_velocity.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/winding_coupling.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr float kMagnetLimit = 1e-5f;       // a magnetisation component above this is a magnet
constexpr float kMagnetFreqLimit = 1e-6f;   // rad/s: magnets refused above this frequency
constexpr float kNuMin = 1e-5f, kNuMax = 100.0f;
constexpr float kMinConductivity = 1e-6f;   // S/m of every superelement of a conductor
constexpr double kEntryLimit = 1e-6;        // element entries at most this are not entered

// The node equation of a local node after its constraint (0: none) and the sign of its row.
struct NodeRole {
  int eq = 0;
  double sign = 1.0;
};

NodeRole node_role(const EleNodeData& d, int i) {
  const int code = model::bcond_class(d.bc[static_cast<std::size_t>(i)]);
  const int eq = std::abs(d.eq[static_cast<std::size_t>(i)]);
  switch (code) {
    case 0: return {eq, 1.0};
    case 3: return {d.partner[static_cast<std::size_t>(i)] != 0 ? eq : 0, -1.0};
    case 4: return {d.partner[static_cast<std::size_t>(i)] != 0 ? eq : 0, 1.0};
    default: return {0, 1.0};
  }
}

// The conductor index of the element's subregion when its superelement is part of a massive
// conductor (kind 3), else 0.
int element_conductor(int se) {
  const model::ModelDb& d = model::db();
  if (!d.se_table.in_use(se)) return 0;
  const auto S = static_cast<std::size_t>(se);
  if (d.se_table.cond_typ[S] != model::kWdgBarCurrent) return 0;
  const int sr = std::abs(d.se_table.srkey[S]);
  if (sr == 0 || !d.sr_table.in_use(sr)) return 0;
  return d.sr_table.word[static_cast<std::size_t>(sr)];
}

// Integrates one element into `m` and its record; 0 or the element's outcome.
int integrate_element(int key, const EleData& e, AcEleRecord& rec, AcEleArrays& m,
                      const AcSystem& s) {
  const ControlState& c = control();
  const model::ModelDb& d = model::db();
  const auto S = static_cast<std::size_t>(e.se);
  const bool se_ok = d.se_table.in_use(e.se);
  const double sigma = se_ok ? d.se_table.conduc[S] / e.len : 0.0;
  AcEleInput in;
  in.n = e.nodes.n;
  in.ng = ele_geo_nodes(e.type);
  in.sigma = sigma;
  in.omega_sigma = c.field_freq > 0.0f ? c.field_freq * sigma : 0.0;
  in.j_re = e.cur_dens;
  in.j_im = e.cur_dens_im;
  in.coupled = c.field_freq != 0.0f || s.moving;
  // A bar without a conductor unknown (a superelement of it does not conduct) keeps its
  // current as an impressed current density.
  in.cond_kind = se_ok ? d.se_table.cond_typ[S] : 0;
  if (in.cond_kind == model::kWdgBarCurrent && element_conductor(e.se) == 0) in.cond_kind = 0;
  rec.magnet = std::fabs(e.m1) > kMagnetLimit || std::fabs(e.m2) > kMagnetLimit;
  if (rec.magnet && c.field_freq > kMagnetFreqLimit) return kAcMagnetFreq;
  in.magnet = rec.magnet;
  in.m1 = e.m1 * e.len;
  in.m2 = e.m2 * e.len;

  // A polar element is integrated in the frame its field and density are evaluated in:
  // (r, phi) on one branch, or x-y round the centre.
  EleNodeData at = e.nodes;
  const int coord = element_compute_coords(at);
  rec.xy_form = c.coord_system == kCoordPolar && coord == kCoordCartesian;
  float x[kEleDim], y[kEleDim];
  std::copy_n(at.x.data(), kEleDim, x);
  std::copy_n(at.y.data(), kEleDim, y);
  in.coord_system = coord;
  if (se_ok && d.se_table.vel_sys[S] >= 0 && sigma != 0.0) {
    rec.moving = true;
    int type = 0;
    float u1 = 0.0f, u2 = 0.0f;
    {
      const CoordSystemScope in_element(coord);
      calc_velocity_xy(key, type, d.se_table.vel_sys[S], d.se_table.velo_1[S],
                       d.se_table.velo_2[S], u1, u2);
    }
    in.vx = u1;
    in.vy = u2;
    in.moving = true;
  }
  in.x = x;
  in.y = y;
  in.rule = ac_element_rule(e.type);
  in.field = field_shape_set(e.type);
  in.geo = geo_shape_set(e.type);
  c_ele_matrix(in, m);
  if (m.bad) {
    progress().mark_element(key, se_ok ? d.se_table.col[S] : 1);
    return kAcEleFailed;
  }
  rec.bar = in.cond_kind == model::kWdgBarCurrent;
  rec.cond_index = rec.bar && in.coupled ? element_conductor(e.se) : 0;
  return 0;
}

// The element's arrays onto the work file (pass 1) and back from it (later passes).
void save_arrays(const AcEleRecord& rec, const AcEleArrays& m) {
  c_save_elemat_n(m.n, m.k, m.mw, m.f, m.g);
  if (rec.moving) c_save_elemat_ve(m.n, m.v);
  if (rec.bar) c_save_elemat_ic(m.n, m.a, m.b, m.c, {m.d1, m.d2});
}

void rest_arrays(const AcEleRecord& rec, AcEleArrays& m) {
  c_rest_elemat_n(m.n, m.k, m.mw, m.f, m.g);
  if (rec.moving) c_rest_elemat_ve(m.n, m.v);
  if (rec.bar) {
    std::array<double, 2> d{};
    c_rest_elemat_ic(m.n, m.a, m.b, m.c, d);
    m.d1 = d[0];
    m.d2 = d[1];
  }
}

}  // namespace

double AcSystem::row_freq() const { return real_system ? 0.0 : control().field_freq; }

void AcSystem::clear_rhs() {
  const auto n = static_cast<std::size_t>(total());
  rhs_re.assign(n, 0.0f);
  rhs_im.assign(n, 0.0f);
  resid.assign(n, {0.0, 0.0});
  if (x.size() != n) x.assign(n, {0.0, 0.0});
  cond_fixed.assign(static_cast<std::size_t>(n_cond), {0.0, 0.0});
}

void AcSystem::add_rhs(int row, std::complex<double> v) {
  const auto R = static_cast<std::size_t>(row - 1);
  if (residual()) {
    resid[R] += v;
  } else {
    rhs_re[R] += static_cast<float>(v.real());
    rhs_im[R] += static_cast<float>(v.imag());
  }
}

namespace {

// An entry whose matrix value (into the system) and residual value (times the present
// solution off the right-hand side) differ: the tangent term belongs to the matrix only.
void add_entry(AcSystem& s, int row, int col, std::complex<double> matrix, std::complex<double> res) {
  if (s.assembly != AcAssembly::kResidual) {
    if (!s.real_system) {
      add_ele_sys_com(row, col, matrix.real(), matrix.imag(), state().calc.sparse->sys_store_com, nelo(),
                      s.store_flag);
    } else if (get_solver_flag() == 1) {
      sparse_lu_vel_add(row, col, matrix.real());
    } else {
      add_ele_sys_vel(row, col, matrix.real(), state().calc.sparse->sys_store_vel, nelo(), s.store_flag);
    }
  }
  if (s.residual()) s.resid[static_cast<std::size_t>(row - 1)] -= res * s.x[static_cast<std::size_t>(col - 1)];
}

}  // namespace

void c_add_sys_entry(AcSystem& s, int row, int col, double re, double im) {
  add_entry(s, row, col, {re, im}, {re, im});
}

int c_number_eqs(AcSystem& s) {
  int ele_count = 0, nn = 0;
  if (const int numbered = set_bc_nodes(ele_count, nn); numbered != 0)
    return numbered == kTurnedElement ? kAcEleFailed : kAcStoreFull;
  s.n_node = nn;
  s.elements = state().calc.element_state->solve_ele_list.keys;
  if (ele_count > kAcMaxElements || nn > kAcMaxUnknowns) return kAcStoreFull;
  return 0;
}

int get_cond_windings(AcSystem& s) {
  model::ModelDb& d = model::db();
  s.conductors.clear();
  std::vector<std::int32_t> ses;
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (!d.sr_table.in_use(sr)) continue;
    const auto R = static_cast<std::size_t>(sr);
    d.sr_table.word[R] = 0;
    if (d.sr_table.type[R] != model::kWdgBarCurrent) continue;
    int k = sr;
    model::get_sr_se(model::kByKey, k, ses);
    bool conducting = true;
    for (const std::int32_t se : ses) {
      const int a = std::abs(se);
      if (d.se_table.in_use(a) && d.se_table.conduc[static_cast<std::size_t>(a)] < kMinConductivity) {
        conducting = false;
      }
    }
    if (!conducting) continue;
    if (static_cast<int>(s.conductors.size()) >= kAcMaxConductors) return kAcStoreFull;
    const int wb = std::abs(d.sr_table.wbkey[R]);
    const int mode = d.wb_table.in_use(wb) ? d.wb_table.word[static_cast<std::size_t>(wb)] : 0;
    s.conductors.push_back({sr, wb, mode});
    d.sr_table.word[R] = static_cast<std::int16_t>(s.conductors.size());
  }
  s.n_cond = static_cast<int>(s.conductors.size());
  return 0;
}

void c_set_wdg_sources(AcSystem& s) { s.n_wdg = setup_wdg_coupling(); }

namespace {

// The tangent term of a saturated element (`c_combine_elemat`): with p = K A_re, q = K A_im of
// the latest potentials and F = 2 / area, T = F dnu (nu0 (p p' + q q') + j (p q' + q p')). It
// goes into the matrix of a correction pass only: the right-hand side is the residual of the
// element matrix without it. Returns false when the element has none.
bool tangent_term(int key, const EleData& e, const AcEleArrays& m,
                  std::complex<double> (&T)[kEleDim][kEleDim]) {
  const double dnu = ele_dnu_db2(key);
  if (dnu <= 0.0) return false;
  const double area = model::calc_ele_area(e.type, key);
  if (area <= 0.0) return false;
  const int n = m.n;
  double p[kEleDim] = {}, q[kEleDim] = {};
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      p[i] += m.k[ele_idx(i, k)] * e.nodes.vp[static_cast<std::size_t>(k)];
      q[i] += m.k[ele_idx(i, k)] * e.nodes.vp_im[static_cast<std::size_t>(k)];
    }
  }
  const double f = 2.0 / area * dnu;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      T[i][k] = {kNu0D * (p[i] * p[k] + q[i] * q[k]) * f, (p[i] * q[k] + q[i] * p[k]) * f};
    }
  }
  return true;
}

// The coefficient of node i in a conductor row: the row is the conductor current over j omega,
// at zero frequency (moving conductors only) the current itself, I = -sigma ∫ v . grad A + d u.
std::complex<double> cond_row_coef(const AcEleArrays& m, int i, double w) {
  return w != 0.0 ? std::complex<double>(m.c[i] / w, -m.b[i] / w) : std::complex<double>(m.b[i], 0.0);
}

}  // namespace

int c_ele_sys_first(int pass, AcSystem& s) {
  const double w = s.row_freq();
  s.eddy = control().field_freq > 0.0f;
  if (pass == 1) s.records.assign(s.elements.size(), AcEleRecord{});
  rewind_elemat(pass == 1);
  for (std::size_t p = 0; p < s.elements.size(); ++p) {
    const int key = s.elements[p];
    EleData e;
    if (!gather_element(key, e)) continue;
    AcEleRecord& rec = s.records[p];
    if (pass == 1 && e.type == 5) {
      write_mess_row(" Element type 5 not implemented");
      return kAcEleFailed;
    }
    if (e.type < 1 || e.type > 4) continue;
    AcEleArrays m;
    if (pass == 1) {
      const int st = integrate_element(key, e, rec, m, s);
      if (st != 0) return st;
      if (rec.moving) s.moving = true;
      save_arrays(rec, m);
    } else {
      rest_arrays(rec, m);
    }
    const int n = m.n;
    const double u = kNu0D * std::clamp(std::fabs(e.nu1), kNuMin, kNuMax) / e.len;
    // The complex element matrix and source (magnets: the source per unit reluctivity).
    std::complex<double> E[kEleDim][kEleDim], b[kEleDim];
    // A magnet takes no motion term, also in a moving superelement: its magnetisation is the
    // source of its field, not a conductor's current that the motion induces.
    const bool motion_term = !rec.magnet;
    for (int i = 0; i < n; ++i) {
      b[i] = rec.magnet ? std::complex<double>(u * m.f[i], 0.0) : std::complex<double>(m.f[i], m.g[i]);
      for (int j = 0; j < n; ++j) {
        const double v = motion_term ? m.v[static_cast<std::size_t>(ele_idx(i, j))] : 0.0;
        E[i][j] = {u * m.k[ele_idx(i, j)] + v, m.mw[ele_idx(i, j)]};
      }
    }
    std::complex<double> T[kEleDim][kEleDim] = {};
    const bool tangent = s.assembly == AcAssembly::kSystemAndResidual && !rec.magnet && tangent_term(key, e, m, T);
    NodeRole role[kEleDim];
    for (int i = 0; i < n; ++i) role[i] = node_role(e.nodes, i);
    const int q = rec.cond_index > 0 ? s.n_node + rec.cond_index : 0;
    // Given potentials go to the right-hand sides of the other rows (conductor row included).
    for (int k = 0; k < n; ++k) {
      if (model::bcond_class(e.nodes.bc[static_cast<std::size_t>(k)]) != model::kBcValue) continue;
      const std::complex<double> ak(e.nodes.vp[static_cast<std::size_t>(k)],
                                    e.nodes.vp_im[static_cast<std::size_t>(k)]);
      for (int i = 0; i < n; ++i) {
        if (i != k) b[i] -= E[i][k] * ak;
      }
      if (q > 0) s.cond_fixed[static_cast<std::size_t>(rec.cond_index - 1)] += cond_row_coef(m, k, w) * ak;
    }
    for (int i = 0; i < n; ++i) {
      const NodeRole ri = role[i];
      if (ri.eq == 0) continue;
      s.add_rhs(ri.eq, ri.sign * b[i]);
      for (int j = 0; j < n; ++j) {
        const NodeRole rj = role[j];
        if (rj.eq == 0) continue;
        const double sign = i == j ? 1.0 : ri.sign * rj.sign;
        const std::complex<double> v = E[i][j] * sign;
        const std::complex<double> vm = tangent ? v + T[i][j] * sign : v;
        if (std::fabs(vm.real()) > kEntryLimit || std::fabs(vm.imag()) > kEntryLimit) {
          add_entry(s, ri.eq, rj.eq, vm, v);
        }
      }
      if (q > 0) {
        const std::complex<double> g = ri.sign * cond_row_coef(m, i, w);
        c_add_sys_entry(s, q, ri.eq, g.real(), g.imag());
        c_add_sys_entry(s, ri.eq, q, ri.sign * m.a[i], 0.0);
      }
    }
    if (q > 0) c_add_sys_entry(s, q, q, w != 0.0 ? 0.0 : m.d1, w != 0.0 ? -m.d1 / w : 0.0);
  }
  return 0;
}

void c_wdg_coupling(AcSystem& s) {
  const StaticFieldState& sf = static_field();
  const model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  const double w = s.row_freq();
  const double scale = control().coord_system == kCoordRz ? 1.0 / kTwoPiD : 1.0;
  std::size_t begin = 0;
  int k = 0;
  for (const CoupledWinding& cw : sf.windings) {
    const std::size_t end = static_cast<std::size_t>(cw.end);
    const int r = s.n_node + s.n_cond + (++k);
    std::complex<double> fixed(0.0, 0.0);
    for (std::size_t e = begin; e < end; ++e) {
      const int node = sf.coupling[e].node;
      const double cf = sf.coupling[e].coef;
      const auto N = static_cast<std::size_t>(node);
      const int eq = nt.sv_pntr[N];
      switch (model::bcond_class(nt.bc[N])) {
        case 0:
          if (eq > 0) {
            c_add_sys_entry(s, eq, r, -cf, 0.0);
            c_add_sys_entry(s, r, eq, -cf, 0.0);
          }
          break;
        case 3:
          if (eq > 0) {
            c_add_sys_entry(s, eq, r, cf, 0.0);
            c_add_sys_entry(s, r, eq, cf, 0.0);
          }
          break;
        case 4:
          if (eq > 0) {
            c_add_sys_entry(s, eq, r, -cf, 0.0);
            c_add_sys_entry(s, r, eq, -cf, 0.0);
          }
          break;
        case 2: fixed += cf * std::complex<double>(nt.vp_re[N], nt.vp_im[N]); break;
        default: break;
      }
    }
    const auto W = static_cast<std::size_t>(cw.key);
    const std::complex<double> src(d.wb_table.volt_re[W], d.wb_table.volt_im[W]);
    const double res = d.wb_table.extra_1[W], ind = d.wb_table.extra_2[W];
    const std::complex<double> j(0.0, 1.0);
    // Row: -Psi + j Z I / omega = rhs with Z = R + j omega L; a voltage-fed winding has the
    // right-hand side j U / omega, a flux-fed one -Psi0.
    const std::complex<double> z(res, w * ind);
    const std::complex<double> diag = w > 0.0 ? j * z / w : std::complex<double>(-ind, 0.0);
    // At zero frequency (the motion solution) every winding row has the flux form.
    std::complex<double> rhs = cw.kind == model::kWdgWiresVoltage && w > 0.0 ? j * src / w : -src;
    rhs = rhs * scale + fixed;
    c_add_sys_entry(s, r, r, diag.real() * scale, diag.imag() * scale);
    s.add_rhs(r, rhs);
    begin = end;
  }
}

void c_wdg_current_rhs(AcSystem& s) {
  const AcAssembly saved = s.assembly;
  s.assembly = AcAssembly::kResidual;
  c_wdg_coupling(s);
  s.assembly = saved;
}

int c_postiter_rhs(AcSystem& s) {
  s.assembly = AcAssembly::kResidual;
  s.clear_rhs();
  c_wdg_current_rhs(s);
  return c_ele_sys_first(2, s);
}

double c_vp_norm(AcSystem& s) {
  if (s.residual()) {
    for (int k = 0; k < s.total(); ++k) {
      const auto K = static_cast<std::size_t>(k);
      s.rhs_re[K] = static_cast<float>(s.resid[K].real());
      s.rhs_im[K] = static_cast<float>(s.resid[K].imag());
    }
  }
  double norm = 0.0;
  for (int k = 0; k < s.total(); ++k) {
    const auto K = static_cast<std::size_t>(k);
    norm += static_cast<double>(s.rhs_re[K]) * s.rhs_re[K] + static_cast<double>(s.rhs_im[K]) * s.rhs_im[K];
  }
  const model::ModelDb& d = model::db();
  const double w = s.row_freq();
  for (int i = 0; i < s.n_cond; ++i) {
    const auto R = static_cast<std::size_t>(s.conductors[static_cast<std::size_t>(i)].sr);
    const double dir = d.sr_table.curdir[R];
    const std::complex<double> cur(dir * d.sr_table.cur_re[R], dir * d.sr_table.cur_im[R]);
    const auto Q = static_cast<std::size_t>(s.n_node + i);
    std::complex<double> v = w != 0.0 ? cur / std::complex<double>(0.0, w) : cur;
    v -= s.cond_fixed[static_cast<std::size_t>(i)];
    if (s.residual()) v += s.resid[Q];  // the conductor accumulator: the row times the solution
    s.rhs_re[Q] = static_cast<float>(v.real());
    s.rhs_im[Q] = static_cast<float>(v.imag());
    norm += std::norm(cur);
  }
  return norm;
}

namespace {

// The solved unknown `k` (from 0) into the present solution; returns its new value.
std::complex<double> take_unknown(AcSystem& s, int k, int mode) {
  const auto K = static_cast<std::size_t>(k);
  const std::complex<double> v(s.rhs_re[K], s.rhs_im[K]);
  s.x[K] = mode == 1 ? s.x[K] + v : v;
  return s.x[K];
}

}  // namespace

float c_store_solution(AcSystem& s, int mode) {
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;
  const StaticFieldState& sf = static_field();
  double diff = 0.0, sum = 0.0;
  for (int k = 0; k < s.n_node; ++k) {
    const auto N = static_cast<std::size_t>(sf.eq_node[static_cast<std::size_t>(k)]);
    const auto K = static_cast<std::size_t>(k);
    const std::complex<double> a = take_unknown(s, k, mode);
    diff += std::fabs(s.rhs_re[K]) + std::fabs(s.rhs_im[K]);
    sum += std::fabs(a.real()) + std::fabs(a.imag());
    nt.vp_re[N] = static_cast<float>(a.real());
    nt.vp_im[N] = static_cast<float>(a.imag());
  }
  for (const PeriodicPair& p : sf.pairs) {
    if (p.eq == 0) continue;
    const auto N = static_cast<std::size_t>(p.node);
    const auto E = static_cast<std::size_t>(std::abs(p.eq) - 1);
    const double sign = p.eq < 0 ? -1.0 : 1.0;
    nt.vp_re[N] = static_cast<float>(sign * s.x[E].real());
    nt.vp_im[N] = static_cast<float>(sign * s.x[E].imag());
  }
  // A massive conductor keeps its unknown u of E = u (plane) or of E = u / r (r-z, a ring):
  // the ring's voltage 2 pi u, which the evaluations read as in a time step.
  const double ring = control().coord_system == kCoordRz ? kTwoPiD : 1.0;
  for (int i = 0; i < s.n_cond; ++i) {
    const auto R = static_cast<std::size_t>(s.conductors[static_cast<std::size_t>(i)].sr);
    const std::complex<double> u = ring * take_unknown(s, s.n_node + i, mode);
    d.sr_table.volt_re[R] = static_cast<float>(u.real());
    d.sr_table.volt_im[R] = static_cast<float>(u.imag());
  }
  if (mode != 1) return 1e-20f;
  return sum > 0.0 ? static_cast<float>(diff / sum) : 1e-20f;
}

float c_update_wdg_currents(AcSystem& s, int mode) {
  model::ModelDb& d = model::db();
  double change = 0.0, old = 0.0;
  int k = s.n_node + s.n_cond;
  for (const CoupledWinding& cw : static_field().windings) {
    const auto W = static_cast<std::size_t>(cw.key);
    const std::complex<double> before(d.wb_table.cur_re[W], d.wb_table.cur_im[W]);
    const std::complex<double> i = take_unknown(s, k++, mode);
    change += std::fabs(i.real() - before.real()) + std::fabs(i.imag() - before.imag());
    old += std::fabs(before.real()) + std::fabs(before.imag());
    d.wb_table.cur_re[W] = static_cast<float>(i.real());
    d.wb_table.cur_im[W] = static_cast<float>(i.imag());
  }
  return old > 0.0 ? static_cast<float>(change / old) : static_cast<float>(change);
}

}  // namespace quelm::calc
