// A coaxial coil for the time-stepping tests: an inner conductor (radius 2 mm, go side) and an
// outer conductor (4 to 5 mm, return side) of copper with fill factor 0.5, the space between of
// air, potential 0 on the outer surface; one winding of 100 turns over both sides, 1 m long.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/wdg_circuit_data.h"

namespace quelm::ts::test {

inline constexpr float kCoaxTurns = 100.0f;
inline constexpr float kCoaxSigma = 5.8e7f;
inline constexpr float kCoaxFill = 0.5f;

struct Coax {
  magstat::test::Model model;
  int wb = 0;
  int se_in = 0, se_out = 0;
  double area_in = 0.0, area_out = 0.0;  // m^2
};

// The coil with conductor kind `kind` (1 wire fed by current, 5 wire fed by voltage).
inline Coax coax(int kind) {
  reset_state();
  Coax c;
  const std::vector<double> radii = magstat::test::ring_radii({{0.002, 2}, {0.004, 2}, {0.005, 1}});
  c.model = magstat::test::ring_model(radii, 12, {{1.0f}, {1.0f}, {1.0f}}, [](double r, double) {
    return r < 0.002 ? 0 : (r < 0.004 ? 1 : 2);
  });
  c.se_in = c.model.se[0];
  c.se_out = c.model.se[2];
  model::SeTable& st = model::db().se_table;
  for (int se : {c.se_in, c.se_out}) {
    st.conduc[static_cast<std::size_t>(se)] = kCoaxSigma;
    st.fill_factor[static_cast<std::size_t>(se)] = kCoaxFill;
  }
  c.wb = magstat::test::winding({{c.se_in, 1}, {c.se_out, -1}}, kCoaxTurns, kind);
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    const double a = model::calc_ele_area(1, c.model.elements[e]);
    if (c.model.element_material[e] == 0) c.area_in += a;
    if (c.model.element_material[e] == 2) c.area_out += a;
  }
  state().base.machine->arm_length = 1000.0f;
  control().coord_system = kCoordCartesian;
  control().nonlin_flag = 0;
  control().direct_solver = 1;
  state().calc.solver->maxit = 5;
  state().calc.solver->maxcop = 0.001f;
  return c;
}

// A voltage source of `volts` on the coil (the value the source evaluation of a step leaves in
// the winding).
inline void coax_voltage(const Coax& c, float volts) {
  int status = 0;
  std::string msg;
  model::lua_def_ext_source(c.wb, model::kWaveConst, model::kExtSourceVoltage, volts, 0.0f, 0.0f,
                            status, msg);
  model::db().wb_table.volt_re[static_cast<std::size_t>(c.wb)] = volts;
}

// A current source of `amps` on the coil.
inline void coax_current(const Coax& c, float amps) {
  model::db().wb_table.cur_re[static_cast<std::size_t>(c.wb)] = amps;
}

// The flux linkage l N (mean A of the go side - mean A of the return side) of the node
// potentials.
inline double coax_flux(const Coax& c) {
  const model::ModelDb& d = model::db();
  double in = 0.0, out = 0.0;
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    const int m = c.model.element_material[e];
    if (m == 1) continue;
    model::EleNodes nodes{};
    int key = c.model.elements[e];
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    double mean = 0.0;
    for (int i = 0; i < n; ++i) mean += d.nod_table.vp_re[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])] / n;
    (m == 0 ? in : out) += mean * model::calc_ele_area(1, c.model.elements[e]);
  }
  return 1.0 * kCoaxTurns * (in / c.area_in - out / c.area_out);
}

// The flux linkage of a static solution with current `amps` in the coil.
inline double coax_static_flux(double amps) {
  const Coax c = coax(1);
  model::SeTable& st = model::db().se_table;
  st.curd_re[static_cast<std::size_t>(c.se_in)] = static_cast<float>(kCoaxTurns * amps / c.area_in);
  st.curd_re[static_cast<std::size_t>(c.se_out)] = static_cast<float>(-kCoaxTurns * amps / c.area_out);
  EXPECT_EQ(magstat::test::solve_linear(kCoordCartesian), 0);
  return coax_flux(c);
}

// The inductance of the coil (H) from two static solutions.
inline double coax_inductance() { return coax_static_flux(2.0) - coax_static_flux(1.0); }

}  // namespace quelm::ts::test
