// The import of a Gmsh mesh file as a new model.
#pragma once

#include <string_view>

namespace quelm::model {

// The mesh-file import entry of the input file menu. Returns the import's status: 0 imported,
// negative when the file menu was left, positive when the import failed.
int import_gmsh_model();

// The import of the named mesh file for the script command `load_model`: status -3 while the
// DXF capture is on (nothing changes); otherwise the import's status (0 imported). The reader
// of Gmsh files comes with the CAD exchange: until then the import is refused with status 1
// and a message, and nothing changes.
void import_gmsh_model(std::string_view name, int& status);

}  // namespace quelm::model
