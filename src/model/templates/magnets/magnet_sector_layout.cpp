#include "model/templates/magnets/magnet_sector_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_sector_detail {
namespace {

constexpr int kSectorMaxNodes = 499;     // nodes of one chain
constexpr double kSectorTiny = 1e-6;     // a piece shorter than this is no piece
constexpr double kAngleStep = 1e-4;      // step of the corner angle searches, rad
constexpr double kFlatTopArcAngle = 0.2617994;  // a flat top wider than this gets an air cap

int nint(double v) { return static_cast<int>(std::lround(v)); }
// The frame's plane helpers under the short names of this layout's formulas.
constexpr auto len = tpl_distance;
constexpr auto ang = tpl_angle;
constexpr auto rad = tpl_radius;
constexpr auto polar = tpl_polar;
constexpr auto flip = tpl_flip;
TplPoint mean4(TplPoint a, TplPoint b, TplPoint c, TplPoint d) {
  return {(a.x + b.x + c.x + d.x) / 4.0, (a.y + b.y + c.y + d.y) / 4.0};
}
int cap(int n) { return std::clamp(n, 0, kSectorMaxNodes); }

// The point of the circle of radius r about (c, 0) on the ray phi (c < r).
TplPoint on_circle_ray(double c, double r, double phi) {
  const double s = std::sin(phi);
  const double t = c * std::cos(phi) + std::sqrt(std::max(0.0, r * r - c * c * s * s));
  return polar(t, phi);
}

// The point of the circle of radius r about (c, 0) at the height y (outer intersection).
TplPoint on_circle_height(double c, double r, double y) {
  return {c + std::sqrt(std::max(0.0, r * r - y * y)), y};
}

struct Builder {
  std::vector<TplChain>& chains;

  void line(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::line, a, b, cap(std::max(n, 2))));
  }
  void line_dist(TplPoint a, TplPoint b, double dist) {
    TplChain c = tpl_chain(TplChainKind::line_dist, a, b, 0);
    c.dist = dist;
    chains.push_back(c);
  }
  void polar_line(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::polar, a, b, cap(std::max(n, 2))));
  }
  void half_ends(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::half_ends, a, b, cap(std::max(n, 2))));
  }
  // Arc about the origin, laid counter-clockwise from the smaller to the larger angle.
  void arc0(TplPoint a, TplPoint b, int n) {
    if (ang(a) > ang(b)) std::swap(a, b);
    chains.push_back(tpl_chain(TplChainKind::arc_origin, a, b, cap(std::max(n, 2))));
  }
  // Arc of radius r about (c, 0), counter-clockwise about its centre.
  void arc(TplPoint a, TplPoint b, double c, double r, int n) {
    if (std::atan2(a.y, a.x - c) > std::atan2(b.y, b.x - c)) std::swap(a, b);
    TplChain ch = tpl_chain(TplChainKind::arc, a, b, cap(std::max(n, 2)));
    ch.centre = {c, 0.0};
    ch.radius = r;
    chains.push_back(ch);
  }
  // Both halves of a piece of the upper half pole.
  template <typename F>
  void both(F&& lay) {
    lay(false);
    lay(true);
  }
};

}  // namespace
}  // namespace magnet_sector_detail

MagnetShellWidth magnet_shell_width(double rm, double h, double alpha, double w, bool percent,
                                    double theta) {
  MagnetShellWidth out;
  double v = w / 2.0;
  if (percent) {
    for (int i = 0; i < 19; ++i) {
      const double x = std::sqrt(std::max(0.0, rm * rm - v * v)) + h;
      v = std::hypot(x, v) * std::sin(alpha);
    }
  }
  v = std::min(v, rm);
  const double inner = std::atan2(v, std::sqrt(std::max(0.0, rm * rm - v * v)));
  if (inner >= theta) {
    v = rm * std::sin(theta);
    out.cut = true;
  }
  out.v = v;
  out.outer_angle = std::atan2(v, std::sqrt(std::max(0.0, rm * rm - v * v)) + h);
  return out;
}

