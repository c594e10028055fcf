// Keys of a Linux terminal turned into the bytes of the console's keyboard.
//
// The console layer delivers every key as a VT100 would send it in the mask library's
// conventions: the arrow keys as ESC "[A" (up), "[B" (down), "[C" (right), "[D" (left); F1 to F4
// as ESC "OP" to "OS"; the Delete key as 127; the Backspace key as 8; Ctrl-X as 16; every
// other key with a character as that character. A Linux terminal sends these keys in several
// forms (cursor keys in normal or application mode, F1 to F4 as SS3 or CSI sequences, Delete
// as ESC "[3~", Backspace as 127); this unit reads one key in any of those forms and gives
// back its bytes. Keys without a character (Home, End, the page keys, Insert, F5 and above)
// and a lone Escape give nothing. Keypad keys in application mode (ESC "O" and one of
// "M", "l", "m", "n", "p" to "y") pass unchanged.
#pragma once

#include <functional>
#include <string>

namespace quelm::platform {

// Reads one input byte, waiting at most the given milliseconds (negative: without limit);
// returns 0..255, kReadTimeout or kReadEnd (terminal_device.h).
using ByteReader = std::function<int(int timeout_ms)>;

// How long the rest of an escape sequence may take to arrive after its ESC.
inline constexpr int kEscapeWaitMs = 60;

// Result of reading one key.
struct KeyBytes {
  std::string bytes;     // the console's bytes of the key; empty for a key without a meaning
  bool interrupt = false;  // the key was Ctrl-C (arrives only while the terminal does not
                           // turn it into a signal itself)
  bool end = false;      // the input is closed
};

// Reads one key (waits for its first byte without limit). With `utf8` a character typed as
// UTF-8 comes as its code page 437 byte (nothing when the code page lacks it); otherwise
// bytes above 127 pass unchanged.
KeyBytes read_terminal_key(const ByteReader& read, bool utf8);

}  // namespace quelm::platform
