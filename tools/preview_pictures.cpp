// Draws the preview pictures of the graphics window and writes them as PNG files (RGBA, 16 bits a
// channel) into the folder given as the only argument. Each is a dimensioned sketch of one template
// section in the colours of the preview sketches: black outline, blue dimensions, red parameter
// names, a blue title. The program is run by hand when a picture is to change; the build compiles
// the files, not this program.
//
// Sketch coordinates are pixels with y upward from an origin of the sketch's choice (the machine
// axis, often below the picture), angles in degrees counter-clockwise from the x axis.
#include <lodepng.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "platform/bitmap_font.h"
#include "platform/raster.h"
#include "platform/rgba_canvas.h"

namespace {

using quelm::platform::Canvas;
using quelm::platform::Pen;
using quelm::platform::PixelPoint;
using quelm::platform::Rgba;

constexpr Rgba kPaper{255, 255, 255};
constexpr Rgba kOutline{0, 0, 0};
constexpr Rgba kDimension{0, 110, 230};
constexpr Rgba kLabel{225, 0, 0};
constexpr Rgba kMagnet{200, 225, 200};
constexpr Rgba kWinding{240, 215, 170};
constexpr int kLabelHeight = 20;
constexpr int kNoteHeight = 14;
constexpr int kTitleHeight = 24;
constexpr int kHeadLength = 12;  // arrow heads, pixels
constexpr int kHeadHalfWidth = 4;

struct P {
  double x = 0, y = 0;
};

P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(double s, P a) { return {s * a.x, s * a.y}; }

double radians(double degrees) { return degrees * quelm::kDegToRad; }
double degrees(double radians) { return radians * quelm::kRadToDeg; }
// The point at radius r and angle a (degrees) about the centre c.
P polar(double r, double a, P c = {}) {
  return {c.x + r * std::cos(radians(a)), c.y + r * std::sin(radians(a))};
}
P unit(P d) {
  const double n = std::hypot(d.x, d.y);
  return n > 0 ? P{d.x / n, d.y / n} : P{};
}

class Sketch {
 public:
  // A picture of w by h pixels whose sketch origin lies at pixel (ox, oy).
  Sketch(int w, int h, double ox, double oy) : canvas_(w, h, kPaper), ox_(ox), oy_(oy) {}

  // The sketch point at pixel (x, y).
  P at_pixel(double x, double y) const { return {x - ox_, oy_ - y}; }

  PixelPoint px(P p) const {
    return {static_cast<int>(std::lround(ox_ + p.x)), static_cast<int>(std::lround(oy_ - p.y))};
  }

  // The outline (thick, black) and thin lines of the part.
  void edge(P a, P b) { line(a, b, {kOutline, 2}); }
  void thin(P a, P b) { line(a, b, {kOutline, 0}); }
  void edge_arc(P c, double r, double a0, double a1) { arc(c, r, a0, a1, {kOutline, 2}); }
  void thin_arc(P c, double r, double a0, double a1) { arc(c, r, a0, a1, {kOutline, 0}); }
  void edges(const std::vector<P>& points, bool closed) {
    for (std::size_t k = 0; k + 1 < points.size(); ++k) edge(points[k], points[k + 1]);
    if (closed && points.size() > 2) edge(points.back(), points.front());
  }
  // A filled region (magnet, winding) with its outline.
  void area(const std::vector<P>& points, Rgba fill) {
    std::vector<PixelPoint> pixels;
    for (P p : points) pixels.push_back(px(p));
    quelm::platform::fill_polygon(canvas_, pixels, fill);
    edges(points, true);
  }
  // A dashed line or arc, dashes and gaps of `dash` pixels.
  void dashed(P a, P b, double dash, Rgba colour) {
    const double n = std::hypot(b.x - a.x, b.y - a.y);
    const P d = unit(b - a);
    for (double s = 0; s < n; s += 2 * dash)
      line(a + s * d, a + std::min(s + dash, n) * d, {colour, 0});
  }
  void dashed_arc(P c, double r, double a0, double a1, double dash, Rgba colour, int width) {
    const double step = degrees(dash / r);
    for (double a = a0; a < a1; a += 2 * step)
      arc(c, r, a, std::min(a + step, a1), {colour, width});
  }

