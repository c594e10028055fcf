// The import of a Gmsh mesh file as a new model.
#pragma once

namespace quelm::model {

// The mesh-file import entry of the input file menu. Returns the import's status: 0 imported,
// negative when the file menu was left, positive when the import failed.
int import_gmsh_model();

}  // namespace quelm::model
