/*
 * Reads and sets machine-wide quantities by name, such as pole number, armature length and the
 * magnet, conductor and iron data. One table, kDeviceItems, gives each name its reader, its
 * writer, the number of values and the rule they must meet; dev_read_dev_data and access_dev_data
 * look names up there, and the two script commands wrap them. The values live in the shared
 * program state, so a write is seen by other code that reads the same records. Where the stored
 * unit differs from the script's, the reader undoes the writer's conversion. New magnet properties
 * are also passed on to the magnets of the model, and the magnet segment length is checked again
 * when the armature length changes.
 */
#include "qsl/data/dev_device_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <lua.hpp>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/chains/chain_limits.h"
#include "model/db/model_scans.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/data/dev_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_model_bridge.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

// Stands in a call of qsl_set_pm_properties for each property that the call is not meant to set.
constexpr float kUnchanged = -1.0f;

CtrlWordBlock& words() { return control().ctrl_word_block; }

std::string format(const char* pattern, double a, double b = 0.0) {
  // The text is cut at 255 characters. A pattern with a single %g is fine, since printf functions
  // ignore surplus arguments.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// These three return references into the shared model state, so an assignment through them changes
// the model itself.
model::CuLossParams& cu_loss() { return *state().model.cu_loss; }
model::FeLossCoeffs& fe_loss() { return *state().model.fe_loss; }
model::MagnetDefaults& magnet_data() { return *state().model.magnet; }

// A magnet property: carried over to every magnet element when it changes by more than 0.1 %.
bool changed(float v, float stored, bool signed_reference) {
  // With a stored 1.2 the threshold is 0.0012: 1.201 counts as unchanged, 1.202 as changed. A
  // stored 0 makes any other number a change. With `signed_reference` a negative stored value
  // gives a negative threshold, so even an equal value counts as changed.
  const float reference = signed_reference ? stored : std::fabs(stored);
  return std::fabs(v - stored) > 0.001f * reference;
}

void write_remanence(float v) {
  model::MagnetDefaults& magnet = magnet_data();
  // The comparison needs the old remanence, so the new one is stored only afterwards. It is stored
  // even when the change is too small to be passed on to the magnets.
  if (changed(v, magnet.remanence, false)) {
    qsl_set_pm_properties(v, kUnchanged, 0, kUnchanged, kUnchanged, kUnchanged);
    qsl_warning_print("Remanence of all permanent magnets has been modified.");
  }
  magnet.remanence = v;
}

void write_magnet_permeability(float v) {
  if (changed(v, words().real(model::kWordMagnetPerm), true)) {
    qsl_set_pm_properties(kUnchanged, v, 0, kUnchanged, kUnchanged, kUnchanged);
    qsl_warning_print("Permeability of all permanent magnets has been modified.");
  }
  words().set_real(model::kWordMagnetPerm, v);
  // Keeps the reciprocal in step with the permeability: 1.25 gives 0.8. For 0 or a negative value
  // the reciprocal word keeps its former content, which avoids a division by zero.
  if (v > 0.0f) words().set_real(model::kWordMinMagnetReluc, 1.0f / v);
}

// The word keeps the conductivity negated.
void write_magnet_conductivity(float v) {
  // The sign is dropped before comparing, as it is in the item's reader; otherwise writing the
  // same conductivity again would look like a change.
  if (changed(v, std::fabs(words().real(kWordMagnCond)), false)) {
    qsl_set_pm_properties(kUnchanged, kUnchanged, 0, kUnchanged, v, kUnchanged);
    qsl_warning_print("Conductivity of all permanent magnets has been modified.");
  }
  words().set_real(kWordMagnCond, -v);
}

// Stores the width in metres whatever the comparison says; a mismatch only prints a warning. With
// a width of 0.010, a found width of 0.0104 passes (limit 0.0005) and 0.0106 warns. A found width
// of 0 is not compared.
void check_magnseg_width(float width) {
  state().model.magnet->seg_width = width;
  qsl_has_magnets();
  const float found = model::magnet_scan().width;
  if (found > 0.0f && std::fabs(found - width) > 0.05f * width)
    qsl_warning_print("Magnet segment width differs largely from automatically identified.");
}

}  // namespace

