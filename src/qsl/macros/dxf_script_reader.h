// The script import of a drawing ("dxfscript").
#pragma once

#include <string>

namespace quelm::qsl {

// `lua_dxfscript_input`: m.dxfoutput, m.Filetype, m.nlayers, m.unit, m.refine, m.delete (each
// rounded) and m.dxf_filename; the drawing found is imported with layers 1 to m.nlayers of its
// layer table (all without a layer selection) into node chains. Status 0, or positive with the
// message: " dxf- file not found: " and the file named (a name without a directory "(in the
// working folder)"), " dxf- file not found " for an unreadable layer table or one without layers,
// " dxf- file LENGTH < 2 ", " Number of layers > 50 ", the import's CAD error code, IGES and the
// automatic set-up from marker points "not available in this version".
void lua_dxfscript_input(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
