#include "model/templates/magnets/outer_rotor_layout.h"

#include <algorithm>
#include <cmath>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace outer_rotor_detail {
namespace {

constexpr float kOrPi = 3.1415927f;

TplPoint or_pt(float x, float y) { return {x, y}; }
TplPoint or_polar(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

float or_len(const TplPoint& a, const TplPoint& b) {
  return static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
}

int or_count(float factor, float len, float dist) { return nint(factor * len / dist) + 1; }

}  // namespace
}  // namespace outer_rotor_detail

OuterRotorDims outer_rotor_dims(const TplPar& par, int p) {
  OuterRotorDims d;
  d.ri = 0.001f * par[0];
  d.ra = 0.001f * par[1];
  d.rr = 0.001f * par[2];
  d.nz = 0.001f * par[3];
  d.med = 0.001f * par[4];
  d.beta_deg = par[5];
  d.hg = 0.001f * par[6];
  d.br = par[7];
  d.mu_r = par[8];
  d.p = p;
  return d;
}

std::string outer_rotor_refusal(const OuterRotorDims& d) {
  if (d.ra > d.rr) return kOuterRotorCanRadius;
  if (d.ri >= d.ra) return kOuterRotorMagnetRadii;
  const float z = d.nz / 2.0f;
  if (z < 0.0f || d.ri <= z) return kOuterRotorNeutralZone;
  const float h = outer_rotor_detail::kOrPi / static_cast<float>(d.p);
  const float m = std::min(h, d.beta_deg * outer_rotor_detail::kOrPi / 180.0f);
  // The side edge rises from RI above the neutral zone at most at a right angle to the sector
  // axis, the top edge stays inside RA.
  if (d.med < 0.0f || d.ri + d.med >= d.ra || m <= 0.0f || m > 0.5f * outer_rotor_detail::kOrPi ||
      d.ri * std::sin(m) <= z) {
    return kOuterRotorMagnetEdge;
  }
  if (!(d.mu_r > 0.0f)) return kOuterRotorPermeability;
  return {};
}

OuterRotorLayout outer_rotor_layout(const OuterRotorDims& d, float dist, float step) {
  using namespace outer_rotor_detail;
  OuterRotorLayout L;
  L.h = kOrPi / static_cast<float>(d.p);
  L.m = std::min(L.h, d.beta_deg * kOrPi / 180.0f);
  L.re = d.ri + d.med;
  L.w = L.re * std::sin(L.m);
  L.z = d.nz / 2.0f;
  L.neutral_zone = L.z > 0.0f;
  const float h = L.h, m = L.m, w = L.w, z = L.z;
  auto& P = L.p;
  P[1] = P[7] = or_pt(d.ra, 0.0f);
  P[2] = or_pt(d.rr, 0.0f);
  P[3] = or_polar(d.rr, h);
  P[4] = P[15] = or_polar(d.ra, h);
  P[5] = P[11] = or_pt(std::sqrt(d.ra * d.ra - w * w), w);
  P[6] = P[10] = or_pt(std::sqrt(d.ra * d.ra - z * z), z);
  P[8] = or_pt(d.ri, 0.0f);
  P[9] = P[14] = or_pt(std::sqrt(d.ri * d.ri - z * z), z);
  P[12] = or_polar(L.re, m);
  P[13] = P[17] = or_polar(d.ri, m);
  P[16] = or_polar(d.ri, h);

  // Mesh points inside their areas for any sector angle: the can half-way between RA and RR on
  // the half sector's middle ray; the magnet and the neutral zone half-way across at half their
  // height; the gap half-way between the magnet's corner radius and RA, half-way between the
  // magnet's top edge and the sector edge.
  L.c[1] = or_polar(0.5f * (d.ra + d.rr), 0.5f * h);
  const float ym = 0.5f * (z + w);
  const float inner = ym <= d.ri * std::sin(m) ? std::sqrt(d.ri * d.ri - ym * ym)
                                               : ym / std::tan(m);
  L.c[2] = or_pt(0.5f * (inner + std::sqrt(d.ra * d.ra - ym * ym)), ym);
  const float yz = 0.5f * z;
  L.c[3] = or_pt(0.5f * (std::sqrt(d.ri * d.ri - yz * yz) + std::sqrt(d.ra * d.ra - yz * yz)), yz);
  const float rg = 0.5f * (L.re + d.ra);
  L.c[4] = or_polar(rg, 0.5f * (std::asin(w / rg) + h));

  auto len = [&P](int i) { return or_len(P[static_cast<std::size_t>(i)],
                                         P[static_cast<std::size_t>(i + 1)]); };
  auto& N = L.n;
  for (int i : {1, 3, 4, 5, 6}) N[static_cast<std::size_t>(i)] = or_count(0.35f, len(i), dist);
  N[9] = or_count(0.4f, len(9), dist);
  N[7] = N[15] = N[9];
  for (int i : {8, 12, 14, 16}) N[static_cast<std::size_t>(i)] = or_count(1.0f, len(i), dist);
  N[17] = or_count(1.0f, or_len(P[17], P[1]), dist);
  N[0] = nint(h / step) + 1;
  N[2] = N[4] + N[5] + N[6] - 2;
  // Each closing count keeps at least one interval, so that its area stays closed.
  N[11] = std::max(2, N[9] - N[12] + 1);
  N[13] = std::max(2, N[0] - N[8] - N[16] + 2);

  auto chain = [&L](TplChainKind k, const TplPoint& a, const TplPoint& b, int nodes) {
    L.chains.push_back(tpl_chain(k, a, b, nodes));
  };
  using K = TplChainKind;
  // Arcs about the origin run counter-clockwise, from the end of smaller polar angle.
  chain(K::line, P[1], P[2], N[1]);
  chain(K::arc_origin, P[2], P[3], N[2]);
  chain(K::line, P[3], P[4], N[3]);
  chain(K::arc_origin, P[5], P[4], N[4]);
  chain(K::arc_origin, P[6], P[5], N[5]);
  chain(K::arc_origin, P[7], P[6], N[6]);
  chain(K::polar, P[8], P[7], N[7]);
  // The neutral zone's air-gap side lies on RI like the other two pieces there.
  chain(K::arc_origin, P[8], P[9], N[8]);
  if (L.neutral_zone) chain(K::polar, P[9], P[10], N[9]);
  chain(K::line, P[11], P[12], N[11]);
  chain(K::line, P[12], P[13], N[12]);
  chain(K::arc_origin, P[14], P[13], N[13]);
  if (m < h || d.med <= 0.0f) {
    chain(K::polar, P[16], P[15], N[7]);
  } else {
    // The side edge lies on the sector edge: the edge goes on from the magnet's corner.
    chain(K::line, P[12], P[15], or_count(0.4f, or_len(P[12], P[15]), dist));
  }
  chain(K::arc_origin, P[17], P[16], N[16]);
  return L;
}

}  // namespace quelm::model
