/*
 * Reads the geometry lines into memory, derives a reference length from them and the drawing's
 * extent, and lays one straight chain per line of non-zero length, longer lines getting more
 * nodes. The chains stand or fall together: if the undo object reports that they were put back,
 * the routine ends before the zoom window is pushed and gaps are closed.
 */
#include "model/edit/ndchn_from_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/cad/ndchn_gap_healing.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/geometry/window_extent.h"

namespace quelm::model {

namespace ndchn_from_geometry_detail {

struct Segment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float length() const { return std::hypot(x2 - x1, y2 - y1); }
};

}  // namespace ndchn_from_geometry_detail

void ndchn_from_geometry(int& status, int nodes) {
  using namespace ndchn_from_geometry_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  float& max_dist = state().grf.view->max_dist;
  const float kept = max_dist;
  // Holds only while lines are read and chains laid; each exit below must restore the kept value,
  // and gap closing already runs with it.
  max_dist = 0.01f;
  const int count = get_numln();
  if (count == 0) {
    status = kNoGeometryLines;
    write_mess("No geometry defined by \"Geometry\" ");
    max_dist = kept;
    return;
  }
  if (count > kMaxGeometryLines) {
    status = kTooManyGeometryLines;
    write_mess(" Too many geom_lines, reduce number ");
    max_dist = kept;
    return;
  }
  const float j = std::pow(static_cast<float>(nodes), 0.9f);
  std::vector<Segment> all;
  WindowBox box;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    int key = 0, p1 = 0, p2 = 0;
    if (!read_lin(i == 0 ? 0 : 1, key, p1, p2)) break;
    Segment s;
    read_pnt(2, p1, s.x1, s.y1);
    read_pnt(2, p2, s.x2, s.y2);
    box.add(s.x1, s.y1);
    box.add(s.x2, s.y2);
    sum += s.length();
    all.push_back(s);
  }
  // Taken before the margin is added, so the 5 % padding does not enter d.
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  box.ymin -= 0.05f * h;
  box.ymax += 0.05f * h;
  const float mean = static_cast<float>(sum / static_cast<double>(all.size()));
  const float d = std::max(w, h);
  box.frame(1);
  // With d = 100 and mean = 5, m0 is 2, and lines between 0.4 and 70 count towards ref.
  const float m0 = std::min(0.02f * d, mean);
  std::vector<Segment> listed;
  double counted_sum = 0.0;
  int counted = 0;
  for (const Segment& s : all) {
    const float l = s.length();
    // Zero-length lines get no chain, though they did lower the mean above.
    if (!(l > 0.0f)) continue;
    listed.push_back(s);
    if (l > 0.2f * m0 && l < 0.7f * d) {
      counted_sum += l;
      ++counted;
    }
  }
  // Chains the node or node-chain table has no room for refuse the whole conversion.
  ChainRoomUndo undo;
  if (!listed.empty()) {
    const float ref =
        counted > 0 ? std::max(m0, 0.7f * static_cast<float>(counted_sum / counted))
                    : std::max(m0, 0.7f * d / static_cast<float>(listed.size()));
    for (Segment s : listed) {
      const float l = s.length();
      // For nodes = 10, j is about 7.94, so a line as long as ref gets 9 nodes and one half as
      // long gets 5.
      int k = static_cast<int>(std::lround(j * l / ref)) + 1;
      if (k < 2) k = 2;
      if (k == 2 && l > m0) k = 3;
      // Must come last, as it overrides the raise to 3.
      if (nodes < 2) k = 2;
      ndchn_line(s.x1, s.y1, s.x2, s.y2, k, 0.0f);
    }
  }
  max_dist = kept;
  if (undo.put_back_said()) {
    status = kStatusModelLimit;
    grf::g_flush();
    return;
  }
  grf::g_flush();
  grf::Window old{};
  chk_ndchn_extent(old);
  grf::push_zoom_window(grf::grf_state().zoom_window, 1, 1);
  close_ndchn_gaps(1);
}

}  // namespace quelm::model
