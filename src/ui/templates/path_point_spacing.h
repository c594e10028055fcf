// The spacing at which the path input divides entered path segments, derived from the mesh
// before a force or torque path is entered.
#pragma once

namespace quelm::ui {

// `set_path_point_spacing`: from the non-magnetic elements (relative reluctivity 1 or more) the
// one holding the shortest distance between consecutive nodes; the spacing is the larger of
// that distance and 2/3 of the element's longest one (node distances of a second-order
// element counted as whole edges). It goes into `polyline_input().poly_step` (metres; 0 when
// no such element or only coincident nodes are found) and is returned. The coordinate system
// is the same after the call.
float set_path_point_spacing();

}  // namespace quelm::ui
