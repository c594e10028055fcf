/*
 * Fills model entities in a colour and marks them, for C++ callers and for four script commands. A
 * fill works down the ownership lists, from winding to subregions to superelements to elements,
 * and the bottom step draws one polygon. Colour and pattern are graphics state that
 * `dev_fill_attributes` sets, so it has to run before the polygons it applies to. The script
 * commands share one body, `draw_record_command`, which reads a key or a location from the
 * arguments and takes the rest from a table row.
 */
#include "qsl/data/dev_drawing.h"

#include <cstdlib>
#include <lua.hpp>
#include <vector>

#include "grf/grf_primitives.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "model/draw/model_drawing.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr int kCartesianFill = 1;

// Fills the element's polygon (no flush).
void fill_polygon(int key) {
  DevPolygon x{}, y{};
  const int n = dev_ele_polygon(key, x, y);
  model::fill_polygon_arcs(kCartesianFill, x.data(), y.data(), n);
}

// The valid elements of a valid superelement, filled in list order (no flush).
void fill_superelement(int se) {
  std::vector<std::int32_t> elements;
  dev_walk_list(db().se_el_pool, db().se_table.elpntr[static_cast<std::size_t>(se)], elements);
  for (int e : elements)
    if (dev_key_valid(DevTable::Element, e)) fill_polygon(e);
}

// The valid superelements of a valid subregion, each with its attributes and a flush.
void fill_subregion(int sr, int colour, int mode) {
  std::vector<std::int32_t> ses;
  dev_walk_list(db().sr_se_pool, db().sr_table.sepntr[static_cast<std::size_t>(sr)], ses);
  for (int se : ses) {
    // Set again for each superelement, before its key is tested; an invalid member changes the
    // attributes and flushes but fills nothing.
    dev_fill_attributes(colour, mode);
    if (dev_key_valid(DevTable::Superelement, se)) fill_superelement(se);
    grf::g_flush();
  }
}

// The element at the point and its superelement key; 0 when there is none.
int se_at(float x, float y) {
  int element = 0;
  if (!find_elem_xy(x, y, element)) return 0;
  // The link can be stored negative; its magnitude is the superelement key, so -12 and 12 both
  // give 12.
  return std::abs(static_cast<int>(db().ele_table.sekey[static_cast<std::size_t>(element)]));
}

// Arguments of the drawing commands: (key, colour, mode) or (x, y, colour, mode).
struct DrawArgs {
  bool at_point = false;
  int key = 0;
  double sx = 0, sy = 0;  // script units
  float x = 0, y = 0;     // metres
  int colour = 0, mode = 0;
};

DrawArgs draw_args(lua_State* L) {
  DrawArgs a;
  const int n = lua_gettop(L);
  if (n == 3) {
    a.key = qsl_int_arg(L, 1);
    a.colour = qsl_int_arg(L, 2);
    a.mode = qsl_int_arg(L, 3);
  } else if (n == 4) {
    a.at_point = true;
    // Arguments 1 and 2 are read twice: as plain numbers for a trace in script units, and
    // converted to metres for the search.
    a.sx = luaL_checknumber(L, 1);
    a.sy = luaL_checknumber(L, 2);
    a.x = qsl_length_arg(L, 1);
    a.y = qsl_length_arg(L, 2);
    a.colour = qsl_int_arg(L, 3);
    a.mode = qsl_int_arg(L, 4);
  } else {
    qsl_arg_error(L, "Number of arguments have to be 3 or 4");
  }
  return a;
}

}  // namespace

void dev_fill_attributes(int colour, int mode) {
  grf::g_polygattr(mode == 1 ? 0 : 1, 1, grf::fill_colour(colour), grf::fill_pattern(colour));
  grf::g_color(grf::colour_var(grf::kColourCtrlWord));
}

void dev_fill_element(int key) {
  if (db().ele_table.sekey[static_cast<std::size_t>(key)] != 0) fill_polygon(key);
  grf::g_flush();
}

void draw_node_key(int acc, int& key, int colour, int marker) {
  int c = std::abs(colour);
  // A positive colour equal to the background would not show, so 8 replaces it, while a negative
  // one is used by magnitude without that swap: with background 3, colour 3 gives 8 and -3 gives
  // 3. A boundary condition above 0 overrides both below.
  if (colour > 0 && colour == grf::view().background_colour) c = 8;
  int bc, per_nd, sv_pntr;
  float x, y, vp_re, vp_im;
  dev_read_node(acc, key, 0, bc, per_nd, sv_pntr, x, y, vp_re, vp_im);
  if (bc > 0) c = grf::colour_var(grf::kColourBoundary);
  grf::g_color(c);
  grf::g_marker_symbol(marker);
  grf::g_marker(x, y);
  grf::g_flush();
}

void draw_element(int acc, int& key, int colour, int mode) {
  dev_fill_attributes(colour, mode);
  DevElem e;
  dev_read_elem(acc, key, e);
  // The read takes the key by reference, so this test and the table index below use the value it
  // leaves.
  if (key < 1) dev_fatal("read_elem: no valid element");
  // An element without a superelement is not drawn; the attributes set above stay in force.
  if (db().ele_table.sekey[static_cast<std::size_t>(key)] == 0) return;
  fill_polygon(key);
  grf::g_flush();
}

void draw_elem_fill(int key, int colour, int mode) { draw_element(kAccKey, key, colour, mode); }

void draw_superelement(int key, int colour, int mode) {
  dev_fill_attributes(colour, mode);
  if (dev_key_valid(DevTable::Superelement, key)) fill_superelement(key);
  grf::g_flush();
}

