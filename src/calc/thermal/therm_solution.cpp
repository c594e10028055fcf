/*
 * Solves steady and transient heat conduction on the model's mesh and leaves the temperatures in
 * VP_IM of the node table. Both entry points go through build_steady, which numbers the unknowns,
 * lists the usable elements, checks that one of them conducts and assembles K and F. The steady
 * run solves that system once; the transient run builds a second matrix B beside it and steps
 * through time. The numbering lives in nt.sv_pntr and in the shared therm_records(), so
 * number_therm_eqs has to run before assembly, start values or store_node_temperatures, with no
 * other numbering in between. Scope objects restore the solver choice on return and, after a
 * failure, the node temperatures.
 */
#include "calc/thermal/therm_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/mech_element.h"
#include "calc/fe/scalar_integrators.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sym_factor.h"
#include "calc/thermal/temperature_file.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/induced_voltages.h"

namespace quelm::calc {

namespace {

// Signed areas from -1e-18 to 1e-18 count as no element at all: number_therm_eqs skips them
// without refusing the model. Only a conducting element below -1e-18 is an error.
constexpr float kMinThermArea = 1e-18f;
constexpr const char* kDistortedText = "distorted (a non-positive Jacobian determinant)";
constexpr int kThermMaxNodes = 9;
constexpr int kConductionColour = 4;
constexpr int kCapacityColour = 2;
constexpr int kFailedColour = 1;
constexpr double kReferenceCelsius = 20.0;

// Keeps the program's solver choice at the own iterative solver for one solution.
class IterativeSolverScope {
 public:
  IterativeSolverScope() : saved_(get_solver_flag()) { set_solver_flag(0); }
  ~IterativeSolverScope() { set_solver_flag(saved_); }
  IterativeSolverScope(const IterativeSolverScope&) = delete;
  IterativeSolverScope& operator=(const IterativeSolverScope&) = delete;

 private:
  int saved_;
};

// True for a superelement that exists and has a conductivity above 0. The range and in-use tests
// come first because they guard the index into th_conduct. Callers pass the absolute value of
// sekey, which may be negative.
bool se_conducts(int se) {
  const model::SeTable& st = model::db().se_table;
  return se > 0 && st.in_range(se) && st.in_use(se) &&
         st.th_conduct[static_cast<std::size_t>(se)] > 0.0f;
}

// One conducting element at the node is enough, so a node on the border between iron and a
// non-conducting region still gets a temperature. The vector is scratch space that the caller
// reuses from node to node.
bool node_is_thermal(int node, std::vector<std::int32_t>& elements) {
  const model::EleTable& et = model::db().ele_table;
  int k = node;
  model::read_nd_ele(model::kByKey, k, model::kMaxElements, elements);
  for (std::int32_t e : elements)
    if (et.in_use(e) && se_conducts(std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)]))))
      return true;
  return false;
}

// One listed element with its nodes and its superelement's thermal values.
struct ThermEle {
  int key = 0, type = 0, se = 0, n = 0;
  float x[kThermMaxNodes] = {}, y[kThermMaxNodes] = {};
  EleNode node[kEleDim] = {};
  int keys[kThermMaxNodes] = {};
  double lambda = 0.0, fill = 0.0, rho = 0.0, cap = 0.0, loss = 0.0;
};

