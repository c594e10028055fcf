/*
 * Colours the elements of the model by a scalar quantity and supplies the level, colour and
 * smoothing helpers that the complex plot uses as well. plot_color_quant0 first collects values
 * and their range, then colour_plot_levels turns the range into levels, pick_colour assigns a
 * colour or draws at once, and a last pass draws the remaining elements. The passes communicate
 * through the colour_plot buffer: key holds the elements still to draw, value their number, and
 * colour is indexed by element key. The coordinate system in the shared control state is changed
 * for a while during drawing, and restored before the legend.
 */
#include "calc/fieldplot/colour_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/thermal/therm_records.h"
#include "calc/fe/element_flux.h"
#include "calc/fieldplot/colour_legend.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/model_contour.h"
#include "model/materials/loss_data.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mech_model_data.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

using std::size_t;

constexpr float kDegPerRad = 180.0f / 3.1415927f;
constexpr float kWiden = 1.0000153f;  // 1 + 2^-16
// Start of the running ranges, far outside the values expected in a plot.
constexpr float kStart = 1.0e29f;
constexpr std::string_view kCalculating = " Calculating Distribution !!!! ";
constexpr std::string_view kAllZero = " Input values are all zero !!! ";
constexpr int kMessageRow = 24, kRangeRow = 23, kMessageAttribute = 9;

bool thermal(int q) { return q == 30 || q == 31 || q == 33; }

// |q| of the element from the last heat-flow computation (0 before one).
float heat_flow_density(int key) {
  // The column may be empty or shorter than the element table, so the key is checked against its
  // size first.
  const auto& v = therm_records().heat_flow_dens;
  return key >= 0 && static_cast<std::size_t>(key) < v.size() ? v[static_cast<std::size_t>(key)] : 0.0f;
}
bool mechanical(int q) { return (q >= 20 && q <= 29) || q == 32; }
// These carry a sign and pass through zero inside the model, so a small value is ordinary and
// keeps its place in the scale.
bool component(int q) { return q == 5 || q == 6 || q == 8 || q == 9 || q == 17; }
// The flux density and its components: where B is zero (the corners of an air box whose
// border holds the potential at zero) the value is 0, the scale's minimum or inside the
// scale, and the element is coloured as such, not left out.
bool zero_is_a_value(int q) { return q == 1 || q == 5 || q == 6; }

struct Label {
  int quantity;
  std::string_view xy, rz, polar;
};
constexpr std::array<Label, 31> kLabels = {{
    {1, "|B| [T]", "|B| [T]", "|B| [T]"},
    {2, "-H [kA/m]", "-H [kA/m]", "-H [kA/m]"},
    {3, "Losses [W/mm3]", "Losses [W/mm3]", "Losses [W/mm3]"},
    {4, "Rel. Permeability", "Rel. Permeability", "Rel. Permeability"},
    {5, "Bx [T]", "Br [T]", "Br [T]"},
    {6, "By [T]", "Bz [T]", "Bphi [T]"},
    {7, "|H| [kA/m]", "|H| [kA/m]", "|H| [kA/m]"},
    {8, "Hx [kA/m]", "Hr [kA/m]", "Hr [kA/m]"},
    {9, "Hy [kA/m]", "Hz [kA/m]", "Hphi [kA/m]"},
    {13, "B field dev. [degr]", "B field dev. [degr]", "B field dev. [degr]"},
    {14, "Mr-field dev. [degr]", "Mr-field dev. [degr]", "Mr-field dev. [degr]"},
    {15, "Remanence [T]", "Remanence [T]", "Remanence [T]"},
    {16, "V-Potential [Vs/m]", "V-Potential [Vs/m]", "V-Potential [Vs/m]"},
    {17, "I [A/mm**2]", "I [A/mm**2]", "I [A/mm**2]"},
    {20, "Displacement [mm]", "Displacement [mm]", "Displacement [mm]"},
    {21, "sigma_x [N/mm^2]", "sigma_x [N/mm^2]", "sigma_x [N/mm^2]"},
    {22, "sigma_y [N/mm^2]", "sigma_y [N/mm^2]", "sigma_y [N/mm^2]"},
    {23, "tau_xy [N/mm^2]", "tau_xy [N/mm^2]", "tau_xy [N/mm^2]"},
    {24, "sigma_r [N/mm^2]", "sigma_r [N/mm^2]", "sigma_r [N/mm^2]"},
    {25, "sigma_phi [N/mm^2]", "sigma_phi [N/mm^2]", "sigma_phi [N/mm^2]"},
    {26, "tau_rphi [N/mm^2]", "tau_rphi [N/mm^2]", "tau_rphi [N/mm^2]"},
    {27, "Von Mises [N/mm^2]", "Von Mises [N/mm^2]", "Von Mises [N/mm^2]"},
    {28, "Tresca [N/mm^2]", "Tresca [N/mm^2]", "Tresca [N/mm^2]"},
    {29, "Rankin [N/mm^2]", "Rankin [N/mm^2]", "Rankin [N/mm^2]"},
    {30, "Temp [degree K]", "Temp [degree K]", "Temp [degree K]"},
    {31, "Lossde [W/mm2m]", "Lossde [W/mm2m]", "Lossde [W/mm2m]"},
    {32, "Displacement", "Displacement", "Displacement"},
    {33, "Heatfl.dens. [W/m2]", "Heatfl.dens. [W/m2]", "Heatfl.dens. [W/m2]"},
    {0, "", "", ""},
    {0, "", "", ""},
    {0, "", "", ""},
}};

