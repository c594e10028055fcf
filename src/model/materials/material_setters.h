// Setters of one group of material attributes of the superelements under a point:
// permeability, velocity, conductivity. Everything else stays. Every failure returns status 1
// with its text in `message`, cut to `length` characters (no text for length 0).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr std::string_view kNoValidSeKey = "No valid superelement key";
inline constexpr std::string_view kNoSeAtPointerMsg = "No superelement at pointer location";
inline constexpr std::string_view kBadPermeabilityMsg = "Relative permeability must be above 0";
// Length of the message of the script commands.
inline constexpr std::size_t kSetterMessageLength = 60;

// nu1 = 1/muer1 and nu2 = 1/muer2 into every element (curve key and nonlinear flags stay; the
// next reluctivity update overwrites the values of a region with a curve). A non-zero colour
// is written. Permeabilities of 0 or less are refused.
int lua_set_mat_perm(float x, float y, int& colour, float muer1, float muer2, std::string& message,
                     std::size_t length = kSetterMessageLength);
// Velocity system (negative: the model's coordinate system) and components; a non-zero colour
// is written.
int lua_set_mat_velo(float x, float y, int& colour, int vel_sys, float velo_1, float velo_2,
                     std::string& message, std::size_t length = kSetterMessageLength);
// Conductivity (S/m), the relative length when above 1e-6 (fraction), conductance factor 1; a
// colour of 0 or more is written.
int lua_set_mat_cond(float x, float y, int& colour, float conductivity, float rlength,
                     std::string& message, std::size_t length = kSetterMessageLength);

}  // namespace quelm::model
