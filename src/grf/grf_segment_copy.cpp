#include "grf/grf_segment_copy.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_records.h"
#include "grf/grf_state.h"
#include "io/units/iostat.h"
#include "io/units/lun_pool.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// The intermediate file: beside the segment files, under a name no segment file takes.
constexpr std::string_view kCopySuffix = "CPY";

io::UnitTable& segment_copy_units() { return *state().io.units; }

// The point mapped k times in turn, in double precision and rounded once into the record.
void map_times(const AffineMap& m, int k, float& x, float& y) {
  double px = x, py = y;
  for (int i = 0; i < k; ++i) {
    const double nx = m[0] * px + m[1] * py + m[2];
    const double ny = m[3] * px + m[4] * py + m[5];
    px = nx;
    py = ny;
  }
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

// The kinds that the copies re-issue: polygons, positions, colours, line widths and marker
// symbols. Texts, clipping, flush and the other attributes are read and left out.
bool copied(int kind) {
  switch (kind) {
    case kKindPolygon:
    case kKindColour:
    case kKindMove:
    case kKindDraw:
    case kKindMarker:
    case kKindLineWidth:
    case kKindMarkerSymbol:
      return true;
    default:
      return false;
  }
}

// First pass: the records to re-issue, from the segment into the intermediate file; false at
// a kind that is not known.
bool collect(int seg, int tmp) {
  GrfState& g = grf_state();
  Primitive p;
  while (g_read_primitive(seg, kDevSegment, p, g.read_x, g.read_y) == io::kIostatOk) {
    if (!known_kind(p.kind)) {
      g_lib_error(kErrUnknownTag);
      return false;
    }
    if (copied(p.kind)) g_write_primitive(tmp, kDevSegment, p, g.read_x.data(), g.read_y.data());
  }
  return true;
}

// Re-issues the intermediate file's records through the primitives with points mapped k times.
void reissue(int tmp, const AffineMap& m, int k) {
  GrfState& g = grf_state();
  segment_copy_units().rewind(tmp);
  Primitive p;
  float& x = p.reals[0];
  float& y = p.reals[1];
  while (g_read_primitive(tmp, kDevSegment, p, g.read_x, g.read_y) == io::kIostatOk) {
    switch (p.kind) {
      case kKindPolygon:
        for (std::size_t i = 0; i < static_cast<std::size_t>(p.n); ++i) map_times(m, k, g.read_x[i], g.read_y[i]);
        g_fill_polygone(g.read_x.data(), g.read_y.data(), p.n);
        break;
      case kKindColour:
        g_color(p.ints[0]);
        break;
      case kKindLineWidth:
        g_lwidth(p.ints[0]);
        break;
      case kKindMarkerSymbol:
        g_marker_symbol(p.ints[0]);
        break;
      case kKindMove:
        map_times(m, k, x, y);
        g_move(x, y);
        break;
      case kKindDraw:
        map_times(m, k, x, y);
        g_draw(x, y);
        break;
      case kKindMarker:
        map_times(m, k, x, y);
        g_marker(x, y);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void g_copy_transform_segment(int count, const AffineMap& m) {
  GrfState& g = grf_state();
  if (!g.segment_open) return;
  int tmp = 0;
  io::mskget_lun(tmp);
  io::OpenSpec spec{.file = g.prefix + std::string(kCopySuffix),
                    .status = io::FileStatus::Replace,
                    .form = io::FileForm::Unformatted};
  if (segment_copy_units().open(tmp, spec) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    io::mskfree_lun(tmp);
    return;
  }
  const int seg = g.seg_unit;
  segment_copy_units().rewind(seg);
  const bool known = collect(seg, tmp);
  // Behind the last record again (also after an unknown kind), so that the copies append and
  // nothing of the segment is cut off.
  std::vector<std::byte> skip;
  while (segment_copy_units().read_record(seg, skip) == io::kIostatOk) {}
  for (int k = 1; known && k <= count; ++k) reissue(tmp, m, k);
  segment_copy_units().close(tmp, io::CloseStatus::Delete);
  io::mskfree_lun(tmp);
}

void g_translate_segment(float x1, float y1, float x2, float y2, int count) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  g_copy_transform_segment(count, {1.0, 0.0, dx, 0.0, 1.0, dy});
}

void g_rotate_segment(float x1, float y1, float x2, float y2, int count) {
  const double theta = std::atan2(static_cast<double>(y2), static_cast<double>(x2)) -
                       std::atan2(static_cast<double>(y1), static_cast<double>(x1));
  const double c = std::cos(theta), s = std::sin(theta);
  g_copy_transform_segment(count, {c, -s, 0.0, s, c, 0.0});
}

// The reflection about the line through the foot (c, d) of the perpendicular from the origin,
// with direction angle phi: m = (C, S, c - cC - dS, S, -C, d - cS + dC), C = cos 2phi, S = sin 2phi.
void g_mirror_segment(float x1, float y1, float x2, float y2) {
  const double ax = x1, ay = y1, ux = static_cast<double>(x2) - ax, uy = static_cast<double>(y2) - ay;
  const double l2 = ux * ux + uy * uy;
  double c = ax, d = ay;
  if (l2 > 1e-25) {
    const double t = -(ax * ux + ay * uy) / l2;
    c = ax + t * ux;
    d = ay + t * uy;
  }
  double cc = 1.0, ss = 0.0;
  if (uy != 0.0) {
    const double phi = std::atan2(uy, ux);
    cc = std::cos(2.0 * phi);
    ss = std::sin(2.0 * phi);
  }
  g_copy_transform_segment(1, {cc, ss, c - c * cc - d * ss, ss, -cc, d - c * ss + d * cc});
}

}  // namespace quelm::grf
