#include "model/templates/stator_sr_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "msk/message_mask.h"

namespace quelm::model {

namespace stator_sr_detail {

constexpr int kSrHistoryGroup = 1;
constexpr int kSrHistoryEntry = 13;
constexpr int kSrMaxRefinedSteps = 1999;  // 2 t stays at most this when the bore is refined

struct SrVec {
  float x = 0.0f, y = 0.0f;
};
SrVec operator+(SrVec a, SrVec b) { return {a.x + b.x, a.y + b.y}; }
SrVec operator-(SrVec a, SrVec b) { return {a.x - b.x, a.y - b.y}; }
SrVec operator*(float s, SrVec a) { return {s * a.x, s * a.y}; }
float dot(SrVec a, SrVec b) { return a.x * b.x + a.y * b.y; }
float norm(SrVec a) { return std::sqrt(dot(a, a)); }
float angle_of(SrVec a) { return std::atan2(a.y, a.x); }

// The dimensions in metres and radians.
struct SrDims {
  float ri = 0, r2 = 0, r3 = 0, b = 0, tau = 0, fr = 0, gap = 0, growth = 1;
  int total = 0, generated = 0;
  float alpha = 0, a0 = 0;
};

SrDims sr_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  SrDims d;
  d.ri = par[0] * 0.001f;
  d.r2 = par[1] * 0.001f;
  d.r3 = par[2] * 0.001f;
  d.b = par[3] * kPi / 180.0f;
  d.tau = par[4] * kPi / 180.0f;
  d.fr = par[5] * 0.001f;
  d.gap = par[6] * 0.001f;
  // The flank spacing never shrinks towards the yoke.
  d.growth = std::max(1.0f, 1.25f * par[7]);
  d.total = ipar[0];
  d.generated = std::min(ipar[1], ipar[0]);
  d.alpha = d.total > 0 ? 2.0f * kPi / static_cast<float>(d.total) : 0.0f;
  d.a0 = gpar[2] * kPi / 180.0f;
  return d;
}

// Half a pole in the frame of its centre line (the positive y axis), on the side of positive x:
// the face end (or the tangent point of the rounded corner on the face), the corner circle, the
// start and the end of the flank and the slot bottom radius.
struct SrHalfPole {
  SrVec face_end;       // where the face leaves the bore circle
  bool rounded = false;
  SrVec corner_centre;  // rounded corner only
  SrVec flank_start;
  SrVec flank_end;
  float slot_bottom = 0.0f;
};

// The pitch edge (slot centre line) lies at pi/2 - alpha/2 in this frame.
float edge_angle(const SrDims& d) { return kHalfPi - d.alpha / 2.0f; }

// True when p lies on the pole's side of the slot centre line (strictly).
bool inside_pitch(const SrDims& d, SrVec p) {
  const float e = edge_angle(d);
  return std::cos(e) * p.y - std::sin(e) * p.x > 1e-7f * d.ri;
}

SrHalfPole sr_half_pole(const SrDims& d) {
  SrHalfPole h;
  const SrVec e{d.ri * std::sin(d.b / 2.0f), d.ri * std::cos(d.b / 2.0f)};
  const float theta = kHalfPi - d.alpha / 2.0f + d.tau;
  const SrVec u{std::cos(theta), std::sin(theta)};
  const SrVec n{-u.y, u.x};  // towards the pole centre line
  h.face_end = e;
  h.flank_start = e;
  h.slot_bottom = d.r2;
  if (d.fr > 1e-6f) {
    // The corner circle touches the bore circle from outside and the flank from inside the
    // pole: its centre lies at RI + Fr from the origin and Fr off the flank.
    const SrVec p = e + d.fr * n;
    const float pu = dot(p, u);
    const float rc = d.ri + d.fr;
    const float disc = pu * pu - dot(p, p) + rc * rc;
    if (disc >= 0.0f) {
      const float s = -pu + std::sqrt(disc);
      const SrVec c = p + s * u;
      const SrVec t1 = (d.ri / rc) * c;
      const SrVec t2 = e + s * u;
      const float phi1 = angle_of(t1);
      if (s > 0.0f && phi1 >= edge_angle(d) && phi1 < kHalfPi && norm(t2) < d.r2) {
        h.rounded = true;
        h.corner_centre = c;
        h.face_end = t1;
        h.flank_start = t2;
      }
    }
  }
  // The flank ends on the slot-bottom circle; a flank that reaches the pole centre line first
  // ends there, and the slot bottom passes through that point.
  const SrVec s0 = h.flank_start;
  const float su = dot(s0, u);
  const float disc = su * su - dot(s0, s0) + d.r2 * d.r2;
  bool on_circle = disc >= 0.0f;
  if (on_circle) {
    h.flank_end = s0 + (-su + std::sqrt(disc)) * u;
    on_circle = h.flank_end.x >= 0.0f && h.flank_end.x <= d.r2;
  }
  if (!on_circle && u.x < 0.0f) {
    const float s = -s0.x / u.x;
    h.flank_end = {0.0f, s0.y + s * u.y};
    h.slot_bottom = h.flank_end.y;
  }
  return h;
}

void add_point(StatorSrList& l, SrVec p, float turn) {
  l.r.push_back(norm(p));
  l.phi.push_back(angle_of(p) + turn);
}

void add_polar(StatorSrList& l, float r, float phi) {
  l.r.push_back(r);
  l.phi.push_back(phi);
}

StatorSrList mirrored_list(float centre) {
  StatorSrList l;
  l.mirrored = true;
  l.mirror_angle = centre;
  return l;
}

// An arc about the origin from phi1 to phi2 in `steps` equal steps.
StatorSrList origin_arc(float r, float phi1, float phi2, int steps) {
  StatorSrList l;
  for (int i = 0; i <= steps; ++i)
    add_polar(l, r, phi1 + (phi2 - phi1) * static_cast<float>(i) / static_cast<float>(steps));
  return l;
}

// A radial line at phi from r1 to r2 whose steps grow linearly from h1 to h2.
StatorSrList graded_radial(float phi, float r1, float r2, float h1, float h2) {
  const float len = r2 - r1;
  const int steps = std::max(1, nint(2.0f * len / (h1 + h2)));
  std::vector<float> w(static_cast<std::size_t>(steps));
  float sum = 0.0f;
  for (int j = 0; j < steps; ++j) {
    const float f = steps > 1 ? static_cast<float>(j) / static_cast<float>(steps - 1) : 0.0f;
    w[static_cast<std::size_t>(j)] = h1 + (h2 - h1) * f;
    sum += w[static_cast<std::size_t>(j)];
  }
  StatorSrList l;
  float r = r1;
  add_polar(l, r, phi);
  for (int j = 0; j < steps - 1; ++j) {
    r += w[static_cast<std::size_t>(j)] * len / sum;
    add_polar(l, r, phi);
  }
  add_polar(l, r2, phi);
  return l;
}

// The flank steps from the corner: the base spacing for the first three, 1.2 times it up to
// step m, where it is divided by 0.9, and then growing by the growth factor at every step. The
// last step takes the rest (between half and one and a half spacings).
std::vector<float> flank_steps(float length, float base, int m, float growth) {
  auto planned = [&](int i) { return i <= 3 ? base : 1.2f * base; };
  std::vector<float> out;
  float remaining = length;
  float h = m == 1 ? planned(1) / 0.9f : planned(1);
  for (int i = 1; remaining > 1.5f * h && i < 10000; ++i) {
    out.push_back(h);
    remaining -= h;
    const int next = i + 1;
    if (next < m) {
      h = planned(next);
    } else if (next == m) {
      h = planned(next) / 0.9f;
    } else {
      h *= growth;
    }
  }
  out.push_back(remaining);
  return out;
}

}  // namespace stator_sr_detail

