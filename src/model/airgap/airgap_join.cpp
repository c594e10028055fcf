#include "model/airgap/airgap_join.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/last_message.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/airgap/airgap_corner_connect.h"
#include "model/airgap/airgap_magnet_probe.h"
#include "model/airgap/airgap_ray_walk.h"
#include "model/airgap/band_regions.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_services.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/magnet_scan.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"

namespace quelm::model {

namespace {

constexpr int kJoinMarker = 3;
// Search factor of the corner snapping: 1 % of the view's diagonal.
constexpr float kSnapFactor = 0.1f;
// A corner closer than this to the origin is unset.
constexpr float kUnset = 1e-6f;
// Stator corners at angles closer than this make a full ring.
constexpr float kRingMeasure = 0.01f;
// 0.99 x 2 pi: a larger angle difference is taken across the branch cut.
constexpr float kWrapLimit = 6.2203536f;
// 2 pi / 7: largest slope of the end side of a cartesian join against an axis.
constexpr float kCartesianSlope = 0.8975979f;

float radius(float x, float y) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  return r;
}

float angle(float x, float y) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  return phi;
}

// The point outside the model: its length beyond the upper right corner of its nodes' box.
void outside_point(float& x, float& y) { point_beyond_model(1.0, x, y); }

void say(std::string& msg, int len, std::string_view text) {
  if (len > 0) msg = blank_pad(text, static_cast<std::size_t>(len));
}

// Angle difference of two corners on one side, taken across the branch cut when needed.
float side_offset(float phi_a, float phi_b) {
  float d = std::fabs(phi_a - phi_b);
  if (d > kWrapLimit) d = std::fabs(phi_a + phi_b);
  return d;
}

// Snaps the saved corner P_k onto its nearest node (the record takes the node's coordinates).
int snap_corner(AirgapCorners& ag, int k) {
  int key = 0, status = 1;
  find_nod_near(ag.px(k), ag.py(k), kSnapFactor, key, status);
  return status == 0 ? key : 0;
}

// A band left unmeshed (status positive) is the join's failure: reported through the meshing of
// all regions, the band's status kept, and said where the meshing said nothing.
void report_band_failure(std::string& msg, int status) {
  if (status <= 0) return;
  (void)mesh_all_regions(msg);  // for its report
  if (trimmed(msg).empty())
    msg = blank_pad(kTextBandNotMeshed, std::max<std::size_t>(msg.size(), 1));
}

// The band of a sector, one region at the band point.
void mesh_band(float x, float y, std::string& msg, int& status) {
  status = mesh_se_at_point(x, y).code;
  report_band_failure(msg, status);
}

// The band of a full ring, cut once: the region at the band point, then whatever else the band
// holds or is split into (the other side of a drawn middle line, a region lying in it), as the
// join by search meshes it (mesh_band_regions): the outside of the model and the empty centre
// of a hollow part stay without mesh. A band point on a drawn line, or outside every loop, is
// no failure when the regions of the band got their mesh; a region the mesher refused is.
void mesh_ring_band(float x, float y, std::string& msg, int& status) {
  status = mesh_se_at_point(x, y).code;
  float ox = 0.0f, oy = 0.0f;
  outside_point(ox, oy);
  int first = 0;
  std::vector<std::int32_t> outer;
  if (find_region_ndchn_loop(ox, oy, first, outer) > 0) outer.clear();
  int error = 0;
  const int meshed = mesh_band_regions(outer, error);
  if (error > 0 && status <= 2) status = error;
  else if ((status == 1 || status == 2) && meshed > 0) status = 0;
  report_band_failure(msg, status);
}

// The two joining chains, end side (P0-P2) and start side (P1-P3).
void lay_joining_chains(AirgapCorners& ag, const std::array<int, 4>& n, float dist) {
  const int mode0 = dist > 0.0f ? 0 : 2;
  int mode = mode0;
  add_short_ndchn(ag.px(0), ag.py(0), ag.px(2), ag.py(2), n[0], n[2], dist, mode);
  mode = mode0;
  add_short_ndchn(ag.px(1), ag.py(1), ag.px(3), ag.py(3), n[1], n[3], dist, mode);
}

std::array<int, 4> snap_all(AirgapCorners& ag) {
  std::array<int, 4> n{};
  for (int k = 0; k < 4; ++k) n[static_cast<std::size_t>(k)] = snap_corner(ag, k);
  return n;
}

