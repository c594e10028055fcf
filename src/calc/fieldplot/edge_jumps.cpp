/*
 * Finds the jump of the tangential B or H across element edges whose midpoints pass a window test.
 * It walks the elements once and evaluates each one's field at its edge midpoints. The first side
 * of an edge waits in a map under its node pair; the second side is added to it and gives one
 * output point. An edge met from one side only gives none.
 */
#include "calc/fieldplot/edge_jumps.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "base/control_state.h"
#include "base/messages.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/shape_functions.h"
#include "calc/fieldplot/colour_plot.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/edge_normal_tangent.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

constexpr std::string_view kEdgesFull = "Too many edges in the region !! ";

// Corner positions (0-based) in the node list of an element type.
int corner_count(int type) { return type == 2 || type == 4 ? 4 : 3; }
// Second-order types list a midside node after each corner, so the corners of type 4 are at 0, 2,
// 4 and 6.
int corner_step(int type) { return type == 3 || type == 4 ? 2 : 1; }

// One side of an edge met first.
struct Pending {
  // Tangential value in v; for a harmonic field v is the real and u the imaginary part, otherwise
  // u stays 0.
  float v = 0.0f, u = 0.0f;
};

// Independent of node order: (3, 7) and (7, 3) both give 7 in the high half and 3 in the low, so
// two neighbours find the same entry.
std::uint64_t pair_key(std::int32_t a, std::int32_t b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(hi) << 32) | lo;
}

}  // namespace

void norm_tang_comp(const float* pa, const float* pb, const float* pm, float v1x, float v2x,
                    float v1y, float v2y, float& nrm1, float& nrm2, float& tan1, float& tan2) {
  const float dx = pb[0] - pa[0];
  float dy = pb[1] - pa[1];
  // Turns the angle difference into an arc length at the midpoint radius.
  if (control().coord_system == kCoordPolar) dy *= pm[0];
  const float len = std::sqrt(dx * dx + dy * dy);
  nrm1 = (v1x * dy - v1y * dx) / len;
  nrm2 = (v2x * dy - v2y * dx) / len;
  tan1 = (v1x * dx + v1y * dy) / len;
  tan2 = (v2x * dx + v2y * dy) / len;
}

