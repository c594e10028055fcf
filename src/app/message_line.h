// The program's standard message output: the message line of the masks.
#pragma once

#include <string_view>

namespace quelm {

// Shows the text (without trailing blanks, cut to 80 characters) on the message line.
void write_mess(std::string_view text);

}  // namespace quelm
