// The template Ld/Lq identification of a synchronous machine with magnets or a field winding:
// the settings from the standard data file and the mask MFPM_ROT, what the model tells (slots,
// field winding, air-gap divisions, d axis, winding axes), the sweep over currents, current
// angles and rotor positions, the cogging torque, the report `<model>.PFR` and the simulation
// file `<model>.ZOV`; then, when asked, the load calculation on the open report.
//
// The run sets the iron length to 1000 mm, one parallel branch and the speed of 50 Hz for the
// identification; all three are put back afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "calc/ident/template/standard_data_readers.h"

namespace quelm::calc {

inline constexpr std::string_view kAltNoWindingsText = " This model has no windings ";
inline constexpr std::string_view kAltNoStatorWdgText = " This model has no stator winding ";
inline constexpr std::string_view kAltNoAirgapText = " No airgap-elements found ";
// The failure of a run that stopped without saying why on the message line.
inline constexpr std::string_view kAltStoppedText = "the Ld/Lq identification stopped before its sweep";
// A machine without pole pairs: key 008 of the standard data file gives them.
inline constexpr std::string_view kAltNoPolePairsText = " Pole pairs 0: give them as key 008 of ";
// The line of the report and the protocol of a run whose standard data file gives no air-gap
// harmonics (key 032 is 0).
inline constexpr std::string_view kAltNoHarmonicsText =
    "Key 032 = 0 air-gap harmonics: no main inductances, Up = 0 and torque 0";

// The values of one run the mask shows (VAL_1 .. VAL_14) besides the program-wide ones.
struct LdLqAltValues {
  SdaIdentValues sda;       // current, steps, positions, options, d axis, windings
  int cog_order = 0;        // 0 or negative: no cogging torque
  int symmetry = 0;         // symmetry mode of the cogging torque
  int field_key = 0;        // the field winding, 0 none
  int follow_up = 0;        // VAL_14: < 0 only the load calculation, > 0 the run and then it
  int n_el = 0;             // air-gap divisions on the full circle
};

// Mask fields of the identification.
enum AltField {
  kAltCurrent = 1,  // effective value on the mask, amplitude inside
  kAltCurrentSteps,
  kAltBetaFirst,
  kAltBetaLast,
  kAltBetaSteps,
  kAltRotorSteps,
  kAltRadius,  // mm on the mask, `fc_radius` in m
  kAltPolePairs,
  kAltPoles,
  kAltSlots,
  kAltCogOrder,
  kAltSymmetry,
  kAltFieldKey,
  kAltFollowUp,
};
inline constexpr int kAltFields = 14;

// The value of a field as the mask shows it, and a typed value stored with the field's limit.
float alt_value(const LdLqAltValues& v, int field);
void alt_set_value(LdLqAltValues& v, int field, float value);

// Asks for the middle circle of the air gap (the user interface's arc input); `radius` the
// distance of its first point from the origin, false when the input was cancelled.
using AirgapCirclePick = std::function<bool(float& radius)>;

// `ld_lq_ident_altern`: the whole run. Where nobody can answer, the question is answered No at
// once and an air-gap circle is not asked for (a model without `fc_radius` then ends with
// " No airgap-elements found ").
void ld_lq_ident_altern(const AirgapCirclePick& pick_circle);

}  // namespace quelm::calc
