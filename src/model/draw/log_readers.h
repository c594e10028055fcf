// Readers of the input log for the dialogs of the graphics window (message boxes, value panels,
// the locator): each reads the next line of the log being replayed and does nothing while none
// is. A line of the wrong form ends the replay with a box "LF-Error at line <n> : <found>
// instead of <expected>" and leaves the outputs as they were; the end of the log ends the
// replay silently. Field, terminator and menu lines begin with two blanks, then any run of dots
// and blanks (the nesting level), then their words.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// The error message of a line in the wrong form: "LF-Error at line " and the line number,
// blank, ": ", the text found, " instead of ", the text expected; cut or padded to 60.
std::string log_error_text(int line, std::string_view found, std::string_view expected);

// The next line of the log being replayed, blank-padded to 80 characters, counted in the
// record counter; false when the replay ended (the end of the log closes it silently, a read
// error takes the error path).
bool next_log_line(std::string& line);
// Ends the replay after a line of the wrong form: the log is closed first, then `text` is shown
// in the plain message box, which therefore asks the user.
void end_replay_with(std::string_view text);

// A mask header: `name` receives the first `name_length` characters of the line; the first
// three must equal those of `expected`.
void read_log_mask(std::string& name, std::string_view expected, int name_length);
// A field line: the field name (first `name_length` characters of the first word, blank-padded)
// and the value (the second word).
void read_log_int(std::string& name, int& value, int name_length);
void read_log_real(std::string& name, float& value, int name_length);
// The field line of a choice; a question header of the mask library before it ("MFY...", as a
// choice asked on the question line records it) is passed over.
void read_log_choice(std::string& name, int& value, int name_length);
// A terminator line: the number of the terminator named (-1 for a name not in the table).
void read_log_term(int& terminator);
// A menu line: the item number (the first three characters of the second word).
void read_log_menu(int& item);

}  // namespace quelm::model
