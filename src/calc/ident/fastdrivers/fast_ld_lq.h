// The fast Ld-Lq identification ("ld_lq_fast", and "ld_lq_f_cur" for a machine with an
// excitation winding and a given excitation current): the driver checks the input, sets up the
// machine, the move path, the windings of the current-waveform file and the range of the
// current angle beta, then hands the grid of current steps and beta angles to `calc_ldlq`,
// which solves the field over the move path for each point and writes the result file.
//
// The run (`LdLqRun` on the run frame of calc/fastrun, history slot 7) goes through its phases
// in this order: start, machine (the vector's machine data, zeros normalised and written back,
// the speed), kind of run, waveform, paths, excitation, currents (the beta range and step, every
// winding carrying the identification current), movement (at most 200 positions, the skew
// sections, the history) and the identification. The model stays as the run leaves it.
#pragma once

#include <functional>
#include <string>

#include "calc/fastrun/fast_run_frame.h"
#include "calc/ident/dqgrid/calc_ldlq.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

inline constexpr const char* kLdLqResultTitle = "***** Fast LD-LQ-Identification ***";
inline constexpr const char* kLdLqLinearRefused = "Not implemented for linear motors ";
inline constexpr const char* kLdLqZeroCurrent = "Current is zero";

// The beta range of the identification (degrees). `hi`, `lo` the largest and smallest angle
// after the swap and the turn of a full or upper half circle; `width` the range covered,
// `offset` 180 or -180 when the range lies wholly beyond +-90 degrees (0 otherwise); `step`
// the whole-degree step and `steps` the number of angles (width / step + 1, which may exceed
// the 16 the identification uses).
struct LdLqBetaRange {
  float hi = 0.0f, lo = 0.0f;
  float width = 0.0f;
  float offset = 0.0f;
  float step = 0.0f;
  int steps = 0;
};

// The beta range from the largest (`hi`) and smallest (`lo`) angle asked for and the requested
// number of angles (truncated): limits swapped when `lo` > `hi`; 0..360 becomes -180..180 and
// 180..360 becomes -180..0; more than 16 steps divide the width by 15, one or fewer take the
// width as the step; a step that rounds to 0 degrees becomes 2.
LdLqBetaRange ldlq_beta_range(float hi, float lo, float requested_steps);

// The skew sections of the run: with a skew angle above 0 at most three per move position;
// more than 800 become 797.
[[nodiscard]] int ldlq_skew_sections(int sections, float skew_angle, int positions);

// `fast_ld_lq` with the argument record of the fast drivers (mm, degrees). par: 1 move action,
// 2 iron length (0 gives 1), 3 pole pairs (0 gives 1, written back), 4 poles in the model
// (polar) or twice the pole width (the movement period of a run that does not rotate), 5 speed
// (0 with rotation: 3000 1/min, written back), 6 skew angle, 7 skew steps (0: continuous skew),
// 8 current (A, peak; its magnitude is the identification current), 9 parallel windings (at
// most 1 gives 1, written back), 10 magnet temperature, or the excitation current of a machine
// with an excitation winding, 11 force radius, 12 current steps (at most 16), 13 beta steps,
// 14 largest beta, 15 smallest beta (13..15 receive the range used). gpar(1) the move range
// (degrees), ipar(1) the move steps (at most 200 used). `file` the current-waveform file.
// group and entry come back as the macro of the run (11, 3; 16, 12 with an excitation
// winding). `ierr` 0 done, 1 when the driver refuses or fails with the reason in `message`
// (cut or blank-filled to `message_len`; the status of the fast work buffer when its snapshot
// was not taken), else the status the identification left. Every way out after the result file
// is opened closes it. What comes from the layers above the calculation comes through
// `services`.
void fast_ld_lq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& ierr, const std::string& file, std::string& message,
                int message_len, const FastRunServices& services);

// The Ld and Lq of an earlier identification gone when a new one starts: the identification
// grid (Ld, Lq, currents, angles and magnet flux that the result pages draw and the PM-motor
// dialogs take over; the Psid-Psiq grid ranges of the operating-data mask kept) and the Ld, Lq
// of the run's values (getval "ld", "lq"). A run that is refused, fails or identifies nothing
// then shows none of an earlier run's values as its own. The script's reader and the driver
// call it first.
void clear_ldlq_results();

// The identification the driver hands its run to: `calc_ldlq` in `fast_ld_lq`; a test puts a
// stand-in there to see the call's arguments and the state the driver set up.
using LdLqIdentification = std::function<void(LdlqRun&, const LdlqServices&)>;

void fast_ld_lq_with(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& file, std::string& message,
                     int message_len, const FastRunServices& services,
                     const LdLqIdentification& identify);

}  // namespace quelm::calc