// Mean of a node column over the element's nodes.
float node_mean(int key, std::span<const float> column) {
  // An element without nodes gives 0, which also avoids a division by zero.
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  if (n <= 0) return 0.0f;
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += column[static_cast<size_t>(nodes[static_cast<size_t>(i)])];
  return sum / static_cast<float>(n);
}

// Direction of (x, y) in degrees against the reference angle: in a polar model against the
// radius through the element centre.
float direction_deg(int key, float x, float y) {
  // The reference angle is in degrees and is subtracted last: the vector (1, 1) with a reference
  // of 30 gives 45 - 30 = 15.
  const float ref = field_plots().field_dev_ref_angle;
  if (control().coord_system != kCoordPolar) return std::atan2(y, x) * kDegPerRad - ref;
  int type = 0;
  float r = 0.0f, phi = 0.0f;
  model::get_ele_centre_pol(key, type, r, phi);
  float v = (std::atan2(y, x) - phi) * kDegPerRad - ref;
  if (phi < 0.0f) v -= 180.0f;
  return v;
}

// B of the element in x-y components also in a polar model.
void induc_xy(int key, float& b1, float& b2) {
  ControlState& c = control();
  const int kept = c.coord_system;
  // The setting is shared by the whole program, so it must be put back before returning.
  if (kept == kCoordPolar) c.coord_system = kCoordCartesian;
  ele_induc(key, b1, b2);
  c.coord_system = kept;
}

// The running range of step 2.
struct Range {
  // Minimum above maximum means that no value has been taken yet; plot_color_quant0 tests for
  // this. A NaN fails both comparisons in take and leaves the range alone.
  float minimum = kStart, maximum = -kStart;
  void take(float v) {
    if (v <= minimum) minimum = v;
    if (v >= maximum) maximum = v;
  }
};

}  // namespace

std::string colour_quantity_label(int quantity, int coord) {
  for (const Label& l : kLabels) {
    // The filler rows at the end of the table have quantity 0, so a request for 0 must not match
    // them.
    if (l.quantity != quantity || quantity == 0) continue;
    const std::string_view text = coord == kCoordRz ? l.rz : coord == kCoordPolar ? l.polar : l.xy;
    return blank_pad(text, kColourLabelLength);
  }
  return std::string(kColourLabelLength, ' ');
}

int ColourLevels::level_of(float v) const {
  // A given range of zero width: every value in it on the level below the top.
  if (step == 0.0f) return n - 1;
  // With minimum 0 and step 0.1, a value of 0.25 gives 2 + 2 = level 4, whose legend value is 0.3,
  // the upper bound. The cast cuts toward zero, so a value less than one step below the minimum
  // would also give level 2; pick_colour sorts those out beforehand.
  const int j = static_cast<int>((v - minimum) / step) + 2;
  return std::min(j, n);
}