  // An extension line of a dimension.
  void extension(P a, P b) { line(a, b, {kDimension, 0}); }
  // A double arrow from a to b with the label beside its middle, moved by `shift` pixels.
  void dimension(P a, P b, const std::string& label, P shift) {
    line(a, b, {kDimension, 0});
    head(b, b - a);
    head(a, a - b);
    text_at(0.5 * (a + b) + shift, label);
  }
  // A single arrow from `from` whose tip touches `tip`, labelled near the tip.
  void arrow(P from, P tip, const std::string& label, P shift) {
    line(from, tip, {kDimension, 0});
    head(tip, tip - from);
    text_at(tip + shift, label);
  }
  // A radius about c: the arrow along the angle a from radius r0 to radius r.
  void radius(P c, double r0, double r, double a, const std::string& label, P shift) {
    arrow(polar(r0, a, c), polar(r, a, c), label, shift);
  }
  // An angle about c at radius r from a0 to a1, arrows at both ends.
  void angle(P c, double r, double a0, double a1, const std::string& label, P shift) {
    arc(c, r, a0, a1, {kDimension, 0});
    head(polar(r, a1, c), polar(r, a1 + 90, {}));
    head(polar(r, a0, c), polar(r, a0 - 90, {}));
    text_at(polar(r, 0.5 * (a0 + a1), c) + shift, label);
  }
  // A point that a parameter names: a small red circle and its label.
  void point(P p, const std::string& label, P shift) {
    const Rgba red = kLabel;
    quelm::platform::draw_circle(canvas_, px(p), 4, {kLabel, 0}, &red);
    text_at(p + shift, label);
  }
  // The centre of an arc: a diagonal cross.
  void centre(P p) {
    thin(p + P{-5, -5}, p + P{5, 5});
    thin(p + P{-5, 5}, p + P{5, -5});
  }

  // A red label centred on p.
  void text_at(P p, const std::string& text) { centred(px(p), text, kLabelHeight, kLabel); }
  // A black note whose first line starts at pixel (x, y) (y downward); lines split at '\n'.
  void note(int x, int y, const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      quelm::platform::draw_text(canvas_, x, y, kNoteHeight, text.substr(start, end - start),
                                 kOutline);
      y += kNoteHeight + 4;
      start = end + 1;
    }
  }
  void title(const std::string& text) {
    centred({canvas_.width() / 2, kTitleHeight}, text, kTitleHeight, kDimension);
  }
  void centred_text(PixelPoint middle, const std::string& text, int height, Rgba colour) {
    centred(middle, text, height, colour);
  }

  // Writes the picture as a PNG file, RGBA of 16 bits a channel.
  bool save(const std::string& path) const {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(canvas_.width()) * canvas_.height() * 8);
    for (int y = 0; y < canvas_.height(); ++y)
      for (int x = 0; x < canvas_.width(); ++x) {
        const Rgba c = canvas_.pixel(x, y);
        for (unsigned char v : {c.r, c.g, c.b, c.a}) {
          raw.push_back(v);  // 16 bits big-endian: the byte repeated spans 0 .. 65535
          raw.push_back(v);
        }
      }
    lodepng::State state;
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 16;
    state.info_png.color.colortype = LCT_RGBA;
    state.info_png.color.bitdepth = 16;
    state.encoder.auto_convert = 0;
    std::vector<unsigned char> png;
    const unsigned error = lodepng::encode(png, raw, static_cast<unsigned>(canvas_.width()),
                                           static_cast<unsigned>(canvas_.height()), state);
    if (error) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), lodepng_error_text(error));
      return false;
    }
    return lodepng::save_file(png, path) == 0;
  }

 private:
  void line(P a, P b, const Pen& pen) { quelm::platform::draw_line(canvas_, px(a), px(b), pen); }
  void arc(P c, double r, double a0, double a1, const Pen& pen) {
    const int n = std::max(4, static_cast<int>(std::abs(radians(a1 - a0)) * r / 6));
    for (int k = 0; k < n; ++k)
      line(polar(r, a0 + (a1 - a0) * k / n, c), polar(r, a0 + (a1 - a0) * (k + 1) / n, c), pen);
  }
  // A filled arrow head with its tip at `tip`, pointing along `direction`.
  void head(P tip, P direction) {
    const P d = unit(direction);
    const P n{-d.y, d.x};
    const P base = tip - static_cast<double>(kHeadLength) * d;
    const std::vector<PixelPoint> points = {px(tip), px(base + kHeadHalfWidth * n),
                                            px(base - kHeadHalfWidth * n)};
    quelm::platform::fill_polygon(canvas_, points, kDimension);
    quelm::platform::draw_outline(canvas_, points, {kDimension, 0});
  }
  void centred(PixelPoint middle, const std::string& text, int height, Rgba colour) {
    const int w = quelm::platform::text_width(text, height);
    quelm::platform::draw_text(canvas_, middle.x - w / 2, middle.y - height / 2, height, text,
                               colour);
  }

  Canvas canvas_;
  double ox_, oy_;
};

