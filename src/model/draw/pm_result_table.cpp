/*
 * Turns one operating point into rows of label, unit and value, then writes them from top to
 * bottom in three fixed columns. Positions are normalised and converted to window coordinates text
 * by text, and the character size follows the window's extent, so the layout scales with the
 * window. Choices that depend on the machine, such as linear or rotating texts and kW or MW, are
 * settled while the rows are built, which leaves the drawing loop free of special cases except for
 * a missing unit.
 */
#include "model/draw/pm_result_table.h"

#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"

namespace quelm::model {

namespace pm_result_table {
namespace {

constexpr float kLabelX = -0.9f, kUnitX = -0.52f, kValueX = -0.25f;
// Nineteen rows end at 0.90 - 18 * 0.05 = 0.00, which leaves room above the footnote at -0.73.
constexpr float kFirstRow = 0.90f, kRowStep = 0.05f;
constexpr std::size_t kTextLength = 60;

void text_at(float xn, float yn, std::string_view text) {
  float x = 0, y = 0;
  grf::g_norm_to_window(xn, yn, x, y);
  grf::g_text(x, y, first_chars(text, kTextLength));
}

struct Row {
  std::string label, unit;
  float value;
  // False leaves the unit column of the row unwritten, as for the number of phases.
  bool has_unit = true;
};

}  // namespace
}  // namespace pm_result_table

void draw_result_table(const PmResultValues& v) {
  using namespace pm_result_table;
  if (grf::view().graphics_on == 0) return;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_lwidth(16000);
  grf::g_color(8);
  grf::g_textattr(char_width((xmax - xmin) / 120.0f), char_width((ymax - ymin) / 120.0f), 1, 2);

  const bool linear = v.linear != 0;
  // Decides unit and scaling together: 1500 kW becomes 1.5 with [MW], while 999 stays in [kW].
  const bool mega = v.power >= 1000.0f;
  // The order here is the order on screen. A magnet flux below 1e-6 Vs counts as no magnets and
  // names Uq as the reference of the current angle.
  const Row rows[] = {
      {"Speed..........", linear ? "[m/s]  :" : "[1/min]:", v.speed},
      {linear ? "Force........." : "Torque........", linear ? "[N]    :" : "[Nm]   :", v.torque},
      {"Term. Voltage", "[V]    :", v.term_voltage},
      {"Mach. Voltage", "[V]    :", v.mach_voltage},
      {"Current.......", "[A]    :", v.current},
      {"Power.........", mega ? "[MW]  :" : "[kW]  :", mega ? v.power / 1000.0f : v.power},
      {"cos phi.........", "       :", v.cos_phi},
      {v.psip < 1.0e-6f ? "Angle I vs. Uq" : "Angle I vs. Up", "[Degr] :", v.angle_current},
      {"Angle Up vs. U", "[Degr] :", v.angle_voltage},
      {"Number of phases", "", v.phases, false},
      {"Ld + Lend ..", "[H]    :", v.ld},
      {"Lq + Lend ..", "[H]    :", v.lq},
      {"Magn.Flux Psip", "[Vs]   :", v.psip},
      {"Resistance Ra", "[Ohm]  :", v.resistance},
      {"Mach. Length..", "[mm]   :", v.length},
      {"L external....", "[H]    :", v.l_external},
      {"L end winding", "[H]    :", v.l_end},
      {"Rel. Nunber Turns", "       :", v.rel_turns},
      {"Cu-losses", "[W]    :", v.cu_losses},
  };
  float y = kFirstRow;
  for (const Row& r : rows) {
    text_at(kLabelX, y, blank_pad(r.label, kTextLength));
    if (r.has_unit) text_at(kUnitX, y, blank_pad(r.unit, kTextLength));
    text_at(kValueX, y, print_zahl(r.value));
    y -= kRowStep;
  }
  text_at(kLabelX, -0.73f, blank_pad("Voltage,current,Ld,Lq,Psip,Ra: phase values VZS", kTextLength));
  grf::g_flush();
}

}  // namespace quelm::model
