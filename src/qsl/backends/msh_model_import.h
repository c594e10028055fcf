// The import of a Gmsh mesh file as a new model, for the script command `load_model` with a
// ".msh" name and the input file menu.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace quelm::qsl {

// While the DXF capture is on: status -3, nothing changes. Otherwise the mesh file is read and
// checked first (model/mesh/gmsh): a file that does not open (1), of another version than 2.2
// (2), or that is binary, damaged or beyond the model's limits (3) leaves the open model as it
// was, with the reason in `reason`. A readable mesh starts a new model "<base name>.I7" titled
// "GMSH" (the status of `start_new_model` when that fails) and is written into it: status 0.
// The console lines of the import go to `out`.
void import_msh_file(std::string_view name, int& status, std::string& reason, std::ostream& out);

}  // namespace quelm::qsl
