// A copper bar in an open slot of an iron block (the model of examples/bar_in_slot.qsl on a
// coarse grid, 1 m of iron length) for the tests of its eddy currents in time: the slot
// (25 .. 35, 20 .. 40 mm) in cells of 2.5 mm, one bar winding fed by current (or a winding of
// another kind of one turn); the bar's fill factor and relative length as given.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"

namespace quelm::ts::test {

inline constexpr double kSigma = 58e6, kAmps = 1000.0, kFreq = 50.0;

struct Slot {
  int wb = 0, sr = 0, se = 0;
  double area = 0.0;  // m^2
};

inline Slot build(float fill = 1.0f, float rlength = 1.0f, int kind = 3) {
  reset_state();
  std::vector<double> xs, ys;
  for (double x : std::initializer_list<double>{-30, -15, 0, 8, 16, 22, 25, 27.5, 30, 32.5, 35, 38, 44, 52, 60, 75, 90})
    xs.push_back(x * 1e-3);
  for (double y : std::initializer_list<double>{-30, -15, 0, 7, 14, 20, 22.5, 25, 27.5, 30, 32.5, 35, 37.5, 40, 45, 55, 67, 80})
    ys.push_back(y * 1e-3);
  const auto model = magstat::test::grid_model(
      xs, ys, {{1.0f}, {1.0f / 1000.0f}, {1.0f}}, [](double x, double y) {
        const bool slot = x > 0.025 && x < 0.035 && y > 0.020 && y < 0.040;
        if (slot) return 2;
        return x > 0.0 && x < 0.060 && y > 0.0 && y < 0.040 ? 1 : 0;
      });
  Slot s;
  s.se = model.se[2];
  magstat::test::set_conductor(s.se, static_cast<float>(kSigma));
  model::db().se_table.fill_factor[static_cast<std::size_t>(s.se)] = fill;
  model::db().se_table.rlength[static_cast<std::size_t>(s.se)] = rlength;
  s.wb = magstat::test::winding({{s.se, 1}}, 1.0f, kind);
  const auto& d = model::db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr)
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == s.wb) s.sr = sr;
  for (std::size_t e = 0; e < model.elements.size(); ++e)
    if (model.element_material[e] == 2) s.area += model::calc_ele_area(1, model.elements[e]);
  state().base.machine->arm_length = 1000.0f;
  return s;
}

}  // namespace quelm::ts::test
