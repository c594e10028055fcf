/*
 * Colours elements by a quantity of a complex solution and routes the colour menu to the plot that
 * suits the problem type. plot_color_region builds the key list of the chosen region and passes it
 * to plot_color_complex, plot_color_quant0 or plot_error_classes. plot_color_complex works in
 * three passes over the list: compute values and range, choose colours, then draw what is left
 * with smoothing. The passes share the eval_colour buffer, whose key entries turn to 0 once an
 * element is drawn or dropped.
 */
#include "calc/fieldplot/colour_complex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/ec_density.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fieldplot/colour_legend.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/error_classes.h"
#include "calc/fieldplot/field_plot_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

using std::size_t;

// Turns the peak value of a phasor into its RMS value.
constexpr float kSqrt2 = 1.4142135f;

// The frequency f matters for quantity 2 alone, where a non-zero value marks the density as RMS.
// An unknown quantity gives a label of blanks.
std::string complex_label(int q, float f, int coord) {
  const bool polar = coord == kCoordPolar, rz = coord == kCoordRz;
  std::string_view text;
  switch (q) {
    case 1: text = "|B(t=0)| [T]"; break;
    case 2: text = f == 0.0f ? "Curr. density       [A/mm^2]" : "Curr. density RMS   [A/mm^2]"; break;
    case 3: text = "Losses [W/mm^3]"; break;
    case 4: text = "Rel. Perm."; break;
    case 5: text = rz || polar ? "|Br| [T]" : "|Bx| [T]"; break;
    case 6: text = polar ? "|Bt| [T]" : rz ? "|Bz| [T]" : "|By| [T]"; break;
    case 7: text = "|H(t=0)| [kA/m]"; break;
    case 8: text = rz || polar ? "|Hr| [kA/m]" : "|Hx| [kA/m]"; break;
    case 9: text = polar ? "|Ht| [kA/m]" : rz ? "|Hz| [kA/m]" : "|Hy| [kA/m]"; break;
    default: break;
  }
  return blank_pad(text, kColourLabelLength);
}

}  // namespace

void get_ele_field_complex(int key, float& bxr, float& bxi, float& byr, float& byi) {
  model::EleFields f;
  int k = key;
  model::read_ele_sign(model::kByKey, k, f);
  // Local coordinates of the centre: types 2 and 4 have it at (0, 0), the other types take (1/3,
  // 1/3) as in a triangle.
  const bool corner_centre = f.type == 2 || f.type == 4;
  const float xi = corner_centre ? 0.0f : 0.3333333f;
  float b_re[2] = {0.0f, 0.0f}, b_im[2] = {0.0f, 0.0f};
  ele_field_at_point(key, xi, xi, b_re, b_im);
  // A degenerate element has no defined field there: it shows 0.
  bxr = std::isfinite(b_re[0]) ? b_re[0] : 0.0f;
  byr = std::isfinite(b_re[1]) ? b_re[1] : 0.0f;
  bxi = std::isfinite(b_im[0]) ? b_im[0] : 0.0f;
  byi = std::isfinite(b_im[1]) ? b_im[1] : 0.0f;
  // Without a time-harmonic field the imaginary parts are cleared, so that callers can combine
  // both parts without asking for the problem type.
  if (!time_harmonic_field(control())) bxi = byi = 0.0f;
}

