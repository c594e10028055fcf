// The properties of an existing winding set by script: its conductor kind, its conductor
// material (linear, or with a magnetisation curve), the external resistance and inductance of its
// circuit, and its current. The time stepping reads them when it sets up the circuit equations
// (the kind of a winding is that of the first subregion of its list) and when it chooses its
// solver.
//
// Every routine returns status 0 on success, else the status and message listed with it, and a
// refused call changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace quelm::ts {

inline constexpr std::string_view kNoWindingMsg = " No winding found";
inline constexpr std::string_view kWdgKeyUndefinedMsg = " Winding key not defined";
inline constexpr std::string_view kCurveNotFoundMsg = "Magnetic curve not found";
inline constexpr std::string_view kMagnetInConductorMsg =
    "Permanent magnet in conductor not allowed";
inline constexpr std::string_view kCurrKeyInvalidMsg =
    "Winding key invalid or no windings in model";
inline constexpr std::string_view kCurrKeyWrongMsg = "Specified winding key wrong";

// The kind of wire (1) or bar (2) with current (1), flux (2) or voltage (3) source, 0 for any
// other pair, into every subregion of the winding (its superelements keep theirs). Status 1
// " No winding found" or " Winding key not defined".
Status lua_change_wdg_type(int key, int conductor, int source, std::string& message);

// Conductivity (S/m), curve key (0 linear), fill factor and relative length (fractions) into
// every superelement of the winding, 1/mu_r into both reluctivities of their elements. A curve
// replaces mu_r (returned) by its linear relative permeability. Status 1 "Winding key not
// exist", 2 "Magnetic curve not found", 3 "Permanent magnet in conductor not allowed" (any
// magnet characteristic), 4 "Relative permeability must be above 0".
Status lua_def_wdg_material(int key, float conductivity, int curve_key, float& mu_r,
                            float fill_factor, float rlength, std::string& message);
// The same with the soft-iron curve file of that name attached first (a name without extension
// gets ".MC"; the directory in the name, else that of the curve files). A file that cannot be
// attached is status 2 with the attachment's message ("MCV-File not found " and its kin); the
// winding keeps its material.
Status lua_def_wdg_material_nl(int key, float conductivity, std::string_view curve_file,
                               float fill_factor, float rlength, std::string& message);

// External resistance (ohms) and inductance (henries) of the winding's circuit. Status 1
// "Winding key not exist".
Status lua_def_ext_resist(int key, float resistance, float inductance, std::string& message);

// The winding current per turn (real, imaginary) into the winding and each of its subregions;
// each subregion gets the area of its elements and its superelements the density of current x
// direction x winding turns (0 for a winding of individual turns or an area of 0). Status 1
// "Winding key invalid or no windings in model" or "Specified winding key wrong".
Status lua_def_curr_wb(int key, float cur_re, float cur_im, std::string& message);

}  // namespace quelm::ts
