// Input logs (".MLO"): every answer given to the masks can be written to a text file and played
// back later, each editor, menu and form taking its value and terminator from the next line.
//
// One log is open at a time, on the log unit of the mask library: either one being written
// (Ctrl-L in a menu) or one being played back (Ctrl-P in a menu, or a name ending in ".MLO" on
// the command line). Lines are indented by two blanks and one ". " per mask shown over the base
// mask; a "#" in the first column marks a line after which a screen hardcopy was taken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::msk {

// The indentation of a line at nesting depth d: two blanks and d pairs ". ".
std::string msk_log_prefix(int depth);
// The terminator code of a 10-character name, -1 when it is none of the 23.
int msk_terminator_index(std::string_view name);

// Writers: each writes one line while a log is being written (only `msklog_write` checks the
// write flag itself). A field line is written short (name and value) when the terminator or
// the status is negative.
void mskwrite_mask(std::string_view name, int row1, int row2, int col1, int col2);
void mskwrite_int(std::string_view field, int value, int term, int status);
void mskwrite_real(std::string_view field, float value, int term, int status);
void mskwrite_char(std::string_view field, std::string_view text, int term, int status);
void mskwrite_term(int term);
void mskwrite_menu(int item, int term);
void msklog_write(std::string_view text);

// Readers: each reads the next line of the log being played back and hands its values out only
// when the line fits. The end of the log ends the playback silently; a line that does not fit
// ends it through `msklogerr`. A negative status in selects the short form.
void mskread_mask(std::string_view name);
void mskread_int(std::string_view field, int& value, int& term, int& status);
void mskread_real(std::string_view field, float& value, int& term, int& status);
void mskread_char(std::string_view field, std::string& text, int length, int& term, int& status);
void mskread_menu(int& item, int& term);
// A comment line ("%%" and the text) of the log being played back; found 0 when none.
void msklog_read(std::string& text, int length, int& found);

// The key that takes a message off the message line, as the record "%%MSGKEY": written while a
// log is written; during playback the next line is taken when it is that record (true), and
// left for the next reader otherwise, so that a log without it waits for the keyboard there.
void msklog_write_message_key();
bool msklog_read_message_key();

// A record "%%<key> <text>" that says what an answer meant (the name of the file picked in a
// file box): written while a log is written. During playback `msklog_take_record` takes the
// next line when it is such a record (its text) and leaves it otherwise (""), and
// `msklog_look_ahead` looks for one among the next `lines` lines without reading them.
void msklog_write_record(std::string_view key, std::string_view text);
std::string msklog_take_record(std::string_view key);
std::string msklog_look_ahead(std::string_view key, int lines);

// One field of a group (a form written or read as a whole).
struct GroupField {
  std::string name;  // 6 characters
  int type = 0;
};
// The values of a form, indexed by field from 0; `texts` of `text_length` characters each.
struct FormValues {
  std::vector<int> ints;
  std::vector<float> reals;
  std::vector<std::string> texts;
  std::string chars;
  int text_length = 0;
};
// Reads field lines of the group until its terminator line; `term` the terminator read.
void mskread_group(const std::vector<GroupField>& fields, FormValues& values, int& term);

// Asks for a log name (FSELBOX prompt) and starts writing a new log in the log directory.
void mskopen_wlog();
// Lets the user pick a log in the file selection box and starts playing it back.
void mskopen_rlog();
// Starts playing back the named log; names not ending in ".MLO" are ignored.
void mskopen_rlog_file(std::string_view name);
void mskclose_wlog();
void mskclose_rlog();
// Reports a playback error with the line number and the log's name and ends the playback.
void msklogerr(std::string_view text);
// A playback that cannot go on at a line of the log (the next one, or the one read last):
// "Error on line: <n>: <text>", whole, and the playback ended. A quiet run (no console to go on
// with) ends here, status 1.
enum class LogLine { Next, Last };
void msklog_refuse(std::string_view text, LogLine at = LogLine::Next);
// From the interrupt handler: asks for the playback to be broken off at its next read. Only
// sets a flag.
void msk_break_replay();

}  // namespace quelm::msk
