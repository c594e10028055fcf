/*
 * Turns the template arguments into the half slot pitch in two steps: kl_dims derives radii,
 * effective widths and the base step, then kl_tables places the points, links them and merges
 * coincident ones. The order matters, because link lengths and node counts are measured between
 * points already placed. A section without height takes over a neighbouring width, so its points
 * coincide and the zero links between them drop out in the merge. The merge works on a copy, as
 * the template tests its regions on the unmerged links and builds chains from the merged ones.
 */
#include "model/cad/rotor_kl_slot_tables.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace rotor_kl_tables_detail {
namespace {

// A section height below this counts as absent.
constexpr double kThinSection = 1e-6;
// Lengths below this are 0 (coincident points).
constexpr double kZeroLength = 1e-5;

// k counts from 1, so par(1) is element 0; -50 gives 0.05.
double mm(const TplPar& par, int k) {
  return std::fabs(static_cast<double>(par.at(static_cast<std::size_t>(k - 1)))) * 0.001;
}

// int(): cut toward zero.
int cut(double x) { return static_cast<int>(x); }

struct Builder {
  const KlDims& d;
  KlTables& t;

  double length(int i, int j) const {
    const KlPoint& a = t.p.at(static_cast<std::size_t>(i));
    const KlPoint& b = t.p.at(static_cast<std::size_t>(j));
    const double l = std::hypot(b.rho - a.rho, b.w - a.w);
    // An exact 0.0 lets merge_points compare without a tolerance.
    return l < kZeroLength ? 0.0 : l;
  }
  // The count int(factor L / H) + add over the link's own length (or that of another pair).
  int count(double factor, int i, int j, int add = 2) const {
    // Needs h above 0. A 10 mm link with h = 2 mm and factor 1.5 gets int(7.5) + 2 = 9 nodes.
    return cut(factor * length(i, j) / d.h) + add;
  }
  void link(int i, int j, KlLink kind, int nodes) {
    KlLinkEntry e;
    e.kind = kind;
    e.length = length(i, j);
    e.nodes = nodes;
    t.links.set(i, j, e);
  }
  void ellipse(int i, int j, int nodes, KlPoint centre, double lateral, double radial,
               bool lateral_sampled) {
    link(i, j, KlLink::ellipse, nodes);
    // Filled in after link(), which has stored a fresh entry in both cells; both need the ellipse
    // data.
    KlEllipse& el = t.links.at(i, j).ellipse;
    el = {centre, lateral, radial, lateral_sampled};
    t.links.at(j, i).ellipse = el;
  }
};

void lay_points(const KlDims& d, KlTables& t) {
  const double cf = std::cos(d.f), sf = std::sin(d.f);
  const auto& r = d.r;
  const double mid = r[2] - d.h32 / 2.0;
  auto& p = t.p;
  p[1] = {d.ra, 0};
  // P2 lies on the outer circle at half the opening width; max() keeps the root real when bs2
  // exceeds the diameter.
  p[2] = {std::sqrt(std::max(d.ra * d.ra - d.bs2 * d.bs2 / 4.0, 0.0)), d.bs2 / 2.0};
  p[3] = {d.ra * cf, d.ra * sf};
  p[4] = {r[1], 0};
  p[5] = {r[1], d.bs2 / 2.0};
  p[6] = {r[1], d.b12e / 2.0};
  p[7] = {r[2], 0};
  p[8] = {r[2], d.b22e / 2.0};
  p[9] = {mid, 0};
  p[10] = {mid, d.b32e / 2.0};
  p[11] = {r[3], 0};
  p[12] = {r[3], d.b42e / 2.0};
  p[13] = {r[3], d.b32e / 2.0};
  p[14] = {r[4], 0};
  p[15] = {r[4], d.b42e / 2.0};
  p[16] = {r[5], 0};
  p[17] = {r[5], d.b52 / 2.0};
  p[18] = {r[5], d.bstr52 / 2.0};
  p[19] = {r[6], 0};
  p[20] = {r[6], d.b62 / 2.0};
  p[21] = {r[6], d.bstr62e / 2.0};
  p[22] = {r[7], 0};
  p[23] = {d.ri, 0};
  p[24] = {d.ri * cf, d.ri * sf};
  p[31] = {d.ra + d.g, 0};
  p[32] = {(d.ra + d.g) * cf, (d.ra + d.g) * sf};
  p[33] = {d.ra + d.g / 2.0, 0};
  p[34] = {(d.ra + d.g / 2.0) * cf, (d.ra + d.g / 2.0) * sf};
}

void lay_links(const KlDims& d, KlTables& t) {
  Builder b{d, t};
  using K = KlLink;
  const auto& r = d.r;
  const int c12 = b.count(2.0, 1, 2);
  b.link(1, 2, K::arc, c12);
  // The two arcs meet in P2 and their counts add up to 2 nb + 1: nb = 20 and c12 = 6 give 6 + 35 =
  // 41, or 40 with P2 counted once, as on the air-gap arcs.
  b.link(2, 3, K::arc, 2 * d.nb - c12 + 1);
  const int c14 = b.count(3.0, 1, 4);
  b.link(1, 4, K::line, c14);
  b.link(2, 5, K::line, c14);
  b.link(4, 5, K::line, c12);
  b.link(5, 6, K::line, b.count(1.0, 5, 6));
  const int c47 = b.count(3.0, 4, 7);
  b.link(4, 7, K::line, c47);
  b.link(6, 8, K::line, c47);
  b.link(7, 8, K::line, b.count(1.0, 7, 8));
  const int c79 = b.count(1.5, 7, 9);
  b.link(7, 9, K::line, c79);
  const double mid = r[2] - d.h32 / 2.0;
  if (d.b32e == d.b22e) {
    b.link(8, 10, K::line, c79);
  } else {
    // For b22e = 6, b32e = 10 and h32 = 10 mm the centre is at w = 3 mm with semi-axes 2 and 5 mm,
    // which meets P8 and P10.
    b.ellipse(8, 10, 8 * c79, {mid, d.b22e / 2.0}, (d.b32e - d.b22e) / 2.0, d.h32 / 2.0, true);
  }
  b.link(9, 10, K::line, b.count(1.0, 9, 10));
  b.link(9, 11, K::line, c79);
  // Equal width and height select the lower half without a shoulder: P10 is joined directly to
  // P12, and P13 gets no link.
  if (d.b32e != d.h32) {
    // The rectangular upper section.
    b.link(10, 13, K::line, c79);
    b.link(12, 13, K::line, b.count(1.0, 12, 13));
  } else if (d.b32e == d.b42e) {
    b.link(10, 12, K::line, c79);
  } else {
    b.ellipse(10, 12, 4 * c79, {mid, d.b42e / 2.0}, (d.b32e - d.b42e) / 2.0, d.h32 / 2.0, true);
  }
  const int c1112 = b.count(1.0, 11, 12);
  b.link(11, 12, K::line, c1112);
  const int c1114 = b.count(2.0, 11, 14, 3);
  b.link(11, 14, K::line, c1114);
  b.link(12, 15, K::line, c1114);
  b.link(14, 15, K::line, c1112);
  const int c1416 = b.count(1.75, 14, 16);
  b.link(14, 16, K::line, c1416);
  if (d.b42e == d.bstr52) {
    b.link(15, 18, K::line, c1416);
  } else {
    // The radial semi-axis is all of h52, since P15 lies that far above the centre at r5.
    b.ellipse(15, 18, 4 * c1416, {r[5], d.b42e / 2.0}, (d.bstr52 - d.b42e) / 2.0, d.h52, true);
  }
  b.link(16, 17, K::line, b.count(1.5, 16, 17));
  b.link(17, 18, K::line, b.count(1.0, 17, 18));
  const int c1619 = b.count(1.0, 16, 19);
  b.link(16, 19, K::line, c1619);
  b.link(17, 20, K::line, c1619);
  b.link(19, 20, K::line, b.count(1.5, 19, 20));
  b.link(20, 21, K::line, b.count(1.0, 20, 21));
  const int c1922 = b.count(1.0, 19, 22);
  b.link(19, 22, K::line, c1922);
  b.ellipse(21, 22, 4 * c1922, {r[6], 0.0}, d.bstr62e / 2.0, d.h72e, false);
  b.link(22, 23, K::line, b.count(0.5, 22, 23));
  b.link(3, 24, K::line, b.count(0.5, 3, 24));
  b.link(23, 24, K::arc, b.count(0.5, 23, 24));
  // Without an air-gap height these arcs would lie over the rotor surface arcs 1-2 and 2-3.
  if (d.g >= kZeroLength) {
    b.link(31, 32, K::arc, 2 * d.nb);
    b.link(33, 34, K::arc, 2 * d.nb);
  }
  constexpr std::array<std::array<int, 2>, 4> kSides{{{1, 33}, {31, 33}, {3, 34}, {32, 34}}};
  for (const auto& s : kSides) b.link(s[0], s[1], K::line, 2);
}

// Point j merged into point i wherever a link of length 0 joins them: j's other links move to
// i (a link i already has is kept, j's dropped), the zero link builds nothing.
void merge_points(KlLinks& m) {
  for (int i = 1; i <= kKlPoints; ++i) {
    for (int j = i + 1; j <= kKlPoints; ++j) {
      const KlLinkEntry& ij = m.at(i, j);
      if (ij.kind == KlLink::none || ij.length != 0.0) continue;
      m.clear(i, j);
      // If P6 falls on P5, link 6-8 becomes 5-8; should that have length 0 too, P8 is merged when
      // j reaches 8.
      for (int k = 1; k <= kKlPoints; ++k) {
        if (k == i || k == j) continue;
        // A copy, because clear(j, k) overwrites the table entry before it is stored under i.
        const KlLinkEntry jk = m.at(j, k);
        if (jk.kind == KlLink::none) continue;
        m.clear(j, k);
        if (m.at(i, k).kind == KlLink::none) m.set(i, k, jk);
      }
    }
  }
}

}  // namespace
}  // namespace rotor_kl_tables_detail