// Fills e from the element, superelement and node tables. Returns false for an unused key or an
// element without nodes, and the assembly loops then skip it. It copies VP_IM and sv_pntr as they
// are now, so the numbering must already be done.
bool gather_therm_ele(int key, const char* routine, ThermEle& e) {
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  if (!et.in_use(key)) {
    std::printf(" F-ERROR  record not found: %s\n", routine);
    return false;
  }
  const auto uk = static_cast<std::size_t>(key);
  e.key = key;
  e.type = et.type[uk];
  e.se = std::abs(static_cast<int>(et.sekey[uk]));
  e.loss = et.loss_density[uk];
  const model::SeTable& st = d.se_table;
  // A missing superelement leaves lambda, fill, rho and cap at 0, so the element's scaled
  // conduction and capacity entries are 0 rather than stale values.
  if (st.in_range(e.se) && st.in_use(e.se)) {
    const auto us = static_cast<std::size_t>(e.se);
    e.lambda = st.th_conduct[us];
    e.fill = st.fill_factor[us];
    e.rho = st.spec_weight[us];
    e.cap = st.th_capacity[us];
  }
  model::EleNodes nodes{};
  int k = key;
  e.n = std::min(model::read_ele_nd(model::kByKey, k, nodes), kThermMaxNodes);
  const model::NodTable& nt = d.nod_table;
  for (int i = 0; i < e.n; ++i) {
    const int nd = nodes[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(nd);
    e.keys[i] = nd;
    e.x[i] = nt.x[u];
    e.y[i] = nt.y[u];
    EleNode& l = e.node[i];
    l.vp = nt.vp_im[u];
    l.constr = nt.bc[u];
    l.eq = nt.sv_pntr[u];
    // per_nd may be negative, so its size is the partner's node key. partner_eq is set only for a
    // partner inside the table.
    l.partner = std::abs(nt.per_nd[u]);
    if (l.partner != 0 && nt.in_range(l.partner))
      l.partner_eq = nt.sv_pntr[static_cast<std::size_t>(l.partner)];
  }
  return e.n > 0;
}

// Type 0 means that the type is not part of the message. Key 12 with type 6 gives "Element 12 has
// type 6: no thermal formulation".
std::string element_text(const char* what, int key, int type = 0) {
  char text[96];
  if (type != 0)
    std::snprintf(text, sizeof text, "Element %d has type %d: %s", key, type, what);
  else
    std::snprintf(text, sizeof text, "Element %d: %s", key, what);
  return text;
}

void show_element(int key, int colour) {
  model::draw_ele_fill(model::kByKey, key, colour, 0);
}

// The conduction kernel of one element: in x-y, or in (r, phi) unless the element lies at or
// near the origin (smallest radius below twice its extent), which is integrated in x-y. The
// status of the element kernel (kEleNoMatrix, kEleDistorted).
Status conduction_matrix(const ThermEle& e, int coord, EleSystem& out) {
  float u[kThermMaxNodes], v[kThermMaxNodes];
  int system = kCoordCartesian;
  std::copy_n(e.x, e.n, u);
  std::copy_n(e.y, e.n, v);
  if (coord == kCoordPolar) {
    float r[kThermMaxNodes], phi[kThermMaxNodes];
    float rmin = 1e20f, extent = 1e-20f;
    for (int i = 0; i < e.n; ++i) {
      model::cart_to_pol(e.x[i], e.y[i], r[i], phi[i]);
      rmin = std::min(rmin, r[i]);
    }
    for (int i = 0; i < e.n; ++i) {
      extent = std::max(extent, std::fabs(r[i] - r[0]));
      extent = std::max(extent, r[i] * std::fabs(phi[i] - phi[0]));
    }
    // Keeps the 1/r^2 term of the polar form away from small radii. With radii 1.0 and 1.2 and an
    // angle of 0.1 the extent is max(0.2, 0.12) = 0.2, and 1.0 is not below 0.4, so (r, phi) is
    // used; radii 0.1 and 0.3 give 0.1 < 0.4 and x-y.
    if (!(rmin < 2.0f * extent)) {
      model::unwrap_angles(std::span<float>(phi, static_cast<std::size_t>(e.n)));
      std::copy_n(r, e.n, u);
      std::copy_n(phi, e.n, v);
      system = kCoordPolar;
    }
  }
  const float area = 1.0f;  // only tells that the element has one: the list holds areas > 0
  Status element = ele_matrix_linear(e.type, e.n, u, v, area, 0.0f, 0.0f,
                                     static_cast<float>(e.loss), false, system, out);
  if (element.ok()) mirror_lower(out);
  return element;
}

}  // namespace

