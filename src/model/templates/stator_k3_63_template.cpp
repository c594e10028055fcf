// The stator "K3_63": key points of the half tooth, its chains and the routine that lays them.
#include "model/templates/stator_k3_63_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

namespace stator_k3_63_detail {

constexpr float kMm = 0.001f;
constexpr float kSqrt3 = 1.7320509f;

float par_at(const TplPar& par, int i) { return par[static_cast<std::size_t>(i - 1)]; }

// The larger root of a x^2 + b x + c = 0; NaN when there is none.
float larger_root(float a, float b, float c) {
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return std::nanf("");
  return (std::sqrt(disc) - b) / (2.0f * a);
}

float polar_angle(float x, float y) { return std::atan2(y, x); }

}  // namespace stator_k3_63_detail

K3Layout k3_63_layout(const TplPar& par, const TplIpar& ipar) {
  using namespace stator_k3_63_detail;
  K3Layout out;
  const int q = ipar[0];
  const float ra = par_at(par, 1) * kMm / 2.0f, ri = par_at(par, 2) * kMm / 2.0f;
  const float rp = par_at(par, 3) * kMm, s = par_at(par, 4) * kMm / 2.0f;
  const float bz = par_at(par, 6) * kMm, t = bz / 2.0f, hj = par_at(par, 7) * kMm;
  const float habf = par_at(par, 8) * kMm, g = par_at(par, 9) * kMm;
  const float sw_deg = par_at(par, 10), wh = par_at(par, 12) * kMm, r = par_at(par, 13);
  const float kind = par_at(par, 11);

  if (q < 2) {
    out.fault = " Der Stator muss mindestens 2 Zaehne haben!";
    return out;
  }
  if (ra <= 0.0f || ri <= 0.0f || rp <= 0.0f || bz <= 0.0f || g <= 0.0f || hj <= 0.0f ||
      habf < 0.0f || sw_deg <= 0.0f || wh <= 0.0f) {
    out.fault = " Da, Di, Rp, Bz, Hj, Airgap, Sw, Wh muessen groesser 0 sein! Habf groesser gleich "
                "0 sein!";
    return out;
  }
  if (kind != 1.0f && kind != 0.0f) {
    out.fault = " Wicklungsart muss par=1 oder schraeg=0 sein!";
    return out;
  }
  if (ra <= ri) {
    out.fault = " Da muss groesser als Di sein!";
    return out;
  }
  if (hj >= ra - ri) {
    out.fault = " Jochhoehe zu gross!";
    return out;
  }
  if (hj > ra - habf) {
    out.fault = " Jochhoehe oder Hoehe Abflachung zu gross!";
    return out;
  }

  const float beta = kPi / static_cast<float>(q);
  const float sb = std::sin(beta), cb = std::cos(beta);
  const float m = std::tan(1.5707964f - beta);
  const float l = s / sb;
  const float yc = ri - rp;
  const float u0 = wh + t;
  const float w = ra - hj;
  auto& x = out.x;
  auto& y = out.y;
  out.beta = beta;
  out.face_yc = yc;
  out.face_r = rp;

  // P0..P2: the face top, where the slot-opening edge meets the face, the end of the slit.
  x[0] = 0.0f, y[0] = ri;
  const float a = m * m + 1.0f;
  x[1] = larger_root(a, 2.0f * m * (l - yc), (l - yc) * (l - yc) - rp * rp);
  x[14] = larger_root(a, 2.0f * m * (rp - ri), (rp - ri) * (rp - ri) - rp * rp);
  if (!std::isfinite(x[1]) || !std::isfinite(x[14]) || x[1] < 0.0f) {
    // The slot opening misses the pole-shoe face: the face would end in nothing.
    out.fault = " Nutoeffnung zu gross!";
    return out;
  }
  y[1] = l + m * x[1];
  x[2] = x[1] + s * sb, y[2] = y[1] + s * cb;
  if (x[2] < u0) {
    out.fault = " Wicklungshoehe zu gross!";
    return out;
  }
  y[14] = m * x[14];
  const float r25 = ri - 0.4f * g;
  if (r25 >= std::hypot(x[14], y[14])) {
    out.fault = " Ueberschneidung mit Luftspaltknotenketten! Rp vergroessern!";
    return out;
  }
  x[3] = u0, y[3] = y[2] + (x[2] - u0) / kSqrt3;
  x[4] = t, y[4] = y[2] + (x[2] - t) / kSqrt3;

  // The coil space at the yoke.
  float c = std::sqrt(w * w - habf * habf);
  const float d = w * sb;
  float bflat = habf;
  if (c > d) {
    out.flat_beyond = true;
    c = d;
    bflat = w * cb;
  }
  const bool flat = out.flat_beyond;
  if (t >= c && (kind == 0.0f || flat)) {
    // The tooth reaches the flattening (slanted winding) or fills the pitch at the yoke.
    out.fault = " Zahnbreite zu gross!";
    return out;
  }
  if (kind == 1.0f && flat && u0 > c) {
    // The parallel coil side would cross the half-pitch border before the yoke.
    out.fault = " Wicklungshoehe zu gross!";
    return out;
  }
  // The flank meets the yoke circle, or the flattening where that lies nearer the axis.
  x[5] = t, y[5] = t < c ? std::sqrt(w * w - t * t) : bflat;
  const float u = u0, v = y[3];
  bool coil_on_circle = false;  // P6..P7 run along the yoke circle
  if (kind == 0.0f) {
    if (!flat) {
      x[6] = c, y[6] = bflat;
      x[7] = u + (bflat - v) / m, y[7] = bflat;
      if (x[7] < c) {
        // The slanted coil side meets the yoke circle before the flattening begins.
        out.fault = " Hoehe Abflachung zu klein fuer schraege Wicklung!";
        return out;
      }
    } else {
      const float gamma = std::asin(u / std::hypot(u, v));
      x[6] = w * std::sin(gamma), y[6] = w * std::cos(gamma);
      const float up = (w - v + u * cb / sb) * sb;
      x[7] = up, y[7] = w * std::cos(std::asin(std::min(1.0f, up / w)));
      coil_on_circle = true;
    }
    x[12] = x[7], y[12] = y[7];
  } else if (u0 > c) {
    x[6] = std::max(t, c), y[6] = habf;
    x[7] = u0, y[7] = bflat;
    x[12] = x[7], y[12] = y[7];
  } else {
    x[6] = u0, y[6] = std::sqrt(w * w - u0 * u0);
    x[12] = x[6], y[12] = y[6];
    x[7] = c, y[7] = bflat;
    coil_on_circle = true;
  }
  x[8] = std::tan(beta) * bflat, y[8] = bflat;
  x[9] = ra * sb, y[9] = ra * cb;
  x[10] = 0.0f, y[10] = ra;
  x[11] = x[3], y[11] = y[3];
  x[13] = x[1], y[13] = y[1];
  x[15] = x[14] + s * sb, y[15] = y[14] + s * cb;
  x[16] = x[2], y[16] = y[2];
  x[17] = 0.0f, y[17] = y[4];
  x[18] = 0.0f, y[18] = ra;
  x[19] = x[15], y[19] = y[15];
  x[20] = x[8], y[20] = y[8];
  x[21] = 0.0f, y[21] = ri;
  x[22] = 0.0f, y[22] = r25;
  x[23] = 0.0f, y[23] = ri - 0.6f * g;
  x[24] = (ri - 0.6f * g) * sb, y[24] = (ri - 0.6f * g) * cb;
  x[25] = r25 * sb, y[25] = r25 * cb;
  x[26] = x[14], y[26] = y[14];
  x[27] = x[25], y[27] = y[25];
  x[28] = x[22], y[28] = y[22];
  x[29] = 0.0f, y[29] = y[4];
  x[30] = 0.0f, y[30] = ri;
  x[31] = 0.0f, y[31] = y[4];
  x[32] = x[4], y[32] = y[4];

  // Node distances: along the bore, and the coarse one of tooth and yoke.
  const float sw = sw_deg * kPi / 180.0f;
  out.node_dist = sw * (ri - g / 2.0f);
  out.density = r < 0.2f ? 1.0f : std::max(0.5f, r);
  out.coarse_dist = 4.0f * out.node_dist / out.density;
  auto len = [&](int i, int j) { return std::hypot(x[j] - x[i], y[j] - y[i]); };
  auto fine = [&](int i) { return nint(len(i, i + 1) / out.node_dist) + 1; };
  auto coarse = [&](int i, int j) { return nint(len(i, j) / out.coarse_dist) + 1; };
  const int arc_gap = nint(beta / sw) + 1;

  using K = K3Chain::Kind;
  auto add = [&](K kind_of, int i, int j, int count, bool axis = false) {
    out.chains.push_back({kind_of, x[i], y[i], x[j], y[j], count, axis});
  };
  // The face runs from the slot opening to the axis, counter-clockwise about its centre; at
  // least its two ends so that the shoe stays closed for a step as wide as the face.
  add(K::face_arc, 1, 0, std::max(2, nint(beta / sw) - 1));
  add(K::line, 1, 2, 3);
  add(K::line, 2, 3, fine(2));
  add(K::line, 3, 4, fine(3));
  add(K::half_ends, 4, 5, coarse(4, 5));
  add(K::origin_arc, 6, 5, coarse(5, 6));
  if (flat) {
    add(coil_on_circle ? K::origin_arc : K::line, 7, 6, coarse(6, 7));
    // The yoke circle on to the border (nothing when the coil corner lies on it already).
    if (len(7, 8) > 1e-6f) add(K::origin_arc, 8, 7, coarse(7, 8));
    add(K::line, 8, 9, coarse(8, 9));
  } else {
    if (coil_on_circle)
      add(K::origin_arc, 7, 6, coarse(6, 7));
    else
      add(K::line, 6, 7, coarse(6, 7));
    add(K::line, 7, 8, coarse(7, 8));
    add(K::line, 8, 9, coarse(8, 9));
  }
  add(K::origin_arc, 9, 10, coarse(9, 10));
  add(K::half_ends, 11, 12, coarse(11, 12));
  add(K::line, 13, 14, fine(13));
  add(K::line, 14, 15, fine(14));
  add(K::line, 15, 16, fine(15));
  add(K::half_ends, 17, 18, coarse(17, 18), true);
  add(K::half_ends, 19, 20, coarse(19, 20));
  add(K::line, 21, 22, fine(25), true);
  add(K::line, 22, 23, fine(22), true);
  add(K::line, 24, 25, fine(24));
  add(K::line, 25, 26, fine(25));
  add(K::origin_arc, 24, 23, arc_gap);
  add(K::origin_arc, 27, 28, arc_gap);
  add(K::line, 29, 30, fine(29), true);
  add(K::line, 31, 32, fine(31));
  return out;
}

