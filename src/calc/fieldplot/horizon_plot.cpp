/*
 * Draws a gridded surface as a wire net with hidden lines removed, by the floating horizon method.
 * The grid points are projected to the screen and the grid lines handed over segment by segment
 * from front to back. Two tables hold the lowest and highest y drawn so far in each screen column;
 * what lies between them is hidden, what lies outside is drawn in the under or the upper colour
 * and may widen them. The two drawers of a plot share these tables, one widening them and the
 * other mainly testing against them, so the order of the segments decides what is seen.
 */
#include "calc/fieldplot/horizon_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/plot3d_horizon.h"
#include "grf/view_state.h"
#include "model/draw/sketch_lines.h"

namespace quelm::calc {

namespace {

constexpr float kDegree = 0.01745328f;
constexpr float kPlotX0 = 130.5f;
constexpr float kHorizonTiny = 0.001f;
constexpr int kAxesColour = 7;

struct P {
  float x = 0.0f, y = 0.0f;
};

// The view of one drawing.
struct View {
  float cp = 1.0f, sp = 0.0f, ct = 1.0f, st = 0.0f, x0 = kPlotX0, y0 = 250.0f;
  // A parallel projection in which z changes the screen y alone. Points above each other therefore
  // share a column, as the horizon tables need.
  P proj(float x, float y, float z) const {
    return {x * sp + y * cp + x0, (y * sp - x * cp) * st + z * ct + y0};
  }
};

// Truncates towards zero, so -0.5 and 0.5 both fall into column 0; positions beyond 1000 on either
// side share the outermost entry.
int column(float x) { return std::clamp(static_cast<int>(std::trunc(x)), -1000, 1000); }

// Keeps references to the horizons and colours, so both must outlive the drawer.
class Drawer {
 public:
  Drawer(Horizons& hz, bool update, const Plot3dColours& colours)
      : hz_(hz), update_(update), colours_(colours) {}

  // Flat segments are followed column by column, alternating between skipping a hidden stretch and
  // drawing a visible one. Steep ones go to steep(), since a step of one column would jump too far
  // in y.
  void segment(P a, P b) {
    if (a.x > b.x) std::swap(a, b);
    if (std::fabs(b.x - a.x) < kHorizonTiny && std::fabs(b.y - a.y) < kHorizonTiny) return;
    // A vertical segment gives an infinite k, but the width test sends it to steep() before k is
    // used for a line.
    const float k = (b.y - a.y) / (b.x - a.x);
    if (std::fabs(b.x - a.x) <= 1.0f || std::fabs(k) > 7.0f) {
      steep(a, b);
      return;
    }
    const float c0 = a.y - k * a.x;
    auto line = [&](float x) { return k * x + c0; };
    float x = a.x, y = a.y;
    for (int guard = 0; guard < 4000; ++guard) {
      // Moves past the hidden stretch; reaching b.x while still between the horizons means the
      // rest of the segment is invisible.
      if (hidden(x, y, line(x + 1.0f))) {
        x += 1.0f;
        y = line(x);
        if (inside(x, y)) {
          if (x >= b.x) return;
          while (inside(x, y) && x < b.x) {
            x += 1.0f;
            y = line(x);
          }
        }
      }
      if (x >= b.x) return;
      const P s{x, y};
      // A point lying on the lower horizon counts as below when the line does not rise above that
      // horizon in the next column.
      const bool below = y < hz_.low(x) || (std::fabs(y - hz_.low(x)) < kHorizonTiny && hz_.low(x + 1.0f) >= line(x + 1.0f));
      float xe = x + 1.0f, ye = line(xe);
      if (below) {
        set_low(x, y);
        while (ye <= hz_.low(xe) && xe < b.x) {
          set_low(xe, ye);
          xe += 1.0f;
          ye = line(xe);
        }
        // An overshoot is cut back to the end point. A run stopped by the horizon steps back to
        // its last visible column, but not below one column of progress, or the outer loop would
        // stand still.
        if (xe > b.x) {
          xe = b.x;
          ye = b.y;
        } else if (ye > hz_.low(xe) && xe > x + 1.0f) {
          xe -= 1.0f;
          ye = line(xe);
        }
        set_low(xe, ye);
        // Columns met for the first time still hold the inverted start values. With low 1000 and
        // up -500, a line at y 200 sets low to 200 and this raises up to 200, so the column has a
        // proper band.
        if (update_)
          for (int cc = column(x); cc <= column(xe); ++cc) hz_.up(static_cast<float>(cc)) = std::max(hz_.up(static_cast<float>(cc)), hz_.low(static_cast<float>(cc)));
        model::draw_line_col(s.x, s.y, xe, ye, colours_.under);
      } else {
        set_up(x, y);
        while (ye >= hz_.up(xe) && xe < b.x) {
          set_up(xe, ye);
          xe += 1.0f;
          ye = line(xe);
        }
        if (xe > b.x) {
          xe = b.x;
          ye = b.y;
        } else if (ye < hz_.up(xe) && xe > x + 1.0f) {
          xe -= 1.0f;
          ye = line(xe);
        }
        set_up(xe, ye);
        // The mirror case: a run that goes on into an untouched column sets up to, say, 260, and
        // low comes down from 1000 to 260.
        if (update_)
          for (int cc = column(x); cc <= column(xe); ++cc) hz_.low(static_cast<float>(cc)) = std::min(hz_.low(static_cast<float>(cc)), hz_.up(static_cast<float>(cc)));
        model::draw_line_col(s.x, s.y, xe, ye, colours_.upper);
        if (update_) grf::g_flush();
      }
      x = xe;
      y = ye;
    }
  }

