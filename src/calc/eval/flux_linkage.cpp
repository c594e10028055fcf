/*
 * Derives flux values and winding linkages from the vector potential of the solved field. The
 * potential is integrated element by element, and the sum divided by the area gives the mean over
 * a region; for a winding each coil side's mean is weighted with its turns and current direction
 * before the sides are added. `calc_flux_wdg` serves a single region of a chosen kind,
 * `calc_wdg_flux_mean` only returns the linkage of one winding, and `calc_flux_wdg_sr` walks
 * through the windings. The first and the last also change the voltages stored in the winding
 * table.
 */
#include "calc/eval/flux_linkage.h"

#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_nodes.h"
#include "grf/grf_primitives.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::calc {

namespace {

bool ac_problem() { return time_harmonic_field(control()); }

// Current density (real, imaginary) of a superelement; 0 for a key not in use.
void current_density(int se, float& j_re, float& j_im) {
  const auto& t = model::db().se_table;
  j_re = j_im = 0.0f;
  // A superelement that is not in use carries no current, so the zeros set above stand.
  if (!t.in_use(se)) return;
  j_re = t.curd_re[static_cast<std::size_t>(se)];
  j_im = t.curd_im[static_cast<std::size_t>(se)];
}

// Sums of the potential integrals and areas of the elements, each integral times `factor`,
// in double precision.
struct Sums {
  double re = 0.0, im = 0.0, area = 0.0;
};
Sums integrate(const std::vector<std::int32_t>& elements, float factor) {
  Sums s;
  for (const std::int32_t e : elements) {
    float ir, ii, a;
    calc_flux_ele(e, element_type(e), ir, ii, a);
    // Only the integrals are scaled, not the area, so re / area is the mean already multiplied by
    // the factor: integral 2, area 4 and factor 50 give 100 / 4 = 25.
    s.re += factor * ir;
    s.im += factor * ii;
    s.area += a;
  }
  return s;
}

}  // namespace

void calc_flux_ele(int ele_key, int ele_type, float& int_re, float& int_im, float& area) {
  if (ac_problem()) {
    calc_ele_int_vp_c(ele_key, ele_type, int_re, int_im, area);
  } else {
    calc_ele_int_vp(ele_key, ele_type, int_re, area);
    // Set to 0 so that callers can add up both parts without asking for the problem type.
    int_im = 0.0f;
  }
}

