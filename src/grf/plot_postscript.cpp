// PostScript plot files: an Encapsulated PostScript header with the bounding box, a prolog of
// drawing procedures and a grey-level or RGB colour procedure, and the lines of each record.
// Coordinates are window coordinates times m; each segment's set-up block translates and
// scales them onto the page. A "lineto" keeps the path open until the next record that is
// not a draw strokes it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "grf/plot_drivers.h"
#include "io/units/fortran_io.h"

namespace quelm::grf {

namespace {

// Several names in the calls have no blank after them, as in "/ncols" or "/x0"; the left padding
// of the I3 and G15.6 fields is what separates name and value.
struct PostscriptFormats {
  io::Format line{"(A)"};
  io::Format header{"(A,/,A,4I6,/,2A,3(/,A),/,A,I4,/,A)"};
  io::Format colours{"(A, I3, A)"};
  io::Format point{"(2G15.6,A)"};
  io::Format translate_scale{"(2(2G15.6,A))"};
  io::Format real_def{"(A,G15.6,A)"};
  io::Format corners{"(4(A,G15.6),A)"};
  io::Format line_width{"(G15.6,A)"};
  io::Format colour{"(I3,A)"};
  io::Format font{"(2(A,G15.6),A)"};
  io::Format justification{"(2(A,I2),A)"};
  io::Format polygattr{"(2(A,I3),A,I3,A)"};
  io::Format symbol{"(A,I2,A)"};
  io::Format closepath{"(A,/,A)"};
  io::Format page_end{"(A,/)"};
};

const PostscriptFormats& postscript_formats() {
  static const PostscriptFormats f;
  return f;
}

// Paper placement of a portrait picture: 2 cm from the left, 0.8 cm from the bottom.
constexpr float kPaperLeft = 56.692917f;
constexpr float kPaperBottom = 22.677166f;
// Line widths beyond which the written width is held.
constexpr double kThinnestLine = 0.00000001;
constexpr double kThickestLine = 9.9999;
// Codes up to 16383 are one point wide. Above that the width is (code >> 11) - 6, so 16384 gives 8
// - 6 = 2 points and 18432 gives 3.
constexpr int kThinLineCodes = 16383;
constexpr int kThickLineShift = 11;
constexpr int kThickLineOffset = 6;
constexpr int kWhite = 7;  // kernel colour drawn as number 7 (black) on paper

// Indexed by the paper number less one: 2 is A4, 3 is A3, 4 is A2. The blank entry is not reached,
// since `paper_placed` admits 2 to 4 only.
constexpr std::array<std::string_view, 4> kPaperNames = {"", "A4", "A3", "A2"};

// Grey levels of the colour numbers 0..15.
constexpr auto kGreys = std::to_array<std::string_view>({
    "0.09", "0.364", "0.273", "0.636", "0.91", "0.455", "1",    "0",
    "0.867", "0.0", "0.363", "0.182", "0.727", "0.82", "0.545", "0.933"});

// Red, green and blue of the colour numbers 0..54; 54 is the grey of kernel colour 55.
constexpr auto kRgb = std::to_array<std::string_view>({
    "1.0 0.0 0.000",     "0.0 1.000 0.0",     "1.000 1.000 0.0",   "0.0 0.502 1.000",
    "0.984 0.0 1.000",   "0.0 1.000 0.827",   "1.000 1.000 1.000", "0.0 0.0 0.0",
    "0.0 0.0 0.592",     "0.671 0.0 0.0",     "0.671 1.000 0.0",   "1.000 0.631 0.0",
    "0.0 0.0 1.000",     "0.671 0.0 1.000",   "0.0 0.827 1.000",   "0.827 0.827 0.827",
    "0.0 1.000 1.000",   "0.502 0.502 0.0",   "0.502 0.502 0.502", "0.251 0.251 0.251",
    "0.588 0.0 0.0",     "0.7 0.0 0.0",       "0.863 0.00 0.0",    "1.000 0.0 0.0",
    "1.000 0.196 0.0",   "1.000 0.588 0.0",   "1.000 0.667 0.0",   "1.000 0.784 0.0",
    "1.000 0.863 0.0",   "1.000 1.000 0.0",   "0.882 1.000 0.0",   "0.800 1.000 0.0",
    "0.600 1.000 0.0",   "0.314 1.000 0.0",   "0.0 1.000 0.0",     "0.0 1.000 0.255",
    "0.0 1.000 0.471",   "0.0 1.000 0.800",   "0.0 1.000 1.000",   "0.0 0.882 1.000",
    "0.0 0.839 1.000",   "0.0 0.600 1.000",   "0.0 0.439 1.000",   "0.0 0.200 1.000",
    "0.0 0.0 1.000",     "0.200 0.0 1.000",   "0.439 0.0 1.000",   "0.600 0.0 1.000",
    "0.945 0.0 1.000",   "1.000 0.0 1.000",   "0.710 0.0 0.710",   "0.592 0.0 0.592",
    "0.475 0.0 0.475",   "0.502 0.239 0.502", "0.502 0.502 0.502"});

// The starting values let the procedures below run before a record has set the attributes; the
// segment start writes its own values over them.
constexpr auto kPrologStart = std::to_array<std::string_view>({
    "%%BeginProlog", "/Font /Courier-Bold findfont def", "/vjust 1 def /hjust 1 def",
    "/interior 0 def /edge 0 def /color 0.5 def"});

// The procedures take their settings from names that the records redefine. "draw_polygon" fills
// inside gsave and grestore so that the path survives for the outline: interior 0 with edge 0
// gives an outline alone, interior 1 with edge 1 a fill alone. "clippon" saves the graphics state
// and "clippoff" restores it, with "clippflag" keeping the two paired when either is called twice.
constexpr auto kProcedures = std::to_array<std::string_view>({
    "/draw_polygon {",
    "  interior 0 ne { gsave color setcolor fill grestore } if",
    "  edge 0 eq { gsave 0 setgray stroke grestore newpath }",
    "  { newpath } ifelse } def",
    "",
    "/draw_string {",
    "  /text exch def /x 0 def /y 0 def",
    "  text stringwidth pop /width exch def ",
    "  hjust 2 eq { /x x width 2 div sub def } if",
    "  hjust 3 eq { /x x width sub def } if",
    "  vjust 2 eq { /y y height 2 div sub def } if",
    "  vjust 3 eq { /y y height sub def } if",
    "  x y rmoveto text show } def",
    "/clippon { clippflag 0 eq {",
    "  gsave /clippflag 1 def x0 y0 moveto x0 y1 lineto",
    "  x1 y1 lineto x1 y0 lineto closepath clip} if } def",
    "/clippoff { ",
    "   clippflag 1 eq {grestore /clippflag 0 def} if} def ",
    "/draw_marker { /y exch def /x exch def",
    "  msymbol 1 eq { newpath x y msize 2 div 0 360 arc ",
    "    gsave 0 setgray fill grestore } if",
    "  msymbol 2 eq { newpath x msize sub y moveto",
    "    x msize add y lineto x y msize sub moveto",
    "    x y msize add lineto stroke } if",
    "  msymbol 3 eq { newpath x msize sub y moveto",
    "    x msize add y lineto",
    "    x y msize sub moveto x y msize add lineto",
    "    x msize sub y msize sub moveto",
    "    x msize add y msize add lineto",
    "    x msize add y msize sub moveto",
    "    x msize sub y msize add lineto stroke} if",
    "  msymbol 4 eq { newpath x y msize 0 360 arc stroke } if",
    "  msymbol 5 eq { newpath x msize sub y msize sub moveto",
    "    x msize add y msize add lineto",
    "    x msize add y msize sub moveto",
    "    x msize sub y msize add lineto stroke } if",
    "  x y moveto } def",
    "%%EndProlog",
});

void postscript_line(int unit, std::string_view text) {
  io::write_fmt(unit, postscript_formats().line, text);
}

// A point of the window as written: x m, y m.
void point(int unit, float x, float y, std::string_view op) {
  // The set-up block scales by sx / m, so m cancels out on the page: with sx = 2, m = 1000 and tx
  // = 50, x = 10 is written as 10000 and lands at 10000 * 0.002 + 50 = 70 points.
  const double m = plot_driver_state().m;
  io::write_fmt(unit, postscript_formats().point, static_cast<float>(x * m),
                static_cast<float>(y * m), op);
}

// Writes a chain of tests, one for each table entry, under a name that hides PostScript's own
// "setcolor" operator. A number beyond the table becomes the grey c / ncols, for example 0.5 for
// colour 60 of 120, so "/ncols" has to be defined before such a colour is set.
void colour_procedure(int unit, bool rgb) {
  postscript_line(unit, "  /setcolor { /c exch def");
  if (rgb) {
    for (std::size_t i = 0; i < kRgb.size(); ++i)
      postscript_line(unit, "      c " + std::to_string(i) + " eq { " + std::string(kRgb[i]) +
                                " setrgbcolor }if");
    postscript_line(unit, "      c 54 gt");
  } else {
    for (std::size_t i = 0; i < kGreys.size(); ++i)
      postscript_line(unit, "      c " + std::to_string(i) + " eq { " + std::string(kGreys[i]) +
                                " setgray }if");
    postscript_line(unit, "      c 15 gt");
  }
  postscript_line(unit, "         { c ncols div setgray }if} def");
}

// Strokes a pending path.
void g_stroke(int unit) {
  PlotDriverState& p = plot_driver_state();
  // Without a pending line nothing is written and a current point set by a move stays valid. A
  // stroke empties the path, so the flag for the current point falls with it.
  if (!p.ps_pending) return;
  p.ps_pending = false;
  p.ps_current_point = false;
  postscript_line(unit, " stroke");
}

// The width of a line-width code in the written coordinates: its points on paper.
void write_line_width(int unit, int code) {
  const PlotDriverState& p = plot_driver_state();
  const int base = code <= kThinLineCodes ? 1 : (code >> kThickLineShift) - kThickLineOffset;
  // The scale sx / m is in force when the width is used, so dividing by it leaves `base` points on
  // paper: base 1 with sx = 2 and m = 1000 is written as 500 before the limits apply.
  double w = base / p.sx * p.m;
  // Written as a negated comparison so that a NaN also ends at the thinnest width.
  if (!(w > kThinnestLine)) w = kThinnestLine;
  if (w > kThickestLine) w = kThickestLine;
  io::write_fmt(unit, postscript_formats().line_width, static_cast<float>(w), " setlinewidth");
}

// The font is scaled by the width alone. The height goes into "/height", which "draw_string" uses
// only to lower the text for vjust 2 and 3.
void write_text_attributes(int unit, float width, float height, int hjust, int vjust) {
  const PlotDriverState& p = plot_driver_state();
  plot_take_text_attributes(width, height, hjust, vjust);
  io::write_fmt(unit, postscript_formats().font, "  Font ", static_cast<float>(width * p.m),
                " scalefont setfont /height ", static_cast<float>(height * p.m), " def");
  io::write_fmt(unit, postscript_formats().justification, "  /vjust ", vjust, " def /hjust ", hjust,
                " def");
}

// Colours are written one lower, as in the colour tables. Unlike the line colour, the fill has no
// exception for white: kernel colour 7 becomes number 6, which stays white in both tables.
void write_polygon_attributes(int unit, int edge, int interior, int colour) {
  io::write_fmt(unit, postscript_formats().polygattr, "  /interior", interior, " def /edge", edge,
                " def /color", colour - 1, " def");
}

void write_marker_symbol(int unit, int symbol) {
  io::write_fmt(unit, postscript_formats().symbol, "/msymbol ", symbol, " def");
}

// The paper formats that place the picture at an offset from the page's corner.
bool paper_placed(int paper) { return paper >= 2 && paper <= 4; }

// A PostScript string: backslashes and parentheses escaped.
std::string ps_string(std::string_view text) {
  // An unescaped parenthesis could end the string early or leave it open; a(b is written as
  // (a\(b).
  std::string s = "(";
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') s += '\\';
    s += c;
  }
  return s + ")";
}

// The caller has already stroked any pending line, otherwise its path would be filled along with
// the polygon. "draw_polygon" ends with newpath, so no current point is left; the pen is put on
// the first corner, and a following draw starts there with its own moveto.
void postscript_write_polygon(int unit, int n, const float* x, const float* y) {
  PlotDriverState& p = plot_driver_state();
  if (n < 1) return;
  point(unit, x[0], y[0], " moveto");
  for (int i = 1; i < n; ++i) point(unit, x[i], y[i], " lineto");
  io::write_fmt(unit, postscript_formats().closepath, "closepath draw_polygon");
  p.pen_x = x[0];
  p.pen_y = y[0];
  p.ps_current_point = false;
}

// Ends the set-up block of the window and opens the next one for the new window or viewport;
// the font goes with the graphics state and is set again.
void change_window(int unit, int kind, const Window& values) {
  const PlotDriverState& p = plot_driver_state();
  // The old block is closed first, which strokes the pending path while the old scale still
  // applies.
  ps_close_segment(unit);
  plot_change_window(unit, kind, values, kDevPostScript);
  write_text_attributes(unit, p.text_width, p.text_height, p.hjust, p.vjust);
}

}  // namespace

