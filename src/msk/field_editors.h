// Field editors of the mask on the screen: show, clear or read the value of one named field.
//
// `mskchar` edits a text field with the line editor `mskline_edit`; `mskchoice` steps through a
// list of fixed-width alternatives (PF4 or blank forward, PF3 back) in a choice field. Modes:
// 0 input, 1 display, 2 clear, 3 input with the field's input-required mark ignored.
#pragma once

#include <string>
#include <string_view>

#include "msk/msk_state.h"

namespace quelm::msk {

inline constexpr int kEditInput = 0;
inline constexpr int kEditShow = 1;
inline constexpr int kEditClear = 2;
inline constexpr int kEditInputOptional = 3;

// Status of the editors.
inline constexpr int kEditDone = 0;          // a value was taken, shown or cleared
inline constexpr int kEditNothing = 1;       // nothing entered, the value unchanged
inline constexpr int kEditBadField = 2;      // no such field, or a field of another type
inline constexpr int kEditNothingNoted = 3;  // as 1, after a message on the message line
inline constexpr int kEditDisplayOnly = 4;   // the field takes no input

// Typed lookups of the current mask level, each with its own one-entry cache: 0 found, 1 no
// such field, 2 another type. Text fields accept the types text and choice; the others only
// their own type.
int mskfind_int(std::string_view name, MaskField& field);
int mskfind_real(std::string_view name, MaskField& field);
int mskfind_text(std::string_view name, MaskField& field);
int mskfind_char(std::string_view name, MaskField& field);
int mskfind_choice(std::string_view name, MaskField& field);

// The line editor: edits `text` (at most 133 characters) in a window of `width` cells at
// (row, col), the cursor starting at position `start`. `term` the terminator that ended the
// editing, `unchanged` 1 while nothing was typed or deleted.
void mskline_edit(int row, int col, int attr, int start, int width, std::string& text, int& term,
                  int& unchanged);

// Text field editor. In input mode an unchanged text keeps its value; a changed one becomes the
// first `length` characters typed, blank padded to the text's own length.
void mskchar(std::string_view name, int mode, std::string& text, int attr, int& term, int& status);

// Number field editors. Display shows the value formatted into the field (the integer right
// aligned; a real 0 as "0.0" in the middle of the field, else with the field's format, else
// in G<length>.4; `mskreal_n` shows a real within 1e-5 of a whole number as that number in
// I9); a value outside the field's limits is not shown. Input reads the typed text, converts
// it (blanks ignored, all blanks read as 0) and checks it against the limits, showing "Only
// integer values will be accepted.", "Illegal input.", "Max. input value is @" or "Min. input
// value is @" and asking again; an empty answer keeps the value (status 1, or 3 after a
// message). After input the field shows the value as display does.
//
// Every editor in input mode takes its answer from the input log being played back (unchecked,
// as recorded) and writes the accepted answer to the log being written.
void mskint(std::string_view name, int mode, int& value, int attr, int& term, int& status);
void mskreal(std::string_view name, int mode, float& value, int attr, int& term, int& status);
void mskreal_n(std::string_view name, int mode, float& value, int attr, int& term, int& status);

// One character out of the field's accepted set; a lower-case letter counts as upper case.
void mskbyte(std::string_view name, int mode, char& value, int attr, int& term, int& status);

// Edits a text field in place from position `start`, without the input log; `unchanged` 1
// unchanged, 0 changed, 2 no such field, another type or a display-only field.
void mskedit_text(std::string_view name, int attr, int start, std::string& text, int& term,
                  int& unchanged);

// Choice field editor over `alternatives` (consecutive texts of `width` characters); `choice`
// is the 1-based number of the alternative shown and chosen, wrapping within the field's range.
void mskchoice(std::string_view name, int mode, std::string_view alternatives, int width, int attr,
               int& choice, int& term, int& status);

}  // namespace quelm::msk