// Elements are read from keys, at most count of them and no more than the buffer holds. The vmin
// and vmax passed in are read unless the range mode is automatic; in that mode they are outputs.
void plot_color_complex(std::span<const std::int32_t> keys, int& count, int quantity,
                        int range_mode, float& vmin, float& vmax) {
  FieldPlotState& fp = field_plots();
  ColourPlotBuf& buf = fp.eval_colour;
  const ControlState& c = control();
  const model::ModelDb& d = model::db();
  model::redraw_pictures();
  ColourLevels lv;
  const bool twelve = quantity == 2 || quantity == 3;
  // Level k has colour base - k, so 12 levels use colours 33 down to 22 and 26 levels use 46 down
  // to 21.
  lv.n = twelve ? 12 : 26;
  lv.base = twelve ? 34 : 47;
  if (twelve) grf::view().colour_plot_26 = 0;
  std::fill(buf.colour.begin(), buf.colour.end(), 0);
  fp.colour_plot_quantity = quantity;
  // The start values are inverted, so the first value found replaces both.
  float minimum = 1.0e29f, maximum = -1.0e29f;
  if (range_mode != kRangeAuto) {
    minimum = vmin;
    maximum = vmax;
  }
  // A static field and the instant of a run in time have no phasors, whatever frequency an
  // earlier solution left.
  const float f = harmonic_field_freq(c);
  const std::string label = complex_label(quantity, f, c.coord_system);
  const int n_list = std::clamp(count, 0, std::min(static_cast<int>(keys.size()), kColourPlotCapacity));
  for (int pos = 1; pos <= n_list; ++pos) {
    const auto p = static_cast<size_t>(pos);
    const int key = keys[p - 1];
    // The buffer entries count from 1, the key list from 0.
    buf.key[p] = key;
    buf.value[p] = 0.0f;
    model::EleFields e;
    int k = key;
    model::read_ele_sign(model::kByKey, k, e);
    float v = 0.0f;
    if (e.sekey >= 1) {
      float bxr = 0.0f, bxi = 0.0f, byr = 0.0f, byi = 0.0f;
      get_ele_field_complex(key, bxr, bxi, byr, byi);
      const auto se = static_cast<size_t>(e.sekey);
      float m1 = e.mag_1, m2 = e.mag_2;
      // A negative curve type switches the magnetisation off for this element.
      if (d.se_table.mcv_typ[se] < 0) m1 = m2 = 0.0f;
      if (c.coord_system == kCoordPolar) model::get_ele_radial_dir(key, 0, m1, m2);
      if (f != 0.0f) m1 = m2 = 0.0f;  // the magnetisation counts for a static field only
      // Relative reluctivity times 1/mu0 gives A/m per tesla; the factor 0.001 makes it kA/m.
      const float nu = std::fabs(e.reluc_1) * kOneOverMu0 * 0.001f;
      const float sigma = d.se_table.conduc[se];
      // The current density at the element's reference centre.
      float jr = 0.0f, ji = 0.0f;
      if (quantity == 2 || quantity == 3) {
        const float centre = e.type == 1 || e.type == 3 ? 0.3333f : 0.0f;
        int kind = 0, type = 0;
        float xw = 0.0f, yw = 0.0f;
        model::get_ele_centre(key, type, xw, yw);
        calc_ec_density(key, kind, centre, centre, xw, yw, jr, ji);
      }
      switch (quantity) {
        case 1: v = std::hypot(bxr - m1, byr - m2); break;
        case 2:
          // From A/m^2 to A/mm^2, and from peak to RMS when there is a frequency: parts of 3e6 and
          // 4e6 give 5 A/mm^2 peak, shown as 3.54. Elements without conductivity stay at 0.
          if (sigma > 0.0f) v = std::sqrt(jr * jr + ji * ji) * 1.0e-6f / (f != 0.0f ? kSqrt2 : 1.0f);
          break;
        case 3: {
          // J^2 over the conductivity the solution took, as the density was computed.
          const auto s = static_cast<float>(solution_conductivity(e.sekey));
          // J^2 / s is in W/m^3 and 1e-9 makes it W/mm^3; the half is the time average of a
          // squared sine. J = 5e6 with s = 5e7 gives 5e-4, or 2.5e-4 with a frequency.
          if (s > 0.0f) v = (jr * jr + ji * ji) * 1.0e-9f / s * (f != 0.0f ? 0.5f : 1.0f);
          break;
        }
        case 4: v = e.reluc_1 != 0.0f ? 1.0f / e.reluc_1 : 0.0f; break;
        // The magnetisation is real, so it is taken from the real part before the magnitude is
        // formed.
        case 5: v = std::hypot(bxi, bxr - m1); break;
        case 6: v = std::hypot(byi, byr - m2); break;
        case 7: v = nu * std::hypot(bxr - m1, byr - m2); break;
        case 8: v = nu * std::hypot(bxi, bxr - m1); break;
        case 9: v = nu * std::hypot(byi, byr - m2); break;
        default: break;
      }
    }
    buf.value[p] = v;
    if (range_mode == kRangeAuto) {
      if (v <= minimum) minimum = v;
      if (v >= maximum) maximum = v;
    }
  }
  float step = (maximum - minimum) / static_cast<float>(lv.n - 2);
  // A range that is very narrow against its maximum collapses to one level. From 1.0 to 1.005 with
  // 26 levels the step is 0.0002, below the limit of 0.0005, so the step becomes 0, which level_of
  // and set_legend_levels handle as a case of its own.
  if (std::fabs(step) < 5.0e-4f * std::fabs(maximum)) {
    step = 0.0f;
    minimum = maximum;
  } else if (std::fabs(minimum) < 0.01f * std::fabs(step)) {
    // A minimum below a hundredth of a step is shown as a clean 0. The step keeps the value
    // computed before this.
    minimum = 0.0f;
  }
  lv.minimum = minimum;
  lv.maximum = maximum;
  lv.step = step;
  set_legend_levels(lv);
  if (range_mode == kRangeGiven) write_mess_at(23, 1, 9, kNotColoured);
  // The zoom window is kept here and put back at the end, so the plot leaves it as it was.
  const grf::Window zoom = grf::grf_state().zoom_window;
  auto draw_now = [&](size_t p, int colour) { fill_listed_element(buf, p, colour); };
  for (int pos = 1; pos <= n_list; ++pos) {
    const auto p = static_cast<size_t>(pos);
    const int key = buf.key[p];
    if (key == 0) continue;
    model::EleFields e;
    int k = key;
    model::read_ele_sign(model::kByKey, k, e);
    if (e.sekey < 1) {
      // Key 0 tells the last pass to skip this entry.
      buf.key[p] = 0;
      continue;
    }
    const float v = buf.value[p];
    // The field components are excused from the rule that paints near-zero values in a separate
    // colour.
    const bool exempt = quantity == 5 || quantity == 6 || quantity == 8 || quantity == 9;
    int chosen = 0;
    const ColourPick pick =
        pick_colour(lv, v, e.reluc_1, exempt, quantity == 2 ? kColourBelow : lv.base - 2, chosen);
    if (pick == ColourPick::DrawNow)
      draw_now(p, chosen);
    else if (pick == ColourPick::Drop)
      buf.key[p] = 0;
    else
      buf.colour[static_cast<size_t>(key)] = chosen;
  }
  // This has to be a pass of its own: smoothing looks at the colours of the neighbours, which must
  // have been chosen before the first element is drawn.
  for (int pos = 1; pos <= n_list; ++pos) {
    const int key = buf.key[static_cast<size_t>(pos)];
    if (key != 0) draw_ele_smooth(key, buf.colour);
  }
  color_scale(0.65f, -0.4f, lv.values, lv.colours, label);
  model::draw_contour(0);
  if (range_mode == kRangeAuto) {
    vmin = minimum;
    vmax = maximum;
  }
  grf::grf_state().zoom_window = zoom;
}

