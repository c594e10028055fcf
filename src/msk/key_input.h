// Keyboard input of the mask library: the key decoder, the typed text of number fields, and
// the line input below both.
//
// A key is a printable character, a terminator key (`msk_terminator`: RETURN, the arrow
// keys, PF1 to PF4 and the keypad keys, codes 0 to 22) or an editing code (23 to 29, for the
// line editor). Seven control keys end the input like RETURN and leave a flag (KeyFlags).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelm::msk {

// Terminator codes.
inline constexpr int kTermReturn = 0;
inline constexpr int kTermUp = 1;
inline constexpr int kTermDown = 2;
inline constexpr int kTermLeft = 3;
inline constexpr int kTermRight = 4;
inline constexpr int kTermPf1 = 5;
inline constexpr int kTermPf2 = 6;
inline constexpr int kTermPf3 = 7;
inline constexpr int kTermPf4 = 8;
inline constexpr int kTermEnter = 9;
inline constexpr int kTermKeypad0 = 10;  // to 19 for the keypad digits 0 to 9
inline constexpr int kTermMinus = 20;
inline constexpr int kTermComma = 21;
inline constexpr int kTermPeriod = 22;
inline constexpr int kTerminatorCount = 23;
// Editing codes.
inline constexpr int kKeyDel = 23;
inline constexpr int kKeyBs = 24;
inline constexpr int kKeyTab = 25;
inline constexpr int kKeyCtrlA = 26;
inline constexpr int kKeyCtrlE = 27;
inline constexpr int kKeyLf = 28;
inline constexpr int kKeyCtrlU = 29;

// The 10-character name of a terminator code 0..22 (" <RETURN> ", " <UP>     ", ...).
std::string_view msk_terminator_name(int code);
// The terminator code of the two characters after ESC, or -1.
int msk_sequence_code(std::string_view two);

// One key, no echo: a printable character gives kind 0 and terminator 0; any other key kind 1
// and its terminator or editing code. Run modes other than interactive have no keyboard: the
// run ends with "unexpected terminal input in quiet mode".
void mskget_key(char& c, int& term, int& kind);

// Reads the text typed into a field of `field_length` at the cursor, with echo and DEL editing;
// count is the number of characters typed, term the terminator. One character more than the
// field holds ends the input as RETURN.
void mskread_text(int field_length, std::string& text, int& count, int& term);

struct MskInpStatus {
  int completion = 0;
  int count = 0;
  int ending = 0;       // the character that ended the input, or the last one stored
  int term_length = 0;  // 1 when a control character ended the input, 0 at the maximum
};

// The line input: characters up to `max_count`, optional echo, control characters that end
// the input (`term_mask` bit n for control character n).
void msk_inp(int max_count, bool echo, int control_option, bool del_editing, bool discard_typeahead,
             bool prompt, bool escape, std::uint32_t term_mask, std::string_view prompt_text,
             std::string& buffer, MskInpStatus& status);

// One raw key: kind 0 printable character, 1 escape sequence (the two characters after ESC in
// `seq`), 2 control character (`code` 0..31 or 127).
void mskget_raw_key(char& c, std::string& seq, int& code, int& kind);
int msk_typeahead();

}  // namespace quelm::msk
