// The preview sketch of "M-Sector-Lin", the magnets of a linear motor: one pole pitch of the
// magnet side twice, below the surface magnet on its yoke with a curved top that widens the
// air gap towards the magnet's ends, above the flux-concentration magnet between two iron
// pieces. It sets its window through the zoom history and draws over what the window shows.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/previews/sketch_frame.h"
#include "model/previews/template_previews.h"

namespace quelm::model::previews {

namespace {

constexpr float kLinText = 1.12f;
constexpr double kLinPointer = 3.0;

// The left half of the curved magnet top, from the centre (30, 12) out to the magnet's end
// x = 15: chords of at most 1.1, the amplitude of D-Airgap/cos(pi x/TP) - D-Airgap shrinking
// by 1 % a point.
std::vector<Pt> lin_curved_top() {
  constexpr double kCentre = 30.0, kTop = 12.0, kEnd = 15.0, kPitch = 40.0, kBottom = 4.0;
  std::vector<Pt> pts{{kCentre, kTop}};
  double amplitude = 2.5;
  const auto y_at = [&](double x) {
    const double s = std::fabs(x - kCentre);
    const double c = std::cos(kPiDouble * s / kPitch);
    return kTop - amplitude * (c < 0.0 ? 1.613126 : 1.0 / c - 1.0);
  };
  for (int step = 0; step < 248; ++step) {
    const Pt prev = pts.back();
    double dx = 1.0;
    Pt next{prev.x - dx, y_at(prev.x - dx)};
    while (std::hypot(next.x - prev.x, next.y - prev.y) > 1.1) {
      dx *= 0.98;
      next = {prev.x - dx, y_at(prev.x - dx)};
    }
    amplitude *= 0.99;
    if (next.x <= kEnd) {
      // Onto the magnet's end along the last chord.
      const double t = (prev.x - kEnd) / (prev.x - next.x);
      pts.push_back(prev + t * (next - prev));
      break;
    }
    pts.push_back(next);
    if (next.y <= kBottom + 0.8) break;
  }
  return pts;
}

// Two pointers onto the two levels from between them, or from outside.
void lin_pair(const Sketch& s, Pt a, double deg_a, Pt b, double deg_b) {
  s.arrow(a, deg_a, kLinPointer);
  s.arrow(b, deg_b, kLinPointer);
}

// The air gap: the stator-side level and the magnet's top, extension lines in colour 8.
void lin_gap_mark(const Sketch& s, double y_stator, double y_magnet) {
  s.line({10.0, y_stator}, {55.0, y_stator});
  s.line({30.0, y_magnet}, {55.0, y_magnet});
  lin_pair(s, {53.0, y_stator}, 270.0, {53.0, y_magnet}, 90.0);
  s.label({62.0, y_magnet + 1.5}, "Air gap heigth, input 2/3");
}

// Layers of 1 across the pitch in thin red, with verticals at the pitch ends.
void lin_layers(const Sketch& s, std::initializer_list<double> ys, double y0, double y1) {
  for (const double y : ys) s.line({10.0, y}, {50.0, y}, kRed);
  s.line({10.0, y0}, {10.0, y1}, kRed);
  s.line({50.0, y0}, {50.0, y1}, kRed);
}

}  // namespace

void draw_m_sector_lin() {
  if (grf::view().graphics_on == 0) return;
  // The window of before goes onto the zoom history, so that zoom-back returns to it; the
  // square takes the graphics window's aspect, so that the sketch is not stretched.
  grf::GrfState& g = grf::grf_state();
  const grf::Window previous = g.zoom_window;
  grf::push_zoom_window(previous, 1, 1);
  g.zoom_window = grf::frame_aspect({-0.004f, 0.110f, -0.020f, 0.094f});
  int status = 0;
  grf::set_zoom_window(previous, status);

  Sketch s(kLinText, kLinPointer);
  s.outline();
  const std::vector<Pt> top = lin_curved_top();
  for (std::size_t i = 1; i < top.size(); ++i) {
    s.line(top[i - 1], top[i]);
    s.line({60.0 - top[i - 1].x, top[i - 1].y}, {60.0 - top[i].x, top[i].y});
  }
  const double y_end = top.back().y;
  s.line({15.0, y_end}, {10.0, y_end});
  s.line({10.0, y_end}, {10.0, 4.0});
  s.line({45.0, y_end}, {50.0, y_end});
  s.line({50.0, y_end}, {50.0, 4.0});
  s.line({15.0, 4.0}, {15.0, y_end});
  s.line({45.0, 4.0}, {45.0, y_end});
  s.line({10.0, 4.0}, {50.0, 4.0});
  s.line({10.0, 1.0}, {10.0, -11.0});
  s.line({50.0, 1.0}, {50.0, -11.0});
  s.line({10.0, -11.0}, {50.0, -11.0});
  s.thin();
  lin_layers(s, {13.0, 14.0}, y_end, 14.0);
  lin_layers(s, {3.0, 2.0}, 4.0, 1.0);
  s.outline();
  s.line({10.0, 1.0}, {50.0, 1.0});

  s.thin();
  s.ring({10.0, 15.0});
  s.label({10.0, 17.0}, "XO,YO");
  lin_pair(s, {30.0, 12.0}, 270.0, {30.0, 4.0}, 90.0);
  s.label({30.0, 8.0}, "HM");
  s.line({15.0, -7.0}, {15.0, 4.0}, kBlue);
  s.line({45.0, -7.0}, {45.0, 4.0}, kBlue);
  lin_pair(s, {15.0, -5.0}, 180.0, {45.0, -5.0}, 0.0);
  s.label({30.0, -5.0}, "BM");
  s.line({10.0, -15.4}, {10.0, -11.0}, kBlue);
  s.line({50.0, -15.4}, {50.0, -11.0}, kBlue);
  lin_pair(s, {10.0, -13.4}, 180.0, {50.0, -13.4}, 0.0);
  s.label({30.0, -13.4}, "TP");
  s.line({5.6, 1.0}, {10.0, 1.0}, kBlue);
  s.line({5.6, -11.0}, {10.0, -11.0}, kBlue);
  lin_pair(s, {7.6, 1.0}, 90.0, {7.6, -11.0}, 270.0);
  s.label({7.6, -5.0}, "HJ");
  lin_gap_mark(s, 15.0, 12.0);
  s.line({50.0, 1.0}, {55.0, 1.0});
  s.line({50.0, 4.0}, {55.0, 4.0});
  lin_pair(s, {53.0, 1.0}, 90.0, {53.0, 4.0}, 270.0);
  s.label({60.2, 2.5}, "Air gap below magnet");
  s.arrow({20.0, 17.0}, 90.0, 9.0);
  s.note({20.0, 19.0}, "Br", kBlue, kLinText);
  s.note({12.5, -5.0}, "Fe", kBlack, kLinText);
  s.note({30.0, -8.0}, "Surface magnet = 1", kBlack, kLinText);
  s.ring({30.0, -1.0});
  s.arrow({34.95, -1.0}, 0.0, 4.5);
  s.note({36.75, -1.0}, "x", kBlack, kLinText);

  // The flux-concentration arrangement, 20 higher.
  s.outline();
  s.line({10.0, 24.0}, {50.0, 24.0});
  s.line({50.0, 24.0}, {50.0, 32.0});
  s.line({50.0, 32.0}, {10.0, 32.0});
  s.line({10.0, 32.0}, {10.0, 24.0});
  s.line({15.0, 24.0}, {15.0, 32.0});
  s.line({45.0, 24.0}, {45.0, 32.0});
  s.thin();
  lin_layers(s, {33.0, 34.0}, 32.0, 34.0);
  lin_layers(s, {23.0, 22.0, 21.0}, 24.0, 21.0);
  grf::g_flush();
  s.ring({10.0, 35.0});
  s.label({10.0, 37.0}, "XO,YO");
  lin_pair(s, {40.0, 32.0}, 270.0, {40.0, 24.0}, 90.0);
  s.label({40.0, 28.0}, "HM");
  lin_pair(s, {7.6, 32.0}, 270.0, {7.6, 24.0}, 90.0);
  s.line({5.6, 32.0}, {10.0, 32.0}, kBlue);
  s.line({5.6, 24.0}, {10.0, 24.0}, kBlue);
  s.label({7.6, 28.0}, "HJ");
  lin_gap_mark(s, 35.0, 32.0);
  s.arrow({17.0, 28.0}, 180.0, 9.0);
  s.note({30.0, 28.0}, "Br", kBlue, kLinText);
  s.note({12.5, 28.0}, "Fe", kBlack, kLinText);
  s.note({30.0, 41.0}, "Flux concentration = 2", kBlack, kLinText);
  s.line({54.0, 24.0}, {44.2, 10.24}, kBlue);
  s.note({68.0, 24.0}, "D-Airgap/cos(pi*x/TP) - D-Airgap", kBlack, kLinText);
  s.finish();
}

}  // namespace quelm::model::previews
