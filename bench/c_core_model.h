// The C-core of the nonlinear benchmarks: electrical steel (M330 curve of the fixtures) with an
// air gap and a coil round one leg (3e7 A/m^2 over 10 mm x 40 mm, 12000 ampere-turns: into
// saturation), on a grid of step h of bilinear quadrilaterals.
#pragma once

#include <string>
#include <vector>

#include "../tests/calc/field_models.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/magstat/curve_loading.h"
#include "calc/solver/solver_control.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::bench {

enum CCoreMaterial { kCCoreAir, kCCoreIron, kCCoreCoilIn, kCCoreCoilOut };

inline int c_core_material(double x, double y) {
  const double gap = 0.002;
  const bool core = x > 0.0 && x < 0.1 && y > 0.0 && y < 0.1;
  const bool window = x > 0.02 && x < 0.08 && y > 0.02 && y < 0.08;
  const bool in_gap = x > 0.08 && y > 0.05 - gap / 2 && y < 0.05 + gap / 2;
  if (core && !window && !in_gap) return kCCoreIron;
  if (y > 0.03 && y < 0.07) {
    if (x > 0.022 && x < 0.032) return kCCoreCoilIn;
    if (x > -0.012 && x < -0.002) return kCCoreCoilOut;
  }
  return kCCoreAir;
}

// Builds the model from the default state and loads the curve for the calculation with the
// solver `direct` (1 direct, 0 own); false when the curve file cannot be attached or loaded.
inline bool build_c_core(double h, int direct, int& nodes, magstat::test::Model* out = nullptr) {
  reset_state();
  const std::string curve_file = std::string(QUELM_FIXTURES_DIR) + "/curves/M330.MC";
  int curve = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = curve_file, message;
  model::attach_mc_check(model::kExpectSoftIron, curve, mu_r, br, name, status, message, 60);
  if (status != 0) return false;
  const std::vector<double> xs = magstat::test::grid_lines(
      {-0.03, -0.012, -0.002, 0.0, 0.02, 0.022, 0.032, 0.08, 0.1, 0.13}, h);
  const std::vector<double> ys = magstat::test::grid_lines(
      {-0.03, 0.0, 0.02, 0.03, 0.049, 0.05, 0.051, 0.07, 0.08, 0.1, 0.13}, h);
  const float j = 3e7f;
  magstat::test::Model m = magstat::test::grid_model(
      xs, ys, {{1.0f}, {1.0f / 2000.0f, 0.0f, curve}, {1.0f, j}, {1.0f, -j}}, c_core_material,
      true);
  if (out != nullptr) *out = m;
  nodes = static_cast<int>(xs.size() * ys.size());
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  set_solver_flag(direct);
  int load = -1;
  std::string curve_msg, check_msg;
  load = calc::load_mc_for_calc(curve_msg, check_msg).code;
  state().calc.fe_contr->num_nonl_it = 300.0f;
  return load == 0;
}

}  // namespace quelm::bench