 private:
  // Without update the write is dropped, so the segment is tested against the horizons but hides
  // nothing drawn later.
  void set_low(float x, float v) {
    if (update_) hz_.low(x) = v;
  }
  void set_up(float x, float v) {
    if (update_) hz_.up(x) = v;
  }
  bool inside(float x, float y) { return hz_.low(x) < y && y < hz_.up(x); }
  // Besides points strictly between the horizons, a point on one of them is hidden if the line
  // turns into the band in the next column. A column whose horizons coincide hides nothing here.
  bool hidden(float x, float y, float next) {
    const float u = hz_.up(x), l = hz_.low(x), u1 = hz_.up(x + 1.0f), l1 = hz_.low(x + 1.0f);
    if (std::fabs(l - u) < 1.0e-4f) return false;
    if (l < y && y < u) return true;
    if (std::fabs(y - u) < 1.0e-4f && u1 > next) return true;
    return std::fabs(y - l) < 1.0e-4f && next > l1;
  }

  enum class Side { Below, Band, Above };
  // A point exactly on a horizon belongs to the band. In an untouched column low exceeds up, and
  // testing low first makes a point under 1000 count as below.
  Side side(P p) {
    if (hz_.low(p.x) > p.y) return Side::Below;
    if (p.y <= hz_.up(p.x)) return Side::Band;
    return Side::Above;
  }

  // The crossing of a -> b with the upper (or lower) horizon, by bisection over y.
  P cross(P a, P b, bool upper) {
    // Expects a and b on different sides of the chosen horizon. The line is written as x over y,
    // which stays finite for vertical segments but not for level ones, hence this return.
    if (std::fabs(b.y - a.y) <= kHorizonTiny) return a;
    const float f = (b.x - a.x) / (b.y - a.y), g = a.x - a.y * f;
    auto hor = [&](float x) { return upper ? hz_.up(x) : hz_.low(x); };
    float ya = a.y, yb = b.y, ym = a.y;
    const bool a_below = a.y - hor(a.x) < 0.0f;
    if (!a_below) {
      if (std::fabs(a.y - hor(a.x)) < kHorizonTiny) return a;
      if (std::fabs(b.y - hor(b.x)) < kHorizonTiny) return b;
    }
    while (std::fabs(ya - yb) > kHorizonTiny) {
      ym = 0.5f * (ya + yb);
      const float hm = hor(f * ym + g);
      // Keeps the half that still holds the crossing: for a horizon at 10 and y from 4 to 20, the
      // middle 12 replaces the upper end, then 8 the lower one, until 0.001 is left.
      const bool keep_a = a_below ? ym < hm : ym >= hm;
      (keep_a ? ya : yb) = ym;
    }
    return {f * ym + g, ym};
  }

