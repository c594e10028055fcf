// A multi-position calculation that a script steps itself: `read_poc_file` sets the windings,
// the current shape and the move range up from a current-shape file, `update_curr_pos` sets
// the winding currents of step N and tells the script where step N lies.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// What the two commands keep between them.
struct ScriptPositionRun {
  int npos = 0;             // move positions of the run
  float angle = 0.0f;       // the current's angle against the induced voltage, sign reversed
  float current = 0.0f;     // the amplitude given to every winding, A
  float move_range = 0.0f;  // two pole pitches, degrees (a period in seconds in time mode)
  int position_mode = 1;    // 1 the movement by positions, 0 by time
  float elec_freq = 0.0f;   // Hz, pole pairs x speed / 60 on a polar model
  int shape_windings = 0;   // windings the current-shape file listed
  // `FC_CM_TYP`: 1 the currents set and kept per position, 3 set only, 2 refused, others
  // nothing set.
  int current_control = 1;
  float cur_rms_result = 0.0f;  // RMS phase current, A
  float cur_amp_result = 0.0f;  // its amplitude, A
};

// `lua_read_poc_file`: every winding of the model becomes a wire winding of the current list,
// the run a rotation over two pole pitches (360 / pole pairs degrees) in `npos` positions at
// 1000 1/min, the file's windings get their phase angles, the shape and the amplitude
// `current`; the angle of the current is `angle` degrees. The run is load case 1 and its
// angular frequency 2 pi x the electrical frequency; the window is fitted to the node chains
// and the graphics are on. A file that lists no winding gives every
// winding of the model the constant current at once (none at a current of 0). Status 1 with
// "Windings not defined (1)" (no windings), "Windings not defined (2)", "Windings not defined
// (3)" or "No files or error in read poc file"; a skew or period in the file does not change
// the run's, and what was set before a failure stays set.
void lua_read_poc_file(std::string_view name, int npos, float current, float angle, int& status,
                       std::string& message);

// `lua_update_curr_pos`: the currents of step `n` (1..npos) times `scale` into the windings
// and (with current control 1) into the winding currents of the position; `position` and
// `step` in degrees (polar), millimetres (not polar) or milliseconds (time mode); the RMS and
// amplitude results of the phase current. Status 1 for n outside 1..npos or above 800, npos
// below 2, or current control 2 ("FC_CM_TYP = 2 not permitted").
void lua_update_curr_pos(int n, float scale, float& position, float& step, int& status,
                         std::string& message);

}  // namespace quelm::qsl
