/*
 * Sums magnetic energy, or area times a constant, over a chosen set of elements and writes the
 * result as a line to a formatted unit. Both routines get their elements from `selection` and
 * return zero without writing a line when it finds none. magn_energy_sel chooses an energy formula
 * per element and switches the program-wide coordinate system while it works. calc_area builds a
 * table over several calls, with counter and terminator kept by the caller.
 */
#include "calc/eval/energy_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/eval/flux_linkage.h"
#include "grf/grf_primitives.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/db/element_selection.h"
#include "model/materials/mc_lookups.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"

namespace quelm::calc {

namespace {

// Terminator value with which a caller makes calc_area end its table; calc_area sets it itself
// after a polygon.
constexpr int kEndOfDialog = 46;

// The element keys of a selection; kinds outside 1..6 (and 6 when not allowed) select nothing.
std::vector<std::int32_t> selection(int kind, int key, std::span<const float> px,
                                    std::span<const float> py, bool all_allowed) {
  // A key that is not in use leaves the list empty, which the callers treat as nothing to do
  // rather than as an error.
  std::vector<std::int32_t> keys;
  int k = key;
  switch (kind) {
    case kSelWinding:
      if (model::db().wb_table.in_use(k)) model::get_wb_ele(model::kByKey, k, keys);
      break;
    case kSelSubregion:
      if (model::db().sr_table.in_use(k)) model::get_sr_ele(model::kByKey, k, keys);
      break;
    case kSelSuperelement:
      if (model::db().se_table.in_use(k)) model::get_se_ele(model::kByKey, k, keys);
      break;
    case kSelPolygon: {
      float xm, ym;
      model::sel_elements_region(px, py, keys, xm, ym);
      break;
    }
    case kSelElement:
      if (model::db().ele_table.in_use(k)) keys.push_back(k);
      break;
    case kSelAll:
      if (!all_allowed) break;
      for (int e = 1; e <= model::db().ele_table.hwm; ++e) {
        if (model::db().ele_table.in_use(e)) keys.push_back(e);
      }
      break;
    default: break;
  }
  return keys;
}

// The 40-character label of an energy line.
std::string energy_label(int kind, int key) {
  // Columns are fixed: the kind from 0, the key in 9 to 14, the separator in 15 to 22.
  // magn_energy_sel later puts the permeability in 23 to 31 and prints the first 32 characters.
  std::string label(40, ' ');
  if (kind != kSelPolygon) label.replace(9, 6, io::fmt_string("( I6 )", key));
  const char* text = "";
  switch (kind) {
    case kSelWinding: text = "Winding: "; break;
    case kSelSubregion: text = "Subreg : "; break;
    case kSelSuperelement: text = "S-Elem : "; break;
    case kSelElement: text = "Element: "; break;
    case kSelPolygon: text = "Polygon:       "; break;
    case kSelAll: text = "All Elements: "; break;
    default: break;
  }
  const std::string t(text);
  label.replace(0, t.size(), t);
  label.replace(15, 8, ": muer: ");
  return label;
}

}  // namespace

void magn_energy_sel(int unit, float& w, float& mu_r, int kind, int key,
                     std::span<const float> px, std::span<const float> py, int& saturated) {
  w = 0.0f;
  mu_r = 1.0f;
  saturated = 0;
  CoordSystemScope scope;
  const int coord = scope.saved();
  std::string label = energy_label(kind, key);
  const std::vector<std::int32_t> keys = selection(kind, key, px, py, true);
  if (keys.empty()) return;
  const float temp_factor = state().model.magnet->temp_factor;
  double sum = 0.0;
  for (const std::int32_t e : keys) {
    model::draw_ele_fill_se(model::kByKey, e);
    grf::g_flush();
    EleData ed;
    gather_element(e, ed);
    const int type = ed.type;
    const float nu_r = std::fabs(ed.nu1);
    const float nu = ed.nu();
    // Set anew for each element, so the caller and the printed line get the value of the last one.
    // A zero reluctivity counts as 1 to avoid the division.
    mu_r = nu_r > 0.0f ? 1.0f / nu_r : 1.0f;
    float rx = ed.m1, ry = ed.m2;
    int curve = ed.curve;
    // A negative curve number drops the magnetisation and the curve together, so such an element
    // cannot reach the magnet or the curve formula below.
    if (curve < 0) {
      rx = ry = 0.0f;
      curve = 0;
    }
    // Current density matters only when a winding is selected: its energy is then half of J times
    // the potential integral. In other selections a current-carrying element counts by its field
    // energy.
    const float j = ed.cur_dens;
    float int_a, int_im, area;
    calc_flux_ele(e, type, int_a, int_im, area);
    // The volume that an energy density fills: per metre of length in plane models, round the
    // axis in r-z models.
    float volume = area;
    if (coord == kCoordRz) {
      int t = 0;
      float cr = 0.0f, cz = 0.0f;
      model::get_ele_centre(e, t, cr, cz);
      volume = kTwoPi * cr * area;
    }
    if (std::fabs(rx) > 1e-5f || std::fabs(ry) > 1e-5f) {
      rx *= temp_factor;
      ry *= temp_factor;
      if (coord == kCoordPolar) model::get_ele_radial_dir(e, 0, rx, ry);
      float bx, by;
      ele_induc(e, bx, by);
      if (bx * bx + by * by > 1e-6f) {
        const double b_rem = std::hypot(rx, ry);
        const double th = std::atan2(ry, rx);
        // B is split along and across the remanence, so the energy vanishes where B equals the
        // remanence. With 1.2 T remanence and a parallel B of 1.0 T the bracket is 0.2 squared,
        // 0.04.
        const double par = bx * std::cos(th) + by * std::sin(th);
        const double perp = by * std::cos(th) - bx * std::sin(th);
        sum += 0.5 * nu * volume * ((par - b_rem) * (par - b_rem) + perp * perp);
      }
    } else if (j != 0.0f && kind == kSelWinding) {
      // r-z: the potential integral is that of r A; the energy is the total round the axis, as
      // that of the other elements.
      sum += 0.5 * j * int_a * (coord == kCoordRz ? kTwoPi : 1.0f);
    } else {
      // Polar models are evaluated in x-y; r-z models keep their own form (B with A/r, the
      // energy weighted by 2 pi r).
      if (coord == kCoordPolar) control().coord_system = kCoordCartesian;
      const EleNodeData& d = ed.nodes;
      // The linear formula serves elements without a curve and those whose relative permeability
      // is below about 1.01, even if they have a curve.
      if (nu_r > 0.99f || curve < 1) {
        float zero[kEleDim] = {}, we = 0.0f;
        calc_ele_energy(type, e, d.n, d.x.data(), d.y.data(), d.vp.data(), zero, nu, we, ed.len);
        sum += we;
      } else {
        float bx, by;
        ele_induc(e, bx, by);
        // The energy density of the curve's first row (J/m³) at the element's B²; one element
        // beyond its curve's table marks the selection saturated.
        int row = 1, beyond = 0;
        sum += model::mc_energy_density(curve, row, bx * bx + by * by, beyond) * volume;
        if (beyond != 0) saturated = 1;
      }
      // Put back for each element, because the next pass calls calc_flux_ele and the direction
      // lookup in the model's own system.
      control().coord_system = coord;
    }
  }
  w = static_cast<float>(sum);
  // Plane and polar sums are per metre of length and are reported per millimetre: 250 J/m becomes
  // 0.25 J/mm. An r-z sum is already the total.
  if (coord != kCoordRz) w *= 0.001f;
  label.replace(23, 9, io::fmt_string("( F9.3 )", mu_r));
  if (coord == kCoordRz) {
    io::write_fmt(unit, "( A32, A20, G13.4 )", label.substr(0, 32), "   Magn. Energy [J]:", w);
  } else {
    io::write_fmt(unit, "( A32, A23, G13.4 )", label.substr(0, 32), "   Magn. Energy [J/mm]:", w);
  }
}

void calc_area(int& counter, int unit, std::string_view title, int kind, float constant, int key,
               std::span<const float> px, std::span<const float> py, float& result,
               int& terminator, int stop) {
  result = 0.0f;
  // Tested before `stop`, so the table is ended even when stop is set.
  if (terminator == kEndOfDialog) {
    io::file_endfile(unit);
    return;
  }
  if (stop != 0) return;
  const std::vector<std::int32_t> keys = selection(kind, key, px, py, false);
  if (keys.empty()) return;
  // The counter rises only after a selection with elements, so an empty first one does not use up
  // the heading. A caller starts a new table by passing 0, which rewinds the unit.
  if (counter == 0) {
    io::file_rewind(unit);
    io::write_fmt(unit, "(2A)", "Constans * Area in [mm**2] of ", title);
    io::write_fmt(unit, "(A)", "------------------------------");
    io::write_fmt(unit, "( A,A )", " Constans", "  Const.*Area");
  }
  ++counter;
  // The result stays in square metres, the printed value is in mm²: constant 2 and area 3e-4
  // return 6e-4 and print 600.
  result = constant * model::calc_ele_area_sum(keys, 0);
  io::write_fmt(unit, "( 2G13.4 )", constant, 1e6f * result);
  // A polygon closes the table after its single line.
  if (kind == kSelPolygon) {
    terminator = kEndOfDialog;
    io::file_endfile(unit);
  }
}

}  // namespace quelm::calc
