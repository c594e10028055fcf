#include "model/templates/magnets/m_sector_lin_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace m_sector_lin_layout_detail {

constexpr float kMslTiny = 1e-6f;
constexpr int kMslMaxNodes = 499;
constexpr std::size_t kMslMaxProfile = 248;
// Row and stator ends closer than this count as one end.
constexpr float kMslSameEnd = 1e-6f;

float dist(TplPoint a, TplPoint b) { return static_cast<float>(std::hypot(b.x - a.x, b.y - a.y)); }

TplPoint centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

TplPoint at(float x, float y) { return {x, y}; }

// The point of the line through a and b at the first coordinate x (or at the second, y).
TplPoint on_line_at_x(TplPoint a, TplPoint b, double x) {
  if (std::abs(b.x - a.x) < 1e-12) return {x, b.y};
  const double t = (x - a.x) / (b.x - a.x);
  return {x, a.y + t * (b.y - a.y)};
}
TplPoint on_line_at_y(TplPoint a, TplPoint b, double y) {
  if (std::abs(b.y - a.y) < 1e-12) return {b.x, y};
  const double t = (y - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), y};
}

// Laying order: chains in model coordinates.
struct MslChains {
  const MslDims& d;
  std::vector<TplChain>& out;
  void line(TplPoint a, TplPoint b, int nodes) {
    if (nodes < 1 || dist(a, b) <= kMslTiny) return;
    out.push_back(tpl_chain(TplChainKind::line, msl_model(d, a), msl_model(d, b), nodes));
  }
};

// The shaped magnet top from P1 towards the pole edge: the air gap grows as 1/cos of the
// distance from the pole centre. Moves P2, P3 and P5 to the profile's end.
void shaped_top(const MslDims& d, MslPole& pole) {
  auto& p = pole.p;
  const float hm = d.yt - d.yb;
  if (!(d.xc > d.xm && 0.1f * d.hm < hm)) return;
  std::vector<TplPoint>& prof = pole.profile;
  prof.push_back(p[1]);
  const float cos_edge = std::cos(kPi * (d.bm / 2.0f) / d.tp);
  float xi = 0.0f, depth = d.shape;
  for (;;) {
    const TplPoint last = prof.back();
    float h = d.h;
    TplPoint next;
    for (int tries = 0;; ++tries) {
      float c = std::cos(kPi * (xi + h) / d.tp);
      if (c < 0.0f) c = cos_edge;
      const float y = c > 0.0f ? d.yt - (1.0f / c - 1.0f) * depth : d.yb;
      next = at(static_cast<float>(last.x) - h, y);
      if (dist(last, next) <= 1.1f * d.h || tries > 2000) break;
      h *= 0.98f;
    }
    prof.push_back(next);
    xi += h;
    depth *= 0.99f;
    const bool go_on = next.x > d.xm && next.y > d.yb + 0.1f * d.hm &&
                       prof.size() <= kMslMaxProfile;
    if (!go_on) break;
  }
  if (prof.size() < 2) {
    prof.clear();
    return;
  }
  const TplPoint prev = prof[prof.size() - 2];
  TplPoint end = prof.back();
  // Still above the magnet bottom at the magnet edge (or at the point limit, well above it): the
  // profile ends on the magnet edge.
  const bool at_edge = end.y > d.yb && end.x <= d.xm;
  const bool at_limit = end.x > d.xm && end.y > d.yb + 0.1f * d.hm;
  if (at_edge || at_limit) {
    end = on_line_at_x(prev, end, d.xm);
    end.y = std::max(end.y, static_cast<double>(d.yb));
    prof.back() = end;
    p[2] = end;
    p[3].y = end.y;
    return;
  }
  // Down to the magnet bottom: the magnet edge moves to the profile's end (it stays off the
  // pole edge, so that the space beside the magnet keeps its width).
  end = on_line_at_y(prev, end, d.yb);
  end.x = std::max(end.x, 0.5 * (static_cast<double>(d.x0) + d.xm));
  prof.back() = end;
  if (prof.size() >= 3) {
    const TplPoint second = prof[1];
    if (dist(second, prev) > 1.6f * d.h && prev.y > d.yb + 1.6f * d.h) {
      prof.insert(prof.end() - 1, TplPoint{0.5 * (prev.x + end.x), 0.5 * (prev.y + end.y)});
    }
  }
  p[2] = end;
  p[3].y = d.yb;
  p[5].x = end.x;
}

}  // namespace m_sector_lin_layout_detail

