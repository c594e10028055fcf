// The characteristics of a permanent-magnet (or reluctance) synchronous machine over speed: for
// up to 16 current levels the current angle, d/q currents and voltages, induced voltage and
// torque (force of a linear machine) from a minimum to a maximum speed under a voltage, a
// current and an optional power limit, field weakening included. The phasor model in RMS phase
// values takes Ld, Lq and the magnet flux from the identification grid (`ident_grid`,
// interpolated at every point) or from the mask when there is no usable grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::calc {

inline constexpr int kPmCharCurves = 16;    // current levels
inline constexpr int kPmCharPoints = 300;   // points of one curve

// `pm_char_curves`: one column of 300 points per curve, point k (1-based) of curve c (1-based)
// at (c - 1) * 300 + k - 1. Speeds in 1/min (m/s for a linear machine), angle in degrees
// (current against Up), currents in A, torque in N m (force in N), voltages in V, all RMS.
struct PmCharCurves {
  PmCharCurves();
  static std::size_t at(int curve, int point) {
    return static_cast<std::size_t>(curve - 1) * kPmCharPoints +
           static_cast<std::size_t>(point - 1);
  }
  int curves = 0;
  std::array<int, kPmCharCurves> points{};
  // The point count handed on for the last curve (its last point dropped when its torque has
  // the wrong sign).
  int last_points = 0;
  std::vector<float> speed, angle, id, iq, torque, ud, uq, up;
  // Per point, laid out as the columns above: Ld, Lq [H/mm] and the magnet flux [Vs/mm, RMS]
  // the point was computed with.
  std::vector<float> ld, lq, psi;
  // Machine values of the run: the inductances with the end winding [H], the magnet flux [Vs]
  // and the torque factor (m p, or m 2000 pi / tau2 of a linear machine).
  double ld_t = 0.0, lq_t = 0.0, psi_t = 0.0, torque_factor = 0.0;
  // The messages the run wrote, in order (they also went to the message line).
  std::vector<std::string> messages;
};

// The macro kind: which mask the parameters come from.
enum class PmSynMacro { Rotating, Linear, LinearRz };

// `pm_syn_motor`: the characteristics for the macros "PM-Syn1S" (rotating), "PM-Syn2S"
// (linear) and "PM-Syn3S" (linear in r-z coordinates). par(1..16): voltage limit, current
// limit (RMS), current angle against Up (0 optimised), R, Ld, Lq, power limit [kW], Le, Lex,
// magnet flux (RMS), length lm, power cut-off speed, pole pairs (two pole pitches of a linear
// machine), field-weakening current (written), relative turns, phases; gpar(1..4): minimum and
// maximum speed, current levels, step count of the operating-point file. Writes the result
// sections into the result file (opened here when none is open, and then closed on every way
// out), the operating-point file, the pictures. `ierr` is not touched.
void pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  PmSynMacro macro = PmSynMacro::Rotating);
// The same, with the curves handed back.
void pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  PmSynMacro macro, PmCharCurves& curves);

}  // namespace quelm::calc
