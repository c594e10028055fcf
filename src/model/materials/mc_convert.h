// Conversion of binary curve files of the older layout (up to five curves in five long
// records) into files of the current layout, one file per curve.
#pragma once

#include <string>

namespace quelm::model {

// When `code` (the first integer of the file as the caller read it) is not 0, converts the
// file `name` into one file per curve in the current directory, named after it with "_NO_1" to
// "_NO_5" and the extension "MC" (binary; curve store form 1) or "MCA" (text), and leaves the
// name of the last file written in `name`. An existing file of such a name is kept as a
// backup first. The new files hold the points and tables of their curve as kind 1 (soft
// iron), layout 0, without a loss part.
//
// Status 0, or 13002: the file is not found (" Curve not found in the Directory!!"), or it
// cannot be read as the older layout (the file-data message), or a new file cannot be written.
void convert_mc(std::string& name, int code, int& status);

}  // namespace quelm::model
