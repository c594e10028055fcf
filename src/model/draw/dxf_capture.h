// The DXF capture of drawings: armed by `dxfconv`, it takes the contour lines and arcs that the
// node-chain primitives draw in contour-only mode (dxf_entities.h) and, when closed, writes them
// as a DXF drawing: one ENTITIES section of LINE and ARC entities on layer "0", millimetres,
// every number as G23.16.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// The capture file of a model name: the name up to its first full stop (the whole name when it
// has none), blanks, plus signs and slashes made underscores, then ".dxf" ("stator 1.fem" gives
// "stator_1.dxf").
std::string dxf_capture_file_name(std::string_view name);

// Arms the capture (`dxf_capture_on` 1, contour-only mode on). With a non-empty name it also
// opens the capture file and writes the start of the drawing; a capture file still open is
// finished first.
void dxfconv(std::string_view name);
// Writes the captured entities and the end of the drawing, closes the file, empties the lists
// and disarms (contour-only mode off). Nothing when the capture is off. A capture that was full
// says once, on the message line, how many entities it dropped. False when the file could not
// be written whole (it is gone, and the failure noted as every failed write is), and when the
// capture was named a file that could not be created.
bool dxfconv_close();

// Copies of the captured entities hanging on the segment from (x1, y1) to (x2, y2), with those
// in the polar window they span (dxf_capture_copies.cpp):
// `dxfconv_rotate_copy` appends n copies, copy k turned about the origin by -k alpha;
// `dxfconv_mirror` appends their mirror images in the line through the two points, nothing once
// the capture is half full. Copies that do not fit are dropped.
void dxfconv_rotate_copy(float x1, float y1, float x2, float y2, double alpha, int n);
void dxfconv_mirror(float x1, float y1, float x2, float y2);

}  // namespace quelm::model
