/*
 * Sums the magnetic energy of the solved model element by element and tells whether a listed
 * entity is stored. The energy is collected in three sums of different scale, for magnets, iron
 * and air, which are brought to one unit only in the final return. Each element goes into at most
 * one of them, chosen by its magnetisation, its curve word and its reluctivity.
 */
#include "calc/losses/field_helpers.h"

#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_lookups.h"

namespace quelm::calc {

float magn_energy_all() {
  CoordSystemScope keep;
  // Cartesian, so that the flux density has the same axes as the angle of the remanence; `keep`
  // puts the old system back on return.
  if (keep.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  const model::EleTable& et = model::db().ele_table;
  const float tf = state().model.magnet->temp_factor;
  double em = 0.0, ei = 0.0, ea = 0.0;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    EleData ed;
    if (!gather_element(e, ed)) continue;
    const bool magnet = std::fabs(ed.m1) > 1e-5f || std::fabs(ed.m2) > 1e-5f;
    // The magnets and the iron of a curve need the element's area; the others' energy comes
    // with its own.
    auto element_area = [&] {
      float int_re = 0.0f, int_im = 0.0f, area = 0.0f;
      calc_flux_ele(e, ed.type, int_re, int_im, area);
      return area;
    };
    // A magnet with a negative curve word falls through and is counted as iron or air by its
    // reluctivity.
    if (magnet && ed.curve >= 0) {
      const float area = element_area();
      const float mx = tf * ed.m1, my = tf * ed.m2;
      float bx = 0.0f, by = 0.0f;
      ele_induc(e, bx, by);
      if (bx * bx + by * by <= 1e-6f) continue;
      float theta = std::atan2(my, mx);
      if (theta < 0.0f) theta += kTwoPi;
      const double k = std::fabs(ed.nu1) * kNu0 / 1000.0;
      const double par = std::cos(theta) * bx + std::sin(theta) * by;
      const double perp = std::cos(theta) * by - std::sin(theta) * bx;
      const double br = std::hypot(mx, my);
      // Already in kJ, but without the factor one half, which the return adds. With br = 1.2, par
      // = 0.8, perp = 0 and relative reluctivity 1 the term is 127.3 per unit area, so 63.7 in the
      // result.
      em += area * k * ((par - br) * (par - br) + perp * perp);
      continue;
    }
    const EleNodeData& d = ed.nodes;
    const float* a_im = d.vp_im.data();
    if (ed.nu1 != 1.0f) {
      if (ed.curve > 0) {
        const float area = element_area();
        float bx = 0.0f, by = 0.0f;
        ele_induc(e, bx, by);
        // The energy density of the curve's first row (J/m³) at the element's B².
        int row = 1, beyond = 0;
        ei += static_cast<double>(model::mc_energy_density(ed.curve, row, bx * bx + by * by,
                                                            beyond)) *
              area;
      } else {
        float we = 0.0f;
        calc_ele_energy(ed.type, e, d.n, d.x.data(), d.y.data(), d.vp.data(), a_im,
                        std::fabs(ed.nu1) * kNu0, we, ed.len);
        ei += we;
      }
    } else {
      float we = 0.0f;
      calc_ele_energy(ed.type, e, d.n, d.x.data(), d.y.data(), d.vp.data(), a_im, kNu0, we,
                      ed.len);
      ea += we;
    }
  }
  // Iron and air were summed in J and are divided by 1000 here; the magnets were scaled through k.
  return static_cast<float>(ei / 1000.0 + ea / 1000.0 + 0.5 * em);
}

int check_ent_key(int key, int kind) {
  const model::ModelDb& d = model::db();
  switch (kind) {
    case kEntNode: return d.nod_table.in_use(key) ? 0 : 1;
    case kEntElement: return d.ele_table.in_use(key) ? 0 : 1;
    case kEntSuperelement: return d.se_table.in_use(key) ? 0 : 1;
    case kEntSubregion: return d.sr_table.in_use(key) ? 0 : 1;
    case kEntWinding: return d.wb_table.in_use(key) ? 0 : 1;
    // An unknown kind counts as not stored.
    default: return 1;
  }
}

}  // namespace quelm::calc
