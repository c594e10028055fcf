// The program's front to the mask library: loading masks by name and the message line.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// Shows the named mask (placement 0) or lays it over the screen in the rectangle of placement
// 1..24. The first call takes the mask directory from FEM_MASK and starts the mask library.
void open_mask(std::string_view name, int placement);
// The program's standard message output: the text (at most 80 characters) on the message line.
void write_mess(std::string_view text);
// Writes the text at (row, column) of the screen with the display attribute, cut so that it
// ends by column 80; a negative attribute clears |attribute| columns from there instead (rows 1
// to 22 get the mask's own text back, rows 23 and 24 blanks). Nothing while no screen is shown.
void write_mess_at(int row, int column, int attribute, std::string_view text);

}  // namespace quelm
