#include "platform/key_translate.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/terminal_device.h"

namespace quelm::platform {

namespace {

constexpr char kEsc = '\x1b';

// Longest parameter text of a control sequence that is still collected.
constexpr std::size_t kMaxParams = 16;

std::string seq(char a, char b) { return std::string{kEsc, a, b}; }

// Keys of one byte are assigned as strings, not as literals: GCC 12 warns falsely (-Wrestrict,
// its bug 105329) about the inlined assignment of a literal to a string in the release build.

// A key that is one byte.
KeyBytes plain_key(int c) {
  KeyBytes k;
  switch (c) {
    case 127: k.bytes = std::string(1, '\x08'); break;  // the Backspace key
    case 24: k.bytes = std::string(1, '\x10'); break;  // Ctrl-X is delivered as Ctrl-P
    case 3: k.interrupt = true; break;
    default: k.bytes = std::string(1, static_cast<char>(c));
  }
  return k;
}

KeyBytes utf8_key(int lead, const ByteReader& read) {
  KeyBytes k;
  int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return k;  // a stray continuation byte
  char32_t cp = static_cast<char32_t>(lead & (0x3F >> extra));
  for (int i = 0; i < extra; ++i) {
    int c = read(kEscapeWaitMs);
    if (c == kReadEnd) {
      k.end = true;
      return k;
    }
    if (c < 0 || (c & 0xC0) != 0x80) return k;
    cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
  }
  int code = unicode_to_cp437(cp);
  if (code >= 0) k.bytes = std::string(1, static_cast<char>(code));
  return k;
}

KeyBytes control_sequence(const ByteReader& read) {
  KeyBytes k;
  std::string params;
  int f = 0;
  for (;;) {
    f = read(kEscapeWaitMs);
    if (f == kReadEnd) {
      k.end = true;
      return k;
    }
    if (f < 0) return k;
    if (f >= 0x40 && f <= 0x7E) break;
    if (params.size() >= kMaxParams) return k;
    params += static_cast<char>(f);
  }
  if (f == '[' && params.empty()) {  // the Linux console's F1 to F5: ESC [ [ A .. E
    int g = read(kEscapeWaitMs);
    if (g >= 'A' && g <= 'D') k.bytes = seq('O', static_cast<char>('P' + g - 'A'));
    return k;
  }
  int p = std::atoi(params.c_str());
  switch (f) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      k.bytes = seq('[', static_cast<char>(f));
      break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':  // F1 to F4 with a modifier: ESC [ 1 ; m P
      k.bytes = seq('O', static_cast<char>(f));
      break;
    case '~':
      if (p == 3) k.bytes = std::string(1, '\x7f');  // the Delete key
      else if (p >= 11 && p <= 14) k.bytes = seq('O', static_cast<char>('P' + p - 11));
      break;
    default:
      break;  // Home, End, Insert, the page keys, F5 and above: no meaning
  }
  return k;
}

KeyBytes single_shift(const ByteReader& read) {
  KeyBytes k;
  int f = read(kEscapeWaitMs);
  if (f == kReadEnd) {
    k.end = true;
    return k;
  }
  if (f < 0) return k;
  if (f >= 'A' && f <= 'D') k.bytes = seq('[', static_cast<char>(f));  // application cursor keys
  else if ((f >= 'P' && f <= 'S') || f == 'M' || f == 'l' || f == 'm' || f == 'n' ||
           (f >= 'p' && f <= 'y'))
    k.bytes = seq('O', static_cast<char>(f));
  return k;
}

}  // namespace

KeyBytes read_terminal_key(const ByteReader& read, bool utf8) {
  int c = read(-1);
  if (c == kReadEnd) {
    KeyBytes k;
    k.end = true;
    return k;
  }
  if (c < 0) return {};
  while (c == kEsc) {
    int c1 = read(kEscapeWaitMs);
    if (c1 == kReadEnd) {
      KeyBytes k;
      k.end = true;
      return k;
    }
    if (c1 < 0) return {};  // a lone Escape key
    if (c1 == '[') return control_sequence(read);
    if (c1 == 'O') return single_shift(read);
    c = c1;  // Alt and a key: the key; a second ESC: the first was a lone Escape key
  }
  if (c >= 0x80 && utf8) return utf8_key(c, read);
  return plain_key(c);
}

}  // namespace quelm::platform
