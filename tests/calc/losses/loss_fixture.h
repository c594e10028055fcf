// Small models for the loss and magnet tests: square regions of linear triangles, each its own
// superelement with its own nodes, whose node potentials give the region a chosen uniform flux
// density (A = Bx y - By x in the cartesian system).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "../mesh_fixture.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"

namespace quelm::calc::test {

struct Region {
  int se = 0;
  std::vector<int> nodes;
  std::vector<int> elements;
};

struct RegionSpec {
  float x0 = 0.0f, y0 = 0.0f;  // lower left corner (m)
  float size = 2.0f;           // side (m)
  int cells = 2;               // cells per side
  model::SeFields se;          // the superelement's fields (colour 1 when 0)
  float nu = 1.0f;             // relative reluctivity of the elements
  float mx = 0.0f, my = 0.0f;  // remanence of the elements (T)
};

// The potential of a uniform cartesian flux density.
inline std::function<float(float, float)> uniform_field(float bx, float by) {
  return [bx, by](float x, float y) { return bx * y - by * x; };
}

inline Region add_region(const RegionSpec& spec, const std::function<float(float, float)>& vp) {
  Region r;
  model::SeFields f = spec.se;
  if (f.col == 0) f.col = 1;
  if (f.rlength == 0.0f) f.rlength = 1.0f;
  model::nxt_sekey(r.se);
  model::writ_se(r.se, f);
  const TestMesh mesh = make_square_mesh(1, spec.cells, false);
  const float scale = spec.size / 2.0f;
  for (std::size_t k = 0; k < mesh.x.size(); ++k) {
    const float x = spec.x0 + scale * mesh.x[k], y = spec.y0 + scale * mesh.y[k];
    int key;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, x, y, vp(x, y), 0.0f);
    r.nodes.push_back(key);
  }
  for (const auto& el : mesh.elements) {
    int key;
    model::nxt_ekey(key);
    model::writ_ele(key, 1, r.se, spec.nu, spec.nu, spec.mx, spec.my);
    std::vector<std::int32_t> list;
    for (int i : el) list.push_back(r.nodes[static_cast<std::size_t>(i)]);
    model::writ_ele_nd(key, list);
    for (int n : list) model::add_el_to_nd(n, key);
    model::add_el_to_se(r.se, key);
    r.elements.push_back(key);
  }
  return r;
}

// The iron-loss data of set 1 of the loss-run tests: 4 W/kg hysteresis and 2 W/kg eddy losses
// at 50 Hz and 1.5 T, exponents 1, 2 and 2, 7.6 kg/dm3, fill 1.
inline void set_test_iron_loss_data() {
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.basfreq[1] = 50.0f;
  fe.basind[1] = 1.5f;
  fe.ch[1] = 4.0f;
  fe.cw[1] = 2.0f;
  fe.hyscoef[1] = 1.0f;
  fe.edycoef[1] = 2.0f;
  fe.indcoef[1] = 2.0f;
  fe.spweight[1] = 7.6f;
  fe.fillfact[1] = 1.0f;
}

// Sets the potentials of a region's nodes anew.
inline void set_potential(const Region& r, const std::function<float(float, float)>& vp) {
  model::NodTable& t = model::db().nod_table;
  for (int n : r.nodes) {
    const auto k = static_cast<std::size_t>(n);
    t.vp_re[k] = vp(t.x[k], t.y[k]);
  }
}

// A winding of 10 turns and the given current, of one square subregion of side 10 mm at
// (x0, 0.1). Returns its key.
inline int square_winding(float current, float x0) {
  int wb = 0;
  model::nxt_wbkey(wb);
  model::WbFields w;
  w.col = -3;
  w.nturns = 10.0f;
  w.cur_re = current;
  model::writ_wb(wb, w);
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields s;
  s.wbkey = wb;
  s.type = 1;
  model::writ_sr(sr, s);
  model::add_sr_to_wb(wb, sr);
  RegionSpec spec;
  spec.x0 = x0;
  spec.y0 = 0.1f;
  spec.size = 0.01f;
  spec.cells = 1;
  spec.se.srkey = sr;
  const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
  model::add_se_to_sr(sr, r.se);
  return wb;
}

}  // namespace quelm::calc::test