// A rectangle of length l (along the angle a) and thickness t about its centre c.
std::vector<P> rectangle(P c, double l, double t, double a) {
  const P u = polar(l / 2, a), v = polar(t / 2, a + 90);
  return {c - u - v, c + u - v, c + u + v, c - u + v};
}

// A pole sector about the origin from radius ri to ra, centred on the y axis, half angle h.
void pole_sector(Sketch& s, double ri, double ra, double h) {
  s.edge_arc({}, ra, 90 - h, 90 + h);
  s.edge_arc({}, ri, 90 - h, 90 + h);
  s.edge(polar(ri, 90 - h), polar(ra, 90 - h));
  s.edge(polar(ri, 90 + h), polar(ra, 90 + h));
}

// The small second view of a rotor pole: the rotor surface of radius RA about o and the air-gap
// contour of radius RAI above it.
void air_gap_view(Sketch& s, P o) {
  s.edge_arc(o, 100, 50, 130);
  s.thin_arc(o + P{0, -60}, 175, 74, 106);
  s.radius(o + P{0, -60}, 110, 175, 84, "RAI", {28, 10});
  s.radius(o, 40, 100, 120, "RA", {-22, 4});
}

void magnet_bg(Sketch& s) {
  const double ri = 560, rr = 820, ra = 890, h = 15;
  s.title("Magnet BG");
  pole_sector(s, ri, rr, h);
  // The bread-loaf magnet: a flat base on the rotor, its top an arc of radius RA.
  const double half = 150;
  const double base = std::sqrt(rr * rr - half * half);
  std::vector<P> magnet = {{-half, base}};
  for (int k = 0; k <= 20; ++k) {
    const double a0 = 90 + degrees(std::asin(half / ra));
    magnet.push_back(polar(ra, a0 - (a0 - 90) * 2 * k / 20));
  }
  magnet.push_back({half, base});
  s.area(magnet, kMagnet);
  s.dimension({0, base}, {0, ra}, "HM", {-24, 0});
  s.extension({half, base}, {half, base - 60});
  s.extension({0, base - 10}, {0, base - 60});
  s.dimension({0, base - 50}, {half, base - 50}, "BM/2", {0, 16});
  s.dimension(polar(ri, 90 + h - 3), polar(rr, 90 + h - 3), "HJ", {-24, 0});
  s.radius({}, ra - 150, ra, 90 - 6, "RA", {24, 12});
  s.radius({}, ri - 120, ri, 90 - 5, "RI", {22, -10});
  s.thin_arc({}, ra + 20, 90 - h, 90 + h);
}

void magnet_emb(Sketch& s) {
  const double ri = 460, ra = 760, h = 14;
  s.title("Magnets EMB");
  pole_sector(s, ri, ra, h);
  const P c = polar(650, 90 + 4);
  const double bm = 140, hm = 26, tilt = 20;
  s.area(rectangle(c, bm, hm, tilt), kMagnet);
  const P top = c + polar(bm / 2, tilt) + polar(hm / 2, tilt + 90);
  const P low = c - polar(bm / 2, tilt) - polar(hm / 2, tilt + 90);
  s.extension(top, {top.x + 120, top.y});
  s.extension(low, {low.x - 40, low.y});
  s.extension(c, {c.x + 170, c.y});
  s.dimension({top.x + 100, top.y}, {top.x + 100, ra - 3}, "H1", {26, 0});
  s.dimension({c.x + 150, c.y}, {c.x + 150, top.y}, "H2", {26, 0});
  s.dimension({c.x + 200, c.y}, {c.x + 200, ra - 12}, "H1+H2", {44, 0});
  s.dimension({low.x - 20, low.y}, {low.x - 20, c.y}, "H3", {-26, 0});
  s.dimension({low.x - 60, ri * std::cos(radians(h))}, {low.x - 60, low.y}, "H4", {-26, 0});
  s.dimension(c - polar(bm / 2, tilt) + polar(30, tilt + 90),
              c + polar(bm / 2, tilt) + polar(30, tilt + 90), "BM", {-10, 22});
  s.dimension(c + polar(bm / 2 + 14, tilt) - polar(hm / 2, tilt + 90),
              c + polar(bm / 2 + 14, tilt) + polar(hm / 2, tilt + 90), "HM", {26, -4});
  s.radius({}, ra - 200, ra, 90 - h + 3, "RA", {24, 6});
  s.radius({}, ri - 100, ri, 90 + h - 3, "RI", {-20, -10});
  air_gap_view(s, s.at_pixel(510, 420));
  s.note(440, 440, "RAI > RA:\nair gap about\n1/cos x");
}

