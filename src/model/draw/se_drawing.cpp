#include "model/draw/se_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/drawing_work.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

constexpr int kChainArcPoints = 10;  // points of one boundary chain drawn along an arc
constexpr int kLastOwnColour = 16;   // colours above use the first table entry
constexpr int kSeWhite = 7, kSeBlack = 8, kSeSkyBlue = 15, kSeLightGrey = 16;

bool se_graphics_off() { return grf::view().graphics_on == 0; }

// The edge colour of the model picture and the outline colour of single superelements.

// A superelement's own colour as a fill index: 1..16 as it is, any other as 1.
int own_fill_index(int c) { return c >= 1 && c <= kLastOwnColour ? c : 1; }

// Whether the element exists and belongs to a superelement.
bool element_in_se(int element) {
  if (!db().ele_table.in_use(element)) return false;
  int key = element;
  EleFields f;
  read_ele_sign(kByKey, key, f);
  return f.sekey > 0;
}

// The element list of an existing superelement (by key), or false.
bool read_elements(int se, ModelDrawingWork& w) {
  w.elements.clear();
  if (!db().se_table.in_use(se)) return false;
  int key = se;
  get_se_ele(kByKey, key, w.elements);
  return key != 0;
}

// The key of the superelement (access as the database's) when its first element belongs to a
// superelement, else 0.
int se_of_elements(int access, int se, ModelDrawingWork& w) {
  int key = se;
  if (access == kByKey) {
    if (!read_elements(se, w)) return 0;
  } else {
    get_se_ele(access, key, w.elements);
    if (key == 0) return 0;
  }
  const std::int32_t first = w.elements.empty() ? 0 : w.elements.front();
  return element_in_se(first) ? key : 0;
}

std::int32_t last_nonzero_element(const ModelDrawingWork& w) {
  const auto it = std::find_if(w.elements.rbegin(), w.elements.rend(),
                               [](std::int32_t e) { return e != 0; });
  return it == w.elements.rend() ? 0 : *it;
}

// The boundary polygon of the superelement along its signed chains: each chain puts its first
// and its second node (swapped for a negative key), the next chain's first node overwriting
// this one's end; a chain marked as an arc with both ends on one radius within the arc
// tolerance gives its points along the arc instead. `closed` appends a copy of the first
// point. Returns the number of points; a boundary beyond the array is cut.
int boundary_polygon(ModelDrawingWork& w, int se, bool closed) {
  constexpr auto kCap = static_cast<std::size_t>(kSePolygonPoints);
  if (w.poly_x.size() < kCap) {
    w.poly_x.assign(kCap, 0.0f);
    w.poly_y.assign(kCap, 0.0f);
  }
  int key = se;
  const int count = read_se_ndchn(kByKey, key, w.chains);
  const float tol = grf::view().draw_param.arc_tolerance;
  std::size_t j = 0;
  bool any = false;
  for (int c = 0; c < count; ++c) {
    const std::int32_t k = w.chains[static_cast<std::size_t>(c)];
    int chain = std::abs(k);
    if (k == 0 || !db().ndchn_table.in_use(chain)) continue;
    if (j + 1 >= kCap) break;
    int start = 0, end = 0, middle = 0;
    read_ndchn_sign(kByKey, chain, start, end, middle);
    const int first = k > 0 ? std::abs(start) : std::abs(end);
    const int second = k > 0 ? std::abs(end) : std::abs(start);
    node_xy(first, w.poly_x[j], w.poly_y[j]);
    node_xy(second, w.poly_x[j + 1], w.poly_y[j + 1]);
    int m = 2;
    if (start < 0 || end < 0) {
      float r1 = 0, r2 = 0, phi = 0;
      cart_to_pol(w.poly_x[j], w.poly_y[j], r1, phi);
      cart_to_pol(w.poly_x[j + 1], w.poly_y[j + 1], r2, phi);
      if (std::fabs(r1 - r2) < tol * (r1 + r2)) {
        const std::size_t room = std::min(kCap - j, static_cast<std::size_t>(kChainArcPoints));
        m = arc_points(kChainArcPoints, std::span<float>(w.poly_x).subspan(j, room),
                       std::span<float>(w.poly_y).subspan(j, room));
      }
    }
    j += static_cast<std::size_t>(m - 1);
    any = true;
  }
  if (!any) return 0;
  std::size_t n = j + 1;
  if (closed && n < kCap) {
    w.poly_x[n] = w.poly_x[0];
    w.poly_y[n] = w.poly_y[0];
    ++n;
  }
  return static_cast<int>(n);
}