// Works in three passes: free nodes get equations, periodic nodes borrow their partner's, then the
// elements are listed. It writes sv_pntr and VP_IM in the model itself, which is why the solutions
// hold a TemperatureGuard around it.
int number_therm_eqs(ThermRecords& r, std::string& message) {
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;
  const model::EleTable& et = d.ele_table;
  // Equations count from 1, so entry 0 is a filler and eq_node[i] is the node of equation i.
  r.eq_node.assign(1, 0);
  r.neq = 0;
  r.pairs.clear();
  r.ele_keys.clear();
  r.ele_areas.clear();
  std::vector<std::int32_t> elements;
  std::vector<char> thermal(static_cast<std::size_t>(nt.hwm) + 1, 0);
  for (int node = 1; node <= nt.hwm; ++node) {
    if (!nt.in_use(node)) continue;
    const auto u = static_cast<std::size_t>(node);
    const int code = nt.bc[u];
    thermal[u] = node_is_thermal(node, elements) ? 1 : 0;
    // No conducting element touches this node: it takes no equation and a free one reads 0. Giving
    // it an equation would put an empty row into the conduction matrix.
    if (thermal[u] == 0) {
      nt.sv_pntr[u] = 0;
      if (code == 0) nt.vp_im[u] = 0.0f;
      continue;
    }
    // Code 0 and other codes of class 0 are both unknowns, but only code 0 has its VP_IM cleared.
    // Nodes with a given temperature must keep theirs, since gather_therm_ele reads it from there.
    if (code == 0 || model::bcond_class(code) == 0) {
      if (code == 0) nt.vp_im[u] = 0.0f;
      if (r.neq >= kMaxEquations) {
        message = "Number of equations exceeds the limit of 80000";
        return kThermFailed;
      }
      // With nodes 1, 2 and 4 free and node 3 given, the equations are 1, 2 and 3 and eq_node is
      // {0, 1, 2, 4}.
      nt.sv_pntr[u] = ++r.neq;
      r.eq_node.push_back(node);
    } else {
      nt.sv_pntr[u] = 0;
    }
  }
  // A pass of its own, because a partner may have a higher key than the node and would have no
  // equation yet during the first pass.
  for (int node = 1; node <= nt.hwm; ++node) {
    const auto u = static_cast<std::size_t>(node);
    if (!nt.in_use(node) || thermal[u] == 0) continue;
    const int code = model::bcond_class(nt.bc[u]);
    const int partner = std::abs(nt.per_nd[u]);
    if ((code != kConstrAntiPeriodic && code != kConstrPeriodic) || partner == 0 ||
        !nt.in_range(partner))
      continue;
    // Each pair counts as two cells; the test is made before the push, so the list never grows
    // past the limit.
    if (2 * static_cast<int>(r.pairs.size()) + 2 > kThermPairCells) {
      message = "Too many periodic node pairs (35000)";
      return kThermFailed;
    }
    const int peq = nt.sv_pntr[static_cast<std::size_t>(partner)];
    nt.sv_pntr[u] = peq;
    // The sign carries the kind of pair to store_node_temperatures: with partner equation 12, an
    // anti-periodic node records -12 and a periodic one 12. sv_pntr takes the unsigned number in
    // both cases.
    r.pairs.push_back({node, code == kConstrAntiPeriodic ? -peq : peq, partner});
  }
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const auto u = static_cast<std::size_t>(e);
    if (et.sekey[u] == 0) continue;
    const float area = model::calc_ele_area(et.type[u], e);
    // An element of a conducting region turned inside out (clockwise corners) left out of the
    // list would leave a hole in the temperature field: the model is refused.
    if (area < -kMinThermArea && se_conducts(std::abs(static_cast<int>(et.sekey[u])))) {
      show_element(e, kFailedColour);
      message = element_text(kDistortedText, e);
      return kThermFailed;
    }
    // Elements without area are left out of both matrices and of the loads, and so are clockwise
    // elements of non-conducting regions. Written as a negated test, it also drops an area that is
    // not a number.
    if (!(area > kMinThermArea)) continue;
    // Keys and areas grow together; the assembly loops use one index for both.
    r.ele_keys.push_back(e);
    r.ele_areas.push_back(area);
  }
  return kThermOk;
}

