// SVG plot files: one SVG 1.1 document with absolute coordinates in units of 0.1 cm, one page
// of PH below the other for each picture (a group moved down by the pages before it), one
// scale k for both axes and the y axis turned downward (X = x k + tx, Y = PH - (y k + ty));
// polygons, lines, markers and texts each become one element. Numbers in
// attributes are the list-directed form of a 32-bit real without its blanks.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "base/text_helpers.h"
#include "grf/plot_drivers.h"
#include "grf/window/gd_colour_table.h"
#include "grf/window/gd_window.h"
#include "io/units/fortran_format.h"
#include "io/units/fortran_io.h"

namespace quelm::grf {

namespace {

constexpr int kSvgGrey = 55;  // the kernel colour written as the screen's grey
constexpr int kExtraWidth = 300;  // the document is wider than the plot area by this much
constexpr int kMarkerFontSize = 4;

// One corner of a polygon: the two coordinates, each as G15.6.
constexpr std::string_view kPointPair = "(2G15.6)";

struct SvgFormats {
  io::Format line{"(A)"};
  io::Format end{"(A,/)"};
};

const SvgFormats& svg_formats() {
  static const SvgFormats f;
  return f;
}

// Drops every character of code 32 or below.
std::string strip_blanks(std::string_view text) {
  std::string s;
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') s += c;
  return s;
}

// A real as the list-directed form of a 32-bit real, without blanks.
std::string number(double v) {
  const io::OutValue item(static_cast<float>(v));
  return strip_blanks(io::list_write(std::span<const io::OutValue>(&item, 1)).records.at(0));
}

// One line in list-directed form: a blank and the text.
void element(int unit, const std::string& text) { io::write_list(unit, text); }

// Text content: control characters dropped, XML's special characters as entities, 8-bit
// characters in UTF-8.
std::string xml_text(std::string_view text) {
  std::string s;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < ' ') continue;
    if (c == '&')
      s += "&amp;";
    else if (c == '<')
      s += "&lt;";
    else if (c == '>')
      s += "&gt;";
    else if (c < 0x80)
      s += ch;
    else {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

void set_text_attributes(float width, float height, int hjust, int vjust) {
  PlotDriverState& p = plot_driver_state();
  plot_take_text_attributes(width, height, hjust, vjust);
  // No text smaller than the window's smallest font, as a share of the page height.
  const double smallest = static_cast<double>(p.ph) * kGdMinFontHeight / kGdCanvasHeight;
  p.svg_font_size = std::max(static_cast<double>(height) * p.k, smallest);
  p.svg_anchor = hjust == 2 ? "middle" : hjust == 3 ? "end" : "start";
  p.svg_vertical = vjust == 2 ? "middle" : vjust == 3 ? "top" : "bottom";
}

void set_polygon_attributes(int edge, int interior, int colour) {
  PlotDriverState& p = plot_driver_state();
  p.svg_edge = edge;
  p.svg_interior = interior;
  p.svg_fill = svg_color_name(colour);
}

double mapped_x(float x) {
  const PlotDriverState& p = plot_driver_state();
  return x * p.k + p.tx;
}
double mapped_y(float y) {
  const PlotDriverState& p = plot_driver_state();
  return p.ph - (y * p.k + p.ty);
}

void write_xy(int unit, int kind, float x, float y) {
  PlotDriverState& p = plot_driver_state();
  const double px = p.svg_x, py = p.svg_y;
  p.svg_x = mapped_x(x);
  p.svg_y = mapped_y(y);
  const std::string cx = number(p.svg_x), cy = number(p.svg_y);
  if (kind == kKindDraw) {
    element(unit, "<line x1=\"" + number(px) + "\" y1=\"" + number(py) + "\" x2=\"" + cx + "\" y2=\"" + cy +
                      "\" style=\"stroke:" + p.svg_stroke + ";stroke-width:1;\" />");
  } else if (kind == kKindMarker) {
    static constexpr std::string_view kSymbols = "+*OXo";  // symbols 2..6
    if (p.svg_marker == 1) {
      element(unit, "<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"2\" style=\"fill:black\" />");
    } else if (p.svg_marker >= 2 && p.svg_marker <= 6) {
      element(unit, "<text x=\"" + cx + "\" y=\"" + number(p.svg_y + kMarkerFontSize) +
                        "\" style=\"font-size:4;text-anchor:middle;\">" +
                        kSymbols[static_cast<std::size_t>(p.svg_marker - 2)] + "</text>");
    }
  }
}

void write_text(int unit, std::string_view text) {
  const PlotDriverState& p = plot_driver_state();
  const long size = std::lround(p.svg_font_size);
  double y = p.svg_y;
  if (p.svg_vertical == "middle")
    y += static_cast<double>(std::lround(p.svg_font_size / 2.0));
  else if (p.svg_vertical == "top")
    y += static_cast<double>(size);
  element(unit, "<text x=\"" + number(p.svg_x) + "\" y=\"" + number(y) + "\" style=\"font-size: " +
                    std::to_string(size) + "; text-anchor: " + p.svg_anchor + ";\">" + xml_text(text) +
                    "</text>");
}

// A polygon with the style of its attributes: fill, black outline and fill, or its outline in
// the fill colour; nothing without outline and interior. The element is a <polygon>, whose
// outline closes on its first corner (a <polyline> leaves the closing edge of every outline
// undrawn), and an outline alone says fill:none (SVG fills a shape black unless told not to,
// which would paint every outline-only polygon solid black).
void svg_write_polygon(int unit, int n, const float* x, const float* y) {
  const PlotDriverState& p = plot_driver_state();
  const bool outline = p.svg_edge == 0;
  std::string style;
  if (!outline && p.svg_interior > 0)
    style = "\" style=\"fill:" + p.svg_fill + "\" />";
  else if (outline && p.svg_interior > 0)
    style = "\" style=\"stroke:black;fill:" + p.svg_fill + ";stroke-width:1;\" />";
  else if (outline)
    style = "\" style=\"stroke:" + p.svg_fill + ";fill:none;stroke-width:1;\"/>";
  if (style.empty() || n < 1) return;
  const SvgFormats& f = svg_formats();
  io::write_fmt(unit, f.line, "<polygon points=\"");
  for (int i = 0; i < n; ++i) {
    const auto px = static_cast<float>(mapped_x(x[i])), py = static_cast<float>(mapped_y(y[i]));
    // A pair per line; the comma follows the second number at once (a blank before it, as the
    // G edit descriptor leaves one, makes SVG renderers drop the whole polygon).
    std::string pair(trimmed(io::fmt_string(kPointPair, px, py)));
    if (i + 1 < n) pair += ',';
    io::write_fmt(unit, f.line, pair);
  }
  io::write_fmt(unit, f.line, style);
}

}  // namespace

std::string svg_color_name(int colour) {
  if (colour == kSvgGrey) colour = kGdGrey;
  else if (!gd_kernel_colour(colour)) colour = kGdFirstColour;
  const auto& c = kGdColours[static_cast<std::size_t>(colour)];
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

void svg_write_header(int unit, float width_cm, float height_cm, int pictures) {
  PlotDriverState& p = plot_driver_state();
  p.pw = static_cast<int>(kSvgUnitsPerCm * width_cm);
  p.ph = static_cast<int>(kSvgUnitsPerCm * height_cm);
  const int width = static_cast<int>(kSvgUnitsPerCm * width_cm + kExtraWidth);
  io::write_fmt(unit, svg_formats().line,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"      width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(p.ph * std::max(pictures, 1)) +
                    "\"><defs><style type=\"text/css\"><![CDATA[  text {     font-family: \"Courier\";}]]>"
                    "</style></defs>");
}

void svg_start_picture(int unit, int index) {
  const PlotDriverState& p = plot_driver_state();
  io::write_fmt(unit, svg_formats().line,
                "<g transform=\"translate(0," + std::to_string(p.ph * index) + ")\">");
}

void svg_end_picture(int unit) { io::write_fmt(unit, svg_formats().line, "</g>"); }

void svg_start_segment(const SegmentPlotAttributes& a) {
  set_text_attributes(a.text_width, a.text_height, a.hjust, a.vjust);
  set_polygon_attributes(a.polygon[0], a.polygon[1], a.polygon[2]);
  plot_driver_state().svg_marker = 1;
}

void svg_write_record(int unit, const Primitive& r, const float* x, const float* y) {
  PlotDriverState& p = plot_driver_state();
  const auto& i = r.ints;
  const auto& v = r.reals;
  switch (r.kind) {
    case kKindPolygon:
      svg_write_polygon(unit, r.n, x, y);
      break;
    case kKindColour:
      p.svg_stroke = svg_color_name(i[0]);
      break;
    case kKindMove:
    case kKindDraw:
    case kKindMarker:
      write_xy(unit, r.kind, v[0], v[1]);
      break;
    case kKindText:
      write_xy(unit, r.kind, v[0], v[1]);
      write_text(unit, r.text);
      break;
    case kKindTextAttr:
      set_text_attributes(v[0], v[1], i[0], i[1]);
      break;
    case kKindPolygAttr:
      set_polygon_attributes(i[0], i[1], i[2]);
      break;
    case kKindMarkerSymbol:
      p.svg_marker = i[0];
      break;
    case kKindWindow:
    case kKindViewport:
      plot_change_window(unit, r.kind, {v[0], v[1], v[2], v[3]}, kDevSvg);
      set_text_attributes(p.text_width, p.text_height, p.hjust, p.vjust);
      break;
    default:  // clipping, flush, line width, background
      break;
  }
}

void svg_close(int unit) { io::write_fmt(unit, svg_formats().end, "</svg>"); }

}  // namespace quelm::grf
