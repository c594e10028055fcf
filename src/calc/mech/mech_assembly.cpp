/*
 * Assembles and stores the plane mechanical problem of the model: two displacement equations per
 * node of the mechanical regions. number_equations_mech must run first, because it writes the
 * equation numbers into the node table and lists the usable elements in MechRecords, which the
 * other steps read. The stiffness and mass assemblies share one element loop that gathers an
 * element, turns its matrix into the nodes' local directions, clears fixed components and hands
 * the entries to the sparse store. ele_sys_force_mech builds the right-hand side with the same
 * rotation and the same fixed components, so that both sides of the system match. After the solve
 * the displacements go back to the node table, either in local directions or turned to x and y.
 */
#include "calc/mech/mech_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/fe/coord_scope.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/mech_model_data.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/ele_free_expansion.h"

namespace quelm::calc {

namespace {

constexpr int kFilledColour = 2;
constexpr int kFailedColour = 1;
// Elements at or below this area are refused during numbering, before any of their matrices is
// computed.
constexpr float kMinElementArea = 1e-18f;
constexpr double kNodeForceToMetre = 1000.0;  // N per mm of depth -> N per m

// Holds the solver choice at the linked store while an assembly writes it.
class StoreSolverScope {
 public:
  // The flag is set back when the scope ends, on early returns too; copying is disabled so that it
  // is restored once.
  StoreSolverScope() : saved_(get_solver_flag()) { set_solver_flag(0); }
  ~StoreSolverScope() { set_solver_flag(saved_); }
  StoreSolverScope(const StoreSolverScope&) = delete;
  StoreSolverScope& operator=(const StoreSolverScope&) = delete;

 private:
  int saved_;
};

// One listed element with what the assemblies need of its nodes and its superelement.
struct MechEle {
  int key = 0, type = 0, se = 0, n = 0;
  float x[kMechMaxNodes] = {}, y[kMechMaxNodes] = {};
  int node[kMechMaxNodes] = {};
  // 1-based equation numbers of a node's first and second local component; 0 means no equation,
  // and such rows and columns are left out.
  int eq1[kMechMaxNodes] = {}, eq2[kMechMaxNodes] = {};
  FixedComponents fixed[kMechMaxNodes] = {};
  double c[kMechMaxNodes] = {}, s[kMechMaxNodes] = {};
  // These defaults remain when the superelement is outside its table. 20 is the temperature at
  // which ele_sys_force_mech adds no thermal load.
  double e_modul = 0.0, poisson = 0.0, density = 0.0, expansion = 0.0, temperature = 20.0;
};

// Reads the element; false (with the console line naming the routine) when its record is
// not in use, or when it has no nodes.
bool gather_mech_ele(int key, const MechRecords& r, const char* routine, MechEle& e) {
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  if (!et.in_use(key)) {
    std::printf(" F-ERROR  record not found: %s\n", routine);
    return false;
  }
  e.key = key;
  e.type = et.type[static_cast<std::size_t>(key)];
  // The sign of the superelement key is dropped, because the tables are indexed by its magnitude.
  e.se = std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(key)]));
  model::EleNodes nodes{};
  int k = key;
  e.n = model::read_ele_nd(model::kByKey, k, nodes);
  if (e.n <= 0) return false;
  const model::SeTable& st = d.se_table;
  if (st.in_range(e.se)) {
    const auto u = static_cast<std::size_t>(e.se);
    e.e_modul = st.e_modul[u];
    e.poisson = st.poisson[u];
    e.density = st.spec_weight[u];
    e.expansion = st.expansion[u];
    e.temperature = st.temperature[u];
  }
  const model::NodTable& nt = d.nod_table;
  for (int i = 0; i < e.n; ++i) {
    const int nd = nodes[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(nd);
    e.node[i] = nd;
    e.x[i] = nt.x[u];
    e.y[i] = nt.y[u];
    e.eq1[i] = std::abs(nt.sv_pntr[u]);
    e.eq2[i] = std::abs(nt.eq_word2[u]);
    const int p = std::abs(nt.per_nd[u]);
    // A node with a periodic partner also looks at the partner's boundary code, since a joint code
    // there fixes a component here; 0 stands for no partner.
    const int pc = p > 0 && nt.in_use(p) ? nt.bc[static_cast<std::size_t>(p)] : 0;
    e.fixed[i] = mech_fixed_components(nt.bc[u], pc);
    // Nodes without a stored direction get cosine 1 and sine 0, so their local directions are x
    // and y.
    e.c[i] = u < r.dir_cos.size() ? r.dir_cos[u] : 1.0;
    e.s[i] = u < r.dir_sin.size() ? r.dir_sin[u] : 0.0;
  }
  return true;
}

