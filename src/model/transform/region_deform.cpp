#include "model/transform/region_deform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_order.h"
#include "model/templates/template_state.h"
#include "model/transform/ndchn_mid_nodes.h"

namespace quelm::model {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeformTwoPi = 2.0 * kPi;
// Angle below which a node on the axis of the ellipse is left where it is.
constexpr double kAxisAngle = 0.001;
// Relative reluctivity below which an element counts as iron.
constexpr float kIronReluc = 0.8f;

auto idx(int key) { return static_cast<std::size_t>(std::abs(key)); }

// Appends a node once.
struct NodeCollector {
  std::vector<std::int32_t>& out;
  std::vector<char> taken;
  explicit NodeCollector(std::vector<std::int32_t>& nodes)
      : out(nodes), taken(static_cast<std::size_t>(db().nod_table.hwm) + 1, 0) {}
  void add(int key) {
    char& t = taken.at(idx(key));
    if (t != 0) return;
    t = 1;
    out.push_back(key);
  }
};

// Shared by both selections: `take(result)` says whether a polygon-test result selects a
// chain end node; `element_ok(results)` whether an element whose node results these are is
// selected.
template <class TakeNode, class TakeElement>
void select_region(int np, std::span<const float> xs, std::span<const float> ys,
                   std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes,
                   TakeNode take_node, TakeElement take_element) {
  elements.clear();
  nodes.clear();
  const ClosedPath path(np, xs, ys);
  auto test = [&](int key) {
    const NodTable& t = db().nod_table;
    return path.test(t.x[idx(key)], t.y[idx(key)]);
  };
  NodeCollector collect(nodes);
  const ModelDb& d = db();
  if (get_numel() <= 0) {
    // Without a mesh only the chain end nodes can be moved.
    const NdchnTable& c = d.ndchn_table;
    for (int k = 1; k <= c.hwm; ++k) {
      if (!c.in_use(k)) continue;
      for (int end : {c.ncnod1[idx(k)], c.ncnod2[idx(k)]}) {
        if (end != 0 && take_node(test(end))) collect.add(std::abs(end));
      }
    }
    return;
  }
  const EleTable& e = d.ele_table;
  for (int k = 1; k <= e.hwm; ++k) {
    if (!e.in_use(k) || e.sekey[idx(k)] <= 0) continue;
    const int count = ele_type_nodes(e.type[idx(k)]);
    if (count < 1) {
      elements.push_back(k);
      continue;
    }
    EleNodes list{};
    int key = k;
    const int n = std::min(read_ele_nd(kByKey, key, list), count);
    bool selected = n == count;
    for (int i = 0; i < n && selected; ++i) selected = take_element(test(list[idx(i)]));
    if (!selected) continue;
    elements.push_back(k);
    for (int i = 0; i < n; ++i) collect.add(list[idx(i)]);
  }
}

// Angle in [0, 2 pi) with angles of magnitude below 1e-6 taken as 0.
double foot_angle(float x, float y) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  double a = phi;
  if (std::fabs(a) < 1e-6) a = 0.0;
  if (a < 0.0) a += kDeformTwoPi;
  return a;
}

// Angle for the elliptic move: (-pi, pi] with clearly negative angles brought to (pi, 2 pi).
double ellipse_angle(float x, float y) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  double a = phi;
  if (a < 0.0 && std::fabs(a) > kAxisAngle) a += kDeformTwoPi;
  return a;
}

// Radius increment at angle phi of the ellipse with semi-axes r_ref (x) and r_ref + amp (y).
double ellipse_increment(double amp, double r_ref, double phi) {
  const double q = r_ref / (amp + r_ref);
  const double t = std::tan(phi);
  const double xe = r_ref / std::sqrt(q * q * t * t + 1.0);
  return std::sqrt(xe * xe + t * t * xe * xe) - r_ref;
}

// Twice this angle turns a node about the point (xa, ya) of the foot circle at angle phi so
// that it follows the turn of the deformed contour there; 0 where no turn is defined.
double contour_turn(double amp, double r_f, double xa, double ya, double phi) {
  const double s2 = r_f * r_f - xa * xa;
  if (s2 <= 0.0) return 0.0;
  const double beta = std::atan(-((amp + r_f) * xa / r_f) / std::sqrt(s2));
  if (ya < 0.0 && xa != 0.0) return 1.5 * kPi - beta - phi;
  return beta + 0.5 * kPi - phi;
}

void turn_about(float& x, float& y, double xa, double ya, double angle) {
  double px = x - xa, py = y - ya;
  rotate_translate(px, py, angle, xa, ya);
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

void move_radially(float& x, float& y, double dr) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  pol_to_cart(static_cast<float>(r + dr), phi, x, y);
}

float deform_radius_of(float x, float y) { return std::hypot(x, y); }