// Stores the magnet segment length, given in metres, after limiting it to the total magnet length.
// The arm_length item calls this too, to test the stored length against a new armature length.
void check_magnseg_length(float length) {
  const float arm_length = state().base.machine->arm_length;  // mm
  // Without an armature length no total can be formed, so the stored segment length stays as it
  // was.
  if (arm_length == 0.0f) {
    qsl_warning_print("Armature length is zero, please define first.");
    return;
  }
  // Without magnets there is no total magnet length to compare with.
  if (qsl_has_magnets() != 1) {
    words().set_real(kWordMagnLength, length);
    return;
  }
  // The scanned length acts as a factor on the armature length, which makes the total a length in
  // mm; `d` brings the argument to mm as well.
  const float total = model::magnet_scan().length * arm_length;  // mm
  const float d = 1000.0f * length;
  // Only a warning: a segment shorter than 2 % of the total, say 1 mm of 100 mm, is still stored
  // below.
  if (0.02f * total > d) {
    qsl_warning_print(format(
        "Magnet segment length %g mm and total magnet length %g mm differ largely, please verify!",
        d, total));
  }
  // The margin of 0.01 % lets a length equal to the total pass despite single-precision rounding.
  // With a total of 100 mm, 0.12 m is cut to 0.1 m, and the longer value is not kept anywhere
  // here.
  if (d > 1.0001f * total) {
    words().set_real(kWordMagnLength, 0.001f * total);
    qsl_warning_print(
        format("Magnet segment length has been limited to total magnet length of %g mm.", total));
  } else {
    words().set_real(kWordMagnLength, length);
  }
}

