// Small field models written straight into the model database: a disc of element rings round
// the origin and a rectangle of grid cells, each cell or ring element in the superelement of
// its material, with a zero potential on the outer boundary and node chains along it.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/fe/field_constants.h"
#include "calc/magstat/local_error.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::magstat::test {

// The material of a superelement.
struct Material {
  float nu = 1.0f;        // relative reluctivity of its elements
  float cur_dens = 0.0f;  // A/m^2
  int curve = 0;          // magnetisation-curve key
  float m1 = 0.0f, m2 = 0.0f;
};

struct Model {
  std::vector<int> se;              // by material index
  std::vector<int> elements;        // all element keys
  std::vector<int> element_material;
  std::vector<int> boundary_nodes;  // the outer boundary, in order round it
};

namespace detail {

inline int node(double x, double y, int code = 0) {
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, code, 0, 0, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
  return key;
}

inline void superelements(Model& m, const std::vector<Material>& mats) {
  for (const Material& mat : mats) {
    int key;
    model::nxt_sekey(key);
    model::SeFields f;
    f.col = static_cast<int>(m.se.size()) + 2;
    f.mcv_typ = mat.curve;
    f.rlength = 1.0f;
    f.curd_re = mat.cur_dens;
    model::writ_se(key, f);
    m.se.push_back(key);
  }
}

// A linear triangle (3 nodes) or a bilinear quadrilateral (4 nodes), counter-clockwise.
inline void element(Model& m, const std::vector<Material>& mats, int material,
                    std::initializer_list<int> nodes) {
  const Material& mat = mats[static_cast<std::size_t>(material)];
  int key;
  model::nxt_ekey(key);
  const int type = nodes.size() == 4 ? 2 : 1;
  model::writ_ele(key, type, m.se[static_cast<std::size_t>(material)], mat.nu, mat.nu, mat.m1,
                  mat.m2);
  std::vector<std::int32_t> list(nodes.begin(), nodes.end());
  model::writ_ele_nd(key, list);
  for (int n : nodes) model::add_el_to_nd(n, key);
  model::add_el_to_se(m.se[static_cast<std::size_t>(material)], key);
  m.elements.push_back(key);
  m.element_material.push_back(material);
}

// Node chains along the closed boundary.
inline void boundary_chains(const std::vector<int>& nodes) {
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    int key;
    model::nxt_nckey(key);
    model::writ_ndchn(key, nodes[k], nodes[(k + 1) % nodes.size()], 0);
  }
}

}  // namespace detail

// A disc of linear triangles: a centre node and rings at the given radii with `sectors` nodes
// each, the outermost ring at zero potential. `material(r, phi)` chooses the material of an
// element by the centre of its cell. The cells between rings are split along one diagonal
// direction throughout, or, with `mirror`, along alternating ones, which makes the mesh
// symmetric to every line from the centre through a node; with `quads` each cell is one
// bilinear quadrilateral (the centre fan stays triangles).
inline Model ring_model(const std::vector<double>& radii, int sectors,
                        const std::vector<Material>& mats,
                        const std::function<int(double, double)>& material, bool mirror = false,
                        bool quads = false) {
  Model m;
  detail::superelements(m, mats);
  const int centre = detail::node(0.0, 0.0);
  std::vector<std::vector<int>> ring(radii.size());
  const double step = 2.0 * M_PI / sectors;
  for (std::size_t i = 0; i < radii.size(); ++i) {
    const bool outer = i + 1 == radii.size();
    for (int k = 0; k < sectors; ++k) {
      ring[i].push_back(detail::node(radii[i] * std::cos(k * step), radii[i] * std::sin(k * step),
                                     outer ? 1 : 0));
    }
  }
  for (int k = 0; k < sectors; ++k) {
    const int k1 = (k + 1) % sectors;
    const double a = (k + 0.5) * step;
    detail::element(m, mats, material(radii[0] / 2.0, a), {centre, ring[0][k], ring[0][k1]});
    for (std::size_t i = 0; i + 1 < radii.size(); ++i) {
      const int mat = material(0.5 * (radii[i] + radii[i + 1]), a);
      if (quads) {
        detail::element(m, mats, mat, {ring[i][k], ring[i + 1][k], ring[i + 1][k1], ring[i][k1]});
      } else if (mirror && k % 2 == 1) {
        detail::element(m, mats, mat, {ring[i][k], ring[i + 1][k], ring[i][k1]});
        detail::element(m, mats, mat, {ring[i + 1][k], ring[i + 1][k1], ring[i][k1]});
      } else {
        detail::element(m, mats, mat, {ring[i][k], ring[i + 1][k], ring[i + 1][k1]});
        detail::element(m, mats, mat, {ring[i][k], ring[i + 1][k1], ring[i][k1]});
      }
    }
  }
  m.boundary_nodes = ring.back();
  detail::boundary_chains(m.boundary_nodes);
  return m;
}

