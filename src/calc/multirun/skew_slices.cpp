/*
 * Turns the skew settings of a run into a slice count and spacing, and the movement kind into a
 * title, factor and extent for the horizontal axis. skew_slices fills the SkewSlices record that
 * slice_shift later reads to place one slice, so both must be given the same skew and movement
 * kind. The functions keep no state between calls.
 */
#include "calc/multirun/skew_slices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

constexpr float kSkewNone = 1e-6f;
constexpr std::size_t kSkewLineLength = 80;
constexpr std::size_t kAxisTitleLength = 40;

// A value counts as a whole_multiple multiple of the step when its hundredths round to a whole_multiple number.
bool whole_multiple(double v) { return std::lround(v) * 100 == std::lround(100.0 * v); }

}  // namespace

SkewSlices skew_slices(float skew, int skew_steps, bool phase_wdg_mode, int move_kind,
                       float diagram_step, int positions) {
  SkewSlices k;
  skew = std::fabs(skew);
  skew_steps = std::abs(skew_steps);
  if (skew < kSkewNone) {
    k.steps = 1;
  } else {
    k.steps = skew_steps == 0 ? 1 : skew_steps;
  }
  if (phase_wdg_mode) k.steps = 1;
  // A single step counts as no skew even with a nonzero angle. This also keeps the divisions by
  // steps - 1 below from dividing by zero.
  k.on = skew > 0.0f && skew >= kSkewNone && k.steps > 1;
  k.slices = k.steps + (k.on ? 1 : 0);

  k.angle_text = blank_pad(io::fmt_string("( F5.2 )", skew), 7);
  k.message = blank_pad("skew angle:" + k.angle_text.substr(0, 5) +
                            " delta_skew angle does not fit to mesh size in air gap",
                        kSkewLineLength);
  const bool rotation = move_kind == kMoveRotation;
  if (k.on && diagram_step > 0.0f && positions > 0) {
    const double s = diagram_step;
    // Brings the diagram step into the unit of the skew, so h and d count position steps in half
    // the skew and between slices. With 6 degrees and a step of 1 degree, 4 slices give h = 3 and
    // d = 2, which fit; 5 slices give d = 1.5, a misfit.
    const double unit = rotation ? 180.0 / kPiDouble : 1000.0;
    const double h = 0.5 * skew / (s * unit);
    const double d = skew / ((k.steps - 1) * s * unit);
    k.misfit = !whole_multiple(h) || !whole_multiple(d);
  }
  if (k.on) {
    if (rotation) {
      k.slice_step = static_cast<float>(skew * kPiDouble / 180.0 / (k.steps - 1));
    } else if (move_kind == kMoveLinear || move_kind == kMoveLinearFixed) {
      k.slice_step = skew / 1000.0f / static_cast<float>(k.steps - 1);
    }
    k.title = blank_pad("Skew-angle:" + k.angle_text.substr(0, 5) + " No-Sect" + ": " +
                            io::fmt_string("( I2 )", k.steps),
                        kSkewLineLength);
  } else {
    k.title = std::string(kSkewLineLength, ' ');
  }
  return k;
}

float slice_shift(const SkewSlices& k, int s, float skew, int move_kind) {
  if (!k.on || s > k.steps || move_kind == kMoveShift) return 0.0f;
  const float half = move_kind == kMoveRotation
                         ? static_cast<float>(std::fabs(skew) * kPiDouble / 360.0)
                         : std::fabs(skew) / 2000.0f;
  // For 6 degrees in 4 steps the shifts are 3, 1, -1 and -3 degrees, returned in radians.
  return half - static_cast<float>(s - 1) * k.slice_step;
}

PositionAxis position_axis(int move_kind, bool move_flag, float x1, float x2, float speed) {
  PositionAxis a;
  const float e = std::max(std::fabs(x1), std::fabs(x2));
  if (move_kind == kMoveLinear) {
    a.title = "Rotor position [mm]";
    a.factor = 1000.0f;
    a.extent = e;
  } else if (move_kind == kMoveShift || move_kind == kMoveLinearFixed) {
    a.title = "Time [ms]";
    a.factor = 1000.0f;
    a.extent = e * 1000.0f;
  } else if (move_flag) {
    a.title = "Rotor position [Dgr]";
    a.factor = 57.29578f;
    a.extent = e;
  } else {
    a.title = "Time [ms]";
    // One revolution in milliseconds, with speed in revolutions per second: 50 gives 20 ms. The
    // factor then takes 2 pi radians to the same 20 ms. Zero speed leaves extent 0 and factor 1.
    a.extent = speed != 0.0f ? 1000.0f / speed : 0.0f;
    a.factor = speed != 0.0f ? static_cast<float>(1000.0 / (kTwoPiDouble * speed)) : 1.0f;
  }
  a.title = blank_pad(a.title, kAxisTitleLength);
  return a;
}

PositionAxis current_step_axis(int exc_kind, float last_step_value) {
  PositionAxis a;
  a.title = blank_pad(exc_kind == 2 ? "Magnetization [T]" : "Coil-Current RMS [A]",
                      kAxisTitleLength);
  a.extent = std::fabs(last_step_value);
  return a;
}

}  // namespace quelm::calc