namespace {

void read_cond_length(DevData& data) {
  // Two-value items use array places 1 and 2 for the first and second value; place 0 is not
  // touched by the items here. The names cond_rel_length and rel_cond_length share this pair of
  // functions.
  data.set_reals({cu_loss().culength[1], cu_loss().culength[2]});
}

void write_cond_length(float v, float v2) {
  cu_loss().culength[1] = v;
  cu_loss().culength[2] = v2;
}

// What a count or length of the device data must be to mean something: any value, or not
// negative (a pole or slot number of 0 leaves it to be found from the model; an armature
// length of 0 is taken as 1 mm, the length of results per millimetre; a negative one is no
// length), or a length that is not negative and lies within the model's extent (100 m: an
// armature longer than that is no machine's).
enum class Least { Any, NotNegative, Length };

// One named item of the device data: how it is read (none: the name is not read) and how it is
// written with the number of values it takes (0: the name is not written), and what its values
// must be.
struct DeviceItem {
  // Captureless lambdas convert to these plain function pointers, so the whole table can be
  // constexpr. A writer that takes one value leaves `v2` unused.
  std::string_view name;
  void (*read)(DevData& data);
  std::size_t count;
  void (*write)(float v, float v2);
  // Items that state no rule accept negative values, as a temperature or a temperature coefficient
  // may need.
  Least least = Least::Any;
};

// The refusal of a value without meaning, naming its argument of set_dev_data (the values
// follow the name, from argument 2); empty when the value passes.
std::string refusal(Least least, float v, int arg) {
  if (least == Least::Any) return {};
  if (v < 0.0f)
    return "argument " + std::to_string(arg) + " must not be negative (" + number_text(v) + ")";
  // Written as a negated "within" test so that a NaN, for which every comparison is false, is
  // refused too. With a script unit of 0.001 m, 150000 means 150 m and is refused.
  if (least == Least::Length && !(static_cast<double>(v) * dev_unit() <= model::kModelExtent))
    return "argument " + std::to_string(arg) + " lies beyond the model's extent (" +
           number_text(model::kModelExtent) + " m): " + number_text(v);
  return {};
}

// Lengths in script units; fill factors in per cent.
constexpr DeviceItem kDeviceItems[] = {
    {"num_poles", [](DevData& data) { data.set_int(2 * state().base.machine->num_pol_pair); }, 1,
     [](float v, float) { state().base.machine->num_pol_pair = qsl_trunc(v) / 2; },
     Least::NotNegative},
    {"num_slots",
     [](DevData& data) { data.set_int(qsl_trunc(state().model.tpl_params->tot_num_slot)); }, 1,
     [](float v, float) {
       // The field is a float but holds a whole number: 24.7 is stored as 24.
       state().model.tpl_params->tot_num_slot = static_cast<float>(qsl_trunc(v));
     }, Least::NotNegative},
    {"num_wdg_layers",
     [](DevData& data) { data.set_reals({cu_loss().numlayers[1], cu_loss().numlayers[2]}); }, 2,
     [](float v, float v2) {
       cu_loss().numlayers[1] = static_cast<float>(qsl_trunc(v));
       cu_loss().numlayers[2] = static_cast<float>(qsl_trunc(v2));
     }, Least::NotNegative},
    {"arm_length",
     [](DevData& data) {
       // Stored in mm: divided by 1000 to metres, then by the unit. With a unit of 0.001 m, 80 mm
       // reads as 80.
       data.set_reals({state().base.machine->arm_length / 1000.0 / dev_unit()});
     },
     1,
     [](float v, float) {
       float mm = static_cast<float>(v * dev_unit() * 1000.0);
       // Catches 0 and lengths too small to mean anything, so the field is never set to zero here
       // and the check below does not stop at its zero test.
       if (mm < 1e-6f) mm = 1.0f;
       state().base.machine->arm_length = mm;
       // Has to follow the assignment, because the check takes the armature length from the
       // machine record. A shorter armature can therefore reduce the stored segment length.
       check_magnseg_length(words().real(kWordMagnLength));
     }, Least::Length},
    {"magn_remanence", [](DevData& data) { data.set_reals({magnet_data().remanence}); }, 1,
     [](float v, float) { write_remanence(v); }},
    {"magn_permeability",
     [](DevData& data) { data.set_reals({words().real(model::kWordMagnetPerm)}); }, 1,
     [](float v, float) { write_magnet_permeability(v); }},
    {"magn_rel_length", nullptr, 1,
     [](float v, float) {
       // Handed straight to the magnets, without a change test or a stored default; this item has
       // no reader.
       qsl_set_pm_properties(kUnchanged, kUnchanged, 0, kUnchanged, kUnchanged, v);
     }},
    {"magnseg_length",
     [](DevData& data) { data.set_reals({words().real(kWordMagnLength) / dev_unit()}); }, 1,
     [](float v, float) { check_magnseg_length(v * dev_unit()); }, Least::NotNegative},
    {"magnseg_width", [](DevData& data) { data.set_reals({magnet_data().seg_width / dev_unit()}); },
     1, [](float v, float) { check_magnseg_width(v * dev_unit()); }, Least::NotNegative},
    {"magn_conduc",
     [](DevData& data) { data.set_reals({std::fabs(words().real(kWordMagnCond))}); }, 1,
     [](float v, float) { write_magnet_conductivity(v); }},
    {"magn_spec_weight", [](DevData& data) { data.set_reals({words().real(kWordMagnWeight)}); },
     1, [](float v, float) { words().set_real(kWordMagnWeight, v); }},
    {"magn_temp_coef_br", [](DevData& data) { data.set_reals({magnet_data().temcoefbr}); }, 1,
     [](float v, float) { magnet_data().temcoefbr = v; }},
    {"magn_temp_coef_hc", [](DevData& data) { data.set_reals({magnet_data().temcoefhc}); }, 1,
     [](float v, float) { magnet_data().temcoefhc = v; }},
    {"magn_temp", [](DevData& data) { data.set_reals({words().real(kWordMagnTemp)}); }, 1,
     [](float v, float) { words().set_real(kWordMagnTemp, v); }},
    {"cond_rel_length", read_cond_length, 2, write_cond_length, Least::NotNegative},
    {"rel_cond_length", read_cond_length, 2, write_cond_length, Least::NotNegative},
    {"cond_fillfact",
     [](DevData& data) {
       data.set_reals({cu_loss().cufilfact[1] * 100.0f, cu_loss().cufilfact[2] * 100.0f});
     },
     2,
     [](float v, float v2) {
       // Stored as a fraction: 45 per cent becomes 0.45, and the reader multiplies by 100 again.
       cu_loss().cufilfact[1] = v * 0.01f;
       cu_loss().cufilfact[2] = v2 * 0.01f;
     }},
    {"cond_conduct",
     [](DevData& data) { data.set_reals({cu_loss().cuconduct[1], cu_loss().cuconduct[2]}); }, 2,
     [](float v, float v2) {
       cu_loss().cuconduct[1] = v;
       cu_loss().cuconduct[2] = v2;
     }},
    {"cond_height",
     [](DevData& data) {
       const double unit = dev_unit();
       data.set_reals(
           {cu_loss().conheight[1] / 1000.0 / unit, cu_loss().conheight[2] / 1000.0 / unit});
     },
     2,
     [](float v, float v2) {
       const double unit = dev_unit();
       // conheight is kept in mm: with a unit of 0.001 m, a height of 2 gives 0.002 m and is
       // stored as 2.
       cu_loss().conheight[1] = v * unit * 1000.0f;
       cu_loss().conheight[2] = v2 * unit * 1000.0f;
     }, Least::NotNegative},
    {"cond_spec_weight", [](DevData& data) { data.set_reals({cu_loss().conductor_value}); }, 1,
     [](float v, float) { cu_loss().conductor_value = v; }},
    {"cond_temp",
     [](DevData& data) { data.set_reals({cu_loss().contemp[1], cu_loss().contemp[2]}); }, 2,
     [](float v, float v2) {
       cu_loss().contemp[1] = v;
       cu_loss().contemp[2] = v2;
       // Derived from both temperatures, so it has to be renewed whenever either changes: 80 and
       // 120 give 80.
       cu_loss().temp_in_use = std::min(v, v2);
     }},
    {"iron_fillfact",
     [](DevData& data) {
       data.set_reals({fe_loss().fillfact[1] * 100.0f, fe_loss().fillfact[2] * 100.0f});
     },
     2,
     [](float v, float v2) {
       // Per cent to fraction, as for the conductor fill factors.
       fe_loss().fillfact[1] = v * 0.01f;
       fe_loss().fillfact[2] = v2 * 0.01f;
     }},
    {"iron_spec_weight",
     [](DevData& data) { data.set_reals({fe_loss().spweight[1], fe_loss().spweight[2]}); }, 2,
     [](float v, float v2) {
       fe_loss().spweight[1] = v;
       fe_loss().spweight[2] = v2;
     }},
};

// Names must match exactly, including case. The pointer refers to the constant table and stays
// valid.
const DeviceItem* device_item(std::string_view name) {
  for (const DeviceItem& item : kDeviceItems)
    if (item.name == name) return &item;
  return nullptr;
}

}  // namespace

