// Two drawings of the graphics menus: the frame just inside the model window ("Draw Frame")
// and the five lines of free picture text at a picked position.
#pragma once

namespace quelm::ui {

// A closed rectangle 2 % of the window's width and height inside the model window, in the
// frame colour (black instead of white on a white background). Drawn whether graphics are on
// or not.
void draw_window_frame();

// The five lines of picture text, the first with its upper left corner at (x, y), each line
// two text heights (a thirtieth of the window height) below the one before; blank lines are
// skipped but keep their place. On return (x, y) is the position of the fifth line. Nothing while graphics are off.
void draw_text_block(float& x, float& y);

}  // namespace quelm::ui