void draw_subregion(int key, int colour, int mode) {
  if (dev_key_valid(DevTable::Subregion, key)) fill_subregion(key, colour, mode);
  grf::g_flush();
}

void draw_winding(int key, int colour, int mode) {
  if (dev_key_valid(DevTable::Winding, key)) {
    std::vector<std::int32_t> subregions;
    dev_walk_list(db().wb_sr_pool, db().wb_table.srpntr[static_cast<std::size_t>(key)], subregions);
    for (int sr : subregions) {
      if (!dev_key_valid(DevTable::Subregion, sr)) continue;
      fill_subregion(sr, colour, mode);
      grf::g_flush();
    }
  }
  grf::g_flush();
}

int mark_se(int se, int colour) {
  int status = 0;
  model::draw_se_mark(se, colour, status);
  return status;
}

void draw_sr_mark(int sr, int colour, int& status) {
  std::vector<std::int32_t> ses;
  // An invalid subregion leaves the list empty, and so ends in status 1 just like one without
  // superelements.
  if (dev_key_valid(DevTable::Subregion, sr))
    dev_walk_list(db().sr_se_pool, db().sr_table.sepntr[static_cast<std::size_t>(sr)], ses);
  if (ses.empty()) {
    status = 1;
    return;
  }
  status = 0;
  for (int se : ses) {
    status = mark_se(se, colour);
    // The first status above 0 ends the loop; marks drawn before it remain.
    if (status > 0) return;
  }
}

int mark_sr(int sr, int colour) {
  int status = 0;
  draw_sr_mark(sr, colour, status);
  return status;
}

void draw_point_xy(float x, float y, int colour, int marker) {
  model::draw_symbol(x, y, colour, marker);
}
void g_move_xy(float x, float y) { grf::g_move(x, y); }
void g_draw_xy(float x, float y) { grf::g_draw(x, y); }
void g_color_index(int colour) { grf::g_color(colour); }
void g_flush_c() { grf::g_flush(); }

void draw_text_xy(float x, float y, const char* text, float size, int kind) {
  model::draw_text_at(x, y, text, size, kind);
}

void draw_line_xy(float x1, float y1, float x2, float y2, int colour) {
  model::draw_line_col(x1, y1, x2, y2, colour);
}

int next_colour_c(int c, int avoid) {
  const int background = grf::view().background_colour;
  // Example with background 0: c = 5, avoid = 5 gives 6, and c = 15, avoid = 15 steps to 16 and
  // gives 0. With background 6, c = 5, avoid = 5 lands on 6 and gives 1. A colour that matches
  // neither is returned unchanged.
  while (c == avoid || c == background) {
    ++c;
    if (c == background) return 1;
    if (c > 15) return 0;
  }
  return c;
}

void locate_xy(int mode, float& x, float& y, int& key_code) {
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  model::locate_rph(mode, x, y, key_code, pick_r, pick_phi, pick_status);
}

namespace {

bool valid_se_at(float x, float y, int& se) {
  se = se_at(x, y);
  // `se` is written even when the result is false, so it may hold 0 or an invalid key.
  return dev_key_valid(DevTable::Superelement, se);
}

// The commands that draw one record by key or at a location differ in these only.
struct DrawRecord {
  const char* command;
  const char* what;
  bool (*locate)(float x, float y, int& key);
  void (*draw)(int key, int colour, int mode);
  bool trace_script_units;  // the trace shows the location as given, else in metres
  bool flush;
};

// The script functions below pick their row by index, so the order of the rows must match them.
constexpr DrawRecord kDrawRecords[] = {
    {"draw_elem", "element", find_elem_xy, draw_elem_fill, false, false},
    {"draw_spel", "superelement", valid_se_at, draw_superelement, false, true},
    {"draw_sreg", "subregion", get_sr_key_xy, draw_subregion, false, false},
    {"draw_wdg", "winding", get_wb_key_xy, draw_winding, true, false},
};

int draw_record_command(lua_State* L, const DrawRecord& r) {
  return dev_command(L, r.command, [&] {
    DrawArgs a = draw_args(L);
    if (a.at_point) {
      if (qsl_trace_on(L)) {
        if (r.trace_script_units) qsl_printf("Draw %s at (%g,%g)\n", r.what, a.sx, a.sy);
        else qsl_printf("Draw %s at (%g ,%g)\n", r.what, a.x, a.y);
      }
      int key = 0;
      // A location where nothing is found draws nothing and gives no error.
      if (r.locate(a.x, a.y, key)) r.draw(key, a.colour, a.mode);
    } else {
      if (qsl_trace_on(L)) qsl_printf("Draw %s with key %d\n", r.what, a.key);
      // The key goes on untested: `draw_elem` calls `dev_fatal` when the read leaves it below 1,
      // the others draw nothing for an invalid key.
      r.draw(a.key, a.colour, a.mode);
    }
    if (r.flush) grf::g_flush();
    return 0;
  });
}

}  // namespace

int qsl_draw_elem(lua_State* L) { return draw_record_command(L, kDrawRecords[0]); }

int qsl_draw_spel(lua_State* L) { return draw_record_command(L, kDrawRecords[1]); }

int qsl_draw_sreg(lua_State* L) { return draw_record_command(L, kDrawRecords[2]); }

int qsl_draw_wdg(lua_State* L) { return draw_record_command(L, kDrawRecords[3]); }

}  // namespace quelm::qsl
