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

// Typed lookups of the current mask level: 0 found, 1 no such field, 2 another type.
// Text fields accept the types text and choice; choice fields only the type choice.
int mskfind_text(std::string_view name, MaskField& field);
int mskfind_choice(std::string_view name, MaskField& field);

// The line editor: edits `text` (at most 133 characters) in a window of `width` cells at
// (row, col), the cursor starting at position `start`. `term` the terminator that ended the
// editing, `unchanged` 1 while nothing was typed or deleted.
void mskline_edit(int row, int col, int attr, int start, int width, std::string& text, int& term,
                  int& unchanged);

// Text field editor. In input mode an unchanged text keeps its value; a changed one becomes the
// first `length` characters typed, blank padded to the text's own length.
void mskchar(std::string_view name, int mode, std::string& text, int attr, int& term, int& status);

// Integer and real field editors. Show: the value right-justified in the field (a real with
// the field's format). Input: the user types a new value into the blank field; a text that is
// no integer (or no number), or a value outside the field's limits, is refused with its message
// and typed again; a field left without typing keeps the value. Either way the value is shown.
void mskint(std::string_view name, int mode, int& value, int attr, int& term, int& status);
void mskreal(std::string_view name, int mode, float& value, int attr, int& term, int& status);

// Choice field editor over `alternatives` (consecutive texts of `width` characters); `choice`
// is the 1-based number of the alternative shown and chosen, wrapping within the field's range.
void mskchoice(std::string_view name, int mode, std::string_view alternatives, int width, int attr,
               int& choice, int& term, int& status);

}  // namespace quelm::msk
