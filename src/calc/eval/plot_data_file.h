// The file that receives the data of the 2-D field plots: a free name derived from the model
// name is proposed, the file opened and its header written (version, model and script names,
// model size, the caller's title, the file's own name, date and time, and optionally a comment
// line of the user); the field-plot writer then appends its data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::calc {

// Status of `open_file_data_1` when the chosen file could not be opened (the reason is on the
// message line).
inline constexpr int kPlotDataNotOpened = 2;
// The comment line of the header, and what the comment holds when none was asked for.
inline constexpr std::size_t kPlotCommentLength = 80;
inline constexpr std::string_view kNoPlotComment = "----";

// Proposes "<result output directory><model name>_NN.<extension>" with the lowest NN from 01
// to 99 whose file does not exist (99 when all exist), lets the user confirm or change it in
// the output-file dialog (shown while an input log is written or replayed only when the switch
// to ask for file names is on), opens the file new and writes the header. `mode_status` on
// entry: 0 asks for a comment line and writes it last in the header, any other value does
// not; on return 0 when the file is open on `unit`, non-zero when the user cancelled or the
// file could not be opened (then nothing is written and `unit` is 0). With a `comment_length`
// above 0 and the file open, `comment` receives the comment line ("----" when none was asked
// for), cut or blank-padded to that length. The model name is the same afterwards.
void open_file_data_1(int& unit, int& mode_status, std::string& comment, int comment_length,
                      std::string_view extension, std::string_view title);

}  // namespace quelm::calc
