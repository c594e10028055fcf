#include "calc/losses/conductor_losses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

constexpr int kWireColour = 8;
constexpr int kCuLossColour = 6;
constexpr int kListedLossCode = 7;
constexpr float kCuDefaultFill = 0.45f;

// phi and psi of the reduced conductor height xi.
void cu_skin_terms(double xi, double& phi, double& psi) {
  if (xi > 1e-6) {
    phi = xi * (std::sinh(2.0 * xi) + std::sin(2.0 * xi)) /
          (std::cosh(2.0 * xi) - std::cos(2.0 * xi));
    psi = 2.0 * xi * (std::sinh(xi) - std::sin(xi)) / (std::cosh(xi) + std::cos(xi));
  } else {
    phi = 1.0;
    psi = xi * xi * xi * xi * 0.33333;
  }
}

float cu_curd_abs(const model::ModelDb& d, int se) {
  const auto s = static_cast<std::size_t>(se);
  return std::hypot(d.se_table.curd_re[s], d.se_table.curd_im[s]);
}

float cu_element_area(int e) {
  const model::ModelDb& d = model::db();
  return std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
}

// The elements of all superelements of subregion `sr`, and their area.
std::vector<std::int32_t> cu_subregion_elements(int sr, float& area) {
  std::vector<std::int32_t> elements;
  int key = sr;
  model::get_sr_ele(model::kByKey, key, elements);
  area = 0.0f;
  for (std::int32_t e : elements) area += cu_element_area(e);
  return elements;
}

}  // namespace

float cu_conductivity_at_temp(int set) {
  const model::CuLossParams& cu = *state().model.cu_loss;
  const int s = std::clamp(set, 1, 2);
  return cu.cuconduct[s] / (1.0f + 3.87e-3f * (cu.contemp[s] - 20.0f));
}

double cu_layer_factor(double xi, double layers) {
  double phi = 1.0, psi = 0.0;
  cu_skin_terms(xi, phi, psi);
  return phi + (layers * layers - 1.0) / 3.0 * psi;
}

void calc_cu_skin_factor() {
  model::CuLossParams& cu = *state().model.cu_loss;
  const double f = state().model.fe_loss->loss_frequency;
  for (int s = 1; s <= 2; ++s) {
    cu.culength[2 + s] = 1.0f;
    cu.opt_conheight[s] = 0.0f;
    const double sigma = cu_conductivity_at_temp(s);
    const double h = cu.conheight[s];
    if (f * sigma <= 0.0 || h <= 0.0) continue;
    const double delta = std::sqrt(1e7 / (0.8 * sigma * f)) / (2.0 * std::numbers::pi);
    const double m = cu.numlayers[s];
    cu.culength[2 + s] = static_cast<float>(cu_layer_factor(0.001 * h / delta, m));
    // The height of the smallest resistance per height: walk up in steps of h / 200 until the
    // resistance per height stops falling.
    double best_h = 0.0, best = 0.0, last = 0.0;
    bool first = true;
    for (int k = 1; k <= 1000; ++k) {
      const double hk = h / 100.0 + k * h / 200.0;
      const double xi = 0.001 * hk / delta;
      if (std::cosh(2.0 * xi) >= 1000.0) continue;
      const double a = cu_layer_factor(xi, m) / hk;
      if (!first && a >= last) break;
      if (first || a < best) {
        best = a;
        best_h = hk;
      }
      last = a;
      first = false;
    }
    cu.opt_conheight[s] = static_cast<float>(best_h);
  }
}

