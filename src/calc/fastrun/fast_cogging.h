// `fast_cogging`: the no-load run of a machine over the rotor positions ("cogg_calc",
// "cogg_calc_cur"): the cogging torque, forces and flux linkages with no current in the
// armature windings (a rotor excitation winding carries its excitation current). The torque
// over the positions becomes the model's stored torque curve; over a whole period the no-load
// flux fixes every winding's current angle, which corrects the current-waveform file.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::calc {

struct FastRunServices;
struct FastRunRecords;

inline constexpr const char* kCoggingResultTitle =
    "*** Fast cogging calculation OF FORCES AND FLUX ***";

// The argument record of the calculation readers and of the macro dispatcher (mm, degrees):
// par(1) move action, (2) iron length, (3) pole pairs (rotation) or the linear multiplier,
// (4) poles in the model or the movement period (mm), (5) skew, (6) skew steps, (7) force
// request, (8) path radius (rotation) or the path mode, (9) second radius, or the excitation
// current of a machine with a rotor excitation winding, (10) extra force paths (at most 3),
// (11) magnet temperature, (12) speed (rotation 0: 3000 1/min), (13) parallel windings;
// gpar move range and start (taken outside a script run); ipar(1) the move steps. `file` the
// current-waveform file. On return par holds the values used (the radii in mm, par(14) the
// path radius of an excited machine), ipar(1) the positions computed, group and entry the
// macro of the run (11, 4; 16, 16 with an excitation winding). `ierr` 0 done; every failure
// is not 0 (the status of the step that failed, else 1) with the reason in `message`, cut or
// blank-filled to `message_len`, and ends with the result and force-density files closed and
// the switches of the call put back.
// `records.status` is the `ierr` of the call.
void fast_cogging(const FastRunServices& services, FastRunRecords records,
                  const std::string& file);

// The table of current angles of the result file: a frame line, the title and one line per
// winding of the run with its key, the no-load current 0 and its phase angle (degrees).
void write_current_angles(int unit);

}  // namespace quelm::calc
