/*
 * Condenses the solved potential into a winding's flux linkage and into the value range of a
 * flux-line plot. The flux goes from element integrals to the mean over each coil side, then to a
 * sum weighted with turns and current direction. The range comes from a scan over the nodes of the
 * elements in use. The flux call is no pure query: in a time-harmonic field it also stores
 * voltages in the winding table.
 */
#include "calc/eval/winding_flux.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/element_flux.h"
#include "model/windings/induced_voltages.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "grf/plot_settings.h"

namespace quelm::calc {

namespace {
}

void lua_flux_winding_wk(int key, float& flux, float& flux_im) {
  flux = flux_im = 0.0f;
  if (key == 0) return;
  model::ModelDb& d = model::db();
  std::vector<std::int32_t> subregions;
  if (model::get_wb_sr(key, subregions) <= 0) return;
  if (model::winding_current_fed(key)) {
    const bool winding_in_use = d.wb_table.in_use(key);
    const float winding_turns =
        winding_in_use ? d.wb_table.nturns[static_cast<std::size_t>(key)] : 0.0f;
    std::vector<std::int32_t> elements;
    for (int sr : subregions) {
      const auto s = static_cast<std::size_t>(sr);
      const float f = model::coil_side_turns(winding_turns, d.sr_table.nturns[s]);
      int k = sr;
      model::get_sr_ele(model::kByKey, k, elements);
      double sum_re = 0.0, sum_im = 0.0, area = 0.0;
      for (int e : elements) {
        if (!d.ele_table.in_use(e)) continue;
        float ir = 0.0f, ii = 0.0f, a = 0.0f;
        calc_flux_ele(e, d.ele_table.type[static_cast<std::size_t>(e)], ir, ii, a);
        sum_re += ir;
        sum_im += ii;
        area += a;
      }
      // A subregion without element area is left out, which also avoids dividing by zero.
      // Otherwise sense -1, 20 turns, integral 0.006 and area 0.002 add -60.
      if (area > 0.0) {
        const double sense = d.sr_table.curdir[s];
        flux += static_cast<float>(sense * f * sum_re / area);
        flux_im += static_cast<float>(sense * f * sum_im / area);
      }
    }
    // The induced voltage of a time-harmonic field (`leave_harmonic_field` takes it away with
    // the field); a static field leaves the stored pair as it is. Per metre of length in a plane
    // model; an r-z model's turns are rings of 2 pi r, and its winding's voltage is the whole
    // ring's, 2 pi w times the weighted integral.
    if (time_harmonic_field(control())) {
      if (d.wb_table.in_use(key)) {
        const auto w = static_cast<std::size_t>(key);
        const float ring = control().coord_system == kCoordRz ? kTwoPi : 1.0f;
        // The voltages use the flux before the scale at the end of the function; scaling earlier
        // would change what is stored.
        d.wb_table.volt_re[w] = control().field_freq * flux * ring;
        d.wb_table.volt_im[w] = -(control().field_freq * flux_im * ring);
      }
    } else {
      // Outside a harmonic field the second potential column is no imaginary part (a run in time
      // holds the previous step there), so its sum is dropped.
      flux_im = 0.0f;
    }
  }
  const float scale = control().coord_system == kCoordRz ? kTwoPi : 0.001f;
  flux *= scale;
  flux_im *= scale;
}

int plotted_potential_kind(int infplt) {
  const int problem = field_problem_type(control());
  if (problem == kProblemMagnetostatic || problem == kProblemTransient) return 3;
  return infplt;
}

int vp_min_max(float& vmin, float& vmax) {
  vmin = 1.0e37f;
  vmax = -1.0e37f;
  const ControlState& c = control();
  const grf::FluxLineParam& fl = *state().grf.flux_lines;
  const model::ModelDb& d = model::db();
  bool near_zero_time = false;
  const int kind = plotted_potential_kind(fl.infplt);
  if (model::get_numel() == 0) {
    vmin = vmax = 0.0f;
  } else {
    model::EleNodes nodes{};
    for (int e = 1; e <= d.ele_table.hwm; ++e) {
      if (!d.ele_table.in_use(e)) continue;
      int k = e;
      const int n = model::read_ele_nd(model::kByKey, k, nodes);
      const int type = d.ele_table.type[static_cast<std::size_t>(e)];
      for (int i = 0; i < n; ++i) {
        const auto N = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
        // The values drawn: at a hierarchical triangle's mid-sides the field interpolated there.
        float re = 0.0f, im = 0.0f;
        ele_node_potential(e, type, i, nodes[static_cast<std::size_t>(i)], re, im);
        float v = re;
        if (kind == 3) {
          v = re;
        } else if (kind == 4) {
          v = im;
        } else if (kind == 2) {
          v = std::sqrt(re * re + im * im);
          // A purely real or imaginary potential keeps its sign: re = 0, im = -3 gives -3, not the
          // modulus 3.
          if (std::fabs(re) < 1.0e-19f) {
            v = im;
          } else if (std::fabs(im) < 1.0e-19f) {
            v = re;
          }
        } else if (kind == 1) {
          if (re == 0.0f && im == 0.0f) {
            v = 0.0f;
          } else if (c.field_freq != 0.0f) {
            const float phase = c.field_freq * fl.timplo;
            v = re * std::cos(phase) - im * std::sin(phase);
            // The field can pass through zero at the chosen instant. One such node with a nonzero
            // potential lets the function return 0 even with an empty range.
            if (std::fabs(v) < 1.0e-20f) near_zero_time = true;
          } else {
            // Without a frequency the time value becomes a signed mix of both parts: re = -3, im =
            // 4 gives 3 * (-0.6) + 4 * 0.8 = 1.4.
            const float t = std::atan2(im, re);
            v = std::fabs(re) * std::cos(t) + std::fabs(im) * std::sin(t);
          }
        }
        // In an axisymmetric field the flux lines follow constant r A, not constant A.
        if (c.coord_system == kCoordRz) v *= d.nod_table.x[N];
        // A NaN is taken into both ends and stays, since later comparisons with it are false; the
        // range test below then fails and, unless a zero crossing was flagged, the call reports no
        // solution.
        if (std::isnan(v) || v < vmin) vmin = v;
        if (std::isnan(v) || v > vmax) vmax = v;
      }
    }
    if (std::fabs(vmax - vmin) >= 1.0e-20f || near_zero_time) return 0;
  }
  write_mess("No vector potential solution !! ");
  return 1;
}

}  // namespace quelm::calc