StatorSrBore stator_sr_bore_division(int total, int density, float ri, float gap) {
  StatorSrBore out;
  if (total <= 0) return out;
  const int dens = density == 1 ? 1 : 2;
  int t = std::max(1, 720 / total / dens);
  const float pitch_arc = 2.0f * kPi / static_cast<float>(total) * ri;
  float d = pitch_arc / static_cast<float>(t);
  if (gap > 0.000001f) {
    // Coarser until the spacing reaches 0.3 g, then finer until it is at most 0.5 g.
    while (0.3f * gap > d && t > 1) {
      --t;
      d = pitch_arc / static_cast<float>(t);
    }
    while (d > 0.5f * gap && 2 * t <= stator_sr_detail::kSrMaxRefinedSteps) {
      ++t;
      d = pitch_arc / static_cast<float>(t);
    }
  }
  out.t = t;
  out.d = d;
  return out;
}

std::string_view stator_sr_check(const TplPar& par, const TplIpar& ipar) {
  using namespace stator_sr_detail;
  const SrDims d = sr_dims(par, TplGpar{}, ipar);
  if (d.fr > 0.5f * d.b * d.ri) return kStatorSrTopRadius;
  // Equal radii leave a pole without flank or a stator without yoke.
  if (d.ri > d.r2 || d.r2 > d.r3 || d.ri > d.r3 || d.ri <= 0.0f || d.ri >= d.r2 || d.r2 >= d.r3)
    return kStatorSrRadii;
  if (d.total <= 0 || d.b >= 0.9f * d.alpha || par[3] == 0.0f || d.b < 0.0f)
    return kStatorSrPoleArc;
  if (par[4] > 45.0f) return kStatorSrTaper;
  // A flank that leans out so far that it crosses the slot centre line would overlap the flank
  // of the next pole.
  const SrHalfPole h = sr_half_pole(d);
  if (!inside_pitch(d, h.flank_start) || !inside_pitch(d, h.flank_end))
    return kStatorSrFlankOverlap;
  return {};
}

