#include "model/draw/dxf_contour.h"

#include <algorithm>
#include <cstddef>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/draw/drawing_work.h"
#include "model/draw/sketch_lines.h"

namespace quelm::model {

namespace {

constexpr int kContourColour = 1;
// Millimetres of a 4-byte length in metres, from the decimal it stands for.
double mm(float metres) { return decimal_scaled(decimal_double(metres), 3); }
// The record layouts: four texts, one a record; a point as its two coordinates and a z of 0;
// the closing records, whose last slash ends one more, empty, record.
constexpr const char* kFourTexts = "(3(A,/), A)";
constexpr const char* kPoint = "(2(A,/,G23.16,/),A,/,A)";
constexpr const char* kClosing = "(4(A,/))";

}  // namespace

void draw_contour_dxf(int unit) {
  const auto& segments = contour_segments().segments;
  const std::size_t n = std::min(segments.size(), static_cast<std::size_t>(kContourSegments));
  io::write_fmt(unit, kFourTexts, "  0", "SECTION", "  2", "ENTITIES");
  for (std::size_t k = 0; k < n; ++k) {
    const ContourSegment& s = segments[k];
    draw_line_dxf(s.x1, s.y1, s.x2, s.y2, kContourColour);
    io::write_fmt(unit, kFourTexts, "  0", "LINE", "  8", "0");
    io::write_fmt(unit, kPoint, " 10", mm(s.x1), " 20", mm(s.y1), " 30", "0.0");
    io::write_fmt(unit, kPoint, " 11", mm(s.x2), " 21", mm(s.y2), " 31", "0.0");
  }
  io::write_fmt(unit, kClosing, "  0", "ENDSEC", "  0", "EOF");
  grf::g_flush();
}

}  // namespace quelm::model
