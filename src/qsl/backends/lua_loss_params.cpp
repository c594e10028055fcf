#include "qsl/backends/lua_loss_params.h"

#include <cstddef>
#include <string_view>

#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/materials/loss_data.h"
#include "model/templates/template_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::qsl {

namespace lua_loss_params {
namespace {

constexpr std::size_t kMessageLength = 60;

// The value of a real global, when the script defines it.
bool real_var(std::string_view name, float& value) {
  int status = 0;
  float v = 0.0f;
  qsl_getfloat_soft(name, v, status);
  if (status != 0) return false;
  value = v;
  return true;
}
bool int_var(std::string_view name, int& value) {
  int status = 0;
  int v = 0;
  qsl_getint_soft(name, v, status);
  if (status != 0) return false;
  value = v;
  return true;
}

}  // namespace
}  // namespace lua_loss_params

void read_lua_param_vars(int& status, std::string& message) {
  using namespace lua_loss_params;
  ProgramState& s = state();
  calc::SolverControl& sc = *s.calc.solver;
  calc::FeContrData& fc = *s.calc.fe_contr;
  model::CuLossParams& cu = *s.model.cu_loss;
  message.assign(kMessageLength, ' ');
  status = 0;

  int n = 0;
  float v = 0.0f;
  // The FE control values are the script's: the FE control defaults of the model go in before
  // the first of them, never over it.
  if (int_var("LUA_FC_NITMAX", n)) {
    ui::establish_fe_contr_data();
    sc.maxit = n;
    fc.num_nonl_it = static_cast<float>(n);
  }
  if (real_var("LUA_FC_RELERRMIN", v)) {
    ui::establish_fe_contr_data();
    sc.maxcop = v;
    fc.error_perm = v * 100.0f;
  }
  // The permeability mode of the record too: the calculation readers take the solver's from it.
  if (int_var("LUA_FC_RESTORE_PER_MOD", n)) {
    ui::establish_fe_contr_data();
    sc.permode = n;
    fc.perm_mode = static_cast<float>(n);
  }
  for (int set = 1; set <= 2; ++set) {
    const std::string k = std::to_string(set);
    real_var("LUA_WDG_FILLFACTOR_" + k, cu.cufilfact[set]);
    real_var("LUA_WDG_LENGTH_" + k, cu.culength[set]);
    real_var("LUA_WDG_CONDUCT_" + k, cu.cuconduct[set]);
    real_var("LUA_NO_LAYERS_" + k, cu.numlayers[set]);
    real_var("LUA_CON_HEIGHT_" + k, cu.conheight[set]);
    real_var("LUA_TEMPERATURE_CU_" + k, cu.contemp[set]);
  }
  // The demagnetisation limit: the check reads the loss data's word, the control data keep it
  // for the data sheet and the model file.
  if (real_var("LUA_HC_MIN", v)) {
    ui::establish_fe_contr_data();
    s.model.fe_loss->basind[6] = v;
    fc.hc_min = v;
  }
  if (int_var("LUA_AIRGAP_MESH", n)) s.model.templates->airgap_mesh = n != 0;
}

}  // namespace quelm::qsl
