// The circuit data of windings for the time stepping, kept beside the winding table: the end
// ring of a cage (the last winding of the ring section and the resistance and inductance of
// both sides), an external source with its wave form, and the deletion of winding groups.
//
// A key that names no winding or group is refused with status 1 and a message; nothing is
// changed then.
#pragma once

#include <string>
#include <string_view>

#include "model/windings/wdg_edit_services.h"  // kWdgKeyNotExistMsg

namespace quelm::model {

// Wave forms and source types of an external source.
inline constexpr int kWaveConst = 0;
inline constexpr int kWaveRect3 = 1;
inline constexpr int kWaveSinus = 2;
inline constexpr int kWaveCosinus = 3;
inline constexpr int kWaveRect6 = 4;
inline constexpr int kExtSourceExtern = 0;
inline constexpr int kExtSourceCurrent = 1;
inline constexpr int kExtSourceVoltage = 3;

inline constexpr std::string_view kEndWdgKeyNotExistMsg = "End winding key not exist";
inline constexpr std::string_view kWaveFormMsg = "Source wave form not implemented";
inline constexpr std::string_view kSourceTypeMsg = "Source type not implemented";
inline constexpr std::string_view kGroupKeyNotExistMsg = "Group key not exist";

// Cage data of winding `key`: the key of the last winding of the section (which must name a
// winding) and resistance (ohms) and inductance (henries) of side 1 and side 2. Status 1 with
// "Winding key not exist" or "End winding key not exist".
void lua_def_cage_resist(int key, int end_key, float r1, float l1, float r2, float l2, int& status,
                         std::string& message);
// Cage data as stored: end key 0 and zeros for a key that names no winding.
void get_cage_resist(int key, int& end_key, float& r1, float& l1, float& r2, float& l2);

// External source of winding `key`: wave form (0 const, 1 rect3, 2 sinus, 3 cosinus, 4 rect6),
// source type (0 extern, 1 current, 3 voltage), amplitude (A or V), phase (degrees), frequency
// (Hz). Status 1 "Winding key not exist", 2 "Source wave form not implemented", 3 "Source type
// not implemented".
void lua_def_ext_source(int key, int form, int type, float amplitude, float phase, float frequency,
                        int& status, std::string& message);
// The external source as stored; returns 0, or 1 (and an "extern" "const" source of zeros) for
// a key that names no winding.
int get_ext_source(int key, int& form, int& type, float& amplitude, float& phase, float& frequency);
// Three-mode access (note the argument order): mode 0 stores and returns the source "extern",
// "const" with amplitude, frequency and phase 0; mode 1 reads; any other mode stores the given
// values. Nothing happens for a key that names no winding.
void wdg_ext_source_data(int mode, int key, int& type, int& form, float& amplitude,
                         float& frequency, float& phase);

// Deletes the group; every winding of the group gets group 0. Status 1 "Group key not exist".
void lua_del_grp(int key, int& status, std::string& message);
// Deletes every group.
void lua_del_all_grp();

}  // namespace quelm::model
