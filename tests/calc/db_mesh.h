// A test mesh written into the model database: one superelement, its nodes (boundary nodes
// with a constraint code and a potential, interior nodes numbered as equations) and elements,
// and the element list of a solution over all of them.
#pragma once

#include <functional>
#include <vector>

#include "base/program_state.h"
#include "calc/fe/element_state.h"
#include "calc/fe/field_constants.h"
#include "mesh_fixture.h"
#include "model/db_test_helpers.h"

namespace quelm::calc::test {

struct DbMesh {
  int se = 0;
  std::vector<int> node_keys;  // by mesh node index
  std::vector<int> ele_keys;   // by mesh element index
  int equations = 0;
};

struct SeMaterial {
  int curve = 0;        // signed curve key
  float rel_len = 1.0f;
  float cur_dens = 0.0f;
  float nu = 1.0f;      // relative reluctivity of the elements
};

// Boundary nodes get `boundary_code` with the potential `boundary_value`; the others are free
// and numbered 1, 2, ...
inline DbMesh write_mesh(const TestMesh& mesh, const SeMaterial& mat, int boundary_code,
                         const std::function<float(float, float)>& boundary_value) {
  DbMesh out;
  int se;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.mcv_typ = mat.curve;
  f.rlength = mat.rel_len;
  f.curd_re = mat.cur_dens;
  model::writ_se(se, f);
  out.se = se;
  for (std::size_t k = 0; k < mesh.x.size(); ++k) {
    int key;
    model::nxt_nkey(key);
    int code = 0, eq = 0;
    float vp = 0.0f;
    if (mesh.boundary[k]) {
      code = boundary_code;
      vp = boundary_value(mesh.x[k], mesh.y[k]);
    } else {
      eq = ++out.equations;
    }
    model::writ_nod(key, 0, code, 0, eq, mesh.x[k], mesh.y[k], vp, 0.0f);
    out.node_keys.push_back(key);
  }
  for (const auto& el : mesh.elements) {
    int key;
    model::nxt_ekey(key);
    model::writ_ele(key, mesh.type, se, mat.nu, mat.nu, 0.0f, 0.0f);
    std::vector<std::int32_t> list;
    for (int i : el) list.push_back(out.node_keys[static_cast<std::size_t>(i)]);
    model::writ_ele_nd(key, list);
    for (int n : list) model::add_el_to_nd(n, key);
    model::add_el_to_se(se, key);
    out.ele_keys.push_back(key);
  }
  return out;
}

// The element list of a solution over the given elements with their (doubled-area / 2) areas.
inline void set_solve_list(const TestMesh& mesh, const DbMesh& db) {
  auto& list = state().calc.element_state->solve_ele_list;
  list.keys.clear();
  list.areas.clear();
  for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
    const auto& el = mesh.elements[e];
    // Area by the shoelace formula over the corners (every other node of second-order elements).
    const int n = static_cast<int>(el.size());
    const int step = (mesh.type == 3 || mesh.type == 4) ? 2 : 1;
    double a = 0.0;
    for (int i = 0; i < n; i += step) {
      const int j = (i + step) % n;
      const auto pi = static_cast<std::size_t>(el[static_cast<std::size_t>(i)]);
      const auto pj = static_cast<std::size_t>(el[static_cast<std::size_t>(j)]);
      a += static_cast<double>(mesh.x[pi]) * mesh.y[pj] - static_cast<double>(mesh.x[pj]) * mesh.y[pi];
    }
    list.keys.push_back(db.ele_keys[e]);
    list.areas.push_back(static_cast<float>(0.5 * a));
  }
}

}  // namespace quelm::calc::test
