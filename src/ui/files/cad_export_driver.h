// The export step of the CAD exchange: the output file asked for and written as DXF or IGES.
#pragma once

#include <string>

namespace quelm::ui {

// Asks for the output file (proposed extension "igs" for IGES, else "dxf"; the kind's output
// directory of model files) and writes the model's geometry lines (kind 1), node chains (kind
// 2) or contour (above 2, always DXF) in the format of the menu (`cad_format` 1 IGES in the
// menu's unit `cad_unit_flag`, else DXF in millimetres), then closes the file. A cancelled
// dialog gives a non-zero status, writes nothing and gives `name` back unchanged; the model
// name is the same afterwards in any case.
void fem_to_cad(std::string& name, int kind, int cad_format, int cad_unit_flag, int& status);

}  // namespace quelm::ui