// Besides writing the header and prolog this sets `pw` and `ph`, the plot size in whole points, by
// which the window set-up later divides. It therefore has to run before the first segment.
void g_write_ps_header(int unit, int orientation, float width_cm, float height_cm,
                       std::string_view file, int pictures, bool colour, int paper) {
  PlotDriverState& p = plot_driver_state();
  const double w = width_cm, h = height_cm, k = kCmPerPoint;
  p.pw = static_cast<int>(w / k);
  p.ph = static_cast<int>(h / k);
  const double aspect = grf_state().aspect;
  // The additional width in points of a picture whose aspect is above 1: at aspect 1.4 and a size
  // of 500 points it is about 200.
  const int l = static_cast<int>((aspect - 1.0) * w / k);
  int urx = 0, ury = 0;
  if (orientation == 1) {
    urx = static_cast<int>(l + (1.8 + w + 0.4) / k);
    ury = static_cast<int>((0.4 + w) / k);
  } else {
    urx = static_cast<int>((1.8 + h + 0.4) / k);
    ury = static_cast<int>(l + (0.4 + w) / k);
  }
  // The picture is pw high and aspect times pw wide; on a paper format it starts at the paper's
  // corner offset, turned by 90 degrees in orientation 2. The box holds it whole with the margin.
  double right = aspect * p.pw, top = p.pw;
  if (paper_placed(paper)) {
    if (orientation == 2) {
      // Turned by 90 degrees, the picture's height runs across the page and its width up it. With
      // pw = 500 and aspect 1.4 the box reaches 56.69 + 500 across and 22.68 + 700 up, before the
      // margin.
      right = kPaperLeft + p.pw;
      top = kPaperBottom + aspect * p.pw;
    } else {
      right += kPaperLeft;
      top += kPaperBottom;
    }
  }
  // The larger of the two estimates is taken, so the box is never cut below either of them.
  urx = std::max(urx, static_cast<int>(right + 0.4 / k));
  ury = std::max(ury, static_cast<int>(top + 0.4 / k));
  io::write_fmt(unit, postscript_formats().header, "%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox:", 0,
                0, urx, ury, "%%Title: ", trimmed(file), "%%Creator: QUELM",
                "%%CreationDate: 28/1/1991", "%%DocumentFonts: Courier-Bold", "%%Pages: ", pictures,
                "%%EndComments");
  for (std::string_view text : kPrologStart) postscript_line(unit, text);
  colour_procedure(unit, colour);
  for (std::string_view text : kProcedures) postscript_line(unit, text);
}

