#include "model/previews/sketch_frame.h"

#include <cmath>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/geometry/window_extent.h"

namespace quelm::model::previews {

namespace {
constexpr double kMm = 1e-3;
float m(double mm) { return static_cast<float>(mm * kMm); }
float rad(double deg) { return static_cast<float>(deg * kDegToRad); }
// A head turned one ten-thousandth of a radian back from its start closes a circle: the arc
// routine takes equal directions as no sweep at all.
constexpr double kCircleGap = 1e-4;
constexpr int kNoColour = -1;
}  // namespace

Pt polar(double r, double deg, Pt centre) {
  const double a = deg * kDegToRad;
  return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
}

Pt meet(Pt a, Pt b, Pt c, Pt d) {
  const Pt u = b - a, v = d - c;
  const double det = u.x * v.y - u.y * v.x;
  if (std::fabs(det) < 1e-12) return a;
  const Pt w = c - a;
  const double t = (w.x * v.y - w.y * v.x) / det;
  return a + t * u;
}

Pt tangent(Pt p, Pt c, double r, int side) {
  const Pt d = c - p;
  const double dist = std::hypot(d.x, d.y);
  if (dist <= r) return c;
  // The touching point seen from the centre lies off the ray back to p by acos(r / dist).
  const double back = std::atan2(-d.y, -d.x);
  const double off = std::acos(r / dist);
  const double a = back - side * off;
  return c + Pt{r * std::cos(a), r * std::sin(a)};
}

double radius_of(Pt p) { return std::hypot(p.x, p.y); }

double angle_of(Pt p) {
  double a = std::atan2(p.y, p.x) * kRadToDeg;
  if (a < 0.0) a += 360.0;
  return a;
}

Sketch::Sketch(double xmin, double ymin, double xmax, double ymax, float label_size,
               double arrow, bool pen)
    : on_(grf::view().graphics_on != 0), label_size_(label_size), arrow_(arrow) {
  if (!on_) return;
  (void)set_window_extent(m(xmin), m(ymin), m(xmax), m(ymax), 1);
  redraw_pictures_plain();
  if (pen) outline();
}

Sketch::Sketch(float label_size, double arrow)
    : on_(grf::view().graphics_on != 0), label_size_(label_size), arrow_(arrow) {}

void Sketch::outline() {
  if (!on_) return;
  grf::g_lwidth(kOutlineWidth);
  grf::g_color(kBlack);
}

void Sketch::thin() {
  if (!on_) return;
  grf::g_lwidth(0);
  grf::g_color(kBlack);
}



void Sketch::dims() {
  if (on_) grf::g_color(kBlue);
}

void Sketch::line(Pt a, Pt b, int colour) const {
  if (!on_) return;
  draw_line_dxf(m(a.x), m(a.y), m(b.x), m(b.y), colour);
}

void Sketch::plain(Pt a, Pt b, int colour) const {
  if (!on_) return;
  // The plain line sets its colour only when it differs from the one it set last: forget
  // that, so that each piece is a drawing call of its own.
  grf::view().last_line_colour = kNoColour;
  draw_line_col(m(a.x), m(a.y), m(b.x), m(b.y), colour);
}

void Sketch::line2(Pt a, Pt b, int colour) const {
  line(a, b, colour);
  line(mirror(a), mirror(b), colour);
}

void Sketch::arc(double r1, double deg1, double r2, double deg2, int colour, int points) const {
  // The arc routine sets its colour only when it differs from the one it set last, while a
  // label or an arrow may have set another since.
  grf::view().last_line_colour = kNoColour;
  draw_arc_polar(m(r1), rad(deg1), m(r2), rad(deg2), points, 0.0f, colour);
}

void Sketch::arc_about(Pt centre, double radius, Pt from, Pt to, int colour, int points) const {
  grf::view().last_line_colour = kNoColour;
  draw_arc_nodes(m(radius_of(from)), rad(angle_of(from)), m(radius_of(to)), rad(angle_of(to)),
                 m(centre.x), m(centre.y), m(radius), points, 0.0f, colour);
}

void Sketch::circle_about(Pt centre, double radius, Pt at, int colour) const {
  const Pt d = at - centre;
  const double a = std::atan2(d.y, d.x) - kCircleGap;
  const Pt end = centre + Pt{radius * std::cos(a), radius * std::sin(a)};
  arc_about(centre, radius, at, end, colour);
}

void Sketch::dim(Pt a, Pt b, double size) const {
  if (!on_) return;
  draw_dim_arrow(m(a.x), m(a.y), m(b.x), m(b.y), m(size > 0.0 ? size : arrow_), kBlue);
}

void Sketch::arrow(Pt tip, double deg, double size) const {
  if (!on_) return;
  draw_arrow_rot(m(tip.x), m(tip.y), rad(deg), m(size > 0.0 ? size : arrow_), kBlue);
}

void Sketch::arrow_len(Pt from, double length, double deg, double size) const {
  if (!on_) return;
  draw_arrow_from(m(from.x), m(from.y), m(length), rad(deg), m(size > 0.0 ? size : arrow_), kBlue);
}

void Sketch::cross(Pt p) const {
  if (on_) draw_symbol(m(p.x), m(p.y), kBlack, 3);
}

void Sketch::ring(Pt p) const {
  if (on_) draw_symbol(m(p.x), m(p.y), kRed, 4);
}

void Sketch::label(Pt p, std::string_view text) const { note(p, text, kRed, label_size_); }

void Sketch::note(Pt p, std::string_view text, int colour, float size) const {
  draw_text(m(p.x), m(p.y), text, size, colour, 2, 1);
}

void Sketch::title(Pt p, std::string_view text) const { note(p, text, kBlue, kTitleSize); }

void Sketch::finish() const {
  if (on_) grf::g_lwidth(0);
}

}  // namespace quelm::model::previews