// Lets the user pick the tooth feet when none are known: the first pick fixes the radius of
// the foot circle, later picks are taken at their angle on that circle. Stops at the full stop
// or when the list is full.
void pick_teeth_feet(TeethFootNodes& feet) {
  int answer = 2;
  message_n(kAskTeethFeet, 1, answer);
  if (answer != 2) return;
  draw_model();
  float r0 = 0.0f;
  while (feet.count < kMaxTeethFeet) {
    float x = 0.0f, y = 0.0f;
    int key_code = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    locate_rph(0, x, y, key_code, pick_r, pick_phi, pick_status);
    if (key_code == kKeyEndPicking) return;
    float r = 0.0f, phi = 0.0f;
    cart_to_pol(x, y, r, phi);
    if (feet.count == 0) {
      r0 = r;
    } else {
      pol_to_cart(r0, phi, x, y);
    }
    int node = 0, status = 1;
    find_nod_near(x, y, 1.0f, node, status);
    if (status != 0 || node <= 0) continue;  // no node there: pick again
    feet.keys[idx(feet.count)] = node;
    ++feet.count;
  }
}

}  // namespace

void translate_nodes(float dx, float dy, std::span<const std::int32_t> nodes) {
  NodTable& t = db().nod_table;
  for (std::int32_t key : nodes) {
    t.x[idx(key)] += dx;
    t.y[idx(key)] += dy;
  }
  if (!nodes.empty()) mesh_index_node_changed();
  update_ndchn_coords();
}

void deform_region_nodes(int np, std::span<const float> xs, std::span<const float> ys,
                         std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes) {
  select_region(np, xs, ys, elements, nodes, [](int r) { return r == 0; },
                [](int r) { return r == 0; });
}

void deform_region_nodes_2(int np, std::span<const float> xs, std::span<const float> ys,
                           std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes) {
  select_region(np, xs, ys, elements, nodes, [](int r) { return r == 2; },
                [](int r) { return r != 0; });
}

void add_teeth_feet(std::span<const std::int32_t> nodes) {
  TeethFootNodes& feet = *state().model.teeth_feet;
  feet.count = std::clamp(feet.count, 0, kMaxTeethFeet);
  const auto held = [&feet](std::int32_t key) {
    const auto end = feet.keys.begin() + feet.count;
    return std::find(feet.keys.begin(), end, key) != end;
  };
  const NodTable& t = db().nod_table;
  std::vector<std::pair<double, std::int32_t>> added;
  for (std::int32_t key : nodes) {
    if (key <= 0 || !t.in_use(key) || held(key)) continue;
    const bool twice = std::any_of(added.begin(), added.end(),
                                   [key](const auto& a) { return a.second == key; });
    if (!twice) added.emplace_back(foot_angle(t.x[idx(key)], t.y[idx(key)]), key);
  }
  std::sort(added.begin(), added.end());
  for (const auto& a : added) {
    if (feet.count >= kMaxTeethFeet) break;
    feet.keys[idx(feet.count)] = a.second;
    ++feet.count;
  }
}

