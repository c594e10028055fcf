#include "model/cad/cad_import.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/cad/dxf_groups.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace cad_import {

constexpr double kPi = 3.14159265358979323846;

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

// One entity of the drawing in metres (angles in radians).
struct Entity {
  enum Kind { Line, Arc, Circle, Polyline, Point } kind = Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, a1 = 0, a2 = 0, z = 0;
  std::vector<Vertex> vertices;
  bool closed = false;
};

struct Extent {
  double xmin = std::numeric_limits<double>::max(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  void add(double x, double y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  double size() const { return xmax >= xmin ? std::max(xmax - xmin, ymax - ymin) : 0.0; }
};

bool selected(const std::string& layer, const std::vector<std::string>& names,
              std::span<const int> flags) {
  if (names.empty()) return true;
  for (std::size_t k = 0; k < names.size() && k < flags.size(); ++k)
    if (flags[k] == 1 && trimmed(names[k]) == trimmed(layer)) return true;
  return false;
}

double number(const std::string& v) {
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  return std::isfinite(d) ? d : 0.0;
}

// The entities of the ENTITIES section, scaled to metres.
bool read_entities(const std::string& path, double s, const std::vector<std::string>& names,
                   std::span<const int> flags, std::vector<Entity>& out) {
  DxfGroups g(path);
  if (!g.open()) return false;
  bool in_entities = false, after_section = false, have = false, keep = false;
  Entity e;
  auto finish = [&] {
    if (have && keep) out.push_back(e);
    have = false;
  };
  while (g.next()) {
    if (g.code == 0) {
      if (in_entities) finish();
      if (g.value == "SECTION") {
        after_section = true;
        continue;
      }
      if (g.value == "ENDSEC") {
        in_entities = false;
        continue;
      }
      if (!in_entities) continue;
      e = Entity{};
      keep = true;  // until the layer says otherwise
      have = true;
      if (g.value == "LINE") e.kind = Entity::Line;
      else if (g.value == "ARC") e.kind = Entity::Arc;
      else if (g.value == "CIRCLE") e.kind = Entity::Circle;
      else if (g.value == "LWPOLYLINE") e.kind = Entity::Polyline;
      else if (g.value == "POINT") e.kind = Entity::Point;
      else have = false;
      continue;
    }
    if (after_section && g.code == 2) {
      in_entities = g.value == "ENTITIES";
      after_section = false;
      continue;
    }
    if (!in_entities || !have) continue;
    const double v = number(g.value);
    switch (g.code) {
      case 8:
        keep = selected(g.value, names, flags);
        break;
      case 10:
        if (e.kind == Entity::Polyline) e.vertices.push_back({v * s, 0, 0});
        else e.x1 = v * s;
        break;
      case 20:
        if (e.kind == Entity::Polyline && !e.vertices.empty()) e.vertices.back().y = v * s;
        else e.y1 = v * s;
        break;
      case 30:
        e.z = v;
        break;
      case 11:
        e.x2 = v * s;
        break;
      case 21:
        e.y2 = v * s;
        break;
      case 40:
        e.r = v * s;
        break;
      case 42:
        if (!e.vertices.empty()) e.vertices.back().bulge = v;
        break;
      case 50:
        e.a1 = v * kPi / 180.0;
        break;
      case 51:
        e.a2 = v * kPi / 180.0;
        break;
      case 70:
        if (e.kind == Entity::Polyline) e.closed = (static_cast<int>(v) & 1) != 0;
        break;
      default:
        break;
    }
  }
  if (in_entities) finish();
  return !g.bad;
}

void lay_line(double x1, double y1, double x2, double y2, float dist) {
  float d = dist;
  int count = 0;
  ndchn_line_n(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
               static_cast<float>(y2), d, count, 0.0f);
}

// The arc about (xc, yc) of radius r, counter-clockwise from angle a1 to a2.
void lay_arc(double xc, double yc, double r, double a1, double a2, float dist) {
  while (a2 <= a1) a2 += 2.0 * kPi;
  const double sx = xc + r * std::cos(a1), sy = yc + r * std::sin(a1);
  const double ex = xc + r * std::cos(a2), ey = yc + r * std::sin(a2);
  float r1 = 0, p1 = 0, r2 = 0, p2 = 0;
  cart_to_pol(static_cast<float>(sx), static_cast<float>(sy), r1, p1);
  cart_to_pol(static_cast<float>(ex), static_cast<float>(ey), r2, p2);
  const int count = std::clamp(static_cast<int>(std::lround(r * (a2 - a1) / dist)) + 1, 3, 499);
  ndchn_arc(r1, p1, r2, p2, static_cast<float>(xc), static_cast<float>(yc),
            static_cast<float>(r), count, 0.0f);
}

// A polyline segment with its bulge (the tangent of a quarter of the included angle; positive
// counter-clockwise).
void lay_segment(const Vertex& a, const Vertex& b, float dist) {
  const double dx = b.x - a.x, dy = b.y - a.y, c = std::hypot(dx, dy);
  if (c < 1e-9) return;
  if (std::fabs(a.bulge) < 1e-9) {
    lay_line(a.x, a.y, b.x, b.y, dist);
    return;
  }
  const double theta = 4.0 * std::atan(std::fabs(a.bulge));
  const double r = c / (2.0 * std::sin(theta / 2.0));
  const Vertex& from = a.bulge > 0 ? a : b;
  const Vertex& to = a.bulge > 0 ? b : a;
  const double fx = to.x - from.x, fy = to.y - from.y;
  const double mx = (from.x + to.x) / 2.0, my = (from.y + to.y) / 2.0;
  const double off = r * std::cos(theta / 2.0);
  const double xc = mx - fy / c * off, yc = my + fx / c * off;
  lay_arc(xc, yc, r, std::atan2(from.y - yc, from.x - xc), std::atan2(to.y - yc, to.x - xc), dist);
}

}  // namespace cad_import

double cad_unit_scale(int unit_code) {
  switch (unit_code) {
    case 1:
      return 0.0254;
    case 2:
      return 0.001;
    case 3:
      return 1.0;
    case 4:
      return 0.01;
    default:
      return 0.0;
  }
}

void cad_to_fem(const std::string& path, int output_kind, int unit_code,
                const std::vector<std::string>& layer_names, std::span<const int> layer_flags,
                int refinement, std::string& text, int& status) {
  using namespace cad_import;  // NOLINT(google-build-using-namespace)
  status = 0;
  control().ctrl_word_block.set_integer(kWordCadMarkers, 0);
  if (output_kind != 2) {
    status = kCadKindNotAvailable;
    text = "geometry-line import is not available in this version";
    fem_cad_errors(status, text);
    return;
  }
  const double scale = cad_unit_scale(unit_code) > 0.0 ? cad_unit_scale(unit_code) : 0.001;
  std::vector<Entity> entities;
  if (!read_entities(path, scale, layer_names, layer_flags, entities)) {
    status = kCadFileUnreadable;
    text = " DXF file cannot be read";
    fem_cad_errors(status, text);
    return;
  }
  Extent ext;
  int markers = 0;
  for (const Entity& e : entities) {
    switch (e.kind) {
      case Entity::Line:
        ext.add(e.x1, e.y1);
        ext.add(e.x2, e.y2);
        break;
      case Entity::Arc:
      case Entity::Circle:
        ext.add(e.x1 - e.r, e.y1 - e.r);
        ext.add(e.x1 + e.r, e.y1 + e.r);
        break;
      case Entity::Polyline:
        for (const Vertex& v : e.vertices) ext.add(v.x, v.y);
        break;
      case Entity::Point:
        ++markers;
        break;
    }
  }
  if (ext.size() <= 0.0) {
    status = kCadNothingToImport;
    text = " No geometry in the chosen layers";
    fem_cad_errors(status, text);
    return;
  }
  const float dist = static_cast<float>(ext.size() / (12.0 * std::max(1, refinement)));
  for (const Entity& e : entities) {
    switch (e.kind) {
      case Entity::Line:
        lay_line(e.x1, e.y1, e.x2, e.y2, dist);
        break;
      case Entity::Arc:
        lay_arc(e.x1, e.y1, e.r, e.a1, e.a2, dist);
        break;
      case Entity::Circle:
        lay_arc(e.x1, e.y1, e.r, 0.0, kPi, dist);
        lay_arc(e.x1, e.y1, e.r, kPi, 2.0 * kPi, dist);
        break;
      case Entity::Polyline:
        for (std::size_t k = 0; k + 1 < e.vertices.size(); ++k)
          lay_segment(e.vertices[k], e.vertices[k + 1], dist);
        if (e.closed && e.vertices.size() > 2) lay_segment(e.vertices.back(), e.vertices.front(), dist);
        break;
      case Entity::Point:
        draw_symbol(static_cast<float>(e.x1), static_cast<float>(e.y1), 1, 3);
        break;
    }
  }
  control().ctrl_word_block.set_integer(kWordCadMarkers, markers);
}

void fem_cad_errors(int code, const std::string& text) {
  if (code == 0) return;
  write_mess(trimmed(text).empty() ? " CAD import error " + std::to_string(code) : text);
}

}  // namespace quelm::model