double& at(MechMatrix& m, int row, int col) { return m[static_cast<std::size_t>(mech_idx(row, col))]; }

// K <- T^T K T with T block-diagonal, node block [[c, -s], [s, c]] (local -> x/y).
void to_local(const MechEle& e, MechMatrix& k) {
  const int nd = 2 * e.n;
  // K T: column pairs of node j.
  for (int j = 0; j < e.n; ++j) {
    const double c = e.c[j], s = e.s[j];
    for (int row = 0; row < nd; ++row) {
      // Both old values are read before either is overwritten, because each new entry needs the
      // two of them. With c = 0 and s = 1 the first local direction is +y and the second is -x.
      const double kx = at(k, row, 2 * j), ky = at(k, row, 2 * j + 1);
      at(k, row, 2 * j) = kx * c + ky * s;
      at(k, row, 2 * j + 1) = -kx * s + ky * c;
    }
  }
  // T^T (K T): row pairs of node i.
  for (int i = 0; i < e.n; ++i) {
    const double c = e.c[i], s = e.s[i];
    for (int col = 0; col < nd; ++col) {
      const double kx = at(k, 2 * i, col), ky = at(k, 2 * i + 1, col);
      at(k, 2 * i, col) = c * kx + s * ky;
      at(k, 2 * i + 1, col) = -s * kx + c * ky;
    }
  }
}

void clear_fixed(const MechEle& e, MechMatrix& k) {
  const int nd = 2 * e.n;
  for (int j = 0; j < e.n; ++j) {
    for (int comp = 0; comp < 2; ++comp) {
      if (!(comp == 0 ? e.fixed[j].first : e.fixed[j].second)) continue;
      const int dof = 2 * j + comp;
      // Row and column are zeroed first and the diagonal set to 1 after that, as the loop clears
      // the diagonal too. If three elements share the node, their ones add up to 3, and with a
      // load of 0 the displacement is still 0.
      for (int m = 0; m < nd; ++m) at(k, dof, m) = at(k, m, dof) = 0.0;
      at(k, dof, dof) = 1.0;
    }
  }
}

// Hands every entry with both equation numbers positive to the store; the store's flag.
int scatter(const MechEle& e, const MechMatrix& k, SysStoreIt& store, int& next_free) {
  int flag = 0;
  for (int a = 0; a < e.n; ++a) {
    const int ra[2] = {e.eq1[a], e.eq2[a]};
    for (int b = 0; b < e.n; ++b) {
      const int cb[2] = {e.eq1[b], e.eq2[b]};
      for (int p = 0; p < 2; ++p) {
        if (ra[p] <= 0) continue;
        for (int q = 0; q < 2; ++q) {
          if (cb[q] <= 0) continue;
          // Both triangles of the element matrix are handed over. A non-zero flag ends the loop at
          // once, and entries stored before it stay.
          add_sys_entry(ra[p], cb[q], k[static_cast<std::size_t>(mech_idx(2 * a + p, 2 * b + q))],
                        store, next_free, flag);
          if (flag != 0) return flag;
        }
      }
    }
  }
  return 0;
}

void show_element(int key, bool ok) {
  // The fill colour shows whether the element's matrix could be computed, and the flush makes it
  // appear while the assembly is still running.
  model::draw_ele_fill(model::kByKey, key, ok ? kFilledColour : kFailedColour, 0);
  grf::g_flush();
}

// The element loop shared by the stiffness and the mass assembly.
template <class ElementMatrix>
int assemble(const MechRecords& r, SysStoreIt& store, int& next_free, const char* routine,
             ElementMatrix&& element_matrix) {
  StoreSolverScope solver_scope;
  CoordSystemScope coord_scope(kCoordCartesian);
  model::redraw_pictures();
  // Only the values are cleared; next_free and the rest of the store carry on as the caller passed
  // them.
  std::fill(store.values.begin(), store.values.end(), 0.0);
  MechMatrix k;
  for (std::size_t l = 0; l < r.ele_keys.size(); ++l) {
    // Written as a negated comparison so that a NaN area is skipped as well.
    if (!(r.ele_areas[l] > 0.0f)) continue;
    MechEle e;
    // An element that cannot be read is passed over and does not end the assembly.
    if (!gather_mech_ele(r.ele_keys[l], r, routine, e)) continue;
    k.fill(0.0);
    const int status = element_matrix(e, k);
    // A failed matrix stops the whole assembly with 1 and leaves the store partly filled, so the
    // caller must not solve with it.
    if (status != 0) {
      show_element(e.key, false);
      return 1;
    }
    // The rotation has to come before clear_fixed, because the fixed components are meant in the
    // node's local directions, not in x and y.
    to_local(e, k);
    show_element(e.key, true);
    clear_fixed(e, k);
    const int flag = scatter(e, k, store, next_free);
    if (flag != 0) return flag;
  }
  return 0;
}

}  // namespace