void ps_write_paper_format(int unit, float width_cm, int paper, int orientation) {
  if (!paper_placed(paper)) return;
  float x = kPaperLeft, y = kPaperBottom;
  // In the turned system x runs up the page and y runs to the left, so the two offsets change
  // places and the left one becomes negative.
  if (orientation != 1) {
    x = kPaperBottom;
    y = -kPaperLeft;
  }
  postscript_line(unit, "%%");
  postscript_line(unit, "%% Transformation EPS-Picture on :" +
                            std::string(kPaperNames[static_cast<std::size_t>(paper - 1)]));
  postscript_line(unit, "%%");
  postscript_line(unit, "%%Page: 1 1");
  if (orientation == 2) {
    postscript_line(unit, " 90 rotate");
    // Moves the picture's lower edge right by its own height, which brings it back onto the page.
    // For 500 points y is -56.69 - 500 = -556.69, and the picture's top then lies 56.69 points
    // from the left edge.
    y = static_cast<float>(y - width_cm / kCmPerPoint);
  }
  io::write_fmt(unit, postscript_formats().point, x, y, " translate");
}

// Clears the pending flag without writing a stroke, so the segment before must have been closed
// with `ps_close_segment`. The marker symbol starts again at 1, the filled circle, until a record
// changes it.
void ps_start_segment(int unit, const SegmentPlotAttributes& a) {
  plot_driver_state().ps_pending = false;
  io::write_fmt(unit, postscript_formats().colours, "/ncols", a.colour_count, " def");
  g_write_scale_factors(unit, a.window, a.viewport, a.line_width, kDevPostScript);
  write_text_attributes(unit, a.text_width, a.text_height, a.hjust, a.vjust);
  write_polygon_attributes(unit, a.polygon[0], a.polygon[1], a.polygon[2]);
  write_marker_symbol(unit, 1);
}