void magnet_surface(Sketch& s) {
  const double dir = 600, d4r = 700, drr = 850, drs = 880, h = 14;
  s.title("Magnet");
  pole_sector(s, dir, d4r, h);
  // The surface magnet under a thin sleeve, the air-gap band above it.
  const double a = 11;
  std::vector<P> magnet;
  for (int k = 0; k <= 16; ++k) magnet.push_back(polar(d4r, 90 - a + 2 * a * k / 16));
  for (int k = 16; k >= 0; --k) magnet.push_back(polar(drr, 90 - a + 2 * a * k / 16));
  s.area(magnet, kMagnet);
  s.thin_arc({}, drr + 10, 90 - h, 90 + h);
  s.thin_arc({}, drs, 90 - h, 90 + h);
  s.thin_arc({}, drr + 30, 90 - h, 90 + h);
  s.dimension(polar(d4r, 90 + a + 1), polar(drr, 90 + a + 1), "hmr", {-30, 0});
  s.dimension(polar(drr + 14, 90 - a), polar(drr + 14, 90 + a), "bmr", {0, 18});
  s.radius({}, drs - 160, drs, 90 - h + 1.5, "Drs", {30, 4});
  s.radius({}, drr - 120, drr, 90 - 6, "Drr", {26, -18});
  s.radius({}, d4r - 80, d4r, 90 + 6, "D4r", {-28, -14});
  s.radius({}, dir - 60, dir, 90 - 4, "Dir", {26, -10});
  s.arrow({150, drr + 80}, polar(drr + 30, 80), "2/3 air gap", {70, 20});
}

void magnet_reluctance(Sketch& s) {
  const double ri = 220, ra = 520, h = 22.5;
  s.title("Magnet + Reluctance");
  pole_sector(s, ri, ra, h);
  // Two flux barriers, each with a magnet in its middle.
  for (double r : {330.0, 430.0}) {
    const double w = 2 * r * std::sin(radians(h - 6));
    s.area(rectangle({0, r}, w * 0.45, 24, 0), kMagnet);
    s.edges({{-w / 2, r + 12}, {-w * 0.225, r + 12}}, false);
    s.edges({{w * 0.225, r + 12}, {w / 2, r + 12}}, false);
    s.edges({{-w / 2, r - 12}, {-w * 0.225, r - 12}}, false);
    s.edges({{w * 0.225, r - 12}, {w / 2, r - 12}}, false);
    s.edge({-w / 2, r - 12}, polar(std::hypot(w / 2, r + 50), 90 + h - 3));
    s.edge({-w / 2, r + 12}, polar(std::hypot(w / 2, r + 60), 90 + h - 5));
    s.edge({w / 2, r - 12}, polar(std::hypot(w / 2, r + 50), 90 - h + 3));
    s.edge({w / 2, r + 12}, polar(std::hypot(w / 2, r + 60), 90 - h + 5));
  }
  const double w = 2 * 430 * std::sin(radians(h - 6)) * 0.45;
  s.dimension({-w / 2, 470}, {w / 2, 470}, "BM", {70, 0});
  s.dimension({w / 2 + 20, 418}, {w / 2 + 20, 442}, "HM", {26, 0});
  s.dimension({-20, 442}, {-20, ra}, "HB1", {-30, 0});
  s.dimension({0, 342}, {0, 418}, "HB2", {-30, 0});
  s.radius({}, ra - 150, ra, 90 - h + 3, "RA", {26, 6});
  s.radius({}, ri - 100, ri, 90 + 5, "RI", {-22, -8});
  s.angle({}, 150, 90 - h, 90 + h, "2 pi / 2P", {0, -24});
}

