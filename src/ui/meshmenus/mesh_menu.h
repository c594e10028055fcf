// The mesh-generation menu of the stage SUPEL (`fem_supel`, mask MFSUPEL, "*** MESH GENERATION
// **"): the closed loops of node chains meshed all at once or one superelement at a time,
// meshes deleted, refined and changed between linear and quadratic elements, with one undo
// copy over all changes since entry or the last UNDO and the mesh connection test shown on
// every pass. QUIT reads the model file back, EXIT saves it.
#pragma once

#include <string_view>

namespace quelm::ui {

// Items of the menu.
enum MeshItem {
  kMsDefaut = 1, kMsDlmesh, kMsDefmsh, kMsDelmsh, kMsUndo, kMsRefine, kMsEleord, kMsClear,
  kMsDrwmsh, kMsDrwncn, kMsQuit, kMsExit
};

// The line of every menu pass while the meshes of neighbouring superelements do not fit.
inline constexpr std::string_view kMeshIncompleteHint =
    " Modify or increase node-chain density around green elements";

void fem_supel();

// The mesh check of the stage: "Mesh incomplete. These node chains have no mesh !!" on row 24
// while the mesh-complete word is 0 and the open-chain check found chains left open.
void mesh_stage_check();

}  // namespace quelm::ui
