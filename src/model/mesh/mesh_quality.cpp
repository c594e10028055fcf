#include "model/mesh/mesh_quality.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/messages.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"
#include "model/regions/superel_state.h"
#include "model/draw/model_drawing.h"

namespace quelm::model {

namespace {
constexpr float kQualityIronReluctivity = 0.8f;  // at or below: ferromagnetic, not tested
constexpr float kSlimTri3 = 0.1f;
constexpr float kSlimTri6 = 0.12f;
constexpr int kSlimColour = 2;

struct QualityPt {
  float x, y;
};

float quality_dist(QualityPt a, QualityPt b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Ratio of inradius to circumradius of the triangle; false when it is degenerate.
bool radius_ratio(QualityPt p1, QualityPt p2, QualityPt p3, float& q) {
  const float a = quality_dist(p1, p2), b = quality_dist(p2, p3), c = quality_dist(p3, p1);
  const float s = (a + b + c) / 2.0f;
  if (!(s - a > 0.0f && s > 0.0f) || !(a / 2.0f > 0.0f)) return false;
  const float alpha = 2.0f * std::atan(std::sqrt((s - b) * (s - c) / (s * (s - a))));
  q = std::sqrt((s - a) * (s - b) * (s - c) / s) * std::sin(alpha) / (a / 2.0f);
  return true;
}

bool slim_quad(QualityPt p1, QualityPt p2, QualityPt p3, QualityPt p4, float limit) {
  const float a = quality_dist(p1, p2), b = quality_dist(p2, p3);
  const float s1 = (a + b + quality_dist(p3, p1)) / 2.0f;
  const float s2 = (quality_dist(p3, p4) + quality_dist(p4, p1) + quality_dist(p3, p1)) / 2.0f;
  if (s1 == a || s1 <= 0.0f || s2 == quality_dist(p3, p1) || s2 <= 0.0f) return false;
  if (a <= 0.0f || b <= 0.0f) return false;
  return b / a < limit;
}

bool slim(int type, const EleNodes& nodes) {
  auto p = [&](int pos) {
    QualityPt q{0.0f, 0.0f};
    node_xy(nodes[static_cast<std::size_t>(pos - 1)], q.x, q.y);
    return q;
  };
  float q = 0.0f;
  switch (type) {
    case 1:
      return radius_ratio(p(1), p(2), p(3), q) && q < kSlimTri3;
    case 3:
      return radius_ratio(p(1), p(3), p(5), q) && q < kSlimTri6;
    case 2:
      return slim_quad(p(1), p(2), p(3), p(4), superel_state().quad_slim_ratio);
    case 4:
      return slim_quad(p(1), p(3), p(5), p(7), superel_state().quad_slim_ratio);
    default:
      return false;
  }
}
}  // namespace

int test_mesh_con() {
  int status = 0;
  if (get_numse() < 3) return status;
  const ModelDb& d = db();
  std::vector<std::int32_t> superelements;
  for (int k = 1; k <= d.se_table.hwm; ++k) {
    if (d.se_table.in_use(k)) superelements.push_back(k);
  }
  float total_area = 0.0f, slim_area = 0.0f;
  int tested = 0, slim_count = 0;
  std::vector<std::int32_t> elements;
  bool complete = true;
  for (std::size_t i = 0; i < superelements.size() && complete; ++i) {
    int se = superelements[i];
    get_se_ele(kByKey, se, elements);
    for (std::int32_t ele : elements) {
      if (ele < 1) {
        complete = false;
        break;
      }
      const auto u = static_cast<std::size_t>(ele);
      const int type = d.ele_table.type[u];
      const float area = calc_ele_area(type, ele);
      total_area += area;
      if (!(d.ele_table.reluc_1[u] > kQualityIronReluctivity)) continue;
      ++tested;
      EleNodes nodes{};
      int key = ele;
      read_ele_nd(kByKey, key, nodes);
      if (!slim(type, nodes)) continue;
      model::draw_ele_fill(model::kByKey, ele, kSlimColour, 0);
      ++slim_count;
      slim_area += area;
      status = kMeshSlim;
    }
  }
  if (!complete) return status;
  grf::g_flush();
  if (tested < 2) return status;
  CtrlWordBlock& w = control().ctrl_word_block;
  const float sound = static_cast<float>(tested - slim_count) / static_cast<float>(tested);
  if (sound >= 0.999f) {
    w.set_real(kWordMeshFactor, 1.0f);
    return 0;
  }
  const float m = (total_area - slim_area) / total_area;
  if (status == kMeshSlim && m < 0.9999f) {
    write_mess_at(22, 1, 5,
                  io::fmt_string("(A,A,F7.3)", " GREEN elements are too slim, Mesh quality [%]:",
                                 "   ", 100.0f * m));
  }
  w.set_real(kWordMeshFactor, m > 0.9999f ? 1.0f : m);
  return status;
}

}  // namespace quelm::model
