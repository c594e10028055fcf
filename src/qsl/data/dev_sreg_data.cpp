/*
 * Answers script reads and writes of one named item of a subregion or winding. The Lua commands
 * delegate argument handling and result passing to the shared dev_ helpers and supply the reader
 * or writer as a callback. A reader first lets dev_select settle the key, then tries the table's
 * named fields and member list, and computes the item itself when neither knows the name.
 * Subregion areas, currents and losses are built by walking the superelement list and summing the
 * spel_ functions, while the tables supply currents and voltages that need no summing.
 */
#include "qsl/data/dev_sreg_data.h"

#include <algorithm>
#include <lua.hpp>
#include <vector>

#include "base/control_state.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/data/dev_named_fields.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_model_bridge.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr ReaderTexts kSregTexts{"no valid subregion selected, key is out of range",
                                 "no valid subregion selected",
                                 "unknown subregion data type to read"};
constexpr ReaderTexts kWdgTexts{"no valid winding or bar, key is out of range",
                                "no valid winding or bar selected",
                                "unknown winding or bar data type to read"};
constexpr int kSregMarkColour = 2;

// Collects the superelement keys by walking the pool from the entry in sepntr. The subregion key
// indexes the table unchecked, so it must be valid already. The keys come back as stored, without
// a validity test, which is why several callers test each one.
std::vector<std::int32_t> sr_superelements(int sr) {
  std::vector<std::int32_t> ses;
  dev_walk_list(db().sr_se_pool, db().sr_table.sepntr[static_cast<std::size_t>(sr)], ses);
  return ses;
}

// Whether some superelement of the subregion takes its current from the field.
bool sreg_current_from_field(int key) {
  const std::vector<std::int32_t> ses = sr_superelements(key);
  // An empty subregion gives false, so a missing field is no reason to refuse its current.
  return std::any_of(ses.begin(), ses.end(), [](int se) { return dev_current_from_field(se); });
}

// The subregion current (A) in the solution of the problem type.
void sreg_current(int key, float& re, float& im) {
  const model::SrTable& t = db().sr_table;
  const auto r = static_cast<std::size_t>(key);
  if (dev_eddy_solution()) {
    // The largest conductivity among the valid superelements decides where the current comes from;
    // one conducting superelement is enough.
    float sigma = 0.0f;
    for (int se : sr_superelements(key))
      if (dev_key_valid(DevTable::Superelement, se))
        sigma = std::max(sigma, db().se_table.conduc[static_cast<std::size_t>(se)]);
    // A conducting subregion carries induced current, so its total is the sum over the elements.
    // With no conductivity the current defined in the table is the whole answer.
    if (sigma > 1e-30f) {
      float loss;
      sreg_loss_current(key, loss, re, im);
    } else {
      re = t.cur_re[r];
      im = t.cur_im[r];
    }
  } else {
    re = t.cur_re[r];
    // Outside an eddy-current solution the current is a plain real value, so the stored imaginary
    // word is not passed on.
    im = 0.0f;
  }
}

// The mean current density (A/mm2) of the subregion: the currents of its superelements over
// its area.
void sreg_current_density(int key, float& re, float& im) {
  re = im = 0.0f;
  float area = 0.0f, sum_re = 0.0f, sum_im = 0.0f;
  for (int se : sr_superelements(key)) {
    // An invalid superelement adds neither current nor area, so the mean covers the valid ones
    // alone.
    if (!dev_key_valid(DevTable::Superelement, se)) continue;
    float current[2], density[2], a = 0.0f;
    spel_current(se, current, density);
    const std::int32_t one[1] = {se};
    spel_list_area(one, a);
    sum_re += current[0];
    sum_im += current[1];
    area += a;
  }
  // From square metres to square millimetres: 0.0002 m2 becomes 200 mm2, and 1000 A over it gives
  // 5 A/mm2.
  const float mm2 = area * 1e6f;
  // Without area the density stays at the zeros set on entry instead of being divided by zero.
  if (mm2 == 0.0f) return;
  re = sum_re / mm2;
  im = sum_im / mm2;
}

}  // namespace

