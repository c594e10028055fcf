#include "calc/eval/ele_field_at_point.h"

#include <algorithm>

#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"

namespace quelm::calc {

namespace {
constexpr double kNodeAtCentre = 0.025;
}  // namespace

void ele_field_at_point(int key, float xi, float eta, float* b_re, float* b_im) {
  b_re[0] = b_re[1] = b_im[0] = b_im[1] = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  EleNodeData& d = e.nodes;
  // An element of a polar model that touches or surrounds the centre is evaluated in cartesian
  // form: its angles are not defined there (in (r, phi) it folds, and its Jacobian is not
  // positive).
  // The second potential column is the imaginary part only in a time-harmonic field (also that
  // of a magnetostatic problem solved at a frequency): a transient one keeps the potential of
  // the step before there, a static one whatever an earlier solution left.
  if (!time_harmonic_field(control())) d.vp_im.fill(0.0f);
  CoordSystemScope scope(element_compute_coords(d));
  induc(d.n, d.x.data(), d.y.data(), d.vp.data(), d.vp_im.data(), e.type, key, xi, eta, b_re[0],
        b_im[0], b_re[1], b_im[1], e.len);
}

}  // namespace quelm::calc