// Needs n, base, minimum, maximum and step to be set. The colour base - k is the same formula the
// elements use, so legend and picture agree as long as both change together.
void set_legend_levels(ColourLevels& lv) {
  lv.values.assign(static_cast<size_t>(lv.n), 0.0f);
  lv.colours.assign(static_cast<size_t>(lv.n), 0);
  for (int k = 1; k <= lv.n; ++k) {
    float level = lv.minimum + static_cast<float>(k - 1) * lv.step;
    // Rounding can leave a tiny remainder where the scale crosses zero. With a maximum of 2, a
    // level of 0.01 is shown as 0.
    if (std::fabs(level) < 0.01f * std::fabs(lv.maximum) ||
        std::fabs(level) < 0.01f * std::fabs(lv.minimum))
      level = 0.0f;
    // With no usable step the levels would not differ, so each one shows the maximum.
    if (lv.step < 1.0e-20f) level = lv.maximum;
    lv.values[static_cast<size_t>(k - 1)] = level;
    lv.colours[static_cast<size_t>(k - 1)] = lv.base - k;
  }
}

// The colour is stored although the element is finished, because its neighbours still read it when
// they are smoothed. Clearing the key keeps the last pass from drawing over it.
void fill_listed_element(ColourPlotBuf& buf, std::size_t p, int colour) {
  const int key = buf.key[p];
  model::draw_ele_fill(model::kByKey, key, colour, 1);
  buf.colour[static_cast<std::size_t>(key)] = colour;
  buf.key[p] = 0;
}

// The order of the tests matters: values outside the range are drawn at once, before level_of
// could force them onto a level. Keep hands the colour back for the later smoothing pass, and Drop
// leaves colour untouched.
ColourPick pick_colour(const ColourLevels& lv, float v, float nu_r, bool exempt, int small_colour,
                       int& colour, bool zero_coloured) {
  if (v > lv.maximum) {
    colour = kColourAbove;
    return ColourPick::DrawNow;
  }
  if (v < lv.minimum) {
    colour = kColourBelow;
    return ColourPick::DrawNow;
  }
  const int j = lv.level_of(v);
  // A value of exactly zero normally means that the quantity does not exist in this element, so it
  // is left out unless the caller says that zero counts.
  if (j < 1 || (v == 0.0f && !zero_coloured)) return ColourPick::Drop;
  // For a relative reluctivity near that of air, a value under a hundredth of a step gets the
  // colour for small values. With a step of 0.1 that is anything below 0.001 in magnitude.
  if (nu_r > 0.8f && std::fabs(v) < 0.01f * std::fabs(lv.step) && !exempt) {
    colour = small_colour;
    return ColourPick::DrawNow;
  }
  colour = lv.base - j;
  return ColourPick::Keep;
}

// Removes single specks of colour by comparing an element's colour o with those of its neighbours.
// Two or four neighbours change it when they agree with each other; three use the finer rules
// below. Any other number leaves it as it is.
int smooth_colour(int o, std::span<const int> nb) {
  const size_t m = nb.size();
  // A last neighbour with colour 0 or 7 stops the smoothing, and the element keeps its own colour.
  if (m >= 1 && (nb[m - 1] == 0 || nb[m - 1] == 7)) return o;
  if (o < 1) return 0;
  if (m == 2) return nb[0] == nb[1] ? nb[0] : o;
  if (m == 4) return nb[0] == nb[1] && nb[1] == nb[2] && nb[2] == nb[3] ? nb[0] : o;
  if (m != 3) return o;
  // Three equal neighbours win outright; otherwise the colour can only be lowered. For o = 40,
  // neighbours 38, 38, 45 give 38, neighbours 40, 35, 37 give 37, and 38, 36, 39 give 39.
  const int a = nb[0], b = nb[1], c = nb[2];
  if (a == b && b == c) return a;
  if (a == b && o > a) return a;
  if (a != b && b == c && o > b) return b;
  if (a != b && a == c && o > c) return c;
  if (a != b && o == a && o > b && o > c) return std::max(b, c);
  if (o == b && o > a && o > c) return std::max(a, c);
  if (o == c && o > std::max(a, b)) return std::max(a, b);
  if (o > a && o > b && o > c) return std::max({a, b, c});
  return o;
}