// The full ring: one cut chain from the stator side to the rotor side, the band meshed, zero
// potential on the outermost and innermost boundary.
void join_ring(std::string& msg, int& status) {
  TplGeomState& tpl = ndchn_state().tpl;
  const AirgapCorners& ag = tpl.airgap_corners;
  float q0x = ag.px(0), q0y = ag.py(0), q2x = ag.px(2), q2y = ag.py(2);
  float mx = 0.0f, my = 0.0f, r2 = 0.0f;
  if (control().coord_system == kCoordPolar) {
    float q1x = 0.0f, q1y = 0.0f, q3x = 0.0f, q3y = 0.0f;
    walk_airgap_corners(q0x, q0y, q2x, q2y, q1x, q1y, q3x, q3y, status);
    float r0 = 0.0f, phi0 = 0.0f, phi2 = 0.0f;
    cart_to_pol(q0x, q0y, r0, phi0);
    cart_to_pol(q2x, q2y, r2, phi2);
    float a = 1.5f * phi2;
    if (std::fabs(a) < 0.1f) a = 0.2f;
    pol_to_cart(0.5f * r2 + 0.5f * r0, a, mx, my);
    draw_symbol(mx, my, 1, kJoinMarker);
  } else {
    for (int k = 0; k < 4; ++k) {
      mx += 0.25f * ag.px(k);
      my += 0.25f * ag.py(k);
    }
  }
  int key = 0, found = 1;
  find_nod_near(q0x, q0y, kSnapFactor, key, found);
  find_nod_near(q2x, q2y, kSnapFactor, key, found);
  if (tpl.airgap_angle_step > 1e-6f) {
    float dist = tpl.airgap_angle_step * r2;
    int count = 0;
    ndchn_line_n(q0x, q0y, q2x, q2y, dist, count, 0.0f);
  } else {
    ndchn_line(q0x, q0y, q2x, q2y, 2, 0.0f);
  }
  mesh_ring_band(mx, my, msg, status);
  tpl.airgap_join_pending = 0;
  if (!set_vpo_outer_inner() && status == 0) {
    msg = std::string(kBcondNotSet);
    status = 1;
  }
}

// The polar sector: alignment of both sides, chains at both ends, the band meshed. Returns
// false when the join ends here (refused, or handed to the search with status -1).
bool join_polar_sector(std::string& msg, int& band_meshed, int& status, int len,
                       float airgap_order) {
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  float r1, phi1, r3, phi3, r0, phi0, r2, phi2;
  cart_to_pol(ag.px(1), ag.py(1), r1, phi1);
  cart_to_pol(ag.px(3), ag.py(3), r3, phi3);
  // The start side allows a tangential offset up to the radial gap, the end side up to 1.5
  // times the radial gap.
  if (1.5f * std::fabs(r1 - r3) < 1.5f * r1 * side_offset(phi1, phi3)) {
    write_mess(kTextCornersNotAligned);
    say(msg, len, kTextStartNotAligned);
    status = 1;
    tpl.airgap_join_pending = 1;
    return false;
  }
  cart_to_pol(ag.px(0), ag.py(0), r0, phi0);
  cart_to_pol(ag.px(2), ag.py(2), r2, phi2);
  if (1.5f * std::fabs(r0 - r2) < r0 * side_offset(phi0, phi2)) {
    say(msg, len, kTextCornersNotAligned);
    status = 1;
    tpl.airgap_join_pending = 1;
    return false;
  }
  const std::array<int, 4> nodes = snap_all(ag);
  if (airgap_order < 0.0f) airgap_order = state().model.templates->airgap_order;
  control().mesh_order_setting = nint(airgap_order);
  int occupied = 0;
  airgap_band_meshed(occupied);
  if (occupied == 1) {
    status = -1;
    return false;
  }
  const float rm = 0.5f * (radius(ag.px(0), ag.py(0)) + radius(ag.px(2), ag.py(2)));
  const float m = band_point_angle(angle(ag.px(0), ag.py(0)), angle(ag.px(1), ag.py(1)));
  float mx = 0.0f, my = 0.0f;
  pol_to_cart(rm, m, mx, my);
  draw_symbol(mx, my, 1, kJoinMarker);
  const float step = tpl.airgap_angle_step;
  lay_joining_chains(ag, nodes, step > 1e-6f ? step * rm : 0.0f);
  mesh_band(mx, my, msg, status);
  band_meshed = 1;
  tpl.airgap_join_pending = 0;
  return true;
}

