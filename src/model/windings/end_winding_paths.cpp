/*
 * Builds coil ends as polylines and sums a filament kernel over pairs of their segments. The two
 * shape builders give open paths from core face to core face, and the path operations derive the
 * mirror image, the two returns and the closed receiver from them. The self and mutual sums set
 * each source loop of period 0 against its receivers and copy the remaining periods. A refused
 * count or an overlong path ends a sum with total 0 and an empty result.
 */
#include "model/windings/end_winding_paths.h"

#include <cmath>
#include <cstddef>

namespace quelm::model {

namespace end_winding_paths_detail {

// sin and cos of the multiples 0 .. 9 of the 10-degree step, in single precision.
constexpr double kSin[10] = {0.0,
                             0.1736481934785843,
                             0.3420201539993286,
                             0.5,
                             0.6427876353263855,
                             0.7660444974899292,
                             0.866025447845459,
                             0.9396926760673523,
                             0.9848077893257141,
                             1.0};
constexpr double kCos[10] = {1.0,
                             0.9848077297210693,
                             0.9396926164627075,
                             0.8660253882408142,
                             0.7660444378852844,
                             0.6427875757217407,
                             0.4999999701976776,
                             0.34202003479003906,
                             0.17364810407161713,
                             -4.371138828673793e-08};

double angle_of(const Pt3& p) { return std::atan2(p.y, p.x); }
double radius_of(const Pt3& p) { return std::hypot(p.x, p.y); }
Pt3 at_angle(double r, double phi, double z) { return {r * std::cos(phi), r * std::sin(phi), z}; }

// The angle from the first point to the last, counter-clockwise, in [0, 2 pi).
double path_span(const EwPath& path) {
  // Each angle lies within -pi to pi, so the difference needs at most one added turn: from 170 to
  // -170 degrees it is -340, which becomes 20.
  double delta = angle_of(path.back()) - angle_of(path.front());
  if (delta < 0.0) delta += kEwTwoPi;
  return delta;
}

// Unit vector in the xy plane from p towards q.
Pt3 plane_direction(const Pt3& p, const Pt3& q) {
  Pt3 d{q.x - p.x, q.y - p.y, 0.0};
  const double l = std::hypot(d.x, d.y);
  // Points that coincide in the plane give a zero vector instead of a division by zero.
  return l > 0.0 ? d * (1.0 / l) : Pt3{};
}

// The short and long return paths and the mirror image of one source path.
struct SourceLoop {
  EwPath path, mirror, shorter, longer;
  double v = 0.0;  // share of the return current that takes the long way
  bool fits = false;
};

SourceLoop source_loop(const EwPath& path, double return_radius) {
  SourceLoop s;
  s.path = path;
  s.mirror = ew_mirror_path(path);
  // The long return is built only if the short one fits; otherwise it stays empty and the loop is
  // marked as not fitting.
  s.fits = ew_return_short(return_radius, path, s.shorter) &&
           ew_return_long(return_radius, path, s.longer);
  // The larger the span, the more current goes the long way: a 60 degree coil has v = 1/6, so 5/6
  // of the return takes the short way.
  if (!path.empty()) s.v = path_span(path) / kEwTwoPi;
  return s;
}

double loop_against(const SourceLoop& s, const EwPath& receiver, double image) {
  // The weights of both returns add up to 1 + image. With v = 1/6 and image 0.999 they are about
  // 1.666 for the short way and 0.333 for the long way.
  return calc_path_mutual(s.path, receiver) + image * calc_path_mutual(s.mirror, receiver) +
         (1.0 - s.v) * (1.0 + image) * calc_path_mutual(s.shorter, receiver) +
         s.v * (1.0 + image) * calc_path_mutual(s.longer, receiver);
}

bool fits(const EwPath& path) { return static_cast<int>(path.size()) <= kEwMaxPoints; }

int check_counts(std::span<const EwPath> paths, int periods, int& total) {
  total = 0;
  const int n = static_cast<int>(paths.size());
  // The limit applies to the ends of all periods together: 48 paths in 4 periods make 192 and
  // pass, in 5 periods 240 and are refused. The total stays 0 on refusal.
  if (n < 1 || periods < 1 || n * periods > kEwMaxCoilEnds) return kEwTooManyCoils;
  for (const EwPath& p : paths) {
    if (!fits(p)) return kEwPathTooLong;
  }
  total = n * periods;
  return kEwDone;
}

}  // namespace end_winding_paths_detail

namespace d = end_winding_paths_detail;

EwPath ew_path_tooth_coil(double alpha1, double pitch, double b, double h, double height) {
  const double theta1 = alpha1 * kEwDegree;
  double theta2 = (alpha1 + pitch) * kEwDegree;
  if (theta2 > kEwTwoPi) theta2 -= kEwTwoPi;
  const Pt3 s = d::at_angle(b, theta1, 0.0), e = d::at_angle(b, theta2, 0.0);
  const double gamma = std::atan2(e.y - s.y, e.x - s.x);
  const Pt3 dir{std::cos(gamma), std::sin(gamma), 0.0};
  // The vertical run stops one bend radius below the end height, so that the quarter bend finishes
  // exactly there. With h = 5 mm and height 30 mm the bend starts at 25 mm, and its 30 degree
  // point is at 27.5 mm, moved 0.67 mm along the chord.
  const double l = height - h;
  EwPath p;
  p.reserve(22);
  p.push_back(s);
  p.push_back({s.x, s.y, l});
  for (int k = 1; k <= 9; ++k) {
    Pt3 q = s + dir * (h * (1.0 - d::kCos[k]));
    q.z = l + h * d::kSin[k];
    p.push_back(q);
  }
  Pt3 q = e - dir * h;
  q.z = height;
  p.push_back(q);
  // The bend down repeats the first bend in reverse. It starts at 8 because its 90 degree point,
  // one bend radius before the second side, has just been added.
  for (int k = 8; k >= 1; --k) {
    Pt3 r = e - dir * (h * (1.0 - d::kCos[k]));
    r.z = l + h * d::kSin[k];
    p.push_back(r);
  }
  p.push_back({e.x, e.y, l});
  p.push_back(e);
  return p;
}

int ew_path_dist_coil(int slots, double alpha1, double pitch, double g, double m, double v,
                      double u, double w, EwPath& path) {
  path.clear();
  const double e = alpha1 * kEwDegree, f = pitch * kEwDegree;
  const double t = kEwTwoPi / static_cast<double>(slots);
  // This test must precede the bend test: with g > v the difference v - g is negative, and any
  // non-negative u would be reported as a bend that is too large.
  if (g > v || m > v) return kEwPathPerimeterSmall;
  // 2 u <= v - g leaves room for two bends on the radial run, and 3 u < w keeps the bends at a
  // third of the height clear of the core face and of the bend at the top.
  if (u > m * t || 3.0 * u >= w || 2.0 * u > v - g) return kEwPathBendTooLarge;
  // With 36 slots the slot pitch is 10 degrees, so a pitch of 52 degrees gives n = 5 and 46
  // points. From n = 2 on, the top polygon has at least one vertex, which the bends on either side
  // of it need for their direction.
  const long n = std::lround(f / t);
  if (n < 2 || n + 41 > kEwMaxPoints) return kEwPathSpanRefused;

  const Pt3 re{std::cos(e), std::sin(e), 0.0};
  auto radial = [&](double r, double z) { return Pt3{r * re.x, r * re.y, z}; };
  const double z1 = w / 3.0;
  path.push_back(radial(g, 0.0));
  path.push_back(radial(g, z1 - u));
  for (int k = 1; k <= 9; ++k) path.push_back(radial(g + u * (1.0 - d::kCos[k]), z1 - u + u * d::kSin[k]));
  path.push_back(radial(v - u, z1));
  for (int k = 1; k <= 9; ++k) path.push_back(radial(v - u + u * d::kSin[k], z1 + u * (1.0 - d::kCos[k])));
  const Pt3 p21 = radial(v, w - u);
  path.push_back(p21);

  std::vector<Pt3> top;
  for (long k = 1; k <= n - 1; ++k) {
    const double kk = static_cast<double>(k);
    // For v = 0.12, m = 0.10 and n = 5 the radii are 0.116, 0.112, 0.108 and 0.104. The angles
    // advance by whole slot pitches, so the last stretch to the second side takes up the rounding
    // of n: 12 degrees for a pitch of 52.
    top.push_back(d::at_angle(v - (v - m) * kk / static_cast<double>(n), e + kk * t, w));
  }
  // The third bend turns from the axial direction straight towards the first polygon vertex, so
  // the polygon has to be computed before this bend is added.
  const Pt3 d1 = d::plane_direction(p21, top.front());
  for (int k = 1; k <= 9; ++k) {
    Pt3 q = p21 + d1 * (u * (1.0 - d::kCos[k]));
    q.z = w - u + u * d::kSin[k];
    path.push_back(q);
  }
  for (const Pt3& q : top) path.push_back(q);

  const Pt3 end = d::at_angle(m, e + f, 0.0);
  const Pt3 d2 = d::plane_direction(top.back(), end);
  Pt3 q = end - d2 * u;
  q.z = w;
  path.push_back(q);
  // Only eight points are computed here; the 90 degree point is added afterwards with the exact
  // coordinates of the second side, so the final run is purely axial.
  for (int k = 1; k <= 8; ++k) {
    Pt3 r = end - d2 * (u * (1.0 - d::kSin[k]));
    r.z = w - u * (1.0 - d::kCos[k]);
    path.push_back(r);
  }
  path.push_back({end.x, end.y, w - u});
  path.push_back(end);
  return 0;
}

EwPath ew_mirror_path(const EwPath& path) {
  EwPath out = path;
  // The point order is kept, so parts parallel to the core face run the same way in the image and
  // axial parts run the opposite way.
  for (Pt3& p : out) p.z = -p.z;
  return out;
}

bool ew_return_short(double radius, const EwPath& path, EwPath& out) {
  out.clear();
  if (path.empty()) return true;
  const double g1 = d::angle_of(path.back()), delta = d::path_span(path);
  const long n = std::lround(delta / kEwStep);
  if (n + 3 > kEwMaxPoints) return false;
  out.push_back({path.back().x, path.back().y, 0.0});
  out.push_back(d::at_angle(radius, g1, 0.0));
  // The step covers the span from the last angle back to the first; the span is taken in
  // [0, 2 pi) so that a coil across the negative x axis returns to its own first point.
  const double o = n > 0 ? delta / static_cast<double>(n) : 0.0;
  // A span of 57 degrees gives 6 steps of 9.5 degrees, so the arc ends at the angle of the first
  // point. With n = 0 there is no arc, and the path goes straight from the return radius to the
  // first point.
  for (long i = 1; i <= n; ++i) out.push_back(d::at_angle(radius, g1 - static_cast<double>(i) * o, 0.0));
  out.push_back({path.front().x, path.front().y, 0.0});
  return true;
}

bool ew_return_long(double radius, const EwPath& path, EwPath& out) {
  out.clear();
  if (path.empty()) return true;
  const double g1 = d::angle_of(path.back()), rest = kEwTwoPi - d::path_span(path);
  const long n = std::lround(rest / kEwStep);
  if (n + 3 > kEwMaxPoints) return false;
  out.push_back({path.back().x, path.back().y, 0.0});
  out.push_back(d::at_angle(radius, g1, 0.0));
  const double o = n > 0 ? rest / static_cast<double>(n) : 0.0;
  // The angle increases here, so the arc passes round the other side and still ends at the first
  // point's angle: a span of 57 degrees leaves 303, covered by 30 steps of 10.1 degrees.
  for (long i = 1; i <= n; ++i) out.push_back(d::at_angle(radius, g1 + static_cast<double>(i) * o, 0.0));
  out.push_back({path.front().x, path.front().y, 0.0});
  return true;
}

bool ew_close_path(const EwPath& path, EwPath& out) {
  out = path;
  if (path.empty()) return true;
  const double h = d::angle_of(path.back()), c = d::radius_of(path.back());
  const double delta = d::path_span(path);
  const long l = static_cast<long>(delta / kEwStep + 0.5);
  if (static_cast<long>(path.size()) + l > kEwMaxPoints) {
    out.clear();
    return false;
  }
  // A span below half a step gets no spiral, and the path is returned as it was, without a closing
  // segment. Leaving here also avoids dividing by zero below.
  if (l == 0) return true;
  const double rs = (d::radius_of(path.front()) - c) / static_cast<double>(l);
  const double as = delta / static_cast<double>(l);
  // Radius and angle change linearly, so the last point reaches the first point's radius and
  // angle. From radius 0.10 back to 0.12 over 40 degrees the radii are 0.105, 0.110, 0.115 and
  // 0.120. The spiral lies at z = 0, where the path is expected to start and end.
  for (long i = 1; i <= l; ++i) {
    const double ii = static_cast<double>(i);
    out.push_back(d::at_angle(c + ii * rs, h - ii * as, 0.0));
  }
  return true;
}

bool ew_offset_path(double wire_dia, const EwPath& path, EwPath& out) {
  out.clear();
  if (path.size() < 2) return true;
  if (2 * (path.size() - 1) > static_cast<std::size_t>(kEwMaxPoints)) return false;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Pt3 dv = path[i + 1] - path[i];
    const Pt3 mid = (path[i] + path[i + 1]) * 0.5;
    // The double cross product gives the part of mid perpendicular to the segment, reversed, so it
    // points inwards. An axial segment at x = 0.1 with a 1 mm wire moves to x = 0.0995.
    Pt3 n = vec_cross(dv, vec_cross(dv, mid));
    const double len = vec_length(n);
    n = len > 0.0 ? n * (0.5 * wire_dia / len) : Pt3{};
    // Both ends are stored for each segment because neighbours can shift in different directions;
    // the step between the two copies of a shared corner becomes a short linking segment.
    out.push_back(path[i] + n);
    out.push_back(path[i + 1] + n);
  }
  return true;
}

