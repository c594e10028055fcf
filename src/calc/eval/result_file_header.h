// The result listings of the calculations: a new text file under a free name built from the
// model name, with the common header already written; the caller appends its blocks (machine
// data, machine parameters, calculation time ...) and closes the file.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// The comment line of the header and what it holds when none was asked for.
inline constexpr std::size_t kResultCommentLength = 80;
inline constexpr std::string_view kNoResultComment = "----";
// `flag` on return when the chosen file could not be opened (the reason is on the message
// line) or when no free name was left for an unattended run.
inline constexpr int kResultNotOpened = 2;

// The date line of the headers: the run date as day.month.year (its 10 characters, whatever
// separators the run date has), three blanks, the time of day as hour.minute (each "( I2 )")
// and " h.min", blank-padded to the 25 characters of its "( A7, 2X, A25 )" record, so that
// the date starts in column 10 of every header.
inline constexpr std::size_t kResultDateLength = 10;
inline constexpr std::size_t kResultDateTextLength = 25;
std::string result_date_text();

// The proposed name of a numbered output file: `directory` + `model` + "_" + the lowest number
// from 1 to `last` (written with `digits` digits) whose file does not exist + "." + `extension`.
// A model name too long for the suffix within the 255 characters of a model name is cut.
// When every number is taken, `all_taken` is set and the last number is proposed.
std::string numbered_name_proposal(std::string_view directory, std::string_view model,
                                   int digits, int last, std::string_view extension,
                                   bool& all_taken);

// `open_file_data`: proposes "<result output directory><model name>_NNN.<extension>" (the
// first 14 characters of `extension`), NNN the lowest of 001 to 999 whose file does not exist,
// lets the user confirm or change it in the output-file dialog (not while an input log is
// written or replayed, unless `result_name_dialog` is set), opens the file new (an existing one
// of the chosen name is deleted first) and writes the header. `flag` in: 0 asks for a comment
// line on the text-line dialog and writes it last in the header, any other value does not;
// out: 0 when the file is open on `unit`, non-zero when no file was opened (the user left the
// dialog, the file could not be opened, or every number is taken and nobody can choose
// another name; `unit` and `text` are then untouched). With the file open and `text_length`
// above 0, `text` receives the comment line ("----" when none was asked for), cut or
// blank-padded to `text_length`. The model name is the same after the call.
void open_file_data(int& unit, int& flag, std::string& text, int text_length,
                    std::string_view extension, std::string_view title);

// `open_file_data_di`: the same with its own prompt, without the element-order line and
// without asking for a comment: the comment line (written when `flag` is 0 on entry) is "----".
void open_file_data_di(int& unit, int& flag, std::string& text, int text_length,
                       std::string_view extension, std::string_view title);

// `open_file_data11`: the same for the multiple calculation of forces and flux, with its own
// prompt; the comment line is asked for (flag 0) as in `open_file_data`. Unlike the two above,
// `text` (when `text_length` is above 0) receives the comment line also when no file was
// opened: "----" when the dialog was left.
void open_file_data11(int& unit, int& flag, std::string& text, int text_length,
                      std::string_view extension, std::string_view title);

}  // namespace quelm::calc
