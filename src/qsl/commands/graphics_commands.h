// Script commands that draw into the graphics window and write its pictures to files: clear
// the window, draw the superelements, node chains and mesh, fit it to the node chains, flush, a point marker, a line, a text, the
// plot file of the pictures (`save_metafile`), and `export_results_1D`; with the plain-value
// companions of the command-line interpreter.
//
// In a script run the drawing commands switch graphics on (a batch run starts with graphics
// off) and start the picture file on first use, so that what they draw reaches the pictures
// that `save_metafile` writes.
#pragma once

#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Script commands.
int qsl_grf_clear(lua_State* L);
int qsl_draw_spels(lua_State* L);
int qsl_draw_ndchns(lua_State* L);
int qsl_draw_mesh_edge(lua_State* L);
int qsl_grf_flush(lua_State* L);
int qsl_adapt_window(lua_State* L);
int qsl_point(lua_State* L);
int qsl_line(lua_State* L);
int qsl_text(lua_State* L);
int qsl_save_metafile(lua_State* L);
int qsl_export_results_1d(lua_State* L);

// Graphics on, and the picture file started when none is open; drawing goes into the scratch
// segment when no segment is open.
void qsl_graphics_on();

// Direct functions: points in script units; no trace, no hint.
void grf_clear_direct();
// Every superelement filled in its colour; every node chain (the marker option changes
// nothing); the outline of every element.
void draw_spels_direct();
void draw_ndchns_direct(int marker);
void draw_mesh_edge_direct();
// The window fitted to the box of the geometry.
void adapt_window_direct();
// The window fitted to the node chains, as the script command.
void adapt_window_new_direct();
void point_direct(TPoint p, int colour, int marker);
void line_direct(TPoint p1, TPoint p2, int colour);
void text_direct(TPoint p, std::string_view text, float size, int colour);
// The status of the plot file (0 written) with the reason in `message`.
int save_metafile_direct(std::string_view name, std::string& message);

}  // namespace quelm::qsl
