/*
 * Draws the node chains of the rotor below its slots over one pole pitch and leaves a marker in
 * each region they enclose. `sm_rotor_body` first joins the boundaries to the corner of the first
 * conducting slot part, then steps inward layer by layer to the centre. It reads its input from
 * the shared record, so `sm_check_rotor_slots` and `sm_conductor_divisor` must have set the first
 * conducting part and GGT before. Radii are in mm here and become metres only in the two chain
 * helpers; markers stay in mm, as `sm_regions_mesh` expects.
 */
#include "model/turbo/sm_rotor_body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text_helpers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::model {

namespace sm_rotor_body_detail {
namespace {

constexpr double kZero = 1e-7;
constexpr int kRotorIron = 1;  // region kind "RoEi"

// The 0.85 starts a further interval once the fraction reaches 0.15: 2.3 intervals give 4 nodes,
// 2.1 give 3. Any length above `kZero` gets at least 2, so one node means a layer without
// thickness.
int layer_nodes(double J, double length, double reference) {
  int n = static_cast<int>(J * length / reference + 0.85) + 1;
  if (n <= 1 && length > kZero) n = 2;
  return n;
}

void radial_line(double r_out, double r_in, double angle, int nodes) {
  float x2 = static_cast<float>(r_in * 0.001 * std::cos(angle));
  float y2 = static_cast<float>(r_in * 0.001 * std::sin(angle));
  ndchn_line(static_cast<float>(r_out * 0.001 * std::cos(angle)),
             static_cast<float>(r_out * 0.001 * std::sin(angle)), x2, y2, nodes, 0.0f);
}

void arc(double radius, double from, double to, int nodes) {
  float r1 = static_cast<float>(radius * 0.001), p1 = static_cast<float>(from);
  float r2 = r1, p2 = static_cast<float>(to);
  ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
}

}  // namespace
}  // namespace sm_rotor_body_detail

float sm_rotate_coord(int which, float x, float y, float angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  if (which == 1) return static_cast<float>(x * c - y * s);
  if (which == 2) return static_cast<float>(x * s + y * c);
  return 0.0f;
}

// On false `marker_next` stays put, so the range 1..marker_next-1 that the regions pass reads
// holds filled entries only.
bool sm_add_region_marker(int& marker_next, double x, double y, int kind) {
  SmModelCommon& r = sm();
  if (marker_next < 1 || marker_next > kSmRegionMarkers) return false;
  r.region_markers[static_cast<std::size_t>(marker_next - 1)] = {static_cast<float>(x),
                                                                 static_cast<float>(y), kind};
  ++marker_next;
  return true;
}

