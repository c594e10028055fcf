/*
 * Measures how much of the mesh outside iron has usable element shapes and leaves that share in
 * the control word `kWordMeshFactor`. `test_mesh_con` walks the superelements in use, adds up
 * element areas and passes each element above the reluctivity limit to `slim`. That picks the
 * corner nodes by element type and hands them to the triangle or the quadrilateral test. Slim
 * elements are filled on the drawing as they are found, so the picture changes even when the final
 * verdict is good. The verdict rests first on the count of slim elements and then on their area.
 */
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
constexpr double kSlimTri3 = 0.1;
constexpr double kSlimTri6 = 0.12;
// The mesh is good enough when at least this share of the tested elements is sound; no
// remark is made when the sound share of the area exceeds kQuietArea.
constexpr double kSoundShare = 0.999;
constexpr double kQuietArea = 0.9999;
constexpr int kSlimColour = 2;

// The shapes, the areas and the shares are computed in double precision; only the stored
// quality is a 4-byte real.
struct QualityPt {
  double x, y;
};

double quality_dist(QualityPt a, QualityPt b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Ratio of inradius to circumradius of the triangle; false when it is degenerate.
bool radius_ratio(QualityPt p1, QualityPt p2, QualityPt p3, double& q) {
  const double a = quality_dist(p1, p2), b = quality_dist(p2, p3), c = quality_dist(p3, p1);
  const double s = (a + b + c) / 2.0;
  // Guards the divisions below by s * (s - a) and by a / 2; the negated form also turns away NaN
  // lengths.
  if (!(s - a > 0.0 && s > 0.0) || !(a / 2.0 > 0.0)) return false;
  // Half-angle formula for the corner at p3, opposite side a. The circumradius is (a / 2) /
  // sin(alpha), so the next line is inradius over circumradius. An equilateral triangle of side 1
  // has s = 1.5, inradius 0.2887 and sin(alpha) 0.866, giving q = 0.5, the largest value possible.
  const double alpha = 2.0 * std::atan(std::sqrt((s - b) * (s - c) / (s * (s - a))));
  q = std::sqrt((s - a) * (s - b) * (s - c) / s) * std::sin(alpha) / (a / 2.0);
  return true;
}

bool slim_quad(QualityPt p1, QualityPt p2, QualityPt p3, QualityPt p4, double limit) {
  const double a = quality_dist(p1, p2), b = quality_dist(p2, p3);
  const double s1 = (a + b + quality_dist(p3, p1)) / 2.0;
  const double s2 = (quality_dist(p3, p4) + quality_dist(p4, p1) + quality_dist(p3, p1)) / 2.0;
  // The diagonal p3-p1 splits the quadrilateral into two triangles; one that has collapsed onto a
  // line makes the element count as not slim.
  if (s1 == a || s1 <= 0.0 || s2 == quality_dist(p3, p1) || s2 <= 0.0) return false;
  if (a <= 0.0 || b <= 0.0) return false;
  return b / a < limit;
}

bool slim(int type, const EleNodes& nodes) {
  auto p = [&](int pos) {
    float x = 0.0f, y = 0.0f;
    node_xy(nodes[static_cast<std::size_t>(pos - 1)], x, y);
    return QualityPt{x, y};
  };
  double q = 0.0;
  switch (type) {
    case 1:
      return radius_ratio(p(1), p(2), p(3), q) && q < kSlimTri3;
    case 3:
      // In second-order elements the corners sit at the odd positions, with the mid-side nodes
      // between them.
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
  double total_area = 0.0, slim_area = 0.0;
  int tested = 0, slim_count = 0;
  std::vector<std::int32_t> elements;
  bool complete = true;
  for (std::size_t i = 0; i < superelements.size() && complete; ++i) {
    int se = superelements[i];
    get_se_ele(kByKey, se, elements);
    for (std::int32_t ele : elements) {
      // A key below 1 ends the whole scan; the status found so far is returned and the mesh factor
      // keeps its old value.
      if (ele < 1) {
        complete = false;
        break;
      }
      const auto u = static_cast<std::size_t>(ele);
      const int type = d.ele_table.type[u];
      const double area = calc_ele_area(type, ele);
      // Added before the reluctivity filter, so the area share below refers to the whole mesh,
      // iron included, while the count share refers to tested elements.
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
  // Also keeps the division below from running with no tested element.
  if (tested < 2) return status;
  CtrlWordBlock& w = control().ctrl_word_block;
  const double sound = static_cast<double>(tested - slim_count) / tested;
  // With 10 slim elements among 20000 tested the share is 0.9995: the factor becomes 1.0 and the
  // status 0, although those 10 were filled.
  if (sound >= kSoundShare) {
    w.set_real(kWordMeshFactor, 1.0f);
    return 0;
  }
  const double m = (total_area - slim_area) / total_area;
  if (status == kMeshSlim && m < kQuietArea) {
    write_mess_at(22, 1, 5,
                  io::fmt_string("(A,A,F7.3)", " GREEN elements are too slim, Mesh quality [%]:",
                                 "   ", 100.0 * m));
  }
  // A slim area of 1 in a total of 50 stores 0.98; a slim area of 0.001 in 50 gives 0.99998, which
  // is stored as 1.0 without a remark, while the status stays 2.
  w.set_real(kWordMeshFactor, m > kQuietArea ? 1.0f : static_cast<float>(m));
  return status;
}

}  // namespace quelm::model
