#include "qsl/runtime/qsl_model_bridge.h"

#include <lua.hpp>

#include "base/control_state.h"
#include "calc/eval/point_flux.h"
#include "calc/eval/pm_properties.h"
#include "calc/magstat/result_reset.h"
#include "calc/eval/winding_flux.h"
#include "model/regions/magnet_scan.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

int qsl_flux_winding(int key, float& flux_re, float& flux_im, std::string& message) {
  message.clear();
  flux_re = flux_im = 0.0f;
  if (!calc::field_solution_held()) {
    message = calc::kNoFieldSolution;
    return 1;
  }
  calc::lua_flux_winding_wk(key, flux_re, flux_im);
  // The routine gives a plane model's linkage per millimetre of axial length (Wb/m times 0.001),
  // an r-z model's whole ring (Wb). Back to per metre and on to per script unit of length by the
  // factor every per-length reader uses, in double and rounded once: with the unit mm the factor
  // is 1 and the value the routine's itself, with the unit m it is the linkage per metre.
  const bool rz = control().coord_system == kCoordRz;
  const double factor = rz ? 1.0 : qsl_per_length_factor() / 0.001;
  flux_re = static_cast<float>(static_cast<double>(flux_re) * factor);
  flux_im = static_cast<float>(static_cast<double>(flux_im) * factor);
  return 0;
}

int qsl_has_magnets() {
  int found = 0, status = 0;
  model::scan_se_magnets(found, status);
  if (found != 0) return 1;
  return status == 2 ? -1 : 0;
}

int qsl_set_pm_properties(float remanence, float rel_perm, int direction_mode, float angle,
                          float conductivity, float rel_length) {
  int status = 0;
  calc::set_pm_properties(remanence, rel_perm, direction_mode, angle, conductivity, rel_length,
                          status);
  return status;
}

int qsl_clear_fe_results(lua_State* L) {
  if (qsl_trace_on(L)) qsl_printf("Clear all FE results\n");
  calc::lua_clear_fe_results();
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
