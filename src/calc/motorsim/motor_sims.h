// The universal-motor and PM commutator motor simulations: the field of the model solved over
// rising armature currents (the rotor turned by the brush angle), the flux tables of the steps
// and the characteristic over speed. The model is saved at the start and put back at every end.
#pragma once

#include <array>
#include <string>

#include "calc/motorsim/motor_char_files.h"

namespace quelm::calc {

// `uni_motor_input`: voltage (V), frequency (Hz, 0 direct supply), nominal current (A, 0 from
// the voltage), armature and field resistance (Ohm), external reactance (Ohm), brush angle
// (deg), brush voltage (V), torque path radius (mm), armature length (mm), parallel paths,
// poles, poles in the model, armature and field winding selection (negative: picked).
using UniMotorInput = std::array<float, 15>;
// `pm_motor_input`: voltage, nominal current, armature resistance, torque path radius (mm),
// armature length (mm), brush angle, brush voltage, armature winding selection, poles, poles in
// the model, brush width; 11..15 become the header values of the characteristic file.
using PmMotorInput = std::array<float, 15>;

// Both take the windings and phase angles of the commutator current file from
// `multi_wdg_tab`, fill `motor_flux_tables` and write the characteristic file ("BCH"). `status`
// 0, or 1 with `message` (60 characters) when the run stopped before its characteristic.
void uni_motor_sim(UniMotorInput& input, MotorCharSteps& steps, MotorSpeedRange& speeds,
                   int& status, std::string& message);
void pm_motor_sim(PmMotorInput& input, MotorCharSteps& steps, MotorSpeedRange& speeds,
                  int& status, std::string& message);

// Messages of the runs (at most 60 characters).
inline constexpr const char* kNoWindingText = "No winding exist";
inline constexpr const char* kNoArmatureInsideText =
    " No armature winding inside the radius of the torque path";
inline constexpr const char* kNoArmatureSelectedText = " No armature winding selected";
inline constexpr const char* kPickRefusedSelection =
    "m.arm_wd_key < 0: no winding picking in a batch run";
inline constexpr const char* kPickRefusedSelectionPm =
    "m.arm_wgd_key < 0: no winding picking in a batch run";
inline constexpr const char* kPickRefusedField =
    "m.fld_wd_key < 0: no winding picking in a batch run";
inline constexpr const char* kPickRefusedRadius =
    "m.fc_radius = 0: no torque path picking in this run";

}  // namespace quelm::calc