void rotor_fc2(Sketch& s) {
  const double ri = 400, ra = 800, h = 16;
  s.title("Rotor FC2");
  pole_sector(s, ri, ra, h);
  // A radial magnet on the pole axis with a flux barrier on each side of its top.
  const double bm = 30, hm = 230, top = ra - 90;
  s.area(rectangle({0, top - hm / 2}, hm, bm, 90), kMagnet);
  for (double side : {-1.0, 1.0}) {
    s.edges({{side * bm / 2, top},
             {side * 55, top + 40},
             {side * 55, ra - 40},
             {side * bm / 2, top + 20}},
            false);
    s.edges({{side * bm / 2, top - hm}, {side * 50, top - hm - 40}, {side * bm / 2, top - hm - 40}},
            false);
  }
  s.dimension({-bm / 2, top - hm / 2}, {bm / 2, top - hm / 2}, "BM", {-36, 0});
  s.dimension({90, top - hm}, {90, top}, "HM", {24, 0});
  s.extension({bm / 2, top}, {110, top});
  s.extension({bm / 2, top - hm}, {110, top - hm});
  s.dimension({-55, ra + 20}, {55, ra + 20}, "BS", {0, 16});
  s.extension({-55, ra - 40}, {-55, ra + 30});
  s.extension({55, ra - 40}, {55, ra + 30});
  s.dimension({-55, top + 10}, {-bm / 2, top + 10}, "BFO", {-64, 0});
  s.dimension({-120, top}, {-120, ra}, "H1", {-22, 0});
  s.dimension({120, top + 40}, {120, ra - 40}, "HP", {22, 0});
  s.extension({55, top + 40}, {140, top + 40});
  s.dimension({-bm / 2, top - hm - 60}, {50, top - hm - 60}, "BFE", {10, -18});
  s.dimension({-100, top - hm - 40}, {-100, top - hm}, "H2", {-22, 0});
  s.dimension(polar(ri, 90 + h - 4), polar(top - hm - 80, 90 + h - 4), "HJ", {-22, 0});
  s.radius({}, ra - 150, ra, 90 - h + 3, "RA", {26, 6});
  s.radius({}, ri - 90, ri, 90 - 7, "RI", {24, -10});
}

void rotor_fc(Sketch& s) {
  const double ri = 360, ra = 760, h = 15;
  s.title("Rotor FC");
  // Half a pole, right of the pole axis: the magnet half on the axis, the barrier above it.
  s.edge_arc({}, ra, 90 - h, 90);
  s.edge_arc({}, ri, 90 - h, 90);
  s.edge(polar(ri, 90 - h), polar(ra, 90 - h));
  s.thin({0, ri - 30}, {0, ra + 40});
  const double bm2 = 18, hm = 170, top = ra - 100;
  s.area({{0, top}, {bm2, top}, {bm2, top - hm}, {0, top - hm}}, kMagnet);
  s.edges({{bm2, top}, {70, top + 30}, {70, ra - 35}, {0, ra - 35}}, false);
  s.edges({{bm2, top - hm}, {60, top - hm - 45}, {0, top - hm - 45}}, false);
  s.dimension({0, top - hm / 2}, {bm2, top - hm / 2}, "BM/2", {44, 0});
  s.dimension({100, top - hm}, {100, top}, "HM", {24, 0});
  s.extension({bm2, top}, {120, top});
  s.extension({bm2, top - hm}, {120, top - hm});
  s.dimension({0, ra + 20}, {70, ra + 20}, "B/2", {0, 16});
  s.extension({70, ra - 35}, {70, ra + 30});
  s.dimension({150, top}, {150, ra}, "H1", {22, 0});
  s.dimension({100, top + 30}, {100, ra - 35}, "H2", {22, 8});
  s.dimension({160, top - hm - 45}, {160, top - hm}, "H3", {22, 0});
  s.extension({60, top - hm - 45}, {180, top - hm - 45});
  s.dimension({-40, top + 30}, {-40, ra - 35}, "HP", {-22, 0});
  s.dimension({0, top - hm - 70}, {60, top - hm - 70}, "BFE", {34, -16});
  s.dimension({0, top + 5}, {bm2, top + 5}, "BFEO", {-72, 0});
  s.dimension(polar(ri, 90 - h + 3), polar(top - hm - 100, 90 - h + 3), "HJ", {24, 0});
  s.radius({}, ra - 140, ra, 90 - h + 1.5, "RA", {26, 8});
  s.radius({}, ri - 90, ri, 90 - 5, "RI", {24, -10});
  air_gap_view(s, s.at_pixel(480, 300));
  s.note(390, 330, "RAI > RA: air gap\nabout 1/cos(x)\n\nRAI < RA: air gap\nan arc of radius RAI");
}

