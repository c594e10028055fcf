#include "qsl/qcl/qcl_pointer_queries.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_device_data.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_key_lists.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/data/dev_model_data.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/qcl/qcl_console.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

constexpr int kMarkColour = 8;
constexpr int kMarkSymbol = 2;
constexpr int kPosColour = 1;
constexpr float kLabelSize = 0.5f;
constexpr int kLabelLength = 256;
// The move step and load step of an element item that names a step: the command line gives
// none, and reads the first, as the script does without them.
constexpr int kFirstStep = 1;

struct Location {
  float x = 0.0f;
  float y = 0.0f;
  int key_code = 0;
};

// The next location; false when the user ended the input.
bool next_location(Location& at) {
  locate_xy(0, at.x, at.y, at.key_code);
  return at.key_code != model::kKeyEndPicking;
}

// Runs `act` with the key of the object at each location until the input ends; a location
// where `find` finds nothing is only marked. With `last_run_state` the object is found, read and
// drawn in the state the script's queries read (after a run in time the state the run left,
// `store::TsStateRead`), so that the key found at a location and the items read of it come from
// one state, the script's; without it in the model in memory, which the setters write.
template <class Find, class Act>
void each_location(Find find, Act act, bool last_run_state) {
  Location at;
  while (next_location(at)) {
    {
      std::optional<store::TsStateRead> last_run;
      if (last_run_state) last_run.emplace();
      int key = 0;
      if (find(at.x, at.y, key) && key != 0) {
        try {
          act(key);
        } catch (const DevAccessError& e) {
          qcl_printf("%s\n", e.what());
        }
      }
    }
    draw_point_xy(at.x, at.y, kMarkColour, kMarkSymbol);
  }
}

// The loop of the queries: they find and read the object in the state the queries read.
template <class Find, class Act>
void pointer_loop(Find find, Act act) {
  each_location(find, act, true);
}

// The loop of the setters: they find and write the object in the model in memory.
template <class Find, class Act>
void setter_loop(Find find, Act act) {
  each_location(find, act, false);
}

void print_values(const DevData& data) {
  const bool ints = data.kind == 1;
  auto value = [&](std::size_t i) {
    return ints ? (i < data.ints.size() ? static_cast<double>(data.ints[i]) : 0.0)
                : (i < data.reals.size() ? static_cast<double>(data.reals[i]) : 0.0);
  };
  const std::size_t count = ints ? data.ints.size() : data.reals.size();
  if (count == 2) {
    if (ints) qcl_printf("val1 = %d, val2 = %d\n", data.ints[0], data.ints[1]);
    else qcl_printf("val1 = %g, val2 = %g\n", value(0), value(1));
    return;
  }
  if (count == 1) {
    if (ints) qcl_printf("val = %d\n", data.ints[0]);
    else qcl_printf("val = %g\n", value(0));
    return;
  }
  // Lists and tables: every value on one line.
  qcl_printf("val =");
  for (std::size_t i = 0; i < count; ++i) {
    if (ints) qcl_printf(" %d", data.ints[i]);
    else qcl_printf(" %g", value(i));
  }
  qcl_printf("\n");
}

// The values of a data reader, or its message when it refuses.
void print_data(bool ok, const DevData& data) {
  if (ok) print_values(data);
  else qcl_printf("%s\n", data.message.c_str());
}

void print_written(bool ok, const std::string& message, std::span<const float> values) {
  if (!ok) qcl_printf("%s\n", message.c_str());
  else if (values.size() == 1) qcl_printf("val = %g\n", static_cast<double>(values[0]));
  else qcl_printf("val1 = %g, val2 = %g\n", static_cast<double>(values[0]),
                  static_cast<double>(values[1]));
}

void key_query(bool (*find)(float, float, int&), const char* line,
               void (*highlight)(int key)) {
  pointer_loop(find, [&](int key) {
    qcl_printf(line, key);
    highlight(key);
  });
}

