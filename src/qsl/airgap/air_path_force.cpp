/*
 * Computes the force density along the surface facing the air gap and writes it over the angle.
 * Initialisation stores the settings in the program's state and opens the result file; a step and
 * the closing call return 0 without an open file, so initialisation comes first. A step turns the
 * element path into contact nodes, and successive nodes into segments with a linearly varying
 * force density. Rays at equal angle steps then cut these segments; the stretch between two cuts
 * is integrated and divided by the chord to give one result row.
 */
#include "qsl/airgap/air_path_force.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "io/files/checked_file.h"
#include "model/draw/draw_primitives.h"
#include "qsl/airgap/air_element_paths.h"
#include "qsl/airgap/element_force_density.h"
#include "qsl/airgap/force_arrows.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace air_path_force {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
// Threshold for radii and coordinate differences below which a direction or slope is not computed.
constexpr double kSmall = 1e-6;
constexpr std::size_t kNameLength = 50;

// Returns a reference, so settings and the open file persist from one command to the next.
CalcfrParam& param() { return qsl_state().calcfr; }

// Polar angle in radians in [0, 2π).
double polar(double x, double y) {
  // `atan2` gives negative angles below the x axis; −90° becomes 270°, which lets segments be
  // compared by rising angle.
  const double a = std::atan2(y, x);
  return a < 0.0 ? a + 2.0 * kPi : a;
}
double degrees(double x, double y) { return polar(x, y) * kDeg; }

// Radial and tangential parts of v at the point p; both 0 within 1e-6 of the origin.
void polar_parts(double vx, double vy, double px, double py, double& vr, double& vt) {
  const double r = std::hypot(px, py);
  if (r <= kSmall) {
    vr = vt = 0.0;
    return;
  }
  // The tangential part is positive anticlockwise: v = (−3, 0) at p = (0, 2) gives vr = 0 and vt =
  // 3.
  vr = (vx * px + vy * py) / r;
  vt = (vy * px - vx * py) / r;
}

// The negated radial part of f at p.
double negated_radial(double px, double py, double fx, double fy) {
  // A force towards the origin counts as positive: f = (−3, 0) at p = (2, 0) gives 3.
  const double r = std::hypot(px, py);
  return r > 0.0 ? -(px * fx + py * fy) / r : 0.0;
}

struct Hit {
  int segment = -1;
  double x = 0.0, y = 0.0;
};

// The first segment whose polar angles hold φ (a0 <= φ < a1), with the point where the ray at φ
// crosses it; segment -1 when none does.
Hit intersect(const std::vector<CalcfrSegment>& table, double phi, double radius) {
  // The radius sets just the length of the ray; the point returned lies on the segment, which need
  // not be at that radius.
  const double rx = radius * std::cos(phi), ry = radius * std::sin(phi);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CalcfrSegment& s = table[i];
    const double x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
    // The half-open range gives a node shared by two segments to the one that starts there. A
    // segment can match only if its polar angle rises from its first to its second node.
    if (!(polar(x0, y0) <= phi && phi < polar(x1, y1))) continue;
    Hit h;
    h.segment = static_cast<int>(i);
    // A ray along the y axis has no finite slope, so the segment's line is evaluated at x = 0. A
    // segment that is vertical too has no single crossing and is passed over.
    if (std::fabs(rx) < kSmall) {
      if (std::fabs(x1 - x0) <= kSmall) continue;
      h.x = 0.0;
      h.y = y0 + (y1 - y0) / (x1 - x0) * (0.0 - x0);
    } else {
      const double m = ry / rx;
      if (std::fabs(x1 - x0) < kSmall) {
        h.x = (x0 + x1) / 2.0;
      } else {
        const double slope = (y1 - y0) / (x1 - x0);
        // Solves m·x = y0 + slope·(x − x0). For the segment (2, 0) to (0, 2) and a ray at 45°, m =
        // 1 and slope = −1 give x = 2/2 = 1, and then y = 1.
        h.x = (y0 - x0 * slope) / (m - slope);
      }
      h.y = m * h.x;
    }
    return h;
  }
  return {};
}

// The path parameter of the point on its segment; `t` stays when the segment has no extent.
void parameter_on(const CalcfrSegment& s, const Hit& h, double& t) {
  // The x extent is preferred and y serves for vertical segments. With x running from 2 to 0, a
  // hit at x = 1 gives t = −1/−2 = 0.5.
  const double dx = static_cast<double>(s.x1) - s.x0, dy = static_cast<double>(s.y1) - s.y0;
  if (std::fabs(dx) > kSmall) t = (h.x - s.x0) / dx;
  else if (std::fabs(dy) > kSmall) t = (h.y - s.y0) / dy;
  else qsl_fatal("element vertice too small");
}