// Opens the gsave that `ps_close_segment` ends. The translation is written before the scale, so it
// counts in points and is not scaled itself.
void ps_write_window_setup(int unit, const Window& w, int line_width) {
  PlotDriverState& p = plot_driver_state();
  const double m = p.m;
  postscript_line(unit, "gsave");
  io::write_fmt(unit, postscript_formats().translate_scale, static_cast<float>(p.tx),
                static_cast<float>(p.ty), " translate", static_cast<float>(p.sx / m),
                static_cast<float>(p.sy / m), " scale");
  write_line_width(unit, line_width);
  // Window units per point, the smaller of the two axes; a marker's size is five of these. A
  // window of 100 by 50 on 500 by 400 points gives 0.2 and 0.125, so "/msize" is 0.625 m. A NaN
  // from 0 / 0 on one axis leaves the value of the other.
  double size = (double(w[1]) - w[0]) / p.pw;
  if (std::isnan(size)) size = (double(w[3]) - w[2]) / p.ph;
  else size = std::min(size, (double(w[3]) - w[2]) / p.ph);
  io::write_fmt(unit, postscript_formats().real_def, " /msize ", static_cast<float>(size * 5.0 * m),
                " def");
  io::write_fmt(unit, postscript_formats().corners, " /x0", static_cast<float>(w[0] * m),
                " def /x1", static_cast<float>(w[1] * m), " def /y0", static_cast<float>(w[2] * m),
                " def /y1", static_cast<float>(w[3] * m), " def");
  // The corners above must be defined before "clippon" uses them, and the flag must be 0 or it
  // would do nothing. The newpath drops the clip rectangle, which would otherwise be stroked with
  // the first line.
  postscript_line(unit, " /clippflag 0 def clippon newpath");
  p.ps_current_point = false;
}

