#include "calc/eval/path_values.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/field_constants.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace path_values {

constexpr float kInvMu0 = 795774.7f;

struct Material {
  float nu = 1.0f, br1 = 0.0f, br2 = 0.0f;
};

Material material_of(int key) {
  Material m;
  const model::ModelDb& d = model::db();
  if (key < 1 || key > d.ele_table.hwm || !d.ele_table.in_use(key)) return m;
  const auto e = static_cast<std::size_t>(key);
  m.nu = std::fabs(d.ele_table.reluc_1[e]);
  m.br1 = d.ele_table.mag_1[e];
  m.br2 = d.ele_table.mag_2[e];
  return m;
}

// A component below 5e-6 of the other in magnitude is a rounding residue: 0.
void drop_residue(float& b1, float& b2) {
  const float a1 = std::fabs(b1), a2 = std::fabs(b2);
  if (a1 < 5e-6f * a2) b1 = 0.0f;
  else if (a2 < 5e-6f * a1) b2 = 0.0f;
}

}  // namespace path_values

void calc_path_values(int npts, int start, int slot, int radial) {
  using namespace path_values;
  EvalPlotStore& s = eval_plots().store;
  const EvalPath& path = s.eval_path;
  start = std::max(start, 0);
  const int n = std::min({npts, kPlotPoints - start, static_cast<int>(path.keys.size())});
  if (n < 3 || slot < 1 || slot > kPlotSlots) return;
  const bool polar = control().coord_system == kCoordPolar;
  auto key = [&](int i) { return path.keys[static_cast<std::size_t>(i - 1)]; };
  auto xi = [&](int i) { return path.local[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](int i) { return path.points[static_cast<std::size_t>(i - 1)]; };
  for (std::size_t c = 0; c < 2; ++c) {
    const int q = s.code[static_cast<std::size_t>(slot)][c];
    auto V = [&](int i) -> float& { return s.y[static_cast<std::size_t>(start + i)][c]; };
    switch (q) {
      case kQtyAbsB:
      case kQtyB1:
      case kQtyB2:
      case kQtyAbsH:
      case kQtyH1:
      case kQtyH2:
        for (int i = 1; i <= n; ++i) {
          float b1 = 0.0f, b2 = 0.0f;
          ele_bxy_at(key(i), xi(i)[0], xi(i)[1], b1, b2);
          drop_residue(b1, b2);
          if (q == kQtyAbsB) V(i) = std::hypot(b1, b2);
          if (q == kQtyB1) V(i) = b1;
          if (q == kQtyB2) V(i) = b2;
          if (q < kQtyAbsH) continue;
          Material m = material_of(key(i));
          if (polar && (m.br1 != 0.0f || m.br2 != 0.0f)) {
            // The remanence (x, y) as radial and tangential components at the element.
            float cx = 0.0f, cy = 0.0f;
            ele_center(key(i), cx, cy);
            const float phi = std::atan2(cy, cx), co = std::cos(phi), si = std::sin(phi);
            const float r = m.br1 * co + m.br2 * si, t = -m.br1 * si + m.br2 * co;
            m.br1 = r;
            m.br2 = t;
          }
          const float f = m.nu * kInvMu0 * 0.001f;
          const float h1 = b1 - m.br1, h2 = b2 - m.br2, h = std::hypot(h1, h2);
          if (q == kQtyAbsH) V(i) = f * h;
          if (q == kQtyH1) V(i) = std::fabs(h1) < 1e-4f * h ? 0.0f : f * h1;
          if (q == kQtyH2) V(i) = std::fabs(h2) < 1e-4f * h ? 0.0f : f * h2;
        }
        break;
      case kQtyBnOrEc:
      case kQtyPotential:
        for (int i = 1; i <= n; ++i) {
          float a = 0.0f;
          field_at_point(key(i), xi(i)[0], xi(i)[1], a);
          V(i) = q == kQtyPotential ? a / 1000.0f : a;
        }
        break;
      case kQtyHdl:
      case kQtyHdlIntegral: {
        const CoordSystemScope cartesian(kCoordCartesian);
        float w = 0.0f, sum = 0.0f;
        for (int i = 1; i < n; ++i) {
          const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
          if (std::hypot(dx, dy) > 0.0f) {
            float b1 = 0.0f, b2 = 0.0f;
            if (q == kQtyHdl) {
              ele_induc(key(i), b1, b2);
            } else {
              ele_bxy_at(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f,
                         (xi(i)[1] + xi(i + 1)[1]) / 2.0f, b1, b2);
            }
            const Material m = material_of(key(i));
            w = m.nu * kInvMu0 * ((b1 - m.br1) * dx + (b2 - m.br2) * dy);
            sum += w;
          }
          V(i) = V(i + 1) = q == kQtyHdl ? w : sum;
        }
        break;
      }
      case kQtyForceAbs:
      case kQtyForceN:
      case kQtyForceT: {
        const CoordSystemScope cartesian(kCoordCartesian);
        for (int i = 1; i < n; ++i) {
          const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
          if (dx * dx + dy * dy > 1e-20f) {
            float b[2] = {0.0f, 0.0f};
            ele_bxy_at(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f,
                       (xi(i)[1] + xi(i + 1)[1]) / 2.0f, b[0], b[1]);
            drop_residue(b[0], b[1]);
            const std::array<float, 2> p1 = P(i), p2 = P(i + 1);
            float f[2] = {0.0f, 0.0f};
            maxwell_stress_seg(b, p1.data(), p2.data(), f, radial, kCoordCartesian);
            V(i) = q == kQtyForceAbs ? std::hypot(f[0], f[1]) : (q == kQtyForceN ? f[0] : f[1]);
          } else {
            V(i) = i > 1 ? V(i - 1) : 0.0f;
          }
        }
        V(n) = V(n - 1);
        break;
      }
      default:
        for (int i = 1; i <= n; ++i) V(i) = 0.0f;
        break;
    }
  }
}

}  // namespace quelm::calc