// Elements without a positive superelement key are left out.
std::vector<std::int32_t> get_all_ele_keys() {
  std::vector<std::int32_t> keys;
  const int total = model::get_numel();
  if (total == 0) return keys;
  int key = 0;
  model::EleFields f;
  for (int i = 0; i < total; ++i) {
    // The first call positions on the first record and later ones move on from key, so key must
    // not be changed inside the loop.
    model::read_ele_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f);
    if (key <= 0) break;
    // A key equal to the one just stored is skipped, so a repeated record does not enter the list
    // twice.
    if (f.sekey > 0 && (keys.empty() || keys.back() != key)) keys.push_back(key);
  }
  return keys;
}

std::vector<std::int32_t> get_ele_neighbours(int key) {
  std::vector<std::int32_t> out;
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  model::EleFields f;
  k = key;
  model::read_ele_sign(model::kByKey, k, f);
  // Types above 2 advance two nodes per side. Six nodes give the pairs (0,1), (2,3), (4,5), so
  // each side is asked about once; three nodes give (0,1), (1,2), (2,0).
  const int step = f.type > 2 ? 2 : 1;
  for (int d = 0; d < n; d += step) {
    const int next = d + 1 < n ? d + 1 : 0;
    const int other = model::get_ele_nbr(key, nodes[static_cast<size_t>(d)], nodes[static_cast<size_t>(next)]);
    // Sides without a neighbour add nothing, so an element at the border returns a shorter list
    // and smooth_colour applies the rule for that number.
    if (other != 0) out.push_back(other);
  }
  return out;
}

// The smoothed colour is written back into colours, so elements drawn later see it and the result
// depends on the order of the list. Neighbours outside the column count as colour 0.
void draw_ele_smooth(int key, std::span<std::int32_t> colours) {
  const std::vector<std::int32_t> nb = get_ele_neighbours(key);
  std::vector<int> nc;
  nc.reserve(nb.size());
  for (const std::int32_t e : nb)
    nc.push_back(e > 0 && static_cast<size_t>(e) < colours.size() ? colours[static_cast<size_t>(e)] : 0);
  const int chosen = smooth_colour(colours[static_cast<size_t>(key)], nc);
  model::draw_ele_fill(model::kByKey, key, chosen, 1);
  if (chosen != 0) colours[static_cast<size_t>(key)] = chosen;
}

// Returns false without touching lv's levels when the found range is zero at both ends. Otherwise
// vmin and vmax are inputs or outputs according to the range mode, except that quantity 2 adjusts
// them in any mode.
bool colour_plot_levels(int quantity, float found_min, float found_max, float dmax,
                        int range_mode, float& vmin, float& vmax, ColourLevels& lv) {
  const bool twelve = quantity == 2 || quantity == 3;
  lv.n = twelve ? 12 : 26;
  // Twelve levels use colours 34 down to 23, and 26 levels use 46 down to 21.
  lv.base = twelve ? 35 : 47;
  float minimum = found_min, maximum = found_max;
  if (minimum == 0.0f && maximum == 0.0f) return false;
  if (std::fabs(minimum) < 0.01f * std::fabs(maximum)) minimum = 0.0f;
  if (range_mode == kRangeAuto) {
    vmin = minimum;
    vmax = maximum;
  } else if (range_mode == kRangeMinGiven) {
    minimum = vmin;
    vmax = maximum;
  } else {
    minimum = vmin;
    maximum = vmax;
  }

  // Step.
  const float dn = static_cast<float>(lv.n - 2);
  float step = 0.0f;
  if (quantity == 2) {
    // The scale of quantity 2 ends at dmax, the largest opposing field found, and a given maximum
    // can lower it but not raise it.
    float top = dmax;
    if (range_mode == kRangeGiven) top = std::min(dmax, vmax);
    vmax = top;
    // A minimum at or above the top would leave no range. With a minimum of 900 and a top of 800
    // the scale then starts at 320.
    if (minimum >= top) {
      minimum = 0.4f * top;
      vmin = minimum;
    }
    maximum = top;
    step = (top - minimum) * kWiden / dn;
  } else {
    // The widening keeps the maximum itself off the topmost level: with 26 levels it lies 23.9996
    // steps above the minimum instead of 24, which gives level 25.
    step = (maximum - minimum) * kWiden / dn;
    if (quantity == 15) step = std::max(step, 1.0e-6f);
  }
  // Also catches a step that is zero or negative, which level_of could not use as a divisor. The
  // scale is rebuilt downward from the maximum: a single value of 2 gets a step of 2e-6 and a
  // minimum of 1.999952.
  if (step < 5.0e-4f * std::fabs(maximum)) {
    const float m = std::max(std::fabs(minimum), std::fabs(maximum));
    if (m < 1.0e-10f)
      step = 1.0e-10f;
    else
      step = (quantity == 20 || quantity == 32 ? 5.0e-4f : 1.0e-6f) * m;
    minimum = maximum - dn * step;
  }
  lv.minimum = minimum;
  lv.maximum = maximum;
  lv.step = step;
  set_legend_levels(lv);
  return true;
}