int assemble_therm_sys(const ThermRecords& r, double factor, bool loads, SysStoreIt& store,
                       std::span<double> rhs, int& next_free, std::string& message) {
  // The scope puts the coordinate system back on every return, the early failures included. The
  // system it saved decides between the polar and the x-y kernel.
  CoordSystemScope coord_scope;
  const int coord = coord_scope.saved();
  std::vector<double> no_loads;
  // Without loads, the load terms go into a throw-away vector of the same size, so the caller's
  // rhs stays untouched.
  if (!loads) no_loads.assign(rhs.size(), 0.0);
  std::span<double> target = loads ? rhs : std::span<double>(no_loads);
  for (std::size_t l = 0; l < r.ele_keys.size(); ++l) {
    if (!(r.ele_areas[l] > 0.0f)) continue;
    ThermEle e;
    if (!gather_therm_ele(r.ele_keys[l], "ASSEMBLE_THERM_SYS", e)) continue;
    if (e.type < 1 || e.type > 4) {
      show_element(e.key, kFailedColour);
      message = element_text("no thermal formulation", e.key, e.type);
      return kThermFailed;
    }
    EleSystem s;
    const Status element = conduction_matrix(e, coord, s);
    // An element that yields no matrix is passed over, while a distorted one ends the assembly.
    if (element.code == kEleNoMatrix) continue;
    if (!element.ok()) {
      show_element(e.key, kFailedColour);
      message = element_text(kDistortedText, e.key);
      return kThermFailed;
    }
    // factor is applied to the matrix entries but not to the temperatures moved to the loads. The
    // two callers here fit that: the steady system uses factor 1 with loads, the step matrix
    // factor 0.5 without them.
    const double scale = e.lambda * e.fill;
    bool active[kEleDim];
    std::fill_n(active, kEleDim, true);
    apply_fixed_potentials(s, {e.node, kEleDim}, scale, active);
    // Checked after the given temperatures are taken out, so only nodes that are still unknown
    // count, and before scaling, so a non-conducting element with lambda 0 is not mistaken for a
    // degenerate one.
    if (zero_active_diagonal(s, active)) {
      show_element(e.key, kFailedColour);
      message = element_text("degenerate (zero diagonal in the conduction matrix)", e.key);
      return kThermFailed;
    }
    show_element(e.key, kConductionColour);
    int eq[kEleDim];
    apply_periodic(s, {e.node, kEleDim}, active, eq);
    // A non-zero flag is the store's own and is returned as it is, not turned into kThermFailed.
    const int flag = assemble_element(s, active, eq, factor * scale, target, store, next_free);
    if (flag != 0) {
      message = "Sparse store full (400000 entries) in the thermal assembly";
      return flag;
    }
  }
  grf::g_flush();
  return kThermOk;
}