FixedComponents mech_fixed_components(int code, int partner_code) {
  code = std::abs(code);
  partner_code = std::abs(partner_code);
  // The node's own codes 1 and 5 win over a partner's joint code: code 5 with a joint partner
  // still fixes only the first component. Of the partner's codes, only the joint codes count.
  if (code == 1) return {true, true};
  if (code == 5) return {true, false};
  if (code == 6 || code == model::kJointCodeFirst || partner_code == model::kJointCodeFirst ||
      partner_code == model::kJointCodeSecond || code == model::kJointCodeSecond)
    return {false, true};
  return {};
}

int number_equations_mech(MechRecords& r, std::string& message) {
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;
  const model::EleTable& et = d.ele_table;
  // Entry 0 is a placeholder, so that eq_node can be indexed directly by the 1-based equation
  // number.
  r.eq_node.assign(1, 0);
  r.ndof = 0;
  r.ele_keys.clear();
  r.ele_areas.clear();
  std::vector<std::int32_t> elements;
  for (int node = 1; node <= nt.hwm; ++node) {
    if (!nt.in_use(node)) continue;
    int k = node;
    model::read_nd_ele(model::kByKey, k, model::kMaxElements, elements);
    bool mech = false;
    for (std::int32_t e : elements) {
      if (et.in_use(e) &&
          model::se_is_mech(std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)])))) {
        mech = true;
        break;
      }
    }
    // Nodes that touch no mechanical element get no equations, and their words in the node table
    // stay as they were.
    if (!mech) continue;
    const auto u = static_cast<std::size_t>(node);
    // If nodes 3 and 7 are the first two mechanical ones, they get equations 1, 2 and 3, 4;
    // eq_node is then 0, 3, 3, 7, 7 and ndof is 4.
    nt.sv_pntr[u] = r.ndof + 1;
    nt.eq_word2[u] = r.ndof + 2;
    r.eq_node.push_back(node);
    r.eq_node.push_back(node);
    r.ndof += 2;
  }
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const auto u = static_cast<std::size_t>(e);
    if (!model::se_is_mech(std::abs(static_cast<int>(et.sekey[u])))) continue;
    const int type = et.type[u];
    char text[96];
    if (type < 1 || type > 4) {
      std::snprintf(text, sizeof text, "Element %d of a mechanical region has type %d", e, type);
      message = text;
      return kMechElementRefused;
    }
    const float area = model::calc_ele_area(type, e);
    // The negated test also refuses negative and NaN areas. The nodes are already numbered at this
    // point and the element list is incomplete, so r must not be used after a refusal.
    if (!(area > kMinElementArea)) {
      std::snprintf(text, sizeof text, "Element %d of a mechanical region: area not positive", e);
      message = text;
      return kMechElementRefused;
    }
    // Keys and areas are appended together; the assembly loops rely on the same index in both
    // lists.
    r.ele_keys.push_back(e);
    r.ele_areas.push_back(area);
  }
  return 0;
}

int ele_sys_stiff_mech(const MechRecords& r, SysStoreIt& store, int& next_free) {
  return assemble(r, store, next_free, "ELE_SYS_STIFF_MECH", [](const MechEle& e, MechMatrix& k) {
    return ele_stiff_mech(e.type, e.n, e.x, e.y, e.e_modul, e.poisson, k);
  });
}

int ele_mass_integ(int n, const float* x, const float* y, double rho, const GaussRule& rule,
                   ShapeSet field, ShapeSet geo, MechMatrix& m) {
  m.fill(0.0);
  int status = 0;
  double nv[kMechMaxNodes] = {};
  for (int g = 0; g < rule.npts; ++g) {
    Jacobian jac;
    // geo maps the integration point into the element and field gives the mass its shape
    // functions. A point with a failing Jacobian is left out and reported by status, while the
    // others still add up.
    if (feldel_me(n, x, y, rule.xi[g], rule.eta[g], geo, jac) != 0) {
      status = 1;
      continue;
    }
    const double h = rule.w[g] * jac.det * rho;
    // ShapeSet::val counts its nodes from 1, the arrays here from 0.
    for (int i = 0; i < n; ++i) nv[i] = field.val(i + 1, rule.xi[g], rule.eta[g]);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double t = h * nv[i] * nv[j];
        // The mass acts equally on both components and does not couple them. Where the shape
        // functions sum to 1, all entries of one component together give density times area.
        at(m, 2 * i, 2 * j) += t;
        at(m, 2 * i + 1, 2 * j + 1) += t;
      }
  }
  return status;
}

