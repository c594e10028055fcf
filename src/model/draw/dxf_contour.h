// The model contour as a DXF drawing: the segments of the last contour drawing written as LINE
// entities of one ENTITIES section, in millimetres, onto a text file that the caller has
// opened and closes.
#pragma once

namespace quelm::model {

// Writes "  0 SECTION  2 ENTITIES", per contour segment (at most kContourSegments) a LINE
// on layer "0" with its end points in mm (the decimal that each stored 4-byte length in metres
// stands for, times 1000, written with 16 significant digits as "G23.16"; z "0.0"), then
// "  0 ENDSEC  0 EOF" and an empty record; one record a line. Each segment is also drawn once
// more in colour 1 through `draw_line_dxf` (and so captured instead while the DXF capture is
// on); the picture is flushed.
void draw_contour_dxf(int unit);

}  // namespace quelm::model
