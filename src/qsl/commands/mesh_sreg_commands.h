// Script commands that mesh the regions enclosed by node chains, delete meshes and group
// superelements into named subregions. Every command but `delete_sreg` does nothing while
// meshing is switched off. The mesh parameter takes the value of mesh.con1 for the time of one
// meshing command when the script gives it a number.
#pragma once

#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct functions (points in script units).
// The mesh of the superelement at the point deleted: status 0; 1 with the reason when the point
// lies outside the model (as delete_mesh_se says) or meets no superelement, nothing deleted.
int delete_mesh_se_direct(TPoint p, std::string& message);
// The status of the meshing at the point; "mesh existing at %f %f" (status 1) or "point
// external to object %f %f" with the point in metres in `message` on failure.
int create_mesh_se_direct(TPoint p, std::string& message);
int create_mesh_direct(std::string& message);
// new_flag not 0: a new subregion of the name and colour at the point; 0: the point joins the
// subregion of the name (the current one for an empty name). -1, with the reason in `message`
// (emptied on success), for a name not found and where the script command refuses the point:
// no mesh there, a superelement of a subregion already, the current subregion no longer in the
// model, no room for a new subregion.
int def_new_subreg_direct(TPoint p, std::string_view name, int colour, int new_flag,
                          std::string& message);

// Script commands.
int qsl_delete_sreg(lua_State* L);
int qsl_delete_mesh_se(lua_State* L);
int qsl_create_mesh_se(lua_State* L);
// create_mesh_se_short(x, y): the fast meshing at the point (no sliver passes).
int qsl_create_mesh_se_short(lua_State* L);
int qsl_create_mesh(lua_State* L);
// refine_mesh(x, y, "spel" | "sreg" | "wdg", level): returns 0.
int qsl_refine_mesh(lua_State* L);
int qsl_def_new_subreg(lua_State* L);
int qsl_add_to_subreg(lua_State* L);

}  // namespace quelm::qsl