// The contact-node path of the element path and, per node, the element that contributed it.
void contact_path(const std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes,
                  std::vector<std::int32_t>& owner) {
  for (std::int32_t e : elements) {
    for (std::int32_t n : boundary_contact_nodes(e))
      if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
    // `resize` fills just the newly added places. If e1 brings nodes 4 and 9 and e2 brings 9 and
    // 12, the nodes are 4, 9, 12 and the owners e1, e1, e2; the segment 9–12 is thus evaluated in
    // e2.
    owner.resize(nodes.size(), e);
  }
}

// Force density at both nodes of a segment and the flux density used there, by the method.
struct SegmentForce {
  // f0 and f1 are the end values between which the density is interpolated; fs is the one value
  // for the whole segment, used for the arrow. The zeros stand when no method fills them in.
  float f0x = 0, f0y = 0, f1x = 0, f1y = 0, fsx = 0, fsy = 0;
  float b0x = 0, b0y = 0, b1x = 0, b1y = 0;
};

SegmentForce segment_force(int method, int element, std::int32_t n0, std::int32_t n1, float x0,
                           float y0, float x1, float y1) {
  SegmentForce s;
  switch (method) {
    case 1:
      // One flux density holds for the whole element, so both ends receive the same force density.
      dev_ele_induc_xy(element, s.b0x, s.b0y);
      s.b1x = s.b0x;
      s.b1y = s.b0y;
      fdens_mws1(s.b0x, s.b0y, x0, y0, x1, y1, s.f0x, s.f0y, 2);
      s.f1x = s.f0x;
      s.f1y = s.f0y;
      s.fsx = s.f1x;
      s.fsy = s.f1y;
      break;
    case 2: {
      // A node that is not among the element's first nine keeps a flux density of 0.
      const std::int32_t nodes[2] = {n0, n1};
      float bx[2] = {0, 0}, by[2] = {0, 0};
      ele_induc_nds_xy(element, nodes, bx, by);
      s.b0x = bx[0];
      s.b0y = by[0];
      s.b1x = bx[1];
      s.b1y = by[1];
      // Each end has its own flux density but the same segment geometry, so the force density can
      // vary along the segment; the arrow gets the mean.
      fdens_mws1(s.b0x, s.b0y, x0, y0, x1, y1, s.f0x, s.f0y, 2);
      fdens_mws1(s.b1x, s.b1y, x0, y0, x1, y1, s.f1x, s.f1y, 2);
      s.fsx = (s.f0x + s.f1x) / 2.0f;
      s.fsy = (s.f0y + s.f1y) / 2.0f;
      break;
    }
    case 3: {
      // Virtual work evaluates no flux density: those columns are 0.
      const std::int32_t nodes[2] = {n0, n1};
      fdens_vwm2(element, nodes, s.fsx, s.fsy);
      s.f0x = s.f1x = s.fsx;
      s.f0y = s.f1y = s.fsy;
      break;
    }
    default:
      qsl_fatal("calcfr_step: fcalmethod");  // no force density: the segment counts 0
      break;
  }
  return s;
}

void point_line(io::CheckedFile& f, double px, double py, double fx, double fy, double bx,
                double by) {
  // Callers need not check whether the file could be opened; without it the line is dropped.
  if (!f.is_open()) return;
  double fr = 0, ft = 0, br = 0, bt = 0;
  polar_parts(fx, fy, px, py, fr, ft);
  polar_parts(bx, by, px, py, br, bt);
  f.print("%3.2f %12g %12g %12g %12g %12g\n", degrees(px, py), std::hypot(px, py), fr, ft, br, bt);
}

void draw_arrow(const CalcfrParam& p, double mx, double my, double fx, double fy) {
  // Component mode 2 keeps the radial part, 3 the tangential part, other positive values both;
  // zero or less draws nothing.
  if (p.component_mode <= 0) return;
  double vr = 0, vt = 0;
  polar_parts(fx, fy, mx, my, vr, vt);
  if (p.component_mode == 2) vt = 0.0;
  if (p.component_mode == 3) vr = 0.0;
  const double r = std::hypot(mx, my);
  // Turns the remaining radial and tangential parts back into x and y, the inverse of
  // `polar_parts`.
  const double vx = r > kSmall ? (vr * mx - vt * my) / r : 0.0;
  const double vy = r > kSmall ? (vr * my + vt * mx) / r : 0.0;
  const int colour = p.fcalmethod == 2 ? 4 : p.fcalmethod == 3 ? 8 : 1;
  dev_draw_arrow(static_cast<float>(vx), static_cast<float>(vy), p.arrow_scale,
                 static_cast<float>(mx), static_cast<float>(my), p.arrow_length, p.reserved,
                 colour);
}

