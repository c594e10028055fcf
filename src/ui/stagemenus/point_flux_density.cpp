/*
 * Evaluates the field at points picked in the model until the full stop is entered. Each pass
 * takes a point, computes its induction, then the losses of the element there over the positions
 * of the load case, and ends with a result display and a marker. The selected colour gradation is
 * repainted on the way so that it stays visible. The curve colour and the coordinate system are
 * shared with other drawing code, so they are saved before the loop and restored after it.
 */
#include "ui/stagemenus/point_flux_density.h"

#include <algorithm>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/element_flux_view.h"
#include "calc/losses/loss_run.h"
#include "calc/multi/calc_results.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_tables.h"
#include "ui/stagemenus/region_selection.h"

namespace quelm::ui {

namespace point_flux_detail {

constexpr int kKeyStop = 46;
constexpr int kLocateMarked = -3;
constexpr int kMarkerColour = 4;
constexpr int kMarkerSymbol = 2;
// A remanence below this counts as no magnet and selects the iron loss and the general result
// table.
constexpr float kNoMagnet = 1.0e-6f;
constexpr std::size_t kTitleLength = 60;

// The table shows 100 x the value in W/cm3: a density in W/m3 as the table's value.
float point_loss_cell(float density) { return density * 1.0e-8f; }

}  // namespace point_flux_detail

int induction_curve_colour(int background) {
  return background == 7 || background == 15 || background == 16 ? 8 : 7;
}

void eval_induction_points(float& x, float& y, calc::PointInduction& last, int list_unit) {
  using namespace point_flux_detail;
  ControlState& c = control();
  state().model.windings->action_title = blank_pad("Induction", kTitleLength);
  grf::PlotState& plot = *state().grf.plot;
  const int kept_curve = plot.curve_colour;
  const int kept_coord = c.coord_system;
  const int background = grf::view().background_colour;
  plot.plot_bg = background;
  plot.curve_colour = induction_curve_colour(background);
  write_mess_at(23, 1, -75, "");
  model::redraw_pictures();
  // A colour gradation painted before stays under the points.
  repaint_selection();
  model::draw_contour(0);
  model::draw_all_se(4);
  int counter = 0;
  for (;;) {
    float px = 0.0f, py = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(kLocateMarked, px, py, key, r, phi, status);
    // Leaves before x, y and last are written, so they keep the previous point.
    if (key == kKeyStop) break;
    state().grf.locator->draw_flag = 1;
    repaint_selection();
    write_mess_at(23, 1, -80, "");
    calc::PointInduction p;
    calc::eval_induc_muer_n(counter, list_unit, px, py, key, p);
    // The element's field over the positions of the load case the menu chose: a run under
    // load keeps its fields from load case 2 on.
    const int load_case = calc::point_load_case();
    calc::ElementFluxView view;
    // The loss calculation starts from the flux density just found at the point, so this has to
    // follow the induction evaluation.
    view.bx = p.b1;
    view.by = p.b2;
    calc::calc_fe_loss_el_pos(p.element, 1, 1, load_case, view);
    // The iron table shows the element's iron-loss density over those positions.
    if (p.remanence < kNoMagnet)
      view.result = point_loss_cell(calc::point_iron_loss_density(p.element, 1, load_case));
    if (p.b_abs == 0.0f) {
      // A zero flux density is evaluated a second time with list unit -1. The reduced counter is a
      // copy, so the running count is not disturbed.
      int again = counter - 1;
      calc::eval_induc_muer_n(again, -1, px, py, key, p);
    }
    // An order or ratio that is not positive counts as 1.
    const float factor1 = view.order > 0.0f ? view.order : 1.0f;
    const float factor2 = view.ratio > 0.0f ? view.ratio : 1.0f;
    // At least 1, so that a period count of 0 cannot cause a division by zero below.
    const int divisor = std::max(1, state().calc.results->pm.period_count);
    // With a loss frequency of 50, order 3, no ratio and a period count of 2 this gives 50 * 3 * 1
    // / 2 = 75.
    const float f = calc::loss_frequency() * factor1 * factor2 / static_cast<float>(divisor);
    if (p.remanence < kNoMagnet) {
      model::show_pm3d_results(p.b1, p.b2, p.b_abs, 0.0f, p.mu_r, view.result, p.rel_len, f);
    } else {
      // show_point_field has no frequency argument, so the value is put in the control words
      // before the call.
      c.ctrl_word_block.set_real(kWordMagnLossFreq, f);
      model::show_point_field(p.b_abs, p.remanence, p.mu_r, view.result, p.rel_len);
    }
    // The marker goes to the centre of the element found, or to the picked point when there is
    // none; x and y return the picked point in both cases.
    float mx = px, my = py;
    if (p.element > 0) {
      int type = 0;
      model::get_ele_centre(p.element, type, mx, my);
    }
    model::draw_symbol(mx, my, kMarkerColour, kMarkerSymbol);
    x = px;
    y = py;
    last = p;
  }
  c.coord_system = kept_coord;
  plot.curve_colour = kept_curve;
}

}  // namespace quelm::ui
