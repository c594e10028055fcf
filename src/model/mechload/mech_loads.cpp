/*
 * Turns script loads into forces at the nodes and draws them. The script calls look up the node,
 * chain path or region at the given points, scale the values from metre to millimetre units, and
 * hand them to the routines that split a pressure or density into equal shares per node. Those
 * shares add to what the nodes already hold, so repeating such a call loads the model again. Each
 * load and the speed clear results_valid in the shared mechanical state. A failed lookup returns
 * before any force or that flag is changed.
 */
#include "model/mechload/mech_loads.h"

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_conditions.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_model_data.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace {

constexpr const char* kLoadNodeNotFound = "Node not found";
constexpr const char* kLoadElementNotFound = "Element not found";
constexpr int kLoadMarkColour = 8;
constexpr int kLoadMarkSymbol = 2;
constexpr int kLoadFillColour = 2;
constexpr int kForceArrowColour = 4;
constexpr double kLoadSmallestArea = 1e-18;  // m²

bool loads_polar() { return control().coord_system == kCoordPolar; }

// Scales a pair of script values to the node-force units: the first always, the second unless
// it is an angle (polar models).
void load_values(float v1, float v2, double factor, float& value1, float& value2) {
  // With a factor of 0.001, the pair 2000 and 30 becomes 2 and 30 in a polar model, where 30 is
  // degrees, but 2 and 0.03 in a Cartesian one.
  value1 = static_cast<float>(v1 * factor);
  value2 = loads_polar() ? v2 : static_cast<float>(v2 * factor);
}

// Sums in double and rounds once on storing. The references point into the force columns, so the
// change takes effect at once.
void add_node_load(int node, double fx, double fy) {
  float& x = force_x(node);
  float& y = force_y(node);
  x = static_cast<float>(x + fx);
  y = static_cast<float>(y + fy);
}

// The picture of the model with its node chains, in the window of the node chains.
void redraw_load_picture() {
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_ndchn(0);
}

void mark_load_node(int node) {
  draw_node_marker(kByKey, node, kLoadMarkSymbol, kLoadMarkColour);
}

}  // namespace

int lua_set_node_force(float x, float y, float fx, float fy, std::string& message) {
  message.clear();
  int node = 0, status = 1;
  find_ndchn_of_nod(x, y, node, status);
  if (status != 0) {
    message = kLoadNodeNotFound;
    return kLoadNotFound;
  }
  float value1 = 0.0f, value2 = 0.0f, out_x = 0.0f, out_y = 0.0f;
  // From N/m to N/mm. The conversion is needed before node_force_value, which takes the force in
  // the units of the node columns.
  load_values(fx, fy, 0.001, value1, value2);
  node_force_value(value1, value2, node, out_x, out_y);
  redraw_load_picture();
  mech_state().results_valid = 0;
  draw_node_forces();
  return kLoadOk;
}

int lua_set_surface_pressure(float x1, float y1, float x2, float y2, float px, float py,
                             std::string& message) {
  message.clear();
  int a = 0, b = 0, status_a = 1, status_b = 1;
  find_ndchn_of_nod(x1, y1, a, status_a);
  // A point that was found is marked even if the other one fails, which shows the user which of
  // the two is missing.
  if (status_a == 0) mark_load_node(a);
  find_ndchn_of_nod(x2, y2, b, status_b);
  if (status_b == 0) mark_load_node(b);
  if (status_a != 0 || status_b != 0) {
    message = kLoadNodeNotFound;
    return kLoadNotFound;
  }
  redraw_load_picture();
  float value1 = 0.0f, value2 = 0.0f;
  // From N/m² to N/mm²: 1e6 N/m² becomes 1.
  load_values(px, py, 1e-6, value1, value2);

  // The chains met by at least two nodes of the path, in the order met.
  std::vector<std::int32_t> path, at_node, chains, hits;
  ndchn_nodes_ordered(a, b, path);
  for (std::int32_t node : path) {
    ndchns_at_nod(node, at_node);
    for (std::int32_t c : at_node) {
      // Linear search for the chain; k equal to the size means it is new and gets its own counter,
      // so chains and hits stay parallel.
      std::size_t k = 0;
      while (k < chains.size() && chains[k] != c) ++k;
      if (k == chains.size()) {
        chains.push_back(c);
        hits.push_back(0);
      }
      ++hits[k];
    }
  }
  for (std::size_t k = 0; k < chains.size(); ++k) {
    // A chain that only touches the path, such as one branching off at a corner, shares a single
    // node with it and must stay unloaded. One lying on the path shares at least its two ends.
    if (hits[k] < 2) continue;
    float fx = 0.0f, fy = 0.0f;
    add_chain_pressure(chains[k], value1, value2, fx, fy);
    int key = chains[k], s = 0, e = 0, m = 0;
    read_ndchn(kByKey, key, s, e, m);
    mark_load_node(s);
    mark_load_node(e);
  }
  mech_state().results_valid = 0;
  draw_node_forces();
  return kLoadOk;
}