void fill_boundary(ModelDrawingWork& w, int se, bool closed) {
  const int n = boundary_polygon(w, se, closed);
  fill_polygon_arcs(kCoordCartesian, w.poly_x.data(), w.poly_y.data(), n);
}

}  // namespace

void draw_model() {
  if (se_graphics_off()) return;
  grf::g_lwidth(0);
  const int count = get_numse();
  if (count > 0) grf::g_color(grf::se_colour());
  ModelDrawingWork& w = drawing_work();
  const int background = grf::view().background_colour;
  int se = 0;
  for (int i = 0; i < count; ++i) {
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (!read_elements(se, w) || !element_in_se(last_nonzero_element(w))) continue;
    const int c = f.col;
    int edge = grf::se_colour();
    if (c == background) edge = kSeWhite;
    if (c == kSeWhite || c == kSeSkyBlue || c == kSeLightGrey) edge = kSeBlack;
    grf::g_color(edge);
    const int fill = own_fill_index(c);
    grf::g_polygattr(0, 1, grf::fill_colour(fill), grf::fill_pattern(fill));
    grf::g_clipp(true);
    fill_boundary(w, se, false);
  }
  grf::g_flush();
}

void draw_se_fill(int access, int se, int c, int style) {
  if (se_graphics_off()) return;
  grf::g_color(grf::se_outline_colour());
  if (se < 1) return;
  ModelDrawingWork& w = drawing_work();
  const int key = se_of_elements(access, se, w);
  if (key == 0) return;
  const int no_edge = style > 0 ? 1 : 0;
  const int filled = style >= 0 ? 1 : 0;
  grf::g_polygattr(no_edge, filled, grf::fill_colour(c), grf::fill_pattern(c));
  fill_boundary(w, key, false);
  grf::g_flush();
}

void draw_se_hatch(int access, int se) {
  if (se_graphics_off()) return;
  grf::g_lwidth(0);
  ModelDrawingWork& w = drawing_work();
  int key = se_of_elements(access, se, w);
  if (key == 0) return;
  SeFields f;
  read_se(kByKey, key, f);
  const int fill = own_fill_index(f.col);
  grf::g_color(grf::se_outline_colour());
  grf::g_polygattr(0, 1, grf::fill_colour(fill), grf::fill_pattern(fill));
  fill_boundary(w, key, true);
  grf::g_flush();
}

void draw_se_hatch(int se) { draw_se_hatch(kByKey, se); }

void draw_sr_fill(int sr, int c) {
  if (se_graphics_off()) return;
  ModelDrawingWork& w = drawing_work();
  int key = sr;
  const int n = std::min(get_sr_se(kByKey, key, w.members), kFilledSuperelements);
  for (int i = 0; i < n; ++i) draw_se_fill(kByKey, w.members[static_cast<std::size_t>(i)], c, 1);
}

void draw_wdg_fill(int wb, int c) {
  if (se_graphics_off() || !db().wb_table.in_use(wb)) return;
  ModelDrawingWork& w = drawing_work();
  int key = wb;
  const int n = std::min(get_wb_se(kByKey, key, w.members), kFilledSuperelements);
  for (int i = 0; i < n; ++i) draw_se_fill(kByKey, w.members[static_cast<std::size_t>(i)], c, 1);
}

}  // namespace quelm::model
