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
// Writes the text, without its trailing blanks and cut to end by column 80, at row and column
// of the mask screen with the attribute bits 1 reverse, 4 bold, 8 blinking; a negative
// attribute clears that many columns instead. Without the mask screen (a quiet run, or the
// mask library not started) the text goes to standard error like a message.
void write_mess_at(int row, int column, int attribute, std::string_view text);
// Whether nobody can answer a question on the screen: a quiet run (-b, -g) or the mask
// library not started.
bool unattended_run();

}  // namespace quelm
