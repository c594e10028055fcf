// HPGL plot files: pen selections, pen-up and pen-down moves in plotter units of 0.025 mm,
// character sizes, labels and symbol-mode markers; lines and polygons are clipped here against
// the kernel's window while its clipping switch is on. A coordinate wider than its field is
// written in the width it needs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "grf/grf_clip.h"
#include "grf/plot_drivers.h"
#include "io/units/fortran_io.h"

namespace quelm::grf {

namespace {

constexpr int kCoordinateWidth = 6;  // moves, draws, markers and label offsets
constexpr int kPolygonWidth = 8;     // polygon points
constexpr double kCharacterWidthDivisor = 2.5;
constexpr double kCharacterHeightFactor = 1.5;
constexpr int kMaxPens = 8;
constexpr char kEndOfLabel = '\x03';

struct HpglFormats {
  io::Format line{"(A)"};
  io::Format character_size{"(A,F6.3,A,F6.3)"};
  io::Format pen{"(A, I3)"};
};

const HpglFormats& hpgl_formats() {
  static const HpglFormats f;
  return f;
}

void hpgl_line(int unit, std::string_view text) { io::write_fmt(unit, hpgl_formats().line, text); }

// NINT: the nearest integer, halves away from zero, held within the integers.
long nint(double v) {
  if (std::isnan(v)) return 0;
  return std::lround(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// The integer right-adjusted in the field, or in as many characters as it needs.
std::string field(long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, v);
  return buf;
}

// A pen move to the point of the window: "PU" or "PD" and the mapped coordinates.
void pen(int unit, std::string_view op, float x, float y, int width = kCoordinateWidth) {
  const PlotDriverState& p = plot_driver_state();
  hpgl_line(unit, std::string(op) + field(nint(x * p.sx + p.tx), width) + "," +
                      field(nint(y * p.sy + p.ty), width));
}

// Makes the text attributes current and writes their character size in centimetres.
void character_size(int unit, float width, float height, int hjust, int vjust) {
  PlotDriverState& p = plot_driver_state();
  plot_take_text_attributes(width, height, hjust, vjust);
  p.hpgl_cw = width * p.sx / kCharacterWidthDivisor;
  p.hpgl_ch = height * p.sy / kCharacterWidthDivisor * kCharacterHeightFactor;
  io::write_fmt(unit, hpgl_formats().character_size, "SI",
                static_cast<float>(p.hpgl_cw * kCmPerPlotterUnit), ",",
                static_cast<float>(p.hpgl_ch * kCmPerPlotterUnit));
}

void draw(int unit, float x, float y) {
  PlotDriverState& p = plot_driver_state();
  const Point from{p.pen_x, p.pen_y}, to{x, y};
  p.pen_x = x;
  p.pen_y = y;
  if (!grf_state().clipping) {
    pen(unit, "PD", x, y);
    return;
  }
  Point c1{}, c2{};
  switch (clip_line(from, to, c1, c2)) {
    case kClipInside:
      pen(unit, "PD", x, y);
      break;
    case kClipBoth:
      pen(unit, "PU", c1[0], c1[1]);
      pen(unit, "PD", c2[0], c2[1]);
      pen(unit, "PU", x, y);
      break;
    case kClipEnd:
      pen(unit, "PD", c2[0], c2[1]);
      pen(unit, "PU", x, y);
      break;
    case kClipStart:
      pen(unit, "PU", c1[0], c1[1]);
      pen(unit, "PD", c2[0], c2[1]);
      break;
    default:
      pen(unit, "PU", x, y);
      break;
  }
}

void marker(int unit, float x, float y) {
  PlotDriverState& p = plot_driver_state();
  p.pen_x = x;
  p.pen_y = y;
  if (grf_state().clipping && point_outside_window(x, y) != 0) return;
  hpgl_line(unit, std::string("PU;SI0.2,0.2;SM") + p.hpgl_marker + ";PA" +
                 field(nint(x * p.sx + p.tx), kCoordinateWidth) + "," +
                 field(nint(y * p.sy + p.ty), kCoordinateWidth));
  character_size(unit, p.text_width, p.text_height, p.hjust, p.vjust);
  // Symbol mode ends with its terminator: a blank would make the blank the symbol, stamped at
  // every later point of the pen (a plotter's, and hp2xx's, glyph before each label).
  hpgl_line(unit, "SM;");
}

// A label at the pen, moved to its corner by the justification.
void label(int unit, std::string_view text) {
  const PlotDriverState& p = plot_driver_state();
  const long b = nint(static_cast<double>(text.size()) * p.hpgl_cw), c = nint(p.hpgl_ch);
  const long dx = p.hjust == 2 ? -(b / 2) : p.hjust == 3 ? -b : 0;
  const long dy = p.vjust == 2 ? -(c / 2) : p.vjust == 3 ? -c : 0;
  hpgl_line(unit,
            "PR;PU" + field(dx, kCoordinateWidth) + "," + field(dy, kCoordinateWidth) + ";PA");
  hpgl_line(unit, "LB" + std::string(text) + kEndOfLabel);
}

// The outline of a polygon with the current pen, closed at its first point.
void polygon(int unit, int n, const float* x, const float* y) {
  GrfState& g = grf_state();
  PlotDriverState& p = plot_driver_state();
  n = std::clamp(n, 0, kPolygonCapacity);
  if (n < 1) return;
  std::copy(x, x + n, g.work_x.begin());
  std::copy(y, y + n, g.work_y.begin());
  p.pen_x = x[0];
  p.pen_y = y[0];
  if (g.clipping) {
    int nothing_visible = 0;
    clip_polygon(kPolygonCapacity, g.work_x, g.work_y, n, nothing_visible);
    if (nothing_visible != 0 || n < 1) return;
  }
  pen(unit, "PU", g.work_x[0], g.work_y[0], kPolygonWidth);
  for (int i = 1; i < n; ++i) pen(unit, "PD", g.work_x[std::size_t(i)], g.work_y[std::size_t(i)], kPolygonWidth);
  pen(unit, "PD", g.work_x[0], g.work_y[0], kPolygonWidth);
}

char marker_character(int symbol) {
  switch (symbol) {
    case 1:
      return '.';
    case 2:
      return '+';
    case 3:
      return '*';
    case 4:
      return 'O';
    default:
      return 'X';
  }
}

}  // namespace

void g_write_hpgl_header(int unit, float width_cm, float height_cm) {
  PlotDriverState& p = plot_driver_state();
  p.pw = static_cast<int>(width_cm / kCmPerPlotterUnit);
  p.ph = static_cast<int>(height_cm / kCmPerPlotterUnit);
  hpgl_line(unit, "IN;SP8");
}

int hpgl_pen_number(int colour, int colour_count) {
  int b = colour - 1;
  switch (colour) {
    case 10:
      b = 0;
      break;
    case 11:
      b = 1;
      break;
    case 12:
      b = 2;
      break;
    case 13:
    case 15:
      b = 3;
      break;
    case 14:
      b = 4;
      break;
    case 16:
      b = 5;
      break;
    default:
      break;
  }
  const int count = colour_count > 0 ? colour_count : kMaxColourCount;
  return b % std::min(count, kMaxPens) + 1;
}

void hpgl_start_segment(int unit, const SegmentPlotAttributes& a) {
  character_size(unit, a.text_width, a.text_height, a.hjust, a.vjust);
}

void hpgl_write_record(int unit, const Primitive& r, const float* x, const float* y) {
  PlotDriverState& p = plot_driver_state();
  const auto& i = r.ints;
  const auto& v = r.reals;
  switch (r.kind) {
    case kKindPolygon:
      polygon(unit, r.n, x, y);
      break;
    case kKindColour:
      io::write_fmt(unit, hpgl_formats().pen, "SP", hpgl_pen_number(i[0], p.colour_count));
      break;
    case kKindMove:
    case kKindText:
      p.pen_x = v[0];
      p.pen_y = v[1];
      pen(unit, "PU", v[0], v[1]);
      if (r.kind == kKindText) label(unit, r.text);
      break;
    case kKindDraw:
      draw(unit, v[0], v[1]);
      break;
    case kKindMarker:
      marker(unit, v[0], v[1]);
      break;
    case kKindTextAttr:
      character_size(unit, v[0], v[1], i[0], i[1]);
      break;
    case kKindMarkerSymbol:
      p.hpgl_marker = marker_character(i[0]);
      break;
    case kKindWindow:
    case kKindViewport:
      plot_change_window(unit, r.kind, {v[0], v[1], v[2], v[3]}, kDevHpgl);
      character_size(unit, p.text_width, p.text_height, p.hjust, p.vjust);
      break;
    default:  // clipping, flush, line width, polygon attributes, background
      break;
  }
}

void hpgl_showpage(int unit) { hpgl_line(unit, "PG;"); }

}  // namespace quelm::grf
