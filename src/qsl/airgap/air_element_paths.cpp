/*
 * Moves through the finite element mesh by key lists: an element gives its nodes, each node gives
 * its elements, and the reluctivity test splits these into air and non-air. A walk finds a start
 * element, the path routine extends a chain from it along the non-air surface, and each chain
 * element can then be turned into its contact nodes, ordered by angle. The model's tables are the
 * shared state; marking a layer writes reluctivities there, so paths sought afterwards see those
 * elements as non-air.
 */
#include "qsl/airgap/air_element_paths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/db/model_db.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace air_element_paths {

using Keys = std::vector<std::int32_t>;

bool holds(const Keys& keys, std::int32_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Keys element_nodes(int element) {
  DevEleNodes nodes{};
  int key = element;
  const int n = dev_read_elnd(kAccKey, key, nodes);
  return Keys(nodes.begin(), nodes.begin() + n);
}

// Mean of the x and of the y of the element's nodes.
void element_centre(int element, double& cx, double& cy) {
  // An element without nodes gives the centre (0, 0), since the division is skipped.
  const Keys nodes = element_nodes(element);
  cx = cy = 0.0;
  for (std::int32_t n : nodes) {
    float x, y;
    dev_read_node_xy(n, x, y);
    cx += x;
    cy += y;
  }
  if (!nodes.empty()) {
    cx /= static_cast<double>(nodes.size());
    cy /= static_cast<double>(nodes.size());
  }
}

void draw_elements(const Keys& elements, int colour, int mode) {
  for (std::int32_t e : elements) draw_elem_fill(e, colour, mode);
}

// Candidates of one extension: air neighbours touching the non-air ones, with the number of
// their distinct nodes that touch.
struct Candidates {
  // The two lists run in parallel, so an index found in `touching` selects from `elements`. Method
  // 1 erases from `elements` alone, which is possible because it does not read `touching`.
  Keys elements;
  std::vector<int> touching;
};

// `non_air` holds the non-air neighbours of the last path element, so contact with other non-air
// elements is not counted. Example: nodes 5, 6, 7 with 5 in two of those elements and 6 in one
// give pairs = 3 but distinct = 2.
Candidates candidates_of(const Keys& air, const Keys& non_air) {
  std::vector<Keys> non_air_nodes;
  for (std::int32_t x : non_air) non_air_nodes.push_back(element_nodes(x));
  Candidates c;
  for (std::int32_t f : air) {
    int pairs = 0, distinct = 0;
    for (std::int32_t n : element_nodes(f)) {
      int here = 0;
      for (const Keys& nodes : non_air_nodes) here += static_cast<int>(std::count(nodes.begin(), nodes.end(), n));
      pairs += here;
      if (here > 0) ++distinct;
    }
    if (pairs == 0 || holds(c.elements, f)) continue;
    c.elements.push_back(f);
    c.touching.push_back(distinct);
  }
  return c;
}

}  // namespace air_element_paths

using namespace air_element_paths;

bool is_air_element(int element) {
  DevElem e;
  int key = element;
  dev_read_elem(kAccKeep, key, e);
  // The marking value 0.99999 lies below the lower bound 0.999999, which is how a marked element
  // drops out of the air.
  const double nu = e.reluc_1;
  return e.reluc_1 == e.reluc_2 && nu >= 0.999999 && nu <= 1.000001;
}

// The order of the result matters: equal scores in the walk and equal touch counts in the path are
// decided for the earlier neighbour.
std::vector<std::int32_t> element_neighbours(int element) {
  Keys out;
  for (std::int32_t n : element_nodes(element)) {
    Keys elements;
    int node = n;
    dev_read_nd_ele(kAccKey, node, elements);
    for (std::int32_t e : elements)
      if (e != element && !holds(out, e)) out.push_back(e);
  }
  return out;
}

int walk_air_elems_xy(float x, float y) {
  int first = 0;
  if (!find_elem_xy(x, y, first) || first < 1) return 0;
  const double r0 = std::hypot(static_cast<double>(x), static_cast<double>(y));
  Keys walked{first};
  // The start element's own score is not entered here, so the first step compares with 0.
  // Afterwards the best score rises strictly, so no element is visited twice.
  double best = 0.0;  // kept over the whole walk
  while (static_cast<int>(walked.size()) < kAirWalkCapacity) {
    int candidate = 0;
    for (std::int32_t f : element_neighbours(walked.back())) {
      if (!is_air_element(f)) continue;
      double cx, cy;
      element_centre(f, cx, cy);
      // Favours large radii and directions near the positive x axis: a centre at radius r0 scores
      // 1 + 4 = 5 at 0° but 1 + 2 = 3 at 90°.
      const double score =
          std::hypot(cx, cy) / r0 + 4.0 * (1.0 - std::abs(std::atan2(cy, cx)) / std::numbers::pi);
      if (score > best) {
        best = score;
        candidate = f;
      }
    }
    if (candidate == 0) break;
    walked.push_back(candidate);
  }
  draw_elements(walked, 2, 1);
  return walked.back();
}

