#include "qsl/data/dev_elem_data.h"

#include <cstdlib>
#include <lua.hpp>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/eval/point_flux.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_flux.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/db/db_elements.h"
#include "model/mesh/element_geometry.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/data/dev_named_fields.h"
#include "qsl/data/elem_induc_steps.h"
#include "qsl/backends/ilist.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr ReaderTexts kTexts{"no valid element selected, key is out of range",
                             "no valid element selected", "unknown element data type to read"};
constexpr int kStepCapacity = 360;
constexpr float kMinPerm = 1e-6f;
constexpr int kCommonListCapacity = 20;

// a / b, 0 when b is 0 (no material, no area).
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// The element's area in the measure of the model's coordinate system (the integral of r dr dphi
// in a polar model, the meridian section in an r-z model): the area over which the windings
// spread their currents and the field solutions integrate the current density, so that area
// times density is the current. An element of a type the field has no functions for counts by
// its corners.
float element_area(int key) {
  const int type = db().ele_table.type[static_cast<std::size_t>(key)];
  if (type < 1 || type > 5) return model::calc_ele_area(type, key);
  float integral = 0.0f, area = 0.0f;
  calc::calc_ele_int_vp(key, type, integral, area);
  return area;
}

// The loss density (W/mm3) of the element's loss `loss` (W per metre of length; in an r-z model
// the whole ring's, W): per metre of length, in an r-z model per metre of the ring's
// circumference 2 pi r at the element's centre, over the area in mm2.
float loss_density(int key, float loss) {
  float length = 1.0f;
  if (control().coord_system == kCoordRz) {
    float r = 0.0f, z = 0.0f;
    model::ele_center(key, r, z);
    length = kTwoPi * r;
  }
  return ratio(ratio(loss, length), element_area(key) * 1e6f) * 0.001f;
}

// Current density (A/mm2) of the element in the solution of the problem type: the element's
// current over its area in a conductor of a time-harmonic or transient solution (its eddy
// currents with it, as the plots show them).
void current_density(int key, float& re, float& im) {
  re = im = 0.0f;
  const int se = std::abs(static_cast<int>(db().ele_table.sekey[static_cast<std::size_t>(key)]));
  if (!dev_key_valid(DevTable::Superelement, se)) return;
  const model::SeTable& t = db().se_table;
  const auto s = static_cast<std::size_t>(se);
  if (dev_current_from_field(se)) {
    float loss, cur_re, cur_im;
    elem_loss_current(key, loss, cur_re, cur_im);
    const float mm2 = element_area(key) * 1e6f;
    re = ratio(cur_re, mm2);
    im = ratio(cur_im, mm2);
  } else if (time_harmonic_field(control())) {
    re = t.curd_re[s] * 1e-6f;
    im = t.curd_im[s] * 1e-6f;
  } else {
    re = t.curd_re[s] * 1e-6f;
  }
}

// The failure of a stored flux density of the load step that is not available, with its
// reason.
bool refuse_induc(int status, int load_step, DevData& data) {
  return data.fail("data access failed, " + elem_induc_refusal(status, load_step));
}

// "induc(x)": one stored move step (components, position).
bool induc_at_step(int key, int move_step, int load_step, DevData& data) {
  float position, b1, b2;
  int status = 1;
  elem_induc_at_step(key, move_step, load_step, position, b1, b2, status);
  if (status != kInducFound) return refuse_induc(status, load_step, data);
  if (state().calc.multi_ctrl->linear_flag == 1 && !stored_instants()) position /= dev_unit();
  data.set_reals({b1, b2, position});
  return true;
}

// "induc()": every stored move step, three columns (components, position).
bool induc_all_steps(int key, int load_step, DevData& data) {
  const int n = state().calc.loss_lists->loss_pos_count;
  std::vector<float> positions, b1, b2;
  int capacity = kStepCapacity, status = 1;
  elem_induc_all_steps(key, load_step, positions, b1, b2, capacity, status);
  if (status != kInducFound) return refuse_induc(status, load_step, data);
  if (capacity != n + 1) return data.fail("data access failed");
  std::vector<float> columns(b1);
  columns.insert(columns.end(), b2.begin(), b2.end());
  columns.insert(columns.end(), positions.begin(), positions.end());
  data.set_columns(3, capacity, std::move(columns));
  return true;
}

}  // namespace

