/*
 * Integrates the potential and the area of one stored element at Gauss points. Both entry points
 * go through integrate_potentials, which loads the nodes, lets element_compute_coords settle the
 * coordinate system, sets that system in the control state while the quadrature runs and then puts
 * the old one back.
 */
#include "calc/fe/ele_integration.h"

#include <algorithm>
#include <array>
#include <span>

#include "calc/fe/element_interp.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Integrates the potentials (one or two node columns) of a stored element; see calc_ele_int_vp.
void integrate_potentials(int element_key, int type, bool imaginary, float& int_re,
                          float& int_im, float& area) {
  int_re = 0.0f;
  int_im = 0.0f;
  area = 0.0f;
  if (type < 1 || type > 5) return;
  const GaussRule rule = integral_rule(type);
  EleNodeData d;
  read_element_nodes(element_key, d);
  // In a polar model this may overwrite d.x and d.y with (r, phi), so the nodes and the returned
  // system belong together; it reads the control state and therefore runs before the switch below.
  const int coord = element_compute_coords(d);
  const int saved = control().coord_system;
  control().coord_system = coord;
  float m[kEleDim * kEleDim] = {};
  const int coeff = type == 5 ? 1 : 0;
  if (coeff != 0) ele_hier_matrix(d.n, element_key, m);
  ele_int_gauss(d.n, ele_geo_nodes(type), d.x.data(), d.y.data(), d.vp.data(),
                field_shape_set(type), geo_shape_set(type), rule, m, coeff, coord, int_re, area);
  if (imaginary) {
    // The second pass repeats the same area, which is dropped.
    float area_im = 0.0f;
    ele_int_gauss(d.n, ele_geo_nodes(type), d.x.data(), d.y.data(), d.vp_im.data(),
                  field_shape_set(type), geo_shape_set(type), rule, m, coeff, coord, int_im,
                  area_im);
  }
  control().coord_system = saved;
}

}  // namespace

void calc_ele_int_vp(int element_key, int type, float& integral, float& area) {
  float unused = 0.0f;
  integrate_potentials(element_key, type, false, integral, unused, area);
}

void calc_ele_int_vp_c(int element_key, int type, float& int_re, float& int_im, float& area) {
  integrate_potentials(element_key, type, true, int_re, int_im, area);
}

}  // namespace quelm::calc
