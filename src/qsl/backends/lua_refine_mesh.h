// The computational side of the script command that refines the mesh of one region: the
// superelement, subregion or winding at a point, each element bisected level - 1 times.
#pragma once

#include <string>

namespace quelm::qsl {

// Region kinds.
inline constexpr int kRefineSpel = 5;
inline constexpr int kRefineSreg = 6;
inline constexpr int kRefineWdg = 7;

// `lua_refine_mesh`: status 0, or 1 with the reason: "Data error: Delete all Mesh, Define Mesh
// or SE-Mesh again" (no superelement at the point), " Subregion not found!!", " Windings  not
// found!!", "No mesh found to refine" (an empty region or another kind), "Refining not
// sucessful. Original mesh restored" (the model is as before the call; without an open model
// file there is no undo copy and the message says that the mesh is partly refined). Boundary
// slivers of the region's superelements are repaired first, also at level 1.
void lua_refine_mesh(float x, float y, int kind, int level, int& status, std::string& message);

}  // namespace quelm::qsl
