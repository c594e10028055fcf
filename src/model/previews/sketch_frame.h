// The frame every template preview sketch shares: the square window over the sketch's box,
// the plain clear, the thick black outline, thin auxiliary lines, blue dimension marks with
// red labels, the blue title and the thin line width as the very last call.
//
// A sketch is written in millimetres and degrees (counter-clockwise from the x axis, the
// machine axis at the origin) as its drawing is dimensioned; the frame hands metres and
// radians to the drawing routines. Straight pieces go through `draw_line_dxf` (into the DXF
// capture while it runs), arcs, arrows, markers and texts always to the screen.
#pragma once

#include <string_view>

namespace quelm::model::previews {

// A point of a sketch, millimetres.
struct Pt {
  double x = 0.0, y = 0.0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(double s, Pt a) { return {s * a.x, s * a.y}; }
// The mirror image about the y axis.
inline Pt mirror(Pt a) { return {-a.x, a.y}; }
// The point at radius r (mm) and angle deg (degrees) about the centre.
Pt polar(double r, double deg, Pt centre = {});
// The point where the lines through a, b and through c, d meet (a when they are parallel).
Pt meet(Pt a, Pt b, Pt c, Pt d);
// The point where the tangent from p touches the circle about c of radius r: on the left of
// the ray from p to c for side +1, on its right for -1 (c itself when p lies inside).
Pt tangent(Pt p, Pt c, double r, int side);
// Radius and angle (degrees, 0 to 360) of a point about the origin.
double radius_of(Pt p);
double angle_of(Pt p);

inline constexpr int kOutlineWidth = 16600;  // the thick line: two pixels on the screen
inline constexpr int kBlack = 8, kRed = 1, kBlue = 4, kMagenta = 5;
inline constexpr float kTitleSize = 1.4f;

// One sketch on the screen. The constructor sets the window (force flag 1, its status not
// looked at), clears the window without axes and takes the outline pen (unless `pen` is
// false); `finish` ends with the thin line width.
class Sketch {
 public:
  Sketch(double xmin, double ymin, double xmax, double ymax, float label_size, double arrow,
         bool pen = true);

  // A sketch drawn over what the window shows, in the window its caller has set.
  Sketch(float label_size, double arrow);

  void outline();  // width 16600, colour 8
  void thin();     // width 0, colour 8
  void dims();     // colour 4

  // Straight piece through draw_line_dxf.
  void line(Pt a, Pt b, int colour = kBlack) const;
  // Straight piece through draw_line_col: always on the screen, never captured.
  void plain(Pt a, Pt b, int colour = kBlack) const;
  // Mirror pair of a straight piece about the y axis.
  void line2(Pt a, Pt b, int colour = kBlack) const;
  // Arc about the origin from (r1, deg1) counter-clockwise to (r2, deg2), radius interpolated.
  void arc(double r1, double deg1, double r2, double deg2, int colour = kBlack,
           int points = 20) const;
  // Arc about the centre, counter-clockwise from `from` to `to` (both on the arc).
  void arc_about(Pt centre, double radius, Pt from, Pt to, int colour = kBlack,
                 int points = 20) const;
  // The full circle about the centre, starting and ending at `at`.
  void circle_about(Pt centre, double radius, Pt at, int colour = kBlack) const;

  // A dimension line with heads of the arrow size (or `size`) at both ends.
  void dim(Pt a, Pt b, double size = 0.0) const;
  // A single arrow whose tip is at `tip`, pointing along deg; its shaft the arrow size.
  void arrow(Pt tip, double deg, double size = 0.0) const;
  // An arrow of the given length from `from` along deg (head at the far end).
  void arrow_len(Pt from, double length, double deg, double size = 0.0) const;
  void cross(Pt p) const;  // marker 3 in colour 8
  void ring(Pt p) const;   // marker 4 in colour 1
  void label(Pt p, std::string_view text) const;
  void note(Pt p, std::string_view text, int colour, float size) const;
  void title(Pt p, std::string_view text) const;
  void finish() const;

  double arrow_size() const { return arrow_; }
  // Graphics were on when the sketch began; with graphics off it draws nothing at all.
  bool on() const { return on_; }

 private:
  bool on_;
  float label_size_;
  double arrow_;
};

}  // namespace quelm::model::previews