bool dev_read_dev_data(std::string_view name, DevData& data) {
  data.clear();
  const DeviceItem* item = device_item(name);
  // An item that can only be written, such as magn_rel_length, gets the same answer as an unknown
  // name.
  if (item == nullptr || item->read == nullptr) return data.fail("unknown device data to read");
  item->read(data);
  return true;
}

// Every test comes before the one call of the item's writer, so a refused call leaves the device
// data unchanged.
bool access_dev_data(std::string_view name, std::span<const float> values, std::string& message) {
  message.clear();
  if (values.empty()) {
    message = "Number of input values is zero";
    return false;
  }
  const DeviceItem* item = device_item(name);
  if (item == nullptr || item->count == 0) {
    message = "Unknown machine data type to set";
    return false;
  }
  // The count must match exactly: cond_temp with one value is refused instead of keeping the
  // second temperature.
  if (values.size() != item->count) {
    message = "Wrong number of arguments";
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Adding 2 turns the index into the script's argument number: values[1] is reported as
    // argument 3.
    message = refusal(item->least, values[i], static_cast<int>(i) + 2);
    if (!message.empty()) return false;
  }
  item->write(values[0], item->count == 2 ? values[1] : 0.0f);
  return true;
}

// The script gets the item's values and then 1: with 2 pole pairs, num_poles returns 4 and 1.
int qsl_get_dev_data(lua_State* L) {
  return dev_get_named(L, "get_dev_data", "device data structure", dev_read_dev_data);
}

// dev_set_named admits one or two values for any name; access_dev_data then holds the call to the
// item's own count. Nothing is returned to the script.
int qsl_set_dev_data(lua_State* L) {
  return dev_set_named(L, "set_dev_data", "device data", access_dev_data);
}

}  // namespace quelm::qsl