// Adds to what the store already holds; the transient calls it after assemble_therm_sys has put
// K/2 there. It can fail after entries have been added, and the store is then of no further use.
int ele_sys_cap_therm(const ThermRecords& r, double dt, SysStoreIt& store, int& next_free,
                      std::string& message) {
  CoordSystemScope coord_scope(kCoordCartesian);
  model::redraw_pictures();
  const model::NodTable& nt = model::db().nod_table;
  // The capacity each unknown temperature gets: one without any is held by the conduction
  // alone, and the trapezoidal rule makes it swing from step to step about its steady value.
  std::vector<double> held(static_cast<std::size_t>(r.neq) + 1, 0.0);
  for (std::size_t l = 0; l < r.ele_keys.size(); ++l) {
    if (!(r.ele_areas[l] > 0.0f)) continue;
    ThermEle e;
    if (!gather_therm_ele(r.ele_keys[l], "ELE_SYS_MAT", e)) continue;
    GaussRule rule;
    ShapeSet field{}, geo{};
    if (!mech_type_rule(e.type, rule, field, geo)) {
      show_element(e.key, kFailedColour);
      message = element_text("no thermal formulation", e.key, e.type);
      return kThermFailed;
    }
    ScalarMatrixD m{};
    if (ele_scalar_mass_integ_dbl(e.n, e.x, e.y, static_cast<float>(e.rho * e.cap), rule, field,
                                  geo, m) != 0) {
      show_element(e.key, kFailedColour);
      message = element_text("geometry fails in the heat-capacity integration", e.key);
      return kThermFailed;
    }
    show_element(e.key, kCapacityColour);
    int eq[kThermMaxNodes];
    // Given and zero temperatures get equation 0 and drop out: they do not change in time, so
    // their capacity terms cancel between the old and the new step. A periodic node adds to its
    // partner's equation through sv_pntr.
    for (int i = 0; i < e.n; ++i) {
      const int code = model::bcond_class(e.node[i].constr);
      eq[i] = code == kConstrZero || code == kConstrGiven
                  ? 0
                  : std::abs(nt.sv_pntr[static_cast<std::size_t>(e.keys[i])]);
    }
    // Fill factor and time step come in here, as the integral holds only density times heat
    // capacity: a fill of 0.9 and a step of 0.1 s give the factor 9.
    const double f = e.fill / dt;
    int flag = 0;
    for (int i = 0; i < e.n; ++i) {
      if (eq[i] == 0) continue;
      if (eq[i] <= r.neq) held[static_cast<std::size_t>(eq[i])] += f * m[static_cast<std::size_t>(scalar_idx(i, i))];
      for (int j = 0; j < e.n; ++j) {
        // Only entries with column not below row are stored. For equations 3 and 5 the entry (3,
        // 5) goes in and (5, 3) is skipped; two nodes sharing an equation both reach its diagonal.
        if (eq[j] == 0 || eq[j] < eq[i]) continue;
        add_sys_entry(eq[i], eq[j], f * m[static_cast<std::size_t>(scalar_idx(i, j))], store,
                      next_free, flag);
        if (flag != 0) {
          message = "Sparse store full (400000 entries) in the thermal assembly";
          return flag;
        }
      }
    }
  }
  grf::g_flush();
  for (int i = 1; i <= r.neq; ++i) {
    // Each equation needs a positive diagonal capacity from at least one element. The first one
    // without it ends the run, named by its node and position.
    if (held[static_cast<std::size_t>(i)] > 0.0) continue;
    const int node = r.eq_node[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(node);
    message = "Node " + std::to_string(node) + " at (" + number_text(nt.x[u]) + ", " +
              number_text(nt.y[u]) + ") m has no heat capacity: density x heat capacity is 0"
              " in every region at it (def_mat_therm)";
    return kThermFailed;
  }
  return kThermOk;
}

// t counts from 0 and equations from 1, so equation i is t[i - 1]. Nodes with a given temperature
// are not written.
void store_node_temperatures(std::span<const double> t, const ThermRecords& r) {
  model::NodTable& nt = model::db().nod_table;
  for (int i = 1; i <= r.neq && static_cast<std::size_t>(i) <= t.size(); ++i)
    nt.vp_im[static_cast<std::size_t>(r.eq_node[static_cast<std::size_t>(i)])] =
        static_cast<float>(t[static_cast<std::size_t>(i - 1)]);
  // With t = {10, 25}, a pair with signed equation -2 sets its node to -25 and one with 2 sets it
  // to 25.
  for (const ThermRecords::Pair& p : r.pairs) {
    const int e = std::abs(p.signed_eq);
    const double s = p.signed_eq < 0 ? -1.0 : 1.0;
    // A partner without an equation (a given temperature) lends its own value.
    const double v = e > 0 ? t[static_cast<std::size_t>(e - 1)]
                           : nt.vp_im[static_cast<std::size_t>(p.partner)];
    nt.vp_im[static_cast<std::size_t>(p.node)] =
        static_cast<float>(e > 0 ? s * v : v);
  }
}

namespace {

// Keeps the node temperatures of entry (the numbering clears those of the free nodes) and
// puts them back unless the solution got through. A solution that gets through leaves its
// temperatures in the second potential column, where a time-harmonic field keeps its imaginary
// part: what the column held of a field before is gone, and the magnetic field left is the real
// one of the first column, whatever problem type is set afterwards.
class TemperatureGuard {
 public:
  // Has to be constructed before number_therm_eqs runs, or the copy would already hold the cleared
  // values.
  TemperatureGuard()
      : kept_(model::db().nod_table.vp_im.begin(), model::db().nod_table.vp_im.end()) {}
  ~TemperatureGuard() {
    if (!done_) model::db().nod_table.vp_im.assign(kept_.begin(), kept_.end());
  }
  TemperatureGuard(const TemperatureGuard&) = delete;
  TemperatureGuard& operator=(const TemperatureGuard&) = delete;
  // To be called only after store_node_temperatures: from here on the destructor no longer puts
  // the old values back.
  void done() {
    done_ = true;
    model::leave_harmonic_field();
  }

 private:
  std::vector<float> kept_;
  bool done_ = false;
};

// Numbering, store and the steady system K T = F: the common start of both solutions.
struct SteadySystem {
  SysStoreIt store{kStaticSlots};
  std::vector<double> rhs;
  int next_free = 0;
};

// The order matters: numbering fixes neq, neq sizes rhs and the store, and init_sys_it sets
// next_free, from which the assembly continues. The right-hand side has at least one entry even
// when there is no equation.
int build_steady(ThermRecords& r, SteadySystem& s, std::string& message) {
  if (const int st = number_therm_eqs(r, message); st != 0) return st;
  // Without a conducting element there is no temperature field, and the losses would vanish.
  const model::EleTable& et = model::db().ele_table;
  if (std::none_of(r.ele_keys.begin(), r.ele_keys.end(), [&](std::int32_t e) {
        return se_conducts(std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)])));
      })) {
    message = kThermNoConductorText;
    return kThermFailed;
  }
  s.rhs.assign(static_cast<std::size_t>(std::max(r.neq, 1)), 0.0);
  init_sys_it(s.store, s.rhs, r.neq, s.next_free);
  model::redraw_pictures();
  return assemble_therm_sys(r, 1.0, true, s.store, s.rhs, s.next_free, message);
}