// Nothing is plotted when no item was picked, unless the region is the whole model or a polygon,
// which need no pick. An empty key list also ends the call.
void plot_color_region(int winding, int subregion, int superelement, int picked,
                       std::span<const std::int32_t> polygon_keys, int range_mode, int quantity,
                       int region, float& vmin, float& vmax) {
  grf::DrawParam& dp = grf::view().draw_param;
  // The shrink factor is kept and written back after the plot, also on the exit for an empty list.
  const float shrink = dp.shrink;
  if (picked == 0 && region != kColourAll && region != kColourPolygon) return;
  std::vector<std::int32_t> keys;
  if (region == kColourAll) {
    model::redraw_pictures();
    keys = get_all_ele_keys();
  } else if (winding == 0 && subregion == 0 && superelement == 0 && region != kColourPolygon) {
    return;
  } else if (region == kColourSubregion) {
    int k = subregion;
    model::get_sr_ele(model::kByKey, k, keys);
  } else if (region == kColourSuperelement) {
    int k = superelement;
    model::get_se_ele(model::kByKey, k, keys);
  } else if (region == kColourWinding) {
    int k = winding;
    model::get_wb_ele(model::kByKey, k, keys);
  } else if (region == kColourPolygon) {
    keys.assign(polygon_keys.begin(), polygon_keys.end());
  }
  if (keys.empty()) {
    dp.shrink = shrink;
    return;
  }
  int count = static_cast<int>(keys.size());
  switch (field_problem_type(control())) {
    case kProblemMagnetostatic:
    case kProblemThermal:
      // Quantities 10 to 12 map to error classes 0 to 2, and the same index picks the title.
      if (quantity >= 10 && quantity <= 12) {
        static constexpr std::string_view kTitles[] = {"Ht Distribution", "Bt Distribution",
                                                       "Energy Distribution"};
        plot_error_classes(keys, count, quantity - 10, kTitles[quantity - 10]);
      } else {
        plot_color_quant0(keys, count, quantity, range_mode, vmin, vmax);
      }
      break;
    case kProblemMagnetodynamic:
      if (quantity >= 1 && quantity <= 9) plot_color_complex(keys, count, quantity, range_mode, vmin, vmax);
      break;
    case kProblemTransient:
      // In a transient run just the current density and the losses come from the complex plot; the
      // other quantities go through plot_color_quant0.
      if (quantity == 2 || quantity == 3)
        plot_color_complex(keys, count, quantity, range_mode, vmin, vmax);
      else
        plot_color_quant0(keys, count, quantity, range_mode, vmin, vmax);
      break;
    default: break;
  }
  dp.shrink = shrink;
}

}  // namespace quelm::calc