int ele_sys_mass_mech(const MechRecords& r, SysStoreIt& store, int& next_free) {
  return assemble(r, store, next_free, "ELE_SYS_MAT", [](const MechEle& e, MechMatrix& m) {
    GaussRule rule;
    ShapeSet field{}, geo{};
    // A type without an integration rule adds no mass and does not count as a failure.
    if (!mech_type_rule(e.type, rule, field, geo)) return 0;
    return ele_mass_integ(e.n, e.x, e.y, e.density, rule, field, geo, m);
  });
}

void ele_centrif_force(int n, const float* x, const float* y, double rho, double speed,
                       double* fx, double* fy) {
  constexpr double kSlowest = 1.1;  // 1/min; slower (and negative) speeds give no load
  // The speed is in revolutions per minute: 3000 gives about 314.16 rad/s.
  const double omega = kTwoPiD * speed / 60.0;
  const double a = speed < kSlowest ? 0.0 : rho * omega * omega;
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double xi = x[i], yi = y[i], xj = x[j], yj = y[j];
    // Twice the signed area of the triangle from the origin to edge i-j. Summed round the element
    // this gives the integrals of x and y over its area, so the nodes must follow the outline
    // counter-clockwise for the load to point outwards from the axis at the origin.
    const double ci = xi * yj - xj * yi;
    sx += ci * (xi + xj);
    sy += ci * (yi + yj);
  }
  sx *= a / 6.0;
  sy *= a / 6.0;
  for (int i = 0; i < n; ++i) {
    // The resultant is split evenly over the nodes, whatever their distance from the axis.
    fx[i] = sx / n;
    fy[i] = sy / n;
  }
}

int ele_therm_force(int type, int n, const float* x, const float* y, double e, double nu,
                    double alpha, double t, double* fx, double* fy) {
  double u[kMechMaxNodes] = {}, v[kMechMaxNodes] = {};
  // The thermal load is the stiffness matrix times the displacements of an unhindered expansion,
  // that is, the nodal forces that would stretch the free element by just that much.
  model::ele_free_expansion(n, x, y, alpha, t, u, v);
  MechMatrix k;
  k.fill(0.0);
  const int status = ele_stiff_mech(type, n, x, y, e, nu, k);
  for (int i = 0; i < n; ++i) {
    double f1 = 0.0, f2 = 0.0;
    for (int j = 0; j < n; ++j) {
      // The matrix is still in x and y here, like u and v; the caller turns the resulting forces
      // into local directions.
      f1 += at(k, 2 * i, 2 * j) * u[j] + at(k, 2 * i, 2 * j + 1) * v[j];
      f2 += at(k, 2 * i + 1, 2 * j) * u[j] + at(k, 2 * i + 1, 2 * j + 1) * v[j];
    }
    fx[i] = f1;
    fy[i] = f2;
  }
  return status;
}

