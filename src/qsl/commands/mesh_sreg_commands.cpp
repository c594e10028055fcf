#include "qsl/commands/mesh_sreg_commands.h"

#include <cmath>
#include <cstdio>
#include <lua.hpp>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "grf/grf_state.h"
#include "model/db/db_room.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_settings.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_window.h"
#include "model/db/mesh_index.h"
#include "model/db/point_search.h"
#include "model/regions/subregions.h"
#include "qsl/backends/lua_refine_mesh.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "model/draw/model_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kSubregionNameLength = 16;
constexpr std::size_t kStoredNameLength = 4;  // what the model's subregion table keeps of a name

bool meshing_off() { return control().ndchn_with_nodes == 0; }

// The mesh parameter of the generator, overridden by a number in mesh.con1 until `restore`.
class Con1Override {
 public:
  explicit Con1Override(lua_State* L) : saved_(model::mesh_settings().gleich_seit_dreieck) {
    float value = 0.0f;
    if (qsl_get_number(L, "mesh.con1", value) == 1) {
      active_ = true;
      model::mesh_settings().gleich_seit_dreieck = value;
    }
  }
  float value() const { return model::mesh_settings().gleich_seit_dreieck; }
  void restore() {
    if (active_) model::mesh_settings().gleich_seit_dreieck = saved_;
    active_ = false;
  }

 private:
  float saved_;
  bool active_ = false;
};

std::string point_message(const char* format, float x, float y) {
  char text[128];
  std::snprintf(text, sizeof text, format, x, y);
  return text;
}

std::string meshing_message(int status, float x, float y) {
  return point_message(status == 1 ? "mesh existing at %f %f" : "point external to object %f %f",
                       x, y);
}

// Why the superelement at the point cannot join a subregion; empty when it can.
std::string subregion_refusal(float x, float y) {
  int se = 0, status = 1;
  model::find_se_at_xy(x, y, se, status);
  if (status != 0) {
    int ele = 0;
    model::find_orphan_ele_at_xy(x, y, ele, status);
    return status == 0 ? "Data error: Delete all Mesh, Define Mesh or SE-Mesh again"
                       : "No mesh at pointer location";
  }
  model::SeFields f;
  int key = se;
  model::read_se(model::kByKey, key, f);
  if (f.srkey != 0) return "This superelement is a subregion - Try next!!";
  return {};
}

// Whether the current subregion's key no longer names the subregion it was set for. The
// record outlives the subregion (delete_sreg) and the model (a new or loaded one): its key
// then names no subregion, or another one, and no superelement may join it.
bool current_subregion_lost(const QslState::CurrentSubregion& r) {
  if (r.key == 0) return false;
  if (!model::db().sr_table.in_use(r.key)) return true;
  int key = r.key;
  model::SrFields f;
  model::read_sr(model::kByKey, key, f);
  return blank_pad(f.name, kStoredNameLength) != blank_pad(r.name, kStoredNameLength);
}

// Why the current subregion record cannot take the superelement at the point; empty when it
// can.
std::string current_selection_refusal(float x, float y) {
  const QslState::CurrentSubregion& r = qsl_state().current_subregion;
  if (r.selection_key == model::kKeyEndPicking) return {};
  std::string refusal = current_subregion_lost(r)
                            ? "the current subregion \"" + r.name +
                                  "\" is no longer in the model (name a subregion or start one "
                                  "with def_new_subreg)"
                            : subregion_refusal(x, y);
  // A new subregion needs room in the model's table.
  if (refusal.empty() && r.key == 0) model::db_room(model::NUMSR, 1, refusal);
  return refusal;
}

// The selection of the current subregion record at the point; a refusal raises the command's
// error after the marker.
void select_into_current(lua_State* L, const char* command, float x, float y) {
  QslState::CurrentSubregion& r = qsl_state().current_subregion;
  const std::string refusal = current_selection_refusal(x, y);
  if (refusal.empty()) model::sel_se_subregion(x, y, r.selection_key, r.key, r.name, r.colour);
  model::mark_command_point(x, y);
  if (!refusal.empty()) qsl_error(L, std::string(command) + "(), " + refusal);
}

std::string cut_name(std::string_view name) {
  return std::string(name.substr(0, kSubregionNameLength));
}

