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

}  // namespace quelm