void air_path_at_boundary(int method, int start, std::vector<std::int32_t>& path, int capacity) {
  path.push_back(start);
  bool finished = false;
  auto append = [&](std::int32_t e) {
    if (static_cast<int>(path.size()) < capacity) path.push_back(e);
  };
  // One round of method 1 can add several elements, hence the reserve of 5; `append` still checks
  // the room itself. With capacity 2000 the last round starts at size 1994 at most.
  while (!finished && static_cast<int>(path.size()) + 5 < capacity) {
    Keys air, non_air;
    for (std::int32_t e : element_neighbours(path.back())) {
      // Without this test the chain could turn back onto elements it already holds.
      if (holds(path, e)) continue;
      (is_air_element(e) ? air : non_air).push_back(e);
    }
    if (air.empty()) break;
    Candidates c = candidates_of(air, non_air);
    if (c.elements.empty()) break;
    // A single candidate is taken whatever the method and however many nodes touch.
    if (c.elements.size() == 1) {
      append(c.elements.front());
      continue;
    }
    if (method == 1) {
      // Each append changes `path.back()`, so the search restarts from the first remaining
      // candidate. If B shares two nodes with the last element, C with B, and A with none of them,
      // the order becomes B, C, A.
      bool taken = true;
      while (taken) {
        taken = false;
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
          if (elem_common_nodes(path.back(), c.elements[i]) != 2) continue;
          append(c.elements[i]);
          c.elements.erase(c.elements.begin() + static_cast<std::ptrdiff_t>(i));
          taken = true;
          break;
        }
      }
      for (std::int32_t e : c.elements) append(e);
    } else if (method == 2) {
      auto pick = [&](int k) {
        const auto it = std::find(c.touching.begin(), c.touching.end(), k);
        return it == c.touching.end() ? 0 : c.elements[static_cast<std::size_t>(it - c.touching.begin())];
      };
      // Key 0 stands for no match. Candidates that touch by neither 2 nor 3 nodes end the path.
      std::int32_t next = pick(2);
      if (next == 0) next = pick(3);
      if (next == 0) break;
      append(next);
    } else {
      qsl_fatal("method unknown");
      // `qsl_fatal` can return; without this flag the loop would repeat on an unchanged path.
      finished = true;
    }
  }
  draw_elements(path, method == 2 ? 1 : 6, 0);
}

std::vector<std::int32_t> boundary_contact_nodes(int element) {
  Keys contact;
  const Keys own = element_nodes(element);
  for (std::int32_t x : element_neighbours(element)) {
    if (is_air_element(x)) continue;
    const Keys other = element_nodes(x);
    for (std::int32_t n : own)
      if (holds(other, n) && !holds(contact, n)) contact.push_back(n);
  }
  sort_nodes(contact);
  return contact;
}

void sort_nodes(std::vector<std::int32_t>& nodes) {
  if (nodes.empty()) {
    qsl_fatal("sort_nodes: no nodes given");
    return;
  }
  const auto& table = model::db().nod_table;
  std::vector<float> x, y;
  float sx = 0.0f, sy = 0.0f;
  for (std::int32_t n : nodes) {
    // A slot not in use is reported; its stored coordinates are used all the same.
    if (!dev_key_valid(DevTable::Node, n)) qsl_fatal("read_node: no valid node");
    // The report above does not stop the loop, so a key outside the table is given (0, 0) instead
    // of being used as an index.
    const bool inside = n >= 1 && static_cast<std::size_t>(n) < table.x.size();
    x.push_back(inside ? table.x[static_cast<std::size_t>(n)] : 0.0f);
    y.push_back(inside ? table.y[static_cast<std::size_t>(n)] : 0.0f);
    sx += x.back();
    sy += y.back();
  }
  const float count = static_cast<float>(nodes.size());
  const float mx = sx / count, my = sy / count;
  const double phi0 = std::atan2(static_cast<double>(my), static_cast<double>(mx));
  std::vector<float> angle;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The difference of two angles lies within ±2π, so one turn of correction is enough: 170° −
    // (−170°) = 340° becomes −20°.
    auto a = static_cast<float>(std::atan2(static_cast<double>(y[i] - my), static_cast<double>(x[i] - mx)) - phi0);
    if (a > std::numbers::pi_v<float>) a -= 2.0f * std::numbers::pi_v<float>;
    else if (a < -std::numbers::pi_v<float>) a += 2.0f * std::numbers::pi_v<float>;
    angle.push_back(a);
  }
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (std::size_t j = k + 1; j < nodes.size(); ++j)
      if (angle[j] < angle[k]) {
        // Angles and keys are swapped together, or later comparisons would use the angle of
        // another node.
        std::swap(angle[j], angle[k]);
        std::swap(nodes[j], nodes[k]);
      }
}

void mark_air_layer(float x, float y) {
  const int start = walk_air_elems_xy(x, y);
  if (start < 1) return;
  Keys path;
  air_path_at_boundary(1, start, path, kAirPathCapacity);
  auto& table = model::db().ele_table;
  // Marking starts after the whole path is known, because a changed reluctivity would alter the
  // air test during the search.
  for (std::int32_t e : path) {
    for (std::int32_t n : element_nodes(e))
      if (!dev_key_valid(DevTable::Node, n)) qsl_fatal("read_node: no valid node");
    table.reluc_1[static_cast<std::size_t>(e)] = kMarkedAirReluc;
    table.reluc_2[static_cast<std::size_t>(e)] = kMarkedAirReluc;
  }
}

}  // namespace quelm::qsl
