#include "model/cad/cad_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/cad/cad_polygons.h"
#include "model/cad/cad_primitive_table.h"
#include "model/cad/open_end_pruning.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_room.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/edit/ndchn_from_geometry.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace cad_import {

constexpr float kSmallCircle = 0.003f;  // circles below 3 mm are converted before the lines
constexpr float kOnCentre = 1e-5f;
constexpr float kDuplicateCentre = 1e-5f;
constexpr float kNoPoint = 1e-6f;

CadPrimitiveTable& table() { return state().model.cad_exchange->cad_primitives; }

struct PointStore {
  std::vector<float> x, y;
  bool full = false;
  bool add(float px, float py) {
    if (x.size() >= kMaxCadPoints) {
      full = true;
      return false;
    }
    x.push_back(px);
    y.push_back(py);
    return true;
  }
  std::size_t count() const { return full ? kMaxCadPoints + 1 : x.size(); }
};

void early_return(CadImport& imp, const char* message) {
  imp.message = message;
  write_mess(message);
}

// A value a reader pass refused: the file, its line and what the value is.
void unreadable(const DxfFile& file, CadImport& imp) {
  if (file.fault().empty()) return early_return(imp, " CAD primitives not found!!!");
  imp.message = "Error in File-data, " + file.fault() + " (" +
                io::file_line_text(file.name(), imp.counter) + ")";
  write_mess(imp.message);
}

// The reference centre: the largest circle, then an arc of a larger or equal radius that
// sweeps more than 0.2 radians (the later entry wins). Its radius becomes the largest radius;
// without a reference (no circle, only arcs of short sweep) the largest radius of the drawing
// stays.
void reference_centre(CadImport& imp, float& rmax) {
  float largest = 0.0f;
  bool found = false;
  for (const CadCircle& c : table().circles) {
    if (c.r >= largest) {
      largest = c.r;
      imp.xc = c.x;
      imp.yc = c.y;
      found = true;
    }
  }
  for (const CadArc& a : table().arcs) {
    if (a.r >= largest && std::fabs(a.end - a.start) > 0.2f) {
      largest = a.r;
      imp.xc = a.x;
      imp.yc = a.y;
      found = true;
    }
  }
  if (found) rmax = largest;
}

// The near-duplicate concentric circles: only the last of a group keeps its radius.
void drop_duplicate_circles() {
  std::vector<CadCircle>& cs = table().circles;
  for (std::size_t c = 0; c < cs.size(); ++c) {
    for (std::size_t j = c + 1; j < cs.size(); ++j) {
      if (std::hypot(cs[c].x - cs[j].x, cs[c].y - cs[j].y) >= kDuplicateCentre) continue;
      const float rc = cs[c].r, rj = cs[j].r;
      if ((0.96f * rc < rj && rj < 1.04f * rc) || (0.96f * rj < rc && rc < 1.04f * rj)) {
        cs[c].r = 0.0f;
        break;
      }
    }
  }
}

// A circle about the reference centre joined to the line and arc points that lie on it. The
// snap distance, 1.2 times the circle's first chord, becomes the import's node-distance proposal.
void join_centred_circle(CadPoints& p, int n, const PointStore& store, float& node_distance) {
  if (n < 2) return;
  const float distance = 1.2f * std::hypot(p.x[1] - p.x[0], p.y[1] - p.y[0]);
  node_distance = distance;
  auto snap = [&](std::size_t k, float s) {
    float best = distance;
    bool moved = false;
    float bx = p.x[k], by = p.y[k];
    for (std::size_t q = 0; q < store.x.size(); ++q) {
      const float d = std::hypot(p.x[k] - store.x[q], p.y[k] - store.y[q]);
      const float rq = std::hypot(store.x[q], store.y[q]);
      if (d > kNoPoint && d < best && rq > 0.99f * s && rq < 1.02f * s) {
        best = d;
        bx = store.x[q];
        by = store.y[q];
        moved = true;
      }
    }
    p.x[k] = bx;
    p.y[k] = by;
    return moved;
  };
  for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(n); ++k) {
    const float s = std::hypot(p.x[k], p.y[k]);
    const bool first = snap(k, s);
    const bool second = snap(k + 1, s);
    if (first && second) continue;
    float x2 = p.x[k + 1], y2 = p.y[k + 1];
    store_line_chain(p.x[k], p.y[k], x2, y2, 2, 0.0f);
  }
}

}  // namespace cad_import

