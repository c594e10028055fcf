#include "qsl/runtime/qsl_model_bridge.h"

#include <lua.hpp>

#include "calc/eval/pm_properties.h"
#include "calc/magstat/result_reset.h"
#include "calc/eval/winding_flux.h"
#include "model/regions/magnet_scan.h"
#include "qsl/data/dev_access.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

void qsl_flux_winding(int key, float& flux_re, float& flux_im, std::string& message) {
  message.clear();
  calc::lua_flux_winding_wk(key, flux_re, flux_im);
  const float unit = dev_unit();
  flux_re = flux_re * 0.001f / unit;
  flux_im = flux_im * 0.001f / unit;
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
