/*
 * Draws two small tables of label and value rows into the current graphics window: the loss
 * coefficients and the loss results. Each table returns at once when graphics are off, otherwise
 * sets colour and text size, places its rows from the top down and flushes. Row positions are
 * normalised and converted to window coordinates for each text.
 */
#include "calc/losses/loss_tables.h"

#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"

namespace quelm::calc {

namespace loss_tables {
namespace {

constexpr float kLabelX = -0.95f, kValueX = -0.55f;
constexpr float kRowStep = 0.05f;
constexpr std::size_t kTextLength = 40;

// Must run before the rows are drawn. The character size is taken as 1/120 of the window's
// extents, so the text follows the window when it is zoomed.
void start() {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_color(8);
  grf::g_textattr(model::char_width((xmax - xmin) / 120.0f), model::char_width((ymax - ymin) / 120.0f),
                  1, 2);
}

void row(float y, std::string_view label, float value) {
  float x = 0, yw = 0;
  grf::g_norm_to_window(kLabelX, y, x, yw);
  grf::g_text(x, yw, blank_pad(label, kTextLength));
  grf::g_norm_to_window(kValueX, y, x, yw);
  grf::g_text(x, yw, model::print_zahl(value));
}

}  // namespace
}  // namespace loss_tables

void draw_loss_coeff_table(int /*flag*/, int curve_key) {
  using namespace loss_tables;
  if (grf::view().graphics_on == 0) return;
  start();
  // These are the override coefficients, not the set-specific ones in effect that `iron_set`
  // prints.
  const model::FeLossGroup& o = state().model.fe_loss->override_coeffs;
  const float values[] = {o.basfreq, o.basind, o.ch, o.cw, o.hyscoef, o.edycoef, o.indcoef, o.ffactor,
                          static_cast<float>(curve_key)};
  const char* labels[] = {"fo [Hz]", "Bo [T]", "ch [W/kg]", "cw [W/kg]", "hfh", "hfe", "bc",
                          "Material factor", "Curve key"};
  float y = 0.90f;
  // Values and labels pair by index, so a new row needs an entry in both arrays and a higher
  // count. Nine rows run from 0.90 down to 0.50, clear of the result table that starts at 0.40.
  for (int k = 0; k < 9; ++k, y -= kRowStep) row(y, labels[k], values[k]);
  grf::g_flush();
}

void draw_loss_result_table(float p_fe, float p_ma, float p_cu, float eddy_factor, int mode,
                            int multi, float /*further*/, float sim_factor) {
  using namespace loss_tables;
  if (grf::view().graphics_on == 0) return;
  start();
  const bool axi = control().coord_system == kCoordRz;
  // Chooses the label only; the losses are drawn as passed in. A plane model with multi = 1 and a
  // factor of 1 is still labelled [W/mm].
  const std::string unit = multi == 1 && sim_factor > 1.0f ? "[W]" : axi ? "[W]" : "[W/mm]";
  float y = 0.40f;
  row(y, "Fe-Losses " + unit, p_fe);
  y -= kRowStep;
  row(y, "Cu-Losses " + unit, p_cu);
  y -= kRowStep;
  // Mode -3 alone adds the magnet row at 0.30, which moves the eddy current factor down to 0.25.
  if (mode == -3) {
    row(y, "Ma-Losses " + unit, p_ma);
    y -= kRowStep;
  }
  row(y, "Eddy current-Factor", eddy_factor);
  grf::g_flush();
}

}  // namespace quelm::calc