// Notes a stop only if the limit was reached and the residual is still too high: 500 of 500
// iterations at 3e-4 against 1e-6 is noted, 500 at 5e-7 is not. The result is kept either way.
void note_solver_limit(int iters, int maxit, float residual, float epsmin) {
  if (iters < maxit || !(residual > epsmin)) return;
  char text[128];
  std::snprintf(text, sizeof text,
                "Temperature solver stopped at %d iterations, residual %.3g above %.3g", iters,
                static_cast<double>(residual), static_cast<double>(epsmin));
  note_limit_stop(kStatusPassLimit, text);
}

// One solve of the store's system by the own solver; rhs becomes the solution. A breakdown of
// the solver (or a right-hand side beyond it), or a matrix without one positive diagonal entry,
// gives kThermFailed with the solver's status: its vector is no temperature field.
Status solve_own(SysStoreIt& store, std::vector<double>& rhs, int n, int maxit, float epsmin,
                 int& next_free, ThermReport& report) {
  int iters = 0;
  float relres = 0.0f, rnorm0 = 0.0f;
  // n is 0 when every conducting node has a given temperature; there is then nothing to solve and
  // the run counts as a success with one iteration and residual 0.
  const Status solved = n > 0 ? solve_sys_it(store, rhs, n, iters, maxit, relres, epsmin, rnorm0,
                                             next_free, n)
                              : Status{};
  report.iterations = std::max(iters, 1);
  report.residual = relres;
  // Only these statuses are failures. Any other one keeps the vector in rhs, and note_solver_limit
  // reports a residual that stayed too high.
  if (solved.code == kCgBreakdown || (n > 0 && solved.code == -n)) {
    char text[80];
    std::snprintf(text, sizeof text, "Temperature solver failed (status %d)", solved.code);
    return {kThermFailed, text};
  }
  note_solver_limit(iters, maxit, relres, epsmin);
  return {};
}

double norm2(std::span<const double> v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

}  // namespace

// Each early return leaves through the destructors, so a refused model or a failed solve gets its
// node temperatures back.
int lua_calc_therm_field(int maxit, float epsmin, ThermReport& report, std::string& message) {
  IterativeSolverScope solver_scope;
  TemperatureGuard temperatures;
  report = ThermReport{};
  ThermRecords& r = therm_records();
  SteadySystem s;
  if (const int st = build_steady(r, s, message); st != 0) return st;
  report.elements = static_cast<int>(r.ele_keys.size());
  if (const Status solved = solve_own(s.store, s.rhs, r.neq, maxit, epsmin, s.next_free, report);
      !solved.ok())
    return solved.to_words(message);
  store_node_temperatures(s.rhs, r);
  temperatures.done();
  return kThermOk;
}