void member_query(bool (*find)(float, float, int&), bool (*members)(int, KeyList&),
                  const char* count_line, const char* keys_head, void (*draw)(int, int, int)) {
  pointer_loop(find, [&](int key) {
    KeyList keys;
    members(key, keys);
    qcl_printf(count_line, static_cast<int>(keys.size()));
    qcl_printf("%s", keys_head);
    for (const std::int32_t member : keys) {
      qcl_printf("%d ", member);
      draw(member, 2, 0);
    }
    qcl_printf("\n");
  });
}

double unit() { return dev_unit(); }

}  // namespace

void qcl_drel(int colour, int style) {
  pointer_loop(find_elem_xy, [&](int key) { draw_elem_fill(key, colour, style); });
}

void qcl_gndk() {
  key_query(get_node_key_xy, "Node key = %d\n", [](int key) { draw_node_key(kAccKey, key, 8, 1); });
}
void qcl_gelk() {
  key_query(find_elem_xy, "Element key = %d\n", [](int key) { draw_element(kAccKey, key, 8, 1); });
}
void qcl_gsek() {
  key_query(get_se_key_xy, "Super element key = %d\n", [](int key) { draw_superelement(key, 1, 0); });
}
void qcl_gsrk() {
  key_query(get_sr_key_xy, "Subregion key = %d\n", [](int key) { draw_subregion(key, 1, 0); });
}
void qcl_gwbk() {
  key_query(get_wb_key_xy, "Winding key = %d\n", [](int key) { draw_winding(key, 1, 0); });
}

void qcl_gelkse() {
  member_query(get_se_key_xy, dev_get_se_ele, "numelkeys = %d\n", "elkeys = ", draw_elem_fill);
}
void qcl_gseksr() {
  member_query(get_sr_key_xy, dev_get_sr_se, "numsekeys = %d\n", "sekeys = ", draw_superelement);
}
void qcl_gsrkwb() {
  member_query(get_wb_key_xy, dev_get_wb_sr, "numsrkeys = %d\n", "srkeys = ", draw_subregion);
}

void qcl_gndd(std::string_view name) {
  pointer_loop(get_node_key_xy, [&](int key) {
    qcl_printf("ndkey = %d\n", key);
    DevData data;
    print_data(dev_read_node_data(kAccKey, key, name, data), data);
    draw_node_key(kAccKey, key, 1, 1);
  });
}

void qcl_geld(std::string_view name) {
  pointer_loop(find_elem_xy, [&](int key) {
    qcl_printf("elkey = %d\n", key);
    DevData data;
    print_data(dev_read_elem_data(kAccKey, key, name, kFirstStep, kFirstStep, data), data);
    draw_element(kAccKey, key, 1, 0);
  });
}

namespace {

using ItemReader = bool (*)(int acc, int& key, std::string_view name, DevData& data);

// Prints the key line and the item of each object pointed at, then highlights the object
// (a null highlight draws nothing but the location marker).
void item_query(bool (*find)(float, float, int&), const char* key_line, ItemReader read,
                std::string_view name, void (*highlight)(int key, int colour, int mode)) {
  pointer_loop(find, [&](int key) {
    qcl_printf(key_line, key);
    DevData data;
    print_data(read(kAccKey, key, name, data), data);
    if (highlight) highlight(key, 1, 0);
  });
}

}  // namespace

void qcl_gsed(std::string_view name) {
  item_query(get_se_key_xy, "sekey = %d\n", dev_read_spel_data, name, nullptr);
}

void qcl_gsrd(std::string_view name) {
  item_query(get_sr_key_xy, "srkey = %d\n", dev_read_sreg_data, name, draw_subregion);
}

void qcl_gwbd(std::string_view name) {
  item_query(get_wb_key_xy, "wbkey = %d\n", dev_read_wdg_data, name, draw_winding);
}

