/*
 * Turns the stator dimensions into the outline of one half sector: numbered points, node counts,
 * chains between the points, and one point inside each region to be meshed. qb_half drives the
 * work: it takes the points from qb_key_points, has qb_node_counts derive the counts from them,
 * and for the second half flips the points while keeping the counts. The point numbers tie the
 * steps together, so renumbering a point affects the counts, the chains and the mesh points alike.
 * No state is kept between calls.
 */
#include "model/templates/qb_stator_intern_layout.h"

#include <algorithm>
#include <cmath>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace qb_layout_detail {
namespace {

QbPoint qb_polar(float r, float phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
float qb_radius(QbPoint p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float qb_angle(QbPoint p) { return std::atan2(p.y, p.x); }
float qb_dist(QbPoint a, QbPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
QbPoint qb_mirror(QbPoint p, float period) { return qb_polar(qb_radius(p), period - qb_angle(p)); }
// Averages radius and angle separately, so points on one circle have their mean on that circle.
// The angles must not straddle the jump of atan2 at pi.
QbPoint qb_polar_mean(std::initializer_list<QbPoint> pts) {
  float r = 0.0f, phi = 0.0f;
  for (const QbPoint& p : pts) {
    r += qb_radius(p);
    phi += qb_angle(p);
  }
  const float n = static_cast<float>(pts.size());
  return qb_polar(r / n, phi / n);
}
QbPoint qb_centroid(QbPoint a, QbPoint b, QbPoint c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}
QbPoint qb_at_radius(QbPoint p, float r) { return qb_polar(r, qb_angle(p)); }

}  // namespace
}  // namespace qb_layout_detail

using namespace qb_layout_detail;

// Dimensions that do not fit together give NaN from sqrt or asin instead of an error; qb_shape_ok
// relies on this when it tests the points for finite values.
std::array<QbPoint, 63> qb_key_points(const QbDims& d) {
  std::array<QbPoint, 63> p{};
  const float t = d.period;
  const float bn2 = d.bn / 2.0f, wn2 = d.wn / 2.0f;
  const float lambda = std::atan2(bn2, std::sqrt(d.ra * d.ra - bn2 * bn2));
  const float sigma = lambda + d.sw / d.ra;
  // The angle whose arc at ra is as long as the recess is deep: ra = 50 and rh = 49 give 0.02 rad,
  // an arc of 1, so the flank from 13 to 14 slopes at roughly 45 degrees.
  const float notch = (d.ra - d.rh) / d.ra;
  p[1] = {d.ra, 0.0f};
  p[2] = {std::sqrt(d.ra * d.ra - bn2 * bn2), bn2};
  p[3] = qb_polar(d.ra - d.ht, lambda);
  p[4] = {d.ra - d.hn, (d.ra - d.ht) * std::sin(lambda) - (d.hn - d.ht)};
  p[5] = {d.ra - d.hn, wn2};
  p[6] = {std::sqrt(d.rb * d.rb - wn2 * wn2), wn2};
  p[8] = qb_polar(d.rb, t / 2.0f - std::asin(d.wh / 2.0f / d.rb));
  const float yu = wn2 + (p[8].y - wn2) / 2.0f;
  p[7] = {std::sqrt(d.rb * d.rb - yu * yu), yu};
  const float rt = d.ra - d.hh;
  p[9] = qb_polar(rt, t / 2.0f - std::asin(d.wh / 2.0f / rt));
  p[11] = qb_polar(d.ra - d.hh / 2.0f, sigma);
  const float y10 = p[11].y + d.hh / 2.0f;
  p[10] = {std::sqrt(rt * rt - y10 * y10), y10};
  p[12] = qb_polar(d.ra, sigma);
  p[13] = qb_polar(d.ra, t / 2.0f - notch);
  p[14] = qb_polar(d.rh, t / 2.0f);
  p[15] = qb_polar(d.rh, t - sigma);
  p[16] = qb_polar(d.ra, t - sigma);
  p[17] = qb_polar(d.ra, t / 2.0f);
  p[18] = p[13];
  p[19] = p[15];
  // Reflects points 10 down to 2 about the ray at T/2 into 20 up to 28, so those points must be
  // final before this loop.
  for (int i = 0; i < 9; ++i) p[20 + i] = qb_mirror(p[10 - i], t);
  p[29] = qb_polar(d.ra, t);
  p[30] = qb_polar(d.ri, t);
  p[31] = {d.ha, std::sqrt(d.ri * d.ri - d.ha * d.ha)};
  p[32] = {d.ha, d.ba};
  p[33] = {std::sqrt(d.ri * d.ri - d.ba * d.ba), d.ba};
  p[34] = {d.ri, 0.0f};
  p[35] = {p[6].x, 0.0f};
  p[36] = {d.ra - d.hn, 0.0f};
  p[37] = {d.ra, 0.0f};
  p[38] = qb_polar(d.ri, t);
  p[39] = qb_polar(d.rb, t);
  p[40] = qb_polar(d.ra - d.hn, t);
  p[41] = qb_polar(d.ra, t);
  p[52] = p[16];
  p[53] = qb_polar(d.ra, t / 2.0f + notch);
  p[54] = p[17];
  p[55] = p[17];
  p[61] = qb_polar_mean({p[6], p[7]});
  p[62] = qb_polar_mean({p[23], p[24]});
  return p;
}

void qb_node_counts(const QbDims& d, const std::array<QbPoint, 63>& p, std::array<int, 60>& c,
                    std::array<int, 6>& k) {
  const float u = d.unit, s = d.step;
  std::array<float, 60> w{};
  w.fill(1.0f);
  // A weight below 1 widens the spacing: with u = 0.1, 5u is 0.5, and a stretch of 10 mm at a step
  // of 1 mm gets nint(5) + 1 = 6 nodes.
  for (int j : {2, 3, 13, 14, 15, 36, 40}) w[j] = 5.0f * u;
  for (int j : {4, 10, 11, 19}) w[j] = 4.0f * u;
  w[5] = u;
  w[6] = 1.2f * u;
  for (int j : {7, 8, 9, 20, 22}) w[j] = 2.7f * u;
  w[21] = 0.8f * u;
  w[26] = w[27] = 3.0f * u;
  for (int j = 30; j <= 34; ++j) w[j] = 2.5f * u;
  c.fill(0);
  // Stretches that touch an unset point, such as 41 to 42, are measured to the origin; no chain
  // reads their counts.
  for (int j = 1; j <= 59; ++j) {
    const QbPoint b = j + 1 < 63 ? p[j + 1] : QbPoint{};
    c[j] = nint(w[j] * qb_dist(p[j], b) / s) + 1;
  }
  k.fill(0);
  k[2] = nint(qb_dist(p[2], p[12]) / s) + 2;
  k[3] = nint(qb_dist(p[16], p[28]) / s) + 2;
  k[4] = nint(3.0f * u * qb_dist(p[5], p[36]) / s) + 1;
  k[5] = nint(2.7f * u * qb_dist(p[9], p[21]) / s) + 1;
  c[25] = c[4];
  // Seven arcs in the first half run from 0 to T and share six joints, so their counts must add up
  // to ng + 6. With ng = 61, c[1] = c[28] = 5, k[2] = k[3] = 6, c[16] = 10 and c[17] = 4, this
  // gives 31, and 67 - 6 = 61.
  c[12] = d.ng - (k[3] - 2) - c[1] - k[2] - c[16] - c[17] - c[28] + 4;
}

QbHalf qb_half(const QbDims& d, bool second) {
  QbHalf h;
  h.p = qb_key_points(d);
  std::array<int, 60> c{};
  std::array<int, 6> k{};
  // Counted before the flip and the radius changes below, so both halves work with the same
  // counts.
  qb_node_counts(d, h.p, c, k);
  auto& p = h.p;
  if (second) {
    for (QbPoint& q : p) q.y = -q.y;
    // The flip alone would put the recess on the other rotational side. Swapping the radii of the
    // head corners, with their angles kept, moves it back; 19 duplicates 15 and has to follow it.
    p[11] = qb_at_radius(p[11], d.rh);
    p[15] = qb_at_radius(p[15], d.ra - d.hh / 2.0f);
    p[19] = qb_at_radius(p[19], d.ra - d.hh / 2.0f);
  }
  using K = QbChainKind;
  auto add = [&](K kind, int a, int b, int n) { h.chains.push_back({kind, p[a], p[b], n}); };
  // Point 61 or 62 splits the stretch that c[6] counts, so each inner part takes half, but at
  // least 3 nodes: 8 gives 4, while 4 gives 3.
  const int c6half = std::max(3, nint(static_cast<float>(c[6]) / 2.0f));

  // The chains in laying order; the second half differs in 4, 7, 13 and 33.
  add(K::arc, 1, 2, c[1]);
  add(K::arc, 12, 13, c[12]);
  add(K::arc, 17, 18, c[17]);
  if (second) add(K::arc, 14, 11, c[14]);
  else add(K::arc, 14, 15, c[14]);
  add(K::arc, 28, 29, c[28]);
  add(K::arc, 20, 21, c[20]);
  if (second) {
    // The recess flank now meets the air gap at 53, so the arc that is 16 to 17 in the first half
    // is split there.
    add(K::arc, 52, 53, c[52]);
    add(K::arc, 53, 54, c[53]);
  } else {
    add(K::arc, 16, 17, c[16]);
  }
  add(K::arc, 4, 5, c[4]);
  add(K::arc, 10, 9, c[9]);
  add(K::arc, 2, 12, k[2]);
  add(K::arc, 16, 28, k[3]);
  if (second) {
    add(K::arc, 6, 61, c[4]);
    add(K::arc, 62, 24, c[4]);
    add(K::arc, 61, 7, c6half);
    add(K::arc, 23, 62, c6half);
    add(K::arc, 7, 8, c[7]);
  } else {
    add(K::arc, 7, 8, c[7]);
    add(K::arc, 6, 61, std::max(3, c[4]));
    add(K::arc, 62, 24, c[4]);
    add(K::arc, 23, 62, c6half);
    add(K::arc, 61, 7, c6half);
  }
  add(K::arc, 23, 22, c[22]);
  add(K::arc, 26, 25, c[25]);
  add(K::arc, 31, 30, c[30]);
  add(K::line, 2, 3, c[2]);
  add(K::line, 3, 4, c[3]);
  add(K::half_ends, 5, 6, c[5]);
  if (!second) {
    add(K::half_ends, 4, 61, c[5]);
    add(K::half_ends, 26, 62, c[5]);
  }
  add(K::line, 8, 22, k[5]);
  add(K::line, 9, 21, k[5]);
  add(K::line, 19, 20, c[19]);
  add(K::half_ends, 21, 22, c[5]);
  add(K::half_ends, 9, 8, c[5]);
  add(K::line, 10, 11, c[10]);
  add(K::line, 11, 12, c[11]);
  add(K::line, 15, 16, c[15]);
  if (second) {
    add(K::line, 14, 53, c[13]);
    add(K::half_ends, 4, 61, c[5]);
    add(K::half_ends, 26, 62, c[5]);
  } else {
    add(K::line, 13, 14, c[13]);
  }
  add(K::line, 14, 17, c[13]);
  add(K::half_ends, 20, 23, c[5]);
  add(K::half_ends, 10, 7, c[5]);
  add(K::half_ends, 25, 24, c[5]);
  add(K::line, 28, 27, c[27]);
  add(K::line, 27, 26, c[26]);
  add(K::line, 35, 6, k[4]);
  add(K::line, 36, 5, k[4]);
  add(K::line, 24, 39, k[4]);
  add(K::line, 25, 40, k[4]);
  add(K::line, 34, 33, c[33]);
  add(K::line, 32, 33, c[32]);
  add(K::line, 31, 32, c[31]);
  add(K::line, 34, 35, c[34]);
  add(K::half_ends, 36, 35, c[5]);
  add(K::line, 36, 37, c[36]);
  // The edge at T reuses the count of the axis chain 34 to 35, so the edges at T and -T carry
  // equal counts where sector copies meet.
  add(K::line, 38, 39, c[34]);
  add(K::half_ends, 40, 39, c[5]);
  add(K::line, 40, 41, c[40]);

  auto& m = h.mesh;
  // The index matters: qb_build_half gives iron to entries 0 to 6 and only meshes the others.
  m[0] = qb_centroid(p[5], p[35], p[36]);
  m[1] = qb_centroid(p[36], p[5], p[1]);
  m[2] = qb_centroid(p[21], p[9], p[8]);
  m[4] = qb_centroid(p[25], p[24], p[29]);
  m[5] = qb_centroid(p[35], p[34], p[6]);
  m[6] = qb_centroid(p[26], p[27], p[29]);
  m[7] = qb_centroid(p[5], p[6], p[4]);
  m[8] = qb_centroid(p[8], p[7], p[9]);
  m[9] = qb_centroid(p[21], p[22], p[23]);
  m[13] = qb_centroid(p[4], p[61], p[11]);
  if (second) {
    m[3] = qb_polar_mean({p[14], p[15], p[16]});
    m[10] = qb_centroid(p[24], p[25], p[26]);
    m[11] = qb_polar_mean({p[11], p[13], p[55]});
    m[12] = qb_centroid(p[53], p[14], p[54]);
    m[14] = qb_centroid(p[23], p[62], p[20]);
  } else {
    m[3] = qb_centroid(p[10], p[12], p[11]);
    m[10] = qb_centroid(p[24], p[23], p[20]);
    // The recess is shallow and curved, so a plain centroid could drop out of it. With ra = 50, rh
    // = 49 and 0.4 rad between 17 and 16, the centroid lies at radius 48.8, below the recess
    // floor, while the polar mean lies at 49.7.
    m[11] = qb_polar_mean({p[17], p[19], p[16]});
    m[12] = qb_centroid(p[13], p[14], p[17]);
    m[14] = qb_centroid(p[24], p[62], p[25]);
  }
  return h;
}

}  // namespace quelm::model