// The cartesian or axisymmetric sector: the end side must run near an axis.
bool join_plane_sector(std::string& msg, int& status, int len) {
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  const float dx = ag.px(0) - ag.px(2), dy = ag.py(0) - ag.py(2);
  const bool along_x = std::fabs(std::atan2(dy, dx)) <= kCartesianSlope;
  const bool along_y = std::fabs(std::atan2(dx, dy)) <= kCartesianSlope;
  const bool aligned = control().coord_system == kCoordRz ? along_x : along_x || along_y;
  if (!aligned) {
    write_mess(kTextCornersDoNotAlign);
    say(msg, len, kTextCornersNotAligned);
    status = 1;
    tpl.airgap_join_pending = 1;
    return false;
  }
  const std::array<int, 4> nodes = snap_all(ag);
  lay_joining_chains(ag, nodes, tpl.airgap_mesh_width > 1e-6f ? tpl.airgap_mesh_width : 0.0f);
  float mx = 0.0f, my = 0.0f;
  for (int k = 0; k < 4; ++k) {
    mx += 0.25f * ag.px(k);
    my += 0.25f * ag.py(k);
  }
  // A failed band mesh keeps its status (the meshing of all regions has reported it).
  mesh_band(mx, my, msg, status);
  tpl.airgap_join_pending = 0;
  return true;
}

// The angle (degrees, -180..180) by which the rotor's start corner P3 lies along the gap from
// the stator's P1.
float rotor_offset_degrees(const AirgapCorners& ag) {
  double d = static_cast<double>(angle(ag.px(3), ag.py(3))) - angle(ag.px(1), ag.py(1));
  while (d > kPiDouble) d -= kTwoPiDouble;
  while (d <= -kPiDouble) d += kTwoPiDouble;
  return static_cast<float>(d * 180.0 / kPiDouble);
}

// The corner join of a polar sector refused its corners as not facing each other: they lie
// along the gap, nothing was laid, and the join is left pending.
bool refused_as_turned(int status) {
  return status == 1 && control().coord_system == kCoordPolar &&
         ndchn_state().tpl.airgap_join_pending == 1;
}

// The text of a join whose rotor corners lie `degrees` off the stator's (60 characters at most).
std::string turned_rotor_text(float degrees) {
  char text[80];
  std::snprintf(text, sizeof text, "Airgap corners not aligned: joined, rotor turned %.1f deg",
                static_cast<double>(degrees));
  return text;
}

// The side condition of a joined sector model.
void sector_side_condition(std::string& msg, int& status, int len) {
  int found = 0;
  find_first_magnet(found);
  if (status != 0) return;
  float x = 0.0f, y = 0.0f;
  outside_point(x, y);
  int node = 0;
  std::vector<std::int32_t> loop;
  if (find_ndchn_nearest_pt(x, y, node, loop) > 0) return;
  // Marks the corners of the outer loop (its lists are not used here).
  std::vector<std::int32_t> corners(kRegionCornersMax, 0);
  int mode = 1, corner_status = 0;
  float rmax = 0.0f, rmin = 0.0f;
  find_region_corners(loop, static_cast<int>(loop.size()), corners, mode, rmax, rmin, msg,
                      corner_status, len);
  set_side_periodic_bcond(status);
}

// The side condition of a model joined already, set again. Writing a condition clears the
// potentials of the nodes it writes; when the sides come out paired as they were (the same
// code and partner on every node), the model and its solution are those of before, and the
// solved potentials are given back. A condition that changed leaves the cleared potentials:
// the field has to be solved again.
void reset_side_condition(int& status) {
  const NodTable& t = db().nod_table;
  const auto codes = t.bc;
  const auto partners = t.per_nd;
  const auto re = t.vp_re, im = t.vp_im, prev = t.vp_prev;
  set_side_periodic_bcond(status);
  if (t.bc != codes || t.per_nd != partners) return;
  NodTable& kept = db().nod_table;
  kept.vp_re = re;
  kept.vp_im = im;
  kept.vp_prev = prev;
}

}  // namespace

float band_point_angle(float a, float b) {
  float m = (a + b) / 2.0f;
  if (a < 0.0f) {
    if (b >= 0.0f || (a < b && b < 0.0f)) m = (a + b + kTwoPi) / 2.0f;
    else if (b < a) m = (a + b + 2.0f * kTwoPi) / 2.0f;
  }
  if (m == 0.0f) return 3.1101768f;
  if (m > 0.0f) m *= 0.99f;
  if (std::fabs(m) < 1e-6f) m = 0.02094395f;
  return m;
}