namespace {

void set_se(std::string_view name, std::span<const float> values) {
  setter_loop(get_se_key_xy, [&](int key) {
    qcl_printf("sekey = %d\n", key);
    std::string message;
    print_written(dev_write_spel_data(kAccKey, key, name, values, message), message, values);
    draw_superelement(key, 1, 0);
  });
}

}  // namespace

void qcl_ssed(std::string_view name, double value) {
  const std::array<float, 1> values{static_cast<float>(value)};
  set_se(name, values);
}

void qcl_ssed2(std::string_view name, double value_1, double value_2) {
  const std::array<float, 2> values{static_cast<float>(value_1), static_cast<float>(value_2)};
  set_se(name, values);
}

void qcl_ssrd(std::string_view name, double value) {
  const std::array<float, 1> values{static_cast<float>(value)};
  setter_loop(get_sr_key_xy, [&](int key) {
    qcl_printf("srkey = %d\n", key);
    std::string message;
    print_written(dev_write_sreg_data(kAccKey, key, name, values, message), message, values);
    draw_subregion(key, 1, 0);
  });
}

void qcl_gdvd(std::string_view name) {
  DevData data;
  print_data(dev_read_dev_data(name, data), data);
}

void qcl_sdvd(std::string_view name, double value) {
  const std::array<float, 1> values{static_cast<float>(value)};
  std::string message;
  print_written(access_dev_data(name, values, message), message, values);
}

void qcl_sdvd2(std::string_view name, double value_1, double value_2) {
  const std::array<float, 2> values{static_cast<float>(value_1), static_cast<float>(value_2)};
  std::string message;
  print_written(access_dev_data(name, values, message), message, values);
}

void qcl_gmdd(std::string_view name) {
  DevData data;
  print_data(dev_read_mod_data(name, data), data);
}

void qcl_gsmd(std::string_view name) {
  DevData data;
  print_data(dev_read_sim_data(name, data), data);
}

void qcl_pos() {
  Location at;
  while (next_location(at)) {
    draw_point_xy(at.x, at.y, kPosColour, kMarkSymbol);
    const double u = unit();
    // Angle 0 at the origin, half a turn on the negative x axis (also just below it).
    double radius = 0.0, phi = 0.0;
    model::cart_to_pol_axes(static_cast<double>(at.x), static_cast<double>(at.y), radius, phi);
    phi *= kRadToDeg;
    std::array<char, kLabelLength> label{};
    if (control().coord_system == kCoordPolar)
      std::snprintf(label.data(), label.size(), "(%g,%g Dgr)", radius / u, phi);
    else
      std::snprintf(label.data(), label.size(), "(%g,%g)", at.x / u, at.y / u);
    draw_text_xy(at.x, at.y, label.data(), kLabelSize, kPosColour);
    qcl_printf("pointer location:\n# x = %g, y = %g, R = %g, phi = %g Dgr\n", at.x / u, at.y / u,
               radius / u, phi);
  }
}

void qcl_dist() {
  Location first, second;
  while (next_location(first)) {
    draw_point_xy(first.x, first.y, kPosColour, kMarkSymbol);
    if (!next_location(second)) return;
    draw_point_xy(second.x, second.y, kPosColour, kMarkSymbol);
    draw_line_xy(first.x, first.y, second.x, second.y, kPosColour);
    const float dx = second.x - first.x;
    const float dy = second.y - first.y;
    const double distance = std::sqrt(dx * dx + dy * dy) / unit();
    std::array<char, kLabelLength> label{};
    std::snprintf(label.data(), label.size(), "%g", distance);
    draw_text_xy(0.5f * (first.x + second.x), 0.5f * (first.y + second.y), label.data(), kLabelSize,
                 kPosColour);
    qcl_printf("distance: %g\n", distance);
  }
}

TPoint qcl_getcoords() {
  Location at;
  next_location(at);
  return {at.x, at.y};
}

}  // namespace quelm::qsl