void cad_to_fem(DxfFile& file, CadImport& imp, int& status) {
  using namespace cad_import;  // NOLINT(google-build-using-namespace)
  table().reset();
  status = 0;
  imp.xc = imp.yc = 0.0f;
  imp.node_distance = 0.0f;
  imp.message.clear();
  const int refine = imp.refine;
  if (imp.format == kCadIges) return;
  DxfStats& st = imp.stats;
  float rmax = 0.0f;
  if (imp.format == kCadDxf) {
    // A line lost or doubled shifts every later pair: codes would be read as values and
    // values as codes.
    if (!file.pairs_in_step(imp.counter, imp.error_line)) {
      status = kCadUnreadableLine;
      return unreadable(file, imp);
    }
    st.rmax = 0.0f;
    int first = 0;
    read_dxf(file, imp.counter, imp.error_line, imp.layers, first, imp.unit_flag, st);
    // A read error or a full table in the first pass stops the import as in the second.
    if (first == kCadUnreadableLine || first == kCadTableFull) {
      status = first;
      imp.message = table().refusal;
      if (first == kCadUnreadableLine) unreadable(file, imp);
      return;
    }
    if (st.rmin > 1e6f) st.rmin = 0.0f;
    int second = 0;
    read_dxf_poly(file, imp.counter, imp.error_line, imp.layers, second, imp.unit_flag, st);
    if (st.rmin > 1e6f || st.rmin < 1e-6f) st.rmin = std::hypot(st.xmin, st.ymin);
    if (st.rmax < 1e-6f) st.rmax = std::hypot(st.xmax, st.ymax);
    imp.node_distance = std::max({2.0f * st.rmax, st.xmax - st.xmin, st.ymax - st.ymin});
    if (second == kCadUnreadableLine) {
      status = second;
      return unreadable(file, imp);
    }
    if (st.xmin > 1e10f && st.xmax < -1e10f) {
      status = kCadNoPrimitives;
      return early_return(imp, " CAD primitives not found!!!");
    }
    if (second == kCadTableFull) {
      status = second;
      imp.message = table().refusal;
      return;
    }
    if (second > 0) {
      status = second;
      return early_return(imp, " CAD primitives not found!!!");
    }
    rmax = st.rmax;
  }
  // Reference centre and the box of the lines.
  reference_centre(imp, rmax);
  st.rmax = rmax;
  WindowBox box;
  for (const CadLine& l : table().lines) {
    box.add(l.x1, l.y1);
    box.add(l.x2, l.y2);
  }
  st.xmin = box.xmin;
  st.ymin = box.ymin;
  st.xmax = box.xmax;
  st.ymax = box.ymax;
  imp.lower_x = box.xmin - imp.xc;
  imp.lower_y = box.ymin - imp.yc;
  imp.upper_x = box.xmax - imp.xc;
  imp.upper_y = box.ymax - imp.yc;
  const float xc = imp.xc, yc = imp.yc;
  // The points the import makes, counted before the model or the window is touched: the
  // circles' polygons and the point store (line starts, the end of the last line, arc points).
  CadPoints points;
  std::size_t circle_points = 0;
  for (const CadCircle& c : table().circles)
    circle_points +=
        static_cast<std::size_t>(circle_polygon(c.x - xc, c.y - yc, c.r, points, st.rmin, rmax));
  PointStore store;
  for (const CadLine& l : table().lines)
    if (!store.add(l.x1 - xc, l.y1 - yc)) break;
  if (!store.full && !table().lines.empty())
    store.add(table().lines.back().x2 - xc, table().lines.back().y2 - yc);
  for (CadArc a : table().arcs) {
    if (store.full) break;
    const int n = arc_polygon(a.x - xc, a.y - yc, a.start, a.end, a.r, points, rmax);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      if (!store.add(points.x[k], points.y[k])) break;
  }
  // The lines or chains the import keeps count against the limit; those it replaces do not.
  const std::size_t existing =
      imp.replace_model ? 0
                        : static_cast<std::size_t>(imp.kind == kCadGeometry ? get_numln()
                                                                            : get_numnc());
  if (store.count() + circle_points + existing >= kMaxCadPoints) {
    status = kCadPointLimit;
    early_return(imp, imp.kind == kCadGeometry ? " Limit of geometry points or lines exeeded!!"
                                               : " Limit of nodechains exeeded!!");
    return;
  }
  // The drawing is taken. A table of the model run full by the conversion below (geometry
  // points or lines, nodes or node chains) refuses the whole import: the model is put back as
  // the import found it, before what it replaces went, and the refusal is its message.
  ChainRoomUndo undo;
  // What the drawing replaces goes now, not before.
  if (imp.replace_model) {
    del_all_ndchns();
    del_all_geom_lines();
    redraw_pictures();
  }
  if (imp.clear_meshes) redraw_ndchns();
  if (table().lines.empty()) status = 1;
  else status = set_window_extent(imp.lower_x, imp.lower_y, imp.upper_x, imp.upper_y, 0);
  grf::g_lwidth(17600);
  // The drawing shown: circles, lines, arcs; near-duplicate circles then dropped.
  for (const CadCircle& c : table().circles) draw_circle(c.x - xc, c.y - yc, c.r, 2, 0);
  drop_duplicate_circles();
  for (const CadLine& l : table().lines)
    draw_line_dxf(l.x1 - xc, l.y1 - yc, l.x2 - xc, l.y2 - yc, 2);
  for (const CadArc& a : table().arcs) draw_arc_dxf(a.start, a.end, a.x - xc, a.y - yc, a.r, 2);
  // Conversion: small circles, lines, arcs, large circles.
  for (CadCircle& c : table().circles) {
    if (c.r > 0.0f && c.r < kSmallCircle) {
      const int n = circle_polygon(c.x - xc, c.y - yc, c.r, points, st.rmin, rmax);
      store_point_chain(points, n);
      c.r = -c.r;
    }
  }
  for (const CadLine& l : table().lines) {
    float x2 = l.x2 - xc, y2 = l.y2 - yc;
    store_line_chain(l.x1 - xc, l.y1 - yc, x2, y2, 2, 0.0f);
  }
  for (CadArc a : table().arcs) {
    const int n = arc_polygon(a.x - xc, a.y - yc, a.start, a.end, a.r, points, rmax);
    store_point_chain(points, n);
  }
  for (const CadCircle& c : table().circles) {
    const float r = std::fabs(c.r);
    if (!(r > kSmallCircle) || c.r < 0.0f) continue;
    const int n = circle_polygon(c.x - xc, c.y - yc, r, points, st.rmin, rmax);
    if (std::hypot(c.x - xc, c.y - yc) > kOnCentre) store_point_chain(points, n);
    else join_centred_circle(points, n, store, imp.node_distance);
  }
  const bool curves = !table().circles.empty() || !table().arcs.empty();
  imp.refine = refine;
  if (imp.kind == kCadNodeChains) {
    if (curves) prune_open_ends(kPruneGeometryLines);
    // The chains fit the window to themselves: their status is the import's, also where the
    // lines alone could not set the window (a drawing of circles).
    ndchn_from_geometry(status, refine);
    if (curves) prune_open_ends(kPruneNodeChains);
  } else if (imp.kind == kCadGeometry && curves) {
    prune_open_ends(kPruneGeometryLines);
  }
  // The drawing is refused whole: the refusal tells how far its chains or lines got against
  // the limit, not the count of the model put back.
  if (undo.put_back()) {
    status = kStatusModelLimit;
    imp.message = undo.reached_text();
    write_mess(imp.message);
  }
  grf::g_flush();
}