bool sreg_list_area(std::span<const std::int32_t> keys, float& area) {
  // Summed locally and assigned at the end, so a failure leaves the caller's area untouched. An
  // empty list succeeds with 0, and a key listed twice counts twice.
  float sum = 0.0f;
  for (int sr : keys) {
    if (!dev_key_valid(DevTable::Subregion, sr)) return false;
    float a = 0.0f;
    if (!spel_list_area(sr_superelements(sr), a)) return false;
    sum += a;
  }
  area = sum;
  return true;
}

bool sreg_loss_current(int key, float& loss, float& cur_re, float& cur_im) {
  // Cleared before the key is tested, so an invalid key leaves zeros. A superelement that fails
  // later leaves the partial sums behind, so the values count only when the result is true.
  loss = cur_re = cur_im = 0.0f;
  if (!dev_key_valid(DevTable::Subregion, key)) return false;
  for (int se : sr_superelements(key)) {
    float l, re, im;
    if (!spel_loss_current(se, l, re, im)) return false;
    loss += l;
    cur_re += re;
    cur_im += im;
  }
  return true;
}

bool dev_read_sreg_data(int acc, int& key, std::string_view name, DevData& data) {
  const store::TsStateRead last_run;
  bool ok = false;
  // A used key marks the subregion, also when only its validity is asked.
  const auto mark = [](int sr) { mark_sr(sr, kSregMarkColour); };
  // A false return ends the read with ok as the answer, which covers a refused key as well as a
  // query that is complete without an item. The key is passed by reference and may be settled
  // here, so it indexes the table only afterwards.
  if (!dev_select(DevTable::Subregion, acc, key, name, kSregTexts, data, ok, mark)) return ok;
  const model::ModelDb& d = db();
  const model::SrTable& t = d.sr_table;
  const auto r = static_cast<std::size_t>(key);
  const double unit = dev_unit();
  // Table fields and the member list come first, so the branches below see just the names that
  // neither helper handled.
  if (dev_read_named_fields<model::SrFieldList>(t, key, name, data) ||
      dev_read_member_item(name, "se", d.sr_se_pool, t.sepntr[r], key, data))
    return true;
  if (name == "key") {
    data.set_int(key);
  } else if (name == "area") {
    float area = 0.0f;
    const std::int32_t one[1] = {key};
    sreg_list_area(one, area);
    // The area is in square metres and is divided by the square of the script's unit of length:
    // with a unit of 0.001, 0.0002 becomes 200.
    data.set_reals({area / (unit * unit)});
  } else if (name == "cur" || name == "ecur") {
    // A field is demanded only when some superelement takes its current from it; defined currents
    // can be read before any calculation.
    if (sreg_current_from_field(key) && dev_refuse_without_field(data)) return false;
    float re = 0.0f, im = 0.0f;
    sreg_current(key, re, im);
    data.set_reals({re, im});
  } else if (name == "curd") {
    if (sreg_current_from_field(key) && dev_refuse_without_field(data)) return false;
    float re, im;
    sreg_current_density(key, re, im);
    data.set_reals({re, im});
  } else if (name == "eclos" || name == "curlos") {
    // Losses come from the solved elements, so a field is required here wherever the current comes
    // from.
    if (dev_refuse_without_field(data)) return false;
    float loss, re, im;
    sreg_loss_current(key, loss, re, im);
    data.set_reals({loss * dev_per_length_unit()});
  } else if (name == "volt") {
    if (control().problem_type == kProblemTransient) {
      // The state of a run in time is real: the subregion's voltage of the last step in volts,
      // as the winding's; the second word holds a bar's driving field, no voltage.
      data.set_reals({t.volt_re[r], 0.0f});
    } else {
      const double per_length = dev_per_length_unit();
      data.set_reals({t.volt_re[r] * per_length, t.volt_im[r] * per_length});
    }
  } else {
    return data.fail(kSregTexts.unknown);
  }
  return true;
}

