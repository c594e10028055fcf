/*
 * Converts a superelement's velocity to the computing coordinate system, using the element centre
 * only when the two systems differ.
 */
#include "calc/fe/element_velocity.h"

#include <cmath>

#include "base/control_state.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void calc_velocity_xy(int key, int& type, int s, float w1, float w2, float& u1, float& u2) {
  u1 = 0.0f;
  u2 = 0.0f;
  if (s < 0) return;
  int m = control().coord_system;
  if (m == kCoordRz) m = kCoordCartesian;
  if (s == m) {
    u1 = w1;
    u2 = w2;
    return;
  }
  float r = 0.0f, phi = 0.0f;
  model::get_ele_centre_pol(key, type, r, phi);
  if (s == 2) {
    // With w2 = 100, r = 0.05 and phi = 0 this gives u1 = 0 and u2 = 5.
    u1 = -w2 * r * std::sin(phi);
    u2 = w2 * r * std::cos(phi);
  } else if (r != 0.0f) {
    u2 = (w2 * std::cos(phi) - w1 * std::sin(phi)) / r;
  }
}

}  // namespace quelm::calc
