// The message line: every error, warning and note of the mask library, and the short messages
// of the rest of the program, shown on row 24 from a table of 32 texts until a key is pressed.
#pragma once

#include <string>
#include <string_view>

namespace quelm::msk {

// The stored text of message n (60 characters; "@" marks where the value goes); for a number
// outside 1..32 "MSKERROR: error message", n in ten columns and " not found.".
std::string msk_message_text(int n);
// The 70-character message line of message n with the value put in at its "@".
std::string msk_message_line(int n, std::string_view value);

// Shows message n with the value on row 24 followed by " [] ", waits for a key and erases
// the row again (Ctrl-G as that key makes a screen hardcopy first). Message 14 shows nothing.
// A run without a console (options -b and -g) writes the message to standard error instead
// and does not wait.
void mskerror(int n, std::string_view value);
// The same, but the key that ends the message is left for the next read: a hint that must not
// take the user's next key away from the menu under it.
void mskerror_keep_key(int n, std::string_view value);
// A message of the program (not of a mask editor, whose messages a replay never meets): the key
// that takes it away is recorded in the input log being written and, during a playback, taken
// from the log when it holds it there.
void mskerror_logged(int n, std::string_view value);

}  // namespace quelm::msk
