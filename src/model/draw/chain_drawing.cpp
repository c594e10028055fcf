#include "model/draw/chain_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/se_drawing.h"
#include "model/mesh/mesh_delete.h"

namespace quelm::model {

namespace {

constexpr int kChainWhite = 7, kChainBlack = 8, kLightBlue = 15;
constexpr int kFillOnly = 1;  // style of draw_se_fill: the fill without its edge

bool chain_graphics_off() { return grf::view().graphics_on == 0; }

struct ChainXy {
  float x = 0.0f;
  float y = 0.0f;
};

// The signed keys of a chain record; false for a key not in use.
struct DrawnChain {
  int start = 0, end = 0, middle = 0;
};
bool chain_record(int key, DrawnChain& c) {
  const NdchnTable& t = db().ndchn_table;
  if (!t.in_use(key)) return false;
  const auto u = static_cast<std::size_t>(key);
  c = {t.ncnod1[u], t.ncnod2[u], t.ncnodmid[u]};
  return true;
}

bool node_at(int key, ChainXy& p) { return node_xy(std::abs(key), p.x, p.y); }

// Drawing mode of an edge marked as an arc: along the arc about the origin (kCoordPolar) when
// both ends lie on one radius within the arc tolerance, else straight.
int arc_mode(const ChainXy& a, const ChainXy& b) {
  const double r1 = std::hypot(a.x, a.y), r2 = std::hypot(b.x, b.y);
  const double tol = grf::view().draw_param.arc_tolerance;
  return std::fabs(r1 - r2) < tol * (r1 + r2) ? kCoordPolar : kCoordCartesian;
}

// The line of a chain from its start node, pen and marker settings as the caller made them.
// An arc chain is bent through its middle node without further markers; a straight one gets
// markers at its middle and end nodes when `marked`. False (nothing drawn) for a chain without
// two end nodes in use.
bool stroke_chain(const DrawnChain& c, bool marked) {
  ChainXy a, b, m;
  if (c.start == 0 || c.end == 0 || !node_at(c.start, a) || !node_at(c.end, b)) return false;
  const bool has_middle = c.middle > 0 && node_at(c.middle, m);
  grf::g_move(a.x, a.y);
  if (marked) grf::g_marker(a.x, a.y);
  if (c.start < 0 || c.end < 0) {
    const int mode = arc_mode(a, b);
    if (has_middle) draw_to_arc(mode, m.x, m.y);
    draw_to_arc(mode, b.x, b.y);
    return true;
  }
  // A marker moves the pen: each one follows the line that ends at its node.
  if (has_middle) {
    grf::g_draw(m.x, m.y);
    if (marked) grf::g_marker(m.x, m.y);
  }
  grf::g_draw(b.x, b.y);
  if (marked) grf::g_marker(b.x, b.y);
  return true;
}

// The node of the access code: by key straight from the table, else through the database's
// cursor step.
bool read_node(int access, int key, NodFields& f) {
  if (access != kByKey) return read_nod_raw(access, key, f);
  const NodTable& t = db().nod_table;
  if (!t.in_use(key)) return false;
  const auto u = static_cast<std::size_t>(key);
  f.bc = t.bc[u];
  f.per_nd = t.per_nd[u];
  f.x = t.x[u];
  f.y = t.y[u];
  return true;
}

// Marker and colour of one boundary-condition kind; colour 0 stands for the condition colour.
struct BcondMark {
  int symbol = 0;  // 0: no marker
  int colour = 0;
  int partner_symbol = 0;  // at a positive partner node (periodic kinds)
  int beside_colour = 0;   // a circle beside the partner node in this colour (0: none)
};
BcondMark bcond_mark(int kind) {
  switch (kind) {
    case 1: case -1: return {grf::kMarkerCircle, 0, 0, 0};
    case 2: case -2: return {grf::kMarkerCross, 0, 0, 0};
    case 3: return {grf::kMarkerAsterisk, 0, grf::kMarkerDot, 0};
    case 4: return {grf::kMarkerPlus, 0, grf::kMarkerDot, 0};
    case 5: return {grf::kMarkerPlus, 2, 0, 0};
    case 6: return {grf::kMarkerAsterisk, 4, 0, 0};
    case 8: case -8: return {grf::kMarkerCircle, 4, 0, 1};
    case 9: case -9: return {grf::kMarkerCircle, 2, 0, 3};
    default: return {};
  }
}

void marker_at(float x, float y, int symbol, int colour) {
  grf::g_color(colour);
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
}

}  // namespace

void draw_ndchn(int) {
  if (chain_graphics_off()) return;
  std::int32_t& colour = grf::colour_var(grf::kColourNodeChains);
  const int background = grf::view().background_colour;
  if ((background == kChainWhite || background == kLightBlue) && colour == kChainWhite)
    colour = kChainBlack;
  grf::g_color(colour);
  grf::g_marker_symbol(grf::kMarkerPlus);
  const NdchnTable& t = db().ndchn_table;
  const int count = get_numnc();
  int seen = 0;
  for (int key = 1; key <= t.hwm && seen < count; ++key) {
    DrawnChain c;
    if (!chain_record(key, c)) continue;
    ++seen;
    // A chain that has lost an end node is left to the model editing; it is not drawn.
    if (stroke_chain(c, true)) grf::g_flush();
  }
}

void draw_ndchn_ends(int, int chain, int colour) {
  if (chain_graphics_off()) return;
  DrawnChain c;
  if (!chain_record(chain, c)) return;
  // Drawn straight: the end keys lose their arc mark.
  c.start = std::abs(c.start);
  c.end = std::abs(c.end);
  c.middle = std::abs(c.middle);
  grf::g_color(std::abs(colour));
  grf::g_marker_symbol(grf::kMarkerPlus);
  if (stroke_chain(c, true)) grf::g_flush();
}

void draw_lin(int access, int line, int colour) {
  if (chain_graphics_off()) return;
  grf::g_marker_symbol(grf::kMarkerDot);
  int p1 = 0, p2 = 0;
  if (access == kByKey) {
    const LinTable& t = db().lin_table;
    if (!t.in_use(line)) return;
    p1 = t.pnt1[static_cast<std::size_t>(line)];
    p2 = t.pnt2[static_cast<std::size_t>(line)];
  } else if (!read_lin_sign(access, line, p1, p2)) {
    return;
  }
  const PntTable& pt = db().pnt_table;
  const int k1 = std::abs(p1), k2 = std::abs(p2);
  if (!pt.in_use(k1) || !pt.in_use(k2)) return;
  const ChainXy a{pt.x[static_cast<std::size_t>(k1)], pt.y[static_cast<std::size_t>(k1)]};
  const ChainXy b{pt.x[static_cast<std::size_t>(k2)], pt.y[static_cast<std::size_t>(k2)]};
  const int mode = p1 < 0 || p2 < 0 ? arc_mode(a, b) : kCoordCartesian;
  grf::g_color(colour);
  grf::g_move(a.x, a.y);
  draw_to_arc(mode, b.x, b.y);
  grf::g_color(grf::colour_var(grf::kColourGeometry));
  grf::g_flush();
}

void draw_node_marker(int access, int node, int symbol, int colour) {
  if (chain_graphics_off()) return;
  int c = std::abs(colour);
  if (colour > 0 && c == grf::view().background_colour) c = kChainBlack;
  NodFields f;
  if (!read_node(access, node, f)) return;
  if (f.bc > 0) c = grf::colour_var(grf::kColourBoundary);
  marker_at(f.x, f.y, symbol, c);
  grf::g_flush();
}

void draw_node(int access, int node, int colour) {
  draw_node_marker(access, node, grf::kMarkerAsterisk, colour);
}

void draw_nodes_marked() {
  if (chain_graphics_off()) return;
  int colour = grf::colour_var(grf::kColourMarkedNodes);
  if (colour == kChainWhite && grf::view().background_colour == kChainWhite) colour = kChainBlack;
  std::vector<std::int32_t> keys;
  get_pnt_nod_keys(2, keys);
  for (std::int32_t key : keys) draw_node(kByKey, key, colour);
  grf::g_flush();
}

void draw_bcond_nodes(int colour) {
  if (chain_graphics_off()) return;
  grf::colour_var(grf::kColourBoundary) = colour;
  grf::g_color(colour);
  float tolerance = 0, width = 0, height = 0;
  get_pick_tolerance(tolerance, width, height);
  const float beside = 0.4f * tolerance * width;
  const NodTable& t = db().nod_table;
  for (int key = 1; key <= t.hwm; ++key) {
    const auto u = static_cast<std::size_t>(key);
    if (!t.in_use(key) || t.bc[u] == 0) continue;
    const BcondMark mark = bcond_mark(t.bc[u]);
    if (mark.symbol == 0) continue;
    const int own = mark.colour != 0 ? mark.colour : colour;
    marker_at(t.x[u], t.y[u], mark.symbol, own);
    ChainXy p;
    const int partner = t.per_nd[u];
    if (mark.partner_symbol != 0 && partner > 0 && node_at(partner, p)) {
      marker_at(p.x, p.y, mark.partner_symbol, colour);
    }
    if (mark.beside_colour != 0 && partner != 0 && node_at(partner, p)) {
      marker_at(p.x + beside, p.y, grf::kMarkerCircle, mark.beside_colour);
    }
  }
  grf::g_flush();
  draw_se_cond_nodes();
}

void draw_se_cond_nodes() {
  if (chain_graphics_off()) return;
  int se = 0;
  if (!find_inf_layer_se(se)) return;
  std::vector<std::int32_t> nodes;
  read_spel_nd(se, nodes);
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float h = 0.15f * 0.025f * (xmax - xmin);
  grf::g_color(grf::colour_var(grf::kColourBoundary));
  grf::g_marker_symbol(grf::kMarkerCircle);
  for (std::int32_t node : nodes) {
    ChainXy p;
    if (!node_at(node, p)) continue;
    grf::g_marker(p.x - h, p.y);
    grf::g_marker(p.x + h, p.y);
  }
  grf::g_flush();
}

void draw_se_boundary(std::span<const std::int32_t> superelements, int colour) {
  if (chain_graphics_off()) return;
  for (std::int32_t se : superelements) draw_se_fill(kByKey, se, colour, kFillOnly);
  // The contour colour of the colour set (CNTCOL) is the superelement colour variable.
  grf::g_color(grf::se_colour());
  // The signed chains of each superelement in turn, each list closed by a 0. A chain that two
  // of them share lies inside the group: both of its entries become 0.
  std::vector<std::int32_t> group, chains;
  for (std::int32_t se : superelements) {
    int key = se;
    if (!db().se_table.in_use(key)) continue;
    read_se_ndchn(kByKey, key, chains);
    group.insert(group.end(), chains.begin(), chains.end());
    group.push_back(0);
  }
  for (auto it = group.begin(); it != group.end(); ++it) {
    if (*it == 0) continue;
    const auto twin = std::find_if(it + 1, group.end(),
                                   [&](std::int32_t c) { return std::abs(c) == std::abs(*it); });
    if (twin != group.end()) *it = *twin = 0;
  }
  // The chains in list order, each from its from-node as its sign says; a 0 lifts the pen.
  bool pen_down = false;
  ChainXy pen;
  for (std::int32_t chain : group) {
    DrawnChain c;
    if (chain == 0 || !chain_record(std::abs(chain), c)) {
      pen_down = false;
      continue;
    }
    if (chain < 0) std::swap(c.start, c.end);
    ChainXy from, to, middle;
    if (c.start == 0 || c.end == 0 || !node_at(c.start, from) || !node_at(c.end, to)) {
      pen_down = false;
      continue;
    }
    // A pen that is not where the chain starts (the lists are closed loops, so only after a
    // lifted pen) is moved there first.
    if (!pen_down || pen.x != from.x || pen.y != from.y) grf::g_move(from.x, from.y);
    const bool arc = c.start < 0 || c.end < 0;
    const int mode = arc ? arc_mode(from, to) : kCoordCartesian;
    if (c.middle > 0 && node_at(c.middle, middle)) draw_to_arc(mode, middle.x, middle.y);
    draw_to_arc(mode, to.x, to.y);
    pen = to;
    pen_down = true;
  }
  grf::g_flush();
}

}  // namespace quelm::model
