/*
 * Lowers the remanence of overloaded magnets in the element table and reports the mean remanence
 * relative to the reference. A first pass sums area and remanence of the magnets that carry a
 * field, before anything is changed. A second pass, run only with `allow_demagn` above 0, applies
 * the chosen model to one element after the other and writes the result back. The field comes from
 * the present solution and is not solved anew here, while the remanence starts from what the table
 * holds, so repeated calls build on each other.
 */
#include "calc/losses/demag_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/draw/model_drawing.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc {

namespace demag_model {
namespace {

constexpr float kMagnetLimit = 1e-5f;  // a component above it makes a magnet element
constexpr float kNoField = 1e-6f;      // B^2 at or below it: no field
constexpr float kResidual = 1.1e-5f;   // remanence of a fully demagnetised element, T
constexpr float kInvMu0 = 795774.6875f;
constexpr float kNoneColour = 45.0f;   // no remanence
constexpr float kColourSpan = 23.0f;   // down to 22 at the reference remanence

float positive_angle(float y, float x) {
  float t = std::atan2(y, x);
  if (t < 0.0f) t += kTwoPi;
  return t;
}

bool is_magnet(const model::EleTable& et, std::size_t k) {
  return std::fabs(et.mag_1[k]) > kMagnetLimit || std::fabs(et.mag_2[k]) > kMagnetLimit;
}

struct Element {
  float area = 0.0f, bx = 0.0f, by = 0.0f;
  bool field() const { return bx * bx + by * by > kNoField; }
};

Element read_element(int e) {
  Element m;
  float int_re = 0.0f, int_im = 0.0f;
  calc_flux_ele(e, model::db().ele_table.type[static_cast<std::size_t>(e)], int_re, int_im,
                m.area);
  ele_induc(e, m.bx, m.by);
  return m;
}

}  // namespace
}  // namespace demag_model

void calc_demag_model(float hkrit, int model, float weight, float cone, float& value1,
                      float& value2, const DmgFunction& dmg) {
  using namespace demag_model;
  CoordSystemScope cartesian(kCoordCartesian);
  ProgramState& s = state();
  model::ModelDb& d = model::db();
  model::EleTable& et = d.ele_table;
  const float tf = s.model.magnet->temp_factor;
  const float mref = control().ctrl_word_block.real(model::kWordMaxMag) * tf;
  value2 = 0.0f;

  // The state before: area and remanence sums of the magnets with a field.
  double area = 0.0, sum_before = 0.0;
  for (int e = 1; e <= et.hwm; ++e) {
    const auto k = static_cast<std::size_t>(e);
    if (!et.in_use(e) || !is_magnet(et, k)) continue;
    const Element m = read_element(e);
    if (!m.field()) continue;
    area += m.area;
    sum_before += std::hypot(tf * et.mag_1[k], tf * et.mag_2[k]) * m.area;
  }
  // Relative to `mref`: a mean of 1.14 T against a reference of 1.2 T gives 0.95. The temperature
  // factor is in both and cancels.
  const double before = area > 0.0 ? sum_before / (mref * area) : 0.0;

  double sum_after = 0.0;
  if (s.calc.fe_contr->allow_demagn > 0.0f) {
    for (int e = 1; e <= et.hwm; ++e) {
      const auto k = static_cast<std::size_t>(e);
      if (!et.in_use(e)) continue;
      const int se = std::abs(static_cast<int>(et.sekey[k]));
      if (d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] < 0) continue;
      if (!is_magnet(et, k)) continue;
      float mx = tf * et.mag_1[k], my = tf * et.mag_2[k];
      const float u = std::hypot(mx, my);
      const Element m = read_element(e);
      if (m.field()) {
        const float phi = positive_angle(my, mx);
        const float c = std::cos(phi), sn = std::sin(phi);
        const float w = std::fabs(et.reluc_1[k]) * kInvMu0 / 1000.0f;
        // Turned into the magnet's own axes, d along the magnetisation. With a relative
        // reluctivity of 1, w is about 795.8, so bd = 0.2 T at u = 1.2 T gives hd of about -796
        // kA/m; negative means opposing.
        const float bd = c * m.bx + sn * m.by, bq = c * m.by - sn * m.bx;
        const float hd = (bd - u) * w, hq = bq * w;
        // In [0, 2 pi) a purely opposing field lies at pi, so the cone test below is one interval
        // without a wrap.
        const float alpha_h = positive_angle(hq, hd);
        float un = u;
        auto lowered = [&](float v) {
          un = v <= kResidual ? kResidual : v;
          mx = un * c;
          my = un * sn;
        };
        switch (model) {
          case kDemagKneeModel:
            if (hd < hkrit) {
              // The new remanence kv - hkrit / w comes to (1 - weight) u + weight (bd - hkrit /
              // w): weight 0 keeps u, weight 1 puts the element exactly on the critical field.
              // With u = 1.2, bd = 0.2, w = 795.8 and hkrit = -600, weight 1 gives 0.954 T and
              // weight 0.5 gives 1.077 T.
              const float kv = std::max(-mref, (1.0f - weight) * u + weight * bd +
                                                   (1.0f - weight) * hkrit / w);
              if (kv - hkrit / w < u) lowered(kv - hkrit / w);
            }
            break;
          case kDemagFullModel:
            if (hd < hkrit) {
              // The old direction is dropped. Both components stay above `kMagnetLimit` after the
              // division by a temperature factor below 1.1, so the element still counts as a
              // magnet.
              mx = my = kResidual;
              un = kResidual;
            }
            break;
          case kDemagConeModel: {
            const float a = cone * kPi / 180.0f;
            // Inside the cone the whole field strength counts as opposing: hd = -500 and hq = 200
            // lie 21.8 degrees off the axis, so a cone of 30 gives h = -538.5, which passes a
            // limit of -520 that hd alone would not.
            const float h = alpha_h > kPi - a && alpha_h < kPi + a ? -std::hypot(hd, hq) : hd;
            const float kv = std::max(-mref, weight * (u + h / w) + (1.0f - weight) * u +
                                                 (1.0f - weight) * hkrit / w);
            if (h < hkrit) lowered(kv - hkrit / w);
            break;
          }
          case kDemagUserModel: {
            DmgArgs args{static_cast<float>(e), u, phi, 1.0f / std::fabs(et.reluc_1[k]), bd, bq,
                         hd, hq, alpha_h, hkrit};
            // Without a function the element keeps its magnitude and angle.
            float magn = u, alpha = phi;
            if (dmg) dmg(args, magn, alpha);
            mx = magn * std::cos(alpha);
            my = magn * std::sin(alpha);
            un = magn;
            break;
          }
          default:
            break;
        }
        if (model != kDemagUserModel) {
          // Half the reference remanence gives 45 - 11.5 = 33.5, rounded to 34.
          const float colour =
              std::round(kNoneColour - kColourSpan * (mref != 0.0f ? un / mref : 0.0f));
          model::draw_ele_fill(model::kByKey, e, static_cast<int>(colour), 0);
        }
        sum_after += static_cast<double>(un) * m.area;
      }
      // The table holds remanence without the temperature factor, so it is divided out again;
      // otherwise every call would apply it once more.
      et.mag_1[k] = mx / tf;
      et.mag_2[k] = my / tf;
    }
  }
  if (area > 0.0 && before > 0.0) {
    const double after = sum_after / (mref * area);
    value1 = static_cast<float>(after);
    value2 = static_cast<float>((after - before) / before);
  } else {
    value1 = static_cast<float>(sum_after);
  }
}

}  // namespace quelm::calc
