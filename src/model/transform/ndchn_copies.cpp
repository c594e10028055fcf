#include "model/transform/ndchn_copies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_segment_copy.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/db/point_search.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace {

constexpr std::string_view kNodeNotSelected = " Node has been NOT SELECTED! Try again:";
constexpr std::string_view kNodechainError = " Error in nodechains ";
static_assert(kNodeNotSelected.size() == 39);
static_assert(kNodechainError.size() == 21);

// The copies of a rotation close the full turn when (n + 1) steps come within this of 2 pi.
constexpr double kClosureTolerance = 0.035;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

std::size_t u(int k) { return static_cast<std::size_t>(k); }

// Position 1..n of a cyclic list, for any integer position.
int cyclic(int pos, int n) { return ((pos - 1) % n + n) % n + 1; }

void xy_of(int node, double& x, double& y) {
  float xf = 0.0f, yf = 0.0f;
  node_xy(node, xf, yf);
  x = xf;
  y = yf;
}

// The boundary loop of the piece and the nodes at the picked points, shared by the entries.
struct PickedLoop {
  std::vector<std::int32_t> list;
  std::array<int, 4> node{};
  std::array<int, 4> pos{};
};

// Snaps point i onto its chain node; status 1 (no node chain) with the message.
int snap(float& x, float& y, int& node) {
  int status = 0;
  find_ndchn_of_nod(x, y, node, status);
  if (status != 0) {
    message_ok_unless_script(kNodeNotSelected);
    return 1;
  }
  return 0;
}

// The loop through the node at P1 and P1's position in it: status 43 with " Error in
// nodechains " when there is no loop, the walk does not close, or the node is not in it.
int first_point(float& x, float& y, PickedLoop& loop) {
  if (snap(x, y, loop.node[0]) != 0) return 1;
  const int walk = boundary_node_list(loop.node[0], loop.list);
  int status = index_in_list(loop.list, loop.node[0], loop.pos[0]);
  if (walk != 0) status = kTransfNotOnLoop;
  if (status != 0) {
    message_ok_unless_script(kNodechainError);
    return kTransfNotOnLoop;
  }
  return 0;
}

// Snaps a further point and looks its node up in the loop: 1 (message) when no node chain
// exists, 43 when the node is not on the loop.
int further_point(float& x, float& y, PickedLoop& loop, int i) {
  if (snap(x, y, loop.node[u(i)]) != 0) return 1;
  if (index_in_list(loop.list, loop.node[u(i)], loop.pos[u(i)]) != 0) return kTransfNotOnLoop;
  return 0;
}

// A copy or mirror refused at a table's limit names the count it needed and the limit; the
// table and the counts are kept for the refusal of the template whose part it was.
void report_table_limit(int status, int required, int limit) {
  if (status < kTransfChainLimit || status > kTransfNodeLimit) return;
  write_mess(left_adjust(transf_status_text(status, required, limit)));
  TemplateState& t = *state().model.templates;
  ++t.copies_at_table_limit;
  t.copy_limit_table = status;
  t.copy_required = required;
  t.copy_limit = limit;
}

// The common part of the copies between two stretches: snaps the four points, builds the
// pairs and the map and calls the core. False when it ended before the core.
bool copy_between_stretches(std::array<float*, 8> p, int n, int& status, int rot_flag,
                            int polarity) {
  status = 0;
  PickedLoop loop;
  status = first_point(*p[0], *p[1], loop);
  if (status != 0) return false;
  for (int i = 1; i < 4; ++i) {
    status = further_point(*p[u(2 * i)], *p[u(2 * i + 1)], loop, i);
    if (status == kTransfNotOnLoop) message_ok_unless_script(kNodechainError);
    if (status != 0) return false;
  }
  const int n_bnd = static_cast<int>(loop.list.size());
  std::vector<SeamPair> pairs;
  int ready = 0, closed = 0, seam_steps = 0, n_pairs = 0;
  TransfMatrix tmat{};
  seam_pairs_matrix(loop.pos[0], loop.pos[1], loop.pos[2], loop.pos[3], loop.node[0],
                    loop.node[1], loop.node[2], loop.node[3], n, n_bnd, rot_flag == 0 ? 1 : 0,
                    rot_flag, loop.list, pairs, ready, closed, tmat, seam_steps, n_pairs, status);
  if (status == kTransfCountsDiffer) message_ok_unless_script(transf_status_text(status, 0, 0));
  if (status != 0 || ready == 0) return false;
  int copies = n, kept = 0, required = 0, limit = 0;
  closed = 0;
  transf_ndchn_core(copies, n_bnd, rot_flag == 0 ? 1 : 0, rot_flag, 0, kept, loop.list, pairs,
                    closed, tmat, seam_steps, n_pairs, polarity, status, required, limit);
  report_table_limit(status, required, limit);
  set_window_ndchn(1);
  return true;
}

bool contour_only() { return control().ndchn_with_nodes == 0; }

}  // namespace

