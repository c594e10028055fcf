// The shaft sector generator of MAKRO_AUTO.
#include "calc/makro/makro_auto_shaft.h"

#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/transform/ndchn_copies.h"
#include "calc/makro/makro_auto_state.h"

namespace quelm::calc {

namespace makro_shaft_file {
namespace {

struct Pt {
  float x = 0.0f, y = 0.0f;
};

Pt turned(Pt p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float length(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

void line(Pt a, Pt b, int n) {
  float x = b.x, y = b.y;
  model::ndchn_line(a.x, a.y, x, y, n, 0.0f);
}

// Arcs about the origin run counter-clockwise: laid from the point of the smaller angle.
void arc(Pt a, Pt b, int n) {
  float r1, p1, r2, p2;
  model::cart_to_pol(a.x, a.y, r1, p1);
  model::cart_to_pol(b.x, b.y, r2, p2);
  float d = p2 - p1;
  while (d > kPi) d -= 2.0f * kPi;
  while (d < -kPi) d += 2.0f * kPi;
  if (d < 0.0f) {
    std::swap(r1, r2);
    std::swap(p1, p2);
  }
  model::ndchn_arc_center(r1, p1, r2, p2, n, 0.0f);
}

Pt centroid(Pt a, Pt b, Pt c) { return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f}; }

}  // namespace
}  // namespace makro_shaft_file

int shaft_piece_nodes(float len, float d) {
  using namespace makro_shaft_file;
  int n = model::nint(len / d) + 1;
  if (n <= 2) n = 8;
  if (n > 12) n = 12;
  return n;
}

bool makro_auto_shaft(const MakroShaftArgs& a) {
  using namespace makro_shaft_file;
  const float d = std::fabs(a.d), dh = std::fabs(a.dh), alpha = std::fabs(a.alpha);
  if (a.n < 1 || d <= 0.0f || a.node_mm <= 0.0f) {
    model::message_ok_unless_script(" Shaft: diameter, node distance and number of sectors must be above 0! ");
    return false;
  }
  if (!a.solid && !(dh > d / 3.0f && dh < d)) {
    model::message_ok_unless_script(" Shaft: hub diameter D_i3 must lie between D/3 and the shaft diameter! ");
    return false;
  }
  if (!a.solid && !(alpha > 0.0f && alpha < 100.0f)) {
    model::message_ok_unless_script(" Shaft: web coverage ALPHA must lie above 0 and below 100 %! ");
    return false;
  }
  MakroAutoState& st = makro_auto_state();
  const float g = d * 0.001f / 2.0f, hub = dh * 0.001f / 2.0f;
  const float h = 2.0f * kPi / static_cast<float>(a.n);
  const float hw = h * alpha / 100.0f;
  const float dn = 0.001f * a.node_mm;
  const float l = (a.ref_deg - 90.0f) * kPi / 180.0f + h;
  st.choice.shaft_radius = g;
  st.shaft_n = a.n;
  st.shaft_nm = a.nm;
  st.shaft_node_distance = dn;
  float& max_dist = grf::view().max_dist;
  const float kept = max_dist;
  max_dist /= 10000.0f;
  model::switch_coord_system(kCoordPolar);

  int key = model::current_curve_key();
  float mu = 1000.0f;
  if (a.curve_key != 0.0f) {
    key = model::nint(a.curve_key);
    mu = a.mu_r;
  }
  const float s = std::sin(h), c = std::cos(h);
  const bool nodes = control().ndchn_with_nodes != 0;
  // Chains of the sector that the node or node-chain table has no room for: the model as at
  // the call, nothing meshed or copied.
  model::ChainRoomUndo undo(nodes);
  std::vector<Pt> keys;
  auto fill = [&](Pt at, bool iron) {
    if (!nodes || undo.put_back()) return;
    // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
    // line; the build goes on with its other regions (the solutions find no elements there).
    (void)model::mesh_se_at_point(at.x, at.y);
    if (!iron) return;
    int sr = 0;
    model::sel_se_subregion(at.x, at.y, 0, sr, std::string(17, ' '), 15);
    model::lua_def_mat_fm(at.x, at.y, 2, key, mu, a.length_fraction);
    st.mat_points.x[3][1] = at.x;
    st.mat_points.y[3][1] = at.y;
  };
  if (a.solid) {
    const Pt p1 = turned({0, 0}, l), p2 = turned({0, g / 3}, l), p3 = turned({0, g}, l);
    const Pt p4 = turned({g * s, g * c}, l), p5 = turned({g * s / 3, g * c / 3}, l);
    const Pt p6 = p1;
    const int side = shaft_piece_nodes(length(p2, p3), dn);
    arc(p3, p4, shaft_piece_nodes(length(p3, p4), dn));
    line(p1, p2, 4);
    line(p2, p3, side);
    line(p4, p5, side);
    line(p5, p6, 4);
    fill(centroid(p1, p3, p4), true);
    keys = {p1, p2, p3, p4, p5};
  } else {
    const Pt p1 = turned({g * s / 3, g * c / 3}, l), p2 = turned({0, 0}, l);
    const Pt p3 = turned({0, g / 3}, l), p4 = turned({0, hub}, l), p5 = turned({0, g}, l);
    const Pt p6 = turned({g * std::sin(hw), g * std::cos(hw)}, l);
    const Pt p7 = turned({g * s, g * c}, l), p8 = turned({hub * s, hub * c}, l);
    const Pt p9 = turned({hub * std::sin(hw), hub * std::cos(hw)}, l);
    arc(p5, p6, shaft_piece_nodes(length(p5, p6), dn));
    arc(p6, p7, shaft_piece_nodes(length(p6, p7), dn));
    line(p1, p2, 4);
    line(p2, p3, 4);
    line(p3, p4, shaft_piece_nodes(length(p3, p4), dn));
    line(p4, p5, shaft_piece_nodes(length(p4, p5), dn));
    line(p7, p8, shaft_piece_nodes(length(p7, p8), dn));
    arc(p9, p8, shaft_piece_nodes(length(p9, p8), dn));
    line(p9, p6, shaft_piece_nodes(length(p9, p6), dn));
    line(p1, p8, shaft_piece_nodes(length(p1, p8), dn));
    fill(centroid(p2, p3, p9), true);
    fill(centroid(p9, p7, p8), false);
    keys = {p1, p2, p3, p4, p5, p6, p7, p8, p9};
  }
  if (undo.put_back()) {
    model::draw_model();
    max_dist = kept;
    return false;
  }
  for (const Pt& p : keys) model::draw_symbol(p.x, p.y, 1, 3);
  if (a.nm > 1) {
    // The two borders of the sector, from the centre out: the copy of the first falls onto the
    // second, and every copy shares the centre node (a border that started at a third of the
    // radius would leave the short pieces at the centre out of the seam, and their copies
    // would lie on the sector's own). Without nodes the copy turns the sector's contour (and
    // its DXF capture) by the angle between the first and the last point, which the centre
    // has not: the borders then start at a third of the radius.
    const Pt centre{0.0f, 0.0f};
    const Pt in0 = nodes ? centre : turned({0, g / 3}, l), out0 = turned({0, g}, l);
    const Pt out1 = turned({g * s, g * c}, l);
    const Pt in1 = nodes ? centre : turned({g * s / 3, g * c / 3}, l);
    float x1 = in1.x, y1 = in1.y, x2 = out1.x, y2 = out1.y;
    float x3 = out0.x, y3 = out0.y, x4 = in0.x, y4 = in0.y;
    int status = 0;
    model::rotate_copy_ndchn(x1, y1, x2, y2, x3, y3, x4, y4, a.nm - 1, status);
    if (status != 0) {
      // The copies were refused: the shaft is not whole, and the build says so.
      model::message_ok_unless_script(" Shaft: the sector could not be copied round the model! ");
      model::draw_model();
      max_dist = kept;
      return false;
    }
  }
  model::draw_model();
  max_dist = kept;
  return true;
}

}  // namespace quelm::calc
