/*
 * Adds up the magnetic energy of the model element by element, looks a key up in the table of its
 * entity kind, and fills the demagnetisation outputs with fixed start values. The three functions
 * do not call one another, and each hands its results back through reference arguments. The first
 * two read the shared model database; the energy sum also takes the magnet temperature factor from
 * the program state.
 */
#include "calc/multirun/magnet_field_checks.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/ele_integration.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc {

void check_ent_key(int key, int kind, int& missing) {
  const model::ModelDb& d = model::db();
  bool found = false;
  switch (kind) {
    case 0: found = d.nod_table.in_use(key); break;
    case 1: found = d.ele_table.in_use(key); break;
    case 5: found = d.se_table.in_use(key); break;
    case 6: found = d.sr_table.in_use(key); break;
    case 7: found = d.wb_table.in_use(key); break;
    default: break;
  }
  missing = found ? 0 : 1;
}

void magn_energy_all(float& energy) {
  const CoordSystemScope cartesian(kCoordCartesian);
  const model::ModelDb& d = model::db();
  const float tf = state().model.magnet->temp_factor;
  double em = 0.0, ei = 0.0, ea = 0.0;
  for (int key = 1; key <= d.ele_table.hwm; ++key) {
    EleData e;
    if (!gather_element(key, e)) continue;
    if (std::fabs(e.m1) > 1e-5f || std::fabs(e.m2) > 1e-5f) {
      float integral = 0.0f, area = 0.0f, bx = 0.0f, by = 0.0f;
      calc_ele_int_vp(key, e.type, integral, area);
      ele_induc(key, bx, by);
      if (bx * bx + by * by <= 1e-6f) continue;
      const double mx = tf * e.m1, my = tf * e.m2;
      double theta = std::atan2(my, mx);
      if (theta < 0.0) theta += kTwoPiDouble;
      const double k = std::fabs(e.nu1) * kNu0D / 1000.0;
      // Turns the induction into the magnet's axes, so that the magnetisation m lies wholly along
      // bpar. With mx 0 and my 1, theta is 90 degrees, bpar is by and bperp is -bx, and the
      // bracket becomes (by - 1)^2 + bx^2.
      const double bpar = std::cos(theta) * bx + std::sin(theta) * by;
      const double bperp = std::cos(theta) * by - std::sin(theta) * bx;
      const double m = std::hypot(mx, my);
      em += area * k * ((bpar - m) * (bpar - m) + bperp * bperp);
      continue;
    }
    float w = 0.0f;
    const bool air = e.nu1 == 1.0f;
    calc_ele_energy(e.type, key, e.nodes.n, e.nodes.x.data(), e.nodes.y.data(), e.nodes.vp.data(),
                    e.nodes.vp_im.data(), air ? kNu0 : std::fabs(e.nu1) * kNu0, w, e.len);
    (air ? ea : ei) += w;
  }
  // em already carries the 1/1000 through k but not yet the factor one half, so it is scaled by
  // 0.5 while ei and ea are divided by 1000.
  energy = static_cast<float>(ei / 1000.0 + ea / 1000.0 + 0.5 * em);
}

void calc_demag_elements(float, int, int, int, std::span<float> class_area,
                         std::span<float> class_hmax, int&, int, std::span<const std::int32_t>,
                         float& br_max, float& br_min, float& h_limit, int, int, int, int) {
  std::fill(class_area.begin(), class_area.end(), 0.0f);
  std::fill(class_hmax.begin(), class_hmax.end(), 0.0f);
  br_max = 0.0f;
  br_min = 100.0f;
  h_limit = 0.0f;
}

}  // namespace quelm::calc