namespace stator_k3_63_detail {

// Lays one chain turned by `angle`; `mirror` lays its image in the tooth axis.
void lay_k3_chain(const K3Chain& ch, const K3Layout& lay, float angle, bool mirror) {
  float x1 = ch.x1, y1 = ch.y1, x2 = ch.x2, y2 = ch.y2;
  if (mirror) {
    x1 = -x1, x2 = -x2;
    // Arcs keep running counter-clockwise: the ends change roles.
    if (ch.kind == K3Chain::Kind::face_arc || ch.kind == K3Chain::Kind::origin_arc) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
  }
  switch (ch.kind) {
    case K3Chain::Kind::line:
      ndchn_line(x1, y1, x2, y2, ch.count, angle);
      break;
    case K3Chain::Kind::half_ends:
      ndchn_line_half_ends(x1, y1, x2, y2, ch.count, angle);
      break;
    case K3Chain::Kind::face_arc: {
      float r2 = std::hypot(x2, y2), p2 = polar_angle(x2, y2);
      ndchn_arc(std::hypot(x1, y1), polar_angle(x1, y1), r2, p2, 0.0f, lay.face_yc, lay.face_r,
                ch.count, angle);
      break;
    }
    case K3Chain::Kind::origin_arc: {
      float r1 = std::hypot(x1, y1), p1 = polar_angle(x1, y1);
      float r2 = std::hypot(x2, y2), p2 = polar_angle(x2, y2);
      ndchn_arc_center(r1, p1, r2, p2, ch.count, angle);
      break;
    }
  }
}

// The window over the key points of the generated half (both halves and the whole circle's
// box when more than one tooth is built), turned into place.
void set_k3_window(const K3Layout& lay, int generated, float rho) {
  if (generated > 1) {
    const float ymax = *std::max_element(lay.y.begin(), lay.y.end());
    set_window_extent(-ymax, -ymax, ymax, ymax, 0);
    return;
  }
  const float cr = std::cos(rho), sr = std::sin(rho);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < lay.x.size(); ++i) {
    const float xt = lay.x[i] * cr - lay.y[i] * sr, yt = lay.x[i] * sr + lay.y[i] * cr;
    x0 = std::min(x0, xt), x1 = std::max(x1, xt);
    y0 = std::min(y0, yt), y1 = std::max(y1, yt);
  }
  set_window_extent(x0, y0, x1, y1, 0);
}

}  // namespace stator_k3_63_detail