  // A point of a -> b (a below, b above) inside the band.
  P band_point(P a, P b) {
    const float f = (b.x - a.x) / (b.y - a.y), g = a.x - a.y * f;
    float ya = a.y, yb = b.y, ym = a.y;
    // The point found splits the segment so that each part crosses just one horizon, as cross()
    // expects.
    while (std::fabs(ya - yb) > kHorizonTiny) {
      ym = 0.5f * (ya + yb);
      const P m{f * ym + g, ym};
      const Side sm = side(m);
      if (sm == Side::Band) break;
      (sm == Side::Below ? ya : yb) = ym;
    }
    return {f * ym + g, ym};
  }

  // The first point of a -> b (a in the band) outside the band.
  bool first_visible(P a, P b, P& out) {
    // Both ends in the band of one column leave nothing outside it, as the horizons are constant
    // there.
    if (column(a.x) == column(b.x)) return false;
    // Samples closely enough not to step over a narrow gap: 8 units in y and 1 in x give 10 steps,
    // 0.8 in y and 0.1 in x.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(b.y - a.y) + 2.0f * std::fabs(b.x - a.x))));
    for (int i = 1; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      const P p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      if (side(p) != Side::Band) {
        out = p;
        return true;
      }
    }
    return false;
  }

  void widen(P a, P b, bool force = false) {
    if (!update_ && !force) return;
    const int c1 = column(a.x), c2 = column(b.x);
    auto at = [&](int c, float y) {
      grf::horizon_update(static_cast<float>(c), y, hz_.lower, hz_.upper);
    };
    // A level piece enters just the column of a.
    if (std::fabs(b.y - a.y) < kHorizonTiny) {
      at(c1, a.y);
    } else if (c1 == c2) {
      at(c1, std::max(a.y, b.y));
      at(c1, std::min(a.y, b.y));
    } else {
      at(c1, a.y);
      at(c2, b.y);
      const P& left = a.x < b.x ? a : b;
      const float k = (b.y - a.y) / (b.x - a.x);
      // The columns between the ends are taken at their middles: for columns 10 and 13 these are x
      // 11.5 and 12.5, which fill 11 and 12.
      float x = static_cast<float>(column(left.x)) + 1.5f;
      for (int i = 0; i < std::abs(c1 - c2) - 1; ++i, x += 1.0f) at(column(x), a.y + k * (x - a.x));
    }
  }

  void line(P a, P b, int colour) { model::draw_line_col(a.x, a.y, b.x, b.y, colour); }