// Deletes the mesh of the superelement at (x, y) (metres) and says why it could not: a point
// outside the box of the model's nodes (the box named) can not mean any superelement of it; a
// point inside that meets no superelement is refused only when `refuse_none`, else it deletes
// nothing silently. Empty once done.
std::string delete_mesh_at(float x, float y, bool refuse_none) {
  const double unit = qsl_state().unit_of_length;
  const model::TreeBox box = model::node_extent();
  if (!box.empty() && !box.holds(x, y)) {
    // The box's sides in script units, the rounding of single-precision nodes on an axis cut.
    const double size = model::model_length_scale();
    const auto side = [&](double v) {
      return number_text(std::fabs(v) < 1e-6 * size ? 0.0 : v / unit);
    };
    return "the point (" + number_text(x / unit) + ", " + number_text(y / unit) +
           ") lies outside the model (x from " + side(box.x0) + " to " + side(box.x1) +
           ", y from " + side(box.y0) + " to " + side(box.y1) + ")";
  }
  int se = 0, status = 1;
  model::find_se_at_xy(x, y, se, status);
  if (se != 0 && status == 0) {
    model::del_se_mesh(se);
    return {};
  }
  if (!refuse_none) return {};
  return "no superelement at the point (" + number_text(x / unit) + ", " + number_text(y / unit) +
         ")";
}

// The commands that mesh the one superelement at a point differ in the mesher, their name and
// the trace line only.
struct SeMeshing {
  const char* command;
  const char* trace;  // what the trace line says before the mesh parameter
  Status (*mesh)(float x, float y, int status_in);
};

// The fast meshing gives no message; the script error says what its status means, as for the
// full one.
constexpr SeMeshing kSeMeshings[] = {
    {"create_mesh_se", "Mesh superelement", model::mesh_se_at_point},
    {"create_mesh_se_short", "Mesh superelement (fast method)", model::mesh_se_short},
};

int mesh_se_command(lua_State* L, const SeMeshing& m) {
  if (meshing_off()) return 0;
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  grf::Window window{};
  model::chk_ndchn_extent(window);
  Con1Override con1(L);
  if (qsl_trace_on(L)) qsl_printf("%s: con1=%g\n", m.trace, con1.value());
  const int status = m.mesh(x, y, 0).code;
  con1.restore();
  model::mark_command_point(x, y);
  if (status != 0) qsl_error(L, std::string(m.command) + "(), " + meshing_message(status, x, y));
  lua_pushinteger(L, status);
  return 1;
}

}  // namespace

// The command line deletes the mesh whether the script's meshing switch is on or off.
int delete_mesh_se_direct(TPoint p, std::string& message) {
  message.clear();
  message = delete_mesh_at(qsl_length(p.x), qsl_length(p.y), true);
  return message.empty() ? 0 : 1;
}

int create_mesh_se_direct(TPoint p, std::string& message) {
  float x = qsl_length(p.x), y = qsl_length(p.y);
  int status = 0;
  status = model::mesh_se_at_point(x, y).code;
  message.clear();
  if (status != 0) message = meshing_message(status, x, y);
  return status;
}

int create_mesh_direct(std::string& message) {
  std::string text;
  int status = model::mesh_drawn_regions(text);
  message.clear();
  if (status != 0) message = std::string(quelm::trimmed(text)) + "\n";
  return status;
}

int def_new_subreg_direct(TPoint p, std::string_view name, int colour, int new_flag,
                          std::string& message) {
  message.clear();
  float x = qsl_length(p.x), y = qsl_length(p.y);
  QslState::CurrentSubregion& r = qsl_state().current_subregion;
  if (new_flag != 0) {
    r = {colour, 0, 0, cut_name(name)};
  } else if (!name.empty()) {
    // A name that is not found leaves the current subregion as it was.
    int key = 0, found_colour = 0;
    model::lua_add_to_subreg(cut_name(name), key, found_colour);
    if (key == 0) {
      message = "no subregion is named \"" + std::string(cut_name(name)) + "\"";
      return -1;
    }
    r.name = cut_name(name);
    r.key = key;
    r.colour = found_colour;
  }
  message = current_selection_refusal(x, y);
  if (message.empty()) model::sel_se_subregion(x, y, r.selection_key, r.key, r.name, r.colour);
  model::mark_command_point(x, y);
  return message.empty() ? 0 : -1;
}

