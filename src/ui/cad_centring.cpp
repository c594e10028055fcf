/*
 * Moves nodes and geometry points so that a chosen position becomes the origin, and holds the menu
 * choices and file opening that go with it. The functions work directly on the database and share
 * the geometry edit state: the format stored by cad_keep_menu_state decides what open_cad_file
 * asks for, and origin_moved records that the origin is settled. Mode 1 stands for geometry points
 * in the functions that take either kind, so keys gathered by centre_of_area must go to
 * shift_listed_points with the same mode.
 */
#include "ui/cad_centring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/cad/cad_extent.h"
#include "model/cad/geometry_edit_state.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/db/db_node_chains.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/polygon_tests.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

namespace cad_centring_detail {

constexpr std::size_t kLayerLength = 40;

// Returns false when the key yields no coordinates; callers then skip it, so it affects neither a
// box nor a shift. The key is copied because read_pnt takes it by reference.
bool read_xy(int mode, int key, float& x, float& y) {
  if (mode == 1) {
    int k = key;
    return model::read_pnt(model::kByKey, k, x, y);
  }
  return model::node_xy(key, x, y);
}

void rewrite_xy(int mode, int key, float x, float y) {
  if (mode == 1) {
    model::rewr_pnt(key, x, y);
    return;
  }
  // A node record holds more than its position, so it is read whole, changed in x and y, and
  // written back; filling a fresh record would lose the other fields.
  model::NodFields f;
  int k = key;
  model::read_nod_raw(model::kByKey, k, f);
  f.x = x;
  f.y = y;
  model::rewr_nod(key, f);
}

// The box of all geometry points (mode 1) or nodes.
model::WindowBox extent(int mode) {
  model::WindowBox b;
  std::vector<std::int32_t> keys;
  model::get_pnt_nod_keys(mode == 1 ? 1 : 0, keys);
  for (int key : keys) {
    float x = 0, y = 0;
    if (read_xy(mode, key, x, y)) b.add(x, y);
  }
  return b;
}

}  // namespace cad_centring_detail

void cad_keep_menu_state(int mode, int& direction, int& format, std::string& layer, int& unit,
                         int text_length) {
  using namespace cad_centring_detail;  // NOLINT(google-build-using-namespace)
  model::CadMenuState& s = model::geometry_edit().cad_menu;
  if (mode == 1) {
    direction = s.direction;
    format = s.cad_format;
    unit = s.cad_unit_flag;
    layer = s.layer;
    layer.resize(static_cast<std::size_t>(std::max(text_length, 0)), ' ');
    return;
  }
  s.direction = direction;
  s.cad_format = format;
  s.cad_unit_flag = unit;
  // Cut first, then padded, so the stored text has exactly 40 characters: a 3-character layer
  // gains 37 blanks, a 50-character one loses its last 10.
  s.layer = layer.substr(0, std::min(kLayerLength, layer.size()));
  s.layer.resize(kLayerLength, ' ');
}

void open_cad_file(std::string& name, int mode, int& unit, int& status) {
  (void)mode;
  unit = -1;
  const int format = model::geometry_edit().cad_menu.cad_format;
  // With a remembered format other than 1 or 2 the extension stays empty and no prompt is written,
  // but the selection still opens.
  std::string_view extension;
  if (format == 1) {
    write_mess_at(24, 1, 0, " Select IGES-file by means of function \"Select file\":");
    extension = "igs";
  } else if (format == 2) {
    write_mess_at(24, 1, 0, " Select DXF-file by means of function \"Select file\":");
    extension = "dxf";
  }
  int open_mode = 1;
  file_select_menu1(name, extension, extension, 0, io::kFormText, open_mode, 0, status);
  // The prompt row is blanked before the status test, so it also disappears when the selection
  // ends without a file.
  write_mess_at(24, 1, -80, " ");
  if (status != 0) return;
  io::file_open(name, io::kFormText, io::kModeOld, unit);
  if (unit < 0) status = 1;
}

void centre_of_area(int mode, int vertex_count, std::span<const float> px,
                    std::span<const float> py, int& count, std::vector<std::int32_t>& keys,
                    float& cx, float& cy, int& found) {
  using namespace cad_centring_detail;  // NOLINT(google-build-using-namespace)
  found = 1;
  cx = cy = 0.0f;
  count = 0;
  keys.clear();
  if (vertex_count < 3) {
    found = 0;
    return;
  }
  // The shortest of the three lengths limits the polygon, so first(n) never reaches past a span: a
  // count of 5 with 4 x and 3 y values uses 3 vertices.
  const auto n = std::min({static_cast<std::size_t>(vertex_count), px.size(), py.size()});
  std::vector<std::int32_t> all;
  model::get_pnt_nod_keys(mode == 1 ? 1 : 0, all);
  if (all.empty()) {
    found = 0;
    return;
  }
  model::WindowBox b;
  for (int key : all) {
    float x = 0, y = 0;
    if (!read_xy(mode, key, x, y)) continue;
    if (model::pnt_in_poly(px.first(n), py.first(n), x, y) != 0) continue;
    keys.push_back(key);
    b.add(x, y);
  }
  count = static_cast<int>(keys.size());
  // The centre is the middle of the box, not the mean of the points: x values 0, 1 and 10 give 5.
  // Points on one horizontal or vertical line, such as (1, 2) and (5, 2), give found 0, although
  // count and keys still list them.
  if (b.xmax - b.xmin > 0.0f && b.ymax - b.ymin > 0.0f && count > 0) {
    cx = b.xmin + (b.xmax - b.xmin) * 0.5f;
    cy = b.ymin + (b.ymax - b.ymin) * 0.5f;
    model::draw_marker_cosys(cx, cy, 0, 5, 3);
    return;
  }
  found = 0;
}

