// Meshes of the thermal tests: a superelement with thermal values on the structured meshes of
// the mechanical tests, the quarter disc (the image of the unit square whose sides s = 1 and
// t = 1 lie on the rim), and the node constraints.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "../mech/mech_mesh.h"
#include "model/db/db_record_change.h"
#include "model/db/model_db.h"

namespace quelm::calc::test {

struct ThermMaterial {
  float conductivity = 50.0f;
  float spec_weight = 7700.0f;
  float capacity = 480.0f;
  float fill = 1.0f;
  float temperature = 20.0f;
};

inline int add_therm_se(const ThermMaterial& m) {
  const int se = model::test::add_se(1);
  model::change_se_me(se, [&](model::SeMechFields& f) {
    f.rlength = 1.0f;
    f.spec_weight = m.spec_weight;
    f.th_conduct = m.conductivity;
    f.th_capacity = m.capacity;
    f.fill_factor = m.fill;
    f.temperature = m.temperature;
  });
  return se;
}

// The quarter disc of radius r: (s, t) -> r (s sqrt(1 - t^2/2), t sqrt(1 - s^2/2)).
inline ParamMap quarter_disc(double r) {
  return [r](double s, double t) {
    return std::make_pair(static_cast<float>(r * s * std::sqrt(1.0 - 0.5 * t * t)),
                          static_cast<float>(r * t * std::sqrt(1.0 - 0.5 * s * s)));
  };
}

inline void set_code(int node, int code, float temperature = 0.0f, int partner = 0) {
  model::NodTable& t = model::db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  t.bc[u] = static_cast<std::int16_t>(code);
  t.vp_im[u] = temperature;
  t.per_nd[u] = partner;
}

inline float temp(int node) { return model::db().nod_table.vp_im[static_cast<std::size_t>(node)]; }

}  // namespace quelm::calc::test