StatorSrLayout stator_sr_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                                int density) {
  using namespace stator_sr_detail;
  const SrDims d = sr_dims(par, gpar, ipar);
  StatorSrLayout out;
  out.bore = stator_sr_bore_division(d.total, density, d.ri, d.gap);
  const float dist = out.bore.d;
  const SrHalfPole h = sr_half_pole(d);
  out.rounded = h.rounded;
  out.slot_bottom = h.slot_bottom;
  out.np = std::max(2, nint(0.25f * d.ri * d.b / dist));
  const float edge = edge_angle(d);
  const float face_end_angle = angle_of(h.face_end);
  const float face_step = (kHalfPi - face_end_angle) / static_cast<float>(out.np);
  out.face_spacing = d.ri * face_step;

  const float flank_len = norm(h.flank_end - h.flank_start);
  const int m = std::min(nint(static_cast<float>(out.np) / 2.0f), 5);
  out.flank_steps = flank_steps(flank_len, out.face_spacing, m, d.growth);
  // The spacing reached at the slot bottom sizes the slot bottom and the yoke.
  float h_end = out.face_spacing;
  for (float s : out.flank_steps) h_end = std::max(h_end, s);
  const float rb = h.slot_bottom;
  const float bottom_end = angle_of(h.flank_end);

  const bool full = d.generated == d.total;
  for (int k = 1; k <= d.generated; ++k) {
    const float left = d.a0 + static_cast<float>(k - 1) * d.alpha;
    const float centre = left + d.alpha / 2.0f;
    const float turn = centre - kHalfPi;

    // Pole face from the centre line to the corner.
    StatorSrList face = mirrored_list(centre);
    for (int i = 0; i <= out.np; ++i)
      add_polar(face, d.ri, centre - static_cast<float>(i) * face_step);
    out.lists.push_back(std::move(face));

    // The rounded corner.
    if (h.rounded) {
      const SrVec c = h.corner_centre;
      const float a1 = angle_of(h.face_end - c);
      float sweep = angle_of(h.flank_start - c) - a1;
      while (sweep > kPi) sweep -= 2.0f * kPi;
      while (sweep < -kPi) sweep += 2.0f * kPi;
      const int points =
          std::max(2, nint(d.fr * (kHalfPi - d.tau) / (1.3f * out.face_spacing)) + 1);
      StatorSrList corner = mirrored_list(centre);
      for (int i = 0; i < points; ++i) {
        const float a = a1 + sweep * static_cast<float>(i) / static_cast<float>(points - 1);
        add_point(corner, c + d.fr * SrVec{std::cos(a), std::sin(a)}, turn);
      }
      out.lists.push_back(std::move(corner));
    }

    // The flank.
    StatorSrList flank = mirrored_list(centre);
    const SrVec dir = (1.0f / flank_len) * (h.flank_end - h.flank_start);
    float along = 0.0f;
    add_point(flank, h.flank_start, turn);
    for (std::size_t i = 0; i + 1 < out.flank_steps.size(); ++i) {
      along += out.flank_steps[i];
      add_point(flank, h.flank_start + along * dir, turn);
    }
    add_point(flank, h.flank_end, turn);
    out.lists.push_back(std::move(flank));

    // Slot bottom from the flank to the slot centre line.
    {
      const int steps = std::max(1, nint(rb * (bottom_end - edge) / h_end));
      StatorSrList bottom = origin_arc(rb, bottom_end + turn, edge + turn, steps);
      bottom.mirrored = true;
      bottom.mirror_angle = centre;
      out.lists.push_back(std::move(bottom));
    }

    // The bore between the pole faces, up to the slot centre line.
    {
      const int steps = std::max(1, nint(d.ri * (face_end_angle - edge) / dist));
      StatorSrList gap = origin_arc(d.ri, face_end_angle + turn, edge + turn, steps);
      gap.mirrored = true;
      gap.mirror_angle = centre;
      out.lists.push_back(std::move(gap));
    }

    // Slot centre lines at the pitch edges, through the slot and through the yoke: the left
    // edge of the first pitch (the last pitch of a full circle closes it), and the right edge.
    auto edge_lines = [&](float phi) {
      out.lists.push_back(graded_radial(phi, d.ri, rb, dist, h_end));
      out.lists.push_back(graded_radial(phi, rb, d.r3, h_end, h_end));
    };
    if (k == 1 && !full) edge_lines(left);
    edge_lines(left + d.alpha);

    // The yoke circle over the pitch.
    out.lists.push_back(
        origin_arc(d.r3, left, left + d.alpha, std::max(3, nint(d.alpha * d.r3 / h_end))));
  }
  return out;
}

