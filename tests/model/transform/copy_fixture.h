// Meshed pieces for the copy tests: a ring sector laid with the chain primitives and meshed
// at a point, a snapshot of the model tables for "nothing changed" checks, and the undo copy
// that the callers of a copy take before it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_relations.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "store/buffers/work_buffer_tmp.h"
#include "support/test_support.h"

namespace quelm::model::copy_test {

inline constexpr float kQuarterPi = static_cast<float>(std::numbers::pi / 4.0);

// Every record in use of the tables a copy writes, for before/after comparisons.
struct ModelSnapshot {
  std::vector<NodFields> nodes;
  std::vector<std::vector<std::int32_t>> chains, elements, se_lists, sr_lists;
  std::vector<EleFields> ele_fields;
  std::vector<SeFields> se_fields;
  std::vector<SrFields> sr_fields;
  bool operator==(const ModelSnapshot&) const = default;
};

inline ModelSnapshot snapshot() {
  ModelSnapshot s;
  const ModelDb& d = db();
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    NodFields f;
    int key = k;
    if (d.nod_table.in_use(k) && read_nod_raw(2, key, f)) s.nodes.push_back(f);
  }
  for (int k = 1; k <= d.ndchn_table.hwm; ++k) {
    if (!d.ndchn_table.in_use(k)) continue;
    const auto i = static_cast<std::size_t>(k);
    s.chains.push_back(
        {k, d.ndchn_table.ncnod1[i], d.ndchn_table.ncnod2[i], d.ndchn_table.ncnodmid[i]});
  }
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k)) continue;
    int key = k;
    EleFields f;
    read_ele_sign(2, key, f);
    s.ele_fields.push_back(f);
    EleNodes n{};
    const int count = read_ele_nd(2, key, n);
    s.elements.emplace_back(n.begin(), n.begin() + count);
  }
  for (int k = 1; k <= d.se_table.hwm; ++k) {
    if (!d.se_table.in_use(k)) continue;
    int key = k;
    SeFields f;
    read_se(2, key, f);
    s.se_fields.push_back(f);
    std::vector<std::int32_t> list;
    const int n = read_se_ndchn(2, key, list);
    list.resize(static_cast<std::size_t>(n));
    s.se_lists.push_back(list);
    s.se_lists.push_back(se_element_keys(k));
  }
  for (int k = 1; k <= d.sr_table.hwm; ++k) {
    if (!d.sr_table.in_use(k)) continue;
    int key = k;
    SrFields f;
    read_sr(2, key, f);
    s.sr_fields.push_back(f);
    std::vector<std::int32_t> list;
    get_sr_se(2, key, list);
    s.sr_lists.push_back(list);
  }
  return s;
}

// A ring sector (a circle sector for r0 = 0) between the radii r0 and r1 and the angles 0 and
// `angle`, its straight sides
// of `side_nodes` nodes, its arcs of `arc_nodes` nodes, meshed first order.
inline void ring_sector(float r0, float r1, float angle, int side_nodes, int arc_nodes) {
  float sx = r1, sy = 0.0f;
  ndchn_line(r0, 0.0f, sx, sy, side_nodes, 0.0f);
  float a = r1, pa = 0.0f, b = r1, pb = angle;
  ndchn_arc_center(a, pa, b, pb, arc_nodes, 0.0f);
  float ex = r1, ey = 0.0f;
  ndchn_line(r0, 0.0f, ex, ey, side_nodes, angle);
  if (r0 > 0.0f) {
    a = r0, pa = 0.0f, b = r0, pb = angle;
    ndchn_arc_center(a, pa, b, pb, arc_nodes, 0.0f);
  }
  const float rm = 0.5f * (r0 + r1), pm = 0.5f * angle;
  int status = 0;
  status = mesh_se_at_point(rm * std::cos(pm), rm * std::sin(pm)).code;
  ASSERT_EQ(status, 0);
}

// The fields of every element in use, ascending key.
inline std::vector<EleFields> element_fields() {
  std::vector<EleFields> out;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    read_ele_sign(2, key, out.emplace_back());
  }
  return out;
}

// Gives every element the magnetisation (mx, my).
inline void magnetise_all(float mx, float my) {
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    EleFields f;
    read_ele_sign(2, key, f);
    f.mag_1 = mx;
    f.mag_2 = my;
    rewr_ele(k, f);
  }
}

// A polar point as cartesian coordinates.
struct Point {
  float x, y;
};
inline Point polar(float r, float phi) { return {r * std::cos(phi), r * std::sin(phi)}; }

// The model starts empty, cartesian, with chains stored as nodes; the undo copy goes into a
// scratch folder.
class CopyFixture : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
    int unit = 0;
    io::file_open(dir_.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
    state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
  }
  // What a caller does before a copy: the window on the model, the undo copy taken.
  void prepare() {
    set_window_ndchn(1);
    ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  }
  quelm::test::ScratchDir dir_;
};

// The node lists of the elements in use, ascending key.
inline std::vector<std::vector<std::int32_t>> element_node_lists() {
  std::vector<std::vector<std::int32_t>> out;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    EleNodes n{};
    const int count = read_ele_nd(2, key, n);
    out.emplace_back(n.begin(), n.begin() + count);
  }
  return out;
}

// Sum of the element areas (positive for counter-clockwise elements).
inline double element_area_sum(double& smallest) {
  double sum = 0.0;
  smallest = 1e30;
  for (const auto& n : element_node_lists()) {
    const double a = test::element_area(n);
    sum += a;
    smallest = std::min(smallest, a);
  }
  return sum;
}

}  // namespace quelm::model::copy_test
