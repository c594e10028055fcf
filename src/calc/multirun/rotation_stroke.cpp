/*
 * Settles where a rotation ends and words the messages for a stroke that runs backwards or was
 * cut; both texts read the RotationStroke that rotation_stroke fills.
 */
#include "calc/multirun/rotation_stroke.h"

#include <cmath>
#include <cstdio>

#include "base/numbers.h"

namespace quelm::calc {

namespace {

// Below this the two angles are the same: 1e-6 rad.
constexpr double kNoStroke = 1e-6 * 180.0 / kPiDouble;

std::string degrees(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

RotationStroke rotation_stroke(double start, double end, double period, bool cut_to_period) {
  RotationStroke s;
  s.start = start;
  s.end = end;
  // Equal angles stand for one full period and are tested first: 10 to 10 with period 90 ends at
  // 100. A backwards stroke is only flagged and keeps its end. With cutting enabled, 0 to 120 ends
  // at 90.
  if (std::fabs(end - start) < kNoStroke) {
    s.one_period = true;
    s.end = start + period;
  } else if (end < start) {
    s.backwards = true;
  } else if (cut_to_period && end - start > period) {
    s.cut = true;
    s.end = start + period;
  }
  return s;
}

std::string backwards_stroke_text(const RotationStroke& s, std::string_view start_name,
                                  std::string_view end_name) {
  return "Stroke backwards: " + std::string(end_name) + " " + degrees(s.end) + " before " +
         std::string(start_name) + " " + degrees(s.start) + " deg";
}

std::string cut_stroke_text(const RotationStroke& s) {
  return "The move range is cut to one period of the currents: " + degrees(s.start) + " to " +
         degrees(s.end) + " deg";
}

}  // namespace quelm::calc