void seam_pairs_matrix(int pos1, int pos2, int pos3, int pos4, int node1, int node2, int node3,
                       int node4, int n, int n_bnd, int /*trans_flag*/, int rot_flag,
                       const std::vector<std::int32_t>& bnd_list, std::vector<SeamPair>& pair_list,
                       int& ready, int& closed, TransfMatrix& tmat, int& seam_steps, int& n_pairs,
                       int& status) {
  status = 0;
  ready = 0;
  closed = 0;
  if (n_bnd < 1 || n_bnd > static_cast<int>(bnd_list.size())) {
    status = kTransfNotOnLoop;
    return;
  }
  const int d = pos2 - pos1 + (pos2 < pos1 ? n_bnd : 0);
  seam_steps = d;
  const int e = pos4 - pos3 + (pos4 < pos3 ? n_bnd : 0);
  if (e != d) {
    status = kTransfCountsDiffer;
    return;
  }
  // The first stretch without its last node (pos1 .. pos2 - 1) may share no position with the
  // second stretch (pos3 .. pos4); a node shared by P1 and P4 is no overlap.
  if (cyclic(pos2 - 1, n_bnd) != pos1) {
    std::vector<std::uint8_t> first(u(n_bnd) + 1, 0);
    for (int k = 0, v = cyclic(pos2 - 1, n_bnd);; v = cyclic(v - 1, n_bnd), ++k) {
      first[u(v)] = 1;
      if (v == pos1 || k > n_bnd) break;
    }
    for (int k = 0, v = pos4;; v = cyclic(v - 1, n_bnd), ++k) {
      if (first[u(v)] != 0 && !(v == pos4 && pos1 == pos4)) {
        status = kTransfOverlap;
        return;
      }
      if (v == pos3 || k > n_bnd) break;
    }
  }
  n_pairs = d + 1;
  pair_list.clear();
  for (int k = 0; k <= d; ++k) {
    pair_list.push_back(
        SeamPair{bnd_list[u(cyclic(pos1 + k, n_bnd) - 1)], bnd_list[u(cyclic(pos4 - k, n_bnd) - 1)]});
  }
  if (rot_flag != 0) {
    int a = node1, b = node4;
    if (node1 == node4) {
      a = node2;
      b = node3;
    }
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f, r = 0.0f;
    node_xy(a, xa, ya);
    node_xy(b, xb, yb);
    std::array<float, 2> phi{};
    cart_to_pol(xa, ya, r, phi[0]);
    cart_to_pol(xb, yb, r, phi[1]);
    unwrap_angles(phi);
    const double c = static_cast<double>(phi[0]) - phi[1];
    const double turn = std::abs((n + 1) * c);
    if (std::abs(kFullTurn - turn) <= kClosureTolerance) {
      closed = 1;
    } else if (turn > kFullTurn) {
      status = kTransfBeyondTurn;
      return;
    }
    tmat = {std::cos(c), std::sin(c), 0.0, -std::sin(c), std::cos(c), 0.0};
  } else {
    double xa = 0.0, ya = 0.0, xb = 0.0, yb = 0.0;
    xy_of(node1, xa, ya);
    xy_of(node4, xb, yb);
    tmat = {1.0, 0.0, xb - xa, 0.0, 1.0, yb - ya};
  }
  ready = 1;
}