// A result file written anew (the one before stays when this one cannot be opened).
void open_file(io::CheckedFile& f, const char* name) { f.open(name, io::CheckedFile::Mode::Replace); }

}  // namespace air_path_force


int calcfr_init(const std::string& name, int start_mode, int fcalmethod, float x, float y,
                float radius, float angle_step, float start_angle, float end_angle,
                int component_mode, float arrow_scale, float arrow_length, float reserved) {
  using namespace air_path_force;
  // The settings are stored before the name is looked at, so they change even when no file is
  // wanted.
  CalcfrParam& p = param();
  p.x = x;
  p.y = y;
  p.fcalmethod = fcalmethod;
  p.radius = radius;
  p.angle_step = angle_step;
  p.start_angle = start_angle;
  p.end_angle = end_angle;
  p.component_mode = component_mode;
  // The stored values are scaled, and later code uses them as they are: an arrow length of 5 is
  // kept as 0.005.
  p.arrow_scale = arrow_scale * 1000.0f;
  p.arrow_length = arrow_length * 0.001f;
  p.reserved = reserved * 0.01f;
  // The method number stays stored after the report; `segment_force` meets it again and then
  // returns zeros.
  if (fcalmethod < 1 || fcalmethod > 3) qsl_fatal("calcfr_init: fcalmethod unknown");
  if (name.empty() || name[0] == '\0' || name[0] == ' ') {
    // From now on the evaluation has no result file (an open one is closed, not leaked).
    p.file.close();
    return 0;
  }
  if (p.file.is_open()) {
    qsl_fatal("calcfr_init: file is already opened");
    p.file.close();  // the user continued: the new file replaces it
  }
  if (!p.file.open(name, io::CheckedFile::Mode::Replace)) {
    qsl_fatal("calcfr_init: can't open file for output");
    return 1;
  }
  p.file.print("QUELM Version: DEV %s\n\n", qsl_state().build_date.c_str());
  // Changes the reluctivities in the model, and nothing here restores them. The steps that follow
  // therefore find their path outside the marked layer.
  if (start_mode == 2) mark_air_layer(x, y);
  return 1;
}

void F_calcfr_init(const std::string& padded_name, int start_mode, int fcalmethod, float x,
                   float y, float radius, float angle_step, float start_angle, float end_angle,
                   int component_mode, float arrow_scale, float arrow_length, float reserved) {
  using namespace air_path_force;
  std::string name = padded_name;
  // The length is tested before the padding is removed, so trailing blanks count towards the 50
  // characters.
  if (name.size() > kNameLength) {
    qsl_fatal("F_calcfr_init: slen exceeds valid range");
    name.resize(kNameLength);  // never past the buffer: the first 50 characters are used
  }
  // For a name of blanks alone the search returns `npos`, and `npos + 1` wraps to 0, so the whole
  // name is erased and initialisation runs without a file.
  name.erase(name.find_last_not_of(' ') + 1);
  calcfr_init(name, start_mode, fcalmethod, x, y, radius, angle_step, start_angle, end_angle,
              component_mode, arrow_scale, arrow_length, reserved);
}

