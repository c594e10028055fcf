#include "calc/multi/move_paths.h"

#include <cmath>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_node_chains.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/mesh_index.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::calc {

namespace {

constexpr int kMaxPoints = 10000;
constexpr int kCappedPoints = 9800;
constexpr float kArcShift = 0.021f;         // both angles of a kind-2 arc are shifted by this
constexpr float kCircleStart = -0.004f;
constexpr float kSectorLimit = 5.6548667f;  // 1.8 pi: below it the model is a sector
constexpr float kSectorMargin = 0.04f;
constexpr float kNudge = 0.005f;

// Differences between the movement paths and the winding paths.
struct Variant {
  int min_points;
  bool coil;
};

int nint(float v) { return static_cast<int>(std::lround(v)); }

float positive_angle(float a) {
  while (a < 0.0f) a += kTwoPi;
  return a;
}

bool in_mesh(float x, float y) {
  int key = 0, status = 1;
  model::find_ele_at_xy(x, y, key, status);
  return status == 0;
}

void make_path(PathSpec& s, const Variant& v, std::vector<float>& xs, std::vector<float>& ys) {
  // A centre within the pick distance of the origin, as a share of the model's size (not of the
  // view), is the origin.
  float tol, view_w, view_h;
  model::get_pick_tolerance(tol, view_w, view_h);
  const model::TreeBox box = model::node_extent();
  const float w = box.empty() ? 0.0f : 0.8f * static_cast<float>(box.x1 - box.x0);
  const float h = box.empty() ? 0.0f : static_cast<float>(box.y1 - box.y0);
  if (w != 0.0f && h != 0.0f &&
      tol >= std::sqrt((s.xc / w) * (s.xc / w) + (s.yc / h) * (s.yc / h))) {
    s.xc = 0.0f;
    s.yc = 0.0f;
  }
  if (s.colour > 0) grf::g_color(s.colour);

  model::NdchnExtent& ext = model::ndchn_state().extent;
  if (ext.size_step == 0.0f && (v.coil || s.kind != 2)) model::set_ndchn_extent();
  const float ref = ext.size_step;

  float phi0 = 0.0f, span = 0.0f, r1 = 0.0f, r2 = 0.0f, dr_total = 0.0f;
  bool open_circle = false;
  if (s.kind == 2) {
    r1 = r2 = s.radius;
    phi0 = s.start_angle - kArcShift;
    span = v.coil ? 0.0f : (s.end_angle - kArcShift) - phi0;
  } else {
    r1 = std::hypot(s.x1 - s.xc, s.y1 - s.yc);
    if (s.mode == 1) {
      const float p1 = positive_angle(model::atan2_safe(s.y1 - s.yc, s.x1 - s.xc));
      const float p2 = positive_angle(model::atan2_safe(s.y2 - s.yc, s.x2 - s.xc));
      phi0 = p1;
      span = p2 - p1;
      if (span < 0.0f) span += kTwoPi;
      r2 = std::hypot(s.x2 - s.xc, s.y2 - s.yc);
      dr_total = r2 - r1;
    } else {
      r2 = r1;
      span = kTwoPi;
      phi0 = kCircleStart;
      if (!v.coil && ref > 0.0f && ext.angle_hi < kSectorLimit) {
        phi0 = ext.angle_lo - kSectorMargin;
        open_circle = true;
      }
    }
  }

  const int c0 = ref > 0.0f ? nint(std::fabs(span) * r1 / ref) + 2
                            : static_cast<int>(std::fabs(span) * 100.0f) + 4;
  int n = c0 < v.min_points ? v.min_points : (c0 > kMaxPoints ? kCappedPoints : c0);
  float dphi = span / static_cast<float>(n - 1);
  float dr = dr_total / static_cast<float>(n - 1);
  if (!v.coil) {
    constexpr float kStep = kPi / 360.0f;
    if (dphi > kStep) {
      const int k = nint(span / kStep);
      if (k + 1 <= 1) {
        n = 2;
        dphi = span;
      } else {
        n = k + 1;
        dphi = span / static_cast<float>(k);
        dr = dr_total / static_cast<float>(k);
      }
    }
  } else {
    constexpr float kStep = kPi / 400.0f;
    if (dphi < kStep) {
      // An arc by angles spans its two angles; a path by points keeps the span of its points:
      // the angles of the definition are not its own (left at 0 they would fold a circle into
      // two points at its start).
      const float full = s.kind == 2 ? positive_angle(s.end_angle - s.start_angle) : span;
      const int k = nint(full / kStep);
      if (k + 1 <= 1) {
        n = 2;
        dphi = full;
      } else {
        n = k + 1;
        dphi = full / static_cast<float>(k);
        dr = dr_total / static_cast<float>(k);
      }
    }
  }

  if (!v.coil) {
    // A start inside the mesh moves on to the first of nine further angles that lies outside.
    float px, py;
    model::pol_to_cart(r1, phi0, px, py);
    if (in_mesh(s.xc + px, s.yc + py)) {
      for (int i = 1; i <= 9; ++i) {
        model::pol_to_cart(r1, phi0 + static_cast<float>(i) * kNudge, px, py);
        if (!in_mesh(s.xc + px, s.yc + py)) {
          phi0 += static_cast<float>(i) * kNudge;
          break;
        }
      }
    }
  }

  xs.assign(static_cast<std::size_t>(n), 0.0f);
  ys.assign(static_cast<std::size_t>(n), 0.0f);
  float px, py;
  model::pol_to_cart(r1, phi0, px, py);
  xs[0] = s.xc + px;
  ys[0] = s.yc + py;
  grf::g_move(xs[0], ys[0]);
  float radius = r1, angle = phi0;
  for (int i = 1; i < n - 1; ++i) {
    radius += dr;
    angle += dphi;
    model::pol_to_cart(radius, angle, px, py);
    xs[static_cast<std::size_t>(i)] = s.xc + px;
    ys[static_cast<std::size_t>(i)] = s.yc + py;
    if (s.colour > 0) model::draw_to_arc(control().coord_system, xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
  }
  s.radius = radius;
  const auto last = static_cast<std::size_t>(n - 1);
  bool drop_last = false;
  if (s.mode == 1 || (v.coil && s.mode != 0)) {
    model::pol_to_cart(r2, angle + dphi, px, py);
    xs[last] = s.xc + px;
    ys[last] = s.yc + py;
  } else if (s.mode == 0 && !open_circle) {
    xs[last] = xs[0];
    ys[last] = ys[0];
  } else {
    drop_last = true;
  }
  if (drop_last) {
    xs.pop_back();
    ys.pop_back();
  } else if (s.colour > 0) {
    model::draw_to_arc(control().coord_system, xs[last], ys[last]);
  }
  grf::g_flush();
}

}  // namespace

void def_move_path(PathSpec& spec, std::vector<float>& x, std::vector<float>& y) {
  make_path(spec, Variant{45, false}, x, y);
}

void def_coil_path(PathSpec& spec, std::vector<float>& x, std::vector<float>& y) {
  make_path(spec, Variant{150, true}, x, y);
}

}  // namespace quelm::calc
