// A meshed stator ring for the winding tests: Q slot pitches on the full circle, of which the
// model holds Q' (a sector from angle 0, or the full circle). Each pitch s is a tooth centred
// on s tau and a slot centred on (s + 0.5) tau, each a quarter pitch to either side; the slot is
// one superelement or, with two layers, an inner and an outer one. Each region is one
// quadrilateral across the ring, or two (inner and outer) in a ring of two layers. Teeth are iron
// (relative reluctivity 0.001), slots air. Every superelement is bounded by straight node chains.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/regions/se_label_points.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"

namespace quelm::model::test {

struct RingSpec {
  int slots_full = 12;   // Q
  int slots_model = 12;  // Q'
  int layers = 1;        // 1 or 2 superelements per slot
  float r_in = 0.05f;
  float r_out = 0.06f;
  double angle_offset = 0.0;  // turns the whole ring
};

struct Ring {
  // Per slot (0-based): the superelements of its layers, inner first, and their label points.
  std::vector<std::vector<int>> slot_se;
  std::vector<std::vector<std::pair<float, float>>> slot_label;
  std::vector<int> tooth_se;
};

inline Ring build_ring(const RingSpec& spec) {
  control().coord_system = kCoordPolar;
  const bool full = spec.slots_model == spec.slots_full;
  const double tau = 2.0 * 3.14159265358979323846 / spec.slots_full;
  // Angular boundaries: s tau, s tau + tau / 4, s tau + 3 tau / 4 per modelled pitch.
  std::vector<double> angles;
  for (int s = 0; s < spec.slots_model; ++s) {
    angles.push_back(spec.angle_offset + s * tau);
    angles.push_back(spec.angle_offset + s * tau + tau / 4);
    angles.push_back(spec.angle_offset + s * tau + 3 * tau / 4);
  }
  if (!full) angles.push_back(spec.angle_offset + spec.slots_model * tau);
  // One element across the ring per region, two radially when the slots have two layers.
  std::vector<float> radii{spec.r_in, spec.r_out};
  if (spec.layers == 2) radii = {spec.r_in, 0.5f * (spec.r_in + spec.r_out), spec.r_out};
  const int top = static_cast<int>(radii.size()) - 1;

  std::map<std::pair<int, int>, int> nodes;  // (angle index, radius index) -> node
  auto node = [&](int a, int r) {
    int ai = full ? a % static_cast<int>(angles.size()) : a;
    auto key = std::make_pair(ai, r);
    auto it = nodes.find(key);
    if (it != nodes.end()) return it->second;
    float x = radii[static_cast<std::size_t>(r)] *
              static_cast<float>(std::cos(angles[static_cast<std::size_t>(ai)]));
    float y = radii[static_cast<std::size_t>(r)] *
              static_cast<float>(std::sin(angles[static_cast<std::size_t>(ai)]));
    int k = add_node(x, y);
    nodes[key] = k;
    return k;
  };
  // A superelement over the angular interval a and the radial intervals r0 .. r1 - 1.
  auto region = [&](int a, int r0, int r1, float reluc) {
    int se = add_se(7);
    for (int r = r0; r < r1; ++r) {
      add_element(2, se, {node(a, r), node(a, r + 1), node(a + 1, r + 1), node(a + 1, r)}, reluc);
    }
    std::vector<int> corners;
    for (int r = r0; r <= r1; ++r) corners.push_back(node(a, r));
    for (int r = r1; r >= r0; --r) corners.push_back(node(a + 1, r));
    std::vector<std::int32_t> chains;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      chains.push_back(add_chain(corners[i], corners[(i + 1) % corners.size()]));
    }
    writ_se_ndchn(se, chains);
    return se;
  };

  Ring ring;
  const int intervals =
      full ? static_cast<int>(angles.size()) : static_cast<int>(angles.size()) - 1;
  for (int a = 0; a < intervals; ++a) {
    int part = a % 3;  // 0: tooth after s tau, 1: slot, 2: tooth before (s + 1) tau
    if (part != 1) {
      ring.tooth_se.push_back(region(a, 0, top, 0.001f));
      continue;
    }
    std::vector<int> layers;
    if (spec.layers == 2) {
      layers.push_back(region(a, 0, 1, 1.0f));
      layers.push_back(region(a, 1, 2, 1.0f));
    } else {
      layers.push_back(region(a, 0, 1, 1.0f));
    }
    std::vector<std::pair<float, float>> labels;
    for (int se : layers) {
      float x = 0.0f, y = 0.0f;
      get_se_center(se, x, y);
      labels.emplace_back(x, y);
    }
    ring.slot_se.push_back(layers);
    ring.slot_label.push_back(labels);
  }
  return ring;
}

