// `lua_getval`: one stored result value or machine datum by its identifier, for the script
// command `getval`.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// The identifiers in their order of lookup.
inline constexpr const char* kGetvalIdentifiers[] = {
    "torque",        "nodedistance",     "cogg_torque",     "harm_torque",   "force_x",
    "force_y",       "current",          "speed",           "frequency",     "load_voltage",
    "noload_voltage", "cos_phi",         "beta_opt",        "flux_load",     "flux_noload",
    "ld",            "lq",               "resistance",      "fe_losses_stator",
    "fe_losses_rotor", "losses_magnet",  "arm_length",      "no_pol_pairs",  "no_pols_simul"};

// The list of identifiers as shown to the user, one text per row from row 2.
inline constexpr const char* kGetvalListRows[] = {
    "List of Identifiers in Quelm:",
    "torque,cogg_torque,harm_torque",
    "force_x,force_y",
    "current,speed, ferquency",
    "load_voltage,noload_voltage",
    "cos_phi,beta_opt",
    "flux_load,flux_noload,ld,lq,resistance",
    "fe_losses_stator,fe_losses_rotor,losses_magnet",
    "arm_length,no_pol_pairs,no_pols_simul"};

// Looks up the first 20 characters of `name` (exact, case-sensitive, trailing blanks ignored).
// Found: the value, status 0, the protocol line "identifier = value" (G12.2). Not found: value
// 0, status 1, message "Identifier not found: " and the 20-character identifier, the protocol
// lines "Identifier not found" and "identifier = 0"; the list of identifiers goes on a blank
// mask, or, in an unattended run, after the message on further lines.
void lua_getval(std::string_view name, float& value, int& status, std::string& message);

}  // namespace quelm::qsl