int msl_count(float length, float h) {
  if (length <= m_sector_lin_layout_detail::kMslTiny || h <= 0.0f) return 0;
  const int n = nint(length / h) + 1;
  return std::clamp(n, 2, m_sector_lin_layout_detail::kMslMaxNodes);
}

float msl_coarser_k(float k) { return k > 2.5f ? k + 0.5f : k + 0.25f; }

int msl_element_budget(int numel0, const MslBudget& budget) {
  return numel0 > 9 ? budget.large : budget.small;
}

TplPoint msl_model(const MslDims& d, TplPoint p) { return d.rz ? TplPoint{p.y, p.x} : p; }

MslDims msl_dims(const TplPar& par, const TplIpar& ipar, const MslStator& st, bool rz) {
  const auto mm = [&](int i) { return std::abs(par[static_cast<std::size_t>(i - 1)]) * 0.001f; };
  MslDims d;
  d.poles = ipar[0];
  d.generated = ipar[1];
  d.rz = rz;
  d.hm = mm(3);
  d.tp = mm(5);
  // The magnet width: a percentage of the pole width (at most 98) or a width in mm; a width in mm
  // beyond 98 % of the pole is cut to it like the percentage.
  float p4 = std::min(par[3], 98.0f);
  d.width_cut = par[3] > 98.0f;
  d.bm = p4 > 0.0f ? d.tp * p4 / 100.0f : 0.001f * std::abs(p4);
  if (p4 <= 0.0f && d.bm > 0.98f * d.tp) {
    d.bm = 0.98f * d.tp;
    p4 = -1000.0f * d.bm;
    d.width_cut = true;
  }
  d.par4 = p4;
  d.hj = mm(6);
  d.lrel = std::abs(par[6]) / 100.0f;
  if (d.lrel < 0.5f) d.lrel = 1.0f;
  d.br = par[7];
  d.gb = mm(9);
  d.halbach = par[9] != 0.0f;
  d.ori_sign = par[9] < 0.0f ? -1.0f : 1.0f;
  d.shape = mm(11);
  d.type = std::abs(par[11]) > 1.0f ? 2 : 1;
  if (d.type == 2) {
    d.hj = 0.0f;
    d.shape = 0.0f;
  }
  d.k = par[13] < 0.2f ? 1.0f : std::max(0.5f, par[13]);
  d.ag = mm(15);
  d.band_lines = par[14] >= 0.0f;
  d.w = std::min(5.0f * d.ag, d.gb);
  d.lg = static_cast<float>(d.generated) * d.tp;

  // The air gap: the stator's, else the row's own, else 1 mm.
  d.x0 = st.x_start;
  if (st.r > 0.0f) {
    d.gap_case = MslCase::stator_gap;
    d.r = st.r;
    d.x0 = st.x_start + (st.ls - d.lg) / 2.0f;  // centred under the stator
  } else if (d.ag > 0.0f) {
    d.gap_case = MslCase::own_gap;
    d.r = d.ag;
  } else {
    d.gap_case = MslCase::no_gap;
    d.r = 0.001f;
  }
  d.a = 0.66f * d.r;
  d.s = 1.5f * d.r;
  d.h = d.k * d.a;

  d.y0 = st.y_line;
  d.yt = d.y0 - d.s;
  d.yb = d.yt - d.hm;
  d.yg = d.yb - d.w;
  d.yy = d.yg - d.hj;
  d.xc = d.x0 + d.tp / 2.0f;
  d.xm = d.xc - d.bm / 2.0f;
  return d;
}