// Winding and stored direction of the coil side in a slot superelement (0, 0 when free).
struct SlotOwner {
  int wb = 0, dir = 0;
  bool operator==(const SlotOwner&) const = default;
};
// The owner of every slot superelement of the ring, slot by slot, inner layer first.
inline std::vector<SlotOwner> slot_owners(const Ring& r) {
  std::vector<SlotOwner> out;
  for (const auto& slot : r.slot_se) {
    for (int se : slot) {
      int key = se, sr = 0, wb = 0;
      get_upkeys_se(kByKey, key, sr, wb);
      SlotOwner o;
      if (sr != 0) o = {wb, read_sr_fields(sr).curdir};
      out.push_back(o);
    }
  }
  return out;
}

// A 12-slot, 2-pole ring turned by `offset` (radians) with a three-phase single-layer winding:
// the slots carry A+ A+ C- C- B+ B+ A- A- C+ C+ B- B-, the windings 1, 2, 3 (colours 2, 3, 4)
// 10 turns and 5 A each.
inline Ring three_phase_ring(double offset = 0.0) {
  RingSpec spec;
  spec.angle_offset = offset;
  Ring ring = build_ring(spec);
  const int keys[12] = {1, 1, -3, -3, 2, 2, -1, -1, 3, 3, -2, -2};
  int wb[4] = {0, 0, 0, 0};
  for (int phase = 1; phase <= 3; ++phase) {
    for (int s = 0; s < 12; ++s) {
      if (std::abs(keys[s]) != phase) continue;
      int status = 0;
      std::string text;
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)][0];
      def_wdg_se_xy(label.first, label.second, wb[phase], phase + 1, "P", 10, 5, 0,
                    keys[s] > 0 ? 1 : -1, status, text);
    }
  }
  return ring;
}

// The ring of q pitches on the full circle, qm of them in the model, its slots of one or two
// layers.
inline Ring ring_of(int q, int qm, int layers) {
  RingSpec spec;
  spec.slots_full = q;
  spec.slots_model = qm;
  spec.layers = layers;
  return build_ring(spec);
}

// Adds the region at the point to winding `wb` (0: a new one) with the direction: a wire
// winding of 3 A with the turns given.
inline void add_coil_side(float x, float y, int& wb, int dir, float turns = 4.0f) {
  int status = 0;
  std::string text;
  def_wdg_se_xy(x, y, wb, 2, "W", turns, 3.0f, 0.5f, dir, status, text);
  ASSERT_EQ(status, 0) << text;
}

// Three phases around a free winding key in the ring: the phases A, B, C (colour 2, 10 turns,
// 5 A), each + in one of the slots 1 to 3 and - in the slot three further on, and a winding laid
// in slot 0 before phase `free_place` (0 .. 2; 3: after them all) and deleted again. Returns
// the phases' keys: 2, 3, 4 when the free key is 1 (the phase preparation re-creates them at
// the lowest free keys 1, 2, 3), 1, 3, 4 for `free_place` 1, and so on.
inline std::array<int, 3> phases_behind_a_free_key(const Ring& ring, int free_place = 0) {
  std::array<int, 3> wb{};
  auto side = [&ring](int slot, int& key, int dir) {
    int status = 0;
    std::string text;
    const auto& label = ring.slot_label[static_cast<std::size_t>(slot)].front();
    def_wdg_se_xy(label.first, label.second, key, 2, "W", 10.0f, 5.0f, 0.0f, dir, status, text);
    EXPECT_EQ(status, 0) << text;
  };
  int gone = 0;
  for (int p = 0; p <= 3; ++p) {
    if (p == free_place) side(0, gone, 1);
    if (p == 3) break;
    side(1 + p, wb[static_cast<std::size_t>(p)], 1);
    side(4 + p, wb[static_cast<std::size_t>(p)], -1);
  }
  del_coil_sides(gone);
  return wb;
}

// A rectangular superelement of one quadrilateral element from (x0, y0) to (x1, y1).
inline int add_rect_se(float x0, float y0, float x1, float y1, float reluc = 1.0f) {
  int a = add_node(x0, y0), b = add_node(x1, y0), c = add_node(x1, y1), d = add_node(x0, y1);
  int se = add_se(7);
  add_element(2, se, {a, b, c, d}, reluc);
  std::vector<std::int32_t> chains{add_chain(a, b), add_chain(b, c), add_chain(c, d),
                                   add_chain(d, a)};
  writ_se_ndchn(se, chains);
  return se;
}

}  // namespace quelm::model::test
