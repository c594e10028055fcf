// The DXF capture of drawings: while it is open, drawings are collected and written as a DXF
// drawing when the capture is closed. No drawing routine of this build draws into it yet, so
// a capture holds an empty entity section.
#pragma once

#include <string_view>

namespace quelm::model {

// Starts the capture into "<name>.dxf" and sets the capture switch `dxf_capture_on`.
void dxfconv(std::string_view name);
// Writes the captured drawing, closes the capture and clears the switch; nothing when none is
// open.
void dxfconv_close();

}  // namespace quelm::model
