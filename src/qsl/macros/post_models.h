// The back end of the script command `post_models("<action>", "<array>")`: one evaluation or
// stored result of the machine calculations, written as an array into the named script
// variable. The call keeps the model's basic machine values and the batch flag, and a
// transient problem gets the model in memory back as it was at the call.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quelm::qsl {

// Values one call can hand back.
inline constexpr int kPostResultCapacity = 12000;

// `lua_post_models`: status 0 and the values written into the global array `result_name`
// (trimmed), or status 1 with the message (60 characters, blank-padded) and nothing written.
// The action counts with its first 30 characters, compared with trailing blanks ignored and
// case kept; an unknown one is "Error exporting data to script, unknown identifier". The
// evaluations at a point ("induction", and "flux(x1,x2)" at the midpoint of its two points)
// refuse a point in no element with "Element not found, coordinate outside model".
void lua_post_models(std::string_view action, std::string_view result_name, int& status,
                     std::string& message);

// The action names in the order they are compared.
std::span<const std::string_view> post_models_names();

// Path modes of `calc_induct_path`.
inline constexpr int kInductPathRadius = 0;  // circle about the origin through (fc_radius, 0)
inline constexpr int kInductPathCircle = 1;  // circle about the origin through point 1
inline constexpr int kInductPathLine = 2;    // from point 1 to point 2

// `calc_induct_path`: the flux density along the path (points in metres) as triples (distance
// along the path, the two components), at most `max_values` values; count = 3 x the points.
// Status 1 with "Coordinate system have to be r/phi (polar).", "Force calculation radius is
// less or equal zero.", "Error in path definition.", "No elements are crossed along the
// calculation path." (also a path along which nothing is evaluated: a circle round the
// model), "The path has no length: its points coincide." or "VAL Index out of bounds." (the
// triples that fitted stay written).
void calc_induct_path(const std::array<float, 2>& x, const std::array<float, 2>& y, int mode,
                      int max_values, std::span<float> values, int& count, int& status,
                      std::string& message);

}  // namespace quelm::qsl