// `position` is just printed as a heading; the field and mesh are evaluated as they stand at the
// call.
int calcfr_step(float position) {
  using namespace air_path_force;
  CalcfrParam& p = param();
  if (!p.file.is_open()) return 0;
  p.file.print("\n POSITION [DEGR]   %g\n\n", static_cast<double>(position));
  p.file.write("        X [DEGR]     FN [N/m2]    FT [N/m2]    Radius [mm]\n\n");

  std::vector<std::int32_t> path;
  const int start = walk_air_elems_xy(p.x, p.y);
  // Without a start element the path, the nodes and the table stay empty; the step still writes
  // its rows, with force 0.
  if (start > 0) air_path_at_boundary(2, start, path);
  std::vector<std::int32_t> nodes, owner;
  contact_path(path, nodes, owner);

  io::CheckedFile fr1, fr2, fr3;
  open_file(fr1, "fr.dat");
  open_file(fr2, "fr2.dat");
  open_file(fr3, "fr3.dat");
  std::vector<CalcfrSegment> table;
  bool cut = false;
  // Starts at 1 because a segment joins node i − 1 to node i; fewer than two nodes give no
  // segment.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const int e = owner[i];
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    dev_read_node_xy(nodes[i - 1], x0, y0);
    dev_read_node_xy(nodes[i], x1, y1);
    const double mx = (static_cast<double>(x0) + x1) / 2.0, my = (static_cast<double>(y0) + y1) / 2.0;
    // The overview line always takes the element's flux density, whatever the method.
    float bx = 0, by = 0, fx = 0, fy = 0;
    dev_ele_induc_xy(e, bx, by);
    fdens_mws1(bx, by, x0, y0, x1, y1, fx, fy, 2);
    point_line(fr1, mx, my, fx, fy, bx, by);

    const SegmentForce s = segment_force(p.fcalmethod, e, nodes[i - 1], nodes[i], x0, y0, x1, y1);
    draw_arrow(p, mx, my, s.fsx, s.fsy);
    point_line(fr2, x0, y0, s.f0x, s.f0y, s.b0x, s.b0y);
    point_line(fr2, x1, y1, s.f1x, s.f1y, s.b1x, s.b1y);
    // Samples the linear density at 26 points, t = 0, 0.04, ... 1, both ends included.
    for (int k = 0; k <= 25 && fr3.is_open(); ++k) {
      const double t = 0.04 * k;
      const double px = x0 + t * (static_cast<double>(x1) - x0);
      const double py = y0 + t * (static_cast<double>(y1) - y0);
      const double ffx = s.f0x + t * (static_cast<double>(s.f1x) - s.f0x);
      const double ffy = s.f0y + t * (static_cast<double>(s.f1y) - s.f0y);
      fr3.print("%3.2f %12g %12g %g\n", degrees(px, py), std::hypot(px, py), negated_radial(px, py, ffx, ffy), t);
    }
    // Segments beyond the limit still appear in the plot files and as arrows but are left out of
    // the integration. The flag delays the message so that it comes once, after the loop.
    if (static_cast<int>(table.size()) >= kCalcfrMaxSegments) {
      cut = true;
      continue;
    }
    CalcfrSegment seg;
    seg.x0 = x0;
    seg.y0 = y0;
    seg.x1 = x1;
    seg.y1 = y1;
    // Stored as differences, so the density at parameter t is fx0 + t·dfx: from 10 to 14, t = 0.5
    // gives 12.
    seg.dfx = s.f1x - s.f0x;
    seg.dfy = s.f1y - s.f0y;
    seg.fx0 = s.f0x;
    seg.fy0 = s.f0y;
    seg.length = static_cast<float>(std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0));
    table.push_back(seg);
  }
  fr1.close();
  fr2.close();
  fr3.close();
  if (cut) qsl_fatal("calcfr_step: more than 1000 segments");

  io::CheckedFile fr5;
  open_file(fr5, "fr5.dat");
  const double radius = p.radius;
  const double step = p.angle_step, first_angle = p.start_angle;
  Hit previous = intersect(table, first_angle / kDeg, radius);
  if (previous.segment >= 0) {
    model::draw_symbol(static_cast<float>(previous.x), static_cast<float>(previous.y), 8, 5);
  } else {
    qsl_fatal("no intersection point (1)");
    // Index 0 exists only if the table has entries, which is why the loop below tests for an empty
    // table before using it.
    previous.segment = 0;  // the first segment from its start node
    if (!table.empty()) {
      previous.x = table[0].x0;
      previous.y = table[0].y0;
    }
  }
  // The quotient is brought to a whole number of intervals: 0° to 90° by 5° gives 18. A step of 0
  // gives none, and just the closing row is written.
  const int n = step != 0.0 ? nearest_int(nearest_multiple((p.end_angle - first_angle) / step, 1.0)) : 0;
  // t0 and t1 live outside the loop because `parameter_on` leaves its argument unchanged for a
  // segment without extent.
  double fn_first = 0.0, t0 = 0.0, t1 = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double phi_prev = first_angle + (k - 1) * step, phi = first_angle + k * step;
    Hit hit = intersect(table, phi / kDeg, radius);
    // An end angle that falls exactly on the last node is excluded by the half-open range in
    // `intersect`, so the last interval is closed at that node.
    if (hit.segment < 0 && k == n && !table.empty()) {
      hit.segment = static_cast<int>(table.size()) - 1;
      hit.x = table.back().x1;
      hit.y = table.back().y1;
    }
    if (hit.segment < 0) {
      qsl_fatal("no intersection point (2)");
      hit = previous;  // the interval ends where it starts
    }
    double fn = 0.0;
    if (!table.empty()) {
      parameter_on(table[static_cast<std::size_t>(previous.segment)], previous, t0);
      parameter_on(table[static_cast<std::size_t>(hit.segment)], hit, t1);
      const double integral = calcfr_integrate(table, previous.segment, t0, hit.segment, t1);
      // Dividing by the chord turns the integral into a mean density. At radius 0.05, an interval
      // from 0° to 60° has the chord 0.05.
      const double chord = std::hypot(radius * (std::cos(phi / kDeg) - std::cos(phi_prev / kDeg)),
                                      radius * (std::sin(phi / kDeg) - std::sin(phi_prev / kDeg)));
      fn = chord > 0.0 ? integral / chord : 0.0;
    }
    if (fr5.is_open()) {
      // The same value at both ends of the interval makes the plotted curve a staircase.
      fr5.print("%3.2f %12g %12g\n", phi_prev, radius, fn);
      fr5.print("%3.2f %12g %12g\n", phi, radius, fn);
    }
    p.file.print("%3d %12g %12g %12g %12g\n", k, nearest_multiple(phi_prev, 0.001), fn, 0.0, radius * 1000.0);
    if (k == 1) fn_first = fn;
    previous = hit;
  }
  // The closing line repeats the first interval's value at the end angle.
  if (n >= 1)
    p.file.print("%3d %12g %12g %12g %12g\n", n + 1, nearest_multiple(first_angle + n * step, 0.001), fn_first,
                 0.0, radius * 1000.0);
  else
    p.file.print("%3d %12g %12g %12g %12g\n", 1, nearest_multiple(first_angle, 0.001), 0.0, 0.0,
                 radius * 1000.0);
  fr5.close();
  return 1;
}

