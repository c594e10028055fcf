#include "qsl/data/dev_device_data.h"

#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/db/model_scans.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/data/dev_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_model_bridge.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

constexpr float kUnchanged = -1.0f;

CtrlWordBlock& words() { return control().ctrl_word_block; }

std::string format(const char* pattern, double a, double b = 0.0) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// The values a name takes when written; 0 when the name cannot be written.
int write_count(std::string_view name) {
  static constexpr std::string_view kOne[] = {
      "num_poles",         "num_slots",        "arm_length",        "magn_remanence",
      "magn_permeability", "magn_rel_length",  "magnseg_length",    "magnseg_width",
      "magn_conduc",       "magn_spec_weight", "magn_temp_coef_br", "magn_temp_coef_hc",
      "magn_temp",         "cond_spec_weight"};
  static constexpr std::string_view kTwo[] = {
      "num_wdg_layers", "cond_rel_length", "rel_cond_length", "cond_fillfact",   "cond_conduct",
      "cond_height",    "cond_temp",       "iron_fillfact",   "iron_spec_weight"};
  for (std::string_view n : kOne)
    if (n == name) return 1;
  for (std::string_view n : kTwo)
    if (n == name) return 2;
  return 0;
}

// A magnet property: carried over to every magnet element when it changes by more than 0.1 %.
bool changed(float v, float stored, bool signed_reference) {
  const float reference = signed_reference ? stored : std::fabs(stored);
  return std::fabs(v - stored) > 0.001f * reference;
}

void write_magnet_property(std::string_view name, float v) {
  model::MagnetDefaults& magnet = *state().model.magnet;
  if (name == "magn_remanence") {
    if (changed(v, magnet.remanence, false)) {
      qsl_set_pm_properties(v, kUnchanged, 0, kUnchanged, kUnchanged, kUnchanged);
      qsl_warning_print("Remanence of all permanent magnets has been modified.");
    }
    magnet.remanence = v;
  } else if (name == "magn_permeability") {
    if (changed(v, words().real(model::kWordMagnetPerm), true)) {
      qsl_set_pm_properties(kUnchanged, v, 0, kUnchanged, kUnchanged, kUnchanged);
      qsl_warning_print("Permeability of all permanent magnets has been modified.");
    }
    words().set_real(model::kWordMagnetPerm, v);
    if (v > 0.0f) words().set_real(model::kWordMinMagnetReluc, 1.0f / v);
  } else {  // "magn_conduc"; the word keeps the conductivity negated
    if (changed(v, std::fabs(words().real(kWordMagnCond)), false)) {
      qsl_set_pm_properties(kUnchanged, kUnchanged, 0, kUnchanged, v, kUnchanged);
      qsl_warning_print("Conductivity of all permanent magnets has been modified.");
    }
    words().set_real(kWordMagnCond, -v);
  }
}

void check_magnseg_width(float width) {
  state().model.magnet->seg_width = width;
  qsl_has_magnets();
  const float found = model::magnet_scan().width;
  if (found > 0.0f && std::fabs(found - width) > 0.05f * width)
    qsl_warning_print("Magnet segment width differs largely from automatically identified.");
}

}  // namespace

void check_magnseg_length(float length) {
  const float arm_length = state().base.machine->arm_length;  // mm
  if (arm_length == 0.0f) {
    qsl_warning_print("Armature length is zero, please define first.");
    return;
  }
  // Without magnets there is no total magnet length to compare with.
  if (qsl_has_magnets() != 1) {
    words().set_real(kWordMagnLength, length);
    return;
  }
  const float total = model::magnet_scan().length * arm_length;  // mm
  const float d = 1000.0f * length;
  if (0.02f * total > d) {
    qsl_warning_print(format(
        "Magnet segment length %g mm and total magnet length %g mm differ largely, please verify!",
        d, total));
  }
  if (d > 1.0001f * total) {
    words().set_real(kWordMagnLength, 0.001f * total);
    qsl_warning_print(
        format("Magnet segment length has been limited to total magnet length of %g mm.", total));
  } else {
    words().set_real(kWordMagnLength, length);
  }
}