void nodechain_k3_63(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace stator_k3_63_detail;
  ierr = 0;
  float& pick = grf::view().max_dist;
  const float saved_pick = pick;
  pick = 0.01f * saved_pick;
  control().coord_system = kCoordPolar;
  TplGeomState& tpl = ndchn_state().tpl;
  if (ipar[1] > ipar[0]) ipar[1] = ipar[0];
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  if (ipar[0] <= 0 || ipar[1] <= 0) {
    ierr = 1;
    pick = saved_pick;
    return;
  }
  const K3Layout lay = k3_63_layout(par, ipar);
  if (!lay.fault.empty()) {
    write_mess(lay.fault);
    ierr = 1;
    pick = saved_pick;
    return;
  }
  tpl.airgap_mesh_width = lay.node_dist;
  const int generated = ipar[1];
  const float rho = gpar[2] * kPi / 180.0f;
  run_restoring_on_error(
      [&] {
        set_k3_window(lay, generated, rho);
        for (int k = 1; k <= generated; ++k) {
          const float angle = rho + static_cast<float>(k - 1) * 2.0f * lay.beta;
          for (const K3Chain& ch : lay.chains) lay_k3_chain(ch, lay, angle, false);
          if (generated == 1) continue;
          // The axis chains are their own mirror images: laid once.
          for (const K3Chain& ch : lay.chains)
            if (!ch.on_axis) lay_k3_chain(ch, lay, angle, true);
        }
      },
      ierr);
  pick = saved_pick;
}

}  // namespace quelm::model