int therm_step_count(double dt, double end_time) {
  if (!(dt > 0.0) || !(end_time > 0.0)) return 0;
  const double q = end_time / dt;
  // The slack stops rounding from losing a step: 0.3 / 0.1 is 2.9999999999999996 in double and
  // still gives 3, while 0.35 / 0.1 gives 3. The cap is applied before the cast because converting
  // a larger double to int is undefined.
  return static_cast<int>(std::min(std::floor(q + 1e-6 * std::max(1.0, q)),
                                   static_cast<double>(kThermMaxSteps)));
}

void copy_start_temps(std::span<const double> by_node, const ThermRecords& r,
                      std::span<double> t) {
  const model::NodTable& nt = model::db().nod_table;
  for (int i = 1; i <= r.neq; ++i) {
    const int k = r.eq_node[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(k);
    const int code = nt.bc[u];
    const int p = nt.per_nd[u];
    bool fixed = code == 1 || code == 2;
    if (p >= 1 && nt.in_range(p)) {
      const int pc = nt.bc[static_cast<std::size_t>(p)];
      fixed = fixed || pc == 1 || pc == 2;
    }
    // by_node is indexed by node key and t by equation: if equation 3 belongs to node 17, t[2]
    // takes by_node[17].
    t[static_cast<std::size_t>(i - 1)] = fixed ? 0.0 : by_node[u];
  }
}

void start_temp_from_se(const ThermRecords& r, std::span<double> t) {
  const model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  const model::EleTable& et = d.ele_table;
  const model::SeTable& st = d.se_table;
  std::vector<double> by_node(static_cast<std::size_t>(nt.hwm) + 1, 0.0);
  std::vector<std::int32_t> elements;
  for (int i = 1; i <= r.neq; ++i) {
    int node = r.eq_node[static_cast<std::size_t>(i)];
    model::read_nd_ele(model::kByKey, node, model::kMaxElements, elements);
    // Each element in use with a valid superelement counts once, whatever its area and whether it
    // conducts or not. Elements at 80 °C and 40 °C give (60 + 20) / 2 = 40 K above the reference;
    // a node without any starts at 0.
    double sum = 0.0;
    int count = 0;
    for (std::int32_t e : elements) {
      if (!et.in_use(e)) continue;
      const int se = std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)]));
      if (!st.in_range(se) || !st.in_use(se)) continue;
      sum += st.temperature[static_cast<std::size_t>(se)] - kReferenceCelsius;
      ++count;
    }
    by_node[static_cast<std::size_t>(node)] = count > 0 ? sum / count : 0.0;
  }
  copy_start_temps(by_node, r, t);
}