EwPath ew_rotate_path(double angle, const EwPath& path) {
  EwPath out;
  out.reserve(path.size());
  for (const Pt3& p : path) out.push_back(d::at_angle(d::radius_of(p), d::angle_of(p) + angle, p.z));
  return out;
}

double calc_path_mutual(const EwPath& source, const EwPath& receiver) {
  if (source.size() < 2 || receiver.size() < 2) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < source.size(); ++i) {
    for (std::size_t j = 0; j + 1 < receiver.size(); ++j) {
      sum += kEwMu0By4Pi * filament_mutual(source[i], source[i + 1], receiver[j], receiver[j + 1]);
    }
  }
  return sum;
}

bool ew_loop_induct(const EwPath& source, const EwPath& receiver, double return_radius,
                    double image, double& value) {
  const d::SourceLoop s = d::source_loop(source, return_radius);
  value = s.fits ? d::loop_against(s, receiver, image) : 0.0;
  return s.fits;
}

int calc_ew_self_induct(std::span<const EwPath> paths, int periods,
                        std::span<const double> wire_dia, double return_radius, double image,
                        int& total, std::vector<double>& result) {
  result.clear();
  int status = d::check_counts(paths, periods, total);
  if (status != kEwDone) return status;
  const int nc = static_cast<int>(paths.size());
  for (int k = 0; k < nc; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    EwPath offset, receiver;
    double value = 0.0;
    // The order matters: the path is offset first and closed afterwards, so the spiral starts and
    // ends on the shifted points. The source stays unshifted, half a wire diameter from its
    // receiver.
    if (!ew_offset_path(kk < wire_dia.size() ? wire_dia[kk] : 0.0, paths[kk], offset) ||
        !ew_close_path(offset, receiver) ||
        !ew_loop_induct(paths[kk], receiver, return_radius, image, value)) {
      total = 0;
      result.clear();
      return kEwPathTooLong;
    }
    result.push_back(value);
  }
  for (int j = nc; j < total; ++j) result.push_back(result[static_cast<std::size_t>(j - nc)]);
  return kEwDone;
}