bool dev_read_wdg_data(int acc, int& key, std::string_view name, DevData& data) {
  const store::TsStateRead last_run;
  bool ok = false;
  // The same sequence as for a subregion, but no marking callback is passed.
  if (!dev_select(DevTable::Winding, acc, key, name, kWdgTexts, data, ok)) return ok;
  const model::ModelDb& d = db();
  const model::WbTable& t = d.wb_table;
  const auto w = static_cast<std::size_t>(key);
  if (dev_read_named_fields<model::WbFieldList>(t, key, name, data) ||
      dev_read_member_item(name, "sr", d.wb_sr_pool, t.srpntr[w], key, data))
    return true;
  if (name == "key") {
    data.set_int(key);
  } else if (name == "flux") {
    float re, im;
    std::string message;
    if (qsl_flux_winding(key, re, im, message) != 0) return data.fail(message);
    data.set_reals({re, im});
  } else if (name == "volt") {
    if (control().problem_type == kProblemTransient) {
      // In a run in time the stored pair is returned as it stands, without a flux calculation or
      // length scaling.
      data.set_reals({t.volt_re[w], t.volt_im[w]});
    } else {
      // Here re and im receive the flux and are dropped; the call is made for its effect on the
      // stored voltages, so it has to precede their reading.
      float re, im;
      std::string message;
      // Refreshes the stored voltages of a time-harmonic field, which it induces; the voltages
      // of a static field are those defined for the winding and need no field.
      if (qsl_flux_winding(key, re, im, message) != 0 && time_harmonic_field(control()))
        return data.fail(message);
      // Per metre in a plane model, to the script's unit of length; an r-z ring's whole.
      const double per_length = dev_per_length_unit();
      // t refers to the table itself, so these are the voltages as the call above left them.
      data.set_reals({t.volt_re[w] * per_length, t.volt_im[w] * per_length});
    }
  } else {
    return data.fail(kWdgTexts.unknown);
  }
  return true;
}

bool dev_write_sreg_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message) {
  static constexpr WriterTexts kWriterTexts{"Number of input values is zero",
                                            "No valid subregion selected"};
  // Refuses an empty value list before anything is marked or changed, so values[0] exists below.
  if (!dev_writer_start(DevTable::Subregion, acc, key, values, kWriterTexts, message)) return false;
  mark_sr(key, kSregMarkColour);
  if (name != "rlength") {
    message = "Unknown subregion data type to set";
    return false;
  }
  // Every superelement is tested before the first one changes.
  const std::vector<std::int32_t> ses = sr_superelements(key);
  // A bad key in the stored list means a damaged model, so it goes to dev_fatal and not back to
  // the script as a message.
  for (int se : ses)
    if (!dev_key_valid(DevTable::Superelement, se))
      dev_fatal("set_septr: superelement does not exist");
  // Further input values are ignored. A subregion without superelements writes nothing and still
  // succeeds.
  for (int se : ses) db().se_table.rlength[static_cast<std::size_t>(se)] = values[0];
  return true;
}

int qsl_get_sreg_data(lua_State* L) {
  return dev_query(L, "get_sreg_data", [&] {
    const std::string name = dev_name_arg(L, "get_sreg_data");
    // get_sr_key_xy lets the helper find the key from a point. The key is settled at this stage,
    // so the reader below is called with kAccKey.
    const int key = dev_key_arg(L, "get_sreg_data", "subregion", get_sr_key_xy);
    return dev_get_result(L, "get_sreg_data", "subregion", name, key, [&](int& k, DevData& data) {
      return dev_read_sreg_data(kAccKey, k, name, data);
    });
  });
}

int qsl_set_sreg_data(lua_State* L) {
  return dev_set_command(L, "set_sreg_data", "subregion",
                         "Number of arguments have to be equal 3 or 4", dev_write_sreg_data);
}

int qsl_get_wdg_data(lua_State* L) {
  return dev_query(L, "get_wdg_data", [&] {
    const std::string name = dev_name_arg(L, "get_wdg_data");
    const int key = dev_key_arg(L, "get_wdg_data", "winding", get_wb_key_xy);
    return dev_get_result(L, "get_wdg_data", "winding", name, key, [&](int& k, DevData& data) {
      return dev_read_wdg_data(kAccKey, k, name, data);
    });
  });
}

}  // namespace quelm::qsl