  void steep(P a, P b) {
    // Sorting by y leaves fewer cases, as the segment now runs upwards.
    if (a.y > b.y) std::swap(a, b);
    const Side s1 = side(a), s2 = side(b);
    const int up = colours_.upper, under = colours_.under;
    if (s1 == Side::Below && s2 == Side::Below) {
      line(a, b, under);
      widen(a, b);
    } else if (s1 == Side::Below && s2 == Side::Band) {
      const P c = cross(a, b, false);
      line(a, c, under);
      widen(a, c);
    } else if (s1 == Side::Below && s2 == Side::Above) {
      // With the band at 100 to 200 and a segment from y 50 to 250, the middle 150 lies in the
      // band. The crossings come out near 100 and 200, so 50 to 100 is drawn in the under colour
      // and 200 to 250 in the upper one.
      const P m = band_point(a, b);
      const P c1 = cross(a, m, false), c2 = cross(m, b, true);
      line(a, c1, under);
      line(b, c2, up);
      widen(a, c1);
      widen(b, c2);
    } else if (s1 == Side::Band && s2 == Side::Above) {
      const P c = cross(a, b, true);
      line(b, c, up);
      widen(b, c);
    } else if (s1 == Side::Band) {
      // Without the update only a segment with both ends in the band is probed at its middle;
      // one that ends below is searched for its first visible point, as with the update.
      if (update_ || s2 == Side::Below) {
        P f;
        if (!first_visible(a, b, f)) return;
        // The visible stretch is bounded by the same horizon on both sides of f, so both crossings
        // are sought on that one.
        const bool upper = f.y > hz_.up(f.x);
        const P c1 = cross(a, f, upper), c2 = cross(f, b, upper);
        line(f, c1, upper ? up : under);
        line(f, c2, upper ? up : under);
        widen(f, c1);
        widen(f, c2);
      } else {
        const P m{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
        const Side sm = side(m);
        if (sm == Side::Band) return;
        const bool upper = sm == Side::Above;
        const P c1 = cross(a, m, upper), c2 = cross(m, b, upper);
        line(m, c1, upper ? up : under);
        line(m, c2, upper ? up : under);
      }
    } else if (s1 == Side::Above && s2 == Side::Above) {
      line(a, b, up);
      widen(a, b);
    } else if (s1 == Side::Above && s2 == Side::Band) {
      const P c = cross(a, b, true);
      line(a, c, up);
      widen(a, c, true);  // also while drawing without update
    }
  }

  Horizons& hz_;
  bool update_;
  const Plot3dColours& colours_;
};

void draw_axes(const View& v, float w, float h, int quantity) {
  const P p0 = v.proj(0.0f, 0.0f, 0.0f), px = v.proj(1.05f * w, 0.0f, 0.0f);
  const P py = v.proj(0.0f, 1.05f * h, 0.0f), pz = v.proj(0.0f, 0.0f, 125.0f);
  // The projection is parallel, so the fourth corner of the base follows from the other three. The
  // axes run 5 percent past the grid: a width of 200 gives an X axis of 210.
  const P pc{py.x - p0.x + px.x, py.y - p0.y + px.y};
  grf::g_color(kAxesColour);
  grf::view().last_line_colour = kAxesColour;  // draw_line_col sets its next colour again
  auto seg = [](P a, P b) {
    grf::g_move(a.x, a.y);
    grf::g_draw(b.x, b.y);
  };
  seg(p0, pz);
  seg(p0, py);
  seg(py, pc);
  seg(pc, px);
  seg(px, p0);
  grf::g_textattr(10.0f, 20.0f, 1, 1);
  grf::g_text(px.x, px.y, "X");
  grf::g_text(py.x, py.y, "Y");
  grf::g_textattr(10.0f, 20.0f, 2, 1);
  grf::g_text(1.02f * pz.x, 1.1f * pz.y, plot3d_label(quantity));
}

}  // namespace

// The lower table starts high and the upper one low, which marks a column as untouched until the
// first line sets both.
void Horizons::reset(float upper_start) {
  lower.fill(1000.0f);
  upper.fill(upper_start);
}
// Column -1000 is index 0, column 0 is index 1000 and column 1000 is index 2000, so the clamping
// in column() also keeps the index in range.
float& Horizons::low(float x) { return lower[static_cast<std::size_t>(column(x) + 1000)]; }
float& Horizons::up(float x) { return upper[static_cast<std::size_t>(column(x) + 1000)]; }

// Changes the caller's angle: it is negated and brought into one turn, so 30 becomes 330 and gives
// sector 1, and 90 becomes 270 and gives sector 4. A second call on the same variable would negate
// it again.
int interval(float& phi) {
  phi = -phi;
  if (!std::isfinite(phi)) {
    std::printf("ERROR IN FUNCTION INTERVAL\nPHI~ IS NOT IN [0,360>\n");
    return 1;
  }
  phi = static_cast<float>(degrees_in_turn(phi));
  if (phi >= 360.0f) phi = 0.0f;  // a remainder just below a turn rounds up to it in 4 bytes
  if (phi >= 315.0f || phi < 45.0f) return 1;
  if (phi < 135.0f) return 2;
  if (phi < 225.0f) return 3;
  return 4;
}

std::string_view plot3d_label(int quantity) {
  static constexpr std::string_view kLabels[] = {"V-POT", "|B|  ", " B1  ", " B2  ", "|H|  ",
                                                 " H1  ", " H2  ", "|M|  ", " M1  ", " M2  ",
                                                 " CURD", "CD-RE", "CD-IM"};
  return quantity >= 1 && quantity <= 13 ? kLabels[quantity - 1] : "     ";
}

void horizont_segment(float x1, float y1, float x2, float y2, Horizons& hz, bool update,
                      const Plot3dColours& colours) {
  Drawer(hz, update, colours).segment({x1, y1}, {x2, y2});
}

void horizont_alg(float s, float o, float w, float h, int ni, int nj, std::span<const float> z,
                  float& phi, float theta, int quantity, const Plot3dColours& colours) {
  View v;
  v.y0 = 250.0f * (1.0f - o);
  // Clipping is off while the picture is drawn, and both ways out of the function switch it on
  // again.
  grf::g_clipp(false);
  // Must come before the sines and cosines, which need the angle as interval() leaves it.
  const int sector = interval(phi);
  v.cp = std::cos(phi * kDegree);
  v.sp = std::sin(phi * kDegree);
  v.ct = std::cos(theta * kDegree);
  v.st = std::sin(theta * kDegree);
  const P centre = v.proj(0.5f * w, 0.5f * h, 0.0f);
  // Shifts the window with the projected centre of the base, which so stays 130.5 from the left
  // edge and y0 from the bottom at any angle.
  grf::g_window(centre.x - v.x0, centre.x - v.x0 + 500.0f, centre.y - v.y0, centre.y - v.y0 + 500.0f);
  draw_axes(v, w, h, quantity);
  if (sector == 2) grf::g_flush();
  // A grid needs two points a direction (its spacing divides by the count less one).
  if (ni < 2 || nj < 2 || ni > kPlot3dGridMax || nj > kPlot3dGridMax ||
      z.size() < static_cast<std::size_t>((nj - 1) * kPlot3dGridMax + ni)) {
    grf::g_clipp(true);
    return;
  }
  Horizons hz;
  hz.reset(sector == 2 ? -1000.0f : -500.0f);
  const float dx = w / static_cast<float>(ni - 1), dy = h / static_cast<float>(nj - 1);
  auto point = [&](int i, int j) {
    // The stride is the largest grid size and not ni, so a smaller grid leaves gaps between its
    // rows.
    const float zz = z[static_cast<std::size_t>((j - 1) * kPlot3dGridMax + (i - 1))] * s;
    return v.proj(static_cast<float>(i - 1) * dx, static_cast<float>(j - 1) * dy, zz);
  };
  Drawer with(hz, true, colours), without(hz, false, colours);
  // The lines of one grid direction from the front to the back; between two lines the cross
  // segments, only the one at `edge` widening the horizons.
  const bool along_x = sector == 1 || sector == 3;  // lines of constant x
  const int lines = along_x ? ni : nj, points = along_x ? nj : ni;
  // The front line comes first. At phi 0 and a positive sine of theta, screen y falls as x grows,
  // so the line at x = w is the nearest and sector 1 counts down from it.
  const bool lines_down = sector == 1 || sector == 4;
  // Lets the grid lines run from left to right on the screen: at phi 180 the screen x is x0 - y,
  // so the walk starts at the largest y.
  const bool walk_down = sector == 3 || sector == 4;
  // Picks the side of the grid nearer to the viewer. In sector 1 at phi 330 the screen y falls as
  // y grows, so that side is nj, while at phi 30 it is 1.
  int edge = 1;
  switch (sector) {
    case 1: edge = phi >= 315.0f ? nj : 1; break;
    case 2: edge = phi <= 90.0f ? ni : 1; break;
    case 3: edge = phi <= 180.0f ? 1 : nj; break;
    default: edge = phi <= 270.0f ? 1 : ni; break;
  }
  auto at = [&](int line, int p) { return along_x ? point(line, p) : point(p, line); };
  for (int n = 0; n < lines; ++n) {
    const int line = lines_down ? lines - n : n + 1;
    for (int m = 0; m + 1 < points; ++m) {
      const int p = walk_down ? points - m : m + 1, q = walk_down ? p - 1 : p + 1;
      const P a = at(line, p), b = at(line, q);
      with.segment(a, b);
    }
    // The cross segments lead to the next grid line, so the last line has none. They are drawn
    // before that line and tested against the horizons as the current one left them.
    if (n + 1 >= lines) break;
    const int next = lines_down ? line - 1 : line + 1;
    for (int p = 1; p <= points; ++p) {
      const P a = at(line, p), b = at(next, p);
      (p == edge ? with : without).segment(a, b);
    }
  }
  grf::g_clipp(true);
}

}  // namespace quelm::calc
