/*
 * Computes flux densities of single elements and force densities on a short segment. The force
 * routines start either from a given flux density (Maxwell stress) or from an element and its
 * nodes (virtual work). The routines that evaluate B at nodes read the element, pair each node
 * with the local coordinates of its type and let `calc` evaluate there, inside a scope that makes
 * the components cartesian. Because `qsl_fatal` can return, the code after a message has to cope
 * with the rejected input.
 */
#include "qsl/airgap/element_force_density.h"

#include <cmath>
#include <cstdio>

#include "base/control_state.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/shape_functions.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/qcl/qcl_console.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace element_force_density {

// The first nine nodes of the element are matched against the local table of its type.
constexpr int kLocalNodes = 9;

// `nodes[i]`, `xi[i]` and `eta[i]` belong together: the position of a node in the list gives its
// local coordinates. Callers limit `count` to `kLocalNodes`, the size of the two tables.
struct ElementNodes {
  int type = 0;
  int count = 0;
  DevEleNodes nodes{};
  std::array<float, 9> xi{}, eta{};
};

// The element's type word, node list and the local coordinates of its type.
ElementNodes read_element(int key) {
  ElementNodes e;
  DevElem fields;
  int k = key;
  dev_read_elem(kAccKeep, k, fields);
  e.type = fields.type;
  k = key;
  e.count = dev_read_elnd(kAccKey, k, e.nodes);
  dev_ele_type_tab(e.type, e.xi, e.eta);
  return e;
}

// Longer lines are cut at 255 characters.
std::string format_line(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace element_force_density

using namespace element_force_density;

// B is projected onto the segment and its normal. For a segment along x with B = (0.5, 1) T, bt =
// 0.5 and bn = 1 give σt = 0.5/μ0 ≈ 397 900 N/m² and σn = 0.75/2μ0 ≈ 298 400 N/m². Swapping the
// end points flips both t and n, so the stresses of mode 1 stay the same while the vector of mode
// 2 changes sign.
void fdens_mws1(float bx, float by, float x1, float y1, float x2, float y2, float& out1,
                float& out2, int mode) {
  const float dx = x2 - x1, dy = y2 - y1;
  const auto length = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                   static_cast<double>(dy) * dy));
  float shear = 0.0f, normal = 0.0f;
  if (length > kFdensMinLength) {
    const double bt = (static_cast<double>(bx) * dx + static_cast<double>(by) * dy) / length;
    const double bn = (static_cast<double>(by) * dx - static_cast<double>(bx) * dy) / length;
    shear = static_cast<float>(bt * bn / kFdensMu0);
    normal = static_cast<float>((bn * bn - bt * bt) / kFdensTwoMu0);
  }
  if (mode == 1) {
    out1 = shear;
    out2 = normal;
  } else if (mode == 2) {
    if (length > kFdensMinLength) {
      out1 = static_cast<float>((static_cast<double>(dx) * shear - static_cast<double>(dy) * normal) / length);
      out2 = static_cast<float>((static_cast<double>(dy) * shear + static_cast<double>(dx) * normal) / length);
    } else {
      out1 = out2 = 0.0f;
    }
  } else {
    qsl_fatal("fdens_mws1: mode supported not yet");
  }
}

void fdens_vwm1(int element, std::span<const std::int32_t> nodes, float& fx_sum, float& fy_sum) {
  qsl_fatal("fdens_vwm1: Not yet implemented!");
  double sx = 0.0, sy = 0.0;
  for (std::int32_t node : nodes) {
    std::array<float, 2> force{};
    int status = 0;
    // Each node goes in as a list of one, so the sum is over separate evaluations; the status is
    // not looked at.
    calc::calc_force_dens_vw(force, element, std::span<const std::int32_t>(&node, 1), status);
    sx += force[0];
    sy += force[1];
  }
  fx_sum = static_cast<float>(sx);
  fy_sum = static_cast<float>(sy);
}