int qsl_delete_sreg(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  if (qsl_trace_on(L)) qsl_print("Deleting subregion\n");
  model::del_subregion(x, y, 0);
  model::mark_command_point(x, y);
  return 0;
}

int qsl_delete_mesh_se(lua_State* L) {
  if (meshing_off()) return 0;
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  if (qsl_trace_on(L)) qsl_print("Delete super element mesh\n");
  const std::string refusal = delete_mesh_at(x, y, false);
  if (!refusal.empty()) qsl_error(L, "delete_mesh_se(), " + refusal);
  model::mark_command_point(x, y);
  return 0;
}

int qsl_create_mesh_se(lua_State* L) { return mesh_se_command(L, kSeMeshings[0]); }

int qsl_create_mesh_se_short(lua_State* L) { return mesh_se_command(L, kSeMeshings[1]); }

int qsl_refine_mesh(lua_State* L) {
  if (meshing_off()) return 0;
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  const std::string region = luaL_checkstring(L, 3);
  const int level = qsl_positive_count_arg(L, 4);
  int kind = 0;
  if (region == "spel") kind = kRefineSpel;
  else if (region == "sreg") kind = kRefineSreg;
  else if (region == "wdg") kind = kRefineWdg;
  else qsl_error(L, "refine_mesh(), no valid region specified (spel, sreg and wdg)");
  if (qsl_trace_on(L))
    qsl_printf("Refining %s mesh at refinement level %d\n", region.c_str(), level);
  int status = 0;
  std::string message;
  lua_refine_mesh(x, y, kind, level, status, message);
  if (status != 0) qsl_error(L, "refine_mesh(), " + message);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_create_mesh(lua_State* L) {
  if (meshing_off()) return 0;
  Con1Override con1(L);
  if (qsl_trace_on(L)) qsl_printf("Mesh all: con1=%g\n", con1.value());
  // Open node chains would leave the whole model unmeshed without a word in a batch run.
  std::string open_text;
  if (model::check_open_ndchn(0, open_text) != 0) {
    con1.restore();
    qsl_error(L, "create_mesh(),\nnode chains with an open end, nothing meshed\n");
  }
  CallStatus call(200);
  std::string text;
  call.status = model::mesh_drawn_regions(text);
  call.message = blank_fill(text, 200);
  con1.restore();
  if (call.status != 0) qsl_raise_status(L, "create_mesh", call, ErrorForm::B);
  return 0;
}

int qsl_def_new_subreg(lua_State* L) {
  if (meshing_off()) return 0;
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  std::size_t len = 0;
  const char* name = luaL_checklstring(L, 3, &len);
  int colour = qsl_number_or_keyword(L, 4, qsl_parse_colour,
                                     "def_new_subreg(), please prefer a string as the 4th argument");
  std::string stored = cut_name(std::string_view(name, len));
  if (qsl_trace_on(L)) qsl_printf("New subregion \"%s\"\n", stored.c_str());
  qsl_state().current_subregion = {colour, 0, 0, stored};
  select_into_current(L, "def_new_subreg", x, y);
  return 0;
}

int qsl_add_to_subreg(lua_State* L) {
  if (meshing_off()) return 0;
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  std::size_t len = 0;
  const char* name = luaL_optlstring(L, 3, "", &len);
  luaL_optinteger(L, 4, 0);
  std::string given(name, len);
  if (qsl_trace_on(L)) {
    if (given.empty()) qsl_print("Add to current subregion\n");
    else qsl_printf("Add to subregion '%s'\n", given.c_str());
  }
  QslState::CurrentSubregion& r = qsl_state().current_subregion;
  if (!given.empty()) {
    // A name that is not found leaves the current subregion as it was.
    int key = 0, colour = 0;
    model::lua_add_to_subreg(cut_name(given), key, colour);
    if (key == 0) qsl_error(L, "add_to_subreg(), " + given + " not found.\n");
    r.name = cut_name(given);
    r.key = key;
    r.colour = colour;
  }
  select_into_current(L, "add_to_subreg", x, y);
  return 0;
}

}  // namespace quelm::qsl