MagnetSectorLayout magnet_sector_layout(const MagnetSectorDims& dims) {
  using namespace magnet_sector_detail;
  MagnetSectorLayout L;
  L.dims = dims;
  MagnetSectorDims& m = L.dims;
  const double ra = m.ra, h = m.h, rm = ra - h, th = m.theta;
  const bool rotor = !m.stator;
  const MagnetSectorType type = m.type;
  auto& P = L.p;
  const bool inverse_cos = m.ha < 0.0;
  double ha = m.ha;
  if (m.stator || ha <= 0.0 || ha > ra) ha = ra;
  double c = ra - ha;
  // The surface radius is raised when the surface circle would cut too deep into the magnet.
  auto correct_surface = [&](double limit) {
    if (c > limit) {
      ha = std::min(1.05 * (ra - limit), ra);
      c = ra - ha;
    }
  };
  const double alpha = std::min(m.alpha, th);

  // The cross-section: outer corner P1, inner corner P2, surface P0 and yoke side P4 on the
  // axis.
  P[0] = {ra, 0.0};
  P[4] = {rm, 0.0};
  if (rotor) {
    switch (type) {
      case MagnetSectorType::ring: {
        const double x2 = rm * std::cos(alpha);
        correct_surface(0.8 * (ra * ra - rm * rm) / (ra - x2));
        P[2] = polar(rm, alpha);
        P[1] = on_circle_ray(c, ha, alpha);
        break;
      }
      case MagnetSectorType::ring_parallel: {
        const double b = std::min(m.w / 2.0, rm * std::sin(th));
        const double x2 = rm > b ? std::sqrt(rm * rm - b * b) : 0.0;
        correct_surface(0.5 * (ra * ra - x2 * x2 - b * b) / (ra - x2));
        P[2] = {x2, b};
        P[1] = on_circle_height(c, ha, b);
        break;
      }
      case MagnetSectorType::block: {
        const double k = 2.0 * h * std::cos(kPiDouble - th);
        const double b_max = (k + std::sqrt(4.0 * (ra * ra - h * h) + k * k)) / 2.0 * std::sin(th);
        double phi = std::asin(std::min(m.w / 2.0, b_max) / ra);
        P[1] = polar(ra, phi);
        P[2] = {P[1].x - h, P[1].y};
        while (ang(P[2]) > th + kAngleStep && phi > kAngleStep) {
          phi -= kAngleStep;
          P[1] = polar(ra, phi);
          P[2] = {P[1].x - h, P[1].y};
        }
        P[0] = {P[1].x, 0.0};
        P[4] = {P[2].x, 0.0};
        c = 0.0;
        ha = ra;
        break;
      }
      case MagnetSectorType::flat_bottom: {
        const double b = std::min(rm * std::tan(th), m.w / 2.0);
        correct_surface(0.5 * (ra * ra - rm * rm - b * b) / (ra - rm));
        P[2] = {rm, b};
        P[1] = on_circle_height(c, ha, b);
        P[1].x = std::max(P[1].x, P[2].x);
        break;
      }
      case MagnetSectorType::shell: {
        const MagnetShellWidth sw = magnet_shell_width(rm, h, alpha, m.w, m.percent, th);
        const double x30 = std::sqrt(std::max(0.0, rm * rm - sw.v * sw.v));
        P[1] = {x30 + h, sw.v};
        P[30] = {x30, sw.v};
        P[2] = P[30];
        c = 0.0;
        ha = ra;
        break;
      }
    }
  } else {
    switch (type) {
      case MagnetSectorType::ring_parallel: {
        P[1] = polar(ra, alpha);
        const double y1 = std::min(P[1].y, P[1].x * std::tan(th));
        P[2] = {std::sqrt(std::max(0.0, rm * rm - y1 * y1)), y1};
        P[1].x = std::min(P[1].x, P[2].x);
        break;
      }
      case MagnetSectorType::block:
      case MagnetSectorType::flat_bottom: {
        double b = m.w / 2.0;
        double phi = std::atan2(b, ra);
        while (phi > th + kAngleStep) {
          phi -= kAngleStep;
          b = ra * std::tan(phi);
        }
        P[1] = {ra, b};
        P[2] = {std::sqrt(std::max(0.0, rm * rm - b * b)), b};
        break;
      }
      default:
        P[1] = polar(ra, alpha);
        P[2] = polar(rm, alpha);
        break;
    }
  }
  // The inverse-cosine surface: the air gap widens towards the pole boundaries. The contour
  // runs from the axis until it meets the magnet side, the flat bottom or the yoke circle;
  // that point is the outer corner (and, on the yoke circle, the inner corner as well).
  const bool contour =
      inverse_cos && (type == MagnetSectorType::ring || type == MagnetSectorType::ring_parallel ||
                      (rotor && type == MagnetSectorType::flat_bottom));
  bool cusp = false;
  if (contour) {
    const double sgn = rotor ? 1.0 : -1.0, lg = m.lg, sg = m.sg;
    auto r_at = [&](double phi) {
      if (lg <= 0.0) return ra;
      return ra - sgn * (lg / std::cos(phi * kPiDouble / (2.0 * th)) - lg);
    };
    const double r2 = rad(P[2]);
    const double side_angle = ang(P[1]), side_y = P[1].y;
    const bool radial_side = type == MagnetSectorType::ring;
    const int reductions = rotor ? 250 : 450;
    std::vector<TplPoint>& pts = L.contour;
    pts = {{r_at(0.0), 0.0}};
    double phi = 0.0;
    TplPoint end = pts.front();
    while (pts.size() < 80000) {
      double dphi = sg / ra;
      TplPoint q;
      for (int i = 0;; ++i) {
        q = polar(r_at(std::min(phi + dphi, th * (1.0 - 1e-9))), phi + dphi);
        if (len(q, pts.back()) <= sg || i >= reductions || dphi <= 2.0 * sg / (100.0 * ra)) break;
        dphi -= sg / (100.0 * ra);
      }
      const TplPoint prev = pts.back();
      const double ph = phi + dphi;
      auto between = [&](double f) {
        return TplPoint{prev.x + f * (q.x - prev.x), prev.y + f * (q.y - prev.y)};
      };
      if (sgn * (rad(q) - r2) <= 0.0) {  // the yoke circle
        const double f = (rad(prev) - r2) / (rad(prev) - rad(q));
        const double a = phi + f * dphi;
        end = polar(r2, a);
        if (radial_side && a > side_angle) {
          end = polar(r_at(side_angle), side_angle);
        } else {
          cusp = true;
        }
        break;
      }
      if (radial_side && ph >= side_angle) {
        end = polar(r_at(side_angle), side_angle);
        break;
      }
      if (!radial_side && q.y >= side_y) {
        end = between((side_y - prev.y) / (q.y - prev.y));
        break;
      }
      if (type == MagnetSectorType::flat_bottom && q.x <= rm) {
        end = between((prev.x - rm) / (prev.x - q.x));
        cusp = true;
        break;
      }
      pts.push_back(q);
      phi = ph;
    }
    if (pts.size() > 1 && len(pts.back(), end) < sg) pts.pop_back();
    pts.push_back(end);
    P[0] = pts.front();
    P[1] = end;
    if (cusp) P[2] = end;
  }
  // The inner corner never lies beyond the pole boundary.
  if (ang(P[2]) > th) P[2] = polar(rad(P[2]), th);
  P[12] = polar(rad(P[2]), th);
  if (len(P[2], P[12]) < kSectorTiny) P[2] = P[12];
  if (rotor && type == MagnetSectorType::shell && len(P[2], P[12]) < std::fabs(h) / 10.0) {
    P[2] = P[12];
  }
  if (ang(P[1]) > th) P[1] = polar(rad(P[1]), th);
  P[13] = polar(rad(P[1]), th);
  if (len(P[1], P[13]) < kSectorTiny) P[1] = P[13];
  P[3] = P[12];
  P[14] = P[1];
  L.c = c;
  m.ha = ha;
  const bool parallel = type != MagnetSectorType::ring;
  L.alpha_c = (rotor && type != MagnetSectorType::ring_parallel && type != MagnetSectorType::shell)
                  ? ang(P[1])
                  : ang(P[2]);
  const double r1 = rad(P[1]);
  L.gap = len(P[1], P[13]) > kSectorTiny || len(P[2], P[12]) > kSectorTiny;
  // A contour that ends on the yoke circle leaves no gap region: the band reaches the yoke.
  L.cusp = cusp && L.gap;
  if (L.cusp) m.iron = MagnetSectorIron::none;
  if (!L.gap) m.iron = MagnetSectorIron::none;
  const bool both_on_boundary =
      len(P[1], P[13]) < kSectorTiny && len(P[2], P[12]) < kSectorTiny;

  // Band points, iron between the magnets, bridges, yoke.
  L.band = std::fabs(m.g) > kSectorTiny;
  const double g = m.g;
  if (L.band) {
    P[15] = {ra + g / 2.0, 0.0};
    P[16] = {ra + g, 0.0};
    P[17] = polar(ra + g, th);
    P[18] = polar(ra + g / 2.0, th);
  } else {
    P[15] = P[16] = {r1, 0.0};
    P[17] = P[18] = polar(r1, th);
  }
  if (m.iron == MagnetSectorIron::up_to_rfe) {
    const double y2 = P[2].y;
    P[28] = parallel ? TplPoint{std::sqrt(std::max(0.0, m.rfe * m.rfe - y2 * y2)), y2}
                     : polar(m.rfe, L.alpha_c);
    P[29] = polar(m.rfe, th);
  } else {
    P[28] = P[1];
    P[29] = P[13];
  }
  const double x4 = P[4].x;
  const double ri = m.ri;
  const bool yoke = std::fabs(h) < 0.9999999 * std::fabs(ra - ri);
  bool bridges = yoke && std::fabs(m.bh) > kSectorTiny && m.bw > kSectorTiny;
  // The pocket needs room between the two bridges.
  if (bridges && (x4 - m.bh - (ri + m.bh)) * (rotor ? 1.0 : -1.0) <= kSectorTiny) bridges = false;
  P[19] = P[20] = {x4, 0.0};
  P[10] = {ri, 0.0};
  P[11] = polar(ri, th);
  if (bridges) {
    const double rb = ri + m.bh;
    const double gamma = std::asin(std::min(1.0, m.bw / (2.0 * std::fabs(rb))));
    P[5] = {x4 - m.bh, 0.0};
    P[6] = {x4 - m.bh, m.bw / 2.0};
    P[8] = polar(rb, th - gamma);
    P[7] = {P[8].x + m.bh * std::cos(th), P[8].y + m.bh * std::sin(th)};
    P[9] = {rb, 0.0};
  } else {
    P[5] = P[6] = P[7] = P[8] = P[9] = {x4, 0.0};
  }

  // Node counts.
  const double sg = m.sg, d = m.d, dr = m.dr;
  const double ah = std::fabs(h);
  L.q = std::max(1, nint(th / m.step));
  L.airgap_nodes = 2 * L.q + 1;
  auto dflt = [&](double l) { return std::max(2, nint(l / (sg * std::pow(d, 0.7))) + 1); };
  auto side_piece = [&](double l) { return std::max(3, nint(l / (sg * std::pow(d, 0.8))) + 1); };
  auto region = [&](double l, double w) { return std::max(2, nint(w * l / dr) + 1); };
  const int ns = std::max(1, m.sections);
  const double y1 = P[1].y;
  const bool block = type == MagnetSectorType::block;
  L.n_arc = std::max(2, nint((block ? y1 : alpha * ra) / (sg * std::pow(d, 0.3))) + 1);
  const double gap_len = (th - L.alpha_c) * ra;
  const int t0 = dflt(gap_len);
  L.kb = 1;
  if (ns == 1) {
    L.t = t0 + 1;
    if (d < 2.0 && L.gap) {
      L.n_arc = L.q - t0 + 2;
      if (0.8 * ra * m.step > (th - alpha) * ra / std::max(1, t0 - 1)) L.n_arc += 1;
      L.n_arc = std::max(2, L.n_arc);
    }
    L.k = 0;
  } else {
    L.k = block ? nint(2.0 * y1 / ns / (sg * std::pow(d, 0.6))) + 1
                : nint((2.0 * L.alpha_c / ns) / m.step) + 1;
    L.a = 0;
    if (L.k <= 6) {
      L.k = 7;
      const double width = 3.3 * (block ? y1 : L.alpha_c * ra) / (6.0 * ns);
      L.a = nint(1.65 * sg * std::pow(d, 0.3) / width);
      if (L.a >= 1) {
        L.airgap_nodes = 2 * L.q * L.a + 1;
        L.kb = L.a > 1 ? L.a - 1 : 1;
      }
    }
    L.t = nint(gap_len / (sg * std::pow(d, 0.3))) + 1;
    const int half = nint((2.0 * L.q + 1.0 - (L.k - 1.0) * ns - 1.0) / 2.0) + 1;
    if (half > 6 && std::abs(half - L.t) <= 1) L.t = half;
    if (L.a >= 1) L.t = L.a * (L.t - 1) + 1;
  }
  L.t = std::max(L.t, 2);
  L.airgap_nodes = cap(L.airgap_nodes);
  const double side_len = len(P[1], P[2]);
  L.n_side = nint(0.8 * side_len / (sg * std::pow(d, 0.4))) + 1;
  if (L.n_side <= 2) L.n_side = side_len > 0.8 * ah ? 4 : 3;
  if (L.n_side < 4 && side_len > 0.8 * ah) L.n_side = 4;
  L.n_radial = std::max({4, nint(0.9 * ah / (sg * std::pow(d, 0.8))) + 1, L.n_side});
  if (side_len > 0.8 * ah) L.n_side = std::max(L.n_side, L.n_radial);
  const bool rfe = m.iron == MagnetSectorIron::up_to_rfe;
  if (rfe) L.n_radial = side_piece(len(P[2], P[28])) + side_piece(len(P[1], P[28])) - 1;

  // Section boundaries from the mirrored corners to the corners.
  const TplPoint yoke_end = P[2];
  auto boundary = [&](double u) -> std::pair<TplPoint, TplPoint> {  // u in [-1, 1]
    if (!rotor) {
      if (type == MagnetSectorType::block || type == MagnetSectorType::flat_bottom) {
        const double y = u * P[2].y;
        return {{std::sqrt(std::max(0.0, rm * rm - y * y)), y}, {P[1].x, y}};
      }
      const double phi = u * ang(P[2]);
      const TplPoint yk = polar(rm, phi);
      if (type == MagnetSectorType::ring_parallel) return {yk, on_circle_height(0.0, ra, yk.y)};
      return {yk, polar(ra, phi)};
    }
    switch (type) {
      case MagnetSectorType::ring: {
        const double phi = u * L.alpha_c;
        return {polar(rm, phi), on_circle_ray(c, ha, phi)};
      }
      case MagnetSectorType::ring_parallel: {
        const TplPoint yk = polar(rm, u * ang(P[2]));
        return {yk, on_circle_height(c, ha, yk.y)};
      }
      case MagnetSectorType::shell: {
        const TplPoint yk = polar(rm, u * ang(yoke_end));
        return {yk, {std::sqrt(std::max(0.0, rm * rm - yk.y * yk.y)) + h, yk.y}};
      }
      case MagnetSectorType::flat_bottom: {
        const double y = u * P[2].y;
        return {{rm, y}, on_circle_height(c, ha, y)};
      }
      case MagnetSectorType::block: {
        const double y = u * P[2].y;
        return {{P[2].x, y}, {P[1].x, y}};
      }
    }
    return {};
  };
  for (int j = 0; j <= ns; ++j) {
    if (j == 0) {
      L.yoke_side.push_back(flip(yoke_end));
      L.surface.push_back(flip(P[1]));
    } else if (j == ns) {
      L.yoke_side.push_back(yoke_end);
      L.surface.push_back(P[1]);
    } else {
      const auto [yk, sf] = boundary(-1.0 + 2.0 * j / ns);
      L.yoke_side.push_back(yk);
      L.surface.push_back(sf);
    }
  }

  Builder b{L.chains};
  // The magnet: yoke side, surface and section boundaries.
  const bool straight_yoke = rotor && (block || type == MagnetSectorType::flat_bottom);
  const bool straight_top = block;
  int yoke_nodes = ns == 1 ? 2 * L.n_arc - 1 : L.k;
  int top_nodes = yoke_nodes;
  if (ns == 1) {
    if (rotor && type == MagnetSectorType::shell) yoke_nodes = top_nodes = 2 * L.n_arc + 1;
    if (rotor && (type == MagnetSectorType::flat_bottom || 0.85 * ra > ha)) top_nodes += 2;
    if (block && m.poles <= 7) top_nodes += 2;
  }
  for (int j = 1; j <= ns; ++j) {
    const TplPoint y0 = L.yoke_side[j - 1], y1p = L.yoke_side[j];
    const TplPoint s0 = L.surface[j - 1], s1 = L.surface[j];
    if (straight_yoke) {
      b.line(y0, y1p, yoke_nodes);
    } else {
      b.arc0(y0, y1p, yoke_nodes);
    }
    if (contour) {
      TplChain ch = tpl_chain(TplChainKind::points, s0, s1, 0);
      for (auto it = L.contour.rbegin(); it != L.contour.rend(); ++it) {
        ch.points.push_back(flip(*it));
      }
      ch.points.insert(ch.points.end(), L.contour.begin() + 1, L.contour.end());
      b.chains.push_back(ch);
    } else if (straight_top) {
      b.line(s0, s1, top_nodes);
    } else if (rotor && type == MagnetSectorType::shell) {
      b.arc(s0, s1, h, rm, top_nodes);
    } else if (c > 0.0) {
      b.arc(s0, s1, c, ha, top_nodes);
    } else {
      b.arc0(s0, s1, top_nodes);
    }
    if (j < ns) {
      if (type == MagnetSectorType::flat_bottom || type == MagnetSectorType::shell) {
        b.line_dist(s1, y1p, sg * std::pow(d, 0.6));
      } else {
        b.line(s1, y1p, L.n_radial);
      }
    }
  }
  // The magnet sides, the gap beside the magnet and the pole boundary.
  const double dist06 = sg * std::pow(d, 0.6);
  const bool rfe_arc = rfe && (m.rfe < 0.99 * ra || m.rfe > 1.01 * ra);
  b.both([&](bool mirrored) {
    auto at = [&](int i) { return mirrored ? flip(P[i]) : P[i]; };
    if (!both_on_boundary) {
      if (rfe) {
        b.line(at(1), at(28), side_piece(len(P[1], P[28])));
        b.line(at(28), at(2), side_piece(len(P[2], P[28])));
      } else {
        b.line(at(1), at(2), L.n_side);
      }
    }
    if (L.gap) {
      if (len(P[2], P[12]) > kSectorTiny) {
        b.arc0(at(2), at(12), type == MagnetSectorType::ring ? L.t : dflt(len(P[2], P[12])));
      }
      if (len(P[1], P[13]) > kSectorTiny && !L.cusp) b.arc0(at(1), at(13), L.t);
      if (rfe) {
        b.line(at(13), at(29), side_piece(len(P[13], P[29])));
        b.line(at(29), at(12), side_piece(len(P[12], P[29])));
        if (rfe_arc) {
          b.arc0(at(28), at(29),
                 type == MagnetSectorType::ring ? L.t : side_piece(len(P[28], P[29])));
        }
      } else if (len(P[2], P[12]) < kSectorTiny) {
        b.line_dist(at(13), at(12), dist06);
      } else {
        b.line(at(13), at(12), L.n_side);
      }
    } else {
      b.line(at(13), at(12), L.n_side);
    }
  });
  // The air over a wide flat top.
  const bool flat_cap = rotor && block && L.alpha_c > kFlatTopArcAngle;
  if (flat_cap) b.arc0(flip(P[1]), P[1], std::max(3, L.airgap_nodes - 2 * L.t + 2));
  // Bridges round the pocket under the magnet.
  if (bridges) {
    b.both([&](bool mirrored) {
      auto at = [&](int i) { return mirrored ? flip(P[i]) : P[i]; };
      b.line(at(5), at(6), region(len(P[5], P[6]), 1.0));
      b.line(at(6), at(7), region(len(P[6], P[7]), 1.0));
      b.line(at(7), at(8), region(len(P[7], P[8]), 1.0));
      b.arc0(at(9), at(8), region(len(P[8], P[9]), 1.0));
    });
    b.line(P[9], P[10], region(len(P[9], P[10]), 3.0));
  }
  // The yoke: the pole boundary below the magnet and the limit arc.
  int limit_nodes = 0;
  if (yoke) {
    const double l1211 = len(P[12], P[11]);
    const bool straight = 2.5 * ah >= std::fabs(ra - ri) && !inverse_cos;
    int n1211 = 0;
    if (straight) {
      const int n212 = type == MagnetSectorType::ring ? L.t : dflt(len(P[2], P[12]));
      int mm = ns == 1 ? 2 * L.n_arc + 2 * n212 - 3 : 2 * n212 + ns * (L.k - 1) - 1;
      mm = std::max(mm, 3);
      n1211 = nint(l1211 / (3.0 * th * std::fabs(x4) / (mm - 1))) + 1;
      if (n1211 <= 2) n1211 = 4;
    } else {
      n1211 = std::max(4, nint(0.3 * l1211 / (sg * std::pow(d, 0.8))) + 1);
    }
    b.both([&](bool mirrored) {
      const TplPoint a = mirrored ? flip(P[12]) : P[12];
      const TplPoint e = mirrored ? flip(P[11]) : P[11];
      if (straight) {
        b.line(a, e, n1211);
      } else {
        b.polar_line(a, e, n1211);
      }
    });
    if (bridges) {
      const int nh = std::max(3, nint(2.5 * ri * th / (dr * std::pow(d, 0.8))) + 1);
      b.arc0(flip(P[11]), P[10], nh);
      b.arc0(P[10], P[11], nh);
      limit_nodes = 2 * nh - 1;
    } else {
      const double dexp = block && d > 3.0 ? 1.75 : std::pow(d, 0.8);
      limit_nodes = std::max(3, nint(0.6 * ri * th / (sg * dexp)) + 1);
      b.arc0(flip(P[11]), P[11], limit_nodes);
    }
  }
  // The conducting shaft below the yoke.
  int shaft_nodes = 0;
  if (m.shaft) {
    const int ns_side = std::max(2, nint((ri - m.rs) * 0.2 / dist06) + 1);
    b.both([&](bool mirrored) {
      const TplPoint a = polar(ri, mirrored ? -th : th), e = polar(m.rs, mirrored ? -th : th);
      b.half_ends(a, e, ns_side);
    });
    if (m.rs > kSectorTiny) {
      shaft_nodes = std::max(3, nint(2.0 * m.rs * th / dist06) + 1);
      b.arc0(polar(m.rs, -th), polar(m.rs, th), shaft_nodes);
    }
  }
  // This part's air-gap band: two layers over the pole.
  if (L.band) {
    b.both([&](bool mirrored) {
      auto at = [&](int i) { return mirrored ? flip(P[i]) : P[i]; };
      b.line_dist(at(13), at(18), sg / L.kb);
      b.line_dist(at(18), at(17), 1.2 * sg / L.kb);
    });
    b.arc0(flip(P[18]), P[18], L.airgap_nodes);
    b.arc0(flip(P[17]), P[17], L.airgap_nodes);
  }

  // Regions in mesh order: the shaft, the magnet sections, the air over a flat top, the yoke,
  // the gap beside the magnets, the bridge pocket, the band.
  auto add = [&L](TplPoint ref, MagnetSectorRole role) { L.regions.push_back({ref, role}); };
  if (m.shaft) add({(m.rs + ri) / 2.0, 0.0}, MagnetSectorRole::shaft);
  for (int j = 1; j <= ns; ++j) {
    const TplPoint ctr = ns == 1 ? TplPoint{(P[0].x + P[4].x) / 2.0, 0.0}
                                 : mean4(L.yoke_side[j - 1], L.yoke_side[j], L.surface[j - 1],
                                         L.surface[j]);
    L.centres.push_back(ctr);
    add(ctr, MagnetSectorRole::magnet);
  }
  if (flat_cap) add({(2.0 * P[1].x + ra) / 3.0, 0.0}, MagnetSectorRole::air);
  if (yoke) {
    add({bridges ? (x4 + P[5].x) / 2.0 : (x4 + ri) / 2.0, 0.0}, MagnetSectorRole::yoke);
  }
  if (L.gap && !L.cusp) {
    for (bool mirrored : {false, true}) {
      auto at = [&](int i) { return mirrored ? flip(P[i]) : P[i]; };
      const TplPoint lower = mean4(at(2), at(12), at(28), at(29));
      if (m.iron == MagnetSectorIron::none) {
        add(lower, MagnetSectorRole::air);
      } else {
        add(lower, MagnetSectorRole::gap_iron);
        if (rfe) add(mean4(at(28), at(13), at(29), at(1)), MagnetSectorRole::air);
      }
    }
  }
  if (bridges) add({(P[5].x + P[9].x) / 2.0, 0.0}, MagnetSectorRole::air);
  if (L.band) {
    add(polar(ra + g / 4.0, th / 2.0), MagnetSectorRole::band_inner);
    add(polar(ra + 3.0 * g / 4.0, th / 2.0), MagnetSectorRole::band_outer);
  }

  // Corners, value-zero line and the limit arc.
  L.r_out = L.band ? ra + g : r1;
  L.r_in = m.shaft ? m.rs : ri;
  L.corners = {polar(L.r_in, -th), polar(L.r_out, -th), polar(L.r_out, th), polar(L.r_in, th)};
  L.bcond_line = rotor ? std::array<TplPoint, 2>{L.corners[3], L.corners[0]}
                       : std::array<TplPoint, 2>{L.corners[0], L.corners[3]};
  if (m.shaft) {
    L.limit_segments = std::max(0, shaft_nodes - 1);
  } else if (yoke) {
    L.limit_segments = limit_nodes - 1;
  } else {
    L.limit_segments = ns * (std::max(yoke_nodes, 2) - 1);
  }
  return L;
}

}  // namespace quelm::model