// The results are reset first, so a key that is not in use returns zero flux and current with 1
// turn. A kind outside 0..7 or a key below 1 is reported by setting `kind` to -1. The call also
// draws for nodes and subregions and can write to the winding table, so it is more than a query.
void calc_flux_wdg(int& kind, int key, float& flux_re, float& flux_im, float& cur_re,
                   float& cur_im, float& turns) {
  flux_re = flux_im = cur_re = cur_im = 0.0f;
  turns = 1.0f;
  if (kind < 0 || kind > 7 || key <= 0) {
    kind = -1;
    return;
  }
  const bool ac = ac_problem();
  const float f = control().field_freq;
  std::vector<std::int32_t> elements;
  switch (kind) {
    case kRegionNode: {
      int k = key, bc, per, eq;
      float x, y, vr, vi;
      if (!model::read_nod(model::kByKey, k, 0, bc, per, eq, x, y, vr, vi)) break;
      flux_re = vr;
      if (ac) flux_im = vi;
      if (control().coord_system == kCoordRz) {
        // In r-z coordinates the nodal potential is multiplied by x, the radius of the node.
        flux_re *= x;
        flux_im *= x;
      }
      model::draw_marker_cosys(x, y, 0, 3, 0);
      break;
    }
    case kRegionElement: {
      EleData e;
      gather_element(key, e);
      float ir, ii, a;
      calc_flux_ele(key, e.type, ir, ii, a);
      // Without this test an element of zero area would divide by zero; its flux stays 0.
      if (a > 0.0f) {
        flux_re = ir / a;
        flux_im = ii / a;
      }
      // The element current is the current density times the area.
      cur_re = e.cur_dens * a;
      cur_im = e.cur_dens_im * a;
      break;
    }
    case kRegionSuperelement: {
      int se = key;
      if (!model::db().se_table.in_use(se)) break;
      model::get_se_ele(model::kByKey, se, elements);
      const Sums s = integrate(elements, 1.0f);
      if (s.area > 0.0f) {
        flux_re = static_cast<float>(s.re / s.area);
        flux_im = static_cast<float>(s.im / s.area);
      }
      float j_re, j_im;
      current_density(key, j_re, j_im);
      cur_re = static_cast<float>(j_re * s.area);
      cur_im = static_cast<float>(j_im * s.area);
      break;
    }
    case kRegionSubregion: {
      int sr = key;
      if (!model::db().sr_table.in_use(sr)) break;
      model::get_sr_ele(model::kByKey, sr, elements);
      Sums s;
      // The loop does not use `integrate` because it also adds up the current from each element's
      // own density and fills the elements in the drawing.
      for (const std::int32_t key_e : elements) {
        EleData e;
        gather_element(key_e, e);
        float ir, ii, a;
        calc_flux_ele(key_e, e.type, ir, ii, a);
        s.re += ir;
        s.im += ii;
        s.area += a;
        cur_re += e.cur_dens * a;
        cur_im += e.cur_dens_im * a;
        model::draw_ele_fill_se(model::kByKey, key_e);
      }
      if (s.area > 0.0) {
        // `turns` is still 1 for a subregion, so this is the plain mean of the potential.
        flux_re = static_cast<float>(turns * s.re / s.area);
        flux_im = static_cast<float>(turns * s.im / s.area);
      }
      break;
    }
    case kRegionWinding: {
      if (!model::db().wb_table.in_use(key)) break;
      model::WbFields w;
      int wb = key;
      model::read_wb(model::kByKey, wb, w);
      // The current of a winding is taken from its record, not from the densities of the elements.
      cur_re = w.cur_re;
      cur_im = w.cur_im;
      std::vector<std::int32_t> subregions;
      // A winding without subregions has no area to average over: it returns the stored current
      // and number of turns with zero flux.
      if (model::get_wb_sr(key, subregions) <= 0) {
        turns = w.nturns;
        return;
      }
      // Each coil side links with the turns it carries its current with; the turns reported
      // are the winding's per coil side.
      turns = model::winding_turns_per_side(key);
      model::SrFields first;
      int sr0 = subregions[0];
      model::read_sr(model::kByKey, sr0, first);
      // The type of the first subregion decides for the whole winding whether the flux is
      // integrated or derived from the stored voltage.
      if (model::wdg_current_fed(first.type)) {
        for (const std::int32_t sr : subregions) {
          model::SrFields s;
          int k = sr;
          model::read_sr(model::kByKey, k, s);
          // Set again from `sr`, so that the element list does not depend on what `read_sr` left
          // in `k`.
          k = sr;
          model::get_sr_ele(model::kByKey, k, elements);
          const Sums sum = integrate(elements, model::coil_side_turns(w.nturns, s.nturns));
          if (sum.area > 0.0) {
            // Each side is divided by its own area before the sides are added with their sign.
            // With 10 turns per side, means of 0.3 and -0.3 and directions 1 and -1 give 3 + 3 =
            // 6.
            flux_re += static_cast<float>(s.curdir * sum.re / sum.area);
            flux_im += static_cast<float>(s.curdir * sum.im / sum.area);
          }
        }
        model::change_wb(key, [&](model::WbFields& changed) {
          if (ac) {
            // Multiplies the complex flux by j times f: a flux of 2 + j3 at f = 50 stores -150 +
            // j100.
            changed.volt_re = -flux_im * f;
            changed.volt_im = flux_re * f;
          } else {
            changed.volt_re = flux_re;
            changed.volt_im = flux_im;
          }
        });
      } else if (!ac) {
        // Without AC the voltage field holds the flux itself, as the branch above stores it.
        flux_re = w.volt_re;
      } else if (f != 0.0f) {
        flux_re = w.volt_im / f;
        flux_im = -(w.volt_re / f);
      }
      break;
    }
    default: break;
  }
  // Outside AC problems an imaginary current kept in the winding record is not passed on.
  if (!ac) {
    flux_im = 0.0f;
    cur_im = 0.0f;
  }
  grf::g_flush();
}