// Calls come in pairs with the same two variables: mode 1 fills them before overwriting the
// control state, and the other call reads them back. A second mode 1 call in between would replace
// the saved values with the keyboard settings.
void cad_swap_coord_state(int mode, int& saved_device, int& saved_system) {
  ControlState& c = control();
  if (mode == 1) {
    saved_device = c.device;
    saved_system = c.coord_system;
    c.device = kDeviceKeyboard;
    c.coord_system = kCoordCartesian;
    return;
  }
  c.device = saved_device;
  c.coord_system = saved_system;
}

void shift_listed_points(int mode, int count, std::span<const std::int32_t> keys, float rx,
                         float ry) {
  using namespace cad_centring_detail;  // NOLINT(google-build-using-namespace)
  model::redraw_pictures();
  // A negative count becomes 0 before the cast; cast directly, it would turn into a huge unsigned
  // number and select the whole list.
  const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), keys.size());
  for (std::size_t i = 0; i < n; ++i) {
    float x = 0, y = 0;
    if (!read_xy(mode, keys[i], x, y)) continue;
    rewrite_xy(mode, keys[i], x - rx, y - ry);
  }
  // Measured over the whole model rather than the listed keys, since entries that did not move
  // must stay in view too.
  model::WindowBox b;
  if (mode == 1) model::extent_geom_points(b);
  else model::extent_nodes(b);
  // The window is ordered xmin, xmax, ymin, ymax, whereas zoom_fit_margins takes both minima
  // first.
  const grf::Window& w = grf::grf_state().zoom_window;
  if (b.xmin >= w[0] && b.xmax <= w[1] && b.ymin >= w[2] && b.ymax <= w[3]) return;
  int status = 0;
  grf::zoom_fit_margins(b.xmin, b.ymin, b.xmax, b.ymax, status);
  if (mode == 1) model::redraw_points();
  else model::draw_ndchn(1);
}

void ask_centre_to_origin(float& cx, float& cy, int& answer) {
  using namespace cad_centring_detail;  // NOLINT(google-build-using-namespace)
  cx = cy = 0.0f;
  answer = 0;
  // Only nodes are considered here: a model with geometry points alone gets answer 0 and no
  // question.
  if (model::get_numnd() == 0) return;
  const model::WindowBox b = extent(0);
  cx = b.xmin + (b.xmax - b.xmin) * 0.5f;
  cy = b.ymin + (b.ymax - b.ymin) * 0.5f;
  // Each axis is compared with its own box side. A box from -49.5 to 50.5 has its centre at 0.5,
  // within the limit of 1, and counts as centred; from -40 to 60 the centre is 10 and the user is
  // asked.
  if (std::fabs(cx) <= 0.01f * (b.xmax - b.xmin) && std::fabs(cy) <= 0.01f * (b.ymax - b.ymin)) {
    model::geometry_edit().origin_moved = 1;
    return;
  }
  model::draw_marker_cosys(cx, cy, 0, 5, 3);
  int choice = kAnswerNo;
  choice_dialog("Move center of area to origin of co-system ?( Yes/No )", kChoiceNoYes, choice);
  answer = choice == kAnswerYes ? 1 : 0;
}

void shift_model_origin(float px, float py, int mark, int unused) {
  using namespace cad_centring_detail;  // NOLINT(google-build-using-namespace)
  (void)unused;
  // Collects the shifted positions of both nodes and geometry points while they are rewritten, so
  // the fit below needs no second scan.
  model::WindowBox b;
  std::vector<std::int32_t> keys;
  model::get_pnt_nod_keys(0, keys);
  if (!keys.empty()) model::redraw_pictures();
  for (int key : keys) {
    float x = 0, y = 0;
    if (!read_xy(0, key, x, y)) continue;
    rewrite_xy(0, key, x - px, y - py);
    b.add(x - px, y - py);
  }
  model::get_pnt_nod_keys(1, keys);
  for (int key : keys) {
    float x = 0, y = 0;
    if (!read_xy(1, key, x, y)) continue;
    rewrite_xy(1, key, x - px, y - py);
    b.add(x - px, y - py);
  }
  if (mark != 0) {
    // The box is widened to hold (0, 0) and (px, py), since markers are drawn at both and must
    // fall inside the fitted window.
    b.xmin = std::min(b.xmin, 0.0f);
    b.ymin = std::min(b.ymin, 0.0f);
    b.xmax = std::max(b.xmax, 0.0f);
    b.ymax = std::max(b.ymax, 0.0f);
    b.add(px, py);
    int status = 0;
    grf::zoom_fit_area(b.xmin, b.ymin, b.xmax, b.ymax, status);
    for (int symbol : {5, 4}) model::draw_marker_cosys(0.0f, 0.0f, 0, symbol, 1);
    for (int symbol : {5, 4}) model::draw_marker_cosys(px, py, 0, symbol, 3);
    grf::g_flush();
  } else {
    // Drawing in the background colour erases. The signs suit a call that takes an earlier shift
    // back: marks set at (3, 2) by a shift of (3, 2) are erased by the call with (-3, -2).
    const int background = grf::view().background_colour;
    for (int symbol : {5, 4}) model::draw_marker_cosys(-px, -py, 0, symbol, background);
    grf::g_flush();
    int status = 0;
    grf::zoom_back(status);
    model::draw_marker_cosys(0.0f, 0.0f, 0, 1, 3);
  }
  // Only the first kind present is drawn: superelements, else node chains, else bare points.
  if (model::get_numse() > 0) model::draw_model();
  else if (model::get_numnc() > 0) model::draw_ndchn(1);
  else if (model::get_numpt() > 0) model::redraw_points();
  model::geometry_edit().origin_moved = 1;
}

}  // namespace quelm::ui