bool dev_read_dev_data(std::string_view name, DevData& data) {
  data.clear();
  ProgramState& s = state();
  const model::CuLossParams& cu = *s.model.cu_loss;
  const model::FeLossCoeffs& fe = *s.model.fe_loss;
  const model::MagnetDefaults& magnet = *s.model.magnet;
  const float unit = dev_unit();
  if (name == "num_poles") {
    data.set_int(2 * s.base.machine->num_pol_pair);
  } else if (name == "num_slots") {
    data.set_int(qsl_trunc(s.model.tpl_params->tot_num_slot));
  } else if (name == "num_wdg_layers") {
    data.set_reals({cu.numlayers[1], cu.numlayers[2]});
  } else if (name == "arm_length") {
    data.set_reals({s.base.machine->arm_length / 1000.0f / unit});
  } else if (name == "magn_remanence") {
    data.set_reals({magnet.remanence});
  } else if (name == "magn_permeability") {
    data.set_reals({words().real(model::kWordMagnetPerm)});
  } else if (name == "magnseg_length") {
    data.set_reals({words().real(kWordMagnLength) / unit});
  } else if (name == "magnseg_width") {
    data.set_reals({magnet.seg_width / unit});
  } else if (name == "magn_conduc") {
    data.set_reals({std::fabs(words().real(kWordMagnCond))});
  } else if (name == "magn_spec_weight") {
    data.set_reals({words().real(kWordMagnWeight)});
  } else if (name == "magn_temp_coef_br") {
    data.set_reals({magnet.temcoefbr});
  } else if (name == "magn_temp_coef_hc") {
    data.set_reals({magnet.temcoefhc});
  } else if (name == "magn_temp") {
    data.set_reals({words().real(kWordMagnTemp)});
  } else if (name == "cond_rel_length" || name == "rel_cond_length") {
    data.set_reals({cu.culength[1], cu.culength[2]});
  } else if (name == "cond_fillfact") {
    data.set_reals({cu.cufilfact[1] * 100.0f, cu.cufilfact[2] * 100.0f});
  } else if (name == "cond_conduct") {
    data.set_reals({cu.cuconduct[1], cu.cuconduct[2]});
  } else if (name == "cond_height") {
    data.set_reals({cu.conheight[1] / 1000.0f / unit, cu.conheight[2] / 1000.0f / unit});
  } else if (name == "cond_spec_weight") {
    data.set_reals({cu.conductor_value});
  } else if (name == "cond_temp") {
    data.set_reals({cu.contemp[1], cu.contemp[2]});
  } else if (name == "iron_fillfact") {
    data.set_reals({fe.fillfact[1] * 100.0f, fe.fillfact[2] * 100.0f});
  } else if (name == "iron_spec_weight") {
    data.set_reals({fe.spweight[1], fe.spweight[2]});
  } else {
    return data.fail("unknown device data to read");
  }
  return true;
}

bool access_dev_data(std::string_view name, std::span<const float> values, std::string& message) {
  message.clear();
  if (values.empty()) {
    message = "Number of input values is zero";
    return false;
  }
  const int need = write_count(name);
  if (need == 0) {
    message = "Unknown machine data type to set";
    return false;
  }
  if (static_cast<int>(values.size()) != need) {
    message = "Wrong number of arguments";
    return false;
  }
  ProgramState& s = state();
  model::CuLossParams& cu = *s.model.cu_loss;
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  model::MagnetDefaults& magnet = *s.model.magnet;
  const float unit = dev_unit();
  const float v = values[0];
  const float v2 = need == 2 ? values[1] : 0.0f;
  if (name == "num_poles") {
    s.base.machine->num_pol_pair = qsl_trunc(v) / 2;
  } else if (name == "num_slots") {
    s.model.tpl_params->tot_num_slot = static_cast<float>(qsl_trunc(v));
  } else if (name == "num_wdg_layers") {
    cu.numlayers[1] = static_cast<float>(qsl_trunc(v));
    cu.numlayers[2] = static_cast<float>(qsl_trunc(v2));
  } else if (name == "arm_length") {
    float mm = v * unit * 1000.0f;
    if (mm < 1e-6f) mm = 1.0f;
    s.base.machine->arm_length = mm;
    check_magnseg_length(words().real(kWordMagnLength));
  } else if (name == "magn_remanence" || name == "magn_permeability" || name == "magn_conduc") {
    write_magnet_property(name, v);
  } else if (name == "magn_rel_length") {
    qsl_set_pm_properties(kUnchanged, kUnchanged, 0, kUnchanged, kUnchanged, v);
  } else if (name == "magnseg_length") {
    check_magnseg_length(v * unit);
  } else if (name == "magnseg_width") {
    check_magnseg_width(v * unit);
  } else if (name == "magn_spec_weight") {
    words().set_real(kWordMagnWeight, v);
  } else if (name == "magn_temp_coef_br") {
    magnet.temcoefbr = v;
  } else if (name == "magn_temp_coef_hc") {
    magnet.temcoefhc = v;
  } else if (name == "magn_temp") {
    words().set_real(kWordMagnTemp, v);
  } else if (name == "cond_rel_length" || name == "rel_cond_length") {
    cu.culength[1] = v;
    cu.culength[2] = v2;
  } else if (name == "cond_fillfact") {
    cu.cufilfact[1] = v * 0.01f;
    cu.cufilfact[2] = v2 * 0.01f;
  } else if (name == "cond_conduct") {
    cu.cuconduct[1] = v;
    cu.cuconduct[2] = v2;
  } else if (name == "cond_height") {
    cu.conheight[1] = v * unit * 1000.0f;
    cu.conheight[2] = v2 * unit * 1000.0f;
  } else if (name == "cond_spec_weight") {
    cu.conductor_value = v;
  } else if (name == "cond_temp") {
    cu.contemp[1] = v;
    cu.contemp[2] = v2;
    cu.temp_in_use = std::min(v, v2);
  } else if (name == "iron_fillfact") {
    fe.fillfact[1] = v * 0.01f;
    fe.fillfact[2] = v2 * 0.01f;
  } else {  // "iron_spec_weight"
    fe.spweight[1] = v;
    fe.spweight[2] = v2;
  }
  return true;
}

int qsl_get_dev_data(lua_State* L) {
  return dev_get_named(L, "get_dev_data", "device data structure", dev_read_dev_data);
}

int qsl_set_dev_data(lua_State* L) {
  return dev_set_named(L, "set_dev_data", "device data", access_dev_data);
}

}  // namespace quelm::qsl
