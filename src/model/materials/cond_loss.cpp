/*
 * Sums conductor loss, area, current, mass and radial moment over the elements that pass one
 * filter, using the values of one conductor set, and separately computes free thermal
 * displacements of points. cond_loss_temp also changes shared state: it stores the loss density in
 * the element table and has the counted elements filled in the drawing.
 */
#include "model/materials/cond_loss.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "model/db/db_elements.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"

namespace quelm::model {

namespace {
constexpr int kLossColour = 6;
}  // namespace

void cond_loss_temp(std::span<const std::int32_t> elements, float& loss, float& area, float& mass,
                    float& moment, int set, float& current) {
  loss = area = mass = moment = current = 0.0f;
  if (elements.size() < 2) return;
  const model::CuLossParams& cu = *state().model.cu_loss;
  const int a = std::clamp(set, 1, 2);
  // At 120 degrees the factor is 100 * 3.87 / 1000 + 1 = 1.387, and the conductivity is divided by
  // it. A factor of 0 or less sets sigma_t to 0, which the test of den below turns into a zero
  // loss density.
  const float warming = (cu.contemp[a] - 20.0f) * 3.87f / 1000.0f + 1.0f;
  const float sigma_t = warming > 0.0f ? cu.cuconduct[a] / warming : 0.0f;
  const float lrel = cu.culength[a];
  const float ff = cu.cufilfact[a];
  const float kr = cu.culength[2 + a];  // the skin-effect factor of the set
  const float rho = cu.conductor_value;
  const int coord = control().coord_system;
  ModelDb& d = db();
  auto& density = d.ele_table.loss_density;
  float mass_sum = 0.0f;
  for (std::int32_t e : elements) {
    if (!d.ele_table.in_use(e)) continue;
    const auto k = static_cast<std::size_t>(e);
    const int se = std::abs(d.ele_table.sekey[k]);
    if (!d.se_table.in_use(se)) continue;
    const auto s = static_cast<std::size_t>(se);
    const float j = std::sqrt(d.se_table.curd_re[s] * d.se_table.curd_re[s] +
                              d.se_table.curd_im[s] * d.se_table.curd_im[s]);
    // The negated form also skips an element when one of these values is not a number.
    if (!(std::fabs(d.ele_table.reluc_1[k]) > 0.85f && std::fabs(d.se_table.conduc[s]) < 1e-6f &&
          j > 1e-10f))
      continue;
    const int type = d.ele_table.type[k];
    const float ea = std::fabs(calc_ele_area(type, e));
    current += ea * j;
    int key = e;
    EleCoords c1{}, c2{};
    const int n = read_ele_nd_xy(kByKey, key, c1, c2);
    if (n <= 0) return;
    // Becomes the mean radius of the nodes: their distance from the origin in Cartesian
    // coordinates, otherwise their first coordinate.
    float r = 0.0f;
    for (int i = 0; i < n; ++i) {
      const auto p = static_cast<std::size_t>(i);
      r += (coord == kCoordCartesian) ? std::sqrt(c1[p] * c1[p] + c2[p] * c2[p]) : c1[p];
    }
    r /= static_cast<float>(n);
    const float den = 100.0f * ff * sigma_t;
    const float q = den > 0.0f ? kr * j * j * lrel / den : 0.0f;
    density[k] = q;
    loss += ea * q * 0.001f;
    model::draw_ele_fill(model::kByKey, e, kLossColour, 0);
    area += ea;
    mass_sum += ea;
    moment += ea * 0.01f * lrel * r * r;
  }
  mass = mass_sum * lrel * ff * rho / 100.0f;
  if (coord == kCoordRz) {
    mass *= 1000.0f;
    moment = rho * moment * 1000.0f;
  }
}

void thermal_expansion_disp(std::span<const float> x, std::span<const float> y, float alpha,
                            float temperature, std::span<float> dx, std::span<float> dy) {
  // The shortest span sets the count, and the centroid is taken over just those points.
  const std::size_t n = std::min({x.size(), y.size(), dx.size(), dy.size()});
  if (n == 0) return;
  float mx = 0.0f, my = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<float>(n);
  my /= static_cast<float>(n);
  // Zero at 20 degrees. With alpha 1e-5 and 120 degrees g is 0.001, so a point 50 from the mean
  // moves 0.05 away from it.
  const float g = (temperature - 20.0f) * alpha;
  for (std::size_t i = 0; i < n; ++i) {
    dx[i] = (x[i] - mx) * g;
    dy[i] = (y[i] - my) * g;
  }
}

}  // namespace quelm::model