// Draws return before the stroke below, so a run of them becomes one path: a move and two draws
// give one moveto, two linetos and a single stroke when the next other record arrives. `pen_x` and
// `pen_y` stay in window coordinates and are the restart point when the path is gone.
void ps_write_record(int unit, const Primitive& r, const float* x, const float* y) {
  PlotDriverState& p = plot_driver_state();
  const auto& i = r.ints;
  const auto& v = r.reals;
  if (r.kind == kKindDraw) {
    // A path that a stroke has ended starts again at the pen.
    if (!p.ps_current_point) point(unit, p.pen_x, p.pen_y, " moveto");
    point(unit, v[0], v[1], " lineto");
    p.pen_x = v[0];
    p.pen_y = v[1];
    p.ps_pending = p.ps_current_point = true;
    return;
  }
  // Setting the symbol only defines a name and does not touch the path, so a pending line may stay
  // open.
  if (r.kind == kKindMarkerSymbol) {
    write_marker_symbol(unit, i[0]);
    return;
  }
  if (r.kind == kKindFlush || r.kind == kKindBackground) return;
  // PostScript strokes with the colour, width and clip in force at that moment, so the pending
  // path must be stroked before a record changes them.
  g_stroke(unit);
  switch (r.kind) {
    case kKindPolygon:
      postscript_write_polygon(unit, r.n, x, y);
      break;
    case kKindColour:
      // Kernel colours count from 1 and the tables from 0, so colour 1 becomes number 0. White
      // stays 7 and prints black, as does kernel colour 8.
      io::write_fmt(unit, postscript_formats().colour, i[0] == kWhite ? kWhite : i[0] - 1,
                    " setcolor");
      break;
    case kKindMove:
    case kKindMarker:
    case kKindText:
      // "draw_marker" takes the coordinates from the stack and ends with a moveto to them, so
      // after a marker the pen is the current point, just as after a move. "draw_string" starts
      // with rmoveto and needs the moveto written here.
      point(unit, v[0], v[1], r.kind == kKindMarker ? " draw_marker" : " moveto");
      p.pen_x = v[0];
      p.pen_y = v[1];
      p.ps_current_point = true;
      if (r.kind == kKindText) {
        postscript_line(unit, ps_string(r.text) + " draw_string");
        p.ps_current_point = false;  // the text's end, not the pen
      }
      break;
    case kKindClipping:
      // The clip path of "clippon" is no part of what is drawn next.
      postscript_line(unit, i[0] != 0 ? "clippon newpath" : "clippoff");
      // "clippoff" restores an older graphics state and with it an older path, so the next draw
      // has to write its own moveto in either case.
      p.ps_current_point = false;
      break;
    case kKindLineWidth:
      p.line_width = i[0];
      write_line_width(unit, i[0]);
      break;
    case kKindTextAttr:
      write_text_attributes(unit, v[0], v[1], i[0], i[1]);
      break;
    case kKindPolygAttr:
      write_polygon_attributes(unit, i[0], i[1], i[2]);
      break;
    case kKindWindow:
    case kKindViewport:
      change_window(unit, r.kind, {v[0], v[1], v[2], v[3]});
      break;
    default:
      break;
  }
}

// Strokes the last path, which no further record would do, then undoes the saved states from the
// inside out: "clippoff" that of the clipping, if it is on, and grestore that of the set-up block.
// grestore does not reset "clippflag", so "clippoff" has to come first.
void ps_close_segment(int unit) {
  g_stroke(unit);
  postscript_line(unit, "clippoff grestore");
  plot_driver_state().ps_current_point = false;
}

void ps_showpage(int unit) { io::write_fmt(unit, postscript_formats().page_end, "showpage"); }

}  // namespace quelm::grf
