// Drawing of model entities for the scripts and the command-line interpreter: one node marker,
// one element filled, the elements of a superelement, subregion or winding filled in a colour
// number (1..16), the marks of superelements and subregions in a marking colour, thin wrappers
// of the graphics primitives with arguments by value, and the script commands `draw_elem`,
// `draw_spel`, `draw_sreg`, `draw_wdg`. Everything draws through the graphics kernel, which
// shows nothing while graphics are off.
#pragma once

struct lua_State;

namespace quelm::qsl {

// Polygon attributes of a colour number and mode (first attribute 0 for mode 1, else 1; the
// colour and the fill pattern of the number's entries in the fill maps) and the element-line
// colour.
void dev_fill_attributes(int colour, int mode);
// Fills the element's polygon when it belongs to a superelement, then flushes; the key must be
// valid.
void dev_fill_element(int key);

void draw_node_key(int acc, int& key, int colour, int marker);
void draw_element(int acc, int& key, int colour, int mode);
// `draw_element` by key (access mode 2).
void draw_elem_fill(int key, int colour, int mode);
void draw_superelement(int key, int colour, int mode);
void draw_subregion(int key, int colour, int mode);
void draw_winding(int key, int colour, int mode);
int mark_se(int se, int colour);
// Marks every superelement of the subregion; status 1 when it has none, else the first status
// above 0 of a mark, or 0.
void draw_sr_mark(int sr, int colour, int& status);
int mark_sr(int sr, int colour);

void draw_point_xy(float x, float y, int colour, int marker);
void g_move_xy(float x, float y);
void g_draw_xy(float x, float y);
void g_color_index(int colour);
void g_flush_c();
void draw_text_xy(float x, float y, const char* text, float size, int kind);
void draw_line_xy(float x1, float y1, float x2, float y2, int colour);
// Steps c up past the colour to avoid and the background colour: 1 when a step lands on the
// background colour, 0 when it passes 15.
int next_colour_c(int c, int avoid);
void locate_xy(int mode, float& x, float& y, int& key_code);

int qsl_draw_elem(lua_State* L);
int qsl_draw_spel(lua_State* L);
int qsl_draw_sreg(lua_State* L);
int qsl_draw_wdg(lua_State* L);

}  // namespace quelm::qsl