void def_teeth_feet(float amp, float radius, std::span<const std::int32_t> elements,
                    std::span<std::int32_t> nodes, int mode) {
  if (control().coord_system != kCoordPolar || !(amp > 0.0f)) return;
  TeethFootNodes& feet = *state().model.teeth_feet;
  feet.count = std::clamp(feet.count, 0, kMaxTeethFeet);
  if (feet.count == 0) pick_teeth_feet(feet);
  if (feet.count == 0) return;

  NodTable& t = db().nod_table;
  // A foot list that names a node no longer in the model is not used.
  for (int i = 0; i < feet.count; ++i) {
    if (!t.in_use(feet.keys[idx(i)])) return;
  }
  const double a = amp;

  // Uniform radial shift by half the amplitude.
  const double shift = mode >= 1 ? -0.5 * a : 0.5 * a;
  for (std::int32_t key : nodes) move_radially(t.x[idx(key)], t.y[idx(key)], shift);
  if (!nodes.empty()) mesh_index_node_changed();

  // The feet before the elliptic move, their angles, the smallest pitch and the mean radius.
  const int entries = feet.count;
  std::vector<float> foot_x(idx(entries)), foot_y(idx(entries));
  std::vector<double> foot_phi(idx(entries));
  double pitch = 1e20, r_f = 0.0;
  for (int i = 0; i < entries; ++i) {
    const int node = feet.keys[idx(i)];
    foot_x[idx(i)] = t.x[idx(node)];
    foot_y[idx(i)] = t.y[idx(node)];
    foot_phi[idx(i)] = foot_angle(foot_x[idx(i)], foot_y[idx(i)]);
    r_f += deform_radius_of(foot_x[idx(i)], foot_y[idx(i)]);
    if (i >= 1 && node != feet.keys[0]) pitch = std::min(pitch, foot_phi[idx(i)] - foot_phi[idx(i - 1)]);
  }
  r_f /= entries;
  const double w = 0.49 * pitch;
  // A picking that closes the circle on the first foot again holds that foot twice.
  if (entries >= 2 && feet.keys[idx(entries - 1)] == feet.keys[0]) --feet.count;
  const int teeth = feet.count;

  // Radii of the iron of the listed elements.
  double r_ref = mode >= 1 ? 1e20 : 0.0;
  double r_b = mode == 1 ? 1e20 : 0.0;
  double r_max = 0.0;
  bool iron = false;
  const EleTable& e = db().ele_table;
  for (std::int32_t ele : elements) {
    if (!(e.reluc_1[idx(ele)] < kIronReluc)) continue;
    iron = true;
    EleNodes list{};
    int key = std::abs(ele);
    const int n = read_ele_nd(kByKey, key, list);
    for (int i = 0; i < n; ++i) {
      const double rho = deform_radius_of(t.x[idx(list[idx(i)])], t.y[idx(list[idx(i)])]);
      if (mode >= 1) {
        r_ref = std::min(r_ref, rho);
        r_max = std::max(r_max, rho);
        r_b = mode == 1 ? std::min(r_b, rho) : std::max(r_b, rho);
      } else if (mode == 0) {
        r_max = std::max(r_max, rho);
        r_b = r_max;
      } else {
        r_max = std::max(r_max, rho);
        r_ref = r_b = r_max;
      }
    }
  }
  if (!iron) {
    // The blend of the foot radius below must not take the start value of a minimum.
    r_ref = radius;
    r_b = radius;
  }
  if (r_ref == 0.0) return;  // a shifted region with iron: nothing is deformed

  r_f = r_f > 0.0 ? 0.05 * r_b + 0.95 * r_f : 0.0;
  const bool use_teeth =
      mode == 0 || (mode >= 1 && r_ref <= r_f && r_f <= r_max) || (mode < 0 && r_f <= r_ref);
  auto near_side = [&](int key) {
    const double rho = deform_radius_of(t.x[idx(key)], t.y[idx(key)]);
    if (mode >= 1) return rho > r_f;
    if (mode < 0) return rho < r_f;
    return false;
  };
  auto far_side = [&](int key) {
    const double rho = deform_radius_of(t.x[idx(key)], t.y[idx(key)]);
    if (mode >= 1) return rho < r_f;
    if (mode < 0) return rho > r_f;
    return false;
  };

  // Tooth marks per list position: 0 none, i the tooth of foot i, -1 beside every tooth.
  std::vector<int> mark(nodes.size(), 0);
  if (use_teeth) {
    for (int i = 0; i < teeth; ++i) {
      const double phi_i = foot_phi[idx(i)];
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int key = nodes[k];
        if (key <= 0 || mark[k] != 0 || !far_side(key)) continue;
        double phi = foot_angle(t.x[idx(key)], t.y[idx(key)]);
        if (phi_i - w < 0.0 && phi > kPi) phi -= kDeformTwoPi;
        if (phi_i - w <= phi && phi <= phi_i + w) {
          nodes[k] = -key;
          mark[k] = i + 1;
        }
      }
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (nodes[k] > 0 && mark[k] == 0 && far_side(nodes[k])) mark[k] = -1;
    }
  }
  for (std::int32_t& key : nodes) {
    if (near_side(key)) key = std::abs(key);
  }

  // The near side takes the shape of the ellipse.
  for (std::int32_t key : nodes) {
    if (key <= 0 || !near_side(key)) continue;
    float& x = t.x[idx(key)];
    float& y = t.y[idx(key)];
    const double phi = ellipse_angle(x, y);
    if (std::fabs(phi) <= kAxisAngle) continue;
    move_radially(x, y, ellipse_increment(a, r_ref, phi));
  }

  // The far side beside the teeth follows the ellipse and turns with it.
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const int key = nodes[k];
    if (key <= 0 || mark[k] != -1 || !far_side(key)) continue;
    float& x = t.x[idx(key)];
    float& y = t.y[idx(key)];
    const double phi0 = ellipse_angle(x, y);
    if (std::fabs(phi0) <= kAxisAngle) continue;
    const double xa = r_f * std::cos(phi0), ya = r_f * std::sin(phi0);
    move_radially(x, y, ellipse_increment(a, r_ref, phi0));
    turn_about(x, y, xa, ya, 2.0 * contour_turn(a, r_f, xa, ya, phi0));
  }

  // Each tooth moves rigidly with its foot: the turn of the contour at the foot, then the
  // foot's own move.
  if (use_teeth) {
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (mark[k] <= 0 || nodes[k] >= 0) continue;
      const auto i = idx(mark[k] - 1);
      const int foot = feet.keys[i];
      const float fx = t.x[idx(foot)], fy = t.y[idx(foot)];
      const double dx = static_cast<double>(fx) - foot_x[i];
      const double dy = static_cast<double>(fy) - foot_y[i];
      const double phia = foot_angle(fx, fy);
      double xa = r_f * std::cos(phia), ya = r_f * std::sin(phia);
      if (std::fabs(xa) < 1e-6) xa = 0.0;
      if (std::fabs(ya) < 1e-6) ya = 0.0;
      float& x = t.x[idx(nodes[k])];
      float& y = t.y[idx(nodes[k])];
      if (r_f * r_f - xa * xa > 0.0 && xa != 0.0)
        turn_about(x, y, xa, ya, 2.0 * contour_turn(a, r_f, xa, ya, phia));
      x = static_cast<float>(x + dx);
      y = static_cast<float>(y + dy);
    }
  }
  mesh_index_node_changed();
  update_ndchn_coords();
  draw_ndchn(0);
}

}  // namespace quelm::model
