#include "ui/therm_plot_menu.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/thermal/therm_results.h"
#include "grf/view_state.h"
#include "model/db/element_selection.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/mech_result_menu.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace therm_plot_detail {

constexpr const char* kMask = "MF_CGRTH";
constexpr std::string_view kItems = "MG1   MG2   MG3   MG4   MG5   MG6   ";
constexpr int kItemCount = 6;
constexpr int kHighlightWidth = 24;
constexpr int kHighlightAttr = 5;
constexpr int kPlotCodeBase = 29;        // 30 temperature, 31 loss density, 33 heat-flow density
constexpr int kQuantityOffset = 9;       // MFMEEV's thermal quantities 10 to 12
constexpr float kLossPlotFactor = 1.0e-6f;  // W/m3 to the plot's W/mm2 per m
constexpr std::size_t kPolylinePoints = 5000;
constexpr std::size_t kPolygonPoints = 10000;

int plot_code(int selection) { return selection == kThermPlotHeatFlowDensity ? 33 : kPlotCodeBase + selection; }

void hardcopy_question() {
  if (grf::view().graphics_on == 0) return;
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::hardcopy_menu();
}

// The points of a polyline or polygon from the pointer until the full stop.
int pick_points(std::vector<float>& xs, std::vector<float>& ys) {
  return input_polyline(xs, ys, 1, 0, 1.0f);
}

}  // namespace therm_plot_detail

void cgrth_menu(int& choice) {
  using namespace therm_plot_detail;
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  int term = 0;
  msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, choice, term);
}

void therm_colour_plot(int selection) {
  using namespace therm_plot_detail;
  calc::HotSpot range;
  range.tmin = 1.0e6f;
  range.tmax = -1.0e6f;
  float scale = 1.0f;
  if (selection == kThermPlotTemperature) {
    range = calc::lua_hotspot();
  } else if (selection == kThermPlotLosses) {
    range = calc::loss_density_range();
    scale = kLossPlotFactor;
  } else {
    std::string message;
    if (calc::heat_flow_dens_range(range, message) != 0) {
      write_mess(" " + message);
      return;
    }
  }
  float low = range.tmin * scale, high = range.tmax * scale;
  model::redraw_pictures();
  model::draw_model();
  int region = 1, set = 0;
  mech_eval_quant(selection + kQuantityOffset, region, set, low, high);
  std::vector<std::int32_t> elements = calc::get_all_ele_keys();
  if (region == 2) {
    model::show_message_gr(1, 1, 0, "Select region");
    std::vector<float> xs(kPolygonPoints, 0.0f), ys(kPolygonPoints, 0.0f);
    const int n = pick_points(xs, ys);
    model::show_message_gr(1, 1, -1, "");
    if (n < 3) return;
    float xm = 0.0f, ym = 0.0f;
    elements.clear();
    model::sel_elements_region(std::span<const float>(xs.data(), static_cast<std::size_t>(n)),
                               std::span<const float>(ys.data(), static_cast<std::size_t>(n)),
                               elements, xm, ym);
  }
  int count = static_cast<int>(elements.size());
  calc::plot_color_quant0(elements, count, plot_code(selection), set, low, high);
  hardcopy_question();
}

bool heat_flow_polyline_item(float& flow) {
  using namespace therm_plot_detail;
  write_mess_row("Define polyline for calcaulation of the heat flow");
  model::redraw_pictures();
  model::draw_ndchn(0);
  int answer = kAnswerNo;
  model::message_n(" Polyline closed (yes) or open (no)?", 1, answer);
  const bool closed = answer == kAnswerYes;
  std::vector<float> xs(kPolylinePoints, 0.0f), ys(kPolylinePoints, 0.0f);
  const int n = pick_points(xs, ys);
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
  flow = 0.0f;
  std::string message;
  if (n < 2) {
    write_mess_row("");
    return false;
  }
  if (calc::calc_heat_flow_polyline(xs, ys, closed, flow, message) != 0) {
    write_mess(trimmed(message));
    return false;
  }
  model::show_heat_flow(false, flow);
  write_mess_row("");
  return true;
}

bool heat_flow_nodechain_item(float& flow) {
  write_mess_row("Select nodechain for calcaulation of the heat flow");
  model::redraw_pictures();
  model::draw_ndchn(0);
  float x[2] = {0.0f, 0.0f}, y[2] = {0.0f, 0.0f};
  for (int i = 0; i < 2; ++i) {
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x[i], y[i], key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) {
      write_mess_row("");
      return false;
    }
  }
  flow = 0.0f;
  std::string message;
  if (calc::calc_heat_flow_nodechain(x[0], y[0], x[1], y[1], flow, message) != 0) {
    write_mess(trimmed(message));
    return false;
  }
  model::show_heat_flow(true, flow);
  write_mess_row("");
  return true;
}

void therm_plot_menu() {
  using namespace therm_plot_detail;
  if (unattended_run()) return;
  if (calc::get_all_ele_keys().size() < 2) return;
  const GraphicsOnScope graphics;
  float flow = 0.0f;
  for (;;) {
    msk::open_mask(kMask, 0);
    int item = kThermPlotTemperature;
    cgrth_menu(item);
    switch (item) {
      case kThermPlotTemperature:
      case kThermPlotLosses:
      case kThermPlotHeatFlowDensity: therm_colour_plot(item); break;
      case kThermPlotHeatFlowLine: heat_flow_polyline_item(flow); break;
      case kThermPlotHeatFlowChain: heat_flow_nodechain_item(flow); break;
      default: return;
    }
  }
}

}  // namespace quelm::ui