CuLossResult calc_cu_losses_wdg(std::span<const std::int32_t> windings, float scale,
                                const ListedWindings& listed, int set) {
  CuLossResult out;
  if (windings.empty() || set < 1 || set > 2) return out;
  // The skin effect of the conductors at the loss frequency as it is now: a multi-position run
  // sets its frequency and computes its losses before any report brings the factor up to date.
  calc_cu_skin_factor();
  model::CuLossParams& cu = *state().model.cu_loss;
  model::ModelDb& d = model::db();
  const int coord = control().coord_system;
  const bool rz = coord == kCoordRz;
  const float sigma = cu_conductivity_at_temp(set);
  const float res_factor = cu.culength[2 + set];
  const float l_plane = cu.culength[set] * 0.01f;

  // The fill factor from the wire data: the wires of the winding's last coil side over the area
  // of that coil side, with the turns it carries (the winding's, or its own in a winding of
  // individual turns). Turns and area are both one coil side's, so the number of coil sides
  // does not enter: N turns of n_w wires of diameter d in a coil side of area A fill
  // N n_w pi d^2 / (4 A) of it.
  const float wire = cu.dia_wire[set];
  const auto num_wire = static_cast<float>(cu.conductor_words[static_cast<std::size_t>(set - 1)]);
  for (std::int32_t wb : windings) {
    if (wb < 1 || !d.wb_table.in_use(wb) || wire <= 0.0f) continue;
    std::vector<std::int32_t> subs;
    if (model::get_wb_sr_list(wb, subs) < 1) continue;
    const auto last = static_cast<std::size_t>(subs.back());
    const float n = model::coil_side_turns(d.wb_table.nturns[static_cast<std::size_t>(wb)],
                                           d.sr_table.nturns[last]);
    if (n == 0.0f) continue;
    float a_sr = 0.0f;
    cu_subregion_elements(subs.back(), a_sr);
    if (a_sr <= 0.0f) continue;
    const float fill = n * 3.1415927f * num_wire * wire * wire * 1e-6f / (4.0f * a_sr);
    std::vector<std::int32_t> ses;
    int key = wb;
    model::get_wb_se(model::kByKey, key, ses);
    for (std::int32_t se : ses) model::draw_se_fill(model::kByKey, se, kWireColour, 0);
    if (fill > 0.2f && fill < 0.9f && cu.cufilfact[set] == kCuDefaultFill) cu.cufilfact[set] = fill;
  }
  const float fill = cu.cufilfact[set];

  for (std::int32_t wb : windings) {
    if (wb < 1 || !d.wb_table.in_use(wb)) continue;
    const auto w = static_cast<std::size_t>(wb);
    float current = d.wb_table.cur_re[w] * scale;
    float* listed_current = nullptr;
    bool counts = true;
    for (std::size_t k = 0; k < listed.keys.size() && k < listed.currents.size(); ++k) {
      if (listed.keys[k] <= 0 || listed.keys[k] != wb) continue;
      const float factor = k < listed.factors.size() ? listed.factors[k] : 1.0f;
      current = listed.currents[k] * scale * factor;
      listed_current = &listed.currents[k];
      counts = k < listed.codes.size() && listed.codes[k] == kListedLossCode;
      break;
    }
    if (!counts) continue;
    std::vector<std::int32_t> subs;
    model::get_wb_sr_list(wb, subs);
    if (subs.empty()) continue;
    if (model::winding_turns_per_side(wb) == 0.0f) continue;
    for (std::int32_t sr : subs) {
      float a_sub = 0.0f;
      const std::vector<std::int32_t> elements = cu_subregion_elements(sr, a_sub);
      const float n = model::coil_side_turns(d.wb_table.nturns[w],
                                             d.sr_table.nturns[static_cast<std::size_t>(sr)]);
      if (a_sub > 0.0f && n != 0.0f && std::fabs(n * current / a_sub) < 1e-10f) {
        float derived = 0.0f;
        for (std::int32_t e : elements) {
          const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(e)]);
          derived += cu_curd_abs(d, se) * cu_element_area(e);
        }
        if (listed_current != nullptr) *listed_current = derived / n;
      }
      float visited = 0.0f;
      for (std::int32_t e : elements) {
        int key = e;
        model::EleCoords c1{}, c2{};
        const int nn = model::read_ele_nd_xy(model::kByKey, key, c1, c2);
        if (nn <= 0) continue;
        // The mean radius of the nodes: their distance from the origin in a plane model, the
        // first co-ordinate (the radius; in r-z the distance from the axis) otherwise.
        float r = 0.0f;
        for (int i = 0; i < nn; ++i) {
          const auto p = static_cast<std::size_t>(i);
          r += coord == kCoordCartesian ? std::hypot(c1[p], c2[p]) : c1[p];
        }
        r /= static_cast<float>(nn);
        const float a = cu_element_area(e);
        const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(e)]);
        const float j = cu_curd_abs(d, se);
        const float f = rz ? kTwoPi * r : 0.001f;
        const float l = rz ? 1.0f : l_plane;
        out.current_sum += a * j;
        out.area += a;
        visited += a;
        out.mass += a * f;
        out.inertia += r * r * a * l;
        if (j > 0.0f && fill > 0.0f && sigma > 0.0f) {
          const float p = j * j * res_factor * l / (fill * sigma);
          d.ele_table.loss_density[static_cast<std::size_t>(e)] = p;
          out.losses += f * p * a;
          model::draw_ele_fill(model::kByKey, e, kCuLossColour, 0);
        }
      }
      out.subregion_areas.push_back(visited);
    }
  }
  const float weight = cu.conductor_value;  // specific weight of the conductors, g/cm^3
  const float l = rz ? 1.0f : l_plane;
  out.mass = l * out.mass * fill * weight * 1000.0f;
  out.inertia = weight * 1000.0f * out.inertia / 1000.0f;
  return out;
}

void zero_loss_results(float& p, float& q, float& r) { p = q = r = 0.0f; }

}  // namespace quelm::calc