int side_period_kind_for(int npols_gen, int magnet_class, int winding_class) {
  int k = 3;
  const int p = npols_gen > 0 ? npols_gen : (magnet_class > 0 ? magnet_class : 0);
  if (p > 0 && p % 2 == 0) k = 4;
  if (winding_class > 0) k = winding_class == 1 ? 4 : 3;
  return k;
}

void set_side_periodic_bcond(int& status) {
  std::vector<std::int32_t> corners;
  int count = 0;
  find_outer_corners(corners, count);
  status = 0;
  if (count <= 3) return;
  std::array<float, 4> x{}, y{};
  for (std::size_t i = 0; i < 4; ++i) node_xy(corners[i], x[i], y[i]);
  // The winding evaluation sets the winding class; the magnet scan the poles of the magnets.
  std::array<std::int32_t, 200> keys{};
  int num_wdgs = 0, num_wdgs_out = 0, exc_found = 0, nothing = 0, magnets = 0, currents = 0;
  int wdg_status = 0;
  float exc_current = 0.0f, ag_radius = 0.0f;
  winding_geometry(keys, num_wdgs, num_wdgs_out, exc_found, exc_current, nothing, magnets,
                   currents, ag_radius, wdg_status);
  int found = 0;
  scan_se_magnets(found, status);
  if (found == 0) status = 0;
  const int k = side_period_kind_for(state().base.machine->npols_gen,
                                     control().ctrl_word_block.integer(kWordMagnets),
                                     machine_data().winding_period_class);
  ndchn_state().tpl.side_period_kind = k;
  if (def_bcond_segments(x, y, k) != 0 && status == 0) status = 1;
  draw_bcond_nodes(grf::bcond_colour());
}

void join_airgap_at_corners(std::string& msg, int& full_ring, int& band_meshed, int& status,
                            int len, float airgap_order) {
  full_ring = 0;
  band_meshed = 0;
  if (get_numnc() < 2) return;
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  const bool polar = control().coord_system == kCoordPolar;
  const float rs = std::min(radius(ag.px(0), ag.py(0)), radius(ag.px(1), ag.py(1)));
  const float d = polar ? std::fabs(angle(ag.px(0), ag.py(0)) - angle(ag.px(1), ag.py(1)))
                        : 100.0f * rs;
  if (d < kRingMeasure) {
    join_ring(msg, status);
    band_meshed = 1;
    full_ring = 1;
    return;
  }
  tpl.airgap_join_pending = 0;
  status = 1;
  draw_symbol(ag.px(1), ag.py(1), 1, kJoinMarker);
  draw_symbol(ag.px(3), ag.py(3), 2, kJoinMarker);
  draw_symbol(ag.px(0), ag.py(0), 4, kJoinMarker);
  draw_symbol(ag.px(2), ag.py(2), 3, kJoinMarker);
  const bool joined = polar ? join_polar_sector(msg, band_meshed, status, len, airgap_order)
                            : join_plane_sector(msg, status, len);
  if (!joined) return;
  sector_side_condition(msg, status, len);
}

namespace {

void join_models(std::string& msg, int& status, int len, float airgap_order,
                 std::string* turned);

}  // namespace

// A join that fails names its reason: where the join left no text, or only that it could not
// connect the air-gap nodes, the text the routines it ran wrote last follows (on the message
// line, else at its place on the screen: the walk round the air gap shows "Overlapping
// node-chain red. Delete airgap N-Cs, make new !!" there each time it meets it).
void join_airgap_models(std::string& msg, int& status, int len, float airgap_order,
                        std::string* turned) {
  // Chains across the gap, or a mesh of the band, that the node, node-chain or element table
  // has no room for refuse the whole join: the model and the join's words as they were, the
  // refusal its text (with the count of the model put back).
  const TplGeomState words = ndchn_state().tpl;
  const int mesh_order = control().mesh_order_setting;
  ChainRoomUndo undo;
  const MeshLimitWatch band_limit;
  const LastMessageScope said;
  join_models(msg, status, len, airgap_order, turned);
  const bool chains_refused = undo.put_back();
  if (undo.put_back(band_limit.hit())) {
    ndchn_state().tpl = words;
    control().mesh_order_setting = mesh_order;
    if (turned != nullptr) turned->clear();
    status = kStatusModelLimit;
    say(msg, len, chains_refused ? undo.text() : band_limit.text());
    return;
  }
  if (status <= 0) return;
  const std::string own = left_adjust(msg);
  const std::string reason = left_adjust(said.last().empty() ? said.last_at() : said.last());
  // A step that failed without a word leaves the join's own: the nodes were not connected.
  if (own.empty() && reason.empty()) say(msg, len, kTextCannotConnect);
  // A join that said why keeps its words; the general one, or none, takes the step's.
  if (reason.empty() || reason == own || !(own.empty() || own == kTextCannotConnect)) return;
  std::string text(1, ' ');
  if (!own.empty()) text += own + ": ";
  text += reason;
  text += ' ';
  say(msg, len, text);
}

