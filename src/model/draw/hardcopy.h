// The hardcopy: the pictures of the graphics kernel written to a plot file with the hardcopy
// settings (`hardcopy_param`).
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Writes the current pictures to the file: the metafile (device 1) holds every picture, the
// rendered devices (PostScript grey or colour, HPGL, SVG) the first one, at 1.05 times the
// hardcopy size. Nothing is written while no model file is named. Returns 0 when the file was
// written, else 1 with the reason (the kernel's error text when the kernel refused).
int write_hardcopy(std::string_view file, std::string& reason);

}  // namespace quelm::model