MslPole msl_pole(const MslDims& d) {
  using namespace m_sector_lin_layout_detail;
  MslPole pole;
  auto& p = pole.p;
  auto& q = pole.q;
  p[1] = at(d.xc, d.yt);
  p[2] = at(d.xm, d.yt);
  p[3] = at(d.x0, d.yt);
  p[4] = at(d.x0, d.yb);
  p[5] = at(d.xm, d.yb);
  p[6] = at(d.xc, d.yb);
  p[7] = at(d.xc, d.yt);
  p[8] = at(d.xc, d.yg);
  p[9] = at(d.xc, d.yy);
  p[10] = at(d.x0, d.yy);
  p[11] = at(d.x0, d.yg);
  const float w3 = d.w / 3.0f;
  q[1] = at(d.xc, d.yb - w3);
  q[2] = at(d.xm, d.yb - w3);
  q[3] = at(d.x0, d.yb - w3);
  q[4] = at(d.xc, d.yb - 2.0f * w3);
  q[5] = at(d.xm, d.yb - 2.0f * w3);
  q[6] = at(d.x0, d.yb - 2.0f * w3);
  q[7] = at(d.xm, d.yg);
  if (d.shape > kMslTiny && d.type == 1) shaped_top(d, pole);
  pole.y3 = static_cast<float>(p[3].y);

  // The window over P1 .. P11.
  {
    float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
    for (std::size_t i = 1; i <= 11; ++i) {
      const TplPoint m = msl_model(d, p[i]);
      lo_x = std::min(lo_x, static_cast<float>(m.x));
      lo_y = std::min(lo_y, static_cast<float>(m.y));
      hi_x = std::max(hi_x, static_cast<float>(m.x));
      hi_y = std::max(hi_y, static_cast<float>(m.y));
    }
    if (d.rz) lo_x = 0.0f;
    pole.win_lo_x = lo_x, pole.win_lo_y = lo_y, pole.win_hi_x = hi_x, pole.win_hi_y = hi_y;
  }

  // Node counts.
  const auto c = [&](TplPoint a, TplPoint b) { return msl_count(dist(a, b), d.h); };
  pole.c23 = c(p[2], p[3]);
  pole.c56 = c(p[5], p[6]);
  const bool side_open = p[3].y > p[4].y + kMslTiny;  // room beside the magnet
  const bool yoke = d.type == 1 && d.hj > kMslTiny;
  const bool layer = d.w > kMslTiny;

  MslChains ch{d, pole.chains};
  if (pole.profile.empty()) {
    ch.line(p[1], p[2], c(p[1], p[2]));
  } else {
    for (std::size_t i = 0; i + 1 < pole.profile.size(); ++i)
      ch.line(pole.profile[i], pole.profile[i + 1], 2);
  }
  ch.line(p[2], p[3], pole.c23);
  ch.line(p[3], p[4], c(p[3], p[4]));
  if (side_open) ch.line(p[4], p[5], pole.c23);
  ch.line(p[5], p[6], pole.c56);
  ch.line(p[6], p[7], c(p[6], p[7]));
  if (yoke) {
    ch.line(p[8], p[9], c(p[8], p[9]));
    ch.line(p[9], p[10], pole.c23 + pole.c56 - 1);
    ch.line(p[10], p[11], c(p[10], p[11]));
  }
  ch.line(p[2], p[5], std::max(2, nint(dist(p[2], p[5]) / d.h) + 1));
  if (layer) {
    const int nv = std::max(2, nint(d.w / (3.0f * d.h)));
    ch.line(q[1], q[2], pole.c56);
    ch.line(q[4], q[5], pole.c56);
    ch.line(q[7], p[8], pole.c56);
    ch.line(q[3], q[2], pole.c23);
    ch.line(q[6], q[5], pole.c23);
    ch.line(q[7], p[11], pole.c23);
    for (auto [a, b] : {std::pair{p[6], q[1]}, std::pair{p[4], q[3]}, std::pair{q[4], q[1]},
                        std::pair{q[6], q[3]}, std::pair{q[4], p[8]}, std::pair{q[6], p[11]}})
      ch.line(a, b, nv);
  }

  // Mesh points.
  auto area = [&](TplPoint a, MslRegion kind) { pole.areas.push_back({msl_model(d, a), kind}); };
  area(centroid(p[1], p[5], p[6]), MslRegion::magnet);
  if (yoke) area(centroid(p[8], p[9], p[10]), MslRegion::iron);
  if (d.type == 2) {
    area(centroid(p[4], p[5], p[2]), MslRegion::iron);
  } else if (side_open) {
    area(centroid(p[4], p[5], p[2]), MslRegion::air);
  }
  if (layer) {
    area(centroid(p[5], p[6], q[1]), MslRegion::air);
    area(centroid(q[1], q[2], q[4]), MslRegion::air);
    area(centroid(p[8], q[4], q[5]), MslRegion::air);
  }

  pole.mirror_axis = {msl_model(d, p[9]), msl_model(d, p[1])};
  const float right = d.x0 + d.tp;
  pole.corners = {msl_model(d, at(d.x0, pole.y3)), msl_model(d, at(d.x0, d.yy)),
                  msl_model(d, at(right, d.yy)), msl_model(d, at(right, pole.y3))};
  // In loop order of the pole's boundary; the exchange of r-z reverses the loop.
  if (d.rz) {
    std::swap(pole.corners[0], pole.corners[1]);
    std::swap(pole.corners[2], pole.corners[3]);
  }
  // The yoke bottom in the direction of the boundary loop (reversed by the exchange of r-z).
  pole.bottom = {msl_model(d, at(d.x0, d.yy)), msl_model(d, at(right, d.yy))};
  if (d.rz) std::swap(pole.bottom[0], pole.bottom[1]);
  const TplPoint m1 = centroid(p[1], p[5], p[6]);
  pole.magnet_samples = {m1, TplPoint{m1.x + d.bm / 2.0, m1.y}};
  return pole;
}