void fdens_vwm2(int element, std::span<const std::int32_t> nodes, float& fx, float& fy) {
  if (nodes.size() != 2) qsl_fatal("fdens_vwm2: Number of nodes have to be 2");
  std::array<float, 2> force{};
  int status = 0;  // a non-air element gives its own message and zero force
  calc::calc_force_dens_vw(force, element, nodes, status);
  DevElem fields;
  int k = element;
  dev_read_elem(kAccKeep, k, fields);
  // Reached when the user continued after the message: with fewer than two nodes there is no
  // `nodes[1]` to read.
  if (nodes.size() < 2) {
    fx = fy = 0.0f;
    return;
  }
  float x0, y0, x1, y1;
  dev_read_node_xy(nodes[0], x0, y0);
  dev_read_node_xy(nodes[1], x1, y1);
  const double length = std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
  // Two coincident nodes carry no segment: no density rather than a division by zero.
  if (length <= 0.0) {
    fx = fy = 0.0f;
    return;
  }
  // A force of 0.3 over nodes 1 mm apart gives 300, and 600 when the type word is odd.
  const double factor = fields.type % 2 != 0 ? 2.0 : 1.0;
  fx = static_cast<float>(factor * force[0] / length);
  fy = static_cast<float>(factor * force[1] / length);
}

int ele_induc_nds_xy(int element, std::span<const std::int32_t> nodes, float* bx, float* by) {
  if (nodes.size() > kLocalNodes) {
    qsl_fatal("ele_induc_nds_xy: Nnds exceeds limits");
    nodes = nodes.first(kLocalNodes);
  }
  calc::CoordSystemScope scope(kCoordCartesian);
  const ElementNodes e = read_element(element);
  const int local = std::min(e.count, kLocalNodes);
  int matched = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (int j = 0; j < local; ++j) {
      const auto u = static_cast<std::size_t>(j);
      // The first match ends the search, so one list entry counts once at most; a node listed
      // twice is evaluated and counted twice. A result below the number of nodes tells the caller
      // that some entries of bx and by were not set.
      if (nodes[i] != e.nodes[u]) continue;
      calc::ele_bxy_at(element, e.xi[u], e.eta[u], bx[i], by[i]);
      ++matched;
      break;
    }
  }
  return matched;
}

std::string ele_induc_xy_text(float x, float y) {
  int key = 0;
  if (!find_elem_xy(x, y, key)) key = 0;
  std::string text = format_line("# elkey: %d\n", key);
  if (key < 1) return text;
  calc::CoordSystemScope scope(kCoordCartesian);
  const ElementNodes e = read_element(key);
  const int local = std::min(e.count, kLocalNodes);
  for (int j = 0; j < local; ++j) {
    const auto u = static_cast<std::size_t>(j);
    float bx = 0.0f, by = 0.0f, nx = 0.0f, ny = 0.0f;
    calc::ele_bxy_at(key, e.xi[u], e.eta[u], bx, by);
    dev_read_node_xy(e.nodes[u], nx, ny);
    const double r = std::hypot(static_cast<double>(nx), static_cast<double>(ny));
    double br = 0.0, bt = 0.0;
    // Projection on the radius through the node and on the counter-clockwise direction: at (0, 50
    // mm) with B = (0.2, 1) T, Br = 1 and Bt = −0.2. Near the origin these directions are
    // undefined and both stay 0.
    if (r > kFdensMinLength) {
      br = (static_cast<double>(bx) * nx + static_cast<double>(by) * ny) / r;
      bt = (static_cast<double>(by) * nx - static_cast<double>(bx) * ny) / r;
    }
    text += format_line("# induc at (%g mm, %g mm): Bx=%g T, By=%g, Br=%g T, Bt=%g T\n",
                        static_cast<double>(nx) * 1000.0, static_cast<double>(ny) * 1000.0,
                        static_cast<double>(bx), static_cast<double>(by), br, bt);
  }
  return text;
}

void print_ele_induc_xy(float x, float y) { qcl_print_text(ele_induc_xy_text(x, y)); }

void dev_ele_induc(int element, float& b1, float& b2) { calc::ele_induc(element, b1, b2); }

void dev_ele_induc_xy(int element, float& bx, float& by) {
  calc::CoordSystemScope scope(kCoordCartesian);
  calc::ele_induc(element, bx, by);
}

void dev_ele_type_tab(int type, std::array<float, 9>& xi, std::array<float, 9>& eta) {
  calc::ele_type_tab(type, xi.data(), eta.data());
}

}  // namespace quelm::qsl