int ele_sys_force_mech(const MechRecords& r, std::vector<double>& rhs) {
  CoordSystemScope coord_scope(kCoordCartesian);
  model::redraw_pictures();
  int status = 0;
  rhs.assign(static_cast<std::size_t>(r.ndof), 0.0);
  const model::NodTable& nt = model::db().nod_table;
  // Working copies of the nodal forces, so that loads can be crossed off below without changing
  // the node table.
  std::vector<double> wx(nt.sol_1.begin(), nt.sol_1.end()), wy(nt.sol_2.begin(), nt.sol_2.end());
  for (auto& v : wx) v *= kNodeForceToMetre;
  for (auto& v : wy) v *= kNodeForceToMetre;
  const double speed = state().base.machine->speed;
  const bool thermal = model::mech_state().analysis_mode == model::kMechModeLoaded;
  for (std::size_t l = 0; l < r.ele_keys.size(); ++l) {
    if (!(r.ele_areas[l] > 0.0f)) continue;
    MechEle e;
    if (!gather_mech_ele(r.ele_keys[l], r, "ELE_SYS_FORCE_MECH", e)) continue;
    double fx[kMechMaxNodes] = {}, fy[kMechMaxNodes] = {};
    for (int i = 0; i < e.n; ++i) {
      const auto u = static_cast<std::size_t>(e.node[i]);
      fx[i] = wx[u];
      fy[i] = wy[u];
      // The first listed element that contains the node takes its whole load. Without this zeroing
      // a node shared by four elements would be loaded four times.
      wx[u] = wy[u] = 0.0;
    }
    if (speed != 0.0) {
      double cx[kMechMaxNodes], cy[kMechMaxNodes];
      ele_centrif_force(e.n, e.x, e.y, e.density, speed, cx, cy);
      for (int i = 0; i < e.n; ++i) {
        fx[i] += cx[i];
        fy[i] += cy[i];
      }
    }
    // Thermal loads need both the loaded analysis mode and a temperature other than 20; a failed
    // stiffness matrix sets status, but the loop goes on.
    if (thermal && e.temperature != 20.0) {
      double tx[kMechMaxNodes], ty[kMechMaxNodes];
      if (ele_therm_force(e.type, e.n, e.x, e.y, e.e_modul, e.poisson, e.expansion,
                          e.temperature, tx, ty) != 0)
        status = 1;
      for (int i = 0; i < e.n; ++i) {
        fx[i] += tx[i];
        fy[i] += ty[i];
      }
    }
    for (int i = 0; i < e.n; ++i) {
      // The same rotation as in to_local, applied to the load vector, so that forces and matrix
      // use the same local directions.
      double f1 = e.c[i] * fx[i] + e.s[i] * fy[i];
      double f2 = -e.s[i] * fx[i] + e.c[i] * fy[i];
      // The zero load goes with the unit diagonal from clear_fixed and makes the fixed component
      // come out as 0.
      if (e.fixed[i].first) f1 = 0.0;
      if (e.fixed[i].second) f2 = 0.0;
      // Equation numbers start at 1 and the vector at 0; a component without an equation is
      // dropped.
      if (e.eq1[i] > 0) rhs[static_cast<std::size_t>(e.eq1[i] - 1)] += f1;
      if (e.eq2[i] > 0) rhs[static_cast<std::size_t>(e.eq2[i] - 1)] += f2;
    }
  }
  return status;
}

void store_displ_mech(std::span<const double> solution, const MechRecords& r) {
  model::NodTable& nt = model::db().nod_table;
  // A solution shorter than ndof fills only the equations it has; the other nodes keep their old
  // values.
  const auto n = std::min(solution.size(), static_cast<std::size_t>(r.ndof));
  for (std::size_t b = 0; b < n; ++b) {
    const auto u = static_cast<std::size_t>(r.eq_node[b + 1]);
    const auto eq = static_cast<std::size_t>(b + 1);
    // eq_node names the node, and comparing with its two equation words tells which component this
    // is: the first goes to vp_re, the second to vp_im, both still in local directions.
    if (static_cast<std::size_t>(std::abs(nt.sv_pntr[u])) == eq)
      nt.vp_re[u] = static_cast<float>(solution[b]);
    else if (static_cast<std::size_t>(std::abs(nt.eq_word2[u])) == eq)
      nt.vp_im[u] = static_cast<float>(solution[b]);
  }
}

void store_displ_mech_xy(std::span<const double> solution, const MechRecords& r) {
  model::NodTable& nt = model::db().nod_table;
  // Returns 0 for an equation number of 0 or one beyond the solution, so a missing component
  // counts as no displacement.
  const auto component = [&](int eq) {
    eq = std::abs(eq);
    return eq >= 1 && static_cast<std::size_t>(eq) <= solution.size() && eq <= r.ndof
               ? solution[static_cast<std::size_t>(eq - 1)]
               : 0.0;
  };
  for (int b = 1; b <= r.ndof && static_cast<std::size_t>(b) < r.eq_node.size(); ++b) {
    const auto u = static_cast<std::size_t>(r.eq_node[static_cast<std::size_t>(b)]);
    // Each node once, at its first equation.
    const int first = std::abs(nt.sv_pntr[u]), second = std::abs(nt.eq_word2[u]);
    // eq_node lists a node once per equation. Only the entry of its first equation, or of the
    // second if the first is 0, is processed, as both components are written together.
    if (b != (first != 0 ? first : second)) continue;
    const double a1 = component(first), a2 = component(second);
    const double c = u < r.dir_cos.size() ? r.dir_cos[u] : 1.0;
    const double s = u < r.dir_sin.size() ? r.dir_sin[u] : 0.0;
    // Turns the local displacement back to x and y, the reverse of the load rotation: c = 0, s = 1
    // with a1 = 2 and a2 = 0 gives x 0 and y 2. The fields are the ones store_displ_mech writes,
    // so the later call wins.
    nt.vp_re[u] = static_cast<float>(a1 * c - a2 * s);
    nt.vp_im[u] = static_cast<float>(a1 * s + a2 * c);
  }
}

}  // namespace quelm::calc
