// The paths of the fast runs beside the move path: the extra force paths as the run's extra
// lines, and the air-gap radius of a polar model along which its moving part can be cut off.
#pragma once

#include <functional>
#include <string>

namespace quelm::calc {

// The extra force paths of a run: the path input of the last call is dropped, so that a script
// run regenerates every path from its definition and an interactive one asks again
// (`input_move_path`, the run's `FastRunServices::input_move_path`, none for no input); the points
// become the run's extra lines, whose forces it integrates (not sampled, following the
// movement). False with the status and message of the input when it failed.
bool fast_extra_force_paths(
    const std::function<void(int& status, std::string& text, int text_len)>& input_move_path,
    int& status, std::string& message);

// A point in air: an element holds it and it is neither iron nor magnet.
bool point_in_air(float x, float y);

// The circle of `radius` (m) about the origin runs through air all round, inside the elements
// of a ring, not along node chains between two rings (which give no air gap to cut the moving
// part off along).
bool circle_through_air(float radius);

// The radius (m) of a circle in the air gap of a polar model along which the moving part can be
// cut off: the air gap is the widest ring without iron, magnets or currents between such
// regions, split by the arcs of node chains inside it; the middle of its innermost part. 0
// when there is none.
float airgap_path_radius();

}  // namespace quelm::calc