namespace {

void join_models(std::string& msg, int& status, int len, float airgap_order,
                 std::string* turned) {
  if (turned != nullptr) turned->clear();
  if (get_numnc() < 2) return;
  status = 0;
  int node_a = 0, node_b = 0;
  std::vector<std::int32_t> loop_a, loop_b;
  const int status_a = find_region_ndchn_loop(0.0f, 0.0f, node_a, loop_a);
  float x = 0.0f, y = 0.0f;
  outside_point(x, y);
  const int status_b = find_region_ndchn_loop(x, y, node_b, loop_b);
  const int failed = status_a > 0 ? status_a : status_b;
  if (failed > 0) {
    say(msg, len, kTextCannotConnect);
    status = failed;
    return;
  }
  const int n_a = static_cast<int>(loop_a.size()), n_b = static_cast<int>(loop_b.size());
  // The loop round the centre and the outer loop are one: the parts are joined already.
  if (n_a > 0 && n_b > 0 && std::find(loop_a.begin(), loop_a.end(), loop_b.front()) != loop_a.end()) {
    reset_side_condition(status);
    return;
  }
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  const bool corners_set =
      std::hypot(ag.px(0) - ag.px(2), ag.py(0) - ag.py(2)) >= kUnset &&
      std::min(radius(ag.px(0), ag.py(0)), radius(ag.px(1), ag.py(1))) >= kUnset &&
      std::min(radius(ag.px(2), ag.py(2)), radius(ag.px(3), ag.py(3))) >= kUnset;
  // The angle by which the rotor was built turned against the stator, by the saved corners of
  // a polar sector (0 otherwise); a join of such a rotor says so.
  float offset = 0.0f;
  if (corners_set) {
    int full_ring = 0, band_meshed = 0;
    const bool polar = control().coord_system == kCoordPolar;
    const float turn = polar ? rotor_offset_degrees(ag) : 0.0f;
    join_airgap_at_corners(msg, full_ring, band_meshed, status, len, airgap_order);
    tpl.airgap_band_meshed = band_meshed;
    if (full_ring == 0) offset = turn;
    if (refused_as_turned(status)) {
      // The rotor's corners lie too far along the gap from the stator's: the loops' facing
      // corners are joined instead, by slanted chains across the band.
      status = 0;
      say(msg, len, "");
    } else {
      if (status == 0 && band_meshed == 0 && full_ring == 0) {
        // Cartesian and axisymmetric sectors: the sides saved by the templates.
        std::array<float, 4> sx{}, sy{};
        for (int i = 1; i <= 4; ++i) {
          sx[static_cast<std::size_t>(i - 1)] = ag.far_x(i);
          sy[static_cast<std::size_t>(i - 1)] = ag.far_y(i);
        }
        if (def_bcond_segments(sx, sy, tpl.side_period_kind) != 0) {
          msg = std::string(kBcondNotSet);
          status = 1;
        }
      }
      if (status >= 0) {
        if (status == 0 && turned != nullptr && std::fabs(offset) > kTurnedJoinDegrees)
          *turned = turned_rotor_text(offset);
        return;
      }
    }
  }
  int done = 0;
  float loop_turn = 0.0f;
  connect_airgap_corners(msg, loop_a, n_a, loop_b, n_b, done, status, len, &loop_turn);
  // Parts whose templates saved no corners: the turn the search of the loops found.
  if (!corners_set) offset = loop_turn;
  if (status == 0 && turned != nullptr && std::fabs(offset) > kTurnedJoinDegrees)
    *turned = turned_rotor_text(offset);
}

}  // namespace

}  // namespace quelm::model