// Works without storing or drawing anything and returns the real part only. `psi` stays 0 for a
// key below 1 or a winding without subregions.
void calc_wdg_flux_mean(int key, float& psi) {
  psi = 0.0f;
  if (key < 1) return;
  std::vector<std::int32_t> subregions, elements;
  if (model::get_wb_sr(key, subregions) <= 0) return;
  model::WbFields w;
  int k = key;
  model::read_wb(model::kByKey, k, w);
  double sum = 0.0;
  for (const std::int32_t sr : subregions) {
    model::SrFields s;
    int at = sr;
    model::read_sr(model::kByKey, at, s);
    const float turns = model::coil_side_turns(w.nturns, s.nturns);
    at = sr;
    // A coil side without elements, or with zero area below, adds nothing, and the other sides
    // still count.
    if (model::get_sr_ele(model::kByKey, at, elements) <= 0) continue;
    const Sums mean = integrate(elements, 1.0f);
    if (mean.area == 0.0) continue;
    // The division by the area belongs to the single side, since sides may differ in size and
    // turns.
    sum += mean.re * s.curdir * static_cast<double>(turns) / mean.area;
  }
  psi = static_cast<float>(sum);
}

void calc_flux_wdg_sr() {
  const int count = model::get_numwb();
  const bool ac = ac_problem();
  std::vector<std::int32_t> subregions, elements;
  for (int i = 0; i < count; ++i) {
    // `wb` starts at 0 in each round, so the step to the next winding rests on the position kept
    // behind `set_wbptr`.
    int wb = 0;
    model::set_wbptr(i == 0 ? model::kFirstRecord : model::kNextRecord, wb);
    if (model::get_wb_sr(wb, subregions) <= 0) return;
    model::SrFields first;
    int sr0 = subregions[0];
    model::read_sr(model::kByKey, sr0, first);
    // Windings whose first subregion has another type keep the voltage they have.
    if (first.type != 1 && first.type != 3) continue;
    model::WbFields w;
    int k = wb;
    model::read_wb(model::kByKey, k, w);
    double sum_re = 0.0, sum_im = 0.0;
    for (const std::int32_t sr : subregions) {
      model::SrFields s;
      int key = sr;
      model::read_sr(model::kByKey, key, s);
      const float c = model::coil_side_turns(w.nturns, s.nturns);
      key = sr;
      if (model::get_sr_ele(model::kByKey, key, elements) <= 0) continue;
      const Sums sum = integrate(elements, 1.0f);
      if (sum.area == 0.0) continue;
      sum_re += s.curdir * static_cast<double>(c) * sum.re / sum.area;
      sum_im += s.curdir * static_cast<double>(c) * sum.im / sum.area;
    }
    // The factor has to be applied before `change_wb`, which stores the sums as they stand.
    if (control().coord_system == kCoordRz) {
      sum_re *= kTwoPiD;
      sum_im *= kTwoPiD;
    }
    // If every side was skipped, the sums are still 0 and that 0 replaces the stored voltage.
    model::change_wb(wb, [&](model::WbFields& changed) {
      if (ac) {
        changed.volt_re = sum_re * control().field_freq;
        changed.volt_im = sum_im * control().field_freq;
      } else {
        changed.volt_re = sum_re;
        changed.volt_im = 0.0f;
      }
    });
  }
}

}  // namespace quelm::calc