int calc_ew_mutual_induct(std::span<const EwPath> paths, int periods, double return_radius,
                          double image, int& total, EwMatrix& matrix) {
  matrix.resize(0);
  int status = d::check_counts(paths, periods, total);
  if (status != kEwDone) return status;
  const int nc = static_cast<int>(paths.size());
  matrix.resize(total);
  std::vector<d::SourceLoop> sources;
  std::vector<EwPath> closed(static_cast<std::size_t>(nc));
  for (int k = 0; k < nc; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    // Source loops and closed receivers are built once per coil end, since each is used again for
    // many matrix entries.
    sources.push_back(d::source_loop(paths[kk], return_radius));
    if (!sources.back().fits || !ew_close_path(paths[kk], closed[kk])) {
      total = 0;
      matrix.resize(0);
      return kEwPathTooLong;
    }
  }
  for (int k = 0; k < nc; ++k) {
    for (int j = k + 1; j < nc; ++j) {
      matrix.at(k, j) = d::loop_against(sources[static_cast<std::size_t>(k)],
                                        closed[static_cast<std::size_t>(j)], image);
    }
  }
  // Only the receivers are turned; the sources stay in period 0. This fills the first nc rows
  // completely to the right of the first block.
  for (int o = 1; o < periods; ++o) {
    for (int i = 0; i < nc; ++i) {
      const EwPath receiver = ew_rotate_path(o * kEwTwoPi / periods, closed[static_cast<std::size_t>(i)]);
      for (int k = 0; k < nc; ++k) {
        matrix.at(k, i + nc * o) = d::loop_against(sources[static_cast<std::size_t>(k)], receiver, image);
      }
    }
  }
  for (int row = nc; row < total; ++row) {
    // Mutual inductance depends only on the relative position of two ends, so an entry equals the
    // one a period earlier in both indices. With nc = 2, entry (4, 5) comes from (2, 3), which
    // came from (0, 1); rows must therefore be filled in ascending order.
    for (int j = row; j < total; ++j) matrix.at(row, j) = matrix.at(row - nc, j - nc);
  }
  for (int row = 0; row < total; ++row) {
    // Mirroring comes last, when the upper triangle is complete.
    for (int j = 0; j < row; ++j) matrix.at(row, j) = matrix.at(j, row);
  }
  return kEwDone;
}

int calc_ew_internal_induct(std::span<const EwPath> paths, int periods, int& total,
                            std::vector<double>& result) {
  result.clear();
  int status = d::check_counts(paths, periods, total);
  if (status != kEwDone) return status;
  // The value depends on length alone, not on wire diameter: 0.3 m gives about 1.5e-8 H. Image and
  // return paths are not included.
  for (const EwPath& p : paths) result.push_back(kEwMu0By8Pi * ew_path_length(p));
  const int nc = static_cast<int>(paths.size());
  for (int j = nc; j < total; ++j) result.push_back(result[static_cast<std::size_t>(j - nc)]);
  return kEwDone;
}

double ew_path_length(const EwPath& path) {
  double length = 0.0;
  // Comparing i + 1 with the size, rather than i with size - 1, keeps the unsigned arithmetic from
  // wrapping round on an empty path.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) length += point_distance(path[i], path[i + 1]);
  return length;
}

}  // namespace quelm::model
