#include "model/draw/coord_axes.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "base/control_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_label_block.h"

namespace quelm::model {

namespace {

// Places of the symbol in normalised window units (-1 .. 1 across the window).
constexpr float kCornerX = -0.95f, kCornerY = 0.78f;  // where the two axes meet
constexpr float kAxisEndX = -0.9f;                    // end of the first axis
constexpr float kAxisEndY = 0.83f;                    // end of the second axis
constexpr float kFirstLabelX = -0.875f;
constexpr float kSecondLabelY = 0.855f;
constexpr float kTextSize = 0.03f;  // of the window's width and height
constexpr int kArcPointsCap = 5;

struct Point {
  float x = 0.0f, y = 0.0f;
};

Point at(float xn, float yn) {
  Point p;
  grf::g_norm_to_window(xn, yn, p.x, p.y);
  return p;
}

void draw_corner_marks(Point corner) {
  grf::g_marker_symbol(grf::kMarkerCross);
  grf::g_marker(corner.x, corner.y);
  grf::g_marker_symbol(grf::kMarkerCircle);
  grf::g_marker(corner.x, corner.y);
}

// The segment of the axes while nothing else is open: the picture file holds segments only.
// With `afresh` the segment's earlier content goes first, so that it holds one symbol and one
// label block, those of the model as it is now.
class AxesSegment {
 public:
  explicit AxesSegment(bool afresh) {
    const grf::GrfState& g = grf::grf_state();
    opened_ = g.picture_current && !g.segment_open;
    if (!opened_) return;
    if (afresh && grf::seg_index(kAxesSegment) != -2) grf::g_delete_segment(kAxesSegment);
    grf::g_create_segment(kAxesSegment);
  }
  ~AxesSegment() {
    if (opened_) grf::g_close_segment();
  }
  AxesSegment(const AxesSegment&) = delete;
  AxesSegment& operator=(const AxesSegment&) = delete;

 private:
  bool opened_ = false;
};

}  // namespace

void draw_coord_axes(int colour, int keep_colour, int keep_scratch) {
  const grf::ViewState& v = grf::view();
  if (v.graphics_on == 0) return;
  if (v.axis_flag == 0) {
    grf::g_flush();
    return;
  }
  // The scratch segment comes back as it was also after the symbol alone: left closed, the
  // caller's next passing drawing would go into the named segment and stay in the picture.
  std::optional<grf::ScratchSegmentPause> pause;
  if (keep_scratch == 0) pause.emplace();
  const AxesSegment segment(colour >= 0);

  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_textattr(kTextSize * (xmax - xmin), kTextSize * (ymax - ymin), 1, 2);
  int c = std::abs(colour);
  if (keep_colour == 0) next_colour(c, v.background_colour);
  grf::g_color(c);

  const Point corner = at(kCornerX, kCornerY);
  const Point first_end = at(kAxisEndX, kCornerY);
  const Point second_end = at(kCornerX, kAxisEndY);
  const Point first_label = at(kFirstLabelX, kCornerY);
  const Point second_label = at(kCornerX, kSecondLabelY);
  const int system = control().coord_system;
  if (v.axes_symbol_covered != 0) {
    // A diagram lies where the symbol would: the block alone.
  } else if (system == kCoordPolar) {
    draw_corner_marks(corner);
    grf::g_move(corner.x, corner.y);
    grf::g_draw(first_end.x, first_end.y);
    // The angle axis follows the arc about the model origin when its ends lie on one radius.
    std::array<float, kArcPointsCap> xs{first_end.x, second_end.x}, ys{first_end.y, second_end.y};
    const int n = arc_points(kArcPointsCap, xs, ys);
    for (int i = 1; i < n; ++i)
      grf::g_draw(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
    grf::g_text(first_label.x, first_label.y, "R");
    grf::g_text(second_label.x, second_label.y, "PHI");
  } else {
    grf::g_move(second_end.x, second_end.y);
    grf::g_draw(corner.x, corner.y);
    draw_corner_marks(corner);
    grf::g_move(corner.x, corner.y);
    grf::g_draw(first_end.x, first_end.y);
    const bool rz = system == kCoordRz;
    grf::g_text(first_label.x, first_label.y, rz ? "R" : "X");
    grf::g_text(second_label.x, second_label.y, rz ? "Z" : "Y");
  }
  if (colour >= 0) draw_picture_label_block();
  grf::g_flush();
}

bool coord_axes_symbol_meets(const std::array<float, 4>& area) {
  // The symbol's corner, its axes and their labels (PHI the widest) in normalised units.
  constexpr float kLeft = -0.97f, kRight = -0.8f, kBottom = 0.76f, kTop = 0.9f;
  float v[4];
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  if (!(v[1] > v[0]) || !(v[3] > v[2])) return false;
  auto xn = [&](float x) { return -1.0f + 2.0f * (x - v[0]) / (v[1] - v[0]); };
  auto yn = [&](float y) { return -1.0f + 2.0f * (y - v[2]) / (v[3] - v[2]); };
  return xn(area[0]) < kRight && xn(area[1]) > kLeft && yn(area[2]) < kTop && yn(area[3]) > kBottom;
}

void cover_coord_axes_symbol() {
  grf::ViewState& v = grf::view();
  if (v.axes_symbol_covered != 0) return;
  const grf::GrfState& g = grf::grf_state();
  const bool drawn = g.picture_current && grf::seg_index(kAxesSegment) != -2;
  // The symbol on the screen erased; the picture's axes segment drawn again without it.
  if (drawn) draw_coord_axes(-v.background_colour, 1, 0);
  v.axes_symbol_covered = 1;
  if (drawn) refresh_coord_axes();
}

void refresh_coord_axes() {
  const grf::ScratchSegmentPause pause;
  const grf::GrfState& g = grf::grf_state();
  if (!g.picture_current || g.segment_open) return;
  draw_coord_axes(grf::fill_colour(1), 0, 0);
}

void switch_coord_system(int system) {
  if (control().coord_system == system) return;
  draw_coord_axes(-grf::view().background_colour, 1, 0);
  control().coord_system = system;
  draw_coord_axes(-1, 0, 0);
}

}  // namespace quelm::model