bool dev_read_elem_data(int acc, int& key, std::string_view name, int move_step, int load_step,
                        DevData& data) {
  const store::TsStateRead last_run;
  bool ok = false;
  if (!dev_select(DevTable::Element, acc, key, name, kTexts, data, ok)) return ok;
  model::ModelDb& d = db();
  const model::EleTable& t = d.ele_table;
  const auto u = static_cast<std::size_t>(key);
  const double unit = dev_unit();
  if (dev_read_named_fields<model::EleFieldList>(t, key, name, data)) return true;
  if (name == "key") {
    data.set_int(key);
  } else if (name == "perm") {
    data.set_reals({ratio(1.0f, t.reluc_1[u]), ratio(1.0f, t.reluc_2[u])});
  } else if (name == "ndpntr") {
    data.set_int(t.nd_pntr[u]);
  } else if (name == "nxt_ndpntr") {
    data.set_int(dev_cell_link(d.el_nd_pool, key));
  } else if (name == "ndkey") {
    data.set_int(dev_cell_value(d.el_nd_pool, key));
  } else if (name == "ndkeys") {
    DevEleNodes nodes{};
    int k = key;
    const int n = dev_read_elnd(kAccKey, k, nodes);
    data.set_int_list(std::vector<std::int32_t>(nodes.begin(), nodes.begin() + n));
  } else if (name == "vertices") {
    DevPolygon x{}, y{};
    const int n = dev_ele_polygon(key, x, y);
    std::vector<float> columns;
    for (int i = 0; i < n; ++i) columns.push_back(x[static_cast<std::size_t>(i)] / unit);
    for (int i = 0; i < n; ++i) columns.push_back(y[static_cast<std::size_t>(i)] / unit);
    data.set_columns(2, n, std::move(columns));
  } else if (name == "xycp") {
    float x, y;
    elem_centroid(key, x, y);
    data.set_reals({x / unit, y / unit});
  } else if (name == "area") {
    data.set_reals({element_area(key) / (unit * unit)});
  } else if (name == "induc") {
    if (dev_refuse_without_field(data)) return false;
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    data.set_reals({b1, b2});
  } else if (name == "induc(x)") {
    return induc_at_step(key, move_step, load_step, data);
  } else if (name == "induc()") {
    return induc_all_steps(key, load_step, data);
  } else if (name == "curd" || name == "ecurd") {
    const int se = std::abs(static_cast<int>(t.sekey[u]));
    if (dev_current_from_field(se) && dev_refuse_without_field(data)) return false;
    float re, im;
    current_density(key, re, im);
    data.set_reals({re, im});
  } else if (name == "curlosd" || name == "eclosd") {
    if (dev_refuse_without_field(data)) return false;
    float loss, re, im;
    elem_loss_current(key, loss, re, im);
    data.set_reals({loss_density(key, loss)});
  } else if (name == "pmfelosd") {
    data.set_reals({model::ele_loss_density_shown(key)});
  } else {
    return data.fail(kTexts.unknown);
  }
  return true;
}

bool dev_write_elem_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message) {
  static constexpr WriterTexts kWriterTexts{"number of input values is zero",
                                            "no valid element selected"};
  if (!dev_writer_start(DevTable::Element, acc, key, values, kWriterTexts, message)) return false;
  if (name == "perm") {
    for (float v : values) {
      if (v < kMinPerm) {
        message = "permeability have to be greater than 1e-6";
        return false;
      }
    }
    if (values.size() != 2) {
      message = "two permeability values are expected";
      return false;
    }
    model::EleTable& t = db().ele_table;
    t.reluc_1[static_cast<std::size_t>(key)] = 1.0f / values[0];
    t.reluc_2[static_cast<std::size_t>(key)] = 1.0f / values[1];
    return true;
  }
  const std::size_t width = dev_named_width<model::EleFieldList>(name);
  if (width == 0) {
    message = "unknown element data type to set";
    return false;
  }
  if (values.size() != width) {
    message = name == "mag" ? "two magnetisation values are expected"
                            : "two reluctivity values are expected";
    return false;
  }
  dev_write_named_fields<model::EleFieldList>(db().ele_table, key, name, values);
  return true;
}

void elem_centroid(int key, float& x, float& y) {
  DevPolygon xs{}, ys{};
  const int n = dev_ele_coords(key, xs, ys);
  x = y = 0.0f;
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    x += xs[static_cast<std::size_t>(i)];
    y += ys[static_cast<std::size_t>(i)];
  }
  x /= static_cast<float>(n);
  y /= static_cast<float>(n);
}

float elem_list_area(std::span<const std::int32_t> keys) {
  float area = 0.0f;
  for (int k : keys)
    if (dev_key_valid(DevTable::Element, k)) area += element_area(k);
  return area;
}