void add_chain_pressure(int chain, float value1, float value2, float& fx, float& fy) {
  fx = fy = 0.0f;
  // Returns with both outputs at 0 and no node changed.
  if (chain == 0 || get_numel() == 0) return;
  int key = chain, s = 0, e = 0, m = 0;
  read_ndchn(kByKey, key, s, e, m);
  float xs = 0.0f, ys = 0.0f, xe = 0.0f, ye = 0.0f;
  node_xy(s, xs, ys);
  node_xy(e, xe, ye);
  // Points from the end node to the start node. The polar branch relies on this sense when it
  // picks the direction along the chain.
  const double dx = static_cast<double>(xs) - xe, dy = static_cast<double>(ys) - ye;
  const double t = std::sqrt(dx * dx + dy * dy);  // m
  // A chain with a middle node has three nodes, otherwise two; each takes the same share.
  const int n = m != 0 ? 3 : 2;
  double force_x_share = 0.0, force_y_share = 0.0;
  if (!loads_polar()) {
    // The length is turned from metres into millimetres. At 1 N/mm² a chain of 0.02 m carries 20
    // N/mm, which is 10 per node with two nodes and 6.67 with three.
    force_x_share = value1 * t * 1000.0 / n;
    force_y_share = value2 * t * 1000.0 / n;
  } else {
    // Along the chain in the sense that keeps the origin on its right; the normal of angle 0
    // points away from the origin.
    const double v = value1 * t * 1000.0 / n;
    // Cross product of the chain direction with the chain's midpoint. A positive value means the
    // origin lies to the right of that direction; otherwise the direction is reversed, so the
    // result does not depend on which end is the start.
    const double c = 0.5 * (static_cast<double>(ys) + ye) * dx - 0.5 * (static_cast<double>(xs) + xe) * dy;
    const double delta = c > 0.0 ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
    const double w = delta + value2 * kPiDouble / 180.0;
    // The normal is the direction turned left by 90 degrees. For a chain from (0.1, -0.01) to
    // (0.1, 0.01) and angle 0, w is -90 degrees and the force is (v, 0), away from the origin.
    force_x_share = -v * std::sin(w);
    force_y_share = v * std::cos(w);
  }
  fx = static_cast<float>(force_x_share);
  fy = static_cast<float>(force_y_share);
  add_node_load(s, force_x_share, force_y_share);
  add_node_load(e, force_x_share, force_y_share);
  // The middle node can be stored with a negative sign; its magnitude is the node key.
  if (m != 0) add_node_load(std::abs(m), force_x_share, force_y_share);
}

int lua_set_force_density(float x, float y, float fx, float fy, std::string& message) {
  message.clear();
  float value1 = 0.0f, value2 = 0.0f;
  // From N/m³ to N/mm³, the unit spread_force_density works in.
  load_values(fx, fy, 1e-9, value1, value2);
  std::vector<std::int32_t> keys;
  int pick_mode = 0, status = 0;
  get_se_at_pos(x, y, 0, pick_mode, keys, status);
  // Success is judged by the list of superelements, not by the status of the lookup.
  if (keys.empty()) {
    message = kLoadElementNotFound;
    return kLoadNotFound;
  }
  spread_force_density(keys, value1, value2);
  redraw_load_picture();
  draw_node_forces();
  mech_state().results_valid = 0;
  return kLoadOk;
}

