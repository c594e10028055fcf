// The DXF capture of drawings: while it is open, drawings are collected and written as a DXF
// drawing when the capture is closed. This version has no DXF writer, so a capture is refused
// rather than ending in an empty drawing that looks like a result.
#pragma once

#include <string_view>

namespace quelm::model {

// The refusal of a capture in this version.
inline constexpr std::string_view kDxfCaptureNotAvailable =
    "DXF capture is not available in this version";

// Starts the capture into "<name>.dxf" and sets the capture switch `dxf_capture_on`. In this
// version: shows `kDxfCaptureNotAvailable`, leaves the switch off and returns 1 (0 would mean
// the capture is open).
int dxfconv(std::string_view name);
// Closes the capture and clears the switch; nothing when none is open.
void dxfconv_close();

}  // namespace quelm::model
