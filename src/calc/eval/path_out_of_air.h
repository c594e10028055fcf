// What the user is told when a force path leaves the air space. The path integrals (Maxwell
// stress and virtual work) say it for the element they find not air; a run (multi-position,
// loss and flux-linkage runs) that a force path ends says it in its own words, with a blank
// before the "!", and names the second path of a second air gap as such.
#pragma once

#include <string_view>

namespace quelm::calc {

// The path integrals' text: the first element of a path that is not air.
inline constexpr std::string_view kElementOutOfAir =
    " The polyline for force calculation goes out of air space!";
// The runs' texts: force integration path 1 (and any path of a run that has one text), path 2.
inline constexpr std::string_view kPathOutOfAir =
    " The polyline for force calculation goes out of air space !";
inline constexpr std::string_view kPath2OutOfAir =
    " The polyline 2 for force calculation goes out of air space !";

// The element of a path integral that is not air: while `error` is still 0 (the first such
// element of the path) the message line says so, and so the log; later elements say nothing.
void say_element_out_of_air(int error);

// A run whose force path left the air: its text at `row`, column 1 in attribute 4 of the mask
// screen (the multi-position run writes row 24, the loss and flux-linkage runs row 23).
void say_run_path_out_of_air(int row);

// The multi-position run at its end, when path 1 (`path` 1) or path 2 (`path` 2) left the air:
// the text of that path on the message line.
void say_run_end_out_of_air(int path);

}  // namespace quelm::calc