std::string cad_error_text(int code, int line_number) {
  using namespace cad_import;  // NOLINT(google-build-using-namespace)
  static constexpr std::array<const char*, 14> kTexts = {
      " Limit of layers number reached",
      "Error while reading upper line No.",
      " CAD primitives not found!!!",
      " Error in the entity generation!!!",
      "Error while reading IGES-File: See upper text line!",
      "Limit of geometry lines reached!!!",
      "Conic curve not identified!!",
      "Multiply transformation not allowed!",
      "Actual transformation matrix not found!",
      "Number of entities for read greater then installed!",
      " Not standard sequence of signs in the  G-part of IGES-file",
      "Text in the global section longer then 512!!",
      "Space scale (pos. 13) out of range!! See upper text line!",
      "Unit flag (pos. 14) out of range: 1-11!! See upper text line!",
  };
  if (code < 8001 || code > 8014) return {};
  std::string text = kTexts[static_cast<std::size_t>(code - 8001)];
  if (code == kCadUnreadableLine) {
    char number[16];
    if (line_number > 999999 || line_number < -99999) std::snprintf(number, sizeof number, "******");
    else std::snprintf(number, sizeof number, "%6d", line_number);
    text += number;
  }
  return text;
}

void cad_import_errors(int status, const CadImport& imp) {
  // The import has said its own words (`message`); the code's text only where it adds to them.
  const std::string text = cad_error_text(status, imp.counter);
  if (text.empty() || text == imp.message) return;
  fem_cad_errors(status, imp.error_line, imp.counter);
}

bool cad_import_taken(int status, const CadImport& imp) {
  const bool code = status >= kCadTooManyLayers && status <= 8014;
  return !code && imp.message.empty() && status != kNoGeometryLines &&
         status != kTooManyGeometryLines;
}

void fem_cad_errors(int code, const std::string& record, int line_number) {
  using namespace cad_import;  // NOLINT(google-build-using-namespace)
  const std::string text = cad_error_text(code, line_number);
  if (text.empty()) return;
  const bool shows_record = code == 8002 || code == 8005 || code == 8013 || code == 8014;
  if (shows_record) write_mess_at(23, 1, 4, blank_pad(record, kDxfErrorLine));
  write_mess(text);
  if (shows_record) write_mess_at(23, 1, -80, " ");
}

}  // namespace quelm::model