void magnet_single(Sketch& s) {
  const double ri = 330, ra = 840, ru = 600, h = 20;
  s.title("Magnet ebm1");
  pole_sector(s, ri, ra, h);
  // Two half slots at the sector's sides, the magnet layer under the pole shoe.
  for (double side : {-1.0, 1.0}) {
    const double a = 90 - side * (h - 0.5);
    std::vector<P> slot = {polar(ra, a), polar(ra, a + side * 5), polar(ru, a + side * 7),
                           polar(ru, a)};
    s.area(slot, kWinding);
  }
  s.area({polar(ru - 20, 85), polar(ru - 20, 95), polar(ru + 20, 95), polar(ru + 20, 85)}, kMagnet);
  const P p1 = polar(ra - 20, 96), p2 = polar(ra - 5, 90), p3 = polar(ra - 20, 84),
          p4 = polar(ru + 60, 84);
  s.point(p1, "P1", {-18, 18});
  s.point(p2, "P2", {0, 20});
  s.point(p3, "P3", {18, 18});
  s.point(p4, "P4", {22, 0});
  const P c1{0, ra - 120};
  s.centre(c1);
  s.thin_arc(c1, std::hypot(p2.x - c1.x, p2.y - c1.y), 70, 110);
  s.text_at(c1 + P{20, 14}, "C1");
  s.dimension({-60, ru - 20}, {-60, ru + 20}, "HM", {-24, 0});
  s.dimension(polar(ru + 30, 95), polar(ru + 30, 85), "BM", {0, 16});
  s.dimension({-120, ru + 20}, {-120, ra}, "H", {-18, 0});
  s.dimension({120, ru + 60}, {120, ra - 20}, "H2", {22, 0});
  s.dimension({80, ru + 20}, {80, ru + 60}, "H3", {22, 0});
  s.dimension(polar(ri, 90 + h - 3), polar(ru - 20, 90 + h - 3), "HJ", {-22, 0});
  s.dimension(polar(ra + 15, 90 + h - 0.5), polar(ra + 15, 90 + h - 5.5), "SW / 2", {-20, 18});
  s.dimension(polar(ru - 40, 90 - h + 1), polar(ru - 40, 90 - h + 7), "TW", {10, -16});
  s.radius({}, ra - 120, ra, 90 - h + 8, "RA", {24, 6});
  s.radius({}, ri - 80, ri, 90 + 6, "RI", {-20, -10});
  s.radius({}, ru - 100, ru, 90 - 10, "RU", {24, -6});
  s.radius({}, ru - 180, ru - 20, 90 - 3, "RM", {-20, -18});
  s.note(10, 470,
         "C1 passes through P1, P2, P3;\na second circle passes\nthrough P3 tangential to C1");
  s.note(360, 470, "R1 .. R4, DR1 .. DR3: corners\nHR, BK, BETA2: shoe");
}

void stator_magnets(Sketch& s) {
  s.title("Stator 6 Magn");
  // Half a stator below the axis line: the housing arc, a pole of circles, the magnets.
  const P o{0, 0};
  const double rh = 250, r1 = 212, r2 = 175, rp = 100;
  s.edge_arc(o, rh, 0, 180);
  s.edge_arc(o, r1, 20, 160);
  s.edge({-rh, 0}, {rh, 0});
  s.edge_arc(o, rp, 45, 135);
  s.edge(polar(rp, 45), polar(r2, 30));
  s.edge(polar(rp, 135), polar(r2, 150));
  s.edge_arc(o, r2, 20, 30);
  s.edge_arc(o, r2, 150, 160);
  s.area({polar(r1, 20), polar(r2, 20), polar(r2, 10), polar(r1, 10)}, kMagnet);
  s.area({polar(r1, 160), polar(r2, 160), polar(r2, 170), polar(r1, 170)}, kMagnet);
  s.centre(o);
  s.radius(o, 0, rh, 5, "Rh", {20, 10});
  s.radius(o, 0, r1, 60, "R1", {14, 16});
  s.radius(o, 0, r2, 120, "R2", {-14, 16});
  s.radius(o, 0, rp, 90, "Rp", {0, 16});
  s.radius(o, 0, r2 + 15, 175, "R3", {-18, 14});
  s.radius(o, 0, r1 - 20, 25, "R4", {20, -6});
  s.angle(o, 60, 10, 20, "A2", {24, 0});
  s.angle(o, 80, 45, 90, "A3", {12, 14});
  s.angle(o, 60, 135, 160, "A4", {-20, 10});
  s.dimension(polar(rh, 100), polar(r1, 100), "H1", {-22, 0});
  s.dimension(polar(r1, 80), polar(r2, 80), "H2", {22, 0});
  s.dimension(polar(r2 + 5, 10), polar(r2 + 5, 20), "B1", {22, 0});
  s.dimension(polar(r2 + 5, 160), polar(r2 + 5, 170), "B2", {-22, 0});
  s.point(polar(r2, 30), "E1", {22, 4});
  s.dimension({-rh, -14}, {rh, -14}, "D", {0, -16});
  s.note(4, 40, "R2 > Rh: the\ncontour is a\nline, otherwise\nan arc");
}

