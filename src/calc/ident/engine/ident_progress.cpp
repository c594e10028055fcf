/*
 * Builds one fixed-column text line from the values of a solved pass. Each number is formatted and
 * padded to its own width first, then the pieces are joined in order, so labels and units of equal
 * length keep the columns aligned.
 */
#include "calc/ident/engine/ident_progress.h"

#include <cmath>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace ident_progress_detail {

constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;
constexpr std::size_t kLine = 90;

std::string field(std::string_view format, double v, std::size_t length) {
  return blank_pad(io::fmt_string(format, static_cast<float>(v)), length);
}

}  // namespace ident_progress_detail

std::string ident_progress_line(const IdentProgressInput& in) {
  using namespace ident_progress_detail;
  const bool currents = in.exc_kind == 1 || in.exc_kind == 3;
  const double beta = in.beta / kDegPerRad;
  std::string id = field("(F8.1)", in.step_irms * std::sin(beta), 9);
  if (in.exc_kind == 3) id = field("(G9.1)", in.flux1, 9);
  const std::string iq = field("(F8.1)", in.step_irms * std::cos(beta), 9);
  const std::string pos = in.rotation ? field("(F8.1)", in.position * kDegPerRad, 9)
                                      : field("(F7.2)", in.position * 1000.0 + in.offset_mm, 9);
  std::string label = "Flux:  ", unit = "[Vs]";
  std::string value = field("(G9.1)", in.flux1, 10);
  if (in.forces) {
    label = in.rotation ? "Torque:" : "Force: ";
    unit = in.rotation ? "[Nm]" : "[N]";
    // Later assignments win: torque replaces the y force, which replaces the x force.
    if (in.step_x) value = field("(G10.2)", in.force1 * in.value_factor, 10);
    if (in.step_y || in.axisymmetric)
      value = field("(G10.2)", in.force2 * in.value_factor, 10);
    if (in.rotation) value = field("(G10.2)", in.torque * in.value_factor, 10);
  }
  // Inserts before the closing bracket, so [Nm] becomes [Nm/mm], which just fills the seven
  // columns reserved for the unit.
  if (in.per_mm) unit.insert(unit.size() - 1, "/mm");
  std::string line;
  line += currents ? "Id :    " : "Magneti:";
  line += id;
  line += ' ';
  line += currents ? "[A]" : "[T]";
  line += "Iq :    ";
  // F8.1 right-aligns in eight columns, so the first six drop the point and the decimal: 12.5
  // shows as 12.
  line += iq.substr(0, 6);
  line += "  M-Pos:";
  line += pos.substr(0, 8);
  line += in.rotation ? "[Dgr]" : "[mm] ";
  line += ' ';
  line += label;
  line += value;
  line += blank_pad(unit, 7);
  return blank_pad(line, kLine);
}

}  // namespace quelm::calc