KlDims kl_dims(const TplPar& par, int slots) {
  using rotor_kl_tables_detail::mm;
  KlDims d;
  d.ra = mm(par, 1) / 2.0;
  d.ri = mm(par, 2) / 2.0;
  d.bs2 = mm(par, 3);
  d.hs2 = mm(par, 4);
  d.b12 = mm(par, 5);
  d.h22 = mm(par, 6);
  d.b22 = mm(par, 7);
  d.b32 = mm(par, 8);
  d.h32 = mm(par, 9);
  d.b42 = mm(par, 10);
  d.h42 = mm(par, 11);
  d.bstr52 = mm(par, 12);
  d.h52 = mm(par, 13);
  d.b52 = mm(par, 14);
  d.h62 = mm(par, 15);
  d.b62 = mm(par, 16);
  d.bstr62 = mm(par, 17);
  d.h72 = mm(par, 18);
  d.nd = par[18];
  d.g = mm(par, 20);
  d.q = slots;
  // The template calls this before it refuses 0 slots, so the division is guarded here.
  d.f = slots != 0 ? kPiD / std::abs(slots) : 0.0;
  // An elliptic rounding of no height (or no width) would lay its quarter along the bottom
  // line or the slot axis, over the chains there: the bottom is flat instead.
  constexpr double zero = rotor_kl_tables_detail::kZeroLength;
  const bool rounded = d.h72 >= zero && d.bstr62 >= zero;
  d.h72e = rounded ? d.h72 : 0.0;
  d.bstr62e = rounded ? d.bstr62 : d.b62;
  const std::array<double, 7> heights{d.hs2, d.h22, d.h32, d.h42, d.h52, d.h62, d.h72e};
  d.r[0] = d.ra;
  // r[0] only serves as the starting radius and is reset below. Too much total height makes a
  // radius negative, which the template refuses.
  for (std::size_t k = 1; k <= 7; ++k) d.r[k] = d.r[k - 1] - heights[k - 1];
  d.r[0] = 0.0;
  constexpr double thin = rotor_kl_tables_detail::kThinSection;
  d.b12e = d.h22 >= thin ? d.b12 : d.bs2;
  d.b22e = d.h22 >= thin ? d.b22 : d.bs2;
  // Uses b22e, so it must follow that line; an absent section passes the width above it downward.
  d.b32e = d.h32 >= thin ? d.b32 : d.b22e;
  d.b42e = (d.h42 >= thin || d.h32 >= thin) ? d.b42 : d.b22e;
  if (d.nd != 0.0) {
    // The 0.1 keeps a quotient just under a whole number from losing one: nd = 0.8 gives int(10.1)
    // = 10. With nd = 10 nb is 0 and h stays 0.
    d.nb = rotor_kl_tables_detail::cut(8.0 / std::fabs(d.nd) + 0.1);
    if (d.nb > 0) d.h = d.ra * d.f / d.nb;
  }
  return d;
}

KlTables kl_tables(const KlDims& d) {
  KlTables t;
  rotor_kl_tables_detail::lay_points(d, t);
  // With h = 0 the node counts would divide by zero, so the table holds points but no links.
  if (d.h > 0.0) rotor_kl_tables_detail::lay_links(d, t);
  t.merged = t.links;
  rotor_kl_tables_detail::merge_points(t.merged);
  return t;
}

// A point on the tooth centre line, such as P3, gives f; the template refuses slot points at or
// beyond it.
double kl_slot_angle(const KlPoint& p) { return std::atan2(p.w, p.rho); }

}  // namespace quelm::model
