/*
 * Chooses the part of the model whose field quantity is painted as a colour gradation and keeps
 * the keys of its elements in calc::field_plots().gradation. select_region settles quantity,
 * region and range, stores them and then lets the user pick entities, draw a polygon or take the
 * whole model. repaint_selection later paints the stored keys again, for instance after the
 * pictures were redrawn. The painting functions share range_mode, so a repeated picture follows
 * the same range rule as the first.
 */
#include "ui/stagemenus/region_selection.h"

#include <cstdint>
#include <span>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "calc/fieldplot/colour_complex.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/entity_at_pointer.h"
#include "calc/fieldplot/field_plot_state.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/element_selection.h"
#include "model/db/model_db.h"
#include "model/draw/locator.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/colour_grad_options.h"

namespace quelm::ui {

namespace region_selection_detail {

constexpr int kMarkerMode = -6;
constexpr int kDemagnetisation = 2;
constexpr std::size_t kPolygonPoints = 10000;
constexpr const char* kPickSubregion = " Select subregion, terminate with <.>";
constexpr const char* kPickSuperelement = " Select superelement, terminate with <.>";
constexpr const char* kPickWinding = " Select winding, terminate with <.>";

void prompt(const char* text) { write_mess_at(23, 1, 0, text); }
void clear_prompt() { write_mess_at(23, 1, -78, ""); }

// The range mode and limits of the plot: a set range is taken, the demagnetisation of a
// static model takes its lower |H/Hc| limit and finds the maximum, else the range is found.
int range_mode(const calc::ColourGradation& g, float& vmin, float& vmax) {
  // The demagnetisation limit takes precedence over a set range: even with range_flag 1 the lower
  // end is demag_limit, and the 0 in vmax is a placeholder for the maximum to be found.
  if (g.quantity == kDemagnetisation &&
      field_problem_type(control()) == kProblemMagnetostatic) {
    vmin = g.demag_limit;
    vmax = 0.0f;
    return calc::kRangeMinGiven;
  }
  vmin = g.low;
  vmax = g.high;
  return g.range_flag == 1 ? calc::kRangeGiven : calc::kRangeAuto;
}

// Paints the region (a code of the evaluation menu) and adds its elements to the selection;
// the range found is shown.
void paint(calc::ColourGradation& g, int region, int winding, int subregion, int superelement,
           std::span<const std::int32_t> polygon_keys) {
  // The limits go into the plot call and are displayed after it, so a range found there is what
  // the user sees. g.selection is not changed here; the callers do that.
  float vmin = 0.0f, vmax = 0.0f;
  const int mode = range_mode(g, vmin, vmax);
  calc::plot_color_region(winding, subregion, superelement, 1, polygon_keys, mode, g.quantity,
                          region, vmin, vmax);
  show_low_high(vmin, vmax);
}

// Keys are appended without a check for duplicates, so an entity picked twice is listed twice.
void append_keys(std::vector<std::int32_t>& to, std::span<const std::int32_t> keys) {
  to.insert(to.end(), keys.begin(), keys.end());
}

// The picking loop of subregions, superelements or windings: each pick paints the entity at
// the pointer; the full stop ends it.
void pick_entities(calc::ColourGradation& g, int kind, int& count) {
  // The position lives outside the loop, so the next pick starts from the last one.
  float x = 0.0f, y = 0.0f;
  for (;;) {
    // Preset to the end key, so that a locator call which sets no key ends the loop instead of
    // repeating it.
    int key = model::kLocEnd;
    {
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(kMarkerMode, x, y, key, pick_r, pick_phi, pick_status);
    }
    if (key == model::kLocEnd) break;
    // mode goes in as the wanted kind and is compared again below, because the search may answer
    // with another kind.
    int mode = kind, wb = 0, sr = 0, found = 0, status = 1;
    std::vector<std::int32_t> se;
    calc::find_wdg_at(x, y, key, mode, wb, sr, se, found, status);
    // A failed search is not an end: the user simply picks again.
    if (status != 0) continue;
    std::vector<std::int32_t> keys;
    if (kind == calc::kPickSubregion && mode == calc::kPickSubregion && sr > 0) {
      paint(g, calc::kColourSubregion, 0, sr, 0, {});
      int k = sr;
      model::get_sr_ele(model::kByKey, k, keys);
    } else if (kind == calc::kPickWinding && wb > 0) {
      paint(g, calc::kColourWinding, wb, 0, 0, {});
      int k = wb;
      // When picking subregions, a point that yields no subregion but a superelement is still
      // accepted, through the next branch.
      model::get_wb_ele(model::kByKey, k, keys);
    } else if (kind != calc::kPickWinding && !se.empty() && se[0] > 0) {
      paint(g, calc::kColourSuperelement, 0, 0, se[0], {});
      int k = se[0];
      model::get_se_ele(model::kByKey, k, keys);
    } else {
      continue;
    }
    // The keys are collected for repaint_selection, while count numbers the accepted picks, not
    // the elements.
    append_keys(g.selection, keys);
    ++count;
  }
  clear_prompt();
}

}  // namespace region_selection_detail

void select_region(int& cancel, int& count, int& range, int& quantity) {
  using namespace region_selection_detail;
  // Stays 1 until the new settings are stored, so the early returns before that do not report a
  // selection.
  cancel = 1;
  calc::ColourGradation& g = calc::field_plots().gradation;
  // Region and limits are edited in local copies; leaving the options with a cancel keeps the
  // stored gradation unchanged.
  int region = g.region;
  float low = g.low, high = g.high, limit = g.demag_limit;
  // A quantity given by the caller skips the options mask and uses the stored region, range and
  // limits; 0 opens the mask with the stored values.
  if (quantity != 0) {
    range = g.range_flag;
  } else {
    quantity = g.quantity;
    range = g.range_flag;
    colour_grad_options(quantity, region, range, low, high, limit, cancel);
    if (cancel == 1) return;
  }
  if (quantity >= kGradReturnStatic) return;
  // Read before last_quantity is overwritten, since the superelement case compares against it.
  const int last = g.last_quantity;
  g.quantity = quantity;
  g.region = region;
  g.range_flag = range;
  g.low = low;
  g.high = high;
  g.demag_limit = limit;
  g.last_quantity = quantity;
  // From here on the call counts as carried out, even if nothing is picked; a count of 0 tells the
  // caller so.
  cancel = 0;

  switch (region) {
    case kGradSubregion:
      count = 0;
      g.selection.clear();
      prompt(kPickSubregion);
      pick_entities(g, calc::kPickSubregion, count);
      return;
    case kGradSuperelement:
      // Superelements accumulate over several calls as long as the quantity stays the same; the
      // other picking modes start afresh each time.
      if (quantity != last) {
        count = 0;
        g.selection.clear();
      }
      prompt(kPickSuperelement);
      pick_entities(g, calc::kPickSuperelement, count);
      return;
    case kGradWinding:
      count = 0;
      g.selection.clear();
      prompt(kPickWinding);
      pick_entities(g, calc::kPickWinding, count);
      return;
    case kGradRange: {
      count = 0;
      g.selection.clear();
      std::vector<float> xs(kPolygonPoints), ys(kPolygonPoints);
      const int n = input_polyline(xs, ys, 0, 0, 1.0f);
      // A closed polygon repeats its first point at the end, and that point is no extra corner: 4
      // points with the last equal to the first are a triangle and pass, 3 such points have two
      // corners and are refused.
      const bool closed = n > 1 && xs[n - 1] == xs[0] && ys[n - 1] == ys[0];
      if ((closed ? n - 1 : n) < 3) return;
      std::vector<std::int32_t> keys;
      float xm = 0.0f, ym = 0.0f;
      model::sel_elements_region(std::span(xs).first(n), std::span(ys).first(n), keys, xm, ym);
      // A polygon holding no element leaves the selection empty and count at 0.
      if (keys.empty()) return;
      paint(g, calc::kColourPolygon, 0, 0, 0, keys);
      g.selection = keys;
      count = 1;
      return;
    }
    default:
      // Any other region code means the whole model.
      g.selection = calc::get_all_ele_keys();
      paint(g, calc::kColourAll, 0, 0, 0, {});
      count = 1;
      return;
  }
}

void repaint_selection() {
  using namespace region_selection_detail;
  calc::ColourGradation& g = calc::field_plots().gradation;
  // Nothing to repaint without a selection or with a code that is not a field quantity.
  if (g.selection.empty() || g.quantity <= 0 || g.quantity >= kGradReturnStatic) return;
  // A selection holding an element deleted since (a mesh made anew) is no longer the one
  // painted. The keys in use are not 1 to the count: a deleted mesh leaves gaps.
  const model::EleTable& elements = model::db().ele_table;
  // One missing key discards the whole selection, so no partial picture is painted.
  for (const std::int32_t key : g.selection) {
    if (!elements.in_use(key)) {
      g.selection.clear();
      return;
    }
  }
  float vmin = 0.0f, vmax = 0.0f;
  // The range is settled anew: a set range stays the same, while an automatic one is found from
  // the present field.
  const int mode = range_mode(g, vmin, vmax);
  // The keys are painted as a polygon region whatever way they were picked, since the element list
  // alone describes the selection.
  calc::plot_color_region(0, 0, 0, 1, g.selection, mode, g.quantity, calc::kColourPolygon, vmin,
                          vmax);
}

}  // namespace quelm::ui
