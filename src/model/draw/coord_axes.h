// The coordinate-system symbol of the model view: two short axes in the upper left corner of
// the graphics window with their labels, X and Y, R and Z, or R and PHI by the model's
// co-system.
#pragma once

#include <array>
#include <string_view>

namespace quelm::model {

// The segment of the picture that takes the symbol and the label block when they are drawn
// while no other segment is open; a fresh start of the pictures deletes it with the scratch
// segments, as the symbol is drawn anew then.
inline constexpr std::string_view kAxesSegment = "AXES";

// Draws the symbol in the colour |colour| and, when the colour is not negative, the label block
// of the picture (model/draw/picture_label_block.h). With keep_colour 0 a colour equal to the
// background is stepped to the next one that differs from it (`next_colour`); any other value
// keeps it, so that the background colour erases the symbol. With keep_scratch 0
// the scratch segment is closed while the symbol is drawn and opened again as it was (the
// symbol is not transient); any other value draws into whatever segment is open. With no
// segment open the drawing goes into the segment kAxesSegment of the current picture, so that
// a written picture holds it too; a call that draws the label block starts that segment afresh
// (one symbol, one block). Nothing while graphics are off or before the graphics window has
// been set up (the axis switch of the view state).
void draw_coord_axes(int colour, int keep_colour, int keep_scratch);

// The symbol and the label block drawn afresh into their segment in the current window: the
// segment replays in the window it is written with, which may have changed since it was drawn
// (a new view of the model) or never held them (a model just opened). The scratch segment is
// set aside meanwhile; nothing while another segment is open or under the switches of
// `draw_coord_axes`.
void refresh_coord_axes();

// Whether the area (viewport x from, x to, y from, y to, in the units of the current viewport)
// meets the place of the symbol in the upper left corner of the window.
bool coord_axes_symbol_meets(const std::array<float, 4>& area);

// A diagram takes the symbol's place: the symbol is erased from the screen and left out of the
// picture (`axes_symbol_covered` of the view state) until the next fresh start; the label block
// stays.
void cover_coord_axes_symbol();

// Puts the model into the co-system `system` (control().coord_system): the symbol of the old
// system is erased with the background colour and that of the new one drawn (the symbols
// alone). Nothing when the
// system is in force already.
void switch_coord_system(int system);

}  // namespace quelm::model