void plot3d_edge_values(EdgePoints& points, float x1, float y1, float x2, float y2, int quantity) {
  points = {};
  if (quantity != kEdgeJumpHt && quantity != kEdgeJumpBt) return;
  const ControlState& c = control();
  const bool polar = c.coord_system == kCoordPolar;
  const bool ac = harmonic_field_freq(c) >= 1.0e-5f;
  const model::ModelDb& d = model::db();
  const std::array<float, 4> px = {x2, x1, x1, x2}, py = {y2, y2, y1, y1};
  std::unordered_map<std::uint64_t, Pending> pending;
  int key = 0;
  model::EleFields f;
  model::read_ele_sign(model::kFirstRecord, key, f);
  for (; key > 0; model::read_ele_sign(model::kNextRecord, key, f)) {
    model::EleNodes nodes{};
    // The loop's key steers the next read, so a copy is passed here.
    int k = key;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    float xi[10] = {}, eta[10] = {};
    ele_type_tab(f.type, xi, eta);
    const int m = corner_count(f.type), step = corner_step(f.type);
    if (n < m * step) continue;
    const float nu = std::fabs(f.reluc_1) * kOneOverMu0;
    for (int corner = 0; corner < m; ++corner) {
      const int ia = corner * step, ib = ((corner + 1) % m) * step;
      const auto na = static_cast<std::size_t>(nodes[static_cast<std::size_t>(ia)]);
      const auto nb = static_cast<std::size_t>(nodes[static_cast<std::size_t>(ib)]);
      float pa[2] = {d.nod_table.x[na], d.nod_table.y[na]}, pb[2] = {d.nod_table.x[nb], d.nod_table.y[nb]};
      // Keeps the x, y ends, which the polar conversion below overwrites in pa and pb.
      const float ca[2] = {pa[0], pa[1]}, cb[2] = {pb[0], pb[1]};
      float pm[2] = {0.5f * (pa[0] + pb[0]), 0.5f * (pa[1] + pb[1])};
      float mx = pm[0], my = pm[1];
      if (polar) {
        std::array<float, 2> r{}, phi{};
        model::cart_to_pol(pa[0], pa[1], r[0], phi[0]);
        model::cart_to_pol(pb[0], pb[1], r[1], phi[1]);
        pa[0] = r[0];
        pb[0] = r[1];
        // Must precede the averaging: angles of 3.1 and -3.1 would otherwise average to 0, on the
        // opposite side of the circle.
        model::unwrap_angles(phi);
        pa[1] = phi[0];
        pb[1] = phi[1];
        pm[0] = 0.5f * (pa[0] + pb[0]);
        pm[1] = 0.5f * (pa[1] + pb[1]);
        model::pol_to_cart(pm[0], pm[1], mx, my);
      }
      // The midpoint alone decides, in x and y, so an edge crossing the window border counts or
      // drops as a whole.
      if (model::pnt_in_poly(px, py, mx, my) != 0) continue;
      const float lxi = 0.5f * (xi[ia] + xi[ib]), leta = 0.5f * (eta[ia] + eta[ib]);
      float v = 0.0f, u = 0.0f;
      if (!ac) {
        // The solution's own field, in x and y also in a polar model (where it is linear in x
        // and y over each element), and the magnetisation as stored, along the edge in x and y:
        // both sides of the edge are read in one frame.
        float b1 = 0.0f, b2 = 0.0f;
        ele_solution_bxy(key, lxi, leta, b1, b2);
        if (quantity == kEdgeJumpHt) {
          // Subtracted before the scaling by nu, which gives H = nu (B - M).
          b1 -= f.mag_1;
          b2 -= f.mag_2;
        }
        const float cm[2] = {0.5f * (ca[0] + cb[0]), 0.5f * (ca[1] + cb[1])};
        float normal = 0.0f;
        // The ends passed are x, y even in a polar model, hence the Cartesian system.
        model::edge_normal_tangent(ca, cb, cm, b1, b2, normal, v,
                                   polar ? kCoordCartesian : c.coord_system);
      } else {
        float re[2] = {0.0f, 0.0f}, im[2] = {0.0f, 0.0f};
        ele_field_at_point(key, lxi, leta, re, im);
        float n1 = 0.0f, n2 = 0.0f;
        norm_tang_comp(pa, pb, pm, re[0], im[0], re[1], im[1], n1, n2, v, u);
      }
      if (quantity == kEdgeJumpHt) {
        v *= nu;
        u *= nu;
      }
      const std::uint64_t id = pair_key(nodes[static_cast<std::size_t>(ia)], nodes[static_cast<std::size_t>(ib)]);
      const auto other = pending.find(id);
      if (other == pending.end()) {
        // Limits the edges still waiting for a second side; points already found stay in the
        // output.
        if (static_cast<int>(pending.size()) >= kEdgePointCapacity) {
          write_mess(kEdgesFull);
          return;
        }
        pending.emplace(id, Pending{v, u});
        continue;
      }
      if (static_cast<int>(points.value.size()) >= kEdgePointCapacity) {
        write_mess(kEdgesFull);
        return;
      }
      // Neighbours numbered in the same sense run along their shared edge in opposite directions,
      // so the sum is the difference: 5 from one side and -3 from the other give a jump of 2. For
      // a harmonic field the parts are summed separately and the magnitude taken, so 3 and 4 give
      // 5.
      const float sv = v + other->second.v, su = u + other->second.u;
      points.x.push_back(mx);
      points.y.push_back(my);
      points.value.push_back(ac ? std::sqrt(sv * sv + su * su) : std::fabs(sv));
      pending.erase(other);
    }
  }
}

}  // namespace quelm::calc
