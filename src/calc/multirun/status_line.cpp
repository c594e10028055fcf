#include "calc/multirun/status_line.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

// An internal write into a text of `length` characters: the record blank-filled or cut.
std::string status_field(std::string_view format, float v, std::size_t length) {
  return blank_pad(io::fmt_string(format, v), length);
}

// Force or torque below 1 in magnitude: engineering notation below 0.02, else F12.4.
std::string small_value(float v) {
  return status_field(std::fabs(v) < 0.02f ? "(EN10.1E1)" : "( F12.4 )", v, 12);
}

}  // namespace

SliceStatus slice_status(const SliceStatusInput& in) {
  SliceStatus s;
  s.position = status_field("( F7.2 )", in.position, 8);
  // 1: the first column's value, kept unless forces are shown.
  s.value = status_field("( F12.2 )", in.first_column, 12);
  // 2: the current.
  if (!in.table_flag) {
    if (in.exc_kind == 3) {
      s.current = status_field("( F10.2 )", in.first_column, 10);
      s.shown_current = in.largest_current;
    } else {
      s.current = status_field("( F7.2 )", in.largest_current, 10);
      s.shown_current = in.largest_current;
    }
  } else {
    s.shown_current = in.parallel_flag ? std::fabs(in.step_current) : in.largest_current;
    s.current = status_field("( F7.2 )", s.shown_current, 10);
  }
  // 3: the angle, in the table form only.
  s.angle = std::string(8, ' ');
  if (in.table_flag) s.angle = status_field("( F7.2 )", in.step_current == 0.0f ? 0.0f : in.beta, 8);
  // 4: the force or torque.
  if (in.force_eval > 0) {
    if (!in.rotating) {
      const float a1 = std::fabs(in.step1), a2 = std::fabs(in.step2);
      if (a1 > a2 || a2 > a1) {
        const float f = std::fabs(a1 > a2 ? in.force_x : in.force_y) * in.iron_length;
        s.value = small_value(f);
      }
    } else {
      const float t = in.machine_factor * in.torque;
      if (std::fabs(t) > 1.0f) {
        s.value = status_field(in.step_current != 0.0f || std::fabs(t) > 10.0f ? "( F12.2 )" : "( F9.4 )",
                        t, 12);
      } else {
        s.value = small_value(t);
      }
    }
  }
  // 5: the screen line.
  const std::string unit = in.in_time ? "[ms]  " : in.rotating ? "[Dgr] " : "[mm]  ";
  const std::string label = in.rotating ? "Torque" : "Force:";
  const std::string value_unit =
      blank_pad(in.rotating ? (in.per_mm ? "[Nm/mm]" : "[Nm]") : (in.per_mm ? "[N/mm]" : "[N]"), 7);
  // Joined by append: GCC 12 takes a literal joined to a temporary for an overlapping copy.
  std::string line = "Current:";
  line.append(s.current, 0, 9).append("[A] Beta :");
  if (in.table_flag) {
    line.append(" ").append(s.angle, 0, 7).append(" M-Pos: ").append(s.position, 0, 7);
    line.append(unit).append(label).append(" ").append(s.value, 0, 10).append(value_unit);
  } else {
    line.append(s.angle, 0, 7).append(" M-Pos: ").append(s.position, 0, 7).append(unit);
    line.append(label).append(s.value).append(" ").append(value_unit, 0, 6);
  }
  s.screen = blank_pad(line, 90);
  // 7: the protocol line.
  s.protocol = blank_pad("Cur " + s.current.substr(0, 9) + " [A] M-Pos: " + s.position.substr(0, 7) +
                             " " + unit.substr(0, 5) + " " + label + " " + s.value + " " +
                             value_unit,
                         80);
  return s;
}

std::string loop_header(double start, double range, double step) {
  const auto degrees = [](double v) { return static_cast<float>(v * 180.0 / kPiDouble); };
  return io::fmt_string("(A20,F7.2,F7.2,F7.2)", "Loop M-Pos:        ", degrees(start),
                        degrees(range), degrees(step));
}

}  // namespace quelm::calc