void rotor_slot(Sketch& s) {
  s.title("Stator / Rotor 7");
  // One unsymmetric slot between two teeth, its opening at the bore, above the air-gap band.
  const double bore = 0;
  s.edge({-260, bore}, {-30, bore});
  s.edge({40, bore}, {260, bore});
  const std::vector<P> slot = {{-30, bore}, {-30, -30},  {-70, -60}, {-80, -330}, {-20, -380},
                               {60, -380},  {110, -320}, {90, -60},  {40, -30},   {40, bore}};
  s.edges(slot, false);
  s.thin({-30, bore}, {40, bore});
  s.thin({-260, 40}, {260, 40});
  s.dimension({-220, bore}, {-220, 40}, "2/3 air gap", {90, 0});
  s.dimension({-30, 20}, {40, 20}, "SW", {0, 14});
  s.dimension({-70, -100}, {90, -100}, "B3", {0, 14});
  s.dimension({-150, bore}, {-150, -30}, "H1", {-22, 0});
  s.dimension({-150, -30}, {-150, -60}, "H2", {-22, -4});
  s.dimension({-150, -60}, {-150, -330}, "H3", {-22, 0});
  s.dimension({-150, -330}, {-150, -380}, "H4", {-22, 0});
  s.dimension({200, bore}, {200, -380}, "H", {18, 0});
  s.dimension({-80, -250}, {10, -250}, "B1/2", {0, 14});
  s.dimension({10, -250}, {105, -250}, "B2/2", {0, -16});
  s.centre({-25, -335});
  s.radius({-25, -335}, 0, 55, 225, "R1", {-18, -10});
  s.centre({60, -330});
  s.radius({60, -330}, 0, 50, 315, "R2", {18, -10});
  s.point({-80, -330}, "Dr", {-24, 6});
  s.dimension({-260, -395}, {260, -395}, "D", {-150, 14});
  s.angle({0, -1500}, 1070, 80, 100, "2 pi / teeth", {0, -24});
}

// A tooth of half width b2 on the y axis from the circle rb (drawn over the half angle h beside the
// tooth) to its face at radius rt; returns the half angle of the face.
double tooth(Sketch& s, double rb, double rt, double b2, double h) {
  const double at = degrees(std::asin(b2 / rt));
  const double ab = degrees(std::asin(b2 / rb));
  s.edge_arc({}, rb, 90 + ab, 90 + h);
  s.edge_arc({}, rb, 90 - h, 90 - ab);
  s.edge_arc({}, rt, 90 - at, 90 + at);
  s.edge(polar(rb, 90 + ab), polar(rt, 90 + at));
  s.edge(polar(rb, 90 - ab), polar(rt, 90 - at));
  return at;
}

void rotor_sr(Sketch& s) {
  const double rsh = 120, r1 = 240, ro = 330, h = 30;
  s.title("Rotor SR");
  // A switched-reluctance rotor pole: a tooth of half width BeR/2 on the rotor core.
  const double b2 = 55;
  const double at = tooth(s, r1, ro, b2, h);
  s.edge_arc({}, rsh, 90 - h, 90 + h);
  s.edge(polar(rsh, 90 - h), polar(r1, 90 - h));
  s.edge(polar(rsh, 90 + h), polar(r1, 90 + h));
  s.thin({0, rsh - 20}, {0, ro + 40});
  s.dimension({0, ro + 20}, {b2, ro + 20}, "BeR/2", {0, 16});
  s.radius({}, rsh, ro, 90 - 2 * at, "Ro", {24, 0});
  s.radius({}, rsh, r1, 90 + h - 6, "R1", {-20, 4});
  s.radius({}, 40, rsh, 90 + 10, "Rsh", {-26, -10});
  s.angle({}, ro + 40, 90 - at, 90 + at, "TpR", {-40, 12});
  s.point({b2, std::sqrt(r1 * r1 - b2 * b2)}, "Fr", {24, 6});
}