MslEnds msl_ends(const MslDims& d, const MslPole& pole, const MslStator& st) {
  using namespace m_sector_lin_layout_detail;
  MslEnds out;
  const float xl = d.x0, xr = d.x0 + d.lg, y3 = pole.y3, r = d.r;
  const float x1 = st.x_end, x2 = st.x_start, yl = st.y_line, ys = st.y_back;
  const std::array<float, 6> heights{d.yy, y3, d.yt + r / 2.0f, d.yt + r, yl, ys};
  auto& e = out.e;
  auto& w = out.w;
  for (std::size_t i = 0; i < 6; ++i) {
    e[i] = at(xr, heights[i]);
    w[i] = at(xl, heights[i]);
  }
  const bool same = std::abs(st.ls - d.lg) <= kMslSameEnd;
  const bool left_row = x2 > xl + kMslSameEnd, left_stator = xl > x2 + kMslSameEnd;
  const bool right_row = xr > x1 + kMslSameEnd, right_stator = x1 > xr + kMslSameEnd;
  if (left_row && same) w[5].x = x2;
  if (left_stator) {
    for (std::size_t i = 1; i < 6; ++i) w[i].x = x2;
    w[0].x = same ? xl : x2;
  }
  if (right_row && same) e[5].x = x1;
  if (right_stator) {
    for (std::size_t i = 1; i < 6; ++i) e[i].x = x1;
    e[0].x = same ? xr : x1;
  }

  // Band nodes: matching the row top, or stepping the difference of slot and pole pitch.
  const float ts = st.cells > 0 ? st.ls / static_cast<float>(st.cells) : d.tp;
  const float diff = std::abs(ts - d.tp);
  const int m = static_cast<int>(diff / d.h + 0.5f);
  if (m < 1) {
    const int c9 = pole.c23 + pole.c56 - 1;
    out.nb = (2 * c9 - 2) * d.generated + 1;
  } else {
    const auto band = static_cast<float>(std::abs(e[3].x - w[3].x));
    out.nb = nint(band / (diff / static_cast<float>(m))) + 1;
  }
  out.nb = std::clamp(out.nb, 2, kMslMaxNodes);
  out.ce = msl_count(d.yt - y3 + r / 2.0f, d.h);

  MslChains ch{d, out.chains};
  ch.line(e[1], e[2], out.ce);
  ch.line(w[1], w[2], out.ce);
  ch.line(e[2], e[3], 2);
  ch.line(w[2], w[3], 2);
  ch.line(e[3], e[4], out.ce);
  ch.line(w[3], w[4], out.ce);
  if (d.band_lines) {
    ch.line(e[2], w[2], out.nb);
    ch.line(e[3], w[3], out.nb);
  }

  // The model closed beyond the shorter of row and stator.
  const float spacing = d.lg / static_cast<float>(out.nb - 1);
  const auto n = [&](float length) { return msl_count(length, spacing); };
  const auto end_count = [&](TplPoint a, TplPoint b) {
    return st.end_nodes >= 2 ? st.end_nodes : msl_count(dist(a, b), d.h);
  };
  auto air = [&](TplPoint a, TplPoint b, TplPoint c) {
    out.air.push_back(msl_model(d, centroid(a, b, c)));
  };
  const TplPoint s1 = at(x1, yl), s2 = at(x2, yl), s1b = at(x1, ys), s2b = at(x2, ys);
  const TplPoint l0 = at(xl, d.yy), l1 = at(xl, y3), r0 = at(xr, d.yy), r1 = at(xr, y3);
  if (left_row) {
    ch.line(s2, w[4], n(x2 - xl));
    if (!same) {
      ch.line(s2b, w[5], n(x2 - xl));
      ch.line(w[5], w[4], end_count(w[5], w[4]));
      air(w[5], s2b, w[4]);
    }
  } else if (left_stator) {
    ch.line(l1, w[1], n(xl - x2));
    if (!same) {
      ch.line(l0, w[0], n(xl - x2));
      ch.line(w[0], w[1], end_count(w[0], w[1]));
      air(w[1], l1, w[0]);
    }
  }
  if (right_row) {
    ch.line(e[4], s1, n(xr - x1));
    if (!same) {
      ch.line(s1b, e[5], n(xr - x1));
      ch.line(e[4], e[5], end_count(e[4], e[5]));
      air(s1, e[4], e[5]);
    }
  } else if (right_stator) {
    ch.line(e[1], r1, n(x1 - xr));
    if (!same) {
      ch.line(r0, e[0], n(x1 - xr));
      ch.line(e[0], e[1], end_count(e[0], e[1]));
      air(r0, e[0], e[1]);
    }
  }
  if (d.band_lines) {
    for (float f : {0.25f, 0.75f, 1.25f})
      out.band_air.push_back(msl_model(d, at(d.xc, d.yt + f * r)));
  }

  // Alike ends are coupled: a row as long as the stator, or one centred under it.
  out.periodic = same || d.gap_case == MslCase::stator_gap;
  const auto mm = [&](TplPoint a) { return msl_model(d, a); };
  if (d.rz) {
    out.gap_corners = {mm(w[4]), mm(e[4]), mm(w[3]), mm(e[3])};
    out.far_corners = {mm(e[5]), mm(e[0]), mm(w[0]), mm(w[5])};
  } else {
    out.gap_corners = {mm(e[4]), mm(w[4]), mm(e[3]), mm(w[3])};
    out.far_corners = {mm(w[5]), mm(w[0]), mm(e[0]), mm(e[5])};
  }
  return out;
}

}  // namespace quelm::model
