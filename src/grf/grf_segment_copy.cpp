#include "grf/grf_segment_copy.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/plane_lines.h"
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

io::UnitTable& units() { return *state().io.units; }

// The point mapped k times in turn.
void map_times(const AffineMap& m, int k, float& x, float& y) {
  for (int i = 0; i < k; ++i) {
    const float nx = m[0] * x + m[1] * y + m[2];
    const float ny = m[3] * x + m[4] * y + m[5];
    x = nx;
    y = ny;
  }
}

// First pass: the records that the copies re-issue, from the segment into the intermediate
// file; false at a kind that is not known.
bool collect(int seg, int tmp) {
  GrfState& g = grf_state();
  const int dev = kDevSegment;
  for (;;) {
    int kind = 0;
    if (g_read_kind(seg, kind, dev) != io::kIostatOk) return true;
    int rc = io::kIostatOk;
    int value = 0, a = 0, b = 0, c = 0, d = 0;
    float x = 0.0f, y = 0.0f, w[4] = {};
    bool on = false;
    std::string text;
    switch (kind) {
      case kKindPolygon: {
        int n = 0;
        rc = g_read_polygone(seg, n, g.read_x, g.read_y, dev);
        if (rc == io::kIostatOk) g_write_polygone(tmp, n, g.read_x.data(), g.read_y.data(), dev);
        break;
      }
      case kKindColour:
        rc = g_read_color(seg, value, dev);
        if (rc == io::kIostatOk) g_write_color(tmp, value, dev);
        break;
      case kKindLineWidth:
        rc = g_read_lwidth(seg, value, dev);
        if (rc == io::kIostatOk) g_write_lwidth(tmp, value, dev);
        break;
      case kKindMarkerSymbol:
        rc = g_read_marker_symbol(seg, value, dev);
        if (rc == io::kIostatOk) g_write_marker_symbol(tmp, value, dev);
        break;
      case kKindMove:
      case kKindDraw:
      case kKindMarker:
        rc = g_read_xy(seg, x, y, dev);
        if (rc == io::kIostatOk) g_write_xy(tmp, kind, x, y, dev);
        break;
      // Read and not copied.
      case kKindClipping:
        rc = g_read_clipp(seg, on, dev);
        break;
      case kKindFlush:
        break;
      case kKindTextAttr:
        rc = g_read_textattr(seg, w[0], w[1], a, b, dev);
        break;
      case kKindPolygAttr:
        rc = g_read_polygattr(seg, a, b, c, d, dev);
        break;
      case kKindBackground:
        rc = g_read_background_color(seg, value, dev);
        break;
      case kKindText:
        rc = g_read_xy(seg, x, y, dev);
        if (rc == io::kIostatOk) rc = g_read_text(seg, text, value, dev);
        break;
      case kKindWindow:
      case kKindViewport:
        rc = g_read_window(seg, w[0], w[1], w[2], w[3], dev);
        break;
      default:
        g_lib_error(kErrUnknownTag);
        return false;
    }
    if (rc != io::kIostatOk) return true;
  }
}

// Re-issues the intermediate file's records through the primitives with points mapped k times;
// false at a kind that is not known.
bool reissue(int tmp, const AffineMap& m, int k) {
  GrfState& g = grf_state();
  const int dev = kDevSegment;
  units().rewind(tmp);
  for (;;) {
    int kind = 0;
    if (g_read_kind(tmp, kind, dev) != io::kIostatOk) return true;
    int value = 0;
    float x = 0.0f, y = 0.0f;
    switch (kind) {
      case kKindPolygon: {
        int n = 0;
        if (g_read_polygone(tmp, n, g.read_x, g.read_y, dev) != io::kIostatOk) return true;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) map_times(m, k, g.read_x[i], g.read_y[i]);
        g_fill_polygone(g.read_x.data(), g.read_y.data(), n);
        break;
      }
      case kKindColour:
        if (g_read_color(tmp, value, dev) == io::kIostatOk) g_color(value);
        break;
      case kKindLineWidth:
        if (g_read_lwidth(tmp, value, dev) == io::kIostatOk) g_lwidth(value);
        break;
      case kKindMarkerSymbol:
        if (g_read_marker_symbol(tmp, value, dev) == io::kIostatOk) g_marker_symbol(value);
        break;
      case kKindMove:
      case kKindDraw:
      case kKindMarker:
        if (g_read_xy(tmp, x, y, dev) != io::kIostatOk) return true;
        map_times(m, k, x, y);
        if (kind == kKindMove) g_move(x, y);
        if (kind == kKindDraw) g_draw(x, y);
        if (kind == kKindMarker) g_marker(x, y);
        break;
      default:
        g_lib_error(kErrUnknownTag);
        return false;
    }
  }
}

}  // namespace

void g_copy_transform_segment(int count, const AffineMap& m) {
  GrfState& g = grf_state();
  if (!g.segment_open) return;
  const int seg = g.seg_unit;
  units().rewind(seg);
  int tmp = 0;
  io::mskget_lun(tmp);
  io::OpenSpec spec{.file = g.prefix + std::string(kCopySuffix),
                    .status = io::FileStatus::Replace,
                    .form = io::FileForm::Unformatted};
  if (units().open(tmp, spec) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    io::mskfree_lun(tmp);
    // Behind the last record again, so that the next primitive appends.
    std::vector<std::byte> skip;
    while (units().read_record(seg, skip) == io::kIostatOk) {}
    return;
  }
  const bool known = collect(seg, tmp);
  // Behind the last record again (also after an unknown kind), so that nothing is cut off.
  std::vector<std::byte> skip;
  while (units().read_record(seg, skip) == io::kIostatOk) {}
  for (int k = 1; known && k <= count; ++k)
    if (!reissue(tmp, m, k)) break;
  units().close(tmp, io::CloseStatus::Delete);
  io::mskfree_lun(tmp);
}

void g_translate_segment(float x1, float y1, float x2, float y2, int count) {
  g_copy_transform_segment(count, {1.0f, 0.0f, x2 - x1, 0.0f, 1.0f, y2 - y1});
}

void g_rotate_segment(float x1, float y1, float x2, float y2, int count) {
  const float theta = std::atan2(y2, x2) - std::atan2(y1, x1);
  const float c = std::cos(theta), s = std::sin(theta);
  g_copy_transform_segment(count, {c, -s, 0.0f, s, c, 0.0f});
}

// The reflection about the line through the foot (c, d) of the perpendicular from the origin,
// with direction angle phi: m = (C, S, c - cC - dS, S, -C, d - cS + dC), C = cos 2phi, S = sin 2phi.
void g_mirror_segment(float x1, float y1, float x2, float y2) {
  float d2 = 0.0f;
  std::array<float, 2> foot{};
  dist_pnt_line({x1, y1}, {x2, y2}, {0.0f, 0.0f}, d2, foot);
  const float c = foot[0], d = foot[1];
  float cc = 1.0f, ss = 0.0f;
  if (y2 - y1 != 0.0f) {
    const float phi = std::atan2(y2 - y1, x2 - x1);
    cc = std::cos(2.0f * phi);
    ss = std::sin(2.0f * phi);
  }
  g_copy_transform_segment(1, {cc, ss, c - c * cc - d * ss, ss, -cc, d - c * ss + d * cc});
}

}  // namespace quelm::grf
