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

// Copies of the captured entities for the contour-only copies of a drawing: `dxfconv_rotate`
// appends n copies of the entities in the area given by the two corner points, each turned
// about the origin by `angle` (radians, counter-clockwise) further than the one before;
// `dxfconv_mirror` appends the entities mirrored about the line through the two points. A
// capture never opens in this version (dxfconv refuses it), so no entity is ever captured and
// both have nothing to copy: they leave the capture as it is.
void dxfconv_rotate(float x1, float y1, float x2, float y2, float angle, int n);
void dxfconv_mirror(float x1, float y1, float x2, float y2);

}  // namespace quelm::model