// Each step solves (C/dt + K/2) T_new = F + (C/dt - K/2) T_old. For one unknown with C/dt = 10, K
// = 2, F = 4 and T = 0 the first step gives 4 / 11 = 0.364 and the second (4 + 9 x 0.364) / 11 =
// 0.661, on the way to F / K = 2.
int lua_calc_therm_field_tstep(int start_mode, float dt, float end_time, int maxit,
                               float epsmin, ThermReport& report, std::string& message,
                               ThermStepSolver solver) {
  IterativeSolverScope solver_scope;
  report = ThermReport{};
  // Tested first because dt divides both the capacity and the end time; the negated form also
  // refuses a dt that is not a number.
  if (!(dt > 0.0f)) {
    message = "Time step must be greater than zero";
    return kThermFailed;
  }
  TemperatureGuard temperatures;
  ThermRecords& r = therm_records();
  // K and F.
  SteadySystem k;
  if (const int st = build_steady(r, k, message); st != 0) return st;
  report.elements = static_cast<int>(r.ele_keys.size());
  const int n = r.neq;
  // B = C/dt + K/2 in a store of its own; A T = B T - K T.
  SteadySystem b;
  b.rhs.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  init_sys_it(b.store, b.rhs, n, b.next_free);
  // K/2 goes in without loads, since F is already complete in k.rhs. Passing true here would
  // assemble the loads a second time for nothing.
  if (const int st = assemble_therm_sys(r, 0.5, false, b.store, b.rhs, b.next_free, message);
      st != 0)
    return st;
  if (const int st = ele_sys_cap_therm(r, dt, b.store, b.next_free, message); st != 0) return st;

  std::vector<double> t(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  if (start_mode == 1) {
    start_temp_from_se(r, t);
  } else if (start_mode == 2) {
    std::string refusal;
    if (read_temperatur_from_file(r, t, refusal) != 0) {
      message = std::string(kTempFileError) + ", " + refusal;
      return kThermStartValues;
    }
  }
  // The steps are counted in 32 bits: a run that would need more is refused.
  if (static_cast<double>(end_time) / dt > kThermMaxSteps) {
    message = "Too many time steps: end time / time step = " +
              number_text(static_cast<double>(end_time) / dt) + " (at most " +
              std::to_string(kThermMaxSteps) + ")";
    return kThermFailed;
  }
  // An end time of 0 or below gives 0 steps: the start values themselves are then stored in the
  // nodes and written to the file for time 0.
  const int steps = therm_step_count(dt, end_time);
  std::vector<double> bt(t.size()), kt(t.size()), rhs(t.size());
  SymFactor factor;
  bool factorised = false;
  if (solver == ThermStepSolver::Factorised && steps > 0 && n > 0) {
    // The matrix is the same in every step, so one factorisation serves them all. If it fails,
    // factorised stays false and each step uses the iterative solver.
    switch (factor.factor(b.store, n)) {
      case SymFactor::kOk: factorised = true; break;
      default: break;  // the own solver takes it
    }
  }
  // The own solver overwrites the matrix with its factors (and may add fill-in slots): every
  // step starts from the assembled B again.
  const SysStoreIt b_assembled = b.store;
  const int b_next_free = b.next_free;
  for (int step = 1; step <= steps && n > 0; ++step) {
    safe_point();
    // The restore has to precede the product with B below, which needs the assembled matrix. The
    // factorised path never restores it and so depends on factor leaving b.store as it was.
    if (!factorised) {
      b.store = b_assembled;
      b.next_free = b_next_free;
    }
    mtx_vec_mult(b.store, t, bt, n);
    mtx_vec_mult(k.store, t, kt, n);
    for (int i = 0; i < n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      // F + B T - K T, which equals F + (C/dt - K/2) T, so C/dt - K/2 needs no store of its own.
      rhs[u] = k.rhs[u] + bt[u] - kt[u];
    }
    if (factorised) {
      // Solved in a copy, because rhs is still needed for the residual.
      std::vector<double> x = rhs;
      factor.solve(x);
      // The direct solve has no iterations to report, so the last step measures |B x - rhs| /
      // |rhs| once; a zero right-hand side reports 0. On the iterative path the report is
      // overwritten in each step and ends up describing the last one.
      if (step == steps) {
        std::vector<double> res(x.size());
        mtx_vec_mult(b.store, x, res, n);
        for (std::size_t i = 0; i < res.size(); ++i) res[i] -= rhs[i];
        const double nr = norm2(rhs);
        report.iterations = 1;
        report.residual = nr > 0.0 ? static_cast<float>(norm2(res) / nr) : 0.0f;
      }
      t.swap(x);
    } else {
      // rhs goes in as the right-hand side and comes back as the new temperatures. A failure here
      // drops all steps done so far, and the guard puts the temperatures of entry back.
      if (const Status solved = solve_own(b.store, rhs, n, maxit, epsmin, b.next_free, report);
          !solved.ok())
        return solved.to_words(message);
      t = rhs;
    }
  }
  store_node_temperatures(t, r);
  temperatures.done();
  // The field is the one of the time reached, a whole number of steps.
  write_temperatur_to_file(static_cast<float>(steps * static_cast<double>(dt)));
  return kThermOk;
}

}  // namespace quelm::calc