void stator_flux_switching(Sketch& s) {
  const double ri = 300, ra = 760, h = 22;
  s.title("Stator flux switching");
  pole_sector(s, ri, ra, h);
  // The magnet on the segment axis, a winding each side of it in the slots between the teeth.
  const double bm2 = 18, tw = 60, bw = 70;
  s.area({{-bm2, ri}, {bm2, ri}, {bm2, ra - 20}, {-bm2, ra - 20}}, kMagnet);
  for (double side : {-1.0, 1.0}) {
    const double x0 = side * (bm2 + tw), x1 = side * (bm2 + tw + bw);
    s.area({{x0, ri + 8}, {x1, ri + 8}, {x1, 560}, {x0, 560}}, kWinding);
  }
  s.thin_arc({}, ri - 20, 90 - h, 90 + h);
  s.text_at({0, 360}, "Magnet");
  s.text_at({-bm2 - tw - bw / 2 - 40, 620}, "Winding");
  s.dimension({0, 600}, {bm2, 600}, "BM/2", {48, 0});
  s.dimension({bm2, 500}, {bm2 + tw, 500}, "TW", {0, 16});
  s.dimension({bm2 + tw, 580}, {bm2 + tw + bw, 580}, "BW", {0, 16});
  s.dimension({190, ri + 8}, {190, 560}, "HW", {24, 0});
  s.extension({bm2 + tw + bw, 560}, {210, 560});
  s.radius({}, ra - 120, ra, 90 + h - 4, "RA", {-26, 8});
  s.radius({}, ri - 120, ri, 90 - h + 4, "RI", {24, -10});
  s.arrow({-200, ri - 100}, polar(ri - 20, 90 + h - 6), "2/3 air gap", {-10, -30});
}

void stator_sr(Sketch& s) {
  const double ri = 400, r2 = 560, r3 = 640, h = 22.5;
  s.title("Stator SR");
  // A switched-reluctance stator pole: a tooth of half width BeR/2 inside the yoke.
  const double b2 = 70;
  s.edge_arc({}, r3, 90 - h, 90 + h);
  const double at = tooth(s, r2, ri, b2, h);
  s.edge(polar(r2, 90 - h), polar(r3, 90 - h));
  s.edge(polar(r2, 90 + h), polar(r3, 90 + h));
  s.thin({0, ri - 40}, {0, r3 + 20});
  s.dimension({0, ri + 30}, {b2, ri + 30}, "BeR/2", {58, 0});
  s.radius({}, ri - 100, ri, 90 - 2 * at, "Ri", {24, -4});
  s.radius({}, r2 - 120, r2, 90 + h - 8, "R2", {-20, -14});
  s.radius({}, r3 - 40, r3, 90 - h + 5, "R3", {22, 6});
  s.angle({}, ri - 30, 90 - at, 90 + at, "TpR", {-36, -10});
  s.text_at(polar(ri - 60, 90 + at + 6), "(FR)");
}

void stub(Sketch& s) {
  s.dashed_arc({}, 250, 0, 360, 14, kOutline, 2);
  s.centred_text({300, 300}, "Image not available", 24, kOutline);
}

struct Picture {
  const char* name;
  int width, height;
  double ox, oy;  // the pixel of the sketch origin
  std::function<void(Sketch&)> draw;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const Picture pictures[] = {
      {"img_magbg", 600, 443, 300, 960, magnet_bg},
      {"img_magemb", 600, 552, 230, 900, magnet_emb},
      {"img_magnet", 600, 347, 300, 940, magnet_surface},
      {"img_magreluctance", 574, 600, 287, 620, magnet_reluctance},
      {"img_magrotorfc2", 600, 508, 300, 880, rotor_fc2},
      {"img_magrotorfc", 600, 583, 150, 860, rotor_fc},
      {"img_magsingle", 600, 551, 300, 900, magnet_single},
      {"img_magstator6", 600, 334, 300, 285, stator_magnets},
      {"img_rotor7", 600, 541, 300, 80, rotor_slot},
      {"img_rotorsr", 600, 376, 300, 390, rotor_sr},
      {"img_statorfluxswi", 600, 530, 300, 800, stator_flux_switching},
      {"img_statorsr", 600, 313, 300, 700, stator_sr},
      {"img_stub", 600, 600, 300, 300, stub},
  };
  int failed = 0;
  for (const Picture& p : pictures) {
    Sketch s(p.width, p.height, p.ox, p.oy);
    p.draw(s);
    const std::string path = folder + "/" + p.name + ".png";
    if (!s.save(path)) {
      std::fprintf(stderr, "%s: not written\n", path.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
