/*
 * Gives scripts basic drawing: model views, single points, lines and texts, window fitting, and
 * the export of pictures and 1D results. A drawing command typically reads its arguments, calls
 * qsl_graphics_on to get an open picture and a matching window, and then calls its direct
 * function. The direct functions here do not prepare the picture themselves, so other callers must
 * call qsl_graphics_on first. Points are in script units up to the direct functions, which scale
 * them with qsl_length.
 */
#include "qsl/commands/graphics_commands.h"

#include <lua.hpp>
#include <string>

#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/grx_file.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/winding_drawing.h"
#include "qsl/backends/lua_picture_export.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::qsl {

namespace {

constexpr int kWindowOfChains = 1;
constexpr std::size_t kTextLength = 255;
constexpr std::size_t kTableName = 60;
constexpr std::string_view kScriptPicture = "QUELM";

// The fixed trace line of a command, when traces are on.
void trace(lua_State* L, std::string_view line) {
  // For fixed texts; commands that print values test qsl_trace_on themselves and use qsl_printf.
  if (qsl_trace_on(L)) qsl_print(line);
}

// Takes two neighbouring arguments, so the next free one is arg + 2. The braces fix the order of
// evaluation: x is checked before y.
TPoint point_arg(lua_State* L, int arg) {
  return {luaL_checknumber(L, arg), luaL_checknumber(L, arg + 1)};
}

}  // namespace

// Can be called before every drawing step: with a picture file and a segment already open, it just
// sets the flag and the window again. The window is copied last, after any file or segment has
// been opened.
void qsl_graphics_on() {
  grf::view().graphics_on = 1;
  // The window was set up at the start of the run; a script that draws before any model opened
  // its picture file draws into a picture file of its own.
  if (!model::picture_file_open()) {
    model::open_grx_file(kScriptPicture);
  } else if (!grf::grf_state().segment_open) {
    grf::scratch_segment(1);
  }
  // The picture shows the model view: the kernel's window follows the view's window, which
  // adapt_window and the zooms set.
  grf::kernel_window_to_view();
}

void grf_clear_direct() { model::redraw_pictures(); }

void draw_spels_direct() { model::draw_model(); }

void draw_ndchns_direct(int marker) { model::draw_ndchn(marker); }

void draw_mesh_edge_direct() { model::draw_mesh(); }

void adapt_window_direct() {
  // The window handed over is local and is dropped on return. The script command adapt_window does
  // not come through here but uses adapt_window_new_direct.
  grf::Window old{};
  model::chk_ndchn_extent(old);
}

void adapt_window_new_direct() { model::set_window_ndchn(kWindowOfChains); }

void point_direct(TPoint p, int colour, int marker) {
  model::draw_symbol(qsl_length(p.x), qsl_length(p.y), colour, marker);
}

void line_direct(TPoint p1, TPoint p2, int colour) {
  model::draw_line_dxf(qsl_length(p1.x), qsl_length(p1.y), qsl_length(p2.x), qsl_length(p2.y),
                       colour);
}

void text_direct(TPoint p, std::string_view text, float size, int colour) {
  // The position is scaled but the size is passed as given. The cut to 255 characters covers
  // callers other than qsl_text, which reads its text with the same limit.
  model::draw_text_at(qsl_length(p.x), qsl_length(p.y), text.substr(0, kTextLength), size, colour);
}

int save_metafile_direct(std::string_view name, std::string& message) {
  return save_picture_file(name, message);
}

int qsl_grf_clear(lua_State* L) {
  trace(L, "Clear graphics window\n");
  qsl_graphics_on();
  grf_clear_direct();
  return 0;
}

int qsl_draw_spels(lua_State* L) {
  trace(L, "Draw superelements\n");
  qsl_graphics_on();
  draw_spels_direct();
  return 0;
}

int qsl_draw_ndchns(lua_State* L) {
  // Read ahead of qsl_graphics_on, so that an argument error does not open a picture file first.
  const auto marker = qsl_int_arg(L, 1);
  trace(L, "Draw node chains\n");
  qsl_graphics_on();
  draw_ndchns_direct(marker);
  return 0;
}

int qsl_draw_mesh_edge(lua_State* L) {
  trace(L, "Draw mesh\n");
  qsl_graphics_on();
  draw_mesh_edge_direct();
  return 0;
}

int qsl_grf_flush(lua_State* L) {
  if (qsl_trace_on(L)) qsl_printf("Flushing grafic buffers'\n");
  // Flushes without qsl_graphics_on, so this command neither opens a picture file nor moves the
  // window.
  grf::g_flush();
  return 0;
}

int qsl_adapt_window(lua_State* L) {
  trace(L, "Adapt graphics window\n");
  qsl_graphics_on();
  adapt_window_new_direct();
  return 0;
}

int qsl_point(lua_State* L) {
  const TPoint p = point_arg(L, 1);
  const int colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                           "point(), please prefer a string as the 3rd argument");
  const int marker = qsl_number_or_keyword(L, 4, qsl_parse_point_type,
                                           "point(), please prefer a string as the 4th argument");
  qsl_graphics_on();
  point_direct(p, colour, marker);
  return 0;
}

int qsl_line(lua_State* L) {
  // The points take arguments 1 to 4, which puts the colour at 5.
  const TPoint p1 = point_arg(L, 1), p2 = point_arg(L, 3);
  const int colour = qsl_number_or_keyword(L, 5, qsl_parse_colour,
                                           "line(), please prefer a string as the 5th argument");
  qsl_graphics_on();
  line_direct(p1, p2, colour);
  return 0;
}

int qsl_text(lua_State* L) {
  const TPoint p = point_arg(L, 1);
  const std::string text = qsl_text_arg(L, 3, kTextLength);
  const int colour = qsl_number_or_keyword(L, 4, qsl_parse_colour,
                                           "text(), please prefer a string as the 4th argument");
  // The script gives the colour before the size, whereas text_direct takes the size first.
  const auto size = static_cast<float>(qsl_positive_arg(L, 5));
  qsl_graphics_on();
  text_direct(p, text, size, colour);
  return 0;
}

int qsl_save_metafile(lua_State* L) {
  const std::string name = qsl_file_name_arg(L, 1);
  // Opens the script's own picture file if none is open and brings the window up to date before
  // the picture is saved.
  qsl_graphics_on();
  std::string reason;
  if (save_metafile_direct(name, reason) != 0) qsl_error(L, "save_metafile(), " + reason);
  return 0;
}

int qsl_export_results_1d(lua_State* L) {
  const std::string results = qsl_text_arg(L, 1, kTableName);
  const std::string table = qsl_text_arg(L, 2, kTableName);
  if (qsl_trace_on(L))
    qsl_printf("Exporting 1D results '%s' to array '%s'\n", results.c_str(), table.c_str());
  int count = 0, status = 0;
  std::string message;
  lua_export_results_1d(results, table, count, status, message);
  // A failure has to be raised before the 0 is pushed, since the script takes that 0 as success.
  // The count from the export is not passed on to the script.
  qsl_raise_on_status(L, "export_results_1D", status, message);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
