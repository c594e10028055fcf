#include "model/chains/ndchn_cross_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/geometry/intersect_lines.h"

namespace quelm::model {

namespace {

// Share of a segment's length near either end within which a meeting point counts as a touch.
constexpr double kEndTolerance = 1e-6;

struct Chord {
  std::int32_t start = 0, end = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double lox = 0, hix = 0, loy = 0, hiy = 0;  // widened box
};

Chord chord(std::int32_t s, std::int32_t e) {
  Chord c;
  c.start = s;
  c.end = e;
  float x, y;
  node_xy(s, x, y);
  c.x1 = x;
  c.y1 = y;
  node_xy(e, x, y);
  c.x2 = x;
  c.y2 = y;
  const double widen = 0.01 * std::max(std::fabs(c.x2 - c.x1), std::fabs(c.y2 - c.y1));
  c.lox = std::min(c.x1, c.x2) - widen;
  c.hix = std::max(c.x1, c.x2) + widen;
  c.loy = std::min(c.y1, c.y2) - widen;
  c.hiy = std::max(c.y1, c.y2) + widen;
  return c;
}

bool share_end(const Chord& a, const Chord& b) {
  return a.start == b.start || a.start == b.end || a.end == b.start || a.end == b.end;
}

// Position of (x, y) along the segment, 0 at its start and 1 at its end.
double along(const Chord& c, double x, double y) {
  const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  const double len2 = dx * dx + dy * dy;
  return len2 > 0.0 ? ((x - c.x1) * dx + (y - c.y1) * dy) / len2 : 0.0;
}

bool inner_point(const Chord& c, double x, double y) {
  const double t = along(c, x, y);
  return t > kEndTolerance && t < 1.0 - kEndTolerance;
}

bool cross(const Chord& a, const Chord& b) {
  double xs = 0.0, ys = 0.0;
  if (intersect_lines_d(a.x1, a.x2, a.y1, a.y2, b.x1, b.x2, b.y1, b.y2, xs, ys) != 2)
    return false;
  return inner_point(a, xs, ys) && inner_point(b, xs, ys);
}

}  // namespace

int check_ndchn_crossing() {
  const NdchnTable& t = db().ndchn_table;
  std::vector<Chord> chords;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    chords.push_back(chord(std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])));
  }
  // Sweep in x: a chord meets only the chords whose boxes start before its box ends.
  std::sort(chords.begin(), chords.end(),
            [](const Chord& a, const Chord& b) { return a.lox < b.lox; });
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const Chord& a = chords[i];
    for (std::size_t j = i + 1; j < chords.size() && chords[j].lox <= a.hix; ++j) {
      const Chord& b = chords[j];
      if (b.loy > a.hiy || b.hiy < a.loy || share_end(a, b)) continue;
      if (cross(a, b)) return 0;
    }
  }
  return 1;
}

}  // namespace quelm::model
