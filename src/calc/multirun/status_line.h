// The status line of a solved slice of a multi-position run, as the message row shows it, and
// the matching protocol line: the current of the step, the current angle, the position and the
// force or torque of the slice, each in its fixed width.
#pragma once

#include <string>

namespace quelm::calc {

struct SliceStatusInput {
  bool table_flag = false;   // the caller's table form (fifth argument of the run)
  bool rotating = false;     // the value is a torque
  bool in_time = false;      // the position is an instant (milliseconds)
  bool parallel_flag = false;
  int exc_kind = 1;
  int force_eval = 1;
  float largest_current = 0.0f;  // largest coil current of the run so far
  float step_current = 0.0f;     // coil current of the step
  float first_column = 0.0f;     // the first column's value of the slice
  float beta = 0.0f;             // current angle of the pass, degrees
  float position = 0.0f;         // degrees, millimetres or milliseconds
  float step1 = 0.0f, step2 = 0.0f;  // the two steps of a linear movement (m)
  float force_x = 0.0f, force_y = 0.0f, torque = 0.0f;  // of the slice, per mm
  float machine_factor = 1.0f;
  float iron_length = 1.0f;  // mm (1 in the r-z model)
  bool per_mm = false;       // the iron length of the machine parameters is at most 1
};

struct SliceStatus {
  std::string position, current, angle, value;  // 8, 10, 8 and 12 characters
  std::string screen;    // 90 characters; the message row shows the first 80
  std::string protocol;  // 80 characters
  float shown_current = 0.0f;  // the current entered in the result table
};

SliceStatus slice_status(const SliceStatusInput& in);

// The protocol line that opens the position loop of a run (the multi-position run and the
// flux-linkage identification alike): "Loop M-Pos:" in a field of 20 (so that the line begins
// with a blank), then the start position, the range and the step of the run in degrees, in the
// record "(A20,F7.2,F7.2,F7.2)". The arguments are radians; the callers pad the line to the
// length of their protocol lines.
std::string loop_header(double start, double range, double step);

// The labels a PM machine run writes into the protocol before the lines of its slices.
inline constexpr const char* kPmProtocolNoLoad = "PM-Motor calculation: No-load";
inline constexpr const char* kPmProtocolLoad = "PM-Motor calculation: load";

}  // namespace quelm::calc