void sm_rotor_body(float& slot_bottom, int& status, int& marker_next, std::string& message) {
  using namespace sm_rotor_body_detail;
  SmModelCommon& r = sm();
  message = std::string(60, ' ');
  status = 0;
  const int k0 = std::clamp(r.first_conductor_kind, 1, kSmSlotKinds) - 1;
  const int j0 = std::clamp(r.first_conductor_part, 0, kSmSlotParts);
  const auto k = static_cast<std::size_t>(k0);
  const double rr = r.DR / 2.0;
  // The corner of the first conducting part in the frame of a slot on the x axis.
  double h = std::sqrt(std::fabs(rr * rr - r.K1B[k] * r.K1B[k] / 4.0)) - r.K1H[k] - r.K2H1[k] -
             r.K2H2[k];
  int nc = 0;
  // Heights are taken off up to and including the conducting part, so h ends at its bottom. The
  // count adds up the sub-bands the slot generator makes of each part: 12 conductors with GGT 4
  // give 3, a part without conductors gives 1.
  for (int j = 0; j < j0; ++j) {
    h -= r.rotor_slot_height[k][static_cast<std::size_t>(j)];
    nc += std::max(1, r.rotor_slot_conductors[k][static_cast<std::size_t>(j)] / std::max(r.GGT, 1));
  }
  nc = j0 < 1 ? 2 : std::max(nc, 2);
  const double w0 = j0 >= 1 ? r.rotor_slot_width[k][static_cast<std::size_t>(j0 - 1)] : 0.0;
  const double pitch = r.RNZID != 0.0f ? kSmTwoPi / r.RNZID : 0.0;
  // Steps are in slot pitches from the pole axis to the first slot of kind k. With 3 slots of step
  // 1 after a first step of 2.5, and 1.5 to the next kind, that kind starts at 2 + 2.5 + 1.5 = 6
  // pitches.
  double steps = r.rotor_slot_step_prev[k];
  for (std::size_t i = 0; i < k; ++i)
    steps += (r.rotor_slot_count_same[i] - 1) * static_cast<double>(r.rotor_slot_step_same[i]) +
             r.rotor_slot_step_prev[i];
  const double a0 = pitch * steps;
  const double cx = sm_rotate_coord(1, static_cast<float>(h), static_cast<float>(-w0 / 2.0), static_cast<float>(a0));
  const double cy = sm_rotate_coord(2, static_cast<float>(h), static_cast<float>(-w0 / 2.0), static_cast<float>(a0));
  const double rc = std::hypot(cx, cy);
  const double pole = r.PPZ != 0 ? kSmPi / r.PPZ : 0.0;

  // The pole region between the boundaries and the first conducting slot.
  const double old_bottom = slot_bottom;
  for (double angle : {0.0, pole}) radial_line(slot_bottom, rc, angle, nc);
  r.rotor_arc_nodes += 3;
  // The corner on the side towards the pole axis lies half a part width before the slot's centre
  // line; the second arc mirrors it to the other boundary.
  const double ac = a0 - std::atan2(w0 / 2.0, h);
  arc(rc, 0.0, ac, r.rotor_arc_nodes);
  arc(rc, pole - ac, pole, r.rotor_arc_nodes);
  slot_bottom = static_cast<float>(rc);

  // Radii of the body, from the pole-region corner to the centre.
  double deepest = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kSmSlotKinds); ++i) {
    double d = r.K1H[i] + r.K2H1[i] + r.K2H2[i];
    for (float height : r.rotor_slot_height[i]) d += height;
    deepest = std::max(deepest, d);
  }
  // A quarter of the way from the deepest slot bottom to the bore: 400 and 200 mm give 350.
  double w = (3.0 * (rr - deepest) + r.DZ / 2.0) / 4.0;
  double u = r.DZ / 2.0, v = r.DSW / 2.0, g = r.DSWI / 2.0;
  // Equal radii pass and become collapsed layers. The negated form also refuses NaN. The
  // pole-region chains are already drawn here and `slot_bottom` is replaced; neither error return
  // undoes that.
  if (!(rc >= w && w >= u && u >= v && v >= g && g >= 0.0)) {
    status = 1;
    message = blank_pad(" Die Radien sind nicht in der richtigen Reihenfolge !", 60);
    return;
  }
  // A length set earlier is kept. It divides in `layer_nodes`, hence the refusal when it is still
  // zero.
  if (r.reference_length < kZero && r.PPZ != 0)
    r.reference_length = static_cast<float>(std::fabs(rr + rr * kSmPi / r.PPZ));
  if (r.reference_length < kZero) {
    status = 2;
    message = blank_pad(" zu viel Null!", 60);
    return;
  }
  const double ref = r.reference_length;
  const double J = 100.0 * r.KKD;
  // Layers rc..w, w..u, u..v, v..g, g..0: a layer of one node collapses onto its outer radius.
  std::array<double, 6> radius = {rc, w, u, v, g, 0.0};
  std::array<int, 5> across{};
  std::array<bool, 5> collapsed{};
  // Must run from outside inward, since a collapsed layer moves the radius at which the next one
  // begins.
  for (std::size_t i = 0; i < 5; ++i) {
    across[i] = layer_nodes(J, radius[i] - radius[i + 1], ref);
    collapsed[i] = across[i] <= 1;
    if (collapsed[i] && i + 1 < 5) radius[i + 1] = radius[i];
  }
  // Arc counts at the radii w, u, v, g (1..4); a thin layer keeps the count of the arc above.
  std::array<int, 6> arc_nodes{};
  for (std::size_t i = 1; i <= 4; ++i) arc_nodes[i] = layer_nodes(J, radius[i] * pole, ref);
  // A layer one interval thick gets the same count on both its arcs; rising order carries the
  // count through several thin layers in a row.
  for (std::size_t i = 1; i <= 3; ++i)
    if (across[i] == 2) arc_nodes[i + 1] = arc_nodes[i];
  bool first = true;
  for (std::size_t i = 0; i < 5; ++i) {
    if (collapsed[i] || across[i] < 2) continue;
    for (double angle : {0.0, pole}) radial_line(radius[i], radius[i + 1], angle, across[i]);
    if (first) r.rotor_inner_radius = 0.0f;
    first = false;
  }
  // Of two coinciding radii only the inner index draws, so no arc appears twice, and a bore of
  // radius 0 gets none.
  for (std::size_t i = 1; i <= 4; ++i)
    if (radius[i] > radius[i + 1] + kZero) arc(radius[i], 0.0, pole, arc_nodes[i]);

  // Region markers at the middle angle of the pole pitch. The reference point the body gives is
  // that of the rotor iron (its last marker); the shaft's and the air's are not the body's.
  const double mid = pole / 2.0;
  bool room = true;
  const auto mark = [&](double rad, double angle, int kind) {
    room = room && sm_add_region_marker(marker_next, rad * std::cos(angle), rad * std::sin(angle), kind);
    if (kind == kRotorIron) {
      r.Subregion_X[static_cast<std::size_t>(kind - 1)] = static_cast<float>(rad * std::cos(angle));
      r.Subregion_Y[static_cast<std::size_t>(kind - 1)] = static_cast<float>(rad * std::sin(angle));
    }
  };
  // Kinds are 1-based places in `sm_region_kinds`: 10 is "well", 20 "luft", 1 "RoEi". A collapsed
  // layer has no area to mark.
  if (!collapsed[4]) mark(radius[4] / 2.0, mid, 10);
  if (!collapsed[3]) mark((radius[3] + radius[4]) / 2.0, mid, 10);
  if (!collapsed[2]) mark((radius[2] + radius[3]) / 2.0, mid, 20);
  if (!collapsed[1]) mark((radius[1] + radius[2]) / 2.0, mid, 1);
  // Measured from the deepest slot bottom, not from rc, so that the point lies below the slots at
  // mid-pole.
  if (!collapsed[0]) mark(((rr - deepest) + radius[1]) / 2.0, mid, 1);
  mark((rc + old_bottom) / 2.0, ac / 2.0, 1);
  mark((rc + old_bottom) / 2.0, pole - ac / 2.0, 1);
  if (!room) {
    status = 3;
    message = blank_pad(" Too many region markers !", 60);
  }
}

}  // namespace quelm::model
