// The small drawing routines under the model drawing, the templates, menus and calculations:
// point markers, texts sized as a fraction of the window, edges that follow circular arcs about
// the model origin, filled polygons with arc edges, arrows, colour stepping and the date, file
// and title labels. They draw at once through the graphics kernel (into the open segment, when
// there is one) and open no segment themselves. Model coordinates are metres; arcs are always
// arcs about the origin (0, 0), the centre of the polar co-system.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quelm::model {

// The cap of the arc routines' work arrays (and of the output polygon of fill_polygon_arcs).
inline constexpr int kArcWorkPoints = 10000;
// The most points arc_points gives for one edge: the shorter way about the origin spans at most
// pi, int(pi 20) + 3 = 65 points; a buffer of this size serves every edge.
inline constexpr std::size_t kArcMostPoints = 66;

// The points of an edge drawn as an arc about the origin. On entry x[0], y[0] and x[1], y[1]
// hold the ends (cartesian); on return x[0..n-1], y[0..n-1] hold the points, the last one
// exactly the end point given. n = 2 (draw it straight) when the radii differ by 2.5 arc
// tolerances of their sum or more, or the edge spans 0.055 rad or less; else int(|dphi| 20) + 3
// points, at most `cap` (and at most the arrays' size), the shorter way about the origin. An end
// nearer the origin than the pick distance takes the angle of the other end.
int arc_points(int cap, std::span<float> x, std::span<float> y);

// One marker of the symbol at (x, y) in the colour; flushed. Nothing while graphics are off.
void draw_symbol(float x, float y, int colour, int symbol);
// The mark a script command leaves at the point it worked on: symbol 2 in colour 8.
inline void mark_command_point(float x, float y) { draw_symbol(x, y, 8, 2); }
// One line of text, f/60 of the window high and wide, anchored half a text height below (x, y)
// with the kernel's alignments (horizontal 1 left, 2 centre, 3 right; vertical 1 bottom,
// 2 middle, 3 top); colour 7 on the background 7 is drawn in 8. Trailing blanks are cut, a text
// longer than 256 characters too; a blank text draws nothing. Always flushed while graphics are on.
void draw_text(float x, float y, std::string_view text, float size, int colour, int hjust,
               int vjust);
// A text label near a model point: character size `size` sixtieths of the window, centred
// vertically, set off below the point (labels of up to three characters also to the left, in
// the polar system towards the origin); colour 7 on the background 7 is drawn in 8. A blank
// text draws nothing.
void draw_text_at(float x, float y, std::string_view text, float size, int colour);
// One marker of the symbol at (a, b), read as radius and angle in mode 2, in the colour of the
// colour-table entry; flushed (whatever the graphics switch: callers test it).
void draw_marker_cosys(float a, float b, int mode, int symbol, int colour);
// The dot marker at a geometry point (access as the database's, 2 by key); flushed.
void mark_geometry_point(int access, int key, int colour);
// A line from the pen position to (x, y); in mode 2 along the arc about the origin when both
// ends lie on one radius. Nothing while graphics are off.
void draw_to_arc(int mode, float x, float y);
// Whether the chord P1-P2 passes so near the origin that the edge between the two points is
// not bent into an arc: the foot of the perpendicular from the origin lies within 0.26 L^2 (in
// squared distance) of the chord's midpoint and the origin within that of the line (L the
// chord's length); an edge spanning about 89 degrees or more.
bool chord_near_centre(float x1, float y1, float x2, float y2);
// Fills a polygon of n corners with the current polygon attributes. Mode 2 takes the corners as
// radius and angle and bends the edges between corners of one radius (an edge whose chord passes
// near the origin stays straight); any other mode fills the plain polygon. The output polygon
// is cut at 10000 points.
void fill_polygon_arcs(int mode, const float* a, const float* b, int n);
// Steps the colour away from `other` and from the background colour (wrapping past 15 to 0); a
// colour that differs from both is returned unchanged.
void next_colour(int& colour, int other);
// An arrow from point 1 to point 2 with barbs 0.25 of the size back and 0.15 to the side (a
// negative size counts half), in the colour; with 1 <= index <= 99 the number is written at six
// tenths of the way. Flushed; callers test the graphics switch.
void draw_arrow_line_index(float x1, float y1, float x2, float y2, float size, int colour,
                           int index);
void draw_arrow_line(float x1, float y1, float x2, float y2, float size, int colour);
// The arrow of a phasor from point 1 to point 2 in the current colour with a text at its tip.
// Nothing while graphics are off.
void draw_phasor_arrow(float x1, float y1, float x2, float y2, float size, std::string_view text);
// The arrow of the vector (vx, vy) at (x, y), one thirtieth of the window long for |v| = ref;
// a reference below 1e-5 is set to |v| (the first arrow sets the scale). The colour is stepped
// away from `other` and the background unless it is the background. Nothing below |v| = 1e-5.
void draw_vector_arrow(float x, float y, float vx, float vy, float& ref, int& colour, int other);
// "Date: " and the run date at the window point of the normalised (xn, yn).
void draw_date_label(float xn, float yn, float size, int hjust);
// "File: " and the model file name without its extension, ending near the right edge; xn is
// set to where the label starts.
void draw_file_label(float& xn, float& yn, float size);
// The model title, ending near the right edge; xn is set to where it starts.
void draw_title_label(float& xn, float& yn, float size);
// The model title at the top of the model view (the zoom window): centred at
// (xmax + xmin) / (2a - 1) / 2 for the window aspect a, 5.5 character heights below the top,
// characters a fortieth of the window wide and high, in the text colour (TXTCOL; black instead
// of white on white). A blank title writes one blank. Nothing while graphics are off.
void draw_title();

}  // namespace quelm::model
