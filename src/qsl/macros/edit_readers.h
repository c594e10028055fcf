// The edit readers of `pre_models`: the elliptic deformation and the displacement of one side of
// the air gap, the turn of the node chains inside a polygon, and the join of the CAD-based
// induction-machine parts.
#pragma once

#include <string>

namespace quelm::qsl {

// "Make_Ellipse": m.fc_radius, m.def_stator, m.def_rotor, m.disp_axis_b; status 1 and
// "Displacement ellipse axis = 0" for an axis that is not positive.
void lua_make_ellipse_input(int& status, std::string& message, int message_len);
// "Displ_Stat/Rot": m.fc_radius, m.disp_radius, m.disp_phi, m.disp_info; status 1 and
// "Displacement  = 0" for a displacement within 1e-6 of 0.
void lua_displ_stat_rot_input(int& status, std::string& message, int message_len);
// "nchn_rotate": the node chains inside the polygon m.fcpx_mm<k>, m.fcpy_mm<k> (k = 1 ..
// m.numpolgpts, at most 9) turned by m.rot_ndchn degrees about the origin, with every node
// inside; the meshes they bound are deleted. A turn that makes chains cross is refused (status
// 31, "Rotation not successful, overlapping node_chains !!", the model as it was).
void lua_nchn_rotate_input(int& status, std::string& message, int message_len);
// "con_models_new": m.lfedivliR, then the join of stator and rotor of the CAD-based parts.
void lua_con_models_new_input(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