// Runs the passes described above for one quantity. On return count is 0 if there was nothing to
// colour; in that case no legend is drawn and the coordinate system has not been touched.
void plot_color_quant0(std::span<const std::int32_t> keys, int& count, int quantity,
                       int range_mode, float& vmin, float& vmax) {
  FieldPlotState& fp = field_plots();
  ColourPlotBuf& buf = fp.colour_plot;
  ControlState& c = control();
  const model::ModelDb& d = model::db();
  model::redraw_pictures();
  ColourLevels lv;
  grf::view().colour_plot_26 = quantity == 2 || quantity == 3 ? 0 : 1;
  std::fill(buf.colour.begin(), buf.colour.end(), 0);
  const int coord = c.coord_system;
  write_mess_at(kMessageRow, 1, kMessageAttribute, kCalculating);
  const std::string label = colour_quantity_label(quantity, coord);
  fp.colour_plot_quantity = quantity;
  // Limits the list to the keys passed in and to the room in the buffer.
  const int n_list = std::clamp(count, 0, std::min(static_cast<int>(keys.size()), kColourPlotCapacity));
  const float temp_factor = state().model.magnet->temp_factor;
  Range range;
  float dmax = -kStart;

  // Values and range.
  for (int pos = 1; pos <= n_list; ++pos) {
    const auto p = static_cast<size_t>(pos);
    const int key = keys[p - 1];
    buf.key[p] = key;
    buf.value[p] = 0.0f;
    model::EleFields f;
    int k = key;
    model::read_ele_sign(model::kByKey, k, f);
    float b1 = 0.0f, b2 = 0.0f;
    ele_induc(key, b1, b2);
    float m1 = f.mag_1 * temp_factor, m2 = f.mag_2 * temp_factor;
    const int se = std::abs(f.sekey);
    if (se > 0 && d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<size_t>(se)] < 0) m1 = m2 = 0.0f;
    // The x-y components are kept because get_ele_radial_dir overwrites m1 and m2 in a polar
    // model, while quantities 2 and 14 need the original direction.
    const float m1_xy = m1, m2_xy = m2;
    if (coord == kCoordPolar) model::get_ele_radial_dir(key, 0, m1, m2);
    const float nu = std::fabs(f.reluc_1) * kOneOverMu0 / 1000.0f;
    if (quantity == 30) {
      buf.value[p] = node_mean(key, d.nod_table.vp_im);
      model::EleNodes nodes{};
      int kk = key;
      const int nn = model::read_ele_nd(model::kByKey, kk, nodes);
      // The range of the temperature comes from the node values, the colour of an element from
      // their mean, so the scale can reach beyond the coloured values.
      for (int i = 0; i < nn; ++i) range.take(d.nod_table.vp_im[static_cast<size_t>(nodes[static_cast<size_t>(i)])]);
    } else if (quantity == 31 || quantity == 33) {
      buf.value[p] = quantity == 31 ? d.ele_table.loss_density[static_cast<size_t>(key)] * 1.0e-6f
                                    : heat_flow_density(key);
      range.take(buf.value[p]);
    }
    // A displacement or a stress owes nothing to the flux density: only the element without
    // superelement is left out of those.
    const bool no_field = !mechanical(quantity) && std::sqrt(b1 * b1 + b2 * b2) <= 1.0e-20f;
    // The value stays 0 and the key stays in the list, so the element is coloured in the next
    // pass.
    if (no_field && f.sekey >= 1 && zero_is_a_value(quantity)) {
      range.take(0.0f);
      continue;
    }
    // Temperatures are finished here, as value and range were set above. The thermal quantities
    // keep their key because they do not need a flux density.
    if (f.sekey < 1 || no_field || quantity == 30) {
      if (!thermal(quantity)) buf.key[p] = 0;
      continue;
    }
    float v = 0.0f;
    switch (quantity) {
      case 1: v = std::sqrt(b1 * b1 + b2 * b2); break;
      case 2: {
        // Without magnetisation the value remains 0, and pick_colour drops the element.
        if (std::fabs(m1_xy) <= 1.0e-5f && std::fabs(m2_xy) <= 1.0e-5f) break;
        float bx = 0.0f, by = 0.0f;
        induc_xy(key, bx, by);
        const float alpha = std::atan2(m2_xy, m1_xy);
        const float mabs = std::sqrt(m1_xy * m1_xy + m2_xy * m2_xy);
        // The flux density along the magnetisation minus the magnetisation itself; a negative
        // result is a field that opposes the magnet. With 0.7 T along a magnetisation of 1.1 T it
        // is -0.4 T, and at a relative reluctivity of 1 that shows as about 318 kA/m.
        const float p_along = bx * std::cos(alpha) + by * std::sin(alpha) - mabs;
        if (p_along < 0.0f) {
          v = std::fabs(p_along * nu);
          dmax = std::max(dmax, v);
          if (range_mode == kRangeAuto) vmin = 0.0f;
          vmin = std::min(vmin, nu * mabs);
        }
        break;
      }
      case 3: v = model::ele_loss_density_shown(key); break;
      // A reluctivity of 0.001 shows as 1000. From 1 upward the value is 0, so such elements are
      // not coloured.
      case 4: v = f.reluc_1 < 1.0f ? 1.0f / f.reluc_1 : 0.0f; break;
      case 5: v = b1; break;
      case 6: v = b2; break;
      case 7: v = std::sqrt((b1 - m1) * (b1 - m1) + (b2 - m2) * (b2 - m2)) * nu; break;
      case 8: v = (b1 - m1) * nu; break;
      case 9: v = (b2 - m2) * nu; break;
      case 13: {
        float bx = b1, by = b2;
        // The angle needs x-y components, so in a polar model the flux density is computed again
        // in that form.
        if (coord == kCoordPolar) induc_xy(key, bx, by);
        v = direction_deg(key, bx, by);
        break;
      }
      case 14:
        if (m1_xy * m1_xy + m2_xy * m2_xy > 0.0f) v = direction_deg(key, m1_xy, m2_xy);
        break;
      case 15:
        if (std::fabs(m1) > 1.0e-5f || std::fabs(m2) > 1.0e-5f) v = std::sqrt(m1 * m1 + m2 * m2);
        break;
      case 16: v = node_mean(key, d.nod_table.vp_re); break;
      case 17: v = d.se_table.curd_re[static_cast<size_t>(se)] / 1.0e6f; break;
      case 20:
      case 32: {
        model::EleNodes nodes{};
        int kk = key;
        const int nn = model::read_ele_nd(model::kByKey, kk, nodes);
        float sum = 0.0f;
        for (int i = 0; i < nn; ++i) {
          const auto node = static_cast<size_t>(nodes[static_cast<size_t>(i)]);
          // The two node columns hold the components of the displacement here. Their magnitude is
          // averaged, not the components, so opposite movements do not cancel. Quantity 20 is then
          // scaled to mm.
          sum += std::hypot(d.nod_table.vp_re[node], d.nod_table.vp_im[node]);
        }
        v = nn > 0 ? sum / static_cast<float>(nn) : 0.0f;
        if (quantity == 20) v *= 1000.0f;
        break;
      }
      case 31: v = buf.value[p]; break;
      case 33: v = buf.value[p]; break;
      default:
        // Stresses are stored per element in a node column, so the index is the element key and
        // has to be checked against the length of that column. The division turns N/m^2 into
        // N/mm^2.
        if (quantity >= 21 && quantity <= 29 && static_cast<size_t>(key) < d.nod_table.vp_re.size())
          v = d.nod_table.vp_re[static_cast<size_t>(key)] / 1.0e6f;
        break;
    }
    buf.value[p] = v;
    // Elements without remanence must not pull the minimum of the scale down to 0.
    if (quantity == 15 && v <= 0.0f) continue;
    range.take(v);
  }

  // A list of which no value entered the range (remanence zero everywhere) counts as all zero.
  const bool none = range.minimum > range.maximum;
  if (none || !colour_plot_levels(quantity, range.minimum, range.maximum, dmax, range_mode, vmin, vmax, lv)) {
    write_mess_at(kMessageRow, 1, kMessageAttribute, kAllZero);
    count = 0;
    return;
  }
  const float minimum = lv.minimum, maximum = lv.maximum, step = lv.step;
  if (range_mode == kRangeGiven) write_mess_at(kRangeRow, 1, kMessageAttribute, kNotColoured);

  // Colours; the elements are drawn in x-y.
  c.coord_system = kCoordCartesian;
  auto draw_now = [&](size_t p, int colour) { fill_listed_element(buf, p, colour); };
  for (int pos = 1; pos <= n_list; ++pos) {
    const auto p = static_cast<size_t>(pos);
    const int key = buf.key[p];
    if (key == 0) continue;
    const float v = buf.value[p];
    auto& colour = buf.colour[static_cast<size_t>(key)];
    if (quantity == 14 || quantity == 15) {
      if (v == 0.0f) {
        buf.key[p] = 0;
      } else if ((v >= minimum && v <= maximum) || minimum == maximum) {
        // With a step below 1e-6 the level is not computed from the value; the top level is taken.
        colour = lv.base - (step >= 1.0e-6f ? lv.level_of(v) : lv.n);
      }
      continue;
    }
    model::EleFields f;
    int k = key;
    model::read_ele_sign(model::kByKey, k, f);
    if (mechanical(quantity)) {
      // Only the elements of the mechanical model carry displacements and stresses; they are
      // drawn at once, those outside the range in the colour below it.
      if (model::se_is_mech(std::abs(f.sekey)))
        draw_now(p, v > maximum || v < minimum ? kColourBelow : lv.base - lv.level_of(v));
      continue;
    }
    int chosen = 0;
    // Zero is passed on as a real value for the flux density and its components; for the other
    // quantities it drops the element.
    const ColourPick pick = pick_colour(lv, v, f.reluc_1, component(quantity),
                                        quantity == 3 || quantity == 4 ? kColourBelow : lv.base - 2, chosen,
                                        zero_is_a_value(quantity));
    if (pick == ColourPick::DrawNow)
      draw_now(p, chosen);
    else if (pick == ColourPick::Drop)
      buf.key[p] = 0;
    else
      colour = chosen;
  }

  // The rest, smoothed for the field quantities.
  for (int pos = 1; pos <= n_list; ++pos) {
    const auto p = static_cast<size_t>(pos);
    const int key = buf.key[p];
    if (key == 0) continue;
    // From quantity 20 on, elements get their own colour unchanged. The field quantities are
    // smoothed, which works here because the pass above has already set the colours of the listed
    // neighbours.
    if (quantity >= 20)
      model::draw_ele_fill(model::kByKey, key, buf.colour[static_cast<size_t>(key)], 1);
    else
      draw_ele_smooth(key, buf.colour);
  }

  // Legend and outlines.
  c.coord_system = coord;
  write_mess_at(kMessageRow, 1, kMessageAttribute, std::string(36, ' '));
  color_scale(0.65f, -0.4f, lv.values, lv.colours, label);
  // The mechanical plots are left without the outlines.
  if (!mechanical(quantity)) model::draw_contour(0);
}

void plot_color_all(int range_mode, int quantity) {
  FieldPlotState& fp = field_plots();
  // The colour scale the model keeps; the plot works on copies and never changes it.
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  float vmin = fe.basind[model::kColourScaleMin], vmax = fe.basind[model::kColourScaleMax];
  // The plot receives a view of this stored list, so all_keys must not be resized while it runs.
  fp.colour_plot.all_keys = get_all_ele_keys();
  int count = static_cast<int>(fp.colour_plot.all_keys.size());
  plot_color_quant0(fp.colour_plot.all_keys, count, quantity, range_mode, vmin, vmax);
}

}  // namespace quelm::calc
