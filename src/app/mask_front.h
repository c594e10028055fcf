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
// Writes the text at (row, column) of the mask screen with the video attribute, ending at
// column 80 at the latest (rows 23 and 24 lie below the mask); a negative attribute clears
// |attribute| columns from there instead. While the mask library shows no screen (a quiet run,
// or not started yet) a text goes to standard error like the message line.
void write_mess_at(int row, int column, int attribute, std::string_view text);
// Clears the fixed message row of the mask screen and writes the text there (at most 80
// characters).
void write_mess_row(std::string_view text);
// Asks the question with the buttons of `set`; `answer` holds the proposed button on entry and
// the chosen one on return. In the unattended run modes the answer is 1 at once.
void choice_dialog(std::string_view question, int set, int& answer);
// Whether nobody can answer a question on the screen: a quiet run (-b, -g) or the mask
// library not started.
bool unattended_run();

}  // namespace quelm