// Radii of rings: from each listed radius to the next in `count` equal steps.
inline std::vector<double> ring_radii(const std::vector<std::pair<double, int>>& zones) {
  std::vector<double> r;
  double last = 0.0;
  for (const auto& [outer, count] : zones) {
    for (int i = 1; i <= count; ++i) r.push_back(last + (outer - last) * i / count);
    last = outer;
  }
  return r;
}

// A rectangle over the grid lines xs, ys: every cell split into two linear triangles along
// alternating diagonals (or, with `quads`, one bilinear quadrilateral), in the material
// `material(cx, cy)` of its centre; the outer boundary at zero potential.
inline Model grid_model(const std::vector<double>& xs, const std::vector<double>& ys,
                        const std::vector<Material>& mats,
                        const std::function<int(double, double)>& material,
                        bool quads = false) {
  Model m;
  detail::superelements(m, mats);
  const std::size_t nx = xs.size(), ny = ys.size();
  std::vector<int> key(nx * ny);
  for (std::size_t j = 0; j < ny; ++j) {
    for (std::size_t i = 0; i < nx; ++i) {
      const bool edge = i == 0 || j == 0 || i + 1 == nx || j + 1 == ny;
      key[j * nx + i] = detail::node(xs[i], ys[j], edge ? 1 : 0);
    }
  }
  for (std::size_t j = 0; j + 1 < ny; ++j) {
    for (std::size_t i = 0; i + 1 < nx; ++i) {
      const int a = key[j * nx + i], b = key[j * nx + i + 1];
      const int c = key[(j + 1) * nx + i + 1], d = key[(j + 1) * nx + i];
      const int mat = material(0.5 * (xs[i] + xs[i + 1]), 0.5 * (ys[j] + ys[j + 1]));
      if (quads) {
        detail::element(m, mats, mat, {c, d, a, b});
      } else if ((i + j) % 2 == 0) {
        detail::element(m, mats, mat, {a, b, c});
        detail::element(m, mats, mat, {a, c, d});
      } else {
        detail::element(m, mats, mat, {a, b, d});
        detail::element(m, mats, mat, {b, c, d});
      }
    }
  }
  for (std::size_t i = 0; i + 1 < nx; ++i) m.boundary_nodes.push_back(key[i]);
  for (std::size_t j = 0; j + 1 < ny; ++j) m.boundary_nodes.push_back(key[j * nx + nx - 1]);
  for (std::size_t i = nx - 1; i > 0; --i) m.boundary_nodes.push_back(key[(ny - 1) * nx + i]);
  for (std::size_t j = ny - 1; j > 0; --j) m.boundary_nodes.push_back(key[j * nx]);
  detail::boundary_chains(m.boundary_nodes);
  return m;
}

// Grid lines from `from` to `to` in steps of at most `h`, through every listed break point.
inline std::vector<double> grid_lines(std::vector<double> breaks, double h) {
  std::vector<double> lines;
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    const int n = std::max(1, static_cast<int>(std::ceil((breaks[k + 1] - breaks[k]) / h - 1e-9)));
    for (int i = 0; i < n; ++i) lines.push_back(breaks[k] + (breaks[k + 1] - breaks[k]) * i / n);
  }
  lines.push_back(breaks.back());
  return lines;
}

// A winding of `turns` turns over the superelements, each in a coil side of its own with the
// given direction; returns the winding key.
inline int winding(const std::vector<std::pair<int, int>>& se_dir, float turns, int kind = 1) {
  int wb;
  model::nxt_wbkey(wb);
  model::WbFields w;
  w.name = "W1";
  w.nturns = turns;
  w.col = 1;
  model::writ_wb(wb, w);
  for (const auto& [se, dir] : se_dir) {
    int sr;
    model::nxt_srkey(sr);
    model::SrFields s;
    s.type = kind;
    s.curdir = dir;
    s.wbkey = wb;
    s.nturns = 0;
    model::writ_sr(sr, s);
    model::add_se_to_sr(sr, se);
    auto& st = model::db().se_table;
    st.srkey[static_cast<std::size_t>(se)] = static_cast<std::int16_t>(sr);
    st.cond_typ[static_cast<std::size_t>(se)] = static_cast<std::int16_t>(kind);
    model::add_sr_to_wb(wb, sr);
  }
  return wb;
}

// A linear magnetostatic field in coordinate system `coord`: one pass, by the direct solver
// (direct = 1) or the iterative one (direct = 0).
inline void set_linear_magnetostatic(int coord, int direct = 1) {
  control().coord_system = coord;
  control().problem_type = kProblemMagnetostatic;
  state().calc.fe_contr->num_nonl_it = 1.0f;
  set_solver_flag(direct);
}

// The linear magnetostatic field of the model, solved through the field calculation entry;
// returns its status.
inline int solve_linear(int coord, int direct = 1) {
  set_linear_magnetostatic(coord, direct);
  int status = -1;
  status = calc::calc_field_mag().code;
  return status;
}

// Energy per metre, nu0 times the field energy of the solution's element list.
inline double field_energy() {
  const calc::SolveEleList& list = state().calc.element_state->solve_ele_list;
  return kNu0 * calc::calc_field_energy(list.keys, list.count(), list.areas);
}

}  // namespace quelm::magstat::test
