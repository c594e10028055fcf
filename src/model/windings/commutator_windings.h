// The armature winding of a commutator machine (DC or universal motor): lap, wave or frog-leg,
// from a short list of design numbers. The realisability conditions of commutator windings are
// checked, the coils laid out slot by slot (one top and one bottom coil side per slot) into the
// coil-side and saved-winding tables and handed to the coil-side definition.
#pragma once

#include <span>
#include <string>

namespace quelm::model {

// Positions in the parameter list (0-based; the script names in brackets).
inline constexpr int kCmmType = 0;       // m.s_or_w_windg: 1 lap, 2 wave, 3 frog-leg
inline constexpr int kCmmPlexLap = 1;    // m.numpl_sw: m_l
inline constexpr int kCmmPlexWave = 2;   // m.numpl_ww: m_w
inline constexpr int kCmmDirection = 3;  // m.foreward: 1 progressive, 2 retrogressive
inline constexpr int kCmmPoles = 4;      // m.num_poles: 2p
inline constexpr int kCmmSlots = 5;      // m.tot_num_slot: Q
inline constexpr int kCmmFeSlots = 6;    // m.num_slots: slots in the model
inline constexpr int kCmmWires = 7;      // m.num_wires: wires per slot side
inline constexpr int kCmmCurrent = 8;    // m.current, A
inline constexpr int kCmmWindType = 9;   // m.wind_type: winding kind of the windings made
inline constexpr int kCmmLayers = 10;    // m.num_layers: coil sides side by side, u
inline constexpr int kCmmPitch = 11;     // m.pitch_fact: shortening of the coil pitch, slots
inline constexpr int kCmmDcAc = 12;      // m.dc_ac: 0 DC, 1 AC
inline constexpr int kCmmParams = 13;

// History slot of the generator.
inline constexpr int kCmmHistorySlot = 17;

// `gen_cmm_winding`: records the call in history slot 17 and the parameters program-wide
// (`cmm_wdg_param`, the poles as `cmm_poles`), checks them, lays the winding out and defines it
// on the mesh. `status` on entry: non-zero for a caller that reports the message itself (no
// message box). A refusal leaves the model unchanged, shows its text in a message box (unless
// quiet) and returns status 1 with the whole text, blank padded to 60 characters; a winding
// that needs equalizers is generated after the note (for a quiet caller on the message line).
void gen_cmm_winding(std::span<const float> par, int& status, std::string& message);

}  // namespace quelm::model