bool elem_loss_current(int key, float& loss, float& cur_re, float& cur_im) {
  int not_conductor = 0;
  calc::calc_ele_loss_com(key, loss, cur_re, cur_im, not_conductor);
  // The mean loss of a time-harmonic field is half that of its peak; a static field and the
  // instant of a run in time give theirs, whatever frequency an earlier solution left.
  if (harmonic_field_freq(control()) > 0.0f) loss *= 0.5f;
  return not_conductor == 0;
}

bool dev_eddy_solution() {
  return time_harmonic_field(control()) || control().problem_type == kProblemTransient;
}

bool dev_current_from_field(int se) {
  if (!dev_key_valid(DevTable::Superelement, se)) return false;
  return dev_eddy_solution() &&
         db().se_table.conduc[static_cast<std::size_t>(se)] > 1e-30f;
}

bool dev_refuse_without_field(DevData& data) {
  if (calc::field_solution_held()) return false;
  data.fail(calc::kNoFieldSolution);
  return true;
}

int elem_common_nodes(int key_1, int key_2) {
  ilist lists[2];
  const int keys[2] = {key_1, key_2};
  for (int i = 0; i < 2; ++i) {
    create_ilist(lists[i], kCommonListCapacity);
    DevPolygon x{}, y{};
    dev_ele_coords(keys[i], x, y);  // tests the element and its nodes
    DevEleNodes nodes{};
    int k = keys[i];
    const int n = dev_read_elnd(kAccKey, k, nodes);
    for (int j = 0; j < n; ++j) il_add(lists[i], 0, nodes[static_cast<std::size_t>(j)]);
  }
  int count = 0;
  for (int a = 0; a < il_count(lists[0]); ++a)
    for (int b = 0; b < il_count(lists[1]); ++b)
      if (lists[0].e[a] == lists[1].e[b]) ++count;
  il_destroy(lists[0]);
  il_destroy(lists[1]);
  return count;
}

int qsl_get_elem_data(lua_State* L) {
  return dev_query(L, "get_elem_data", [&] {
    const int n = lua_gettop(L);
    const std::string name = dev_name_arg(L, "get_elem_data");
    const bool one_step = name.find("(x)") != std::string::npos;
    const bool all_steps = !one_step && name.find("()") != std::string::npos;
    int key = 0, move_step = 1, load_step = 1;
    bool at_point = false;
    int point_arg = 0;  // argument of the x coordinate in the location form
    if (one_step && (n == 3 || n == 4)) {
      key = qsl_int_arg(L, 2);
      move_step = qsl_int_arg(L, 3);
      if (n == 4) load_step = qsl_int_arg(L, 4);
    } else if (one_step && n == 5) {
      at_point = true;
      point_arg = 2;
      move_step = qsl_int_arg(L, 4);
      load_step = qsl_int_arg(L, 5);
    } else if (all_steps && (n == 2 || n == 3)) {
      key = qsl_int_arg(L, 2);
      if (n == 3) load_step = qsl_int_arg(L, 3);
    } else if (all_steps && n == 4) {
      at_point = true;
      point_arg = 2;
      load_step = qsl_int_arg(L, 4);
    } else if (!one_step && !all_steps && n == 2) {
      key = qsl_int_arg(L, 2);
    } else if (!one_step && !all_steps && n == 3) {
      at_point = true;
      point_arg = 2;
    } else {
      qsl_error(L, "get_elem_data(), wrong number of arguments\n");
    }
    if (at_point) {
      const float x = qsl_length_arg(L, point_arg), y = qsl_length_arg(L, point_arg + 1);
      if (!find_elem_xy(x, y, key))
        qsl_error(L, "get_elem_data(), element could not be found at location\n");
    }
    if (move_step <= 0)
      qsl_error(L, "get_elem_data(), mstep (move step) has to be greater than 0\n");
    if (load_step <= 0)
      qsl_error(L, "get_elem_data(), lstep (load step) has to be greater than 0\n");
    if (key <= 0) qsl_error(L, "get_elem_data(), elkey has to be greater than 0\n");
    return dev_get_result(L, "get_elem_data", "element", name, key, [&](int& k, DevData& data) {
      return dev_read_elem_data(kAccKey, k, name, move_step, load_step, data);
    });
  });
}

int qsl_set_elem_data(lua_State* L) {
  return dev_set_command(L, "set_elem_data", "element", "number of arguments have to be 3 or 4",
                         dev_write_elem_data);
}

}  // namespace quelm::qsl
