/*
 * Draws a coloured field plot for a chosen region and writes the picture to a file. The entry
 * function checks region, quantity and scale against the problem type and resolves the point to a
 * key before anything is drawn. The element list for that key then goes to one of three plot
 * routines, after which outlines and axes are added on top. The drawing routines share the global
 * view and model state, so the order of calls matters.
 */
#include "qsl/backends/lua_color_gradation.h"

#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/colour_complex.h"
#include "calc/fieldplot/error_classes.h"
#include "calc/fieldplot/plot_file.h"
#include "grf/view_state.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/db/model_scans.h"
#include "qsl/runtime/qsl_state.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kGradationMessage = 60;

void fail(int code, std::string_view text, int& status, std::string& message) {
  status = code;
  message = blank_pad(text, kGradationMessage);
}

// The element list of the region at the point; false when the key is not found.
bool region_elements(int region, int key, std::vector<std::int32_t>& keys) {
  keys.clear();
  int k = key;
  // The lookups get the local copy `k`. A region code without a case leaves the list empty, which
  // makes the caller draw no colours.
  switch (region) {
    case kRegionTotal: keys = calc::get_all_ele_keys(); break;
    case kRegionSubregion: model::get_sr_ele(model::kByKey, k, keys); break;
    case kRegionSuperelement: model::get_se_ele(model::kByKey, k, keys); break;
    case kRegionWinding: model::get_wb_ele(model::kByKey, k, keys); break;
    default: break;
  }
  return true;
}

// `color_gradation_elements`: the list of the region and the plot by problem type.
void color_gradation_elements(int region, int key, int quantity, float lower, float upper) {
  // Only the total region works without a key.
  if (region != kRegionTotal && key <= 0) return;
  model::redraw_pictures();
  std::vector<std::int32_t> keys;
  region_elements(region, key, keys);
  if (keys.empty()) return;
  int count = static_cast<int>(keys.size());
  // One limit of at least 1e-6 is enough for a given scale: 0 to 1.5 is given, whereas -2 to 0
  // falls back to the automatic range.
  const int mode = lower >= 1.0e-6f || upper >= 1.0e-6f ? calc::kRangeGiven : calc::kRangeAuto;
  float vmin = lower, vmax = upper;
  const int problem = field_problem_type(control());
  // Covers the combinations for the real-valued plot routine. Magnetostatic quantities 10 to 12
  // are left out because they go to the error classes.
  const bool plain = (problem == kProblemMagnetostatic && ((quantity >= 1 && quantity <= 9) || quantity >= 13)) ||
                     problem == kProblemThermal || problem == kProblemTransient ||
                     ((problem == kProblemElectrostatic || problem == kProblemMechanical) && quantity > 30);
  if (problem == kProblemMagnetostatic && quantity >= 10 && quantity <= 12) {
    static constexpr std::string_view kTitles[] = {"Ht Distribution", "Bt Distribution",
                                                   "Energy Distribution"};
    // Subtracting 10 gives both the class index and the title index, so quantity 11 becomes 1, "Bt
    // Distribution".
    calc::plot_error_classes(keys, count, quantity - 10, kTitles[quantity - 10]);
  } else if (problem == kProblemMagnetodynamic && quantity >= 1 && quantity <= 9) {
    // The complex plots are tested before `plain`, since `plain` is true for every transient
    // quantity and would otherwise take 2 and 3 as well.
    calc::plot_color_complex(keys, count, quantity, mode, vmin, vmax);
  } else if (problem == kProblemTransient && (quantity == 2 || quantity == 3)) {
    calc::plot_color_complex(keys, count, quantity, mode, vmin, vmax);
  } else if (plain) {
    calc::plot_color_quant0(keys, count, quantity, mode, vmin, vmax);
  }
}

}  // namespace

void calc_color_gradation(float x, float y, int region, int quantity, float lower, float upper,
                          std::string_view file, int& status, std::string& message) {
  // Declared first, so it lives until the function returns and spans all checks and drawing.
  const store::TsBufferView transient;
  status = 0;
  message = std::string(kGradationMessage, ' ');
  grf::view().graphics_on = 1;
  if (region != kRegionTotal && region != kRegionSubregion && region != kRegionSuperelement &&
      region != kRegionWinding) {
    fail(1, "Specified region invalid (tot, reg, se, wbr)", status, message);
    return;
  }
  const int problem = field_problem_type(control());
  if (problem == kProblemMagnetostatic) {
    // Quantity 3 needs a movement period; one below 1e-6 counts as no movement.
    if (quantity == 3 && state().base.machine->move_period < 1.0e-6f) {
      fail(2, "No movement data available", status, message);
      return;
    }
  } else if (problem != kProblemMagnetodynamic && problem != kProblemTransient) {
    // The remaining problem types accept 31 and 33, and 30 only for a thermal problem, so an
    // electrostatic 30 is refused.
    if (!(quantity == 31 || quantity == 33 || (quantity == 30 && problem == kProblemThermal))) {
      fail(2, "Specified quantity invalid", status, message);
      return;
    }
  }
  // `found` follows the status convention in which 0 means success. A key that is not positive is
  // refused even then.
  int key = 0, found = 1;
  if (region == kRegionSubregion) {
    model::find_upkeys_at_xy(x, y, key, found);
    if (found != 0 || key <= 0) return fail(4, "Subregion not found", status, message);
  } else if (region == kRegionSuperelement) {
    model::find_se_at_xy(x, y, key, found);
    if (found != 0 || key <= 0) return fail(5, "Superelement not found", status, message);
  } else if (region == kRegionWinding) {
    model::find_wb_at_xy(x, y, key, found);
    if (found != 0 || key <= 0) return fail(6, "Winding not found", status, message);
  }
  // Limits given for the scale (not both below 1e-6, the automatic scale) span it upward.
  const bool given = lower >= 1.0e-6f || upper >= 1.0e-6f;
  // Written as a negation so that equal limits fail too, as does a NaN in one limit when the other
  // makes the scale given.
  if (given && !(upper > lower)) {
    fail(7, "upper limit " + number_text(upper) + " of the scale not above the lower " +
                number_text(lower), status, message);
    return;
  }
  model::calc_model_extents();
  color_gradation_elements(region, key, quantity, lower, upper);
  // Quantity 2 is plotted without the two superelement passes.
  if (quantity != 2) {
    model::draw_all_se(2);
    model::draw_all_se(1);
  }
  model::draw_coord_axes(1, 1, 0);
  std::string reason;
  // The picture is already drawn at this point, so a write failure changes only the status and
  // message.
  if (calc::write_plot_file(file, reason, qsl_state().script_model_flag != 0) != 0) {
    // The whole reason: it names the file, which may be longer than the message's length.
    fail(3, reason, status, message);
    if (reason.size() > kGradationMessage) message = reason;
  }
}

}  // namespace quelm::qsl
