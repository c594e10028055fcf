// Mask screens: loading a full-screen mask, laying a window of another mask over it and taking
// it away again (a stack of saved windows in the PATCH scratch file), repainting, free texts,
// the cursor, and the one output buffer through which every byte reaches the terminal.
#pragma once

#include <string_view>

#include "msk/msk_state.h"

namespace quelm::msk {

// Loads the named mask (directory allowed before the name) as the full screen and shows it.
void msknextm(std::string_view name);
// Shows rows row1..row2, columns col1..col2 of the named mask over the screen as window
// `window`, saving what it covers.
void msknextm_over(std::string_view name, int window, int row1, int row2, int col1, int col2);
// Takes the last saved window off the stack: restore 1 puts the saved content back and makes
// the mask below current again; 0 only drops the saved window.
void mskpatch(int restore);
// Reads the screen part of the mask "name" into the layer; on a read error the message line
// shows "MSKRESTORE: cannot read <name>.MAS" and the call goes on.
void mskrestore(std::string_view name, int& width, Layer& layer);
// Repaints rows 1 to 22 from the screen model.
void mskrepaint();
// Writes a text at (row, col) with an attribute byte; a negative attribute -n takes n cells
// of such a text off the screen again.
void mskput_text(int row, int col, int attr, std::string_view text);
void msksetcurs(int row, int col);
void mskcurfw(int n);
// Cursor on the first cell of the named field of the current level (row 1, column 1 when the
// level has no such field), then flush.
void mskcursor_field(std::string_view name);
// Appends bytes to the output buffer (flushing first when they would not fit).
void msk_out(std::string_view bytes);
// Sends the output buffer to the terminal and empties it.
void msk_flush();

}  // namespace quelm::msk