void mirror_matrix(int node1, int node2, int pos1, int pos2, int& n_pairs,
                   const std::vector<std::int32_t>& bnd_list, std::vector<SeamPair>& pair_list,
                   TransfMatrix& tmat, int& seam_steps, int n_bnd, int& status) {
  n_bnd = std::min(n_bnd, static_cast<int>(bnd_list.size()));
  if (n_bnd <= 0) return;
  status = 0;
  double xa = 0.0, ya = 0.0, xb = 0.0, yb = 0.0;
  xy_of(node1, xa, ya);
  xy_of(node2, xb, yb);
  const double len = std::hypot(xb - xa, yb - ya);
  if (len < 1.6e-20 * model_length_scale()) {
    status = kTransfAxisNodes;
    return;
  }
  std::vector<double> xs(u(n_bnd)), ys(u(n_bnd));
  for (int i = 0; i < n_bnd; ++i) xy_of(bnd_list[u(i)], xs[u(i)], ys[u(i)]);
  double s = len;
  for (int i = 0; i < n_bnd; ++i) {
    for (int step = 1; step <= 2; ++step) {
      const int j = (i + step) % n_bnd;
      const double dij = std::hypot(xs[u(j)] - xs[u(i)], ys[u(j)] - ys[u(i)]);
      if (dij > 0.0) s = std::min(s, dij);
    }
  }
  seam_steps = pos2 - pos1 + (pos2 < pos1 ? n_bnd : 0);

  // Foot of the perpendicular from a boundary node on the axis, and its doubled distance in
  // units of the spacing.
  const double ux = (xb - xa) / len, uy = (yb - ya) / len;
  auto foot = [&](int i, double& fx, double& fy) {
    const double t = (xs[u(i)] - xa) * ux + (ys[u(i)] - ya) * uy;
    fx = xa + t * ux;
    fy = ya + t * uy;
    return 2.0 * std::hypot(xs[u(i)] - fx, ys[u(i)] - fy) / s;
  };
  // P lies within s/2 of the axis and the boundary runs along the axis from P to Q.
  auto runs_along = [&](int i, int q) {
    double fpx = 0.0, fpy = 0.0, fqx = 0.0, fqy = 0.0;
    const double jp = foot(i, fpx, fpy);
    const double jq = foot(q, fqx, fqy);
    const double along = 2.0 * std::hypot(fqx - fpx, fqy - fpy) / s;
    return jp <= 1.0 && std::abs(jp - jq) < along / 3.0;
  };
  pair_list.clear();
  bool previous_on_axis = false;
  for (int k = 0; k < n_bnd; ++k) {
    const int i = (pos1 - 1 + k) % n_bnd;
    const int next = (i + 1) % n_bnd, prev = (i + n_bnd - 1) % n_bnd;
    bool on_axis = runs_along(i, previous_on_axis ? prev : next);
    // The walk starts at the first axis point, which may be the last axis node in loop order:
    // nothing before it has been taken yet, so it is compared with the node before it as well
    // (the order of the two axis points must not change the mirror).
    if (k == 0 && !on_axis) on_axis = runs_along(i, prev);
    previous_on_axis = on_axis;
    if (on_axis) pair_list.push_back(SeamPair{bnd_list[u(i)], bnd_list[u(i)]});
  }
  n_pairs = static_cast<int>(pair_list.size());
  if (n_pairs == 1) {
    status = kTransfNotOnLoop;
    return;
  }
  // Reflection about the line through A and B, from the foot F of the perpendicular from the
  // origin on it.
  const double theta = std::atan2(yb - ya, xb - xa);
  const double c2 = std::cos(2.0 * theta), s2 = std::sin(2.0 * theta);
  const double t0 = -(xa * ux + ya * uy);
  const double fx = xa + t0 * ux, fy = ya + t0 * uy;
  tmat = {c2, s2, fx - fx * c2 - fy * s2, s2, -c2, fy - fx * s2 + fy * c2};
}

void rotate_copy_ndchn(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                       float& y4, int n, int& status) {
  status = 0;
  if (contour_only()) {
    if (dxf_capture().dxf_capture_on != 0) {
      // The sector's angle from P4 back to P1: copy k is turned by -k times it, so that the
      // copies follow on counter-clockwise.
      const double angle = std::atan2(static_cast<double>(y1), static_cast<double>(x1)) -
                           std::atan2(static_cast<double>(y4), static_cast<double>(x4));
      dxfconv_rotate_copy(x1, y1, x2, y2, angle, n);
    } else {
      grf::g_rotate_segment(x1, y1, x4, y4, n);
    }
    return;
  }
  if (copy_between_stretches({&x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4}, n, status, 1, 1)) {
    redraw_pictures();
    draw_model();
  }
}

void translate_copy_ndchn(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3,
                          float& x4, float& y4, int n, int& status) {
  status = 0;
  if (contour_only()) {
    grf::g_translate_segment(x1, y1, x4, y4, n);
    return;
  }
  copy_between_stretches({&x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4}, n, status, 0, 1);
}

void copy_ndchn_pair(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                     float& y4, int n, int& status, int polarity) {
  copy_between_stretches({&x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4}, n, status, 1, polarity);
}

void mirror_ndchn(float& x1, float& y1, float& x2, float& y2, int& status) {
  status = 0;
  if (contour_only()) {
    if (dxf_capture().dxf_capture_on != 0) {
      dxfconv_mirror(x1, y1, x2, y2);
    } else {
      grf::g_mirror_segment(x1, y1, x2, y2);
    }
    return;
  }
  PickedLoop loop;
  status = first_point(x1, y1, loop);
  if (status != 0) return;
  status = further_point(x2, y2, loop, 1);
  const int n_bnd = static_cast<int>(loop.list.size());
  std::vector<SeamPair> pairs;
  int n_pairs = 0, seam_steps = 0;
  TransfMatrix tmat{};
  if (status == 0) {
    mirror_matrix(loop.node[0], loop.node[1], loop.pos[0], loop.pos[1], n_pairs, loop.list, pairs,
                  tmat, seam_steps, n_bnd, status);
  }
  if (status == kTransfNotOnLoop || status == kTransfAxisNodes) {
    message_ok_unless_script(transf_status_text(status, 0, 0));
  }
  if (status != 0) return;
  int copies = 1, kept = 0, closed = 0, required = 0, limit = 0;
  transf_ndchn_core(copies, n_bnd, 0, 0, 1, kept, loop.list, pairs, closed, tmat, seam_steps,
                    n_pairs, 2, status, required, limit);
  report_table_limit(status, required, limit);
  set_window_ndchn(1);
  redraw_pictures();
  draw_model();
}

}  // namespace quelm::model