void nodechain_stator_sr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace stator_sr_detail;
  ierr = 0;
  template_prologue();
  const float saved_pick = grf::view().max_dist;
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  if (ipar[0] > 0 && ipar[0] == ipar[1]) tpl.tpl_full_circle = 1;
  if (ipar[0] <= 0 || ipar[1] <= 0) {
    ierr = 1;
    return;
  }
  if (const std::string_view fault = stator_sr_check(par, ipar); !fault.empty()) {
    write_mess(fault);
    ierr = 1;
    return;
  }
  // Asked on every call; an unattended run takes the preset low density.
  int density = 2;
  msk::mess_mask("Density of node-chains ?", 2, " High      Low      ", density);
  density = density == 1 ? 1 : 2;
  switch_coord_system(kCoordPolar);

  run_restoring_on_error(
      [&] {
        control().model_part_idx = 1;
        save_cad_param_history(kSrHistoryGroup, kSrHistoryEntry, par, gpar, ipar);
        const SrDims d = sr_dims(par, gpar, ipar);
        set_window_sector(d.total, d.generated, d.a0, 0.7f * d.ri, d.r3);
        StatorSrLayout layout = stator_sr_layout(par, gpar, ipar, density);
        for (StatorSrList& l : layout.lists) {
          const int n = static_cast<int>(l.r.size());
          if (l.mirrored) {
            // The mirror image is laid whatever the status of the first half.
            int status = 0;
            def_nc_points(n, l.r, l.phi, 2, status);
            if (status == 1) ierr = 1;
            for (float& v : l.phi) v = 2.0f * l.mirror_angle - v;
          }
          int status = 0;
          def_nc_points(n, l.r, l.phi, 2, status);
          if (status == 1) ierr = 1;
        }
        redraw_pictures();
        draw_ndchn(1);
      },
      ierr);
  grf::view().max_dist = saved_pick;
}

}  // namespace quelm::model
