// The paths of the fast runs beside the move path: the extra force paths as the run's extra
// lines, the kinds of their force-density files, and the air-gap radius of a polar model
// along which its moving part can be cut off.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

struct FastRunServices;

// The extra force paths of a run: the path input of the last call is dropped, so that a script
// run regenerates every path from its definition and an interactive one asks again; the points
// become the run's extra lines, whose forces it integrates (not sampled, following the
// movement). False with the status and message of the input when it failed.
bool fast_extra_force_paths(const FastRunServices& services, int& status, std::string& message);

// The kind (file extension) of the force-density file of current step k (0 .. 16): `stem`
// "PLT" for air gap 1, "PLT2" for air gap 2, "PLT3" with the extra path j (1 .. 3). The kind
// table holds "PLT0" .. "PLT11", "PLT20" .. "PLT211", "PLT301" .. "PLT3113"; the steps beyond
// it continue the names ("PLT12", "PLT212", "PLT3121" ...).
std::string force_density_kind(std::string_view stem, int k, int j);

// The radius (m) of a circle in the air gap of a polar model along which the moving part can be
// cut off: the air gap is the widest ring without iron, magnets or currents between such
// regions, split by the arcs of node chains inside it; the middle of its innermost part. 0
// when there is none.
float airgap_path_radius();

}  // namespace quelm::calc