int calcfr_close() {
  using namespace air_path_force;
  CalcfrParam& p = param();
  if (!p.file.is_open()) return 0;
  p.file.write("\n");
  p.file.close();
  return 1;
}

double calcfr_integrate(const std::vector<CalcfrSegment>& table, int i0, double t0, int i1,
                        double t1) {
  using namespace air_path_force;
  // Replaced at each call, so the file holds the samples of the latest interval.
  io::CheckedFile f;
  open_file(f, "fr4.dat");
  double integral = 0.0;
  for (int i = i0; i <= i1 && i >= 0 && i < static_cast<int>(table.size()); ++i) {
    const CalcfrSegment& s = table[static_cast<std::size_t>(i)];
    // Only the first and last segments are cut. From t0 = 0.4 in segment 2 to t1 = 0.5 in segment
    // 4 the ranges are 0.4–1, 0–1 and 0–0.5; within a single segment both limits apply.
    const double from = i == i0 ? t0 : 0.0, to = i == i1 ? t1 : 1.0;
    const double width = to - from;
    // A full segment gets 25 samples, half of one gets 12. The minimum of 2 keeps both ends and
    // prevents a division by zero in `dt`.
    const int samples = std::max(2, static_cast<int>(25.0 * width));
    const double dt = width / (samples - 1);
    double sum = 0.0;
    for (int k = 0; k < samples; ++k) {
      const double t = from + k * dt;
      const double px = s.x0 + t * (static_cast<double>(s.x1) - s.x0);
      const double py = s.y0 + t * (static_cast<double>(s.y1) - s.y0);
      const double g = negated_radial(px, py, s.fx0 + t * static_cast<double>(s.dfx),
                                      s.fy0 + t * static_cast<double>(s.dfy));
      // Trapezoidal rule: the two end samples count half.
      sum += (k == 0 || k == samples - 1) ? 0.5 * g : g;
      if (f.is_open()) f.print("%d %12g %3.2f %12g %12g %12g\n", i, t, degrees(px, py), dt, g, sum);
    }
    // `dt` is a fraction of the segment, so the length converts the sum into an integral along the
    // path. A constant g = 3 over a full segment of length 0.002 gives 72 · 1/24 · 0.002 = 0.006.
    integral += sum * dt * s.length;
    if (f.is_open()) f.print("Sum2 %12g\n", integral);
  }
  f.close();
  return integral;
}

}  // namespace quelm::qsl