void spread_force_density(std::span<const std::int32_t> superelements, float value1,
                          float value2) {
  std::vector<std::int32_t> elements;
  for (std::int32_t se : superelements) {
    int key = se;
    get_se_ele(kByKey, key, elements);
    const bool active = se_is_mech(se);
    for (std::int32_t element : elements) {
      int ele = element, type = 0, sekey = 0;
      float r1, r2, m1, m2;
      read_ele(kByKey, ele, type, sekey, r1, r2, m1, m2);
      EleNodes nodes{};
      const int n = read_ele_nd(kByKey, ele, nodes);
      // Guards the divisions by n below.
      if (n <= 0) continue;
      const double area = calc_ele_area(type, element);
      // An element outside the mechanical model or of vanishing area gets a load of 0. It still
      // passes through the loop, so its nodes are marked and it is filled like the others.
      const double a = active && area > kLoadSmallestArea ? area * 1e6 : 0.0;  // mm²
      // At 1 N/mm³ an element of 2e-6 m² has 2 mm², so each of its four nodes takes 0.5 N/mm.
      double share_x = value1 * a / n, share_y = value2 * a / n;
      if (loads_polar()) {
        double cx = 0.0, cy = 0.0;
        for (int k = 0; k < n; ++k) {
          float nx = 0.0f, ny = 0.0f;
          node_xy(nodes[static_cast<std::size_t>(k)], nx, ny);
          cx += nx;
          cy += ny;
        }
        // The radius vector runs to the mean of the element's nodes, so the force direction turns
        // from element to element: with the centre at 90 degrees and value2 = 0 it points along y.
        const double w = std::atan2(cy / n, cx / n) + value2 * kPiDouble / 180.0;
        share_x = value1 * std::cos(w) * a / n;
        share_y = value1 * std::sin(w) * a / n;
      }
      // A node shared by several elements is met once for each of them and collects all their
      // shares.
      for (int k = 0; k < n; ++k) {
        add_node_load(nodes[static_cast<std::size_t>(k)], share_x, share_y);
        mark_load_node(nodes[static_cast<std::size_t>(k)]);
      }
      draw_ele_fill(kByKey, element, kLoadFillColour, 0);
    }
  }
}

void lua_set_speed(float speed, float acceleration) {
  state().base.machine->speed = speed;
  MechState& m = mech_state();
  m.angular_acceleration = acceleration;
  m.results_valid = 0;
}

// Two passes are needed, since both the arrow scale and the threshold depend on the largest force
// of the whole model.
void draw_node_forces() {
  const NodTable& nd = db().nod_table;
  double largest = 0.0;
  for (int k = 1; k <= nd.hwm; ++k) {
    // Node slots up to the high-water mark can be free, and those are passed over in both passes.
    if (!nd.in_use(k)) continue;
    largest = std::max(largest, std::hypot(static_cast<double>(force_x(k)), force_y(k)));
  }
  // Without any force there is nothing to draw, and the ratio below would divide by zero.
  if (largest <= 0.0) return;
  float reference = static_cast<float>(largest);
  for (int k = 1; k <= nd.hwm; ++k) {
    if (!nd.in_use(k)) continue;
    const float fx = force_x(k), fy = force_y(k);
    // Leaves out forces of up to one percent: with a largest force of 50, a node with 0.4 gets no
    // arrow.
    if (std::hypot(static_cast<double>(fx), fy) / largest <= 0.01) continue;
    int colour = kForceArrowColour;
    draw_vector_arrow(nd.x[static_cast<std::size_t>(k)], nd.y[static_cast<std::size_t>(k)],
                             fx, fy, reference, colour, 0);
  }
}

}  // namespace quelm::model
